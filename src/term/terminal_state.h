#pragma once
// The terminal state that lives for the whole run.

#include <deque>
#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace bravano {

namespace Colour {
constexpr int Black = 0;
constexpr int Blue = 1;
constexpr int Green = 2;
constexpr int Cyan = 3;
constexpr int Red = 4;
constexpr int Magenta = 5;
constexpr int Brown = 6;
constexpr int White = 7;
constexpr int DarkGrey = 8;
constexpr int LightBlue = 9;
constexpr int LightGreen = 10;
constexpr int LightCyan = 11;
constexpr int LightRed = 12;
constexpr int LightMagenta = 13;
constexpr int Yellow = 14;
constexpr int BrightWhite = 15;
constexpr int Blink = 16;
}  // namespace Colour

// A piece of text as it was shown, with its colours: the next `length` bytes of the text of
// the line so far.
struct ShownPiece {
  int foreground;
  int background;
  size_t length;
};

struct TerminalState {
  int foregroundColour = Colour::White;  // 0..15, plus 16 for blinking
  int backgroundColour = Colour::Black;  // 0..7
  // Answers typed ahead, separated by CR.
  std::string typeAhead;
  // Local keys read while looking for the sysop keys, waiting for the next input.
  std::deque<Key> localKeys;
  // The minutes left at the last time warning; the first warning comes at 5 (or at once,
  // in a session shorter than that). Reset when the session clock starts.
  int minutesLastWarned = 6;
  // What stands left of the cursor on its row, as it was shown, so that a time warning that
  // comes while a question waits can show the question again below it. Not known after the
  // cursor was put in the middle of a row.
  // Its text and its pieces keep their room from line to line: every piece of output passes
  // here.
  std::string lineSoFar;
  std::vector<ShownPiece> lineSoFarPieces;
  bool lineSoFarKnown = true;
  // True while the after-output checks run, so that what they show is not checked again.
  bool inAfterOutputChecks = false;
  // True while F8's closing screens are shown, so F8 cannot start them twice.
  bool closing = false;
};

}  // namespace bravano
