#include "platform/disk_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/clock.h"
#include "platform/run_time_error.h"
#include "platform/signals.h"

namespace bravano {
namespace {

constexpr mode_t kNewFileMode = 0666;
// How often a wait for a lock wakes to look at its deadline and its watch.
constexpr std::chrono::milliseconds kLockLookInterval{20};
constexpr long kNanosecondsPerMillisecond = 1000000;
// How often an append is tried again that a signal interrupted before it wrote a byte.
constexpr int kInterruptedWriteTries = 3;

int lockLookSignal() {
  return SIGRTMIN;
}

void onLockLook(int) {}

// A timer signal to this thread that ends a flock which blocks, so that a wait in flock
// (where the lock passes the moment its holder lets go) still wakes to look at its deadline
// and its watch. It is armed only for one flock at a time, so that it never cuts short a
// system call of anything else. Not armed when the system has no timer left.
class LockLookTimer {
 public:
  LockLookTimer() {
    static const bool handlerInstalled = [] {
      struct sigaction action {};
      action.sa_handler = onLockLook;
      sigemptyset(&action.sa_mask);
      // No SA_RESTART: the signal is there to end the flock.
      return ::sigaction(lockLookSignal(), &action, nullptr) == 0;
    }();
    if (!handlerInstalled) return;
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = lockLookSignal();
    event._sigev_un._tid = ::gettid();
    created_ = ::timer_create(CLOCK_MONOTONIC, &event, &timer_) == 0;
  }
  ~LockLookTimer() {
    if (created_) ::timer_delete(timer_);
  }
  LockLookTimer(const LockLookTimer&) = delete;
  LockLookTimer& operator=(const LockLookTimer&) = delete;

  // Rings every kLockLookInterval until disarmed; false when it cannot. Ringing once would
  // not do: a thread held up past the first ring before it reaches flock would then block
  // there for as long as the other process holds the lock.
  bool arm() { return set(kLockLookInterval.count() * kNanosecondsPerMillisecond); }
  void disarm() { set(0); }

 private:
  bool set(long nanoseconds) {
    if (!created_) return false;
    itimerspec rings{};
    rings.it_value.tv_nsec = nanoseconds;
    rings.it_interval.tv_nsec = nanoseconds;
    return ::timer_settime(timer_, 0, &rings, nullptr) == 0;
  }

  timer_t timer_{};
  bool created_ = false;
};

class DiskFileHandle : public FileHandle {
 public:
  explicit DiskFileHandle(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~DiskFileHandle() override { ::close(fd_); }
  DiskFileHandle(const DiskFileHandle&) = delete;
  DiskFileHandle& operator=(const DiskFileHandle&) = delete;

  size_t readAt(char* buffer, size_t size, long offset) override {
    for (;;) {
      const ssize_t n = ::pread(fd_, buffer, size, offset);
      if (n >= 0) return static_cast<size_t>(n);
      if (errno != EINTR) throwFromErrno(path_);
    }
  }

  size_t writeAt(std::string_view bytes, long offset) override {
    for (;;) {
      const ssize_t n = ::pwrite(fd_, bytes.data(), bytes.size(), offset);
      if (n >= 0) return static_cast<size_t>(n);
      if (errno != EINTR) throwFromErrno(path_);
    }
  }

  long size() override {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) throwFromErrno(path_);
    return static_cast<long>(info.st_size);
  }

  void truncate(long size) override {
    while (::ftruncate(fd_, size) != 0) {
      if (errno != EINTR) throwFromErrno(path_);
    }
  }

  void lock(const LockWait& wait) override {
    if (tryLock()) return;
    const SteadyTime giveUp = std::chrono::steady_clock::now() + wait.patience;
    LockLookTimer timer;
    for (;;) {
      if (wait.watch) wait.watch();
      if (hangUpSignalled()) {
        throw RunTimeError(ErrorNumber::PermissionDenied, path_,
                           "a signal ended the wait for its lock");
      }
      if (std::chrono::steady_clock::now() >= giveUp) {
        throw RunTimeError(ErrorNumber::PermissionDenied, path_, "another process holds its lock");
      }
      if (timer.arm()) {
        const int result = ::flock(fd_, LOCK_EX);
        const int error = errno;
        timer.disarm();
        if (result == 0) return;
        if (error != EINTR) {
          errno = error;
          throwFromErrno(path_);
        }
      } else {
        ::poll(nullptr, 0, static_cast<int>(kLockLookInterval.count()));
        if (tryLock()) return;
      }
    }
  }

  void unlock() override { ::flock(fd_, LOCK_UN); }

  void sync() override {
    while (::fdatasync(fd_) != 0) {
      // A file that cannot be synced (a device, some special file systems) has nothing
      // to put on a disk.
      if (errno == EINVAL) return;
      if (errno != EINTR) throwFromErrno(path_);
    }
  }

 private:
  bool tryLock() {
    for (;;) {
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
      if (errno == EWOULDBLOCK) return false;
      if (errno != EINTR) throwFromErrno(path_);
    }
  }

  int fd_;
  std::string path_;
};

// A text file on the disk, or what stands in its place: a device (/dev/null, /dev/zero) or
// a pipe, whose bytes may still be on their way.
class DiskTextSource : public TextSource {
 public:
  DiskTextSource(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~DiskTextSource() override { ::close(fd_); }
  DiskTextSource(const DiskTextSource&) = delete;
  DiskTextSource& operator=(const DiskTextSource&) = delete;

  size_t read(char* buffer, size_t size, SteadyTime deadline) override {
    for (;;) {
      waitForBytes(deadline);
      const ssize_t n = ::read(fd_, buffer, size);
      if (n >= 0) return static_cast<size_t>(n);
      if (errno == EINTR || errno == EAGAIN) continue;
      throwFromErrno(path_);
    }
  }

 private:
  // A file on a disk is ready at once. A pipe is ready when bytes have come or its writer
  // has gone; one that nobody has opened for writing yet is waited for as well, until the
  // deadline, or until a hang-up or termination signal (one that came before the wait too).
  void waitForBytes(SteadyTime deadline) {
    for (;;) {
      if (ready(std::chrono::milliseconds(0))) return;
      endWaitOnHangUp();
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) nothingCame();
      if (ready(left)) return;
    }
  }

  // Whether bytes (or the end) can be read within the time; a signal ends the look early.
  bool ready(std::chrono::milliseconds within) {
    pollfd looks[] = {{fd_, POLLIN, 0}, {signalWakeDescriptor(), POLLIN, 0}};
    const nfds_t watched = looks[1].fd >= 0 ? 2 : 1;
    const int result = ::poll(looks, watched, static_cast<int>(within.count()));
    if (result > 0 && looks[0].revents != 0) return true;
    if (result > 0) takeSignalWake();
    if (result < 0 && errno != EINTR) throwFromErrno(path_);
    return false;
  }

  void endWaitOnHangUp() const {
    if (hangUpSignalled()) {
      throw RunTimeError(ErrorNumber::InputPastEnd, path_, "a signal ended the wait for it");
    }
  }

  [[noreturn]] void nothingCame() const {
    throw RunTimeError(ErrorNumber::InputPastEnd, path_, "a line did not come whole in time");
  }

  int fd_;
  std::string path_;
};

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string joinPath(const std::string& folder, const std::string& name, const std::string& path) {
  if (path.find('/') == std::string::npos) return name;
  return folder == "/" ? "/" + name : folder + "/" + name;
}

// A folder the path leads through is not there, or is a file.
[[noreturn]] void throwNoFolder(const std::string& path) {
  struct stat info {};
  const bool somethingElse = ::stat(folderOf(path).c_str(), &info) == 0;
  throw RunTimeError(ErrorNumber::PathNotFound, path,
                     systemReason(somethingElse ? ENOTDIR : ENOENT));
}

// A file that is not there: 53, or 76 when not even its folder is.
[[noreturn]] void throwMissing(const std::string& path) {
  if (!isFolder(folderOf(path))) throwNoFolder(path);
  throw RunTimeError(ErrorNumber::FileNotFound, path, systemReason(ENOENT));
}

// An open that creates the file fails for want of a file only when its folder is missing.
int openCreating(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CREAT | O_CLOEXEC, kNewFileMode);
  if (fd < 0) {
    if (errno == ENOENT) throwNoFolder(path);
    throwFromErrno(path);
  }
  return fd;
}

}  // namespace

std::optional<std::string> DiskFileSystem::find(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) return path;
  const std::string folder = folderOf(path);
  const std::string name = nameOf(path);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return std::nullopt;
  std::optional<std::string> match;
  while (const dirent* entry = ::readdir(dir)) {
    if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
      match = joinPath(folder, entry->d_name, path);
      break;
    }
  }
  ::closedir(dir);
  return match;
}

std::unique_ptr<TextSource> DiskFileSystem::openText(const std::string& path) {
  const auto found = find(path);
  if (!found) throwMissing(path);
  // Not blocking: a named pipe would hold an open for reading until a program opened it for
  // writing. The reads wait in poll instead, within their deadline.
  const int fd = ::open(found->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throwFromErrno(*found);
  return std::make_unique<DiskTextSource>(fd, *found);
}

std::unique_ptr<FileHandle> DiskFileSystem::openFile(const std::string& path, RecordAccess access) {
  const auto found = find(path);
  const std::string target = found.value_or(upperCaseFileName(path));
  const int flags = access == RecordAccess::ReadOnly ? O_RDONLY : O_RDWR;
  int fd = -1;
  if (found && access == RecordAccess::ReadOnly) {
    // Not blocking, as a text file is opened: a drop file that is a named pipe must not hold
    // the door in the open (reading it by record then fails at once).
    fd = ::open(target.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) throwFromErrno(target);
  } else {
    fd = openCreating(target, flags);
  }
  return std::make_unique<DiskFileHandle>(fd, target);
}

void DiskFileSystem::append(const std::string& path, std::string_view bytes) {
  const std::string target = find(path).value_or(upperCaseFileName(path));
  // Not blocking: a named pipe that nobody reads fails the open instead of holding the door.
  const int fd = openCreating(target, O_WRONLY | O_APPEND | O_NONBLOCK);
  // One write, so that what several nodes append at the same moment never mixes. Only a
  // signal interrupts a write to a file, and only before it wrote anything.
  ssize_t n = -1;
  for (int attempt = 0; attempt < kInterruptedWriteTries; ++attempt) {
    n = ::write(fd, bytes.data(), bytes.size());
    if (n >= 0 || errno != EINTR) break;
  }
  // Part of the bytes, or none and no error: the disk has no room for the rest.
  const int saved = n < 0 ? errno : ENOSPC;
  const bool whole = n == static_cast<ssize_t>(bytes.size());
  if (::close(fd) != 0 && whole) throwFromErrno(target);
  if (!whole) {
    errno = saved;
    throwFromErrno(target);
  }
}

}  // namespace bravano
