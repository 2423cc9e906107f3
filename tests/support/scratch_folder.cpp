#include "support/scratch_folder.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace bravano {

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "bravano-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void ScratchFolder::write(const std::string& name, std::string_view content) const {
  std::ofstream(pathOf(name), std::ios::binary) << content;
}

std::string ScratchFolder::read(const std::string& name) const {
  std::ifstream in(pathOf(name), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool ScratchFolder::exists(const std::string& name) const {
  return std::filesystem::exists(pathOf(name));
}

std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> ScratchFolder::names() const {
  std::vector<std::string> found;
  for (const auto& [name, content] : contents()) found.push_back(name);
  return found;
}

std::map<std::string, std::string> ScratchFolder::contents() const {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(path_)) {
    const std::string name = entry.path().filename().string();
    files[name] = read(name);
  }
  return files;
}

void ScratchFolder::copyFrom(const std::string& folder) const {
  std::error_code missing;
  for (const auto& entry : std::filesystem::directory_iterator(folder, missing)) {
    if (entry.is_regular_file()) {
      std::filesystem::copy_file(entry.path(), pathOf(entry.path().filename().string()),
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
}

void installShareFiles(const ScratchFolder& folder) {
  folder.copyFrom(BRAVANO_SHARE_DIR);
}

}  // namespace bravano
