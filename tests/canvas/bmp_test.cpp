/*
 * Checks the saved BMP byte by byte, the way back through the loader, and what saving does to the
 * files around it. Expected bytes rest on two facts: pixels are packed two to a byte in rows
 * padded to four bytes, bottom row first, and display colours are renumbered as Canvas::getcol
 * does. Files are made in the fixture's temporary current directory, where each living canvas also
 * keeps a swap file, so directory listings include Pixra00.swp. Tests that need a resource limit
 * or fewer rights save in a forked child, which reports through its exit status.
 */
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <random>

#include "canvas/bmptest.h"
#include "platform/graphics.h"
#include "widgets/statusbar.h"

namespace fs = std::filesystem;

namespace {

// The progress bar's rectangle is blue and nothing beyond it is.
bool fullbar() {
  // Every pixel of 482 to 637 by 464 to 477 must be colour 1. The probes afterwards lie one pixel
  // beyond the left, right and top edges, so a bar that is drawn too large fails as well.
  for (int y = 464; y <= 477; y++) {
    for (int x = 482; x <= 637; x++) {
      if (getpixel(x, y) != 1) return false;
    }
  }
  return getpixel(481, 470) != 1 && getpixel(638, 470) != 1 && getpixel(500, 463) != 1;
}

// Fills the picture with colours 0 to 15; the same seed and size give the same picture. The
// product is taken in size_t so that it cannot wrap in 32 bits.
void randompicture(Canvas& canvas, unsigned seed) {
  std::mt19937 random(seed);
  uint8_t* bytes = canvas.buffer()->data();
  for (size_t i = 0; i < static_cast<size_t>(canvas.width()) * canvas.height(); i++) {
    bytes[i] = static_cast<uint8_t>(random() % 16);
  }
}

// The names in the current directory, hidden ones included.
std::vector<std::string> entries() {
  // Sorted because the iterator's order is unspecified and the tests compare whole lists. Capitals
  // sort before small letters, which puts Pixra00.swp first.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(BmpTest, WhitePictureIsTheHeaderAndBytesOfFF) {
  Canvas canvas(52, 23, 622, 444, 400, 400, drawprogress);
  ASSERT_EQ(canvas.savebitmap("white.bmp"), 1);
  const std::string file = contents("white.bmp");
  // 400 pixels at two to a byte make 200 bytes, already a multiple of four, so 400 rows take
  // 80,000 bytes after the 118 of headers and palette.
  ASSERT_EQ(file.size(), 80118u);
  // Entries are blue, green, red and a zero byte. Entry 1 is therefore dark red and entry 4 dark
  // blue, the reverse of the display's numbering. The explicit length is needed because the first
  // zero byte would otherwise end the string.
  const std::string palette(
      "\0\0\0\0"
      "\0\0\x80\0"
      "\0\x80\0\0"
      "\0\x80\x80\0"
      "\x80\0\0\0"
      "\x80\0\x80\0"
      "\x80\x80\0\0"
      "\xC0\xC0\xC0\0"
      "\x80\x80\x80\0"
      "\0\0\xFF\0"
      "\0\xFF\0\0"
      "\0\xFF\xFF\0"
      "\xFF\0\0\0"
      "\xFF\0\xFF\0"
      "\xFF\xFF\0\0"
      "\xFF\xFF\xFF\0",
      64);
  // Numbers are little-endian: F6 38 01 is 80,118, the file size; 76 is 118, where the pixels
  // start; 90 01 is 400 for each side; 80 38 01 is 80,000, the size of the pixels.
  const std::string header = std::string(
                                 "BM\xF6\x38\x01\0"
                                 "\0\0\0\0"
                                 "\x76\0\0\0",
                                 14) +
                             std::string(
                                 "\x28\0\0\0"
                                 "\x90\x01\0\0"
                                 "\x90\x01\0\0"
                                 "\x01\0"
                                 "\x04\0"
                                 "\0\0\0\0"
                                 "\x80\x38\x01\0"
                                 "\xC4\x0E\0\0"
                                 "\xC4\x0E\0\0"
                                 "\0\0\0\0"
                                 "\0\0\0\0",
                                 40) +
                             palette;
  ASSERT_EQ(header.size(), 118u);
  EXPECT_EQ(file.substr(0, 118), header);
  EXPECT_EQ(file.substr(118), std::string(80000, '\xFF'));
  EXPECT_TRUE(fullbar());
}

TEST_F(BmpTest, OneBluePixelIsA122ByteFile) {
  Canvas canvas(0, 0, 20, 20, 1, 1);
  canvas.buffer()->set(0, 1);
  ASSERT_EQ(canvas.savebitmap("blue.bmp"), 1);
  const std::string file = contents("blue.bmp");
  ASSERT_EQ(file.size(), 122u);
  // Display colour 1 is file colour 4 and takes the high half of the first byte. The unused low
  // half and three bytes of padding are zero, which makes 118 + 4 = 122 bytes.
  EXPECT_EQ(file.substr(118), std::string("\x40\0\0\0", 4));
  // The low bytes of the file size at offset 2 and of the pixel size at offset 34.
  EXPECT_EQ(file[2], 122);
  EXPECT_EQ(file[34], 4);

  Canvas loaded(0, 0, 20, 20, 100, 100);
  ASSERT_EQ(loaded.loadbitmap("blue.bmp"), LOAD_DONE);
  EXPECT_EQ(loaded.width(), 1u);
  EXPECT_EQ(loaded.height(), 1u);
  EXPECT_EQ(picture(loaded), std::vector<uint8_t>{1});
}

TEST_F(BmpTest, PixelPairsShareAByteHighNibbleFirst) {
  // Traced through the renumbering, 4 becomes 1 and 14 becomes 11, giving 1B; 9 becomes 12, which
  // alone in its byte gives C0. The nine pixels 0 to 8 become 0 4 2 6 1 5 3 7 8, five bytes padded
  // to eight.
  const struct {
    std::vector<uint8_t> row;
    std::string bytes;
  } cases[] = {
      {{4, 14}, std::string("\x1B\0\0\0", 4)},
      {{4, 14, 9}, std::string("\x1B\xC0\0\0", 4)},
      {{0, 1, 2, 3, 4, 5, 6, 7, 8}, std::string("\x04\x26\x15\x37\x80\0\0\0", 8)},
  };
  for (const auto& c : cases) {
    Canvas canvas(0, 0, 20, 20, static_cast<int>(c.row.size()), 1);
    std::copy(c.row.begin(), c.row.end(), canvas.buffer()->data());
    ASSERT_EQ(canvas.savebitmap("pair.bmp"), 1);
    EXPECT_EQ(contents("pair.bmp").substr(118), c.bytes);
  }
}

TEST_F(BmpTest, RowsAreStoredBottomUp) {
  Canvas canvas(0, 0, 20, 20, 2, 2);
  // The temporary vector lives until the end of this statement, long enough for the copy.
  std::copy_n(std::vector<uint8_t>{1, 1, 4, 4}.begin(), 4, canvas.buffer()->data());
  ASSERT_EQ(canvas.savebitmap("rows.bmp"), 1);
  // The bottom row of display colour 4 comes first as 11, then the top row of colour 1 as 44, each
  // with two bytes of padding.
  EXPECT_EQ(contents("rows.bmp").substr(118), std::string("\x11\0\0\0\x44\0\0\0", 8));
}

// The largest sizes take the reader several blocks of rows, bottom-up as
// saved and top-down as other programs may write them.
TEST_F(BmpTest, SavedPictureLoadsBackWhole) {
  // Besides the large sizes there are odd widths, a single column and a single row, which exercise
  // half-filled bytes and padding.
  const struct { int w, h; } sizes[] = {{37, 23}, {1, 9}, {8, 1}, {2001, 103}, {2001, 600}};
  for (const auto& s : sizes) {
    Canvas canvas(52, 23, 622, 444, s.w, s.h);
    randompicture(canvas, static_cast<unsigned>(s.w));
    ASSERT_EQ(canvas.savebitmap("trip.bmp"), 1);
    Canvas loaded(52, 23, 622, 444, 400, 400, drawprogress);
    // A scroll position left from the old picture must go back to 0 with the new one, which may be
    // smaller.
    loaded.xbegin = 5;
    loaded.ybegin = 7;
    ASSERT_EQ(loaded.loadbitmap("trip.bmp"), LOAD_DONE);
    EXPECT_EQ(loaded.width(), static_cast<uint32_t>(s.w));
    EXPECT_EQ(loaded.height(), static_cast<uint32_t>(s.h));
    EXPECT_EQ(loaded.buffer()->width, s.w);
    EXPECT_EQ(loaded.xbegin, 0u);
    EXPECT_EQ(loaded.ybegin, 0u);
    EXPECT_EQ(picture(loaded), picture(canvas)) << s.w << " x " << s.h;
    EXPECT_TRUE(fullbar());

    const std::string saved = contents("trip.bmp");
    // The row length is taken from the file itself, padding included; for 37 x 23 it is 460 / 23 =
    // 20.
    const size_t stride = (saved.size() - 118) / s.h;
    // Turns the saved file into its top-down twin: the 22 bytes before the height, the height
    // negated, the rest of the headers and palette, then the rows in reverse order. The rows move
    // whole, so their padding stays right.
    std::string topdown = saved.substr(0, 22);
    putle(topdown, static_cast<uint32_t>(-s.h), 4);
    topdown += saved.substr(26, 118 - 26);
    for (int row = s.h; row-- > 0;) topdown += saved.substr(118 + row * stride, stride);
    writefile("topdown.bmp", topdown);
    ASSERT_EQ(loaded.loadbitmap("topdown.bmp"), LOAD_DONE);
    EXPECT_EQ(picture(loaded), picture(canvas)) << s.w << " x " << s.h << " top-down";
  }
}

TEST_F(BmpTest, MissingFileLeavesThePicture) {
  Canvas canvas(52, 23, 622, 444, 30, 20);
  randompicture(canvas, 1);
  canvas.xbegin = 3;
  const std::vector<uint8_t> before = picture(canvas);
  // A name that does not exist and one that exists but is no picture have different results, and
  // both must leave the size, scroll position and pixels alone.
  EXPECT_EQ(canvas.loadbitmap("absent.bmp"), LOAD_NOTFOUND);
  // A directory is there, but no picture.
  EXPECT_EQ(canvas.loadbitmap("."), LOAD_REFUSED);
  EXPECT_EQ(canvas.width(), 30u);
  EXPECT_EQ(canvas.xbegin, 3u);
  EXPECT_EQ(picture(canvas), before);
  EXPECT_EQ(getpixel(500, 470), 0);
}

TEST_F(BmpTest, MissingPixelsOfAShortFileAreWhite) {
  Canvas canvas(0, 0, 20, 20, 4, 4);
  std::fill_n(canvas.buffer()->data(), 16, 2);
  ASSERT_EQ(canvas.savebitmap("short.bmp"), 1);
  // Rows 3 and 2 whole, then the first byte of row 1.
  writefile("short.bmp", contents("short.bmp").substr(0, 118 + 4 + 4 + 1));
  Canvas loaded(0, 0, 20, 20, 1, 1, drawprogress);
  ASSERT_EQ(loaded.loadbitmap("short.bmp"), LOAD_DONE);
  // A row is two bytes of pixels and two of padding. The 9 bytes kept after the header hold the
  // two bottom rows and one byte of the next, so row 1 has two pixels of colour 2 and then white,
  // and row 0 is all white.
  const std::vector<uint8_t> expected = {15, 15, 15, 15, 2, 2, 15, 15, 2, 2, 2, 2, 2, 2, 2, 2};
  EXPECT_EQ(picture(loaded), expected);
  // The bar must reach its end although the file ran out before the last row.
  EXPECT_TRUE(fullbar());
}

TEST_F(BmpTest, HeaderOnlyFileIsAWhitePicture) {
  Canvas canvas(0, 0, 20, 20, 3, 2);
  // Filled with black, so that the white expected below cannot come from the saved pixels.
  std::fill_n(canvas.buffer()->data(), 6, 0);
  ASSERT_EQ(canvas.savebitmap("header.bmp"), 1);
  writefile("header.bmp", contents("header.bmp").substr(0, 118));
  Canvas loaded(0, 0, 20, 20, 10, 10);
  ASSERT_EQ(loaded.loadbitmap("header.bmp"), LOAD_DONE);
  EXPECT_EQ(loaded.width(), 3u);
  EXPECT_EQ(loaded.height(), 2u);
  EXPECT_EQ(picture(loaded), std::vector<uint8_t>(6, 15));
}

TEST_F(BmpTest, EmptyPicturesSaveAndLoad) {
  const struct {
    int w, h;
    size_t filesize;
  } cases[] = {{0, 5, 118}, {5, 0, 118}, {0, 0, 118}};
  for (const auto& c : cases) {
    Canvas canvas(0, 0, 20, 20, c.w, c.h);
    ASSERT_EQ(canvas.savebitmap("empty.bmp"), 1);
    EXPECT_EQ(contents("empty.bmp").size(), c.filesize);
    Canvas loaded(0, 0, 20, 20, 10, 10);
    ASSERT_EQ(loaded.loadbitmap("empty.bmp"), LOAD_DONE);
    EXPECT_EQ(loaded.width(), static_cast<uint32_t>(c.w));
    EXPECT_EQ(loaded.height(), static_cast<uint32_t>(c.h));
    // Drawing a picture without pixels must work too.
    loaded.display();
  }
}

TEST_F(BmpTest, SaveKeepsPermissionsAndWritesThroughLinks) {
  Canvas canvas(0, 0, 20, 20, 3, 3);
  writefile("kept.bmp", "old");
  // Mode 0640 differs from what a new file gets under the usual umask, so a save that replaced the
  // file without carrying its mode over would be noticed.
  chmod("kept.bmp", 0640);
  ASSERT_EQ(canvas.savebitmap("kept.bmp"), 1);
  EXPECT_EQ(fs::status("kept.bmp").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  // The umask belongs to the whole process, so it is set to a known value for this one save, where
  // a new file must get 0644, and then put back.
  const mode_t mask = umask(022);
  ASSERT_EQ(canvas.savebitmap("new.bmp"), 1);
  umask(mask);
  EXPECT_EQ(fs::status("new.bmp").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);

  fs::create_directory("pictures");
  writefile("pictures/real.bmp", "old");
  fs::create_symlink("pictures/real.bmp", "link.bmp");
  // The new bytes must land in the file the link points to, and the link must stay a link.
  ASSERT_EQ(canvas.savebitmap("link.bmp"), 1);
  EXPECT_TRUE(fs::is_symlink("link.bmp"));
  EXPECT_EQ(contents("pictures/real.bmp"), contents("kept.bmp"));
  // The full listing shows that the saves left no helper file behind.
  EXPECT_EQ(entries(), (std::vector<std::string>{"Pixra00.swp", "kept.bmp", "link.bmp", "new.bmp",
                                                 "pictures"}));
}

TEST_F(BmpTest, FailedSaveLeavesTheOldFile) {
  const std::string old = "the old picture, byte for byte";
  writefile("old.bmp", old);
  fs::create_directory("folder.bmp");
  Canvas canvas(0, 0, 20, 20, 400, 400);
  // These four saves fail on their names. The swap file is refused as a target because it holds
  // the pixels being saved; its 400 * 400 bytes, one for each pixel, must still be there.
  EXPECT_EQ(canvas.savebitmap("folder.bmp"), 0);
  EXPECT_EQ(canvas.savebitmap("nowhere/new.bmp"), 0);
  EXPECT_EQ(canvas.savebitmap(""), 0);
  EXPECT_EQ(canvas.savebitmap("Pixra00.swp"), 0);
  EXPECT_EQ(fs::file_size("Pixra00.swp"), 400u * 400u);
  EXPECT_TRUE(fs::is_directory("folder.bmp"));
  EXPECT_EQ(getpixel(500, 470), 0);

  // A file size limit stops the write halfway.
  EXPECT_TRUE(savefailsunderlimit(canvas, "old.bmp", 20000));
  EXPECT_EQ(contents("old.bmp"), old);
  EXPECT_EQ(entries(), (std::vector<std::string>{"Pixra00.swp", "folder.bmp", "old.bmp"}));
}

// A file that the user may not write, in a directory they may not write.
TEST_F(BmpTest, SaveOfAnUnwritableFileInAnUnwritableDirectoryFails) {
  writefile("old.bmp", "old");
  Canvas canvas(0, 0, 20, 20, 4, 4);
  // The child takes the loss of rights on itself, so the parent can go on working in the
  // directory.
  const pid_t child = fork();
  if (child == 0) {
    // The super-user writes anywhere, so the child gives up that right.
    const bool dropped =
        geteuid() == 0 ? setuid(65534) == 0 : chmod("old.bmp", 0444) == 0 && chmod(".", 0555) == 0;
    // The child leaves through _exit so that it runs neither the rest of the tests nor the
    // canvas's destructor, whose swap file is still the parent's. Status 0 means the rights were
    // dropped and the save failed as expected.
    _exit(dropped && canvas.savebitmap("old.bmp") == 0 ? 0 : 1);
  }
  // -1 does not count as a normal exit, so the check below also fails if waitpid does.
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The child's chmod acts on the directory itself and outlasts the child; it is undone here so
  // that the directory can be emptied again.
  chmod(".", 0700);
  EXPECT_EQ(contents("old.bmp"), "old");
}

}  // namespace
