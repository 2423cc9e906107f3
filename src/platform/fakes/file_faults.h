#pragma once
// Failures of file operations on demand, for tests of what the door does when a disk fails
// it: the n-th open, read, write, lock or sync fails with a chosen errno, or a write is cut
// short and the write after it fails, as when a disk fills up in the middle of a write.
//
//   MemoryFileSystem files;                       // has its own FileFaults
//   files.faults.plan({.nth = 3, .error = ENOSPC});
//   files.faults.plan({.nth = 1, .kind = FileOperation::Write, .shortWrite = true});
//
// FaultyFileSystem puts the same over another file system, such as the real one.

#include <cerrno>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace bravano {

enum class FileOperation { Open, Read, Write, Lock, Sync };

const char* fileOperationName(FileOperation operation);

struct FileFault {
  // The operation that fails, counted from 1 since the plan was made: the n-th of `kind`,
  // or of any kind when there is none.
  long nth = 0;
  std::optional<FileOperation> kind{};
  int error = EIO;
  // The write that is hit writes part of its bytes, and the next write fails with `error`.
  bool shortWrite = false;
};

class FileFaults {
 public:
  struct Operation {
    FileOperation kind;
    std::string path;
  };

  // Counting starts again from here; every earlier plan is forgotten.
  void plan(const FileFault& fault);
  void clear();

  // Called before each operation: throws the RunTimeError of errno `error` when this is the
  // planned one.
  void before(FileOperation operation, const std::string& path);
  // How many bytes of a write that before() let through go to the file.
  size_t writable(size_t size);
  // An append that wrote only part of its bytes ends as one write that a disk cut short:
  // with the planned error, which the next write would have met.
  [[noreturn]] void failCutAppend(const std::string& path);

  // Every operation, in order, since the last plan or clear.
  const std::vector<Operation>& operations() const { return operations_; }
  // Whether the planned failure has happened.
  bool struck() const { return struck_; }

 private:
  [[noreturn]] void fail(const std::string& path);

  std::optional<FileFault> fault_;
  long counted_ = 0;
  bool cutThisWrite_ = false;
  bool failNextWrite_ = false;
  bool struck_ = false;
  std::vector<Operation> operations_;
};

// An open file whose operations pass through a FileFaults first.
class FaultyHandle : public FileHandle {
 public:
  FaultyHandle(std::unique_ptr<FileHandle> inner, FileFaults& faults, std::string path)
      : inner_(std::move(inner)), faults_(faults), path_(std::move(path)) {}
  size_t readAt(char* buffer, size_t size, long offset) override;
  size_t writeAt(std::string_view bytes, long offset) override;
  long size() override { return inner_->size(); }
  void truncate(long size) override { inner_->truncate(size); }
  void lock(const LockWait& wait) override;
  void unlock() override { inner_->unlock(); }
  void sync() override;

 private:
  std::unique_ptr<FileHandle> inner_;
  FileFaults& faults_;
  std::string path_;
};

// Another file system (the real one, say) with failures on demand.
class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

  FileFaults faults;

  std::optional<std::string> find(const std::string& path) override { return inner_.find(path); }
  std::unique_ptr<TextSource> openText(const std::string& path) override;
  std::unique_ptr<FileHandle> openFile(const std::string& path, RecordAccess access) override;
  void append(const std::string& path, std::string_view bytes) override;

 private:
  FileSystem& inner_;
};

}  // namespace bravano
