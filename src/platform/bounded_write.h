#pragma once
// Writing to the caller's descriptor without ever hanging: a caller whose end takes no byte
// for the stall limit is taken for gone, and so is one whose end has closed.

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace bravano {

enum class WriteOutcome { Sent, Gone };

enum class DescriptorKind {
  Socket,  // written with send(), non-blocking for that call only
  Other    // written with write(); non-blocking when the door opened it so itself
};

// Writes all the bytes, waiting for room at most `stallLimit` at a time (the wait starts
// again whenever the other end takes some). Gone when the other end closed or reset the
// connection or took nothing for that long; also when a hang-up or termination signal
// arrives during the wait, which the carrier check then reports. Any other failure before a
// byte went out is a passing device fault: RunTimeError 57, which the terminal retries;
// after part of the bytes went out the rest is retried here, and a failure that persists
// is a device fault (25), so that nothing is ever sent twice. With a wholeLimit, the waits
// for room come to no more than that in all (the last words after a hang-up). The errors
// name the descriptor as `device` says (/dev/ttyS0, standard output).
WriteOutcome writeWithin(int fd, const std::string& device, DescriptorKind kind,
                         std::string_view bytes, Duration stallLimit,
                         std::optional<Duration> wholeLimit = std::nullopt);

// The same over any way of writing some of the bytes, the descriptor waited on for room: a
// test gives one that misbehaves. A write that takes no byte and names no error counts as a
// device error, so that a device that keeps doing so ends the write instead of spinning.
using WriteSome = std::function<ssize_t(std::string_view bytes)>;
WriteOutcome writeWithin(int fd, const std::string& device, const WriteSome& writeSome,
                         std::string_view bytes, Duration stallLimit,
                         std::optional<Duration> wholeLimit = std::nullopt);

// A descriptor of the door's own for writing to the same pipe or terminal, opened
// non-blocking, so that a write cannot hang while the flags of the one it was given stay
// as its owner (a BBS, the sysop's shell) set them; -1 where the kind of file allows no
// second opening, or the door may not open it.
int openOwnNonBlocking(int fd);

// Whether a failed read or write says the other end is gone rather than a passing fault.
bool connectionLost(int errnoValue);

}  // namespace bravano
