#include "support/round_play.h"

#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <stdexcept>

namespace bravano::test_support {
namespace round_play {
namespace {

// Rows of the colour form: the cursor mark under the cards, and a row inside the pictures.
constexpr int kMarkRow = 9;
constexpr int kPictureRow = 5;
constexpr size_t kPictureWidth = 15;
constexpr size_t kMarkOffset = 5;  // the mark stands five columns right of a card's edge

char markUnder(const PtySession& screen, size_t position) {
  return screen.asciiRow(kMarkRow)[(position - 1) * kPictureWidth + kMarkOffset];
}

// The space bar takes the mark from the first card to the second, P turns that card face
// down, D draws.
void pickTheSecondCardAndDraw(GamePlayer& player) {
  PtySession& screen = player.screen();
  EXPECT_EQ(markUnder(screen, 1), '?') << screen.snapshot();  // the mark is not ASCII
  player.type(" ");
  EXPECT_TRUE(screen.waitFor(
      [&] { return markUnder(screen, 1) == ' ' && markUnder(screen, 2) == '?'; }, kDoorWait))
      << screen.snapshot();
  player.expect(Prompt::PickDiscards);

  const std::string faceUp = screen.asciiRow(kPictureRow).substr(kPictureWidth, kPictureWidth);
  player.type("P");
  EXPECT_TRUE(screen.waitFor(
      [&] { return screen.asciiRow(kPictureRow).substr(kPictureWidth, kPictureWidth) != faceUp; },
      kDoorWait))
      << screen.snapshot();
  player.expect(Prompt::PickDiscards);  // "Picking Discard" was taken off the prompt line again
  player.type("D");
}

// How many cards, then which: the first and the last.
void discardTwoByNumber(GamePlayer& player) {
  player.type("2");
  player.answer(Prompt::DiscardCard, "1");
  player.answer(Prompt::DiscardCard, "5");
}

CategoryCounts countsOfRow(GamePlayer& player, const std::regex& pattern) {
  const auto found = player.nearestAbove(pattern);
  if (!found) {
    ADD_FAILURE() << "no description line; the screen:\n" << player.screen().snapshot();
    return {};
  }
  const auto counts = countsOfDescription(found->at(0));
  EXPECT_TRUE(counts.has_value()) << "an unknown hand: " << found->at(0);
  return counts.value_or(CategoryCounts{});
}

const std::regex kPlayersHand("^You have( [^$].*)$");
const std::regex kHousesHand("^I have( .*)$");

void add(CategoryCounts& to, const CategoryCounts& counts) {
  for (int i = 0; i < kCategoryCount; ++i) to[i] += counts[i];
}

}  // namespace
}  // namespace round_play

PlayedRounds playRoundsToAShowdownThenQuit(GamePlayer& player, DrawForm form) {
  using namespace round_play;
  static const std::regex kBettingMoney(
      "^You have \\$(-?[0-9.]+) and the pot now contains \\$(-?[0-9.]+)\\.");
  static const std::regex kShowdownMoney(
      "(You|I) win!  You have \\$(-?[0-9.]+) and I have \\$(-?[0-9.]+)");
  static const std::regex kHouseFolds("^I fold\\.\\.\\. you win!");
  static const std::regex kHouseDraws("I'll (take [1-4] card\\(s\\)\\.|stick with what I got!)$");
  static const std::regex kNothingToPawn(
      "^You don't have anything worth buying, but we'll continue this hand!");

  enum class Phase { FirstBetting, Draw, SecondBetting, Showdown };
  Phase phase = Phase::FirstBetting;
  PlayedRounds played;
  std::optional<CategoryCounts> finalHand;  // the player's hand after the draw
  const auto readFinalHand = [&] {
    if (!finalHand) finalHand = countsOfRow(player, kPlayersHand);
  };

  for (;;) {
    const Prompt prompt = player.next();
    switch (prompt) {
      case Prompt::Choice:
      case Prompt::OpeningChoice:
        if (phase == Phase::SecondBetting) readFinalHand();
        if (phase == Phase::FirstBetting && played.showdowns > 0) {
          const auto line = player.nearestAbove(kBettingMoney);
          EXPECT_TRUE(line.has_value()) << player.screen().snapshot();
          if (line) {
            played.playerMoney = money(line->at(0));
            played.pot = money(line->at(1));
          }
          player.type("Q");
          return played;
        }
        player.type(prompt == Prompt::Choice ? "C" : "B");
        break;
      case Prompt::BetAmount:
        player.type(kOpeningBet);
        break;
      case Prompt::PawnOffer:
        player.type("Y");
        break;
      case Prompt::PickDiscards:
        EXPECT_EQ(form, DrawForm::Colour);
        phase = Phase::Draw;
        pickTheSecondCardAndDraw(player);
        break;
      case Prompt::DiscardCount:
        EXPECT_EQ(form, DrawForm::Plain);
        phase = Phase::Draw;
        discardTwoByNumber(player);
        break;
      case Prompt::Pause:
        switch (phase) {
          case Phase::FirstBetting:
            break;  // before the draw, or after a pawn offer came to nothing
          case Phase::Draw:
            EXPECT_TRUE(player.nearestAbove(kHouseDraws)) << player.screen().snapshot();
            phase = Phase::SecondBetting;
            finalHand.reset();
            break;
          case Phase::SecondBetting:
            readFinalHand();
            if (player.nearestAbove(kHouseFolds)) {
              // The round ends without a showdown: only the player's hand was counted.
              played.handsCounted += 1;
              add(played.counted, *finalHand);
              phase = Phase::FirstBetting;
            } else if (!std::regex_search(player.rowAbove(), kNothingToPawn)) {
              phase = Phase::Showdown;
            }
            break;
          case Phase::Showdown: {
            const auto line = player.nearestAbove(kShowdownMoney);
            EXPECT_TRUE(line.has_value()) << player.screen().snapshot();
            if (line) {
              played.playerMoneyAtShowdown = money(line->at(1));
              played.houseMoneyAtShowdown = money(line->at(2));
            }
            EXPECT_EQ(countsOfRow(player, kPlayersHand), *finalHand) << "the hand changed";
            played.handsCounted += 2;
            add(played.counted, *finalHand);
            add(played.counted, countsOfRow(player, kHousesHand));
            played.showdowns += 1;
            phase = Phase::FirstBetting;
            break;
          }
        }
        player.type(" ");
        break;
      default:
        ADD_FAILURE() << "a prompt that does not belong to a round: " << promptName(prompt) << "\n"
                      << player.screen().snapshot();
        throw std::runtime_error("unexpected prompt");
    }
  }
}

}  // namespace bravano::test_support
