#include "platform/stdio_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include "support/loopback.h"

namespace bravano {
namespace {

using test_support::pauseBriefly;
using test_support::readUntil;
using test_support::writeAll;

constexpr int kArrivalMs = 2000;
constexpr int kLooks = 100;

// Reads what keys have arrived, looking again for a while until there are `count`.
std::string keysOf(CallerLine& line, size_t count) {
  std::string keys;
  for (int look = 0; keys.size() < count && look < kLooks; ++look) {
    while (const auto key = line.readChar()) keys += static_cast<char>(*key);
    if (keys.size() < count) pauseBriefly();
  }
  return keys;
}

bool carrierDropsSoon(CallerLine& line) {
  for (int look = 0; look < kLooks; ++look) {
    if (!line.carrierPresent()) return true;
    pauseBriefly();
  }
  return false;
}

class StdioLineOnPty : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(::tcgetattr(slave, &cooked), 0);
  }
  void TearDown() override {
    if (master >= 0) ::close(master);
    ::close(slave);
  }
  int master = -1;
  int slave = -1;
  termios cooked{};
};

TEST_F(StdioLineOnPty, RawEightBitSessionAndTheTerminalSetBackAfterwards) {
  {
    StdioLine line(slave, slave);
    termios during{};
    ::tcgetattr(slave, &during);
    EXPECT_EQ(during.c_lflag & (ICANON | ECHO | ISIG), 0u);
    EXPECT_EQ(during.c_iflag & (ICRNL | ISTRIP | IXON), 0u);
    EXPECT_EQ(during.c_oflag & OPOST, 0u);

    // Keys arrive as typed, with Enter as one CR and DEL as a backspace; nothing echoes.
    writeAll(master, "y5\r\n\x7f\x03\r");
    EXPECT_EQ(keysOf(line, 6), "y5\r\b\x03\r");
    // Output goes byte for byte: no LF to CR LF, the eighth bit kept.
    line.write("\x1b[2J\r\xDA\xC4\xBF\n");
    EXPECT_EQ(readUntil(master, "\n", kArrivalMs), "\x1b[2J\r\xDA\xC4\xBF\n");
    EXPECT_TRUE(line.carrierPresent());
    EXPECT_EQ(line.waitDescriptor(), slave);
  }
  termios after{};
  ::tcgetattr(slave, &after);
  EXPECT_EQ(after.c_lflag, cooked.c_lflag);
  EXPECT_EQ(after.c_iflag, cooked.c_iflag);
  EXPECT_EQ(after.c_oflag, cooked.c_oflag);
}

TEST_F(StdioLineOnPty, OtherSideClosingIsTheCarrierGone) {
  StdioLine line(slave, slave);
  ::close(master);
  master = -1;
  EXPECT_TRUE(carrierDropsSoon(line));
  line.write("nobody is there");
  EXPECT_EQ(line.readChar(), std::nullopt);
}

class StdioLineOnPipes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::pipe(input), 0);
    ASSERT_EQ(::pipe(output), 0);
    // A failed write must come back as EPIPE, as in the door, not end the test program.
    previousPipeAction = ::signal(SIGPIPE, SIG_IGN);
  }
  void TearDown() override {
    for (int fd : {input[0], input[1], output[0], output[1]}) {
      if (fd >= 0) ::close(fd);
    }
    ::signal(SIGPIPE, previousPipeAction);
  }
  void closeEnd(int& fd) {
    ::close(fd);
    fd = -1;
  }
  int input[2] = {-1, -1};
  int output[2] = {-1, -1};
  sighandler_t previousPipeAction = SIG_DFL;
};

// The keys before the end are the caller's; a wait that reads no keys sees the hang-up at
// once, and the door's last words still go out on the output, which has not ended.
TEST_F(StdioLineOnPipes, KeysBeforeTheEndOfInputArePlayedThenTheCallerIsGone) {
  StdioLine line(input[0], output[1]);
  writeAll(input[1], "y\r\n1\n");
  EXPECT_FALSE(line.hungUp());
  closeEnd(input[1]);
  EXPECT_TRUE(line.hungUp());
  EXPECT_TRUE(line.carrierPresent());
  EXPECT_EQ(keysOf(line, 4), "y\r1\r");
  EXPECT_FALSE(line.carrierPresent());
  EXPECT_TRUE(line.hungUp());
  line.writeAfterHangUp("Goodbye");
  EXPECT_EQ(readUntil(output[0], "Goodbye", kArrivalMs), "Goodbye");
}

// More keys than the line takes in at one look: the hang-up behind them is seen all the
// same, before they are read.
TEST_F(StdioLineOnPipes, TheEndBehindManyUnreadKeysIsAHangUp) {
  StdioLine line(input[0], output[1]);
  writeAll(input[1], std::string(2 * kMaxPendingKeys, 'x'));
  closeEnd(input[1]);
  EXPECT_TRUE(line.hungUp());
  EXPECT_TRUE(line.carrierPresent());
}

// After a hang-up, output that cannot go out holds the end up only briefly: a reader who
// has gone ends the write at once, one who reads nothing after kLastWordsLimit.
TEST_F(StdioLineOnPipes, LastWordsThatCannotGoOutEndTheWriteBriefly) {
  for (const bool readerGone : {true, false}) {
    SCOPED_TRACE(readerGone ? "no reader" : "a reader who reads nothing");
    int keys[2];
    int shown[2];
    ASSERT_EQ(::pipe(keys), 0);
    ASSERT_EQ(::pipe(shown), 0);
    ::close(keys[1]);
    if (readerGone) ::close(shown[0]);
    {
      StdioLine line(keys[0], shown[1]);
      const auto start = std::chrono::steady_clock::now();
      line.writeAfterHangUp(std::string(1 << 20, 'x'));  // more than the pipe holds
      EXPECT_LT(std::chrono::steady_clock::now() - start, 2 * kLastWordsLimit);
    }
    ::close(keys[0]);
    ::close(shown[1]);
    if (!readerGone) ::close(shown[0]);
  }
}

TEST_F(StdioLineOnPipes, ReaderGoneIsTheCarrierGone) {
  StdioLine line(input[0], output[1]);
  closeEnd(output[0]);
  line.write("Your hand:");
  EXPECT_FALSE(line.carrierPresent());
}

TEST_F(StdioLineOnPipes, BbsThatStopsReadingIsGoneAfterTheStallLimitWithItsFlagsUntouched) {
  const int flagsBefore = ::fcntl(output[1], F_GETFL);
  StdioLine line(input[0], output[1], {.stalledWriteLimit = std::chrono::milliseconds(100)});
  const std::string screenful(8192, 'x');
  for (int i = 0; i < 1000 && line.carrierPresent(); ++i) line.write(screenful);
  EXPECT_FALSE(line.carrierPresent());
  EXPECT_EQ(::fcntl(output[1], F_GETFL), flagsBefore);
}

TEST(StdioLine, NoInputAtAllIsTheCarrierGone) {
  const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  StdioLine line(nothing, nothing);
  EXPECT_FALSE(line.carrierPresent());
  ::close(nothing);
}

}  // namespace
}  // namespace bravano
