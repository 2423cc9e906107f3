#pragma once
// An in-memory file system for tests and the soak: files are byte strings by path. Every
// folder is there but those named missing. Its faults fail chosen operations on demand.

#include <map>
#include <set>

#include "platform/fakes/file_faults.h"
#include "platform/file_system.h"

namespace bravano {

class MemoryFileSystem : public FileSystem {
 public:
  std::map<std::string, std::string> files;
  // Folders that are not there, as "path/to/folder" (no slash at the end).
  std::set<std::string> missingFolders;
  FileFaults faults;

  std::optional<std::string> find(const std::string& path) override;
  std::unique_ptr<TextSource> openText(const std::string& path) override;
  std::unique_ptr<FileHandle> openFile(const std::string& path, RecordAccess access) override;
  void append(const std::string& path, std::string_view bytes) override;

 private:
  bool folderExists(const std::string& path) const;
  // The file's existing path, or the upper-case one it is created under.
  std::string pathToCreate(const std::string& path);
};

}  // namespace bravano
