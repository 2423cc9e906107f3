#include "bbs/config_file.h"
#include "bbs/drop_file.h"
#include "start/stages.h"

namespace bravano {

// The door-mode switches were taken with the command line; then the sysop's configuration
// and the BBS's drop file, which names the caller.
void enterDoorMode(Door& door) {
  readConfig(door.devices.files, door.session);
  readDropFile(door.devices.files, door.session);
}

}  // namespace bravano
