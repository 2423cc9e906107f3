#pragma once
// What a door folder was given of the share files, so that a newer release's files can
// replace the copies the sysop has not edited and keep those the sysop has.
//
// BRAVANO.SUM in the folder lists each share file that --init or bravano-sysop upgrade
// copied there with the SHA-256 of the copy, one a line as sha256sum writes them:
//
//   0f3c...9a2e  BRAVANO.CRD
//
// so that `sha256sum -c BRAVANO.SUM` in the folder names the files edited since. A copy
// whose sum is still the one listed is unedited.
//
// The share folder holds released/SHA256SUMS in the same form: the sum of every version of
// each share file that a release of the door has laid out, for the folders laid out before
// BRAVANO.SUM was written. A copy equal to one of them is unedited too.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace bravano {

constexpr const char* kShareManifestName = "BRAVANO.SUM";
constexpr const char* kReleasedSumsPath = "released/SHA256SUMS";
// The most bytes a share file's copy is read to: far more than the title screens and the
// instructions a sysop may lengthen ever take; a larger file is taken for a damaged one.
constexpr size_t kLargestShareFile = 64u << 20;
// The most bytes of a sums file: a line of some 80 bytes for each version of each share file,
// thousands of them. A larger one (a link to /dev/zero) is damaged, error 62.
constexpr size_t kLargestSumFile = 1u << 20;

// A file's name in upper case, as the sums are kept: the door finds its files in any case.
using ShareSums = std::map<std::string, std::string>;               // one sum a file
using ReleasedSums = std::map<std::string, std::set<std::string>>;  // every sum of a file

// The lines of sum files: "<64 hex digits>  NAME" (or "<digits> *NAME", sha256sum's binary
// form), NAME a plain file name (no '/', no "." or "..", no control byte, no backslash); a
// line of another form is passed over.
ReleasedSums parseSumLines(std::string_view text);

// The folder's BRAVANO.SUM (in any letter case): the sums listed for each file; empty when
// it has none.
ReleasedSums readShareManifest(const std::filesystem::path& folder);
// The manifest's text, the files in the order of their names.
std::string shareManifestText(const ShareSums& sums);
// Writes the folder's BRAVANO.SUM whole (platform/replaced_file.h).
void writeShareManifest(const std::filesystem::path& folder, const ShareSums& sums);

// The share folder's released/SHA256SUMS; empty when it has none.
ReleasedSums readReleasedSums(const std::filesystem::path& shareFolder);

}  // namespace bravano
