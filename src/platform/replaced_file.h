#pragma once
// A file replaced whole: the new content is written beside it under a temporary name, put on
// the disk, and renamed over it, so that a program reading the file (a BBS showing a
// bulletin, a door reading its title) finds the old content or the new, never a part.

#include <string>
#include <string_view>

namespace bravano {

// Writes the content as the file at path, which may be there or not. A file that is there
// keeps its permissions; a link is followed, and the file it leads to replaced. A new file
// gets the permissions a new file of the door gets (0666 less the umask). Failures are
// RunTimeError naming the path and the system's reason; the temporary file is removed again.
void replaceFileWhole(const std::string& path, std::string_view content);

}  // namespace bravano
