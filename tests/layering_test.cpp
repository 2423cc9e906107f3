// The folders of src/ are layers: a file includes only its own folder and the folders
// below it. This test reads every include of src/ and names each one that runs the wrong
// way, so the layers stay as the README draws them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace bravano {
namespace {

namespace fs = std::filesystem;

// What each folder may include besides itself.
const std::map<std::string, std::set<std::string>> kAllowed = {
    {"core", {}},
    {"platform", {}},
    {"poker", {"platform"}},
    {"term", {"core", "platform"}},
    {"bbs", {"core", "platform"}},
    {"game", {"poker", "term", "core", "platform"}},
    {"data", {"game", "poker", "term", "core", "platform"}},
    {"start", {"data", "game", "poker", "bbs", "term", "core", "platform"}},
};

// Of the platform, the engine uses the random source alone.
const std::set<std::string> kEngineOfPlatform = {"platform/random_source.h"};

struct Include {
  std::string file;  // relative to src/
  std::string target;
};

std::vector<Include> projectIncludes(const fs::path& src) {
  static const std::regex kInclude(R"(^\s*#\s*include\s+"([^"]+)\")");
  std::vector<Include> includes;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".h" && extension != ".cpp") continue;
    std::ifstream in(entry.path());
    std::string line;
    std::smatch match;
    while (std::getline(in, line)) {
      if (std::regex_search(line, match, kInclude)) {
        includes.push_back({fs::relative(entry.path(), src).string(), match[1].str()});
      }
    }
  }
  return includes;
}

std::string folderOf(const std::string& path) {
  return path.substr(0, path.find('/'));
}

bool isFake(const std::string& path) {
  return path.rfind("platform/fakes/", 0) == 0;
}

// Whether the file may include the target; the reason when it may not.
std::string violation(const Include& include) {
  const std::string from = folderOf(include.file);
  const std::string to = folderOf(include.target);
  if (include.target.find('/') == std::string::npos) return "";  // a generated table
  if (!kAllowed.count(from)) return "a folder the layers do not know";
  if (isFake(include.target) && !isFake(include.file)) return "a fake in the door";
  if (from == to) return "";
  if (!kAllowed.at(from).count(to)) return from + " may not include " + to;
  if (from == "poker" && !kEngineOfPlatform.count(include.target)) {
    return "the engine uses only the random source of the platform";
  }
  return "";
}

TEST(Layering, EveryIncludeRunsDownward) {
  const std::vector<Include> includes = projectIncludes(fs::path(BRAVANO_SOURCE_DIR) / "src");
  ASSERT_GT(includes.size(), 100u);  // the sources were found
  for (const Include& include : includes) {
    const std::string why = violation(include);
    EXPECT_EQ(why, "") << include.file << " includes " << include.target;
  }
}

// The rule itself: the directions it refuses.
TEST(Layering, UpwardIncludesAreRefused) {
  const std::vector<Include> refused = {
      {"term/input.cpp", "start/door_session.h"},
      {"poker/evaluate.cpp", "core/game_stats.h"},
      {"poker/evaluate.cpp", "platform/clock.h"},
      {"game/round_driver.cpp", "data/end_game.h"},
      {"bbs/drop_file.cpp", "term/terminal.h"},
      {"core/number_text.cpp", "platform/clock.h"},
      {"start/main.cpp", "platform/fakes/fake_clock.h"},
  };
  for (const Include& include : refused) {
    EXPECT_NE(violation(include), "") << include.file << " includes " << include.target;
  }
  EXPECT_EQ(violation({"platform/fakes/fake_clock.cpp", "platform/fakes/fake_clock.h"}), "");
  EXPECT_EQ(violation({"start/main.cpp", "data/end_game.h"}), "");
}

}  // namespace
}  // namespace bravano
