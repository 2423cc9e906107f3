#include "support/game_table.h"

#include <chrono>
#include <cstring>

#include "platform/fakes/fake_caller_line.h"
#include "poker/cards.h"

namespace bravano {

namespace {
constexpr int kPausePromptLength = 57;
}  // namespace

FakeCallerLine& GameTable::seatCaller(float graphicsMode) {
  session().graphicsMode = graphicsMode;
  return connectCaller();
}

FakeCallerLine& GameTable::startPlaying(float graphicsMode) {
  game.houseMoney() = kHouseMoneyAtStart;
  return seatCaller(graphicsMode);
}

void GameTable::give(Side side, std::initializer_list<int> numbers) {
  int place = 1;
  for (int n : numbers) {
    game.hand.at(side, place++) = {cardValue(n), n};
    game.deck.dealt.set(n);
  }
  sortSide(game.hand, side);
}

double GameTable::secondsPassed() {
  return std::chrono::duration<double>(clock.now() - setUpAt).count();
}

std::string erased(int characters) {
  std::string bytes;
  for (int i = 0; i < characters; ++i) bytes += "\b \b";
  return bytes;
}

std::string pauseErased() {
  return erased(kPausePromptLength);
}

std::string pausePrompt() {
  return "Press ANY KEY to continue... (A aborts to DOS sometime): " + pauseErased();
}

std::string floatBytes(float value) {
  unsigned char raw[4];
  std::memcpy(raw, &value, sizeof raw);
  return std::string(reinterpret_cast<const char*>(raw), sizeof raw);
}

std::string playerRecordBytes(const std::string& name, float money) {
  std::string bytes = name.substr(0, 40);
  bytes.resize(40, ' ');
  return bytes + floatBytes(money);
}

int occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

}  // namespace bravano
