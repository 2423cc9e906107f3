#include "start/run_door.h"

#include "platform/run_time_error.h"
#include "start/door.h"
#include "start/stages.h"
#include "term/error_trap.h"

namespace bravano {

EndReason runDoor(Devices& devices, RandomSource& random, const std::string& commandLine) {
  Door door(devices, random);
  door.terminal.closeSession = [&door] { closeDoorSession(door); };
  try {
    try {
      startUp(door, commandLine);
      openDoorSession(door);
      playDoorGame(door);
      closeDoorSession(door);
    } catch (const RunTimeError& error) {
      trapError(door.terminal, error);
    }
  } catch (const ProgramEnd& end) {
    devices.screen.present();
    return end.reason;
  }
  return EndReason::Closed;
}

}  // namespace bravano
