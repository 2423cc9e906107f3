#pragma once
// BRAVANO.USR, the player file: each caller's money from one visit to the next.
//
// Fixed-length records of 44 bytes with no header; record n (from 1) starts at byte
// (n - 1) * 44. A trailing partial record is not counted, and a new player is written
// over it. The door never deletes, moves or sorts a record.
//
//   offset 0, 40 bytes   the player's name, padded with spaces (a longer name is cut)
//   offset 40, 4 bytes   the money, IEEE 754 single precision, little-endian
//
// The sysop's tool may free a record where it stands (bravano-sysop players remove): its
// name becomes 40 NUL bytes and its money 0. No caller's name is that (a drop file's name
// loses its control characters, the local name prompt takes none), so no log-in finds a
// caller there; the high-score list leaves it out. A freed record is not used again: a new
// player is still written at the end. An older door reads the file as before and lists a
// freed record as a row of "?" with $0.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/money.h"
#include "platform/file_system.h"

namespace bravano {

constexpr const char* kPlayerFileName = "BRAVANO.USR";
constexpr int kPlayerNameLength = 40;
constexpr int kPlayerMoneyOffset = 40;
constexpr int kPlayerRecordLength = 44;
static_assert(kPlayerMoneyOffset + 4 == kPlayerRecordLength, "the name, then the money");

// What a caller is given to play with at the first visit: the first player of a new file gets
// more. A game holds kNewPlayerMoney until the player file is read.
constexpr Money kFirstPlayerMoney = 200;
constexpr Money kNewPlayerMoney = 100;

// The most records of a player file that the tools (the sysop's, the league's) take, as they
// read it whole: four times the million players the door's high-score list is made for, some
// 185 MB. A larger file (a sparse gigabyte, a disk image) is refused as damaged, error 62,
// before anything of it is read; the door itself reads the file a block at a time.
constexpr long kMostPlayerRecords = 4L << 20;

struct PlayerRecord {
  std::string storedName;  // always kPlayerNameLength bytes
  Money money = 0;
};

// The name as the file stores it: cut or padded with spaces to 40 bytes. Records are
// matched on this form, so a name longer than 40 bytes finds its own record again.
std::string storedName(std::string_view playerName);
std::string encodePlayerRecord(const PlayerRecord& record);
PlayerRecord decodePlayerRecord(std::string_view bytes);

// Whether the record of this stored name has been freed; the bytes of a freed record.
bool isFreedRecord(std::string_view storedName);
std::string freedRecordBytes();

// A stored name as a caller may be shown it: a control character (which a BBS's drop file
// may have brought into the file: an escape that would clear the screen of every caller
// who reads the list) stands as "?". The file keeps its bytes.
std::string shownName(std::string_view stored);

// Every whole record of the player file, as one block of the file's bytes.
class PlayerList {
 public:
  PlayerList() = default;
  // Records one after the other; a trailing part of a record is left out.
  explicit PlayerList(std::string bytes);

  size_t size() const { return bytes_.size() / kPlayerRecordLength; }
  // Of the record at this index (from 0, in file order).
  std::string_view storedName(size_t index) const {
    return std::string_view(bytes_).substr(index * kPlayerRecordLength, kPlayerNameLength);
  }
  Money money(size_t index) const;

 private:
  std::string bytes_;
};

// The players of the file's records, one after the other: a freed record is none.
PlayerList withoutFreedRecords(std::string_view records);

enum class Arrival { First, Returning, New };

struct PlayerLookup {
  long recordNumber = 0;
  Money money = 0;
  Arrival arrival = Arrival::New;
};

// The player file, open while the door uses it (created empty when it is missing). Each
// operation holds the file's lock for its own duration only, so nodes that share the
// folder never write the same new record or read a record half written. The file is read
// in large blocks.
class PlayerFile {
 public:
  explicit PlayerFile(FileSystem& files);

  // The first record that holds the name; else the name is written as a new record,
  // with 200 dollars into an empty file and 100 otherwise.
  PlayerLookup findOrAdd(std::string_view playerName, const LockWait& wait = {});
  // Writes the caller's record and puts it on the disk: at recordNumber (the record the
  // log-in found) while it still holds the caller's name; else, when the sysop's tool has
  // removed, merged or renamed that record meanwhile, at the first record holding the name,
  // or as a new record at the end. The game is saved to the caller, never over another
  // player. Returns the record number written.
  long save(long recordNumber, std::string_view playerName, Money money, const LockWait& wait = {});
  // The players: every whole record in file order, freed records left out.
  PlayerList readAll(const LockWait& wait = {});

 private:
  // The first record holding the name as stored (storedName), or 0; the caller holds the
  // lock.
  long firstRecordHolding(const std::string& key, Money* money);

  std::unique_ptr<RecordFile> file_;
};

}  // namespace bravano
