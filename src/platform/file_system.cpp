#include "platform/file_system.h"

#include <algorithm>
#include <cctype>

#include "pctext/control_bytes.h"
#include "platform/run_time_error.h"

namespace bravano {
namespace {

// Fills the buffer from offset on as far as the file goes; how many bytes that was.
size_t readFully(FileHandle& handle, char* buffer, size_t size, long offset) {
  size_t done = 0;
  while (done < size) {
    const size_t n = handle.readAt(buffer + done, size - done, offset + static_cast<long>(done));
    if (n == 0) break;
    done += n;
  }
  return done;
}

}  // namespace

std::string RecordFile::readRecords(long firstRecord, long count) {
  std::string bytes(static_cast<size_t>(count) * static_cast<size_t>(recordLength_), '\0');
  readRecords(firstRecord, count, bytes.data());
  return bytes;
}

void RecordFile::readRecords(long firstRecord, long count, char* buffer) {
  const size_t size = static_cast<size_t>(count) * static_cast<size_t>(recordLength_);
  const size_t done = readFully(*handle_, buffer, size, (firstRecord - 1) * recordLength_);
  std::fill(buffer + done, buffer + size, '\0');
}

void RecordFile::write(long recordNumber, std::string_view data) {
  std::string bytes(data.substr(0, static_cast<size_t>(recordLength_)));
  bytes.resize(static_cast<size_t>(recordLength_), '\0');
  const long offset = (recordNumber - 1) * recordLength_;
  // What a failure part way through has to put back.
  const long oldSize = handle_->size();
  std::string oldBytes;
  if (offset < oldSize) {
    oldBytes.resize(static_cast<size_t>(std::min<long>(recordLength_, oldSize - offset)));
    oldBytes.resize(readFully(*handle_, oldBytes.data(), oldBytes.size(), offset));
  }
  size_t done = 0;
  try {
    while (done < bytes.size()) {
      const size_t n =
          handle_->writeAt(std::string_view(bytes).substr(done), offset + static_cast<long>(done));
      // A write that takes nothing and reports nothing would be tried for ever.
      if (n == 0) throw RunTimeError(ErrorNumber::DiskFull, "a write took no bytes");
      done += n;
    }
  } catch (const RunTimeError&) {
    if (done > 0) putBack(offset, oldBytes, oldSize);
    throw;
  }
}

// After a write that failed part way: the old bytes again, and the old end of the file.
// The first failure is the one reported; a failure here changes nothing of that.
void RecordFile::putBack(long offset, const std::string& oldBytes, long oldSize) {
  try {
    size_t done = 0;
    while (done < oldBytes.size()) {
      const size_t n = handle_->writeAt(std::string_view(oldBytes).substr(done),
                                        offset + static_cast<long>(done));
      if (n == 0) return;
      done += n;
    }
    if (handle_->size() > oldSize) handle_->truncate(oldSize);
  } catch (const RunTimeError&) {
  }
}

std::vector<std::string> FileSystem::readLines(const std::string& path) {
  return splitLines(readAll(path));
}

std::unique_ptr<RecordFile> FileSystem::openRecords(const std::string& path, int recordLength,
                                                    RecordAccess access) {
  return std::make_unique<RecordFile>(openFile(path, access), recordLength);
}

std::vector<std::string> splitLines(std::string_view content) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < content.size()) {
    const size_t end = content.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(content.substr(start));
      break;
    }
    lines.emplace_back(content.substr(start, end - start));
    start = end + 1;
    if (content[end] == kEnter && start < content.size() && content[start] == kLineFeed) ++start;
  }
  return lines;
}

std::string upperCaseFileName(const std::string& path) {
  std::string result = path;
  const size_t slash = result.rfind('/');
  for (size_t i = slash == std::string::npos ? 0 : slash + 1; i < result.size(); ++i) {
    result[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(result[i])));
  }
  return result;
}

}  // namespace bravano
