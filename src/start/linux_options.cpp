#include "start/linux_options.h"

#include <charconv>
#include <iostream>
#include <system_error>

#include "bravano_version.h"
#include "start/door_folder.h"

namespace bravano {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    R"(Usage: bravano [NODE] [SWITCHES]   door mode: BRAVANO.CFG and the drop file it names
       bravano                     a local game at this terminal (also: bravano LOCAL)
       bravano ?                   the door's help screen for sysops
       bravano --init DIR [--nodes N]
                                   lay out a door folder in DIR (with N node folders)
       bravano --version           print the name and the version
       bravano --help              print this text

The door reads BRAVANO.CFG in the current folder. NODE, a number first on the line, picks
the record of an RBBS MESSAGES file. LOCAL anywhere on the line starts a local game and
the switches but /NOSANDBOX are not read. They may stand anywhere on the line, in any case:
  /D=PATH     the drop file, instead of the one line 3 of BRAVANO.CFG names
  /H=HANDLE   the caller is on this inherited telnet socket
  /STDIO      the caller is on standard input and output
  /UTF8       the caller's terminal wants UTF-8, not the PC character set
  /RAW        the socket carries plain bytes, no telnet negotiation
  /P=14       PCBOARD.SYS has the PCBoard 14 layout
  /C          the modem is locked at 19200; /C=SPEED at that speed
  /M=SPEED    the caller's speed, whatever the drop file says (/M=0: a local game)
  /NOSANDBOX  the door does not confine itself to its files once the session is open

The manual page bravano(6) describes BRAVANO.CFG, the drop files and the set-ups.
)";

constexpr const char* kInitUsage = "bravano --init DIR [--nodes N]";

LinuxRequest usageError(LinuxOption option, const std::string& error) {
  return {.option = option, .error = error};
}

LinuxRequest parseInit(const std::vector<std::string>& args) {
  const auto needs = [](const std::string& what) {
    return usageError(LinuxOption::Init, what + ": " + kInitUsage);
  };
  if (args.size() < 2 || args[1].empty()) return needs("--init needs a folder");
  if (const auto byte = controlByteIn(args[1])) {
    return usageError(LinuxOption::Init, "--init: the folder name " + visibleName(args[1]) +
                                             " holds a control character (byte " +
                                             std::to_string(*byte) +
                                             "), which line 3 of BRAVANO.CFG cannot hold");
  }
  LinuxRequest request{.option = LinuxOption::Init, .folder = args[1]};
  if (args.size() == 2) return request;
  if (args.size() != 4 || args[2] != "--nodes") return needs("--init takes only --nodes N");
  const std::string& count = args[3];
  int nodes = 0;
  const auto [end, failure] = std::from_chars(count.data(), count.data() + count.size(), nodes);
  if (failure != std::errc() || end != count.data() + count.size() || nodes < 1 ||
      nodes > kMostNodes) {
    return needs("--nodes takes a number from 1 to " + std::to_string(kMostNodes));
  }
  request.nodes = nodes;
  return request;
}

bool holdsShareFiles(const fs::path& folder) {
  std::error_code ignored;
  return fs::is_regular_file(folder / kShareCheckFile, ignored);
}

int initFolder(const LinuxRequest& request, std::ostream& out, std::ostream& err) {
  std::string looked;
  const std::optional<fs::path> share = findShareFolder(looked);
  if (!share) {
    err << "bravano: the share files are not installed (looked in " << looked << ")\n";
    return kExitFailure;
  }
  try {
    initDoorFolder({.folder = request.folder, .shareFolder = *share, .nodes = request.nodes}, out);
  } catch (const DoorFolderError& failure) {
    err << "bravano: " << failure.what() << '\n';
    return kExitFailure;
  }
  return 0;
}

}  // namespace

std::optional<LinuxRequest> parseLinuxOption(const std::vector<std::string>& args) {
  if (args.empty()) return std::nullopt;
  const std::string& first = args[0];
  if (first == "--init") return parseInit(args);
  LinuxOption option;
  if (first == "--version") {
    option = LinuxOption::Version;
  } else if (first == "--help") {
    option = LinuxOption::Help;
  } else {
    return std::nullopt;
  }
  if (args.size() > 1) return usageError(option, first + " takes no arguments");
  return LinuxRequest{.option = option};
}

std::vector<fs::path> shareFolderCandidates() {
  std::vector<fs::path> candidates;
  std::error_code unknown;
  const fs::path door = fs::read_symlink("/proc/self/exe", unknown);
  if (!unknown)
    candidates.push_back((door.parent_path() / BRAVANO_SHARE_FROM_DOOR).lexically_normal());
#ifdef BRAVANO_BUILD_TREE_SHARE_DIR
  candidates.emplace_back(BRAVANO_BUILD_TREE_SHARE_DIR);
#endif
  return candidates;
}

std::optional<fs::path> findShareFolder(std::string& looked) {
  for (const fs::path& candidate : shareFolderCandidates()) {
    if (holdsShareFiles(candidate)) return candidate;
    looked += (looked.empty() ? "" : ", ") + candidate.string();
  }
  return std::nullopt;
}

int runLinuxOption(const LinuxRequest& request, std::ostream& out, std::ostream& err) {
  if (!request.error.empty()) {
    err << "bravano: " << request.error << '\n';
    return kExitUsage;
  }
  switch (request.option) {
    case LinuxOption::Version:
      out << "bravano " << kVersionText << '\n';
      return 0;
    case LinuxOption::Help:
      out << kUsage;
      return 0;
    case LinuxOption::Init:
      return initFolder(request, out, err);
  }
  return kExitUsage;
}

std::optional<int> runLinuxOption(int argc, char** argv) {
  if (argc < 1) return std::nullopt;
  const auto request = parseLinuxOption(std::vector<std::string>(argv + 1, argv + argc));
  if (!request) return std::nullopt;
  const int status = runLinuxOption(*request, std::cout, std::cerr);
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "bravano: cannot write to standard output\n";
    return kExitFailure;
  }
  return status;
}

}  // namespace bravano
