/*
 * Turns a folder's settings, member list and counters into text and back; it opens no file itself.
 * Each text starts with a heading that carries a format number, and a parser refuses a text whose
 * heading differs. Settings and counters are lines of keyword and value in any order, gathered by
 * keywordLines() before their values are checked, while members are read line by line. Parsing
 * ends at the first problem and returns its description instead of a partial result.
 */
#include "league/league_settings.h"

#include <algorithm>
#include <map>
#include <set>

#include "league/league_text.h"
#include "league/snapshot.h"
#include "league/standings.h"
#include "pctext/control_bytes.h"

namespace bravano {
namespace {

constexpr std::string_view kSettingsHeading = "bravano-league-settings 1";
constexpr std::string_view kMembersHeading = "bravano-league-members 1";
constexpr std::string_view kCountersHeading = "bravano-league-counters 1";
constexpr size_t kLongestPath = 4096;

const char* roleText(LeagueRole role) {
  return role == LeagueRole::Hub ? "hub" : "member";
}

// Paths are written into the settings as they are, not encoded, so a control byte such as a line
// feed would break the line format.
bool isFolderPath(std::string_view path) {
  return !path.empty() && path.front() == '/' && path.size() <= kLongestPath &&
         std::none_of(path.begin(), path.end(),
                      [](char c) { return isControlByte(static_cast<unsigned char>(c)); });
}

// The lines after the heading as keyword and value, each keyword once; nothing (and the
// problem) when a line is no such pair or a keyword comes twice.
std::optional<std::map<std::string, std::string, std::less<>>> keywordLines(
    std::string_view text, std::string_view heading, std::string& problem) {
  LineReader lines(text);
  // next() gives nothing for an empty text, which also differs from the heading, so that case is
  // refused here as well.
  if (lines.next() != heading) {
    problem = "its first line is not \"" + std::string(heading) + "\"";
    return std::nullopt;
  }
  std::map<std::string, std::string, std::less<>> values;
  while (!lines.atEnd()) {
    const auto line = lines.next();
    if (!line) {
      problem = "a line without its end";
      return std::nullopt;
    }
    const auto pair = splitFirstBlank(*line);
    // Only the first blank splits, so a value may hold blanks itself, as a folder path can.
    // emplace() does not replace an earlier value; its false result is what reveals a repeated
    // keyword.
    if (!pair || !values.emplace(pair->first, pair->second).second) {
      problem = "a damaged or repeated line";
      return std::nullopt;
    }
  }
  return values;
}

}  // namespace

std::string settingsText(const LeagueSettings& settings) {
  std::string text = std::string(kSettingsHeading) + "\n";
  text += std::string("role ") + roleText(settings.role) + "\n";
  text += "league " + settings.league + "\n";
  text += "address " + addressText(settings.address) + "\n";
  text += "hub " + addressText(settings.hub) + "\n";
  text += "hub-key " + publicKeyText(settings.hubKey) + "\n";
  // The line is left out for an empty name, and parseSettings() reads its absence as a hub that is
  // no board.
  if (!settings.boardName.empty()) text += "board " + encodeName(settings.boardName) + "\n";
  text += "players " + std::to_string(settings.players) + "\n";
  text += "outbound " + settings.outbound + "\n";
  text += "outbound-zone " + std::to_string(settings.outboundZone) + "\n";
  text += "inbound " + settings.inbound + "\n";
  return text;
}

Parsed<LeagueSettings> parseSettings(std::string_view text) {
  using Result = Parsed<LeagueSettings>;
  std::string problem;
  auto values = keywordLines(text, kSettingsHeading, problem);
  if (!values) return Result::failed(problem);
  // Hands out a value and removes it from the map. What is left after all the known keywords are
  // taken must therefore be unknown, which the last check relies on.
  auto take = [&](std::string_view keyword) -> std::optional<std::string> {
    const auto found = values->find(keyword);
    if (found == values->end()) return std::nullopt;
    std::string value = found->second;
    values->erase(found);
    return value;
  };
  LeagueSettings settings;
  const auto role = take("role");
  // A missing role compares unequal to both words, so it fails here too.
  if (role != "member" && role != "hub") return Result::failed("no role (member or hub)");
  settings.role = role == "hub" ? LeagueRole::Hub : LeagueRole::Member;
  const auto league = take("league");
  if (!league || !isLeagueName(*league)) return Result::failed("no league name");
  settings.league = *league;
  const auto address = take("address");
  const auto ownAddress = address ? parseFtnAddress(*address) : std::nullopt;
  if (!ownAddress) return Result::failed("no address");
  settings.address = *ownAddress;
  const auto hub = take("hub");
  const auto hubAddress = hub ? parseFtnAddress(*hub) : std::nullopt;
  if (!hubAddress) return Result::failed("no hub address");
  settings.hub = *hubAddress;
  // Both sides must agree: a hub names its own address as the hub's, a member must not. A member
  // whose two addresses are equal gives false != true and is refused.
  if ((settings.role == LeagueRole::Hub) != (settings.hub == settings.address)) {
    return Result::failed("a hub's address is the hub's, a member's another");
  }
  const auto hubKey = take("hub-key");
  const auto key = hubKey ? parsePublicKey(*hubKey) : std::nullopt;
  if (!key) return Result::failed("no hub key");
  settings.hubKey = *key;
  if (const auto board = take("board")) {
    const auto name = decodeName(*board);
    // The board line belongs to a hub alone; a member's file that has one is refused, even if the
    // name is good. The length limit applies to the decoded bytes, not to the longer encoded form.
    if (settings.role != LeagueRole::Hub || !name || !isBoardName(*name)) {
      return Result::failed("a damaged board name");
    }
    settings.boardName = *name;
  }
  const auto players = take("players");
  const auto count = players ? parseDecimal(*players, kMostSnapshotPlayers) : std::nullopt;
  // parseDecimal() bounds the number only from above, so zero is refused separately.
  if (!count || *count == 0) return Result::failed("no number of players to send");
  settings.players = *count;
  const auto outbound = take("outbound");
  const auto inbound = take("inbound");
  if (!outbound || !isFolderPath(*outbound) || !inbound || !isFolderPath(*inbound)) {
    return Result::failed("no outbound or inbound folder");
  }
  settings.outbound = *outbound;
  settings.inbound = *inbound;
  const auto zone = take("outbound-zone");
  const auto zoneNumber = zone ? parseDecimal(*zone, kHighestZone) : std::nullopt;
  if (!zoneNumber || *zoneNumber == 0) return Result::failed("no outbound zone");
  settings.outboundZone = static_cast<int>(*zoneNumber);
  // A misspelt optional keyword ends up here rather than being silently passed over; the message
  // names the first in alphabetical order.
  if (!values->empty()) return Result::failed("an unknown line \"" + values->begin()->first + "\"");
  return {std::move(settings), {}};
}

std::string membersText(const std::vector<Member>& members) {
  // Sorts pointers, so the caller's list keeps its order and no member is copied. The text then
  // depends only on who the members are, not on the order they were admitted in.
  std::vector<const Member*> sorted;
  for (const Member& member : members) sorted.push_back(&member);
  std::sort(sorted.begin(), sorted.end(),
            [](const Member* a, const Member* b) { return a->address < b->address; });
  std::string text = std::string(kMembersHeading) + "\n";
  for (const Member* member : sorted) {
    text += "member " + addressText(member->address) + " " + publicKeyText(member->key) + " " +
            encodeName(member->boardName) + "\n";
  }
  return text;
}

Parsed<std::vector<Member>> parseMembers(std::string_view text) {
  using Result = Parsed<std::vector<Member>>;
  LineReader lines(text);
  if (lines.next() != kMembersHeading) return Result::failed("not a list of members");
  std::vector<Member> members;
  std::set<FtnAddress> addresses;
  // Keys can be compared as text because parsePublicKey() accepts lower-case digits only, which
  // gives each key a single spelling.
  std::set<std::string> keys;
  while (!lines.atEnd()) {
    const auto line = lines.field("member");
    const auto address = line ? splitFirstBlank(*line) : std::nullopt;
    // The line is split at its first two blanks only. The rest is the name, in which encodeName()
    // leaves blanks as they are, so "ADDRESS KEY Night Owl" yields the name "Night Owl".
    const auto keyAndName = address ? splitFirstBlank(address->second) : std::nullopt;
    // Counted from 1 for the message: with two members read, the next line is member 3.
    const std::string where = "member " + std::to_string(members.size() + 1);
    if (!keyAndName) return Result::failed(where + " is damaged");
    const auto parsedAddress = parseFtnAddress(address->first);
    const auto key = parsePublicKey(keyAndName->first);
    const auto name = decodeName(keyAndName->second);
    if (!parsedAddress || !key || !name || !isBoardName(*name)) {
      return Result::failed(where + " is damaged");
    }
    if (!addresses.insert(*parsedAddress).second ||
        !keys.insert(std::string(keyAndName->first)).second) {
      return Result::failed(where + " repeats an address or a key");
    }
    // Tested before the push, so a list of exactly kMostMembers passes and one more fails.
    if (members.size() == kMostMembers) return Result::failed("more members than a league takes");
    members.push_back({*parsedAddress, *key, *name});
  }
  return {std::move(members), {}};
}

std::string countersText(const LeagueCounters& counters) {
  return std::string(kCountersHeading) + "\nsequence " + std::to_string(counters.sequence) +
         "\ngeneration " + std::to_string(counters.generation) + "\n";
}

Parsed<LeagueCounters> parseCounters(std::string_view text) {
  using Result = Parsed<LeagueCounters>;
  std::string problem;
  const auto values = keywordLines(text, kCountersHeading, problem);
  if (!values) return Result::failed(problem);
  // Both counters start at 0, and a keyword that is absent leaves its counter there; the heading
  // alone is a valid text.
  LeagueCounters counters;
  for (const auto& [keyword, value] : *values) {
    const auto number = parseDecimal(value, kHighestSequence);
    if (!number) return Result::failed("a damaged number");
    if (keyword == "sequence") {
      counters.sequence = *number;
    } else if (keyword == "generation") {
      counters.generation = *number;
    } else {
      return Result::failed("an unknown line \"" + keyword + "\"");
    }
  }
  return {counters, {}};
}

std::uint64_t nextNumber(std::uint64_t last, std::int64_t secondsNow) {
  // A clock before 1970 counts as 0; cast directly, a negative value would become a huge number.
  const std::uint64_t clock = secondsNow > 0 ? static_cast<std::uint64_t>(secondsNow) : 0;
  // With last 5 and the clock at 1000 the result is 1000; with last 1000 and the same clock it is
  // 1001, so two runs within one second still differ. The upper bound keeps the number within what
  // parseCounters() accepts.
  return std::min(kHighestSequence, std::max(last + 1, clock));
}

bool isBoardName(std::string_view name) {
  return !name.empty() && name.size() <= kLongestBoardName &&
         std::none_of(name.begin(), name.end(),
                      [](char c) { return isControlByte(static_cast<unsigned char>(c)); });
}

}  // namespace bravano
