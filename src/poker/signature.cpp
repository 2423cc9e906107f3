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

EngineSignature engineSignature() {
  EngineSignature signature;
  ScoreChecksum checksum;
  HandEvaluation evaluation;
  forEachFiveCardSide([&](const SideValues& side) {
    evaluateSide(side, Side::Player, evaluation);
    ++signature.rankCounts[rankIndex(evaluation.rank)];
    ++signature.hands;
    checksum.add(evaluation.score);
    if (handScore(side) != evaluation.score) ++signature.scoreMismatches;
  });
  signature.checksum = checksum.value();
  return signature;
}

}  // namespace bravano
