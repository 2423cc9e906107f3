#pragma once
// The caller's channel: bytes out, bytes in, and whether the caller is still there.
// A serial port, a telnet socket or standard I/O stand behind it.

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/keyboard.h"

namespace bravano {

class CallerLine {
 public:
  virtual ~CallerLine() = default;
  // Sends the bytes. A caller who is gone makes carrierPresent false rather than throwing;
  // a transient device fault throws RunTimeError 57, and only before any of the bytes went
  // out, because the terminal then sends them all again.
  virtual void write(std::string_view bytes) = 0;
  // Whether a character from the caller is waiting (it stays waiting).
  virtual bool charWaiting() = 0;
  virtual std::optional<unsigned char> readChar() = 0;
  virtual bool carrierPresent() = 0;
  // The descriptor to wait on for input and hang-up, or -1. Once it reports a hang-up,
  // carrierPresent must be false (the door would otherwise wake again at once, for ever).
  virtual int waitDescriptor() const { return -1; }
  // How often the carrier must be looked at while waiting when the descriptor does not
  // wake on a hang-up (a modem's carrier-detect line); nothing when it does.
  virtual std::optional<Duration> carrierPollInterval() const { return std::nullopt; }
};

// A caller scripted by a test: what the door sent is collected in `received`.
class FakeCallerLine : public CallerLine, public ScriptedInput {
 public:
  explicit FakeCallerLine(Clock& clock) : clock_(clock) {}

  // What the door sent while the caller was there, and what it tried to send after.
  std::string received;
  std::string sentAfterHangUp;

  void type(std::string_view text) { typeAt(clock_.now(), text); }
  void typeAfter(double seconds, std::string_view text);
  void typeAt(SteadyTime at, std::string_view text);
  void hangUp() { hangUpAt(clock_.now()); }
  void hangUpAt(SteadyTime at) { hangUpAt_ = at; }
  void hangUpAfter(double seconds);
  // Makes the next writes fail with a device error (57), as a noisy line would.
  void failNextWrites(int count) { failingWrites_ = count; }

  void write(std::string_view bytes) override;
  bool charWaiting() override;
  std::optional<unsigned char> readChar() override;
  bool carrierPresent() override;
  std::optional<SteadyTime> nextEventTime() const override;

 private:
  struct Timed {
    SteadyTime at;
    unsigned char ch;
  };
  Clock& clock_;
  std::deque<Timed> input_;
  std::optional<SteadyTime> hangUpAt_;
  int failingWrites_ = 0;
};

}  // namespace bravano
