// SFDOORS.DAT (Spitfire), the first 24 of its 32 lines needed.

#include <cstdint>

#include "harness/drop_file_reading.h"

using namespace bravano;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  fuzz::readDropFileInput(data, size, "SFDOORS.DAT");
  return 0;
}
