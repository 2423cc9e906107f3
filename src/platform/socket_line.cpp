#include "platform/socket_line.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/bounded_write.h"
#include "platform/run_time_error.h"

namespace bravano {
namespace {

constexpr size_t kReceiveChunk = 4096;

bool isStreamSocket(int handle) {
  int type = 0;
  socklen_t length = sizeof type;
  return ::getsockopt(handle, SOL_SOCKET, SO_TYPE, &type, &length) == 0 && type == SOCK_STREAM;
}

}  // namespace

std::string socketName(int handle) {
  return "socket handle " + std::to_string(handle);
}

HandleKind inheritedHandleKind(int handle) {
  if (handle < 0 || (::fcntl(handle, F_GETFD) < 0 && errno == EBADF)) return HandleKind::NotOpen;
  struct stat info {};
  if (::fstat(handle, &info) == 0 && S_ISSOCK(info.st_mode)) {
    return isStreamSocket(handle) ? HandleKind::StreamSocket : HandleKind::Other;
  }
  if (handle == STDIN_FILENO || handle == STDOUT_FILENO) return HandleKind::StandardIo;
  return HandleKind::Other;
}

std::unique_ptr<SocketLine> SocketLine::open(int handle, SocketLineOptions options) {
  if (handle < 0 || !isStreamSocket(handle)) {
    throw RunTimeError(ErrorNumber::DeviceUnavailable, socketName(handle),
                       "no connected stream socket");
  }
  return std::unique_ptr<SocketLine>(new SocketLine(handle, options));
}

SocketLine::SocketLine(int fd, SocketLineOptions options) : fd_(fd), options_(options) {
  if (options_.telnet) {
    telnet_.emplace();
    telnet_->start();
    sendTelnetAnswers();
  }
}

SocketLine::~SocketLine() {
  ::close(fd_);
}

void SocketLine::write(std::string_view bytes) {
  if (gone_) return;
  if (telnet_) {
    telnet_->send(bytes);
    send(telnet_->takeOutgoing());
  } else {
    send(bytes);
  }
}

void SocketLine::writeAfterHangUp(std::string_view bytes) {
  if (gone_) return;
  if (telnet_) {
    telnet_->send(bytes);
    send(telnet_->takeOutgoing(), kLastWordsLimit);
  } else {
    send(bytes, kLastWordsLimit);
  }
}

void SocketLine::send(std::string_view bytes, std::optional<Duration> wholeLimit) {
  if (gone_ || bytes.empty()) return;
  if (writeWithin(fd_, socketName(fd_), DescriptorKind::Socket, bytes, options_.stalledWriteLimit,
                  wholeLimit) == WriteOutcome::Gone) {
    gone_ = true;
  }
}

void SocketLine::sendTelnetAnswers() {
  if (telnet_) send(telnet_->takeOutgoing());
}

void SocketLine::receiveWaiting() {
  char buffer[kReceiveChunk];
  for (int reads = 0;
       !gone_ && !inputEnded_ && keys_.size() < kMaxPendingKeys && reads < kMaxReadsPerLook;
       ++reads) {
    const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n == 0) {
      // The client closed its end, and everything it sent before has been received.
      closeSeen_ = inputEnded_ = true;
      return;
    }
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;
      if (connectionLost(errno)) {
        gone_ = true;
        return;
      }
      throw RunTimeError(ErrorNumber::DeviceIoError, socketName(fd_), systemReason(errno));
    }
    const std::string_view received(buffer, static_cast<size_t>(n));
    if (telnet_) {
      telnet_->receive(received);
      keys_ += telnet_->takeKeys();
      sendTelnetAnswers();
    } else {
      keyFolding_.fold(received, keys_);
    }
  }
}

void SocketLine::lookForHangUp() {
  if (gone_) return;
  pollfd state{fd_, POLLIN | POLLRDHUP, 0};
  if (::poll(&state, 1, 0) <= 0) return;
  // A reset (or an error) ends the connection at once, as a dropped carrier does. An
  // orderly close ends the client's input only: what it sent before is read first.
  if ((state.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    gone_ = true;
    return;
  }
  if ((state.revents & POLLRDHUP) != 0) closeSeen_ = true;
  if ((state.revents & POLLIN) != 0) receiveWaiting();
}

bool SocketLine::charWaiting() {
  if (gone_) return false;
  if (keys_.empty()) receiveWaiting();
  return !gone_ && !keys_.empty();
}

std::optional<unsigned char> SocketLine::readChar() {
  if (!charWaiting()) return std::nullopt;
  const auto key = static_cast<unsigned char>(keys_.front());
  keys_.erase(0, 1);
  return key;
}

bool SocketLine::carrierPresent() {
  lookForHangUp();
  return !gone_ && !(inputEnded_ && keys_.empty());
}

bool SocketLine::hungUp() {
  lookForHangUp();
  return gone_ || closeSeen_;
}

}  // namespace bravano
