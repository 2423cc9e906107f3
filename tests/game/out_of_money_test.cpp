#include "game/out_of_money.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fakes/scripted_random.h"
#include "support/game_table.h"

namespace bravano {
namespace {

// The margin 5 + 5 * floor(5 * r) for each margin wanted.
float marginDraw(int margin) {
  return static_cast<float>(margin / 5 - 1) / 5.0f + 0.01f;
}

TEST(RepayDebts, NewestItemFirstWhileTheMarginFits) {
  GameTable f;
  f.startPlaying();
  f.game.pawnLevel = 2;
  f.game.playerMoney = 120;
  // The watch (45) with a margin of 25 fits 120; the belt (25) with 25 fits 75.
  f.random = ScriptedRandom({marginDraw(25), marginDraw(25)});
  repayDebts(f.door, f.game);
  EXPECT_EQ(f.takeReceived(),
            "\r\nI'll take back the $45 you owe me...\r\n"
            "\r\nI'll take back the $25 you owe me...\r\n");
  EXPECT_EQ(f.game.playerMoney, 50);
  EXPECT_EQ(f.game.houseMoney(), 5070);
  EXPECT_EQ(f.game.pawnLevel, 0);
}

TEST(RepayDebts, APassThatMissesIsTriedAgainWithANewMargin) {
  GameTable f;
  f.startPlaying();
  f.game.pawnLevel = 2;
  f.game.playerMoney = 70;
  // 45 + 25 fits 70 exactly; then 25 + 25 does not fit the 25 left.
  f.random = ScriptedRandom({marginDraw(25), marginDraw(25)});
  repayDebts(f.door, f.game);
  EXPECT_EQ(f.game.pawnLevel, 1);
  EXPECT_EQ(f.game.playerMoney, 25);

  // 45 + 20 does not fit 60; the next pass tries the watch again with a margin of 10.
  f.game.pawnLevel = 2;
  f.game.playerMoney = 60;
  f.random = ScriptedRandom({marginDraw(20), marginDraw(10)});
  repayDebts(f.door, f.game);
  EXPECT_EQ(f.game.pawnLevel, 1);
  EXPECT_EQ(f.game.playerMoney, 15);
}

TEST(RepayDebts, BeltIsTakenBackOnlyWhenTheMarginFits) {
  for (int margin = 5; margin <= 25; margin += 5) {
    GameTable f;
    f.startPlaying();
    f.game.pawnLevel = 1;
    f.game.playerMoney = 40;
    f.random = ScriptedRandom({marginDraw(margin)});
    repayDebts(f.door, f.game);
    EXPECT_EQ(f.game.pawnLevel, margin <= 15 ? 0 : 1) << margin;
    EXPECT_EQ(f.random.remaining(), 0u);
  }
}

TEST(RepayDebts, TheLargestDrawGivesTheLargestMarginOnly) {
  // The largest draw makes 5 + 5 * floor(5 * r) = 25; r = 1 would make 30, which a draw
  // narrowed to single precision could.
  GameTable f;
  f.startPlaying();
  f.game.pawnLevel = 1;
  f.game.playerMoney = 50;
  f.random = ScriptedRandom({std::nextafter(1.0f, 0.0f)});
  repayDebts(f.door, f.game);
  EXPECT_EQ(f.takeReceived(), "\r\nI'll take back the $25 you owe me...\r\n");
  EXPECT_EQ(f.game.pawnLevel, 0);
}

TEST(RepayDebts, NothingIsTakenBackAtTheLastLevel) {
  GameTable f;
  f.startPlaying();
  f.game.pawnLevel = kNothingLeftToPawn;
  f.game.playerMoney = 1000;
  f.random = ScriptedRandom({0.0});
  repayDebts(f.door, f.game);
  EXPECT_EQ(f.game.playerMoney, 1000);
  EXPECT_EQ(f.random.remaining(), 1u);
}

struct OfferCase {
  int levelBefore;
  float draw;
  const char* answer;
  int levelAfter;
  Money moneyAfter;
  const char* lines;
};

class OfferPawn : public ::testing::TestWithParam<OfferCase> {};

// The level, the key and what the answer does: Level1_n_Refuses.
std::string offerName(const ::testing::TestParamInfo<OfferCase>& info) {
  const OfferCase& c = info.param;
  const std::string key = std::string(c.answer) == "\r" ? "Enter" : c.answer;
  return "Level" + std::to_string(static_cast<int>(c.levelBefore)) + "_" + key +
         (c.levelAfter > c.levelBefore ? "_Accepts" : "_Refuses");
}

TEST_P(OfferPawn, ByLevelDrawAndAnswer) {
  const OfferCase c = GetParam();
  GameTable f;
  f.startPlaying();
  f.game.pawnLevel = c.levelBefore;
  f.game.playerMoney = 0;
  f.random = ScriptedRandom({c.draw});
  f.caller().type(c.answer);
  EXPECT_EQ(offerPawn(f.door, f.game), PawnOffer::Continue);
  EXPECT_EQ(f.takeReceived(), std::string("\r\nYou're out of money, huh?  Well...\r\n") + c.lines);
  EXPECT_EQ(f.game.pawnLevel, c.levelAfter);
  EXPECT_EQ(f.game.playerMoney, c.moneyAfter);
  EXPECT_EQ(f.game.houseMoney(), 5000 - c.moneyAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OfferPawn,
    ::testing::Values(OfferCase{0, 0.51f, "\r", 1, 25,
                                "I'll give you $25 for your belt...\r\n"
                                "Of course you'll have to pay me back when you have enough...\r\n"
                                "Do you want to do this? (Y/n): \r\n"},
                      OfferCase{1, 0.9f, "y", 2, 45,
                                "I'll give you $45 for your watch...\r\n"
                                "Of course you'll have to pay me back when you have enough...\r\n"
                                "Do you want to do this? (Y/n): y\r\n"},
                      OfferCase{2, 0.9f, "x", 3, 60,
                                "I'll give you $60 for your nude poster of Varelle...\r\n"
                                "Of course you'll have to pay me back when you have enough...\r\n"
                                "Do you want to do this? (Y/n): x\r\n"},
                      OfferCase{3, 0.9f, "Y", 4, 70,
                                "I'll give you $70 for your Hi-Fi stereo...\r\n"
                                "Of course you'll have to pay me back when you have enough...\r\n"
                                "Do you want to do this? (Y/n): Y\r\n"},
                      // A refused offer keeps the level: the same item comes again next time.
                      OfferCase{1, 0.9f, "n", 1, 0,
                                "I'll give you $45 for your watch...\r\n"
                                "Of course you'll have to pay me back when you have enough...\r\n"
                                "Do you want to do this? (Y/n): n\r\n"},
                      OfferCase{0, 0.9f, "N", 0, 0,
                                "I'll give you $25 for your belt...\r\n"
                                "Of course you'll have to pay me back when you have enough...\r\n"
                                "Do you want to do this? (Y/n): N\r\n"}),
    offerName);

TEST(OfferPawnNothingLeft, LevelFiveOnAnEvenDrawOrAfterTheFourthItem) {
  for (const auto& [level, draw] : {std::pair{0, 0.5f}, std::pair{3, 0.1f}, std::pair{4, 0.9f}}) {
    GameTable f;
    f.startPlaying();
    f.game.pawnLevel = level;
    f.game.playerMoney = -2;
    f.random = ScriptedRandom({draw});
    f.caller().type(" ");
    EXPECT_EQ(offerPawn(f.door, f.game), PawnOffer::Continue);
    EXPECT_EQ(f.takeReceived(),
              "\r\nYou're out of money, huh?  Well...\r\n"
              "You don't have anything worth buying, but we'll continue this hand!\r\n" +
                  pausePrompt());
    EXPECT_EQ(f.game.pawnLevel, kNothingLeftToPawn);
    EXPECT_EQ(f.game.playerMoney, -2);
  }
}

TEST(OfferPawnNothingLeft, AbortAtThePauseEndsTheGame) {
  GameTable f;
  f.startPlaying();
  f.random = ScriptedRandom({0.2});
  f.caller().type("a");
  EXPECT_EQ(offerPawn(f.door, f.game), PawnOffer::Aborted);
}

}  // namespace
}  // namespace bravano
