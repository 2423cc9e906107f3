#pragma once
// The door's run: its devices, the session, the terminal and the random source, passed
// explicitly to every stage.

#include "game/random_source.h"
#include "platform/devices.h"
#include "start/door_session.h"
#include "term/terminal.h"

namespace bravano {

struct Door {
  Door(Devices& devices, RandomSource& random) : devices(devices), random(random) {}
  Door(const Door&) = delete;
  Door& operator=(const Door&) = delete;

  Devices& devices;
  RandomSource& random;
  DoorSession session;
  Terminal terminal{devices, session};
};

}  // namespace bravano
