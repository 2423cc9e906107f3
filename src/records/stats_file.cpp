#include "records/stats_file.h"

#include <cmath>

#include "records/file_lock.h"
#include "records/record_bytes.h"

namespace bravano {

std::string encodeStats(const GameStats& stats) {
  std::string bytes(kStatsRecordLength, '\0');
  for (int i = 0; i < kStatsFieldCount; ++i) {
    putFloat(bytes, i * kFloatFieldLength, stats.*kStatsFields[i]);
  }
  return bytes;
}

GameStats decodeStats(std::string_view bytes) {
  GameStats stats;
  for (int i = 0; i < kStatsFieldCount; ++i) {
    stats.*kStatsFields[i] = getFloat(bytes, i * kFloatFieldLength);
  }
  return stats;
}

Money startingHouseMoney(Money stored) {
  return std::isfinite(stored) && stored > kHouseBrokeAt ? stored : kFreshHouseMoney;
}

GameStats loadStats(FileSystem& files, const LockWait& wait) {
  const auto file = files.openRecords(kStatsFileName, kStatsRecordLength);
  // Under the lock, so that another node's save is never half read.
  FileLock lock(*file, wait);
  GameStats stats = decodeStats(file->read(1));
  // A damaged field that holds no finite number would stay so for ever: it starts again
  // at 0.
  for (float GameStats::*field : kStatsFields) {
    if (!std::isfinite(stats.*field)) stats.*field = 0;
  }
  return stats;
}

GameStats mergeStats(const GameStats& inFile, const GameStats& session, const GameStats& atStart) {
  GameStats merged;
  for (float GameStats::*field : kStatsFields) {
    const float base =
        field == &GameStats::houseMoney ? startingHouseMoney(inFile.*field) : inFile.*field;
    // A field the file holds no finite number in was read as 0, and this session counted
    // on from there: its value is what the screen showed, and what the file gets.
    if (!std::isfinite(base) || base == atStart.*field) {
      merged.*field = session.*field;
      continue;
    }
    const double change = static_cast<double>(session.*field) - atStart.*field;
    merged.*field = static_cast<float>(base + change);
  }
  return merged;
}

void saveStats(FileSystem& files, const GameStats& session, const GameStats& atStart,
               const LockWait& wait) {
  const auto file = files.openRecords(kStatsFileName, kStatsRecordLength);
  {
    FileLock lock(*file, wait);
    const GameStats inFile = decodeStats(file->read(1));
    file->write(1, encodeStats(mergeStats(inFile, session, atStart)));
  }
  // Outside the lock: the other nodes need not wait for the disk.
  file->sync();
}

GameStats resetStats(FileSystem& files, StatsReset what, const LockWait& wait) {
  const auto file = files.openRecords(kStatsFileName, kStatsRecordLength);
  GameStats stats;
  {
    FileLock lock(*file, wait);
    stats = decodeStats(file->read(1));
    if (what == StatsReset::HouseMoney) {
      stats.houseMoney = kFreshHouseMoney;
    } else {
      const Money houseMoney = stats.houseMoney;
      stats = GameStats{};
      stats.houseMoney = houseMoney;
    }
    file->write(1, encodeStats(stats));
  }
  file->sync();
  return stats;
}

}  // namespace bravano
