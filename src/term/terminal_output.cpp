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
constexpr size_t kRowCells = kScreenColumns;

// The line so far as cells of the screen, counted from the row it began on: cell i stands
// on row i / 80 of it (counted from 0), in column i % 80 + 1.
size_t rowOf(size_t cell) {
  return cell / kRowCells;
}

int columnOf(size_t cell) {
  return static_cast<int>(cell % kRowCells) + 1;
}

// The row the cursor stands on after `shown` cells. A full row keeps the cursor in its last
// column: the row below begins only with the next character.
size_t cursorRowAfter(size_t shown) {
  return shown > 0 && shown % kRowCells == 0 ? rowOf(shown - 1) : rowOf(shown);
}

// Whether the cells from..to (to not included) stand on the cursor's row short of its last
// column, which BS, space, BS erases on any terminal.
bool backspacesReach(size_t from, size_t to) {
  return from == to || (rowOf(from) == rowOf(to) && to % kRowCells != 0);
}

// Erases the cells from..to of an ANSI terminal whose cursor stands after them, and leaves
// the cursor at from: row by row upwards, each from its first cell of them, with ESC[K where
// they reach the end of the row and spaces where they do not. Nothing is written in the last
// column, which would move the cursor on (at once on some terminals, with the next character
// on others).
std::string ansiErase(size_t from, size_t to) {
  std::string bytes;
  const size_t firstRow = rowOf(from);
  const size_t lastRow = rowOf(to - 1);
  for (size_t row = lastRow + 1; row-- > firstRow;) {
    const int first = row == firstRow ? columnOf(from) : 1;
    const int last = row == lastRow ? columnOf(to - 1) : kScreenColumns;
    bytes += '\r';
    if (first > 1) bytes += "\x1b[" + std::to_string(first - 1) + "C";
    bytes += last == kScreenColumns ? std::string("\x1b[K") : std::string(last - first + 1, ' ');
    if (row > firstRow) bytes += "\x1b[A";
  }
  bytes += '\r';
  if (columnOf(from) > 1) bytes += "\x1b[" + std::to_string(columnOf(from) - 1) + "C";
  return bytes;
}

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
  if (count <= 0) return;
  const size_t shown = state_.lineSoFar.size();
  const size_t erased = static_cast<size_t>(count);
  // Where the cells stand is known from the line so far: they may reach back across rows,
  // and the cursor may wait at the end of a full row.
  const bool placeKnown = state_.lineSoFarKnown && erased <= shown;
  const size_t from = placeKnown ? shown - erased : 0;
  if (placeKnown && localEcho()) {
    eraseLocalCells(from, shown);
  } else {
    eraseLocal(count);
  }
  noteErased(count);
  if (!remote()) return;
  if (placeKnown && session_.ansi() && !backspacesReach(from, shown)) {
    sendToCaller(ansiErase(from, shown));
    return;
  }
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += "\b \b";
  sendToCaller(bytes);
}

bool Terminal::erasesExactly(int count) const {
  const size_t shown = state_.lineSoFar.size();
  const auto erased = static_cast<size_t>(std::max(count, 0));
  if (!state_.lineSoFarKnown || erased > shown) return false;
  return !remote() || session_.ansi() || backspacesReach(shown - erased, shown);
}

void Terminal::eraseLocalCells(size_t from, size_t to) {
  LocalScreen& screen = devices_.screen;
  // The screen row of a row of the line, from the cursor's; rows scrolled away are gone.
  const int cursorRow = screen.cursorRow();
  const auto screenRowOf = [&](size_t row) {
    return cursorRow - static_cast<int>(cursorRowAfter(to) - row);
  };
  for (size_t row = rowOf(from); row <= rowOf(to - 1); ++row) {
    const int first = row == rowOf(from) ? columnOf(from) : 1;
    const int last = row == rowOf(to - 1) ? columnOf(to - 1) : kScreenColumns;
    if (screenRowOf(row) < 1) continue;
    screen.moveCursor(screenRowOf(row), first);
    screen.write(std::string(static_cast<size_t>(last - first + 1), ' '));
  }
  screen.moveCursor(std::max(screenRowOf(rowOf(from)), 1), columnOf(from));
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
