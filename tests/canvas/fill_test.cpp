#include <deque>
#include <functional>
#include <random>
#include <vector>

#include "canvastest.h"
#include "largerefusal.h"

// Flood fill and pattern fill, compared with a plain breadth-first fill
// written here on random pictures, and the cases that need many sweeps.

namespace {

constexpr int WHITE = 15;
constexpr int BLACK = 0;
constexpr int RED = 4;
// Allocations that fail from this size on leave a fill of a few million
// pixels without its connected-component labelling (a band's runs take a
// megabyte), and from the smaller size also without the list of runs it
// visits.
constexpr size_t LABELLING_REFUSED = 512 * 1024;
constexpr size_t NOTES_REFUSED = 64 * 1024;

// What `fill` or `patternfill` must leave: the 4-connected region of the
// seed's colour takes paint(column, row).
struct Expected {
  std::vector<uint8_t> picture;
  std::vector<uint8_t> screen;
};

Expected referencefill(Canvas& c, std::vector<uint8_t> picture, uint32_t seedcol, uint32_t seedrow,
                       const std::function<uint8_t(uint32_t, uint32_t)>& paint) {
  const uint32_t w = c.width();
  const uint32_t h = c.height();
  Expected e{std::move(picture), {}};
  const uint8_t* first = &screen().pixels[0][0];
  e.screen.assign(first, first + SCREEN_WIDTH * SCREEN_HEIGHT);
  const uint8_t old = e.picture[seedrow * w + seedcol];
  std::vector<bool> seen(e.picture.size());
  std::deque<uint32_t> todo{seedrow * w + seedcol};
  seen[todo.front()] = true;
  std::vector<uint32_t> region;
  while (!todo.empty()) {
    const uint32_t i = todo.front();
    todo.pop_front();
    region.push_back(i);
    const uint32_t col = i % w;
    const uint32_t row = i / w;
    const auto visit = [&](bool inside, uint32_t j) {
      if (inside && !seen[j] && e.picture[j] == old) {
        seen[j] = true;
        todo.push_back(j);
      }
    };
    visit(col > 0, i - 1);
    visit(col + 1 < w, i + 1);
    visit(row > 0, i - w);
    visit(row + 1 < h, i + w);
  }
  for (const uint32_t i : region) {
    const uint32_t col = i % w;
    const uint32_t row = i / w;
    e.picture[i] = paint(col, row);
    if (col < c.xbegin || row < c.ybegin) continue;
    const int x = c.left + static_cast<int>(col - c.xbegin);
    const int y = c.top + static_cast<int>(row - c.ybegin);
    if (c.iswithin(x, y) == 1) e.screen[y * SCREEN_WIDTH + x] = paint(col, row);
  }
  return e;
}

}  // namespace

class FillTest : public CanvasTest {
 protected:
  // The screen point that shows picture pixel (col, row).
  int sx(uint32_t col) const { return canvas->left + static_cast<int>(col - canvas->xbegin); }
  int sy(uint32_t row) const { return canvas->top + static_cast<int>(row - canvas->ybegin); }

  uint8_t tile(uint32_t col, uint32_t row) const {
    Buffer& s = *canvas->selection;
    return s.data()[(row % s.height) * s.width + col % s.width];
  }

  // The size from which the fills' allocations fail; 0 for none.
  size_t refusedfrom = 0;

  void expectfill(uint32_t col, uint32_t row, int color) {
    canvas->display();
    const Expected e = referencefill(*canvas, picture(*canvas), col, row,
                                     [&](uint32_t, uint32_t) { return color; });
    {
      const LargeRefused large(refusedfrom);
      canvas->fill(sx(col), sy(row), color);
    }
    EXPECT_EQ(picture(*canvas), e.picture);
    EXPECT_EQ(snapshot(), e.screen);
  }

  void expectpatternfill(uint32_t col, uint32_t row) {
    canvas->display();
    const Expected e = referencefill(*canvas, picture(*canvas), col, row,
                                     [&](uint32_t c, uint32_t r) { return tile(c, r); });
    {
      const LargeRefused large(refusedfrom);
      canvas->patternfill(sx(col), sy(row), RED);
    }
    EXPECT_EQ(picture(*canvas), e.picture);
    EXPECT_EQ(snapshot(), e.screen);
  }
};

TEST_F(FillTest, MatchesAPlainFillOnRandomPictures) {
  std::mt19937 random(11);
  const auto upto = [&](uint32_t n) {
    return std::uniform_int_distribution<uint32_t>(0, n - 1)(random);
  };
  for (int trial = 0; trial < 200; trial++) {
    SCOPED_TRACE(trial);
    const bool large = trial % 10 == 0;
    const uint32_t w = large ? 700 : 1 + upto(60);
    const uint32_t h = large ? 500 : 1 + upto(60);
    canvas = makecanvas(w, h);
    randompicture(*canvas, trial, 2 + trial % 3);
    if (large) {
      canvas->xbegin = upto(100);
      canvas->ybegin = upto(50);
    }
    const uint32_t col = canvas->xbegin + upto(std::min<uint32_t>(w - canvas->xbegin, 570));
    const uint32_t row = canvas->ybegin + upto(std::min<uint32_t>(h - canvas->ybegin, 421));
    if (trial % 2 == 0) {
      expectfill(col, row, upto(16));
    } else {
      std::vector<uint8_t> bytes(1 + upto(4) * (1 + upto(4)));
      for (uint8_t& b : bytes) b = upto(4);
      const int sw = 1 + upto(static_cast<uint32_t>(bytes.size()));
      bytes.resize(bytes.size() - bytes.size() % sw);
      setselection(*canvas, sw, static_cast<int>(bytes.size()) / sw, bytes);
      expectpatternfill(col, row);
    }
  }
}

TEST_F(FillTest, SameColourChangesNothing) {
  randompicture(*canvas, 5);
  canvas->display();
  const auto screen0 = snapshot();
  const auto picture0 = picture(*canvas);
  canvas->fill(sx(10), sy(10), pixel(*canvas, 10, 10));
  EXPECT_EQ(picture(*canvas), picture0);
  EXPECT_EQ(snapshot(), screen0);
}

TEST_F(FillTest, DiagonalNeighboursDoNotConnect) {
  canvas = makecanvas(3, 3);
  std::vector<uint8_t> checker = {BLACK, WHITE, BLACK, WHITE, BLACK, WHITE, BLACK, WHITE, BLACK};
  std::copy(checker.begin(), checker.end(), canvas->buffer()->data());
  canvas->fill(sx(1), sy(1), RED);
  checker[4] = RED;
  EXPECT_EQ(picture(*canvas), checker);
}

// A corridor that winds inward in a square spiral turns left and upward at
// every loop, so it takes many sweeps; so does a comb of one-pixel teeth.
TEST_F(FillTest, FillsWindingRegionsCompletely) {
  canvas = makecanvas(101, 101);
  uint8_t* p = canvas->buffer()->data();
  std::fill_n(p, 101 * 101, BLACK);
  // The corridor runs along the edge and turns right wherever going on would
  // leave the picture or come next to the corridor's earlier part.
  const auto black = [&](int cx, int cy) {
    return cx >= 0 && cx < 101 && cy >= 0 && cy < 101 && p[cy * 101 + cx] == BLACK;
  };
  const auto open = [&](int cx, int cy, int dx, int dy) {
    const int nx = cx + dx, ny = cy + dy;
    const bool beyond = nx + dx < 0 || nx + dx >= 101 || ny + dy < 0 || ny + dy >= 101;
    return black(nx, ny) && (beyond || black(nx + dx, ny + dy));
  };
  int x = 0, y = 0, dx = 1, dy = 0;
  p[0] = WHITE;
  int corridor = 1;
  for (;;) {
    if (!open(x, y, dx, dy)) {
      const int t = dx;
      dx = -dy;
      dy = t;
      if (!open(x, y, dx, dy)) break;
    }
    x += dx;
    y += dy;
    p[y * 101 + x] = WHITE;
    corridor++;
  }
  ASSERT_GT(corridor, 101 * 101 / 3);
  expectfill(0, 0, RED);

  canvas = makecanvas(60, 40);
  p = canvas->buffer()->data();
  for (int row = 0; row < 40; row++) {
    for (int col = 0; col < 60; col++)
      p[row * 60 + col] = (row == 39 || col % 2 == 0) ? WHITE : BLACK;
  }
  expectfill(0, 0, RED);
  setselection(*canvas, 3, 2, {1, 2, 3, 4, 5, 6});
  expectpatternfill(59, 39);
}

TEST_F(FillTest, ScrolledViewFillsPixelsOutOfView) {
  canvas = makecanvas(800, 600);
  canvas->xbegin = 100;
  canvas->ybegin = 50;
  expectfill(300, 300, RED);
  EXPECT_EQ(pixel(*canvas, 0, 0), RED);
  EXPECT_EQ(pixel(*canvas, 799, 599), RED);
}

TEST_F(FillTest, OnePixelWideColumnFillsUpToItsTop) {
  canvas = makecanvas(1, 50);
  expectfill(0, 49, RED);
  EXPECT_EQ(pixel(*canvas, 0, 0), RED);
}

TEST_F(FillTest, FirstRowAndColumnAreFilledAroundAnOtherColour) {
  canvas = makecanvas(10, 10);
  canvas->buffer()->data()[5] = BLACK;
  expectfill(5, 9, RED);
  EXPECT_EQ(pixel(*canvas, 5, 0), BLACK);
  EXPECT_EQ(pixel(*canvas, 0, 0), RED);
}

TEST_F(FillTest, PatternFillWithoutSelectionDoesNothing) {
  canvas->display();
  const auto screen0 = snapshot();
  canvas->patternfill(sx(10), sy(10), RED);
  EXPECT_EQ(picture(*canvas), std::vector<uint8_t>(400 * 400, WHITE));
  EXPECT_EQ(snapshot(), screen0);
}

TEST_F(FillTest, PatternTilesFromThePictureCorner) {
  setselection(*canvas, 2, 2, {1, 2, 3, 4});
  expectpatternfill(200, 200);
  EXPECT_EQ(pixel(*canvas, 10, 7), 3);
}

TEST_F(FillTest, PatternHoldingTheOldColourFillsTheRegionOnly) {
  // A white square walled in black inside a white picture.
  uint8_t* p = canvas->buffer()->data();
  for (int i = 100; i <= 200; i++) {
    p[100 * 400 + i] = p[200 * 400 + i] = p[i * 400 + 100] = p[i * 400 + 200] = BLACK;
  }
  setselection(*canvas, 2, 2, {WHITE, RED, RED, WHITE});
  expectpatternfill(150, 150);
  EXPECT_EQ(pixel(*canvas, 50, 51), WHITE);
  EXPECT_EQ(pixel(*canvas, 151, 150), RED);
}

TEST_F(FillTest, EmptySelectionHasNoPattern) {
  setselection(*canvas, 0, 0, {});
  canvas->patternfill(sx(10), sy(10), RED);
  EXPECT_EQ(picture(*canvas), std::vector<uint8_t>(400 * 400, WHITE));
}

// The tool dispatch hands over presses on picture pixels only; a point beyond
// the picture has no region and changes nothing.
TEST_F(FillTest, PointBeyondThePictureFillsNothing) {
  canvas->display();
  const auto screen0 = snapshot();
  setselection(*canvas, 1, 1, {RED});
  canvas->fill(500, 100, RED);
  canvas->patternfill(100, 430, RED);
  EXPECT_EQ(picture(*canvas), std::vector<uint8_t>(400 * 400, WHITE));
  EXPECT_EQ(snapshot(), screen0);
}

// Regions of many rows and turns, over pictures large enough that the fills
// find them in a dozen bands of rows or more, several to a thread, up to a
// few in each thread's chunk: each must still be the region a plain fill
// gives, whichever band or chunk its labels meet in.
TEST_F(FillTest, LargeWindingRegionsMatchAPlainFill) {
  using Draw = std::function<void(uint8_t * p, uint32_t w, uint32_t h)>;
  const auto at = [](uint8_t* p, uint32_t w, uint32_t x, uint32_t y) -> uint8_t& {
    return p[static_cast<size_t>(y) * w + x];
  };
  // Concentric walls two pixels apart, opened by the top-left and the
  // bottom-right corner in turn: one corridor winding to the centre.
  const Draw spiral = [&](uint8_t* p, uint32_t w, uint32_t h) {
    std::fill_n(p, static_cast<size_t>(w) * h, WHITE);
    for (uint32_t d = 1; 2 * d + 1 < w && 2 * d + 1 < h; d += 2) {
      const uint32_t l = d, t = d, r = w - 1 - d, b = h - 1 - d;
      for (uint32_t x = l; x <= r; x++) at(p, w, x, t) = at(p, w, x, b) = BLACK;
      for (uint32_t y = t; y <= b; y++) at(p, w, l, y) = at(p, w, r, y) = BLACK;
      if (d % 4 == 1) {
        at(p, w, l, t + 1) = WHITE;
      } else {
        at(p, w, r, b - 1) = WHITE;
      }
    }
  };
  // One-pixel teeth down the whole picture, joined only along one edge row.
  const auto comb = [&](bool joinedbelow) {
    return [&, joinedbelow](uint8_t* p, uint32_t w, uint32_t h) {
      for (uint32_t y = 0; y < h; y++) {
        const bool joining = y == (joinedbelow ? h - 1 : 0);
        for (uint32_t x = 0; x < w; x++) at(p, w, x, y) = joining || x % 2 == 0 ? WHITE : BLACK;
      }
    };
  };
  // The spiral over the upper half, walled off from a comb below it, which
  // the fill of the spiral leaves as it was.
  const Draw walled = [&](uint8_t* p, uint32_t w, uint32_t h) {
    const uint32_t upper = h / 2;
    spiral(p, w, upper);
    std::fill_n(p + static_cast<size_t>(upper) * w, w, BLACK);
    comb(true)(p + static_cast<size_t>(upper + 1) * w, w, h - upper - 1);
  };
  // A comb on the left and the spiral on the right, walled off from each
  // other: every band holds labels of the region and labels that are not.
  const Draw beside = [&](uint8_t* p, uint32_t w, uint32_t h) {
    const uint32_t left = w / 2;
    const uint32_t right = w - left - 1;
    std::vector<uint8_t> half(static_cast<size_t>(right) * h);
    spiral(half.data(), right, h);
    comb(true)(p, w, h);
    for (uint32_t y = 0; y < h; y++) {
      at(p, w, left, y) = BLACK;
      std::copy_n(half.data() + static_cast<size_t>(y) * right, right, &at(p, w, left + 1, y));
    }
  };
  // Three pixels in four white: one region spreading through every band.
  const Draw sponge = [](uint8_t* p, uint32_t w, uint32_t h) {
    std::mt19937 random(3);
    for (size_t i = 0; i < static_cast<size_t>(w) * h; i++) p[i] = random() % 4 ? WHITE : BLACK;
  };
  // The sponge with each 64 pixels of a row but the first mostly repeating
  // the 64 above them: runs that go on from one row to the next, some of them
  // across the edges of the 64.
  const Draw repeating = [&](uint8_t* p, uint32_t w, uint32_t h) {
    sponge(p, w, h);
    std::mt19937 random(5);
    for (uint32_t y = 1; y < h; y++) {
      for (uint32_t x = 0; x < w; x += 64) {
        if (random() % 8 == 0) continue;
        std::copy_n(&at(p, w, x, y - 1), std::min<uint32_t>(64, w - x), &at(p, w, x, y));
      }
    }
  };
  // Corridors down the even columns, cut across in the middle of every odd
  // band of eight rows (the bands of a picture 65535 wide) and joined by a row
  // across the middle of every even band, which every other corridor stops
  // short of: an odd band begins and ends in as many labels as its rows hold
  // runs, more than two bytes count, half of them the region's.
  const Draw cutcolumns = [&](uint8_t* p, uint32_t w, uint32_t h) {
    for (uint32_t y = 0; y < h; y++) {
      const bool joining = y / 8 % 2 == 0;
      const uint32_t row = y % 8;
      for (uint32_t x = 0; x < w; x++) {
        bool open = x % 2 == 0 && row != 4 && !(joining && (row == 3 || row == 5) && x % 4 == 2);
        if (row == 4) open = joining;
        at(p, w, x, y) = open ? WHITE : BLACK;
      }
    }
  };
  const struct {
    const char* name;
    uint32_t w, h;
    Draw draw;
    uint32_t col, row;
    bool pattern;
  } cases[] = {
      {"spiral", 4000, 1400, spiral, 0, 0, false},
      {"spiral, pattern", 4001, 1399, spiral, 2000, 700, true},
      {"comb joined below", 4000, 1400, comb(true), 0, 0, false},
      {"comb joined above", 3999, 1401, comb(false), 3998, 1400, false},
      {"sponge", 4000, 1400, sponge, 2000, 700, false},
      {"spiral walled off from a comb", 4000, 1400, walled, 0, 0, false},
      {"sponge of bands of eight rows", 65535, 120, sponge, 40000, 119, false},
      {"spiral beside a comb", 4096, 4000, beside, 4095, 0, false},
      {"sponge repeating by the 64 pixels", 4000, 1400, repeating, 2000, 700, false},
      {"comb beside a spiral, pattern", 4096, 4000, beside, 0, 0, true},
      {"corridors cut in every other band", 65535, 64, cutcolumns, 0, 4, false},
  };
  // Each also without the memory for large blocks: the labelling cannot
  // have its memory, and the sweeps go on.
  for (const auto& c : cases) {
    for (const bool withoutmemory : {false, true}) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(withoutmemory ? "without the memory for large blocks" : "with memory");
      refusedfrom = withoutmemory ? LABELLING_REFUSED : 0;
      canvas = makecanvas(static_cast<int>(c.w), static_cast<int>(c.h));
      c.draw(canvas->buffer()->data(), c.w, c.h);
      // A seed on a wall moves to the next white pixel of its row.
      uint32_t col = c.col;
      while (pixel(*canvas, col, c.row) != WHITE) col = (col + 1) % c.w;
      if (c.pattern) {
        setselection(*canvas, 3, 2, {1, 2, 3, 4, 5, 6});
        expectpatternfill(col, c.row);
      } else {
        expectfill(col, c.row, RED);
      }
    }
  }
  // Without the memory to keep the runs it has visited for the
  // labelling, the fill sweeps on.
  refusedfrom = NOTES_REFUSED;
  canvas = makecanvas(4000, 1400);
  spiral(canvas->buffer()->data(), 4000, 1400);
  expectfill(0, 0, RED);
  refusedfrom = 0;
}
