/*
 * Checks that start-up loads the tool pictures, shows the logo and sets the current directory, and
 * that shutting down releases the pictures. The expected images are not stored pixel lists:
 * helpers draw each picture file through a canvas and read the screen back. The backend compares
 * presented frames with those references, so a test must fill them in before it calls
 * initialise(). The helpers clear and draw on the same screen the program uses, so a check of the
 * start-up screen has to come before they are called again.
 */
#include "app/startup.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "dialogs/filechooser.h"
#include "platform/dirsearch.h"
#include "platform/graphics.h"
#include "platform/resources.h"
#include "platform/screen.h"
#include "store/diskbuffer.h"
#include "support/testsupport.h"
#include "widgets/statusbar.h"

namespace fs = std::filesystem;

namespace {

// The picture file and the picture of the i-th tool read.
const char* file(int i) {
  return TOOL_TABLE[i].picture;
}
// ToolPictures is indexed by tool number, not by position in TOOL_TABLE, hence the step through
// the table entry.
void* handle(int i) {
  return ToolPictures[TOOL_TABLE[i].tool].get();
}

using Area = std::vector<uint8_t>;

// Both corners are inclusive and pixels go row by row, so 0, 0, 19, 19 gives 400 values. Areas of
// different sizes never compare equal.
Area region(int left, int top, int right, int bottom) {
  Area pixels;
  for (int y = top; y <= bottom; y++) {
    for (int x = left; x <= right; x++) pixels.push_back(static_cast<uint8_t>(getpixel(x, y)));
  }
  return pixels;
}

// The 20 x 20 screen pixels a tool picture holds.
Area toolpicture(const void* handle) {
  cleardevice();
  putimage(0, 0, handle, COPY_PUT);
  return region(0, 0, 19, 19);
}

// A picture file's top-left pixels as the corner view shows them.
Area filepicture(const std::string& path, int width, int height) {
  Canvas canvas(0, 0, width, height, 1, 1, drawprogress);
  EXPECT_EQ(canvas.loadbitmap(path.c_str()), LOAD_DONE) << path;
  cleardevice();
  canvas.display();
  return region(0, 0, width - 1, height - 1);
}

// A backend whose clock moves on at every look, so that each screen change
// is presented and the frames of the start-up can be watched.
class WatchingBackend : public HeadlessBackend {
 public:
  uint64_t nowms() override { return now += 20; }
  void present(const uint32_t* rgb) override {
    HeadlessBackend::present(rgb);
    // The text has 11 characters of 8 pixels, so columns 25 to 112 are compared. The flag latches,
    // since later frames may have lost the text.
    if (!sawloading) sawloading = region(25, 1, 25 + 8 * 11 - 1, 8) == loading;
    // An expected area not filled in yet is empty and cannot match the 400 pixels read here.
    for (int i = 0; i < TOOL_COUNT; i++) {
      if (region(0, 0, 19, 19) == expected[i]) seen[i] = true;
    }
  }
  uint64_t now = 0;
  Area loading;
  Area expected[TOOL_COUNT];
  bool seen[TOOL_COUNT] = {};
  bool sawloading = false;
};

class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    startplatform(&backend);
    DiskBuffer::resetcounters();
  }
  // Runs a second time after the test that calls deinitialise() itself, so a repeated call must
  // stay harmless.
  void TearDown() override { deinitialise(); }
  WatchingBackend backend;
  TempDir dir;
};

TEST_F(Startup, LoadsTheToolPicturesUnderLoadingAndShowsTheLogo) {
  outtextxy(25, 1, "Loading... ");
  backend.loading = region(25, 1, 25 + 8 * 11 - 1, 8);
  for (int i = 0; i < TOOL_COUNT; i++)
    backend.expected[i] = filepicture(resourcepath(file(i)), 20, 20);
  const Area logo = filepicture(resourcepath("logo.bmp"), 222, 110);
  startplatform(&backend);
  // A wrong value, so that the later check passes only if initialise() sets it.
  CURDIR = "elsewhere";

  initialise();

  EXPECT_TRUE(screenmatches("startup_logo"));
  // The 222 x 110 logo centred on 640 x 480: (640 - 222) / 2 = 209 and (480 - 110) / 2 = 185.
  EXPECT_EQ(region(209, 185, 430, 294), logo);
  EXPECT_EQ(getcolor(), 15);
  EXPECT_EQ(CURDIR, currentdir());
  EXPECT_TRUE(backend.sawloading);
  for (int i = 0; i < TOOL_COUNT; i++) {
    EXPECT_TRUE(backend.seen[i]) << file(i) << " was never shown in the corner";
    EXPECT_EQ(toolpicture(handle(i)), backend.expected[i]) << file(i);
  }
  EXPECT_TRUE(swapfiles().empty());
}

TEST_F(Startup, PictureThatCannotBeReadRepeatsThePreviousOne) {
  fs::copy(fs::path(PIXRA_SOURCE_DIR) / "pxrbmp", "pxrbmp");
  // The lookup falls back to the installed pictures for a file that is not
  // there, so the picture is made unreadable instead: an empty file.
  fs::resize_file("pxrbmp/rub.bmp", 0);
  initialise();
  EXPECT_EQ(toolpicture(ToolPictures[TOOL_RUBBER].get()),
            toolpicture(ToolPictures[TOOL_PASTE].get()));
  // Rules out that all tools simply ended up with one and the same picture.
  EXPECT_NE(toolpicture(ToolPictures[TOOL_RUBBER].get()),
            toolpicture(ToolPictures[TOOL_SELECT].get()));
  EXPECT_EQ(CURDIR, dir.path());
}

TEST_F(Startup, DeinitialiseReleasesTheToolPictures) {
  initialise();
  for (const auto& handle : ToolPictures) EXPECT_NE(handle, nullptr);
  deinitialise();
  for (const auto& handle : ToolPictures) EXPECT_EQ(handle, nullptr);
}

TEST_F(Startup, PicturesAreGeneratedFromTheirSources) {
  const std::string command =
      std::string("python3 ") + PIXRA_SOURCE_DIR + "/tools/icongen/icongen.py --check";
  EXPECT_EQ(std::system(command.c_str()), 0);
  for (const ToolInfo& tool : TOOL_TABLE) {
    Canvas canvas(0, 0, 20, 20, 1, 1);
    ASSERT_EQ(canvas.loadbitmap(resourcepath(tool.picture).c_str()), LOAD_DONE);
    EXPECT_EQ(canvas.width(), 20u) << tool.picture;
    EXPECT_EQ(canvas.height(), 20u) << tool.picture;
  }
  Canvas logo(0, 0, 20, 20, 1, 1);
  ASSERT_EQ(logo.loadbitmap(resourcepath("logo.bmp").c_str()), LOAD_DONE);
  // 222 x 110 is the area the logo test reads; a smaller logo is accepted.
  EXPECT_LE(logo.width(), 222u);
  EXPECT_LE(logo.height(), 110u);
}

}  // namespace
