#pragma once
// Keyboards for tests and the soak: one a test types at, and one nobody does.

#include <deque>
#include <string_view>

#include "platform/fakes/scripted_input.h"
#include "platform/keyboard.h"

namespace bravano {

// Keys a test types, each at the time it is pressed.
class FakeKeyboard : public LocalKeyboard, public ScriptedInput {
 public:
  explicit FakeKeyboard(Clock& clock) : clock_(clock) {}

  void press(Key key) { pressAt(clock_.now(), key); }
  void type(std::string_view text) {
    for (unsigned char c : text) press(Key::character(c));
  }
  void pressAt(SteadyTime at, Key key) { keys_.push_back({at, key}); }
  // Types the text after the given seconds from now (all keys at that moment).
  void typeAfter(double seconds, std::string_view text);

  std::optional<Key> readKey() override;
  std::optional<SteadyTime> nextEventTime() const override;
  bool empty() const { return keys_.empty(); }

 private:
  struct Timed {
    SteadyTime at;
    Key key;
  };
  Clock& clock_;
  std::deque<Timed> keys_;
};

// No keyboard at all: a door whose sysop is not at a terminal.
class NullKeyboard : public LocalKeyboard {
 public:
  std::optional<Key> readKey() override { return std::nullopt; }
};

}  // namespace bravano
