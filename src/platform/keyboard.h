#pragma once
// The sysop's keyboard: read without waiting. F8 and F9 come as their own kinds, other
// function and cursor keys as Extended, which input ignores.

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
  // The descriptor of the sysop's terminal while the screen shown on it has fallen behind
  // (the terminal stopped taking bytes), to wait on for room: the screen catches up when
  // the door next presents it. -1 while it is up to date.
  virtual int screenCatchUpDescriptor() const { return -1; }
};

}  // namespace bravano
