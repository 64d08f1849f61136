/*
 * Blocks every signal around a thread's creation, since a new thread inherits its creator's mask.
 */
#include "quietthread.h"

#include <signal.h>

#include <new>
#include <system_error>
#include <utility>

bool startquietly(std::thread& thread, std::function<void()> job) {
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &previous);
  bool started = true;
  try {
    thread = std::thread(std::move(job));
  } catch (const std::system_error&) {
    started = false;
  } catch (const std::bad_alloc&) {
    started = false;
  }
  // Reached after a failed start too, so the caller's own mask comes back either way.
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return started;
}
