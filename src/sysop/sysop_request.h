#pragma once
// The sysop's tool's command line:
//
//   bravano-sysop [-C DIR] VERB [ARGUMENTS...]     in the door folder DIR (default: here)
//   bravano-sysop --help | --version
//   bravano-sysop VERB --help
//
// -C DIR and --help may stand anywhere before "--"; after it every argument is the verb's
// (a player's name that begins with "--", say). Options of a verb begin with "--"; an
// argument that begins with a single "-" is an argument (an amount of -15).

#include <optional>
#include <string>
#include <vector>

namespace bravano {

enum class SysopVerb { Check, Players, House, Stats, Bulletin, Upgrade, Log };

// The tool's exit statuses: done, refused or failed (with one line saying why), usage.
constexpr int kSysopDone = 0;
constexpr int kSysopRefused = 1;
constexpr int kSysopUsage = 2;

struct SysopRequest {
  std::optional<SysopVerb> verb{};  // nothing: the tool's own --help or --version
  bool help = false;
  bool version = false;
  std::string folder{};  // -C; empty: the current folder
  // The verb's arguments and options in order ("--tsv", "--top", "5" ...), -C and --help
  // taken out; "--" is kept out too, and every argument after it is marked plain.
  std::vector<std::string> arguments{};
  // How many of the arguments, from the first, came before "--" and may be options.
  size_t optionArguments = 0;
  // A usage error, in one line; nothing is done.
  std::string error{};
};

// The request of the tool's arguments (without the program's name).
SysopRequest parseSysopRequest(const std::vector<std::string>& args);

// The verb of its name on the command line.
std::optional<SysopVerb> sysopVerbNamed(const std::string& name);

// The tool's usage, and each verb's.
const char* sysopUsage();
const char* sysopVerbUsage(SysopVerb verb);

}  // namespace bravano
