#include "platform/fakes/memory_file_system.h"

#include <strings.h>

#include "platform/run_time_error.h"

namespace bravano {
namespace {

std::string folderPart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

class MemoryRecordFile : public RecordFile {
 public:
  MemoryRecordFile(std::string& content, int recordLength)
      : content_(content), recordLength_(recordLength) {}

  std::string read(long recordNumber) override {
    std::string bytes(recordLength_, '\0');
    const size_t offset = static_cast<size_t>(recordNumber - 1) * recordLength_;
    if (offset < content_.size()) {
      const size_t n = std::min(bytes.size(), content_.size() - offset);
      bytes.replace(0, n, content_, offset, n);
    }
    return bytes;
  }
  void write(long recordNumber, std::string_view data) override {
    std::string bytes(data.substr(0, recordLength_));
    bytes.resize(recordLength_, '\0');
    const size_t offset = static_cast<size_t>(recordNumber - 1) * recordLength_;
    if (content_.size() < offset + bytes.size()) content_.resize(offset + bytes.size(), '\0');
    content_.replace(offset, bytes.size(), bytes);
  }
  long sizeInBytes() override { return static_cast<long>(content_.size()); }
  int recordLength() const override { return recordLength_; }
  void lock() override {}
  void unlock() override {}

 private:
  std::string& content_;
  int recordLength_;
};

}  // namespace

std::optional<std::string> MemoryFileSystem::find(const std::string& path) {
  if (files.count(path)) return path;
  const std::string folder = folderPart(path);
  for (const auto& [name, content] : files) {
    if (folderPart(name) == folder && ::strcasecmp(name.c_str(), path.c_str()) == 0) return name;
  }
  return std::nullopt;
}

std::string MemoryFileSystem::readAll(const std::string& path) {
  const auto found = find(path);
  if (!found) throw RunTimeError(ErrorNumber::FileNotFound, "file not found: " + path);
  return files[*found];
}

std::vector<std::string> MemoryFileSystem::readLines(const std::string& path) {
  return splitLines(readAll(path));
}

std::unique_ptr<RecordFile> MemoryFileSystem::openRecords(const std::string& path,
                                                          int recordLength) {
  const std::string target = find(path).value_or(upperCaseFileName(path));
  return std::make_unique<MemoryRecordFile>(files[target], recordLength);
}

void MemoryFileSystem::append(const std::string& path, std::string_view bytes) {
  const std::string target = find(path).value_or(upperCaseFileName(path));
  files[target].append(bytes);
}

}  // namespace bravano
