// A mailer's attach list (NNNNnnnn.flo or .hlo) as the league finds it in the outbound,
// written by the mailer, a tosser or an earlier league command. The league's own files are
// those under /league/LEAGUE.OUT/; a new one is added.
//
// The promises: every line of another file stays, in its order and byte for byte; the
// lines taken out are the league's own, and all of them; the new line comes last.

#include <cstdint>
#include <string>
#include <vector>

#include "harness/fuzz_input.h"
#include "league/bso_outbound.h"

using namespace bravano;

namespace {

constexpr std::string_view kLeagueSpool = "/league/LEAGUE.OUT/";

bool isLeagues(std::string_view path) {
  return path.substr(0, kLeagueSpool.size()) == kLeagueSpool;
}

std::vector<std::string> linesOf(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view list = fuzz::textOf(data, size);
  const std::string added = "/league/LEAGUE.OUT/NEWNEWNE.LGS";
  const AttachListChange change = addToAttachList(list, added, isLeagues);

  std::vector<std::string> kept = linesOf(list);
  std::vector<std::string> expected;
  size_t leagues = 0;
  for (const std::string& line : kept) {
    std::string_view path = line;
    if (!path.empty() && path.back() == '\r') path.remove_suffix(1);
    if (!path.empty() && std::string_view("^-#~!@").find(path.front()) != std::string_view::npos) {
      path.remove_prefix(1);
    }
    if (!path.empty() && isLeagues(path)) {
      ++leagues;
    } else {
      expected.push_back(line);
    }
  }
  expected.push_back("^" + added);
  fuzz::expect(linesOf(change.text) == expected, "other lines stay, the new one comes last");
  fuzz::expect(change.withdrawn.size() == leagues, "every line of the league's files is taken out");
  for (const std::string& path : change.withdrawn) {
    fuzz::expect(isLeagues(path), "only the league's files are taken out");
  }
  fuzz::expect(!change.text.empty() && change.text.back() == '\n', "the list ends with its line");
  return 0;
}
