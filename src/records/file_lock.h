#pragma once
// Holds a record file's exclusive lock for one scope. Several nodes of a BBS may run the
// door in the same folder at once; every read-modify-write of a shared file happens under
// this lock, and no lock is held while the door waits for the caller.

#include "platform/file_system.h"

namespace bravano {

class FileLock {
 public:
  explicit FileLock(RecordFile& file, const LockWait& wait = {}) : file_(file) { file_.lock(wait); }
  ~FileLock() { file_.unlock(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  RecordFile& file_;
};

}  // namespace bravano
