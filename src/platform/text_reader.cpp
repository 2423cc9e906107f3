#include "platform/text_reader.h"

#include <algorithm>
#include <cstring>

#include "pctext/control_bytes.h"
#include "platform/run_time_error.h"

namespace bravano {
namespace {

// As much as one read takes: a text file the door reads whole is a few kilobytes.
constexpr size_t kReadBlock = 16384;

// Where the line from `at` ends in the block (its size when the block holds no ending): the
// first LF, or a CR before it. Each byte is looked at once or twice, so a file of hundreds
// of megabytes passes in a moment, even in an unoptimised build.
size_t lineEndIn(const std::string& block, size_t at) {
  const char* from = block.data() + at;
  const char* end = block.data() + block.size();
  const void* lineFeed = std::memchr(from, kLineFeed, static_cast<size_t>(end - from));
  if (lineFeed != nullptr) end = static_cast<const char*>(lineFeed);
  const void* enter = std::memchr(from, kEnter, static_cast<size_t>(end - from));
  if (enter != nullptr) end = static_cast<const char*>(enter);
  return static_cast<size_t>(end - block.data());
}

}  // namespace

TextReader::TextReader(std::unique_ptr<TextSource> source, std::string path,
                       const TextBounds& bounds)
    : source_(std::move(source)), path_(std::move(path)), bounds_(bounds) {}

std::optional<std::string> TextReader::nextLine() {
  std::optional<Line> line = takeLine(false);
  if (!line) return std::nullopt;
  return std::move(line->text);
}

std::optional<TextReader::Line> TextReader::nextLineOrCut() {
  return takeLine(true);
}

std::optional<TextReader::Line> TextReader::takeLine(bool cutLongLines) {
  const SteadyTime deadline = std::chrono::steady_clock::now() + bounds_.patience;
  Line line;
  bool any = false;
  for (;;) {
    if (at_ == block_.size() && !fill(deadline)) {
      if (!any) return std::nullopt;
      return line;
    }
    if (afterCr_) {
      afterCr_ = false;
      if (static_cast<unsigned char>(block_[at_]) == kLineFeed) {
        ++at_;
        ++taken_;
        continue;
      }
    }
    any = true;
    const size_t end = lineEndIn(block_, at_);
    const size_t length = end - at_;
    // The bounds are kept before the bytes are: nothing beyond them is held.
    const size_t room = bounds_.longestLine - std::min(line.text.size(), bounds_.longestLine);
    if (length > room) {
      if (!cutLongLines) {
        damaged("a line longer than " + std::to_string(bounds_.longestLine) + " bytes");
      }
      line.cut = true;
    }
    const size_t ending = end < block_.size() ? 1 : 0;
    if (taken_ + length + ending > bounds_.mostBytes) {
      damaged("more than " + std::to_string(bounds_.mostBytes) + " bytes");
    }
    line.text.append(block_, at_, std::min(length, room));
    at_ = end + ending;
    taken_ += length + ending;
    if (ending != 0) {
      afterCr_ = static_cast<unsigned char>(block_[end]) == kEnter;
      return line;
    }
  }
}

bool TextReader::fill(SteadyTime deadline) {
  if (ended_) return false;
  block_.resize(kReadBlock);
  const size_t n = source_->read(block_.data(), block_.size(), deadline);
  block_.resize(n);
  at_ = 0;
  ended_ = n == 0;
  return !ended_;
}

void TextReader::damaged(const std::string& why) const {
  throw RunTimeError(ErrorNumber::InputPastEnd, path_, why);
}

}  // namespace bravano
