/*
 * Adds a file to a node's attach list, rewriting the list while holding the node's busy flag. The
 * path is checked first, then the folder is made, the flag taken, and the list read, changed in
 * memory and written back. The folder, list and flag names are all derived from the same node
 * address, so they belong together. Files whose lines were dropped are deleted last, once the new
 * list is in place.
 */
#include "league/bso_outbound.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <thread>

#include "league/league_error.h"
#include "league/league_text.h"
#include "pctext/control_bytes.h"
#include "platform/folder_files.h"
#include "platform/run_time_error.h"

namespace bravano {
namespace {

// How often a busy node is looked at again.
constexpr std::chrono::milliseconds kBusyLookInterval{100};
// An attach list is a few lines a file; one this long is no list the tools should rewrite.
constexpr size_t kMostAttachListBytes = 4 * 1024 * 1024;
// The marks a line may start with: delete (^ or -) or truncate (#) once sent, sent (~).
constexpr std::string_view kLineMarks = "^-#~!@";

// Pads with zeros to at least `digits` and does not cut a longer number: hex(99, 3) gives "063".
std::string hex(int value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*x", digits, static_cast<unsigned>(value));
  return text;
}

// Strips one trailing CR and at most one mark: "^/out/a.pkt" gives "/out/a.pkt", and a blank line
// gives an empty view. The result points into `line`, so it lives no longer than the list's text.
std::string_view pathOfLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (!line.empty() && kLineMarks.find(line.front()) != std::string_view::npos) {
    line.remove_prefix(1);
  }
  return line;
}

// The node's busy flag, held for one scope.
class BusyFlag {
 public:
  // O_EXCL makes creating the file the test itself: of several processes trying at once, one
  // succeeds and the rest get EEXIST. The deadline is looked at after a failed attempt, so even a
  // patience of zero tries once.
  BusyFlag(std::string path, std::chrono::milliseconds patience) : path_(std::move(path)) {
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    for (;;) {
      const int fd =
          ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kSharedFileMode);
      if (fd >= 0) {
        const std::string pid = std::to_string(::getpid()) + "\n";
        // The file's existence is the flag; the pid inside is not read back here, so the result of
        // the write is ignored.
        [[maybe_unused]] const ssize_t written = ::write(fd, pid.data(), pid.size());
        ::close(fd);
        return;
      }
      // Only an existing flag is worth waiting for; another error, such as a missing folder, is
      // reported at once.
      if (errno != EEXIST) throwFromErrno("create " + path_);
      if (std::chrono::steady_clock::now() >= giveUp) {
        // Throwing from the constructor means the destructor does not run, so the other holder's
        // flag file stays where it is.
        throw LeagueError("the node is busy (" + path_ +
                          "): its mailer is in a session with it; try again later");
      }
      std::this_thread::sleep_for(kBusyLookInterval);
    }
  }
  ~BusyFlag() { ::unlink(path_.c_str()); }
  BusyFlag(const BusyFlag&) = delete;
  BusyFlag& operator=(const BusyFlag&) = delete;

 private:
  std::string path_;
};

}  // namespace

std::string nodeFolder(const Outbound& outbound, const FtnAddress& node) {
  if (node.zone == outbound.zone) return outbound.folder;
  return outbound.folder + "." + hex(node.zone, 3);
}

// Net 1, node 101 gives "00010065".
std::string nodeBaseName(const FtnAddress& node) {
  return hex(node.net, 4) + hex(node.node, 4);
}

std::string attachListPath(const Outbound& outbound, const FtnAddress& node, Flavour flavour) {
  return nodeFolder(outbound, node) + "/" + nodeBaseName(node) +
         (flavour == Flavour::Hold ? ".hlo" : ".flo");
}

AttachListChange addToAttachList(std::string_view list, const std::string& path,
                                 const std::function<bool(std::string_view)>& replaces) {
  AttachListChange change;
  while (!list.empty()) {
    // A last line without a line end gives npos; substr then takes the rest, and the list becomes
    // empty.
    const size_t end = list.find('\n');
    const std::string_view line = list.substr(0, end);
    list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
    const std::string_view linePath = pathOfLine(line);
    if (!linePath.empty() && replaces(linePath)) {
      // Copied into a string, because `linePath` is a view into the caller's text.
      change.withdrawn.emplace_back(linePath);
      continue;
    }
    change.text.append(line);
    // Also ends a last line that had no line end, so that the new entry cannot run into it.
    change.text += '\n';
  }
  change.text += "^" + path + "\n";
  return change;
}

void queueFileAttach(const Outbound& outbound, const FtnAddress& node, Flavour flavour,
                     const std::string& path, const std::function<bool(std::string_view)>& replaces,
                     std::chrono::milliseconds patience) {
  // The mailer reads a line for a path: a line end in the path would make another line of
  // it, a file of the mailer's to send and delete.
  if (std::any_of(path.begin(), path.end(),
                  [](char c) { return isControlByte(static_cast<unsigned char>(c)); })) {
    throw LeagueError("cannot queue " + printable(path) + ": a control character in its path");
  }
  const std::string folder = nodeFolder(outbound, node);
  makeFolder(folder);
  const std::string list = attachListPath(outbound, node, flavour);
  AttachListChange change;
  {
    // The inner scope releases the flag before the withdrawn files are deleted.
    const BusyFlag busy(folder + "/" + nodeBaseName(node) + ".bsy", patience);
    BoundedRead current = readBounded(list, kMostAttachListBytes);
    if (current.outcome == BoundedRead::Outcome::TooLarge ||
        current.outcome == BoundedRead::Outcome::NotRegular) {
      throw LeagueError(list + " is no attach list the league may change");
    }
    change = addToAttachList(current.bytes, path, replaces);
    writeFileAtomically(list, change.text);
  }
  // If the write throws, this is not reached, and the files the old list names are still there.
  for (const std::string& withdrawn : change.withdrawn) removeFile(withdrawn);
}

}  // namespace bravano
