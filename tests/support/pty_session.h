#pragma once
// PtySession: a pseudo-terminal for black-box tests of the real programs. The test holds
// its master end. A program runs on it, started with the terminal as its controlling
// terminal and its standard input and output (the sysop's console, a caller's terminal
// program), or opens its other end by name (terminalName(): the modem's line the door is
// configured to), or both.
//
//   PtySession door({.path = BRAVANO_BINARY, .args = {"?"}, .cwd = folder});
//   ASSERT_TRUE(door.waitForText("Press any key to continue"));
//   door.send("x");
//   ASSERT_TRUE(door.waitForText("Would you like to enter the game"));
//   EXPECT_EQ(door.row(1), "If you are running PCBoard 14 then ...");
//   door.send("N");
//   EXPECT_EQ(door.waitForExit(), 0);
//
//   PtySession caller({.charset = Charset::Pc});   // the modem's line, a PC at the other end
//   PtySession console({.alternateScreen = false});
//   folder.write("BRAVANO.CFG", config(caller.terminalName()));
//   console.start({.path = BRAVANO_BINARY, .args = {"1"}, .cwd = folder.path()});
//
// Whatever comes is read on a thread of its own as it comes, so a program never stalls on
// a full terminal while the test looks at another one. The test's thread takes it from
// there when it waits:
// - The screen is what a terminal emulator (a TerminalScreen) shows of what the waits
//   took, after the last wait. A wait sees the screen drawn just before the program
//   leaves the alternate screen; waitForExit takes everything the program wrote.
// - The output: transcript() is every byte taken so far; receive() and waitForOutput()
//   read it on from readUpTo(), which they move past what they return or find.
//
// The terminal is `rows` x `columns` (80 x 25 unless told), TERM=xterm, in the usual
// cooked mode at the start. Waits give up after the timeout (false / nothing). Keys:
// send(kF8Key) is F8, "\r" Enter, "\x7f" Backspace. The destructor kills a program still
// running.

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/scratch_folder.h"
#include "support/terminal_screen.h"

namespace bravano {

// The terminal at the test's end. The sysop's console is a UTF-8 terminal. A caller's is a
// PC's: the PC character set, so that the card pictures, the suits and the discard mark
// show as the PC shows them, and the ANSI of the PC's console driver, where clearing the
// screen (ESC[2J, or a form feed) also homes the cursor and ESC[s and ESC[u save and
// restore its place.
enum class Charset { Utf8, Pc };

// The sysop's F8 (the caller goes back to the BBS) as the xterm sends it.
inline constexpr const char* kF8Key = "\x1b[19~";

struct PtyTerminal {
  int rows = 25;
  int columns = 80;
  Charset charset = Charset::Utf8;
  // Without it, a program's switch to the alternate screen draws on the normal one, and
  // what it drew there last stays after it has gone.
  bool alternateScreen = true;
};

// The members left out of a designated initializer are empty.
struct PtyCommand {
  std::string path{};
  std::vector<std::string> args{};
  // The whole environment of the program; TERM=xterm is added when it names no TERM.
  std::vector<std::string> env{};
  std::string cwd{};  // empty: the test's own
  // The test's own environment as it is, instead of env.
  bool keepEnvironment = false;
};

class PtySession {
 public:
  static constexpr std::chrono::milliseconds kDefaultTimeout{10000};
  // How long receive() waits for the next byte before it returns what it has.
  static constexpr std::chrono::milliseconds kQuietEnd{3000};

  explicit PtySession(const PtyTerminal& terminal = {});
  explicit PtySession(const PtyCommand& command, const PtyTerminal& terminal = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Starts the program on the terminal (one program per session).
  void start(const PtyCommand& command);

  // Nothing is sent after a hang-up.
  void send(std::string_view bytes);
  // The test's end of the terminal closes: a program on it gets SIGHUP, a program that
  // opened it as its line finds the carrier gone. Nothing is read after it.
  void hangUp();
  // Takes what has come, waiting at most this long for the first byte.
  void readAvailable(std::chrono::milliseconds wait);
  // The terminal takes a new size, as when its window is resized: the program on it gets
  // SIGWINCH. What came before is drawn at the old size.
  void resize(int rows, int columns);
  // The test's end stops reading the terminal, as a stalled ssh session or a BBS that keeps
  // the terminal and no longer reads it does: what the program writes waits in the terminal
  // until it is full. The waits see nothing new meanwhile; a wait for the program's exit
  // sees it end. takeOutputAgain() reads on from where it stopped.
  void stopTakingOutput();
  void takeOutputAgain();
  // Whether the terminal has no room left for the program's output.
  bool full() const;

  bool waitFor(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = kDefaultTimeout);
  // Waits until shows(text).
  bool waitForText(std::string_view text, std::chrono::milliseconds timeout = kDefaultTimeout);
  // The exit code, 128 + the signal for a program killed by one, nothing on timeout.
  std::optional<int> waitForExit(std::chrono::milliseconds timeout = kDefaultTimeout);

  // The output after readUpTo(): the next count bytes, or fewer when nothing more comes
  // for `quiet`.
  std::string receive(size_t count, std::chrono::milliseconds quiet = kQuietEnd);
  // Waits until the text comes after readUpTo(), and reads on past it; true when it came.
  bool waitForOutput(std::string_view text, std::chrono::milliseconds timeout = kDefaultTimeout);
  size_t readUpTo() const { return readUpTo_; }
  void skipTo(size_t position) { readUpTo_ = position; }
  // Every byte taken so far.
  const std::string& transcript() const { return transcript_; }
  // The transcript without its escape sequences: also text that was drawn and cleared
  // away again before a test could look.
  std::string transcriptText() const;

  // Rows and columns count from 1. A row's text in UTF-8 with trailing blanks removed.
  std::string row(int row) const;
  // A row's every column as one byte, anything outside ASCII as '?': a column's place in
  // the text is its place on the screen.
  std::string asciiRow(int row) const;
  // Whether the text stands on the screen, on one row or running on into the next.
  bool shows(std::string_view text) const;
  // The text left of the cursor on its row (asciiRow): a prompt the program waits at ends
  // there.
  std::string beforeCursor() const;
  // The rows, one a line.
  std::string screenText() const;
  // The rows and the cursor's place: it changes whenever the program draws something.
  std::string snapshot() const;
  PtyCell cell(int row, int column) const;
  int cursorRow() const;
  int cursorColumn() const;
  bool onAlternateScreen() const { return screen_.flags().alternateScreen; }
  bool cursorVisible() const { return screen_.flags().cursorVisible; }

  // The terminal's settings before anything ran on it, and now.
  const termios& initialSettings() const { return initialSettings_; }
  termios currentSettings() const;
  pid_t pid() const { return pid_; }
  // The terminal's own device: a door's line, or for a test that opens it to look at it.
  const std::string& terminalName() const { return terminalName_; }

 private:
  // The reader's thread: everything the master end gives, into incoming_.
  void readAll();
  void stopReading();
  // Moves what the reader has into the output, waiting at most this long for something;
  // false when nothing came.
  bool take(std::chrono::milliseconds wait);
  // Feeds one piece of the output to the emulator, taking more first when none is waiting;
  // false when nothing came within the wait.
  bool feedSome(std::chrono::milliseconds wait);
  void show(std::string_view piece);
  void reap(bool block);
  // Once the program has ended: waits until the reader has read all it wrote.
  void takeTheRest();

  const PtyTerminal terminal_;
  int master_ = -1;
  int slave_ = -1;
  pid_t pid_ = -1;
  std::string terminalName_;
  std::optional<int> exitCode_;
  bool restTaken_ = false;
  termios initialSettings_{};

  // Shared with the reader's thread.
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string incoming_;
  long quietPolls_ = 0;  // the reader's polls that found nothing
  bool stop_ = false;
  bool paused_ = false;
  std::thread reader_;

  // The test's thread alone.
  TerminalScreen screen_;
  std::string unfed_;       // taken, not yet shown
  std::string pcPending_;   // the start of a sequence, for a PC terminal
  std::string transcript_;  // every byte taken
  size_t readUpTo_ = 0;
};

}  // namespace bravano
