#pragma once
// The files the door reads and writes, all in the current folder unless a path says
// otherwise. Names are looked up without regard to case, as on the original system; a
// file that has to be created gets its name in upper case. Failures are thrown as
// RunTimeError with the run-time error number (53 file not found, 61 disk full, 62 a text
// file past its bounds, 76 a folder that is not there, ...).

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_reader.h"

namespace bravano {

// How long a lock waits for another process (another node of the BBS) to let go of it.
// Every hold of a lock is a few record reads and writes long, so a lock still held after
// this is held by a program that has stopped.
constexpr std::chrono::milliseconds kLockPatience{5000};

// How a wait for a record file's lock ends besides taking it: after `patience`, with
// error 70 (the error of a locked file); at once on a hang-up or termination signal; or
// when `watch`, called every few milliseconds while the wait goes on, throws (the caller
// has hung up).
struct LockWait {
  std::chrono::milliseconds patience = kLockPatience;
  std::function<void()> watch{};
};

// How a record file is opened. A file the door only reads (a BBS's drop file, which may
// belong to another user) is opened for reading alone. Either way a missing file is
// created empty.
enum class RecordAccess { ReadWrite, ReadOnly };

// One open file as the system calls see it. Every call may throw RunTimeError.
class FileHandle {
 public:
  virtual ~FileHandle() = default;
  // Up to size bytes from offset; fewer only where the file ends.
  virtual size_t readAt(char* buffer, size_t size, long offset) = 0;
  // Writes the bytes at offset, or only the first ones of them (a disk that has just
  // filled up); how many it wrote.
  virtual size_t writeAt(std::string_view bytes, long offset) = 0;
  virtual long size() = 0;
  // Cuts the file to this size.
  virtual void truncate(long size) = 0;
  // The exclusive lock on the whole file, waiting for another holder as `wait` says.
  virtual void lock(const LockWait& wait) = 0;
  virtual void unlock() = 0;
  // Puts what was written on the disk itself, so that a power failure cannot lose it.
  virtual void sync() = 0;
};

// A file of fixed-length records, numbered from 1.
class RecordFile {
 public:
  // path is the file's name as the door asked for it, which its errors name.
  RecordFile(std::unique_ptr<FileHandle> handle, int recordLength, std::string path = {})
      : handle_(std::move(handle)), recordLength_(recordLength), path_(std::move(path)) {}

  // recordLength bytes; the part beyond the end of the file reads as zero bytes.
  std::string read(long recordNumber) { return readRecords(recordNumber, 1); }
  // count records from firstRecord on, with as few reads as the system allows; the part
  // beyond the end of the file reads as zero bytes.
  std::string readRecords(long firstRecord, long count);
  // The same into buffer, which holds count * recordLength bytes: a scan of the whole file
  // reads it block after block into the same room.
  void readRecords(long firstRecord, long count, char* buffer);
  // Writes exactly recordLength bytes (shorter data is padded with zero bytes). When the
  // write fails part way, the record's old bytes are put back: the file holds the old
  // record or the new one, never a mix.
  void write(long recordNumber, std::string_view data);
  long sizeInBytes() { return handle_->size(); }
  // Whole records in the file; a trailing partial record is not counted.
  long recordCount() { return sizeInBytes() / recordLength_; }
  int recordLength() const { return recordLength_; }
  // An exclusive lock on the whole file, held until unlock or close, for several nodes
  // that share one folder.
  void lock(const LockWait& wait = {}) { handle_->lock(wait); }
  void unlock() { handle_->unlock(); }
  void sync() { handle_->sync(); }

 private:
  void putBack(long offset, const std::string& oldBytes, long oldSize);

  std::unique_ptr<FileHandle> handle_;
  int recordLength_;
  std::string path_;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // The path under which the file exists: the path itself, else the one file in its
  // folder whose name matches without regard to case. Nothing when there is none.
  virtual std::optional<std::string> find(const std::string& path) = 0;
  // Opens a text file to be read from its start. Missing file: error 53 (76 when its
  // folder is missing). Opening never waits, not even for a pipe that nobody writes yet.
  virtual std::unique_ptr<TextSource> openText(const std::string& path) = 0;
  // Opens a file for records, creating it empty when it is missing.
  virtual std::unique_ptr<FileHandle> openFile(const std::string& path, RecordAccess access) = 0;
  // Appends the bytes to a file, creating it when it is missing, in one write: lines that
  // several nodes append at the same moment never mix. A disk that takes only part of
  // them is error 61. It never waits: a named pipe that nobody reads is error 68.
  virtual void append(const std::string& path, std::string_view bytes) = 0;

  // A text file to be read a line at a time within the bounds. Missing file: as openText.
  TextReader readText(const std::string& path, const TextBounds& bounds);
  // The first count lines of a text file; a file that ends before them is error 62.
  std::vector<std::string> readLines(const std::string& path, size_t count,
                                     const TextBounds& bounds);
  // Every line of a text file, which bounds.mostBytes keeps small.
  std::vector<std::string> readAllLines(const std::string& path, const TextBounds& bounds);
  // The whole file as its bytes (to compare or copy it, not to read its lines); a file of
  // more than mostBytes is error 62.
  std::string readBytes(const std::string& path, size_t mostBytes);
  // Opens a record file, creating it empty when it is missing.
  std::unique_ptr<RecordFile> openRecords(const std::string& path, int recordLength,
                                          RecordAccess access = RecordAccess::ReadWrite);
  bool exists(const std::string& path) { return find(path).has_value(); }
};

// Splits text into lines by the rule of TextReader: a line ends at CR LF, at LF or at a CR
// alone, the last line may lack its ending, lines are not trimmed.
std::vector<std::string> splitLines(std::string_view content);

// The path with its file name upper-cased (the folder part is kept).
std::string upperCaseFileName(const std::string& path);

}  // namespace bravano
