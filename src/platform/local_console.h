#pragma once
// The sysop's console, taken over the first time the door shows or reads something on it,
// not before. A door whose caller is on standard input and output releases it first: the
// terminal is then the caller's, and the door has no local screen or keyboard for good
// (nothing is drawn, no key is read, the sysop keys are unavailable).

#include <memory>

#include "platform/keyboard.h"
#include "platform/tty_console.h"
#include "platform/vterm_screen.h"

namespace bravano {

class LocalConsole : public LocalKeyboard {
 public:
  // Gives the terminal back if it was taken, and never takes it again.
  void release();
  bool released() const { return state_ == State::Released; }
  // Whether the terminal has been taken over (standard input and output are terminals).
  bool attached() const { return console_ != nullptr; }

  // The screen's presenter: draws it on the terminal.
  void render(const VtermScreen& screen);
  std::optional<Key> readKey() override;
  int waitDescriptor() const override;

 private:
  void attach();

  enum class State { Unclaimed, Claimed, Released };
  State state_ = State::Unclaimed;
  std::unique_ptr<TtyConsole> console_;
};

}  // namespace bravano
