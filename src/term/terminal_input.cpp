// Reading answers: echo, backspace, stacked answers, the idle timeout and the carrier.
#include <string>

#include "core/number_text.h"
#include "core/program_end.h"
#include "pctext/control_bytes.h"
#include "platform/signals.h"
#include "term/device_retry.h"
#include "term/practical_limit.h"
#include "term/terminal.h"

namespace bravano {
namespace {

constexpr int kMaxLineLength = 255;
constexpr unsigned char kFirstAccepted = 32;
constexpr unsigned char kLastAccepted = 128;
constexpr char kStackSeparator = ';';

std::optional<SteadyTime> earliest(std::optional<SteadyTime> a, std::optional<SteadyTime> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

}  // namespace

int Terminal::timeOfDay() {
  return devices_.clock.secondsSinceMidnight();
}

void Terminal::checkCarrier() {
  CallerLine* line = devices_.line.get();
  endIfCallerGone(!session_.localMode && (line == nullptr || !line->carrierPresent()));
}

void Terminal::checkHangUp() {
  CallerLine* line = devices_.line.get();
  endIfCallerGone(!session_.localMode && (line == nullptr || line->hungUp()));
}

void Terminal::endIfCallerGone(bool callerGone) {
  if (session_.localMode) {
    if (hangUpSignalled()) throw ProgramEnd{EndReason::Terminated};
    return;
  }
  if (!callerGone && !hangUpSignalled()) return;
  if (session_.localDisplayOn) {
    // On a line of its own, not after whatever prompt the caller left.
    if (devices_.screen.cursorColumn() > 1) devices_.screen.write("\r\n");
    devices_.screen.write("(**CARRIER DROPPED**)\r\n");
    devices_.screen.present();
  }
  throw ProgramEnd{EndReason::CarrierLost};
}

bool Terminal::callerCharWaiting() {
  CallerLine* line = devices_.line.get();
  return remote() && line != nullptr && line->charWaiting();
}

std::optional<Key> Terminal::takeLocalKey() {
  serviceSysopKeys();
  if (state_.localKeys.empty()) return std::nullopt;
  const Key key = state_.localKeys.front();
  state_.localKeys.pop_front();
  return key;
}

// The next character of the answer, if one is there: a stacked answer first, then a local
// key, then the caller's. Extended keys come back as 0.
std::optional<unsigned char> Terminal::nextInputChar() {
  if (!state_.typeAhead.empty()) {
    const auto c = static_cast<unsigned char>(state_.typeAhead.front());
    state_.typeAhead.erase(0, 1);
    return c;
  }
  checkCarrier();
  if (const auto key = takeLocalKey()) return key->kind == Key::Kind::Char ? key->ch : 0;
  if (!remote()) return std::nullopt;
  CallerLine* callerLine = devices_.line.get();
  if (callerLine == nullptr) return std::nullopt;
  return retryingDeviceErrors([&] { return callerLine->readChar(); });
}

void Terminal::waitForInput(std::optional<SteadyTime> deadline) {
  sendCollectedOutput();
  devices_.screen.present();
  devices_.waiter.waitForInput(devices_.keyboard, remote() ? devices_.line.get() : nullptr,
                               deadline);
}

void Terminal::waitForLocalInput() {
  devices_.screen.present();
  devices_.waiter.waitForInput(devices_.keyboard, nullptr, std::nullopt);
}

std::string Terminal::askLine(std::string_view prompt, int maxLength, AnswerOptions options) {
  const bool hidden = options.hidden;
  if (options.colour) state_.foregroundColour = *options.colour;
  if (!prompt.empty()) showText(prompt);
  if (session_.ansi()) setColour(state_.foregroundColour, state_.backgroundColour);
  // The sysop sees where the answer goes, in plain text as in colour.
  devices_.screen.setCursorVisible(true);
  std::string line;

  // The timeout comes on the first look at which the clock reads more than the idle
  // seconds after the second in which the wait began. Typing does not move it. A local
  // session has none.
  std::optional<SteadyTime> idleDeadline;
  const std::optional<long long> idleSeconds =
      practicalLimitSeconds(kSecondsPerMinute * session_.config.idleMinutes);
  if (remote() && idleSeconds) {
    idleDeadline = devices_.clock.startOfCurrentSecond() + std::chrono::seconds(*idleSeconds + 1);
  }

  for (;;) {
    if (idleDeadline && devices_.clock.now() >= *idleDeadline) {
      // The last line of the session: the checks after output, which could show the time
      // limit after it, are not made.
      state_.inAfterOutputChecks = true;
      showLine("NO INPUT IN " + session_.config.idleMinutesText + " MINUTES! YOU'RE LOGGED OFF!");
      throw ProgramEnd{EndReason::IdleTimeout};
    }
    // A full line ends at once, as if Enter had been pressed; a key that is already there
    // is taken all the same and lost, so that a key typed after a one-key answer does not
    // answer the next question.
    const bool lineFull = maxLength > 0 && static_cast<int>(line.size()) == maxLength;
    const std::optional<unsigned char> taken = nextInputChar();
    if (!taken && !lineFull) {
      if (timeWarningDue()) warnTimeRunningOut();
      waitForInput(earliest(idleDeadline, nextTimeWarning()));
      continue;
    }
    unsigned char c = taken.value_or(kEnter);
    if (lineFull) {
      c = kEnter;
      maxLength = 0;
    }
    if (c == kEnter) {
      if (!hidden) showLine("");
      break;
    }
    if (c == kBackspace || c == kBell) {
      if (!line.empty()) {
        line.pop_back();
        eraseBack(1);
      }
      continue;
    }
    if (c < kFirstAccepted || c > kLastAccepted) continue;
    if (!hidden) {
      const std::string echo(1, static_cast<char>(c));
      if (localEcho()) devices_.screen.write(echo);
      writeSerial(echo);
      noteShown(state_.foregroundColour, state_.backgroundColour, echo);
    }
    if (static_cast<int>(line.size()) < kMaxLineLength) {
      line += static_cast<char>(c);
      checkCarrier();
    }
  }

  // "25;Y" answers 25 now and keeps Y for the next question.
  if (const size_t stack = line.find(kStackSeparator); stack != std::string::npos) {
    state_.typeAhead += line.substr(stack + 1);
    line.erase(stack);
    for (char& ch : state_.typeAhead) {
      if (ch == kStackSeparator) ch = static_cast<char>(kEnter);
    }
    state_.typeAhead += static_cast<char>(kEnter);
  }
  devices_.screen.setCursorVisible(false);
  return line;
}

}  // namespace bravano
