#include "core/program_end.h"

namespace bravano {

const char* endReasonName(EndReason reason) {
  switch (reason) {
    case EndReason::HelpDeclined:
      return "help declined";
    case EndReason::Closed:
      return "closed";
    case EndReason::SentBack:
      return "sent back";
    case EndReason::IdleTimeout:
      return "idle timeout";
    case EndReason::CarrierLost:
      return "carrier lost";
    case EndReason::TimeLimit:
      return "time limit";
    case EndReason::ErrorTrap:
      return "error trap";
    case EndReason::Terminated:
      return "terminated";
  }
  return "?";
}

}  // namespace bravano
