#include "app/commandline.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/apptest.h"
#include "platform/dirsearch.h"

namespace {

// What a stream got, read back from the start.
std::string written(FILE* stream) {
  std::string text;
  std::rewind(stream);
  for (int c; (c = std::fgetc(stream)) != EOF;) text += static_cast<char>(c);
  return text;
}

TEST(CommandLine, AnswersHelpVersionAndWrongUseAndOtherwiseRuns) {
  const std::string usage = "Usage: pixra [--] [PICTURE.bmp|PICTURE.png]\n";
  const struct {
    std::vector<const char*> args;
    int status;
    std::string picture, out, err;
  } cases[] = {
      {{}, -1, "", "", ""},
      {{"a.bmp"}, -1, "a.bmp", "", ""},
      {{"--", "-dash.bmp"}, -1, "-dash.bmp", "", ""},
      {{"--help"}, 0, "", usage, ""},
      {{"a.bmp", "--version"}, 0, "", "pixra " PIXRA_TEST_VERSION "\n", ""},
      {{"-x"}, 2, "", "", "pixra: unknown option '-x'\n" + usage},
      {{"--helpme"}, 2, "", "", "pixra: unknown option '--helpme'\n" + usage},
      {{"-"}, 2, "", "", "pixra: unknown option '-'\n" + usage},
      {{"a.bmp", "b.bmp"},
       2,
       "",
       "",
       "pixra: one picture at a time: 'b.bmp' is a second one\n" + usage},
  };
  for (const auto& c : cases) {
    std::vector<const char*> argv = {"pixra"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    std::string picture = "left over";
    const int status =
        readcommandline(static_cast<int>(argv.size()), argv.data(), out, err, picture);
    const std::string said = c.args.empty() ? "(none)" : c.args.back();
    EXPECT_EQ(status, c.status) << said;
    if (status < 0) {
      EXPECT_EQ(picture, c.picture) << said;
    }
    // The usage comes first in the help and after the complaint in an error.
    EXPECT_EQ(written(out).substr(0, c.out.size()), c.out) << said;
    EXPECT_EQ(written(err).substr(0, c.err.size()), c.err) << said;
    EXPECT_EQ(written(out).empty(), c.out.empty()) << said;
    EXPECT_EQ(written(err).empty(), c.err.empty()) << said;
    std::fclose(out);
    std::fclose(err);
  }
}

class CommandLinePicture : public AppTest {};

// A picture named on the command line opens as OPEN opens it, after the main
// screen is up: its whole path in the name box, and the file chooser starting
// in its directory.
TEST_F(CommandLinePicture, OpensAsOpenDoesAndTheChooserStartsInItsDirectory) {
  std::filesystem::create_directory("pics");
  writepicture("pics/first.bmp", 500, 300, [](int x, int) { return x < 250 ? 4 : 1; });
  writepicture("pics/second.bmp", 10, 10, [](int, int) { return 2; });
  const std::string dirpath = currentdir() + "/pics";
  settle().check([&] {
    EXPECT_TRUE(statusis("READY"));
    EXPECT_TRUE(nameboxshows(dirpath + "/first.bmp"));
    EXPECT_EQ(getpixel(52, 23), 4);
    EXPECT_EQ(getpixel(551, 322), 1);
    EXPECT_EQ(getpixel(552, 323), 14) << "the handle of the 500 x 300 picture";
  });
  command('!', 'o');
  choose("second.bmp");
  settle().check([&] {
    EXPECT_TRUE(nameboxshows(dirpath + "/second.bmp"));
    EXPECT_EQ(getpixel(52, 23), 2);
  });
  quit();
  EXPECT_EQ(pixramain("pics/first.bmp"), 0);
  EXPECT_TRUE(backend.finished());
}

// A picture named by its whole path, as a file manager or the desktop entry
// passes it, opens wherever the program starts: here in another directory.
TEST_F(CommandLinePicture, AWholePathOpensFromAnyDirectory) {
  std::filesystem::create_directory("pics");
  std::filesystem::create_directory("elsewhere");
  writepicture("pics/whole.bmp", 20, 10, [](int, int) { return 5; });
  const std::string path = currentdir() + "/pics/whole.bmp";
  ASSERT_EQ(chdir("elsewhere"), 0);
  settle().check([&] {
    EXPECT_TRUE(statusis("READY"));
    EXPECT_TRUE(nameboxshows(path));
    EXPECT_EQ(getpixel(52, 23), 5);
    EXPECT_EQ(getpixel(72, 33), 14) << "the handle of the 20 x 10 picture";
  });
  quit();
  EXPECT_EQ(pixramain(path), 0);
  EXPECT_TRUE(backend.finished());
}

// A name that OPEN would refuse gets OPEN's messages over the main screen;
// the program goes on with its new picture.
TEST_F(CommandLinePicture, ANameOpenRefusesGetsItsMessagesOverTheMainScreen) {
  std::ofstream("junk.bmp") << "no picture here";
  std::filesystem::create_directory("folder.bmp");
  writepicture("notes.txt", 10, 10, [](int, int) { return 4; });
  const struct {
    const char* name;
    const char* status;
    const char* box;
  } cases[] = {
      {"gone.bmp", "!!ERROR - FILE NOT FOUND!!", "!!FILE NOT FOUND!!"},
      {"folder.bmp", "!!ERROR - FILE TYPE NOT SUPPORTED!!", "!!UNKNOWN FORMAT!!"},
      {"junk.bmp", "!!ERROR - FILE TYPE NOT SUPPORTED!!", "!!UNKNOWN FORMAT!!"},
      {"notes.txt", "!!ERROR - FILE TYPE NOT SUPPORTED!!", "!!UNKNOWN FORMAT!!"},
  };
  for (const auto& c : cases) {
    settle().check([&c] {
      EXPECT_TRUE(statusis(c.status)) << c.name;
      EXPECT_TRUE(boxshows(240, 200, c.box)) << c.name;
      EXPECT_TRUE(
          shows(490, 0, 610, 19, [] { drawtextbutton("    Pixra      ", 490, 0, 610, 19, 3); }))
          << c.name << ": the main screen is up";
    });
    backend.key(13);
    settle().check([&c] {
      EXPECT_TRUE(statusis("READY")) << c.name;
      EXPECT_TRUE(nameboxshows("noname.bmp")) << c.name;
      EXPECT_EQ(getpixel(452, 423), 14) << c.name << ": the 400 x 400 picture";
    });
    quit();
    EXPECT_EQ(pixramain(c.name), 0) << c.name;
    EXPECT_TRUE(backend.finished()) << c.name;
    EXPECT_TRUE(swapfiles().empty()) << c.name;
    // The next run starts afresh, past the logo.
    DiskBuffer::resetcounters();
    startplatform(&backend);
    backend.key(' ');
  }
}

// A file that cannot be read is one OPEN does not find. The super-user reads
// every file, so the program runs as nobody.
TEST_F(CommandLinePicture, AnUnreadablePictureIsNotFound) {
  writepicture("secret.bmp", 10, 10, [](int, int) { return 4; });
  ASSERT_EQ(chmod("secret.bmp", 0), 0);
  ASSERT_EQ(chmod(".", 0777), 0);
  const auto need = [](bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "failed: %s\n", what);
    std::_Exit(2);
  };
  EXPECT_EXIT(
      {
        if (geteuid() == 0) need(setuid(65534) == 0, "runs as nobody");
        need(access("secret.bmp", R_OK) != 0, "the picture cannot be read");
        settle().check([&] {
          need(boxshows(240, 200, "!!FILE NOT FOUND!!"), "the box");
          need(statusis("!!ERROR - FILE NOT FOUND!!"), "the status");
        });
        backend.key(13);
        settle().check([&] { need(nameboxshows("noname.bmp"), "the name stays"); });
        quit();
        std::exit(pixramain("secret.bmp"));
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
