#include "data/player_file.h"

#include "data/file_lock.h"
#include "data/record_bytes.h"
#include "game/game_state.h"

namespace bravano {
namespace {

constexpr Money kFirstPlayerMoney = 200;

}  // namespace

std::string storedName(std::string_view playerName) {
  std::string name(playerName.substr(0, kPlayerNameLength));
  name.resize(kPlayerNameLength, ' ');
  return name;
}

std::string encodePlayerRecord(const PlayerRecord& record) {
  std::string bytes = storedName(record.storedName);
  bytes.resize(kPlayerRecordLength, '\0');
  putFloat(bytes, kPlayerMoneyOffset, record.money);
  return bytes;
}

PlayerRecord decodePlayerRecord(std::string_view bytes) {
  return {std::string(bytes.substr(0, kPlayerNameLength)), getFloat(bytes, kPlayerMoneyOffset)};
}

PlayerFile::PlayerFile(FileSystem& files)
    : file_(files.openRecords(kPlayerFileName, kPlayerRecordLength)) {}

PlayerLookup PlayerFile::findOrAdd(std::string_view playerName) {
  // The search and the append are one step under the lock: two new callers on two nodes
  // must not both become record count + 1.
  FileLock lock(*file_);
  const std::string key = storedName(playerName);
  const long count = file_->recordCount();
  for (long n = 1; n <= count; ++n) {
    const PlayerRecord record = decodePlayerRecord(file_->read(n));
    if (record.storedName == key) return {n, record.money, Arrival::Returning};
  }
  const PlayerLookup added{count + 1, count == 0 ? kFirstPlayerMoney : kNewPlayerMoney,
                           count == 0 ? Arrival::First : Arrival::New};
  file_->write(added.recordNumber, encodePlayerRecord({key, added.money}));
  return added;
}

void PlayerFile::save(long recordNumber, std::string_view playerName, Money money) {
  FileLock lock(*file_);
  file_->write(recordNumber, encodePlayerRecord({storedName(playerName), money}));
}

std::vector<PlayerRecord> PlayerFile::readAll() {
  FileLock lock(*file_);
  const long count = file_->recordCount();
  std::vector<PlayerRecord> records;
  records.reserve(count);
  for (long n = 1; n <= count; ++n) records.push_back(decodePlayerRecord(file_->read(n)));
  return records;
}

}  // namespace bravano
