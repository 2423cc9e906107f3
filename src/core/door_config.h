#pragma once
// The sysop's eight configuration lines (BRAVANO.CFG), or their local-mode values.

#include <string>

namespace bravano {

// The port name of configuration line 4 (and of a drop file) that means no modem: the
// session is local.
constexpr const char* kNoModemPort = "COM0";

struct DoorConfig {
  std::string sysopFirstName = "SYSOP";                          // line 1
  std::string sysopLastName = "LOCAL";                           // line 2
  std::string dropFilePath;                                      // line 3, upper-cased
  std::string dropFilePathAsWritten;                             // line 3 as the sysop wrote it
  std::string comPort = kNoModemPort;                            // line 4
  std::string bbsName = "DOS";                                   // line 5
  std::string idleMinutesText = "3";                             // line 6, kept as typed
  double idleMinutes = 3;                                        // line 6 as a number
  float maxMinutes = 999;                                        // line 7
  std::string sysopMessage = "Local Workstation Mode Enabled!";  // line 8
};

}  // namespace bravano
