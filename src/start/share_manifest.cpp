#include "start/share_manifest.h"

#include "core/upper_case.h"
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

// The file's content, or nothing when it is not there (in any letter case).
std::string contentOrNothing(const std::filesystem::path& path) {
  DiskFileSystem files;
  const auto found = files.find(path.string());
  return found ? files.readBytes(*found, kLargestShareFile) : std::string();
}

}  // namespace

ReleasedSums parseSumLines(std::string_view text) {
  ReleasedSums sums;
  for (const std::string& line : splitLines(text)) {
    const std::string_view view = line;
    if (view.size() < kSumDigits + 3 || !isSum(view.substr(0, kSumDigits))) continue;
    const char mode = view[kSumDigits + 1];
    if (view[kSumDigits] != ' ' || (mode != ' ' && mode != '*')) continue;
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
