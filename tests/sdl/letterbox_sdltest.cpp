// Where the screen is shown in a window's drawing area of each size, and
// which screen pixel a point of the area shows.

#include <gtest/gtest.h>

#include "sdl/letterbox.h"

namespace {

TEST(Letterbox, TheLargestWholeScaleThatFitsOrTheScreenScaledDownToFit) {
  const struct {
    int w, h;
    Letterbox box;
  } cases[] = {
      {640, 480, {0, 0, 640, 480, true}},
      {1920, 1080, {320, 60, 1280, 960, true}},
      {900, 700, {130, 110, 640, 480, true}},
      {1280, 1024, {0, 32, 1280, 960, true}},
      {3000, 960, {860, 0, 1280, 960, true}},
      {500, 400, {0, 12, 500, 375, false}},
      {320, 480, {0, 120, 320, 240, false}},
      {700, 300, {150, 0, 400, 300, false}},
      {1, 1, {0, 0, 1, 1, false}},
      {0, 0, {0, 0, 1, 1, false}},
  };
  for (const auto& c : cases) {
    const Letterbox b = letterbox(c.w, c.h);
    EXPECT_EQ(b.x, c.box.x) << c.w << "x" << c.h;
    EXPECT_EQ(b.y, c.box.y) << c.w << "x" << c.h;
    EXPECT_EQ(b.w, c.box.w) << c.w << "x" << c.h;
    EXPECT_EQ(b.h, c.box.h) << c.w << "x" << c.h;
    EXPECT_EQ(b.crisp, c.box.crisp) << c.w << "x" << c.h;
  }
}

TEST(Letterbox, APointShowsTheScreenPixelUnderItAndTheBarsTheNearest) {
  const struct {
    int w, h, x, y, sx, sy;
  } cases[] = {
      {1920, 1080, 320, 60, 0, 0},    {1920, 1080, 321, 61, 0, 0},
      {1920, 1080, 322, 62, 1, 1},    {1920, 1080, 1599, 1019, 639, 479},
      {1920, 1080, 0, 0, 0, 0},       {1920, 1080, 1919, 1079, 639, 479},
      {500, 400, 250, 200, 320, 240}, {500, 400, 499, 399, 638, 478},
  };
  for (const auto& c : cases) {
    int sx = -1, sy = -1;
    toscreenpixel(letterbox(c.w, c.h), c.x, c.y, sx, sy);
    EXPECT_EQ(sx, c.sx) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
    EXPECT_EQ(sy, c.sy) << c.w << "x" << c.h << " at " << c.x << "," << c.y;
  }
}

}  // namespace
