// DOOR32.SYS, 11 lines, which may name a telnet socket by its handle.

#include <cstdint>

#include "harness/drop_file_reading.h"

using namespace bravano;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  fuzz::readDropFileInput(data, size, "DOOR32.SYS");
  return 0;
}
