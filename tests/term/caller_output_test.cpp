// The caller's output collected into one write per screen: the same bytes in the same
// order, sent when the door waits for input, pauses or ends, or when enough are waiting;
// the checks after each piece act as before.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "core/program_end.h"
#include "support/fake_door.h"

namespace bravano {
namespace {

using namespace std::chrono_literals;

// A screen's worth of the terminal's operations, ending at a wait for a key.
void aScreenAndAnAnswer(Terminal& terminal) {
  terminal.clearScreen();
  terminal.showLine(Colour::Yellow, "Your hand:");
  terminal.moveCursor(9, 1);
  terminal.writeSerial("\x1b[2;1H[picture]", true);
  terminal.showText(Colour::LightBlue, "Do you wish to <C>all? ");
  terminal.askLine("", 4, {.colour = Colour::BrightWhite});
  terminal.pressAnyKey();
}

struct Sent {
  std::string bytes;
  int writes;
};

Sent sentBy(bool collecting, const std::function<void(Terminal&)>& steps) {
  FakeDoor door;
  door.openRemote({.ansi = true, .bbsName = "Test BBS"});
  door.terminal().collectCallerOutput(collecting);
  door.takeReceived();
  door.caller().writes = 0;
  door.caller().typeAfter(1, "25\r");
  door.caller().typeAfter(2, "x");
  steps(door.terminal());
  door.terminal().sendCollectedOutput();  // as the door's next wait would
  return {door.takeReceived(), door.caller().writes};
}

TEST(CollectedOutput, TheSameBytesInTheSameOrderInOneWritePerWait) {
  const Sent piece = sentBy(false, aScreenAndAnAnswer);
  const Sent collected = sentBy(true, aScreenAndAnAnswer);
  EXPECT_EQ(collected.bytes, piece.bytes);
  EXPECT_GT(piece.writes, 20);
  // The screen up to the first wait; the echo of the 2, and of the 5, each at the wait for
  // the next key; the Enter's line end with the pause prompt; the erase after the pause.
  EXPECT_EQ(collected.writes, 5);
}

TEST(CollectedOutput, NothingGoesOutBeforeTheDoorWaitsPausesOrHasEnoughToSend) {
  FakeDoor door;
  door.openRemote();
  Terminal& terminal = door.terminal();
  terminal.collectCallerOutput(true);
  terminal.showLine("one");
  terminal.showText("two");
  EXPECT_EQ(door.caller().received, "");
  terminal.pause(10ms);
  EXPECT_EQ(door.caller().received, "one\r\ntwo");

  const std::string line(99, 'x');
  door.takeReceived();
  for (size_t sent = 0; sent + line.size() + 2 < kCallerOutputLimit; sent += line.size() + 2) {
    terminal.showLine(line);
  }
  EXPECT_EQ(door.caller().received, "");
  terminal.showLine(line);
  EXPECT_GE(door.caller().received.size(), kCallerOutputLimit);
}

TEST(CollectedOutput, TheEndSendsTheLastWordsUnlessTheCallerHasGone) {
  FakeDoor door;
  door.openRemote();
  door.terminal().collectCallerOutput(true);
  const auto closed = door.run([&] {
    door.terminal().showLine("Returning to DOS");
    throw ProgramEnd{EndReason::Closed};
  });
  EXPECT_EQ(closed, EndReason::Closed);
  EXPECT_EQ(door.takeReceived(), "Returning to DOS\r\n");

  door.terminal().showLine("to nobody");
  door.caller().hangUp();
  EXPECT_EQ(door.run([&] { door.terminal().showLine("again"); }), EndReason::CarrierLost);
  EXPECT_EQ(door.caller().received, "");
  EXPECT_EQ(door.caller().sentAfterHangUp, "");
}

TEST(CollectedOutput, TheChecksAfterEachPieceStillAct) {
  FakeDoor door;
  door.openRemote({.maxMinutes = 1});
  door.terminal().collectCallerOutput(true);
  door.clock.advanceSeconds(61);
  const auto end = door.run([&] {
    door.terminal().showLine("a");
    door.terminal().showLine("never");
  });
  EXPECT_EQ(end, EndReason::TimeLimit);
  EXPECT_EQ(door.takeReceived(), "a\r\nTIME LIMIT EXCEEDED!\r\n");
}

TEST(CollectedOutput, ADeviceErrorSendsTheWholeCollectionAgainOnce) {
  FakeDoor door;
  door.openRemote();
  door.terminal().collectCallerOutput(true);
  door.terminal().showLine("one");
  door.terminal().showLine("two");
  door.caller().failNextWrites(3);
  door.terminal().sendCollectedOutput();
  EXPECT_EQ(door.takeReceived(), "one\r\ntwo\r\n");
  door.terminal().sendCollectedOutput();
  EXPECT_EQ(door.takeReceived(), "");
}

}  // namespace
}  // namespace bravano
