#include "data/statistics_screen.h"

#include <array>
#include <cmath>
#include <utility>

#include "core/number_text.h"

namespace bravano {
namespace {

constexpr size_t kDottedWidth = 20;
constexpr float kPercent = 100;

constexpr std::array<std::pair<const char*, float GameStats::*>, 10> kCategoryLines = {{
    {"Nothing   :", &GameStats::nothingCount},
    {"One Pair  :", &GameStats::onePairCount},
    {"Two Pair  :", &GameStats::twoPairCount},
    {"Three/Kind:", &GameStats::threeOfAKindCount},
    {"Straight  :", &GameStats::straightCount},
    {"Flush     :", &GameStats::flushCount},
    {"Full House:", &GameStats::fullHouseCount},
    {"Four/Kind :", &GameStats::fourOfAKindCount},
    {"Stght Flsh:", &GameStats::straightFlushCount},
    {"Five/Kind :", &GameStats::fiveOfAKindCount},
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
  for (const auto& [label, counter] : kCategoryLines) {
    terminal.showLine(statisticsLine(label, stats.*counter, stats.handsTotal));
  }
  terminal.showLine("");
  terminal.pressAnyKey();
}

}  // namespace bravano
