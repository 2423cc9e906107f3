/*
 * Picks league files out of an inbound folder by name and moves refused ones out of the way.
 * leagueFilesIn keeps the names that isLeagueFileName accepts; a file its caller refuses goes to
 * setAside, whose new name ends in .bad and so no longer fits the pattern on the next run.
 */
#include "league/league_inbound.h"

#include <algorithm>
#include <cctype>

#include "platform/folder_files.h"

namespace bravano {
namespace {

constexpr size_t kLongestBaseName = 8;
constexpr size_t kLongestRenameNumber = 6;
constexpr int kMostAsideNames = 100;
constexpr const char* kAsideExtension = ".bad";

bool isLetterOrDigit(char c) {
  // The cast matters: isalnum is undefined for a negative char.
  return std::isalnum(static_cast<unsigned char>(c)) != 0;
}

bool sameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

}  // namespace

// Accepts one to eight letters or digits, a dot, the extension in either case, and then perhaps a
// dot and one to six digits. With extension "abc", "1A2B.ABC.12" passes and "1A2B.ABC.bad" does
// not.
bool isLeagueFileName(std::string_view name, std::string_view extension) {
  const size_t dot = name.find('.');
  if (dot == 0 || dot == std::string_view::npos || dot > kLongestBaseName) return false;
  if (!std::all_of(name.begin(), name.begin() + static_cast<long>(dot), isLetterOrDigit)) {
    return false;
  }
  std::string_view rest = name.substr(dot + 1);
  if (rest.size() < extension.size() || !sameLetters(rest.substr(0, extension.size()), extension)) {
    return false;
  }
  rest.remove_prefix(extension.size());
  if (rest.empty()) return true;
  if (rest.front() != '.') return false;
  rest.remove_prefix(1);
  return !rest.empty() && rest.size() <= kLongestRenameNumber &&
         std::all_of(rest.begin(), rest.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

std::vector<std::string> leagueFilesIn(const std::string& folder, std::string_view extension) {
  std::vector<std::string> found;
  for (std::string& name : namesInFolder(folder)) {
    if (isLeagueFileName(name, extension)) found.push_back(std::move(name));
  }
  return found;
}

std::optional<std::string> setAside(const std::string& folder, const std::string& name) {
  // Tries name.bad, name.1.bad and so on up to name.99.bad, never replacing a file set aside
  // earlier. When all fail the file keeps its name and the caller gets nullopt.
  for (int n = 0; n < kMostAsideNames; ++n) {
    const std::string aside =
        name + (n == 0 ? std::string() : "." + std::to_string(n)) + kAsideExtension;
    if (renameWithoutReplacing(folder + "/" + name, folder + "/" + aside)) return aside;
  }
  return std::nullopt;
}

}  // namespace bravano
