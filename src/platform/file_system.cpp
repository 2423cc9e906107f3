#include "platform/file_system.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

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

// Text that is all there, read as a file would be.
class TextInMemory : public TextSource {
 public:
  explicit TextInMemory(std::string_view text) : text_(text) {}
  size_t read(char* buffer, size_t size, SteadyTime) override {
    const size_t n = text_.copy(buffer, size);
    text_.remove_prefix(n);
    return n;
  }

 private:
  std::string_view text_;
};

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
      if (n == 0) throw RunTimeError(ErrorNumber::DiskFull, path_, systemReason(ENOSPC));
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

TextReader FileSystem::readText(const std::string& path, const TextBounds& bounds) {
  return TextReader(openText(path), path, bounds);
}

std::vector<std::string> FileSystem::readLines(const std::string& path, size_t count,
                                               const TextBounds& bounds) {
  TextReader reader = readText(path, bounds);
  std::vector<std::string> lines;
  while (lines.size() < count) {
    std::optional<std::string> line = reader.nextLine();
    if (!line) {
      throw RunTimeError(
          ErrorNumber::InputPastEnd, path,
          "only " + std::to_string(lines.size()) + " of " + std::to_string(count) + " lines");
    }
    lines.push_back(std::move(*line));
  }
  return lines;
}

std::vector<std::string> FileSystem::readAllLines(const std::string& path,
                                                  const TextBounds& bounds) {
  TextReader reader = readText(path, bounds);
  std::vector<std::string> lines;
  while (std::optional<std::string> line = reader.nextLine()) lines.push_back(std::move(*line));
  return lines;
}

std::string FileSystem::readBytes(const std::string& path, size_t mostBytes) {
  const std::unique_ptr<TextSource> source = openText(path);
  constexpr size_t kBlock = 65536;
  std::string bytes;
  for (;;) {
    const size_t at = bytes.size();
    bytes.resize(at + kBlock);
    const SteadyTime deadline = std::chrono::steady_clock::now() + kTextLinePatience;
    const size_t n = source->read(bytes.data() + at, kBlock, deadline);
    bytes.resize(at + n);
    if (n == 0) return bytes;
    if (bytes.size() > mostBytes) {
      throw RunTimeError(ErrorNumber::InputPastEnd,
                         path + " is damaged: more than " + std::to_string(mostBytes) + " bytes");
    }
  }
}

std::unique_ptr<RecordFile> FileSystem::openRecords(const std::string& path, int recordLength,
                                                    RecordAccess access) {
  return std::make_unique<RecordFile>(openFile(path, access), recordLength, path);
}

std::vector<std::string> splitLines(std::string_view content) {
  TextReader reader(std::make_unique<TextInMemory>(content), "text",
                    {.longestLine = content.size()});
  std::vector<std::string> lines;
  while (std::optional<std::string> line = reader.nextLine()) lines.push_back(std::move(*line));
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
