#include "league/league_log.h"

#include <ctime>

#include "league/league_text.h"
#include "platform/disk_file_system.h"

namespace bravano {

void appendPlayLog(const std::string& folder, std::string_view text) {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  ::localtime_r(&now, &parts);
  char stamp[sizeof "YYYY-MM-DD HH:MM:SS" + 16];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &parts);
  DiskFileSystem files;
  files.append(folder + "/" + kPlayLogName,
               std::string(stamp) + " league: " + printable(text) + "\r\n");
}

}  // namespace bravano
