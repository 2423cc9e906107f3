// The session clock, its time limit and warning, the status line and the sysop keys.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "core/number_text.h"
#include "core/program_end.h"
#include "platform/signals.h"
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

}  // namespace

void Terminal::startSessionTimer() {
  session_.sessionStart = devices_.clock.startOfCurrentSecond();
  session_.sessionTimerStarted = true;
  state.minutesLastWarned = kWarnFromMinutes + 1;
}

int Terminal::minutesLeft() {
  const double secondsLeft =
      kSecondsPerMinute * static_cast<double>(session_.config.maxMinutes) -
      static_cast<double>(elapsedWholeSeconds(session_, devices_.clock.now()));
  return static_cast<int>(std::floor(secondsLeft / kSecondsPerMinute));
}

void Terminal::checkTimeLimit() {
  if (!session_.sessionTimerStarted) return;
  const double allowed = kSecondsPerMinute * static_cast<double>(session_.config.maxMinutes);
  if (static_cast<double>(elapsedWholeSeconds(session_, devices_.clock.now())) <= allowed) return;
  // Shown once, without the checks that would show it again.
  state.inAfterOutputChecks = true;
  showLine("TIME LIMIT EXCEEDED!");
  throw ProgramEnd{EndReason::TimeLimit};
}

void Terminal::afterOutputChecks(bool atLineStart) {
  if (state.inAfterOutputChecks) return;
  state.inAfterOutputChecks = true;
  serviceSysopKeys();
  checkTimeLimit();
  if (timeWarningDue(atLineStart)) {
    warnTimeRunningOut();
  } else {
    updateTimeLeft();
  }
  state.inAfterOutputChecks = false;
}

// The warning waits for the start of a line, so that it never breaks into a prompt, and
// stays out of the closing screens.
bool Terminal::timeWarningDue(bool atLineStart) {
  if (!atLineStart || !session_.sessionTimerStarted || state.closing) return false;
  const int minutes = minutesLeft();
  return minutes <= kWarnFromMinutes && minutes < state.minutesLastWarned;
}

// The player hears a bell and reads how many minutes are left, at 5 minutes and at each
// minute below. The minutes on the status line are updated by the next output.
void Terminal::warnTimeRunningOut() {
  const int minutes = std::max(0, minutesLeft());
  writeSerial("\a", true);
  showLine("** YOU HAVE" + numberText(static_cast<float>(minutes)) + " MINUTES REMAINING!! **");
  state.minutesLastWarned = minutes;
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
    setColour(state.foregroundColour, state.backgroundColour);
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
        state.localKeys.push_back(*key);
    }
  }
}

// F8 sends the caller back to the BBS. Before the session is open there is no caller.
void Terminal::onF8() {
  if (!session_.sessionOpen || state.closing) return;
  state.closing = true;
  // Pressed during the checks after some output or during a wait, the closing screens
  // pass through the normal output checks all the same.
  state.inAfterOutputChecks = false;
  clearScreen();
  showText(Colour::Yellow, "The Sysop wants you to ");
  showText(Colour::BrightWhite, "RETURN ");
  showText(Colour::Yellow, "to the ");
  showText(Colour::LightBlue, session_.config.bbsName);
  showLine(Colour::Yellow, ".");
  if (closeSession) closeSession();
  throw ProgramEnd{EndReason::Closed};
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
