#pragma once
// The sysop's console, taken over the first time the door shows or reads something on it,
// not before. In door mode it waits until the session knows where its caller is: the
// terminal the door was started on may be the caller's (a BBS that runs its doors on a
// pseudo-terminal), and a door whose caller is on standard input and output releases the
// console for good (nothing is drawn, no key is read, the sysop keys are unavailable).

#include <memory>

#include "platform/keyboard.h"
#include "platform/tty_console.h"
#include "platform/vterm_screen.h"

namespace bravano {

class LocalConsole : public LocalKeyboard {
 public:
  // Door mode: the terminal is not taken until sessionOpened().
  void holdUntilSessionOpens();
  // The session has its caller (its line is open, or it is local): the console may be
  // taken from now on, unless it was released.
  void sessionOpened();
  // Gives the terminal back if it was taken, and never takes it again.
  void release();
  bool released() const { return state_ == State::Released; }
  // Whether the terminal the door was started on may be the caller's: the caller is on
  // standard input and output, or the session never learnt where its caller is.
  bool mayBeTheCallers() const { return state_ == State::Held || state_ == State::Released; }
  // Whether the terminal has been taken over (standard input and output are terminals).
  bool attached() const { return console_ != nullptr; }

  // The screen's presenter: draws it on the terminal.
  void render(const VtermScreen& screen);
  std::optional<Key> readKey() override;
  int waitDescriptor() const override;
  int screenCatchUpDescriptor() const override {
    return console_ ? console_->catchUpDescriptor() : -1;
  }

  // At the end of a run whose screen no one saw (the console was held or released and
  // never took the terminal: an error found while the configuration or the drop file was
  // read): the screen's text as plain lines on standard output, with no screen control,
  // readable on whichever terminal or log it lands. Nothing otherwise. Only for a run that
  // never opened a caller's line, which the console cannot know: its user checks, since
  // standard output may be a stdio caller's channel.
  void writeUnseenText(const VtermScreen& screen) const;

 private:
  void attach();

  enum class State { Unclaimed, Held, Claimed, Released };
  State state_ = State::Unclaimed;
  bool tookTerminal_ = false;
  std::unique_ptr<TtyConsole> console_;
};

// The screen's text rows from the first to the last that holds anything, trailing blanks
// removed, each ended with CR LF.
std::string plainScreenText(const VtermScreen& screen);

}  // namespace bravano
