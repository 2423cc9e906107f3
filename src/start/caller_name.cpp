#include "start/caller_name.h"

#include "core/door_config.h"
#include "core/door_session.h"
#include "platform/run_time_error.h"

namespace bravano {
namespace {

bool startsWord(unsigned char c) {
  return c < 'A' || (c >= '[' && c <= '_') || c > '{';
}

}  // namespace

CallerName splitCallerName(const std::string& fullName, const std::string& source) {
  const size_t space = fullName.find(' ');
  if (space == std::string::npos) {
    throw RunTimeError(ErrorNumber::IllegalFunctionCall, source, "the caller's name has no space");
  }
  // The two spaces added at the end always end the search.
  const std::string padded = fullName + "  ";
  const size_t end = padded.find("  ", space + 1);
  CallerName name;
  name.firstName = fullName.substr(0, space);
  name.lastName = padded.substr(space + 1, end - space - 1);
  name.playerName = name.firstName + " " + name.lastName;
  return name;
}

CallerName shownCallerNames(const CallerName& split, const DoorConfig& config) {
  CallerName shown = split;
  // playerName, the key of the player file, stays as split.
  if (shown.firstName == kSysopFirstName) {
    shown.firstName = config.sysopFirstName;
    shown.lastName = config.sysopLastName;
  }
  shown.firstName = properCase(shown.firstName);
  shown.lastName = properCase(shown.lastName);
  return shown;
}

std::string properCase(std::string text) {
  bool wordStart = true;
  for (char& c : text) {
    if (wordStart && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!wordStart && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    wordStart = startsWord(static_cast<unsigned char>(c));
  }
  return text;
}

}  // namespace bravano
