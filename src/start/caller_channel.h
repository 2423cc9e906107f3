#pragma once
// Opens the caller's channel that the session asks for.

#include <memory>

#include "platform/caller_line.h"
#include "start/door_session.h"

namespace bravano {

std::unique_ptr<CallerLine> openCallerChannel(const DoorSession& session);

}  // namespace bravano
