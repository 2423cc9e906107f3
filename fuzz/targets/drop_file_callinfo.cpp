// CALLINFO.BBS, the Wildcat! caller file of 31 lines.

#include <cstdint>

#include "harness/drop_file_reading.h"

using namespace bravano;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  fuzz::readDropFileInput(data, size, "CALLINFO.BBS");
  return 0;
}
