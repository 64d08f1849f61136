/*
 * Draws text on a headless screen and compares the pixels and the measured widths and heights with
 * worked-out values. The Text fixture starts the platform anew for each test; the tests then share
 * the global screen state, so a drawing takes its colour and style from the last setcolor and
 * settextstyle. Small areas are compared as strings built by region and scaled, whole screens by
 * counting ink. The last test leaves the screen aside and feeds text to the stroke font parser.
 */
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/screen.h"
#include "platform/strokefont.h"
#include "support/testsupport.h"

namespace {

constexpr int COLOR = 14;

// A screen region as '#' for the drawing colour and '.' for black, rows
// joined by '|'; any other colour shows as '?'.
std::string region(int left, int top, int width, int height) {
  std::string out;
  for (int y = top; y < top + height; ++y) {
    if (y > top) out += '|';
    for (int x = left; x < left + width; ++x) {
      const int v = getpixel(x, y);
      out += v == 0 ? '.' : v == COLOR ? '#' : '?';
    }
  }
  return out;
}

// Draws a glyph given as rows of '#' and '.' at `size`, each pixel a block.
std::string scaled(const std::vector<std::string>& rows, int size) {
  // The bar goes before a row, and only once something is written, so none leads or trails: the
  // row "#." at size 2 becomes "##..|##..".
  std::string out;
  for (const std::string& row : rows) {
    std::string wide;
    for (const char c : row) wide += std::string(size, c);
    for (int i = 0; i < size; ++i) out += (out.empty() ? "" : "|") + wide;
  }
  return out;
}

// Counts pixels of any colour but 0 over the whole screen. Next to a region check it shows that
// nothing was drawn elsewhere.
int inkcount() {
  int count = 0;
  for (const auto& row : screen().pixels) {
    for (const uint8_t v : row) count += v != 0;
  }
  return count;
}

class Text : public ::testing::Test {
 protected:
  void SetUp() override {
    startplatform(&backend);
    setcolor(COLOR);
  }
  // The platform is given this object's address, so it is a member and lasts as long as the test.
  HeadlessBackend backend;
};

struct Metrics {
  int font, size;
  const char* text;
  int width, height;
};

// A bitmap cell is 8 pixels times the size on both sides, so "ABC" at size 2 is 3 * 16 = 48 wide
// and 16 high. Sizes below 1 count as 1 and those above 10 as 10; the font numbers 11 and -1 fall
// back to font 0. An empty text has no width but keeps its height.
TEST_F(Text, BitmapFontMetrics) {
  const std::vector<Metrics> cases = {
      {0, 1, "", 0, 8},      {0, 1, "AB", 16, 8},   {0, 0, "AB", 16, 8},  {0, -3, "A", 8, 8},
      {0, 2, "ABC", 48, 16}, {0, 10, "A", 80, 80},  {0, 25, "A", 80, 80}, {0, 1, "\xDD\xEF", 16, 8},
      {11, 2, "A", 16, 16},  {-1, 3, "AB", 48, 24},
  };
  for (const Metrics& c : cases) {
    settextstyle(c.font, 0, c.size);
    EXPECT_EQ(textwidth(c.text), c.width) << c.font << " " << c.size << " " << c.text;
    EXPECT_EQ(textheight(c.text), c.height) << c.font << " " << c.size << " " << c.text;
    EXPECT_EQ(screen().font, 0);
  }
  EXPECT_EQ(textwidth(nullptr), 0);
}

TEST_F(Text, BitmapGlyphsAreCodePage437) {
  const std::vector<std::string> a = {"..###...", ".##.##..", "##...##.", "#######.",
                                      "##...##.", "##...##.", "##...##.", "........"};
  const std::vector<std::string> lefthalf(8, "####....");
  const std::vector<std::string> arch = {".####...", "##..##..", "##..##..", "##..##..",
                                         "##..##..", "##..##..", "##..##..", "........"};
  struct Glyph {
    const char* text;
    int size;
    // A reference to one of the vectors above, which must outlive the cases.
    const std::vector<std::string>& rows;
  };
  const std::vector<Glyph> cases = {
      {"A", 1, a},           {"A", 2, a},       {"A", 3, a},
      {"\xDD", 1, lefthalf}, {"\xEF", 1, arch}, {"\xEF", 2, arch},
  };
  for (const Glyph& c : cases) {
    // The cases run from large sizes back to small ones, so ink left from the last glyph would
    // spoil the blank rows checked below.
    resetscreen();
    setcolor(COLOR);
    settextstyle(0, 0, c.size);
    outtextxy(5, 7, c.text);
    const int cell = 8 * c.size;
    EXPECT_EQ(region(5, 7, cell, cell), scaled(c.rows, c.size)) << c.text << " " << c.size;
    // The rows just above and below the cell must stay black, one pixel further on either side: at
    // size 2 these are rows 6 and 23, 18 pixels wide.
    EXPECT_EQ(region(4, 6, cell + 2, 1), std::string(cell + 2, '.'));
    EXPECT_EQ(region(4, 7 + cell, cell + 2, 1), std::string(cell + 2, '.'));
  }
}

TEST_F(Text, SizeZeroDrawsAsSizeOne) {
  for (const int font : {0, 1, 5}) {
    resetscreen();
    setcolor(COLOR);
    settextstyle(font, 0, 1);
    outtextxy(3, 4, "Ag\xEF");
    // Copies every pixel, which works as one flat range because the rows lie one after another and
    // a pixel is a byte.
    const std::vector<uint8_t> one(&screen().pixels[0][0],
                                   &screen().pixels[0][0] + sizeof screen().pixels);
    resetscreen();
    setcolor(COLOR);
    settextstyle(font, 0, 0);
    outtextxy(3, 4, "Ag\xEF");
    const std::vector<uint8_t> zero(&screen().pixels[0][0],
                                    &screen().pixels[0][0] + sizeof screen().pixels);
    EXPECT_EQ(one, zero) << font;
  }
}

TEST_F(Text, BitmapTextIsClippedAtTheEdges) {
  settextstyle(0, 0, 1);
  // Only columns 636 to 639 are left, half of the A; the B would start at 644. The 16 inked pixels
  // are all in that half, so nothing wraps round to the next row.
  outtextxy(636, 0, "AB");
  EXPECT_EQ(region(636, 0, 4, 8), "..##|.##.|##..|####|##..|##..|##..|....");
  EXPECT_EQ(inkcount(), 16);
  resetscreen();
  setcolor(COLOR);
  // Cut at two edges at once: the right half of the glyph's upper four rows remains, 1 + 2 + 2 + 3
  // = 8 pixels.
  outtextxy(-4, 476, "A");
  EXPECT_EQ(region(0, 476, 4, 4), "#...|##..|.##.|###.");
  EXPECT_EQ(inkcount(), 8);
  resetscreen();
  setcolor(COLOR);
  // Places wholly off the screen. At the ends of int, adding a cell's width or height to the
  // position would overflow.
  for (const int x : {INT_MIN, INT_MAX, -80, 640}) {
    for (const int y : {INT_MIN, INT_MAX, 0}) outtextxy(x, y, "AB");
  }
  outtextxy(0, INT_MIN, "AB");
  outtextxy(0, 480, "AB");
  outtextxy(0, 0, nullptr);
  EXPECT_EQ(inkcount(), 0);
}

TEST_F(Text, HugeBitmapTextSaturatesAndStopsAtTheEdge) {
  // 27,000,000 characters of 80 pixels make 2,160,000,000, more than INT_MAX, 2,147,483,647. The
  // character is a full block, so the visible band has no gaps.
  const std::string huge(27'000'000, '\xDB');
  settextstyle(0, 0, 10);
  EXPECT_EQ(textwidth(huge.c_str()), INT_MAX);
  outtextxy(-40, 0, huge.c_str());
  EXPECT_EQ(inkcount(), 640 * 80);
}

// Splits the printable ASCII characters into texts no wider than `room` in
// the current style.
std::vector<std::string> printablechunks(int room) {
  // Starts with one empty text to append to. The width is that of the whole candidate text, so the
  // style must be set before the call. A character wider than the room on its own is still added,
  // to a text of its own.
  std::vector<std::string> chunks(1);
  for (char c = 32; c <= 126; ++c) {
    if (textwidth((chunks.back() + c).c_str()) > room) chunks.emplace_back();
    chunks.back() += c;
  }
  return chunks;
}

// The box is half open: columns x to x + tw - 1 and rows y to y + th - 1. With a room of 600 from
// column 20, the chunks end by column 620, short of the screen's edge, so clipping cannot hide
// their stray ink.
TEST_F(Text, StrokedTextStaysInsideItsBox) {
  const int x = 20, y = 10;
  const std::vector<std::string> samples = {"", "gjpqy|", " Typing {[()]} ", "\x01\x7F\xFFj/\\_",
                                            "Wf"};
  for (int font = 1; font <= 10; ++font) {
    for (int size = 1; size <= 10; ++size) {
      settextstyle(font, 0, size);
      ASSERT_EQ(screen().font, font);
      // The height of an empty text serves for every text, as it depends on the style alone.
      const int th = textheight("");
      std::vector<std::string> texts = printablechunks(600);
      texts.insert(texts.end(), samples.begin(), samples.end());
      bool toprow = false, bottomrow = false;
      for (const std::string& text : texts) {
        // Clears the pixels only, so the colour and the style set above stay in force.
        std::memset(screen().pixels, 0, sizeof screen().pixels);
        outtextxy(x, y, text.c_str());
        const int tw = textwidth(text.c_str());
        int outside = 0;
        for (int row = 0; row < SCREEN_HEIGHT; ++row) {
          for (int column = 0; column < SCREEN_WIDTH; ++column) {
            const int v = screen().pixels[row][column];
            if (v == 0) continue;
            EXPECT_EQ(v, COLOR);
            outside += column < x || column >= x + tw || row < y || row >= y + th;
            // Gathered over all texts of a style: together they must touch the first and the last
            // row, or the reported height would be larger than needed.
            toprow |= row == y;
            bottomrow |= row == y + th - 1;
          }
        }
        EXPECT_EQ(outside, 0) << "font " << font << " size " << size << " \"" << text << "\"";
      }
      EXPECT_TRUE(toprow && bottomrow) << "font " << font << " size " << size;
    }
  }
}

// Both measures start from 0, so size 1 must already be positive and each later size strictly
// larger. Codes outside 32 to 126 take no width.
TEST_F(Text, StrokedSizesGrow) {
  for (int font = 1; font <= 10; ++font) {
    int height = 0, width = 0;
    for (int size = 1; size <= 10; ++size) {
      settextstyle(font, 0, size);
      EXPECT_GT(textheight("Pixra"), height) << font << " " << size;
      EXPECT_GT(textwidth("Pixra"), width) << font << " " << size;
      EXPECT_EQ(textwidth(""), 0);
      EXPECT_EQ(textwidth("\x01\x80"), 0);
      height = textheight("Pixra");
      width = textwidth("Pixra");
    }
    settextstyle(font, 0, 0);
    const int one = textwidth("Pixra");
    settextstyle(font, 0, 1);
    EXPECT_EQ(textwidth("Pixra"), one);
    // The variable width still holds the measure of size 10, the size that 99 is held to.
    settextstyle(font, 0, 99);
    EXPECT_EQ(textwidth("Pixra"), width);
  }
}

TEST_F(Text, StrokedTextIsClippedAtTheEdges) {
  for (int font = 1; font <= 10; ++font) {
    resetscreen();
    setcolor(COLOR);
    settextstyle(font, 0, 4);
    const int tw = textwidth("MW"), th = textheight("MW");
    // The text's middle lies on the bottom right corner, so about a quarter of its box is visible.
    // The draws that follow lie wholly outside and must add no ink left of x or above y.
    const int x = SCREEN_WIDTH - tw / 2, y = SCREEN_HEIGHT - th / 2;
    outtextxy(x, y, "MW");
    for (const int far : {INT_MIN, INT_MAX}) {
      for (const int near : {-tw, -th, 640, 480}) {
        outtextxy(far, near, "MW");
        outtextxy(near, far, "MW");
        outtextxy(far, far, "MW");
      }
    }
    outtextxy(-tw, 0, "MW");
    outtextxy(0, -th, "MW");
    int outside = 0;
    for (int row = 0; row < SCREEN_HEIGHT; ++row) {
      for (int column = 0; column < SCREEN_WIDTH; ++column) {
        outside += screen().pixels[row][column] != 0 && (column < x || row < y);
      }
    }
    EXPECT_GT(inkcount(), 0) << font;
    EXPECT_EQ(outside, 0) << font;
  }
}

// A font file with every character: an empty cell for each, one glyph with a line.
std::string minimalfont() {
  // A line holds the code, the cell's left and right edges, then the strokes as x,y points with a
  // lone bar between strokes. Code 66 gives "66 -2 2"; 65 adds a stroke from -1,-3 to 1,3 and
  // another from 0,0 to 1,0.
  std::string text = "# a comment\npixrafont 1\n";
  for (int code = 32; code <= 126; ++code) {
    text += std::to_string(code) + " -2 2" + (code == 'A' ? " -1,-3 1,3 | 0,0 1,0" : "") + "\n";
  }
  return text;
}

// Changes the first match only. If there is none, replace throws out_of_range, so a mistyped
// pattern cannot pass the good text off as a bad one.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

TEST_F(Text, StrokeFontFilesAreChecked) {
  StrokeFont font;
  ASSERT_TRUE(parsestrokefont(minimalfont(), font));
  const StrokeGlyph& a = *font.glyph('A');
  EXPECT_EQ(a.points.size(), 4u);
  EXPECT_TRUE(a.inked);
  EXPECT_EQ(a.inkleft, -1);
  EXPECT_EQ(a.inkright, 1);
  EXPECT_EQ(font.top, -3);
  EXPECT_EQ(font.bottom, 3);
  EXPECT_FALSE(font.glyph(' ')->inked);
  EXPECT_EQ(font.glyph('\x7F'), nullptr);
  // At size 2 a unit is one pixel, so the cell from -2 to 2 measures 4; at size 3 three cells make
  // 12 * 3 / 2 = 18. The height counts both end rows: -3 to 3 is 7.
  EXPECT_EQ(strokewidth(font, 2, "A"), 4);
  EXPECT_EQ(strokewidth(font, 3, " A "), 18);
  EXPECT_EQ(strokeheight(font, 2), 7);

  const std::string good = minimalfont();
  // Each text differs from the accepted one by a single replacement, so a refusal can be put down
  // to it.
  const std::vector<std::pair<const char*, std::string>> bad = {
      {"no header", replaced(good, "pixrafont 1\n", "")},
      {"another version", replaced(good, "pixrafont 1", "pixrafont 2")},
      {"a character missing", replaced(good, "66 -2 2\n", "")},
      {"a character twice", replaced(good, "66 -2 2", "65 -2 2")},
      {"a code out of range", replaced(good, "66 -2 2", "127 -2 2")},
      {"a cell turned round", replaced(good, "66 -2 2", "66 2 -2")},
      {"a coordinate too large", replaced(good, "1,3", "1,1001")},
      {"a number with letters", replaced(good, "1,3", "1,3x")},
      {"a point without y", replaced(good, "1,3", "1")},
      {"a separator run on", replaced(good, "| 0,0", "|0,0")},
      {"a point run into a separator", replaced(good, "1,3 |", "1,3|")},
      {"a missing edge", replaced(good, "66 -2 2", "66 -2")},
      {"a bare minus", replaced(good, "66 -2 2", "66 - 2")},
  };
  for (const auto& [name, text] : bad) EXPECT_FALSE(parsestrokefont(text, font)) << name;

  TempDir dir;
  EXPECT_FALSE(loadstrokefont(dir.path() + "/missing.pxf", font));
  const std::string path = dir.path() + "/crlf.pxf";
  // Binary mode keeps the line ends as written. The carriage return then directly follows the last
  // number of a line, such as the final 1,0 of A, and must not be read as part of it.
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::string crlf;
  for (const char c : good) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::fwrite(crlf.data(), 1, crlf.size(), file);
  std::fclose(file);
  EXPECT_TRUE(loadstrokefont(path, font));
  EXPECT_TRUE(font.glyph('A')->inked);
}

}  // namespace
