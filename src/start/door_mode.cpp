#include "bbs/config_file.h"
#include "bbs/drop_file.h"
#include "start/command_line.h"
#include "start/stages.h"

namespace bravano {

void enterDoorMode(Door& door) {
  readDoorSwitches(door.session);
  readConfig(door.devices.files, door.session);
  readDropFile(door.devices.files, door.session);
}

}  // namespace bravano
