#pragma once
// GameTable: FakeDoor with the game's state, for the game's own stages (the deal, the
// betting, the draw, the start and end of a game, the data files).
//
//   GameTable t;
//   t.startPlaying();               // a plain caller, $100 against the house's $5000
//   t.caller().type("C");
//   runBettingRound(t.door, t.game, kBeforeTheDraw, 0);
//   EXPECT_EQ(t.takeReceived(), "...");
//
// seatCaller(kAnsiGraphics) only puts a caller in colour on the line; the money stays as
// GameState starts it. give() deals chosen cards; secondsPassed() is the fake time since
// the table was set up.

#include <initializer_list>
#include <string>

#include "game/game_state.h"
#include "platform/fakes/fake_caller_line.h"
#include "support/fake_door.h"

namespace bravano {

struct GameTable : FakeDoor {
  // What the house holds when a game starts on a new board.
  static constexpr float kHouseMoneyAtStart = 5000;

  GameState game;
  SteadyTime setUpAt = clock.now();

  // A remote caller in plain text (0) or ANSI colour (kAnsiGraphics) on the line of an open
  // session.
  FakeCallerLine& seatCaller(float graphicsMode = 0);
  // A game under way: the caller seated, the house's money as at the start of a game.
  FakeCallerLine& startPlaying(float graphicsMode = 0);
  // Puts the cards (by number) into a side, sorted as the game keeps them.
  void give(Side side, std::initializer_list<int> numbers);
  double secondsPassed();
};

// The erasing of a prompt of this many characters that follows its key.
std::string erased(int characters);
// The erasing of the 57-character pause prompt.
std::string pauseErased();
// The pause prompt as a plain caller sees it once it is answered.
std::string pausePrompt();

// The four little-endian bytes of a single-precision value.
std::string floatBytes(float value);
// A 44-byte player record, laid out by hand.
std::string playerRecordBytes(const std::string& name, float money);

// Counts the non-overlapping occurrences of a text.
int occurrences(const std::string& text, const std::string& part);

}  // namespace bravano
