#pragma once
// The session-wide values about the caller and the line: the command line, the
// configuration, what the drop file said, the split name, and the session clock.

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "core/door_config.h"

namespace bravano {

constexpr const char* kProductName = "BRAVANO";
constexpr const char* kProgramTitle = "Bravano! - Version 1.0";

// The first name under which a BBS's sysop calls, as the door compares it.
constexpr const char* kSysopFirstName = "SYSOP";

// graphicsMode 2 is ANSI colour; any other value is plain text.
constexpr float kAnsiGraphics = 2;
constexpr float kPlainGraphics = 0;

// How the caller reaches the door.
enum class CallerChannelKind {
  Serial,      // the configured serial port, or a local session when the set-up finds no caller
  Socket,      // a telnet connection on socketHandle, inherited from the BBS
  StandardIo,  // the caller is on standard input and output
  Local,       // the caller sits at the BBS's own keyboard
};

struct DoorSession {
  // The command line, upper-cased, and the switches found in it.
  std::string commandLine;
  float nodeNumber = 0;
  bool pcboard14 = false;
  float lockedSpeed = 0;
  bool userSpeedGiven = false;
  float userSpeed = 0;
  // Switches for BBSes that hand over a telnet connection (door mode only).
  std::optional<int> socketHandleSwitch;  // /H=<handle>
  bool useStdio = false;                  // /STDIO
  bool utf8Caller = false;  // /UTF8: the caller's terminal wants UTF-8, not the PC set
  bool rawTelnet = false;   // /RAW: no telnet negotiation on the socket
  // /NOSANDBOX (any mode): the door does not confine itself to its files.
  bool noSandbox = false;
  // /D=<path>: the drop file, as typed; it takes precedence over configuration line 3.
  std::optional<std::string> dropFileSwitch;

  DoorConfig config;

  // From the drop file (or the local-mode values).
  // The drop file as configured or given by /D= (nothing in local mode), which errors in
  // what it said name.
  std::string dropFileRead;
  std::string callerFullName;
  // The caller's speed in bits per second, as the drop file's speed field reads as a number
  // (0 for a local log-on, or a word such as LOCAL), or as the command line replaces it.
  double connectSpeed = 0;
  float graphicsMode = 0;
  bool eightDataBits = true;
  bool localDisplayOn = true;
  // The channel the drop file names; the /H= and /STDIO switches take precedence over it.
  CallerChannelKind callerChannel = CallerChannelKind::Serial;
  int socketHandle = -1;
  // The minutes the BBS still allows the caller, from the drop files that give them.
  std::optional<float> dropFileMinutesLeft;

  // Set when the session opens.
  std::string callerFirstName;
  std::string callerLastName;
  std::string playerName;  // the key of the player file
  bool localMode = true;
  // False until the session is open: before that there is no caller for F8 to send back.
  bool sessionOpen = false;

  // The session clock, measured from sessionStart on the steady clock, so that a session
  // that runs past midnight is still timed.
  std::chrono::steady_clock::time_point sessionStart{};
  bool sessionTimerStarted = false;

  bool ansi() const { return graphicsMode == kAnsiGraphics; }
};

// The minutes the caller may stay in the door: configuration line 7, but never more than the
// minutes the BBS says the caller has left.
inline float effectiveMaxMinutes(const DoorSession& session) {
  if (!session.dropFileMinutesLeft) return session.config.maxMinutes;
  return std::min(session.config.maxMinutes, *session.dropFileMinutesLeft);
}

}  // namespace bravano
