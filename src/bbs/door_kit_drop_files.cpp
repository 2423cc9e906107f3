// The text drop files that door kits read besides DOOR.SYS: CHAIN.TXT of WWIV, DOORFILE.SR
// of Solar Realms-style doors, SFDOORS.DAT of Spitfire and TRIBBS.SYS of TriBBS. Each reader
// needs the lines up to the last one it takes a value from; a shorter file is error 62.
//
// These BBSes keep a user by one name, which may be a single word (a handle): such a name
// is the first name with an empty last name, and the player file keys the record by it.
//
// A minutes-left field that holds no number (empty, or a word) says nothing, and leaves
// configuration line 7 in charge; "0" is no minutes left.

#include <optional>

#include "bbs/drop_file_readers.h"
#include "core/number_text.h"
#include "core/upper_case.h"
#include "platform/clock.h"

namespace bravano::dropfile {
namespace {

// CHAIN.TXT: 31 lines; line 31 is the line format such as 8N1.
constexpr size_t kChainLines = 31;
constexpr size_t kChainHandle = 2, kChainRealName = 3, kChainAnsi = 14, kChainSecondsLeft = 16;
constexpr size_t kChainSpeed = 21, kChainLineFormat = 31;
constexpr double kChainNoAnsi = 0;

// DOORFILE.SR: 8 lines.
constexpr size_t kSrLines = 8;
constexpr size_t kSrName = 1, kSrAnsi = 2, kSrSpeed = 5, kSrPort = 6, kSrMinutesLeft = 7;
constexpr size_t kSrRealName = 8;
constexpr double kSrAnsiYes = 1;  // 0 no, -1 unknown: both plain, the colour question decides

// SFDOORS.DAT: 32 lines, of which the door needs the first 24.
constexpr size_t kSfLines = 24;
constexpr size_t kSfName = 2, kSfFirstName = 4, kSfSpeed = 5, kSfMinutesLeft = 7, kSfAnsi = 10;
constexpr size_t kSfNode = 24;

// TRIBBS.SYS: 18 lines, of which the door needs the first 13.
constexpr size_t kTriLines = 13;
constexpr size_t kTriName = 2, kTriAnsi = 6, kTriMinutesLeft = 7, kTriNode = 11, kTriSpeed = 13;

// The lowest speed of a caller on a line; below it (0, or a word such as KB) the caller is
// at the BBS's own keyboard, and DOORFILE.SR gives port 0 for the same.
constexpr double kLowestRemoteNumber = 1;

constexpr std::string_view kBlanks = " \t";

std::string_view trimmed(std::string_view text) {
  const size_t start = text.find_first_not_of(kBlanks);
  if (start == std::string_view::npos) return {};
  return text.substr(start, text.find_last_not_of(kBlanks) - start + 1);
}

// A yes/no or TRUE/FALSE field, compared upper-cased without surrounding blanks.
bool fieldIs(std::string_view text, std::string_view word) {
  return upperCase(trimmed(text)) == word;
}

// A name as the caller's name: control characters dropped (a name is shown to other callers
// in the high scores), surrounding blanks dropped.
std::string cleanName(std::string_view text) {
  return std::string(trimmed(withoutControlCharacters(text)));
}

// The one place these readers set the caller's name: the preferred field, else the other.
// A one-word name gets the space that makes it a first name with an empty last name; no
// name at all stays empty, which the name split stops with error 5.
void takeCallerName(DoorSession& session, std::string_view preferred, std::string_view other) {
  std::string name = cleanName(preferred);
  if (name.empty()) name = cleanName(other);
  session.callerFullName = oneWordAllowed(name);
}

// A caller on a line, or at the BBS's keyboard when the field's number is below 1. The
// serial port of configuration line 4 stays the one opened.
void takeConnection(DoorSession& session, const std::string& speed, std::string_view localField) {
  const bool local = textToNumber(localField) < kLowestRemoteNumber;
  session.callerChannel = local ? CallerChannelKind::Local : CallerChannelKind::Serial;
  session.connectSpeed = local ? kLocalSpeed : textToNumber(speed);
}

std::optional<float> minutesOf(std::optional<float> seconds) {
  if (!seconds) return std::nullopt;
  return *seconds / static_cast<float>(kSecondsPerMinute);
}

void setGraphics(DoorSession& session, bool ansi) {
  session.graphicsMode = ansi ? kAnsiGraphics : kPlainGraphics;
}

}  // namespace

void readChainTxt(FileSystem& files, DoorSession& session, const std::string& path) {
  const std::vector<std::string> lines = readLinesAtLeast(files, path, kChainLines);
  takeCallerName(session, line(lines, kChainRealName), line(lines, kChainHandle));
  // "KB" for a log-on at the keyboard, else the caller's speed.
  const std::string& speed = line(lines, kChainSpeed);
  takeConnection(session, speed, speed);
  setGraphics(session, textToNumber(line(lines, kChainAnsi)) != kChainNoAnsi);
  // The time the caller has left, in seconds.
  const std::optional<float> secondsLeft = singleInText(line(lines, kChainSecondsLeft));
  session.dropFileMinutesLeft = minutesOf(secondsLeft);
  // 8N1, or 7E1 for a 7-bit line with even parity.
  session.eightDataBits = textToNumber(line(lines, kChainLineFormat)) != kSevenDataBits;
  session.localDisplayOn = true;
}

void readDoorFileSr(FileSystem& files, DoorSession& session, const std::string& path) {
  const std::vector<std::string> lines = readLinesAtLeast(files, path, kSrLines);
  // Line 1 is the name or handle the caller uses, line 8 the real name (or line 1 again).
  takeCallerName(session, line(lines, kSrRealName), line(lines, kSrName));
  takeConnection(session, line(lines, kSrSpeed), line(lines, kSrPort));
  setGraphics(session, textToNumber(line(lines, kSrAnsi)) == kSrAnsiYes);
  // -1 (any negative number) when the BBS does not know: configuration line 7 alone rules.
  const std::optional<float> minutesLeft = singleInText(line(lines, kSrMinutesLeft));
  session.dropFileMinutesLeft = minutesLeft && *minutesLeft < 0 ? std::nullopt : minutesLeft;
  session.eightDataBits = true;
  session.localDisplayOn = true;
}

void readSfDoorsDat(FileSystem& files, DoorSession& session, const std::string& path) {
  const std::vector<std::string> lines = readLinesAtLeast(files, path, kSfLines);
  takeCallerName(session, line(lines, kSfName), line(lines, kSfFirstName));
  // The speed is 0 for a log-on at the keyboard.
  const std::string& speed = line(lines, kSfSpeed);
  takeConnection(session, speed, speed);
  session.dropFileMinutesLeft = singleInText(line(lines, kSfMinutesLeft));
  setGraphics(session, fieldIs(line(lines, kSfAnsi), "TRUE"));
  takeNode(session, line(lines, kSfNode));
  session.eightDataBits = true;
  session.localDisplayOn = true;
}

void readTriBbsSys(FileSystem& files, DoorSession& session, const std::string& path) {
  const std::vector<std::string> lines = readLinesAtLeast(files, path, kTriLines);
  takeCallerName(session, line(lines, kTriName), {});
  setGraphics(session, fieldIs(line(lines, kTriAnsi), "Y"));
  session.dropFileMinutesLeft = singleInText(line(lines, kTriMinutesLeft));
  takeNode(session, line(lines, kTriNode));
  // The speed is 0 for a log-on at the keyboard.
  const std::string& speed = line(lines, kTriSpeed);
  takeConnection(session, speed, speed);
  session.eightDataBits = true;
  session.localDisplayOn = true;
}

}  // namespace bravano::dropfile
