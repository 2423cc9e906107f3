// BRAVANO.CRD: 55 lines of ANSI art, each put at a card's place on the local screen (through
// the console channel, which interprets its sequences) and sent to the caller.
//
// The promises: the caller gets each picture's bytes as the file holds them; the local
// screen's cursor stays on the 80 x 25 screen.

#include <cstdint>
#include <string>

#include "game/card_display.h"
#include "game/game_state.h"
#include "harness/fuzz_input.h"
#include "pctext/cursor_sequence.h"
#include "platform/local_screen.h"
#include "screens/start_game.h"
#include "support/fake_door.h"

using namespace bravano;

namespace {

// The places of the pictures: five columns, each row of a side's cards and one more.
constexpr int kPictureRows[] = {2, 15, 9};

void expectCursorOnScreen(const VtermScreen& screen) {
  fuzz::expect(screen.cursorRow() >= 1 && screen.cursorRow() <= kScreenRows &&
                   screen.cursorColumn() >= 1 && screen.cursorColumn() <= kScreenColumns,
               "the local screen's cursor stays on the screen");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  FakeDoor door;
  door.files.files[kCardArtFileName] = fuzz::textOf(data, size);
  door.openRemote({.ansi = true});
  door.takeReceived();

  GameState game;
  std::string sent;
  const auto end = door.run([&] {
    game.cardArt = readCardArt(door.files);
    for (int line = 1; line <= kCardArtLines; ++line) {
      const int row = kPictureRows[line % std::size(kPictureRows)];
      const std::string picture =
          cursorSequence(row, cardColumn(1 + line % kCardsPerSide)) + cardPicture(game, line);
      writePicture(door.door, picture);
      sent += picture + "\r";
      expectCursorOnScreen(door.screen);
    }
  });
  if (!end) {
    fuzz::expect(door.takeReceived() == sent,
                 "the caller gets the pictures as the file holds them");
  }
  for (int row = 1; row <= kScreenRows; ++row) door.screen.rowText(row);
  return 0;
}
