#include "platform/socket_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/run_time_error.h"
#include "support/loopback.h"

namespace bravano {
namespace {

using test_support::connectedTcpPair;
using test_support::pauseBriefly;
using test_support::readUntil;
using test_support::TcpPair;
using test_support::writeAll;

using namespace std::string_literals;

constexpr int kArrivalMs = 2000;
const std::string kOpening = "\xFF\xFB\x01\xFF\xFB\x03\xFF\xFB\x00\xFF\xFD\x00"s;

class SocketLineTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (pair.client >= 0) ::close(pair.client);
  }
  std::unique_ptr<SocketLine> open(SocketLineOptions options = {}) {
    pair = connectedTcpPair();
    return SocketLine::open(pair.door, options);
  }
  // Reads the keys that have arrived, waiting for them on the line's descriptor.
  std::string keysOf(CallerLine& line, size_t count) {
    std::string keys;
    for (int tries = 0; keys.size() < count && tries < 100; ++tries) {
      while (const auto key = line.readChar()) keys += static_cast<char>(*key);
      if (keys.size() < count) pauseBriefly();
    }
    return keys;
  }
  TcpPair pair;
};

TEST_F(SocketLineTest, OffersTheTelnetOptionsAndTakesKeysOutOfTheProtocol) {
  auto line = open();
  EXPECT_EQ(readUntil(pair.client, kOpening, kArrivalMs), kOpening);
  // The client's answers and a window size come mixed with its keys.
  writeAll(pair.client,
           "\xFF\xFD\x01\xFF\xFD\x03y\xFF\xFB\x1F"
           "25\r\n\xFF\xFA\x1F\x00\x50\x00\x18\xFF\xF0;\xFF\xFF\r\x00"s);
  EXPECT_EQ(keysOf(*line, 6), "y25\r;\xFF\r");
  EXPECT_EQ(readUntil(pair.client, "\xFF\xFD\x1F", kArrivalMs), "\xFF\xFD\x1F");  // DO NAWS
  EXPECT_EQ(line->waitDescriptor(), pair.door);
  EXPECT_TRUE(line->carrierPresent());
}

TEST_F(SocketLineTest, OutputHasIacDoubledAndNothingElseChanged) {
  auto line = open();
  readUntil(pair.client, kOpening, kArrivalMs);
  const std::string sent = "\x1b[2J\r\xDA\xC4\xFF\xBF\r\x1b[0m\n";
  line->write(sent);
  const std::string wire = "\x1b[2J\r\xDA\xC4\xFF\xFF\xBF\r\x1b[0m\n";
  EXPECT_EQ(readUntil(pair.client, wire, kArrivalMs), wire);
}

// No telnet either way: what would be a telnet command is bytes. The keys are read as on a
// telnet line: Enter as one CR however it comes, and the DEL that an rlogin or ssh client
// sends for Backspace as BS, which erases.
TEST_F(SocketLineTest, RawSocketPassesBytesAsTheyAreAndReadsTheKeysOfToday) {
  auto line = open({.telnet = false});
  line->write("\xFF\r\x03\x7f");
  EXPECT_EQ(readUntil(pair.client, "\xFF\r\x03\x7f", kArrivalMs), "\xFF\r\x03\x7f");
  writeAll(pair.client, "\xFF\xFD\x01\r\n5\x7f"s + "0\r\0a\n"s);
  EXPECT_EQ(keysOf(*line, 9), "\xFF\xFD\x01\r5\b0\ra\r");
}

// An orderly close ends the client's input, not its keys: the key sent before it is the
// caller's, and the caller is gone once it has been read. A wait that reads no keys sees
// the hang-up at once, and the door's last words still reach a client that only stopped
// sending.
TEST_F(SocketLineTest, AKeySentBeforeTheClientClosesIsPlayedThenTheCallerIsGone) {
  for (const bool closeWhole : {false, true}) {
    SCOPED_TRACE(closeWhole ? "the client closes" : "the client stops sending");
    auto line = open();
    readUntil(pair.client, kOpening, kArrivalMs);
    writeAll(pair.client, "Y");
    if (closeWhole) {
      ::close(pair.client);
      pair.client = -1;
    } else {
      ::shutdown(pair.client, SHUT_WR);
    }
    for (int tries = 0; !line->hungUp() && tries < 100; ++tries) pauseBriefly();
    EXPECT_TRUE(line->hungUp());
    EXPECT_TRUE(line->carrierPresent());
    EXPECT_EQ(line->readChar(), 'Y');
    EXPECT_FALSE(line->carrierPresent());
    EXPECT_EQ(line->readChar(), std::nullopt);
    line->writeAfterHangUp("Bye\xFF");  // no throw, no signal
    if (!closeWhole) {
      EXPECT_EQ(readUntil(pair.client, "Bye\xFF\xFF", kArrivalMs), "Bye\xFF\xFF");
    }
    line.reset();
    if (pair.client >= 0) ::close(pair.client);
    pair.client = -1;
  }
}

TEST_F(SocketLineTest, ResetConnectionIsTheCarrierGone) {
  auto line = open();
  readUntil(pair.client, kOpening, kArrivalMs);
  const linger abort{1, 0};  // close with a reset rather than an orderly end
  ::setsockopt(pair.client, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
  ::close(pair.client);
  pair.client = -1;
  for (int tries = 0; line->carrierPresent() && tries < 100; ++tries) pauseBriefly();
  EXPECT_FALSE(line->carrierPresent());
  line->write("after the reset");
  EXPECT_FALSE(line->carrierPresent());
}

TEST_F(SocketLineTest, CallerWhoStopsReadingIsGoneAfterTheStallLimit) {
  auto line = open({.stalledWriteLimit = std::chrono::milliseconds(200)});
  const int small = 4096;
  ::setsockopt(pair.client, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  ::setsockopt(pair.door, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  // The client reads nothing: sooner or later the door's write finds no room and gives up.
  const std::string screenful(8192, 'x');
  for (int i = 0; i < 1000 && line->carrierPresent(); ++i) line->write(screenful);
  EXPECT_FALSE(line->carrierPresent());
}

TEST_F(SocketLineTest, LeavesTheSharedDescriptorFlagsAsTheBbsSetThem) {
  pair = connectedTcpPair();
  const int bbsCopy = ::dup(pair.door);
  const int flagsBefore = ::fcntl(bbsCopy, F_GETFL);
  {
    auto line = SocketLine::open(pair.door);
    line->write("hello");
    line->charWaiting();
  }
  EXPECT_EQ(::fcntl(bbsCopy, F_GETFL), flagsBefore);
  // The BBS's copy is still connected: the door closed only its own descriptor.
  writeAll(bbsCopy, "back at the BBS");
  EXPECT_NE(readUntil(pair.client, "back at the BBS", kArrivalMs).find("back at the BBS"),
            std::string::npos);
  ::close(bbsCopy);
}

TEST(SocketLine, HandleThatIsNoSocketIsDeviceUnavailable) {
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  for (const int handle : {-1, pipeEnds[0], 987}) {
    try {
      SocketLine::open(handle);
      ADD_FAILURE() << "opened handle " << handle;
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number(), ErrorNumber::DeviceUnavailable);
    }
  }
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
}

}  // namespace
}  // namespace bravano
