/*
 * Plays the caller's part by matching the door's output against known prompts and sending the keys
 * paired with them. The session's read position separates output already dealt with from new
 * output, and moves past each prompt or goal as it is matched.
 */
#include "support/door_dialogue.h"

#include <gtest/gtest.h>

#include "support/door_files.h"

namespace bravano::test_support {

bool answerUntil(PtySession& caller, const std::string& goal, const std::vector<Answer>& answers,
                 std::chrono::milliseconds limit) {
  constexpr int kMostAnswers = 20;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int answered = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    const size_t from = caller.readUpTo();
    const std::string& seen = caller.transcript();
    // The goal is looked for first, so questions shown before it in the same output stay
    // unanswered.
    if (const size_t at = seen.find(goal, from); at != std::string::npos) {
      caller.skipTo(at + goal.size());
      return true;
    }
    size_t earliest = std::string::npos;
    const Answer* answer = nullptr;
    for (const Answer& candidate : answers) {
      const size_t at = seen.find(candidate.prompt, from);
      // npos is the largest size_t, so an absent prompt never wins; with prompts at 40 and 12, the
      // one at 12 is answered first.
      if (at < earliest) {
        earliest = at;
        answer = &candidate;
      }
    }
    if (answer == nullptr) {
      caller.readAvailable(kShowsWithin / 100);
      continue;
    }
    // A door that repeats a question forever fails at the 21st match instead of using up the time
    // limit.
    if (++answered > kMostAnswers) return false;
    // Moving past the prompt before sending keeps the next pass from answering it again.
    caller.skipTo(earliest + std::string(answer->prompt).size());
    caller.send(answer->keys);
  }
  return false;
}

void playLocalGameToTheTitle(const std::string& door, const std::string& folder) {
  PtySession game({.path = door, .env = {"PATH=/usr/bin:/bin"}, .cwd = folder});
  ASSERT_TRUE(game.waitForText("Enter First and Last name:")) << game.screenText();
  game.send("Ann Lee\r");
  ASSERT_TRUE(game.waitForText(kColourQuestion)) << game.screenText();
  game.send("Y");
  ASSERT_TRUE(game.waitForText("Five-card draw poker against the house")) << game.screenText();
  game.send(kF8Key);
  EXPECT_EQ(game.waitForExit(), 0);
}

}  // namespace bravano::test_support
