#pragma once
// The options a Linux user expects of an installed program, beside the door's own command
// line:
//
//   bravano --version                  the name and the version
//   bravano --help                     a short usage
//   bravano --init DIR [--nodes N]     lays out a door folder (start/door_folder.h)
//
// Each is taken only as the first argument and spelt exactly so; every other command line
// (/?, --HELP, 1 --help, ...) is the door's and runs as it always has.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace bravano {

enum class LinuxOption { Version, Help, Init };

// Exit codes of the options: a usage error (as GNU programs give) and a failure to lay out
// the folder; success is 0.
constexpr int kExitUsage = 2;
constexpr int kExitFailure = 1;

// The most nodes --nodes lays out.
constexpr int kMostNodes = 999;

struct LinuxRequest {
  LinuxOption option = LinuxOption::Help;
  std::string folder{};  // --init
  int nodes = 0;         // --nodes; 0: one folder for every node
  // A usage error, said in one line; the request is not carried out.
  std::string error{};
};

// The request of the program's arguments (without the program's name); nothing when they
// are a command line of the door.
std::optional<LinuxRequest> parseLinuxOption(const std::vector<std::string>& args);

// The folders where the share files may be, in the order they are tried: beside the
// installed door (../share/bravano from games/ or bin/), then, for a door run from its
// build folder, share/ of the source tree it was built from.
std::vector<std::filesystem::path> shareFolderCandidates();

// The first of the candidates that holds the share files; nothing when none does, with
// `looked` naming where it looked.
std::optional<std::filesystem::path> findShareFolder(std::string& looked);

// Carries the request out, writing to out and, for an error, one line to err; the exit code.
int runLinuxOption(const LinuxRequest& request, std::ostream& out, std::ostream& err);

// For main: the exit code when the arguments are one of the options, else nothing.
std::optional<int> runLinuxOption(int argc, char** argv);

}  // namespace bravano
