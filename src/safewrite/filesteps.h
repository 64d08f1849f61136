#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

// The steps on files that the writer and the repair of a write cut short
// share.

// The directory that holds `path`.
std::string directoryof(const std::string& path);

// Whether a link or file of user `uid` in directory `dir` is one to follow
// or write: anywhere but in a shared directory (world-writable with the
// sticky bit, where anyone may make a file), only the user's own or those of
// the directory's owner.
bool trusted(const std::string& dir, uid_t uid);

// Copies `length` bytes from `from` at `fromat` to `to` at `toat` through
// `block`; only pread, pwrite and errno, so that a signal handler may use it.
bool copybytes(int from, off_t fromat, int to, off_t toat, off_t length, uint8_t* block,
               size_t blocksize);

// Brings a directory's entries to the disk after a file in it was made,
// renamed or removed.
bool syncdir(const std::string& dir);
bool syncdir(int dirfd);
