/*
 * Turns the reasons for a failed write into fixed English words, and system error numbers into
 * those reasons. Both functions are plain switches without state, so a caller can map a failed
 * call's number first and describe the result later.
 */
#include "safewrite/writefailure.h"

#include <cerrno>

const char* describe(WriteFailure failure) {
  switch (failure) {
    case WriteFailure::NONE:
      return "written";
    case WriteFailure::NOT_A_NAME:
      return "not a file name";
    case WriteFailure::SWAP_NAME:
      return "the name of a swap file";
    case WriteFailure::LINK_LOOP:
      return "a loop of symbolic links";
    case WriteFailure::OTHERS_LINK:
      return "a symbolic link of another user in a shared directory";
    case WriteFailure::OTHERS_FILE:
      return "a file of another user in a shared directory";
    case WriteFailure::NOT_REGULAR:
      return "not a regular file";
    case WriteFailure::READ_ONLY:
      return "read-only";
    case WriteFailure::NO_DIRECTORY:
      return "no such directory";
    case WriteFailure::NO_ROOM:
      return "no room on the disk";
    case WriteFailure::NO_MEMORY:
      return "not enough memory";
    case WriteFailure::NO_STATE_DIRECTORY:
      return "no state directory to keep the earlier bytes in";
    case WriteFailure::DISK_ERROR:
      return "the disk refused the bytes";
  }
  // Reached only by a value outside the enumerators; with no default above, compilers can warn
  // when a new reason lacks its words.
  return "failed";
}

WriteFailure failurefromerrno(int error, WriteFailure otherwise) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    // Linux gives this for opening a program for writing while it runs.
    case ETXTBSY:
      return WriteFailure::READ_ONLY;
    case ENOENT:
    case ENOTDIR:
      return WriteFailure::NO_DIRECTORY;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return WriteFailure::NO_ROOM;
    case ELOOP:
      return WriteFailure::LINK_LOOP;
    case ENAMETOOLONG:
      return WriteFailure::NOT_A_NAME;
    case ENOMEM:
      return WriteFailure::NO_MEMORY;
    // For example, EIO with DISK_ERROR as `otherwise` gives DISK_ERROR; an `error` of 0 also ends
    // here, not at NONE.
    default:
      return otherwise;
  }
}
