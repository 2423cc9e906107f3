// BRAVANO.CFG: the eight lines read, then the session opened on them and a first answer
// asked for, so that the numbers of lines 6 and 7 (the idle and the time limit) are used as
// the door uses them. The drop file is left out: the session takes a caller on a modem.

#include "bbs/config_file.h"

#include <cstdint>

#include "harness/first_answer.h"
#include "harness/fuzz_input.h"
#include "support/fake_door.h"

using namespace bravano;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  FakeDoor door;
  door.files.files[kConfigFileName] = fuzz::textOf(data, size);
  fuzz::readAndAnswer(door, [&] {
    readConfig(door.files, door.session());
    DoorSession& session = door.session();
    session.callerFullName = "JOHN SMITH";
    session.connectSpeed = 2400;
  });
  return 0;
}
