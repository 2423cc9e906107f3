#pragma once
// The caller's channel: bytes out, bytes in, and whether the caller is still there.
// A serial port, a telnet socket or standard I/O stand behind it.

#include <chrono>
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

// How long the door's last output may take to go out once its caller has hung up: a line
// that still takes bytes gets it, one that is truly gone holds the end up no longer.
constexpr Duration kLastWordsLimit = std::chrono::milliseconds(500);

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
  // Whether the caller is still there. Keys received before a hang-up that leaves them
  // readable (the end of a stream's input, a client's orderly close) are the caller's: the
  // caller is there until they have been read.
  virtual bool carrierPresent() = 0;
  // Whether the caller has hung up, keys received before it still unread or not: a wait
  // that reads no keys (a wait for a file's lock) ends on it at once.
  virtual bool hungUp() { return !carrierPresent(); }
  // The door's last output after its caller has hung up: sent within kLastWordsLimit where
  // the line still takes it (the caller's input ended, not its output), and dropped where
  // it does not (a dropped carrier, a closed terminal, a write that fails).
  virtual void writeAfterHangUp(std::string_view) {}
  // The descriptor to wait on for input and hang-up, or -1. Once it reports a hang-up,
  // carrierPresent must be false as soon as the keys before it have been read (the door
  // would otherwise wake again at once, for ever).
  virtual int waitDescriptor() const { return -1; }
  // How often the carrier must be looked at while waiting when the descriptor does not
  // wake on a hang-up (a modem's carrier-detect line); nothing when it does.
  virtual std::optional<Duration> carrierPollInterval() const { return std::nullopt; }
};

}  // namespace bravano
