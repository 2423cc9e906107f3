// bravano-lab eval, run as a program: hands in on standard input, one answer line each.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/scratch_folder.h"

namespace bravano {
namespace {

struct LabRun {
  std::string out;
  std::string err;
  int status = -1;
};

LabRun runEval(const std::string& input) {
  // A folder of the run's own (ctest runs the tests side by side), gone with its files.
  const ScratchFolder folder;
  folder.write("hands.in", input);
  const auto quoted = [&](const std::string& name) { return "'" + folder.pathOf(name) + "'"; };
  const std::string command = std::string(BRAVANO_LAB_BINARY) + " eval <" + quoted("hands.in") +
                              " >" + quoted("answers.out") + " 2>" + quoted("answers.err");
  LabRun run;
  const int result = std::system(command.c_str());
  run.status = WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  run.out = folder.read("answers.out");
  run.err = folder.read("answers.err");
  return run;
}

TEST(LabEval, AnswersEachHandSortedFirst) {
  // 7, 7, 9, King and ace in any order; three 2's and both jokers; 10 to ace of Diamonds.
  // The score text has 16 significant digits, so the last two may show the binary
  // rounding of the sum.
  const LabRun run = runEval("51 6 34 13 19\n53 1 54 14 27\n  9\t10 11 12 13  \r\n");
  EXPECT_EQ(run.out,
            "You have a Pair of 7's, Ace High with a King kicker.\tRecommended Discards: 3 4 "
            "5\t3\t3\t10700141309.001\n"
            "You have Five 2's, 2 High.\tRecommended Discards: None.\t0\t5\t80200020000\n"
            "You have a Straight Flush, Ace High.\tRecommended Discards: None.\t0\t3\t"
            "70000140013.20102\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
}

TEST(LabEval, NamesEachBadLineAndStillAnswersTheGoodOnes) {
  const LabRun run = runEval(
      "1 2 3\n"           // too few
      "1 2 3 4 5\n"       // good
      "1 1 2 3 4\n"       // a card twice
      "0 1 2 3 4\n"       // no card 0
      "1 2 3 4 55\n"      // nor 55
      "1 2 3 4 5 6\n"     // too many
      "1 2 x 4 5\n"       // not a number
      "-1 2 3 4 5\n"      // nor this
      "\n"                // nothing
      "40 41 42 43 44");  // good, without a line end
  EXPECT_EQ(
      run.out,
      "You have a Straight Flush, 6 High.\tRecommended Discards: None.\t0\t3\t70000060004.32101\n"
      "You have a Straight Flush, 6 High.\tRecommended Discards: None.\t0\t3\t70000060004.32401\n");
  std::string expected;
  for (int line : {1, 3, 4, 5, 6, 7, 8, 9}) {
    expected += "bravano-lab eval: line " + std::to_string(line) +
                ": expected five different card numbers 1-54\n";
  }
  EXPECT_EQ(run.err, expected);
  EXPECT_EQ(run.status, 1);
}

}  // namespace
}  // namespace bravano
