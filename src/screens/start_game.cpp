#include "screens/start_game.h"

#include <cstdint>

#include "records/file_lock.h"
#include "records/stats_file.h"
#include "term/caller_lock_wait.h"

namespace bravano {
namespace {

constexpr int kLineWidth = 80;
constexpr int kTitleBarWidth = 79;
constexpr int kTitleBarIndent = 30;
// moveCursor keeps the cursor inside the text window: this is its last row.
constexpr int kBelowTheTitle = 24;

// A card picture is 7 rows of 15 columns. Even with a colour sequence of today's terminals
// (24-bit colour, some 40 bytes) before every character and a cursor move at every row it is
// under 5,000 bytes; a line longer than this is no picture.
constexpr size_t kCardArtLineLimit = 16384;
// A title is a screen of ANSI art, or a few screens that scroll by: some kilobytes each, even
// with a colour sequence before every character, and one line may hold a whole screen drawn
// by cursor moves. A file past this is no title the caller could wait for at a modem's speed.
constexpr size_t kTitleFileLimit = 1048576;

}  // namespace

void startGame(Door& door, GameState& game) {
  Terminal& terminal = door.terminal;
  door.random.reseed(static_cast<std::uint32_t>(terminal.timeOfDay()));
  // The face and suit names, the pattern tables of the hand evaluation and the card values
  // are built into the program.
  game.playerMoney = kNewPlayerMoney;
  game.pot = 0;
  terminal.chooseColours(Colour::White, Colour::Black);
  loadStartingStats(door.devices.files, game, callerLockWait(terminal));
  game.cardArt = readCardArt(door.devices.files);
  showTitleFile(door);
  showTitleLines(door);
}

void loadStartingStats(FileSystem& files, GameState& game, const LockWait& wait) {
  game.stats = loadStats(files, wait);
  game.handsCounted = game.stats.handsTotal;
  game.stats.houseMoney = startingHouseMoney(game.stats.houseMoney);
  game.statsAtStart = game.stats;
}

std::vector<std::string> readCardArt(FileSystem& files) {
  return files.readLines(kCardArtFileName, kCardArtLines, {.longestLine = kCardArtLineLimit});
}

std::vector<std::string> readTitleFile(FileSystem& files, const char* name) {
  return files.readAllLines(name, {.longestLine = kTitleFileLimit, .mostBytes = kTitleFileLimit});
}

void showTitleFile(Door& door) {
  Terminal& terminal = door.terminal;
  const bool ansi = door.session.ansi();
  terminal.clearScreen();
  const std::vector<std::string> lines =
      readTitleFile(door.devices.files, ansi ? kAnsiTitleFileName : kPlainTitleFileName);
  for (const std::string& line : lines) {
    // A key stops the title. The caller's stays waiting and answers the next question;
    // the sysop's is used up here.
    if (terminal.callerCharWaiting()) return;
    if (terminal.takeLocalKey()) return;
    // Shown as stored, on the local screen whatever the display switch says.
    if (ansi) {
      terminal.writeConsole(line, true);
    } else {
      door.devices.screen.write(line + "\r\n");
    }
    // CR LF, not the line's usual CR alone, which would write every line over the last.
    terminal.writeSerial(line + "\r\n");
  }
  if (ansi) terminal.moveCursor(kBelowTheTitle, 1);
  terminal.pressAnyKey();
}

void showTitleLines(Door& door) {
  Terminal& terminal = door.terminal;
  terminal.clearScreen();
  std::string titleBar = std::string(kTitleBarIndent, ' ') + "Bravano!";
  titleBar.resize(kTitleBarWidth, ' ');
  terminal.showLine(Colour::Black, Colour::White, titleBar);
  terminal.showLine(Colour::BrightWhite, Colour::Black,
                    "                                 Version 1.0");
  terminal.showLine(Colour::BrightWhite, Colour::Black, "");
  terminal.showLine(Colour::LightRed, Colour::Black,
                    "                          Written by Quennet!");
  terminal.showLine(Colour::LightRed, Colour::Black,
                    "                         Distributed by Orlenby Inc.");
  terminal.showLine(Colour::LightRed, Colour::Black, "");
  terminal.showLine(Colour::LightBlue, Colour::Black, centred(door.session.config.sysopMessage));
  terminal.showLine(Colour::LightBlue, Colour::Black, "");
}

std::string centred(std::string_view text) {
  text = text.substr(0, kLineWidth);
  return std::string((kLineWidth - text.size()) / 2, ' ') + std::string(text);
}

}  // namespace bravano
