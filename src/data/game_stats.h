#pragma once
// The statistics record with the house's money, kept in BRAVANO.STS.
//
// BRAVANO.STS holds one 48-byte record at offset 0: twelve IEEE 754 single-precision
// values, little-endian, in the order of the fields below.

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
  float houseMoney = 0;
};

constexpr int kStatsFieldCount = 12;
constexpr int kStatsRecordLength = 48;
static_assert(sizeof(GameStats) == kStatsRecordLength, "GameStats is the 48-byte record");

}  // namespace bravano
