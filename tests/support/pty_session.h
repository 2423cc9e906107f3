#pragma once
// PtySession: a program run on a pseudo-terminal, its output drawn by a terminal emulator
// (a TerminalScreen, with the alternate screen), for black-box tests of the real binary.
//
//   PtySession door({.path = BRAVANO_BINARY, .args = {"?"}, .cwd = folder});
//   ASSERT_TRUE(door.waitForText("Press any key to continue"));
//   door.send("x");
//   ASSERT_TRUE(door.waitForText("Would you like to enter the game"));
//   EXPECT_EQ(door.row(1), "If you are running PCBoard 14 then ...");
//   door.send("N");
//   EXPECT_EQ(door.waitForExit(), 0);
//
// The terminal is `rows` x `columns` (80 x 25 unless told), TERM=xterm, in the usual
// cooked mode at the start. Waits poll the program's output and give up after the
// timeout (false / nothing). The screen is what the emulator shows now: after the program
// left the alternate screen, the normal one. Output is fed so that a wait sees a screen
// drawn just before the program leaves the alternate screen. Keys: send("\x1b[19~") is F8,
// "\x1b[20~" F9, "\r" Enter, "\x7f" Backspace. The destructor kills a program still running.

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/scratch_folder.h"
#include "support/terminal_screen.h"

namespace bravano {

struct PtyCommand {
  std::string path;
  std::vector<std::string> args;
  // The whole environment of the program; TERM=xterm is added when it names no TERM.
  std::vector<std::string> env;
  std::string cwd;  // empty: the test's own
  // The test's own environment as it is, instead of env (a caller's terminal program).
  bool keepEnvironment = false;
  int rows = 25;
  int columns = 80;
};

class PtySession {
 public:
  static constexpr std::chrono::milliseconds kDefaultTimeout{10000};

  explicit PtySession(const PtyCommand& command);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Nothing is sent after a hang-up.
  void send(std::string_view bytes);
  // Reads and feeds what has arrived, waiting at most this long for the first byte.
  void readAvailable(std::chrono::milliseconds wait);
  // The test's end of the terminal closes: the program gets SIGHUP, as on a hang-up.
  void hangUp();

  bool waitFor(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = kDefaultTimeout);
  // The text anywhere on the screen (rows are searched one by one).
  bool waitForText(std::string_view text, std::chrono::milliseconds timeout = kDefaultTimeout);
  // The exit code, 128 + the signal for a program killed by one, nothing on timeout.
  std::optional<int> waitForExit(std::chrono::milliseconds timeout = kDefaultTimeout);

  // Rows and columns count from 1; text is UTF-8 with trailing blanks removed.
  std::string row(int row) const;
  std::string screenText() const;
  PtyCell cell(int row, int column) const;
  int cursorRow() const;
  int cursorColumn() const;
  bool onAlternateScreen() const { return screen_.flags().alternateScreen; }
  bool cursorVisible() const { return screen_.flags().cursorVisible; }

  // Every byte the program wrote so far.
  const std::string& transcript() const { return transcript_; }
  // The terminal's settings before the program started, and now.
  const termios& initialSettings() const { return initialSettings_; }
  termios currentSettings() const;
  pid_t pid() const { return pid_; }
  // The terminal's own device, for a test that opens it to look at its settings.
  const std::string& terminalName() const { return terminalName_; }

 private:
  // Feeds one piece of output to the emulator, reading more first when none is waiting;
  // false when nothing came within the wait.
  bool feedSome(int waitMs);
  void reap(bool block);

  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  std::string terminalName_;
  std::optional<int> exitCode_;
  TerminalScreen screen_;
  std::string unfed_;
  std::string transcript_;
  termios initialSettings_{};
};

}  // namespace bravano
