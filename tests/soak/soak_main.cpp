// pixra-soak: runs the whole program on the headless backend under a random
// user for a given time, again each time the user ends it, and checks that
// every run ended by EXIT with no swap file left and that the memory stayed
// flat.
//
//   pixra-soak [--seconds N] [--seed S] [--actions N]
//
// The seed is printed first; a run that fails prints it again with the
// number of actions done, and `--seed S --actions N` plays the same run.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

#include "app/program.h"
#include "platform/headless.h"
#include "soak_memory.h"
#include "soak_sandbox.h"
#include "soak_script.h"
#include "store/diskbuffer.h"

// Under AddressSanitizer its reports end with the run to play again too.
#if defined(__SANITIZE_ADDRESS__)
#define SOAK_SANITIZER_CALLBACK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_SANITIZER_CALLBACK 1
#endif
#endif
#ifdef SOAK_SANITIZER_CALLBACK
#include <sanitizer/common_interface_defs.h>

// The sanitizer keeps freed memory in a quarantine of up to 256 MiB, which
// would read as memory growing for most of a run; a small one keeps the
// resident memory a measure of the program's own. ASAN_OPTIONS may say
// otherwise.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=8";
}
#endif

namespace fs = std::filesystem;

namespace {

// The heap and the resident memory may grow by this much from the first
// half of the run to the second (allocator caches, the sanitizer's
// quarantine filling).
constexpr uint64_t MEMORY_SLACK = 32ull << 20;

struct Options {
  double seconds = 60;
  uint32_t seed = 0;
  bool seeded = false;
  uint64_t actions = UINT64_MAX;
};

bool parse(int argc, char** argv, Options& o) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    char* end = nullptr;
    if (flag == "--seconds") {
      o.seconds = std::strtod(argv[i + 1], &end);
    } else if (flag == "--seed") {
      o.seed = static_cast<uint32_t>(std::strtoul(argv[i + 1], &end, 10));
      o.seeded = true;
    } else if (flag == "--actions") {
      o.actions = std::strtoull(argv[i + 1], &end, 10);
    } else {
      return false;
    }
    if (end == nullptr || *end != '\0') return false;
  }
  return argc % 2 == 1;
}

// What a crash prints: the run to play again, kept ready for the handler.
const SoakScript* script = nullptr;
uint32_t runseed = 0;

void sayrun() {
  char line[128];
  const int n =
      std::snprintf(line, sizeof line, "soak: failed with seed %u after %llu actions\n", runseed,
                    script == nullptr ? 0ull : static_cast<unsigned long long>(script->actions()));
  if (n > 0 && write(STDERR_FILENO, line, static_cast<size_t>(n)) < 0) return;
}

void oncrash(int sig) {
  sayrun();
  raise(sig);
}

void reportcrashes() {
  for (const int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    struct sigaction action = {};
    action.sa_handler = oncrash;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
  }
#ifdef SOAK_SANITIZER_CALLBACK
  __sanitizer_set_death_callback(sayrun);
#endif
}

// A directory of its own with some pictures to open, one of them in a
// subdirectory, from the test data when it is there.
std::string makeworkdir() {
  const char* tmp = std::getenv("TMPDIR");
  std::string dir =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/pixra-soak-XXXXXX";
  if (mkdtemp(dir.data()) == nullptr) return "";
  std::error_code error;
  fs::create_directory(fs::path(dir) / "sub", error);
  const fs::path good = fs::path(PIXRA_TEST_DATA) / "bmp" / "bmpsuite" / "g";
  for (const char* name : {"pal4.bmp", "pal8.bmp", "rgb24.bmp", "pal8w125.bmp"}) {
    fs::copy_file(good / name, fs::path(dir) / name, error);
  }
  fs::copy_file(good / "pal1.bmp", fs::path(dir) / "sub" / "pal1.bmp", error);
  return dir;
}

// Says what failed and which run it was; false, for the verdict.
bool fail(const char* why) {
  std::fprintf(stderr, "soak: %s\n", why);
  sayrun();
  return false;
}

// The runs of the random user in `dir`, to which its writes are confined;
// the exit status of the soak.
int soak(const Options& o, const std::string& dir) {
  std::string why;
  if (chdir(dir.c_str()) != 0) {
    fail("cannot enter the working directory");
    return 1;
  }
  if (!confinewrites(dir, why)) {
    std::fprintf(stderr, "soak: %s; the random user could write anywhere, so it does not run\n",
                 why.c_str());
    return 77;
  }
  reportcrashes();

  const auto start = std::chrono::steady_clock::now();
  const auto end = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               std::chrono::duration<double>(o.seconds));
  SoakScript user(runseed, end, o.actions);
  script = &user;
  const MemorySample before = samplememory();
  bool ok = true;
  uint64_t runs = 0;
  // Each run ends by EXIT, chosen by the user at random or asked for at the
  // end, with no swap file left.
  do {
    HeadlessBackend backend;
    startplatform(&backend);
    DiskBuffer::resetcounters();
    user.start(backend);
    int status = -1;
    try {
      status = pixramain();
    } catch (const ScriptError& error) {
      std::fprintf(stderr, "soak: %s\n", error.what());
      fail("the program hung");
      return 1;
    }
    ++runs;
    if (status != 0) ok = fail("the program did not end with status 0");
    for (const auto& entry : fs::directory_iterator(".")) {
      if (entry.path().filename().string().rfind("Pixra", 0) == 0) {
        ok = fail("a swap file was left");
      }
    }
  } while (ok && !user.over());
  const MemorySample after = samplememory();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  if (!memoryflat(user.memory(), MEMORY_SLACK)) ok = fail("the memory grew during the run");
  if (after.heap > before.heap + (1 << 20)) {
    ok = fail("the heap holds more after the run than before");
  }

  std::printf(
      "soak: %llu runs, %llu actions in %.0f seconds:", static_cast<unsigned long long>(runs),
      static_cast<unsigned long long>(user.actions()), seconds);
  for (size_t i = 0; i < user.counts().size(); ++i) {
    std::printf(" %llu %s", static_cast<unsigned long long>(user.counts()[i]),
                SoakScript::kinds()[i]);
  }
  uint64_t heapmax = 0;
  uint64_t anonmax = 0;
  for (const MemorySample& m : user.memory()) {
    heapmax = std::max(heapmax, m.heap);
    anonmax = std::max(anonmax, m.anonymous);
  }
  std::printf(
      "\nsoak: %zu memory samples, heap at most %llu KiB, anonymous resident at most %llu KiB\n",
      user.memory().size(), static_cast<unsigned long long>(heapmax >> 10),
      static_cast<unsigned long long>(anonmax >> 10));
  std::printf("soak: %s\n", ok ? "passed" : "FAILED");
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, o)) {
    std::fprintf(stderr, "usage: %s [--seconds N] [--seed S] [--actions N]\n", argv[0]);
    return 2;
  }
  runseed = o.seeded ? o.seed : std::random_device()();
  std::printf("soak: seed %u, %.0f seconds\n", runseed, o.seconds);
  std::fflush(stdout);

  const std::string dir = makeworkdir();
  if (dir.empty()) {
    fail("cannot make a working directory");
    return 1;
  }
  // The soak runs in a child process, confined to the directory. This one
  // may still write beside the directory, and removes it however the child
  // ended: by its verdict, a crash or a sanitizer's report.
  const pid_t child = fork();
  if (child == 0) std::exit(soak(o, dir));
  int status = 0;
  const bool waited = child > 0 && waitpid(child, &status, 0) == child;
  std::error_code error;
  fs::remove_all(dir, error);
  if (!waited) {
    fail("cannot start the runs");
    return 1;
  }
  if (WIFSIGNALED(status)) {
    std::fprintf(stderr, "soak: ended by %s\n", strsignal(WTERMSIG(status)));
    return 128 + WTERMSIG(status);
  }
  return WEXITSTATUS(status);
}
