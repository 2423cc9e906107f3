#include "platform/replaced_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/run_time_error.h"

namespace bravano {
namespace {

constexpr mode_t kNewFileMode = 0666;

// The file a path names: a link's target, so that the link stays a link.
std::string followedPath(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) throwFromErrno("follow " + path);
  return resolved;
}

mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return kNewFileMode & ~mask;
}

// Removes the temporary file on the way out unless it has been renamed into place.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& target) {
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    path_ = folder + "." + name + ".XXXXXX";
    fd_ = ::mkstemp(path_.data());
    if (fd_ < 0) throwFromErrno("create a file beside " + target);
  }
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!placed_) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  void close(const std::string& target) {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throwFromErrno("write " + target);
  }
  void placed() { placed_ = true; }

 private:
  std::string path_;
  int fd_ = -1;
  bool placed_ = false;
};

}  // namespace

void replaceFileWhole(const std::string& path, std::string_view content) {
  const std::string target = followedPath(path);
  struct stat info {};
  const mode_t mode = ::stat(target.c_str(), &info) == 0 ? (info.st_mode & ~S_IFMT) : newFileMode();
  TemporaryFile temporary(target);
  size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = ::write(temporary.fd(), content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing and reports nothing would be tried for ever.
      if (n == 0) errno = ENOSPC;
      throwFromErrno("write " + target);
    }
    done += static_cast<size_t>(n);
  }
  if (::fchmod(temporary.fd(), mode) != 0) throwFromErrno("write " + target);
  for (;;) {
    // A file that cannot be synced (some special file systems) has nothing to put on a disk.
    if (::fsync(temporary.fd()) == 0 || errno == EINVAL) break;
    if (errno != EINTR) throwFromErrno("write " + target);
  }
  temporary.close(target);
  if (::rename(temporary.path().c_str(), target.c_str()) != 0) throwFromErrno("replace " + target);
  temporary.placed();
}

}  // namespace bravano
