#include "store/history.h"

#include <filesystem>

#include "store/buffer.h"
#include "store/diskbuffer.h"
#include "support/storetest.h"
#include "support/testsupport.h"

namespace {

class HistoryTest : public StoreTest {};

// Pixels written in place: undo and redo swap exactly those bytes, a step
// whose writes come to nothing is none, and the file goes with the history.
TEST_F(HistoryTest, WritesInPlaceAreUndoneAndRedoneAndNetNothingIsNoStep) {
  Buffer* picture = new Buffer(40, 40);
  Buffer* selection = nullptr;
  {
    History history;
    history.begin(picture, selection);
    picture->set(41, 3);
    picture->writable(20, 5, 30)[30] = 4;
    history.end(picture, selection);
    EXPECT_TRUE(std::filesystem::exists("Pixra00.und"));

    history.begin(picture, selection);
    picture->set(100, 7);
    picture->set(100, 15);
    history.end(picture, selection);
    ASSERT_EQ(history.undoable(), 1u);

    EXPECT_TRUE(history.undo(picture, selection).done);
    EXPECT_EQ(picture->get(41), 15);
    EXPECT_EQ(picture->get(20 * 40 + 30), 15);
    EXPECT_FALSE(history.undo(picture, selection).done);
    EXPECT_TRUE(history.redo(picture, selection).done);
    EXPECT_EQ(picture->get(41), 3);
    EXPECT_EQ(picture->get(20 * 40 + 30), 4);
    EXPECT_EQ(picture->recorder, nullptr);
  }
  EXPECT_FALSE(std::filesystem::exists("Pixra00.und"));
  delete picture;
}

// A step that destroys the picture's store for one of another size gives the
// old store back whole, and the new one again on redo.
TEST_F(HistoryTest, AReplacedStoreComesBackWithItsSize) {
  Buffer* picture = new Buffer(30, 20);
  Buffer* selection = nullptr;
  picture->set(5, 2);
  History history;
  history.begin(picture, selection);
  Buffer* larger = new Buffer(50, 60);
  larger->set(7, 9);
  delete picture;
  picture = larger;
  history.end(picture, selection);

  ASSERT_TRUE(history.undo(picture, selection).done);
  EXPECT_EQ(picture->width, 30);
  EXPECT_EQ(picture->height, 20);
  EXPECT_EQ(picture->get(5), 2);
  ASSERT_TRUE(history.redo(picture, selection).done);
  EXPECT_EQ(picture->width, 50);
  EXPECT_EQ(picture->height, 60);
  EXPECT_EQ(picture->get(7), 9);
  EXPECT_EQ(selection, nullptr);
  delete picture;
}

}  // namespace
