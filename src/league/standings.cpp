/*
 * Writes the league's ranked table as text and reads it back, the boards first and then the
 * players. Each line's fields are cut off from the left, which leaves the name, the one field that
 * may hold blanks, as the remainder. The reader collects the boards' addresses as it goes and
 * holds the players against them, so the two sections cannot change places. Any line out of form
 * ends the reading with a message that says where.
 */
#include "league/standings.h"

#include <set>

#include "league/league_keys.h"
#include "league/league_text.h"
#include "league/snapshot.h"
#include "records/player_file.h"

namespace bravano {
namespace {

constexpr std::string_view kStandingsHeading = "bravano-league-standings 1";

// Cuts the text before the first blank off the front of `rest` and returns it. Without a blank
// `rest` stays as it was, so a line's last field is taken from `rest` itself and not through this
// function.
std::optional<std::string_view> nextField(std::string_view& rest) {
  const auto split = splitFirstBlank(rest);
  if (!split) return std::nullopt;
  rest = split->second;
  return split->first;
}

// Compares the text and not the number, so "01" is not rank 1. The field is cut off `rest` even
// when it does not match.
bool ranksAt(std::string_view& rest, size_t rank) {
  const auto field = nextField(rest);
  return field && *field == std::to_string(rank);
}

}  // namespace

// Searches from the top of the table on each call. parseStandingsBody lets no address appear
// twice, so in a table it has read at most one board can match.
std::string Standings::boardName(const FtnAddress& address) const {
  for (const BoardStanding& board : boards) {
    if (board.address == address) return board.name;
  }
  return {};
}

std::string standingsBody(const Standings& standings) {
  std::string body = std::string(kStandingsHeading) + "\n";
  body += "league " + standings.league + "\n";
  body += "hub " + addressText(standings.hub) + "\n";
  body += "generation " + std::to_string(standings.generation) + "\n";
  body += "day " + standings.day + "\n";
  body += "boards " + std::to_string(standings.boards.size()) + "\n";
  for (size_t i = 0; i < standings.boards.size(); ++i) {
    const BoardStanding& board = standings.boards[i];
    // Ranks are not stored: they are the place in the vector plus 1, so the boards must already be
    // in rank order. The name goes last because encodeName leaves its blanks as they are.
    body += "board " + std::to_string(i + 1) + " " + addressText(board.address) + " " +
            moneyField(board.score) + " " + std::to_string(board.players) + " " +
            encodeName(board.name) + "\n";
  }
  body += "players " + std::to_string(standings.players.size()) + "\n";
  for (size_t i = 0; i < standings.players.size(); ++i) {
    const PlayerStanding& player = standings.players[i];
    body += "player " + std::to_string(i + 1) + " " + addressText(player.board) + " " +
            moneyField(player.money) + " " + encodeName(player.name) + "\n";
  }
  return body;
}

Parsed<Standings> parseStandingsBody(std::string_view body) {
  using Result = Parsed<Standings>;
  LineReader lines(body);
  if (lines.next() != kStandingsHeading) return Result::failed("not league standings");
  Standings standings;
  const auto league = lines.field("league");
  if (!league || !isLeagueName(*league)) return Result::failed("no league name");
  standings.league = *league;
  const auto hub = lines.field("hub");
  const auto hubAddress = hub ? parseFtnAddress(*hub) : std::nullopt;
  if (!hubAddress) return Result::failed("no hub address");
  standings.hub = *hubAddress;
  const auto generation = lines.field("generation");
  const auto generationNumber =
      generation ? parseDecimal(*generation, kHighestSequence) : std::nullopt;
  // 0 is what a Standings holds before a generation is set, so it is refused although parseDecimal
  // takes it.
  if (!generationNumber || *generationNumber == 0) return Result::failed("no generation");
  standings.generation = *generationNumber;
  const auto day = lines.field("day");
  if (!day || !isDayText(*day)) return Result::failed("no day");
  standings.day = *day;

  const auto boards = lines.field("boards");
  const auto boardCount = boards ? parseDecimal(*boards, kMostBoards) : std::nullopt;
  if (!boardCount) return Result::failed("no count of boards, or more than the league takes");
  // At most kMostBoards, 2000 members and the hub, so the room reserved has a limit whatever the
  // file claims.
  standings.boards.reserve(*boardCount);
  // Serves twice: to find a board listed a second time, and below to check that each player's
  // board is in the table.
  std::set<FtnAddress> listed;
  for (size_t rank = 1; rank <= *boardCount; ++rank) {
    auto rest = lines.field("board");
    const auto damaged = [&] {
      return Result::failed("board " + std::to_string(rank) + " is damaged");
    };
    if (!rest || !ranksAt(*rest, rank)) return damaged();
    // The order of these calls is the order of the fields, as each one shortens `rest`. From "1
    // 99:1/101 1234 10 Dragon's Lair" the rank is already gone; these take the address, 1234 and
    // 10, and "Dragon's Lair" remains.
    const auto address = nextField(*rest);
    const auto score = nextField(*rest);
    const auto players = nextField(*rest);
    if (!address || !score || !players) return damaged();
    BoardStanding board;
    const auto parsedAddress = parseFtnAddress(*address);
    const auto parsedScore = parseMoneyField(*score);
    // The limit is that of a snapshot, because this is the number of players the board's snapshot
    // held.
    const auto parsedPlayers = parseDecimal(*players, kMostSnapshotPlayers);
    auto name = decodeName(*rest);
    if (!parsedAddress || !parsedScore || !parsedPlayers || !name ||
        name->size() > kLongestBoardName) {
      return damaged();
    }
    // insert reports false for an address already in the set. A second entry would make it unclear
    // which name boardName should give.
    if (!listed.insert(*parsedAddress).second) {
      return Result::failed("board " + std::to_string(rank) + " is listed twice");
    }
    standings.boards.push_back({*parsedAddress, std::move(*name), *parsedScore, *parsedPlayers});
  }

  // This counts the player lines that follow and is not compared with the boards' own counts: two
  // boards may report 1000 players each, while the table carries 1000 at most.
  const auto players = lines.field("players");
  const auto playerCount = players ? parseDecimal(*players, kMostStandingsPlayers) : std::nullopt;
  if (!playerCount) return Result::failed("no count of players, or more than the league takes");
  standings.players.reserve(*playerCount);
  for (size_t rank = 1; rank <= *playerCount; ++rank) {
    auto rest = lines.field("player");
    const auto damaged = [&] {
      return Result::failed("player " + std::to_string(rank) + " is damaged");
    };
    if (!rest || !ranksAt(*rest, rank)) return damaged();
    const auto address = nextField(*rest);
    const auto money = nextField(*rest);
    if (!address || !money) return damaged();
    const auto parsedAddress = parseFtnAddress(*address);
    const auto parsedMoney = parseMoneyField(*money);
    auto name = decodeName(*rest);
    if (!parsedAddress || !parsedMoney || !name ||
        name->size() > static_cast<size_t>(kPlayerNameLength)) {
      return damaged();
    }
    // A player of an unlisted board would have no board name to show, as boardName would return an
    // empty one.
    if (!listed.count(*parsedAddress)) {
      return Result::failed("player " + std::to_string(rank) + " has no board in the table");
    }
    standings.players.push_back({*parsedAddress, std::move(*name), *parsedMoney});
  }
  if (!lines.atEnd()) return Result::failed("more lines than the table holds");
  return {std::move(standings), {}};
}

// The member's address is part of the digested text, so the copies of one table for different
// members are named from different texts. The leading word sets these texts apart from those of
// snapshotFileName.
std::string standingsFileName(const Standings& standings, const FtnAddress& member) {
  return digestName("standings " + standings.league + " " + addressText(standings.hub) + " " +
                    std::to_string(standings.generation) + " " + addressText(member)) +
         "." + kStandingsExtension;
}

}  // namespace bravano
