#pragma once
// The files the door reads and writes, all in the current folder unless a path says
// otherwise. Names are looked up without regard to case, as on the original system; a
// file that has to be created gets its name in upper case. Failures are thrown as
// RunTimeError with the run-time error number (53 file not found, 61 disk full, ...).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bravano {

// A file of fixed-length records, numbered from 1.
class RecordFile {
 public:
  virtual ~RecordFile() = default;
  // recordLength bytes; the part beyond the end of the file reads as zero bytes.
  virtual std::string read(long recordNumber) = 0;
  // Writes exactly recordLength bytes (shorter data is padded with zero bytes).
  virtual void write(long recordNumber, std::string_view bytes) = 0;
  virtual long sizeInBytes() = 0;
  // Whole records in the file; a trailing partial record is not counted.
  long recordCount() { return sizeInBytes() / recordLength(); }
  virtual int recordLength() const = 0;
  // An exclusive lock on the whole file, held until unlock or close, for several nodes
  // that share one folder.
  virtual void lock() = 0;
  virtual void unlock() = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // The path under which the file exists: the path itself, else the one file in its
  // folder whose name matches without regard to case. Nothing when there is none.
  virtual std::optional<std::string> find(const std::string& path) = 0;
  // The lines of a text file: a line ends at CR LF (LF alone is tolerated), the last
  // line may lack its ending, lines are not trimmed. Missing file: error 53.
  virtual std::vector<std::string> readLines(const std::string& path) = 0;
  // Opens a record file for reading and writing, creating it empty when it is missing.
  virtual std::unique_ptr<RecordFile> openRecords(const std::string& path, int recordLength) = 0;
  // Appends bytes to a file, creating it when it is missing.
  virtual void append(const std::string& path, std::string_view bytes) = 0;
  // The whole content of a file (for tests and tools). Missing file: error 53.
  virtual std::string readAll(const std::string& path) = 0;
  virtual bool exists(const std::string& path) { return find(path).has_value(); }
};

// Splits file content into lines by the rule of readLines.
std::vector<std::string> splitLines(std::string_view content);

// The path with its file name upper-cased (the folder part is kept).
std::string upperCaseFileName(const std::string& path);

}  // namespace bravano
