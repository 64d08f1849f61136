/*
 * Compares each whole-picture operation with a result worked out pixel by pixel in the test, or
 * with the picture it started from where the operation undoes itself. Message boxes are checked by
 * screen contents: the box an operation opens must look exactly like one that `showmessage` draws
 * with the expected text at the expected place. Edge cases are pictures with no pixels, selections
 * that are missing or empty, and sides too large to double. Canvases share one screen, so a test
 * that compares screens has to take its snapshot before another canvas is displayed.
 */
#include <functional>
#include <string>
#include <vector>

#include "canvastest.h"
#include "dialogs/messagebox.h"
#include "platform/keyboard.h"

// The whole-picture operations: their results, those that undo themselves,
// the information box and the guard against pictures too large to stretch.

namespace {

constexpr int WHITE = 15;
constexpr int RED = 4;

}  // namespace

class OperationsTest : public CanvasTest {
 protected:
  // `bytes` holds the pixels row by row and must not be longer than w * h, as the copy goes by its
  // length.
  std::unique_ptr<Canvas> sized(int w, int h, const std::vector<uint8_t>& bytes) {
    auto c = makecanvas(w, h);
    std::copy(bytes.begin(), bytes.end(), c->buffer()->data());
    return c;
  }

  // The screen while the message box that `open` shows is up; Enter closes it.
  std::vector<uint8_t> boxshown(const std::function<void()>& open) {
    std::vector<uint8_t> shot;
    // The script has to be queued before `open`, which returns only once the box is closed; the
    // snapshot is taken just before Enter arrives.
    backend.check([&] { shot = snapshot(); }).key(KEY_ENTER);
    open();
    return shot;
  }

  // Checks that `open` shows the message box of `text` at (x, y) and that the
  // screen is as before once it is closed.
  void expectmessage(const std::function<void()>& open, int x, int y, const std::string& text) {
    const auto screen0 = snapshot();
    const auto shown = boxshown(open);
    EXPECT_EQ(snapshot(), screen0);
    // The expected box is drawn over the same background, which the check above has just confirmed
    // is restored, so comparing whole screens covers text, position and surroundings at once.
    const auto expected = boxshown([&] { showmessage(x, y, text.c_str()); });
    EXPECT_EQ(shown, expected) << "the box does not read \"" << text << "\"";
  }
};

TEST_F(OperationsTest, StretchDoublesEachPixel) {
  canvas = sized(2, 1, {1, 2});
  canvas->stretch();
  EXPECT_EQ(canvas->width(), 4U);
  EXPECT_EQ(canvas->height(), 2U);
  EXPECT_EQ(picture(*canvas), (std::vector<uint8_t>{1, 1, 2, 2, 1, 1, 2, 2}));
}

TEST_F(OperationsTest, ShrinkKeepsEvenColumnsAndRows) {
  std::vector<uint8_t> bytes(15);
  for (size_t i = 0; i < bytes.size(); i++) bytes[i] = static_cast<uint8_t>(i);
  canvas = sized(5, 3, bytes);
  canvas->shrink();
  EXPECT_EQ(canvas->width(), 2U);
  EXPECT_EQ(canvas->height(), 1U);
  // Sides halve rounding down, 5 x 3 to 2 x 1, so column 4 and row 2 are dropped although they are
  // even. Each byte is its own index, which leaves 0 and 2 from the first row.
  EXPECT_EQ(picture(*canvas), (std::vector<uint8_t>{0, 2}));
}

TEST_F(OperationsTest, ShrinkUndoesStretch) {
  canvas = makecanvas(37, 23);
  randompicture(*canvas, 1);
  const auto start = picture(*canvas);
  canvas->stretch();
  EXPECT_EQ(canvas->width(), 74U);
  // Stretching puts column x at 2x and 2x + 1, and shrinking keeps 2x, so even the odd sides 37
  // and 23 come back exactly.
  canvas->shrink();
  EXPECT_EQ(canvas->width(), 37U);
  EXPECT_EQ(canvas->height(), 23U);
  EXPECT_EQ(picture(*canvas), start);
}

TEST_F(OperationsTest, StretchAndShrinkOverWidthsAroundTheRowSteps) {
  // Widths around the sixteen-pixel steps of the row loops.
  for (const int w : {1, 2, 15, 16, 17, 31, 32, 33, 50}) {
    SCOPED_TRACE(w);
    canvas = makecanvas(w, 3);
    randompicture(*canvas, 4);
    const auto start = picture(*canvas);
    canvas->stretch();
    const auto stretched = picture(*canvas);
    for (uint32_t y = 0; y < 6; y++) {
      for (uint32_t x = 0; x < 2 * static_cast<uint32_t>(w); x++) {
        // For w = 17 the last pixel, (33, 5), is stretched[203] and must equal start[2 * 17 + 16],
        // the last of the 51 old pixels.
        ASSERT_EQ(stretched[y * 2 * w + x], start[(y / 2) * w + x / 2]) << x << "," << y;
      }
    }
    // Shrinking starts from a new random picture: in a stretched one, neighbouring pixels are
    // equal, and taking the odd column by mistake would go unnoticed.
    canvas = makecanvas(w, 3);
    randompicture(*canvas, 5);
    const auto big = picture(*canvas);
    canvas->shrink();
    const auto shrunk = picture(*canvas);
    const uint32_t half = static_cast<uint32_t>(w) / 2;
    // Three rows shrink to one, so the size is that of a single row; for w = 1 it is 0 and the
    // loop below has nothing to compare.
    ASSERT_EQ(shrunk.size(), half);
    for (uint32_t x = 0; x < half; x++) ASSERT_EQ(shrunk[x], big[2 * x]) << x;
  }
}

TEST_F(OperationsTest, FlipsAndInversionUndoThemselves) {
  struct Case {
    const char* name;
    void (Canvas::*op)();
    // The old pixel that new pixel (x, y) takes, and what it makes of it.
    uint32_t (*from)(uint32_t x, uint32_t y, uint32_t w, uint32_t h);
    // Set where the operation replaces each colour v by 15 - v instead of moving pixels.
    bool inverts;
  };
  const std::vector<Case> cases = {
      {"flip horizontally", &Canvas::inverthoriz,
       [](uint32_t x, uint32_t y, uint32_t w, uint32_t) { return y * w + (w - 1 - x); }, false},
      {"flip vertically", &Canvas::invertvert,
       [](uint32_t x, uint32_t y, uint32_t w, uint32_t h) { return (h - 1 - y) * w + x; }, false},
      {"invert colours", &Canvas::invertcolors,
       [](uint32_t x, uint32_t y, uint32_t w, uint32_t) { return y * w + x; }, true},
  };
  // Widths around the eight-byte steps of the row loops, heights odd and even.
  for (const Case& c : cases) {
    for (const auto& [w, h] :
         {std::pair{1, 1}, {7, 2}, {8, 3}, {15, 4}, {16, 5}, {17, 6}, {41, 17}}) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(w) + "x" + std::to_string(h));
      canvas = makecanvas(w, h);
      randompicture(*canvas, 8);
      // The operations must work on the whole picture whatever the scroll position, and must leave
      // that position alone, even where it lies beyond a picture one pixel wide.
      canvas->xbegin = 3;
      const auto start = picture(*canvas);
      (canvas.get()->*c.op)();
      const auto once = picture(*canvas);
      for (uint32_t y = 0; y < static_cast<uint32_t>(h); y++) {
        for (uint32_t x = 0; x < static_cast<uint32_t>(w); x++) {
          // In the 7 x 2 picture, the horizontal flip takes new pixel (0, 1) from 1 * 7 + 6 = 13,
          // the vertical one takes (2, 0) from 1 * 7 + 2 = 9.
          const uint8_t old = start[c.from(x, y, w, h)];
          ASSERT_EQ(once[y * w + x], c.inverts ? 15 - old : old) << x << "," << y;
        }
      }
      (canvas.get()->*c.op)();
      EXPECT_EQ(picture(*canvas), start);
      EXPECT_EQ(canvas->xbegin, 3U);
      EXPECT_EQ(canvas->width(), static_cast<uint32_t>(w));
    }
  }
}

TEST_F(OperationsTest, ClearKeepsTheSize) {
  canvas = makecanvas(30, 20);
  randompicture(*canvas, 2);
  canvas->clear();
  EXPECT_EQ(canvas->width(), 30U);
  EXPECT_EQ(canvas->height(), 20U);
  EXPECT_EQ(picture(*canvas), std::vector<uint8_t>(600, WHITE));
}

TEST_F(OperationsTest, SwapAndMergeWithoutSelectionChangeNothing) {
  randompicture(*canvas, 3);
  canvas->display();
  const auto picture0 = picture(*canvas);
  const auto screen0 = snapshot();
  // Comparing the pointer as well catches a store replaced by another with the same contents.
  Buffer* const buffer0 = canvas->buffer();
  canvas->swap();
  canvas->merge();
  EXPECT_EQ(canvas->buffer(), buffer0);
  EXPECT_EQ(picture(*canvas), picture0);
  EXPECT_EQ(snapshot(), screen0);
  // A selection of 0 x 0 is a different case from none: it exists, but has no pixel to tile from.
  setselection(*canvas, 0, 0, {});
  canvas->merge();
  EXPECT_EQ(picture(*canvas), picture0);
}

TEST_F(OperationsTest, SwapExchangesPictureAndSelection) {
  setselection(*canvas, 30, 20, std::vector<uint8_t>(600, RED));
  canvas->swap();
  EXPECT_EQ(canvas->width(), 30U);
  EXPECT_EQ(canvas->height(), 20U);
  EXPECT_EQ(picture(*canvas), std::vector<uint8_t>(600, RED));
  // The old picture is now the selection, which is why a second swap brings it back.
  EXPECT_EQ(canvas->selection->width, 400);
  canvas->swap();
  EXPECT_EQ(canvas->width(), 400U);
  EXPECT_EQ(picture(*canvas), std::vector<uint8_t>(400 * 400, WHITE));
}

TEST_F(OperationsTest, MergeLaysACheckerboardOfTheSelection) {
  // With a single RED pixel every tile position gives the same colour, so only the parity of x + y
  // decides: (0, 0) stays white, (1, 0) turns RED.
  setselection(*canvas, 1, 1, {RED});
  canvas->display();
  canvas->merge();
  const auto p = picture(*canvas);
  for (uint32_t y = 0; y < 400; y++) {
    for (uint32_t x = 0; x < 400; x++) {
      ASSERT_EQ(p[y * 400 + x], (x + y) % 2 == 1 ? RED : WHITE) << x << "," << y;
      ASSERT_EQ(getpixel(LEFT + x, TOP + y), p[y * 400 + x]);
    }
  }
}

// In a scrolled view the checkerboard starts at the scroll position, as the
// pattern colour set at every view offset of the picture's size gives it.
TEST_F(OperationsTest, MergeInAScrolledViewFollowsThePatternColour) {
  auto reference = makecanvas(800, 600);
  canvas = makecanvas(800, 600);
  // The same seed gives both canvases the same picture, so any later difference comes from how the
  // pattern was laid.
  for (Canvas* c : {canvas.get(), reference.get()}) {
    randompicture(*c, 4);
    setselection(*c, 3, 2, {1, 2, 3, 4, 5, 6});
    // The offsets add up to an odd number, so counting from the view and counting from the
    // picture's corner give opposite checkerboards: view offset (1, 0) is odd, but its picture
    // pixel (4, 2) is even.
    c->xbegin = 3;
    c->ybegin = 2;
  }
  reference->display();
  for (int y = 0; y < 600; y++) {
    for (int x = 0; x < 800; x++) {
      if ((x + y) % 2 == 1) reference->setpixel(x, y, -2);
    }
  }
  // Taken before the other canvas is displayed, as that draws over the same view.
  const auto expected = snapshot();
  canvas->display();
  canvas->merge();
  EXPECT_EQ(picture(*canvas), picture(*reference));
  EXPECT_EQ(snapshot(), expected);
}

TEST_F(OperationsTest, InfoBoxTellsTheSizes) {
  canvas->display();
  expectmessage([&] { canvas->showinfo(); }, 100, 100, "Main Image (400*400*16) Selection(None)");
  setselection(*canvas, 30, 20, std::vector<uint8_t>(600, RED));
  expectmessage([&] { canvas->showinfo(); }, 100, 100,
                "Main Image (400*400*16) Selection(30*20*16)");
  // The sizes must trade places in the text, so the box has to read them from the buffers now in
  // place.
  canvas->swap();
  expectmessage([&] { canvas->showinfo(); }, 100, 100,
                "Main Image (30*20*16) Selection(400*400*16)");
}

// Shrinking a one-pixel picture leaves a picture without pixels, which every
// operation must take as it is.
TEST_F(OperationsTest, PictureWithoutPixels) {
  canvas = makecanvas(1, 1);
  canvas->shrink();
  EXPECT_EQ(canvas->width(), 0U);
  const std::function<void(Canvas&)> ops[] = {&Canvas::stretch,    &Canvas::shrink,
                                              &Canvas::clear,      &Canvas::inverthoriz,
                                              &Canvas::invertvert, &Canvas::invertcolors};
  for (const auto& op : ops) {
    op(*canvas);
    EXPECT_EQ(canvas->width(), 0U);
    EXPECT_EQ(canvas->height(), 0U);
  }
  setselection(*canvas, 2, 2, {1, 2, 3, 4});
  // Here a selection exists but the picture has no pixels to lay it on; the swap then makes the 2
  // x 2 selection the picture.
  canvas->merge();
  canvas->swap();
  EXPECT_EQ(canvas->width(), 2U);
  // Now the case is reversed: the selection is the picture without pixels, and the merge must
  // leave all four pixels as they are.
  canvas->merge();
  EXPECT_EQ(picture(*canvas), (std::vector<uint8_t>{1, 2, 3, 4}));
}

// A Buffer's sides are 16-bit numbers: a picture whose doubled width or
// height would not fit is left as it is.
TEST_F(OperationsTest, StretchRefusesPicturesTooLargeToDouble) {
  // Doubling 32768 gives 65536, one more than 16 bits hold; each side is tried alone, so a check
  // of only one of them would fail.
  for (const auto& [w, h] : {std::pair{32768, 1}, std::pair{1, 32768}}) {
    SCOPED_TRACE(w);
    canvas = makecanvas(w, h);
    randompicture(*canvas, 5);
    const auto picture0 = picture(*canvas);
    Buffer* const buffer0 = canvas->buffer();
    expectmessage([&] { canvas->stretch(); }, 240, 200, "!!IMAGE TOO LARGE!!");
    EXPECT_EQ(canvas->buffer(), buffer0);
    EXPECT_EQ(canvas->width(), static_cast<uint32_t>(w));
    EXPECT_EQ(canvas->height(), static_cast<uint32_t>(h));
    EXPECT_EQ(picture(*canvas), picture0);
  }
  // The largest side that can still be doubled: 2 * 32767 = 65534.
  canvas = makecanvas(32767, 1);
  canvas->stretch();
  EXPECT_EQ(canvas->width(), 65534U);
  EXPECT_EQ(canvas->height(), 2U);
}
