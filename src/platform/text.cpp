#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "font8x8.h"
#include "graphics.h"
#include "resources.h"
#include "screen.h"
#include "strokefont.h"

// The text operations of the graphics device. Font 0 is the 8 x 8 bitmap font,
// each of its pixels drawn as a size x size block; fonts 1-10 are stroked fonts
// read from the resource directory the first time a style asks for them.

namespace {

constexpr int STROKEFONTS = 10;
constexpr int MAXSIZE = 10;
constexpr int CELL = 8;

// The stroked fonts read so far. A font that failed to load is not kept, so
// it is looked for again the next time it is asked for.
std::unique_ptr<StrokeFont> strokefonts[STROKEFONTS];

// The stroked font `font` (1-10), read on first use; nullptr if it is
// missing or malformed.
const StrokeFont* strokefont(int font) {
  std::unique_ptr<StrokeFont>& slot = strokefonts[font - 1];
  if (!slot) {
    auto loaded = std::make_unique<StrokeFont>();
    const std::string name = "font" + std::to_string(font) + ".pxf";
    if (loadstrokefont(resourcepath(name.c_str()), *loaded)) slot = std::move(loaded);
  }
  return slot.get();
}

// The stroked font of the current style, or nullptr for font 0.
const StrokeFont* currentstrokefont() {
  const int font = screen().font;
  return font >= 1 && font <= STROKEFONTS ? strokefont(font) : nullptr;
}

int currentsize() {
  return std::clamp(screen().charsize, 1, MAXSIZE);
}

void drawbitmaptext(int x, int y, const char* text, int size) {
  const int cell = CELL * size;
  if (y >= SCREEN_HEIGHT || static_cast<long long>(y) + cell <= 0) return;
  const int color = screen().color;
  for (long long left = x; *text != '\0' && left < SCREEN_WIDTH; ++text, left += cell) {
    if (left + cell <= 0) continue;
    const uint8_t* rows = FONT8X8[static_cast<unsigned char>(*text)];
    for (int row = 0; row < CELL; ++row) {
      for (int column = 0; column < CELL; ++column) {
        if ((rows[row] & (0x80 >> column)) == 0) continue;
        const int blockx = static_cast<int>(left) + column * size;
        const int blocky = y + row * size;
        for (int i = 0; i < size; ++i) {
          for (int j = 0; j < size; ++j) putpixel(blockx + j, blocky + i, color);
        }
      }
    }
  }
}

}  // namespace

void settextstyle(int font, [[maybe_unused]] int direction, int size) {
  Screen& s = screen();
  s.charsize = std::clamp(size, 1, MAXSIZE);
  s.font = font >= 1 && font <= STROKEFONTS && strokefont(font) != nullptr ? font : 0;
}

void outtextxy(int x, int y, const char* text) {
  if (text == nullptr) return;
  if (const StrokeFont* font = currentstrokefont()) {
    drawstroketext(*font, currentsize(), x, y, text);
  } else {
    drawbitmaptext(x, y, text, currentsize());
  }
}

int textwidth(const char* text) {
  if (text == nullptr) return 0;
  if (const StrokeFont* font = currentstrokefont()) return strokewidth(*font, currentsize(), text);
  const long long width = static_cast<long long>(CELL) * currentsize() * std::strlen(text);
  return static_cast<int>(std::min<long long>(width, INT_MAX));
}

int textheight([[maybe_unused]] const char* text) {
  if (const StrokeFont* font = currentstrokefont()) return strokeheight(*font, currentsize());
  return CELL * currentsize();
}
