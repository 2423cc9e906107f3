#pragma once
// The hub's merge: each snapshot file is checked against the league and its members, and
// the newest snapshot of every board is kept; the standings are made from what is kept.
//
// The newest of two snapshots of a board is the one with the higher sequence; of two with
// the same sequence (a board that sent from a restored folder), the one of the later day,
// then the one whose signed bytes sort last. Every snapshot is so ordered against every
// other one, so the kept set, and the table made from it, is the same whatever order the
// files come in, however often each comes.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "league/ftn_address.h"
#include "league/league_keys.h"
#include "league/snapshot.h"
#include "league/standings.h"

namespace bravano {

struct Member {
  FtnAddress address;
  PublicKey key;
  std::string boardName;
  bool operator==(const Member&) const = default;
};

// What the hub knows of its league.
struct LeagueHub {
  std::string league;
  FtnAddress address;
  std::vector<Member> members;

  const Member* member(const FtnAddress& wanted) const;
};

struct KeptSnapshot {
  Snapshot snapshot;
  std::string file;  // the signed bytes as they came
  bool operator==(const KeptSnapshot&) const = default;
};
using KeptSnapshots = std::map<FtnAddress, KeptSnapshot>;

enum class Verdict {
  Taken,          // the newest of its board: kept
  Duplicate,      // the very snapshot kept already
  Stale,          // older than the one kept
  ConflictTaken,  // the same sequence as the kept one, other content; it wins and is kept
  ConflictLost,   // the same, and the kept one wins
  Rejected,       // invalid: set aside
};

struct Merged {
  Verdict verdict = Verdict::Rejected;
  std::optional<FtnAddress> board;  // the board it is from, once that is known
  std::uint64_t sequence = 0;
  std::string why;  // for Rejected: what is wrong, in a few words
};

// Takes one snapshot file (its bytes as read, at most kMostSnapshotBytes + 1 of them).
Merged mergeSnapshotFile(const LeagueHub& hub, KeptSnapshots& kept, std::string_view file);

// The table of what is kept, for the boards that are members.
Standings buildStandings(const LeagueHub& hub, const KeptSnapshots& kept, std::uint64_t generation,
                         const std::string& day);

}  // namespace bravano
