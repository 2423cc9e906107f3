#pragma once
// The league's standings as the end of the game shows them, when the door's folder
// belongs to a league and holds sound standings.

#include "league/installed_standings.h"
#include "term/door.h"

namespace bravano {

// Shows the players' table, pausing after every screenful, the caller's own line in its
// own colour. True when the player answered a pause with the abort key, which ends it.
bool showLeagueStandings(Door& door, const LeagueView& league);

}  // namespace bravano
