/*
 * Opens a door folder for a league command, and reads and writes the league's files in it. The
 * first settings() call locks the settings file and keeps both the handle and the parsed settings
 * in the object; counters(), members() and their save methods take no lock themselves, so a
 * command that reads, changes and saves them should call settings() first. LeagueReport carries a
 * command's lines to its streams and the play log, and remembers whether anything was rejected.
 */
#include "league/league_folder.h"

#include <ostream>

#include "league/league_error.h"
#include "league/league_log.h"
#include "league/league_text.h"
#include "platform/folder_files.h"
#include "platform/run_time_error.h"
#include "records/file_lock.h"

namespace bravano {
namespace {

std::string absoluteOrThrow(const std::string& folder) {
  try {
    return absoluteFolder(folder);
  } catch (const RunTimeError&) {
    throw LeagueError("no folder " + folder);
  }
}

// Any outcome but Read, a missing or too large file among them, is an error here, so callers for
// whom a missing file is fine test factsOf first.
std::string readSmall(const std::string& path, size_t limit, const char* what) {
  BoundedRead read = readBounded(path, limit);
  if (read.outcome != BoundedRead::Outcome::Read)
    throw LeagueError("cannot read " + path + " (" + what + ")");
  return std::move(read.bytes);
}

}  // namespace

// Members are initialised in the order the header declares them. files_ is built from disk_ and
// path_, so it must stay declared after both.
LeagueFolder::LeagueFolder(const std::string& folder)
    : path_(absoluteOrThrow(folder)), files_(disk_, path_) {}

// Neither locks nor parses, so a damaged settings file still counts as being in a league.
bool LeagueFolder::inALeague() const {
  return factsOf(pathOf(kSettingsFileName)).has_value();
}

const LeagueSettings& LeagueFolder::settings() {
  if (settings_) return *settings_;
  const std::string path = pathOf(kSettingsFileName);
  const auto facts = factsOf(path);
  if (!facts) throw LeagueError(path_ + " is in no league (no " + kSettingsFileName + ")");
  if (!facts->regular) throw LeagueError(path + " is not a plain file");
  // Locked before it is read, so that the settings parsed are not ones another command is still
  // changing. The wait is limited to kFolderLockPatience, 10000 ms.
  lock_ = disk_.openFile(path, RecordAccess::ReadOnly);
  try {
    lock_->lock({.patience = kFolderLockPatience});
  } catch (const RunTimeError&) {
    throw LeagueError("another league command is at work on " + path_);
  }
  Parsed<LeagueSettings> parsed = parseSettings(readSmall(path, kMostSettingsBytes, "settings"));
  if (!parsed) throw LeagueError(path + " is damaged: " + parsed.problem);
  settings_ = std::move(parsed.value);
  return *settings_;
}

// A missing file gives fresh counters, but a damaged one stops the command, so that numbering does
// not silently start over.
LeagueCounters LeagueFolder::counters() {
  const std::string path = pathOf(kCountersFileName);
  if (!factsOf(path)) return {};
  Parsed<LeagueCounters> parsed = parseCounters(readSmall(path, kMostCountersBytes, "counters"));
  if (!parsed) throw LeagueError(path + " is damaged: " + parsed.problem);
  return *parsed.value;
}

void LeagueFolder::saveCounters(const LeagueCounters& counters) {
  writeFileAtomically(pathOf(kCountersFileName), countersText(counters));
}

std::vector<Member> LeagueFolder::members() {
  const std::string path = pathOf(kMembersFileName);
  if (!factsOf(path)) return {};
  Parsed<std::vector<Member>> parsed = parseMembers(readSmall(path, kMostMembersBytes, "members"));
  if (!parsed) throw LeagueError(path + " is damaged: " + parsed.problem);
  return std::move(*parsed.value);
}

// Replaces the whole list: pass every member, not just the new one.
void LeagueFolder::saveMembers(const std::vector<Member>& members) {
  writeFileAtomically(pathOf(kMembersFileName), membersText(members));
}

PlayerList LeagueFolder::players() {
  if (!files_.exists(kPlayerFileName)) return PlayerList();
  // Read only: the tool may run as the mailer's user, who need not write the door's files.
  const auto records =
      files_.openRecords(kPlayerFileName, kPlayerRecordLength, RecordAccess::ReadOnly);
  // Declared after records, so it is destroyed first, while the file is still open.
  const FileLock lock(*records);
  const long count = records->recordCount();
  if (count > kMostPlayerRecords) {
    throw RunTimeError(ErrorNumber::InputPastEnd, kPlayerFileName,
                       "more than " + std::to_string(kMostPlayerRecords) + " records");
  }
  // Record numbers start at 1. An empty file gives an empty list without a read.
  return count > 0 ? PlayerList(records->readRecords(1, count)) : PlayerList();
}

void LeagueReport::said(std::string_view text) {
  out_ << printable(text) << "\n";
  log(text);
}

void LeagueReport::rejected(std::string_view text) {
  // Stays set, so one rejection makes status() 1 however many lines are said later.
  rejected_ = true;
  err_ << printable(text) << "\n";
  log(text);
}

void LeagueReport::log(std::string_view text) {
  // A log the command may not write (the door's user owns it) stops no exchange: what it
  // would have held is on standard output and error all the same, and the sysop is told.
  if (logFailed_) return;
  try {
    appendPlayLog(folder_, text);
  } catch (const RunTimeError& e) {
    // Set on the first failure, so the warning comes once and later lines skip the log.
    logFailed_ = true;
    err_ << "cannot write the play log: " << printable(e.what()) << "\n";
  }
}

bool isSpooledFile(const LeagueFolder& folder, std::string_view path, std::string_view extension) {
  const std::string spool = folder.pathOf(kSpoolFolder) + "/";
  const std::string ending = "." + std::string(extension);
  // The length test comes first, so that taking the ending cannot run past the front of the path.
  // It also demands a name before the ending, and the search for a slash refuses files in
  // subfolders.
  return path.size() > spool.size() + ending.size() && path.substr(0, spool.size()) == spool &&
         path.find('/', spool.size()) == std::string_view::npos &&
         path.substr(path.size() - ending.size()) == ending;
}

}  // namespace bravano
