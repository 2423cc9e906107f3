#include "platform/fakes/memory_file_system.h"

#include <strings.h>

#include <algorithm>
#include <cerrno>

#include "platform/run_time_error.h"

namespace bravano {
namespace {

std::string folderPart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

class MemoryFileHandle : public FileHandle {
 public:
  MemoryFileHandle(std::string& content, RecordAccess access)
      : content_(content), access_(access) {}

  size_t readAt(char* buffer, size_t size, long offset) override {
    const auto at = static_cast<size_t>(offset);
    if (at >= content_.size()) return 0;
    const size_t n = std::min(size, content_.size() - at);
    content_.copy(buffer, n, at);
    return n;
  }
  size_t writeAt(std::string_view bytes, long offset) override {
    if (access_ == RecordAccess::ReadOnly) {
      throw RunTimeError(errorNumberFromErrno(EBADF), systemReason(EBADF));
    }
    const auto at = static_cast<size_t>(offset);
    if (content_.size() < at + bytes.size()) content_.resize(at + bytes.size(), '\0');
    content_.replace(at, bytes.size(), bytes);
    return bytes.size();
  }
  long size() override { return static_cast<long>(content_.size()); }
  void truncate(long size) override { content_.resize(static_cast<size_t>(size), '\0'); }
  void lock(const LockWait&) override {}
  void unlock() override {}
  void sync() override {}

 private:
  std::string& content_;
  RecordAccess access_;
};

// A text file as it stood when it was opened; its bytes are all there at once.
class MemoryTextSource : public TextSource {
 public:
  MemoryTextSource(std::string content, FileFaults& faults, std::string path)
      : content_(std::move(content)), faults_(faults), path_(std::move(path)) {}

  size_t read(char* buffer, size_t size, SteadyTime) override {
    faults_.before(FileOperation::Read, path_);
    const size_t n = content_.copy(buffer, size, at_);
    at_ += n;
    return n;
  }

 private:
  std::string content_;
  FileFaults& faults_;
  std::string path_;
  size_t at_ = 0;
};

}  // namespace

bool MemoryFileSystem::folderExists(const std::string& path) const {
  // Neither the folder nor any folder above it may be missing.
  for (size_t slash = path.find('/'); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    if (missingFolders.count(path.substr(0, slash))) return false;
  }
  return true;
}

std::optional<std::string> MemoryFileSystem::find(const std::string& path) {
  if (files.count(path)) return path;
  const std::string folder = folderPart(path);
  for (const auto& [name, content] : files) {
    if (folderPart(name) == folder && ::strcasecmp(name.c_str(), path.c_str()) == 0) return name;
  }
  return std::nullopt;
}

std::string MemoryFileSystem::pathToCreate(const std::string& path) {
  if (const auto found = find(path)) return *found;
  if (!folderExists(path)) {
    throw RunTimeError(ErrorNumber::PathNotFound, path, systemReason(ENOENT));
  }
  return upperCaseFileName(path);
}

std::unique_ptr<TextSource> MemoryFileSystem::openText(const std::string& path) {
  faults.before(FileOperation::Open, path);
  const auto found = find(path);
  if (!found) {
    if (!folderExists(path)) {
      throw RunTimeError(ErrorNumber::PathNotFound, path, systemReason(ENOENT));
    }
    throw RunTimeError(ErrorNumber::FileNotFound, path, systemReason(ENOENT));
  }
  return std::make_unique<MemoryTextSource>(files[*found], faults, *found);
}

std::unique_ptr<FileHandle> MemoryFileSystem::openFile(const std::string& path,
                                                       RecordAccess access) {
  faults.before(FileOperation::Open, path);
  const std::string target = pathToCreate(path);
  return std::make_unique<FaultyHandle>(std::make_unique<MemoryFileHandle>(files[target], access),
                                        faults, target);
}

void MemoryFileSystem::append(const std::string& path, std::string_view bytes) {
  faults.before(FileOperation::Open, path);
  std::string& content = files[pathToCreate(path)];
  faults.before(FileOperation::Write, path);
  const size_t n = faults.writable(bytes.size());
  content.append(bytes.substr(0, n));
  if (n < bytes.size()) faults.failCutAppend(path);
}

}  // namespace bravano
