#include "lab/scripted_player.h"

#include <cctype>
#include <cmath>
#include <string>

#include "core/number_text.h"

namespace bravano {
namespace {

constexpr int kAmountLength = 4;
// How long after the door's look the caller's key arrives.
constexpr Duration kKeyDelay = std::chrono::milliseconds(1);
constexpr float kHouseLimitAnswer = 500;

struct PromptMark {
  PromptKind kind;
  std::string_view text;
};

// What each prompt holds. Every prompt is one piece of output that ends with ": " or
// "? " (the pause is split by colours in colour mode, so only its last piece counts).
constexpr std::array<PromptMark, kPromptKindCount> kPromptMarks = {{
    {PromptKind::Choice, "Do you wish to <C>all, <R>aise, <F>old, or <Q>uit? "},
    {PromptKind::OpeningChoice, "Do you wish to <B>et, <F>old, or <Q>uit? "},
    {PromptKind::RaiseAmount, " to raise? (Max = $"},
    {PromptKind::BetAmount, "How much do you want to bet? (Max = $"},
    {PromptKind::DiscardCount, "How many cards do you wish to discard? (Default="},
    {PromptKind::DiscardCard, "Card #"},
    {PromptKind::CursorKey, "Space Bar to select, P to Pick, and D to Draw: "},
    {PromptKind::PawnOffer, "Do you want to do this? (Y/n): "},
    {PromptKind::Pause, " to continue... (A aborts to "},
}};

}  // namespace

const char* promptKindName(PromptKind kind) {
  constexpr std::array<const char*, kPromptKindCount> kNames = {
      "choice",       "opening",    "raise", "bet",  "discard-count",
      "discard-card", "cursor-key", "pawn",  "pause"};
  return kNames[static_cast<int>(kind)];
}

void ScriptedPlayer::write(std::string_view bytes) {
  if (onWrite) onWrite(bytes);
  if (bytes.find(": ") == std::string_view::npos && bytes.find("? ") == std::string_view::npos) {
    return;
  }
  // The door sends what it collected when it waits, so one write may hold several
  // questions: the last one is the open one.
  const PromptMark* open = nullptr;
  size_t openAt = 0;
  for (const PromptMark& mark : kPromptMarks) {
    const size_t at = bytes.rfind(mark.text);
    if (at == std::string_view::npos || (open != nullptr && at < openAt)) continue;
    open = &mark;
    openAt = at;
  }
  if (open == nullptr) return;
  openPrompt_ = open->kind;
  promptPending_ = true;
  if (open->kind == PromptKind::RaiseAmount || open->kind == PromptKind::BetAmount) {
    amountPrompt_ = bytes.substr(openAt);
  }
}

std::optional<SteadyTime> ScriptedPlayer::nextEventTime() const {
  doorWaited_ = true;
  return clock_.now() + kKeyDelay;
}

std::optional<unsigned char> ScriptedPlayer::readChar() {
  if (typed_.empty()) {
    if (!promptPending_ && !doorWaited_) return std::nullopt;
    // With no prompt since the last answer, the same question is still open (the keys of
    // the colour form of the draw).
    promptPending_ = false;
    doorWaited_ = false;
    answer(openPrompt_);
  }
  const unsigned char c = typed_.front();
  typed_.pop_front();
  return c;
}

// The largest amount the prompt shows, then a random answer: mostly one it accepts,
// sometimes negative (taken as its absolute value), with a fraction, empty, or over the
// limit.
std::string ScriptedPlayer::amountAnswer() {
  constexpr std::string_view kMostShown = "(Max = $";
  const size_t max = amountPrompt_.find(kMostShown);
  float most =
      max == std::string::npos
          ? 0
          : static_cast<float>(textToNumber(amountPrompt_.substr(max + kMostShown.size())));
  most = std::floor(std::fmax(0.0f, std::fmin(most, kHouseLimitAnswer)));
  if (chance(0.03)) return "";
  if (chance(0.03)) return "600";
  if (chance(0.03)) return std::to_string(static_cast<int>(most) + 1 + below(50));
  const int amount = below(static_cast<int>(most) + 1);
  if (chance(0.1) && amount >= 1) return std::to_string(amount - 1) + ".5";
  if (chance(0.1) && amount < 100) return "-" + std::to_string(amount);
  return std::to_string(amount);
}

void ScriptedPlayer::answer(PromptKind kind) {
  ++answers_[static_cast<int>(kind)];
  std::string keys;
  switch (kind) {
    case PromptKind::Choice:
      keys = chance(0.5) ? "C" : chance(0.6) ? "R" : chance(0.9) ? "F" : "x";
      if (chance(0.3)) keys[0] = static_cast<char>(std::tolower(keys[0]));
      break;
    case PromptKind::OpeningChoice:
      keys = chance(0.85) ? "B" : chance(0.8) ? "F" : "\r";
      break;
    case PromptKind::RaiseAmount:
    case PromptKind::BetAmount:
      keys = amountAnswer();
      // An amount of four characters completes the line by itself.
      if (static_cast<int>(keys.size()) < kAmountLength) keys += '\r';
      break;
    case PromptKind::DiscardCount:
      keys = chance(0.3) ? std::string("\r") : std::string(1, static_cast<char>('0' + below(5)));
      break;
    case PromptKind::DiscardCard:
      keys = std::string(1, static_cast<char>('1' + below(5)));
      break;
    case PromptKind::CursorKey:
      keys = chance(0.45) ? " " : chance(0.7) ? (chance(0.5) ? "P" : "p") : chance(0.8) ? "D" : "d";
      break;
    case PromptKind::PawnOffer:
      keys = chance(0.6) ? "Y" : chance(0.5) ? "n" : "\r";
      break;
    case PromptKind::Pause:
      if (abortNextPause_) {
        abortNextPause_ = false;
        keys = "A";
      } else {
        keys = chance(0.5) ? " " : "\r";
      }
      break;
    case PromptKind::Count:
      keys = "\r";
      break;
  }
  typed_.insert(typed_.end(), keys.begin(), keys.end());
}

}  // namespace bravano
