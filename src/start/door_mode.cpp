#include "start/stages.h"

namespace bravano {

void enterDoorMode(Door& door) {
  // Until the configuration reader is wired in: a missing file is error 53.
  door.devices.files.readLines("BRAVANO.CFG");
}

}  // namespace bravano
