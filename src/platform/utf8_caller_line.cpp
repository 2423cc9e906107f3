#include "platform/utf8_caller_line.h"

#include <utility>

#include "pctext/control_bytes.h"
#include "pctext/cp437.h"

namespace bravano {
namespace {

constexpr unsigned char kControlSequenceStart = '[';
constexpr unsigned char kFirstAscii = 0x20;  // ESC followed by 0x20..0x7E: one sequence
constexpr unsigned char kLastAscii = 0x7E;
constexpr unsigned char kLastParameter = 0x3F;  // 0x20..0x3F: parameters and intermediates
constexpr unsigned char kFirstFinal = 0x40;     // 0x40..0x7E: the end of a sequence

// Only the PC bytes above 127 are taken: a Unicode character drawn by a control byte
// (U+266A is 13, CR) must not act as Enter, backspace and the like.
std::optional<unsigned char> pcByteOf(char32_t character) {
  const std::optional<unsigned char> byte = unicodeToCp437(character);
  if (!byte || *byte < kFirstHighByte) return std::nullopt;
  return byte;
}

}  // namespace

void PcToUtf8::translate(std::string_view pcBytes, std::string& out) {
  constexpr std::string_view kHome = "\x1b[H";
  // Bytes held after a clear that turned out not to be its home: they are taken again,
  // before the rest of the piece, as any others are.
  std::string again;
  size_t takenAgain = 0;
  size_t taken = 0;
  while (takenAgain < again.size() || taken < pcBytes.size()) {
    const char c = takenAgain < again.size() ? again[takenAgain++] : pcBytes[taken++];
    if (!homeDue_) {
      translateByte(c, out);
      continue;
    }
    held_ += c;
    if (std::string_view(held_) == kHome.substr(0, held_.size())) {
      if (held_.size() < kHome.size()) continue;
      out += held_;  // the door sends the cursor home itself
      homeDue_ = false;
      held_.clear();
      continue;
    }
    // Something else follows the clear: the home first, then that.
    out += kHome;
    homeDue_ = false;
    again = held_ + again.substr(takenAgain);
    takenAgain = 0;
    held_.clear();
  }
}

void PcToUtf8::translateByte(char c, std::string& out) {
  const auto byte = static_cast<unsigned char>(c);
  if (state_ == State::Escape) {
    if (byte == kControlSequenceStart) {
      state_ = State::ControlSequence;
      parameters_.clear();
      out += c;
      return;
    }
    state_ = State::Text;
    if (byte >= kFirstAscii && byte <= kLastAscii) {
      out += c;  // a two-byte sequence such as ESC 7
      return;
    }
  } else if (state_ == State::ControlSequence) {
    if (byte >= kFirstAscii && byte <= kLastParameter) {
      parameters_ += c;
      out += c;
      return;
    }
    state_ = State::Text;
    if (byte >= kFirstFinal && byte <= kLastAscii) {
      out += c;
      if (byte == 'J' && parameters_ == "2") homeDue_ = true;
      return;
    }
    // Anything else breaks the sequence off and is text again.
  }
  if (byte == kEscape) state_ = State::Escape;
  if (actsOnCallerTerminal(byte)) {
    out += c;
  } else {
    appendUtf8(out, cp437ToUnicode(byte));
  }
}

std::optional<unsigned char> Utf8ToPc::take(unsigned char byte) {
  constexpr unsigned char kContinuationMask = 0xC0, kContinuation = 0x80;
  if ((byte & kContinuationMask) == kContinuation) {
    if (bytesLeft_ == 0) return std::nullopt;  // a stray continuation byte
    character_ = (character_ << 6) | (byte & 0x3F);
    if (--bytesLeft_ > 0) return std::nullopt;
    if (character_ < smallest_) return std::nullopt;
    return pcByteOf(character_);
  }
  // Anything but a continuation ends a character under way, complete or not.
  bytesLeft_ = 0;
  if (byte < kFirstHighByte) return byte;
  if (byte >= 0xC2 && byte <= 0xDF) {
    character_ = byte & 0x1F;
    bytesLeft_ = 1;
    smallest_ = 0x80;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    character_ = byte & 0x0F;
    bytesLeft_ = 2;
    smallest_ = 0x800;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    character_ = byte & 0x07;
    bytesLeft_ = 3;
    smallest_ = 0x10000;
  }
  // 0xC0, 0xC1 and 0xF5..0xFF start no character at all.
  return std::nullopt;
}

void Utf8CallerLine::writeAfterHangUp(std::string_view pcBytes) {
  std::string bytes;
  out_.translate(pcBytes, bytes);
  inner_->writeAfterHangUp(bytes);
}

void Utf8CallerLine::write(std::string_view pcBytes) {
  std::string bytes;
  const PcToUtf8 before = out_;
  out_.translate(pcBytes, bytes);
  try {
    inner_->write(bytes);
  } catch (...) {
    out_ = before;  // the terminal sends the same piece again
    throw;
  }
}

bool Utf8CallerLine::charWaiting() {
  while (!decoded_ && inner_->charWaiting()) {
    if (const auto byte = inner_->readChar()) decoded_ = in_.take(*byte);
  }
  return decoded_.has_value();
}

std::optional<unsigned char> Utf8CallerLine::readChar() {
  if (!charWaiting()) return std::nullopt;
  return std::exchange(decoded_, std::nullopt);
}

}  // namespace bravano
