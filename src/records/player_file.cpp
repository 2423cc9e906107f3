#include "records/player_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "pctext/control_bytes.h"
#include "records/file_lock.h"
#include "records/record_blocks.h"
#include "records/record_bytes.h"

namespace bravano {
namespace {

// The lookup reads this many records at a time (about 2.8 MB), each block into the same
// room.
constexpr long kRecordsPerRead = 65536;
constexpr char kStandIn = '?';
// The name of a freed record: NUL bytes.
constexpr char kFreedName[kPlayerNameLength] = {};

// A name is compared by its first 16 bytes as two words before the rest: on a large board
// nearly every other name differs in them.
constexpr size_t kNameHeadLength = 2 * sizeof(std::uint64_t);

struct NameHead {
  std::uint64_t first;
  std::uint64_t second;
};

NameHead nameHead(const char* name) {
  NameHead head;
  std::memcpy(&head.first, name, sizeof head.first);
  std::memcpy(&head.second, name + sizeof head.first, sizeof head.second);
  return head;
}

// The first of `count` records that holds the stored name `key`, or count.
long findName(const char* records, long count, const std::string& key) {
  const NameHead wanted = nameHead(key.data());
  for (long i = 0; i < count; ++i) {
    const char* name = records + i * kPlayerRecordLength;
    const NameHead head = nameHead(name);
    if (((head.first ^ wanted.first) | (head.second ^ wanted.second)) == 0 &&
        std::memcmp(name + kNameHeadLength, key.data() + kNameHeadLength,
                    kPlayerNameLength - kNameHeadLength) == 0) {
      return i;
    }
  }
  return count;
}

struct FoundRecord {
  long recordNumber = 0;  // 0 when no record holds the name
  Money money = 0;
};

// The first of the file's `count` records that holds the stored name, read block after
// block under the caller's lock.
FoundRecord findRecord(RecordFile& file, long count, const std::string& key) {
  FoundRecord found;
  forEachRecordBlock(file, count, kRecordsPerRead, [&](std::string_view records, long first) {
    const auto inBlock = static_cast<long>(records.size() / kPlayerRecordLength);
    const long at = findName(records.data(), inBlock, key);
    if (at == inBlock) return true;
    const std::string_view record =
        records.substr(static_cast<size_t>(at) * kPlayerRecordLength, kPlayerRecordLength);
    found = {first + at, getFloat(record, kPlayerMoneyOffset)};
    return false;
  });
  return found;
}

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

bool isFreedRecord(std::string_view storedName) {
  return storedName == std::string_view(kFreedName, kPlayerNameLength);
}

std::string freedRecordBytes() {
  return encodePlayerRecord({std::string(kFreedName, kPlayerNameLength), 0});
}

std::string shownName(std::string_view stored) {
  std::string shown(stored);
  for (char& c : shown) {
    const auto byte = static_cast<unsigned char>(c);
    if (isControlByte(byte)) c = kStandIn;
  }
  return shown;
}

PlayerList::PlayerList(std::string bytes) : bytes_(std::move(bytes)) {
  bytes_.resize(size() * kPlayerRecordLength);
}

Money PlayerList::money(size_t index) const {
  return getFloat(bytes_, index * kPlayerRecordLength + kPlayerMoneyOffset);
}

PlayerFile::PlayerFile(FileSystem& files)
    : file_(files.openRecords(kPlayerFileName, kPlayerRecordLength)) {}

PlayerLookup PlayerFile::findOrAdd(std::string_view playerName, const LockWait& wait) {
  // The search and the append are one step under the lock: two new callers on two nodes
  // must not both become record count + 1.
  FileLock lock(*file_, wait);
  const std::string key = storedName(playerName);
  const long count = file_->recordCount();
  const FoundRecord found = findRecord(*file_, count, key);
  if (found.recordNumber != 0) return {found.recordNumber, found.money, Arrival::Returning};
  const PlayerLookup added{count + 1, count == 0 ? kFirstPlayerMoney : kNewPlayerMoney,
                           count == 0 ? Arrival::First : Arrival::New};
  file_->write(added.recordNumber, encodePlayerRecord({key, added.money}));
  return added;
}

long PlayerFile::firstRecordHolding(const std::string& key, Money* money) {
  const FoundRecord found = findRecord(*file_, file_->recordCount(), key);
  *money = found.money;
  return found.recordNumber;
}

long PlayerFile::save(long recordNumber, std::string_view playerName, Money money,
                      const LockWait& wait) {
  const std::string key = storedName(playerName);
  long savedAt = recordNumber;
  {
    FileLock lock(*file_, wait);
    // The sysop's tool may have freed, merged or renamed the record since the log-in: the
    // game goes to the caller's name wherever that is now.
    if (decodePlayerRecord(file_->read(recordNumber)).storedName != key) {
      Money ignored = 0;
      savedAt = firstRecordHolding(key, &ignored);
      if (savedAt == 0) savedAt = file_->recordCount() + 1;
    }
    file_->write(savedAt, encodePlayerRecord({key, money}));
  }
  // Outside the lock: the other nodes need not wait for the disk.
  file_->sync();
  return savedAt;
}

PlayerList PlayerFile::readAll(const LockWait& wait) {
  std::string records;
  {
    FileLock lock(*file_, wait);
    records = file_->readRecords(1, file_->recordCount());
  }
  return withoutFreedRecords(records);
}

PlayerList withoutFreedRecords(std::string_view records) {
  std::string players;
  players.reserve(records.size());
  for (size_t at = 0; at + kPlayerRecordLength <= records.size(); at += kPlayerRecordLength) {
    const std::string_view record = records.substr(at, kPlayerRecordLength);
    if (!isFreedRecord(record.substr(0, kPlayerNameLength))) players.append(record);
  }
  return PlayerList(std::move(players));
}

}  // namespace bravano
