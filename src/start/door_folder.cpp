#include "start/door_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <system_error>
#include <vector>

#include "bbs/config_file.h"
#include "core/door_config.h"
#include "core/sha256.h"
#include "core/upper_case.h"
#include "pctext/control_bytes.h"
#include "platform/disk_file_system.h"
#include "platform/run_time_error.h"
#include "records/player_file.h"
#include "records/stats_file.h"
#include "start/share_manifest.h"

namespace bravano {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLineEnd = "\r\n";
constexpr const char* kNodeFolderPrefix = "node";

// The configuration's lines besides the drop file and the port (none: today's callers come
// by socket or standard I/O): the sysop's names, the BBS's name, the idle minutes, the most
// minutes of a visit, and the sysop's message, until the sysop edits them.
constexpr const char* kInitSysopFirstName = "Sysop";
constexpr const char* kInitSysopLastName = "Name";
constexpr const char* kInitBbsName = "Your BBS";
constexpr const char* kInitIdleMinutes = "3";
constexpr const char* kInitMostMinutes = "60";
constexpr const char* kInitSysopMessage =
    "Sysop: edit BRAVANO.CFG, and this line 8 becomes your message to callers";

std::string failed(const std::string& what, const fs::path& path, const std::error_code& why) {
  return "cannot " + what + " " + path.string() + ": " + why.message();
}

// The folder as an absolute path without a trailing slash, for the reports and the
// configuration's drop-file line.
fs::path absoluteFolder(const fs::path& folder) {
  std::error_code unknown;
  fs::path path = fs::absolute(folder, unknown).lexically_normal();
  if (unknown) throw DoorFolderError(failed("find", folder, unknown));
  if (!path.has_filename() && path.has_parent_path() && path != path.root_path()) {
    path = path.parent_path();
  }
  // Also a name given without one can reach one through the current folder.
  if (const auto byte = controlByteIn(path.string())) {
    throw DoorFolderError("cannot use " + visibleName(path.string()) +
                          ": its path holds a control character (byte " + std::to_string(*byte) +
                          "), which line 3 of BRAVANO.CFG cannot hold");
  }
  return path;
}

class FolderLayout {
 public:
  explicit FolderLayout(std::ostream& report) : report_(report) {}

  void makeFolder(const fs::path& folder) {
    std::error_code why;
    if (fs::exists(folder, why) && !fs::is_directory(folder, why)) {
      throw DoorFolderError("cannot use " + folder.string() + ": it is not a folder");
    }
    const bool made = fs::create_directories(folder, why);
    if (why) throw DoorFolderError(failed("create the folder", folder, why));
    report_ << (made ? "Created folder " : "Kept folder ") << folder.string() << '\n';
  }

  // Each of these returns the file's name in its folder: the one it was given, or the one
  // already there in another case.
  std::string copy(const fs::path& from, const fs::path& to) {
    if (const auto there = kept(to)) return *there;
    std::ifstream in(from, std::ios::binary);
    if (!in.is_open()) {
      throw DoorFolderError(failed("read", from, std::error_code(errno, std::generic_category())));
    }
    const std::string content(std::istreambuf_iterator<char>(in), {});
    std::string name = writeNew(to, content);
    copiedSums_[upperCase(name)] = sha256Hex(content);
    return name;
  }

  // The sums of the share files copied this time.
  const ShareSums& copiedSums() const { return copiedSums_; }

  // Exclusive creation: a file made by someone else in the meantime is not emptied. A file
  // that could not be written whole (a full disk) is removed again: a later run would keep
  // it as it is.
  std::string writeNew(const fs::path& to, const std::string& content, const char* note = "") {
    if (const auto there = kept(to)) return *there;
    std::FILE* file = std::fopen(to.c_str(), "wbx");
    if (file == nullptr) {
      throw DoorFolderError(failed("create", to, std::error_code(errno, std::generic_category())));
    }
    const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    if (std::fclose(file) != 0 || !written) {
      const std::error_code why(errno, std::generic_category());
      std::error_code ignored;
      fs::remove(to, ignored);
      throw DoorFolderError(failed("write", to, why));
    }
    report_ << "Created " << to.string() << note << '\n';
    return to.filename().string();
  }

  void link(const fs::path& target, const fs::path& at) {
    if (kept(at)) return;
    std::error_code why;
    fs::create_symlink(target, at, why);
    if (why) throw DoorFolderError(failed("create the link", at, why));
    report_ << "Created " << at.string() << " -> " << target.string() << '\n';
  }

 private:
  // The door finds its files whatever the case of their names, so a file of the same name
  // in another case counts as there; so does a link that leads nowhere.
  std::optional<std::string> kept(const fs::path& path) {
    const auto found = DiskFileSystem().find(path.string());
    if (!found) return std::nullopt;
    report_ << "Kept " << *found << " (it is there already)\n";
    return fs::path(*found).filename().string();
  }

  std::ostream& report_;
  ShareSums copiedSums_;
};

// The folder's list of the share files copied into it, with those of this run.
void noteCopies(const fs::path& folder, const ShareSums& copied, std::ostream& report) {
  if (copied.empty()) return;
  ShareSums sums;
  for (const auto& [name, listed] : readShareManifest(folder)) sums[name] = *listed.begin();
  for (const auto& [name, sum] : copied) sums[name] = sum;
  try {
    writeShareManifest(folder, sums);
  } catch (const RunTimeError& error) {
    throw DoorFolderError(std::string("cannot ") + error.what());
  }
  report << "Noted the copies in " << (folder / kShareManifestName).string() << '\n';
}

}  // namespace

std::vector<std::string> shareFileNames(const fs::path& shareFolder) {
  std::vector<std::string> names;
  std::error_code why;
  for (const auto& entry : fs::directory_iterator(shareFolder, why)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && upperCase(name) != kConfigFileName) names.push_back(name);
  }
  if (why) throw DoorFolderError(failed("read", shareFolder, why));
  std::sort(names.begin(), names.end());
  return names;
}

std::string nodeFolderName(int node) {
  return kNodeFolderPrefix + std::to_string(node);
}

std::string initialConfig(const std::string& dropFilePath) {
  std::string text;
  for (const std::string& line :
       {std::string(kInitSysopFirstName), std::string(kInitSysopLastName), dropFilePath,
        std::string(kNoModemPort), std::string(kInitBbsName), std::string(kInitIdleMinutes),
        std::string(kInitMostMinutes), std::string(kInitSysopMessage)}) {
    text += line + kLineEnd;
  }
  return text;
}

std::optional<unsigned char> controlByteIn(std::string_view name) {
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (isControlByte(byte)) return byte;
  }
  return std::nullopt;
}

std::string visibleName(std::string_view name) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  constexpr int kNibble = 4;
  constexpr unsigned char kLowNibble = 0x0f;
  std::string shown;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (isControlByte(byte)) {
      shown += "\\x";
      shown += kHexDigits[byte >> kNibble];
      shown += kHexDigits[byte & kLowNibble];
    } else {
      shown += c;
    }
  }
  return shown;
}

void initDoorFolder(const DoorFolderPlan& plan, std::ostream& report) {
  const fs::path folder = absoluteFolder(plan.folder);
  report << "Share files from " << plan.shareFolder.string() << '\n';
  FolderLayout layout(report);
  layout.makeFolder(folder);

  std::vector<std::string> shared;
  for (const std::string& name : shareFileNames(plan.shareFolder)) {
    shared.push_back(layout.copy(plan.shareFolder / name, folder / upperCase(name)));
  }
  noteCopies(folder, layout.copiedSums(), report);
  for (const char* name : {kPlayerFileName, kStatsFileName}) {
    shared.push_back(layout.writeNew(folder / name, "", " (empty)"));
  }

  // Also beside the node folders: a BBS that starts every node's door here names each
  // node's drop file with /D=, and the door reads this configuration.
  layout.writeNew(folder / kConfigFileName, initialConfig((folder / kInitDropFileName).string()));
  if (plan.nodes == 0) {
    report << "Next: edit " << (folder / kConfigFileName).string()
           << " (see bravano(6)), then start the door in " << folder.string() << ".\n";
    return;
  }
  for (int node = 1; node <= plan.nodes; ++node) {
    const fs::path nodeFolder = folder / nodeFolderName(node);
    layout.makeFolder(nodeFolder);
    for (const std::string& name : shared) layout.link(fs::path("..") / name, nodeFolder / name);
    layout.writeNew(nodeFolder / kConfigFileName,
                    initialConfig((nodeFolder / kInitDropFileName).string()));
  }
  report << "Next: for a BBS that starts every node's door in " << folder.string()
         << " with /D=, edit " << (folder / kConfigFileName).string()
         << "; for one that starts node n's door in " << folder.string() << "/" << kNodeFolderPrefix
         << "n, edit BRAVANO.CFG in each of " << kNodeFolderPrefix << "1 to " << kNodeFolderPrefix
         << plan.nodes << " (see bravano(6)).\n";
}

}  // namespace bravano
