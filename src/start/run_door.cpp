#include "start/run_door.h"

#include <new>
#include <stdexcept>

#include "platform/run_time_error.h"
#include "start/stages.h"
#include "term/error_trap.h"

namespace bravano {

std::optional<EndReason> runToEnd(Door& door, const std::function<void()>& steps) {
  try {
    try {
      steps();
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
    door.devices.screen.present();
    return end.reason;
  }
  return std::nullopt;
}

int exitStatusOf(EndReason reason) {
  return reason == EndReason::ErrorTrap ? kExitErrorTrap : kExitTakenBack;
}

EndReason runDoor(Devices& devices, RandomSource& random, const std::string& commandLine) {
  Door door(devices, random);
  door.terminal.closeSession = [&door] { closeDoorSession(door); };
  const auto end = runToEnd(door, [&] {
    startUp(door, commandLine);
    openDoorSession(door);
    playDoorGame(door);
    closeDoorSession(door);
  });
  return end.value_or(EndReason::Closed);
}

}  // namespace bravano
