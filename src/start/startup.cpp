// Start-up: the command line, the help screen and the local-mode name prompt.
#include <cctype>
#include <string>
#include <vector>

#include "core/program_end.h"
#include "core/upper_case.h"
#include "pctext/control_bytes.h"
#include "start/command_line.h"
#include "start/stages.h"

namespace bravano {
namespace {

constexpr int kFirstPrintable = 32;
constexpr int kLastAsciiPrintable = 126;
constexpr int kFirstPcLetter = 128;  // the PC set's own letters and signs, é 130 among them

// The help screen and the name prompt are shown on the local screen only: no caller is
// on the line yet.
void writeLocal(Door& door, const std::string& text) {
  door.devices.screen.write(text);
}
void writeLocalLine(Door& door, const std::string& text) {
  writeLocal(door, text + "\r\n");
}

// One key at the local keyboard, not shown: any key, the extended ones (cursor and
// function keys) too. F8 and F9 never come here.
Key waitForOneKey(Door& door) {
  for (;;) {
    if (const auto key = door.terminal.takeLocalKey()) return *key;
    door.terminal.waitForLocalInput();
  }
}

// One character typed at the local keyboard; extended keys are passed over.
Key readLocalKey(Door& door) {
  for (;;) {
    const Key key = waitForOneKey(door);
    if (key.kind == Key::Kind::Char) return key;
  }
}

bool printable(unsigned char c) {
  return (c >= kFirstPrintable && c <= kLastAsciiPrintable) || c >= kFirstPcLetter;
}

// Ordinary line editing at the local keyboard: typed characters are shown, backspace
// removes the last one, Enter ends the line.
std::string readLocalLine(Door& door, const std::string& prompt) {
  writeLocal(door, prompt);
  std::string line;
  for (;;) {
    const Key key = readLocalKey(door);
    if (key.ch == kEnter) break;
    if (key.ch == kBackspace) {
      if (!line.empty()) {
        line.pop_back();
        writeLocal(door, "\b \b");
      }
    } else if (printable(key.ch)) {
      line += static_cast<char>(key.ch);
      writeLocal(door, std::string(1, static_cast<char>(key.ch)));
    }
  }
  writeLocal(door, "\r\n");
  return line;
}

void showHelpScreen(Door& door) {
  const std::string product = kProductName;
  const std::vector<std::string> pageOne = {
      kProgramTitle,
      std::string("Another fine Orlenby Product!"),
      "",
      std::string("This program will require your First and Last name to play in LOCAL mode."),
      std::string("The existence of a file ") + product +
          ".CFG is assumed, in the current directory.",
      std::string("This is a plain ASCII text file, with 8 lines as follows:"),
      std::string("   1. Sysop's First Name"),
      std::string("   2. Sysop's Last Name"),
      std::string("   3. The Drive:Path\\filename of the file holding information about the"),
      std::string("      caller. (e.g.: C:BBS\\DOORS\\CALLINFO.BBS)"),
      std::string("       [Systems supported by this program:"),
      std::string("       MESSAGES      -- RBBS system"),
      std::string("       CALLINFO.BBS  -- Wildcat!"),
      std::string("       DORINFOx.DEF  -- QBBS and others"),
      std::string("       PCBOARD.SYS   -- PCBoard 12 & 14]"),
      std::string("   4. COM1 or COM2 (No ':')"),
      std::string("   5. The BBS name running the door"),
      std::string("   6. # min. allowed before 'DISCONNECT' if no input is received from user."),
      std::string("   7. Max # minutes user's are allowed in door."),
      std::string("   8. Special prompt for sysop messages! <NEW!> (80 chrs max)."),
      ""};
  const std::vector<std::string> pageTwo = {
      std::string("If you are running PCBoard 14 then the parameter /P=14 must appear on"),
      std::string("the command line. (e.g.: ") + product +
          " /P=14)  If the modem is 'LOCKED' at some",
      std::string("speed (speed between BBS system and modem is constant, speed negotiated with"),
      std::string("user by modem -- as might be done with an HST 9600) then the parameter /C"),
      std::string("alone forces port to 19200, or you may specify the speed too. (e.g.: /C=19200)"),
      "",
      std::string(
          "If you are running a RBBS system with more than 1 Node, then place the # of the"),
      std::string("node first on the command line. (e.g.: ") + product +
          " 2 /C=19200)  Use /M to allow the",
      std::string("program to determine the baud rate of the user or you may specify the baud"),
      std::string("rate. (e.g.: /M=1200)  Use /M if setting this program up as a Door."),
      "",
      std::string("Copy all data files that came with this program along with this program to its"),
      std::string("own directory.  When writing the Batch file for this door make sure to make"),
      std::string("the ") + product +
          " directory the current one, or it may not find the data files.",
      "",
      std::string("Just typing ") + product + " or " + product +
          " LOCAL will put you in LOCAL mode.  Using the",
      std::string("command ") + product + " ? will give you these instructions.",
      ""};
  for (const auto& line : pageOne) writeLocalLine(door, line);
  writeLocal(door, "Press any key to continue");
  waitForOneKey(door);
  door.devices.screen.clearAll();
  for (const auto& line : pageTwo) writeLocalLine(door, line);
  writeLocal(door, "Would you like to enter the game in LOCAL mode? (Y/n): ");
  const Key answer = waitForOneKey(door);
  if (answer.kind == Key::Kind::Char && std::toupper(answer.ch) == 'N') {
    writeLocalLine(door, "");
    writeLocalLine(door, "Thanks for trying out this program and I hope you enjoy it!");
    throw ProgramEnd{EndReason::HelpDeclined};
  }
}

void enterLocalMode(Door& door) {
  std::string name;
  do {
    writeLocalLine(door, "");
    name = upperCase(readLocalLine(door, "Enter First and Last name: "));
    if (name.empty()) name = "SYSOP LOCAL";
  } while (name.find(' ') == std::string::npos);

  DoorSession& session = door.session;
  session.config = DoorConfig{};  // COM0, DOS, 3 idle minutes, 999 minutes, SYSOP LOCAL
  session.callerFullName = name;
  session.connectSpeed = 0;
  session.graphicsMode = 0;
  session.eightDataBits = true;
  session.localDisplayOn = true;
}

}  // namespace

void startUp(Door& door, const std::string& commandLine) {
  door.random.reseed(static_cast<std::uint32_t>(door.terminal.timeOfDay()));
  door.devices.screen.clearAll();
  switch (parseCommandLine(commandLine, door.session)) {
    case StartMode::Help:
      showHelpScreen(door);
      door.session.commandLine.clear();
      enterLocalMode(door);
      break;
    case StartMode::Local:
      enterLocalMode(door);
      break;
    case StartMode::Door:
      enterDoorMode(door);
      break;
  }
}

}  // namespace bravano
