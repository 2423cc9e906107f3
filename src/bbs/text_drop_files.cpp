// The drop files of text lines: the Wildcat! caller file CALLINFO.BBS and the DORINFOx.DEF
// file of QBBS and others. Both must hold all the lines the reader walks through.

#include "bbs/drop_file_readers.h"
#include "core/number_text.h"

namespace bravano::dropfile {
namespace {

constexpr size_t kCallInfoLines = 31;
constexpr size_t kCallInfoName = 1, kCallInfoGraphics = 6, kCallInfoDataBits = 27;
constexpr size_t kCallInfoConnection = 28, kCallInfoSpeed = 31;

constexpr size_t kDorInfoLines = 12;
constexpr size_t kDorInfoPort = 4, kDorInfoSpeed = 5, kDorInfoFirstName = 7;
constexpr size_t kDorInfoLastName = 8, kDorInfoGraphics = 10;

constexpr float kNotColour = 1;
constexpr double kDorInfoAnsi = 1, kDorInfoAvatar = 2;

}  // namespace

void readCallInfo(FileSystem& files, DoorSession& session, const std::string& path) {
  const std::vector<std::string> lines = readLinesAtLeast(files, path, kCallInfoLines);

  // The padding keeps the name split working for a one-word name such as the sysop's.
  std::string name = line(lines, kCallInfoName);
  if (name == "Sysop") name = kSysopFirstName;
  session.callerFullName = name + "   ";

  session.graphicsMode =
      startsWith(line(lines, kCallInfoGraphics), "COL") ? kAnsiGraphics : kNotColour;
  session.eightDataBits = true;
  if (textToNumber(line(lines, kCallInfoDataBits)) == kSevenDataBits) {
    session.eightDataBits = false;
    session.graphicsMode = kNotColour;
  }

  // A local log-on gives the word LOCAL as the speed, whose number 0 makes the session local.
  const std::string& connection = line(lines, kCallInfoConnection);
  session.connectSpeed =
      startsWith(connection, "LOC") ? kLocalSpeed : textToNumber(line(lines, kCallInfoSpeed));
  session.localDisplayOn = true;
}

void readDorInfo(FileSystem& files, DoorSession& session, const std::string& path) {
  const std::vector<std::string> lines = readLinesAtLeast(files, path, kDorInfoLines);

  const std::string& port = line(lines, kDorInfoPort);
  const std::string& speed = line(lines, kDorInfoSpeed);  // e.g. "2400 BAUD,N,8,1"
  const bool local = port == kNoModemPort || port.empty();

  session.callerFullName = line(lines, kDorInfoFirstName) + " " + line(lines, kDorInfoLastName);
  session.localDisplayOn = true;
  const double graphics = textToNumber(line(lines, kDorInfoGraphics));
  session.graphicsMode =
      graphics == kDorInfoAnsi || graphics == kDorInfoAvatar ? kAnsiGraphics : kNotColour;
  // Even parity shows as the E of ",E,7,1" in the speed line.
  session.eightDataBits = local || speed.find('E') == std::string::npos;
  session.connectSpeed = local ? kLocalSpeed : textToSingle(speed);
}

}  // namespace bravano::dropfile
