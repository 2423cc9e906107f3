#include "start/caller_channel.h"

#include "platform/run_time_error.h"
#include "platform/serial_line.h"
#include "term/number_text.h"

namespace bravano {
namespace {

std::unique_ptr<CallerLine> openSerialLine(const DoorSession& session) {
  const std::string& port = session.config.comPort;
  if (const auto device = serialDevicePath(port)) {
    return SerialLine::open(*device, textToNumber(session.connectSpeed), session.eightDataBits);
  }
  // Neither COM1 to COM4 nor a device path (COM0 never gets here: it is a local session).
  throw RunTimeError(ErrorNumber::BadFileName, "no serial port is called " + port);
}

}  // namespace

std::unique_ptr<CallerLine> openCallerChannel(const DoorSession& session) {
  switch (session.callerChannel) {
    case CallerChannelKind::Serial:
      return openSerialLine(session);
    case CallerChannelKind::Socket:
    case CallerChannelKind::StandardIo:
    case CallerChannelKind::Local:
      break;
  }
  throw RunTimeError(ErrorNumber::DeviceUnavailable, "no channel to the caller is built yet");
}

}  // namespace bravano
