#include "start/command_line.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "core/number_text.h"
#include "core/upper_case.h"

namespace bravano {
namespace {

constexpr float kLockedSpeedDefault = 19200;
// A speed after /C= or /M= is read from at most this many characters.
constexpr size_t kSpeedTextLength = 5;

bool contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// The text that follows the first occurrence of a switch, at most length characters;
// nothing when the switch does not occur.
std::optional<std::string> textAfter(const std::string& line, const std::string& prefix,
                                     size_t length = std::string::npos) {
  const size_t at = line.find(prefix);
  if (at == std::string::npos) return std::nullopt;
  return line.substr(at + prefix.size(), length);
}

constexpr const char* kDropFileSwitch = "/D=";
constexpr const char* kBlanks = " \t";

// Takes /D=<path> out of the text: the path as typed, up to the next blank. Nothing when
// the switch is not there or names no path.
std::optional<std::string> takeDropFileSwitch(std::string& text) {
  const size_t at = upperCase(text).find(kDropFileSwitch);
  if (at == std::string::npos) return std::nullopt;
  const size_t start = at + std::string_view(kDropFileSwitch).size();
  const size_t end = std::min(text.find_first_of(kBlanks, start), text.size());
  std::string path = text.substr(start, end - start);
  // The blanks after it go with it; at the end of the line, the blanks before it.
  text.erase(at, std::min(text.find_first_not_of(kBlanks, end), text.size()) - at);
  if (at == text.size()) text.erase(text.find_last_not_of(kBlanks) + 1);  // npos + 1 is 0
  if (path.empty()) return std::nullopt;
  return path;
}

}  // namespace

void readDoorSwitches(DoorSession& session) {
  const std::string& line = session.commandLine;
  session.pcboard14 = contains(line, "/P=14");

  // /M alone leaves the speed to the drop file, as does /M= at the very end of the line.
  session.userSpeedGiven = false;
  if (contains(line, "/M")) {
    const auto speed = textAfter(line, "/M=", kSpeedTextLength);
    if (speed && !speed->empty()) {
      session.userSpeedGiven = true;
      session.userSpeed = textToSingle(*speed);
    }
  }

  // /C= with text that is no number gives 0, which is no locked speed after all.
  session.lockedSpeed = 0;
  if (contains(line, "/C")) {
    session.lockedSpeed = kLockedSpeedDefault;
    const auto speed = textAfter(line, "/C=", kSpeedTextLength);
    if (speed && !speed->empty()) session.lockedSpeed = textToSingle(*speed);
  }

  // The later switches; none of them holds /C, /M, /P=14 or LOCAL, so the search for
  // those is unaffected.
  if (const auto handle = textAfter(line, "/H="); handle && !handle->empty()) {
    const double value = textToNumber(*handle);
    session.socketHandleSwitch = value < 0         ? -1
                                 : value > INT_MAX ? INT_MAX
                                                   : static_cast<int>(value);
  }
  session.useStdio = contains(line, "/STDIO");
  session.utf8Caller = contains(line, "/UTF8");
  session.rawTelnet = contains(line, "/RAW");
}

StartMode parseCommandLine(std::string text, DoorSession& session) {
  // The drop file's path keeps its case, and is no part of the line that the other
  // switches are searched in: a path holding LOCAL, /C or /RAW must not count as them.
  const std::optional<std::string> dropFile = takeDropFileSwitch(text);
  session.commandLine = upperCase(text);
  const std::string& line = session.commandLine;

  const float node = textToSingle(line);
  if (node > 0) session.nodeNumber = node;
  // It holds none of the other switches, nor LOCAL.
  session.noSandbox = contains(line, "/NOSANDBOX");

  // A drop file on the command line is door mode, however little else the line holds.
  if ((line.empty() && !dropFile) || contains(line, "LOCAL")) return StartMode::Local;
  if (line == "?" && !dropFile) return StartMode::Help;
  readDoorSwitches(session);
  session.dropFileSwitch = dropFile;
  return StartMode::Door;
}

}  // namespace bravano
