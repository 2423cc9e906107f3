#include "start/ask_colour.h"

#include <gtest/gtest.h>

#include <string>

#include "core/program_end.h"
#include "platform/fakes/fake_caller_line.h"
#include "start/stages.h"
#include "support/colour_question_bytes.h"
#include "support/fake_door.h"

namespace bravano {
namespace {

using test_support::colourAnswerBytes;
using test_support::colourQuestionBytes;

struct RemoteCaller : FakeDoor {
  RemoteCaller(float graphicsMode, bool eightDataBits, bool localDisplayOn)
      : line(connectCaller()) {
    DoorSession& session = door.session;
    session.callerFirstName = "John";
    session.callerLastName = "Smith";
    session.graphicsMode = graphicsMode;
    session.eightDataBits = eightDataBits;
    session.localDisplayOn = localDisplayOn;
    session.config.maxMinutes = 60;
  }
  FakeCallerLine& line;
};

TEST(AskColour, ExactBytesOfTheQuestion) {
  for (const bool localDisplayOn : {true, false}) {
    SCOPED_TRACE(localDisplayOn ? "local display on" : "local display off");
    RemoteCaller f(1, true, localDisplayOn);
    f.line.type("y");
    askColour(f.door);
    EXPECT_EQ(f.line.received,
              colourQuestionBytes(localDisplayOn) + colourAnswerBytes(localDisplayOn, 'y'));
  }
}

TEST(AskColour, AnswersChooseTheModeForTheSession) {
  const struct {
    float bbsMode;
    const char* answer;
    float mode;
  } cases[] = {
      {1, "n", 1}, {1, "N", 1},  {0, "n", 0}, {1, "Y", 2},
      {1, "y", 2}, {1, "\r", 2}, {0, "x", 2}, {0, " ", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("answer ") + c.answer);
    RemoteCaller f(c.bbsMode, true, false);
    f.line.type(c.answer);
    askColour(f.door);
    EXPECT_EQ(f.door.session.graphicsMode, c.mode);
    EXPECT_EQ(f.line.received, colourQuestionBytes(false) + colourAnswerBytes(false, c.answer[0]));
    // After a "no", nothing is coloured any more.
    f.line.received.clear();
    f.door.terminal.showLine(Colour::Yellow, "Hi");
    EXPECT_EQ(f.line.received, c.mode == 2 ? "\x1b[0;1;33;40mHi\r\x1b[0m\n" : "Hi\r\n");
  }
}

TEST(AskColour, TheTimeLimitCountsFromTheQuestion) {
  RemoteCaller f(0, true, true);
  f.door.terminal.startSessionTimer();
  f.clock.advanceSeconds(100);
  f.line.typeAfter(30, "Y");
  askColour(f.door);
  EXPECT_EQ(f.door.terminal.minutesLeft(), 59);  // 30 seconds into the hour
}

TEST(AskColour, AnsiCallersAndSevenBitLinesAreNotAsked) {
  const struct {
    float mode;
    bool eightDataBits;
  } cases[] = {{2, true}, {2, false}, {1, false}, {0, false}};
  for (const auto& c : cases) {
    RemoteCaller f(c.mode, c.eightDataBits, true);
    f.door.terminal.startSessionTimer();
    f.clock.advanceSeconds(100);
    askColour(f.door);
    EXPECT_EQ(f.line.received, "");
    EXPECT_EQ(f.door.session.graphicsMode, c.mode);
    EXPECT_EQ(f.door.terminal.minutesLeft(), 58);  // 100 seconds into the hour: not restarted
  }
}

TEST(CloseDoorSession, BannerInItsColoursThenTheEnd) {
  FakeDoor f;
  f.door.session.graphicsMode = kAnsiGraphics;
  f.door.session.config.bbsName = "TEST BBS";
  f.door.session.sessionOpen = true;
  try {
    closeDoorSession(f.door);
    FAIL() << "the closing step returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.reason, EndReason::Closed);
  }
  const struct {
    int row;
    const char* text;
    int colour;
  } lines[] = {
      {1, "Returning to TEST BBS", Colour::LightBlue},
      {2, "Closing the DOOR... Try out some of these boards:", Colour::Yellow},
      {4, nullptr, Colour::BrightWhite},
      {5, nullptr, Colour::BrightWhite},
      {7, nullptr, Colour::LightBlue},
  };
  for (const auto& line : lines) {
    SCOPED_TRACE(line.row);
    const std::string text = f.screen.rowText(line.row);
    if (line.text != nullptr) {
      EXPECT_EQ(text, line.text);
    }
    ASSERT_FALSE(text.empty());
    EXPECT_LT(text.size(), 80u);  // no line wraps on an 80-column screen
    const int first = static_cast<int>(text.find_first_not_of(' ')) + 1;
    EXPECT_EQ(f.screen.cell(line.row, first).foreground, line.colour);
  }
  EXPECT_EQ(f.screen.rowText(3), "");
  EXPECT_EQ(f.screen.rowText(6), "");
  EXPECT_TRUE(f.files.files.empty());  // nothing is written here
}

TEST(CloseDoorSession, CallerAlreadyGoneEndsAtTheFirstLine) {
  FakeDoor f;
  FakeCallerLine& line = f.connectCaller();
  line.hangUp();
  try {
    closeDoorSession(f.door);
    FAIL() << "the closing step returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.reason, EndReason::CarrierLost);
  }
  EXPECT_EQ(line.received, "");
  EXPECT_EQ(f.screen.rowText(2), "(**CARRIER DROPPED**)");
}

}  // namespace
}  // namespace bravano
