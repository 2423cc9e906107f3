#include "game/round_driver.h"

#include <chrono>
#include <string>

#include "core/number_text.h"
#include "game/betting.h"
#include "game/card_display.h"
#include "game/discard_dialogue.h"
#include "game/hand_counting.h"
#include "poker/hand_evaluation.h"

namespace bravano {
namespace {

using namespace std::chrono_literals;

constexpr Money kAnte = 5;
// The pause after "Dealing... ", before the screen is cleared for the player's hand.
constexpr Duration kDealingPause = 250ms;

// In colour mode the draw phase's lines below the pictures are blanked rather than the
// whole screen cleared: from kPositionRow, twelve lines of 78 spaces.
constexpr int kBlankedLines = 12;
constexpr int kBlankedWidth = 78;
// Where the closing pause of a round stands in colour mode: below the house's pictures.
constexpr int kClosingRow = 22;

// The score as its text reads back: the showdown compares what the evaluation wrote.
double shownScore(const HandEvaluation& evaluation) {
  return textToNumber(evaluation.scoreText());
}

}  // namespace

RoundState RoundDriver::step(RoundState state) {
  switch (state) {
    case RoundState::RoundStart:
      return roundStart();
    case RoundState::Dealing:
      return dealing();
    case RoundState::FirstBetting:
      return firstBetting();
    case RoundState::BetweenBets:
      return betweenBets();
    case RoundState::Draw:
      return draw();
    case RoundState::SecondBetting:
      return secondBetting();
    case RoundState::BeforeShowdown:
      return beforeShowdown();
    case RoundState::Showdown:
      return showdown();
    case RoundState::RoundEnd:
      return roundEnd();
    case RoundState::GameEnd:
      break;
  }
  return RoundState::GameEnd;
}

// Both sides need money to play a round. The player is looked at first, so when both are
// broke the player hears it.
RoundState RoundDriver::roundStart() {
  terminal_.clearScreen();
  if (game_.playerMoney <= 0) {
    terminal_.showLine(Colour::LightRed, "You are out of money... thanks for the cash, SUCKER!");
    return gameEnds(GameEnd::PlayerBroke);
  }
  if (game_.houseMoney() <= 0) {
    terminal_.showLine(Colour::BrightWhite + Colour::Blink,
                       "I'm flat broke... you stole my money you thief!!");
    return gameEnds(GameEnd::HouseBroke);
  }
  return RoundState::Dealing;
}

// Shuffle, deal, ante, the player's hand, and a silent look at the house's.
RoundState RoundDriver::dealing() {
  terminal_.showText(Colour::Yellow, "Shuffling... ");
  shuffle(game_.deck, game_.hand);
  dealHands(game_.deck, game_.hand, door_.random);
  terminal_.showText("Ante up... ");
  // Whatever the pot held before: a pot is always paid out by the end of its round.
  game_.pot = 0;
  game_.payIntoPot(Side::House, kAnte);
  game_.payIntoPot(Side::Player, kAnte);
  ++door_.summary.handsPlayed;
  terminal_.showLine("Dealing... ");
  terminal_.pause(kDealingPause);
  terminal_.clearScreen();

  terminal_.showLine(Colour::Yellow, "Your hand:");
  showPlayersHand();
  terminal_.showLine("");
  terminal_.showLine(player_.description());
  showPlayerMoneyAndPot();
  lookAtHousesHand();
  terminal_.showLine("");
  return RoundState::FirstBetting;
}

// The betting before the draw.
RoundState RoundDriver::firstBetting() {
  return bettingRound(kBeforeTheDraw, RoundState::BetweenBets);
}

RoundState RoundDriver::betweenBets() {
  terminal_.showLine("");
  return pauseThen(RoundState::Draw);
}

// The player's hand with the advice, the discard dialogue with both draws, then the lines
// below the pictures blanked (colour) or the screen cleared.
RoundState RoundDriver::draw() {
  const bool colour = door_.session.ansi();
  terminal_.clearScreen();
  terminal_.showLine(Colour::Yellow, "Your hand:");
  showPlayersHand();
  if (colour) {
    // The positions under the pictures, for the cursor mark of the discard dialogue.
    terminal_.showLine("    1              2              3              4              5");
  }
  terminal_.showLine("");
  terminal_.showLine(Colour::Yellow, player_.description());
  terminal_.showLine(player_.discardLine());
  showPlayerMoneyAndPot();
  lookAtHousesHand();

  if (discardDialogue(door_, game_, player_, house_) == DrawOutcome::Aborted) {
    return gameEnds(GameEnd::Aborted);
  }

  if (colour) {
    terminal_.moveCursor(kPositionRow, 1);
    for (int line = 0; line < kBlankedLines; ++line) {
      terminal_.showLine(std::string(kBlankedWidth, ' '));
    }
    terminal_.moveCursor(1, 1);
  } else {
    terminal_.clearScreen();
  }
  return RoundState::SecondBetting;
}

// The new hand and the betting after the draw. The player's hand after the draw is
// counted in the statistics.
RoundState RoundDriver::secondBetting() {
  terminal_.showLine(Colour::Yellow, "Your new hand:");
  countHand(game_, Side::Player);
  showPlayersHand();
  terminal_.showLine("");
  playerScore_ = shownScore(player_);
  terminal_.showLine(player_.description());
  showPlayerMoneyAndPot();
  lookAtHousesHand();
  terminal_.showLine("");
  return bettingRound(kAfterTheDraw, RoundState::BeforeShowdown);
}

RoundState RoundDriver::beforeShowdown() {
  terminal_.showLine("");
  return pauseThen(RoundState::Showdown);
}

// Both hands side by side and the pot to the better one. The house's final hand is counted
// in the statistics.
RoundState RoundDriver::showdown() {
  terminal_.clearScreen();
  terminal_.showLine(
      Colour::Yellow,
      "Your hand:                                              Time to compare hands!");
  showPlayersHand();
  terminal_.showLine("");
  terminal_.showLine(player_.description());
  terminal_.showLine("");

  if (door_.session.ansi()) {
    terminal_.showLine("");
    terminal_.showLine("");
  }
  terminal_.showLine("My hand:");
  countHand(game_, Side::House);
  house_ = showHand(door_, game_, Side::House);
  terminal_.showLine("");
  terminal_.showLine("");
  houseScore_ = shownScore(house_);
  terminal_.showLine(house_.description());

  // Only a strictly better hand wins: equal scores go to the house.
  const Side winner = playerScore_ > houseScore_ ? Side::Player : Side::House;
  terminal_.showText(winner == Side::Player ? "You win!  " : "I win!  ");
  game_.payOutPot(winner);
  // The house called more than it had and lost: it starts the next round at 0, broke.
  game_.writeOffHouseDebt();
  terminal_.showLine("You have $" + moneyText(game_.playerMoney) + " and I have $" +
                     moneyText(game_.houseMoney()));
  return RoundState::RoundEnd;
}

// The end of every round that was not folded by the player: the house's fold ends here too.
RoundState RoundDriver::roundEnd() {
  if (door_.session.ansi()) terminal_.moveCursor(kClosingRow, 1);
  terminal_.showLine("");
  return pauseThen(RoundState::RoundStart);
}

RoundState RoundDriver::bettingRound(int round, RoundState settled) {
  switch (runBettingRound(door_, game_, round, house_.recommendedDiscards)) {
    case BettingOutcome::Settled:
      return settled;
    case BettingOutcome::HouseFolded:
      return RoundState::RoundEnd;
    case BettingOutcome::PlayerFolded:
      return RoundState::RoundStart;  // no pause: the next round's screen follows at once
    case BettingOutcome::Quit:
      return gameEnds(GameEnd::Quit);
    case BettingOutcome::Aborted:
      break;
  }
  return gameEnds(GameEnd::Aborted);
}

RoundState RoundDriver::pauseThen(RoundState next) {
  return terminal_.pressAnyKey() ? gameEnds(GameEnd::Aborted) : next;
}

RoundState RoundDriver::gameEnds(GameEnd how) {
  door_.summary.gameEnd = how;
  return RoundState::GameEnd;
}

void RoundDriver::showPlayersHand() {
  player_ = showHand(door_, game_, Side::Player);
}

// The silent look before each betting round: how many cards the house would change is
// all its betting knows about its hand.
void RoundDriver::lookAtHousesHand() {
  house_ = evaluateHand(game_.hand, Side::House);
}

void RoundDriver::showPlayerMoneyAndPot() {
  terminal_.showLine("You have $" + moneyText(game_.playerMoney) + " and the pot contains $" +
                     moneyText(game_.pot));
}

void playRounds(Door& door, GameState& game, PlayStart start) {
  if (start == PlayStart::BeginPlay && door.terminal.pressAnyKey()) {
    door.summary.gameEnd = GameEnd::Aborted;
    return;
  }
  RoundDriver driver(door, game);
  RoundState state = RoundState::RoundStart;
  while (state != RoundState::GameEnd) state = driver.step(state);
}

}  // namespace bravano
