#include "platform/bounded_write.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>

#include "platform/run_time_error.h"
#include "platform/signals.h"

namespace bravano {

bool connectionLost(int errnoValue) {
  switch (errnoValue) {
    case EPIPE:
    case ECONNRESET:
    case ECONNABORTED:
    case ENOTCONN:
    case ETIMEDOUT:
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ENETDOWN:
    case ENETRESET:
    case EIO:  // a pseudo-terminal whose other side has closed, a modem that hung up
    case ENXIO:
    case ENODEV:  // a USB serial adapter pulled out
      return true;
    default:
      return false;
  }
}

int openOwnNonBlocking(int fd) {
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  return ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

namespace {

// How often the rest of a piece that is partly out is tried again after a device error.
constexpr int kPartialWriteRetries = 10;

ssize_t writeSome(int fd, DescriptorKind kind, std::string_view bytes) {
  if (kind == DescriptorKind::Socket) {
    // MSG_DONTWAIT leaves the descriptor's own flags alone: the BBS shares them.
    return ::send(fd, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  }
  return ::write(fd, bytes.data(), bytes.size());
}

// Waits until the descriptor takes more bytes; false when it will not within the limit, or
// when a hang-up or termination signal has come (one that comes during the wait wakes it
// through the signal pipe, so that none is missed between the look at the flag and poll).
bool waitForRoom(int fd, SteadyTime deadline) {
  for (;;) {
    if (hangUpSignalled()) return false;
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fds[2] = {{fd, POLLOUT, 0}, {signalWakeDescriptor(), POLLIN, 0}};
    const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
    const int ready = ::poll(fds, count, static_cast<int>(left.count()));
    if (ready == 0) return false;
    if (ready < 0) {
      if (errno != EINTR) return false;
      continue;
    }
    // Another signal (a new size of the sysop's terminal) is kept in its flag.
    if (count > 1 && fds[1].revents != 0) takeSignalWake();
    if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return false;
    if ((fds[0].revents & POLLOUT) != 0) return true;
  }
}

}  // namespace

WriteOutcome writeWithin(int fd, const std::string& device, DescriptorKind kind,
                         std::string_view bytes, Duration stallLimit,
                         std::optional<Duration> wholeLimit) {
  return writeWithin(
      fd, device, [fd, kind](std::string_view some) { return writeSome(fd, kind, some); }, bytes,
      stallLimit, wholeLimit);
}

WriteOutcome writeWithin(int fd, const std::string& device, const WriteSome& writeSome,
                         std::string_view bytes, Duration stallLimit,
                         std::optional<Duration> wholeLimit) {
  const SteadyTime giveUp =
      wholeLimit ? std::chrono::steady_clock::now() + *wholeLimit : SteadyTime::max();
  bool partlySent = false;
  int failures = 0;
  while (!bytes.empty()) {
    const ssize_t n = writeSome(bytes);
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      partlySent = true;
      continue;
    }
    if (n < 0 && errno == EINTR) {
      if (hangUpSignalled()) return WriteOutcome::Gone;
      continue;
    }
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
      if (n < 0 && connectionLost(errno)) return WriteOutcome::Gone;
      // A device error before anything went out is retried by the terminal from the start
      // of the piece. Once part of it is out, the rest is retried here, so that nothing is
      // sent twice; one that keeps failing is a device fault.
      const std::string why = n == 0 ? std::string("no byte taken") : systemReason(errno);
      if (!partlySent) throw RunTimeError(ErrorNumber::DeviceIoError, device, why);
      if (++failures >= kPartialWriteRetries) {
        throw RunTimeError(ErrorNumber::DeviceFault, device, why);
      }
      continue;
    }
    const SteadyTime deadline = std::min(std::chrono::steady_clock::now() + stallLimit, giveUp);
    if (!waitForRoom(fd, deadline)) return WriteOutcome::Gone;
  }
  return WriteOutcome::Sent;
}

}  // namespace bravano
