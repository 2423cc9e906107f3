#include "platform/stdio_line.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/bounded_write.h"
#include "platform/run_time_error.h"

namespace bravano {
namespace {

constexpr size_t kReadChunk = 4096;
// How the errors of the caller's channel name it.
const std::string kStandardInputName = "standard input";
const std::string kStandardOutputName = "standard output";

bool sameTerminal(int a, int b) {
  struct stat first {};
  struct stat second {};
  return ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 && first.st_rdev == second.st_rdev;
}

bool isSocket(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) == 0 && S_ISSOCK(info.st_mode);
}

constexpr int kLastStandardDescriptor = STDERR_FILENO;

DescriptorKind kindOfOutput(bool isSocket) {
  return isSocket ? DescriptorKind::Socket : DescriptorKind::Other;
}

}  // namespace

void fillClosedStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= kLastStandardDescriptor; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free number: this one, as every number below it is open by now.
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0 && null != fd) {
      ::dup2(null, fd);
      ::close(null);
    }
  }
}

RawTerminalMode::RawTerminalMode(int fd) {
  if (!::isatty(fd) || ::tcgetattr(fd, &saved_) != 0) return;
  termios raw = saved_;
  cfmakeraw(&raw);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(fd, TCSANOW, &raw) == 0) fd_ = fd;
}

RawTerminalMode::~RawTerminalMode() {
  // Fails harmlessly on a terminal that has hung up.
  if (fd_ >= 0) ::tcsetattr(fd_, TCSANOW, &saved_);
}

StdioLine::StdioLine(int inFd, int outFd, StdioLineOptions options)
    : inFd_(inFd), outFd_(outFd), options_(options) {
  rawModes_.push_back(std::make_unique<RawTerminalMode>(inFd_));
  if (::isatty(outFd_) && !(::isatty(inFd_) && sameTerminal(inFd_, outFd_))) {
    rawModes_.push_back(std::make_unique<RawTerminalMode>(outFd_));
  }
  outIsSocket_ = isSocket(outFd_);
  if (!outIsSocket_) {
    ownOutFd_ = openOwnNonBlocking(outFd_);
    if (ownOutFd_ >= 0) outFd_ = ownOutFd_;
  }
}

StdioLine::~StdioLine() {
  if (ownOutFd_ >= 0) ::close(ownOutFd_);
}

void StdioLine::write(std::string_view bytes) {
  if (outputGone_ || bytes.empty()) return;
  // Where no second opening was possible (a plain file, which never keeps a write waiting),
  // standard output is written as it is.
  if (writeWithin(outFd_, kStandardOutputName, kindOfOutput(outIsSocket_), bytes,
                  options_.stalledWriteLimit) == WriteOutcome::Gone) {
    outputGone_ = true;
  }
}

void StdioLine::writeAfterHangUp(std::string_view bytes) {
  if (outputGone_ || bytes.empty()) return;
  if (writeWithin(outFd_, kStandardOutputName, kindOfOutput(outIsSocket_), bytes,
                  options_.stalledWriteLimit, kLastWordsLimit) == WriteOutcome::Gone) {
    outputGone_ = true;
  }
}

void StdioLine::receiveWaiting() {
  char buffer[kReadChunk];
  for (int reads = 0; !inputEnded_ && keys_.size() < kMaxPendingKeys && reads < kMaxReadsPerLook;
       ++reads) {
    // Standard input stays as the BBS made it (blocking); poll says when a read cannot wait.
    pollfd ready{inFd_, POLLIN, 0};
    const int polled = ::poll(&ready, 1, 0);
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) return;
    if ((ready.revents & POLLNVAL) != 0) {
      inputEnded_ = true;
      return;
    }
    if ((ready.revents & (POLLIN | POLLHUP | POLLERR)) == 0) return;
    const ssize_t n = ::read(inFd_, buffer, sizeof buffer);
    if (n == 0) {
      inputEnded_ = true;
      return;
    }
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) return;
      if (connectionLost(errno)) {
        inputEnded_ = true;  // the other side of the terminal has hung up
        return;
      }
      throw RunTimeError(ErrorNumber::DeviceIoError, kStandardInputName, systemReason(errno));
    }
    keyFolding_.fold(std::string_view(buffer, static_cast<size_t>(n)), keys_);
  }
}

bool StdioLine::charWaiting() {
  if (keys_.empty()) receiveWaiting();
  return !keys_.empty();
}

std::optional<unsigned char> StdioLine::readChar() {
  if (!charWaiting()) return std::nullopt;
  const auto key = static_cast<unsigned char>(keys_.front());
  keys_.erase(0, 1);
  return key;
}

bool StdioLine::inputClosed() const {
  pollfd state{inFd_, POLLIN, 0};
  return ::poll(&state, 1, 0) > 0 && (state.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

bool StdioLine::hungUp() {
  receiveWaiting();
  return outputGone_ || inputEnded_ || inputClosed();
}

bool StdioLine::carrierPresent() {
  // Keys that came before the end of input are still played, as they would be from a
  // terminal; the caller is gone once they are read.
  receiveWaiting();
  return !outputGone_ && !(inputEnded_ && keys_.empty());
}

}  // namespace bravano
