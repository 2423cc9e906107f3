#pragma once
// The start of the game proper, once per run, after the colour question: the opening money,
// the statistics and the house's money, the card art, and the title screen.

#include <string>
#include <string_view>
#include <vector>

#include "game/game_state.h"
#include "term/door.h"

namespace bravano {

constexpr const char* kCardArtFileName = "BRAVANO.CRD";
constexpr const char* kAnsiTitleFileName = "BRAVANO.ANS";
constexpr const char* kPlainTitleFileName = "BRAVANO.ASC";

// Everything up to the title lines; the player lookup follows.
void startGame(Door& door, GameState& game);

// The statistics and the house's money from BRAVANO.STS, as a session starts from them.
void loadStartingStats(FileSystem& files, GameState& game, const LockWait& wait = {});

// The first 55 lines of BRAVANO.CRD: fewer, or a line too long for a picture, is error 62;
// a missing file 53.
std::vector<std::string> readCardArt(FileSystem& files);

// The title file of the session's mode, line by line, until a key stops it. A file too big
// for a title is error 62 before any of it is shown.
void showTitleFile(Door& door);
// The lines of a title file (BRAVANO.ANS or BRAVANO.ASC) as the title screen takes them.
std::vector<std::string> readTitleFile(FileSystem& files, const char* name);
// The program's name, its makers and the sysop's message.
void showTitleLines(Door& door);

// The text preceded by half the room left on an 80-column line. A text longer than the
// line is cut to it.
std::string centred(std::string_view text);

}  // namespace bravano
