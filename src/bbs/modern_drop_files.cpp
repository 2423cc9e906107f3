// DOOR.SYS and DOOR32.SYS, the drop files of later BBSes. Besides the five caller values
// they say how the caller is connected and how many minutes the BBS still allows; a
// minutes field that holds no number (empty, or a word) says nothing, and leaves
// configuration line 7 in charge, where "0" is no minutes left.

#include <climits>

#include "bbs/drop_file_readers.h"
#include "core/number_text.h"
#include "core/upper_case.h"

namespace bravano::dropfile {
namespace {

// DOOR.SYS: 52 lines, or 31 in the older layout, which stops before the sysop's name.
constexpr size_t kDoorSysLines = 31;
constexpr size_t kDoorSysPort = 1, kDoorSysSpeed = 2, kDoorSysDataBits = 3, kDoorSysNode = 4;
constexpr size_t kDoorSysName = 10, kDoorSysMinutesLeft = 19, kDoorSysGraphics = 20;

// DOOR32.SYS: 11 lines.
constexpr size_t kDoor32Lines = 11;
constexpr size_t kDoor32CommType = 1, kDoor32Handle = 2, kDoor32Speed = 3;
constexpr size_t kDoor32RealName = 6, kDoor32Alias = 7, kDoor32MinutesLeft = 9;
constexpr size_t kDoor32Emulation = 10, kDoor32Node = 11;
constexpr double kCommLocal = 0, kCommTelnet = 2;
constexpr double kEmulationAnsi = 1;  // and above: Avatar, RIP, the most the terminal has

std::string withoutTrailing(std::string text, std::string_view characters) {
  const size_t end = text.find_last_not_of(characters);
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

// A handle as a file descriptor: any negative number means none.
int handleOf(const std::string& text) {
  const double value = textToNumber(text);
  if (value < 0) return -1;
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

}  // namespace

void readDoorSys(FileSystem& files, DoorSession& session, const std::string& path) {
  const std::vector<std::string> lines = readLinesAtLeast(files, path, kDoorSysLines);

  // "COM0:" (with or without the colon) is a log-on at the BBS's own keyboard. For any other
  // port the serial port of configuration line 4 stays the one opened.
  const std::string port = withoutTrailing(upperCase(line(lines, kDoorSysPort)), ": ");
  const bool local = port == kNoModemPort || port.empty();
  session.callerChannel = local ? CallerChannelKind::Local : CallerChannelKind::Serial;
  session.connectSpeed = local ? kLocalSpeed : textToNumber(line(lines, kDoorSysSpeed));

  session.eightDataBits = textToNumber(line(lines, kDoorSysDataBits)) != kSevenDataBits;
  takeNode(session, line(lines, kDoorSysNode));
  session.callerFullName = oneWordAllowed(withoutControlCharacters(line(lines, kDoorSysName)));
  session.dropFileMinutesLeft = singleInText(line(lines, kDoorSysMinutesLeft));

  // GR colour, NG plain, 7E a 7-bit line with even parity (plain as well).
  const std::string graphics = withoutTrailing(upperCase(line(lines, kDoorSysGraphics)), " ");
  session.graphicsMode = graphics == "GR" ? kAnsiGraphics : kPlainGraphics;
  if (graphics == "7E") session.eightDataBits = false;

  session.localDisplayOn = true;
}

void readDoor32Sys(FileSystem& files, DoorSession& session, const std::string& path) {
  const std::vector<std::string> lines = readLinesAtLeast(files, path, kDoor32Lines);

  const double commType = textToNumber(line(lines, kDoor32CommType));
  const int handle = handleOf(line(lines, kDoor32Handle));
  session.connectSpeed =
      commType == kCommLocal ? kLocalSpeed : textToNumber(line(lines, kDoor32Speed));
  if (commType == kCommLocal) {
    session.callerChannel = CallerChannelKind::Local;
  } else if (commType == kCommTelnet) {
    // A telnet BBS that runs the door behind a pipe or pseudo-terminal gives no handle.
    session.callerChannel = handle < 0 ? CallerChannelKind::StandardIo : CallerChannelKind::Socket;
    session.socketHandle = handle;
  } else {
    // The serial handle belongs to the BBS's process; the door opens the configured port.
    session.callerChannel = CallerChannelKind::Serial;
  }

  // The alias stands in for a real name the BBS leaves empty.
  const std::string realName = withoutControlCharacters(line(lines, kDoor32RealName));
  session.callerFullName = oneWordAllowed(
      isBlank(realName) ? withoutControlCharacters(line(lines, kDoor32Alias)) : realName);
  session.dropFileMinutesLeft = singleInText(line(lines, kDoor32MinutesLeft));
  session.graphicsMode = textToNumber(line(lines, kDoor32Emulation)) >= kEmulationAnsi
                             ? kAnsiGraphics
                             : kPlainGraphics;
  takeNode(session, line(lines, kDoor32Node));
  session.eightDataBits = true;
  session.localDisplayOn = true;
}

}  // namespace bravano::dropfile
