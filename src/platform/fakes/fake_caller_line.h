#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/caller_line.h"
#include "platform/fakes/scripted_input.h"

namespace bravano {

// A caller scripted by a test: what the door sent is collected in `received`.
//
// Keys come as a person types them, one after another: type("25\r") has the 2 there at
// once, and each key after it just after the door, having taken the one before, looked for
// the next and found none. typeAtOnce("xy") has every key there at once, as a paste or keys
// typed ahead arrive on a real line, so that the door finds the next key waiting as soon as
// it has taken one.
class FakeCallerLine : public CallerLine, public ScriptedInput {
 public:
  explicit FakeCallerLine(Clock& clock) : clock_(clock) {}

  // What the door sent while the caller was there, and what it tried to send after.
  std::string received;
  std::string sentAfterHangUp;
  // How many writes brought them.
  int writes = 0;

  void type(std::string_view text) { typeAt(clock_.now(), text); }
  void typeAfter(double seconds, std::string_view text);
  void typeAt(SteadyTime at, std::string_view text);
  void typeAtOnce(std::string_view text);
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
    bool typedAfterTheOneBefore;  // there only after a look that found none
  };
  Clock& clock_;
  std::deque<Timed> input_;
  std::optional<SteadyTime> hangUpAt_;
  int failingWrites_ = 0;
  bool lookedSinceLastKey_ = true;
};

}  // namespace bravano
