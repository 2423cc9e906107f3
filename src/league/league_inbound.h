#pragma once
// The league's files among what the mailer left in an inbound: NAME.EXT, or NAME.EXT.N when
// the mailer found the name taken and added a number (binkd's rename style), NAME being 1
// to 8 letters and digits, in any letter case. A file found invalid is set aside as
// NAME.EXT.bad, so it is read no more and the sysop can look at it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bravano {

// Whether the name is one of the league's files of that extension.
bool isLeagueFileName(std::string_view name, std::string_view extension);

// The names of such files in the folder, sorted.
std::vector<std::string> leagueFilesIn(const std::string& folder, std::string_view extension);

// Renames the file to its name and ".bad" (or ".N.bad" when that is taken); the new name,
// or nothing when no free name was found.
std::optional<std::string> setAside(const std::string& folder, const std::string& name);

}  // namespace bravano
