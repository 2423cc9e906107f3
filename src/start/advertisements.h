#pragma once
// The closing banner's two advertisement lines: the sysop's, from BRAVANO.ADS in the door's
// folder (the PC character set, read like the door's other text files), or the door's own
// when there is no such file.

#include <array>
#include <string>

#include "platform/file_system.h"

namespace bravano {

constexpr const char* kAdvertisementsFileName = "BRAVANO.ADS";
constexpr int kAdvertisementLines = 2;
// A line is one row of the banner; a longer one than this is no advertisement but a damaged
// file (error 62).
constexpr size_t kAdvertisementLimit = 4096;

using AdvertisementLines = std::array<std::string, kAdvertisementLines>;

// The lines the door shows when the folder has no BRAVANO.ADS.
const AdvertisementLines& builtInAdvertisements();

// The file's first two lines; a line the file lacks is empty (a file of one line fills one
// row, an empty file none), and lines after the second are not looked at. Without the file,
// the built-in lines. A file that is there but cannot be read is a run-time error, as for
// every file the door reads.
AdvertisementLines advertisementLines(FileSystem& files);

}  // namespace bravano
