#include "shutdown.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Far more than the program registers; a function already present is not
// added twice, and one beyond the table is refused rather than written past it.
constexpr int MAX_CLEANUPS = 16;

CleanupFunction cleanups[MAX_CLEANUPS];
// Raised only once its entry is written, so a signal handler that runs
// meanwhile sees whole entries.
volatile sig_atomic_t cleanupcount = 0;

void runcleanups() {
  for (int i = 0; i < cleanupcount; ++i) cleanups[i]();
}

// The signals whose default action ends the process, apart from SIGKILL and
// SIGSTOP, which cannot be caught, SIGPIPE and SIGXFSZ, which are ignored,
// and the real-time signals, taken by their range.
constexpr int ENDING_SIGNALS[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                  SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGALRM, SIGTERM, SIGSTKFLT,
                                  SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};

// The signal, raised again with its default action, ends the process once
// the handler returns, as it would have ended without the handler; the
// others stay blocked meanwhile.
void endonsignal(int sig) {
  runcleanups();
  signal(sig, SIG_DFL);
  raise(sig);
}

void catchending(int sig, const sigset_t& mask) {
  struct sigaction current = {};
  if (sigaction(sig, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
  struct sigaction action = {};
  action.sa_handler = endonsignal;
  action.sa_mask = mask;
  sigaction(sig, &action, nullptr);
}

}  // namespace

void addcleanup(CleanupFunction fn) {
  for (int i = 0; i < cleanupcount; ++i) {
    if (cleanups[i] == fn) return;
  }
  if (cleanupcount >= MAX_CLEANUPS) return;
  if (cleanupcount == 0) std::atexit(runcleanups);
  cleanups[cleanupcount] = fn;
  cleanupcount = cleanupcount + 1;
}

void catchendings() {
  sigset_t mask;
  sigemptyset(&mask);
  for (const int sig : ENDING_SIGNALS) sigaddset(&mask, sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&mask, sig);
  for (const int sig : ENDING_SIGNALS) catchending(sig, mask);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) catchending(sig, mask);
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

void quitprogram(int status) {
  std::exit(status);
}

void memoryerror() {
  std::fputs("ERROR:MEMORY\n", stdout);
  std::fflush(stdout);
  std::_Exit(1);
}
