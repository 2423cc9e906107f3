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
//
// The screen is a view of the held PC screen and never holds the caller up: it is written
// without waiting. A terminal that stops taking bytes (a stalled ssh session, a BBS that
// keeps the terminal and no longer reads it) falls behind: what it has not taken is kept
// up to kBacklogLimit bytes, and beyond that dropped, and once it takes bytes again the
// screen is drawn whole as it stands then. Putting the terminal back at the end waits for
// it a moment at most, and drops what it holds unread when it takes nothing.

#include <sys/types.h>
#include <termios.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/clock.h"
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
  // More than a whole screen drawn anew: what a terminal that falls behind keeps waiting.
  static constexpr size_t kBacklogLimit = 64 * 1024;

  // Takes over the terminal when standard input and output are both terminals.
  static std::unique_ptr<TtyConsole> open();
  ~TtyConsole();
  TtyConsole(const TtyConsole&) = delete;
  TtyConsole& operator=(const TtyConsole&) = delete;

  void render(const VtermScreen& screen);
  LocalKeyboard& keyboard() { return keyboard_; }
  // The terminal's descriptor while the screen is behind it (bytes wait to go out, or were
  // dropped), to wait on for room; -1 while it is up to date.
  int catchUpDescriptor() const;

 private:
  TtyConsole(int inFd, int outFd, int ownOutFd, const termios& saved);
  // Adds the bytes to what waits to go out and writes what the terminal takes now.
  void send(std::string_view bytes);
  void writeWaiting();
  ssize_t writeSome(std::string_view bytes);
  // Whether the terminal would take a byte now.
  bool takesBytes();
  // Past kBacklogLimit: what waits is dropped; the screen is drawn whole when it can be.
  void fallBehind();
  // The terminal takes bytes again after falling behind: what the dropped bytes broke off
  // is ended, before the screen is drawn whole.
  void catchUp();
  // Writes what waits until it is out or the time is up; false when it is not all out.
  bool writeWaitingBefore(SteadyTime deadline);
  // Drops what the terminal holds unread and what waits to go out.
  void dropUnread();
  // The alternate screen left, the modes restored, the last screen's text written.
  void putBack();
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
  // The terminal written to: a descriptor of the door's own opened non-blocking, or, where
  // none could be opened, standard output made non-blocking for each write alone.
  int outFd_;
  int ownOutFd_;
  termios saved_;
  // What the terminal has not taken yet.
  std::string waiting_;
  // Bytes the terminal has taken since the start; the place in them where the switch to
  // the alternate screen ends.
  size_t written_ = 0;
  size_t enterEndsAt_ = 0;
  // What waited was dropped; enterDropped_: the switch to the alternate screen with it.
  bool behind_ = false;
  bool enterDropped_ = false;
  // The terminal is gone (a write failed for good): nothing more is written to it.
  bool gone_ = false;
  TtyKeyboard keyboard_;
  std::array<ScreenCell, kScreenRows * kScreenColumns> shown_{};
  bool shownValid_ = false;
  int shownCursorRow_ = 0;
  int shownCursorColumn_ = 0;
  bool shownCursorVisible_ = true;
};

}  // namespace bravano
