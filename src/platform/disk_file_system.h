#pragma once
// The file system on disk. Relative paths are taken from the current folder.

#include "platform/file_system.h"

namespace bravano {

class DiskFileSystem : public FileSystem {
 public:
  std::optional<std::string> find(const std::string& path) override;
  std::vector<std::string> readLines(const std::string& path) override;
  std::unique_ptr<RecordFile> openRecords(const std::string& path, int recordLength) override;
  void append(const std::string& path, std::string_view bytes) override;
  std::string readAll(const std::string& path) override;
};

}  // namespace bravano
