// The engine's signature: a change to the evaluation that moves these numbers must say why.
#include "poker/signature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/number_text.h"

namespace bravano {
namespace {

constexpr std::array<long, kHandRankCount> kRankCounts = {
    1'303'560,  // Nothing
    1'439'952,  // OnePair
    123'552,    // TwoPair
    234'948,    // ThreeOfAKind
    9'360,      // FullHouse
    11'556,     // Flush
    29'688,     // Straight
    9'360,      // FourOfAKind
    456,        // StraightFlush
    78,         // FiveOfAKind
};
constexpr std::uint64_t kChecksum = 0xc0cbf281b6820fe6;

TEST(Signature, CountsAndChecksumOfEveryFiveCardSet) {
  const EngineSignature signature = engineSignature();
  EXPECT_EQ(signature.hands, kFiveCardSets);
  EXPECT_EQ(signature.rankCounts, kRankCounts);
  EXPECT_EQ(signature.checksum, kChecksum);
  EXPECT_EQ(signature.scoreMismatches, 0);
}

TEST(Signature, EveryCategoryOutscoresTheOnesBelowIt) {
  std::array<double, kHandRankCount> lowest;
  std::array<double, kHandRankCount> highest;
  lowest.fill(std::numeric_limits<double>::max());
  highest.fill(0);
  std::vector<double> scores;
  scores.reserve(kFiveCardSets);
  HandEvaluation e;
  forEachFiveCardSide([&](const SideValues& side) {
    evaluateSide(side, Side::Player, e);
    const int rank = rankIndex(e.rank);
    lowest[rank] = std::min(lowest[rank], e.score);
    highest[rank] = std::max(highest[rank], e.score);
    scores.push_back(e.score);
  });
  for (int rank = 1; rank < kHandRankCount; ++rank) {
    EXPECT_GT(lowest[rank], highest[rank - 1]) << handRankName(static_cast<HandRank>(rank));
  }

  // The showdown compares the scores as read back from their text: that keeps their order.
  std::sort(scores.begin(), scores.end());
  scores.erase(std::unique(scores.begin(), scores.end()), scores.end());
  HandEvaluation text;
  double previous = 0;
  for (double score : scores) {
    text.score = score;
    const double readBack = textToNumber(text.scoreText());
    ASSERT_GT(readBack, previous) << text.scoreText();
    previous = readBack;
  }
}

TEST(Signature, LabBenchPrintsIt) {
  FILE* pipe = popen(BRAVANO_LAB_BINARY " bench", "r");
  ASSERT_NE(pipe, nullptr);
  std::vector<std::string> lines;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) lines.emplace_back(buffer);
  EXPECT_EQ(pclose(pipe), 0);

  ASSERT_EQ(lines.size(), static_cast<size_t>(kHandRankCount + 5));
  for (int rank = 0; rank < kHandRankCount; ++rank) {
    EXPECT_EQ(lines[rank], std::string(handRankName(static_cast<HandRank>(rank))) + " " +
                               std::to_string(kRankCounts[rank]) + "\n");
  }
  std::ostringstream checksum;
  checksum << "checksum 0x" << std::hex << kChecksum << "\n";
  EXPECT_EQ(lines[kHandRankCount], "hands " + std::to_string(kFiveCardSets) + "\n");
  EXPECT_EQ(lines[kHandRankCount + 1], checksum.str());
  EXPECT_TRUE(
      std::regex_match(lines[kHandRankCount + 2], std::regex("full evaluations/s [1-9][0-9]*\n")))
      << lines[kHandRankCount + 2];
  EXPECT_TRUE(std::regex_match(lines[kHandRankCount + 3],
                               std::regex("score-only evaluations/s [1-9][0-9]*\n")))
      << lines[kHandRankCount + 3];
  EXPECT_TRUE(std::regex_match(lines[kHandRankCount + 4],
                               std::regex("full / score-only time [0-9]+\\.[0-9]{2}\n")))
      << lines[kHandRankCount + 4];
}

}  // namespace
}  // namespace bravano
