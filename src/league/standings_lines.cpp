#include "league/standings_lines.h"

#include <algorithm>

#include "core/number_text.h"
#include "records/player_file.h"

namespace bravano {
namespace {

constexpr size_t kRankWidth = 5;
constexpr size_t kPlayerColumn = 20;
constexpr size_t kBoardColumn = 23;
constexpr size_t kAddressWidth = 16;
constexpr size_t kScoreWidth = 9;

std::string column(std::string_view text, size_t width, size_t gap = 1) {
  std::string shown = shownName(text.substr(0, width));
  shown.resize(std::max(shown.size(), width) + gap, ' ');
  return shown;
}

std::string rankText(size_t position) {
  std::string text = std::to_string(position + 1);
  text.resize(std::max(text.size(), kRankWidth), ' ');
  return text;
}

// The money as the high-score list writes it: "$" and the amount.
std::string dollars(Money money) {
  return "$" + moneyText(money);
}

}  // namespace

std::string standingsHeading(const Standings& standings) {
  return "League " + standings.league + ", standings of " + standings.day;
}

std::string playerLine(const Standings& standings, size_t position) {
  const PlayerStanding& player = standings.players[position];
  return rankText(position) + column(player.name, kPlayerColumn) +
         column(standings.boardName(player.board), kBoardColumn) + dollars(player.money);
}

std::string boardLine(const Standings& standings, size_t position) {
  const BoardStanding& board = standings.boards[position];
  std::string score = dollars(board.score);
  score.resize(std::max(score.size(), kScoreWidth), ' ');
  return rankText(position) + column(board.name, kBoardColumn) +
         column(addressText(board.address), kAddressWidth, 0) + score + " " +
         std::to_string(board.players) + (board.players == 1 ? " player" : " players");
}

bool isCallersLine(const PlayerStanding& player, const FtnAddress& board,
                   std::string_view playerName) {
  if (player.board != board) return false;
  std::string stored = storedName(playerName);
  stored.erase(stored.find_last_not_of(' ') + 1);
  return player.name == stored;
}

}  // namespace bravano
