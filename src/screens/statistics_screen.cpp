#include "screens/statistics_screen.h"

#include <array>
#include <cmath>
#include <utility>

#include "core/number_text.h"
#include "game/hand_counting.h"

namespace bravano {
namespace {

constexpr size_t kDottedWidth = 20;
constexpr float kPercent = 100;

// In the order of the record, which puts the straight before the flush.
constexpr std::array<std::pair<const char*, HandRank>, kHandRankCount> kCategoryLines = {{
    {"Nothing   :", HandRank::Nothing},
    {"One Pair  :", HandRank::OnePair},
    {"Two Pair  :", HandRank::TwoPair},
    {"Three/Kind:", HandRank::ThreeOfAKind},
    {"Straight  :", HandRank::Straight},
    {"Flush     :", HandRank::Flush},
    {"Full House:", HandRank::FullHouse},
    {"Four/Kind :", HandRank::FourOfAKind},
    {"Stght Flsh:", HandRank::StraightFlush},
    {"Five/Kind :", HandRank::FiveOfAKind},
}};

}  // namespace

std::string statisticsLine(std::string_view label, float counter, float handsTotal) {
  std::string line = std::string(label) + numberText(counter) + "...";
  // A counter too long for the dots leaves the line longer, with none added.
  if (line.size() < kDottedWidth) line.resize(kDottedWidth, '.');
  float percentage = 0;
  if (handsTotal != 0) {
    const float factor = kPercent / handsTotal;
    // nearbyint rounds in the default mode: halves to the even neighbour.
    percentage = std::nearbyint(counter * factor);
  }
  return line + numberText(percentage) + "%";
}

void showStatistics(Door& door, const GameStats& stats) {
  Terminal& terminal = door.terminal;
  terminal.showLine(Colour::BrightWhite, "");
  terminal.showLine("Total # of hands:" + numberText(stats.handsTotal));
  for (const auto& [label, rank] : kCategoryLines) {
    terminal.showLine(statisticsLine(label, categoryCounter(stats, rank), stats.handsTotal));
  }
  terminal.showLine("");
  terminal.pressAnyKey();
}

}  // namespace bravano
