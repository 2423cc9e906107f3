/*
 * Turns a command line into one call of a league verb and an exit status. A static table gives
 * each verb its function, its options and its usage line; runLeagueCommand finds args[0] there,
 * and readArguments checks the rest against that rule before the verb runs. A LeagueUsageError,
 * LeagueError or RunTimeError thrown on the way becomes a message on err and a status.
 */
#include "league/league_command.h"

#include <functional>
#include <ostream>

#include "league/league_error.h"
#include "league/league_text.h"
#include "league/league_verbs.h"
#include "platform/run_time_error.h"

namespace bravano {
namespace {

using Verb = std::function<int(const VerbArguments&, std::ostream&, std::ostream&)>;

// An option belongs in just one of the three sets. Flags are looked up first, so an option with a
// value that is listed there too would have its value read as the next option.
struct VerbRule {
  const char* name;
  Verb run;
  std::set<std::string> required;  // options with a value
  std::set<std::string> optional;
  std::set<std::string> flags;  // options without one
  const char* usage;
};

// Built on the first call and kept until the program ends. The order of the rules is the order of
// the usage text.
const std::vector<VerbRule>& verbRules() {
  static const std::vector<VerbRule> rules = {
      {"create",
       createLeague,
       {"-C", "--address", "--name", "--outbound", "--inbound"},
       {"--outbound-zone", "--board", "--players"},
       {},
       "create -C HUB --address Z:N/N --name LEAGUE --outbound DIR --inbound DIR "
       "[--outbound-zone ZONE] [--board NAME] [--players N]"},
      {"admit",
       admitMember,
       {"-C", "--address", "--board", "--key"},
       {},
       {},
       "admit -C HUB --address Z:N/N --board NAME --key KEY"},
      {"join",
       joinLeague,
       {"-C", "--address", "--hub", "--hub-key", "--name", "--outbound", "--inbound"},
       {"--outbound-zone", "--players"},
       {},
       "join -C DIR --address Z:N/N --hub Z:N/N --hub-key KEY --name LEAGUE --outbound DIR "
       "--inbound DIR [--outbound-zone ZONE] [--players N]"},
      {"send", sendSnapshot, {"-C"}, {}, {}, "send -C DIR"},
      {"hub", runHub, {"-C"}, {}, {"--resend"}, "hub -C HUB [--resend]"},
      {"receive", receiveStandings, {"-C"}, {}, {}, "receive -C DIR"},
      {"show", showStandings, {"-C"}, {}, {"--tsv"}, "show -C DIR [--tsv]"},
      {"bulletin",
       writeBulletins,
       {"-C"},
       {"--ansi", "--ascii", "--html"},
       {},
       "bulletin -C DIR [--ansi FILE] [--ascii FILE] [--html FILE]"},
  };
  return rules;
}

VerbArguments readArguments(const VerbRule& rule, const std::vector<std::string>& args) {
  VerbArguments read;
  // args[0] is the verb. For "send -C DIR", i = 1 finds -C, ++i takes DIR, and the loop ends.
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (rule.flags.count(option)) {
      read.flags.insert(option);
      continue;
    }
    if (!rule.required.count(option) && !rule.optional.count(option)) {
      throw LeagueUsageError("unknown option " + option);
    }
    if (i + 1 == args.size()) throw LeagueUsageError(option + " needs a value");
    // The next word is the value whatever it looks like: "hub -C --resend" names a folder
    // --resend. A second value for the same option is refused, so neither silently wins.
    if (!read.values.emplace(option, args[++i]).second) {
      throw LeagueUsageError(option + " is given twice");
    }
  }
  // Checked after the loop, so options may come in any order.
  for (const std::string& option : rule.required) {
    if (!read.has(option)) throw LeagueUsageError(std::string(rule.name) + " needs " + option);
  }
  return read;
}

void printUsage(std::ostream& to, std::string_view program) {
  bool first = true;
  for (const VerbRule& rule : verbRules()) {
    to << (first ? "usage: " : "       ") << program << " " << rule.usage << "\n";
    first = false;
  }
}

int usage(std::ostream& err, std::string_view program, const std::string& why) {
  if (!why.empty()) err << program << ": " << printable(why) << "\n";
  printUsage(err, program);
  return kLeagueUsage;
}

}  // namespace

int runLeagueCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     std::string_view program) {
  if (args.empty()) return usage(err, program, "");
  // Asked for, the usage is the answer: on standard output, and done.
  if (args[0] == "--help") {
    printUsage(out, program);
    return kLeagueDone;
  }
  for (const VerbRule& rule : verbRules()) {
    if (args[0] != rule.name) continue;
    // The verb runs inside the try as well, so a LeagueUsageError it throws gets the usage text
    // and status 2, as one from readArguments does.
    try {
      const VerbArguments read = readArguments(rule, args);
      return rule.run(read, out, err);
    } catch (const LeagueUsageError& e) {
      return usage(err, program, e.what());
    } catch (const LeagueError& e) {
      err << program << " " << rule.name << ": " << printable(e.what()) << "\n";
      return kLeagueRejected;
    } catch (const RunTimeError& e) {
      err << program << " " << rule.name << ": " << printable(e.what()) << "\n";
      return kLeagueRejected;
    }
  }
  return usage(err, program, "unknown command " + args[0]);
}

}  // namespace bravano
