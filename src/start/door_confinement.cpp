#include "start/door_confinement.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/upper_case.h"
#include "league/league_keys.h"
#include "platform/disk_file_system.h"
#include "platform/run_time_error.h"
#include "platform/serial_line.h"
#include "records/play_log.h"
#include "records/player_file.h"
#include "records/stats_file.h"
#include "term/error_trap.h"

namespace bravano {
namespace {

namespace fs = std::filesystem;

// The folder's entry of this name in any letter case, as the door finds its files.
std::optional<fs::path> entryNamed(const fs::path& folder, const std::string& name) {
  std::error_code why;
  for (const auto& entry : fs::directory_iterator(folder, why)) {
    if (upperCase(entry.path().filename().string()) == name) return entry.path();
  }
  return std::nullopt;
}

// Where a file of the folder is made when the door writes it: the folder itself, or, for a
// link that leads to no file (yet), the folder its target is in.
std::optional<fs::path> folderMadeIn(const fs::path& folder, const std::string& name) {
  const auto entry = entryNamed(folder, name);
  if (!entry) return folder;
  std::error_code why;
  if (fs::exists(*entry, why)) return std::nullopt;
  if (!fs::is_symlink(fs::symlink_status(*entry, why))) return std::nullopt;
  const fs::path target = fs::read_symlink(*entry, why);
  if (why) return std::nullopt;
  return (entry->parent_path() / target).parent_path();
}

// A standard descriptor on a terminal or another device (the sysop's terminal, /dev/null):
// the door opens it again, non-blocking, to write to it without hanging.
bool onDevice(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISCHR(info.st_mode);
}

// The files that the door writes, in its folder; each is made when it is missing.
constexpr const char* kWrittenFiles[] = {kPlayerFileName, kStatsFileName, kErrorLogName,
                                         kPlayLogName};

// Makes each file the door writes that is still missing, empty, as the door would make it
// later (in any letter case, through a link that leads to no file yet): a file that is there
// is a rule of its own, where one still to be made needs a rule on its whole folder, which
// would let a caller who took the door over rewrite the door's configuration there too. One
// that cannot be made now (a folder the door may not write) is left to the door, which says
// so when it comes to write it.
void makeWrittenFiles(const std::string& folder) {
  DiskFileSystem files;
  for (const char* name : kWrittenFiles) {
    if (!folderMadeIn(folder, name)) continue;
    try {
      files.append((fs::path(folder) / name).string(), {});
    } catch (const RunTimeError&) {
    }
  }
}

}  // namespace

FileAccessRules doorAccessRules(const DoorSession& session, const std::string& folder) {
  FileAccessRules rules;
  // Every file of the folder may be read, each as it is now: the configuration, the title
  // and card files, the instructions, the advertisements, the league's settings and
  // standings; all but the league's secret key, which only the sysop's tool signs with. A
  // link may lead out of the folder (a node folder's links lead to the folder above it): the
  // file it leads to is what the door opens. A link to a folder leads nowhere the door looks,
  // and no folder in the folder is the door's.
  rules.listableFolders.push_back(folder);
  std::error_code why;
  for (const auto& entry : fs::directory_iterator(folder, why)) {
    if (entry.is_regular_file(why) && upperCase(entry.path().filename().string()) != kKeyFileName) {
      rules.readableFiles.push_back(entry.path().string());
    }
  }
  for (const char* name : kWrittenFiles) {
    if (const auto entry = entryNamed(folder, name)) rules.writableFiles.push_back(entry->string());
    if (const auto madeIn = folderMadeIn(folder, name)) {
      rules.creatableFolders.push_back(madeIn->string());
    }
  }
  if (!session.dropFileRead.empty()) rules.readableFiles.push_back(session.dropFileRead);
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (onDevice(fd)) rules.devices.push_back("/proc/self/fd/" + std::to_string(fd));
  }
  if (!session.localMode && session.callerChannel == CallerChannelKind::Serial) {
    if (const auto device = serialDevicePath(session.config.comPort)) {
      rules.devices.push_back(*device);
    }
  }
  return rules;
}

void confineDoor(const DoorSession& session) {
  if (session.noSandbox) return;
  if (confinementSupport().landlockVersion > 0) makeWrittenFiles(".");
  confine(doorAccessRules(session));
}

}  // namespace bravano
