#include "testsupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "device/mouse.h"
#include "platform/frame.h"
#include "platform/screen.h"
#include "testfiles.h"

namespace fs = std::filesystem;

namespace {

// The layout of the 4-bit BMP files written here: file header, information
// header, sixteen palette entries, then rows of two pixels a byte, bottom up.
constexpr int BMP_HEADER_BYTES = 14 + 40 + 16 * 4;
// 640 pixels take 320 bytes, a multiple of four, so the rows need none of the padding that BMP
// otherwise asks for.
constexpr int BMP_ROW_BYTES = SCREEN_WIDTH / 2;

// The directory of the running test program, where differing screens are
// left for inspection (the current directory is often a TempDir).
fs::path programdir() {
  return fs::read_symlink("/proc/self/exe").parent_path();
}

// Reads a 640 x 480 4-bit BMP into colour indexes by matching its palette
// with the VGA colours; false with a reason when it is not such a file.
bool readscreenbmp(const fs::path& path, std::vector<uint8_t>& pixels, std::string& why) {
  if (!fs::exists(path)) {
    why = "cannot open " + path.string();
    return false;
  }
  const std::string bytes = contents(path);
  if (bytes.size() < BMP_HEADER_BYTES || bytes[0] != 'B' || bytes[1] != 'M' ||
      getle(bytes, 18, 4) != SCREEN_WIDTH || getle(bytes, 22, 4) != SCREEN_HEIGHT ||
      getle(bytes, 28, 2) != 4) {
    why = path.string() + " is not a 640 x 480 4-bit BMP";
    return false;
  }
  const uint32_t offset = getle(bytes, 10, 4);
  if (offset < BMP_HEADER_BYTES ||
      bytes.size() < offset + static_cast<size_t>(BMP_ROW_BYTES) * SCREEN_HEIGHT) {
    why = path.string() + " is truncated";
    return false;
  }
  uint8_t map[16];
  for (int i = 0; i < 16; ++i) {
    const uint32_t rgb = getle(bytes, 14 + 40 + 4 * i, 3);
    const auto found = std::find(std::begin(VGA_PALETTE), std::end(VGA_PALETTE), rgb);
    map[i] = static_cast<uint8_t>(found - std::begin(VGA_PALETTE)) & 15;
  }
  pixels.assign(SCREEN_WIDTH * SCREEN_HEIGHT, 0);
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    const size_t row = offset + static_cast<size_t>(SCREEN_HEIGHT - 1 - y) * BMP_ROW_BYTES;
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
      const auto two = static_cast<uint8_t>(bytes[row + x / 2]);
      pixels[y * SCREEN_WIDTH + x] = map[x % 2 == 0 ? two >> 4 : two & 15];
    }
  }
  return true;
}

}  // namespace

// On failure path_ stays empty, which tells the destructor that there is nothing to leave or
// remove. The old directory is noted before the change so that it can be restored.
TempDir::TempDir() {
  char name[] = "/tmp/pixra-test-XXXXXX";
  if (mkdtemp(name) == nullptr) {
    ADD_FAILURE() << "cannot create a temporary directory";
    return;
  }
  path_ = name;
  previous_ = fs::current_path().string();
  fs::current_path(path_);
}

namespace {

// Gives the owner back every right on a directory and on each directory in
// it: a test that took them away to check a refusal, and failed before it
// gave them back, still leaves nothing behind.
void giverightsback(const fs::path& dir) {
  std::error_code error;
  // The rights come back before the listing, because a directory without them cannot be read.
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, error);
  for (const auto& entry : fs::directory_iterator(dir, error)) {
    // The status of the entry itself is taken, not of a link's target, so the walk never follows a
    // link out of the temporary directory.
    if (entry.symlink_status(error).type() == fs::file_type::directory) {
      giverightsback(entry.path());
    }
  }
}

}  // namespace

TempDir::~TempDir() {
  if (path_.empty()) return;
  std::error_code error;
  // The process leaves the directory before removing it. Errors are collected in `error` and
  // reported as a test failure.
  fs::current_path(previous_, error);
  giverightsback(path_);
  fs::remove_all(path_, error);
  if (error || fs::exists(fs::symlink_status(path_))) {
    ADD_FAILURE() << "cannot remove the temporary directory " << path_ << ": " << error.message();
  }
}

void writescreenbmp(const std::string& path) {
  const Screen& s = screen();
  const auto index = [&](int x, int y) { return s.pixels[y][x]; };
  const std::vector<uint32_t> palette(VGA_PALETTE.begin(), VGA_PALETTE.end());
  writefile(path, makebmp({.width = SCREEN_WIDTH,
                           .height = SCREEN_HEIGHT,
                           .palette = palette,
                           .pixels = fourbitpixels(SCREEN_WIDTH, SCREEN_HEIGHT, index)}));
}

::testing::AssertionResult screenmatches(const std::string& name) {
  const fs::path actual = programdir() / (name + ".actual.bmp");
  std::vector<uint8_t> expected;
  std::string why;
  if (!readscreenbmp(fs::path(PIXRA_TEST_DATA) / (name + ".bmp"), expected, why)) {
    // Without a usable reference the screen is still saved, so it can be looked at.
    writescreenbmp(actual.string());
    return ::testing::AssertionFailure() << why << "; the screen is in " << actual.string();
  }
  const Screen& s = screen();
  long differing = 0;
  int firstx = -1, firsty = -1;
  for (int y = 0; y < SCREEN_HEIGHT; ++y) {
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
      if ((s.pixels[y][x] & 15) == expected[y * SCREEN_WIDTH + x]) continue;
      // Only the first difference, counting from the top row and the left, sets the reported
      // position.
      if (differing++ == 0) {
        firstx = x;
        firsty = y;
      }
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  writescreenbmp(actual.string());
  return ::testing::AssertionFailure()
         << differing << " pixels differ from " << name << ".bmp, the first at (" << firstx << ", "
         << firsty << "): screen " << int{s.pixels[firsty][firstx]} << ", reference "
         << int{expected[firsty * SCREEN_WIDTH + firstx]} << "; the screen is in "
         << actual.string();
}

std::vector<std::string> swapfiles() {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(".", error)) {
    const std::string name = entry.path().filename().string();
    // Nine is the length of "Pixra" and ".swp" together.
    if (name.size() >= 9 && name.starts_with("Pixra") && name.ends_with(".swp")) {
      names.push_back(name);
    }
  }
  // Directory order is unspecified; sorting lets tests compare the list directly.
  std::sort(names.begin(), names.end());
  return names;
}

bool offersunnamedfiles() {
  // The probe file never has a name, so closing it is all the cleanup needed.
  const int fd = open(".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  close(fd);
  return true;
}

void holdat(HeadlessBackend& backend, int x, int y, int buttons) {
  // The press is handed to the backend first, then mouse_status is polled until it reports exactly
  // these buttons.
  backend.move(x, y).press(buttons).idle(1);
  int mx = 0;
  int my = 0;
  int mb = 0;
  while (mb != buttons) mouse_status(&mx, &my, &mb);
}
