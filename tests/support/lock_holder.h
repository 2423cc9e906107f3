#pragma once
// LockHolder: another process holding a file's flock, as another node of the BBS would in
// the middle of its save, or a node that has stopped while it held the lock.
//
//   LockHolder holder(folder.pathOf("BRAVANO.USR"));   // held once the constructor returns
//   ... the door waits for the lock ...
//   holder.release();                                  // or when the holder goes

#include <sys/types.h>

#include <chrono>
#include <string>

namespace bravano {

class LockHolder {
 public:
  // Forks a process that opens the file (creating it when it is missing) and holds its
  // exclusive lock until release().
  explicit LockHolder(const std::string& path);
  ~LockHolder();
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  // Lets go of the lock; the process ends.
  void release();

  // Whether another process comes to wait for the lock within the time (the kernel lists
  // a blocked flock under the lock it waits for).
  bool waitForAWaiter(std::chrono::milliseconds limit) const;

 private:
  pid_t pid_ = -1;
  int releaseWrite_ = -1;
  ino_t inode_ = 0;
};

}  // namespace bravano
