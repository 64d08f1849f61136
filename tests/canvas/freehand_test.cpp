/*
 * Runs each freehand tool through a scripted gesture and compares the set of picture pixels it
 * changed with the set expected. A tool follows the pointer within its one call, so a test queues
 * the whole gesture, release included, before calling it. The sets hold screen points, which lets
 * them be compared directly with the positions the script used. Colours -2 and -3 stand for the
 * tiled selection and its inverse and need a selection to paint anything.
 */
#include <set>
#include <utility>
#include <vector>

#include "canvastest.h"
#include "platform/input.h"
#include "platform/pacing.h"
#include "platform/pointer.h"

// The freehand tools: their footprints at one position, how positions are
// joined, the spray's block and pauses, and the pattern brush.

namespace {

using Pixels = std::set<std::pair<int, int>>;

constexpr int WHITE = 15;
constexpr int RED = 4;

// The picture pixels, as screen points of the unscrolled view, whose colour
// differs from `background`.
Pixels changed(Canvas& c, int background = WHITE) {
  Pixels out;
  for (uint32_t row = 0; row < c.height(); row++) {
    for (uint32_t col = 0; col < c.width(); col++) {
      if (c.buffer()->data()[row * c.width() + col] != background) {
        // Adding only left and top is right while xbegin and ybegin are 0, so a test that scrolls
        // the view cannot use this helper.
        out.insert({static_cast<int>(col) + c.left, static_cast<int>(row) + c.top});
      }
    }
  }
  return out;
}

// Both corners belong to the block: (199, 149) to (200, 150) gives four points.
Pixels block(int x0, int y0, int x1, int y1) {
  Pixels out;
  for (int y = y0; y <= y1; y++) {
    for (int x = x0; x <= x1; x++) out.insert({x, y});
  }
  return out;
}

}  // namespace

class FreehandTest : public CanvasTest {};

TEST_F(FreehandTest, ClickFootprints) {
  struct Case {
    const char* name;
    // The lambdas capture nothing and so convert to this plain pointer, which gives `rub`, a tool
    // without a colour, the same shape as the others.
    void (*tool)(Canvas&, int, int);
    int background;
    Pixels expected;
  };
  // At (200, 150) the brush reaches one pixel up and left, while the 5 x 5 rubber reaches one up
  // and left and three right and down. The rubber starts on colour 0 because `changed` sees only
  // pixels that end up different from the background.
  const std::vector<Case> cases = {
      {"pencil", [](Canvas& c, int x, int y) { c.draw(x, y, RED); }, WHITE, {{200, 150}}},
      {"brush", [](Canvas& c, int x, int y) { c.paint(x, y, RED); }, WHITE,
       block(199, 149, 200, 150)},
      {"rubber", [](Canvas& c, int x, int y) { c.rub(x, y); }, 0, block(199, 149, 203, 153)},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    canvas = makecanvas(400, 400);
    std::fill_n(canvas->buffer()->data(), 400 * 400, t.background);
    canvas->display();
    holdat(200, 150);
    backend.release();
    t.tool(*canvas, 200, 150);
    EXPECT_EQ(changed(*canvas, t.background), t.expected);
    const auto drawn = snapshot();
    canvas->display();
    EXPECT_EQ(snapshot(), drawn) << "the screen shows what the picture holds";
    // Each hiding of the pointer during the stroke has to be matched by a showing, or the pointer
    // stays hidden after the tool returns.
    EXPECT_EQ(pointer().hidecount, 0);
  }
}

TEST_F(FreehandTest, PencilJoinsAFastMovementRubberDoesNot) {
  holdat(100, 100);
  // The pointer jumps 40 pixels in one step, so the pixels between the two positions can only come
  // from the joining line.
  backend.move(140, 100).release();
  canvas->draw(100, 100, RED);
  EXPECT_EQ(changed(*canvas), block(100, 100, 140, 100));

  canvas = makecanvas(400, 400);
  std::fill_n(canvas->buffer()->data(), 400 * 400, 0);
  holdat(100, 100);
  backend.move(140, 100).release();
  canvas->rub(100, 100);
  // Two separate 5 x 5 squares, with columns 104 to 138 between them left alone.
  Pixels squares = block(99, 99, 103, 103);
  squares.merge(block(139, 99, 143, 103));
  EXPECT_EQ(changed(*canvas, 0), squares);
}

TEST_F(FreehandTest, BrushSegmentsAreTwoPixelsThick) {
  holdat(100, 100);
  backend.move(120, 100).release();
  canvas->paint(100, 100, RED);
  // The 2 x 2 footprint swept from x = 100 to 120 covers columns 99 to 120 of two rows, 44 pixels.
  EXPECT_EQ(changed(*canvas), block(99, 99, 120, 100));
}

TEST_F(FreehandTest, ReleaseAfterAMoveDrawsTheLastSegment) {
  holdat(100, 100);
  // The pointer moves and the button goes up between two polls.
  backend.check([] {
    queuemouse(110, 105, 1);
    queuemouse(110, 105, 0);
  });
  backend.idle(1);
  canvas->draw(100, 100, RED);
  // A loop that ended on seeing the button up, without first drawing to the new position, would
  // leave this point white.
  EXPECT_EQ(changed(*canvas).count({110, 105}), 1U);
}

TEST_F(FreehandTest, SprayHeldStillStaysRightOfAndBelowThePointer) {
  struct Case {
    int color;
    int pausems;  // per burst
  };
  for (const Case s : {Case{RED, 40}, Case{-2, 20}}) {
    SCOPED_TRACE(s.color);
    canvas = makecanvas(400, 400);
    // A selection of one RED pixel makes the pattern colour paint RED everywhere, so both cases
    // can be measured alike.
    setselection(*canvas, 1, 1, {RED});
    holdat(200, 150);
    backend.idle(24).release();
    const uint64_t polls0 = backend.polls();
    const unsigned long long start = clockms();
    canvas->spray(200, 150, s.color);
    const Pixels dots = changed(*canvas);
    const Pixels area = block(200, 150, 229, 179);
    EXPECT_GT(dots.size(), 100U);
    for (const auto& p : dots) EXPECT_EQ(area.count(p), 1U) << p.first << "," << p.second;
    // Polls count the bursts: 24 idle steps and the release make at least 25. For RED that means
    // 1000 to 1025 ms at 25 bursts, for the pattern 500 to 525.
    const uint64_t bursts = backend.polls() - polls0;
    EXPECT_GE(bursts, 25U);
    // Polls that find nothing new may add a millisecond each.
    const unsigned long long elapsed = clockms() - start;
    EXPECT_GE(elapsed, bursts * s.pausems);
    EXPECT_LE(elapsed, bursts * (s.pausems + 1));
  }
}

TEST_F(FreehandTest, SprayBurstsOnceMoreAtTheReleasePosition) {
  holdat(100, 100);
  backend.check([] {
    queuemouse(300, 300, 1);
    queuemouse(300, 300, 0);
  });
  canvas->spray(100, 100, RED);
  const Pixels dots = changed(*canvas);
  const Pixels pressed = block(100, 100, 129, 129);
  const Pixels released = block(300, 300, 329, 329);
  size_t first = 0;
  size_t last = 0;
  for (const auto& p : dots) {
    first += pressed.count(p);
    last += released.count(p);
  }
  EXPECT_GT(first, 0U);
  EXPECT_GT(last, 0U);
  // The two 30 x 30 blocks do not overlap, so no dot counts twice; equal sums mean that nothing
  // was sprayed on the way between them.
  EXPECT_EQ(first + last, dots.size());
}

TEST_F(FreehandTest, PatternToolsWithoutSelectionChangeNothing) {
  canvas->display();
  const auto screen0 = snapshot();
  holdat(200, 150);
  backend.move(220, 160).release();
  canvas->paint(200, 150, -2);
  canvas->spray(200, 150, -3);
  EXPECT_TRUE(changed(*canvas).empty());
  EXPECT_EQ(snapshot(), screen0);
}

TEST_F(FreehandTest, PatternBrushPaintsTheTiledSelectionOrItsInverse) {
  // A 3 x 3 selection of nine colours, tiled from the picture's corner.
  const std::vector<uint8_t> tile = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  for (const int code : {-2, -3}) {
    SCOPED_TRACE(code);
    canvas = makecanvas(400, 400);
    setselection(*canvas, 3, 3, tile);
    holdat(200, 150);
    backend.release();
    canvas->paint(200, 150, code);
    for (const auto& [x, y] : block(199, 149, 200, 150)) {
      const int col = x - LEFT;
      const int row = y - TOP;
      // Column 4 of row 5 takes tile[2 * 3 + 1], which is 8, and its inverse is 7.
      const int v = tile[(row % 3) * 3 + col % 3];
      EXPECT_EQ(pixel(*canvas, col, row), code == -2 ? v : 15 - v);
    }
    // Neither the colours 1 to 9 nor their inverses 14 to 6 equal white, so all four painted
    // pixels show up as changed.
    EXPECT_EQ(changed(*canvas).size(), 4U);
  }
}
