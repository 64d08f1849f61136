/*
 * Keys are queued on the backend before writetext is called, and the tool then works through them
 * until Enter or Esc ends it. The expected picture is built first, while screen and picture are
 * still untouched: the text is drawn straight onto the screen, and the pixels that changed are
 * carried back to picture positions. Checks queued between keys compare the screen in the middle
 * of an edit.
 */
#include <string>
#include <vector>

#include "canvastest.h"
#include "platform/keyboard.h"

// The text tool: what Enter commits for each style, the size and width
// limits, Backspace, and what Esc leaves.

namespace {

constexpr int RED = 4;

void putscreen(const std::vector<uint8_t>& pixels) {
  std::copy(pixels.begin(), pixels.end(), &screen().pixels[0][0]);
}

}  // namespace

class TextToolTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    randompicture(*canvas, 2, 2);
    canvas->display();
  }

  // The screen with `text` drawn at (x, y) in this style and colour over the
  // view; the screen and the style are left as they were.
  std::vector<uint8_t> drawntext(int x, int y, const std::string& text, int font, int size) {
    // The style is put back to font 0, size 1 rather than to whatever was set before, so callers
    // must start from the default. The drawing colour stays RED.
    const auto before = snapshot();
    setcolor(RED);
    settextstyle(font, 0, size);
    outtextxy(x, y, text.c_str());
    const auto after = snapshot();
    settextstyle(0, 0, 1);
    putscreen(before);
    return after;
  }

  // The picture after that text is committed: the pixels it covers on the
  // screen take its colour.
  std::vector<uint8_t> withtext(int x, int y, const std::string& text, int font = 0, int size = 1) {
    // Needs the canvas displayed at 1x with the text inside the view, since the mapping below
    // neither scales nor checks bounds.
    const auto before = snapshot();
    const auto after = drawntext(x, y, text, font, size);
    auto p = picture(*canvas);
    for (int sy = 0; sy < SCREEN_HEIGHT; sy++) {
      for (int sx = 0; sx < SCREEN_WIDTH; sx++) {
        const int i = sy * SCREEN_WIDTH + sx;
        // A pixel that already had the text's colour is skipped too, which does no harm because
        // the picture holds that colour there.
        if (before[i] == after[i]) continue;
        // Undoes the view's offset and scroll. Unscrolled, screen point (100, 100) becomes column
        // 48, row 77.
        const uint32_t row = sy - canvas->top + canvas->ybegin;
        const uint32_t col = sx - canvas->left + canvas->xbegin;
        p[row * canvas->width() + col] = after[i];
      }
    }
    return p;
  }

  // Whether stroked font `font` is there to be used.
  static bool hasfont(int font) {
    // Selects the font and reads back which one is in force, then returns to the default so that
    // later drawing is unaffected.
    settextstyle(font, 0, 1);
    const bool found = screen().font == font;
    settextstyle(0, 0, 1);
    return found;
  }

  void expectstyleisdefault() {
    EXPECT_EQ(screen().font, 0);
    EXPECT_EQ(screen().charsize, 1);
  }
};

TEST_F(TextToolTest, EscapeAtOnceChangesNothing) {
  const auto picture0 = picture(*canvas);
  const auto screen0 = snapshot();
  backend.key(KEY_ESCAPE);
  canvas->writetext(100, 100, RED);
  EXPECT_EQ(picture(*canvas), picture0);
  EXPECT_EQ(snapshot(), screen0);
  expectstyleisdefault();
}

TEST_F(TextToolTest, EnterCommitsTheTextInTheDefaultStyle) {
  const auto p0 = picture(*canvas);
  const auto expected = withtext(100, 100, "AB");
  backend.type("AB").key(KEY_ENTER);
  canvas->writetext(100, 100, RED);
  EXPECT_EQ(picture(*canvas), expected);
  // Two 8 x 8 characters from the press point.
  const auto p = picture(*canvas);
  // The picture is 400 wide, so i % 400 is the column and i / 400 the row. Two characters cover
  // columns 48 to 63 and rows 77 to 84.
  for (size_t i = 0; i < p.size(); i++) {
    if (p[i] == p0[i]) continue;
    EXPECT_TRUE(i % 400 >= 48 && i % 400 < 64 && i / 400 >= 77 && i / 400 < 85) << i;
  }
  expectstyleisdefault();
}

TEST_F(TextToolTest, SizeStepsStopAtTenAndAtZero) {
  canvas = makecanvas(560, 410);
  randompicture(*canvas, 2, 2);
  canvas->display();
  struct Case {
    const char* name;
    int f1, f2, f1again;
    int size;
  };
  // From size 1, twelve F1 stop at 10 and one F2 gives 9; without the stop the result would be 12.
  // Three F2 stop at 0 and two F1 give 2, where an unbounded count would end at 0.
  for (const Case c :
       {Case{"up to 10 and one down", 12, 1, 0, 9}, Case{"down to 0 and two up", 0, 3, 2, 2}}) {
    SCOPED_TRACE(c.name);
    const auto expected = withtext(60, 30, "A", 0, c.size);
    const auto picture0 = picture(*canvas);
    backend.type("A");
    for (int i = 0; i < c.f1; i++) backend.extkey(KEY_F1);
    for (int i = 0; i < c.f2; i++) backend.extkey(KEY_F2);
    for (int i = 0; i < c.f1again; i++) backend.extkey(KEY_F1);
    backend.key(KEY_ENTER);
    canvas->writetext(60, 30, RED);
    EXPECT_EQ(picture(*canvas), expected);
    // The committed text is wiped from the picture and the view redrawn, so the next case starts
    // from the same pixels.
    std::copy(picture0.begin(), picture0.end(), canvas->buffer()->data());
    canvas->display();
  }
}

TEST_F(TextToolTest, SizeThatWouldLeaveThePictureIsRefused) {
  const auto expected = withtext(100, 390, "A");
  // The refused F1 leaves size 1 in force and the tool running, so Enter still commits the letter
  // as first typed.
  backend.type("A").extkey(KEY_F1).key(KEY_ENTER);
  canvas->writetext(100, 390, RED);
  EXPECT_EQ(picture(*canvas), expected);
}

TEST_F(TextToolTest, FontStepsChangeTheFace) {
  ASSERT_TRUE(hasfont(2));
  const auto expected = withtext(100, 100, "Ab", 2, 1);
  // Three steps forward and one back from font 0 end at font 2, so both directions count.
  backend.type("Ab").extkey(KEY_F3).extkey(KEY_F3).extkey(KEY_F3).extkey(KEY_F4).key(KEY_ENTER);
  canvas->writetext(100, 100, RED);
  EXPECT_EQ(picture(*canvas), expected);
  expectstyleisdefault();
}

TEST_F(TextToolTest, TextEndsAtThePictureEdge) {
  // 20 pixels left of the last column shown: room for two characters.
  const auto expected = withtext(431, 200, "AB");
  // The third character would need columns 395 to 402, beyond the last column, 399, so it is
  // dropped and Enter commits the first two.
  backend.type("ABC").key(KEY_ENTER);
  canvas->writetext(431, 200, RED);
  EXPECT_EQ(picture(*canvas), expected);
}

TEST_F(TextToolTest, BackspaceRestoresThePictureUnderTheRemovedCharacter) {
  const auto shown = drawntext(100, 100, "A", 0, 1);
  backend.type("AB")
      .key(KEY_BACKSPACE)
      .check([&] { EXPECT_EQ(snapshot(), shown); })
      .key(KEY_ESCAPE);
  canvas->writetext(100, 100, RED);
}

TEST_F(TextToolTest, ScrolledViewRestoresFromThePictureShown) {
  canvas = makecanvas(800, 600);
  randompicture(*canvas, 6);
  // With the view scrolled, a restore that ignored xbegin and ybegin would bring back pixels from
  // another part of the random picture.
  canvas->xbegin = 100;
  canvas->ybegin = 50;
  canvas->display();
  const auto screen0 = snapshot();
  backend.type("AB")
      .key(KEY_BACKSPACE)
      .key(KEY_BACKSPACE)
      .check([&] { EXPECT_EQ(snapshot(), screen0); })
      .key(KEY_ESCAPE);
  canvas->writetext(200, 200, RED);
}

TEST_F(TextToolTest, OtherExtendedKeysChangeNothing) {
  const auto expected = withtext(100, 100, "A");
  backend.type("A").extkey(KEY_LEFT).extkey(KEY_UP).extkey(68).key(KEY_ENTER);
  canvas->writetext(100, 100, RED);
  EXPECT_EQ(picture(*canvas), expected);
}

TEST_F(TextToolTest, EscapeAfterStyleChangesRestoresTheDefaultStyle) {
  const auto picture0 = picture(*canvas);
  backend.type("A").extkey(KEY_F3).extkey(KEY_F1).key(KEY_ESCAPE);
  canvas->writetext(100, 100, RED);
  EXPECT_EQ(picture(*canvas), picture0);
  expectstyleisdefault();
}

// Characters that a stroked font lacks take no room, so only the store's
// size limits them: a character after 255 is ignored.
TEST_F(TextToolTest, TextHoldsAtMost255Characters) {
  ASSERT_TRUE(hasfont(1));
  // With 254 blanks the letter is character 255 and is kept; with 255 or 300 it comes too late,
  // and since the blanks draw nothing the picture stays as it was.
  for (const int blanks : {254, 255, 300}) {
    SCOPED_TRACE(blanks);
    const auto picture0 = picture(*canvas);
    const auto expected = withtext(100, 100, "A", 1, 1);
    // One step from font 0 selects font 1, the stroked font in which character 1 has no width, so
    // the letter still lands at the press point.
    backend.extkey(KEY_F3);
    for (int i = 0; i < blanks; i++) backend.key(1);
    backend.type("A").key(KEY_ENTER);
    canvas->writetext(100, 100, RED);
    EXPECT_EQ(picture(*canvas), blanks < 255 ? expected : picture0);
    std::copy(picture0.begin(), picture0.end(), canvas->buffer()->data());
    canvas->display();
  }
}
