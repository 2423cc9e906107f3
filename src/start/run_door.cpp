#include "start/run_door.h"

#include <new>
#include <stdexcept>

#include "platform/run_time_error.h"
#include "platform/signals.h"
#include "start/session_log.h"
#include "start/stages.h"
#include "term/error_trap.h"

namespace bravano {

namespace {

// The error goes to the trap; the play log keeps its number and what it concerns.
[[noreturn]] void trap(Door& door, const RunTimeError& error) {
  door.summary.errorNumber = error.number();
  door.summary.errorDetail = error.detail();
  trapError(door.terminal, error);
}

std::optional<EndReason> runTrapped(Door& door, const std::function<void()>& steps) {
  try {
    try {
      steps();
      door.terminal.sendCollectedOutput();
    } catch (const RunTimeError& error) {
      trap(door, error);
    } catch (const std::bad_alloc& error) {
      trap(door, RunTimeError(ErrorNumber::OutOfMemory, error.what()));
    } catch (const std::out_of_range& error) {
      trap(door, RunTimeError(ErrorNumber::IllegalFunctionCall, error.what()));
    } catch (const std::length_error& error) {
      trap(door, RunTimeError(ErrorNumber::IllegalFunctionCall, error.what()));
    }
  } catch (const ProgramEnd& end) {
    // The door's last words go out; after a hang-up only as far as the line still takes
    // them at once.
    if (end.reason == EndReason::CarrierLost) {
      door.terminal.sendCollectedOutputAfterHangUp();
    } else {
      try {
        door.terminal.sendCollectedOutput();
      } catch (const RunTimeError&) {
        // A line that fails now fails at the end: nothing is left to tell.
      }
    }
    door.devices.screen.present();
    return end.reason;
  }
  return std::nullopt;
}

}  // namespace

std::optional<EndReason> runToEnd(Door& door, const std::function<void()>& steps) {
  const std::optional<EndReason> end = runTrapped(door, steps);
  if (end != EndReason::SentBack) return end;
  // F8 ended the game where it stood; the caller goes back with the closing banner, unless
  // the banner itself meets an end of its own (a hang-up, the error trap).
  const std::optional<EndReason> closed = runTrapped(door, [&] { closeDoorSession(door); });
  return closed == EndReason::Closed ? end : closed;
}

int exitStatusOf(EndReason reason) {
  return reason == EndReason::ErrorTrap ? kExitErrorTrap : kExitTakenBack;
}

EndReason runDoor(Devices& devices, RandomSource& random, const std::string& commandLine) {
  Door door(devices, random);
  door.terminal.collectCallerOutput(true);
  std::optional<EndReason> ended;
  try {
    ended = runToEnd(door, [&] {
      startUp(door, commandLine);
      openDoorSession(door);
      playDoorGame(door);
      closeDoorSession(door);
    });
  } catch (...) {
    // A fault of the program itself, which main tells on standard error.
    writeSessionLog(door, kProgramFaultEnd);
    throw;
  }
  const EndReason end = ended.value_or(EndReason::Closed);
  if (const auto text = sessionEndText(end, door.summary, terminationSignal())) {
    writeSessionLog(door, *text);
  }
  return end;
}

}  // namespace bravano
