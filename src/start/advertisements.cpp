#include "start/advertisements.h"

#include <optional>
#include <utility>

namespace bravano {

const AdvertisementLines& builtInAdvertisements() {
  static const AdvertisementLines kBuiltIn = {
      "  The Dealer's Table BBS .. (555) 014-2400 .. five-card draw and chat all night",
      "  Jokers Wild Online ...... telnet jokerswild.example .. doors, files, friends"};
  return kBuiltIn;
}

AdvertisementLines advertisementLines(FileSystem& files) {
  if (!files.exists(kAdvertisementsFileName)) return builtInAdvertisements();
  TextReader lines = files.readText(kAdvertisementsFileName, {.longestLine = kAdvertisementLimit});
  AdvertisementLines shown;
  for (std::string& row : shown) {
    std::optional<std::string> line = lines.nextLine();
    if (!line) break;
    row = std::move(*line);
  }
  return shown;
}

}  // namespace bravano
