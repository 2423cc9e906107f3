// PCBOARD.SYS, one 128-byte record: read in the version 12 layout and, as /P=14 asks, in the
// version 14 one.

#include <cstdint>

#include "harness/drop_file_reading.h"

using namespace bravano;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  fuzz::readDropFileInput(data, size, "PCBOARD.SYS",
                          {[](DoorSession& session) { session.pcboard14 = false; },
                           [](DoorSession& session) { session.pcboard14 = true; }});
  return 0;
}
