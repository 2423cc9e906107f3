#include "platform/bounded_write.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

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

// Waits until the descriptor takes more bytes; false when it will not within the limit.
bool waitForRoom(int fd, SteadyTime deadline) {
  for (;;) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd room{fd, POLLOUT, 0};
    const int ready = ::poll(&room, 1, static_cast<int>(left.count()));
    if (ready > 0) return (room.revents & (POLLERR | POLLHUP | POLLNVAL)) == 0;
    if (ready == 0) return false;
    if (errno != EINTR) return false;
    if (hangUpSignalled()) return false;
  }
}

}  // namespace

WriteOutcome writeWithin(int fd, DescriptorKind kind, std::string_view bytes, Duration stallLimit) {
  return writeWithin(
      fd, [fd, kind](std::string_view some) { return writeSome(fd, kind, some); }, bytes,
      stallLimit);
}

WriteOutcome writeWithin(int fd, const WriteSome& writeSome, std::string_view bytes,
                         Duration stallLimit) {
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
      const std::string why = n == 0
                                  ? std::string("writing to the caller: no byte taken")
                                  : std::string("writing to the caller: ") + std::strerror(errno);
      if (!partlySent) throw RunTimeError(ErrorNumber::DeviceIoError, why);
      if (++failures >= kPartialWriteRetries) throw RunTimeError(ErrorNumber::DeviceFault, why);
      continue;
    }
    if (!waitForRoom(fd, std::chrono::steady_clock::now() + stallLimit)) {
      return WriteOutcome::Gone;
    }
  }
  return WriteOutcome::Sent;
}

}  // namespace bravano
