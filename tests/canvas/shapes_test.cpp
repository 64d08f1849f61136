#include <functional>
#include <string>
#include <vector>

#include "canvastest.h"

// The rubber-band tools: the readouts shown while dragging, the committed
// figure, and the picture left untouched by the previews.

namespace {

constexpr int RED = 4;

std::vector<uint8_t> snapshotscreen() {
  const uint8_t* first = &screen().pixels[0][0];
  return {first, first + SCREEN_WIDTH * SCREEN_HEIGHT};
}

// Whether the screen shows just the help box of `text` at (x, y) over what it
// held before: the box is drawn again here, compared, and taken away.
::testing::AssertionResult showsreadout(int x, int y, const std::string& text) {
  const std::vector<uint8_t> shown = snapshotscreen();
  const int tw = textwidth(text.c_str());
  const int th = textheight(text.c_str());
  setfillstyle(1, 1);
  bar(x, y, x + tw + 3, y + th + 3);
  setcolor(14);
  outtextxy(x + 1, y + 1, text.c_str());
  const bool same = snapshotscreen() == shown;
  std::copy(shown.begin(), shown.end(), &screen().pixels[0][0]);
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the readout \"" << text << "\" is not shown at " << x << "," << y;
}

}  // namespace

class ShapesTest : public CanvasTest {
 protected:
  void SetUp() override {
    CanvasTest::SetUp();
    canvas = reference();
  }

  // The pointer moves to (x, y) with the button held; `whileshown` runs while
  // the readout of that position is on the screen.
  void dragto(int x, int y, std::function<void()> whileshown) {
    backend.move(x, y).idle(1).check(std::move(whileshown)).idle(1);
  }

  void releasebutton() { backend.release(); }

  // A canvas with the same picture and view as the tool started from.
  std::unique_ptr<Canvas> reference() {
    auto r = makecanvas(400, 400);
    randompicture(*r, 3);
    r->display();
    return r;
  }

  // Checks that the tool left the same picture and screen as `r`.
  void expectsame(Canvas& r) {
    const auto drawn = snapshot();
    EXPECT_EQ(picture(*canvas), picture(r));
    EXPECT_EQ(drawn, snapshot()) << "the screen differs from the figure drawn directly";
  }
};

TEST_F(ShapesTest, LineClickDrawsOnePixelWithoutReadout) {
  holdat(100, 100);
  releasebutton();
  canvas->drawline(100, 100, RED);
  auto r = reference();
  r->setpixel(100 - LEFT, 100 - TOP, RED);
  expectsame(*r);
}

TEST_F(ShapesTest, LineDragShowsTheEndPointAndCommitsTheLastLine) {
  holdat(100, 100);
  dragto(130, 110, [] { EXPECT_TRUE(showsreadout(130, 110, "78,87")); });
  dragto(150, 120, [] { EXPECT_TRUE(showsreadout(150, 120, "98,97")); });
  releasebutton();
  canvas->drawline(100, 100, RED);
  EXPECT_TRUE(backend.finished());
  auto r = reference();
  r->line(100, 100, 150, 120, RED);
  expectsame(*r);
}

TEST_F(ShapesTest, ZoomedTheReadoutsGiveThePicturePixelsFromThePicturesCorner) {
  // At 8x from (240, 170): picture pixel (250, 180)'s block is at (132, 103).
  canvas->magnify = level(8);
  canvas->xbegin = 240;
  canvas->ybegin = 170;
  canvas->display();
  holdat(LEFT + 19, TOP + 19);
  dragto(LEFT + 83, TOP + 85, [] { EXPECT_TRUE(showsreadout(LEFT + 80, TOP + 80, "250,180")); });
  releasebutton();
  canvas->drawline(LEFT + 19, TOP + 19, RED);
  // The ellipse's centre, from (242, 172) to (250, 180), is (246, 176).
  holdat(LEFT + 19, TOP + 19);
  dragto(LEFT + 83, TOP + 85,
         [] { EXPECT_TRUE(showsreadout(LEFT + 16, TOP + 16, "Centre(246,176) Radius(4,4)")); });
  releasebutton();
  canvas->drawellipse(LEFT + 19, TOP + 19, RED);
  EXPECT_TRUE(backend.finished());
}

TEST_F(ShapesTest, RectanglesDraggedEitherWayAreEqual) {
  holdat(200, 150);
  dragto(120, 100, [] { EXPECT_TRUE(showsreadout(120, 100, "68,77")); });
  releasebutton();
  canvas->drawrectangle(200, 150, RED);

  auto r = reference();
  std::swap(canvas, r);
  holdat(120, 100);
  dragto(200, 150, [] {});
  releasebutton();
  canvas->drawrectangle(120, 100, RED);
  expectsame(*r);
  for (const auto& [x, y] : {std::pair{120, 100}, {200, 100}, {120, 150}, {200, 150}}) {
    EXPECT_EQ(pixel(*canvas, x - LEFT, y - TOP), RED);
  }
}

TEST_F(ShapesTest, EllipseIsInscribedInTheDraggedRectangle) {
  holdat(100, 100);
  dragto(110, 106, [] { EXPECT_TRUE(showsreadout(100, 100, "Centre(53,80) Radius(5,3)")); });
  releasebutton();
  canvas->drawellipse(100, 100, RED);
  auto r = reference();
  r->ellipse(105, 103, 5, 3, RED);
  expectsame(*r);
  for (const auto& [x, y] : {std::pair{100, 103}, {110, 103}, {105, 100}, {105, 106}}) {
    EXPECT_EQ(pixel(*canvas, x - LEFT, y - TOP), RED);
  }
}

// A rectangle of an even width or height rounds the centre toward the left
// or the top, whichever way it is dragged; the ellipse then reaches one pixel
// beyond the rectangle on that side.
TEST_F(ShapesTest, EvenSidesRoundTheCentreTowardTheLeftAndTheTop) {
  const struct {
    int px, py, tx, ty;
    const char* readout;
  } cases[] = {
      {100, 100, 109, 105, "Centre(52,79) Radius(5,3)"},
      {109, 105, 100, 100, "Centre(52,79) Radius(5,3)"},
      {100, 105, 109, 100, "Centre(52,79) Radius(5,3)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.px) + "," + std::to_string(c.py));
    canvas = reference();
    holdat(c.px, c.py);
    dragto(c.tx, c.ty, [&] { EXPECT_TRUE(showsreadout(c.px, c.py, c.readout)); });
    releasebutton();
    canvas->drawellipse(c.px, c.py, RED);
    auto r = reference();
    r->ellipse(104, 102, 5, 3, RED);
    expectsame(*r);
    for (const auto& [x, y] : {std::pair{99, 102}, {109, 102}, {104, 99}, {104, 105}}) {
      EXPECT_EQ(pixel(*canvas, x - LEFT, y - TOP), RED) << x << "," << y;
    }
  }
}

TEST_F(ShapesTest, FlatEllipseCommitsItsCentreOnly) {
  holdat(100, 100);
  dragto(120, 100, [] {});
  releasebutton();
  canvas->drawellipse(100, 100, RED);
  auto r = reference();
  r->setpixel(110 - LEFT, 100 - TOP, RED);
  expectsame(*r);
}

TEST_F(ShapesTest, SpiralClickDrawsTheStartSpiral) {
  holdat(300, 200);
  releasebutton();
  canvas->drawspiral(300, 200, RED);
  auto r = reference();
  r->spiral(300, 200, 100, 1.5f, RED);
  expectsame(*r);
}

TEST_F(ShapesTest, SpiralMovementStepsTwistAndRadius) {
  struct Case {
    int dx, dy;
    int radius;
    float twist;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {30, 0, 100, 1.5f, "Radius(100) Twist(1.5)"},  // 1.5 - 3.0 is not above 0.1
      {10, 0, 100, 0.5f, "Radius(100) Twist(0.5)"},  {-10, 0, 100, 2.5f, "Radius(100) Twist(2.5)"},
      {0, -20, 120, 1.5f, "Radius(120) Twist(1.5)"}, {0, 150, 100, 1.5f, "Radius(100) Twist(1.5)"},
      {0, 98, 2, 1.5f, "Radius(2) Twist(1.5)"},      {0, 99, 100, 1.5f, "Radius(100) Twist(1.5)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    canvas = reference();
    const std::string text = std::string("Centre(248,177) ") + c.shown;
    holdat(300, 200);
    dragto(300 + c.dx, 200 + c.dy, [&] { EXPECT_TRUE(showsreadout(300, 200, text)); });
    releasebutton();
    canvas->drawspiral(300, 200, RED);
    auto r = reference();
    r->spiral(300, 200, c.radius, c.twist, RED);
    expectsame(*r);
  }
}
