#pragma once
// The standings as lines of text, for the door's screen, the bulletins and `league show`:
//
//   League TESTLEAGUE, standings of 2027-01-02
//   1    JANE DOE             Dragon's Lair           $300
//   1    Dragon's Lair           99:1/101        $1234    10 players
//
// A rank takes 5 columns, a player's name its first 20 bytes and a blank, a board's name its
// first 23 and a blank, as the high-score list lays out its lines. A control byte of a name
// stands as "?".

#include <string>
#include <string_view>

#include "league/standings.h"

namespace bravano {

std::string standingsHeading(const Standings& standings);
std::string playerLine(const Standings& standings, size_t position);
std::string boardLine(const Standings& standings, size_t position);

// Whether the player's line is this caller's: the caller's name (as the player file stores
// it) on the caller's board.
bool isCallersLine(const PlayerStanding& player, const FtnAddress& board,
                   std::string_view playerName);

}  // namespace bravano
