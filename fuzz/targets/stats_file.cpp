// BRAVANO.STS as it stands on disk: the 48-byte record, shorter, longer, anything in the
// fields. The statistics are loaded as a session starts from them, shown to a caller, and
// saved after a hand was counted.
//
// The promises: a field that holds no number starts again at 0 and is saved as a number;
// when no other node saved meanwhile, the file then holds exactly the session's values; and
// the bytes after the record are left as they were.

#include "records/stats_file.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "core/game_stats.h"
#include "game/game_state.h"
#include "harness/fuzz_input.h"
#include "platform/fakes/fake_waiter.h"
#include "screens/start_game.h"
#include "screens/statistics_screen.h"
#include "support/fake_door.h"

using namespace bravano;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string original(fuzz::textOf(data, size));
  FakeDoor door;
  door.files.files[kStatsFileName] = original;
  const std::string& file = door.files.files[kStatsFileName];
  door.openRemote({.ansi = true});
  door.caller().typeAfter(1, "\r");

  GameState game;
  loadStartingStats(door.files, game);
  for (float GameStats::*field : kStatsFields) {
    fuzz::expect(!std::isnan(game.stats.*field), "a field that holds no number starts at 0");
  }
  try {
    door.run([&] { showStatistics(door.door, game.stats); });
  } catch (const ScriptExhausted&) {
  }

  game.stats.handsTotal += 1;
  game.stats.onePairCount += 1;
  saveStats(door.files, game.stats, game.statsAtStart);
  fuzz::expect(file.size() == std::max<size_t>(original.size(), kStatsRecordLength),
               "the statistics file keeps its size, or grows to one record");
  fuzz::expect(file.compare(0, kStatsRecordLength, encodeStats(game.stats)) == 0,
               "with no other node, the file holds the session's statistics");
  if (original.size() > kStatsRecordLength) {
    fuzz::expect(
        file.compare(kStatsRecordLength, std::string::npos, original, kStatsRecordLength) == 0,
        "the bytes after the record are left as they were");
  }
  return 0;
}
