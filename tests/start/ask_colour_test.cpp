#include "start/ask_colour.h"

#include <gtest/gtest.h>

#include <string>

#include "start/door_fixture.h"
#include "start/stages.h"
#include "term/program_end.h"

namespace bravano {
namespace {

using test_door::DoorFixture;

const std::string kBrown = "\x1b[0;33;40m";
const std::string kBlue = "\x1b[0;34;40m";
const std::string kBlinkingBrightWhite = "\x1b[0;1;5;37;40m";
const std::string kWhite = "\x1b[0;37;40m";

// What the caller receives for the colour question and an answer key (CR for Enter). With
// the local display on, every piece of output is followed by its colour once more.
std::string colourQuestionBytes(bool localDisplayOn, char answer) {
  const auto line = [&](const std::string& colour, const std::string& text) {
    return colour + text + "\r\x1b[0m\n" + (localDisplayOn ? colour : "");
  };
  const auto text = [&](const std::string& colour, const std::string& text) {
    return colour + text + "\x1b[0m" + (localDisplayOn ? colour : "");
  };
  std::string bytes;
  bytes += line(kBrown, "");
  bytes +=
      line(kBrown, "Your color selection mode indicates that in the main BBS you prefer plain");
  bytes += line(kBrown, "ASCII text. Color is recommended for this game.  You may change to color");
  bytes += line(kBrown, "mode inside this game (affects this game only and this session only)");
  bytes += line(kBlue, "");
  bytes += line(kBlue, "Your system is capable of supporting Ansi-Color if this paragraph is");
  bytes += line(kBlue, "a different color than the last  -- or if the question below blinks.");
  bytes += line(kBlue, "");
  bytes += text(kBlinkingBrightWhite, "      Use COLOR (Y/n)? ");
  bytes += text(kWhite, "");
  // The answer: its colour, the key echoed, the line end, all in white.
  bytes += kWhite;
  if (answer != '\r') bytes += answer;
  bytes += line(kWhite, "");
  return bytes;
}

struct RemoteCaller : DoorFixture {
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
    EXPECT_EQ(f.line.received, colourQuestionBytes(localDisplayOn, 'y'));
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
    EXPECT_EQ(f.line.received, colourQuestionBytes(false, c.answer[0]));
    // After a "no", nothing is coloured any more.
    f.line.received.clear();
    f.door.terminal.state.foregroundColour = Colour::Yellow;
    f.door.terminal.showLine("Hi");
    EXPECT_EQ(f.line.received, c.mode == 2 ? "\x1b[0;1;33;40mHi\r\x1b[0m\n" : "Hi\r\n");
  }
}

TEST(AskColour, TheTimeLimitCountsFromTheQuestion) {
  RemoteCaller f(0, true, true);
  f.door.terminal.startSessionTimer();
  f.clock.advanceSeconds(100);
  f.line.typeAfter(30, "Y");
  askColour(f.door);
  EXPECT_EQ(f.door.session.sessionEnd, 10 * 3600 + 100 + 60 * 60);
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
    EXPECT_EQ(f.door.session.sessionEnd, 10 * 3600 + 60 * 60);  // not restarted
  }
}

TEST(CloseDoorSession, BannerInItsColoursThenTheEnd) {
  DoorFixture f;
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
  DoorFixture f;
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
