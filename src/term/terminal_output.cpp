// Showing text, colours, clearing, the cursor and the pause prompt.
#include <string.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "pctext/control_bytes.h"
#include "pctext/cursor_sequence.h"
#include "pctext/pc_colour.h"
#include "platform/run_time_error.h"
#include "platform/signals.h"
#include "term/device_retry.h"
#include "term/terminal.h"

namespace bravano {
namespace {

constexpr int kLastCursorColumn = 79;

}  // namespace

void Terminal::showLine(std::string_view text) {
  show(text, true);
}

void Terminal::showText(std::string_view text) {
  show(text, false);
}

void Terminal::showLine(int foreground, std::string_view text) {
  state_.foregroundColour = foreground;
  show(text, true);
}

void Terminal::showText(int foreground, std::string_view text) {
  state_.foregroundColour = foreground;
  show(text, false);
}

void Terminal::showLine(int foreground, int background, std::string_view text) {
  chooseColours(foreground, background);
  show(text, true);
}

void Terminal::showText(int foreground, int background, std::string_view text) {
  chooseColours(foreground, background);
  show(text, false);
}

void Terminal::chooseColours(int foreground, int background) {
  state_.foregroundColour = foreground;
  state_.backgroundColour = background;
}

void Terminal::show(std::string_view text, bool lineEnd) {
  const int foreground = state_.foregroundColour;
  const int background = state_.backgroundColour;
  if (session_.ansi()) setColour(state_.foregroundColour, state_.backgroundColour);
  if (localEcho()) {
    devices_.screen.write(text);
    if (lineEnd) devices_.screen.write("\r\n");
  }
  if (remote()) {
    // Built in room kept from piece to piece.
    std::string& bytes = outgoing_;
    bytes.assign(text);
    if (lineEnd) bytes += '\r';
    if (session_.ansi()) bytes += "\x1b[0m";
    if (lineEnd) bytes += '\n';
    sendToCaller(bytes);
    checkCarrier();
  }
  noteShown(foreground, background, text);
  if (lineEnd) noteLineStart();
  afterOutputChecks();
}

void Terminal::noteShown(int foreground, int background, std::string_view text) {
  // What follows the text's last line end, if it holds one, stands on the row now. Every
  // piece of output passes here, so the search is the C library's.
  const auto* lastCr = static_cast<const char*>(::memrchr(text.data(), '\r', text.size()));
  const auto* lastLf = static_cast<const char*>(::memrchr(text.data(), '\n', text.size()));
  const char* lineEnd = lastCr == nullptr   ? lastLf
                        : lastLf == nullptr ? lastCr
                                            : std::max(lastCr, lastLf);
  if (lineEnd != nullptr) {
    noteLineStart();
    text.remove_prefix(static_cast<size_t>(lineEnd - text.data()) + 1);
  }
  state_.lineSoFar.append(text);
  state_.lineSoFarPieces.push_back({foreground, background, text.size()});
}

void Terminal::noteLineStart() {
  state_.lineSoFar.clear();
  state_.lineSoFarPieces.clear();
  state_.lineSoFarKnown = true;
}

void Terminal::noteErased(int count) {
  auto& pieces = state_.lineSoFarPieces;
  while (count > 0 && !pieces.empty()) {
    ShownPiece& last = pieces.back();
    const size_t cut = std::min(static_cast<size_t>(count), last.length);
    last.length -= cut;
    state_.lineSoFar.resize(state_.lineSoFar.size() - cut);
    count -= static_cast<int>(cut);
    if (last.length == 0) pieces.pop_back();
  }
  // Erased beyond what was shown: what is left of the cursor is no longer known.
  if (count > 0) state_.lineSoFarKnown = false;
}

void Terminal::setColour(int foreground, int background) {
  // Text is never shown in its own background colour.
  if (foreground == background) {
    background = Colour::Black;
    if (foreground == Colour::Black) foreground = Colour::White;
  }
  state_.foregroundColour = foreground;
  state_.backgroundColour = background;
  devices_.screen.setAttribute(foreground, background);
  if (remote()) {
    sendToCaller(pcColourSequence(foreground, background));
    // A background other than black lasts for one piece of output.
    state_.backgroundColour = Colour::Black;
  }
}

// A PC's terminal clears and homes on ESC[2J (or a form feed in plain text), but not every
// terminal homes on it (one behind a BBS's character-set converter, an xterm-like one), so
// an ANSI caller is sent the cursor home as well; a UTF-8 caller's xterm-like terminal takes
// a form feed for a line feed, so it is cleared the same way in plain text too.
void Terminal::clearScreen() {
  devices_.screen.clearWindow();
  noteLineStart();
  if (!remote()) return;
  if (session_.ansi() || session_.utf8Caller) {
    sendToCaller("\x1b[2J\x1b[H\r");
  } else {
    sendToCaller(std::string{static_cast<char>(kFormFeed), '\r'});
  }
}

void Terminal::moveCursor(int row, int column, std::string_view text) {
  row = std::clamp(row, 1, kTextWindowBottom);
  column = std::clamp(column, 1, kLastCursorColumn);
  devices_.screen.moveCursor(row, column);
  if (!text.empty()) devices_.screen.write(text);
  noteLineStart();
  if (column > 1 || !text.empty()) state_.lineSoFarKnown = false;
  if (remote()) {
    sendToCaller(cursorSequence(row, column) + std::string(text));
  }
}

bool Terminal::pressAnyKey() {
  const std::string before = "Press ";
  const std::string highlighted = "ANY KEY";
  const std::string after =
      " to continue... (A aborts to " + session_.config.bbsName + " sometime): ";
  showText(Colour::Yellow, before);
  showText(Colour::Black, Colour::White, highlighted);
  showText(Colour::Yellow, Colour::Black, after);
  std::string key = askLine("", 1, {.hidden = true});
  const bool abortRequested = key == "A" || key == "a";
  eraseBack(static_cast<int>(before.size() + highlighted.size() + after.size()));
  return abortRequested;
}

void Terminal::eraseLocal(int count) {
  LocalScreen& screen = devices_.screen;
  for (int i = 0; i < count; ++i) {
    int row = screen.cursorRow();
    int column = screen.cursorColumn() - 1;
    if (column < 1) {
      if (row <= 1) break;
      --row;
      column = kScreenColumns;
    }
    screen.moveCursor(row, column);
    screen.write(" ");
    screen.moveCursor(row, column);
  }
}

void Terminal::eraseBack(int count) {
  eraseLocal(count);
  noteErased(count);
  if (remote()) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += "\b \b";
    sendToCaller(bytes);
  }
}

void Terminal::writeSerial(std::string_view text, bool lineEnd) {
  if (!remote()) return;
  std::string bytes(text);
  if (lineEnd) bytes += '\r';
  sendToCaller(bytes);
}

void Terminal::writeConsole(std::string_view text, bool lineEnd) {
  devices_.screen.writeConsole(text);
  if (lineEnd) devices_.screen.writeConsole("\r\n");
}

void Terminal::sendToCaller(std::string_view bytes) {
  CallerLine* line = devices_.line.get();
  if (line == nullptr || session_.localMode) return;
  if (!collecting_) {
    retryingDeviceErrors([&] { line->write(bytes); });
    return;
  }
  collected_ += bytes;
  if (collected_.size() >= kCallerOutputLimit) sendCollectedOutput();
}

void Terminal::collectCallerOutput(bool on) {
  if (!on) sendCollectedOutput();
  collecting_ = on;
}

void Terminal::sendCollectedOutput() {
  CallerLine* line = devices_.line.get();
  if (collected_.empty() || line == nullptr) return;
  // Taken out first: bytes that a device fault keeps from going out are not sent again
  // with the next ones.
  std::string bytes;
  bytes.swap(collected_);
  retryingDeviceErrors([&] { line->write(bytes); });
}

void Terminal::sendCollectedOutputAfterHangUp() {
  CallerLine* line = devices_.line.get();
  if (collected_.empty() || line == nullptr || hangUpSignalled()) return;
  std::string bytes;
  bytes.swap(collected_);
  try {
    line->writeAfterHangUp(bytes);
  } catch (const RunTimeError&) {
    // A line that fails now fails at the end: nothing is left to tell.
  }
}

void Terminal::pause(Duration duration) {
  sendCollectedOutput();
  devices_.screen.present();
  devices_.clock.sleepFor(duration);
  serviceSysopKeys();
}

}  // namespace bravano
