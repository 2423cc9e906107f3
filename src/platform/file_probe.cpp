#include "platform/file_probe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bravano {
namespace {

std::string reason(int error) {
  return std::strerror(error);
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Opens with the flags and closes again; the reason when it cannot.
std::optional<std::string> whyNotOpened(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return reason(errno);
  ::close(fd);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> whyNotReadable(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return reason(errno);
  if (S_ISDIR(info.st_mode)) return reason(EISDIR);
  return whyNotOpened(path, O_RDONLY);
}

std::optional<std::string> whyNotWritable(const std::string& path, WriteKind kind) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return reason(EISDIR);
    return whyNotOpened(path, kind == WriteKind::Records ? O_RDWR : O_WRONLY | O_APPEND);
  }
  if (errno != ENOENT) return reason(errno);
  // Not there: the door creates it, which takes the right to write in its folder.
  const std::string folder = folderOf(path);
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    return reason(errno) + " (the file is not there, and cannot be created in " + folder + ")";
  }
  return std::nullopt;
}

std::optional<std::string> whyNotSerialLine(const std::string& devicePath) {
  const int fd = ::open(devicePath.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return reason(errno);
  termios settings{};
  const bool serial = ::tcgetattr(fd, &settings) == 0;
  const int error = errno;
  ::close(fd);
  if (!serial) return reason(error) + " (no serial line)";
  return std::nullopt;
}

}  // namespace bravano
