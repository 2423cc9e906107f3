#include "game/betting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/fakes/scripted_random.h"
#include "support/game_table.h"

namespace bravano {
namespace {

constexpr const char* kCallPrompt = "Do you wish to <C>all, <R>aise, <F>old, or <Q>uit? ";
constexpr const char* kBetPrompt = "Do you wish to <B>et, <F>old, or <Q>uit? ";

std::string moneyLine(const std::string& player, const std::string& pot) {
  return "\r\nYou have $" + player + " and the pot now contains $" + pot + ".\r\n";
}

struct BettingTest : ::testing::Test {
  BettingTest() {
    f.startPlaying();
    game.pot = 10;
  }
  BettingOutcome bet() { return runBettingRound(f.door, game, round, houseDiscards); }

  GameTable f;
  GameState& game = f.game;
  int round = kBeforeTheDraw;
  int houseDiscards = 0;
};

TEST_F(BettingTest, HouseBetsAShareOfThePlayersMoneyAndThePlayerCalls) {
  // 5 + 5 * floor(0.5 * 100 / 15) = 20; then the fold and the raise draws.
  f.random = ScriptedRandom({0.5, 0.9, 0.9});
  f.caller().type("C");
  EXPECT_EQ(bet(), BettingOutcome::Settled);
  EXPECT_EQ(f.takeReceived(),
            "\r\nI'll bet $20\r\n" + moneyLine("100", "30") + kCallPrompt + "C\r\n");
  EXPECT_EQ(game.playerMoney, 80);
  EXPECT_EQ(game.houseMoney(), 4980);
  EXPECT_EQ(game.pot, 50);
  EXPECT_EQ(f.random.remaining(), 0u);
}

TEST_F(BettingTest, HouseReRaisesAndCallsOnceFourActionsWereMade) {
  game.playerMoney = 1000;
  f.random = ScriptedRandom({
      0.3, 0.1, 0.9,  // bet 5 + 5 * floor(0.3 * 1000 / 15) = 105 (no raise: nothing to see)
      0.1, 0.1, 0.9,  // 5 + 5 * floor(0.1 * 845 / 15) = 30; sees the 50 and raises 30
      0.1, 0.1, 0.9,  // four actions made: calls the player's 20 whatever the draw
  });
  f.caller().type("R50\rR20\r");
  EXPECT_EQ(bet(), BettingOutcome::Settled);
  EXPECT_EQ(f.takeReceived(), "\r\nI'll bet $105\r\n" + moneyLine("1000", "115") + kCallPrompt +
                                  "R\r\n" +
                                  "How much more than $105 to raise? (Max = $500): 50\r\n"
                                  "\r\nI'll see your $50 and raise you $30\r\n" +
                                  moneyLine("845", "350") + kCallPrompt + "R\r\n" +
                                  "How much more than $30 to raise? (Max = $500): 20\r\n"
                                  "\r\nI'll call...\r\n");
  EXPECT_EQ(game.playerMoney, 1000 - 155 - 50);
  EXPECT_EQ(game.houseMoney(), 5000 - 105 - 80 - 20);
  EXPECT_EQ(game.pot, 10 + 105 + 155 + 80 + 50 + 20);
}

TEST_F(BettingTest, HouseBetsAfreshWithoutPayingARaiseItDidNotSee) {
  f.random = ScriptedRandom({0.5, 0.1, 0.1, 0.5, 0.1, 0.4, 0.1, 0.1, 0.1});
  f.caller().type("R10\rC");
  EXPECT_EQ(bet(), BettingOutcome::Settled);
  const std::string text = f.takeReceived();
  // 20, then the player pays 20 + 10; the house does not see the 10 and bets
  // 5 + 5 * floor(0.5 * 70 / 15) = 15.
  EXPECT_NE(text.find("\r\nI'll bet $15\r\n" + moneyLine("70", "75")), std::string::npos) << text;
  EXPECT_EQ(game.playerMoney, 55);
  EXPECT_EQ(game.houseMoney(), 5000 - 20 - 15);
}

TEST_F(BettingTest, StakeIsDrawnAgainWhileAboveTheHouseLimit) {
  game.playerMoney = 3000;
  // 5 + 5 * floor(0.9 * 3000 / 15) = 905 and 455 + ... : drawn again until 105.
  f.random = ScriptedRandom({0.9, 0.7, 0.1, 0.5, 0.5});
  f.caller().type("C");
  bet();
  EXPECT_EQ(f.takeReceived().substr(0, 17), "\r\nI'll bet $105\r\n");
}

// Money from a damaged player file so large that hardly any draw comes under the limit.
TEST_F(BettingTest, StakeEndsAtTheLimitWhenNoDrawComesBelowIt) {
  game.playerMoney = 1e30f;
  f.random = ScriptedRandom({}, 9);
  f.caller().type("C");
  EXPECT_EQ(bet(), BettingOutcome::Settled);
  EXPECT_EQ(f.takeReceived().substr(0, 17), "\r\nI'll bet $500\r\n");
}

TEST_F(BettingTest, StakeNeverAboveThePlayersMoneyUnlessDrawnFromTheHouses) {
  game.playerMoney = 12;
  f.random = ScriptedRandom({0.99, 0.1, 0.1});  // 5 + 5 * floor(0.99 * 12 / 15) = 5
  f.caller().type("C");
  bet();
  EXPECT_EQ(f.takeReceived().substr(0, 15), "\r\nI'll bet $5\r\n");

  // 5 + 5 * floor(0.99 * 300 / 15) = 100 is at least the house's 60: drawn once more
  // from the house's money, 5 + 5 * floor(0.9 * 60 / 15) = 20.
  game.playerMoney = 300;
  game.houseMoney() = 60;
  f.random = ScriptedRandom({0.99, 0.9, 0.1, 0.1});
  f.caller().type("C");
  bet();
  EXPECT_EQ(f.takeReceived().substr(0, 16), "\r\nI'll bet $20\r\n");
}

TEST_F(BettingTest, TheLargestDrawStaysBelowTheStakeOfOne) {
  // 5 + 5 * floor(r * 300 / 15) is 100 for the largest draw, 105 only for r = 1.
  game.playerMoney = 300;
  f.random = ScriptedRandom({std::nextafter(1.0f, 0.0f), 0.1f, 0.1f});
  f.caller().type("C");
  bet();
  EXPECT_EQ(f.takeReceived().substr(0, 17), "\r\nI'll bet $100\r\n");
}

struct HopelessCase {
  int round;
  float foldDraw;
  const char* houseLine;
  BettingOutcome outcome;
};

class HopelessHand : public BettingTest, public ::testing::WithParamInterface<HopelessCase> {};

// The round, the fold draw in hundredths and what the house does: Round1_Draw76_Folds.
std::string hopelessName(const ::testing::TestParamInfo<HopelessCase>& info) {
  const HopelessCase& c = info.param;
  constexpr double kHundredths = 100;
  return "Round" + std::to_string(c.round) + "_Draw" +
         std::to_string(std::lround(c.foldDraw * kHundredths)) +
         (c.outcome == BettingOutcome::HouseFolded ? "_Folds" : "_Calls");
}

TEST_P(HopelessHand, PlayerOpensAndTheHouseCallsOrFoldsOneTimeInFourAfterTheDraw) {
  const HopelessCase c = GetParam();
  houseDiscards = kHopelessHand;
  round = c.round;
  f.random = ScriptedRandom({0.5, c.foldDraw, 0.99});
  f.caller().type("B40\r");
  EXPECT_EQ(bet(), c.outcome);
  EXPECT_EQ(f.takeReceived(), "Your Bet...\r\n" + moneyLine("100", "10") + kBetPrompt + "B\r\n" +
                                  "How much do you want to bet? (Max = $100): 40\r\n\r\n" +
                                  c.houseLine + "\r\n");
  EXPECT_EQ(f.random.remaining(), c.outcome == BettingOutcome::HouseFolded ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HopelessHand,
    ::testing::Values(HopelessCase{kBeforeTheDraw, 0.99f, "I'll call...", BettingOutcome::Settled},
                      HopelessCase{kAfterTheDraw, 0.75f, "I'll call...", BettingOutcome::Settled},
                      HopelessCase{kAfterTheDraw, 0.76f, "I fold... you win!",
                                   BettingOutcome::HouseFolded}),
    hopelessName);

TEST_F(BettingTest, HouseFoldPaysThePlayerAndPauses) {
  houseDiscards = kHopelessHand;
  round = kAfterTheDraw;
  f.random = ScriptedRandom({0.5, 0.9});
  f.caller().type("B40\r");
  EXPECT_EQ(bet(), BettingOutcome::HouseFolded);
  EXPECT_EQ(game.playerMoney, 110);
  EXPECT_EQ(game.pot, 0);
  EXPECT_DOUBLE_EQ(f.secondsPassed(), 0.5);
}

TEST_F(BettingTest, AHouseWithoutMoneyFoldsAtItsFirstTurn) {
  game.houseMoney() = -30;
  f.random = ScriptedRandom({0.5, 0.1});
  EXPECT_EQ(bet(), BettingOutcome::HouseFolded);
  EXPECT_EQ(f.takeReceived(), "\r\nI fold... you win!\r\n");
  EXPECT_EQ(game.houseMoney(), 0);
  EXPECT_EQ(game.houseDebtWrittenOff, 30);
}

TEST_F(BettingTest, NegativeAndFractionalAmountsAreBetAsTyped) {
  houseDiscards = kHopelessHand;
  f.random = ScriptedRandom({0.5, 0.5, 0.5});
  f.caller().type("B-50\r");
  bet();
  EXPECT_EQ(game.playerMoney, 50);
  EXPECT_EQ(game.pot, 110);

  game.playerMoney = 100;
  f.random = ScriptedRandom({0.5, 0.5, 0.5});
  f.caller().type("B2.5\r");
  bet();
  EXPECT_EQ(game.playerMoney, 97.5f);
  f.takeReceived();
  f.random = ScriptedRandom({0.5, 0.5, 0.5});
  f.caller().type("B\r");  // no number bets 0
  bet();
  EXPECT_NE(f.takeReceived().find("You have $97.5 and"), std::string::npos);
  EXPECT_EQ(game.playerMoney, 97.5f);
}

TEST_F(BettingTest, HouseLimitTextsDifferBetweenBetAndRaise) {
  houseDiscards = kHopelessHand;
  f.random = ScriptedRandom({0.5, 0.5, 0.5});
  f.caller().type("B600\r150\r\r");
  bet();
  const std::string betPrompt = "How much do you want to bet? (Max = $100): ";
  EXPECT_EQ(f.takeReceived(), "Your Bet...\r\n" + moneyLine("100", "10") + kBetPrompt + "B\r\n" +
                                  betPrompt +
                                  "600\r\n\r\nSorry, House Limit is $500... try it again!"
                                  "\r\n\r\n" +
                                  betPrompt + "150\r\nYou don't have that much!\r\n" + betPrompt +
                                  "\r\n\r\nI'll call...\r\n");

  houseDiscards = 0;
  game.playerMoney = 300;
  f.random = ScriptedRandom({0.1, 0.1, 0.1, 0.1, 0.1, 0.1});
  f.caller().type("R600\r299\r10\rC");
  bet();
  const std::string raisePrompt = "How much more than $15 to raise? (Max = $285): ";
  EXPECT_NE(f.takeReceived().find(raisePrompt +
                                  "600\r\n\r\nSorry, House Limit is $500... try that "
                                  "again!\r\n" +
                                  raisePrompt + "299\r\nYou don't have that much!\r\n" +
                                  raisePrompt + "10\r\n\r\n"),
            std::string::npos);
}

TEST_F(BettingTest, ShownMaximumIsTheLargestAmountAccepted) {
  game.playerMoney = 60;
  f.random = ScriptedRandom({0.5, 0.1, 0.1, 0.5, 0.1, 0.1});
  f.caller().type("R40\rC");  // H is 5 + 5 * floor(0.5 * 60 / 15) = 15: at most 60 - 15 more
  bet();
  const std::string text = f.takeReceived();
  EXPECT_NE(text.find("How much more than $15 to raise? (Max = $45): 40\r\n"), std::string::npos)
      << text;
  EXPECT_EQ(game.playerMoney, 0);
}

TEST_F(BettingTest, WrongKeysRepeatTheMoneyLineAndThePrompt) {
  f.random = ScriptedRandom({0.5, 0.9, 0.9});
  f.caller().type("\rBxc");
  bet();
  EXPECT_EQ(f.takeReceived(), "\r\nI'll bet $20\r\n" + moneyLine("100", "30") + kCallPrompt +
                                  "\r\n" + moneyLine("100", "30") + kCallPrompt + "B\r\n" +
                                  moneyLine("100", "30") + kCallPrompt + "x\r\n" +
                                  moneyLine("100", "30") + kCallPrompt + "c\r\n");
}

TEST_F(BettingTest, PlayerFoldThanksDifferWithWhoOpened) {
  f.random = ScriptedRandom({0.5, 0.9, 0.9});
  f.caller().type("F");
  EXPECT_EQ(bet(), BettingOutcome::PlayerFolded);
  EXPECT_EQ(f.takeReceived(), "\r\nI'll bet $20\r\n" + moneyLine("100", "30") + kCallPrompt +
                                  "F\r\n\r\nThank's for the moolah!\r\n");
  EXPECT_EQ(game.houseMoney(), 5010);
  EXPECT_EQ(game.pot, 0);
  EXPECT_DOUBLE_EQ(f.secondsPassed(), 0.5);

  houseDiscards = kHopelessHand;
  game.pot = 10;
  f.caller().type("f");
  EXPECT_EQ(bet(), BettingOutcome::PlayerFolded);
  EXPECT_EQ(f.takeReceived(), "Your Bet...\r\n" + moneyLine("100", "10") + kBetPrompt +
                                  "f\r\n\r\nThank's for the dough!\r\n");
}

TEST_F(BettingTest, QuitLeavesThePotToNobody) {
  f.random = ScriptedRandom({0.5, 0.9, 0.9});
  f.caller().type("q");
  EXPECT_EQ(bet(), BettingOutcome::Quit);
  EXPECT_EQ(game.playerMoney, 100);
  EXPECT_EQ(game.houseMoney(), 4980);
  EXPECT_EQ(game.pot, 30);
}

TEST_F(BettingTest, EmptyBetLeavesTheHouseNothingToSee) {
  houseDiscards = 2;
  f.random = ScriptedRandom({0.5, 0.1, 0.1, 0.5, 0.1, 0.99});
  f.caller().type("R\rC");
  bet();
  const std::string text = f.takeReceived();
  // The player paid the 20 only; the house cannot raise 0 and bets 5 + 5 * floor(0.5 * 80 / 13).
  EXPECT_NE(text.find("raise? (Max = $80): \r\n\r\nI'll bet $20\r\n" + moneyLine("80", "70")),
            std::string::npos)
      << text;
}

TEST_F(BettingTest, BrokePlayerIsOfferedAPawnBeforeTheHouseActs) {
  game.playerMoney = 0;
  f.random = ScriptedRandom({0.9, 0.5, 0.1, 0.1});
  f.caller().type("\rC");
  bet();
  const std::string text = f.takeReceived();
  // Accepting the belt lets the house bet against the 25: 5 + 5 * floor(0.5 * 25 / 15) = 5.
  EXPECT_EQ(text.substr(0, text.find(kCallPrompt)),
            "\r\nYou're out of money, huh?  Well...\r\n"
            "I'll give you $25 for your belt...\r\n"
            "Of course you'll have to pay me back when you have enough...\r\n"
            "Do you want to do this? (Y/n): \r\n"
            "\r\nI'll bet $5\r\n" +
                moneyLine("25", "15"));
  EXPECT_EQ(game.pawnLevel, 1);
}

TEST_F(BettingTest, BrokePlayerWithNothingLeftSitsTheBettingOut) {
  game.playerMoney = -2;
  game.pawnLevel = 5;
  EXPECT_EQ(bet(), BettingOutcome::Settled);
  EXPECT_EQ(f.takeReceived(), "");
  EXPECT_EQ(f.random.remaining(), 0u);
}

TEST_F(BettingTest, PauseAbortAtThePawnOfferEndsTheGame) {
  game.playerMoney = 0;
  f.random = ScriptedRandom({0.3});
  f.caller().type("A");
  EXPECT_EQ(bet(), BettingOutcome::Aborted);
  EXPECT_EQ(game.pawnLevel, 5);
}

// A player who cannot pay even 0 more is not held at the amount prompt.
TEST_F(BettingTest, NoAffordableRaiseGoesBackToTheChoice) {
  game.playerMoney = 3;
  game.houseMoney() = 3;
  // 5, cut to the player's 3, which is the house's 3: drawn again from it, 5.
  f.random = ScriptedRandom({0.5, 0.5, 0.1, 0.1});
  f.caller().type("RC");
  EXPECT_EQ(bet(), BettingOutcome::Settled);
  EXPECT_EQ(f.takeReceived(), "\r\nI'll bet $5\r\n" + moneyLine("3", "15") + kCallPrompt + "R\r\n" +
                                  "You don't have that much!\r\n" + moneyLine("3", "15") +
                                  kCallPrompt + "C\r\n");
  EXPECT_EQ(game.playerMoney, -2);
}

TEST_F(BettingTest, NoAffordableBetGoesBackToTheSameChoice) {
  houseDiscards = kHopelessHand;
  game.playerMoney = -2;
  f.random = ScriptedRandom({0.9});  // the belt is offered and refused
  f.caller().type("nBF");
  EXPECT_EQ(bet(), BettingOutcome::PlayerFolded);
  const std::string text = f.takeReceived();
  EXPECT_NE(text.find("(Y/n): n\r\n" + moneyLine("-2", "10") + kBetPrompt + "B\r\n" +
                      "You don't have that much!\r\n" + moneyLine("-2", "10") + kBetPrompt +
                      "F\r\n\r\nThank's for the dough!\r\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(game.pawnLevel, 0);
}

}  // namespace
}  // namespace bravano
