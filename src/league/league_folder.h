#pragma once
// A door folder as the league's commands use it: its paths, its settings, its lock, and
// what a command says about it (standard output and error, and the folder's play log).

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "league/bso_outbound.h"
#include "league/league_settings.h"
#include "platform/disk_file_system.h"
#include "platform/folder_file_system.h"
#include "records/player_file.h"

namespace bravano {

// How long a command waits for another command on the same folder.
constexpr std::chrono::milliseconds kFolderLockPatience{10000};

class LeagueFolder {
 public:
  // The folder must be there; LeagueError otherwise.
  explicit LeagueFolder(const std::string& folder);

  const std::string& path() const { return path_; }
  std::string pathOf(std::string_view name) const { return path_ + "/" + std::string(name); }
  // The folder's files as the door sees them from inside it.
  FileSystem& files() { return files_; }

  bool inALeague() const;
  // LEAGUE.CFG, held for the whole command so that two commands on the folder take turns.
  // LeagueError when the folder is in no league or its settings are damaged.
  const LeagueSettings& settings();
  Outbound outbound() { return {settings().outbound, settings().outboundZone}; }

  LeagueCounters counters();
  void saveCounters(const LeagueCounters& counters);
  std::vector<Member> members();
  void saveMembers(const std::vector<Member>& members);
  // Every whole record of BRAVANO.USR, read under its lock; none when there is no file.
  PlayerList players();

 private:
  std::string path_;
  DiskFileSystem disk_;
  FolderFileSystem files_;
  std::unique_ptr<FileHandle> lock_;
  std::optional<LeagueSettings> settings_;
};

// What a command says: a line for the sysop on standard output, or a rejection on standard
// error; both go to the folder's play log too.
class LeagueReport {
 public:
  LeagueReport(std::ostream& out, std::ostream& err, std::string folder)
      : out_(out), err_(err), folder_(std::move(folder)) {}

  void said(std::string_view text);
  // A line for the play log alone.
  void noted(std::string_view text) { log(text); }
  void rejected(std::string_view text);
  bool anyRejected() const { return rejected_; }
  // The exit status: 1 when something was rejected.
  int status() const { return rejected_ ? 1 : 0; }

 private:
  void log(std::string_view text);

  std::ostream& out_;
  std::ostream& err_;
  std::string folder_;
  bool rejected_ = false;
  bool logFailed_ = false;
};

// Whether a path in an attach list is one of this folder's spooled files of the kind.
bool isSpooledFile(const LeagueFolder& folder, std::string_view path, std::string_view extension);

}  // namespace bravano
