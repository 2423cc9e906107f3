#pragma once
// The sysop's keyboard: read without waiting. F8 and F9 come as their own kinds, other
// function and cursor keys as Extended, which input ignores.

#include <deque>
#include <optional>

#include "platform/clock.h"

namespace bravano {

struct Key {
  enum class Kind { Char, F8, F9, Extended };
  Kind kind = Kind::Char;
  unsigned char ch = 0;

  static Key character(unsigned char c) { return {Kind::Char, c}; }
  bool operator==(const Key&) const = default;
};

class LocalKeyboard {
 public:
  virtual ~LocalKeyboard() = default;
  // The next key if one has been pressed; never waits.
  virtual std::optional<Key> readKey() = 0;
  // The descriptor to wait on, or -1 when there is none.
  virtual int waitDescriptor() const { return -1; }
};

// No keyboard at all: a door whose sysop is not at a terminal.
class NullKeyboard : public LocalKeyboard {
 public:
  std::optional<Key> readKey() override { return std::nullopt; }
};

// Something a fake input waiter can ask for the time of its next scripted event.
class ScriptedInput {
 public:
  virtual ~ScriptedInput() = default;
  virtual std::optional<SteadyTime> nextEventTime() const = 0;
};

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

}  // namespace bravano
