#include "start/caller_channel.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/run_time_error.h"
#include "support/fake_door.h"
#include "support/loopback.h"

namespace bravano {
namespace {

using test_support::connectedTcpPair;
using test_support::pauseBriefly;
using test_support::readUntil;
using test_support::writeAll;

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

// A caller on a raw socket (/RAW: rlogin, or a BBS's pass-through of ssh) whose client sends
// DEL for Backspace: "5, Backspace, 0" at an amount prompt is 0, and the 5 is erased on the
// caller's screen, as on a telnet socket and on standard I/O.
TEST(CallerChannel, BackspaceOnARawSocketErases) {
  const auto pair = connectedTcpPair();
  FakeDoor door;
  door.openRemote();
  DoorSession session;
  session.callerChannel = CallerChannelKind::Socket;
  session.socketHandle = pair.door;
  session.rawTelnet = true;
  door.devices.line = openCallerChannel(session);
  writeAll(pair.client,
           "5\x7f"
           "0\r");
  for (int tries = 0; tries < 100 && !door.devices.line->charWaiting(); ++tries) pauseBriefly();
  EXPECT_EQ(door.terminal().askLine("", 4), "0");
  EXPECT_EQ(readUntil(pair.client, "5\b \b0\r\n", kArrivalMs), "5\b \b0\r\n");
  ::close(pair.client);
}

// The kind of the handle stood in a standard descriptor's place while it was looked at.
CallerChannelKind kindInPlaceOf(int standardFd, int handle) {
  const int saved = ::dup(standardFd);
  ::dup2(handle, standardFd);
  DoorSession session;
  session.callerChannel = CallerChannelKind::Socket;
  session.socketHandle = standardFd;
  const CallerChannelKind kind = channelInUse(session);
  ::dup2(saved, standardFd);
  ::close(saved);
  return kind;
}

// A socket handle, from DOOR32.SYS or /H=, is looked at before it is used: BBSes that run
// their doors on a pseudo-terminal or pipes write 0 (standard input) for it.
TEST(CallerChannel, AHandleIsLookedAtBeforeUse) {
  const auto pair = connectedTcpPair();
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  const int datagram = ::socket(AF_INET, SOCK_DGRAM, 0);
  const int closed = ::dup(pipeEnds[0]);
  ::close(closed);

  EXPECT_EQ(kindInPlaceOf(STDIN_FILENO, pipeEnds[0]), CallerChannelKind::StandardIo);
  EXPECT_EQ(kindInPlaceOf(STDOUT_FILENO, pipeEnds[1]), CallerChannelKind::StandardIo);
  EXPECT_EQ(kindInPlaceOf(STDIN_FILENO, pair.door), CallerChannelKind::Socket);
  const struct {
    int handle;
    std::optional<CallerChannelKind> kind;
    int error;
  } cases[] = {
      {pair.door, CallerChannelKind::Socket, 0},
      {closed, std::nullopt, ErrorNumber::BadFileNameOrNumber},
      {pipeEnds[0], std::nullopt, ErrorNumber::DeviceUnavailable},  // a pipe, but not stdin
      {datagram, std::nullopt, ErrorNumber::DeviceUnavailable},
  };
  for (const auto& c : cases) {
    DoorSession session;
    session.callerChannel = CallerChannelKind::Socket;
    session.socketHandle = c.handle;
    try {
      EXPECT_EQ(channelInUse(session), c.kind) << c.handle;
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number(), c.error) << c.handle;
      EXPECT_FALSE(c.kind) << c.handle;
    }
  }
  // The other channels are taken as the session says.
  for (const auto kind :
       {CallerChannelKind::Serial, CallerChannelKind::StandardIo, CallerChannelKind::Local}) {
    DoorSession session;
    session.callerChannel = kind;
    session.socketHandle = closed;
    EXPECT_EQ(channelInUse(session), kind);
  }
  for (const int fd : {pair.door, pair.client, pipeEnds[0], pipeEnds[1], datagram}) ::close(fd);
}

TEST(CallerChannel, CommandLinesThatPutTheCallerOnStandardIo) {
  const struct {
    const char* commandLine;
    bool standardIo;
    bool doorMode;
  } cases[] = {
      {"1 /STDIO", true, true}, {"/stdio", true, true},        {"2 /H=-1", true, true},
      {"1 /H=5", false, true},  {"1 /UTF8 /RAW", false, true}, {"LOCAL /STDIO", false, false},
      {"", false, false},       {"?", false, false},           {"/D=/x/stdio/d.sys", false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(commandLineSaysStandardIo(c.commandLine), c.standardIo) << c.commandLine;
    EXPECT_EQ(commandLineSaysDoorMode(c.commandLine), c.doorMode) << c.commandLine;
  }
}

}  // namespace
}  // namespace bravano
