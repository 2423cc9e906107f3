#include "pctext/control_sequence_filter.h"

#include <algorithm>

#include "pctext/control_bytes.h"

namespace bravano {
namespace {

// What libvterm holds of a control sequence.
constexpr int kMostParameters = 16;
constexpr int kMostIntermediates = 4;
constexpr long kLargestParameter = 9999;
constexpr long kDecimalBase = 10;

constexpr char kControlSequenceStart = '[';
// The bytes of a control sequence: parameters, then intermediates, then one final byte.
constexpr bool isParameterByte(unsigned char c) {
  return c >= 0x30 && c <= 0x3F;
}
constexpr bool isIntermediateByte(unsigned char c) {
  return c >= 0x20 && c <= 0x2F;
}
constexpr bool isFinalByte(unsigned char c) {
  return c >= 0x40 && c <= 0x7E;
}
constexpr bool isPrivateMarker(unsigned char c) {
  return c >= '<' && c <= '?';
}

// The cursor moves, the clears, the colours and the saved cursor of a DOS console driver.
constexpr std::string_view kConsoleDriverFinals = "ABCDHfJKmsu";

}  // namespace

void ControlSequenceFilter::filter(std::string_view bytes, std::string& out) {
  for (const char c : bytes) {
    switch (state_) {
      case State::Text:
        text(c, out);
        break;
      case State::Escape:
        if (c == kControlSequenceStart) {
          state_ = State::Sequence;
          kept_ = "\x1b[";
          parameter_ = 0;
          value_ = 0;
          hasDigits_ = false;
          intermediates_ = 0;
          leftOut_ = false;
          break;
        }
        state_ = State::Text;
        // An ESC that starts no control sequence: another terminal may act on the two
        // bytes; a console driver shows the byte after it as text.
        if (reach_ == Reach::AnyTerminal) out += static_cast<char>(kEscape);
        text(c, out);
        break;
      case State::Sequence:
        sequenceByte(c, out);
        break;
    }
  }
}

void ControlSequenceFilter::text(char c, std::string& out) {
  if (static_cast<unsigned char>(c) == kEscape) {
    state_ = State::Escape;
    return;
  }
  out += c;
}

void ControlSequenceFilter::sequenceByte(char c, std::string& out) {
  const auto byte = static_cast<unsigned char>(c);
  if (isParameterByte(byte) && intermediates_ == 0) {
    parameterByte(c);
  } else if (isIntermediateByte(byte)) {
    if (intermediates_ == 0) endParameter();
    if (reach_ == Reach::ConsoleDriver || ++intermediates_ > kMostIntermediates) leftOut_ = true;
    if (!leftOut_) kept_ += c;
  } else if (isFinalByte(byte)) {
    finish(c, out);
  } else {
    // Broken off: the sequence is left out and the byte is text again.
    state_ = State::Text;
    text(c, out);
  }
}

void ControlSequenceFilter::parameterByte(char c) {
  const bool atStart = kept_.size() == 2 && parameter_ == 0 && !hasDigits_;
  if (isPrivateMarker(static_cast<unsigned char>(c))) {
    // A marker such as ? of ESC[?25h stands first; a console driver knows none.
    if (!atStart || reach_ == Reach::ConsoleDriver) leftOut_ = true;
    kept_ += c;
    return;
  }
  if (c >= '0' && c <= '9') {
    hasDigits_ = true;
    value_ = std::min(value_ * kDecimalBase + (c - '0'), kLargestParameter);
    return;
  }
  // A separator: ; between parameters, : between the parts of one (not a console driver's).
  if (c == ':' && reach_ == Reach::ConsoleDriver) leftOut_ = true;
  endParameter();
  ++parameter_;
  if (parameter_ < kMostParameters) kept_ += c;
}

void ControlSequenceFilter::endParameter() {
  if (parameter_ < kMostParameters && hasDigits_) kept_ += std::to_string(value_);
  value_ = 0;
  hasDigits_ = false;
}

void ControlSequenceFilter::finish(char final, std::string& out) {
  state_ = State::Text;
  if (intermediates_ == 0) endParameter();
  if (leftOut_) return;
  if (reach_ == Reach::ConsoleDriver && kConsoleDriverFinals.find(final) == std::string::npos) {
    return;
  }
  out += kept_;
  out += final;
}

}  // namespace bravano
