// The card display, the discard dialogue in both forms, and the house's draw.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/card_display.h"
#include "game/discard_dialogue.h"
#include "game/house_draw.h"
#include "support/game_table.h"

namespace bravano {
namespace {

// card n's picture is "<n>" and the picked-card picture "<P>", so bytes show what was drawn.
std::vector<std::string> labelledArt() {
  std::vector<std::string> art;
  for (int n = 1; n <= kCardArtLines - 1; ++n) art.push_back("<" + std::to_string(n) + ">");
  art.push_back("<P>");
  return art;
}

struct DrawPhase : ::testing::Test, GameTable {
  void SetUp() override {
    seatCaller();
    session().config.bbsName = "DOS";
    game.cardArt = labelledArt();
  }
  void plain() { session().graphicsMode = 0; }
  void colour() { session().graphicsMode = kAnsiGraphics; }
  // r for drawCardNumber to draw card n.
  static float draws(int n) { return (static_cast<float>(n) - 0.5f) / kCardCount; }
  std::string received() { return caller().received; }
  // The dialogue as the round starts it, with both hands evaluated as they stand.
  DrawOutcome drawBoth() {
    return discardDialogue(door, game, evaluateHand(game.hand, Side::Player),
                           evaluateHand(game.hand, Side::House));
  }
};

TEST_F(DrawPhase, PicturesArePlacedOnTheirRowsAndColumnsAndTheCursorEndsAtRow9) {
  colour();
  give(Side::Player, {1, 15, 30, 45, 53});
  give(Side::House, {2, 16, 31, 46, 54});
  for (Side side : {Side::Player, Side::House}) {
    caller().received.clear();
    showHand(door, game, side);
    const std::string row = side == Side::Player ? "2" : "15";
    std::string expected;
    for (int p = 1; p <= 5; ++p) {
      const int number = game.hand.at(side, p).number;
      expected +=
          "\x1b[" + row + ";" + std::to_string(p * 15 - 14) + "H<" + std::to_string(number) + ">\r";
    }
    expected += "\x1b[9;1H";
    EXPECT_EQ(received(), expected);
    EXPECT_EQ(screen.cursorRow(), 9);
    EXPECT_EQ(screen.cursorColumn(), 1);
  }
  // Both jokers: pictures 53 and 54, as the sort left them.
  EXPECT_NE(received().find("<54>"), std::string::npos);
  EXPECT_EQ(screen.cell(15, 61).ch, U'<');
}

TEST_F(DrawPhase, PlainFormListsTheCardsInWords) {
  plain();
  give(Side::Player, {22, 40, 2, 3, 5});  // 10 of Clubs, 2 of Spades, 3, 4 and 6 of Diamonds
  showHand(door, game, Side::Player);
  EXPECT_EQ(received(),
            " 1 - 2 of Spades.\r\n"
            " 2 - 3 of Diamonds.\r\n"
            " 3 - 4 of Diamonds.\r\n"
            " 4 - 6 of Diamonds.\r\n"
            " 5 - 10 of Clubs.\r\n");
  caller().received.clear();
  give(Side::House, {53, 7, 54, 9, 11});
  showHand(door, game, Side::House);
  EXPECT_NE(received().find(" 4 - * Joker! *\r\n 5 - * Joker! *\r\n"), std::string::npos);
}

// The erasing of a 15-character message on the prompt line.
std::string erased15() {
  return erased(15);
}

// Nothing with an ace high: 3, 6, 8, 10 of mixed suits and the ace of Spades.
const std::initializer_list<int> kAceHigh = {2, 14 + 4, 27 + 6, 40 + 8, 52};
// Three aces and both jokers: five of a kind, which the house keeps.
const std::initializer_list<int> kHouseKeepsAll = {53, 54, 26, 39, 13};

TEST_F(DrawPhase, ColourFormMarkWrapsAndPicksStopAtTheLimit) {
  colour();
  give(Side::Player, kAceHigh);
  give(Side::House, kHouseKeepsAll);
  // Five spaces bring the mark back to 1; four picks on cards 1-4; the fifth refused; the
  // mark wraps to card 1, which is cancelled; then D draws the three still picked.
  caller().type("     P P P P P P D\r");
  for (int n : {20, 21, 23}) random.push(draws(n));
  EXPECT_EQ(drawBoth(), DrawOutcome::Drawn);
  const std::string bytes = received();
  EXPECT_NE(bytes.find("\x1b[s\x1b[9;6H\x1e\x1b[u"), std::string::npos);
  EXPECT_NE(bytes.find("\x1b[s\x1b[9;66H \x1b[u\x1b[s\x1b[9;6H\x1e\x1b[u"), std::string::npos);
  EXPECT_EQ(occurrences(bytes, "Picking Discard"), 4);
  EXPECT_EQ(occurrences(bytes, "Can't Discard! "), 1);
  EXPECT_EQ(occurrences(bytes, "Cancel Discard!"), 1);
  // Each message is taken back off the prompt line.
  EXPECT_EQ(occurrences(bytes.substr(0, bytes.find("Drawing Cards")), erased15()), 6);
  // Picked cards show the back; the cancelled one its own picture again.
  EXPECT_NE(bytes.find("\x1b[s\x1b[2;16H<P>\r\x1b[u"), std::string::npos);
  EXPECT_NE(bytes.find("\x1b[s\x1b[2;1H<2>\r\x1b[u"), std::string::npos);
  EXPECT_NE(bytes.find("Drawing Cards...\r\x1b[0m\n"), std::string::npos);
  EXPECT_NE(bytes.find("Lemme see... "), std::string::npos);
  EXPECT_NE(bytes.find("I'll stick with what I got!"), std::string::npos);
  // Cards 2-4 were replaced; the 3 of Diamonds and the ace stay; the side is sorted again.
  std::set<int> kept;
  for (int p = 1; p <= 5; ++p) kept.insert(game.hand.at(Side::Player, p).number);
  EXPECT_EQ(kept, (std::set<int>{2, 20, 21, 23, 52}));
  for (int p = 1; p < 5; ++p) {
    EXPECT_LE(sortKey(game.hand.at(Side::Player, p).value),
              sortKey(game.hand.at(Side::Player, p + 1).value));
  }
}

TEST_F(DrawPhase, ColourFormDrawWithNothingPickedReplacesNothing) {
  colour();
  give(Side::Player, kAceHigh);
  give(Side::House, kHouseKeepsAll);
  caller().type("xD\r");
  EXPECT_EQ(drawBoth(), DrawOutcome::Drawn);
  EXPECT_EQ(game.deck.dealt.count(), 10u);
  EXPECT_NE(received().find("Drawing Cards..."), std::string::npos);
}

TEST_F(DrawPhase, PlainFormTakesTheDefaultAndAsksForEachCard) {
  plain();
  give(Side::Player, {1, 14, 5, 19, 52});  // a pair of 2's: three to throw away
  give(Side::House, kHouseKeepsAll);
  // Enter takes the default 3; "3" again repeats the second question, "9" and "0" too.
  caller().type("\r393054\r");
  for (int n : {20, 21, 22}) random.push(draws(n));
  EXPECT_EQ(drawBoth(), DrawOutcome::Drawn);
  const std::string bytes = received();
  EXPECT_NE(bytes.find("How many cards do you wish to discard? (Default=3): \r\n"),
            std::string::npos);
  EXPECT_EQ(occurrences(bytes, "Card #1: "), 1);
  EXPECT_EQ(occurrences(bytes, "Card #2: "), 4);  // 9, 3 again, 0, then 5
  EXPECT_EQ(occurrences(bytes, "Card #3: "), 1);
  std::set<int> hand;
  for (int p = 1; p <= 5; ++p) hand.insert(game.hand.at(Side::Player, p).number);
  EXPECT_EQ(hand, (std::set<int>{1, 14, 20, 21, 22}));  // positions 3, 5 and 4 replaced
}

TEST_F(DrawPhase, PlainFormCountQuestionRepeatsAndZeroGoesStraightToTheHouse) {
  plain();
  give(Side::Player, kAceHigh);
  give(Side::House, {3, 16, 29, 42, 50});  // four 4's and a queen: the house takes 1
  random.push(draws(20));
  caller().type("50\r");
  EXPECT_EQ(drawBoth(), DrawOutcome::Drawn);
  const std::string bytes = received();
  EXPECT_EQ(occurrences(bytes, "How many cards do you wish to discard? (Default=4): "), 2);
  EXPECT_EQ(occurrences(bytes, "Card #"), 0);
  EXPECT_NE(bytes.find("I'll take 1 card(s).\r\n\r\n"), std::string::npos);
  EXPECT_TRUE(game.deck.contains(20));
  std::set<int> house;
  for (int p = 1; p <= 5; ++p) house.insert(game.hand.at(Side::House, p).number);
  EXPECT_EQ(house, (std::set<int>{3, 16, 29, 42, 20}));
}

struct HouseDrawCase {
  std::vector<int> cards;
  std::string announcement;
  std::set<int> kept;  // the house's cards that must survive the draw
};

TEST_F(DrawPhase, HouseDrawsExactlyTheAdvisedCards) {
  plain();
  const HouseDrawCase cases[] = {
      // 4, 8, 9, queen and the ace of Spades: four cards, the ace kept.
      {{3, 14 + 7, 27 + 8, 40 + 11, 52}, "I'll take 4 card(s).", {52}},
      // A pair of 9's: three cards.
      {{8, 21, 2, 16, 40 + 12}, "I'll take 3 card(s).", {8, 21}},
      // Two pair: one card.
      {{8, 21, 2, 15, 40 + 12}, "I'll take 1 card(s).", {8, 21, 2, 15}},
      // A joker and four odd cards: the joker and the highest card stay.
      {{2, 14 + 6, 27 + 8, 40 + 12, 53}, "I'll take 3 card(s).", {53, 52}},
      // A straight: the house sticks.
      {{1, 15, 29, 43, 5}, "I'll stick with what I got!", {1, 15, 29, 43, 5}},
  };
  for (const auto& c : cases) {
    game = GameState{};
    game.cardArt = labelledArt();
    caller().received.clear();
    std::vector<int> cards = c.cards;
    game.hand.at(Side::House, 1) = {cardValue(cards[0]), cards[0]};
    for (int p = 1; p <= 5; ++p)
      game.hand.at(Side::House, p) = {cardValue(cards[p - 1]), cards[p - 1]};
    for (int n : cards) game.deck.dealt.set(n);
    sortSide(game.hand, Side::House);
    for (int n : {30, 31, 32, 33}) random.push(draws(n));
    caller().type("\r");
    EXPECT_EQ(houseDraw(door, game, evaluateHand(game.hand, Side::House)), DrawOutcome::Drawn)
        << c.announcement;
    EXPECT_NE(received().find(c.announcement + "\r\n\r\nPress "), std::string::npos)
        << c.announcement;
    std::set<int> after;
    for (int p = 1; p <= 5; ++p) after.insert(game.hand.at(Side::House, p).number);
    for (int n : c.kept) EXPECT_TRUE(after.count(n)) << c.announcement << " lost card " << n;
    EXPECT_EQ(game.deck.dealt.count(), 5u + (5 - c.kept.size()));
    for (int p = 1; p < 5; ++p) {
      EXPECT_LE(sortKey(game.hand.at(Side::House, p).value),
                sortKey(game.hand.at(Side::House, p + 1).value));
    }
    while (random.remaining() > 0) random.next();
  }
}

TEST_F(DrawPhase, AbortAtTheHousePauseEndsTheGame) {
  plain();
  give(Side::House, kHouseKeepsAll);
  caller().type("a");
  EXPECT_EQ(houseDraw(door, game, evaluateHand(game.hand, Side::House)), DrawOutcome::Aborted);
}

// The abort key at the house's pause ends the dialogue with both draws made.
TEST_F(DrawPhase, AbortAtTheHousePauseIsTheDialoguesOutcome) {
  for (const bool inColour : {false, true}) {
    game = GameState{};
    game.cardArt = labelledArt();
    inColour ? colour() : plain();
    give(Side::Player, kAceHigh);
    give(Side::House, {3, 16, 29, 42, 50});  // four 4's and a queen: the house takes 1
    random.push(draws(20));
    caller().type(inColour ? "DA" : "0A");
    EXPECT_EQ(drawBoth(), DrawOutcome::Aborted) << inColour;
    EXPECT_NE(received().find("I'll take 1 card(s)."), std::string::npos) << inColour;
    EXPECT_TRUE(game.deck.contains(20)) << inColour;
    EXPECT_EQ(random.remaining(), 0u) << inColour;
    caller().received.clear();
  }
}

}  // namespace
}  // namespace bravano
