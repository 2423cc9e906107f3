#pragma once
// The rounds of poker, from the first deal until the game ends (the player quits, a side
// is broke, or the player aborts at a pause). Returns for the end-of-game step.
//
// A round: the broke checks, shuffle, deal and the ante of 5 from each side, the player's
// hand, a first betting round, the draw, the player's new hand, a second betting round,
// and the showdown, where the higher score takes the pot and a tie goes to the house.
// The player's fold starts the next round at once; every other round ends with a pause.

#include "game/game_state.h"
#include "game/play_start.h"
#include "poker/hand_evaluation.h"
#include "term/door.h"

namespace bravano {

// The stages of a round, in the order they follow each other; GameEnd ends the loop.
enum class RoundState {
  RoundStart,      // either side broke ends the game
  Dealing,         // shuffle, deal, ante, the player's hand, a look at the house's
  FirstBetting,    // before the draw
  BetweenBets,     // the pause before the draw
  Draw,            // the player's hand with its advice, both draws
  SecondBetting,   // the player's new hand, then the betting after the draw
  BeforeShowdown,  // the pause before the showdown
  Showdown,        // both hands, the pot to the winner
  RoundEnd,        // the pause that closes the round
  GameEnd,
};

class RoundDriver {
 public:
  RoundDriver(Door& door, GameState& game) : door_(door), terminal_(door.terminal), game_(game) {}

  // Runs the steps of one state and returns the state that follows.
  RoundState step(RoundState state);

 private:
  RoundState roundStart();
  RoundState dealing();
  RoundState firstBetting();
  RoundState betweenBets();
  RoundState draw();
  RoundState secondBetting();
  RoundState beforeShowdown();
  RoundState showdown();
  RoundState roundEnd();

  // round is kBeforeTheDraw or kAfterTheDraw.
  RoundState bettingRound(int round, RoundState settled);
  // The pause between stages: the abort key ends the game.
  RoundState pauseThen(RoundState next);
  // The game ends so, as the play log tells.
  RoundState gameEnds(GameEnd how);
  // Draws the player's hand and keeps its evaluation.
  void showPlayersHand();
  // Evaluates the house's hand for what follows: its betting, its draw.
  void lookAtHousesHand();
  void showPlayerMoneyAndPot();

  Door& door_;
  Terminal& terminal_;
  GameState& game_;
  // Each side's hand as it was last shown or looked at.
  HandEvaluation player_;
  HandEvaluation house_;
  double playerScore_ = 0;
  double houseScore_ = 0;
};

// Plays rounds until the game ends. BeginPlay first pauses (after the instructions were
// listed); the abort key there ends the game before the first round.
void playRounds(Door& door, GameState& game, PlayStart start);

}  // namespace bravano
