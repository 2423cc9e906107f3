#include "platform/folder_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>

#include "platform/run_time_error.h"

namespace bravano {
namespace {

constexpr mode_t kPermissionBits = 0777;
constexpr size_t kReadBlock = 65536;

// Closes a descriptor when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, reporting a failure (a write the disk refused late).
  void close(const std::string& path) {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) throwFromErrno("close " + path);
  }

 private:
  int fd_;
};

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

void writeWhole(int fd, const std::string& bytes, const std::string& path) {
  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      throwFromErrno("write " + path);
    }
    written += static_cast<size_t>(n);
  }
}

void syncFile(int fd, const std::string& path) {
  while (::fdatasync(fd) != 0) {
    if (errno == EINVAL) return;  // nothing there to put on a disk
    if (errno != EINTR) throwFromErrno("sync " + path);
  }
}

// A rename reaches the disk with its folder.
void syncFolder(const std::string& folder) {
  const Descriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

// Writes a new file that nothing else has opened, with exactly this mode.
void writeNewFile(int fd, const std::string& bytes, mode_t mode, const std::string& path) {
  if (::fchmod(fd, mode) != 0) throwFromErrno("chmod " + path);
  writeWhole(fd, bytes, path);
  syncFile(fd, path);
}

std::string temporaryNameFor(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

std::optional<FileFacts> factsOf(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    throwFromErrno("stat " + path);
  }
  return FileFacts{.regular = S_ISREG(info.st_mode),
                   .folder = S_ISDIR(info.st_mode),
                   .size = info.st_size,
                   .permissions = static_cast<mode_t>(info.st_mode & kPermissionBits),
                   .owner = info.st_uid};
}

std::vector<std::string> namesInFolder(const std::string& folder) {
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) {
    if (errno == ENOENT) throw RunTimeError(ErrorNumber::PathNotFound, "no folder " + folder);
    throwFromErrno("open folder " + folder);
  }
  std::vector<std::string> names;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (entry == nullptr) {
      if (errno != 0) throwFromErrno("read folder " + folder);
      break;
    }
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

BoundedRead readBounded(const std::string& path, size_t limit) {
  // What is no plain file is never opened: opening a socket or the node of a device without
  // its driver fails, and opening a device may act on it. The path can change between the
  // look and the open, so the open follows no link, waits for no writer of a pipe and takes
  // no terminal, and a failure of those kinds still means no plain file.
  const auto facts = factsOf(path);
  if (!facts) return {BoundedRead::Outcome::Missing, {}};
  if (!facts->regular) return {BoundedRead::Outcome::NotRegular, {}};
  const Descriptor fd(
      ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) return {BoundedRead::Outcome::Missing, {}};
    if (errno == ELOOP || errno == ENXIO || errno == ENODEV) {
      return {BoundedRead::Outcome::NotRegular, {}};
    }
    throwFromErrno("open " + path);
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) throwFromErrno("stat " + path);
  if (!S_ISREG(info.st_mode)) return {BoundedRead::Outcome::NotRegular, {}};
  if (static_cast<unsigned long long>(info.st_size) > limit) {
    return {BoundedRead::Outcome::TooLarge, {}};
  }
  // The file may grow while it is read: no more than one byte past the limit is taken.
  std::string bytes;
  std::string block(kReadBlock, '\0');
  while (bytes.size() <= limit) {
    const size_t want = std::min(block.size(), limit + 1 - bytes.size());
    const ssize_t n = ::read(fd.get(), block.data(), want);
    if (n < 0) {
      if (errno == EINTR) continue;
      throwFromErrno("read " + path);
    }
    if (n == 0) break;
    bytes.append(block.data(), static_cast<size_t>(n));
  }
  if (bytes.size() > limit) return {BoundedRead::Outcome::TooLarge, {}};
  return {BoundedRead::Outcome::Read, std::move(bytes)};
}

void writeFileAtomically(const std::string& path, const std::string& bytes, mode_t mode) {
  const std::string temporary = temporaryNameFor(path);
  Descriptor fd(
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
  if (fd.get() < 0) {
    if (errno == ENOENT) throw RunTimeError(ErrorNumber::PathNotFound, "no folder for " + path);
    throwFromErrno("create " + temporary);
  }
  try {
    writeNewFile(fd.get(), bytes, mode, temporary);
    fd.close(temporary);
    if (::rename(temporary.c_str(), path.c_str()) != 0) throwFromErrno("rename to " + path);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  syncFolder(folderOf(path));
}

bool createExclusively(const std::string& path, const std::string& bytes, mode_t mode) {
  // Created with no permission at all, so that nobody can open it before its mode is set.
  Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0));
  if (fd.get() < 0) {
    if (errno == EEXIST) return false;
    if (errno == ENOENT) throw RunTimeError(ErrorNumber::PathNotFound, "no folder for " + path);
    throwFromErrno("create " + path);
  }
  try {
    writeNewFile(fd.get(), bytes, mode, path);
    fd.close(path);
  } catch (...) {
    ::unlink(path.c_str());
    throw;
  }
  syncFolder(folderOf(path));
  return true;
}

bool renameWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno == EEXIST) return false;
  if (errno != EINVAL && errno != ENOSYS) throwFromErrno("rename " + from);
  // A file system without that rename: a second name that cannot replace, then the first
  // name goes.
  if (::link(from.c_str(), to.c_str()) != 0) {
    if (errno == EEXIST) return false;
    throwFromErrno("rename " + from);
  }
  if (::unlink(from.c_str()) != 0) throwFromErrno("rename " + from);
  return true;
}

void linkOrWrite(const std::string& from, const std::string& to, const std::string& bytes) {
  ::unlink(to.c_str());
  if (::link(from.c_str(), to.c_str()) == 0) return;
  writeFileAtomically(to, bytes);
}

void removeFile(const std::string& path) {
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) throwFromErrno("remove " + path);
}

void makeFolder(const std::string& path, mode_t mode) {
  if (::mkdir(path.c_str(), mode) == 0) return;
  if (errno == EEXIST) {
    const auto facts = factsOf(path);
    if (facts && facts->folder) return;
    throw RunTimeError(ErrorNumber::PathFileAccessError, path + " is not a folder");
  }
  if (errno == ENOENT) throw RunTimeError(ErrorNumber::PathNotFound, "no folder for " + path);
  throwFromErrno("make folder " + path);
}

std::string absoluteFolder(const std::string& path) {
  const std::unique_ptr<char, void (*)(void*)> resolved(::realpath(path.c_str(), nullptr), ::free);
  if (!resolved) {
    if (errno == ENOENT || errno == ENOTDIR) {
      throw RunTimeError(ErrorNumber::PathNotFound, "no folder " + path);
    }
    throwFromErrno("find folder " + path);
  }
  const auto facts = factsOf(resolved.get());
  if (!facts || !facts->folder) {
    throw RunTimeError(ErrorNumber::PathNotFound, path + " is not a folder");
  }
  return resolved.get();
}

}  // namespace bravano
