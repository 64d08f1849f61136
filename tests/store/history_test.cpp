#include "store/history.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "store/buffer.h"
#include "store/diskbuffer.h"
#include "store/involution.h"
#include "support/storetest.h"
#include "support/testsupport.h"

namespace {

class HistoryTest : public StoreTest {};

// Pixels written in place: undo and redo swap exactly those bytes, a step
// whose writes come to nothing is none, and the file goes with the history.
TEST_F(HistoryTest, WritesInPlaceAreUndoneAndRedoneAndNetNothingIsNoStep) {
  std::unique_ptr<Buffer> picture = std::make_unique<Buffer>(40, 40);
  std::unique_ptr<Buffer> selection;
  {
    History history;
    history.begin(picture.get(), selection.get(), "STEP");
    picture->set(41, 3);
    picture->writable(20, 5, 30)[30] = 4;
    history.end(picture.get(), selection.get());
    EXPECT_TRUE(std::filesystem::exists("Pixra00.und"));

    history.begin(picture.get(), selection.get(), "STEP");
    picture->set(100, 7);
    picture->set(100, 15);
    history.end(picture.get(), selection.get());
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
}

// A step that destroys the picture's store for one of another size gives the
// old store back whole, and the new one again on redo.
TEST_F(HistoryTest, AReplacedStoreComesBackWithItsSize) {
  std::unique_ptr<Buffer> picture = std::make_unique<Buffer>(30, 20);
  std::unique_ptr<Buffer> selection;
  picture->set(5, 2);
  History history;
  history.begin(picture.get(), selection.get(), "STEP");
  auto larger = std::make_unique<Buffer>(50, 60);
  larger->set(7, 9);
  picture = std::move(larger);
  history.end(picture.get(), selection.get());

  ASSERT_TRUE(history.undo(picture, selection).done);
  EXPECT_EQ(picture->width, 30);
  EXPECT_EQ(picture->height, 20);
  EXPECT_EQ(picture->get(5), 2);
  ASSERT_TRUE(history.redo(picture, selection).done);
  EXPECT_EQ(picture->width, 50);
  EXPECT_EQ(picture->height, 60);
  EXPECT_EQ(picture->get(7), 9);
  EXPECT_EQ(selection, nullptr);
}

// A history file damaged by another process: cut short, or a record whose
// column would wrap round in 32 bits, in the first window of the step or in
// a later one. The undo changes no pixel and ends the history with its own
// notice; so does a redo after the file was damaged.
TEST_F(HistoryTest, ADamagedRecordEndsTheHistoryAndLeavesThePictureAsItWas) {
  struct Case {
    const char* what;
    bool redo;
    bool cut;  // the file cut short at `at`, else a column written in the
               // first record that begins there or after
    uint64_t at;
  };
  // The step's records, after the file's header of 64 bytes: 24 bytes of
  // head, then 16 rows of 1024 pixels (the last run of each band 960
  // pixels), 3000 rows of them. `at` counts from the first record.
  constexpr uint64_t FIRST = 64;
  const Case CASES[] = {
      {"cut short in the second window", false, true, 17u << 19},
      {"cut short right after a head", false, true, 24},
      {"a wrapping column first", false, false, 0},
      {"a wrapping column in the second window", false, false, 8u << 20},
      {"a redo cut short", true, true, 4u << 20},
  };
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<Buffer> picture = std::make_unique<Buffer>(3000, 3000);
    std::unique_ptr<Buffer> selection;
    History history;
    history.begin(picture.get(), selection.get(), "STEP");
    std::memset(picture->writablerows(0, 3000), 4, 3000u * 3000u);
    history.end(picture.get(), selection.get());
    if (c.redo) {
      ASSERT_TRUE(history.undo(picture, selection).done);
    }
    const std::vector<uint8_t> before(picture->data(), picture->data() + 3000u * 3000u);

    const int fd = open("Pixra00.und", O_RDWR);
    ASSERT_GE(fd, 0);
    if (c.cut) {
      ASSERT_EQ(ftruncate(fd, static_cast<off_t>(FIRST + c.at)), 0);
    } else {
      uint64_t head = FIRST;
      uint32_t size[2];
      while (head < FIRST + c.at) {
        ASSERT_EQ(pread(fd, size, sizeof size, static_cast<off_t>(head + 16)), 8);
        head += 24 + uint64_t{size[0]} * size[1];
      }
      const uint32_t column = 0xFFFFFFF0u;
      ASSERT_EQ(pwrite(fd, &column, sizeof column, static_cast<off_t>(head + 8)), 4);
    }
    close(fd);

    const History::Outcome done =
        c.redo ? history.redo(picture, selection) : history.undo(picture, selection);
    EXPECT_FALSE(done.done);
    EXPECT_STREQ(history.notice(), "!!UNDO FILE DAMAGED - NOTHING LEFT TO UNDO!!");
    EXPECT_TRUE(std::equal(before.begin(), before.end(), picture->data()));
    EXPECT_EQ(history.undoable() + history.redoable(), 0u);
    EXPECT_FALSE(history.undo(picture, selection).done);
  }
}

// A small file system of its own, mounted over a directory of the current
// one, which it is while it lives; unmounted at the end whatever happened.
class SmallDisk {
 public:
  explicit SmallDisk(const char* size, unsigned long flags = 0) {
    std::filesystem::create_directory("small");
    if (mount("tmpfs", "small", "tmpfs", flags, size) != 0) return;
    mounted_ = std::filesystem::absolute("small");
    up_ = chdir("small") == 0;
  }
  ~SmallDisk() {
    if (mounted_.empty()) return;
    if (up_) (void)!chdir("..");
    umount2(mounted_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool up() const { return up_; }

 private:
  std::string mounted_;
  bool up_ = false;
};

// One step that writes the whole side x side picture with `k`: whether the
// history said it dropped older steps for it.
bool wholestep(History& history, Buffer* picture, uint32_t side, int k) {
  Buffer* selection = nullptr;
  history.begin(picture, selection, "STEP");
  std::memset(picture->writablerows(0, side), k, size_t{side} * side);
  history.end(picture, selection);
  const char* notice = history.notice();
  return notice != nullptr && std::strstr(notice, "DROPPED") != nullptr;
}

// The history leaves an eighth of its file system free: when its steps would
// take more, the oldest are dropped, with the notice, and the newest kept.
TEST_F(HistoryTest, TheOldestStepsGiveWayToKeepAnEighthOfTheDiskFree) {
  const SmallDisk disk("size=2m");
  if (!disk.up()) GTEST_SKIP() << "no tmpfs here";
  constexpr uint32_t SIDE = 256;
  constexpr int STEPS = 40;
  std::unique_ptr<Buffer> picture = std::make_unique<Buffer>(SIDE, SIDE);
  std::unique_ptr<Buffer> selection;
  {
    History history;
    bool dropped = false;
    uint64_t leastfree = UINT64_MAX;
    uint64_t total = 0;
    for (int k = 1; k <= STEPS; k++) {
      dropped = wholestep(history, picture.get(), SIDE, k) || dropped;
      struct statvfs fs;
      ASSERT_EQ(statvfs(".", &fs), 0);
      total = static_cast<uint64_t>(fs.f_blocks) * fs.f_frsize;
      leastfree = std::min(leastfree, static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize);
    }
    EXPECT_TRUE(dropped);
    EXPECT_GE(leastfree, total / 8) << "of " << total << " bytes";
    EXPECT_GE(history.undoable(), 5u);
    EXPECT_LT(history.undoable(), static_cast<size_t>(STEPS));
    // The newest steps are there: the last undo gives the picture of the one
    // before.
    ASSERT_TRUE(history.undo(picture, selection).done);
    EXPECT_EQ(picture->get(0), STEPS - 1);
  }
}

// In a directory that takes no file the history is kept in memory, which
// reports no size: there it keeps to a quarter of the memory available (4
// MiB here), dropping the oldest steps with the notice.
TEST_F(HistoryTest, AHistoryInMemoryKeepsToItsShareOfTheMemoryAvailable) {
  const SmallDisk disk("size=64k", MS_RDONLY);
  if (!disk.up()) GTEST_SKIP() << "no tmpfs here";
  constexpr uint32_t SIDE = 512;
  constexpr int STEPS = 12;
  std::unique_ptr<Buffer> picture = std::make_unique<Buffer>(SIDE, SIDE);
  std::unique_ptr<Buffer> selection;
  {
    History history([] { return uint64_t{4} << 20; });
    bool dropped = false;
    uint64_t most = 0;
    for (int k = 1; k <= STEPS; k++) {
      dropped = wholestep(history, picture.get(), SIDE, k) || dropped;
      most = std::max(most, history.footprint());
    }
    EXPECT_TRUE(std::filesystem::is_empty("."));
    EXPECT_TRUE(dropped);
    EXPECT_LE(most, ((uint64_t{4} << 20) + most) / 4);
    EXPECT_GE(history.undoable(), 2u);
    ASSERT_TRUE(history.undo(picture, selection).done);
    EXPECT_EQ(picture->get(0), STEPS - 1);
  }
}

// Steps whose records wait in memory until the step ends, of several sizes:
// the room is checked for every write, also one that the file's end, moved
// on while older steps made way, already covers.
TEST_F(HistoryTest, EveryWriteOfAStepKeepsTheReserve) {
  for (const uint32_t side : {300u, 600u, 1000u}) {
    SCOPED_TRACE(side);
    const SmallDisk disk("size=2m");
    if (!disk.up()) GTEST_SKIP() << "no tmpfs here";
    std::unique_ptr<Buffer> picture = std::make_unique<Buffer>(side, side);
    {
      History history;
      for (int k = 1; k <= 12; k++) {
        wholestep(history, picture.get(), side, k);
        struct statvfs fs;
        ASSERT_EQ(statvfs(".", &fs), 0);
        EXPECT_GE(fs.f_bavail, fs.f_blocks / 8) << "after step " << k;
      }
    }
  }
}

}  // namespace

namespace {

// A change of the colours alone is a step, and one that also maps every
// pixel value in place keeps the maps, not the bytes: undo and redo give
// back the colours and the values, and a later step of writes undoes first.
TEST_F(HistoryTest, ColoursAndMappedValuesComeBackWithTheirStep) {
  std::unique_ptr<Buffer> picture = std::make_unique<Buffer>(20, 10);
  std::unique_ptr<Buffer> selection;
  picture->data()[3] = 2;
  Palette colors = VGA_PALETTE;
  History history;

  history.begin(picture.get(), selection.get(), "COLOUR");
  history.keepcolors(colors);
  history.keepcolors(Palette{});  // only the first call of a step counts
  colors[2] = 0x123456;
  EXPECT_TRUE(history.end(picture.get(), selection.get()));

  ColorMap forward = identitymap();
  forward[2] = 9;
  forward[15] = 4;
  ColorMap back = identitymap();
  back[9] = 2;
  back[4] = 15;
  history.begin(picture.get(), selection.get(), "PALETTE");
  history.keepcolors(colors);
  mapvalues(picture->data(), 200, forward);
  history.mapped(forward, back);
  colors[9] = 0x654321;
  history.end(picture.get(), selection.get());
  // No byte of the picture is kept: the file holds the header and the two
  // steps' trailers, which a later run reads the steps back from.
  EXPECT_LE(history.footprint(), 4096u);

  history.begin(picture.get(), selection.get(), "STEP");
  picture->set(0, 1);
  history.end(picture.get(), selection.get());

  const Palette mapped = colors;
  Palette shown = colors;
  EXPECT_FALSE(history.undo(picture, selection, nullptr, &shown).recolored);
  EXPECT_EQ(picture->get(0), 4);
  History::Outcome done = history.undo(picture, selection, nullptr, &shown);
  EXPECT_TRUE(done.recolored);
  EXPECT_STREQ(done.name, "PALETTE");
  EXPECT_EQ(picture->get(3), 2);
  EXPECT_EQ(picture->get(0), 15);
  EXPECT_EQ(shown[9], VGA_PALETTE[9]);
  EXPECT_EQ(shown[2], 0x123456u);
  EXPECT_TRUE(history.undo(picture, selection, nullptr, &shown).recolored);
  EXPECT_EQ(shown, VGA_PALETTE);

  EXPECT_TRUE(history.redo(picture, selection, nullptr, &shown).recolored);
  EXPECT_TRUE(history.redo(picture, selection, nullptr, &shown).recolored);
  EXPECT_EQ(shown, mapped);
  EXPECT_EQ(picture->get(3), 9);
  EXPECT_EQ(picture->get(0), 4);
}

// A step begun and ended with no colours kept, no map and no write is none.
TEST_F(HistoryTest, AStepThatKeepsNoColoursAndWritesNothingIsNone) {
  std::unique_ptr<Buffer> picture = std::make_unique<Buffer>(4, 4);
  std::unique_ptr<Buffer> selection;
  History history;
  history.begin(picture.get(), selection.get(), "COLOUR");
  EXPECT_FALSE(history.end(picture.get(), selection.get()));
  EXPECT_EQ(history.undoable(), 0u);
}

}  // namespace

namespace {

// A later run that takes the history file over gets the steps of colours
// and of moved values back as they were.
TEST_F(HistoryTest, ColourStepsComeBackFromTheFileOfAnEarlierRun) {
  std::unique_ptr<Buffer> picture = std::make_unique<Buffer>(20, 10);
  std::unique_ptr<Buffer> selection;
  Palette colors = VGA_PALETTE;
  ColorMap forward = identitymap();
  forward[15] = 3;
  forward[3] = 15;
  std::filesystem::create_directory("kept");
  {
    History history;
    history.begin(picture.get(), selection.get(), "STEP");
    picture->set(0, 1);
    history.end(picture.get(), selection.get());
    history.begin(picture.get(), selection.get(), "PALETTE");
    history.keepcolors(colors);
    mapvalues(picture->data(), 200, forward);
    history.mapped(forward, forward);
    colors[3] = 0xABCDEF;
    history.end(picture.get(), selection.get());
    std::filesystem::copy_file(history.filename(), "kept/old.und");
  }
  const int from = ::open("kept", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(from, 0);
  History history;
  ASSERT_TRUE(history.takefile(from, "old.und", picture.get(),
                               [](const char*, uint32_t, uint32_t) { return nullptr; }));
  close(from);
  ASSERT_EQ(history.undoable(), 2u);
  const History::Outcome done = history.undo(picture, selection, nullptr, &colors);
  EXPECT_TRUE(done.recolored);
  EXPECT_STREQ(done.name, "PALETTE");
  EXPECT_EQ(colors, VGA_PALETTE);
  EXPECT_EQ(picture->get(1), 15);
  EXPECT_EQ(picture->get(0), 1);
}

// A history file left by a run is taken over with its picture: the step
// under way is undone in the picture, the steps done come back, and a
// trailer that is not whole ends the steps read back before it.
TEST_F(HistoryTest, AFileLeftByARunIsTakenOverAndItsDamageEndsTheStepsBeforeIt) {
  const std::string name = "Pixra00.und";
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "the first trailer damaged" : "whole");
    std::filesystem::create_directory("kept");
    std::string picturename;
    {
      std::unique_ptr<Buffer> picture = Buffer::create(40, 40);
      picturename = picture->diskbuffer->diskbuf;
      History history;
      for (const int at : {0, 1, 2}) {
        history.begin(picture.get(), nullptr, "DOT");
        picture->set(static_cast<unsigned long>(at), 4);
        if (at < 2) history.end(picture.get(), nullptr);
      }
      // The run ends with the third dot under way, its files kept.
      const int kept = open("kept", O_RDONLY | O_DIRECTORY);
      ASSERT_TRUE(DiskBuffer::moveall(kept));
      ASSERT_TRUE(History::moveall(kept));
      close(kept);
    }
    if (damaged) {
      // The header names the last trailer, whose field `previous` (at 24)
      // names the first; a byte of the first's name changes.
      const int fd = open(("kept/" + name).c_str(), O_RDWR);
      uint64_t last = 0;
      uint64_t first = 0;
      ASSERT_EQ(pread(fd, &last, 8, 8), 8);
      ASSERT_EQ(pread(fd, &first, 8, static_cast<off_t>(last + 24)), 8);
      ASSERT_EQ(pwrite(fd, "X", 1, static_cast<off_t>(first + 100)), 1);
      close(fd);
    }
    const int kept = open("kept", O_RDONLY | O_DIRECTORY);
    std::unique_ptr<Buffer> picture =
        Buffer::adopt(40, 40, DiskBuffer::takefile(kept, picturename.c_str(), 1600));
    ASSERT_NE(picture, nullptr);
    History history;
    ASSERT_TRUE(history.takefile(kept, name.c_str(), picture.get(),
                                 [](const char*, uint32_t, uint32_t) { return nullptr; }));
    close(kept);
    EXPECT_EQ(picture->get(2), 15) << "the dot under way is undone";
    EXPECT_EQ(history.undoable(), damaged ? 1u : 2u);
    std::unique_ptr<Buffer> selection;
    EXPECT_TRUE(history.undo(picture, selection).done);
    EXPECT_EQ(picture->get(1), 15);
    EXPECT_EQ(picture->get(0), 4);
    EXPECT_EQ(history.undo(picture, selection).done, !damaged);
    EXPECT_EQ(picture->get(0), damaged ? 4 : 15);
    std::filesystem::remove_all("kept");
  }
}

// A run killed at a random moment of an operation kept as an exact step, of
// the step or of its undo, leaves files that take the picture back to where
// the history says it is: as it was with no step or the step undone, the
// operation done with the step done (or, with no step, just finished).
TEST_F(HistoryTest, AnExactOperationKilledAnywhereComesBackWhereTheHistoryIs) {
  constexpr uint32_t SIDE = 2000;
  const auto pattern = [](std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i < bytes.size(); i++)
      bytes[i] = static_cast<uint8_t>((i * 7 + i / SIDE) % 16);
  };
  std::mt19937 random(29);
  for (const Involution op :
       {Involution::REVERSEROWS, Involution::MIRRORROWS, Involution::INVERTVALUES}) {
    std::vector<uint8_t> before(size_t{SIDE} * SIDE);
    pattern(before);
    std::vector<uint8_t> after = before;
    involute(op, after.data(), SIDE, SIDE, 0, involutionrows(op, SIDE));
    for (int round = 0; round < 8; round++) {
      SCOPED_TRACE(testing::Message()
                   << "operation " << static_cast<int>(op) << ", kill " << round);
      int ready[2];
      ASSERT_EQ(pipe(ready), 0);
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        std::unique_ptr<Buffer> picture = Buffer::create(SIDE, SIDE);
        std::unique_ptr<Buffer> selection;
        std::copy(before.begin(), before.end(), picture->data());
        History history;
        if (!history.makefile()) _exit(1);
        const std::string names =
            std::string(picture->diskbuffer->diskbuf) + " " + history.filename() + "\n";
        if (write(ready[1], names.data(), names.size()) < 0) _exit(1);
        for (;;) {
          history.runexact(*picture, op);
          history.exact(1);
          history.undo(picture, selection);
          history.runexact(*picture, op);
          history.redo(picture, selection);
          history.runexact(*picture, op);
          history.undo(picture, selection);
          history.runexact(*picture, op);
          history.clear();
        }
      }
      close(ready[1]);
      char text[64] = {};
      ASSERT_GT(read(ready[0], text, sizeof text - 1), 0);
      close(ready[0]);
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      char swap[32] = {};
      char und[32] = {};
      ASSERT_EQ(std::sscanf(text, "%31s %31s", swap, und), 2);
      const int here = open(".", O_RDONLY | O_DIRECTORY);
      std::unique_ptr<Buffer> picture =
          Buffer::adopt(SIDE, SIDE, DiskBuffer::takefile(here, swap, SIDE * SIDE));
      ASSERT_NE(picture, nullptr);
      History history;
      history.takefile(here, und, picture.get(),
                       [](const char*, uint32_t, uint32_t) { return nullptr; });
      close(here);
      const std::vector<uint8_t> now(picture->data(), picture->data() + before.size());
      if (history.undoable() == 1) {
        EXPECT_TRUE(now == after) << "the step done";
      } else if (history.redoable() == 1) {
        EXPECT_TRUE(now == before) << "the step undone";
      } else {
        EXPECT_TRUE(now == before || now == after) << "no step";
      }
    }
  }
}

}  // namespace
