#pragma once
// The league's standings: every board's players ranked by money, each with its board, and
// the boards ranked by their best players. The hub makes them from the newest snapshot of
// each member, signs them with its key and sends them to every member.
//
//   bravano-league-standings 1
//   league NAME
//   hub 99:1/100
//   generation 1798870900        grows with every table the hub makes
//   day 2027-01-02               the day (UTC) it was made
//   boards 2
//   board 1 99:1/101 1234 10 Dragon's Lair     rank, address, score, players, name
//   board 2 99:1/102 250 1 The Pit
//   players 11
//   player 1 99:1/101 300 JANE DOE             rank, board, money, name
//   ...
//   signature <128 hex digits>
//
// A board's score is the sum of the money of its best kBoardScorePlayers players. Boards
// rank by score, then by their best player's money, then by address; players by money,
// then by their board's address, then by their place in their board's own list.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/money.h"
#include "league/ftn_address.h"
#include "league/parsed.h"

namespace bravano {

constexpr const char* kStandingsExtension = "LGT";
constexpr size_t kBoardScorePlayers = 10;
// The table carries the best players of the league, and every board.
constexpr size_t kMostStandingsPlayers = 1000;
// The members a hub admits, and the hub itself, which may be a board of its own.
constexpr size_t kMostMembers = 2000;
constexpr size_t kMostBoards = kMostMembers + 1;
constexpr size_t kLongestBoardName = 40;
// Room for the most boards and players with the longest names and the lines around them.
constexpr size_t kMostStandingsBytes = 1024 * 1024;

struct BoardStanding {
  FtnAddress address;
  std::string name;
  Money score = 0;
  size_t players = 0;  // how many the board's snapshot held
  bool operator==(const BoardStanding&) const = default;
};

struct PlayerStanding {
  FtnAddress board;
  std::string name;
  Money money = 0;
  bool operator==(const PlayerStanding&) const = default;
};

struct Standings {
  std::string league;
  FtnAddress hub;
  std::uint64_t generation = 0;
  std::string day;
  std::vector<BoardStanding> boards;    // in rank order, rank 1 first
  std::vector<PlayerStanding> players;  // in rank order
  bool operator==(const Standings&) const = default;

  // The board's name; empty for a board the table does not list.
  std::string boardName(const FtnAddress& address) const;
};

std::string standingsBody(const Standings& standings);
// The body of a standings file (without its signature), exactly as standingsBody writes it:
// ranks 1, 2, 3 ... in order, every player's board among the boards.
Parsed<Standings> parseStandingsBody(std::string_view body);

// "XXXXXXXX.LGT", for the copy meant for one member.
std::string standingsFileName(const Standings& standings, const FtnAddress& member);

}  // namespace bravano
