#pragma once
// Files queued for a mailer in a BinkleyTerm-style outbound (BSO), as binkd reads it: for a
// node of the outbound's own zone, OUTBOUND/NNNNnnnn.flo (net and node in hex) lists the
// files to send it; another zone's nodes are in OUTBOUND.ZZZ/. A line "^PATH" asks the
// mailer to delete the file once it is sent. Held mail (.hlo) waits until the node calls.
//
// The list is changed only while its node's busy flag (NNNNnnnn.bsy) is ours: a mailer in
// a session with the node holds that flag and reads the list, so a flag that is there
// already is waited for, and never taken away.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "league/ftn_address.h"

namespace bravano {

// How long a queueing waits for a mailer's session with the node to end.
constexpr std::chrono::milliseconds kBusyPatience{10000};

struct Outbound {
  std::string folder;  // the outbound of `zone`
  int zone = 0;
};

enum class Flavour { Normal, Hold };

// The folder of the node's files, and their name without the extension.
std::string nodeFolder(const Outbound& outbound, const FtnAddress& node);
std::string nodeBaseName(const FtnAddress& node);
std::string attachListPath(const Outbound& outbound, const FtnAddress& node, Flavour flavour);

// A list after a change: the text to write, and the paths of the lines taken out.
struct AttachListChange {
  std::string text;
  std::vector<std::string> withdrawn;
};

// The list with one more line sending `path` (deleted once sent), and without the lines of
// the files that `replaces` says the new one makes needless (an older snapshot that has not
// gone yet). Every other line stays as it was, in its place.
AttachListChange addToAttachList(std::string_view list, const std::string& path,
                                 const std::function<bool(std::string_view)>& replaces);

// Queues the file for the node, waiting up to `patience` for the node's busy flag; the
// files whose lines were taken out are deleted. LeagueError when the node stays busy.
void queueFileAttach(const Outbound& outbound, const FtnAddress& node, Flavour flavour,
                     const std::string& path, const std::function<bool(std::string_view)>& replaces,
                     std::chrono::milliseconds patience = kBusyPatience);

}  // namespace bravano
