#include "start/session_log.h"

#include <signal.h>

#include "platform/run_time_error.h"
#include "records/play_log.h"
#include "term/sysop_notes.h"

namespace bravano {
namespace {

const char* gameEndText(GameEnd end) {
  switch (end) {
    case GameEnd::Quit:
      return "quit";
    case GameEnd::Aborted:
      return "abort";
    case GameEnd::PlayerBroke:
      return "broke";
    case GameEnd::HouseBroke:
      return "house broke";
  }
  return "closed";
}

std::string errorText(const SessionSummary& summary) {
  std::string text = "error " + std::to_string(summary.errorNumber);
  if (!summary.errorDetail.empty()) text += " " + summary.errorDetail;
  return text;
}

}  // namespace

std::optional<std::string> sessionEndText(EndReason reason, const SessionSummary& summary,
                                          int signal) {
  switch (reason) {
    case EndReason::HelpDeclined:
      return std::nullopt;
    case EndReason::Closed:
      return summary.gameEnd ? gameEndText(*summary.gameEnd) : "closed";
    case EndReason::SentBack:
      return "F8";
    case EndReason::IdleTimeout:
      return "idle";
    case EndReason::CarrierLost:
    case EndReason::Terminated:
      // A signal ends the session by the way a hang-up does; SIGHUP is the BBS's word
      // that the caller's line dropped, the others stop the door from the sysop's side.
      return signal == SIGTERM || signal == SIGINT ? "terminated" : "carrier";
    case EndReason::TimeLimit:
      return "time limit";
    case EndReason::ErrorTrap:
      return errorText(summary);
  }
  return "closed";
}

void writeSessionLog(Door& door, const std::string& end) {
  const SessionSummary& summary = door.summary;
  const PlayLogEntry entry{.endedAt = door.devices.clock.localTime(),
                           .node = door.session.nodeNumber,
                           .playerName = door.session.playerName,
                           .moneyAtStart = summary.moneyAtStart,
                           .moneyAtEnd = summary.moneyAtEnd,
                           .handsPlayed = summary.handsPlayed,
                           .end = end};
  try {
    appendToPlayLog(door.devices.files, entry);
  } catch (const RunTimeError& error) {
    tellSysop(door.devices, "The play log was not written: " + error.detail());
  }
}

}  // namespace bravano
