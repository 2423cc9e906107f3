// The title files: BRAVANO.ANS shown in colour through the local screen's console channel,
// which interprets its sequences, and BRAVANO.ASC in plain text; the same bytes stand for
// both. The caller answers the pause that follows.
//
// The promises: the caller gets every line as the file holds it, each ended by CR LF; the
// local screen's cursor stays on the 80 x 25 screen.

#include <cstdint>
#include <string>

#include "harness/fuzz_input.h"
#include "platform/fakes/fake_waiter.h"
#include "platform/file_system.h"
#include "platform/local_screen.h"
#include "screens/start_game.h"
#include "support/fake_door.h"

using namespace bravano;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view content = fuzz::textOf(data, size);
  std::string lines;
  for (const std::string& line : splitLines(content)) lines += line + "\r\n";

  for (const bool ansi : {true, false}) {
    FakeDoor door;
    door.files.files[ansi ? kAnsiTitleFileName : kPlainTitleFileName] = content;
    door.openRemote({.ansi = ansi});
    door.takeReceived();
    door.caller().typeAfter(1, "\r");
    std::optional<EndReason> end;
    try {
      end = door.run([&] { showTitleFile(door.door); });
    } catch (const ScriptExhausted&) {
    }
    fuzz::expect(door.screen.cursorRow() >= 1 && door.screen.cursorRow() <= kScreenRows &&
                     door.screen.cursorColumn() >= 1 &&
                     door.screen.cursorColumn() <= kScreenColumns,
                 "the local screen's cursor stays on the screen");
    if (!end) {
      fuzz::expect(door.takeReceived().find(lines) != std::string::npos,
                   "the caller gets the title's lines as the file holds them");
    }
  }
  return 0;
}
