// The share files' sums as bravano-sysop upgrade reads them: any bytes as a folder's
// BRAVANO.SUM and as the share folder's released/SHA256SUMS, read from the disk, and the
// text of the manifest an upgrade writes from what it read, read back.
//
// The promises: a sum read is 64 hex digits, and the name it is read for a plain file name in
// upper case (no '/', no "." or "..", no control byte), so that nothing an upgrade does with
// it leads out of the folder; the disk's reading is the text's; the manifest written from the
// sums is read back as the same sums.

#include "start/share_manifest.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/upper_case.h"
#include "harness/fuzz_input.h"
#include "pctext/control_bytes.h"

using namespace bravano;

namespace {

namespace fs = std::filesystem;

// A folder of the run's own, made on the first input and removed when the run ends.
class RunFolder {
 public:
  RunFolder() {
    char pattern[] = "/tmp/bravano-fuzz-sums-XXXXXX";
    if (::mkdtemp(pattern) != nullptr) path_ = pattern;
    fs::create_directory(path_ / "released");
  }
  ~RunFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  const fs::path& path() const { return path_; }
  void write(const std::string& name, std::string_view bytes) const {
    std::ofstream(path_ / name, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  fs::path path_;
};

bool isPlainUpperCaseName(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name != upperCase(name)) return false;
  for (const char c : name) {
    if (c == '/' || c == '\\' || isControlByte(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool isSum(const std::string& sum) {
  return sum.size() == 64 && sum.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static const RunFolder folder;
  const std::string_view text = fuzz::textOf(data, size);
  const ReleasedSums sums = parseSumLines(text);
  for (const auto& [name, listed] : sums) {
    fuzz::expect(isPlainUpperCaseName(name), "a name read is a plain file name in upper case");
    fuzz::expect(!listed.empty(), "a name read has its sums");
    for (const std::string& sum : listed) fuzz::expect(isSum(sum), "a sum is 64 hex digits");
  }

  folder.write(kShareManifestName, text);
  folder.write(kReleasedSumsPath, text);
  fuzz::expect(readShareManifest(folder.path()) == sums, "the folder's manifest reads as its text");
  fuzz::expect(readReleasedSums(folder.path()) == sums, "the released sums read as their text");

  ShareSums noted;
  for (const auto& [name, listed] : sums) noted[name] = *listed.begin();
  ReleasedSums again;
  for (const auto& [name, sum] : noted) again[name] = {sum};
  fuzz::expect(parseSumLines(shareManifestText(noted)) == again, "a manifest written reads back");
  return 0;
}
