#pragma once
// A door folder's league files, each written by the league's commands:
//
//   LEAGUE.CFG  the folder's part in its league (the door reads it too):
//                 bravano-league-settings 1
//                 role member              or hub
//                 league NAME
//                 address 99:1/101         the folder's own address
//                 hub 99:1/100
//                 hub-key <64 hex digits>  the hub's public key
//                 board NAME               a hub that is also a board: its name
//                 players 100              how many players a snapshot carries
//                 outbound /var/spool/ftn/outb
//                 outbound-zone 99         the zone whose nodes the outbound holds
//                 inbound /var/spool/ftn/inb
//   LEAGUE.MBR  the hub's members, one line each: "member ADDRESS KEY NAME"
//   LEAGUE.CNT  the numbers used last: "sequence N" (snapshots), "generation N" (tables)
//   LEAGUE.KEY  the folder's secret key (league_keys.h)
//   LEAGUE.STD  the standings the folder holds, as the hub signed them
//   LEAGUE.SNP/ the hub's newest snapshot of each board, as it came
//   LEAGUE.OUT/ files waiting for the mailer, which deletes each once it is sent

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "league/ftn_address.h"
#include "league/hub_merge.h"
#include "league/league_keys.h"
#include "league/parsed.h"

namespace bravano {

constexpr const char* kSettingsFileName = "LEAGUE.CFG";
constexpr const char* kMembersFileName = "LEAGUE.MBR";
constexpr const char* kCountersFileName = "LEAGUE.CNT";
constexpr const char* kStandingsFileName = "LEAGUE.STD";
constexpr const char* kKeptSnapshotsFolder = "LEAGUE.SNP";
constexpr const char* kSpoolFolder = "LEAGUE.OUT";
// Bounds of the small files, far above what they hold.
constexpr size_t kMostSettingsBytes = 64 * 1024;
constexpr size_t kMostMembersBytes = 1024 * 1024;
constexpr size_t kMostCountersBytes = 4096;

enum class LeagueRole { Member, Hub };

struct LeagueSettings {
  LeagueRole role = LeagueRole::Member;
  std::string league;
  FtnAddress address;
  FtnAddress hub;
  PublicKey hubKey;
  std::string boardName;  // a hub's, when it is also a board
  size_t players = 0;     // the snapshot's players
  std::string outbound;
  int outboundZone = 0;
  std::string inbound;
  bool operator==(const LeagueSettings&) const = default;

  // Whether the folder's own players are in the league: every member's are, a hub's when
  // it is also a board.
  bool isBoard() const { return role == LeagueRole::Member || !boardName.empty(); }
};

std::string settingsText(const LeagueSettings& settings);
Parsed<LeagueSettings> parseSettings(std::string_view text);

std::string membersText(const std::vector<Member>& members);
Parsed<std::vector<Member>> parseMembers(std::string_view text);

struct LeagueCounters {
  std::uint64_t sequence = 0;
  std::uint64_t generation = 0;
  bool operator==(const LeagueCounters&) const = default;
};
std::string countersText(const LeagueCounters& counters);
Parsed<LeagueCounters> parseCounters(std::string_view text);

// The next number after `last` that is no smaller than the clock's seconds: it grows from
// run to run even when the counter file was lost with a folder restored from a backup.
std::uint64_t nextNumber(std::uint64_t last, std::int64_t secondsNow);

// A board's name as the hub lists it: 1 to 40 bytes, no control byte.
bool isBoardName(std::string_view name);

}  // namespace bravano
