/*
 * Fills in only the end time and final text of a play log entry, leaving the rest at its defaults,
 * and appends it in the folder.
 */
#include "league/league_log.h"

#include "platform/clock.h"
#include "platform/disk_file_system.h"
#include "platform/folder_file_system.h"
#include "records/play_log.h"

namespace bravano {

void appendPlayLog(const std::string& folder, std::string_view text) {
  SystemClock clock;
  DiskFileSystem disk;
  FolderFileSystem files(disk, folder);
  PlayLogEntry entry;
  entry.endedAt = clock.localTime();
  entry.end = "league: " + std::string(text);
  appendToPlayLog(files, entry);
}

}  // namespace bravano
