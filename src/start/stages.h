#pragma once
// The stages of a run, in the order they hand over to each other.

#include <string>

#include "term/door.h"

namespace bravano {

// Start-up: the command line, the help screen, the local name prompt, or in door mode the
// configuration and drop files. Returns when the session is to be opened.
void startUp(Door& door, const std::string& commandLine);

// Door mode: the command-line switches, the configuration file and the drop file.
void enterDoorMode(Door& door);

// Opens the session for the caller: the name, local or remote, the line, the clock and
// the status line.
void openDoorSession(Door& door);

// The game, from the colour question and the title screen to the end-of-game step.
void playDoorGame(Door& door);

// The closing banner; ends the program.
[[noreturn]] void closeDoorSession(Door& door);

}  // namespace bravano
