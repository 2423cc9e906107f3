// BRAVANO.ADS, the closing banner's advertisement lines: any bytes at all.
//
// The promises: the two rows are the file's first two lines as the door's text files split
// (a line the file lacks is empty), or the file is a damaged one, error 62, when one of those
// lines is longer than a row may be; what follows them is never looked at.

#include "start/advertisements.h"

#include <cstdint>
#include <string>
#include <vector>

#include "harness/fuzz_input.h"
#include "platform/fakes/memory_file_system.h"
#include "platform/run_time_error.h"

using namespace bravano;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string content(fuzz::textOf(data, size));
  std::vector<std::string> lines = splitLines(content);
  if (lines.size() > kAdvertisementLines) lines.resize(kAdvertisementLines);
  bool tooLong = false;
  for (const std::string& line : lines) tooLong = tooLong || line.size() > kAdvertisementLimit;
  lines.resize(kAdvertisementLines);

  MemoryFileSystem files;
  files.files["bravano.ads"] = content;
  try {
    const AdvertisementLines rows = advertisementLines(files);
    fuzz::expect(!tooLong, "a line longer than a row is a damaged file");
    for (size_t row = 0; row < rows.size(); ++row) {
      fuzz::expect(rows[row] == lines[row], "the rows are the file's first two lines");
    }
  } catch (const RunTimeError& error) {
    fuzz::expect(tooLong && error.number() == ErrorNumber::InputPastEnd,
                 "only a line too long for a row is a damaged file");
  }
  return 0;
}
