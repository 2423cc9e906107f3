/*
 * Runs the input through a fresh door for each variant, so no session state carries over between
 * them.
 */
#include "harness/drop_file_reading.h"

#include "bbs/drop_file.h"
#include "core/upper_case.h"
#include "harness/first_answer.h"
#include "harness/fuzz_input.h"
#include "support/fake_door.h"

namespace bravano::fuzz {

void readDropFileInput(const std::uint8_t* data, size_t size, const char* fileName,
                       const std::vector<std::function<void(DoorSession&)>>& variants) {
  for (const auto& variant : variants) {
    FakeDoor door;
    door.files.files[fileName] = textOf(data, size);
    DoorSession& session = door.session();
    session.config.dropFilePathAsWritten = fileName;
    session.config.dropFilePath = upperCase(fileName);
    session.config.comPort = "COM1";
    session.config.maxMinutes = 60;
    // Set after the defaults, so a variant can override them. The default list holds one empty
    // function, which would throw if called.
    if (variant) variant(session);
    readAndAnswer(door, [&] { readDropFile(door.files, session); });
  }
}

}  // namespace bravano::fuzz
