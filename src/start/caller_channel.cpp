#include "start/caller_channel.h"

#include "platform/run_time_error.h"

namespace bravano {

std::unique_ptr<CallerLine> openCallerChannel(const DoorSession& session) {
  throw RunTimeError(ErrorNumber::DeviceUnavailable, "no serial line for " + session.config.comPort);
}

}  // namespace bravano
