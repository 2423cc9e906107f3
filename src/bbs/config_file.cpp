#include "bbs/config_file.h"

#include "core/number_text.h"
#include "core/upper_case.h"

namespace bravano {

void readConfig(FileSystem& files, DoorSession& session) {
  const std::vector<std::string> lines =
      files.readLines(kConfigFileName, kConfigLineCount, {.longestLine = kSettingLineLimit});
  // Lines are taken exactly as typed: leading and trailing blanks belong to the value.
  DoorConfig& config = session.config;
  config.sysopFirstName = lines[0];
  config.sysopLastName = lines[1];
  config.dropFilePathAsWritten = lines[2];
  config.dropFilePath = upperCase(lines[2]);
  config.comPort = lines[3];
  config.bbsName = lines[4];
  config.idleMinutesText = lines[5];
  config.idleMinutes = textToNumber(config.idleMinutesText);
  config.maxMinutes = textToSingle(lines[6]);
  config.sysopMessage = lines[7];
}

}  // namespace bravano
