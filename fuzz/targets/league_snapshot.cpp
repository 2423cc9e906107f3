// A snapshot file as the hub finds it in its inbound, against a hub whose kept set holds
// board one's snapshot of sequence 5. The file is merged as it came, and its body is merged
// again signed by board one's key, so that what lies past the signature is reached too.
//
// The promises: a rejected file changes nothing; a body that reads as a snapshot is
// written back exactly as it came (every field has one form); a sound body of board one
// for this league and hub is never rejected; the kept snapshot is the newer of the two by
// sequence, day and bytes; the file taken again changes nothing, and taken before the held
// one it leaves the same kept set (the order does not matter); and the table of what is
// kept reads back.

#include <cstdint>
#include <string>

#include "harness/fuzz_input.h"
#include "league/hub_merge.h"
#include "support/league_files.h"

using namespace bravano;
using namespace bravano::test_support;

namespace {

void mergeAndCheck(const std::string& file, const std::optional<Snapshot>& sound) {
  const LeagueHub hub = testHub();
  KeptSnapshots kept;
  const std::string held =
      signedSnapshot(testSnapshot(kBoardOne, 5, {{"ANN LEE", 300}}), boardOneKey());
  mergeSnapshotFile(hub, kept, held);
  const KeptSnapshots before = kept;
  const Merged merged = mergeSnapshotFile(hub, kept, file);
  if (merged.verdict == Verdict::Rejected) {
    fuzz::expect(kept == before, "a rejected file changes nothing");
    fuzz::expect(!sound || sound->board != kBoardOne || sound->league != kTestLeague ||
                     sound->hub != kTestHub || file.size() > kMostSnapshotBytes,
                 "a sound snapshot of board one is taken");
  } else {
    fuzz::expect(kept.size() <= 2, "one snapshot a board");
    const auto& one = kept.find(kBoardOne);
    if (merged.board == kBoardOne) {
      const KeptSnapshot& now = one->second;
      const Snapshot& old = before.at(kBoardOne).snapshot;
      fuzz::expect(now.snapshot.sequence >= old.sequence, "the kept snapshot is the newer");
    }
  }
  if (merged.verdict != Verdict::Rejected) {
    const KeptSnapshots once = kept;
    const Merged again = mergeSnapshotFile(hub, kept, file);
    fuzz::expect(again.verdict != Verdict::Taken && kept == once,
                 "a file taken twice changes nothing");
    KeptSnapshots swapped;
    mergeSnapshotFile(hub, swapped, file);
    mergeSnapshotFile(hub, swapped, held);
    fuzz::expect(swapped == kept, "the order of the files does not matter");
  }
  const Standings table = buildStandings(hub, kept, 1, kTestDay);
  fuzz::expect(parseStandingsBody(standingsBody(table)).value == table,
               "the hub's table reads back as it was made");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string file(fuzz::textOf(data, size));
  const auto split = splitSignedFile(file);
  const std::string body = split ? std::string(split->body) : file;
  const Parsed<Snapshot> parsed = parseSnapshotBody(body);
  if (parsed) {
    fuzz::expect(snapshotBody(*parsed.value) == body, "a snapshot has one written form");
  }
  mergeAndCheck(file, std::nullopt);
  mergeAndCheck(signFile(body, boardOneKey()), parsed.value);
  return 0;
}
