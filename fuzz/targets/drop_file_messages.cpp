// MESSAGES, the RBBS node file of 128-byte records: node 1's record (no node on the command line)
// and node 3's, which a short file does not reach.

#include <cstdint>

#include "harness/drop_file_reading.h"

using namespace bravano;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  fuzz::readDropFileInput(data, size, "MESSAGES",
                          {[](DoorSession& session) { session.nodeNumber = 0; },
                           [](DoorSession& session) { session.nodeNumber = 3; }});
  return 0;
}
