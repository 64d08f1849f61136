/*
 * Builds a child's argument and environment arrays and starts it with posix_spawn, which does not
 * search PATH, so argv[0] must name the file itself. Entries are added in order of precedence: the
 * caller's, the two set here, then inherited ones whose names are not yet present.
 */
#include "spawn.h"

#include <spawn.h>

#include <cstdlib>

extern char** environ;

namespace {

std::string nameof(const std::string& entry) {
  return entry.substr(0, entry.find('='));
}

}  // namespace

pid_t spawnpreloaded(const std::string& library, const std::vector<std::string>& argv,
                     const std::vector<std::string>& given) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::vector<std::string> environment = given;
  environment.push_back("LD_PRELOAD=" + library);
  // Inherited options are carried over here, because the loop below skips the inherited entry of
  // this name.
  environment.push_back(std::string("ASAN_OPTIONS=verify_asan_link_order=0:") +
                        (asan != nullptr ? asan : ""));
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    bool taken = false;
    for (const std::string& mine : environment) taken = taken || nameof(mine) == nameof(entry);
    if (!taken) environment.push_back(entry);
  }
  std::vector<std::string> arguments = argv;
  std::vector<char*> args;
  for (std::string& a : arguments) args.push_back(a.data());
  args.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), envp.data()) != 0) return -1;
  return pid;
}
