// The door: `bravano [node] [switches]`, or `bravano` alone for a local game.
#include "start/door_confinement.h"
#include "start/door_program.h"

int main(int argc, char** argv) {
  return bravano::runDoorProgram(argc, argv, bravano::confineDoor);
}
