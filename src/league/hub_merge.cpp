/*
 * Decides which snapshot of each board is kept and ranks what is kept. A file must pass the checks
 * of size, form, signature, league and hub before it is compared with the one held for its board;
 * a rejected file leaves the kept set untouched. buildStandings later reads that set without
 * changing it, and orders boards and players with tie-breaks that leave no two entries equal.
 */
#include "league/hub_merge.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "league/league_text.h"
#include "league/signed_file.h"

namespace bravano {
namespace {

Merged rejected(std::string why, std::optional<FtnAddress> board = std::nullopt) {
  return {Verdict::Rejected, board, 0, std::move(why)};
}

// Whether a should be kept rather than b.
bool supersedes(const KeptSnapshot& a, const KeptSnapshot& b) {
  // Sequence 8 beats 7 whatever their days. Identical files supersede each other in neither
  // direction, so the caller has to recognise duplicates itself.
  if (a.snapshot.sequence != b.snapshot.sequence) return a.snapshot.sequence > b.snapshot.sequence;
  if (a.snapshot.day != b.snapshot.day) return a.snapshot.day > b.snapshot.day;
  return a.file > b.file;
}

// The member whose key made the signature, when one did.
const Member* signer(const LeagueHub& hub, const SignedFile& signedFile) {
  // Tries the members' keys in turn, so it is called only after the claimed board's own key has
  // failed. The pointer leads into hub.members.
  for (const Member& member : hub.members) {
    if (signatureHolds(signedFile.body, signedFile.signature, member.key)) return &member;
  }
  return nullptr;
}

// The sum of money can leave the single range; the table holds finite numbers only.
Money finiteSum(double sum) {
  // Clamped while still a double, because casting a value outside the target's range is undefined.
  constexpr double kLargest = std::numeric_limits<Money>::max();
  return static_cast<Money>(std::clamp(sum, -kLargest, kLargest));
}

struct RankedBoard {
  BoardStanding standing;
  // The lowest value places a board without players behind one that has players and the same score
  // of 0.
  Money best = std::numeric_limits<Money>::lowest();
};

struct RankedPlayer {
  PlayerStanding standing;
  size_t place = 0;  // in its board's own list
};

}  // namespace

// The pointer stays valid only as long as `members` is not changed.
const Member* LeagueHub::member(const FtnAddress& wanted) const {
  for (const Member& m : members) {
    if (m.address == wanted) return &m;
  }
  return nullptr;
}

Merged mergeSnapshotFile(const LeagueHub& hub, KeptSnapshots& kept, std::string_view file) {
  if (file.size() > kMostSnapshotBytes) {
    return rejected("oversized (more than " + std::to_string(kMostSnapshotBytes) + " bytes)");
  }
  const auto signedFile = splitSignedFile(file);
  if (!signedFile) return rejected("truncated or malformed: no signature line at its end");
  // Parsed before the signature is verified, because the body names the board and so the key to
  // verify with. Until then its contents serve only for the lookup and for messages.
  Parsed<Snapshot> parsed = parseSnapshotBody(signedFile->body);
  if (!parsed) return rejected("malformed: " + parsed.problem);
  Snapshot& snapshot = *parsed.value;
  const FtnAddress board = snapshot.board;
  const std::string from = addressText(board);
  const Member* member = hub.member(board);
  const bool signedByMember =
      member != nullptr && signatureHolds(signedFile->body, signedFile->signature, member->key);
  if (!signedByMember) {
    // The file is refused either way; this search only finds the more telling reason, a member
    // signing under another address.
    if (const Member* other = signer(hub, *signedFile)) {
      return rejected("board " + addressText(other->address) + " claims the address " + from,
                      board);
    }
    if (member == nullptr) return rejected("an unknown board " + from, board);
    return rejected("a bad signature for board " + from, board);
  }
  if (snapshot.league != hub.league) {
    return rejected("from board " + from + " for another league (" + snapshot.league + ")", board);
  }
  if (snapshot.hub != hub.address) {
    return rejected("from board " + from + " for another hub (" + addressText(snapshot.hub) + ")",
                    board);
  }

  // Copied out first, since the snapshot is moved away on the next line and the verdicts still
  // need its number.
  const std::uint64_t sequence = snapshot.sequence;
  KeptSnapshot incoming{std::move(snapshot), std::string(file)};
  const auto held = kept.find(board);
  if (held == kept.end()) {
    kept.emplace(board, std::move(incoming));
    return {Verdict::Taken, board, sequence, {}};
  }
  // Must come before supersedes, which is false for identical files and would turn a repeat into
  // ConflictLost.
  if (held->second.file == incoming.file) return {Verdict::Duplicate, board, sequence, {}};
  // Worked out before the held snapshot is replaced; afterwards both sequences would be equal and
  // each win would look like a conflict.
  const bool sameSequence = held->second.snapshot.sequence == sequence;
  if (!supersedes(incoming, held->second)) {
    return {sameSequence ? Verdict::ConflictLost : Verdict::Stale, board, sequence, {}};
  }
  held->second = std::move(incoming);
  return {sameSequence ? Verdict::ConflictTaken : Verdict::Taken, board, sequence, {}};
}

Standings buildStandings(const LeagueHub& hub, const KeptSnapshots& kept, std::uint64_t generation,
                         const std::string& day) {
  std::vector<RankedBoard> boards;
  std::vector<RankedPlayer> players;
  for (const auto& [address, held] : kept) {
    const Member* member = hub.member(address);
    // A kept snapshot whose board is not a member adds neither a board nor players to the table.
    if (member == nullptr) continue;
    const std::vector<LeaguePlayer>& list = held.snapshot.players;
    std::vector<Money> money;
    for (const LeaguePlayer& player : list) money.push_back(player.money);
    // Highest first, so the loop below adds up the best kBoardScorePlayers amounts, and front() is
    // the board's best player.
    std::sort(money.begin(), money.end(), std::greater<>());
    double score = 0;
    for (size_t i = 0; i < money.size() && i < kBoardScorePlayers; ++i) score += money[i];
    RankedBoard ranked{{address, member->boardName, finiteSum(score), list.size()}};
    if (!money.empty()) ranked.best = money.front();
    boards.push_back(std::move(ranked));
    for (size_t place = 0; place < list.size(); ++place) {
      players.push_back({{address, list[place].name, list[place].money}, place});
    }
  }
  // Addresses are the keys of `kept` and so differ between boards, which settles the last tie.
  std::sort(boards.begin(), boards.end(), [](const RankedBoard& a, const RankedBoard& b) {
    if (a.standing.score != b.standing.score) return a.standing.score > b.standing.score;
    if (a.best != b.best) return a.best > b.best;
    return a.standing.address < b.standing.address;
  });
  // Equal money goes by board address, then by place in that board's list, so the result does not
  // depend on the sort being stable.
  const auto playerOrder = [](const RankedPlayer& a, const RankedPlayer& b) {
    if (a.standing.money != b.standing.money) return a.standing.money > b.standing.money;
    if (a.standing.board != b.standing.board) return a.standing.board < b.standing.board;
    return a.place < b.place;
  };
  // Only the players shown need to be in order; the rest stay unsorted behind them.
  const size_t shown = std::min(players.size(), kMostStandingsPlayers);
  std::partial_sort(players.begin(), players.begin() + static_cast<long>(shown), players.end(),
                    playerOrder);

  Standings standings{hub.league, hub.address, generation, day, {}, {}};
  for (const RankedBoard& board : boards) standings.boards.push_back(board.standing);
  for (size_t i = 0; i < shown; ++i) standings.players.push_back(players[i].standing);
  return standings;
}

}  // namespace bravano
