// DOOR.SYS, 52 lines or the older 31.

#include <cstdint>

#include "harness/drop_file_reading.h"

using namespace bravano;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  fuzz::readDropFileInput(data, size, "DOOR.SYS");
  return 0;
}
