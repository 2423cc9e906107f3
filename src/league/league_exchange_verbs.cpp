// send, hub and receive: the nightly exchange. A member queues its snapshot for the hub;
// the hub takes the snapshots that came, keeps the newest of each board, and queues new
// standings for every member as held mail; a member installs the standings that came.
#include <ctime>
#include <ostream>
#include <utility>

#include "league/bso_outbound.h"
#include "league/hub_merge.h"
#include "league/installed_standings.h"
#include "league/league_command.h"
#include "league/league_error.h"
#include "league/league_folder.h"
#include "league/league_inbound.h"
#include "league/league_keys.h"
#include "league/league_text.h"
#include "league/league_verbs.h"
#include "league/signed_file.h"
#include "platform/folder_files.h"
#include "platform/run_time_error.h"

namespace bravano {
namespace {

std::int64_t secondsNow() {
  return static_cast<std::int64_t>(std::time(nullptr));
}

// The board's snapshot as it stands, with the next sequence number (saved before it is used).
Snapshot freshSnapshot(LeagueFolder& folder, const LeagueSettings& settings) {
  LeagueCounters counters = folder.counters();
  counters.sequence = nextNumber(counters.sequence, secondsNow());
  folder.saveCounters(counters);
  return {settings.league,   settings.hub,
          settings.address,  dayText(std::time(nullptr)),
          counters.sequence, bestPlayers(folder.players(), settings.players)};
}

// Queues a file of the folder's spool for the node; its earlier files of the kind that
// have not gone yet are taken back. The file is removed again when it cannot be queued.
void queueSpooled(LeagueFolder& folder, const std::string& path, const FtnAddress& node,
                  Flavour flavour, const char* extension) {
  try {
    queueFileAttach(folder.outbound(), node, flavour, path, [&](std::string_view queued) {
      return queued != path && isSpooledFile(folder, queued, extension);
    });
  } catch (...) {
    removeFile(path);
    throw;
  }
}

std::string spoolPath(LeagueFolder& folder, const std::string& name) {
  const std::string spool = folder.pathOf(kSpoolFolder);
  makeFolder(spool);
  return spool + "/" + name;
}

const char* verdictText(Verdict verdict) {
  switch (verdict) {
    case Verdict::Taken:
      return "took";
    case Verdict::Duplicate:
      return "already had";
    case Verdict::Stale:
      return "older than the one kept:";
    case Verdict::ConflictTaken:
      return "conflict, kept instead of the earlier one of the same sequence:";
    case Verdict::ConflictLost:
      return "conflict, the one kept of the same sequence stays:";
    case Verdict::Rejected:
      return "rejected";
  }
  return "";
}

// The hub's view of its league: the admitted members, and the hub itself when it is a board.
LeagueHub hubView(LeagueFolder& folder, const LeagueSettings& settings) {
  LeagueHub hub{settings.league, settings.address, folder.members()};
  if (settings.isBoard())
    hub.members.push_back({settings.address, settings.hubKey, settings.boardName});
  return hub;
}

std::string keptFileName(const FtnAddress& board) {
  return std::to_string(board.zone) + "-" + std::to_string(board.net) + "-" +
         std::to_string(board.node) + "." + kSnapshotExtension;
}

// The snapshots the hub kept, each checked again against today's members: a board that is
// no member now, or whose key changed, is counted no more.
KeptSnapshots loadKept(LeagueFolder& folder, const LeagueHub& hub, LeagueReport& report) {
  const std::string keptFolder = folder.pathOf(kKeptSnapshotsFolder);
  makeFolder(keptFolder);
  KeptSnapshots kept;
  for (const std::string& name : namesInFolder(keptFolder)) {
    const std::string path = keptFolder + "/" + name;
    const BoundedRead read = readBounded(path, kMostSnapshotBytes);
    KeptSnapshots one;
    const Merged merged = read.outcome == BoundedRead::Outcome::Read
                              ? mergeSnapshotFile(hub, one, read.bytes)
                              : Merged{Verdict::Rejected, std::nullopt, 0, "not a snapshot file"};
    if (merged.verdict != Verdict::Taken || name != keptFileName(*merged.board) ||
        kept.count(*merged.board)) {
      report.said("dropped the kept " + name + ": " +
                  (merged.why.empty() ? std::string("not that board's") : merged.why));
      removeFile(path);
      continue;
    }
    kept.insert(one.begin(), one.end());
  }
  return kept;
}

void saveKept(LeagueFolder& folder, const KeptSnapshots& before, const KeptSnapshots& after) {
  const std::string keptFolder = folder.pathOf(kKeptSnapshotsFolder);
  for (const auto& [board, held] : after) {
    const auto earlier = before.find(board);
    if (earlier == before.end() || earlier->second.file != held.file) {
      writeFileAtomically(keptFolder + "/" + keptFileName(board), held.file);
    }
  }
}

// The hub's own players, as a board: a new snapshot only when they changed.
void takeOwnPlayers(LeagueFolder& folder, const LeagueSettings& settings, const LeagueHub& hub,
                    KeptSnapshots& kept, LeagueReport& report) {
  std::vector<LeaguePlayer> players = bestPlayers(folder.players(), settings.players);
  const auto held = kept.find(settings.address);
  if (held != kept.end() && held->second.snapshot.players == players) return;
  const Snapshot snapshot = freshSnapshot(folder, settings);
  const KeyPair key = loadKeyFile(folder.pathOf(kKeyFileName));
  const Merged merged = mergeSnapshotFile(hub, kept, signFile(snapshotBody(snapshot), key));
  report.said(std::string(verdictText(merged.verdict)) +
              " the hub's own players: " + std::to_string(snapshot.players.size()) +
              " players, sequence " + std::to_string(snapshot.sequence));
}

// Standings as a member ranks them: by generation, then by their signed bytes.
using StandingsRank = std::pair<std::uint64_t, std::string>;

struct InstalledStandings {
  Standings standings;
  StandingsRank rank;
};

// The standings installed in the folder, when they are sound.
std::optional<InstalledStandings> installedStandings(LeagueFolder& folder,
                                                     const LeagueSettings& settings) {
  BoundedRead read = readBounded(folder.pathOf(kStandingsFileName), kMostStandingsBytes);
  if (read.outcome != BoundedRead::Outcome::Read) return std::nullopt;
  Parsed<Standings> checked = checkStandingsFile(read.bytes, settings);
  if (!checked) return std::nullopt;
  const std::uint64_t generation = checked.value->generation;
  return InstalledStandings{std::move(*checked.value), {generation, std::move(read.bytes)}};
}

bool sameTable(Standings a, Standings b) {
  a.generation = b.generation = 0;
  a.day = b.day = "";
  return a == b;
}

// Takes the inbound's snapshots into `kept`; the names of those taken or needless, which
// go once what is kept is saved.
std::vector<std::string> takeInbound(const LeagueSettings& settings, const LeagueHub& hub,
                                     KeptSnapshots& kept, LeagueReport& report) {
  std::vector<std::string> consumed;
  for (const std::string& name : leagueFilesIn(settings.inbound, kSnapshotExtension)) {
    const std::string path = settings.inbound + "/" + name;
    const BoundedRead read = readBounded(path, kMostSnapshotBytes);
    if (read.outcome == BoundedRead::Outcome::Missing) continue;
    const Merged merged =
        read.outcome == BoundedRead::Outcome::Read ? mergeSnapshotFile(hub, kept, read.bytes)
        : read.outcome == BoundedRead::Outcome::TooLarge
            ? Merged{Verdict::Rejected, std::nullopt, 0,
                     "oversized (more than " + std::to_string(kMostSnapshotBytes) + " bytes)"}
            : Merged{Verdict::Rejected, std::nullopt, 0, "not a plain file"};
    if (merged.verdict == Verdict::Rejected) {
      const auto aside = setAside(settings.inbound, name);
      report.rejected("rejected " + name + " (" +
                      (aside ? "set aside as " + *aside : "left in place") + "): " + merged.why);
      continue;
    }
    const std::string what = std::string(verdictText(merged.verdict)) + " " + name + " from " +
                             addressText(*merged.board) + ", sequence " +
                             std::to_string(merged.sequence);
    if (merged.verdict == Verdict::ConflictTaken || merged.verdict == Verdict::ConflictLost) {
      report.rejected(what);
    } else {
      report.said(what);
    }
    consumed.push_back(path);
  }
  return consumed;
}

// Signs the table, installs it in the hub's folder and queues it for every member.
void issueStandings(LeagueFolder& folder, const LeagueSettings& settings, const LeagueHub& hub,
                    Standings standings, LeagueReport& report) {
  LeagueCounters counters = folder.counters();
  counters.generation = nextNumber(counters.generation, secondsNow());
  folder.saveCounters(counters);
  standings.generation = counters.generation;
  standings.day = dayText(std::time(nullptr));
  const KeyPair key = loadKeyFile(folder.pathOf(kKeyFileName));
  const std::string file = signFile(standingsBody(standings), key);
  writeFileAtomically(folder.pathOf(kStandingsFileName), file);
  // One file on the disk for all members: each member's copy is another name of it, which
  // the mailer deletes once it has sent it.
  size_t queued = 0;
  std::string firstCopy;
  for (const Member& member : hub.members) {
    if (member.address == settings.address) continue;  // the hub's own board has them now
    const std::string path = spoolPath(folder, standingsFileName(standings, member.address));
    if (firstCopy.empty()) {
      writeFileAtomically(path, file);
      firstCopy = path;
    } else {
      linkOrWrite(firstCopy, path, file);
    }
    try {
      queueSpooled(folder, path, member.address, Flavour::Hold, kStandingsExtension);
      ++queued;
    } catch (const LeagueError& e) {
      report.rejected("standings not queued for " + addressText(member.address) + ": " + e.what());
    }
  }
  report.said("standings generation " + std::to_string(standings.generation) + ": " +
              std::to_string(standings.boards.size()) + " boards, " +
              std::to_string(standings.players.size()) + " players, queued for " +
              std::to_string(queued) + " members");
}

}  // namespace

int sendSnapshot(const VerbArguments& args, std::ostream& out, std::ostream& err) {
  LeagueFolder folder(args["-C"]);
  const LeagueSettings& settings = folder.settings();
  if (settings.role != LeagueRole::Member) {
    throw LeagueError("the hub takes its own players when it runs: league hub");
  }
  const KeyPair key = loadKeyFile(folder.pathOf(kKeyFileName));
  const Snapshot snapshot = freshSnapshot(folder, settings);
  const std::string name = snapshotFileName(snapshot);
  const std::string path = spoolPath(folder, name);
  writeFileAtomically(path, signFile(snapshotBody(snapshot), key));
  queueSpooled(folder, path, settings.hub, Flavour::Normal, kSnapshotExtension);
  LeagueReport(out, err, folder.path())
      .said("queued " + name + " for the hub " + addressText(settings.hub) + ": " +
            std::to_string(snapshot.players.size()) + " players, sequence " +
            std::to_string(snapshot.sequence));
  return kLeagueDone;
}

int runHub(const VerbArguments& args, std::ostream& out, std::ostream& err) {
  LeagueFolder folder(args["-C"]);
  const LeagueSettings& settings = folder.settings();
  if (settings.role != LeagueRole::Hub) throw LeagueError(folder.path() + " is not a league's hub");
  LeagueReport report(out, err, folder.path());
  const LeagueHub hub = hubView(folder, settings);
  const KeptSnapshots before = loadKept(folder, hub, report);
  KeptSnapshots kept = before;
  if (settings.isBoard()) takeOwnPlayers(folder, settings, hub, kept, report);
  const std::vector<std::string> consumed = takeInbound(settings, hub, kept, report);
  saveKept(folder, before, kept);
  for (const std::string& path : consumed) removeFile(path);

  const Standings table = buildStandings(hub, kept, 0, "");
  const auto installed = installedStandings(folder, settings);
  if (installed && sameTable(installed->standings, table) && !args.flags.count("--resend")) {
    report.said("the standings are unchanged (generation " +
                std::to_string(installed->standings.generation) + ")");
  } else {
    issueStandings(folder, settings, hub, table, report);
  }
  return report.status();
}

int receiveStandings(const VerbArguments& args, std::ostream& out, std::ostream& err) {
  LeagueFolder folder(args["-C"]);
  const LeagueSettings& settings = folder.settings();
  if (settings.role != LeagueRole::Member) {
    throw LeagueError("the hub installs its own standings when it runs: league hub");
  }
  LeagueReport report(out, err, folder.path());
  const auto installed = installedStandings(folder, settings);
  const StandingsRank held = installed ? installed->rank : StandingsRank{};

  // The newest sound file of the inbound, when it is newer than what is held; of two of one
  // generation, the one whose bytes sort last, the held one among them, so that the order
  // of arrival does not matter.
  std::optional<StandingsRank> newest;
  std::vector<std::string> consumed;
  for (const std::string& name : leagueFilesIn(settings.inbound, kStandingsExtension)) {
    const std::string path = settings.inbound + "/" + name;
    const BoundedRead read = readBounded(path, kMostStandingsBytes);
    if (read.outcome == BoundedRead::Outcome::Missing) continue;
    Parsed<Standings> checked =
        read.outcome == BoundedRead::Outcome::Read ? checkStandingsFile(read.bytes, settings)
        : read.outcome == BoundedRead::Outcome::TooLarge
            ? Parsed<Standings>::failed("oversized (more than " +
                                        std::to_string(kMostStandingsBytes) + " bytes)")
            : Parsed<Standings>::failed("not a plain file");
    if (!checked) {
      const auto aside = setAside(settings.inbound, name);
      report.rejected("rejected " + name + " (" +
                      (aside ? "set aside as " + *aside : "left in place") +
                      "): " + checked.problem);
      continue;
    }
    const std::uint64_t generation = checked.value->generation;
    consumed.push_back(path);
    StandingsRank rank{generation, read.bytes};
    if (rank <= held) {
      report.said(name + ": generation " + std::to_string(generation) +
                  " is no newer than the standings held (" + std::to_string(held.first) + ")");
      continue;
    }
    if (!newest || rank > *newest) newest = std::move(rank);
  }
  if (newest) {
    writeFileAtomically(folder.pathOf(kStandingsFileName), newest->second);
    const Standings standings = *checkStandingsFile(newest->second, settings).value;
    report.said("installed the standings generation " + std::to_string(standings.generation) +
                " of " + standings.day + ": " + std::to_string(standings.boards.size()) +
                " boards, " + std::to_string(standings.players.size()) + " players");
  } else if (consumed.empty() && !report.anyRejected()) {
    out << "no standings in " << printable(settings.inbound) << "\n";
  }
  for (const std::string& path : consumed) removeFile(path);
  return report.status();
}

}  // namespace bravano
