#include "start/session_line.h"

#include <gtest/gtest.h>

namespace bravano {
namespace {

TEST(CommandLineSpeed, LockedAndUserSpeed) {
  const struct {
    double dropSpeed;  // as the drop file's field reads (a word such as LOCAL reads 0)
    float locked;
    bool userGiven;
    float user;
    double speed;
  } cases[] = {
      {2400, 19200, false, 0, 19200},  // /C
      {0, 19200, false, 0, 0},         // a local log-on stays local
      {2400, 9600, false, 0, 9600},    // /C=9600
      {2400, 0, false, 0, 2400},       // no /C, or /C= with no number
      {2400, 0, true, 0, 0},           // /M=0
      {2400, 0, true, 1200, 1200},     // /M=1200
      {0, 0, true, 2400, 2400},       {2400, 19200, true, 1200, 1200},  // /M wins over /C
      {0.5, 19200, false, 0, 19200},  // a speed below 1 but not 0 is locked all the same
  };
  for (const auto& c : cases) {
    DoorSession session;
    session.connectSpeed = c.dropSpeed;
    session.lockedSpeed = c.locked;
    session.userSpeedGiven = c.userGiven;
    session.userSpeed = c.user;
    applyCommandLineSpeed(session);
    EXPECT_EQ(session.connectSpeed, c.speed) << c.dropSpeed << ' ' << c.locked << ' ' << c.user;
  }
}

TEST(LocalDecision, SerialChannelRules) {
  const struct {
    const char* firstName;
    double speed;
    const char* port;
    bool carrier;
    bool local;
    bool noModem;
    bool carrierAsked;
  } cases[] = {
      {"JOHN", 2400, "COM1", true, false, false, false},
      {"JOHN", 2400, "COM1", false, false, false, false},  // asked only for the sysop
      {"SYSOP", 2400, "COM2", true, false, false, true},
      {"SYSOP", 2400, "COM2", false, true, false, true},
      {"JOHN", 0, "COM1", true, true, false, false},
      {"JOHN", 0.99999999, "COM1", true, true, false, false},
      {"JOHN", 0.5, "COM1", true, true, false, false},
      {"JOHN", 2400, "COM0", true, true, true, false},
      {"SYSOP", 2400, "COM0", false, true, true, false},
      // Local by its speed already: the port is not opened to look at the carrier.
      {"SYSOP", 0, "COM1", true, true, false, false},
      {"SYSOP", 2400, "/dev/ttyUSB0", false, true, false, true},
  };
  for (const auto& c : cases) {
    DoorSession session;
    session.callerFirstName = c.firstName;
    session.connectSpeed = c.speed;
    session.config.comPort = c.port;
    int asked = 0;
    const LocalDecision decision = decideLocalMode(session, [&] {
      ++asked;
      return c.carrier;
    });
    SCOPED_TRACE(std::string(c.firstName) + " " + std::to_string(c.speed) + " " + c.port);
    EXPECT_EQ(decision.localMode, c.local);
    EXPECT_EQ(decision.noModemConfigured, c.noModem);
    EXPECT_EQ(asked, c.carrierAsked ? 1 : 0);
  }
}

TEST(LocalDecision, ChannelFromTheDropFileOrSwitches) {
  const auto noCarrier = [] { return false; };
  DoorSession session;
  session.callerFirstName = "SYSOP";
  session.connectSpeed = 0;
  session.config.comPort = "COM0";
  for (const auto channel : {CallerChannelKind::Socket, CallerChannelKind::StandardIo}) {
    session.callerChannel = channel;
    const LocalDecision decision = decideLocalMode(session, noCarrier);
    EXPECT_FALSE(decision.localMode);
    EXPECT_FALSE(decision.noModemConfigured);
  }
  session.callerChannel = CallerChannelKind::Local;
  session.connectSpeed = 2400;  // e.g. after /M=2400
  session.config.comPort = "COM1";
  session.callerFirstName = "JOHN";
  EXPECT_TRUE(decideLocalMode(session, noCarrier).localMode);
}

}  // namespace
}  // namespace bravano
