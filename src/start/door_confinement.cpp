#include "start/door_confinement.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/upper_case.h"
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

}  // namespace

FileAccessRules doorAccessRules(const DoorSession& session, const std::string& folder) {
  FileAccessRules rules;
  // Every file of the folder may be read: the configuration, the title and card files, the
  // instructions, the advertisements, the league's settings and standings. A link may lead
  // out of the folder (a node folder's links lead to the folder above it): the file it leads
  // to is what the door opens. A link to a folder leads nowhere the door looks.
  rules.readableFolders.push_back(folder);
  std::error_code why;
  for (const auto& entry : fs::directory_iterator(folder, why)) {
    if (entry.is_symlink(why) && entry.is_regular_file(why)) {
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
  confine(doorAccessRules(session));
}

}  // namespace bravano
