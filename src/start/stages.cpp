// The stages of a run: door mode, opening the session, the game, and the closing banner.
#include "start/stages.h"

#include <string>

#include "bbs/config_file.h"
#include "bbs/drop_file.h"
#include "core/program_end.h"
#include "game/round_driver.h"
#include "screens/end_game.h"
#include "screens/instructions.h"
#include "screens/start_game.h"
#include "screens/welcome.h"
#include "start/advertisements.h"
#include "start/ask_colour.h"
#include "start/caller_name.h"
#include "start/session_line.h"

namespace bravano {

// The door-mode switches were taken with the command line; then the sysop's configuration
// and the BBS's drop file, which names the caller.
void enterDoorMode(Door& door) {
  readConfig(door.devices.files, door.session);
  readDropFile(door.devices.files, door.session);
}

// Opening the session: the caller's name, local or remote, the caller's line, the session
// clock and the sysop's status line.
namespace {

// Configuration line 4 says COM0: there is no modem, and the sysop is told so.
void announceLocalWorkstation(Door& door) {
  LocalScreen& screen = door.devices.screen;
  screen.clearAll();
  screen.write("\r\n");
  screen.write("Local Workstation Mode\r\n");
}

}  // namespace

void openDoorSession(Door& door) {
  DoorSession& session = door.session;
  Devices& devices = door.devices;

  // A name without a space cannot be split: error 5, before any port is opened.
  const CallerName name = splitCallerName(session.callerFullName, session.dropFileRead);
  session.callerFirstName = name.firstName;
  session.callerLastName = name.lastName;
  session.playerName = name.playerName;
  // The configuration and drop-file readers have closed their files already.

  applyCommandLineSpeed(session);

  // Looking at the carrier for the sysop's own log-on means opening the port, at the
  // session's speed and line settings; when a caller is there it stays open for the
  // session.
  const LocalDecision decision = decideLocalMode(session, [&] {
    devices.line = devices.openCallerLine(session);
    return devices.line->carrierPresent();
  });
  if (decision.noModemConfigured) announceLocalWorkstation(door);

  // A local session has no caller's line at all. The session counts as remote only once
  // its line is open: a line that cannot be opened is an error of its own (the trap shows
  // and logs it), not a caller who hung up.
  if (decision.localMode) {
    devices.line.reset();
  } else if (!devices.line) {
    devices.line = devices.openCallerLine(session);
  }
  session.localMode = decision.localMode;
  if (devices.sessionOpened) devices.sessionOpened();
  if (devices.confine) devices.confine(session);

  // A BBS that says how many minutes the caller has left keeps the door within them.
  session.config.maxMinutes = effectiveMaxMinutes(session);
  door.terminal.startSessionTimer();
  // From here on F8 has a caller to send back.
  session.sessionOpen = true;
  // The sysop is shown under the names of the configuration.
  const CallerName shown = shownCallerNames(name, session.config);
  session.callerFirstName = shown.firstName;
  session.callerLastName = shown.lastName;
  if (session.localDisplayOn || session.localMode) door.terminal.drawStatusLine();
}

namespace {

// The player file is open for the lookup alone and closed again before the instructions are
// offered; the end of the game opens it anew to save the money and list the high scores.
void lookUpPlayer(Door& door, GameState& game) {
  PlayerFile players(door.devices.files);
  findOrAddPlayer(door, game, players);
}

}  // namespace

void playDoorGame(Door& door) {
  GameState game;
  door.terminal.clearScreen();
  askColour(door);
  startGame(door, game);
  lookUpPlayer(door, game);
  // From the instructions offer to the last round, however the game ends. After a listing
  // the first round waits for a key; the abort key ends the game there.
  playRounds(door, game, offerInstructions(door));
  endGame(door, game);
}

void closeDoorSession(Door& door) {
  Terminal& terminal = door.terminal;
  terminal.startClosing();
  terminal.clearScreen();
  terminal.showLine(Colour::LightBlue, "Returning to " + door.session.config.bbsName);
  terminal.showLine(Colour::Yellow, "Closing the DOOR... Try out some of these boards:");
  terminal.showLine("");
  const AdvertisementLines advertisements = advertisementLines(door.devices.files);
  terminal.showLine(Colour::BrightWhite, advertisements[0]);
  terminal.showLine(advertisements[1]);
  terminal.showLine("");
  terminal.showLine(Colour::LightBlue, "Thanks for playing Bravano! The house will be waiting...");
  throw ProgramEnd{EndReason::Closed};
}

}  // namespace bravano
