#include "start/caller_channel.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/loopback.h"

namespace bravano {
namespace {

using test_support::connectedTcpPair;
using test_support::readUntil;

constexpr int kArrivalMs = 2000;

TEST(CallerChannel, SocketFromTheSessionWithItsSwitches) {
  const auto pair = connectedTcpPair();
  DoorSession session;
  session.callerChannel = CallerChannelKind::Socket;
  session.socketHandle = pair.door;
  session.rawTelnet = true;
  session.utf8Caller = true;
  auto line = openCallerChannel(session);
  line->write("\xDA\xC4\x03\xFF");
  // Raw: no telnet offers before the text, and 0xFF not doubled but translated.
  EXPECT_EQ(readUntil(pair.client, "┌─♥\u00A0", kArrivalMs), "┌─♥\u00A0");
  ::close(pair.client);
}

TEST(CallerChannel, CommandLinesThatPutTheCallerOnStandardIo) {
  const struct {
    const char* commandLine;
    bool standardIo;
  } cases[] = {
      {"1 /STDIO", true},      {"/stdio", true},        {"2 /H=-1", true}, {"1 /H=5", false},
      {"1 /UTF8 /RAW", false}, {"LOCAL /STDIO", false}, {"", false},       {"?", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(commandLineSaysStandardIo(c.commandLine), c.standardIo) << c.commandLine;
  }
}

}  // namespace
}  // namespace bravano
