#pragma once
// A caller whose terminal speaks UTF-8 rather than the PC character set (`/UTF8`): wraps
// the caller's channel and translates both ways.
//
// Out: every byte of the PC character set becomes its Unicode character (the card
// frames, the suits, the accented letters), while what a terminal acts on passes as it
// is: ANSI escape sequences, and CR, LF, BS, BEL, TAB, FF and ESC. The translation keeps
// its place across writes, so an escape sequence may be split between two of them.
// A UTF-8 terminal is an xterm-like one, which does not home the cursor when it clears the
// screen as the PC's console driver and the BBS terminals do: after ESC[2J the cursor is
// sent home as well.
// In: a character of several bytes becomes the PC byte that shows it, when there is one
// above 127; any other (and any malformed sequence) is dropped. Single bytes pass.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/caller_line.h"

namespace bravano {

// PC text to UTF-8, one piece after another. An xterm-like terminal does not home the
// cursor on a clear (ESC[2J), as the PC does, so a clear is followed by ESC[H unless the
// next bytes are that already; the bytes after a clear that could still be the home are
// held until it is known, so the result does not depend on how the text was cut.
class PcToUtf8 {
 public:
  void translate(std::string_view pcBytes, std::string& out);

 private:
  // One byte with no home pending: escape sequences pass as they are, the text becomes
  // UTF-8.
  void translateByte(char c, std::string& out);

  enum class State : std::uint8_t { Text, Escape, ControlSequence };
  State state_ = State::Text;
  std::string parameters_;  // of the control sequence under way
  bool homeDue_ = false;    // a clear was sent; its home is not known to follow yet
  std::string held_;        // what has come of the home since
};

// UTF-8 keys to PC bytes, one byte at a time.
class Utf8ToPc {
 public:
  // The PC byte once a character is complete; nothing while one is under way or when the
  // bytes make no character the game can read.
  std::optional<unsigned char> take(unsigned char byte);
  // Whether a character has begun and waits for more of its bytes.
  bool underWay() const { return bytesLeft_ > 0; }

 private:
  char32_t character_ = 0;
  int bytesLeft_ = 0;
  char32_t smallest_ = 0;  // below it the encoding was longer than needed: malformed
};

class Utf8CallerLine : public CallerLine {
 public:
  explicit Utf8CallerLine(std::unique_ptr<CallerLine> inner) : inner_(std::move(inner)) {}

  void write(std::string_view pcBytes) override;
  bool charWaiting() override;
  std::optional<unsigned char> readChar() override;
  bool carrierPresent() override { return inner_->carrierPresent(); }
  bool hungUp() override { return inner_->hungUp(); }
  void writeAfterHangUp(std::string_view pcBytes) override;
  int waitDescriptor() const override { return inner_->waitDescriptor(); }
  std::optional<Duration> carrierPollInterval() const override {
    return inner_->carrierPollInterval();
  }

 private:
  std::unique_ptr<CallerLine> inner_;
  PcToUtf8 out_;
  Utf8ToPc in_;
  std::optional<unsigned char> decoded_;
};

}  // namespace bravano
