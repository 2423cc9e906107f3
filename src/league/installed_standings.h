#pragma once
// The league as a door folder holds it: its settings and the standings its hub signed.
// The door reads them through its file system; nothing is written, and a missing, damaged
// or foreign file means no league at all.

#include <optional>
#include <string>
#include <string_view>

#include "league/league_settings.h"
#include "league/parsed.h"
#include "league/standings.h"
#include "platform/file_system.h"

namespace bravano {

struct LeagueView {
  LeagueSettings settings;
  Standings standings;
};

// A standings file checked for the folder: whole, signed by its hub, of its league.
Parsed<Standings> checkStandingsFile(std::string_view file, const LeagueSettings& settings);

// The folder's settings (LEAGUE.CFG), when they are there and sound.
std::optional<LeagueSettings> readLeagueSettings(FileSystem& files);

// The folder's settings and its standings (LEAGUE.STD), when both are there and sound.
std::optional<LeagueView> readLeagueView(FileSystem& files);

}  // namespace bravano
