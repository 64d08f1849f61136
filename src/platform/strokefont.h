#pragma once

#include <string>
#include <string_view>
#include <vector>

// A stroked font: each character of ASCII 32-126 is a cell of a fixed advance
// with runs of lines in it, in font units that grow to the right and
// downwards. The device draws it at sizes 1-10, each size step adding half a
// pixel per font unit.

// One point of a glyph; `draw` joins it by a line to the point before it,
// otherwise the pen only moves there.
struct StrokePoint {
  int x = 0;
  int y = 0;
  bool draw = false;
};

struct StrokeGlyph {
  int left = 0;  // The cell's left and right edges; the advance is right - left.
  int right = 0;
  std::vector<StrokePoint> points;
  // Whether the glyph draws any line, and the columns its lines reach.
  bool inked = false;
  int inkleft = 0;
  int inkright = 0;
};

struct StrokeFont {
  static constexpr int FIRST = 32;
  static constexpr int LAST = 126;

  StrokeGlyph glyphs[LAST - FIRST + 1];
  // The highest and the lowest row any line of the font reaches.
  int top = 0;
  int bottom = 0;

  // The glyph of a character, or nullptr for a character the font lacks.
  const StrokeGlyph* glyph(char c) const;
};

// Reads a font file ("pixrafont 1", then one line per character). Fails on a
// missing file or a malformed one, which leaves `font` unspecified.
bool loadstrokefont(const std::string& path, StrokeFont& font);
bool parsestrokefont(std::string_view text, StrokeFont& font);

// The pixel box of a text at `size` (1-10) is exactly what drawstroketext
// covers: everything it draws lies within `strokewidth` columns and
// `strokeheight` rows from its top-left corner. Characters the font lacks
// take no room and draw nothing.
int strokewidth(const StrokeFont& font, int size, const char* text);
int strokeheight(const StrokeFont& font, int size);

// Draws the text in the current colour with the box's top-left corner at
// (x, y), clipped to the screen.
void drawstroketext(const StrokeFont& font, int size, int x, int y, const char* text);
