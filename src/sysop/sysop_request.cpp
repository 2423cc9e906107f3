#include "sysop/sysop_request.h"

#include <array>
#include <utility>

namespace bravano {
namespace {

constexpr const char* kUsage =
    R"(Usage: bravano-sysop [-C DIR] VERB [ARGUMENTS]
The sysop's tool for the door folder DIR of Bravano (default: the current folder).

  check [NODE] [SWITCHES]      what the door would do for this command line, and every
                               problem that would stop it
  players [list [TEXT]] [--tsv]
                               the players: record number, name and money
  players set NAME AMOUNT      a player's money
  players remove NAME          frees a player's record
  players rename OLD NEW       a player's new name
  players merge                names that differ only in letter case become one player
  house reset                  the house's money back to $5000
  stats reset                  the hand counts back to 0
  bulletin [--ansi FILE] [--ascii FILE] [--html FILE] [--top N]
                               the high-score list as a BBS bulletin or a web page
  upgrade                      the installed release's share files, where unedited
  log [--since YYYY-MM-DD]     the play log: a line for every session, from a day on
  league VERB ...              the InterBBS league: create, admit, join, send, hub,
                               receive, show, bulletin (bravano-sysop league --help)
  bulletin --league [--ansi FILE] [--ascii FILE] [--html FILE]
                               the league's standings as bulletins

  bravano-sysop VERB --help    more about a verb
  bravano-sysop --version      the name and the version

Every change takes the locks the door takes, so it may be made while nodes play.
Exit status: 0 done, 1 refused or failed (one line says why), 2 a usage error.
The manual page bravano-sysop(6) says more.
)";

constexpr const char* kCheckUsage =
    R"(Usage: bravano-sysop [-C DIR] check [NODE] [SWITCHES]
Reads what the door would read in DIR for this command line (the door's own: a node number,
LOCAL, ?, /D=, /STDIO, /H=, /P=14, /C, /M=, /UTF8, /RAW), without a caller and without
writing anything, and says what the door would do: the caller's name as the door shows it,
local or remote and over which channel, the minutes, colour or plain, and the files it
reads and writes. Every problem is said with the file's name and the system's reason.
Exit status 0 when the door would start, 1 when it would not.
)";

constexpr const char* kPlayersUsage =
    R"(Usage: bravano-sysop [-C DIR] players [list [TEXT]] [--tsv]
       bravano-sysop [-C DIR] players set NAME AMOUNT
       bravano-sysop [-C DIR] players remove NAME
       bravano-sysop [-C DIR] players rename OLD NEW
       bravano-sysop [-C DIR] players merge
list    every player of BRAVANO.USR in file order: record number, name and money. TEXT
        keeps the names that hold it, in any letter case. --tsv: the three separated by
        tabs, one player a line, for scripts. A control character in a name shows as "?".
set     the player's money in dollars (-15 and 12.5 too).
remove  frees the player's record where it stands: the door never finds or lists it again.
rename  the record holds NEW instead; refused when another player is called NEW.
merge   names that differ only in letter case (a local game stores a name upper-cased, a
        BBS gives it mixed) become one player with the most money of them: the name kept
        is the first in file order with a small letter, else the first; the others are
        freed. It lists what it merged.
NAME is a name as the player file holds it; when none is exactly that, the one name that
differs from it only in letter case, if there is one alone. A game in play when its
player's record changes is saved to its caller's name when it ends: a player removed or
renamed meanwhile comes back as a record of their own.
)";

constexpr const char* kHouseUsage =
    R"(Usage: bravano-sysop [-C DIR] house reset
The house's money in BRAVANO.STS back to $5000, as the door starts a broke house; the
hand counts are kept.
)";

constexpr const char* kStatsUsage =
    R"(Usage: bravano-sysop [-C DIR] stats reset
The hand counts of BRAVANO.STS back to 0; the house's money is kept.
)";

constexpr const char* kBulletinUsage =
    R"(Usage: bravano-sysop [-C DIR] bulletin [--ansi FILE] [--ascii FILE] [--html FILE] [--top N]
The end-of-game high-score list, richest first, the player to beat above it:
  --ansi FILE   in the game's colours and the PC character set, for a BBS's bulletin
  --ascii FILE  plain ASCII, no control byte but the CR LF line ends: a PC letter becomes
                its plain letter (e for an accented e), any other PC character "?"
  --html FILE   a web page in UTF-8
  --top N       the first N places only
Without a file the ASCII list goes to standard output. A file is replaced whole, so a BBS
or a web server never reads it half written. With --league (and -C DIR), the league's
standings that the folder holds instead, as bravano-sysop league bulletin writes them.
)";

constexpr const char* kUpgradeUsage =
    R"(Usage: bravano-sysop [-C DIR] upgrade
Takes the installed release's share files (the card, title, instructions and advertisement
files) into DIR, a folder that bravano --init laid out: a file is replaced only when the
folder's copy is unedited, that is, what --init or upgrade copied (BRAVANO.SUM lists them)
or a copy of a file of a release. An edited file is kept, and said so; a share file new in
the release is added, and linked into the folder's node folders. It says what it replaced,
what it kept and why.
)";

constexpr const char* kLogUsage =
    R"(Usage: bravano-sysop [-C DIR] log [--since YYYY-MM-DD]
The play log, BRAVANO.LOG: one line for every session the door played in DIR (when it
ended, the node, the caller, the money at the start and at the end, the hands dealt and how
it ended), and the league's lines. --since: the lines from that day on, by each line's own
date. A control character shows as "?". A log that is not there lists nothing. A line
longer than the door's (512 bytes), and with --since one without a date, is passed over and
counted on standard error; a log of more than 256 MB is refused as damaged.
)";

constexpr std::array<std::pair<const char*, SysopVerb>, 7> kVerbNames = {{
    {"check", SysopVerb::Check},
    {"players", SysopVerb::Players},
    {"house", SysopVerb::House},
    {"stats", SysopVerb::Stats},
    {"bulletin", SysopVerb::Bulletin},
    {"upgrade", SysopVerb::Upgrade},
    {"log", SysopVerb::Log},
}};

}  // namespace

std::optional<SysopVerb> sysopVerbNamed(const std::string& name) {
  for (const auto& [verbName, verb] : kVerbNames) {
    if (name == verbName) return verb;
  }
  return std::nullopt;
}

SysopRequest parseSysopRequest(const std::vector<std::string>& args) {
  SysopRequest request;
  std::vector<std::string> rest;
  size_t beforeSeparator = args.size();
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      beforeSeparator = rest.size();
      rest.insert(rest.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    }
    if (arg == "-C") {
      if (i + 1 == args.size() || args[i + 1].empty()) {
        request.error = "-C needs a folder";
        return request;
      }
      request.folder = args[++i];
    } else if (arg == "--help") {
      request.help = true;
    } else if (arg == "--version" && rest.empty()) {
      request.version = true;
    } else {
      rest.push_back(arg);
    }
  }
  if (beforeSeparator == args.size()) beforeSeparator = rest.size();
  if (rest.empty()) {
    if (!request.help && !request.version) request.error = "which verb? (bravano-sysop --help)";
    return request;
  }
  request.verb = sysopVerbNamed(rest.front());
  if (!request.verb) {
    request.error = "no verb is called " + rest.front() + " (bravano-sysop --help)";
    return request;
  }
  request.arguments.assign(rest.begin() + 1, rest.end());
  request.optionArguments = beforeSeparator == 0 ? 0 : beforeSeparator - 1;
  return request;
}

const char* sysopUsage() {
  return kUsage;
}

const char* sysopVerbUsage(SysopVerb verb) {
  switch (verb) {
    case SysopVerb::Check:
      return kCheckUsage;
    case SysopVerb::Players:
      return kPlayersUsage;
    case SysopVerb::House:
      return kHouseUsage;
    case SysopVerb::Stats:
      return kStatsUsage;
    case SysopVerb::Bulletin:
      return kBulletinUsage;
    case SysopVerb::Upgrade:
      return kUpgradeUsage;
    case SysopVerb::Log:
      return kLogUsage;
  }
  return kUsage;
}

}  // namespace bravano
