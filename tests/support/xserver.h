#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

// Other programs for the tests that run on a virtual X server.

// Starts `argv` with the environment given plus the program's own; returns
// its process id, or -1.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});
// Runs a command to its end; its exit status, or -1.
int runcommand(const std::vector<std::string>& argv, const std::vector<std::string>& env);
// Whether a program of that name is on the PATH.
bool onpath(const char* name);

// A virtual X server of its own, on the first free display.
class XServer {
 public:
  // Another server starting at the same moment may take the display number
  // this one reported, so a server is kept only once a client reaches it.
  // The server does not reset when its last client leaves, as it would after
  // that first client: a client that comes during the reset, which takes a
  // while on a loaded machine, may be refused, and the program would find
  // no display.
  XServer() {
    for (int tries = 0; tries < 5 && display_.empty(); ++tries) {
      start();
      if (!display_.empty() && runcommand({"xdotool", "getmouselocation"}, {display_}) != 0) {
        stop();
        display_.clear();
      }
    }
  }
  ~XServer() { stop(); }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool up() const { return !display_.empty(); }
  // Looks without reaping, so that stop() still finds the process its own.
  bool running() const {
    siginfo_t info = {};
    return pid_ > 0 && waitid(P_PID, pid_, &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
  }
  const std::string& display() const { return display_; }
  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  void start() {
    int pipefd[2];
    if (pipe(pipefd) != 0) return;
    pid_ = spawn({"Xvfb", "-displayfd", std::to_string(pipefd[1]), "-screen", "0", "800x600x24",
                  "-nolisten", "tcp", "-noreset"});
    close(pipefd[1]);
    std::string number;
    char c = 0;
    while (read(pipefd[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipefd[0]);
    if (!number.empty()) display_ = "DISPLAY=:" + number;
  }

  pid_t pid_ = -1;
  std::string display_;
};

// The Wayland compositor Weston in a window of a virtual X server, with
// XWayland, the X server of a Wayland desktop: its X clients are those of
// such a desktop, beside the compositor's own window manager, which watches
// the selections.
class XWayland {
 public:
  // Why it cannot run here, or null.
  static const char* missing();
  explicit XWayland(const XServer& host);
  ~XWayland();
  XWayland(const XWayland&) = delete;
  XWayland& operator=(const XWayland&) = delete;

  bool up() const { return !display_.empty(); }
  // As XServer's: "DISPLAY=:N".
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string runtime_;
  std::string display_;
};
