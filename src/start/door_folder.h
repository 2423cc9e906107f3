#pragma once
// A door folder laid out in one command (bravano --init), ready for the sysop to edit its
// BRAVANO.CFG and point the BBS at it.
//
// One folder for every node (nodes 0):
//   DIR/BRAVANO.ANS .ASC .CRD .INS   copies of the share files, names upper-cased
//   DIR/BRAVANO.CFG                  to edit; its drop file is DIR/DOOR32.SYS
//   DIR/BRAVANO.USR, DIR/BRAVANO.STS empty player and statistics files
//   DIR/BRAVANO.SUM                  the sums of the share files copied (share_manifest.h)
// A folder per node (nodes N): the same files in DIR, where a BBS that starts every node's
// door in one folder runs it (naming each node's drop file with /D=), and for each node n
// from 1 to N, for a BBS that starts node n's door in a folder of its own:
//   DIR/node<n>/BRAVANO.CFG          to edit; its drop file is DIR/node<n>/DOOR32.SYS
//   DIR/node<n>/<each file of DIR>   a symbolic link to ../<file>, so every node shares
//                                    the player and statistics files (the door locks them)
//
// Nothing that is there already is touched: not the player or statistics file, nor an
// edited configuration, title or instructions file, nor a link, whatever the case of its
// name. Every file and folder made, and every one kept, is reported, one a line.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace bravano {

// A folder holds the share files when it holds this one.
constexpr const char* kShareCheckFile = "BRAVANO.CRD";
// The drop file the configuration names: the one today's BBSes write.
constexpr const char* kInitDropFileName = "DOOR32.SYS";

struct DoorFolderPlan {
  std::filesystem::path folder{};
  std::filesystem::path shareFolder{};
  int nodes = 0;
};

// A folder or file that could not be made: what, where and why, in one line.
class DoorFolderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The configuration --init writes, naming this drop file; its sysop-message line tells the
// sysop to edit it.
std::string initialConfig(const std::string& dropFilePath);

// The first control byte of a folder's name, which a line of BRAVANO.CFG cannot hold: a
// line end would cut line 3 in two and move every later line down.
std::optional<unsigned char> controlByteIn(std::string_view name);

// The name with each control byte written as \xNN, for a message of one line.
std::string visibleName(std::string_view name);

// The share files a door folder takes, by their names in the share folder: every file but
// the sample configuration, whose place the folder's own takes.
std::vector<std::string> shareFileNames(const std::filesystem::path& shareFolder);

// The name of node n's folder.
std::string nodeFolderName(int node);

// Lays the folder out as above, reporting to report; throws DoorFolderError.
void initDoorFolder(const DoorFolderPlan& plan, std::ostream& report);

}  // namespace bravano
