#pragma once
// The door's run: its devices, the session, the terminal, the random source and the
// summary for the play log, passed explicitly to every stage.

#include "core/door_session.h"
#include "core/random_source.h"
#include "core/session_summary.h"
#include "term/devices.h"
#include "term/terminal.h"

namespace bravano {

struct Door {
  Door(Devices& withDevices, RandomSource& withRandom) : devices(withDevices), random(withRandom) {}
  Door(const Door&) = delete;
  Door& operator=(const Door&) = delete;

  Devices& devices;
  RandomSource& random;
  DoorSession session;
  Terminal terminal{devices, session};
  SessionSummary summary;
};

}  // namespace bravano
