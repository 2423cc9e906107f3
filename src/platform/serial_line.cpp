#include "platform/serial_line.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <iterator>

#include "platform/bounded_write.h"
#include "platform/run_time_error.h"
#include "platform/signals.h"

namespace bravano {
namespace {

// COMn is /dev/ttyS(n-1), for the four ports a PC has names for.
constexpr int kLastComPort = 4;
constexpr const char* kComPrefix = "COM";
constexpr const char* kSerialDevicePrefix = "/dev/ttyS";

constexpr LineRate kLineRates[] = {
    {B50, 50},           {B75, 75},           {B110, 110},         {B134, 134},
    {B150, 150},         {B200, 200},         {B300, 300},         {B600, 600},
    {B1200, 1200},       {B1800, 1800},       {B2400, 2400},       {B4800, 4800},
    {B9600, 9600},       {B19200, 19200},     {B38400, 38400},     {B57600, 57600},
    {B115200, 115200},   {B230400, 230400},   {B460800, 460800},   {B500000, 500000},
    {B576000, 576000},   {B921600, 921600},   {B1000000, 1000000}, {B1152000, 1152000},
    {B1500000, 1500000}, {B2000000, 2000000}, {B2500000, 2500000}, {B3000000, 3000000},
    {B3500000, 3500000}, {B4000000, 4000000},
};

// A modem's carrier-detect line does not wake a wait when it drops; it is looked at this
// often while the door waits for the caller.
constexpr auto kCarrierPollInterval = std::chrono::milliseconds(250);
// A slow line may take this many bytes' time to make room in its buffer.
constexpr long kSlowLineBytes = 1024;
// Start bit, 7 or 8 data bits with parity or without, stop bit: ten bits a character.
constexpr long kBitsPerCharacter = 10;
constexpr size_t kReadChunk = 256;

// Why a device cannot be opened, as the error trap logs it.
[[noreturn]] void throwOpenError(const std::string& devicePath) {
  const int saved = errno;
  int number = errorNumberFromErrno(saved);
  switch (saved) {
    case ENOENT:  // no such device
    case ENXIO:   // a device node without its hardware
    case ENODEV:
    case EIO:     // a UART that does not answer
    case ENOTTY:  // not a serial line at all
    case EINVAL:  // settings the device cannot take
      number = ErrorNumber::DeviceUnavailable;
      break;
    default:
      break;
  }
  throw RunTimeError(number, devicePath, systemReason(saved));
}

}  // namespace

std::optional<std::string> serialDevicePath(const std::string& comPort) {
  if (!comPort.empty() && comPort.front() == '/') return comPort;
  const std::string prefix = kComPrefix;
  if (comPort.size() != prefix.size() + 1) return std::nullopt;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(comPort[i])) != prefix[i]) return std::nullopt;
  }
  const int number = comPort.back() - '0';
  if (number < 1 || number > kLastComPort) return std::nullopt;
  return kSerialDevicePrefix + std::to_string(number - 1);
}

LineRate lineRateFor(double connectSpeed) {
  for (const LineRate& rate : kLineRates) {
    if (connectSpeed <= static_cast<double>(rate.bitsPerSecond)) return rate;
  }
  return *std::prev(std::end(kLineRates));
}

termios callerLineSettings(const termios& found, LineRate rate, bool eightDataBits) {
  termios settings = found;
  cfmakeraw(&settings);
  settings.c_iflag &= ~(IXOFF | IXANY | INPCK);
  settings.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | HUPCL);
  settings.c_cflag |= CLOCAL | CREAD;
  settings.c_cflag |= eightDataBits ? CS8 : (CS7 | PARENB);
  // Reads return at once with what is there.
  settings.c_cc[VMIN] = 0;
  settings.c_cc[VTIME] = 0;
  cfsetispeed(&settings, rate.code);
  cfsetospeed(&settings, rate.code);
  return settings;
}

std::unique_ptr<SerialLine> SerialLine::open(const std::string& devicePath, double connectSpeed,
                                             bool eightDataBits, SerialLineOptions options) {
  // O_NONBLOCK: the open does not wait for the carrier, and no write ever blocks.
  const int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throwOpenError(devicePath);
  termios found{};
  const LineRate rate = lineRateFor(connectSpeed);
  if (::tcgetattr(fd, &found) != 0) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    throwOpenError(devicePath);
  }
  const termios settings = callerLineSettings(found, rate, eightDataBits);
  if (::tcsetattr(fd, TCSANOW, &settings) != 0) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    throwOpenError(devicePath);
  }
  int status = 0;
  const bool modemLines = ::ioctl(fd, TIOCMGET, &status) == 0;
  return std::unique_ptr<SerialLine>(new SerialLine(fd, devicePath, rate, modemLines, options));
}

SerialLine::SerialLine(int fd, std::string devicePath, LineRate rate, bool modemLines,
                       SerialLineOptions options)
    : fd_(fd),
      devicePath_(std::move(devicePath)),
      rate_(rate),
      modemLines_(modemLines),
      options_(options) {}

// The line is left as the door set it; with HUPCL off, closing it does not drop DTR, so
// the modem keeps the caller for the BBS.
SerialLine::~SerialLine() {
  ::close(fd_);
}

Duration SerialLine::stallLimit() const {
  const auto slowLine =
      std::chrono::milliseconds(1000 * kSlowLineBytes * kBitsPerCharacter / rate_.bitsPerSecond);
  return std::max<Duration>(options_.stalledWriteLimit, slowLine);
}

void SerialLine::write(std::string_view bytes) {
  // A terminal that stops taking bytes is a caller who has gone: the door must not hang on
  // a dead line.
  if (!gone_ && writeWithin(fd_, devicePath_, DescriptorKind::Other, bytes, stallLimit()) ==
                    WriteOutcome::Gone) {
    gone_ = true;
  }
}

void SerialLine::fillInput() {
  if (gone_) return;
  char buffer[kReadChunk];
  const ssize_t n = ::read(fd_, buffer, sizeof buffer);
  if (n > 0) {
    pending_.append(buffer, static_cast<size_t>(n));
    return;
  }
  // Nothing (0 or EAGAIN): no byte waiting, or the end after a hang-up, which
  // carrierPresent finds.
  if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return;
  if (connectionLost(errno)) {
    gone_ = true;
    return;
  }
  throw RunTimeError(ErrorNumber::DeviceIoError, devicePath_, systemReason(errno));
}

bool SerialLine::charWaiting() {
  if (pending_.empty()) fillInput();
  return !pending_.empty();
}

std::optional<unsigned char> SerialLine::readChar() {
  if (!charWaiting()) return std::nullopt;
  const auto c = static_cast<unsigned char>(pending_.front());
  pending_.erase(0, 1);
  return c;
}

bool SerialLine::otherEndClosed() {
  pollfd state{fd_, 0, 0};
  return ::poll(&state, 1, 0) > 0 && (state.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool SerialLine::carrierPresent() {
  if (gone_) return false;
  if (otherEndClosed()) {
    gone_ = true;
    return false;
  }
  // A pseudo-terminal has no carrier line: the caller is there while its end is open.
  if (!modemLines_) return true;
  int status = 0;
  if (::ioctl(fd_, TIOCMGET, &status) != 0) {
    gone_ = true;  // the device itself has gone
    return false;
  }
  return (status & TIOCM_CD) != 0;
}

std::optional<Duration> SerialLine::carrierPollInterval() const {
  if (modemLines_) return kCarrierPollInterval;
  return std::nullopt;
}

}  // namespace bravano
