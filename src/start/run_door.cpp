#include "start/run_door.h"

#include <new>
#include <stdexcept>

#include "platform/run_time_error.h"
#include "start/stages.h"
#include "term/error_trap.h"

namespace bravano {

namespace {

std::optional<EndReason> runTrapped(Door& door, const std::function<void()>& steps) {
  try {
    try {
      steps();
      door.terminal.sendCollectedOutput();
    } catch (const RunTimeError& error) {
      trapError(door.terminal, error);
    } catch (const std::bad_alloc& error) {
      trapError(door.terminal, RunTimeError(ErrorNumber::OutOfMemory, error.what()));
    } catch (const std::out_of_range& error) {
      trapError(door.terminal, RunTimeError(ErrorNumber::IllegalFunctionCall, error.what()));
    } catch (const std::length_error& error) {
      trapError(door.terminal, RunTimeError(ErrorNumber::IllegalFunctionCall, error.what()));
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
  const auto end = runToEnd(door, [&] {
    startUp(door, commandLine);
    openDoorSession(door);
    playDoorGame(door);
    closeDoorSession(door);
  });
  return end.value_or(EndReason::Closed);
}

}  // namespace bravano
