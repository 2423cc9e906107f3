#include "platform/fakes/file_faults.h"

#include <algorithm>

#include "platform/run_time_error.h"

namespace bravano {

const char* fileOperationName(FileOperation operation) {
  switch (operation) {
    case FileOperation::Open:
      return "open";
    case FileOperation::Read:
      return "read";
    case FileOperation::Write:
      return "write";
    case FileOperation::Lock:
      return "lock";
    case FileOperation::Sync:
      return "sync";
  }
  return "?";
}

void FileFaults::plan(const FileFault& fault) {
  clear();
  fault_ = fault;
}

void FileFaults::clear() {
  fault_.reset();
  counted_ = 0;
  cutThisWrite_ = false;
  failNextWrite_ = false;
  struck_ = false;
  operations_.clear();
}

void FileFaults::fail(const std::string& path) {
  struck_ = true;
  throw RunTimeError(errorNumberFromErrno(fault_->error), path, systemReason(fault_->error));
}

void FileFaults::before(FileOperation operation, const std::string& path) {
  operations_.push_back({operation, path});
  if (!fault_) return;
  if (operation == FileOperation::Write && failNextWrite_) {
    failNextWrite_ = false;
    fail(path);
  }
  if (fault_->kind && *fault_->kind != operation) return;
  if (++counted_ != fault_->nth) return;
  if (fault_->shortWrite && operation == FileOperation::Write) {
    cutThisWrite_ = true;
    return;
  }
  fail(path);
}

size_t FileFaults::writable(size_t size) {
  if (!cutThisWrite_) return size;
  cutThisWrite_ = false;
  if (size < 2) {
    // Nothing shorter than one byte can be written: the write fails instead.
    failNextWrite_ = false;
    fail("");
  }
  struck_ = true;
  failNextWrite_ = true;
  return size / 2;
}

void FileFaults::failCutAppend(const std::string& path) {
  before(FileOperation::Write, path);
  throw RunTimeError(ErrorNumber::DiskFull, path, systemReason(ENOSPC));
}

size_t FaultyHandle::readAt(char* buffer, size_t size, long offset) {
  faults_.before(FileOperation::Read, path_);
  return inner_->readAt(buffer, size, offset);
}

size_t FaultyHandle::writeAt(std::string_view bytes, long offset) {
  faults_.before(FileOperation::Write, path_);
  return inner_->writeAt(bytes.substr(0, faults_.writable(bytes.size())), offset);
}

void FaultyHandle::lock(const LockWait& wait) {
  faults_.before(FileOperation::Lock, path_);
  inner_->lock(wait);
}

void FaultyHandle::sync() {
  faults_.before(FileOperation::Sync, path_);
  inner_->sync();
}

namespace {

// A text file whose reads pass through a FileFaults first.
class FaultyTextSource : public TextSource {
 public:
  FaultyTextSource(std::unique_ptr<TextSource> inner, FileFaults& faults, std::string path)
      : inner_(std::move(inner)), faults_(faults), path_(std::move(path)) {}
  size_t read(char* buffer, size_t size, SteadyTime deadline) override {
    faults_.before(FileOperation::Read, path_);
    return inner_->read(buffer, size, deadline);
  }

 private:
  std::unique_ptr<TextSource> inner_;
  FileFaults& faults_;
  std::string path_;
};

}  // namespace

std::unique_ptr<TextSource> FaultyFileSystem::openText(const std::string& path) {
  faults.before(FileOperation::Open, path);
  return std::make_unique<FaultyTextSource>(inner_.openText(path), faults, path);
}

std::unique_ptr<FileHandle> FaultyFileSystem::openFile(const std::string& path,
                                                       RecordAccess access) {
  faults.before(FileOperation::Open, path);
  return std::make_unique<FaultyHandle>(inner_.openFile(path, access), faults, path);
}

void FaultyFileSystem::append(const std::string& path, std::string_view bytes) {
  faults.before(FileOperation::Open, path);
  faults.before(FileOperation::Write, path);
  const size_t n = faults.writable(bytes.size());
  inner_.append(path, bytes.substr(0, n));
  if (n < bytes.size()) faults.failCutAppend(path);
}

}  // namespace bravano
