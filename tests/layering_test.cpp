// The folders of src/ are layers: a file includes only its own folder and the folders
// below it. This test reads every include of src/ and names each one that runs the wrong
// way, so the layers stay as HACKING.md draws them.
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

// What each folder may include besides itself. At the bottom the shared records (core/) and
// the PC's text (pctext/), which touch no system call; the thin layer over Linux on the PC's
// text; the engine on the shared records alone; the record files below the game and
// needing no terminal; the league (its files, the mailer's outbound, its commands) on the
// record files and without a terminal either; the screens of the game above the game.
const std::map<std::string, std::set<std::string>> kAllowed = {
    {"core", {}},
    {"pctext", {}},
    {"platform", {"pctext"}},
    {"poker", {"core"}},
    {"term", {"core", "pctext", "platform"}},
    {"bbs", {"core", "pctext", "platform"}},
    {"records", {"core", "pctext", "platform"}},
    {"league", {"records", "core", "pctext", "platform"}},
    {"game", {"records", "poker", "term", "core", "pctext", "platform"}},
    {"screens", {"game", "league", "records", "poker", "term", "core", "pctext", "platform"}},
    {"start",
     {"screens", "game", "league", "records", "poker", "bbs", "term", "core", "pctext",
      "platform"}},
    // The sysop's tool on top, beside the door's start-up, whose readers it runs; the door
    // knows nothing of it.
    {"sysop",
     {"start", "screens", "game", "league", "records", "poker", "bbs", "term", "core", "pctext",
      "platform"}},
    // The fakes of the devices (platform/fakes), a library of their own for the tests.
    {"fakes", {"core", "pctext", "platform"}},
};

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
  const std::string from = isFake(include.file) ? "fakes" : folderOf(include.file);
  const std::string to = folderOf(include.target);
  if (include.target.find('/') == std::string::npos) return "";  // a generated table
  if (!kAllowed.count(from)) return "a folder the layers do not know";
  if (isFake(include.target) && !isFake(include.file)) return "a fake in the door";
  if (from == to) return "";
  if (!kAllowed.at(from).count(to)) return from + " may not include " + to;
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
      {"term/terminal_input.cpp", "start/run_door.h"},
      {"poker/hand_evaluation.cpp", "platform/clock.h"},
      {"poker/hand_evaluation.cpp", "term/terminal.h"},
      {"game/round_driver.cpp", "screens/end_game.h"},
      {"bbs/drop_file.cpp", "term/terminal.h"},
      {"core/number_text.cpp", "platform/clock.h"},
      {"start/main.cpp", "platform/fakes/fake_clock.h"},
      // The record files need no terminal, and know nothing of the game.
      {"records/file_lock.h", "term/terminal.h"},
      {"records/player_file.cpp", "game/game_state.h"},
      // The league needs no terminal and no screen; the record files know nothing of it.
      {"league/standings_lines.cpp", "term/terminal.h"},
      {"league/hub_merge.cpp", "screens/end_game.h"},
      {"records/high_score_list.cpp", "league/standings.h"},
      // The PC's text and the platform know nothing of the session.
      {"platform/tty_console.cpp", "core/door_session.h"},
      {"pctext/cp437.cpp", "platform/file_system.h"},
      {"platform/devices.h", "core/door_session.h"},
      // The door knows nothing of the sysop's tool, and the tool no fake.
      {"start/stages.cpp", "sysop/player_edits.h"},
      {"records/player_file.cpp", "sysop/player_names.h"},
      {"sysop/door_check.cpp", "platform/fakes/memory_file_system.h"},
  };
  for (const Include& include : refused) {
    EXPECT_NE(violation(include), "") << include.file << " includes " << include.target;
  }
  EXPECT_EQ(violation({"platform/fakes/fake_clock.cpp", "platform/fakes/fake_clock.h"}), "");
  EXPECT_EQ(violation({"start/main.cpp", "screens/end_game.h"}), "");
  EXPECT_EQ(violation({"screens/end_game.cpp", "league/installed_standings.h"}), "");
  EXPECT_EQ(violation({"sysop/door_check.cpp", "start/caller_name.h"}), "");
}

}  // namespace
}  // namespace bravano
