#pragma once
// The league's lines in the folder's play log, BRAVANO.LOG, in the play log's own form: the
// local time, node 0, no player, no money, no hands, and in the last field what the
// league's command took in or set aside, after "league: ", so the sysop finds it with
// bravano-sysop log as every session's line:
//
//   2027-01-02T03:00:01+01:00  0  ...  0  league: set aside ABCD2345.LGS.bad: ...

#include <string>
#include <string_view>

namespace bravano {

// Appends the line to the folder's play log; a control byte of it stands as "?".
void appendPlayLog(const std::string& folder, std::string_view text);

}  // namespace bravano
