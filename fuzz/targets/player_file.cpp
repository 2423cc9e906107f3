// BRAVANO.USR as it stands on disk: whole 44-byte records, perhaps a partial one at the end,
// anything at all in the names and the money. A returning caller is found, a new one added,
// welcomed and saved, and the high-score list is shown to a caller.
//
// The promises: records are never moved, changed or lost except the one the caller's money
// goes to; a new caller's record goes at the end (over a partial record); the caller of the
// first record is found there; and the high-score order, and the first screen's entries
// worked out alone, are exactly those of the exchange procedure it stands for
// (high_score_list.h).

#include "records/player_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/game_state.h"
#include "harness/fuzz_input.h"
#include "platform/fakes/fake_waiter.h"
#include "records/high_score_list.h"
#include "screens/high_scores_screen.h"
#include "screens/welcome.h"
#include "support/fake_door.h"

using namespace bravano;

namespace {

// Beyond this many records the quadratic procedure would slow the fuzzer down.
constexpr size_t kMostRecordsCompared = 400;
// The entries on the first screen of the list.
constexpr size_t kFirstScreenLines = 18;

std::vector<int> exchangeProcedureOrder(const std::vector<Money>& money) {
  std::vector<int> order(money.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  // Money that is no finite number is damaged and listed as 0.
  auto listed = [&money](int entry) { return std::isfinite(money[entry]) ? money[entry] : 0; };
  for (size_t i = 0; i + 1 < order.size(); ++i) {
    for (size_t j = i + 1; j < order.size(); ++j) {
      if (listed(order[i]) > listed(order[j])) std::swap(order[i], order[j]);
    }
  }
  return order;
}

// A name that no record of the file holds.
std::string nameOfNoRecord(const std::string& file) {
  std::set<std::string> stored;
  for (size_t at = 0; at + kPlayerRecordLength <= file.size(); at += kPlayerRecordLength) {
    stored.insert(file.substr(at, kPlayerNameLength));
  }
  for (int n = 1;; ++n) {
    std::string name = "NEW CALLER " + std::to_string(n);
    if (!stored.count(storedName(name))) return name;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string original(fuzz::textOf(data, size));
  const size_t wholeRecords = original.size() / kPlayerRecordLength;
  const size_t wholeBytes = wholeRecords * kPlayerRecordLength;

  FakeDoor door;
  door.files.files[kPlayerFileName] = original;
  const std::string& file = door.files.files[kPlayerFileName];
  door.openRemote({.ansi = true});
  door.caller().typeAfter(1, "\r\r\r\r");

  PlayerFile players(door.files);
  if (wholeRecords > 0) {
    const PlayerLookup first = players.findOrAdd(original.substr(0, kPlayerNameLength));
    fuzz::expect(first.recordNumber == 1 && first.arrival == Arrival::Returning,
                 "the caller of the first record is found there");
    fuzz::expect(file == original, "finding a caller changes nothing");
  }

  const std::string newName = nameOfNoRecord(original);
  door.session().playerName = newName;
  const PlayerLookup added = players.findOrAdd(newName);
  fuzz::expect(added.recordNumber == static_cast<long>(wholeRecords) + 1,
               "a new caller's record goes after the whole records");
  fuzz::expect(added.arrival == (wholeRecords == 0 ? Arrival::First : Arrival::New),
               "the first caller of an empty file is told so");
  fuzz::expect(file.size() == wholeBytes + kPlayerRecordLength &&
                   file.compare(0, wholeBytes, original, 0, wholeBytes) == 0,
               "adding a caller leaves the other records as they were");

  const PlayerList records = players.readAll();
  if (records.size() <= kMostRecordsCompared) {
    std::vector<Money> money;
    for (size_t index = 0; index < records.size(); ++index) money.push_back(records.money(index));
    const std::vector<int> ascending = exchangeProcedureOrder(money);
    fuzz::expect(highScoreOrder(money) == ascending,
                 "the high-score order is the exchange procedure's");
    const size_t firstScreen = std::min(kFirstScreenLines, ascending.size());
    fuzz::expect(richestEntries(money, kFirstScreenLines) ==
                     std::vector<int>(ascending.rbegin(), ascending.rbegin() + firstScreen),
                 "the first screen's entries are the exchange procedure's last ones");
  }

  GameState game;
  try {
    door.run([&] {
      findOrAddPlayer(door.door, game, players);
      showHighScores(door.door);
      game.playerMoney += 1;
      savePlayer(door.door, game, players);
    });
  } catch (const ScriptExhausted&) {
  }
  fuzz::expect(file.size() == wholeBytes + kPlayerRecordLength &&
                   file.compare(0, wholeBytes, original, 0, wholeBytes) == 0,
               "saving the caller's money leaves the other records as they were");
  return 0;
}
