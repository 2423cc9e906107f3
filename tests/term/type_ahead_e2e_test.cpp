// Keys that reach the real door in one burst on the caller's line: a key typed after a
// complete one-key answer is taken with it and lost, so it never answers the next question.
// The caller is on standard input and output, or on a pseudo-terminal the door opens as its
// modem's line.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "support/door_dialogue.h"
#include "support/door_files.h"
#include "support/pty_session.h"

namespace bravano {
namespace {

using namespace test_support;
using namespace std::chrono_literals;

// Long enough for a door that would take the next key to show the next question.
constexpr std::chrono::milliseconds kQuietBeforeTheNext{700};
constexpr const char* kTitlePause = "ANY KEY";
constexpr const char* kInstructionsQuestion = "Would you like instructions?";

const std::string kCrLf = "\r\n";

class CallerWhoTypesAhead : public testing::TestWithParam<bool> {
 protected:
  // The door with its caller on standard I/O (false) or on a modem's line (true).
  PtySession& startDoor() {
    if (!GetParam()) {
      writeDoorFiles(folder_, kCommTelnet, -1);
      caller_ = std::make_unique<PtySession>(PtyCommand{
          .path = BRAVANO_BINARY, .args = {"1"}, .cwd = folder_.path(), .keepEnvironment = true});
      return *caller_;
    }
    installShareFiles(folder_);
    caller_ = std::make_unique<PtySession>(PtyTerminal{.charset = Charset::Pc});
    folder_.write("BRAVANO.CFG", "JANE" + kCrLf + "DOE" + kCrLf + "DORINFO1.DEF" + kCrLf +
                                     caller_->terminalName() + kCrLf + "Test BBS" + kCrLf + "3" +
                                     kCrLf + "60" + kCrLf + "Welcome!" + kCrLf);
    folder_.write("DORINFO1.DEF",
                  "TEST BBS\r\nJANE\r\nDOE\r\nCOM1\r\n2400 BAUD,N,8,1\r\n0\r\n"
                  "ANN\r\nLEE\r\nPARIS, TX\r\n0\r\n30\r\n45\r\n");
    console_ = std::make_unique<PtySession>(PtyTerminal{.alternateScreen = false});
    console_->start(PtyCommand{.path = BRAVANO_BINARY, .args = {"1"}, .cwd = folder_.path()});
    return *caller_;
  }

  // Whether the instructions' question or the first hand comes after readUpTo() within
  // the quiet a waiting door keeps.
  static bool comesWithinTheQuiet(PtySession& caller) {
    const size_t from = caller.readUpTo();
    return caller.waitFor(
        [&] {
          return caller.transcript().find(kInstructionsQuestion, from) != std::string::npos ||
                 caller.transcript().find(kFirstHand, from) != std::string::npos;
        },
        2 * kQuietBeforeTheNext);
  }

  // Nothing more comes for a while after the text: the door waits there.
  static bool waitsAfter(PtySession& caller, const std::string& text) {
    if (!caller.waitForOutput(text, kShowsWithin)) return false;
    return !comesWithinTheQuiet(caller);
  }

  ScratchFolder folder_;
  std::unique_ptr<PtySession> caller_;
  std::unique_ptr<PtySession> console_;
};

TEST_P(CallerWhoTypesAhead, AKeyAfterAOneKeyAnswerIsLostNotTheNextAnswer) {
  PtySession& caller = startDoor();
  ASSERT_TRUE(caller.waitForOutput(kColourQuestion, kShowsWithin)) << caller.transcript();
  // "n" answers the colour question; the "N" with it must not answer the title's pause.
  caller.send("nN");
  ASSERT_TRUE(waitsAfter(caller, kTitlePause)) << caller.transcriptText();
  // "x" answers the pause; the "y" with it must not ask for the instructions.
  caller.send("xy");
  ASSERT_TRUE(caller.waitForOutput(kInstructionsQuestion, kShowsWithin)) << caller.transcript();
  const size_t from = caller.readUpTo();
  EXPECT_FALSE(comesWithinTheQuiet(caller)) << caller.transcriptText();
  EXPECT_EQ(caller.transcript().find('\x0c', from), std::string::npos) << "no listing";
  // Keys typed one at a time, after each question, are all answers.
  caller.send("N");
  ASSERT_TRUE(caller.waitForOutput(kFirstHand, kShowsWithin)) << caller.transcriptText();
  ASSERT_TRUE(answerUntil(caller, "Returning to", kWayOut)) << caller.transcriptText();
}

INSTANTIATE_TEST_SUITE_P(Lines, CallerWhoTypesAhead, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& line) {
                           return line.param ? std::string("ModemLine") : std::string("StandardIo");
                         });

}  // namespace
}  // namespace bravano
