#pragma once
// The verbs of the league's command (league_command.h), each given its options once the
// command line has been read.

#include <iosfwd>
#include <map>
#include <set>
#include <string>

namespace bravano {

struct VerbArguments {
  std::map<std::string, std::string> values;  // "--address" -> "99:1/101"
  std::set<std::string> flags;                // "--tsv"

  bool has(const std::string& option) const { return values.count(option) > 0; }
  // The value of an option the verb requires (it was checked to be there).
  const std::string& operator[](const std::string& option) const { return values.at(option); }
};

int createLeague(const VerbArguments& args, std::ostream& out, std::ostream& err);
int admitMember(const VerbArguments& args, std::ostream& out, std::ostream& err);
int joinLeague(const VerbArguments& args, std::ostream& out, std::ostream& err);
int sendSnapshot(const VerbArguments& args, std::ostream& out, std::ostream& err);
int runHub(const VerbArguments& args, std::ostream& out, std::ostream& err);
int receiveStandings(const VerbArguments& args, std::ostream& out, std::ostream& err);
int showStandings(const VerbArguments& args, std::ostream& out, std::ostream& err);
int writeBulletins(const VerbArguments& args, std::ostream& out, std::ostream& err);

}  // namespace bravano
