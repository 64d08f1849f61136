#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "device/mouse.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/screen.h"
#include "support/testsupport.h"

// What the widget and dialog tests share: a fresh platform on a scripted
// backend, a pattern to draw over, and whole-screen snapshots.
class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override { startplatform(&backend); }

  // Starts the mouse and shows the pointer, for tests where it matters.
  void startmouse() {
    initmouse();
    showmouse();
  }

  // Fills the screen with a pattern of every colour, so that a restored area
  // is told from a cleared one.
  static void fillpattern() {
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
      for (int x = 0; x < SCREEN_WIDTH; ++x) putpixel(x, y, (x * 7 + y * 3 + x / 5) % 16);
    }
  }

  static std::vector<uint8_t> snapshot() {
    const uint8_t* first = &screen().pixels[0][0];
    return {first, first + SCREEN_WIDTH * SCREEN_HEIGHT};
  }

  // Pixels of colour `color` in the rectangle, corners included.
  static int count(int left, int top, int right, int bottom, int color) {
    int n = 0;
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) n += getpixel(x, y) == color ? 1 : 0;
    }
    return n;
  }

  // Whether the screen rectangle equals the same rectangle of `before`.
  static bool same(const std::vector<uint8_t>& before, int left, int top, int right, int bottom) {
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        if (before[y * SCREEN_WIDTH + x] != getpixel(x, y)) return false;
      }
    }
    return true;
  }

  void holdat(int x, int y, int buttons = 1) { ::holdat(backend, x, y, buttons); }

  HeadlessBackend backend;
};
