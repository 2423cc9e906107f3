#pragma once
// The file system on disk. Relative paths are taken from the current folder.

#include "platform/file_system.h"

namespace bravano {

class DiskFileSystem : public FileSystem {
 public:
  std::optional<std::string> find(const std::string& path) override;
  std::unique_ptr<TextSource> openText(const std::string& path) override;
  std::unique_ptr<FileHandle> openFile(const std::string& path, RecordAccess access) override;
  void append(const std::string& path, std::string_view bytes) override;
};

}  // namespace bravano
