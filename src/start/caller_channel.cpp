#include "start/caller_channel.h"

#include <unistd.h>

#include <cerrno>

#include "core/number_text.h"
#include "platform/run_time_error.h"
#include "platform/serial_line.h"
#include "platform/socket_line.h"
#include "platform/stdio_line.h"
#include "platform/utf8_caller_line.h"
#include "start/command_line.h"

namespace bravano {
namespace {

std::unique_ptr<CallerLine> openSerialLine(const DoorSession& session) {
  const std::string& port = session.config.comPort;
  if (const auto device = serialDevicePath(port)) {
    return SerialLine::open(*device, session.connectSpeed, session.eightDataBits);
  }
  // Neither COM1 to COM4 nor a device path (COM0 never gets here: it is a local session).
  throw RunTimeError(ErrorNumber::BadFileName, port, "no serial port of that name");
}

std::unique_ptr<CallerLine> openChannel(const DoorSession& session) {
  switch (channelInUse(session)) {
    case CallerChannelKind::Serial:
      return openSerialLine(session);
    case CallerChannelKind::Socket:
      return SocketLine::open(session.socketHandle, {.telnet = !session.rawTelnet});
    case CallerChannelKind::StandardIo:
      return std::make_unique<StdioLine>(STDIN_FILENO, STDOUT_FILENO);
    case CallerChannelKind::Local:
      break;
  }
  // A local session never asks for a channel.
  throw RunTimeError(ErrorNumber::DeviceUnavailable,
                     "no channel to a caller at the BBS's keyboard");
}

}  // namespace

CallerChannelKind channelInUse(const DoorSession& session) {
  if (session.callerChannel != CallerChannelKind::Socket) return session.callerChannel;
  const int handle = session.socketHandle;
  switch (inheritedHandleKind(handle)) {
    case HandleKind::StreamSocket:
      return CallerChannelKind::Socket;
    case HandleKind::StandardIo:
      return CallerChannelKind::StandardIo;
    case HandleKind::NotOpen:
      throw RunTimeError(ErrorNumber::BadFileNameOrNumber, socketName(handle), systemReason(EBADF));
    case HandleKind::Other:
      break;
  }
  throw RunTimeError(ErrorNumber::DeviceUnavailable, socketName(handle),
                     "no connection to a caller");
}

std::unique_ptr<CallerLine> openCallerChannel(const DoorSession& session) {
  std::unique_ptr<CallerLine> line = openChannel(session);
  if (session.utf8Caller) line = std::make_unique<Utf8CallerLine>(std::move(line));
  return line;
}

bool commandLineSaysStandardIo(const std::string& commandLine) {
  DoorSession session;
  if (parseCommandLine(commandLine, session) != StartMode::Door) return false;
  return session.useStdio || session.socketHandleSwitch == -1;
}

bool commandLineSaysDoorMode(const std::string& commandLine) {
  DoorSession session;
  return parseCommandLine(commandLine, session) == StartMode::Door;
}

}  // namespace bravano
