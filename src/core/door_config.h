#pragma once
// The sysop's eight configuration lines (BRAVANO.CFG), or their local-mode values.

#include <string>

namespace bravano {

// The port name of configuration line 4 (and of a drop file) that means no modem: the
// session is local.
constexpr const char* kNoModemPort = "COM0";

// The modem status register of a PC serial port's UART sits 6 above its base address:
// COM1's UART at 0x3F8, COM2's at 0x2F8. Bit 7 of it is carrier detect.
constexpr int kCom1StatusPort = 0x3FE;
constexpr int kOtherStatusPort = 0x2FE;

struct DoorConfig {
  std::string sysopFirstName = "SYSOP";                          // line 1
  std::string sysopLastName = "LOCAL";                           // line 2
  std::string dropFilePath;                                      // line 3, upper-cased
  std::string dropFilePathAsWritten;                             // line 3 as the sysop wrote it
  std::string comPort = kNoModemPort;                            // line 4
  std::string bbsName = "DOS";                                   // line 5
  std::string idleMinutesText = "3";                             // line 6, kept as typed
  float maxMinutes = 999;                                        // line 7
  std::string sysopMessage = "Local Workstation Mode Enabled!";  // line 8
  // The modem status register of the port's UART: 0x3FE (COM1's) for exactly "COM1",
  // else 0x2FE (COM2's), so "com1" in lower case counts as the second port here. It names
  // the port meant; on Linux the carrier is read from the opened device itself (its
  // carrier-detect line), which is always the port that line 4 names.
  int modemStatusPort = kOtherStatusPort;
};

}  // namespace bravano
