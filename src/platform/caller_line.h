#pragma once
// The caller's channel: bytes out, bytes in, and whether the caller is still there.
// A serial port, a telnet socket or standard I/O stand behind it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/keyboard.h"

namespace bravano {

// How much a line that reads a stream (a socket, standard input) takes in at one look: keys
// beyond kMaxPendingKeys wait in the kernel until the game has read the ones before them,
// and a client that never stops sending cannot keep the door in one look for ever.
constexpr size_t kMaxPendingKeys = 4096;
constexpr int kMaxReadsPerLook = 16;

class CallerLine {
 public:
  virtual ~CallerLine() = default;
  // Sends the bytes. A caller who is gone makes carrierPresent false rather than throwing;
  // a transient device fault throws RunTimeError 57, and only before any of the bytes went
  // out, because the terminal then sends them all again.
  virtual void write(std::string_view bytes) = 0;
  // Whether a character from the caller is waiting (it stays waiting).
  virtual bool charWaiting() = 0;
  virtual std::optional<unsigned char> readChar() = 0;
  virtual bool carrierPresent() = 0;
  // The descriptor to wait on for input and hang-up, or -1. Once it reports a hang-up,
  // carrierPresent must be false (the door would otherwise wake again at once, for ever).
  virtual int waitDescriptor() const { return -1; }
  // How often the carrier must be looked at while waiting when the descriptor does not
  // wake on a hang-up (a modem's carrier-detect line); nothing when it does.
  virtual std::optional<Duration> carrierPollInterval() const { return std::nullopt; }
};

}  // namespace bravano
