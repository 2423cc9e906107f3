#include "platform/disk_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/run_time_error.h"

namespace bravano {
namespace {

class DiskRecordFile : public RecordFile {
 public:
  DiskRecordFile(int fd, int recordLength) : fd_(fd), recordLength_(recordLength) {}
  ~DiskRecordFile() override { ::close(fd_); }

  std::string read(long recordNumber) override {
    std::string bytes(recordLength_, '\0');
    const off_t offset = static_cast<off_t>(recordNumber - 1) * recordLength_;
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::pread(fd_, bytes.data() + done, bytes.size() - done, offset + done);
      if (n < 0) {
        if (errno == EINTR) continue;
        throwFromErrno("read");
      }
      if (n == 0) break;  // past the end: the rest stays zero bytes
      done += n;
    }
    return bytes;
  }

  void write(long recordNumber, std::string_view data) override {
    std::string bytes(data.substr(0, recordLength_));
    bytes.resize(recordLength_, '\0');
    const off_t offset = static_cast<off_t>(recordNumber - 1) * recordLength_;
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, offset + done);
      if (n < 0) {
        if (errno == EINTR) continue;
        throwFromErrno("write");
      }
      done += n;
    }
  }

  long sizeInBytes() override {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) throwFromErrno("stat");
    return static_cast<long>(info.st_size);
  }

  int recordLength() const override { return recordLength_; }

  void lock() override {
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) throwFromErrno("lock");
    }
  }
  void unlock() override { ::flock(fd_, LOCK_UN); }

 private:
  int fd_;
  int recordLength_;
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

std::string joinPath(const std::string& folder, const std::string& name, const std::string& path) {
  if (path.find('/') == std::string::npos) return name;
  return folder == "/" ? "/" + name : folder + "/" + name;
}

int openExisting(FileSystem& files, const std::string& path, int flags) {
  const auto found = files.find(path);
  if (!found) throw RunTimeError(ErrorNumber::FileNotFound, "file not found: " + path);
  const int fd = ::open(found->c_str(), flags | O_CLOEXEC);
  if (fd < 0) throwFromErrno("open " + *found);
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

std::string DiskFileSystem::readAll(const std::string& path) {
  const int fd = openExisting(*this, path, O_RDONLY);
  std::string content;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int saved = errno;
      ::close(fd);
      errno = saved;
      throwFromErrno("read " + path);
    }
    if (n == 0) break;
    content.append(buffer, n);
  }
  ::close(fd);
  return content;
}

std::vector<std::string> DiskFileSystem::readLines(const std::string& path) {
  return splitLines(readAll(path));
}

std::unique_ptr<RecordFile> DiskFileSystem::openRecords(const std::string& path, int recordLength) {
  const std::string target = find(path).value_or(upperCaseFileName(path));
  const int fd = ::open(target.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) throwFromErrno("open " + target);
  return std::make_unique<DiskRecordFile>(fd, recordLength);
}

void DiskFileSystem::append(const std::string& path, std::string_view bytes) {
  const std::string target = find(path).value_or(upperCaseFileName(path));
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) throwFromErrno("open " + target);
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int saved = errno;
      ::close(fd);
      errno = saved;
      throwFromErrno("write " + target);
    }
    done += n;
  }
  if (::close(fd) != 0) throwFromErrno("close " + target);
}

}  // namespace bravano
