#include "support/lock_holder.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace bravano {
namespace {

constexpr mode_t kFileMode = 0666;
constexpr unsigned kLastDescriptor = ~0U;
constexpr auto kLocksLook = std::chrono::milliseconds(2);

// Closes every descriptor above standard error but the two: the child of a fork keeps
// none of the test's, such as another holder's word to let go.
void closeAllBut(int one, int other) {
  const auto low = static_cast<unsigned>(std::min(one, other));
  const auto high = static_cast<unsigned>(std::max(one, other));
  for (const auto& [first, last] :
       {std::pair{3U, low - 1}, {low + 1, high - 1}, {high + 1, kLastDescriptor}}) {
    if (first <= last) ::close_range(first, last, 0);
  }
}

// Whether /proc/locks has a waiter ("->") for a lock on the inode. Its lines read
// "1: -> FLOCK  ADVISORY  WRITE 4321 00:2b:56789 0 EOF"; the inode ends the device field.
bool someoneWaitsOn(ino_t inode) {
  std::ifstream locks("/proc/locks");
  const std::string device = ":" + std::to_string(inode) + " ";
  for (std::string line; std::getline(locks, line);) {
    if (line.find("->") != std::string::npos && line.find(device) != std::string::npos) {
      return true;
    }
  }
  return false;
}

}  // namespace

LockHolder::LockHolder(const std::string& path) {
  int ready[2];
  int letGo[2];
  if (::pipe2(ready, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  if (::pipe2(letGo, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    // Only what is safe after a fork: open, lock, say so, wait for the word to let go.
    closeAllBut(ready[1], letGo[0]);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT, kFileMode);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
    const char byte = 1;
    if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
    char unused;
    while (::read(letGo[0], &unused, 1) < 0 && errno == EINTR) {
    }
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(letGo[0]);
  releaseWrite_ = letGo[1];
  char byte = 0;
  ssize_t n;
  while ((n = ::read(ready[0], &byte, 1)) < 0 && errno == EINTR) {
  }
  ::close(ready[0]);
  if (n != 1) {
    release();
    throw std::runtime_error("the lock holder could not take the lock");
  }
  struct stat file {};
  if (::stat(path.c_str(), &file) == 0) inode_ = file.st_ino;
}

LockHolder::~LockHolder() {
  release();
}

bool LockHolder::waitForAWaiter(std::chrono::milliseconds limit) const {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!someoneWaitsOn(inode_)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(kLocksLook);
  }
  return true;
}

void LockHolder::release() {
  if (pid_ < 0) return;
  ::close(releaseWrite_);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

}  // namespace bravano
