#pragma once
// The players of BRAVANO.USR as the sysop's tool lists and changes them.
//
// Every change is made under the file's lock, as the doors make theirs, and one whole record
// at a time; no record is moved. A freed record stays where it is, a name of NUL bytes that
// no door finds or lists, and is not used again. A door that plays meanwhile saves its game
// by its caller's name (PlayerFile::save), so a change under a game never lets that save
// land on another player.
//
// A NAME given to the tool is matched against the names as stored, padding ignored: the
// record whose name is exactly NAME, else the one record whose name differs from NAME only
// in letter case. A name held by several records (exactly, or only in other cases) is
// refused with their record numbers: players merge makes them one.

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/money.h"
#include "platform/file_system.h"
#include "records/player_file.h"

namespace bravano {

struct PlayerEntry {
  long recordNumber = 0;
  std::string storedName;  // as the file holds it, 40 bytes
  Money money = 0;
};

// The players in file order, freed records left out; with a filter (PC text), those whose
// names hold it in any letter case. The file must be there.
std::vector<PlayerEntry> listPlayers(FileSystem& files, std::string_view filter = {});

// The players as the door's high-score list takes them (PlayerFile::readAll), read under
// the file's lock from a file the tool may only read. The file must be there.
PlayerList readPlayerList(FileSystem& files);

// The record the door's log-in finds for this player's name (PC text): the first that holds
// it exactly; nothing when none does or there is no player file.
std::optional<PlayerEntry> loggedInRecord(FileSystem& files, std::string_view playerName);

// The list as the tool prints it: a table, or for scripts one player a line, the record
// number, the name and the money separated by tabs.
void printPlayers(const std::vector<PlayerEntry>& players, bool tabSeparated, std::ostream& out);

// Each change reports what it did to `report`, one line a record. Names are PC text.
void setPlayerMoney(FileSystem& files, std::string_view name, Money money, std::ostream& report);
void removePlayer(FileSystem& files, std::string_view name, std::ostream& report);
void renamePlayer(FileSystem& files, std::string_view oldName, std::string_view newName,
                  std::ostream& report);
// Names that differ only in letter case become one player with the most money of them, in
// the record of the name kept: the first of them in file order with a small letter (a
// BBS's name rather than a local game's upper-cased one), else the first. The others are
// freed. Returns how many records it freed.
int mergePlayers(FileSystem& files, std::ostream& report);

// An amount of money as the tool reads it: a finite number, 12.5 and -15 too; nothing for
// any other text.
std::optional<Money> moneyOfArgument(std::string_view text);

}  // namespace bravano
