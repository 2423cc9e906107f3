/*
 * Picks a board's richest players out of its player list, writes them with the league's fields as
 * the text of a snapshot, and reads such text back. The reader expects the lines in the order the
 * writer gives them and stops at the first that does not fit, so a value comes back only when the
 * whole text passed. The file name is derived from fields of the same snapshot.
 */
#include "league/snapshot.h"

#include <algorithm>

#include "league/league_keys.h"
#include "league/league_text.h"
#include "records/high_score_list.h"

namespace bravano {
namespace {

constexpr std::string_view kSnapshotHeading = "bravano-league-snapshot 1";

// Only blanks at the end go: "JANE DOE  " becomes "JANE DOE", and a name of blanks alone becomes
// empty.
std::string trimmedName(std::string_view stored) {
  const size_t end = stored.find_last_not_of(' ');
  return std::string(stored.substr(0, end == std::string_view::npos ? 0 : end + 1));
}

}  // namespace

std::vector<LeaguePlayer> bestPlayers(const PlayerList& players, size_t count) {
  // Filled in step with `money`: present[k] is the record whose amount is money[k]. Freed records
  // leave gaps, so a place in `money` is not a record number.
  std::vector<size_t> present;
  std::vector<Money> money;
  for (size_t i = 0; i < players.size(); ++i) {
    if (isFreedRecord(players.storedName(i))) continue;
    present.push_back(i);
    money.push_back(listedMoney(players.money(i)));
  }
  const std::vector<int> ascending = highScoreOrder(money);
  std::vector<LeaguePlayer> best;
  // Walked from the back, richest first. With amounts 5, 300, 40 the order is 0, 2, 1, so a count
  // of 2 takes 300 and then 40. Fewer players than `count` give a shorter list.
  for (auto entry = ascending.rbegin(); entry != ascending.rend() && best.size() < count; ++entry) {
    const size_t record = present[static_cast<size_t>(*entry)];
    best.push_back({trimmedName(players.storedName(record)), money[static_cast<size_t>(*entry)]});
  }
  return best;
}

std::string snapshotBody(const Snapshot& snapshot) {
  std::string body = std::string(kSnapshotHeading) + "\n";
  body += "league " + snapshot.league + "\n";
  body += "hub " + addressText(snapshot.hub) + "\n";
  body += "board " + addressText(snapshot.board) + "\n";
  body += "day " + snapshot.day + "\n";
  body += "sequence " + std::to_string(snapshot.sequence) + "\n";
  body += "players " + std::to_string(snapshot.players.size()) + "\n";
  for (const LeaguePlayer& player : snapshot.players) {
    body += "player " + moneyField(player.money) + " " + encodeName(player.name) + "\n";
  }
  return body;
}

Parsed<Snapshot> parseSnapshotBody(std::string_view body) {
  using Result = Parsed<Snapshot>;
  LineReader lines(body);
  // An empty body fails here as well, since an optional without a value equals no heading.
  if (lines.next() != kSnapshotHeading) return Result::failed("not a league snapshot");
  Snapshot snapshot;
  const auto league = lines.field("league");
  if (!league || !isLeagueName(*league)) return Result::failed("no league name");
  snapshot.league = *league;
  const auto hub = lines.field("hub");
  const auto hubAddress = hub ? parseFtnAddress(*hub) : std::nullopt;
  if (!hubAddress) return Result::failed("no hub address");
  snapshot.hub = *hubAddress;
  const auto board = lines.field("board");
  const auto boardAddress = board ? parseFtnAddress(*board) : std::nullopt;
  if (!boardAddress) return Result::failed("no board address");
  snapshot.board = *boardAddress;
  const auto day = lines.field("day");
  if (!day || !isDayText(*day)) return Result::failed("no day");
  snapshot.day = *day;
  const auto sequence = lines.field("sequence");
  const auto sequenceNumber = sequence ? parseDecimal(*sequence, kHighestSequence) : std::nullopt;
  // 0 is a well-formed decimal but not a sequence number; it is what a Snapshot holds before one
  // is set.
  if (!sequenceNumber || *sequenceNumber == 0) return Result::failed("no sequence number");
  snapshot.sequence = *sequenceNumber;
  const auto players = lines.field("players");
  const auto count = players ? parseDecimal(*players, kMostSnapshotPlayers) : std::nullopt;
  if (!count) return Result::failed("no count of players, or more than the league takes");
  // The count was held to kMostSnapshotPlayers above, so a file cannot ask for more memory than
  // that many players need.
  snapshot.players.reserve(*count);
  for (std::uint64_t i = 0; i < *count; ++i) {
    const auto fields = lines.field("player");
    // Only the first blank divides: "250 JANE DOE" gives "250" and "JANE DOE".
    const auto moneyAndName = fields ? splitFirstBlank(*fields) : std::nullopt;
    if (!moneyAndName) return Result::failed("player " + std::to_string(i + 1) + " is missing");
    const auto money = parseMoneyField(moneyAndName->first);
    auto name = decodeName(moneyAndName->second);
    // The length is that of the decoded name, so "%09" counts as one byte. A blank at the end is
    // refused because trimmedName leaves none; an empty name is accepted.
    if (!money || !name || name->size() > static_cast<size_t>(kPlayerNameLength) ||
        (!name->empty() && name->back() == ' ')) {
      return Result::failed("player " + std::to_string(i + 1) + " is damaged");
    }
    snapshot.players.push_back({std::move(*name), *money});
  }
  // Without this, lines beyond the count would be dropped unseen, and two different bodies would
  // read as the same snapshot.
  if (!lines.atEnd()) return Result::failed("more lines than players");
  return {std::move(snapshot), {}};
}

std::string snapshotFileName(const Snapshot& snapshot) {
  return digestName("snapshot " + snapshot.league + " " + addressText(snapshot.board) + " " +
                    snapshot.day + " " + std::to_string(snapshot.sequence)) +
         "." + kSnapshotExtension;
}

}  // namespace bravano
