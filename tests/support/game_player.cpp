/*
 * Plays the game as a caller would, by recognising the prompt that ends at the cursor and sending
 * keys in reply. Waiting for a prompt, checking which one came and typing build on each other, and
 * typing returns once the screen has changed, so that the old prompt is not taken for the next
 * one. When a wait fails or the wrong prompt comes, a test failure is recorded with the screen and
 * an exception ends the play.
 */
#include "support/game_player.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

namespace bravano::test_support {
namespace {

// Each pattern ends in $, so a prompt counts when the cursor stands right behind it, not while it
// is half drawn or once an answer has been echoed after it. Those starting with ^ must also fill
// the row from its first column.
const std::vector<std::pair<Prompt, std::regex>>& promptPatterns() {
  static const std::vector<std::pair<Prompt, std::regex>> patterns = {
      {Prompt::Name, std::regex("Enter First and Last name: $")},
      {Prompt::Colour, std::regex("Use COLOR \\(Y/n\\)\\? $")},
      {Prompt::Pause,
       std::regex("^Press ANY KEY to continue\\.\\.\\. \\(A aborts to .+ sometime\\): $")},
      {Prompt::Instructions, std::regex("Would you like instructions\\? \\(y/N\\): $")},
      {Prompt::Choice, std::regex("Do you wish to <C>all, <R>aise, <F>old, or <Q>uit\\? $")},
      {Prompt::OpeningChoice, std::regex("Do you wish to <B>et, <F>old, or <Q>uit\\? $")},
      {Prompt::BetAmount, std::regex("How much do you want to bet\\? \\(Max = \\$[-0-9.]+\\): $")},
      {Prompt::RaiseAmount,
       std::regex("How much more than \\$[-0-9.]+ to raise\\? \\(Max = \\$[-0-9.]+\\): $")},
      {Prompt::PawnOffer, std::regex("Do you want to do this\\? \\(Y/n\\): $")},
      {Prompt::PickDiscards, std::regex("Space Bar to select, P to Pick, and D to Draw: $")},
      {Prompt::DiscardCount,
       std::regex("How many cards do you wish to discard\\? \\(Default=[0-4]\\): $")},
      {Prompt::DiscardCard, std::regex("^Card #[1-4]: $")},
      {Prompt::HighScores, std::regex("Would you like to see the High Scores\\? \\(Y/n\\): $")},
      {Prompt::LeagueStandings,
       std::regex("Do you wish to see the league standings\\? \\(Y/n\\): $")},
      {Prompt::Statistics,
       std::regex("Do you wish to see the total game statistics\\? \\(Y/n\\): $")},
  };
  return patterns;
}

}  // namespace

const char* promptName(Prompt prompt) {
  // Indexed by the enum's value, so the names must stay in the order of Prompt.
  static const char* const names[] = {
      "Name",          "Colour",      "Pause",       "Instructions",    "Choice",
      "OpeningChoice", "BetAmount",   "RaiseAmount", "PawnOffer",       "PickDiscards",
      "DiscardCount",  "DiscardCard", "HighScores",  "LeagueStandings", "Statistics"};
  return names[static_cast<int>(prompt)];
}

std::optional<CategoryCounts> countsOfDescription(const std::string& afterHave) {
  // The punctuation matters: " a Straight," cannot match " a Straight Flush,", which has a space
  // where the comma would be. A straight flush sets three categories to 1, its own and those of
  // the straight and the flush.
  static const std::vector<std::pair<std::string, std::vector<Category>>> texts = {
      {" Nothing,", {Nothing}},
      {" a Pair of", {OnePair}},
      {" Two Pair,", {TwoPair}},
      {" Three", {Three}},
      {" a Full House,", {FullHouse}},
      {" a Flush,", {Flush}},
      {" a Straight,", {Straight}},
      {" Four", {Four}},
      {" a Straight Flush,", {StraightFlush, Straight, Flush}},
      {" Five", {Five}},
  };
  for (const auto& [text, categories] : texts) {
    if (afterHave.compare(0, text.size(), text) != 0) continue;
    CategoryCounts counts{};
    for (Category category : categories) counts[category] = 1;
    return counts;
  }
  return std::nullopt;
}

float money(const std::string& text) {
  // Reads the number at the start and ignores what follows, so "12.50)" gives 12.5. Text that does
  // not start with a number throws.
  return std::stof(text);
}

Prompt GamePlayer::next() {
  std::optional<Prompt> found;
  const bool waiting = screen_.waitFor(
      [&] {
        // Kept from inside the condition, so the prompt returned is the very one that ended the
        // wait.
        found = promptAtCursor();
        return found.has_value();
      },
      kDoorWait);
  if (!waiting) {
    ADD_FAILURE() << "no prompt came; the screen:\n" << screen_.snapshot();
    throw std::runtime_error("no prompt");
  }
  // The two screens are filled separately, so the sysop's may lag and gets a wait of its own. A
  // mismatch is recorded without throwing, and play goes on.
  if (sysopScreen_ != nullptr) {
    const std::string line = screen_.beforeCursor();
    EXPECT_TRUE(
        sysopScreen_->waitFor([&] { return sysopScreen_->beforeCursor() == line; }, kDoorWait))
        << "the sysop's screen does not show \"" << line << "\" at its cursor:\n"
        << sysopScreen_->snapshot();
  }
  return *found;
}

void GamePlayer::expect(Prompt prompt) {
  const Prompt came = next();
  if (came != prompt) {
    ADD_FAILURE() << "expected the prompt " << promptName(prompt) << ", got " << promptName(came)
                  << "; the screen:\n"
                  << screen_.snapshot();
    throw std::runtime_error("unexpected prompt");
  }
}

void GamePlayer::type(const std::string& keys) {
  // Taken before the keys go out; a quick reply would otherwise already be in the picture and look
  // like no change.
  const std::string before = screen_.snapshot();
  keys_.send(keys);
  if (!screen_.waitFor([&] { return screen_.snapshot() != before; }, kDoorWait)) {
    ADD_FAILURE() << "nothing happened after \"" << keys << "\"; the screen:\n" << before;
    throw std::runtime_error("keys not taken");
  }
}

void GamePlayer::answer(Prompt prompt, const std::string& keys) {
  expect(prompt);
  type(keys);
}

std::string GamePlayer::rowAbove(int above) {
  const int row = screen_.cursorRow() - above;
  // With the cursor on row 5, 2 gives row 3, while 5 would give row 0 and so an empty string.
  return row >= 1 ? trimmedRow(row) : std::string();
}

// Searches upwards from the cursor's own row, so the latest of several matching rows wins.
std::optional<std::vector<std::string>> GamePlayer::nearestAbove(const std::regex& pattern) {
  for (int row = screen_.cursorRow(); row >= 1; --row) {
    const std::string text = trimmedRow(row);
    std::smatch match;
    if (!std::regex_search(text, match, pattern)) continue;
    std::vector<std::string> captures;
    // Starts at 1 because match 0 is the whole matched text. A pattern without groups gives an
    // empty list, which still differs from no match.
    for (size_t i = 1; i < match.size(); ++i) captures.push_back(match[i].str());
    return captures;
  }
  return std::nullopt;
}

std::string GamePlayer::trimmedRow(int row) {
  std::string text = screen_.asciiRow(row);
  // On a blank row the search returns npos, and adding 1 wraps it to 0, so the whole row is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::optional<Prompt> GamePlayer::promptAtCursor() {
  const std::string line = screen_.beforeCursor();
  // The line is read once and tried against the patterns in order; the first match wins.
  for (const auto& [prompt, pattern] : promptPatterns()) {
    if (std::regex_search(line, pattern)) return prompt;
  }
  return std::nullopt;
}

}  // namespace bravano::test_support
