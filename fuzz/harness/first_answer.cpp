#include "harness/first_answer.h"

#include <chrono>

#include "core/number_text.h"
#include "harness/fuzz_input.h"
#include "platform/fakes/fake_waiter.h"
#include "start/stages.h"
#include "term/terminal_state.h"

namespace bravano::fuzz {
namespace {

constexpr auto kTypingDelay = std::chrono::milliseconds(500);
// A time limit above this leaves no warning due at the session's first line.
constexpr float kMinutesWithoutWarning = 6;
constexpr double kShortestIdleLimit = 1;

}  // namespace

std::optional<EndReason> readAndAnswer(FakeDoor& door, const std::function<void()>& read) {
  const SteadyTime answerAt = door.clock.now() + kTypingDelay;
  door.caller().typeAt(answerAt, "Y");
  door.keyboard.pressAt(answerAt, Key::character('Y'));

  bool opened = false;
  std::optional<EndReason> end;
  try {
    end = door.run([&] {
      read();
      openDoorSession(door.door);
      opened = true;
      door.terminal().showLine("The first line.");
      door.terminal().askLine("Your answer? ", 1);
    });
  } catch (const ScriptExhausted&) {
    // A local session without the sysop's answer waits for ever, as it may.
  }
  if (!opened) return end;

  const DoorSession& session = door.session();
  if (session.config.maxMinutes > kMinutesWithoutWarning) {
    expect(end != EndReason::TimeLimit, "a time limit to come does not end the first line");
    // Read from the terminal's state: the caller's bytes may hold the warning's words
    // anyway, in a configured text that the door shows.
    expect(door.terminal().state().minutesLastWarned == TerminalState{}.minutesLastWarned,
           "a time limit to come gives no warning at the first line");
  }
  if (session.config.idleMinutes >= kShortestIdleLimit) {
    expect(end != EndReason::IdleTimeout, "an answer within the idle limit is not logged off");
  }
  return end;
}

}  // namespace bravano::fuzz
