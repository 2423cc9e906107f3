// DORINFO1.DEF, the 12-line drop file of QBBS and others.

#include <cstdint>

#include "harness/drop_file_reading.h"

using namespace bravano;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  fuzz::readDropFileInput(data, size, "DORINFO1.DEF");
  return 0;
}
