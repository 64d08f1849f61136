#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "session/record.h"

class DiskBuffer;

// The sessions of the state directory that no running copy of the program
// holds: kept at an ending, or left by a run that crashed.
struct KeptSession {
  std::string id;         // the name of its directory
  bool readable = false;  // whether its record could be read
  SessionRecord record;
  int64_t time = 0;  // when it was last recorded or ended, in nanoseconds
};

// Every such session, newest first (the one that ended last); also those
// whose record is damaged, which no start takes.
std::vector<KeptSession> keptsessions();

// Removes the session `id` and the files it holds; false when there is none
// such that no running copy holds.
bool removesession(const std::string& id);

// A kept session taken by this run: its lock held, so that no other copy
// takes it meanwhile, until it is removed or let go.
class TakenSession {
 public:
  TakenSession() = default;
  ~TakenSession();
  TakenSession(const TakenSession&) = delete;
  TakenSession& operator=(const TakenSession&) = delete;

  // Takes the newest session with a readable record and no holder; false
  // when there is none.
  bool takenewest();
  // Takes the session `id`; false when it is no session or is held.
  bool take(const std::string& id);
  const SessionRecord& record() const { return record_; }
  // The directory that holds the file `name` of the session: its own
  // directory when the file was moved there, else the one its run was in;
  // -1 when neither does.
  int holder(const char* name) const;
  // The store of `size` bytes in the swap file `name`, taken over by this
  // run (see DiskBuffer::takefile); null when it cannot be had.
  DiskBuffer* takestore(const char* name, uint32_t size) const;
  // Removes what is left of the session: the files of its record still
  // there, the record, the lock and its directory.
  void remove();

 private:
  void release();

  int state_ = -1;
  int dir_ = -1;
  int from_ = -1;
  int lock_ = -1;
  std::string id_;
  SessionRecord record_;
};
