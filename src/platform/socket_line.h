#pragma once
// The caller on a TCP connection that the BBS accepted and handed down as an open socket
// (`/H=<handle>`, or the handle in DOOR32.SYS). Telnet is spoken on it unless the sysop
// asks for raw bytes; either way the keys are read as on every line of today's terminals
// (key_folding.h), so that the DEL an rlogin or ssh client sends for Backspace erases. The
// caller is gone once the client resets the connection or takes no output for the stall
// limit, and once the keys it sent before closing its end have been read; the close is a
// hang-up at once for a wait that reads no keys.
//
// The socket's descriptor flags are shared with the BBS, which goes on using the
// connection after the door: the door never changes them (every call is non-blocking by
// itself) and never shuts the connection down; it only closes its own descriptor.

#include <memory>
#include <optional>
#include <string>

#include "pctext/key_folding.h"
#include "platform/caller_line.h"
#include "platform/telnet_codec.h"

namespace bravano {

// What an inherited handle (from DOOR32.SYS or /H=) turns out to be when the door looks.
enum class HandleKind {
  StreamSocket,  // a connection: the caller's telnet line
  StandardIo,    // standard input or output, but no socket: a pseudo-terminal or a pipe
  NotOpen,       // no open descriptor of that number
  Other,         // open, but neither a connection nor standard I/O
};
HandleKind inheritedHandleKind(int handle);

struct SocketLineOptions {
  bool telnet = true;  // false: bytes pass as they are (/RAW), but for the keys' folding
  Duration stalledWriteLimit = std::chrono::seconds(30);
};

// The name under which the errors of a socket name it: "socket handle 5".
std::string socketName(int handle);

class SocketLine : public CallerLine {
 public:
  // Takes over the descriptor. RunTimeError 68 when the handle is no open stream socket.
  static std::unique_ptr<SocketLine> open(int handle, SocketLineOptions options = {});
  ~SocketLine() override;
  SocketLine(const SocketLine&) = delete;
  SocketLine& operator=(const SocketLine&) = delete;

  void write(std::string_view bytes) override;
  bool charWaiting() override;
  std::optional<unsigned char> readChar() override;
  bool carrierPresent() override;
  bool hungUp() override;
  void writeAfterHangUp(std::string_view bytes) override;
  int waitDescriptor() const override { return fd_; }

 private:
  SocketLine(int fd, SocketLineOptions options);
  void receiveWaiting();
  void send(std::string_view bytes, std::optional<Duration> wholeLimit = std::nullopt);
  void sendTelnetAnswers();
  void lookForHangUp();

  int fd_;
  SocketLineOptions options_;
  std::optional<TelnetCodec> telnet_;
  // The keys of a raw connection; the telnet codec folds its own.
  KeyFolding keyFolding_;
  // The caller's keys received and not yet read.
  std::string keys_;
  // Once the caller is gone they stay gone: the connection reset or no longer taking output.
  bool gone_ = false;
  // The client has closed its end: it sends nothing more. Everything it sent before has
  // been received once inputEnded_ is set too.
  bool closeSeen_ = false;
  bool inputEnded_ = false;
};

}  // namespace bravano
