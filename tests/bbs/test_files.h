#pragma once
// Building drop files and configuration files for the tests.

#include <string>
#include <vector>

#include "core/door_session.h"
#include "core/upper_case.h"
#include "platform/run_time_error.h"

namespace bravano::test_files {

inline std::string joinLines(const std::vector<std::string>& lines, const char* ending = "\r\n") {
  std::string text;
  for (const auto& line : lines) text += line + ending;
  return text;
}

// Writes text into a record at a byte offset.
inline void placeAt(std::string& record, size_t offset, const std::string& text) {
  record.replace(offset, text.size(), text);
}

// A session whose configuration names the drop file at path, as the sysop wrote it.
inline DoorSession sessionReading(const std::string& path) {
  DoorSession session;
  session.config.dropFilePathAsWritten = path;
  session.config.dropFilePath = upperCase(path);
  return session;
}

// The run-time error number the call throws, or 0 when it throws none.
template <typename Call>
int errorNumberOf(Call call) {
  try {
    call();
  } catch (const RunTimeError& error) {
    return error.number();
  }
  return 0;
}

}  // namespace bravano::test_files
