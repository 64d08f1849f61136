#pragma once

// Why a file could not be written. The writer hands the reason up; the
// caller chooses what to tell the user, and the writer also prints it on the
// standard error, so that a user who started the program from a terminal
// learns why.
enum class WriteFailure {
  NONE,
  NOT_A_NAME,          // no file name after the directory, or a path too long
  SWAP_NAME,           // the name of a swap or history file of the program
  LINK_LOOP,           // symbolic links that lead back to themselves
  OTHERS_LINK,         // a link of another user in a shared directory
  OTHERS_FILE,         // a file of another user in a shared directory
  NOT_REGULAR,         // a directory, a device, a pipe or a socket
  READ_ONLY,           // a file or directory the user may not write
  NO_DIRECTORY,        // a directory of the path that does not exist
  NO_ROOM,             // the disk is full, or a quota or a size limit is reached
  NO_MEMORY,           // no memory for the write's buffers
  NO_STATE_DIRECTORY,  // no state directory to keep the old bytes of a write in place
  DISK_ERROR,          // the system refused the bytes for another reason
};

// The reason in words, as the standard error shows it.
const char* describe(WriteFailure failure);

// The reason of a failed call, from its `error` number; `otherwise` for a
// number that names none of the reasons.
WriteFailure failurefromerrno(int error, WriteFailure otherwise);
