#include "sysop/folder_upgrade.h"

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "bbs/config_file.h"
#include "core/sha256.h"
#include "core/upper_case.h"
#include "platform/disk_file_system.h"
#include "platform/replaced_file.h"
#include "screens/start_game.h"
#include "start/door_folder.h"
#include "start/linux_options.h"
#include "start/share_manifest.h"
#include "sysop/sysop_refusal.h"

namespace bravano {
namespace {

namespace fs = std::filesystem;

// The most node folders an upgrade links into, as --nodes lays out at most.
constexpr int kMostNodeFolders = kMostNodes;

std::string contentOf(const fs::path& path) {
  return DiskFileSystem().readBytes(path.string(), kLargestShareFile);
}

// The file of that name in the folder, in any letter case.
std::optional<fs::path> foundIn(const fs::path& folder, const std::string& name) {
  const auto found = DiskFileSystem().find((folder / name).string());
  if (!found) return std::nullopt;
  return fs::path(*found);
}

bool isLink(const fs::path& path) {
  std::error_code ignored;
  return fs::is_symlink(fs::symlink_status(path, ignored));
}

// A plain file itself: no link, pipe, device or folder.
bool isPlainFile(const fs::path& path) {
  std::error_code ignored;
  return fs::is_regular_file(fs::symlink_status(path, ignored));
}

// Writes a file that is not there yet, and never over one made meanwhile.
void addFile(const fs::path& path, const std::string& content) {
  std::FILE* file = std::fopen(path.c_str(), "wbx");
  if (file == nullptr) {
    throw SysopRefusal("cannot create " + path.string() + ": " +
                       std::error_code(errno, std::generic_category()).message());
  }
  const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
  if (std::fclose(file) != 0 || !written) {
    const std::error_code why(errno, std::generic_category());
    std::error_code ignored;
    fs::remove(path, ignored);
    throw SysopRefusal("cannot write " + path.string() + ": " + why.message());
  }
}

// The node folders --init --nodes made in the folder: node<n>, each with a configuration.
// A link of that name (to a folder elsewhere) is none: what an upgrade links there would
// lead nowhere, and it writes nothing outside the folder.
std::vector<fs::path> nodeFoldersIn(const fs::path& folder, std::ostream& report) {
  std::vector<fs::path> nodes;
  for (int node = 1; node <= kMostNodeFolders; ++node) {
    const fs::path nodeFolder = folder / nodeFolderName(node);
    std::error_code ignored;
    if (!fs::is_directory(nodeFolder, ignored)) continue;
    if (!foundIn(nodeFolder, kConfigFileName)) continue;
    if (isLink(nodeFolder)) {
      report << "Left " << nodeFolder.string()
             << " alone: a link, not a node folder --nodes made\n";
      continue;
    }
    nodes.push_back(nodeFolder);
  }
  return nodes;
}

class FolderUpgrade {
 public:
  FolderUpgrade(const fs::path& folder, const fs::path& share, std::ostream& report)
      : folder_(folder),
        share_(share),
        report_(report),
        listed_(readShareManifest(folder)),
        released_(readReleasedSums(share)) {
    for (const auto& [name, sums] : listed_) manifest_[name] = *sums.begin();
  }

  void upgrade(const std::string& shareName) {
    const std::string name = upperCase(shareName);
    const std::string content = contentOf(share_ / shareName);
    const std::string sum = sha256Hex(content);
    const std::optional<fs::path> there = foundIn(folder_, name);
    if (!there) {
      if (listed_.count(name) != 0) {
        report_ << "Left out " << name << ": the folder had it, and it was removed (remove its line"
                << " from " << kShareManifestName << " to have it again)\n";
        return;
      }
      addFile(folder_ / name, content);
      manifest_[name] = sum;
      report_ << "Added " << (folder_ / name).string() << " (new in this release)\n";
      return;
    }
    if (isLink(*there)) {
      report_ << "Kept " << there->string() << ": a link, not a copy\n";
      return;
    }
    if (!isPlainFile(*there)) {
      report_ << "Kept " << there->string() << ": not a plain file, not a copy\n";
      return;
    }
    // A copy larger than any share file is read to is no copy of one: the sysop's own, kept
    // unread (a sparse gigabyte costs no memory).
    std::error_code unknown;
    const std::uintmax_t size = fs::file_size(*there, unknown);
    const std::string folderSum =
        !unknown && size > kLargestShareFile ? std::string() : sha256Hex(contentOf(*there));
    if (folderSum == sum) {
      manifest_[name] = sum;
      report_ << "Kept " << there->string() << ": it is this release's already\n";
      return;
    }
    const bool copied = listed_.count(name) != 0 && listed_.at(name).count(folderSum) != 0;
    const bool released = released_.count(name) != 0 && released_.at(name).count(folderSum) != 0;
    if (!copied && !released) {
      report_ << "Kept " << there->string()
              << ": edited since it was copied (to take this release's, remove it and upgrade "
                 "again)\n";
      return;
    }
    replaceFileWhole(there->string(), content);
    manifest_[name] = sum;
    report_ << "Replaced " << there->string()
            << " (unedited: " << (copied ? "as it was copied" : "an earlier release's") << ")\n";
  }

  // Each node folder gets a link to every share file of the folder it lacks.
  void linkIntoNodeFolders(const std::vector<std::string>& shareNames) {
    for (const fs::path& nodeFolder : nodeFoldersIn(folder_, report_)) {
      for (const std::string& shareName : shareNames) {
        const std::optional<fs::path> there = foundIn(folder_, upperCase(shareName));
        if (!there || foundIn(nodeFolder, upperCase(shareName))) continue;
        const fs::path target = fs::path("..") / there->filename();
        const fs::path at = nodeFolder / there->filename();
        std::error_code why;
        fs::create_symlink(target, at, why);
        if (why) throw SysopRefusal("cannot create the link " + at.string() + ": " + why.message());
        report_ << "Created " << at.string() << " -> " << target.string() << '\n';
      }
    }
  }

  void writeManifest() {
    ShareSums before;
    for (const auto& [name, sums] : listed_) before[name] = *sums.begin();
    if (manifest_ == before) return;
    // The sysop's link is the sysop's: it is not written through to a file elsewhere.
    const std::optional<fs::path> there = foundIn(folder_, kShareManifestName);
    if (there && isLink(*there)) {
      report_ << "Left " << there->string()
              << " alone: a link, so the copies' sums are not noted in it\n";
      return;
    }
    writeShareManifest(folder_, manifest_);
    report_ << "Noted the copies in " << (folder_ / kShareManifestName).string() << '\n';
  }

 private:
  fs::path folder_;
  fs::path share_;
  std::ostream& report_;
  ReleasedSums listed_;
  ReleasedSums released_;
  ShareSums manifest_;
};

}  // namespace

void upgradeDoorFolder(const fs::path& folder, const fs::path& shareFolder, std::ostream& report) {
  // Only a door folder: one --init laid out, with its configuration or its card art.
  const std::optional<fs::path> cardArt = foundIn(folder, kCardArtFileName);
  if (!cardArt && !foundIn(folder, kConfigFileName)) {
    throw SysopRefusal(folder.string() + " is no door folder (no " + kConfigFileName + " or " +
                       kCardArtFileName + "): -C DIR names the folder --init laid out");
  }
  if (cardArt && isLink(*cardArt)) {
    throw SysopRefusal(folder.string() +
                       " is a node folder, its files links to the folder above:"
                       " upgrade that one");
  }
  std::error_code unknown;
  if (fs::equivalent(folder, shareFolder, unknown)) {
    throw SysopRefusal(folder.string() + " is the share folder itself");
  }
  report << "Share files from " << shareFolder.string() << '\n';
  std::vector<std::string> names;
  try {
    names = shareFileNames(shareFolder);
  } catch (const DoorFolderError& error) {
    throw SysopRefusal(error.what());
  }
  FolderUpgrade upgrade(folder, shareFolder, report);
  for (const std::string& name : names) upgrade.upgrade(name);
  upgrade.writeManifest();
  upgrade.linkIntoNodeFolders(names);
}

void upgradeDoorFolder(std::ostream& report) {
  std::string looked;
  const std::optional<fs::path> share = findShareFolder(looked);
  if (!share) throw SysopRefusal("the share files are not installed (looked in " + looked + ")");
  std::error_code unknown;
  const fs::path folder = fs::current_path(unknown);
  if (unknown) throw SysopRefusal("cannot find the current folder: " + unknown.message());
  upgradeDoorFolder(folder, *share, report);
}

}  // namespace bravano
