#include "support/lock_holder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace bravano {
namespace {

constexpr mode_t kFileMode = 0666;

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
    ::close(ready[0]);
    ::close(letGo[1]);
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
}

LockHolder::~LockHolder() {
  release();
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
