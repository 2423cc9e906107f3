/*
 * Turns the tool's command line into work on a door folder and an exit status. runSysop offers the
 * line to the league's commands first, then parses it, answers help and version, changes to the
 * folder asked for and lets runVerb hand the request to the verb's code. Helpers report trouble by
 * throwing, and runSysop turns each kind into one line on standard error and a status. Bulletin
 * paths must be resolved before the folder changes, because relative names mean something else
 * afterwards.
 */
#include "sysop/run_sysop.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>

#include "bravano_version.h"
#include "core/number_text.h"
#include "league/league_command.h"
#include "platform/disk_file_system.h"
#include "platform/run_time_error.h"
#include "records/play_log.h"
#include "records/stats_file.h"
#include "sysop/bulletin.h"
#include "sysop/door_check.h"
#include "sysop/folder_upgrade.h"
#include "sysop/player_edits.h"
#include "sysop/player_names.h"
#include "sysop/sysop_refusal.h"
#include "sysop/sysop_request.h"

namespace bravano {
namespace {

// A command line the verb cannot take, said in one line: exit status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A verb's arguments: its options ("--top" with "5"), and the rest in order.
struct VerbArguments {
  // An option without a value is stored with an empty text, so ask whether it is there with count
  // or find, not by its value.
  std::map<std::string, std::string> options;
  std::vector<std::string> plain;
};

// The options the verb knows, each with whether it takes a value.
VerbArguments splitArguments(const SysopRequest& request,
                             const std::map<std::string, bool>& known) {
  VerbArguments split;
  const std::vector<std::string>& args = request.arguments;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Arguments from optionArguments on are plain whatever they look like, so a name that begins
    // with "--" can still be given there.
    if (i >= request.optionArguments || arg.rfind("--", 0) != 0) {
      split.plain.push_back(arg);
      continue;
    }
    const auto option = known.find(arg);
    if (option == known.end()) throw UsageError("no option " + arg + " here");
    if (!option->second) {
      // An option given twice keeps its last value, since each one overwrites the entry before it.
      split.options[arg] = "";
    } else if (i + 1 >= request.optionArguments) {
      // The value must also lie before optionArguments; an argument beyond that point is not taken
      // as one.
      throw UsageError(arg + " needs a value");
    } else {
      // Takes the next argument unseen and steps past it, so in "--top --html" the text "--html"
      // is the value of --top.
      split.options[arg] = args[++i];
    }
  }
  return split;
}

// The count includes the sub-verb itself, as it is the first plain argument: "set NAME AMOUNT" is
// 3.
void expectCount(const VerbArguments& args, size_t count, const std::string& usage) {
  if (args.plain.size() != count) throw UsageError(usage);
}

int runPlayers(const SysopRequest& request, FileSystem& files, std::ostream& out) {
  const VerbArguments args = splitArguments(request, {{"--tsv", false}});
  // With no plain argument the verb is list, so "players --tsv" alone prints the whole list.
  const std::string verb = args.plain.empty() ? "list" : args.plain.front();
  // splitArguments accepts --tsv for the whole players verb, so it has to be refused here for the
  // sub-verbs that change records.
  if (verb != "list" && args.options.count("--tsv")) throw UsageError("--tsv is for players list");
  if (verb == "list") {
    if (args.plain.size() > 2) throw UsageError("players list takes one TEXT at most");
    const std::string filter = args.plain.size() == 2 ? pcTextOfArgument(args.plain[1]) : "";
    printPlayers(listPlayers(files, filter), args.options.count("--tsv") > 0, out);
  } else if (verb == "set") {
    expectCount(args, 3, "players set takes NAME AMOUNT");
    // The amount is read before setPlayerMoney opens the player file, so a mistyped number is a
    // usage error and touches nothing.
    const std::optional<Money> money = moneyOfArgument(args.plain[2]);
    if (!money)
      throw UsageError("AMOUNT is dollars as a number (250, 12.5, -15): not " + args.plain[2]);
    setPlayerMoney(files, pcTextOfArgument(args.plain[1]), *money, out);
  } else if (verb == "remove") {
    expectCount(args, 2, "players remove takes NAME");
    removePlayer(files, pcTextOfArgument(args.plain[1]), out);
  } else if (verb == "rename") {
    expectCount(args, 3, "players rename takes OLD NEW");
    renamePlayer(files, pcTextOfArgument(args.plain[1]), pcTextOfArgument(args.plain[2]), out);
  } else if (verb == "merge") {
    expectCount(args, 1, "players merge takes nothing more");
    mergePlayers(files, out);
  } else {
    throw UsageError("players takes list, set, remove, rename or merge: not " + verb);
  }
  return kSysopDone;
}

// Serves both house and stats: the two take the same single word and differ only in what
// resetStats is told to reset and in the line printed.
int runReset(const SysopRequest& request, FileSystem& files, std::ostream& out) {
  const VerbArguments args = splitArguments(request, {});
  const bool house = request.verb == SysopVerb::House;
  if (args.plain.size() != 1 || args.plain.front() != "reset") {
    throw UsageError(std::string(house ? "house" : "stats") + " takes reset");
  }
  // The tool makes no statistics file: a folder without one is no door folder.
  if (!files.exists(kStatsFileName)) {
    throw SysopRefusal(std::string("no ") + kStatsFileName +
                       " here: is this the door's folder? (-C DIR names it)");
  }
  const GameStats stats = resetStats(files, house ? StatsReset::HouseMoney : StatsReset::Counts);
  if (house) {
    out << "The house has $" << moneyText(stats.houseMoney) << " again\n";
  } else {
    out << "The hand counts are 0 again; the house keeps $" << moneyText(stats.houseMoney) << '\n';
  }
  return kSysopDone;
}

// A file named on the command line, as the sysop meant it: from the folder the tool was
// started in, not the door folder it works in.
std::string fromStartingFolder(const std::string& path) {
  std::error_code unknown;
  // The overload with an error code does not throw. If the current folder cannot be found, the
  // path is used as typed.
  const std::filesystem::path absolute = std::filesystem::absolute(path, unknown);
  return unknown ? path : absolute.string();
}

// Must be called before runSysop changes folder, because fromStartingFolder resolves against the
// current one. It only reads the command line and writes nothing.
BulletinRequest bulletinRequest(const SysopRequest& request) {
  const VerbArguments args = splitArguments(
      request, {{"--ansi", true}, {"--ascii", true}, {"--html", true}, {"--top", true}});
  if (!args.plain.empty())
    throw UsageError("bulletin takes only its options: not " + args.plain[0]);
  BulletinRequest bulletin;
  // An option that was not given yields nothing, an empty value is a usage error, and any other
  // becomes an absolute path.
  const auto file = [&](const char* option) -> std::optional<std::string> {
    const auto found = args.options.find(option);
    if (found == args.options.end()) return std::nullopt;
    if (found->second.empty()) throw UsageError(std::string(option) + " needs a file");
    return fromStartingFolder(found->second);
  };
  bulletin.ansiFile = file("--ansi");
  bulletin.asciiFile = file("--ascii");
  bulletin.htmlFile = file("--html");
  if (const auto top = args.options.find("--top"); top != args.options.end()) {
    size_t places = 0;
    const std::string& text = top->second;
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    // The order of the tests matters: stoul would take a sign or leading blanks and throw on other
    // text, so only digits reach it, and at most nine of them, which cannot overflow. "007" gives
    // 7, and "0" is refused.
    if (!digits || text.size() > 9 || (places = std::stoul(text)) == 0) {
      throw UsageError("--top takes a number of places from 1 on: not " + text);
    }
    bulletin.places = places;
  }
  return bulletin;
}

// What a listing of the play log passed over, said on standard error after it, so that the
// listing itself stays lines of the log for grep and spreadsheets.
void notePassedOver(const PlayLogListing& listing, std::ostream& err) {
  // Nothing passed over means nothing on standard error, so a clean listing stays silent.
  if (listing.linesPassedOver() == 0) return;
  const auto lines = [](long count) {
    return std::to_string(count) + (count == 1 ? " line" : " lines");
  };
  err << "bravano-sysop: passed over " << lines(listing.linesPassedOver()) << " of " << kPlayLogName
      << " that are no line of the door's:";
  if (listing.linesTooLong != 0) {
    err << ' ' << lines(listing.linesTooLong) << " longer than " << kPlayLogLineLimit << " bytes";
  }
  // The comma is needed only when both counts are named: ": 1 line longer than ... bytes, 2 lines
  // without a date ...".
  if (listing.linesTooLong != 0 && listing.linesWithoutDate != 0) err << ',';
  if (listing.linesWithoutDate != 0) {
    err << ' ' << lines(listing.linesWithoutDate) << " without a date to begin with";
  }
  err << '\n';
}

// The request must hold a verb, and bulletin must be filled when that verb is Bulletin; both are
// dereferenced here without a test, and runSysop sees to both.
int runVerb(const SysopRequest& request, const std::optional<BulletinRequest>& bulletin,
            std::ostream& out, std::ostream& err) {
  DiskFileSystem files;
  switch (*request.verb) {
    case SysopVerb::Check: {
      // The rest of the line is the door's, as the BBS would start it.
      std::string commandLine;
      // Joins the arguments with one blank between them and none in front, so the bounds between
      // arguments are lost: "A B" and "C" become "A B C".
      for (const std::string& arg : request.arguments) {
        commandLine += (commandLine.empty() ? "" : " ") + arg;
      }
      return checkDoor(commandLine, out) ? kSysopDone : kSysopRefused;
    }
    case SysopVerb::Players:
      return runPlayers(request, files, out);
    case SysopVerb::House:
    case SysopVerb::Stats:
      return runReset(request, files, out);
    case SysopVerb::Bulletin:
      writeBulletins(files, *bulletin, out, out);
      return kSysopDone;
    case SysopVerb::Log: {
      const VerbArguments args = splitArguments(request, {{"--since", true}});
      if (!args.plain.empty()) throw UsageError("log takes nothing but --since");
      std::optional<CalendarDate> since;
      if (const auto day = args.options.find("--since"); day != args.options.end()) {
        // A day that cannot be read is refused before anything of the log is printed.
        since = parseLogDate(day->second);
        if (!since) throw UsageError("--since takes a day as YYYY-MM-DD, not " + day->second);
      }
      // The listing is printed while the argument is evaluated, so the note about passed-over
      // lines always follows it.
      notePassedOver(printPlayLog(files, out, since), err);
      return kSysopDone;
    }
    case SysopVerb::Upgrade: {
      const VerbArguments args = splitArguments(request, {});
      if (!args.plain.empty()) throw UsageError("upgrade takes nothing more");
      // This overload works on the current folder, which runSysop has already changed to the one
      // -C names.
      upgradeDoorFolder(out);
      return kSysopDone;
    }
  }
  // Each case returns, so this is reached only by a verb value that none of them names.
  return kSysopUsage;
}

// The league's commands keep their own command line ("league VERB -C DIR ..."), and the
// bulletins of its standings are theirs: a -C before the verb names their folder.
std::optional<int> runLeague(const std::vector<std::string>& args, std::ostream& out,
                             std::ostream& err) {
  size_t verbAt = 0;
  std::optional<std::string> folder;
  // Only a -C that is the very first argument, with a folder after it, is looked at here; one
  // further on stays in the league command's own arguments.
  if (args.size() >= 2 && args[0] == "-C") {
    folder = args[1];
    verbAt = 2;
  }
  // Nothing returned means that the line is not the league's, and runSysop goes on to parse it
  // from the start.
  if (verbAt >= args.size()) return std::nullopt;
  std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(verbAt) + 1, args.end());
  if (args[verbAt] == "bulletin") {
    const auto league = std::find(rest.begin(), rest.end(), "--league");
    if (league == rest.end()) return std::nullopt;
    // The flag only says whose bulletin is meant, so it is taken out and the verb put in front:
    // "bulletin --league X" is passed on as "bulletin X".
    rest.erase(league);
    rest.insert(rest.begin(), "bulletin");
  } else if (args[verbAt] != "league") {
    return std::nullopt;
  }
  // A -C after the verb wins over the one before it. Otherwise the folder is added at the end, so
  // that the league's own verb stays first: "-C DIR league X" becomes "X -C DIR".
  if (folder && std::find(rest.begin(), rest.end(), "-C") == rest.end()) {
    rest.insert(rest.end(), {"-C", *folder});
  }
  return runLeagueCommand(rest, out, err);
}

}  // namespace

int runSysop(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Tried before the general parse, since these commands have a syntax of their own.
  if (const std::optional<int> league = runLeague(args, out, err)) return *league;
  const SysopRequest request = parseSysopRequest(args);
  const auto fail = [&](int status, const std::string& why) {
    err << "bravano-sysop: " << why << '\n';
    return status;
  };
  if (!request.error.empty()) return fail(kSysopUsage, request.error);
  if (request.help) {
    out << (request.verb ? sysopVerbUsage(*request.verb) : sysopUsage());
    return kSysopDone;
  }
  // With no error, no call for help and no verb, what is left is answered with the version.
  if (!request.verb) {
    out << "bravano-sysop " << kVersionText << '\n';
    return kSysopDone;
  }
  try {
    // The bulletin's files are named from where the tool was started.
    std::optional<BulletinRequest> bulletin;
    if (request.verb == SysopVerb::Bulletin) bulletin = bulletinRequest(request);
    // Without -C the tool stays in the folder it was started in. From here on the door's files are
    // found by their bare names in the current folder.
    if (!request.folder.empty() && ::chdir(request.folder.c_str()) != 0) {
      return fail(kSysopRefused,
                  "cannot use the folder " + request.folder + ": " + std::strerror(errno));
    }
    return runVerb(request, bulletin, out, err);
  } catch (const UsageError& error) {
    // A wrong command line gives kSysopUsage, while one that was understood but could not be
    // carried out gives kSysopRefused, so a script can tell the two apart.
    return fail(kSysopUsage, error.what());
  } catch (const SysopRefusal& refusal) {
    return fail(kSysopRefused, refusal.what());
  } catch (const RunTimeError& error) {
    return fail(kSysopRefused, error.what());
  }
}

}  // namespace bravano
