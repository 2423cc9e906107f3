// The session clock, its time limit and warning, the status line and the sysop keys.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/number_text.h"
#include "core/program_end.h"
#include "platform/signals.h"
#include "term/practical_limit.h"
#include "term/terminal.h"

namespace bravano {
namespace {

constexpr int kStatusRow = 24;
constexpr int kHelpRow = 25;
constexpr int kModeColumn = 65;
constexpr int kTimeLabelColumn = 74;
constexpr int kMinutesColumn = 77;
constexpr int kMinutesWidth = 3;
constexpr int kMostMinutesShown = 999;
constexpr int kWarnFromMinutes = 5;
constexpr int kLastWarnedMinutes = 1;

int titleColumn() {
  return static_cast<int>(
      std::floor(40 - static_cast<double>(std::string_view(kProgramTitle).size()) / 2.0));
}

// Lets text reach the status rows for a moment: on leaving, the text window is rows 1 to
// 23 again and the cursor back where it was.
class StatusRowsOpen {
 public:
  StatusRowsOpen(LocalScreen& screen, int lastRow)
      : screen_(screen), row_(screen.cursorRow()), column_(screen.cursorColumn()) {
    screen_.setWindow(1, lastRow);
  }
  ~StatusRowsOpen() {
    screen_.setWindow(1, kTextWindowBottom);
    screen_.moveCursor(row_, column_);
  }
  StatusRowsOpen(const StatusRowsOpen&) = delete;
  StatusRowsOpen& operator=(const StatusRowsOpen&) = delete;

 private:
  LocalScreen& screen_;
  int row_;
  int column_;
};

long long elapsedWholeSeconds(const DoorSession& session, SteadyTime now) {
  return std::chrono::duration_cast<std::chrono::seconds>(now - session.sessionStart).count();
}

// The seconds the session may last; nothing when its minutes are too many to measure.
std::optional<long long> allowedSeconds(const DoorSession& session) {
  return practicalLimitSeconds(kSecondsPerMinute * static_cast<double>(session.config.maxMinutes));
}

long long floorDivide(long long value, long long by) {
  const long long quotient = value / by;
  return quotient * by > value ? quotient - 1 : quotient;
}

}  // namespace

void Terminal::startSessionTimer() {
  session_.sessionStart = devices_.clock.startOfCurrentSecond();
  session_.sessionTimerStarted = true;
  state_.minutesLastWarned = kWarnFromMinutes + 1;
}

int Terminal::minutesLeft() {
  const std::optional<long long> allowed = allowedSeconds(session_);
  if (!allowed) return kNoTimeLimitMinutes;
  const long long secondsLeft = *allowed - elapsedWholeSeconds(session_, devices_.clock.now());
  return static_cast<int>(floorDivide(secondsLeft, kSecondsPerMinute));
}

void Terminal::checkTimeLimit() {
  if (!session_.sessionTimerStarted) return;
  const std::optional<long long> allowed = allowedSeconds(session_);
  if (!allowed || elapsedWholeSeconds(session_, devices_.clock.now()) <= *allowed) return;
  // Shown once, without the checks that would show it again.
  state_.inAfterOutputChecks = true;
  showLine("TIME LIMIT EXCEEDED!");
  throw ProgramEnd{EndReason::TimeLimit};
}

void Terminal::afterOutputChecks() {
  if (state_.inAfterOutputChecks) return;
  state_.inAfterOutputChecks = true;
  serviceSysopKeys();
  checkTimeLimit();
  updateTimeLeft();
  state_.inAfterOutputChecks = false;
}

// The minutes the next warning is for: 5, then each minute below down to the last one.
int Terminal::nextWarnedMinutes() const {
  return std::min(kWarnFromMinutes, state_.minutesLastWarned - 1);
}

// The minutes a warning names: the minutes left, counted up to the next whole one, so that
// it says 5 when five minutes are left and 1 in the last minute.
std::optional<int> Terminal::minutesToWarnOf() {
  const std::optional<long long> allowed = allowedSeconds(session_);
  if (!allowed) return std::nullopt;
  const long long secondsLeft = *allowed - elapsedWholeSeconds(session_, devices_.clock.now());
  return static_cast<int>(-floorDivide(-secondsLeft, kSecondsPerMinute));
}

bool Terminal::timeWarningDue() {
  if (!session_.sessionTimerStarted || state_.closing) return false;
  const std::optional<int> minutes = minutesToWarnOf();
  return minutes && *minutes >= kLastWarnedMinutes && *minutes <= nextWarnedMinutes();
}

// When the next warning falls due: the second from which no more than its minutes are left.
std::optional<SteadyTime> Terminal::nextTimeWarning() {
  if (!session_.sessionTimerStarted || state_.closing) return std::nullopt;
  const std::optional<long long> allowed = allowedSeconds(session_);
  const int minutes = nextWarnedMinutes();
  if (!allowed || minutes < kLastWarnedMinutes) return std::nullopt;
  const SteadyTime due =
      session_.sessionStart +
      std::chrono::seconds(*allowed - static_cast<long long>(kSecondsPerMinute) * minutes);
  // Due already and not shown: the time is up (or nearly), and no warning is left to wait for.
  if (due <= devices_.clock.now()) return std::nullopt;
  return due;
}

// The player hears a bell and reads how many minutes are left. It comes while a question
// waits, so that it stays on the screen until the answer: the question (and what was typed
// of the answer) gives way to the warning on its row and is shown again on the row below.
// A question that a plain caller's screen cannot erase (one that reaches the end of its row)
// stays, and the warning and the question again follow on new rows.
void Terminal::warnTimeRunningOut() {
  const int minutes = minutesToWarnOf().value_or(0);
  state_.minutesLastWarned = minutes;
  const std::string question = state_.lineSoFar;
  const std::vector<ShownPiece> pieces = state_.lineSoFarPieces;
  const bool showAgain = state_.lineSoFarKnown;
  const int foreground = state_.foregroundColour;
  const int background = state_.backgroundColour;
  if (showAgain && erasesExactly(static_cast<int>(question.size()))) {
    eraseBack(static_cast<int>(question.size()));
  } else {
    showLine("");
  }
  writeSerial("\a", true);
  showLine("** YOU HAVE" + numberText(static_cast<float>(minutes)) +
           (minutes == 1 ? " MINUTE" : " MINUTES") + " REMAINING!! **");
  if (showAgain) {
    size_t at = 0;
    for (const ShownPiece& piece : pieces) {
      state_.foregroundColour = piece.foreground;
      state_.backgroundColour = piece.background;
      showText(std::string_view(question).substr(at, piece.length));
      at += piece.length;
    }
  }
  state_.foregroundColour = foreground;
  state_.backgroundColour = background;
  // The answer's echo in the colour the question set for it.
  if (session_.ansi()) setColour(foreground, background);
}

void Terminal::updateTimeLeft() {
  if (!session_.localDisplayOn || !session_.sessionTimerStarted) return;
  LocalScreen& screen = devices_.screen;
  {
    const StatusRowsOpen open(screen, kStatusRow);
    screen.setAttribute(Colour::BrightWhite, Colour::Blue);
    screen.moveCursor(kStatusRow, kMinutesColumn);
    // A session longer than the field can show (or one run past midnight) shows 999.
    const int minutes = std::clamp(minutesLeft(), 0, kMostMinutesShown);
    const std::string digits = std::to_string(minutes);
    screen.write(std::string(kMinutesWidth - digits.size(), ' ') + digits + " ");
  }
  if (session_.ansi()) {
    setColour(state_.foregroundColour, state_.backgroundColour);
  } else {
    screen.setAttribute(Colour::White, Colour::Black);
  }
}

void Terminal::drawStatusLine() {
  LocalScreen& screen = devices_.screen;
  const StatusRowsOpen open(screen, kScreenRows);
  screen.setAttribute(Colour::LightCyan, Colour::Blue);
  screen.moveCursor(kStatusRow, 1);
  screen.write(std::string(kScreenColumns, ' '));
  // A name that would reach the title is cut so that the title stays whole.
  std::string name = " " + session_.callerFirstName + " " + session_.callerLastName;
  name = name.substr(0, std::max(0, titleColumn() - 2));
  screen.moveCursor(kStatusRow, 1);
  screen.write(name);
  screen.moveCursor(kStatusRow, titleColumn());
  screen.write(kProgramTitle);
  screen.moveCursor(kStatusRow, kModeColumn);
  screen.write(session_.localMode ? "(Local)" : "(Remote)");
  screen.moveCursor(kStatusRow, kTimeLabelColumn);
  screen.write("TL:    ");
  screen.moveCursor(kHelpRow, 1);
  screen.write(std::string(kScreenColumns, ' '));
  screen.moveCursor(kHelpRow, 1);
  screen.write(" (F8)Exit (F9)Snoop    Another Fine Orlenby Program!    ");
  screen.setAttribute(Colour::White, Colour::Black);
}

void Terminal::serviceSysopKeys() {
  if (hangUpSignalled()) checkCarrier();
  while (const auto key = devices_.keyboard.readKey()) {
    switch (key->kind) {
      case Key::Kind::F8:
        onF8();
        break;
      case Key::Kind::F9:
        onF9();
        break;
      default:
        state_.localKeys.push_back(*key);
    }
  }
}

// F8 sends the caller back to the BBS. Before the session is open there is no caller.
void Terminal::onF8() {
  if (!session_.sessionOpen || state_.closing) return;
  state_.closing = true;
  // Pressed during the checks after some output or during a wait, the closing screens
  // pass through the normal output checks all the same.
  state_.inAfterOutputChecks = false;
  clearScreen();
  showText(Colour::Yellow, "The Sysop wants you to ");
  showText(Colour::BrightWhite, "RETURN ");
  showText(Colour::Yellow, "to the ");
  showText(Colour::LightBlue, session_.config.bbsName);
  showLine(Colour::Yellow, ".");
  // The game ends where it stands; the door shows the closing banner once it has unwound.
  throw ProgramEnd{EndReason::SentBack};
}

// F9 switches the local display of a remote session off and on.
void Terminal::onF9() {
  if (session_.localMode || !session_.sessionOpen) return;
  if (!session_.localDisplayOn) {
    drawStatusLine();
    session_.localDisplayOn = true;
    return;
  }
  {
    LocalScreen& screen = devices_.screen;
    const StatusRowsOpen open(screen, kStatusRow);
    screen.setAttribute(Colour::White, Colour::Black);
    screen.moveCursor(kStatusRow, 1);
    screen.write(std::string(kScreenColumns, ' '));
  }
  session_.localDisplayOn = false;
}

}  // namespace bravano
