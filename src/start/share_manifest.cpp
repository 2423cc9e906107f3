#include "start/share_manifest.h"

#include <algorithm>

#include "core/upper_case.h"
#include "pctext/control_bytes.h"
#include "platform/disk_file_system.h"
#include "platform/file_system.h"
#include "platform/replaced_file.h"

namespace bravano {
namespace {

constexpr size_t kSumDigits = 64;
constexpr const char* kSumSeparator = "  ";

bool isSum(std::string_view text) {
  return text.size() == kSumDigits &&
         text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// A share file's name as a folder holds it: no path, which could lead out of the folder (a
// "../" or "/etc/" that an upgrade, or the sysop's sha256sum -c, would follow), and no control
// byte; sha256sum's escaped form of an odd name (a line that begins with a backslash) is no
// share file's either.
bool isPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) {
    return c == '/' || c == '\\' || isControlByte(static_cast<unsigned char>(c));
  });
}

// The file's content, or nothing when it is not there (in any letter case).
std::string contentOrNothing(const std::filesystem::path& path) {
  DiskFileSystem files;
  const auto found = files.find(path.string());
  return found ? files.readBytes(*found, kLargestSumFile) : std::string();
}

}  // namespace

ReleasedSums parseSumLines(std::string_view text) {
  ReleasedSums sums;
  for (const std::string& line : splitLines(text)) {
    const std::string_view view = line;
    if (view.size() < kSumDigits + 3 || !isSum(view.substr(0, kSumDigits))) continue;
    const char mode = view[kSumDigits + 1];
    if (view[kSumDigits] != ' ' || (mode != ' ' && mode != '*')) continue;
    if (!isPlainFileName(view.substr(kSumDigits + 2))) continue;
    sums[upperCase(view.substr(kSumDigits + 2))].insert(std::string(view.substr(0, kSumDigits)));
  }
  return sums;
}

ReleasedSums readShareManifest(const std::filesystem::path& folder) {
  return parseSumLines(contentOrNothing(folder / kShareManifestName));
}

std::string shareManifestText(const ShareSums& sums) {
  std::string text;
  for (const auto& [name, sum] : sums) text += sum + kSumSeparator + name + "\n";
  return text;
}

void writeShareManifest(const std::filesystem::path& folder, const ShareSums& sums) {
  DiskFileSystem files;
  const std::string path = files.find((folder / kShareManifestName).string())
                               .value_or((folder / kShareManifestName).string());
  replaceFileWhole(path, shareManifestText(sums));
}

ReleasedSums readReleasedSums(const std::filesystem::path& shareFolder) {
  return parseSumLines(contentOrNothing(shareFolder / kReleasedSumsPath));
}

}  // namespace bravano
