#pragma once
// An in-memory file system for tests and the soak: files are byte strings by path.

#include <map>

#include "platform/file_system.h"

namespace bravano {

class MemoryFileSystem : public FileSystem {
 public:
  std::map<std::string, std::string> files;

  std::optional<std::string> find(const std::string& path) override;
  std::vector<std::string> readLines(const std::string& path) override;
  std::unique_ptr<RecordFile> openRecords(const std::string& path, int recordLength) override;
  void append(const std::string& path, std::string_view bytes) override;
  std::string readAll(const std::string& path) override;
};

}  // namespace bravano
