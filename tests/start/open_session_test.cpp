#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/run_time_error.h"
#include "start/run_door.h"
#include "start/stages.h"
#include "support/fake_door.h"
#include "term/error_trap.h"

namespace bravano {
namespace {

constexpr int kStatusRow = 24;
constexpr int kModeColumn = 65;

struct OpenCase {
  const char* label;
  std::string fullName;
  const char* comPort;
  double connectSpeed;
  float lockedSpeed = 0;        // /C
  bool userSpeedGiven = false;  // /M=
  float userSpeed = 0;
  bool eightDataBits = true;
  bool localDisplayOn = true;
  bool carrier = true;
  // What the session makes of it.
  bool local;
  int lineOpenings;
  std::optional<double> openedAtSpeed;  // the connect speed the line was opened with
  const char* statusName;               // row 24 up to the title, nothing when not drawn
  const char* playerName;
  bool workstationShown = false;
};

const OpenCase kOpenCases[] = {
    {.label = "caller on a modem",
     .fullName = "JOHN SMITH" + std::string(17, ' '),
     .comPort = "COM1",
     .connectSpeed = 2400,
     .local = false,
     .lineOpenings = 1,
     .openedAtSpeed = 2400,
     .statusName = " John Smith",
     .playerName = "JOHN SMITH"},
    // DOOR.SYS and DOOR32.SYS give a one-word name a blank after it.
    {.label = "one-word name",
     .fullName = "Cher ",
     .comPort = "COM1",
     .connectSpeed = 2400,
     .local = false,
     .lineOpenings = 1,
     .openedAtSpeed = 2400,
     .statusName = " Cher",
     .playerName = "Cher "},
    {.label = "COM0 with a named caller",
     .fullName = "MARY ANN SMITH",
     .comPort = "COM0",
     .connectSpeed = 2400,
     .local = true,
     .lineOpenings = 0,
     .openedAtSpeed = std::nullopt,
     .statusName = " Mary Ann Smith",
     .playerName = "MARY ANN SMITH",
     .workstationShown = true},
    {.label = "sysop without carrier",
     .fullName = "SYSOP   ",
     .comPort = "COM2",
     .connectSpeed = 2400,
     .carrier = false,
     .local = true,
     .lineOpenings = 1,  // opened to look at the carrier, then closed
     .openedAtSpeed = 2400,
     .statusName = " Jane Doe",
     .playerName = "SYSOP "},
    {.label = "sysop with a carrier is a remote caller",
     .fullName = "SYSOP   ",
     .comPort = "/dev/ttyUSB0",
     .connectSpeed = 9600,
     .local = false,
     .lineOpenings = 1,  // the line looked at is the session's line
     .openedAtSpeed = 9600,
     .statusName = " Jane Doe",
     .playerName = "SYSOP "},
    {.label = "/C with a local log-on",
     .fullName = "JOHN SMITH",
     .comPort = "COM1",
     .connectSpeed = 0,
     .lockedSpeed = 19200,
     .local = true,
     .lineOpenings = 0,
     .openedAtSpeed = std::nullopt,
     .statusName = " John Smith",
     .playerName = "JOHN SMITH"},
    {.label = "/C",
     .fullName = "JOHN SMITH",
     .comPort = "COM1",
     .connectSpeed = 2400,
     .lockedSpeed = 19200,
     .local = false,
     .lineOpenings = 1,
     .openedAtSpeed = 19200,
     .statusName = " John Smith",
     .playerName = "JOHN SMITH"},
    {.label = "/M=0",
     .fullName = "JOHN SMITH",
     .comPort = "COM1",
     .connectSpeed = 2400,
     .userSpeedGiven = true,
     .userSpeed = 0,
     .local = true,
     .lineOpenings = 0,
     .openedAtSpeed = std::nullopt,
     .statusName = " John Smith",
     .playerName = "JOHN SMITH"},
    {.label = "/C=9600 /M=1200",
     .fullName = "JOHN SMITH",
     .comPort = "COM2",
     .connectSpeed = 14400,
     .lockedSpeed = 9600,
     .userSpeedGiven = true,
     .userSpeed = 1200,
     .local = false,
     .lineOpenings = 1,
     .openedAtSpeed = 1200,
     .statusName = " John Smith",
     .playerName = "JOHN SMITH"},
    {.label = "speed that is a word",
     .fullName = "JOHN SMITH",
     .comPort = "COM1",
     .connectSpeed = 0,
     .local = true,
     .lineOpenings = 0,
     .openedAtSpeed = std::nullopt,
     .statusName = " John Smith",
     .playerName = "JOHN SMITH"},
    {.label = "7-bit line",
     .fullName = "PAT O'BRIEN-SMITH",
     .comPort = "COM1",
     .connectSpeed = 2400,
     .eightDataBits = false,
     .local = false,
     .lineOpenings = 1,
     .openedAtSpeed = 2400,
     .statusName = " Pat O'Brien-Smith",
     .playerName = "PAT O'BRIEN-SMITH"},
    {.label = "local display off",
     .fullName = "JOHN SMITH",
     .comPort = "COM1",
     .connectSpeed = 2400,
     .localDisplayOn = false,
     .local = false,
     .lineOpenings = 1,
     .openedAtSpeed = 2400,
     .statusName = nullptr,
     .playerName = "JOHN SMITH"},
    {.label = "local display off in a local session",
     .fullName = "JOHN SMITH",
     .comPort = "COM0",
     .connectSpeed = 2400,
     .localDisplayOn = false,
     .local = true,
     .lineOpenings = 0,
     .openedAtSpeed = std::nullopt,
     .statusName = " John Smith",
     .playerName = "JOHN SMITH",
     .workstationShown = true},
};

TEST(OpenDoorSession, NameLineAndLocalDecision) {
  for (const OpenCase& c : kOpenCases) {
    SCOPED_TRACE(c.label);
    FakeDoor f;
    DoorSession& session = f.door.session;
    session.config.sysopFirstName = "JANE";
    session.config.sysopLastName = "DOE";
    session.config.comPort = c.comPort;
    session.config.maxMinutes = 60;
    session.callerFullName = c.fullName;
    session.connectSpeed = c.connectSpeed;
    session.lockedSpeed = c.lockedSpeed;
    session.userSpeedGiven = c.userSpeedGiven;
    session.userSpeed = c.userSpeed;
    session.eightDataBits = c.eightDataBits;
    session.localDisplayOn = c.localDisplayOn;
    if (!c.carrier) f.caller().hangUp();

    openDoorSession(f.door);

    EXPECT_EQ(session.localMode, c.local);
    // A local session has no caller's line; a remote one keeps the line it opened.
    EXPECT_EQ(f.devices.line != nullptr, !c.local);
    ASSERT_EQ(static_cast<int>(f.lineOpenings.size()), c.lineOpenings);
    if (c.openedAtSpeed) {
      EXPECT_EQ(f.lineOpenings[0].connectSpeed, *c.openedAtSpeed);
      EXPECT_EQ(f.lineOpenings[0].eightDataBits, c.eightDataBits);
      EXPECT_EQ(f.lineOpenings[0].config.comPort, c.comPort);
    }
    EXPECT_EQ(session.playerName, c.playerName);
    EXPECT_TRUE(session.sessionOpen);
    EXPECT_EQ(f.door.terminal.minutesLeft(), 60);  // the session clock has started

    const std::string status = f.screen.rowText(kStatusRow);
    if (c.statusName == nullptr) {
      EXPECT_EQ(status, "");
    } else {
      const std::string name = c.statusName;
      EXPECT_EQ(status.substr(0, name.size() + 1), name + " ");
      EXPECT_EQ(status.substr(kModeColumn - 1, 8), c.local ? "(Local) " : "(Remote)");
    }
    EXPECT_EQ(f.screen.rowText(2) == "Local Workstation Mode", c.workstationShown);
    // Nothing is sent to the caller while the session opens, on any line it opened.
    EXPECT_EQ(f.caller().received, "");
  }
}

TEST(OpenDoorSession, MinutesLeftAtTheBbsLimitTheSession) {
  for (const float minutesLeft : {20.0f, 90.0f}) {
    FakeDoor f;
    DoorSession& session = f.door.session;
    session.callerFullName = "JOHN SMITH";
    session.config.maxMinutes = 60;
    session.dropFileMinutesLeft = minutesLeft;
    openDoorSession(f.door);
    EXPECT_EQ(session.config.maxMinutes, std::min(60.0f, minutesLeft));
    EXPECT_EQ(f.door.terminal.minutesLeft(), std::min(60.0f, minutesLeft));
  }
}

// PCBOARD.SYS whose name field holds zero bytes: the name has no space to split at.
TEST(OpenDoorSession, NameWithoutSpaceIsErrorFiveBeforeTheLineOpens) {
  FakeDoor f;
  f.files.files["BRAVANO.CFG"] =
      "JANE\r\nDOE\r\nPCBOARD.SYS\r\nCOM1\r\nTEST BBS\r\n3\r\n60\r\nHello\r\n";
  std::string record(128, '\0');
  record.replace(0, 2, "-1");
  record.replace(10, 4, "2400");
  f.files.files["PCBOARD.SYS"] = record;

  EXPECT_EQ(runDoor(f.devices, f.random, "1"), EndReason::ErrorTrap);
  EXPECT_TRUE(f.lineOpenings.empty());
  EXPECT_EQ(f.files.files[kErrorLogName],
            "Error>  5  File> Bravano! - Version 1.0  Date> 12-21-1990/10:00:00\r\n");
  // The sysop reads which file named no one.
  EXPECT_EQ(f.screen.rowText(2), "PCBOARD.SYS: the caller's name has no space");
}

// The caller's line that cannot be opened (a device that is missing or no serial line, a
// port name that is none, a handle that is not open) is a run-time error with its own
// number and log line, not a caller who hung up.
TEST(OpenDoorSession, ALineThatCannotBeOpenedGoesToTheErrorTrap) {
  for (const int number : {ErrorNumber::DeviceUnavailable, ErrorNumber::PermissionDenied,
                           ErrorNumber::BadFileName, ErrorNumber::BadFileNameOrNumber}) {
    SCOPED_TRACE(number);
    FakeDoor f;
    int sessionsOpened = 0;
    f.devices.sessionOpened = [&] { ++sessionsOpened; };
    f.devices.openCallerLine = [&](const DoorSession&) -> std::unique_ptr<CallerLine> {
      throw RunTimeError(number, "cannot open the line");
    };
    DoorSession& session = f.door.session;
    session.config.comPort = "COM1";
    session.callerFullName = "JOHN SMITH";
    session.connectSpeed = 2400;

    EXPECT_EQ(f.run([&] { openDoorSession(f.door); }), EndReason::ErrorTrap);
    const std::string line = "Error>  " + std::to_string(number) +
                             "  File> Bravano! - Version 1.0  Date> 12-21-1990/10:00:00";
    EXPECT_EQ(f.files.files[kErrorLogName], line + "\r\n");
    EXPECT_EQ(f.screen.rowText(1), line);
    EXPECT_EQ(f.screenText().find("CARRIER DROPPED"), std::string::npos) << f.screenText();
    EXPECT_TRUE(session.localMode);  // never a remote session
    EXPECT_FALSE(session.sessionOpen);
    EXPECT_EQ(sessionsOpened, 0);
  }
}

// The console waits for this before it takes the terminal, which may be the caller's.
TEST(OpenDoorSession, TellsTheDevicesOnceTheCallerIsKnown) {
  for (const bool remote : {false, true}) {
    FakeDoor f;
    int sessionsOpened = 0;
    bool lineOpenWhenTold = false;
    f.devices.sessionOpened = [&] {
      ++sessionsOpened;
      lineOpenWhenTold = f.devices.line != nullptr;
    };
    if (remote) {
      f.openRemote();
    } else {
      f.openLocal();
    }
    EXPECT_EQ(sessionsOpened, 1);
    EXPECT_EQ(lineOpenWhenTold, remote);
  }
}

}  // namespace
}  // namespace bravano
