#pragma once
// The sysop's real terminal: the 80 x 25 PC screen drawn on it (in UTF-8, in its top-left
// corner, on the alternate screen) and its keyboard read raw. Everything is put back as
// it was when the console is destroyed, whichever way the program ends (a crash signal
// too), and the last screen's text is left on the normal screen.
//
// The terminal may have any size, and change it: the screen is drawn again whole after a
// change (SIGWINCH). One of 24 rows shows rows 1 to 24, the session and the status row
// with the caller's name, the mode and the minutes left, without the key help of row 25.
// One smaller than 80 x 24 shows a line that says what size is needed instead, until it is
// made larger; the caller's session goes on all the while.

#include <termios.h>

#include <array>
#include <memory>
#include <string>

#include "platform/keyboard.h"
#include "platform/vterm_screen.h"

namespace bravano {

class TtyKeyboard : public LocalKeyboard {
 public:
  explicit TtyKeyboard(int fd) : fd_(fd) {}
  std::optional<Key> readKey() override;
  // -1 once the terminal has gone (end of file or a read error).
  int waitDescriptor() const override { return closed_ ? -1 : fd_; }

 private:
  void fill(int waitMs);
  int fd_;
  bool closed_ = false;
  std::string pending_;
};

// Turns the bytes a terminal sends for a key press into keys; exposed for tests.
// Consumes one key from the front of bytes; nothing when bytes holds only the start of
// an escape sequence or of a UTF-8 character. A UTF-8 character comes as its byte in the PC
// character set (é as 0x82) when the set has it above 127, any other as an extended key.
std::optional<Key> takeKey(std::string& bytes, bool moreMayFollow);

class TtyConsole {
 public:
  // Takes over the terminal when standard input and output are both terminals.
  static std::unique_ptr<TtyConsole> open();
  ~TtyConsole();
  TtyConsole(const TtyConsole&) = delete;
  TtyConsole& operator=(const TtyConsole&) = delete;

  void render(const VtermScreen& screen);
  LocalKeyboard& keyboard() { return keyboard_; }

 private:
  TtyConsole(int inFd, int outFd, const termios& saved);
  void send(const std::string& bytes);
  // The rows drawn last, down to the cursor's row, as plain text.
  std::string lastScreenText() const;
  // The terminal's size as it says now; 80 x 25 when it does not say.
  void measure();
  void drawTooSmallNotice();
  void rememberScreen(const VtermScreen& screen);
  // Draws what changed (everything after a new size) of the rows that fit.
  void drawScreen(const VtermScreen& screen);

  int rows_ = kScreenRows;
  int columns_ = kScreenColumns;
  // The terminal shows the notice rather than the screen.
  bool showingNotice_ = false;
  bool remembered_ = false;

  int inFd_;
  int outFd_;
  termios saved_;
  TtyKeyboard keyboard_;
  std::array<ScreenCell, kScreenRows * kScreenColumns> shown_{};
  bool shownValid_ = false;
  int shownCursorRow_ = 0;
  int shownCursorColumn_ = 0;
  bool shownCursorVisible_ = true;
};

}  // namespace bravano
