// DOORFILE.SR, 8 lines.

#include <cstdint>

#include "harness/drop_file_reading.h"

using namespace bravano;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  fuzz::readDropFileInput(data, size, "DOORFILE.SR");
  return 0;
}
