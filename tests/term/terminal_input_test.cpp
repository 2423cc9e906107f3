// Reading answers: echo, the automatic Enter, backspace, stacked answers, the idle timeout
// and the carrier watch.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/fakes/fake_clock.h"
#include "platform/fakes/fake_waiter.h"
#include "platform/signals.h"
#include "support/fake_door.h"

namespace bravano {
namespace {

// Feeds scripted keys from a fake caller and a fake local keyboard to the terminal's questions and
// checks the answer, the echo on both sides and the keys left over. Time is the fake clock's, so
// waits of minutes or days cost nothing and can be checked exactly. Keys given with type reach the
// question one by one, while typeAtOnce has them all there together, which matters when a full
// line takes a waiting key. Later tests end a wait from outside, by the idle limit, a lost carrier
// or a signal, and read the reason that the run returns. Taking the received bytes also clears
// them, so each check sees only the output since the last one.
const std::string kEsc = "\x1b";
constexpr int kTen = 10 * 3600;

// Gives fractional seconds, which the whole-second time of day cannot show.
std::chrono::duration<double> elapsedSince(FakeClock& clock, SteadyTime start) {
  return clock.now() - start;
}

TEST(AskLine, OneKeyAnswersAreEchoedWithALineEndUnlessHidden) {
  struct Case {
    std::string keys;
    bool hidden;
    std::string answer;
    std::string sent;
    std::string shown;
  };
  const Case cases[] = {
      {"Y", false, "Y", "Y\r\n", "Y"},
      {"Y", true, "Y", "", ""},
      {"\r", true, "", "", ""},
      {"\r", false, "", "\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys + (c.hidden ? " hidden" : ""));
    FakeDoor door;
    door.openRemote();
    door.caller().type(c.keys);
    EXPECT_EQ(door.terminal().askLine("", 1, {.hidden = c.hidden}), c.answer);
    EXPECT_EQ(door.takeReceived(), c.sent);
    EXPECT_EQ(door.screen.rowText(1), c.shown);
    // The cursor moves to row 2 only when a line end was echoed; a hidden answer leaves it in row
    // 1, even when the answer is a bare Enter.
    EXPECT_EQ(door.screen.cursorRow(), c.sent.empty() ? 1 : 2);
  }
}

// The fourth character ends the line without an Enter: "12345" gives 1234, and the 5 stays with
// the caller because it was not yet there when the line became full.
TEST(AskLine, AnAmountIsCompleteAtItsFourthCharacter) {
  FakeDoor door;
  door.openRemote();
  door.caller().type("12345");
  EXPECT_EQ(door.terminal().askLine("Bet? ", 4), "1234");
  EXPECT_EQ(door.takeReceived(), "Bet? 1234\r\n");
  // A key typed after the line was complete answers the next question.
  EXPECT_EQ(door.terminal().askLine("", 1), "5");
}

// The automatic Enter of a full line takes the key that is already there and drops it:
// keys that arrive together (a paste, a caller typing ahead) give one answer, not two.
TEST(AskLine, AKeyAlreadyThereWhenTheLineIsFullIsTakenAndLost) {
  struct Case {
    const char* what;
    std::string burst;
    int maxLength;
    std::string answer;
    std::string sent;
    std::string typeAhead;
  };
  const Case cases[] = {
      {"a one-key pause", "xy", 1, "x", "x\r\n", ""},
      {"an amount, and the Enter after it", "1234\r", 4, "1234", "1234\r\n", ""},
      {"an amount, and a digit after it", "12345", 4, "1234", "1234\r\n", ""},
      {"stacked answers are kept", "25;Y", 4, "25", "25;Y\r\n", "Y\r"},
      {"a key after stacked answers", "25;YN", 4, "25", "25;Y\r\n", "Y\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeDoor door;
    door.openRemote();
    // All keys are there before the question is asked. In "25;YN" the first four characters fill
    // the line, the N is lost to the automatic Enter, and the part after the semicolon is kept
    // with an Enter of its own.
    door.caller().typeAtOnce(c.burst);
    door.caller().typeAfter(10, "z");
    EXPECT_EQ(door.terminal().askLine("", c.maxLength), c.answer);
    EXPECT_EQ(door.takeReceived(), c.sent);
    EXPECT_EQ(door.terminal().state().typeAhead, c.typeAhead);
    // The stacked answers answer the next questions; the one after them waits for the next
    // key.
    for (int stacked = 0; stacked < 4 && !door.terminal().state().typeAhead.empty(); ++stacked) {
      // Uses up one stacked answer; the bound of four keeps the loop finite should the stack not
      // empty.
      door.terminal().askLine("", 1);
    }
    const SteadyTime before = door.clock.now();
    EXPECT_EQ(door.terminal().askLine("", 1), "z");
    // The clock must have moved, which shows that no key of the burst was left and the question
    // really waited for the z.
    EXPECT_GT(door.clock.now(), before);
  }
}

TEST(AskLine, ASysopsKeyWithAFullAnswerIsLostToo) {
  FakeDoor door;
  door.openRemote();
  // Both keys are there at once, so the N goes with the full line and the second question waits
  // ten seconds for the Y.
  door.keyboard.type("nN");
  door.keyboard.typeAfter(10, "Y");
  EXPECT_EQ(door.terminal().askLine("", 1), "n");
  EXPECT_EQ(door.terminal().askLine("", 1), "Y");
}

// The plain discard dialogue, typed in one go: "2" cards, then card 4 (the 3 goes with the
// count), and the 5 goes with the first card.
TEST(AskLine, ABurstAtTheDiscardQuestionsGivesEveryOtherKey) {
  FakeDoor door;
  door.openRemote();
  door.caller().typeAtOnce("2345");
  door.caller().typeAfter(10, "1");
  EXPECT_EQ(door.terminal().askLine("How many cards do you wish to discard? (Default=2): ", 1),
            "2");
  EXPECT_EQ(door.terminal().askLine("Card #1: ", 1), "4");
  EXPECT_EQ(door.terminal().askLine("Card #2: ", 1), "1");
}

TEST(AskLine, ThePromptIsShownAndTheAnswerIsEchoedInTheQuestionsColour) {
  FakeDoor door;
  door.openRemote({.ansi = true, .localDisplayOn = false});
  door.caller().type("7");
  EXPECT_EQ(door.terminal().askLine("Bet? ", 1, {.colour = Colour::LightGreen}), "7");
  // The colour is chosen again before the prompt, the echo and the line end, and a reset follows
  // the prompt and stands between the CR and the LF.
  const std::string green = kEsc + "[0;1;32;40m";
  EXPECT_EQ(door.takeReceived(),
            green + "Bet? " + kEsc + "[0m" + green + "7" + green + "\r" + kEsc + "[0m\n");
}

TEST(AskLine, TheLocalCursorIsShownWhileWaitingInEitherModeAndHiddenAfter) {
  for (const bool ansi : {true, false}) {
    SCOPED_TRACE(ansi ? "ansi" : "plain");
    FakeDoor door;
    door.openRemote({.ansi = ansi});
    std::vector<bool> shownAtWaits;
    // Called when the screen is presented during the wait; it notes whether the cursor was visible
    // at that moment.
    door.screen.setPresenter(
        [&](const VtermScreen& screen) { shownAtWaits.push_back(screen.cursorVisible()); });
    // Hidden beforehand, so a visible cursor at the wait can only come from the question itself.
    door.screen.setCursorVisible(false);
    door.caller().typeAfter(5, "Y");
    EXPECT_EQ(door.terminal().askLine("", 1), "Y");
    EXPECT_EQ(shownAtWaits, std::vector<bool>{true});
    EXPECT_FALSE(door.screen.cursorVisible());
  }
}

// An erase is sent as backspace, space, backspace. On an empty line nothing is sent: in "1\b\b\b2"
// the first backspace removes the 1 and the other two leave no trace.
TEST(AskLine, BackspaceRemovesTheLastCharacterOnBothScreens) {
  struct Case {
    std::string keys;
    std::string answer;
    std::string sent;
    std::string shown;
  };
  const Case cases[] = {
      {"\b1\r", "1", "1\r\n", "1"},  // an empty line: nothing to erase
      {"12\b\r", "1", "12\b \b\r\n", "1"},
      {"12\a\r", "1", "12\b \b\r\n", "1"},  // BEL acts as backspace
      {"1\b\b\b2\r", "2", "1\b \b2\r\n", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    FakeDoor door;
    door.openRemote();
    door.caller().type(c.keys);
    // A maximum of 0 sets no length at which the line completes itself, so each of these answers
    // needs its Enter.
    EXPECT_EQ(door.terminal().askLine("", 0), c.answer);
    EXPECT_EQ(door.takeReceived(), c.sent);
    EXPECT_EQ(door.screen.rowText(1), c.shown);
  }
}

// The last backspace of the erase puts the cursor back; without it the 3 would land one column
// further on, with a blank between the digits.
TEST(AskLine, BackspaceLeavesTheCursorWhereTheErasedCharacterWas) {
  FakeDoor door;
  door.openLocal();
  door.keyboard.type("12\b");
  door.keyboard.typeAfter(1, "3");
  door.keyboard.typeAfter(2, "\r");
  EXPECT_EQ(door.terminal().askLine("", 0), "13");
  EXPECT_EQ(door.screen.rowText(1), "13");  // the 3 where the 2 was
}

TEST(AskLine, ALongLineKeepsItsFirst255CharactersButEchoesAll) {
  FakeDoor door;
  door.openRemote({.localDisplayOn = false});
  std::string typed;
  // The repeating alphabet makes a lost or doubled character visible in the comparison. Of the 300
  // characters the last 45 are echoed but not kept.
  for (int i = 0; i < 300; ++i) typed += static_cast<char>('a' + i % 26);
  door.caller().type(typed + "\r");
  EXPECT_EQ(door.terminal().askLine("", 0), typed.substr(0, 255));
  EXPECT_EQ(door.takeReceived(), typed + "\r\n");
}

TEST(AskLine, AcceptsCharacters32To128AndIgnoresOthers) {
  FakeDoor door;
  door.openRemote();
  // The length is given because the text holds a zero byte, at which a plain literal would end.
  // Bytes 31, 129, 27 and 0 are dropped without an echo; 32, 128, 127 and 126 are kept.
  door.caller().type(std::string("\x1f \x80\x81\x1b\x7f~\x00Z\r", 10));
  EXPECT_EQ(door.terminal().askLine("", 0), " \x80\x7f~Z");
  EXPECT_EQ(door.takeReceived(), " \x80\x7f~Z\r\n");
  // The local screen shows the bytes by the PC character set, where 128 is Ç and 127 is ⌂.
  EXPECT_EQ(door.screen.rowText(1), " Ç⌂~Z");
}

// One answer may mix both sources: the sysop's 4 and the caller's 2 five seconds later make 42,
// and the caller sees both digits. The extended key adds nothing to either.
TEST(AskLine, TakesKeysFromTheLocalKeyboardTooAndIgnoresExtendedKeys) {
  FakeDoor door;
  door.openRemote();
  door.keyboard.press(Key{Key::Kind::Extended, 0});
  door.keyboard.type("4");
  door.caller().typeAfter(5, "2\r");
  EXPECT_EQ(door.terminal().askLine("", 0), "42");
  EXPECT_EQ(door.takeReceived(), "42\r\n");
}

TEST(AskLine, StackedAnswersAnswerTheNextQuestions) {
  FakeDoor door;
  door.openRemote();
  Terminal& terminal = door.terminal();
  door.caller().type("25;Y");
  EXPECT_EQ(terminal.askLine("Bet? ", 4), "25");
  // The Enter is added to the stacked part so that it ends the next answer as a typed one would.
  EXPECT_EQ(terminal.state().typeAhead, "Y\r");
  EXPECT_EQ(door.takeReceived(), "Bet? 25;Y\r\n");
  // Nothing more comes from the caller: the next question is answered from the stack
  // without waiting, and the Y is echoed as if typed.
  const SteadyTime before = door.clock.now();
  EXPECT_EQ(terminal.askLine("Again? ", 1), "Y");
  EXPECT_EQ(door.takeReceived(), "Again? Y\r\n");
  EXPECT_EQ(door.clock.now(), before);
  // The stored Enter is gone as well: the one-key question was full at the Y and its automatic
  // Enter took it.
  EXPECT_EQ(terminal.state().typeAhead, "");
}

TEST(AskLine, AnEmptyStackedAnswerAnswersOneQuestionWithNothing) {
  FakeDoor door;
  door.openRemote();
  Terminal& terminal = door.terminal();
  // Four characters fill the line. The 5 is the answer, and the nothing between the semicolons
  // becomes a lone Enter ahead of the 3, so the second question gets an empty answer and the third
  // gets 3.
  door.caller().type("5;;3");
  EXPECT_EQ(terminal.askLine("", 4), "5");
  EXPECT_EQ(terminal.state().typeAhead, "\r3\r");
  EXPECT_EQ(terminal.askLine("", 4), "");
  EXPECT_EQ(terminal.askLine("", 4), "3");
  EXPECT_EQ(door.takeReceived(), "5;;3\r\n\r\n3\r\n");
}

TEST(AskLine, AOneKeyQuestionLosesTheRestOfALongerStackedAnswer) {
  FakeDoor door;
  door.openRemote();
  Terminal& terminal = door.terminal();
  door.caller().type("1;AB\r");
  EXPECT_EQ(terminal.askLine("", 4), "1");
  EXPECT_EQ(terminal.askLine("", 1), "A");  // B is taken and replaced by the Enter
  // The stack was AB and an Enter. The A answered, the B was lost, and the Enter remains to answer
  // one more question with nothing.
  EXPECT_EQ(terminal.state().typeAhead, "\r");
  EXPECT_EQ(terminal.askLine("", 1), "");
}

TEST(AskLine, TheStackedRestOfAHiddenKeyIsNotEchoed) {
  FakeDoor door;
  door.openRemote();
  door.caller().type("2;N\r");
  EXPECT_EQ(door.terminal().askLine("", 4), "2");
  // Clears the first answer's echo, in which the stacked N was already shown, so that the next
  // check covers the hidden question alone.
  door.takeReceived();
  EXPECT_EQ(door.terminal().askLine("", 1, {.hidden = true}), "N");
  EXPECT_EQ(door.takeReceived(), "");
}

TEST(IdleTimeout, ComesAtTheFirstLookMoreThan180SecondsAfterTheSecondTheWaitBegan) {
  FakeDoor door(kTen);
  door.openRemote({.idleMinutesText = "3"});
  door.clock.advanceSeconds(0.7);  // the wait begins at 10:00:00.7
  const SteadyTime start = door.clock.now();
  // Typing does not move the deadline: keys at 10:01:40 and 10:03:00.9 are still taken.
  door.caller().typeAfter(100, "ab");
  // 180.2 seconds after 10:00:00.7 is 10:03:00.9, still within second 180 counted from 10:00:00,
  // so the c is taken.
  door.caller().typeAfter(180.2, "c");
  const auto end = door.run([&] { door.terminal().askLine("Bet? ", 0); });
  EXPECT_EQ(end, EndReason::IdleTimeout);
  EXPECT_EQ(door.clock.secondsSinceMidnight(), kTen + 181);
  // The start counts as the whole second 10:00:00, and the first second more than 180 later is
  // 10:03:01, which is 180.3 seconds after the true start.
  EXPECT_DOUBLE_EQ(elapsedSince(door.clock, start).count(), 180.3);
  EXPECT_EQ(door.takeReceived(), "Bet? abcNO INPUT IN 3 MINUTES! YOU'RE LOGGED OFF!\r\n");
  EXPECT_EQ(door.screen.rowText(1), "Bet? abcNO INPUT IN 3 MINUTES! YOU'RE LOGGED OFF!");
}

TEST(IdleTimeout, ZeroMinutesEndsAsSoonAsTheClockPassesTheSecond) {
  FakeDoor door(kTen);
  door.openRemote({.idleMinutesText = "0"});
  // Half a second into 10:00:00, the wait lasts only until the clock shows 10:00:01.
  door.clock.advanceSeconds(0.5);
  const auto end = door.run([&] { door.terminal().askLine("", 1); });
  EXPECT_EQ(end, EndReason::IdleTimeout);
  EXPECT_EQ(door.clock.secondsSinceMidnight(), kTen + 1);
  EXPECT_EQ(door.takeReceived(), "NO INPUT IN 0 MINUTES! YOU'RE LOGGED OFF!\r\n");
}

TEST(IdleTimeout, TheMessageQuotesTheConfiguredTextAndItsNumberCounts) {
  FakeDoor door(kTen);
  door.openRemote({.idleMinutesText = "2 mins"});
  const auto end = door.run([&] { door.terminal().askLine("", 1); });
  EXPECT_EQ(end, EndReason::IdleTimeout);
  // The number at the front of the text counts, so the limit is 120 seconds and the end comes at
  // 121; the message quotes the text as it stands, followed by its own MINUTES.
  EXPECT_EQ(door.clock.secondsSinceMidnight(), kTen + 121);
  EXPECT_EQ(door.takeReceived(), "NO INPUT IN 2 mins MINUTES! YOU'RE LOGGED OFF!\r\n");
}

// Line 6 of BRAVANO.CFG may hold any number: idle minutes too many to measure are no
// practical limit; the message would still quote them as typed.
TEST(IdleTimeout, MinutesTooManyToMeasureAreNoLimit) {
  FakeDoor door(kTen);
  // The session limit is raised as well, or it would end the door first: the key comes after 400
  // days, which is 576000 minutes.
  door.openRemote({.maxMinutes = 3e9f, .idleMinutesText = "99999999999999999999"});
  door.caller().typeAfter(400 * 24 * 3600, "Y");
  EXPECT_EQ(door.terminal().askLine("", 1), "Y");
}

TEST(IdleTimeout, NegativeMinutesEndTheWaitAtOnce) {
  FakeDoor door(kTen);
  door.openRemote({.idleMinutesText = "-99999999999999999999"});
  const auto end = door.run([&] { door.terminal().askLine("", 1); });
  EXPECT_EQ(end, EndReason::IdleTimeout);
  // The clock has not moved: a limit below zero has already passed at the first look.
  EXPECT_EQ(door.clock.secondsSinceMidnight(), kTen);
  EXPECT_EQ(door.takeReceived(),
            "NO INPUT IN -99999999999999999999 MINUTES! YOU'RE LOGGED OFF!\r\n");
}

TEST(IdleTimeout, NeverInALocalSession) {
  FakeDoor door(kTen);
  door.openLocal({.idleMinutesText = "3"});
  // Five hours against a limit of three minutes; the limit is set but does not apply without a
  // remote caller.
  door.keyboard.typeAfter(5 * 3600, "Y");
  EXPECT_EQ(door.terminal().askLine("", 1), "Y");
  EXPECT_EQ(door.clock.secondsSinceMidnight(), 15 * 3600);
}

TEST(IdleTimeout, AWaitThatSpansMidnightStillEnds) {
  // Starts at 23:59:00, second 86340. The end comes 181 seconds later, at 86521, which is second
  // 121 of the next day, so the time of day at the end is smaller than at the start.
  FakeDoor door(23 * 3600 + 59 * 60);
  door.openRemote({.idleMinutesText = "3"});
  const auto end = door.run([&] { door.terminal().askLine("", 1); });
  EXPECT_EQ(end, EndReason::IdleTimeout);
  EXPECT_EQ(door.clock.secondsSinceMidnight(), 121);  // 00:02:01
}

TEST(CarrierLoss, WithTheLocalDisplayOffNothingIsWrittenAnywhere) {
  FakeDoor door(kTen);
  door.openRemote({.localDisplayOn = false});
  door.caller().hangUpAfter(10);
  const auto end = door.run([&] { door.terminal().askLine("", 1); });
  EXPECT_EQ(end, EndReason::CarrierLost);
  EXPECT_EQ(door.caller().received, "");
  // Checked apart from the received bytes, since the fake line keeps what is sent after the
  // hang-up separately.
  EXPECT_EQ(door.caller().sentAfterHangUp, "");
  EXPECT_EQ(door.screenText(), "");
  EXPECT_EQ(door.clock.secondsSinceMidnight(), kTen + 10);
}

TEST(CarrierLoss, WithTheLocalDisplayOnTheSysopReadsIt) {
  FakeDoor door(kTen);
  door.openRemote();
  door.caller().type("ab");
  door.caller().hangUpAfter(10);
  const auto end = door.run([&] { door.terminal().askLine("Bet? ", 0); });
  EXPECT_EQ(end, EndReason::CarrierLost);
  // On a line of its own below the abandoned prompt.
  EXPECT_EQ(door.screen.rowText(1), "Bet? ab");
  // Only the local screen gets the notice and the line break before it; the caller's bytes stop at
  // the echoed "ab".
  EXPECT_EQ(door.screen.rowText(2), "(**CARRIER DROPPED**)");
  EXPECT_EQ(door.caller().received, "Bet? ab");
  EXPECT_EQ(door.caller().sentAfterHangUp, "");
}

TEST(CarrierLoss, IsNoticedAfterOutput) {
  FakeDoor door(kTen);
  door.openRemote({.localDisplayOn = false});
  door.caller().hangUp();
  const auto end = door.run([&] {
    door.terminal().showLine("one");
    door.terminal().showLine("two");
  });
  EXPECT_EQ(end, EndReason::CarrierLost);
  // The first line still goes to the line, then the check after that output finds the carrier gone
  // and ends the run before the second.
  EXPECT_EQ(door.caller().sentAfterHangUp, "one\r\n");
}

TEST(TimeOfDay, IsTheClocksSecondsSinceMidnight) {
  FakeDoor door(13 * 3600 + 5 * 60 + 9);
  // 13:05:09 is 46800 + 300 + 9 seconds.
  EXPECT_EQ(door.terminal().timeOfDay(), 47109);
  door.clock.setTimeOfDay(0, 0, 3);
  EXPECT_EQ(door.terminal().timeOfDay(), 3);
}

// The door's handlers for the run of one test, and the test runner's back afterwards.
class SignalHandlersInstalled {
 public:
  SignalHandlersInstalled() {
    // The runner's handlers are saved before the door's are installed; in the other order the
    // door's own would be saved and put back.
    for (int i = 0; i < 3; ++i) ::sigaction(kSignals[i], nullptr, &saved_[i]);
    installSignalHandlers();
  }
  ~SignalHandlersInstalled() {
    // The note of a raised signal outlives the door, so it is cleared here; left set, it would end
    // the next test's first wait.
    resetSignalFlag();
    for (int i = 0; i < 3; ++i) ::sigaction(kSignals[i], &saved_[i], nullptr);
  }

 private:
  // The order ties each signal to its place in the saved handlers.
  static constexpr int kSignals[3] = {SIGHUP, SIGTERM, SIGINT};
  struct sigaction saved_[3];
};

TEST(Signals, AHangUpOrTerminationEndsAWaitThroughTheCarrierPath) {
  for (const int signal : {SIGHUP, SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    // Made anew for each signal, so the flag is cleared between rounds. Without the handlers the
    // default action of these signals would end the test program.
    SignalHandlersInstalled handlers;
    FakeDoor door(kTen);
    door.openRemote();
    // A key that must not be reached: the signal is raised before the wait begins, so the run ends
    // with the clock still at 10:00:00 and nothing echoed.
    door.caller().typeAfter(10, "a\r");
    ::raise(signal);
    const auto ended = door.run([&] { door.terminal().askLine("", 0); });
    EXPECT_EQ(ended, EndReason::CarrierLost);
    EXPECT_EQ(door.screen.rowText(1), "(**CARRIER DROPPED**)");
    EXPECT_EQ(door.caller().received, "");
    EXPECT_EQ(door.clock.secondsSinceMidnight(), kTen);
  }
}

TEST(Signals, EndALocalSessionWithoutAWord) {
  SignalHandlersInstalled handlers;
  FakeDoor door;
  door.openLocal();
  // Would answer the question after five seconds if the wait overlooked the signal.
  door.keyboard.typeAfter(5, "Y");
  ::raise(SIGTERM);
  // Taken before the run, to show that a local session ends without the carrier notice and with a
  // reason of its own.
  const std::string before = door.screenText();
  EXPECT_EQ(door.run([&] { door.terminal().askLine("", 1); }), EndReason::Terminated);
  EXPECT_EQ(door.screenText(), before);
}

}  // namespace
}  // namespace bravano
