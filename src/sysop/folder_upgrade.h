#pragma once
// bravano-sysop upgrade: a newer release's share files into a door folder that an older
// --init laid out, without losing the sysop's own edits.
//
// Each share file of the installed release (the card, title, instructions and advertisement
// files) is looked at in the folder, found in any letter case:
// - the same as the release's: kept, and listed in BRAVANO.SUM;
// - unedited (its sum is the one BRAVANO.SUM lists for it, what --init or an upgrade copied,
//   or one of released/SHA256SUMS, a copy an earlier release laid out): replaced whole,
//   so that a door reading it meanwhile reads the old file or the new one;
// - edited (any other sum, or larger than any share file is read to): kept, and said so; the sysop
// takes the release's by removing it
//   and upgrading again;
// - not there: added, unless BRAVANO.SUM lists it (the sysop removed it: a missing
//   BRAVANO.ADS gives the door's own closing lines), and linked into each node folder
//   (node<n> with a BRAVANO.CFG) that --init --nodes made;
// - a link: kept (a node folder's files are the folder above's: upgrade that one), and so is
//   what is no plain file (a pipe, a device, a folder): neither is read or written through.
// Nothing is written outside the folder: a BRAVANO.SUM or a node folder that is a link is
// left alone and said so, and the names BRAVANO.SUM lists name no file to write or read (the
// files looked at are the share folder's).
// Every file replaced, added and kept is reported, one a line, with why.

#include <filesystem>
#include <iosfwd>

namespace bravano {

// The current folder, from the share files the door finds (start/linux_options.h).
void upgradeDoorFolder(std::ostream& report);

void upgradeDoorFolder(const std::filesystem::path& folder,
                       const std::filesystem::path& shareFolder, std::ostream& report);

}  // namespace bravano
