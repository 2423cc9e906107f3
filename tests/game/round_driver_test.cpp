#include "game/round_driver.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <string>

#include "platform/fakes/scripted_random.h"
#include "support/game_table.h"

namespace bravano {
namespace {

// The draw that gives card number n.
float card(int n) {
  return (static_cast<float>(n) - 0.5f) / kCardCount;
}

// Card numbers: 2..14 of Diamonds are 1..13, of Clubs 14..26, Hearts 27..39, Spades 40..52.
int cardOf(int suit, int rank) {
  return (suit - 1) * 13 + rank - 1;
}
constexpr int kDiamonds = 1, kClubs = 2, kHearts = 3, kSpades = 4;
constexpr int kJoker1 = 53, kJoker2 = 54;

// The draws of a deal without collisions: the player's and the house's cards in turn.
std::deque<float> deal(std::initializer_list<int> player, std::initializer_list<int> house) {
  std::deque<float> draws;
  auto p = player.begin();
  auto h = house.begin();
  for (; p != player.end(); ++p, ++h) {
    draws.push_back(card(*p));
    draws.push_back(card(*h));
  }
  return draws;
}

void append(std::deque<float>& draws, std::initializer_list<float> more) {
  draws.insert(draws.end(), more);
}

constexpr const char* kClear = "\f\r";
constexpr const char* kCallPrompt = "Do you wish to <C>all, <R>aise, <F>old, or <Q>uit? ";
constexpr const char* kBetPrompt = "Do you wish to <B>et, <F>old, or <Q>uit? ";

struct RoundDriverTest : ::testing::Test {
  RoundDriverTest() { f.startPlaying(); }
  void play() { playRounds(f.door, game, PlayStart::StartRound); }

  GameTable f;
  GameState& game = f.game;
};

// Two full houses of 9's over 5's: no loose cards, so nothing sets the scores apart.
TEST_F(RoundDriverTest, TieGoesToTheHouseAndAWholeRoundReadsAsItShould) {
  std::deque<float> draws = deal(
      {cardOf(kDiamonds, 5), cardOf(kClubs, 5), cardOf(kDiamonds, 9), cardOf(kClubs, 9), kJoker1},
      {cardOf(kHearts, 5), cardOf(kSpades, 5), cardOf(kHearts, 9), cardOf(kSpades, 9), kJoker2});
  append(draws, {0.5, 0.1, 0.1});  // the house bets 5 + 5 * floor(0.5 * 95 / 15) = 20
  append(draws, {0.5, 0.1, 0.1});  // after the draw 5 + 5 * floor(0.5 * 75 / 15) = 15
  f.random = ScriptedRandom(draws);
  f.caller().type("C 0 C A");
  play();

  const std::string hand =
      " 1 - 5 of Diamonds.\r\n 2 - 5 of Clubs.\r\n 3 - 9 of Diamonds.\r\n 4 - 9 of Clubs.\r\n"
      " 5 - * Joker! *\r\n";
  const std::string houseHand =
      " 1 - 5 of Hearts.\r\n 2 - 5 of Spades.\r\n 3 - 9 of Hearts.\r\n 4 - 9 of Spades.\r\n"
      " 5 - * Joker! *\r\n";
  const std::string description = "You have a Full House, 9's over 5's.\r\n";
  EXPECT_EQ(
      f.takeReceived(),
      std::string(kClear) + "Shuffling... Ante up... Dealing... \r\n" + kClear + "Your hand:\r\n" +
          hand + "\r\n" + description +
          "You have $95 and the pot contains $10\r\n"
          "\r\n"
          "\r\nI'll bet $20\r\n"
          "\r\nYou have $95 and the pot now contains $30.\r\n" +
          kCallPrompt + "C\r\n" + "\r\n" + pausePrompt() +
          // The draw.
          kClear + "Your hand:\r\n" + hand + "\r\n" + description +
          "Recommended Discards: None.\r\n"
          "You have $75 and the pot contains $50\r\n"
          "\r\n"
          "How many cards do you wish to discard? (Default=0): 0\r\n"
          "I'll stick with what I got!\r\n"
          "\r\n" +
          pausePrompt() + kClear +
          // The second betting round.
          "Your new hand:\r\n" + hand + "\r\n" + description +
          "You have $75 and the pot contains $50\r\n"
          "\r\n"
          "\r\nI'll bet $15\r\n"
          "\r\nYou have $75 and the pot now contains $65.\r\n" +
          kCallPrompt + "C\r\n" + "\r\n" + pausePrompt() +
          // The showdown.
          kClear +
          "Your hand:                                              Time to compare hands!\r\n" +
          hand + "\r\n" + description + "\r\n" + "My hand:\r\n" + houseHand + "\r\n\r\n" +
          "I have a Full House, 9's over 5's.\r\n" + "I win!  You have $60 and I have $5040\r\n" +
          "\r\n" + "Press ANY KEY to continue... (A aborts to DOS sometime): " + pauseErased());
  EXPECT_EQ(game.playerMoney, 60);
  EXPECT_EQ(game.houseMoney(), 5040);
  EXPECT_EQ(game.pot, 0);
  // Both final hands were counted, and nothing else.
  EXPECT_EQ(game.stats.handsTotal, 2);
  EXPECT_EQ(game.stats.fullHouseCount, 2);
  EXPECT_EQ(game.handsCounted, 2);
  EXPECT_EQ(f.random.remaining(), 0u);
}

TEST_F(RoundDriverTest, PlayerAtMinusTwoAfterTheAnteIsOfferedAPawnAtTheFirstHouseTurn) {
  game.playerMoney = 3;
  std::deque<float> draws = deal({cardOf(kDiamonds, 2), cardOf(kClubs, 4), cardOf(kHearts, 6),
                                  cardOf(kSpades, 8), cardOf(kDiamonds, 11)},
                                 {cardOf(kHearts, 3), cardOf(kSpades, 5), cardOf(kDiamonds, 7),
                                  cardOf(kClubs, 9), cardOf(kClubs, 12)});
  append(draws, {0.2});  // nothing worth buying
  f.random = ScriptedRandom(draws);
  f.caller().type("A");
  play();
  const std::string text = f.takeReceived();
  EXPECT_NE(text.find("You have $-2 and the pot contains $10\r\n"
                      "\r\n"
                      "\r\nYou're out of money, huh?  Well...\r\n"
                      "You don't have anything worth buying, but we'll continue this hand!\r\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(game.pawnLevel, 5);
  EXPECT_EQ(f.random.remaining(), 0u);
  // The abort key at the pawn offer's pause ends the game, as the play log tells.
  EXPECT_EQ(f.door.summary.gameEnd, GameEnd::Aborted);
}

// The house, hopeless before and after the draw, calls the player's 50 with 10 and loses.
TEST_F(RoundDriverTest, HouseBelowZeroAfterTheShowdownIsShownAtZeroAndIsBrokeNextRound) {
  game.houseMoney() = 20;
  std::deque<float> draws = deal({cardOf(kDiamonds, 5), cardOf(kClubs, 5), cardOf(kDiamonds, 9),
                                  cardOf(kClubs, 9), cardOf(kHearts, 9)},
                                 {cardOf(kDiamonds, 2), cardOf(kClubs, 4), cardOf(kHearts, 7),
                                  cardOf(kSpades, 10), cardOf(kDiamonds, 14)});
  append(draws, {0.01, 0.1, 0.1});  // calls the player's 5
  // The house keeps its ace and draws four: still nothing with an ace high.
  append(draws, {card(cardOf(kClubs, 3)), card(cardOf(kHearts, 6)), card(cardOf(kSpades, 8)),
                 card(cardOf(kDiamonds, 11))});
  append(draws, {0.01, 0.5, 0.1});  // no fold (0.5 is not above 0.75): calls the 50
  f.random = ScriptedRandom(draws);
  f.caller().type("B5\r 0 B50\r  ");
  play();
  const std::string text = f.takeReceived();
  EXPECT_NE(
      text.find("I have Nothing, Ace High with a Jack kicker.\r\n"
                "You win!  You have $160 and I have $0\r\n"
                "\r\n" +
                pausePrompt() + kClear + "I'm flat broke... you stole my money you thief!!\r\n"),
      std::string::npos)
      << text;
  const std::string broke = "I'm flat broke... you stole my money you thief!!\r\n";
  EXPECT_EQ(text.substr(text.size() - broke.size()), broke);  // and the game ends
  EXPECT_EQ(game.houseMoney(), 0);
  EXPECT_EQ(game.houseDebtWrittenOff, 40);
  EXPECT_EQ(game.playerMoney, 160);
  EXPECT_EQ(f.random.remaining(), 0u);
  EXPECT_EQ(f.door.summary.gameEnd, GameEnd::HouseBroke);
  EXPECT_EQ(f.door.summary.handsPlayed, 1);
}

TEST_F(RoundDriverTest, PlayersBrokeMessageWinsWhenBothAreBroke) {
  game.playerMoney = 0;
  game.houseMoney() = -1;
  play();
  EXPECT_EQ(f.takeReceived(),
            std::string(kClear) + "You are out of money... thanks for the cash, SUCKER!\r\n");
  EXPECT_EQ(f.door.summary.gameEnd, GameEnd::PlayerBroke);
  EXPECT_EQ(f.door.summary.handsPlayed, 0);
}

TEST_F(RoundDriverTest, PlayersFoldStartsTheNextRoundAtOnceWithThePotAtTen) {
  game.pot = 77;  // whatever the pot held, the ante makes it 10
  f.random = ScriptedRandom({}, 7);
  f.caller().type("FQ");
  play();
  const std::string text = f.takeReceived();
  const size_t fold = text.find("F\r\n\r\nThank's for the moolah!\r\n");
  ASSERT_NE(fold, std::string::npos) << text;
  EXPECT_EQ(text.find("Press"), std::string::npos);
  const std::string next = text.substr(fold + 30);
  const std::string nextRound =
      std::string(kClear) + "Shuffling... Ante up... Dealing... \r\n" + kClear;
  EXPECT_EQ(next.substr(0, nextRound.size()), nextRound);
  EXPECT_NE(next.find("You have $90 and the pot contains $10\r\n"), std::string::npos);
  // Dealing's pause, the fold's pause and dealing's again.
  EXPECT_DOUBLE_EQ(f.secondsPassed(), 0.25 + 0.5 + 0.25);
  EXPECT_EQ(game.stats.handsTotal, 0);
  // Two hands dealt, the second one quit.
  EXPECT_EQ(f.door.summary.handsPlayed, 2);
  EXPECT_EQ(f.door.summary.gameEnd, GameEnd::Quit);
}

TEST_F(RoundDriverTest, HousesFoldEndsTheRoundWithAPause) {
  game.houseMoney() = 3;  // -2 after the ante: the house folds at its first turn
  f.random = ScriptedRandom({}, 3);
  f.caller().type("a");
  play();
  const std::string text = f.takeReceived();
  EXPECT_NE(text.find("\r\nI fold... you win!\r\n\r\n" + std::string("Press ANY KEY")),
            std::string::npos)
      << text;
  EXPECT_EQ(game.playerMoney, 105);
  EXPECT_EQ(game.houseMoney(), 0);
  EXPECT_EQ(game.houseDebtWrittenOff, 2);
  EXPECT_EQ(f.door.summary.gameEnd, GameEnd::Aborted);
}

TEST_F(RoundDriverTest, FoldAfterTheDrawCountsOnlyThePlayersHand) {
  std::deque<float> draws = deal(
      {cardOf(kDiamonds, 5), cardOf(kClubs, 5), cardOf(kDiamonds, 9), cardOf(kClubs, 9), kJoker1},
      {cardOf(kHearts, 5), cardOf(kSpades, 5), cardOf(kHearts, 9), cardOf(kSpades, 9), kJoker2});
  append(draws, {0.5, 0.1, 0.1, 0.5, 0.1, 0.1});
  f.random = ScriptedRandom(draws);
  f.caller().type("C 0 FQ");
  play();
  EXPECT_EQ(game.stats.handsTotal, 1);
  EXPECT_EQ(game.stats.fullHouseCount, 1);
  EXPECT_EQ(game.handsCounted, 1);
}

TEST_F(RoundDriverTest, BeginPlayPausesFirstAndItsAbortEndsTheGame) {
  f.caller().type("A");
  playRounds(f.door, game, PlayStart::BeginPlay);
  EXPECT_EQ(f.takeReceived(), pausePrompt());
  EXPECT_EQ(f.door.summary.gameEnd, GameEnd::Aborted);
  EXPECT_EQ(f.door.summary.handsPlayed, 0);
}

TEST(RoundDriverColour, DrawPhaseKeepsTheCardsAndBlanksTheLinesBelowThem) {
  GameTable f;
  f.startPlaying(kAnsiGraphics);
  for (int line = 1; line <= kCardArtLines; ++line) {
    f.game.cardArt.push_back("[" + std::to_string(line) + "]");
  }
  f.random = ScriptedRandom({}, 11);
  f.caller().type(" D ");  // the pause before the draw, draw no card, the house's pause
  RoundDriver driver(f.door, f.game);
  ASSERT_EQ(driver.step(RoundState::Dealing), RoundState::FirstBetting);
  ASSERT_EQ(driver.step(RoundState::BetweenBets), RoundState::Draw);
  f.takeReceived();
  ASSERT_EQ(driver.step(RoundState::Draw), RoundState::SecondBetting);
  const std::string text = f.takeReceived();
  EXPECT_NE(text.find("    1              2              3              4              5\r"),
            std::string::npos);
  const size_t blanking = text.rfind("\x1b[9;1H");
  ASSERT_NE(blanking, std::string::npos);
  const std::string after = text.substr(blanking);
  int blankLines = 0;
  for (size_t at = 0; (at = after.find(std::string(78, ' ') + "\r", at)) != std::string::npos;
       ++at) {
    ++blankLines;
  }
  EXPECT_EQ(blankLines, 12);
  EXPECT_EQ(after.substr(after.size() - 6), "\x1b[1;1H");
  EXPECT_EQ(after.find("\x1b[2J"), std::string::npos);
}

TEST(RoundDriverColour, RoundClosesBelowTheHousesCards) {
  GameTable f;
  f.startPlaying(kAnsiGraphics);
  f.game.cardArt.assign(kCardArtLines, "[card]");
  f.game.houseMoney() = 3;
  f.random = ScriptedRandom({}, 3);
  f.caller().type("a");
  playRounds(f.door, f.game, PlayStart::StartRound);
  const std::string text = f.takeReceived();
  EXPECT_NE(text.find("I fold... you win!\r\x1b[0m\n"), std::string::npos);
  EXPECT_NE(text.find("\x1b[22;1H"), std::string::npos);
}

}  // namespace
}  // namespace bravano
