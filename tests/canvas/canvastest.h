#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "app/mainscreen_layout.h"
#include "canvas/canvas.h"
#include "device/mouse.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/screen.h"
#include "store/buffer.h"
#include "support/testsupport.h"

// What the drawing tool tests share: a fresh platform on a scripted backend
// with the pointer shown, a temporary current directory for the swap files,
// the main screen's canvas, and helpers to read and write pictures.
class CanvasTest : public ::testing::Test {
 protected:
  // The main screen's view.
  static constexpr int LEFT = VIEW_LEFT;
  static constexpr int TOP = VIEW_TOP;
  static constexpr int RIGHT = VIEW_RIGHT;
  static constexpr int BOTTOM = VIEW_BOTTOM;

  void SetUp() override {
    startplatform(&backend);
    initmouse();
    showmouse();
    canvas = makecanvas(400, 400);
  }

  // The zoom level that shows each picture pixel as `scale` x `scale`
  // screen pixels, `scale` a power of two.
  static int level(int scale) { return std::countr_zero(static_cast<unsigned>(scale)); }

  static std::unique_ptr<Canvas> makecanvas(int w, int h) {
    return std::make_unique<Canvas>(LEFT, TOP, RIGHT, BOTTOM, w, h);
  }

  static std::vector<uint8_t> picture(Canvas& c) {
    const uint8_t* bytes = c.buffer()->data();
    return {bytes, bytes + static_cast<size_t>(c.width()) * c.height()};
  }

  static uint8_t pixel(Canvas& c, uint32_t col, uint32_t row) {
    return c.buffer()->data()[row * c.width() + col];
  }

  // Fills the picture with random colours from 0 to colors - 1.
  static void randompicture(Canvas& c, unsigned seed, int colors = 16) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> color(0, colors - 1);
    uint8_t* bytes = c.buffer()->data();
    for (size_t i = 0; i < static_cast<size_t>(c.width()) * c.height(); i++) {
      bytes[i] = static_cast<uint8_t>(color(random));
    }
  }

  static std::vector<uint8_t> snapshot() {
    const uint8_t* first = &screen().pixels[0][0];
    return {first, first + SCREEN_WIDTH * SCREEN_HEIGHT};
  }

  static std::unique_ptr<Buffer> makebuffer(int w, int h, const std::vector<uint8_t>& bytes) {
    auto b = std::make_unique<Buffer>(w, h);
    std::copy(bytes.begin(), bytes.end(), b->data());
    return b;
  }

  // Gives the canvas a selection of w x h with these bytes, row by row.
  static void setselection(Canvas& c, int w, int h, const std::vector<uint8_t>& bytes) {
    c.selection = makebuffer(w, h, bytes);
  }

  void holdat(int x, int y, int buttons = 1) { ::holdat(backend, x, y, buttons); }

  HeadlessBackend backend;
  TempDir dir;
  std::unique_ptr<Canvas> canvas;
};
