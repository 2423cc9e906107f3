#pragma once
// A player at a whole game of the real door: it looks at the screen for the prompt the
// door waits at, answers it as a person would, and reads the money and the hands off the
// screen, so that a test follows any deal the clock-seeded door makes.

#include <array>
#include <chrono>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "support/pty_session.h"

namespace bravano::test_support {

// Waits for the door: long enough for a loaded machine or a sanitizer build; they only
// take that long when something is wrong.
inline constexpr std::chrono::milliseconds kDoorWait{30000};

// The prompts of a game, each known by the text that stands left of the cursor while the
// door waits for the answer.
enum class Prompt {
  Name,
  Colour,
  Pause,
  Instructions,
  Choice,         // <C>all, <R>aise, <F>old, or <Q>uit
  OpeningChoice,  // <B>et, <F>old, or <Q>uit
  BetAmount,
  RaiseAmount,
  PawnOffer,
  PickDiscards,  // the colour form of the draw
  DiscardCount,  // the plain form: how many, then which
  DiscardCard,
  HighScores,
  LeagueStandings,  // in a folder of a league that holds its standings
  Statistics,
};

const char* promptName(Prompt prompt);

// The statistics counters of BRAVANO.STS after handsTotal, in file order, with the text
// that a description line has after "You have" or "I have".
inline constexpr int kCategoryCount = 10;
enum Category {
  Nothing,
  OnePair,
  TwoPair,
  Three,
  Straight,
  Flush,
  FullHouse,
  Four,
  StraightFlush,
  Five
};
using CategoryCounts = std::array<int, kCategoryCount>;

// The counters a described hand advances: a straight flush counts as a straight and a
// flush too.
std::optional<CategoryCounts> countsOfDescription(const std::string& afterHave);

float money(const std::string& text);

class GamePlayer {
 public:
  // The player reads one screen and types on one line; a sysop's screen, when given, must
  // show every prompt the player answers, as the player sees it.
  GamePlayer(PtySession& screen, PtySession& keys, PtySession* sysopScreen = nullptr)
      : screen_(screen), keys_(keys), sysopScreen_(sysopScreen) {}

  PtySession& screen() { return screen_; }

  // Waits until the door waits at a prompt, and says which.
  Prompt next();
  // Waits for the prompt, failing the test when another one came.
  void expect(Prompt prompt);
  // Types the keys and waits until the screen shows that the door took them.
  void type(const std::string& keys);
  void answer(Prompt prompt, const std::string& keys);

  // The row `above` rows above the cursor's, without the blanks at its end.
  std::string rowAbove(int above = 1);
  // The captures of the nearest row above the cursor (or the cursor's own) that matches
  // without the blanks at its end, searching upwards: the latest of its kind on the screen.
  std::optional<std::vector<std::string>> nearestAbove(const std::regex& pattern);

 private:
  std::string trimmedRow(int row);
  std::optional<Prompt> promptAtCursor();

  PtySession& screen_;
  PtySession& keys_;
  PtySession* sysopScreen_;
};

}  // namespace bravano::test_support
