#include "start/advertisements.h"

#include <algorithm>
#include <vector>

namespace bravano {

const AdvertisementLines& builtInAdvertisements() {
  static const AdvertisementLines kBuiltIn = {
      "  The Dealer's Table BBS .. (555) 014-2400 .. five-card draw and chat all night",
      "  Jokers Wild Online ...... telnet jokerswild.example .. doors, files, friends"};
  return kBuiltIn;
}

AdvertisementLines advertisementLines(FileSystem& files) {
  if (!files.exists(kAdvertisementsFileName)) return builtInAdvertisements();
  const std::vector<std::string> lines = files.readLines(kAdvertisementsFileName);
  AdvertisementLines shown;
  std::copy_n(lines.begin(), std::min<size_t>(lines.size(), kAdvertisementLines), shown.begin());
  return shown;
}

}  // namespace bravano
