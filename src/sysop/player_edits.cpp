/*
 * Lists, looks up and changes the player records, and prints them. Whatever touches the file
 * builds a LockedPlayerFile, which opens, locks, reads and decodes it whole, and which holds the
 * lock until the function returns. A change picks its entry from that reading, alters a copy,
 * writes whole records by number, syncs, and reports. Refusals are thrown as SysopRefusal before
 * the first write, so a refused change leaves the file as it was.
 */
#include "sysop/player_edits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <ostream>
#include <system_error>

#include "core/number_text.h"
#include "pctext/control_bytes.h"
#include "platform/run_time_error.h"
#include "records/file_lock.h"
#include "records/player_file.h"
#include "sysop/player_names.h"
#include "sysop/sysop_refusal.h"

namespace bravano {
namespace {

// As wide as the heading "Record", which printPlayers writes without padding of its own.
constexpr int kRecordColumnWidth = 6;
constexpr char kColumnGap[] = "  ";

// A value that is infinite or not a number is never printed as an amount; mergePlayers counts it
// as 0 in the same way.
std::string moneyShown(Money money) {
  return std::isfinite(money) ? "$" + moneyText(money) : std::string("damaged (counts as $0)");
}

// "record 3, John Smith"
std::string named(const PlayerEntry& entry) {
  return "record " + std::to_string(entry.recordNumber) + ", " + shownUtf8(entry.storedName);
}

std::string nameShown(std::string_view pcName) {
  return "\"" + shownUtf8(pcName) + "\"";
}

// Looks at the bytes a to z alone, so an accented small letter of the PC set does not count.
// mergePlayers uses it to choose the name to keep.
bool hasSmallLetter(std::string_view name) {
  for (const char c : name) {
    if (c >= 'a' && c <= 'z') return true;
  }
  return false;
}

// The whole player file under its lock, for one look or one change: the lock is held from
// the reading to the last write, so no door reads or writes between them.
class LockedPlayerFile {
 public:
  // The file is opened before the lock is taken on it, and the count is read only after that, so
  // it belongs to the same state of the file as the bytes.
  LockedPlayerFile(FileSystem& files, RecordAccess access)
      : file_(openExisting(files, access)), lock_(*file_) {
    const long count = file_->recordCount();
    // Read whole, as the tool does, a file of a gigabyte would take a gigabyte of memory.
    if (count > kMostPlayerRecords) {
      throw RunTimeError(ErrorNumber::InputPastEnd, kPlayerFileName,
                         "more than " + std::to_string(kMostPlayerRecords) + " records");
    }
    bytes_ = file_->readRecords(1, count);
    const std::string_view bytes = bytes_;
    // Record numbers start at 1 and byte offsets at 0: record 3 begins after two whole records, at
    // 2 * kPlayerRecordLength.
    for (long number = 1; number <= count; ++number) {
      const PlayerRecord record = decodePlayerRecord(
          bytes.substr(static_cast<size_t>(number - 1) * kPlayerRecordLength, kPlayerRecordLength));
      // The number still goes up past a freed record, so an entry's place in players_ is not its
      // record number. With record 2 freed, record 3 is players_[1].
      if (isFreedRecord(record.storedName)) continue;
      players_.push_back({number, record.storedName, record.money});
    }
  }

  // The players as they were read: write and free change the file but not this list, so a caller
  // that needs the new state must keep its own copy.
  const std::vector<PlayerEntry>& players() const { return players_; }
  // Every whole record as read.
  const std::string& bytes() const { return bytes_; }

  // The one record the name selects, as the tool's help says; refused otherwise.
  const PlayerEntry& find(std::string_view name) const {
    // The typed name is brought to its stored form first, so that both sides of the comparison
    // carry the same padding.
    const std::string key = storedName(name);
    std::vector<const PlayerEntry*> exact;
    std::vector<const PlayerEntry*> otherCase;
    for (const PlayerEntry& entry : players_) {
      if (entry.storedName == key) {
        exact.push_back(&entry);
      } else if (foldedCase(entry.storedName) == foldedCase(key)) {
        otherCase.push_back(&entry);
      }
    }
    // One exact match wins even when other records differ from it only in case. With JOHN and John
    // on file, "John" finds the second, while "john" matches neither exactly and is refused as
    // ambiguous.
    if (exact.size() == 1) return *exact.front();
    if (exact.size() > 1) {
      throw SysopRefusal(std::to_string(exact.size()) + " records hold the name " + nameShown(key) +
                         " (" + recordNumbers(exact) + "): players merge makes them one");
    }
    if (otherCase.size() == 1) return *otherCase.front();
    if (otherCase.empty()) throw SysopRefusal("no player is called " + nameShown(key));
    throw SysopRefusal("no player is called " + nameShown(key) + ", and " +
                       std::to_string(otherCase.size()) +
                       " names differ from it only in letter case (" + namesOf(otherCase) +
                       "): give one as it is written, or merge them");
  }

  // The first record with exactly this stored name, or null. Unlike find it neither folds case nor
  // refuses duplicates, and the pointer is good only as long as this object lives.
  const PlayerEntry* holding(std::string_view key) const {
    for (const PlayerEntry& entry : players_) {
      if (entry.storedName == key) return &entry;
    }
    return nullptr;
  }

  // Replaces the whole record, name and money together, so the entry must come from this reading
  // with its record number unchanged.
  void write(const PlayerEntry& entry) {
    file_->write(entry.recordNumber, encodePlayerRecord({entry.storedName, entry.money}));
  }
  void free(const PlayerEntry& entry) { file_->write(entry.recordNumber, freedRecordBytes()); }
  // On the disk before the lock goes, so that what a door reads next is there to stay.
  void sync() { file_->sync(); }

 private:
  // Static because it runs while file_ is still being initialised. A missing file is refused here,
  // before anything is opened or locked.
  static std::unique_ptr<RecordFile> openExisting(FileSystem& files, RecordAccess access) {
    // The tool makes no player file: a folder without one is no door folder, or a wrong one.
    if (!files.exists(kPlayerFileName)) {
      throw SysopRefusal(std::string("no ") + kPlayerFileName +
                         " here: is this the door's folder? (-C DIR names it)");
    }
    return files.openRecords(kPlayerFileName, kPlayerRecordLength, access);
  }

  static std::string recordNumbers(const std::vector<const PlayerEntry*>& entries) {
    std::string text = "records";
    for (const PlayerEntry* entry : entries) {
      text += (entry == entries.front() ? " " : ", ") + std::to_string(entry->recordNumber);
    }
    return text;
  }

  static std::string namesOf(const std::vector<const PlayerEntry*>& entries) {
    std::string text;
    for (const PlayerEntry* entry : entries) {
      text += (text.empty() ? "" : "; ") + named(*entry);
    }
    return text;
  }

  // The order of these two members matters: lock_ is built from *file_, so it must come after it,
  // and being destroyed in reverse order it goes while the file is still there.
  std::unique_ptr<RecordFile> file_;
  FileLock lock_;
  std::string bytes_;
  std::vector<PlayerEntry> players_;
};

// A new name the door could have given a caller, which the file can hold whole.
void checkNewName(std::string_view name) {
  // Only blanks at the end are stripped, which is enough to turn a name of nothing but blanks into
  // an empty one.
  if (withoutPadding(name).empty()) throw SysopRefusal("a player's name cannot be blank");
  for (const char c : name) {
    if (isControlByte(static_cast<unsigned char>(c))) {
      throw SysopRefusal("a player's name cannot hold a control character");
    }
  }
  // Counts the name as given, trailing blanks included, in bytes of PC text, where an accented
  // letter is one.
  if (name.size() > static_cast<size_t>(kPlayerNameLength)) {
    throw SysopRefusal(nameShown(name) + " is " + std::to_string(name.size()) +
                       " characters long; the player file keeps " +
                       std::to_string(kPlayerNameLength));
  }
}

}  // namespace

std::vector<PlayerEntry> listPlayers(FileSystem& files, std::string_view filter) {
  const LockedPlayerFile file(files, RecordAccess::ReadOnly);
  std::vector<PlayerEntry> listed;
  // Both sides are folded, and an empty filter is found in every name, so it lists all players.
  // The padding is cut off below so that a filter ending in a blank cannot match it.
  const std::string wanted = foldedCase(filter);
  for (const PlayerEntry& entry : file.players()) {
    if (foldedCase(withoutPadding(entry.storedName)).find(wanted) != std::string::npos) {
      listed.push_back(entry);
    }
  }
  return listed;
}

PlayerList readPlayerList(FileSystem& files) {
  const LockedPlayerFile file(files, RecordAccess::ReadOnly);
  // Works from the raw bytes rather than the decoded entries, since the high-score list has its
  // own type.
  return withoutFreedRecords(file.bytes());
}

std::optional<PlayerEntry> loggedInRecord(FileSystem& files, std::string_view playerName) {
  // No player file is an ordinary answer here, so it is tested before LockedPlayerFile would
  // refuse it.
  if (!files.exists(kPlayerFileName)) return std::nullopt;
  const LockedPlayerFile file(files, RecordAccess::ReadOnly);
  if (const PlayerEntry* entry = file.holding(storedName(playerName))) return *entry;
  return std::nullopt;
}

void printPlayers(const std::vector<PlayerEntry>& players, bool tabSeparated, std::ostream& out) {
  if (tabSeparated) {
    for (const PlayerEntry& entry : players) {
      // Scripts get the bare number without the dollar sign, and the single word "damaged" where
      // there is no number to give.
      const std::string money = std::isfinite(entry.money) ? moneyText(entry.money) : "damaged";
      out << entry.recordNumber << '\t' << shownUtf8(entry.storedName) << '\t' << money << '\n';
    }
    return;
  }
  const std::string nameHeading = "Name";
  out << "Record" << kColumnGap << nameHeading
      << std::string(kPlayerNameLength - nameHeading.size(), ' ') << kColumnGap << "Money\n";
  for (const PlayerEntry& entry : players) {
    std::string number = std::to_string(entry.recordNumber);
    // Aligns the number to the right: "42" gets four blanks before it. The min keeps the unsigned
    // subtraction from wrapping when a number has more than six digits, which then gets none.
    number.insert(0, kRecordColumnWidth - std::min<size_t>(number.size(), kRecordColumnWidth), ' ');
    // The padding counts characters, each of which is one byte of the PC set.
    const std::string_view name = withoutPadding(entry.storedName);
    out << number << kColumnGap << shownUtf8(name)
        << std::string(kPlayerNameLength - name.size(), ' ') << kColumnGap
        << moneyShown(entry.money) << '\n';
  }
  if (players.empty()) out << "(no players)\n";
}

void setPlayerMoney(FileSystem& files, std::string_view name, Money money, std::ostream& report) {
  LockedPlayerFile file(files, RecordAccess::ReadWrite);
  // A copy, changed and written back under the name as stored, not as typed, so a NAME given in
  // another letter case does not rename the player.
  PlayerEntry entry = file.find(name);
  const Money was = entry.money;
  entry.money = money;
  file.write(entry);
  file.sync();
  report << "Set " << named(entry) << " to " << moneyShown(money) << " (was " << moneyShown(was)
         << ")\n";
}

void removePlayer(FileSystem& files, std::string_view name, std::ostream& report) {
  LockedPlayerFile file(files, RecordAccess::ReadWrite);
  const PlayerEntry entry = file.find(name);
  file.free(entry);
  file.sync();
  report << "Freed " << named(entry) << " (" << moneyShown(entry.money) << ")\n";
}

void renamePlayer(FileSystem& files, std::string_view oldName, std::string_view newName,
                  std::ostream& report) {
  // The new name is checked before the file is opened, so a bad one is refused without taking the
  // lock.
  checkNewName(newName);
  LockedPlayerFile file(files, RecordAccess::ReadWrite);
  PlayerEntry entry = file.find(oldName);
  const std::string key = storedName(newName);
  // A player may be renamed to the name it already has. The test is exact, so JOHN can become
  // John, but not a name that another record holds letter for letter.
  if (const PlayerEntry* other = file.holding(key);
      other != nullptr && other->recordNumber != entry.recordNumber) {
    throw SysopRefusal(nameShown(key) + " is a player already (" + named(*other) +
                       "): players merge, or remove one of them first");
  }
  // Taken before the name is replaced, since the report needs the old one.
  const std::string was = named(entry);
  entry.storedName = key;
  file.write(entry);
  file.sync();
  report << "Renamed " << was << " to " << shownUtf8(key) << '\n';
}

int mergePlayers(FileSystem& files, std::ostream& report) {
  LockedPlayerFile file(files, RecordAccess::ReadWrite);
  const std::vector<PlayerEntry>& players = file.players();
  // The names by their folded form, each group in file order; the groups in the order of
  // their first record.
  std::map<std::string, std::vector<size_t>> byFoldedName;
  // Pointers into the map's values stay good while more names are added, because std::map does not
  // move its elements.
  std::vector<const std::vector<size_t>*> groups;
  for (size_t i = 0; i < players.size(); ++i) {
    std::vector<size_t>& group = byFoldedName[foldedCase(players[i].storedName)];
    if (group.empty()) groups.push_back(&group);
    group.push_back(i);
  }
  // Damaged money counts as none, as the door counts it.
  const auto counted = [](Money money) { return std::isfinite(money) ? money : Money{0}; };
  int freed = 0;
  for (const std::vector<size_t>* group : groups) {
    if (group->size() < 2) continue;
    // The first record is kept unless a later one has a small letter: with JOHN SMITH in record 2
    // and John Smith in record 5, record 5 stays and record 2 is freed.
    size_t kept = group->front();
    for (const size_t i : *group) {
      if (hasSmallLetter(players[i].storedName)) {
        kept = i;
        break;
      }
    }
    // Starts from a member's own money and not from 0, so that a group wholly in debt keeps its
    // best amount: -50 and -20 give -20. A damaged amount counts as 0 and would beat both.
    Money most = counted(players[group->front()].money);
    for (const size_t i : *group) most = std::max(most, counted(players[i].money));

    PlayerEntry keeper = players[kept];
    keeper.money = most;
    // The keeper gets the highest amount before the others are freed, so a write that fails in
    // between leaves a duplicate rather than losing the money.
    file.write(keeper);
    report << "Merged into " << named(keeper) << ": " << moneyShown(most) << '\n';
    for (const size_t i : *group) {
      if (i == kept) continue;
      file.free(players[i]);
      ++freed;
      report << "  freed " << named(players[i]) << " (" << moneyShown(players[i].money) << ")\n";
    }
  }
  file.sync();
  if (freed == 0) report << "No two names differ only in letter case: nothing to merge\n";
  return freed;
}

std::optional<Money> moneyOfArgument(std::string_view text) {
  Money money = 0;
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), money);
  // The whole text must be the number, so "12abc" is refused, as are a leading blank or plus sign,
  // which from_chars does not take. It does read "inf" and "nan", hence the test for a finite
  // value.
  if (failure != std::errc() || end != text.data() + text.size() || !std::isfinite(money)) {
    return std::nullopt;
  }
  return money;
}

}  // namespace bravano
