#include "strokefont.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "graphics.h"

namespace {

// The magic first line of a font file and its format version.
constexpr std::string_view HEADER = "pixrafont 1";

// The largest coordinate a font file may give, so that the pixel arithmetic
// of any text stays far from overflow.
constexpr int LIMIT = 1000;

// A font unit is size / SCALE pixels, rounded down from the text's corner.
constexpr int SCALE = 2;

long long scaled(long long units, int size) {
  return units * size / SCALE;
}

int saturate(long long value) {
  return static_cast<int>(std::min<long long>(value, INT_MAX));
}

// Reads the space-separated tokens of one line of a font file.
class Cursor {
 public:
  explicit Cursor(std::string_view line) : line_(line) {}

  // Skips spaces; whether the line ends there.
  bool atend() {
    while (pos_ < line_.size() && line_[pos_] == ' ') ++pos_;
    return pos_ == line_.size();
  }

  // The tokens below are read whole or not at all: on a mismatch the cursor
  // stays where it was.

  // A token that is one integer.
  bool field(int& value) {
    return whole([&] { return number(value); });
  }

  // A token "x,y".
  bool point(int& x, int& y) {
    return whole([&] { return number(x) && take(',') && number(y); });
  }

  // A token "|", the end of a stroke.
  bool bar() {
    return whole([&] { return take('|'); });
  }

 private:
  bool take(char c) {
    if (pos_ >= line_.size() || line_[pos_] != c) return false;
    ++pos_;
    return true;
  }

  // An optional minus sign and digits, the value within +-LIMIT.
  bool number(int& value) {
    const bool negative = take('-');
    const size_t start = pos_;
    int magnitude = 0;
    while (pos_ < line_.size() && line_[pos_] >= '0' && line_[pos_] <= '9') {
      magnitude = magnitude * 10 + (line_[pos_] - '0');
      if (magnitude > LIMIT) return false;
      ++pos_;
    }
    value = negative ? -magnitude : magnitude;
    return pos_ > start;
  }

  template <typename Read>
  bool whole(Read read) {
    const size_t start = pos_;
    if (!atend() && read() && (pos_ == line_.size() || line_[pos_] == ' ')) return true;
    pos_ = start;
    return false;
  }

  std::string_view line_;
  size_t pos_ = 0;
};

// Parses "code left right" and the strokes of one glyph line.
bool parseglyph(std::string_view line, StrokeFont& font, bool seen[]) {
  Cursor cursor(line);
  int code = 0;
  StrokeGlyph glyph;
  if (!cursor.field(code) || code < StrokeFont::FIRST || code > StrokeFont::LAST ||
      seen[code - StrokeFont::FIRST] || !cursor.field(glyph.left) || !cursor.field(glyph.right) ||
      glyph.right < glyph.left) {
    return false;
  }
  bool penup = true;
  while (!cursor.atend()) {
    StrokePoint point;
    if (cursor.bar()) {
      penup = true;
    } else if (cursor.point(point.x, point.y)) {
      point.draw = !penup;
      penup = false;
      glyph.points.push_back(point);
    } else {
      return false;
    }
  }
  seen[code - StrokeFont::FIRST] = true;
  font.glyphs[code - StrokeFont::FIRST] = std::move(glyph);
  return true;
}

// Finds the columns of each glyph and the rows of the font that lines reach.
void measureink(StrokeFont& font) {
  bool inked = false;
  for (StrokeGlyph& glyph : font.glyphs) {
    for (size_t i = 1; i < glyph.points.size(); ++i) {
      if (!glyph.points[i].draw) continue;
      for (const StrokePoint& p : {glyph.points[i - 1], glyph.points[i]}) {
        glyph.inkleft = glyph.inked ? std::min(glyph.inkleft, p.x) : p.x;
        glyph.inkright = glyph.inked ? std::max(glyph.inkright, p.x) : p.x;
        font.top = inked ? std::min(font.top, p.y) : p.y;
        font.bottom = inked ? std::max(font.bottom, p.y) : p.y;
        glyph.inked = inked = true;
      }
    }
  }
}

// Where the characters of a text fall, in font units from the left end of
// the first cell: `lo` is the leftmost column reached (a first glyph may
// reach left of its cell), `hi` the rightmost column a line reaches, `end`
// the right end of the last cell.
struct Layout {
  long long lo = 0;
  long long hi = 0;
  long long end = 0;
  bool inked = false;
};

Layout layout(const StrokeFont& font, const char* text) {
  Layout l;
  for (const char* c = text; *c != '\0'; ++c) {
    const StrokeGlyph* g = font.glyph(*c);
    if (g == nullptr) continue;
    if (g->inked) {
      const long long origin = l.end - g->left;
      l.lo = std::min(l.lo, origin + g->inkleft);
      l.hi = l.inked ? std::max(l.hi, origin + g->inkright) : origin + g->inkright;
      l.inked = true;
    }
    l.end += g->right - g->left;
  }
  return l;
}

// Draws one glyph whose x = 0 lies `origin` font units right of the text's
// leftmost column, which is at screen column x. The caller has made sure the
// glyph reaches the screen, so its points are near it and fit an int.
void drawglyph(const StrokeGlyph& g, const StrokeFont& font, int size, long long x, long long y,
               long long origin) {
  const auto column = [&](const StrokePoint& p) {
    return static_cast<int>(x + scaled(origin + p.x, size));
  };
  const auto row = [&](const StrokePoint& p) {
    return static_cast<int>(y + scaled(p.y - font.top, size));
  };
  for (size_t i = 1; i < g.points.size(); ++i) {
    if (!g.points[i].draw) continue;
    line(column(g.points[i - 1]), row(g.points[i - 1]), column(g.points[i]), row(g.points[i]));
  }
}

}  // namespace

const StrokeGlyph* StrokeFont::glyph(char c) const {
  const int code = static_cast<unsigned char>(c);
  return code >= FIRST && code <= LAST ? &glyphs[code - FIRST] : nullptr;
}

bool parsestrokefont(std::string_view text, StrokeFont& font) {
  font = StrokeFont();
  bool seen[StrokeFont::LAST - StrokeFont::FIRST + 1] = {};
  bool header = false;
  while (!text.empty()) {
    const size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    text = newline == std::string_view::npos ? std::string_view() : text.substr(newline + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    if (!header) {
      if (line != HEADER) return false;
      header = true;
    } else if (!parseglyph(line, font, seen)) {
      return false;
    }
  }
  if (!std::all_of(std::begin(seen), std::end(seen), [](bool s) { return s; })) return false;
  measureink(font);
  return true;
}

bool loadstrokefont(const std::string& path, StrokeFont& font) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::string text;
  char chunk[4096];
  size_t count = 0;
  while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, count);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return !failed && parsestrokefont(text, font);
}

int strokewidth(const StrokeFont& font, int size, const char* text) {
  const Layout l = layout(font, text);
  const long long cells = scaled(l.end - l.lo, size);
  return saturate(l.inked ? std::max(cells, scaled(l.hi - l.lo, size) + 1) : cells);
}

int strokeheight(const StrokeFont& font, int size) {
  return static_cast<int>(scaled(font.bottom - font.top, size)) + 1;
}

void drawstroketext(const StrokeFont& font, int size, int x, int y, const char* text) {
  if (y >= SCREEN_HEIGHT || static_cast<long long>(y) + strokeheight(font, size) <= 0) return;
  const Layout l = layout(font, text);
  long long pen = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    const StrokeGlyph* g = font.glyph(*c);
    if (g == nullptr) continue;
    const long long origin = pen - g->left - l.lo;
    pen += g->right - g->left;
    if (!g->inked) continue;
    const long long left = x + scaled(origin + g->inkleft, size);
    const long long right = x + scaled(origin + g->inkright, size);
    if (right >= 0 && left < SCREEN_WIDTH) drawglyph(*g, font, size, x, y, origin);
  }
}
