#pragma once
// The door as a program: its command line, its devices on Linux (the sysop's console, the
// caller's channel, the disk), its run and its exit status. main() hands it the way the door
// confines itself once its session is open.

#include <functional>

#include "core/door_session.h"

namespace bravano {

// Runs the door with the program's arguments; the exit status.
int runDoorProgram(int argc, char** argv, std::function<void(const DoorSession&)> confine);

}  // namespace bravano
