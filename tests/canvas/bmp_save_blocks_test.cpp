#include <algorithm>
#include <filesystem>

#include "canvas/bmptest.h"

// A save of a picture of several blocks, encoded on threads while the blocks
// before are written, that a file size limit stops: in the first block, still
// gathered with the header, or further on, where whole blocks go to the file
// straight. The save reports the failure once its threads are stopped, and
// the old file stays as it was with nothing left beside it.

namespace fs = std::filesystem;

TEST_F(BmpTest, ASaveOfSeveralBlocksStoppedHalfwayFails) {
  const std::string old = "the old picture, byte for byte";
  // 3000 x 3000: a file of 4.5 MB, some five blocks.
  Canvas canvas(0, 0, 20, 20, 3000, 3000);
  std::fill_n(canvas.buffer()->data(), size_t{3000} * 3000, 4);
  for (const rlim_t limit : {rlim_t{20000}, rlim_t{2500000}}) {
    SCOPED_TRACE(limit);
    writefile("old.bmp", old);
    EXPECT_TRUE(savefailsunderlimit(canvas, "old.bmp", limit));
    EXPECT_EQ(contents("old.bmp"), old);
    size_t names = 0;
    for (const auto& entry : fs::directory_iterator("."))
      names += entry.path().filename() != "Pixra00.swp";
    EXPECT_EQ(names, 1u);
  }
}
