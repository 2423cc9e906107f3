#pragma once
// Connections and descriptors for tests of the caller's channels, all on this machine.

#include <chrono>
#include <string>

namespace bravano::test_support {

// A TCP listener on 127.0.0.1 at a port the system picks.
class LoopbackListener {
 public:
  LoopbackListener();
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  int port() const { return port_; }
  // Waits (a few seconds at most, unless told) for one connection; its descriptor,
  // inheritable by a child, or -1. With no wait: a connection already made, or -1.
  static constexpr std::chrono::milliseconds kAcceptWait{5000};
  int acceptOne(std::chrono::milliseconds wait = kAcceptWait);

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A connected pair of TCP sockets: the door's end and the client's.
struct TcpPair {
  int door = -1;
  int client = -1;
};
TcpPair connectedTcpPair();

// Connects to the port on 127.0.0.1; -1 on failure.
int connectToLoopback(int port);

// The bytes that arrive on the descriptor until they hold `expected`, the time runs out or
// the descriptor closes. With an empty `expected`, all that arrives within the time.
std::string readUntil(int fd, const std::string& expected, int milliseconds);

// Sleeps for a moment, for tests that look again until something has arrived.
void pauseBriefly();

// Writes all bytes (blocking).
void writeAll(int fd, const std::string& bytes);

}  // namespace bravano::test_support
