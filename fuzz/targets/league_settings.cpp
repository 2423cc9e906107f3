// The league's small files of a folder: LEAGUE.CFG, LEAGUE.MBR, LEAGUE.CNT and LEAGUE.KEY,
// one section each (fuzz_input.h). Each is read; the door reads the settings too.
//
// The promises: whatever reads is written in a form that reads back as the same; the
// door's reading of LEAGUE.CFG agrees with the tools'.

#include "league/league_settings.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "harness/fuzz_input.h"
#include "league/installed_standings.h"
#include "league/league_keys.h"
#include "platform/fakes/memory_file_system.h"

using namespace bravano;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::vector<std::string_view> sections = fuzz::splitSections(fuzz::textOf(data, size));
  const std::string settingsFile(fuzz::section(sections, 0).value_or(""));
  const Parsed<LeagueSettings> settings = parseSettings(settingsFile);
  if (settings) {
    fuzz::expect(parseSettings(settingsText(*settings.value)).value == settings.value,
                 "the settings read back as they were written");
  }
  MemoryFileSystem files;
  files.files[kSettingsFileName] = settingsFile;
  fuzz::expect(readLeagueSettings(files) == settings.value, "the door reads the settings alike");

  const Parsed<std::vector<Member>> members = parseMembers(fuzz::section(sections, 1).value_or(""));
  if (members) {
    std::vector<Member> sorted = *members.value;
    std::sort(sorted.begin(), sorted.end(),
              [](const Member& a, const Member& b) { return a.address < b.address; });
    fuzz::expect(parseMembers(membersText(*members.value)).value == sorted,
                 "the members read back as they were written, in the order of their addresses");
  }

  const Parsed<LeagueCounters> counters = parseCounters(fuzz::section(sections, 2).value_or(""));
  if (counters) {
    fuzz::expect(parseCounters(countersText(*counters.value)).value == counters.value,
                 "the counters read back as they were written");
  }

  const std::string keyFile(fuzz::section(sections, 3).value_or(""));
  if (const auto key = parseKeyFileText(keyFile)) {
    fuzz::expect(key->fileText() == keyFile, "a key file has one written form");
  }
  return 0;
}
