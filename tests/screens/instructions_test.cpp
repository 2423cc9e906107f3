#include "screens/instructions.h"

#include <gtest/gtest.h>

#include "platform/run_time_error.h"
#include "support/game_table.h"

namespace bravano {
namespace {

constexpr const char* kQuestion = "Would you like instructions? (y/N): ";
constexpr const char* kPause = "Press ANY KEY to continue... (A aborts to DOS sometime): ";

std::string numberedLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

struct Instructions : ::testing::Test {
  GameTable d;
  void SetUp() override { d.seatCaller(0); }
  void install(int lineCount) { d.files.files["BRAVANO.INS"] = numberedLines(lineCount); }
  const std::string& sent() const { return d.caller().received; }
  // What was sent after the question and its answer.
  std::string listing() const { return sent().substr(sent().find("\r\n") + 2); }
};

TEST_F(Instructions, OnlyYesListsThem) {
  const struct {
    const char* answer;
    bool listed;
  } cases[] = {{"y", true}, {"Y", true}, {"\r", false}, {"n", false}, {"x", false}};
  for (const auto& c : cases) {
    GameTable table;
    table.seatCaller(0);
    table.files.files["BRAVANO.INS"] = numberedLines(3);
    table.caller().type(c.answer);
    const PlayStart start = offerInstructions(table.door);
    EXPECT_EQ(start, c.listed ? PlayStart::BeginPlay : PlayStart::StartRound) << c.answer;
    EXPECT_EQ(occurrences(table.caller().received, "line 3\r\n"), c.listed ? 1 : 0) << c.answer;
  }
}

TEST_F(Instructions, DeclinedWithoutAFileIsNoError) {
  d.caller().type("n");
  EXPECT_EQ(offerInstructions(d.door), PlayStart::StartRound);
  EXPECT_EQ(sent(), std::string(kQuestion) + "n\r\n");
}

TEST_F(Instructions, TwentyTwoLinesFitWithoutAPause) {
  install(22);
  d.caller().type("y");
  EXPECT_EQ(offerInstructions(d.door), PlayStart::BeginPlay);
  EXPECT_EQ(listing(), "\x0c\r" + numberedLines(22));
}

TEST_F(Instructions, TwentyThirdLineComesAfterAPause) {
  install(23);
  d.caller().type("y");
  d.caller().typeAfter(1, " ");
  EXPECT_EQ(offerInstructions(d.door), PlayStart::BeginPlay);
  std::string erase;
  for (int i = 0; i < 57; ++i) erase += "\b \b";
  EXPECT_EQ(listing(), "\x0c\r" + numberedLines(22) + kPause + erase + "line 23\r\n");
}

// Pages of 22, then 23, 23...: pauses before lines 23 and 46.
TEST_F(Instructions, LaterPagesHoldTwentyThreeLines) {
  install(50);
  d.caller().type("y");
  d.caller().typeAfter(1, " ");
  d.caller().typeAfter(2, " ");
  EXPECT_EQ(offerInstructions(d.door), PlayStart::BeginPlay);
  const std::string text = listing();
  ASSERT_EQ(occurrences(text, kPause), 2);
  const size_t second = text.rfind(kPause);
  EXPECT_LT(text.find("line 45\r\n"), second);
  EXPECT_GT(text.find("line 46\r\n"), second);
}

TEST_F(Instructions, EmptyFileClearsTheScreenAndGoesToThePause) {
  install(0);
  d.caller().type("y");
  EXPECT_EQ(offerInstructions(d.door), PlayStart::BeginPlay);
  EXPECT_EQ(listing(), "\x0c\r");
}

TEST_F(Instructions, AbortAtAPagePauseSkipsTheRestAndStartsTheRound) {
  install(40);
  d.caller().type("y");
  d.caller().typeAfter(1, "A");
  EXPECT_EQ(offerInstructions(d.door), PlayStart::StartRound);
  EXPECT_EQ(occurrences(sent(), "line 23\r\n"), 0);
}

// A key during the listing ends it; the caller's key answers the pause that follows.
TEST_F(Instructions, CallersKeyEndsTheListingAndStaysWaiting) {
  install(10);
  d.caller().type("y");
  d.caller().type("A");
  EXPECT_EQ(offerInstructions(d.door), PlayStart::BeginPlay);
  EXPECT_EQ(occurrences(sent(), "line 1\r\n"), 0);
  EXPECT_TRUE(d.terminal().pressAnyKey());
}

TEST_F(Instructions, LocalKeyEndsTheListingAndIsDiscarded) {
  install(10);
  // The answer typed ahead, and a key of the sysop's: the answer's line is complete with
  // the Enter that came with it, so the sysop's key is there for the listing.
  d.caller().type("z;y\r");
  EXPECT_EQ(d.terminal().askLine("", 4), "z");
  d.keyboard.type("A");
  d.caller().typeAfter(1, "x");
  EXPECT_EQ(offerInstructions(d.door), PlayStart::BeginPlay);
  EXPECT_EQ(occurrences(sent(), "line 1\r\n"), 0);
  EXPECT_FALSE(d.terminal().pressAnyKey());
}

// The file is read a page at a time, as it is listed: a sysop may make it as long as they
// like, and a damaged line stops the listing only when it is reached.
TEST_F(Instructions, TheFileIsReadAsItIsListed) {
  const std::string damaged = std::string(8193, 'x') + "\r\n";
  d.files.files["BRAVANO.INS"] = numberedLines(30) + damaged;
  d.caller().type("y");
  d.caller().typeAfter(1, "A");  // aborts at the first page's pause
  EXPECT_EQ(offerInstructions(d.door), PlayStart::StartRound);

  GameTable listed;
  listed.seatCaller(0);
  listed.files.files["BRAVANO.INS"] = numberedLines(30) + damaged;
  listed.caller().type("y");
  listed.caller().typeAfter(1, " ");
  try {
    offerInstructions(listed.door);
    FAIL() << "no error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), ErrorNumber::InputPastEnd);
  }
  EXPECT_EQ(occurrences(listed.caller().received, "line 30\r\n"), 1);
}

TEST_F(Instructions, MissingFileAfterYesIsError53) {
  d.caller().type("y");
  try {
    offerInstructions(d.door);
    FAIL() << "no error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), ErrorNumber::FileNotFound);
  }
}

}  // namespace
}  // namespace bravano
