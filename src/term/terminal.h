#pragma once
// What the game says and hears: text and colour to the local screen and the caller, the
// pause prompt, reading answers, the idle timeout, the carrier watch, the session clock
// with its time limit and status line, and the sysop keys.

#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "core/door_session.h"
#include "term/devices.h"
#include "term/terminal_state.h"

namespace bravano {

// Text scrolls in rows 1 to 23; the two rows below are the sysop's status rows.
constexpr int kTextWindowBottom = 23;
// The most the caller's output collects before it is sent: more than a screen of the game
// holds, little enough for a modem's line to take within its stall limit.
constexpr size_t kCallerOutputLimit = 4096;
constexpr int kNoTimeLimitMinutes = std::numeric_limits<int>::max();

// What a question needs besides its prompt and its length.
struct AnswerOptions {
  // The foreground in which the prompt is shown and the answer echoed; without it, the
  // colour of the output before.
  std::optional<int> colour = std::nullopt;
  // The keys are not echoed and no line end follows (a one-key answer such as a pause's).
  bool hidden = false;
};

class Terminal {
 public:
  Terminal(Devices& devices, DoorSession& session) : devices_(devices), session_(session) {}

  // The state as it stands, for a look (tests, fuzz checks); it changes only through the
  // operations below.
  const TerminalState& state() const { return state_; }

  DoorSession& session() { return session_; }
  Devices& devices() { return devices_; }
  bool remote() const { return !session_.localMode; }

  // --- Output ---------------------------------------------------------------------------
  // Text is shown in the colours chosen last; a colour given with the text is chosen for
  // it and for what follows. Nothing is sent for a colour until text is shown in it.
  void showLine(std::string_view text);
  void showText(std::string_view text);
  void showLine(int foreground, std::string_view text);
  void showText(int foreground, std::string_view text);
  void showLine(int foreground, int background, std::string_view text);
  void showText(int foreground, int background, std::string_view text);
  // Chooses the colours of what is shown next, sending nothing.
  void chooseColours(int foreground, int background);
  // Sends the colours to the local screen and the caller at once, and chooses them.
  void setColour(int foreground, int background);
  void clearScreen();
  void moveCursor(int row, int column, std::string_view text = {});
  // "Press ANY KEY to continue..."; true when the player answered "A".
  bool pressAnyKey();
  // Raw writes with no colour handling, echo rule or checks; lineEnd adds the channel's
  // line end (CR on the caller's line, CR LF on the console).
  void writeSerial(std::string_view text, bool lineEnd = false);
  void writeConsole(std::string_view text, bool lineEnd = false);
  // Erases the last count characters shown, locally and on the caller's screen: count times
  // cursor left, a space, cursor left (BS, space, BS to the caller). Characters that reach
  // back across rows, or fill a row to its last column, are erased cell by cell where they
  // stand, on the local screen and on an ANSI caller's with cursor moves. No checks.
  void eraseBack(int count);
  // A short pause that keeps the sysop keys alive.
  void pause(Duration duration);

  // --- The caller's output, one write per screen ------------------------------------------
  // While on, what the door sends the caller is collected, byte for byte and in order, and
  // sent in one write when the door next waits for input, pauses or ends, and whenever
  // kCallerOutputLimit bytes are waiting: a screen goes out as one piece instead of one
  // per colour and text, a few TCP segments instead of hundreds. The checks after each
  // piece (carrier, time limit) are made as before.
  void collectCallerOutput(bool on);
  // Sends what has been collected; the door does so before it waits, pauses or ends.
  void sendCollectedOutput();
  // The same once the caller has hung up, unless a signal ended the door: what was shown by
  // then goes out as far as the line still takes it, briefly (a stdio caller's input ended,
  // a client closed its end), and nowhere on a line that is gone.
  void sendCollectedOutputAfterHangUp();

  // --- Input ----------------------------------------------------------------------------
  std::string askLine(std::string_view prompt, int maxLength, AnswerOptions options = {});
  int timeOfDay();
  void checkCarrier();
  // For a wait that reads no keys (a wait for a file's lock): ends the door as checkCarrier
  // does once the caller has hung up, even with keys sent before still unread.
  void checkHangUp();
  // Whether the caller has a character waiting (it stays waiting).
  bool callerCharWaiting();
  // Takes a key pressed at the local keyboard, if any (sysop keys are handled first).
  std::optional<Key> takeLocalKey();
  // Blocks until the local keyboard has something (no caller is involved).
  void waitForLocalInput();

  // --- Session clock, status line, sysop keys -------------------------------------------
  void startSessionTimer();
  void checkTimeLimit();
  void updateTimeLeft();
  void drawStatusLine();
  // Reads the local keyboard, acts on F8 and F9, keeps other keys for input.
  void serviceSysopKeys();
  // The whole minutes left; kNoTimeLimitMinutes when the session's minutes are too many to
  // measure.
  int minutesLeft();
  // The closing screens begin: F8 has nothing left to start, and no time warning comes
  // between their lines.
  void startClosing() { state_.closing = true; }

 private:
  void show(std::string_view text, bool lineEnd);
  // Ends the session as a dropped carrier when the caller is gone or a signal has come.
  void endIfCallerGone(bool callerGone);
  void afterOutputChecks();
  // The time warning, shown where it stays in sight: when the door waits for an answer.
  bool timeWarningDue();
  int nextWarnedMinutes() const;
  std::optional<int> minutesToWarnOf();
  std::optional<SteadyTime> nextTimeWarning();
  void warnTimeRunningOut();
  // Keeps lineSoFar: a piece shown, the line ended, characters erased, the cursor moved.
  void noteShown(int foreground, int background, std::string_view text);
  void noteLineStart();
  void noteErased(int count);
  bool localEcho() const { return session_.localMode || session_.localDisplayOn; }
  void sendToCaller(std::string_view bytes);
  std::optional<unsigned char> nextInputChar();
  void waitForInput(std::optional<SteadyTime> deadline);
  void onF8();
  void onF9();
  void eraseLocal(int count);
  void eraseLocalCells(size_t from, size_t to);
  // Whether eraseBack(count) leaves both screens exactly as before the characters were
  // shown: on the local screen and an ANSI caller's always, once their place is known; on a
  // plain caller's only along the cursor's row short of its last column, where BS reaches.
  bool erasesExactly(int count) const;

  Devices& devices_;
  DoorSession& session_;
  TerminalState state_;
  bool collecting_ = false;
  std::string collected_;
  std::string outgoing_;
};

}  // namespace bravano
