#include "platform/serial_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/fakes/fake_keyboard.h"
#include "platform/input_waiter.h"
#include "platform/keyboard.h"
#include "platform/run_time_error.h"

namespace bravano {
namespace {

TEST(SerialDevicePath, PortNamesAndDevicePaths) {
  const struct {
    const char* comPort;
    const char* device;  // nullptr: no device
  } cases[] = {
      {"COM1", "/dev/ttyS0"},
      {"COM2", "/dev/ttyS1"},
      {"COM3", "/dev/ttyS2"},
      {"COM4", "/dev/ttyS3"},
      {"com2", "/dev/ttyS1"},  // DOS took device names in any case
      {"/dev/ttyUSB0", "/dev/ttyUSB0"},
      {"/dev/pts/7", "/dev/pts/7"},
      {"COM0", nullptr},  // the local workstation
      {"COM5", nullptr},
      {"COM10", nullptr},
      {"COM1:", nullptr},
      {"COM1 ", nullptr},
      {" COM1", nullptr},
      {"COM", nullptr},
      {"", nullptr},
      {"dev/ttyS0", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.comPort);
    const auto device = serialDevicePath(c.comPort);
    if (c.device == nullptr) {
      EXPECT_FALSE(device.has_value());
    } else {
      EXPECT_EQ(device.value_or("(none)"), c.device);
    }
  }
}

TEST(LineRate, ExactRateOrTheNextAboveOrTheHighest) {
  const struct {
    double speed;
    long rate;
  } cases[] = {
      {300, 300},         {1200, 1200},
      {2400, 2400},       {9600, 9600},
      {19200, 19200},     {38400, 38400},
      {115200, 115200},   {2400.5, 4800},
      {14400, 19200},     {28800, 38400},
      {33600, 38400},     {56000, 57600},
      {64000, 115200},    {1, 50},
      {0.5, 50},          {0, 50},
      {-300, 50},         {4000000, 4000000},
      {4000001, 4000000}, {1e30, 4000000},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lineRateFor(c.speed).bitsPerSecond, c.rate) << c.speed;
  }
  EXPECT_EQ(lineRateFor(14400).code, B19200);
  EXPECT_EQ(lineRateFor(0).code, B50);  // never B0, which hangs the modem up
}

// A terminal line as a login would leave it: canonical, echoing, hardware flow control,
// odd parity, hang-up on close.
termios cookedLine() {
  termios t{};
  t.c_iflag = ICRNL | IXON | IXOFF | INPCK | ISTRIP;
  t.c_oflag = OPOST | ONLCR;
  t.c_cflag = CS7 | PARENB | PARODD | CSTOPB | CRTSCTS | HUPCL | CREAD;
  t.c_lflag = ICANON | ECHO | ISIG | IEXTEN;
  t.c_cc[VMIN] = 1;
  cfsetispeed(&t, B9600);
  cfsetospeed(&t, B9600);
  return t;
}

TEST(CallerLineSettings, RawLineOfEightOrSevenBits) {
  const struct {
    bool eightDataBits;
    tcflag_t size;
    bool parity;
  } cases[] = {{true, CS8, false}, {false, CS7, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.eightDataBits ? "8N1" : "7E1");
    const termios t = callerLineSettings(cookedLine(), lineRateFor(2400), c.eightDataBits);
    EXPECT_EQ(t.c_cflag & CSIZE, c.size);
    EXPECT_EQ((t.c_cflag & PARENB) != 0, c.parity);
    EXPECT_EQ(t.c_cflag & PARODD, 0u);  // even parity
    EXPECT_EQ(t.c_cflag & CSTOPB, 0u);  // one stop bit
    // The modem's lines are not waited on, and closing the line does not hang up.
    EXPECT_NE(t.c_cflag & CLOCAL, 0u);
    EXPECT_NE(t.c_cflag & CREAD, 0u);
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(t.c_cflag & HUPCL, 0u);
    // Bytes pass unchanged both ways.
    EXPECT_EQ(t.c_iflag & (ICRNL | IXON | IXOFF | INPCK | ISTRIP), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    EXPECT_EQ(t.c_cc[VMIN], 0);
    EXPECT_EQ(t.c_cc[VTIME], 0);
    EXPECT_EQ(cfgetospeed(&t), B2400);
    EXPECT_EQ(cfgetispeed(&t), B2400);
  }
}

// A pseudo-terminal pair: the door opens the slave by its path, the test is the caller on
// the master.
class PtyCaller : public ::testing::Test {
 protected:
  void SetUp() override {
    int slave = -1;
    char name[256] = {};
    ASSERT_EQ(::openpty(&master_, &slave, name, nullptr, nullptr), 0);
    ::close(slave);
    slavePath_ = name;
  }
  void TearDown() override { hangUp(); }

  void hangUp() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }

  // What has arrived at the caller's end, waiting up to a second for it.
  std::string receive(size_t count) {
    std::string got;
    while (got.size() < count) {
      pollfd ready{master_, POLLIN, 0};
      if (::poll(&ready, 1, 1000) <= 0) break;
      char buffer[256];
      const ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      got.append(buffer, static_cast<size_t>(n));
    }
    return got;
  }

  void type(const std::string& text) {
    ASSERT_EQ(::write(master_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }

  int master_ = -1;
  std::string slavePath_;
};

TEST_F(PtyCaller, BytesPassUnchangedBothWays) {
  auto line = SerialLine::open(slavePath_, 2400, true);
  termios seen{};
  ASSERT_EQ(::tcgetattr(master_, &seen), 0);
  EXPECT_EQ(cfgetospeed(&seen), B2400);

  const std::string out = "\x1b[0;1;33;40mHi\r\x1b[0m\n\x0c\r\x08 \x08\xc4\xff";
  line->write(out);
  EXPECT_EQ(receive(out.size()), out);

  EXPECT_FALSE(line->charWaiting());
  EXPECT_EQ(line->readChar(), std::nullopt);
  type("y\r\x7f\x03");
  // The bytes reach the slave asynchronously: wait for the first.
  pollfd ready{line->waitDescriptor(), POLLIN, 0};
  ASSERT_EQ(::poll(&ready, 1, 1000), 1);
  EXPECT_TRUE(line->charWaiting());
  EXPECT_TRUE(line->charWaiting());  // it stays waiting until read
  std::string in;
  for (int i = 0; i < 50 && in.size() < 4; ++i) {
    if (const auto c = line->readChar()) {
      in += static_cast<char>(*c);
    } else {
      ::poll(&ready, 1, 100);
    }
  }
  EXPECT_EQ(in, "y\r\x7f\x03");
  EXPECT_TRUE(line->carrierPresent());
}

TEST_F(PtyCaller, NoModemLinesTheCallerIsThereWhileTheOtherEndIsOpen) {
  auto line = SerialLine::open(slavePath_, 19200, false);
  EXPECT_FALSE(line->hasModemLines());
  // The hang-up wakes the input wait by itself: no need to look at the carrier often.
  EXPECT_EQ(line->carrierPollInterval(), std::nullopt);
  EXPECT_TRUE(line->carrierPresent());
  hangUp();
  EXPECT_FALSE(line->carrierPresent());
  EXPECT_FALSE(line->charWaiting());
  line->write("after the hang-up");  // neither throws nor blocks
  EXPECT_FALSE(line->carrierPresent());
}

TEST_F(PtyCaller, HangUpWakesTheInputWait) {
  auto line = SerialLine::open(slavePath_, 2400, true);
  NullKeyboard keyboard;
  PollWaiter waiter;
  hangUp();
  const auto start = std::chrono::steady_clock::now();
  waiter.waitForInput(keyboard, line.get(),
                      std::chrono::steady_clock::now() + std::chrono::seconds(30));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_FALSE(line->carrierPresent());
}

TEST_F(PtyCaller, CallerWhoStopsReadingIsTakenForGone) {
  SerialLineOptions options;
  options.stalledWriteLimit = std::chrono::milliseconds(200);
  auto line = SerialLine::open(slavePath_, 115200, true, options);
  // Far more than a pseudo-terminal buffers; the caller reads none of it.
  const std::string screenful(4 << 20, 'x');
  line->write(screenful);
  EXPECT_FALSE(line->carrierPresent());
}

TEST_F(PtyCaller, OpenFailuresAreDeviceErrors) {
  const auto errorOf = [](const std::string& path) {
    try {
      SerialLine::open(path, 2400, true);
    } catch (const RunTimeError& error) {
      return error.number();
    }
    return 0;
  };
  EXPECT_EQ(errorOf("/nonexistent/ttyS9"), ErrorNumber::DeviceUnavailable);
  // A file that is no serial line.
  char plain[] = "/tmp/bravano-serial-XXXXXX";
  const int fd = ::mkstemp(plain);
  ASSERT_GE(fd, 0);
  ::close(fd);
  EXPECT_EQ(errorOf(plain), ErrorNumber::DeviceUnavailable);
  ::unlink(plain);
  EXPECT_EQ(errorOf(slavePath_), 0);
}

}  // namespace
}  // namespace bravano
