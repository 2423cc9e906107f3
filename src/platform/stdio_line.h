#pragma once
// The caller on standard input and output (`/STDIO`, or DOOR32.SYS with a telnet caller and
// no handle): the BBS runs the door on a pseudo-terminal or a pair of pipes and carries the
// bytes to the caller itself. The channel is 8-bit clean: a terminal is put into raw mode
// for the session (keys arrive as typed, nothing is echoed or translated) and set back as
// it was at the end. Enter and Backspace are read as key_folding.h says.
//
// The caller is gone once the keys before the end of input are read (the other side of a
// terminal hanging up ends the input too), and as soon as output fails or takes no byte
// for the stall limit; SIGHUP and SIGTERM from the BBS end the session through the same
// carrier check. The end of input is a hang-up at once for a wait that reads no keys, and
// the door's last output still goes out after it while standard output takes it.

#include <termios.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pctext/key_folding.h"
#include "platform/caller_line.h"

namespace bravano {

// Points every closed standard descriptor (0, 1, 2) at /dev/null, so that the next file
// the door opens (the signal wake pipe, a data file) cannot take its number and have the
// game written into it. Called first thing at start-up.
void fillClosedStandardDescriptors();

struct StdioLineOptions {
  Duration stalledWriteLimit = std::chrono::seconds(30);
};

// Raw mode on a terminal for as long as the object lives; nothing when fd is no terminal.
class RawTerminalMode {
 public:
  explicit RawTerminalMode(int fd);
  ~RawTerminalMode();
  RawTerminalMode(const RawTerminalMode&) = delete;
  RawTerminalMode& operator=(const RawTerminalMode&) = delete;

 private:
  int fd_ = -1;
  termios saved_{};
};

class StdioLine : public CallerLine {
 public:
  StdioLine(int inFd, int outFd, StdioLineOptions options = {});
  ~StdioLine() override;
  StdioLine(const StdioLine&) = delete;
  StdioLine& operator=(const StdioLine&) = delete;

  void write(std::string_view bytes) override;
  bool charWaiting() override;
  std::optional<unsigned char> readChar() override;
  bool carrierPresent() override;
  bool hungUp() override;
  void writeAfterHangUp(std::string_view bytes) override;
  int waitDescriptor() const override { return inFd_; }

 private:
  void receiveWaiting();
  // Whether the other end of standard input has closed, unread bytes before it or not.
  bool inputClosed() const;

  int inFd_;
  // Output goes through a descriptor of the door's own with O_NONBLOCK, so that a BBS that
  // stops reading cannot hang the door; standard output's own flags belong to the BBS too.
  int outFd_;
  int ownOutFd_ = -1;
  bool outIsSocket_ = false;
  StdioLineOptions options_;
  std::vector<std::unique_ptr<RawTerminalMode>> rawModes_;
  KeyFolding keyFolding_;
  std::string keys_;
  bool inputEnded_ = false;
  bool outputGone_ = false;
};

}  // namespace bravano
