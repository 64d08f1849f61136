/*
 * Checks a byte store kept in a swap file from two sides: through its accessors, and by reading,
 * locking or listing the files in the current directory. The expected names, from Pixra00.swp on,
 * hold only when a test starts with fresh counters and no such files, which it relies on its
 * fixture for. Cases that lower a limit, drop a right or need a second lock holder fork a child,
 * so that the test process keeps its own state. A failed expectation in a child would not reach
 * the parent, so children answer by exit status or through a pipe.
 */
#include "store/diskbuffer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/child.h"
#include "support/storetest.h"
#include "support/testfiles.h"
#include "support/testsupport.h"

namespace fs = std::filesystem;

namespace {

void writefile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

class DiskBufferTest : public StoreTest {};

TEST_F(DiskBufferTest, NamesFollowTheRunCountersAndWrapAfter99) {
  std::vector<std::string> names;
  // Each temporary store dies at the end of its push_back, after its name was copied into the
  // string. That frees Pixra00.swp long before store 100 wraps round to it; a store still alive
  // would make the name be skipped.
  for (int i = 0; i < 101; i++) names.push_back(DiskBuffer(1).diskbuf);
  const struct {
    int store;
    const char* name;
  } cases[] = {{0, "Pixra00.swp"},  {1, "Pixra01.swp"},  {2, "Pixra02.swp"},  {9, "Pixra09.swp"},
               {10, "Pixra10.swp"}, {99, "Pixra99.swp"}, {100, "Pixra00.swp"}};
  for (const auto& c : cases) EXPECT_EQ(names[c.store], c.name) << "store " << c.store;
}

TEST_F(DiskBufferTest, NewStoreIsAFileOfExactlyItsSizeInBytesOf15) {
  DiskBuffer store(12);
  EXPECT_EQ(contents("Pixra00.swp"), std::string(12, '\x0F'));
  EXPECT_EQ(store.size(), 12u);
}

TEST_F(DiskBufferTest, AccessesMoveThePointerAndReachTheFile) {
  DiskBuffer store(2000);
  store.set(5, 3);
  EXPECT_EQ(store.pointer, 6u);
  EXPECT_EQ(store.get(5), 3);
  EXPECT_EQ(store.pointer, 6u);
  EXPECT_EQ(store.getnext(), 15);
  EXPECT_EQ(store.pointer, 7u);
  store.set(7, 9);
  EXPECT_EQ(store.get(1000), 15);
  EXPECT_EQ(store.get(0), 15);
  EXPECT_EQ(store.pointer, 1u);
  // get(6) leaves the pointer at 7, so getnext() has to find the 9 set there before the reads at
  // 1000 and 0 moved the pointer away.
  EXPECT_EQ(store.get(6), 15);
  EXPECT_EQ(store.getnext(), 9);
  // The store is still alive here, so its writes must show in the file without waiting for the
  // destructor.
  const std::string file = contents("Pixra00.swp");
  EXPECT_EQ(file[5], 3);
  EXPECT_EQ(file[7], 9);
}

TEST_F(DiskBufferTest, ReadingPastTheEndGives255) {
  DiskBuffer store(4);
  EXPECT_EQ(static_cast<uint8_t>(store.get(4)), 255);
  // Reading the last byte, 3, moves the pointer to 4, so the next getnext() starts past the end.
  store.get(3);
  EXPECT_EQ(static_cast<uint8_t>(store.getnext()), 255);
  store.set(9, 1);
  EXPECT_EQ(contents("Pixra00.swp").size(), 4u);
}

TEST_F(DiskBufferTest, EmptyStoreIsAnEmptyFile) {
  DiskBuffer store(0);
  EXPECT_TRUE(fs::exists("Pixra00.swp"));
  EXPECT_EQ(fs::file_size("Pixra00.swp"), 0u);
  EXPECT_EQ(static_cast<uint8_t>(store.get(0)), 255);
}

TEST_F(DiskBufferTest, DestroyingAStoreRemovesItsFile) {
  auto store = std::make_unique<DiskBuffer>(10);
  EXPECT_EQ(swapfiles(), std::vector<std::string>{"Pixra00.swp"});
  store.reset();
  EXPECT_TRUE(swapfiles().empty());
}

TEST_F(DiskBufferTest, StoreHoldsTheLockOfItsFile) {
  DiskBuffer store(10);
  // flock belongs to the open file description, so a second open() conflicts with the store's lock
  // even within one process; a dup() of the store's descriptor would not.
  const int fd = open("Pixra00.swp", O_RDWR);
  ASSERT_GE(fd, 0);
  EXPECT_NE(flock(fd, LOCK_EX | LOCK_NB), 0);
  close(fd);
}

TEST_F(DiskBufferTest, NameOfALiveStoreIsNeverReused) {
  DiskBuffer first(10);
  first.set(0, 7);
  DiskBuffer::resetcounters();
  DiskBuffer second(10);
  EXPECT_STREQ(second.diskbuf, "Pixra01.swp");
  EXPECT_EQ(first.get(0), 7);
}

TEST_F(DiskBufferTest, NameHeldByAnotherProgramIsSkipped) {
  writefile("Pixra00.swp", "another program's picture");
  TestPipe ready;
  TestPipe done;
  ASSERT_TRUE(ready.ok() && done.ok());
  const pid_t child = fork();
  if (child == 0) {
    ready.writer();
    done.reader();
    const int fd = open("Pixra00.swp", O_RDWR);
    // The answer goes out after the lock is taken, and the child then keeps the lock until the
    // parent writes to the other pipe.
    if (!ready.send(fd >= 0 && flock(fd, LOCK_EX) == 0 ? 'y' : 'n')) _exit(1);
    _exit(done.receive() ? 0 : 1);
  }
  ChildGuard guard(child);
  ready.reader();
  done.writer();
  char ok = 0;
  ASSERT_TRUE(ready.receive(&ok));
  ASSERT_EQ(ok, 'y');
  {
    // The inner scope destroys the store while the child still holds its lock, so the check after
    // it also shows that the destructor leaves the other file alone.
    DiskBuffer store(5);
    EXPECT_STREQ(store.diskbuf, "Pixra01.swp");
    EXPECT_EQ(contents("Pixra00.swp"), "another program's picture");
  }
  EXPECT_TRUE(fs::exists("Pixra00.swp"));
  ASSERT_TRUE(done.send());
  EXPECT_EQ(guard.wait(), 0);
}

// A file that no program holds (a crashed run's, kept for its recovery) is
// left as it is: the store takes the next name.
TEST_F(DiskBufferTest, StaleFileIsLeftAsItIs) {
  writefile("Pixra00.swp", std::string(100, 'x'));
  DiskBuffer store(12);
  EXPECT_STREQ(store.diskbuf, "Pixra01.swp");
  EXPECT_EQ(contents("Pixra00.swp"), std::string(100, 'x'));
  EXPECT_EQ(contents("Pixra01.swp"), std::string(12, '\x0F'));
}

// Keeps the bytes in memory, works as a store and leaves no file behind.
void expectinmemory(DiskBuffer& store, uint32_t size) {
  // The size must be at least 3, because the byte at 2 is written and read back below.
  EXPECT_STREQ(store.diskbuf, "");
  ASSERT_EQ(store.size(), size);
  EXPECT_EQ(store.get(size - 1), 15);
  store.set(2, 4);
  EXPECT_EQ(store.get(2), 4);
  EXPECT_EQ(static_cast<uint8_t>(store.get(size)), 255);
}

TEST_F(DiskBufferTest, WithEveryNameTakenTheBytesStayInMemory) {
  for (int i = 0; i < 100; i++) {
    char name[16];
    snprintf(name, sizeof name, "Pixra%02d.swp", i);
    // A directory cannot be opened for writing, even by the super-user, so it blocks its name
    // whoever runs the test.
    fs::create_directory(name);
  }
  DiskBuffer store(50);
  expectinmemory(store, 50);
  DiskBuffer next(3);
  EXPECT_STREQ(next.diskbuf, "");
}

// Runs `body` in a child process and expects it to end with status 0.
template <typename Body>
void expectinchild(Body body) {
  const pid_t child = fork();
  // _exit keeps the child from running the exit handlers and flushing the output buffers it
  // inherited from the test process.
  if (child == 0) _exit(body() ? 0 : 1);
  const int status = ChildGuard(child).wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Returns a verdict instead of using expectations, as it runs in the child. The size must not be
// 0, or size - 1 would wrap.
bool inmemory(DiskBuffer& store, uint32_t size) {
  return store.diskbuf[0] == 0 && store.size() == size && store.get(size - 1) == 15 &&
         swapfiles().empty();
}

TEST_F(DiskBufferTest, InAnUnwritableDirectoryTheBytesStayInMemory) {
  expectinchild([&] {
    // The super-user writes anywhere, so the child gives up that right.
    if (geteuid() == 0 ? setuid(65534) != 0 : chmod(dir.path().c_str(), 0555) != 0) return false;
    DiskBuffer store(50);
    return inmemory(store, 50);
  });
}

TEST_F(DiskBufferTest, WhenTheFileCannotGrowTheBytesStayInMemory) {
  expectinchild([] {
    // Growing a file past the limit raises SIGXFSZ, which ends the process by default; when
    // ignored, the write fails with an error the store can handle.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit = {1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    DiskBuffer store(5000);
    return inmemory(store, 5000);
  });
}

TEST_F(DiskBufferTest, StoreThatFitsNowhereEndsTheProgramWithAMemoryError) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer does not let an allocation fail";
#endif
  for (int i = 0; i < 100; i++) {
    char name[16];
    snprintf(name, sizeof name, "Pixra%02d.swp", i);
    fs::create_directory(name);
  }
  TestPipe out;
  ASSERT_TRUE(out.ok());
  const pid_t child = fork();
  if (child == 0) {
    out.writer();
    dup2(out.writefd(), STDOUT_FILENO);
    // With every name taken the store needs memory, and 1 GiB cannot fit in an address space
    // capped at 512 MiB.
    const rlimit limit = {512u << 20, 512u << 20};
    setrlimit(RLIMIT_AS, &limit);
    DiskBuffer store(1u << 30);
    // Reached only if the constructor returns; status 0 then fails the parent's check for 1.
    _exit(0);
  }
  ChildGuard guard(child);
  out.reader();
  char said[32] = {};
  const ssize_t got = read(out.readfd(), said, sizeof said - 1);
  const int status = guard.wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  EXPECT_EQ(std::string(said, got > 0 ? got : 0), "ERROR:MEMORY\n");
}

TEST_F(DiskBufferTest, RemoveAllDeletesEveryLiveSwapFile) {
  DiskBuffer a(10);
  DiskBuffer b(20);
  ASSERT_EQ(swapfiles().size(), 2u);
  DiskBuffer::removeall();
  EXPECT_TRUE(swapfiles().empty());
  // An unlinked file lives on while it is open or mapped, so a store has to keep working after its
  // name is gone.
  a.set(1, 2);
  EXPECT_EQ(a.get(1), 2);
}

}  // namespace
