#pragma once
// BRAVANO.STS: reading the statistics and the house's money at start-up and writing them
// back at the end of a game.

#include <string>
#include <string_view>

#include "core/game_stats.h"
#include "core/money.h"
#include "platform/file_system.h"

namespace bravano {

constexpr const char* kStatsFileName = "BRAVANO.STS";
// A house with this much or less (broke, or a new file) starts again with a fresh purse.
constexpr Money kHouseBrokeAt = 10;
constexpr Money kFreshHouseMoney = 5000;

std::string encodeStats(const GameStats& stats);
// bytes is one whole 48-byte record.
GameStats decodeStats(std::string_view bytes);

// The house's money that a session starts with when the file holds `stored`. A value
// that is no finite number (a damaged file) counts as broke.
Money startingHouseMoney(Money stored);

// Record 1 of the file, which is created empty when it is missing; the part of the record
// beyond the end of the file, and a field that holds no finite number, read as zero.
GameStats loadStats(FileSystem& files, const LockWait& wait = {});

// What the file should hold after this session: the file's values now, plus what this
// session changed since it started from `atStart`. The house's money is applied to what
// the next session would start from. When the file still holds what the session loaded,
// the result is exactly the session's values; so is a field where the file holds no
// finite number.
GameStats mergeStats(const GameStats& inFile, const GameStats& session, const GameStats& atStart);

// What the sysop's tool resets: the house's money to a fresh purse, or every count to 0.
enum class StatsReset { HouseMoney, Counts };

// Record 1 with the house's money or the counts reset and the rest as the file holds it,
// under the file's lock, put on the disk; the record as written. A door that is playing
// meanwhile adds its game's changes to what it finds at its end, so they count from the
// reset on.
GameStats resetStats(FileSystem& files, StatsReset what, const LockWait& wait = {});

// Writes the session's statistics as record 1, merged under the file's lock with whatever
// other nodes saved since this session loaded them, and puts them on the disk.
void saveStats(FileSystem& files, const GameStats& session, const GameStats& atStart,
               const LockWait& wait = {});

}  // namespace bravano
