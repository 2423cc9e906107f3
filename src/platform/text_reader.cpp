#include "platform/text_reader.h"

#include <algorithm>

#include "pctext/control_bytes.h"
#include "platform/run_time_error.h"

namespace bravano {
namespace {

// As much as one read takes: a text file the door reads whole is a few kilobytes.
constexpr size_t kReadBlock = 16384;

}  // namespace

TextReader::TextReader(std::unique_ptr<TextSource> source, std::string path,
                       const TextBounds& bounds)
    : source_(std::move(source)), path_(std::move(path)), bounds_(bounds) {}

std::optional<std::string> TextReader::nextLine() {
  const SteadyTime deadline = std::chrono::steady_clock::now() + bounds_.patience;
  std::string line;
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
    const size_t end = std::min(block_.find_first_of("\r\n", at_), block_.size());
    const size_t length = end - at_;
    // The bounds are kept before the bytes are: nothing beyond them is held.
    if (line.size() + length > bounds_.longestLine) {
      damaged("a line longer than " + std::to_string(bounds_.longestLine) + " bytes");
    }
    const size_t ending = end < block_.size() ? 1 : 0;
    if (taken_ + length + ending > bounds_.mostBytes) {
      damaged("more than " + std::to_string(bounds_.mostBytes) + " bytes");
    }
    line.append(block_, at_, length);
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
