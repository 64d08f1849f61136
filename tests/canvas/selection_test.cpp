/*
 * Tests of selecting, cutting and pasting blocks of a picture and of resizing it by its handle,
 * with a scripted mouse. A test queues the pointer's moves and the release on the backend first,
 * then calls the canvas method, which follows them until it returns. Results are compared with the
 * picture's bytes and with screen snapshots, to show that the temporary frames are gone. The
 * view's corner is at screen point (52, 23), so in an unscrolled view at 1x (200, 150) is picture
 * pixel (148, 127).
 */
#include <vector>

#include "canvastest.h"

// Selecting, cutting and pasting, and the picture's resize handle.

namespace {

constexpr int WHITE = 15;
constexpr int YELLOW = 14;

}  // namespace

// Random pixels make a block copied from the wrong place differ from the expected one.
class SelectionTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    freshpicture();
  }

  // Also called inside a test, where a cut has whitened part of the picture. The display() call
  // makes the screen agree with it before any snapshot.
  void freshpicture() {
    canvas = makecanvas(400, 400);
    randompicture(*canvas, 9);
    canvas->display();
  }

  // The picture's bytes in the w x h block from (col, row), row by row.
  std::vector<uint8_t> region(uint32_t col, uint32_t row, uint32_t w, uint32_t h) {
    // The block must lie inside the picture.
    std::vector<uint8_t> out;
    for (uint32_t r = row; r < row + h; r++) {
      for (uint32_t c = col; c < col + w; c++) out.push_back(pixel(*canvas, c, r));
    }
    return out;
  }

  // Copies the selection's bytes, so the result outlasts a later change; there must be a
  // selection.
  std::vector<uint8_t> selected() {
    const uint8_t* bytes = canvas->selection->data();
    return {bytes, bytes + canvas->selection->width * canvas->selection->height};
  }

  // Rests the pointer at (x, y) with no button held.
  void pointat(int x, int y) {
    // The loop polls until the mouse reports the new place, so the method called next already
    // finds the pointer there. Starting from -1 forces at least one poll.
    backend.move(x, y).idle(1);
    int mx = -1, my = -1, mb = 0;
    while (mx != x || my != y) mouse_status(&mx, &my, &mb);
  }
};

TEST_F(SelectionTest, ClickSelectsOnePixelAndCutTurnsItWhite) {
  for (const int cut : {0, 1}) {
    SCOPED_TRACE(cut);
    freshpicture();
    const uint8_t clicked = pixel(*canvas, 148, 127);
    // The cut is made with button 2 held, the plain copy with button 1.
    holdat(200, 150, cut == 1 ? 2 : 1);
    backend.release();
    canvas->getselection(200, 150, cut);
    ASSERT_NE(canvas->selection, nullptr);
    EXPECT_EQ(canvas->selection->width, 1);
    EXPECT_EQ(canvas->selection->height, 1);
    EXPECT_EQ(selected(), std::vector<uint8_t>{clicked});
    EXPECT_EQ(pixel(*canvas, 148, 127), cut == 1 ? WHITE : clicked);
    EXPECT_EQ(getpixel(200, 150), cut == 1 ? WHITE : clicked);
  }
}

TEST_F(SelectionTest, StartingASelectionDiscardsTheOldOne) {
  setselection(*canvas, 5, 5, std::vector<uint8_t>(25, 1));
  holdat(200, 150);
  // The check runs while the button is still down, so the old selection must go at the start and
  // not when the new one is stored.
  backend.check([&] { EXPECT_EQ(canvas->selection, nullptr); }).release();
  canvas->getselection(200, 150, 0);
  EXPECT_NE(canvas->selection, nullptr);
}

TEST_F(SelectionTest, CutDragCopiesTheRectangleAndWhitensIt) {
  const auto picture0 = picture(*canvas);
  // The drag runs up and to the left, and both corners belong to the block: columns 200 to 220 are
  // 21 pixels, rows 100 to 110 are 11, from picture pixel (148, 77).
  const auto inside = region(148, 77, 21, 11);
  const auto screen0 = snapshot();
  holdat(220, 110, 2);
  backend.move(210, 105).move(200, 100).release();
  canvas->getselection(220, 110, 1);
  EXPECT_EQ(selected(), inside);
  EXPECT_EQ(region(148, 77, 21, 11), std::vector<uint8_t>(21 * 11, WHITE));
  // Nothing else changed, on the picture or on the screen.
  auto expected = picture0;
  for (uint32_t r = 77; r < 88; r++) {
    for (uint32_t c = 148; c < 169; c++) expected[r * 400 + c] = WHITE;
  }
  EXPECT_EQ(picture(*canvas), expected);
  // The cut block is taken from the old snapshot, so the comparison covers only the screen around
  // it, where a leftover frame would show.
  auto screen1 = snapshot();
  for (int y = 100; y <= 110; y++) {
    for (int x = 200; x <= 220; x++) screen1[y * SCREEN_WIDTH + x] = screen0[y * SCREEN_WIDTH + x];
  }
  EXPECT_EQ(screen1, screen0);
}

TEST_F(SelectionTest, CornerStopsAtTheLastPointOverThePicture) {
  // Screen column 451 is the picture's last, 399, so the width is 399 - 348 + 1 = 52. The later
  // points lie right of the picture and are dropped whole: row 330 is still over it, yet the
  // height stays 21.
  const auto inside = region(348, 277, 52, 21);
  holdat(400, 300);
  backend.move(451, 320).move(500, 330).move(520, 340).release();
  canvas->getselection(400, 300, 0);
  EXPECT_EQ(canvas->selection->width, 52);
  EXPECT_EQ(canvas->selection->height, 21);
  EXPECT_EQ(selected(), inside);
}

TEST_F(SelectionTest, ScrolledViewSelectsThePixelsShown) {
  canvas = makecanvas(800, 600);
  randompicture(*canvas, 4);
  canvas->xbegin = 100;
  canvas->ybegin = 50;
  canvas->display();
  // The scroll is added to the view offset: 100 + 200 - 52 = 248 and 50 + 150 - 23 = 177.
  const auto shown = region(248, 177, 10, 5);
  holdat(200, 150);
  backend.move(209, 154).release();
  canvas->getselection(200, 150, 0);
  EXPECT_EQ(selected(), shown);
}

TEST_F(SelectionTest, PasteIsClippedAtThePictureEdge) {
  std::vector<uint8_t> block(10 * 5);
  for (size_t i = 0; i < block.size(); i++) block[i] = static_cast<uint8_t>(i % 16);
  setselection(*canvas, 10, 5, block);
  auto expected = picture(*canvas);
  for (uint32_t r = 0; r < 5; r++) {
    // The paste starts at column 449 - 52 = 397, so three of the ten columns fit. The source still
    // advances by 10 a row; a step of 3 would mix the rows.
    for (uint32_t k = 0; k < 3; k++) expected[(177 + r) * 400 + 397 + k] = block[r * 10 + k];
  }
  holdat(449, 200);
  backend.release();
  canvas->putselection(449, 200, 0);
  EXPECT_EQ(picture(*canvas), expected);
  const auto drawn = snapshot();
  canvas->display();
  EXPECT_EQ(drawn, snapshot());
  EXPECT_EQ(selected(), block) << "the selection stays as it was";
}

TEST_F(SelectionTest, InversePastePutsFifteenMinusEachPixel) {
  setselection(*canvas, 2, 1, {0, 6});
  holdat(100, 100);
  backend.release();
  canvas->putselection(100, 100, 1);
  // Colour 0 becomes 15 - 0 = 15, and 6 becomes 15 - 6 = 9.
  EXPECT_EQ(pixel(*canvas, 48, 77), 15);
  EXPECT_EQ(pixel(*canvas, 49, 77), 9);
}

TEST_F(SelectionTest, ReleaseOutsideThePicturePastesWhereTheFrameWas) {
  setselection(*canvas, 3, 3, std::vector<uint8_t>(9, 4));
  auto expected = picture(*canvas);
  for (uint32_t r = 0; r < 3; r++) {
    // The last point over the picture was (300, 250), hence column 248 and row 227; the release at
    // (500, 260) does not count.
    for (uint32_t k = 0; k < 3; k++) expected[(227 + r) * 400 + 248 + k] = 4;
  }
  const auto screen0 = snapshot();
  holdat(200, 200);
  backend.move(300, 250).move(500, 260).release();
  canvas->putselection(200, 200, 0);
  EXPECT_EQ(picture(*canvas), expected);
  auto screen1 = snapshot();
  for (int y = 250; y < 253; y++) {
    for (int x = 300; x < 303; x++) screen1[y * SCREEN_WIDTH + x] = screen0[y * SCREEN_WIDTH + x];
  }
  EXPECT_EQ(screen1, screen0) << "the frames are gone";
}

TEST_F(SelectionTest, HandleIsJustBeyondTheBottomRightCorner) {
  // One pixel past the last column and row: 52 + 400 and 23 + 400.
  EXPECT_EQ(canvas->isactivepoint(452, 423), 1);
  EXPECT_EQ(canvas->isactivepoint(451, 423), 0);
  EXPECT_EQ(canvas->isactivepoint(452, 422), 0);
  canvas = makecanvas(800, 600);
  canvas->xbegin = 100;
  EXPECT_EQ(canvas->isactivepoint(852, 623), 1);
}

TEST_F(SelectionTest, RestingOnTheHandleFramesThePicture) {
  const auto screen0 = snapshot();
  pointat(452, 423);
  backend
      .check([] {
        // The frame lies just outside the view's corner, at 52 - 1 and 23 - 1, and runs through
        // the handle's column and row. The move after this check takes the pointer off the handle,
        // which lets showactive() return.
        EXPECT_EQ(getpixel(51, 22), YELLOW);
        EXPECT_EQ(getpixel(452, 200), YELLOW);
        EXPECT_EQ(getpixel(300, 423), YELLOW);
      })
      .move(300, 300);
  canvas->showactive();
  auto screen1 = snapshot();
  // The handle's own pixel stays yellow when the rest of the frame is erased.
  EXPECT_EQ(screen1[423 * SCREEN_WIDTH + 452], YELLOW);
  EXPECT_EQ(screen1[22 * SCREEN_WIDTH + 51], 0);
  EXPECT_EQ(screen1[200 * SCREEN_WIDTH + 452], 0);
  EXPECT_EQ(screen1, screen0) << "the frame is black again, as the screen around the view was";
}

TEST_F(SelectionTest, DraggingTheHandleResizesThePicture) {
  const auto picture0 = picture(*canvas);
  const auto screen0 = snapshot();
  holdat(452, 423);
  // Points left of or above the view are ignored, so (252, 123) is the last that counts: 252 - 52
  // = 200 wide, 123 - 23 = 100 high.
  backend.move(300, 200).move(20, 10).move(252, 123).move(30, 300).release();
  canvas->activeresize();
  EXPECT_EQ(canvas->width(), 200U);
  EXPECT_EQ(canvas->height(), 100U);
  EXPECT_EQ(canvas->buffer()->width, 200);
  for (uint32_t r = 0; r < 100; r++) {
    // The top left part is kept; the old bytes are still indexed by the old width of 400.
    for (uint32_t c = 0; c < 200; c++) ASSERT_EQ(pixel(*canvas, c, r), picture0[r * 400 + c]);
  }
  EXPECT_EQ(snapshot(), screen0) << "the frame is erased";
}

// Below 1x the view reaches beyond the largest side a store holds: the frame
// stops at the last screen column whose size still fits, and the picture
// takes that size (at 1/128x, 511 screen pixels of 128 picture pixels).
TEST_F(SelectionTest, TheHandleStopsAtTheLargestSide) {
  canvas = makecanvas(40000, 10);
  canvas->magnify = -7;
  canvas->display();
  const Point handle = canvas->handlepoint();
  holdat(handle.x, handle.y);
  backend.move(RIGHT, handle.y).release();
  canvas->activeresize();
  // That is 65408; one more screen column would make 65536, which no longer fits.
  EXPECT_EQ(canvas->width(), 511u * 128u);
  EXPECT_EQ(canvas->buffer()->width, 511 * 128);
  // The pointer stays on the handle's row, but sizes go in steps of 128 here, so the ten rows grow
  // to 128.
  EXPECT_EQ(canvas->height(), 128u) << "one screen row";
}

TEST_F(SelectionTest, ReleasingTheHandleWithoutMovingKeepsTheSize) {
  const auto picture0 = picture(*canvas);
  holdat(452, 423);
  // This point is outside the view, so the drag never sets a size.
  backend.move(40, 10).release();
  canvas->activeresize();
  EXPECT_EQ(canvas->width(), 400U);
  EXPECT_EQ(canvas->height(), 400U);
  EXPECT_EQ(picture(*canvas), picture0);
}

TEST_F(SelectionTest, HandleToolsNeedThePointerOnTheHandle) {
  // One column left of the handle, with no release queued: both calls must return without waiting
  // for one.
  holdat(451, 423);
  canvas->activeresize();
  canvas->showactive();
  EXPECT_EQ(canvas->width(), 400U);
}
