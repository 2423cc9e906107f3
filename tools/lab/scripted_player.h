#pragma once
// A caller who plays by chance: whenever the game waits for a key, it looks at the last
// prompt the game sent and types a random legal answer to it (call, raise, bet or fold
// with an amount; the discards in either dialogue form; yes or no to a pawn offer; a key
// at a pause). It never quits and never answers a pause with the abort key unless told
// to. It drives the soak and the long-running tests of the round driver.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "core/random_source.h"
#include "platform/caller_line.h"
#include "platform/clock.h"
#include "platform/fakes/scripted_input.h"

namespace bravano {

enum class PromptKind {
  Choice,         // call, raise, fold (or quit)
  OpeningChoice,  // bet, fold (or quit)
  RaiseAmount,
  BetAmount,
  DiscardCount,  // the plain form of the draw
  DiscardCard,
  CursorKey,  // the colour form of the draw: space, P or D
  PawnOffer,
  Pause,
  Count
};

constexpr int kPromptKindCount = static_cast<int>(PromptKind::Count);

const char* promptKindName(PromptKind kind);

class ScriptedPlayer : public CallerLine, public ScriptedInput {
 public:
  ScriptedPlayer(Clock& clock, std::uint32_t seed) : clock_(clock), random_(seed) {}

  // Answer the next pause with the abort key (once).
  void abortAtNextPause() { abortNextPause_ = true; }
  // Called with every piece of output, before the player looks at it.
  std::function<void(std::string_view)> onWrite;

  // How many answers were given to each kind of prompt.
  const std::array<long, kPromptKindCount>& answers() const { return answers_; }

  void write(std::string_view bytes) override;
  bool charWaiting() override { return true; }
  std::optional<unsigned char> readChar() override;
  bool carrierPresent() override { return true; }
  // A caller answers once the door waits: the next key comes a moment after the look.
  std::optional<SteadyTime> nextEventTime() const override;

 private:
  bool chance(double p) { return random_.next() < p; }
  int below(int n) { return static_cast<int>(static_cast<double>(random_.next()) * n); }
  void answer(PromptKind kind);
  std::string amountAnswer();

  Clock& clock_;
  SeededRandom random_;
  // The question the game asked last, and the text of the last amount prompt.
  PromptKind openPrompt_ = PromptKind::Pause;
  std::string amountPrompt_;
  std::deque<unsigned char> typed_;
  // A question was asked since the last answer, or the door waited for one: the caller
  // types. A look right after a full answer finds nothing, as with a real caller.
  bool promptPending_ = false;
  mutable bool doorWaited_ = false;
  bool abortNextPause_ = false;
  std::array<long, kPromptKindCount> answers_{};
};

}  // namespace bravano
