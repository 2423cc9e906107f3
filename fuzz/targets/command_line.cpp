// The command line a BBS passes, any text at all: the mode, the node and the switches, then
// (in door mode) an RBBS node file read for the node it names, the session opened at the
// speeds the switches give, and a first answer asked for.
//
// The promises: the line is kept upper-cased; an empty line or one naming LOCAL is local
// mode, "?" alone the help screen; a socket handle is a descriptor or -1 for none.

#include "start/command_line.h"

#include <cstdint>
#include <string>

#include "bbs/drop_file.h"
#include "core/upper_case.h"
#include "harness/first_answer.h"
#include "harness/fuzz_input.h"
#include "support/fake_door.h"

using namespace bravano;

namespace {

constexpr const char* kNodeFile = "MESSAGES";
constexpr size_t kNodeRecordLength = 128;

// Two nodes' records: a caller at 2400 bps, with colour, on each.
std::string nodeFile() {
  std::string record = "JOHN SMITH";
  record.resize(kNodeRecordLength, ' ');
  record.replace(52, 2, "2 ");
  record.replace(57, 2, "-1");
  record.replace(59, 4, "2400");
  return record + record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string text(fuzz::textOf(data, size));
  FakeDoor door;
  DoorSession& session = door.session();
  const StartMode mode = parseCommandLine(text, session);
  const bool local = session.commandLine.find("LOCAL") != std::string::npos;
  if (upperCase(text).find("/D=") == std::string::npos) {
    fuzz::expect(session.commandLine == upperCase(text), "the line is kept upper-cased");
  } else {
    // /D= and its path, which keeps its case, are taken out of the line first.
    fuzz::expect(session.commandLine.size() < text.size() &&
                     session.commandLine == upperCase(session.commandLine),
                 "the line is kept upper-cased, without the drop file's switch");
  }
  if (session.dropFileSwitch) {
    fuzz::expect(mode == (local ? StartMode::Local : StartMode::Door),
                 "a drop file on the line is door mode, unless it names LOCAL");
  } else if (session.commandLine.empty() || local) {
    fuzz::expect(mode == StartMode::Local, "an empty line or LOCAL is local mode");
  } else if (session.commandLine == "?") {
    fuzz::expect(mode == StartMode::Help, "? is the help screen");
  } else {
    fuzz::expect(mode == StartMode::Door, "any other line is door mode");
  }
  fuzz::expect(!session.socketHandleSwitch || *session.socketHandleSwitch >= -1,
               "a socket handle is a descriptor or none");
  if (mode != StartMode::Door) return 0;

  door.files.files[kNodeFile] = nodeFile();
  session.config.dropFilePathAsWritten = kNodeFile;
  session.config.dropFilePath = kNodeFile;
  session.config.comPort = "COM1";
  session.config.maxMinutes = 60;
  fuzz::readAndAnswer(door, [&] { readDropFile(door.files, session); });
  return 0;
}
