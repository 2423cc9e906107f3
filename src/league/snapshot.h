#pragma once
// A board's snapshot: its best players, which it sends to the hub of its league as a file
// attach, signed with the board's key.
//
//   bravano-league-snapshot 1
//   league NAME                  the league's name
//   hub 99:1/100                 the hub it is meant for
//   board 99:1/101               the board that sends it
//   day 2027-01-02               the day (UTC) it was made
//   sequence 1798870838          grows with every snapshot of the board
//   players 2                    how many player lines follow, richest first
//   player 250 JANE DOE          the money, then the name (league_text.h)
//   player -15 JOHN%09SMITH
//   signature <128 hex digits>   of every byte above (signed_file.h)
//
// The file is named by the board, the day and the sequence: 8 characters and ".LGS".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/money.h"
#include "league/ftn_address.h"
#include "league/parsed.h"
#include "records/player_file.h"

namespace bravano {

constexpr const char* kSnapshotExtension = "LGS";
constexpr size_t kDefaultSnapshotPlayers = 100;
constexpr size_t kMostSnapshotPlayers = 1000;
// Room for the most players with the longest names, and the lines around them.
constexpr size_t kMostSnapshotBytes = 256 * 1024;
constexpr std::uint64_t kHighestSequence = 999999999999999999;

struct LeaguePlayer {
  std::string name;  // as the player file stores it, without the padding blanks
  Money money = 0;
  bool operator==(const LeaguePlayer&) const = default;
};

struct Snapshot {
  std::string league;
  FtnAddress hub;
  FtnAddress board;
  std::string day;
  std::uint64_t sequence = 0;
  std::vector<LeaguePlayer> players;
  bool operator==(const Snapshot&) const = default;
};

// The richest `count` players of the file in the order of the door's high-score list,
// freed records left out; a damaged amount counts as 0, as the list counts it.
std::vector<LeaguePlayer> bestPlayers(const PlayerList& players, size_t count);

std::string snapshotBody(const Snapshot& snapshot);
// The body of a snapshot file (without its signature line), exactly as snapshotBody
// writes it.
Parsed<Snapshot> parseSnapshotBody(std::string_view body);

// "XXXXXXXX.LGS": the same for the same board, day and sequence, different otherwise.
std::string snapshotFileName(const Snapshot& snapshot);

}  // namespace bravano
