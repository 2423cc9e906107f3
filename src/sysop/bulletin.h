#pragma once
// The high-score list for a BBS's bulletin or a board's web page: the list the door shows
// at the end of a game, in its order and its lines, with the player to beat above it.
//
//   ANSI   the game's colours (the player to beat blinking bright white under a yellow
//          heading, the places light blue) and the PC character set, CR LF line ends
//   ASCII  the same lines with no control byte but CR LF: a PC letter becomes its plain
//          letter, any other PC character "?", one character for one so the columns stay
//   HTML   a page in UTF-8 with a table of the places, every name escaped

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "records/player_file.h"

namespace bravano {

// How many places a bulletin holds when no --top is given: all.
constexpr size_t kAllPlaces = static_cast<size_t>(-1);

std::string ansiBulletin(const PlayerList& players, size_t places = kAllPlaces);
std::string asciiBulletin(const PlayerList& players, size_t places = kAllPlaces);
std::string htmlBulletin(const PlayerList& players, size_t places = kAllPlaces);

// PC text as plain ASCII, one character for one: "J\x94rg" is "Jorg".
std::string plainAscii(std::string_view pcText);

struct BulletinRequest {
  std::optional<std::string> ansiFile{};
  std::optional<std::string> asciiFile{};
  std::optional<std::string> htmlFile{};
  size_t places = kAllPlaces;
};

// Reads the players under the file's lock, as the door's list does, and writes each file
// asked for whole (the ASCII list to `out` when no file is asked for); reports each file
// to `report`.
void writeBulletins(FileSystem& files, const BulletinRequest& request, std::ostream& out,
                    std::ostream& report);

}  // namespace bravano
