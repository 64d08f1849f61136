// Sessions: every ending with changes not saved keeps the picture and its
// undo steps in the state directory, and a run killed at any moment leaves
// them there too; the next start without a picture named brings them back.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/apptest.h"
#include "app/commandline.h"
#include "session/keptsessions.h"
#include "support/child.h"

namespace {

namespace fs = std::filesystem;

// The pencil's dots and the stroke of the tests, in screen points of the view.
constexpr int DOT_X = 100;
constexpr int DOT_Y = 100;
constexpr int STROKE_Y = 200;

class SessionTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    state = dir.path() + "/state";
    setenv("XDG_STATE_HOME", state.c_str(), 1);
  }

  // Runs the program once on a script of its own, started past the logo;
  // `named` is the picture named at the start, if any.
  static void runonce(const std::function<void(HeadlessBackend&)>& script,
                      const std::string& named = {}) {
    HeadlessBackend b;
    startplatform(&b);
    DiskBuffer::resetcounters();
    b.key(' ');
    script(b);
    EXPECT_EQ(pixramain(named), 0);
    EXPECT_TRUE(b.finished()) << b.remaining() << " steps were not used";
  }

  // Runs the program in a child process, its standard error in `errors`,
  // and gives the child's wait status; `named` is the picture named at the
  // start, if any.
  int runchild(const std::function<void(HeadlessBackend&)>& script, const std::string& named = {}) {
    const pid_t pid = fork();
    if (pid == 0) {
      const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(err, STDERR_FILENO);
      HeadlessBackend b;
      startplatform(&b);
      DiskBuffer::resetcounters();
      b.key(' ');
      script(b);
      std::_Exit(pixramain(named) == 0 && b.finished() ? 0 : 3);
    }
    ChildGuard child(pid);
    return child.wait();
  }

  static HeadlessBackend& pencildot(HeadlessBackend& b, int x, int y) {
    return choosetool(b, TOOL_PENCIL).click(x, y).idle(10);
  }

  static bool black(int x, int y) { return getpixel(x, y) == 0; }

  std::string state;
  std::string errors = dir.path() + "/errors.txt";
};

// Each way the program ends with a change not saved, and then a start that
// shows the change, says the session is back, and undoes the change.
TEST_F(SessionTest, EveryEndingKeepsTheChangeAndTheNextStartUndoesIt) {
  struct Ending {
    const char* name;
    std::function<void(HeadlessBackend&)> end;
    int signal;  // the signal that ends the run, 0 for an exit with status 0
  };
  const auto raising = [](int sig) {
    return [sig](HeadlessBackend& b) { b.check([sig] { raise(sig); }); };
  };
  const Ending endings[] = {
      {"EXIT", [](HeadlessBackend& b) { b.key(FILEKEY).idle(10).key('e'); }, 0},
      {"the X button", [](HeadlessBackend& b) { b.click(625, 10); }, 0},
      {"the window closed", [](HeadlessBackend& b) { b.closewindow(); }, 0},
      {"SIGTERM", raising(SIGTERM), SIGTERM},
      {"SIGHUP", raising(SIGHUP), SIGHUP},
      {"SIGINT", raising(SIGINT), SIGINT},
      {"SIGQUIT", raising(SIGQUIT), SIGQUIT},
      {"SIGUSR1", raising(SIGUSR1), SIGUSR1},
      {"SIGALRM", raising(SIGALRM), SIGALRM},
      {"SIGXCPU", raising(SIGXCPU), SIGXCPU},
  };
  for (const Ending& e : endings) {
    SCOPED_TRACE(e.name);
    const int status = runchild([&e](HeadlessBackend& b) {
      pencildot(b, DOT_X, DOT_Y);
      e.end(b);
    });
    if (e.signal == 0) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == e.signal) << status;
    }
    EXPECT_TRUE(swapfiles().empty()) << "the files went with the session";
    const std::string said = contents(errors);
    EXPECT_NE(said.find("pixra: the picture noname.bmp is kept in " + state + "/pixra/sessions/"),
              std::string::npos)
        << said;
    runonce([](HeadlessBackend& b) {
      b.idle(10).check([] {
        EXPECT_TRUE(black(DOT_X, DOT_Y));
        EXPECT_TRUE(statusis("SESSION RESTORED"));
        EXPECT_TRUE(nameboxshows("noname.bmp"));
      });
      b.key(KEY_CTRL_Z);
      b.idle(10).check([] {
        EXPECT_FALSE(black(DOT_X, DOT_Y));
        EXPECT_TRUE(statusis("UNDO PENCIL"));
      });
      // The undone picture is saved, so nothing is left to keep.
      b.key(FILEKEY).idle(10).key('s').idle(10);
      b.click(625, 10);
    });
    EXPECT_TRUE(keptsessions().empty());
    fs::remove("noname.bmp");
  }
}

// A run that changed nothing, and one whose changes were saved, keep
// nothing: the next start is the usual one.
TEST_F(SessionTest, NothingChangedOrAllSavedKeepsNothing) {
  runonce([](HeadlessBackend& b) { b.click(625, 10); });
  runonce([](HeadlessBackend& b) {
    pencildot(b, DOT_X, DOT_Y);
    b.key(FILEKEY).idle(10).key('s').idle(10);
    b.click(625, 10);
  });
  EXPECT_TRUE(keptsessions().empty());
  EXPECT_TRUE(fs::is_empty(state + "/pixra/sessions"));
  runonce([](HeadlessBackend& b) {
    b.idle(10).check([] {
      EXPECT_FALSE(black(DOT_X, DOT_Y));
      EXPECT_FALSE(statusis("SESSION RESTORED"));
    });
    b.click(625, 10);
  });
}

// The state directory and the session's files are the user's alone.
TEST_F(SessionTest, TheStateDirectoryAndTheSessionAreTheUsersAlone) {
  runonce([](HeadlessBackend& b) {
    pencildot(b, DOT_X, DOT_Y);
    b.click(625, 10);
  });
  const std::vector<KeptSession> kept = keptsessions();
  ASSERT_EQ(kept.size(), 1u);
  const auto perms = [](const std::string& path) {
    return fs::status(path).permissions() & fs::perms::all;
  };
  EXPECT_EQ(perms(state + "/pixra"), fs::perms::owner_all);
  const std::string session = state + "/pixra/sessions/" + kept[0].id;
  EXPECT_EQ(perms(session), fs::perms::owner_all);
  for (const auto& entry : fs::directory_iterator(session)) {
    EXPECT_EQ(perms(entry.path()), fs::perms::owner_read | fs::perms::owner_write) << entry.path();
  }
  EXPECT_TRUE(fs::exists(session + "/" + kept[0].record.picture));
}

// A start with a picture named opens it and leaves the kept session for a
// later start.
TEST_F(SessionTest, APictureNamedAtTheStartLeavesTheSessionForLater) {
  writepicture("red.bmp", 300, 300, [](int, int) { return 4; });
  runonce([](HeadlessBackend& b) {
    pencildot(b, DOT_X, DOT_Y);
    b.click(625, 10);
  });
  runonce(
      [](HeadlessBackend& b) {
        b.idle(10).check([] {
          EXPECT_EQ(getpixel(60, 30), 4);
          EXPECT_FALSE(statusis("SESSION RESTORED"));
        });
        b.click(625, 10);
      },
      dir.path() + "/red.bmp");
  EXPECT_EQ(keptsessions().size(), 1u);
  runonce([](HeadlessBackend& b) {
    b.idle(10).check([] { EXPECT_TRUE(black(DOT_X, DOT_Y)); });
    b.click(625, 10);
  });
}

// A session that a running copy holds is not taken; kept sessions come back
// newest first, one a start.
TEST_F(SessionTest, ASessionHeldIsNotTakenAndTheNewestComesFirst) {
  writepicture("red.bmp", 300, 300, [](int, int) { return 4; });
  runonce([](HeadlessBackend& b) {
    pencildot(b, DOT_X, DOT_Y);
    b.click(625, 10);
  });
  runonce(
      [](HeadlessBackend& b) {
        pencildot(b, DOT_X + 1, DOT_Y + 1);
        b.click(625, 10);
      },
      dir.path() + "/red.bmp");
  std::vector<KeptSession> kept = keptsessions();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].record.name, dir.path() + "/red.bmp");
  {
    // A copy that runs holds both sessions: the start brings back neither.
    TakenSession first;
    TakenSession second;
    ASSERT_TRUE(first.take(kept[0].id));
    ASSERT_TRUE(second.take(kept[1].id));
    EXPECT_TRUE(keptsessions().empty());
    runonce([](HeadlessBackend& b) {
      b.idle(10).check([] { EXPECT_FALSE(statusis("SESSION RESTORED")); });
      b.click(625, 10);
    });
  }
  runonce([this](HeadlessBackend& b) {
    b.idle(10).check([this] {
      EXPECT_TRUE(nameboxshows(dir.path() + "/red.bmp"));
      EXPECT_TRUE(black(DOT_X + 1, DOT_Y + 1));
    });
    b.key(FILEKEY).idle(10).key('s').idle(10);
    b.click(625, 10);
  });
  runonce([](HeadlessBackend& b) {
    b.idle(10).check([] {
      EXPECT_TRUE(nameboxshows("noname.bmp"));
      EXPECT_TRUE(black(DOT_X, DOT_Y));
    });
    b.click(625, 10);
  });
}

// A run killed in the middle of a stroke: the next start shows the picture
// as the last step left it, and its undo goes on from there.
TEST_F(SessionTest, AKilledRunComesBackAsTheLastStepLeftIt) {
  const int status = runchild([](HeadlessBackend& b) {
    pencildot(b, DOT_X, DOT_Y);
    b.move(DOT_X, STROKE_Y).press().move(DOT_X + 50, STROKE_Y).move(DOT_X + 80, STROKE_Y);
    b.check([] {
      if (!black(DOT_X + 50, STROKE_Y)) std::_Exit(4);
      raise(SIGKILL);
    });
  });
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  EXPECT_FALSE(swapfiles().empty()) << "a crashed run's files stay where they are";
  runonce([](HeadlessBackend& b) {
    b.idle(10).check([] {
      EXPECT_TRUE(statusis("SESSION RESTORED"));
      EXPECT_TRUE(black(DOT_X, DOT_Y));
      EXPECT_FALSE(black(DOT_X + 50, STROKE_Y)) << "the stroke under way is undone";
    });
    b.key(KEY_CTRL_Z);
    b.idle(10).check([] { EXPECT_FALSE(black(DOT_X, DOT_Y)); });
    b.key(KEY_CTRL_Y);
    b.idle(10).check([] { EXPECT_TRUE(black(DOT_X, DOT_Y)); });
    b.click(625, 10);
  });
  EXPECT_TRUE(swapfiles().empty()) << "the crashed run's files went to the new run";
}

// A record that is no record is outside input: nothing breaks, nothing is
// brought back, and --sessions names it for the user to remove.
TEST_F(SessionTest, ADamagedRecordIsListedAndNeverTaken) {
  runonce([](HeadlessBackend& b) {
    pencildot(b, DOT_X, DOT_Y);
    b.click(625, 10);
  });
  std::vector<KeptSession> kept = keptsessions();
  ASSERT_EQ(kept.size(), 1u);
  const std::string record = state + "/pixra/sessions/" + kept[0].id + "/record";
  const std::string good = contents(record);
  const std::vector<std::pair<std::string, std::string>> damages = {
      {"picture Pixra", "picture ../../x"},   {"size 400 400", "size 400 99999"},
      {"name 10", "name 99999999999"},        {"dir ", "dir 0\n\ndir "},
      {"pixra session 1", "pixra session 2"},
  };
  for (const auto& [from, to] : damages) {
    SCOPED_TRACE(to);
    std::string bad = good;
    bad.replace(bad.find(from), from.size(), to);
    writefile(record, bad);
    kept = keptsessions();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_FALSE(kept[0].readable);
    runonce([](HeadlessBackend& b) {
      b.idle(10).check([] { EXPECT_FALSE(statusis("SESSION RESTORED")); });
      b.click(625, 10);
    });
  }
  writefile(record, good.substr(0, good.size() / 2));
  EXPECT_FALSE(keptsessions()[0].readable);
}

// --sessions lists the kept sessions and how to remove one;
// --remove-session removes it.
TEST_F(SessionTest, TheSessionsAreListedAndRemovedByTheUser) {
  runonce([](HeadlessBackend& b) {
    pencildot(b, DOT_X, DOT_Y);
    b.click(625, 10);
  });
  const std::vector<KeptSession> kept = keptsessions();
  ASSERT_EQ(kept.size(), 1u);
  const auto ask = [](std::vector<const char*> argv, std::string& out) {
    char* text = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&text, &size);
    std::string picture;
    const int status =
        readcommandline(static_cast<int>(argv.size()), argv.data(), stream, stream, picture);
    std::fclose(stream);
    out.assign(text, size);
    std::free(text);
    return status;
  };
  std::string out;
  EXPECT_EQ(ask({"pixra", "--sessions"}, out), 0);
  EXPECT_NE(out.find(kept[0].id), std::string::npos) << out;
  EXPECT_NE(out.find("noname.bmp, 400 x 400"), std::string::npos) << out;
  EXPECT_NE(out.find("--remove-session NAME"), std::string::npos) << out;
  EXPECT_EQ(ask({"pixra", "--remove-session", "1-2"}, out), 1);
  EXPECT_EQ(ask({"pixra", "--remove-session", "../x"}, out), 1);
  EXPECT_EQ(ask({"pixra", "--remove-session", kept[0].id.c_str()}, out), 0);
  EXPECT_TRUE(keptsessions().empty());
  EXPECT_TRUE(fs::is_empty(state + "/pixra/sessions"));
  EXPECT_EQ(ask({"pixra", "--sessions"}, out), 0);
  EXPECT_NE(out.find("No sessions kept"), std::string::npos) << out;
}

// A picture's name with a line feed and an escape in it takes one line,
// escaped, in the ending's line and in --sessions.
TEST_F(SessionTest, ANameWithControlCharactersIsPrintedOnOneLine) {
  const std::string name = "odd\n  1-2  2027-01-01 00:00  other.bmp, 9 x 9\x1b[2J.bmp";
  const std::string shown = "odd\\n  1-2  2027-01-01 00:00  other.bmp, 9 x 9\\x1B[2J.bmp";
  writepicture(name, 200, 200, [](int, int) { return 15; });
  const int status = runchild(
      [](HeadlessBackend& b) {
        pencildot(b, DOT_X, DOT_Y);
        b.click(625, 10);
      },
      name);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::string said = contents(errors);
  EXPECT_NE(said.find("pixra: the picture " + dir.path() + "/" + shown + " is kept in "),
            std::string::npos)
      << said;
  EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
  char* text = nullptr;
  size_t size = 0;
  FILE* stream = open_memstream(&text, &size);
  const char* argv[] = {"pixra", "--sessions"};
  std::string picture;
  EXPECT_EQ(readcommandline(2, argv, stream, stream, picture), 0);
  std::fclose(stream);
  const std::string out(text, size);
  std::free(text);
  EXPECT_NE(out.find("  " + dir.path() + "/" + shown + ", 200 x 200\n"), std::string::npos) << out;
  EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
}

}  // namespace
