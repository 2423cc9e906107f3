#pragma once
// The sysop's tool from its command line to its exit status: the verb carried out in the
// door folder, its report to `out`, and a refusal, a failure or a usage error said in one
// line to `err` ("bravano-sysop: no player is called \"Ann Lee\"").

#include <iosfwd>
#include <string>
#include <vector>

namespace bravano {

// The arguments without the program's name; the exit status (sysop_request.h).
int runSysop(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace bravano
