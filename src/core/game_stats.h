#pragma once
// The statistics record with the house's money, kept in BRAVANO.STS.
//
// BRAVANO.STS holds one 48-byte record at offset 0: twelve IEEE 754 single-precision
// values, little-endian, in the order of kStatsFields (field n at byte 4 * n):
//
//   0 handsTotal        12 twoPairCount       24 flushCount          36 straightFlushCount
//   4 nothingCount      16 threeOfAKindCount  28 fullHouseCount      40 fiveOfAKindCount
//   8 onePairCount      20 straightCount      32 fourOfAKindCount    44 houseMoney

#include <array>

#include "core/money.h"

namespace bravano {

struct GameStats {
  float handsTotal = 0;
  float nothingCount = 0;
  float onePairCount = 0;
  float twoPairCount = 0;
  float threeOfAKindCount = 0;
  float straightCount = 0;
  float flushCount = 0;
  float fullHouseCount = 0;
  float fourOfAKindCount = 0;
  float straightFlushCount = 0;
  float fiveOfAKindCount = 0;
  Money houseMoney = 0;
};

constexpr int kStatsFieldCount = 12;
constexpr int kStatsRecordLength = 48;

// The fields in the order in which the file stores them.
constexpr std::array<float GameStats::*, kStatsFieldCount> kStatsFields = {
    &GameStats::handsTotal,         &GameStats::nothingCount,      &GameStats::onePairCount,
    &GameStats::twoPairCount,       &GameStats::threeOfAKindCount, &GameStats::straightCount,
    &GameStats::flushCount,         &GameStats::fullHouseCount,    &GameStats::fourOfAKindCount,
    &GameStats::straightFlushCount, &GameStats::fiveOfAKindCount,  &GameStats::houseMoney};

static_assert(sizeof(GameStats) == kStatsRecordLength, "GameStats is the 48-byte record");
static_assert(kStatsFieldCount * sizeof(float) == kStatsRecordLength,
              "twelve 4-byte fields make the record");

}  // namespace bravano
