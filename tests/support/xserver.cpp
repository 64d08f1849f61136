#include "support/xserver.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

// Starts `argv` with the environment given plus the program's own; returns
// its process id, or -1.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  // A variable given replaces the program's own of that name: a shell keeps
  // the last of two, the C library's getenv the first.
  std::vector<std::string> environment = env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('=') + 1);
    if (std::none_of(env.begin(), env.end(),
                     [&name](const std::string& given) { return given.starts_with(name); })) {
      environment.push_back(entry);
    }
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), envp.data()) != 0) return -1;
  return pid;
}

// Runs a command to its end; its exit status, or -1.
int runcommand(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  const pid_t pid = spawn(argv, env);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

bool onpath(const char* name) {
  const char* path = std::getenv("PATH");
  std::string rest = path != nullptr ? path : "";
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const std::string dir = rest.substr(0, colon);
    if (access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    rest = colon == std::string::npos ? "" : rest.substr(colon + 1);
  }
  return false;
}

const char* XWayland::missing() {
  if (!onpath("weston")) return "needs weston (Debian's weston)";
  if (!onpath("Xwayland")) return "needs Xwayland (Debian's xwayland)";
  return nullptr;
}

// Weston draws with its CPU renderer, so no graphics device is needed, and
// starts XWayland for the first X client that comes; the display number it
// takes is in its log. Its headless backend has no seat, and Weston 10 then
// ends on the first X client that takes the clipboard: the window of an X
// server gives it one.
XWayland::XWayland(const XServer& host) {
  char dir[] = "/tmp/pixra-weston-XXXXXX";
  if (!host.up() || mkdtemp(dir) == nullptr) return;
  runtime_ = dir;
  const std::string log = runtime_ + "/weston.log";
  pid_ =
      spawn({"weston", "--backend=x11-backend.so", "--use-pixman", "--xwayland",
             "--socket=pixra-test", "--width=800", "--height=600", "--idle-time=0", "--log=" + log},
            {host.display(), "XDG_RUNTIME_DIR=" + runtime_, "WAYLAND_DISPLAY="});
  if (pid_ < 0) return;
  const std::string listening = "xserver listening on display :";
  std::string number;
  for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
       number.empty() && std::chrono::steady_clock::now() < end;
       std::this_thread::sleep_for(std::chrono::milliseconds(20))) {
    std::ifstream in(log);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    const size_t at = text.find(listening);
    if (at == std::string::npos) continue;
    const size_t start = at + listening.size();
    const size_t stop = text.find_first_not_of("0123456789", start);
    if (stop != std::string::npos && stop > start) number = text.substr(start, stop - start);
  }
  // The first client starts XWayland.
  if (!number.empty() && runcommand({"xdotool", "getmouselocation"}, {"DISPLAY=:" + number}) == 0) {
    display_ = "DISPLAY=:" + number;
  }
}

// Weston ends XWayland and its own clients with it.
XWayland::~XWayland() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  if (!runtime_.empty()) {
    std::error_code error;
    std::filesystem::remove_all(runtime_, error);
  }
}
