#pragma once
// The league's files made in a test: a league of made-up boards in zone 99 (a zone that no
// FTN network uses), with keys of their own, and their snapshots and standings signed.

#include <string>
#include <utility>
#include <vector>

#include "league/hub_merge.h"
#include "league/league_keys.h"
#include "league/signed_file.h"
#include "league/snapshot.h"
#include "league/standings.h"

namespace bravano::test_support {

inline constexpr const char* kTestLeague = "TESTLEAGUE";
inline constexpr FtnAddress kTestHub{99, 1, 100};
inline constexpr FtnAddress kBoardOne{99, 1, 101};
inline constexpr FtnAddress kBoardTwo{99, 1, 102};
inline constexpr const char* kTestDay = "2027-01-02";

// Keys made once per test program: the seeds are fixed, so the files are the same in
// every run.
inline const KeyPair& testKey(int which) {
  static const std::vector<std::string> seeds = {std::string(32, '\x01'), std::string(32, '\x02'),
                                                 std::string(32, '\x03'), std::string(32, '\x04')};
  static std::vector<KeyPair> keys = [] {
    std::vector<KeyPair> made;
    for (const std::string& seed : seeds) made.push_back(KeyPair::fromSeed(seed));
    return made;
  }();
  return keys.at(static_cast<size_t>(which));
}
inline const KeyPair& hubKey() {
  return testKey(0);
}
inline const KeyPair& boardOneKey() {
  return testKey(1);
}
inline const KeyPair& boardTwoKey() {
  return testKey(2);
}
inline const KeyPair& strangersKey() {
  return testKey(3);
}

// The hub's view: boards one and two are members.
inline LeagueHub testHub() {
  return {kTestLeague,
          kTestHub,
          {{kBoardOne, boardOneKey().publicKey(), "Board One"},
           {kBoardTwo, boardTwoKey().publicKey(), "Board Two"}}};
}

inline Snapshot testSnapshot(FtnAddress board, std::uint64_t sequence,
                             std::vector<LeaguePlayer> players, std::string day = kTestDay) {
  return {kTestLeague, kTestHub, board, std::move(day), sequence, std::move(players)};
}

inline std::string signedSnapshot(const Snapshot& snapshot, const KeyPair& key) {
  return signFile(snapshotBody(snapshot), key);
}

inline std::string signedStandings(const Standings& standings, const KeyPair& key = hubKey()) {
  return signFile(standingsBody(standings), key);
}

}  // namespace bravano::test_support
