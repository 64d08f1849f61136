// Hand check and README pictures: runs the whole program on the headless
// backend, paints a small landscape with its tools as a user would, and
// writes what the screen shows at chosen moments as PNG files:
//
//     build/bin/pixra-screenshots docs
//
// writes docs/main-screen.png (the whole screen, pointer included) and
// close-ups, at twice the size, of tools in use, docs/zoom.png, the
// screen at 8x, and docs/colour-editor.png, the box that edits a colour. It works in a directory of
// its own, /tmp/pixra-screenshots, which it makes anew, so the file chooser
// shows the same names on every run.

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/program.h"
#include "platform/frame.h"
#include "platform/graphics.h"
#include "platform/headless.h"

namespace {

constexpr const char* WORKDIR = "/tmp/pixra-screenshots";

// Key codes: the scan codes that follow a 0.
constexpr int FILEKEY = 33;  // Alt+F
constexpr int F1 = 59;
constexpr int F3 = 61;

// Tool numbers of the tool bar and colours of the colour box.
enum Tool {
  SELECT = 0,
  FILL = 2,
  PATTERNFILL = 3,
  SPRAY = 6,
  PENCIL = 8,
  TEXT = 11,
  LINE = 12,
  RECTANGLE = 13,
  ELLIPSE = 14,
  SPIRAL = 15
};
enum Color {
  BLACK = 0,
  GREEN = 2,
  RED = 4,
  BROWN = 6,
  LIGHTBLUE = 9,
  LIGHTGREEN = 10,
  LIGHTCYAN = 11,
  LIGHTRED = 12,
  YELLOW = 14,
  WHITE = 15
};

void put32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  put32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put32(out,
        static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// Writes the presented frame's rectangle (left, top)-(right, bottom),
// corners included, each pixel as a scale x scale block.
bool writepng(const std::string& path, int left, int top, int right, int bottom, int scale) {
  static uint32_t frame[SCREEN_WIDTH * SCREEN_HEIGHT];
  composeframe(frame);
  const int width = (right - left + 1) * scale;
  const int height = (bottom - top + 1) * scale;
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    for (int x = 0; x < width; ++x) {
      const uint32_t rgb = frame[(top + y / scale) * SCREEN_WIDTH + left + x / scale];
      raw.push_back(static_cast<uint8_t>(rgb >> 16));
      raw.push_back(static_cast<uint8_t>(rgb >> 8));
      raw.push_back(static_cast<uint8_t>(rgb));
    }
  }
  uLongf packedsize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedsize);
  if (compress2(packed.data(), &packedsize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
    return false;
  packed.resize(packedsize);

  std::vector<uint8_t> header;
  put32(header, static_cast<uint32_t>(width));
  put32(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits a sample, RGB, no interlace
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  chunk(out, "IHDR", header);
  chunk(out, "IDAT", packed);
  chunk(out, "IEND", {});
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file);
}

// The script of a user at work, with the moments to keep.
class Session {
 public:
  explicit Session(std::string outdir) : outdir_(std::move(outdir)) {}

  HeadlessBackend backend;

  // Lets the program reach its next wait for input.
  Session& settle() {
    backend.idle(10);
    return *this;
  }
  Session& tool(int n) {
    backend.click(14 + 22 * (n % 2), 244 + 22 * (n / 2));
    return settle();
  }
  Session& color(int c) {
    backend.click(10 + 20 * (c % 2), 40 + 20 * (c / 2));
    return settle();
  }
  Session& click(int x, int y) {
    backend.click(x, y);
    return settle();
  }
  // A press at the first point, moved through the others, released at the last.
  Session& drag(std::initializer_list<std::pair<int, int>> points) {
    bool first = true;
    for (const auto& [x, y] : points) {
      backend.move(x, y);
      if (first) backend.press(1);
      first = false;
      settle();
    }
    backend.release();
    return settle();
  }
  Session& shot(const char* name, int left, int top, int right, int bottom, int scale) {
    const std::string path = outdir_ + "/" + name;
    backend.check([=] {
      if (!writepng(path, left, top, right, bottom, scale))
        std::fprintf(stderr, "pixra-screenshots: cannot write %s\n", path.c_str());
      else
        std::printf("%s\n", path.c_str());
    });
    return *this;
  }

 private:
  std::string outdir_;
};

void paint(Session& s) {
  HeadlessBackend& b = s.backend;
  b.key(' ');
  s.settle();

  // Horizon, ground and sky.
  s.color(GREEN).tool(LINE).drag({{52, 300}, {451, 300}});
  s.tool(FILL).click(250, 380);
  s.color(LIGHTBLUE).click(250, 100);

  // The sun: an ellipse, dragged out with its read-out, filled, and a spiral.
  s.color(YELLOW).tool(ELLIPSE);
  b.move(225, 40).press(1);
  s.settle();
  b.move(265, 80);
  s.settle();
  b.move(290, 105);
  s.settle().shot("tool-ellipse.png", 215, 23, 451, 130, 2);
  b.move(295, 110).release();
  s.settle().tool(FILL).click(260, 75);
  s.color(RED).tool(SPIRAL);
  b.move(260, 75).press(1);
  s.settle();
  for (int y = 85; y <= 145; y += 10) {
    b.move(260 - (y - 75) / 10, y);
    s.settle();
  }
  s.shot("tool-spiral.png", 215, 23, 559, 150, 2);
  b.release();
  s.settle();

  // Clouds from the spray, held still for a while at each place.
  s.color(WHITE).tool(SPRAY);
  const std::pair<int, int> clouds[] = {{330, 50}, {345, 42}, {360, 52}, {375, 45},
                                        {390, 55}, {80, 95},  {95, 88},  {110, 98}};
  b.move(clouds[0].first, clouds[0].second).press(1);
  for (const auto& [x, y] : clouds) b.move(x, y).idle(3);
  b.release();
  s.settle();

  // A house of rectangles and lines, filled.
  s.color(BLACK).tool(RECTANGLE).drag({{100, 230}, {180, 299}});
  s.drag({{130, 265}, {150, 299}}).drag({{108, 242}, {124, 256}});
  s.tool(LINE).drag({{95, 230}, {140, 190}}).drag({{140, 190}, {185, 230}});
  s.drag({{95, 230}, {185, 230}});
  s.tool(FILL).color(LIGHTRED).click(165, 270);
  s.color(BROWN).click(140, 215).click(140, 285);
  s.color(LIGHTCYAN).click(116, 249);

  // Grass: a tuft drawn with the pencil, selected, and laid over the ground
  // by the pattern fill.
  s.color(LIGHTGREEN).tool(PENCIL).drag({{60, 318}, {62, 312}, {63, 318}, {65, 311}, {67, 318}});
  s.tool(SELECT).drag({{56, 308}, {71, 323}});
  s.tool(PATTERNFILL).click(300, 400);
  s.shot("tool-pattern.png", 52, 280, 251, 422, 2);

  // A caption in a stroked font, shown while it is typed.
  s.color(YELLOW).tool(TEXT);
  b.move(250, 335).press(1);
  for (int i = 0; i < 3; ++i) b.extkey(F3);
  for (int i = 0; i < 4; ++i) b.extkey(F1);
  b.type("Pixra");
  s.settle().shot("tool-text.png", 240, 320, 451, 422, 2);
  b.key(13).release();
  s.settle();

  // The whole screen, the pencil's pointer over the picture.
  s.tool(PENCIL);
  b.move(320, 180);
  s.settle();
  b.move(321, 181);
  s.settle().shot("main-screen.png", 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, 1);

  // The tip of a tool button, shown when the pointer rests on it.
  b.move(14, 332).idle(400);
  s.shot("hover-tip.png", 0, 222, 200, 420, 2);
  b.move(30, 440);
  s.settle();

  // The house's window at 8x, with the grid, and back to 1x.
  b.move(116, 249).key('+').key('+').key('+');
  s.settle().shot("zoom.png", 0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1, 1);
  b.key('-').key('-').key('-');
  b.move(30, 440);
  s.settle();

  // The sky's colour edited after a double click on it: the sky and its
  // cell show the colour typed while the box is open; Esc puts it back.
  s.color(LIGHTBLUE).color(LIGHTBLUE);
  b.type("ff9966").move(420, 180);
  s.settle().shot("colour-editor.png", 0, 23, 560, 330, 1);
  b.key(27);
  s.settle();
}

void files(Session& s) {
  HeadlessBackend& b = s.backend;
  // FILE, SAVE AS, into the pictures directory.
  b.extkey(FILEKEY);
  s.settle().click(50, 92);
  b.key(8).key(8).key(8).type("pictures/landscape.bmp").key(13);
  s.settle();

  // The FILE menu, SAVE AS marked under the pointer.
  b.extkey(FILEKEY);
  s.settle();
  b.move(50, 92);
  s.settle().shot("menu-file.png", 0, 0, 250, 140, 2);
  b.key(27);
  s.settle();

  // OPEN, into the pictures directory, the pointer on the landscape.
  b.extkey(FILEKEY).key('o');
  s.settle().click(160, 136);
  b.move(190, 152);
  s.settle().shot("file-chooser.png", 150, 100, 450, 350, 2);
  b.key(27);
  s.settle();
  b.closewindow();
}

// Pictures for the file chooser to list beside the one the session saves.
bool makeworkdir() {
  std::error_code error;
  std::filesystem::remove_all(WORKDIR, error);
  if (!std::filesystem::create_directories(std::string(WORKDIR) + "/pictures/sketches", error))
    return false;
  if (chdir(WORKDIR) != 0) return false;
  std::ofstream("pictures/flowers.bmp") << std::string(24118, '\0');
  std::ofstream("pictures/portrait.bmp") << std::string(80118, '\0');
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::error_code error;
  const std::string outdir = std::filesystem::absolute(argc > 1 ? argv[1] : ".", error).string();
  if (!makeworkdir()) {
    std::fprintf(stderr, "pixra-screenshots: cannot make %s\n", WORKDIR);
    return 1;
  }
  Session session(outdir);
  startplatform(&session.backend);
  paint(session);
  files(session);
  return pixramain();
}
