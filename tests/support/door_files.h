#pragma once
// The door's folder for a test: the installed files, and BRAVANO.CFG naming a DOOR32.SYS.

#include <string>

#include "support/child_programs.h"

namespace bravano::test_support {

constexpr const char* kTestBbsName = "Test BBS";

// DOOR32.SYS emulation values: plain text (the caller is asked about colour) and ANSI.
constexpr int kAsciiEmulation = 0;
constexpr int kAnsiEmulation = 1;

// DOOR32.SYS comm types.
constexpr int kCommLocal = 0;
constexpr int kCommTelnet = 2;

// The folder as the sysop installs the door (the files of share/ beside the program), with
// the configuration and the drop file of one caller.
inline void writeDoorFiles(const ScratchFolder& folder, int commType, int handle,
                           int emulation = kAsciiEmulation) {
  installShareFiles(folder);
  const std::string crlf = "\r\n";
  folder.write("BRAVANO.CFG", "Sam" + crlf + "Sysop" + crlf + folder.pathOf("DOOR32.SYS") + crlf +
                                  "COM0" + crlf + kTestBbsName + crlf + "3" + crlf + "60" + crlf +
                                  "Welcome to the table!" + crlf);
  folder.write("DOOR32.SYS", std::to_string(commType) + crlf + std::to_string(handle) + crlf +
                                 "38400" + crlf + "Test BBS 1.0" + crlf + "7" + crlf +
                                 "John Smith" + crlf + "johnny" + crlf + "20" + crlf + "45" + crlf +
                                 std::to_string(emulation) + crlf + "1" + crlf);
}

// The files the game saves: the player file and the statistics file.
inline std::string savedFiles(const ScratchFolder& folder) {
  std::string saved;
  for (const auto& [name, content] : folder.contents()) {
    if (name == "BRAVANO.USR" || name == "BRAVANO.STS") saved += name + "=" + content + ";";
  }
  return saved;
}

}  // namespace bravano::test_support
