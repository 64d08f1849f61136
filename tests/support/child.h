#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// A child process that a test forked, ended with the test: a test that fails
// midway returns without telling its child to go on, and a child left
// waiting would keep the test's output open, so that the test runner waits
// for it without end. The guard kills the child unless it was waited for.
class ChildGuard {
 public:
  explicit ChildGuard(pid_t pid) : pid_(pid) {}
  ~ChildGuard() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  ChildGuard(const ChildGuard&) = delete;
  ChildGuard& operator=(const ChildGuard&) = delete;

  // Waits for the child to end and gives its wait status, -1 without one.
  int wait() {
    int status = -1;
    if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_) pid_ = -1;
    return status;
  }
  // Whether the child has ended, without waiting; its wait status then in
  // `status`.
  bool ended(int& status) {
    if (pid_ <= 0 || waitpid(pid_, &status, WNOHANG) != pid_) return false;
    pid_ = -1;
    return true;
  }

 private:
  pid_t pid_;
};

// A pipe between a test and its child. Each process closes the end it does
// not use (`reader` in the one that reads, `writer` in the one that writes),
// so that the reader sees the end of the pipe as soon as the writer goes,
// whether it wrote or not; the ends left are closed with the object.
class TestPipe {
 public:
  TestPipe() {
    if (pipe2(fds_, O_CLOEXEC) != 0) fds_[0] = fds_[1] = -1;
  }
  ~TestPipe() {
    drop(fds_[0]);
    drop(fds_[1]);
  }
  TestPipe(const TestPipe&) = delete;
  TestPipe& operator=(const TestPipe&) = delete;

  bool ok() const { return fds_[0] >= 0; }
  // Keeps only the reading end, or only the writing end, in this process.
  void reader() { drop(fds_[1]); }
  void writer() { drop(fds_[0]); }
  int readfd() const { return fds_[0]; }
  int writefd() const { return fds_[1]; }
  // One byte through the pipe; false when it could not go or the other end
  // closed without sending.
  bool send(char byte = '!') const { return write(fds_[1], &byte, 1) == 1; }
  bool receive(char* byte = nullptr) const {
    char got = 0;
    if (read(fds_[0], &got, 1) != 1) return false;
    if (byte != nullptr) *byte = got;
    return true;
  }

 private:
  static void drop(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  int fds_[2] = {-1, -1};
};
