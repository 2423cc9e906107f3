#pragma once
// The session-wide values about the caller and the line: the command line, the
// configuration, what the drop file said, the split name, and the session clock.

#include <chrono>
#include <string>

#include "bbs/door_config.h"

namespace bravano {

constexpr const char* kProductName = "BRAVANO";
constexpr const char* kProgramTitle = "Bravano! - Version 1.0";

// graphicsMode 2 is ANSI colour; any other value is plain text.
constexpr float kAnsiGraphics = 2;

struct DoorSession {
  // The command line, upper-cased, and the switches found in it.
  std::string commandLine;
  float nodeNumber = 0;
  bool pcboard14 = false;
  float lockedSpeed = 0;
  bool userSpeedGiven = false;
  float userSpeed = 0;

  DoorConfig config;

  // From the drop file (or the local-mode values).
  std::string callerFullName;
  std::string connectSpeed;
  float graphicsMode = 0;
  bool eightDataBits = true;
  bool localDisplayOn = true;

  // Set when the session opens.
  std::string callerFirstName;
  std::string callerLastName;
  std::string playerName;  // the key of the player file
  bool localMode = true;
  // False until the session is open: before that there is no caller for F8 to send back.
  bool sessionOpen = false;

  // The session clock. sessionEnd is in seconds since midnight, as shown and logged; the
  // time itself is measured from sessionStart on the steady clock, so that a session
  // that runs past midnight is still timed.
  float sessionEnd = 0;
  std::chrono::steady_clock::time_point sessionStart{};
  bool sessionTimerStarted = false;

  bool ansi() const { return graphicsMode == kAnsiGraphics; }
};

}  // namespace bravano
