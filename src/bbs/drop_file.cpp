#include "bbs/drop_file.h"

#include "bbs/config_file.h"
#include "bbs/drop_file_readers.h"
#include "core/number_text.h"
#include "core/upper_case.h"
#include "pctext/control_bytes.h"

namespace bravano {
namespace {

constexpr size_t kKindSuffixLength = 3;

// The file name of a path; DOS-style backslashes count as folder separators too, so a path
// carried over from a DOS configuration still names its file.
std::string_view fileNameOf(std::string_view path) {
  const size_t separator = path.find_last_of("/\\");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

// The channel switches of the command line are the sysop's word for this machine and take
// precedence over what the drop file says.
void applyChannelSwitches(DoorSession& session) {
  if (session.useStdio) {
    session.callerChannel = CallerChannelKind::StandardIo;
  } else if (session.socketHandleSwitch) {
    const int handle = *session.socketHandleSwitch;
    session.callerChannel = handle < 0 ? CallerChannelKind::StandardIo : CallerChannelKind::Socket;
    session.socketHandle = handle;
  }
}

}  // namespace

DropFileKind dropFileKindOf(const std::string& upperCasedPath) {
  const std::string_view name = fileNameOf(upperCasedPath);
  if (name == "DOOR.SYS") return DropFileKind::DoorSys;
  if (name == "DOOR32.SYS") return DropFileKind::Door32Sys;
  if (name == "CHAIN.TXT") return DropFileKind::ChainTxt;
  if (name == "DOORFILE.SR") return DropFileKind::DoorFileSr;
  if (name == "SFDOORS.DAT") return DropFileKind::SfDoorsDat;
  if (name == "TRIBBS.SYS") return DropFileKind::TriBbsSys;
  const std::string_view suffix =
      std::string_view(upperCasedPath)
          .substr(upperCasedPath.size() - std::min(upperCasedPath.size(), kKindSuffixLength));
  if (suffix == "SYS") return DropFileKind::PcBoard;
  if (suffix == "BBS") return DropFileKind::CallInfo;
  if (suffix == "DEF") return DropFileKind::DorInfo;
  return DropFileKind::Messages;
}

const std::string& dropFilePathOf(const DoorSession& session) {
  const DoorConfig& config = session.config;
  // /D= names the drop file of this node when several nodes share one folder and so one
  // configuration.
  return session.dropFileSwitch                 ? *session.dropFileSwitch
         : config.dropFilePathAsWritten.empty() ? config.dropFilePath
                                                : config.dropFilePathAsWritten;
}

void readDropFile(FileSystem& files, DoorSession& session) {
  const std::string& path = dropFilePathOf(session);
  session.dropFileRead = path;
  switch (dropFileKindOf(upperCase(path))) {
    case DropFileKind::PcBoard:
      dropfile::readPcBoard(files, session, path);
      break;
    case DropFileKind::CallInfo:
      dropfile::readCallInfo(files, session, path);
      break;
    case DropFileKind::DorInfo:
      dropfile::readDorInfo(files, session, path);
      break;
    case DropFileKind::Messages:
      dropfile::readMessages(files, session, path);
      break;
    case DropFileKind::DoorSys:
      dropfile::readDoorSys(files, session, path);
      break;
    case DropFileKind::Door32Sys:
      dropfile::readDoor32Sys(files, session, path);
      break;
    case DropFileKind::ChainTxt:
      dropfile::readChainTxt(files, session, path);
      break;
    case DropFileKind::DoorFileSr:
      dropfile::readDoorFileSr(files, session, path);
      break;
    case DropFileKind::SfDoorsDat:
      dropfile::readSfDoorsDat(files, session, path);
      break;
    case DropFileKind::TriBbsSys:
      dropfile::readTriBbsSys(files, session, path);
      break;
  }
  session.callerFullName = dropfile::withoutControlCharacters(session.callerFullName);
  applyChannelSwitches(session);
  // A caller on standard I/O has the terminal: the door has no local screen to show on.
  if (session.callerChannel == CallerChannelKind::StandardIo) session.localDisplayOn = false;
}

namespace dropfile {

std::vector<std::string> readLinesAtLeast(FileSystem& files, const std::string& path,
                                          size_t needed) {
  return files.readLines(path, needed, {.longestLine = kSettingLineLimit});
}

std::string withoutControlCharacters(std::string_view text) {
  std::string kept;
  for (const char c : text) {
    if (!isControlByte(static_cast<unsigned char>(c))) kept += c;
  }
  return kept;
}

bool isBlank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

std::string oneWordAllowed(const std::string& name) {
  if (isBlank(name) || name.find(' ') != std::string::npos) return name;
  return name + ' ';
}

void takeNode(DoorSession& session, std::string_view text) {
  const float node = textToSingle(text);
  if (session.nodeNumber == 0 && node > 0) session.nodeNumber = node;
}

std::string recordField(const std::string& record, size_t offset, size_t length) {
  if (offset >= record.size()) return std::string();
  return record.substr(offset, length);
}

}  // namespace dropfile
}  // namespace bravano
