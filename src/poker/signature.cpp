#include "poker/signature.h"

#include <bit>

namespace bravano {
namespace {

constexpr std::uint64_t kFnvPrime = 1099511628211ull;
constexpr int kByteBits = 8;
constexpr std::uint64_t kByteMask = 0xff;

}  // namespace

void ScoreChecksum::add(double score) {
  const auto bits = std::bit_cast<std::uint64_t>(score);
  for (size_t byte = 0; byte < sizeof bits; ++byte) {
    hash_ ^= (bits >> (byte * kByteBits)) & kByteMask;
    hash_ *= kFnvPrime;
  }
}

std::vector<SideValues> fiveCardSides() {
  std::vector<SideValues> sides;
  sides.reserve(kFiveCardSets);
  forEachFiveCardSide([&](const SideValues& side) { sides.push_back(side); });
  return sides;
}

EngineSignature engineSignature(const std::vector<SideValues>& sides) {
  EngineSignature signature;
  ScoreChecksum checksum;
  HandEvaluation evaluation;
  for (const SideValues& side : sides) {
    evaluateSide(side, Side::Player, evaluation);
    ++signature.rankCounts[rankIndex(evaluation.rank)];
    ++signature.hands;
    checksum.add(evaluation.score);
    if (handScore(side) != evaluation.score) ++signature.scoreMismatches;
  }
  signature.checksum = checksum.value();
  return signature;
}

EngineSignature engineSignature() {
  return engineSignature(fiveCardSides());
}

}  // namespace bravano
