#pragma once
// The league's lines in the folder's play log, BRAVANO.LOG: one line each, with the local
// date and time, so the sysop finds what the league took in and what it set aside.
//
//   2027-01-02 03:00:01 league: set aside ABCD2345.LGS.bad: a bad signature for 99:1/102

#include <string>
#include <string_view>

namespace bravano {

constexpr const char* kPlayLogName = "BRAVANO.LOG";

// Appends the line to the folder's play log; a control byte of it stands as "?".
void appendPlayLog(const std::string& folder, std::string_view text);

}  // namespace bravano
