#pragma once
// Another file system seen from one folder: a relative path is taken inside that folder, so
// that what the door reads from its current folder a tool can read from any door's folder.

#include <string>

#include "platform/file_system.h"

namespace bravano {

class FolderFileSystem : public FileSystem {
 public:
  // `folder` should be a path from the root: the paths that find() gives back are then
  // taken as they are.
  FolderFileSystem(FileSystem& files, std::string folder)
      : files_(files), folder_(std::move(folder)) {}

  std::optional<std::string> find(const std::string& path) override {
    return files_.find(inside(path));
  }
  std::unique_ptr<TextSource> openText(const std::string& path) override {
    return files_.openText(inside(path));
  }
  std::unique_ptr<FileHandle> openFile(const std::string& path, RecordAccess access) override {
    return files_.openFile(inside(path), access);
  }
  void append(const std::string& path, std::string_view bytes) override {
    files_.append(inside(path), bytes);
  }

 private:
  std::string inside(const std::string& path) const {
    return !path.empty() && path.front() == '/' ? path : folder_ + "/" + path;
  }

  FileSystem& files_;
  std::string folder_;
};

}  // namespace bravano
