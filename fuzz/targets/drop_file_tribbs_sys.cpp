// TRIBBS.SYS (TriBBS), the first 13 of its 18 lines needed.

#include <cstdint>

#include "harness/drop_file_reading.h"

using namespace bravano;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  fuzz::readDropFileInput(data, size, "TRIBBS.SYS");
  return 0;
}
