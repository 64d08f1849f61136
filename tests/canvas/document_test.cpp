/*
 * Checks that a Document answers for the store it holds at the moment. Size and swap file path
 * have to change as soon as another Buffer comes in through `replace` or `exchange`. Palette, name
 * and changed flag start from fixed values and read back as set.
 */
#include "canvas/document.h"

#include <filesystem>
#include <memory>
#include <utility>

#include "platform/frame.h"
#include "store/buffer.h"
#include "support/storetest.h"

namespace {

class DocumentTest : public StoreTest {};

// However the store is put in place, the size is the store's.
TEST_F(DocumentTest, TheSizeFollowsEveryStorePutInPlace) {
  Document document(30, 20);
  EXPECT_EQ(document.width(), 30u);
  EXPECT_EQ(document.height(), 20u);

  document.replace(std::make_unique<Buffer>(50, 60));
  EXPECT_EQ(document.width(), 50u);
  EXPECT_EQ(document.height(), 60u);

  auto other = std::make_unique<Buffer>(7, 5);
  // The callback gets the owning pointer itself, so the swap moves the 50 x 60 store out into
  // `other`, and the document has to take its size from the 7 x 5 one.
  document.exchange([&other](std::unique_ptr<Buffer>& store) { std::swap(store, other); });
  EXPECT_EQ(document.width(), 7u);
  EXPECT_EQ(document.height(), 5u);
  EXPECT_EQ(document.store()->width, 7);
  EXPECT_EQ(other->width, 50);
}

TEST_F(DocumentTest, ANewPictureHasTheVgaColoursNoNameAndNoChanges) {
  Document document(4, 4);
  EXPECT_EQ(document.palette(), VGA_PALETTE);
  EXPECT_EQ(document.name(), "");
  EXPECT_FALSE(document.changed());

  Palette grey{};
  grey.fill(0x808080);
  document.setpalette(grey);
  document.setname("picture.bmp");
  document.setchanged(true);
  EXPECT_EQ(document.palette(), grey);
  EXPECT_EQ(document.name(), "picture.bmp");
  EXPECT_TRUE(document.changed());
}

// The path names the swap file of the store in place, from the root.
TEST_F(DocumentTest, TheStorePathIsTheSwapFileOfTheStoreInPlace) {
  Document document(10, 10);
  const std::filesystem::path first = document.storepath();
  EXPECT_TRUE(first.is_absolute());
  EXPECT_EQ(first.filename(), "Pixra00.swp");
  EXPECT_TRUE(std::filesystem::equivalent(first, "Pixra00.swp"));

  // The new Buffer is built while the old one still has its file, so it takes number 01; the old
  // file must go with its store.
  document.replace(std::make_unique<Buffer>(20, 20));
  EXPECT_EQ(std::filesystem::path(document.storepath()).filename(), "Pixra01.swp");
  EXPECT_FALSE(std::filesystem::exists(first));
}

}  // namespace
