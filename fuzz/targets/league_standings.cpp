// A standings file as a member finds it in its inbound and the door in its folder. The body
// is read as it came and, signed by the hub's key, checked as a member checks it; the door
// then shows it to a plain caller at the end of a game, and the bulletins are written.
//
// The promises: a body that reads as standings is written back exactly as it came; one
// signed by the hub passes the member's check when it is of the member's league and hub,
// and the door reads it alike; no byte of a name reaches the caller, a text bulletin or
// the HTML page as a control byte, nor the page as markup.

#include <algorithm>
#include <cstdint>
#include <string>

#include "harness/fuzz_input.h"
#include "league/installed_standings.h"
#include "league/standings_bulletins.h"
#include "screens/league_standings_screen.h"
#include "support/fake_door.h"
#include "support/league_files.h"

using namespace bravano;
using namespace bravano::test_support;

namespace {

LeagueSettings memberSettings() {
  LeagueSettings settings;
  settings.league = kTestLeague;
  settings.address = kBoardOne;
  settings.hub = kTestHub;
  settings.hubKey = hubKey().publicKey();
  settings.players = kDefaultSnapshotPlayers;
  settings.outbound = "/out";
  settings.outboundZone = 99;
  settings.inbound = "/in";
  return settings;
}

bool onlyLineEnds(const std::string& text, std::string_view alsoAllowed = {}) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < ' ' && c != '\r' && c != '\n' && alsoAllowed.find(c) == std::string_view::npos) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string file(fuzz::textOf(data, size));
  const auto split = splitSignedFile(file);
  const std::string body = split ? std::string(split->body) : file;
  const LeagueSettings settings = memberSettings();
  checkStandingsFile(file, settings);

  const Parsed<Standings> parsed = parseStandingsBody(body);
  if (!parsed) return 0;
  fuzz::expect(standingsBody(*parsed.value) == body, "standings have one written form");
  const std::string signedFile = signFile(body, hubKey());
  const Parsed<Standings> member = checkStandingsFile(signedFile, settings);
  const bool ours = parsed.value->league == kTestLeague && parsed.value->hub == kTestHub;
  fuzz::expect(member.value.has_value() == (ours && signedFile.size() <= kMostStandingsBytes),
               "the hub's own standings pass the member's check");

  fuzz::expect(onlyLineEnds(standingsBulletinAscii(*parsed.value)),
               "no control byte in the text bulletin");
  const std::string html = standingsBulletinHtml(*parsed.value);
  fuzz::expect(onlyLineEnds(html), "no control byte on the page");
  Standings nameless = *parsed.value;
  for (BoardStanding& board : nameless.boards) board.name.clear();
  for (PlayerStanding& player : nameless.players) player.name.clear();
  const auto marks = [](const std::string& page) {
    return std::count(page.begin(), page.end(), '<');
  };
  fuzz::expect(marks(html) == marks(standingsBulletinHtml(nameless)), "no name brings markup");

  FakeDoor door;
  door.files.files[kSettingsFileName] = settingsText(settings);
  door.files.files[kStandingsFileName] = signedFile;
  door.openRemote({.ansi = false});
  door.takeReceived();
  door.caller().typeAfter(1, "          ");
  const auto view = readLeagueView(door.files);
  fuzz::expect(view.has_value() == member.value.has_value(), "the door reads what the member took");
  if (!view) return 0;
  try {
    door.run([&] { showLeagueStandings(door.door, *view); });
  } catch (const ScriptExhausted&) {
  }
  fuzz::expect(onlyLineEnds(door.takeReceived(), "\b"), "no control byte reaches the caller");
  return 0;
}
