#include "sysop/door_check.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "bbs/config_file.h"
#include "bbs/drop_file.h"
#include "core/door_session.h"
#include "core/number_text.h"
#include "core/upper_case.h"
#include "platform/confinement.h"
#include "platform/disk_file_system.h"
#include "platform/file_probe.h"
#include "platform/run_time_error.h"
#include "platform/serial_line.h"
#include "records/play_log.h"
#include "records/player_file.h"
#include "records/stats_file.h"
#include "screens/instructions.h"
#include "screens/start_game.h"
#include "start/advertisements.h"
#include "start/caller_name.h"
#include "start/command_line.h"
#include "start/door_confinement.h"
#include "start/session_line.h"
#include "sysop/player_edits.h"
#include "sysop/player_names.h"
#include "term/error_trap.h"

namespace bravano {
namespace {

// A record file that is not there, read as the door reads the one it creates: empty.
class EmptyFile : public FileHandle {
 public:
  size_t readAt(char*, size_t, long) override { return 0; }
  size_t writeAt(std::string_view, long) override {
    throw RunTimeError(ErrorNumber::PermissionDenied, "the check writes nothing");
  }
  long size() override { return 0; }
  void truncate(long) override {}
  void lock(const LockWait&) override {}
  void unlock() override {}
  void sync() override {}
};

// The disk as the door's readers see it, with nothing created or written: a record file
// that is not there reads as the empty file the door would create.
class LookingFiles : public FileSystem {
 public:
  std::optional<std::string> find(const std::string& path) override { return disk_.find(path); }
  std::unique_ptr<TextSource> openText(const std::string& path) override {
    return disk_.openText(path);
  }
  std::unique_ptr<FileHandle> openFile(const std::string& path, RecordAccess) override {
    if (!disk_.find(path)) return std::make_unique<EmptyFile>();
    return disk_.openFile(path, RecordAccess::ReadOnly);
  }
  void append(const std::string& path, std::string_view) override {
    throw RunTimeError(ErrorNumber::PermissionDenied, "the check appends nothing to " + path);
  }

 private:
  DiskFileSystem disk_;
};

const char* formatName(DropFileKind kind) {
  switch (kind) {
    case DropFileKind::PcBoard:
      return "PCBOARD.SYS";
    case DropFileKind::CallInfo:
      return "CALLINFO.BBS";
    case DropFileKind::DorInfo:
      return "DORINFOx.DEF";
    case DropFileKind::Messages:
      return "RBBS MESSAGES";
    case DropFileKind::DoorSys:
      return "DOOR.SYS";
    case DropFileKind::Door32Sys:
      return "DOOR32.SYS";
    case DropFileKind::ChainTxt:
      return "CHAIN.TXT";
    case DropFileKind::DoorFileSr:
      return "DOORFILE.SR";
    case DropFileKind::SfDoorsDat:
      return "SFDOORS.DAT";
    case DropFileKind::TriBbsSys:
      return "TRIBBS.SYS";
  }
  return "?";
}

// The formats the door reads as records, and creates empty when they are missing.
bool isRecordFormat(DropFileKind kind) {
  return kind == DropFileKind::PcBoard || kind == DropFileKind::Messages;
}

std::string inQuotes(std::string_view pcText) {
  return "\"" + shownUtf8(pcText) + "\"";
}

// A number as the door writes it, without its leading space.
std::string plainNumber(float value) {
  return numberText(value).substr(value >= 0 ? 1 : 0);
}

class Check {
 public:
  explicit Check(std::ostream& out) : out_(out) {}

  void fact(const std::string& label, const std::string& text) {
    out_ << label << ": " << text << '\n';
  }
  void problem(const std::string& text) {
    out_ << "Problem: " << text << '\n';
    ++problems_;
  }
  int problems() const { return problems_; }

  // The file's name as the door finds it, in any letter case; the name given when it is not
  // there.
  std::string found(const std::string& name) { return files.find(name).value_or(name); }

  // Runs a reader of the door's on a file the door reads; false, with the problem said, when
  // the door could not read it: the system's reason when the file cannot be opened, else the
  // reader's (too few lines, say) with the error the door would end with.
  bool reads(const std::string& name, const std::function<void()>& reader) {
    if (const auto why = whyNotReadable(found(name))) {
      problem(found(name) + ": " + *why);
      return false;
    }
    return runs(name, reader);
  }
  bool runs(const std::string& name, const std::function<void()>& reader) {
    try {
      reader();
      return true;
    } catch (const RunTimeError& error) {
      // The error names its own file where it concerns one (the reader may have read
      // another than the one asked for), else the file is this one.
      const std::string detail =
          error.file().empty() ? found(name) + ": " + error.reason() : error.detail();
      problem(detail + " (the door ends with error " + std::to_string(error.number()) + ")");
      return false;
    }
  }

  void writes(const std::string& name, WriteKind kind) {
    if (const auto why = whyNotWritable(found(name), kind)) problem(found(name) + ": " + *why);
  }

  LookingFiles files;

 private:
  std::ostream& out_;
  int problems_ = 0;
};

void checkSerialLine(Check& check, const DoorSession& session, bool carrierLooked) {
  const std::string& port = session.config.comPort;
  const std::optional<std::string> device = serialDevicePath(port);
  if (!device) {
    check.problem("line 4 of " + check.found(kConfigFileName) + ": no serial port is called \"" +
                  port + "\" (COM1 to COM4, a device's path, or COM0 for none)");
    return;
  }
  if (const auto why = whyNotSerialLine(*device)) {
    check.problem(*device + " (line 4, " + port + "): " + *why);
    return;
  }
  std::string text = "remote, on the serial line " + *device + " at " +
                     std::to_string(lineRateFor(session.connectSpeed).bitsPerSecond) +
                     " bits a second, " + (session.eightDataBits ? "8N1" : "7E1");
  if (carrierLooked) {
    text += "; the caller is the sysop: local instead when the line has no carrier";
  }
  check.fact("Session", text);
}

void checkSession(Check& check, const DoorSession& session, const LocalDecision& decision,
                  bool carrierLooked) {
  const std::string utf8 = session.utf8Caller ? ", in UTF-8" : "";
  if (decision.localMode) {
    std::string why;
    if (decision.noModemConfigured) {
      why = "line 4 says COM0 (\"Local Workstation Mode\")";
    } else if (session.callerChannel == CallerChannelKind::Local) {
      why = "the drop file says the caller is at the BBS's keyboard";
    } else {
      why = "the caller's speed is below 1";
    }
    check.fact("Session", "local, at this terminal: " + why);
    return;
  }
  switch (session.callerChannel) {
    case CallerChannelKind::Socket:
      check.fact("Session", "remote, on the telnet socket the BBS hands down as handle " +
                                std::to_string(session.socketHandle) +
                                (session.rawTelnet ? " (raw bytes)" : "") + utf8 +
                                " (the BBS's to give: not looked at here)");
      return;
    case CallerChannelKind::StandardIo:
      check.fact("Session", "remote, on standard input and output" + utf8 +
                                " (the BBS's to give: not looked at here)");
      return;
    case CallerChannelKind::Serial:
    case CallerChannelKind::Local:
      checkSerialLine(check, session, carrierLooked);
      return;
  }
}

// Door mode up to the open session; false when the door would end before it.
bool checkDoorMode(Check& check, DoorSession& session) {
  check.fact("Mode", session.nodeNumber > 0 ? "door, node " + plainNumber(session.nodeNumber)
                                            : std::string("door"));
  if (!check.reads(kConfigFileName, [&] { readConfig(check.files, session); })) return false;
  const DoorConfig& config = session.config;
  check.fact("Configuration", check.found(kConfigFileName) + ": the BBS " +
                                  inQuotes(config.bbsName) + ", the sysop " +
                                  inQuotes(config.sysopFirstName + " " + config.sysopLastName) +
                                  ", line 4 " + inQuotes(config.comPort));

  const std::string dropFile = dropFilePathOf(session);
  const DropFileKind kind = dropFileKindOf(upperCase(dropFile));
  const std::string namedBy = session.dropFileSwitch ? "named by /D=" : "named by line 3";
  const auto readDrop = [&] { readDropFile(check.files, session); };
  const bool missingRecords = isRecordFormat(kind) && !check.files.exists(dropFile);
  if (!(missingRecords ? check.runs(dropFile, readDrop) : check.reads(dropFile, readDrop))) {
    return false;
  }
  check.fact("Drop file", check.found(dropFile) + ", read as " + formatName(kind) + " (" + namedBy +
                              (missingRecords ? "; not there: the door creates it empty)" : ")"));

  CallerName name;
  try {
    name = splitCallerName(session.callerFullName);
  } catch (const RunTimeError& error) {
    check.problem(check.found(dropFile) + ": the caller's name " +
                  inQuotes(session.callerFullName) +
                  " holds no space to split it at (the door ends with error " +
                  std::to_string(error.number()) + ")");
    return false;
  }
  session.callerFirstName = name.firstName;
  session.callerLastName = name.lastName;
  session.playerName = name.playerName;
  applyCommandLineSpeed(session);
  // The sysop's own log-on is local without a carrier, which the door looks at; here the
  // line is taken to have one, so that it is checked.
  bool carrierLooked = false;
  const LocalDecision decision = decideLocalMode(session, [&] {
    carrierLooked = true;
    return true;
  });
  const CallerName shown = shownCallerNames(name, config);
  check.fact("Caller", inQuotes(shown.firstName + " " + shown.lastName) +
                           " on the status line; in the player file " +
                           inQuotes(session.playerName));
  checkSession(check, session, decision, carrierLooked);

  std::string minutes = plainNumber(effectiveMaxMinutes(session));
  minutes += session.dropFileMinutesLeft
                 ? " (line 7 says " + plainNumber(config.maxMinutes) + ", the drop file " +
                       plainNumber(*session.dropFileMinutesLeft) + " left)"
                 : " (line 7)";
  check.fact("Minutes", minutes + "; idle after " + config.idleMinutesText + " minutes (line 6)");
  return true;
}

void checkPlayer(Check& check, const DoorSession& session) {
  if (!check.files.exists(kPlayerFileName)) {
    check.fact("Player", std::string("the first: the door creates ") + kPlayerFileName);
    return;
  }
  std::optional<PlayerEntry> record;
  if (!check.reads(kPlayerFileName,
                   [&] { record = loggedInRecord(check.files, session.playerName); })) {
    return;
  }
  if (record) {
    check.fact("Player",
               "record " + std::to_string(record->recordNumber) + ", $" + moneyText(record->money));
  } else {
    check.fact("Player", "new: the door adds a record");
  }
}

// The title files the caller's colour would take: the ANSI one, the plain one, or either
// when the door asks.
std::vector<const char*> checkColour(Check& check, const DoorSession& session) {
  if (session.ansi()) {
    check.fact("Colour", "ANSI colour");
    return {kAnsiTitleFileName};
  }
  if (session.eightDataBits) {
    check.fact("Colour", "plain text; the door asks the caller whether to play in colour");
    return {kPlainTitleFileName, kAnsiTitleFileName};
  }
  check.fact("Colour", "plain text on a 7-bit line (not asked about colour)");
  return {kPlainTitleFileName};
}

void checkGameFiles(Check& check, const std::vector<const char*>& titles) {
  std::string read;
  const auto note = [&](const std::string& name) { read += (read.empty() ? "" : ", ") + name; };
  if (check.reads(kCardArtFileName, [&] { readCardArt(check.files); })) {
    note(check.found(kCardArtFileName));
  }
  for (const char* title : titles) {
    if (check.reads(title, [&] { readTitleFile(check.files, title); })) note(check.found(title));
  }
  const auto readInstructions = [&] {
    TextReader lines = openInstructions(check.files);
    while (lines.nextLine()) {
    }
  };
  if (check.reads(kInstructionsFileName, readInstructions)) {
    note(check.found(kInstructionsFileName));
  }
  if (check.files.exists(kAdvertisementsFileName)) {
    if (check.reads(kAdvertisementsFileName, [&] { advertisementLines(check.files); })) {
      note(check.found(kAdvertisementsFileName));
    }
  } else {
    check.fact("Closing lines", std::string("the door's own (no ") + kAdvertisementsFileName + ")");
  }
  check.fact("Reads", read.empty() ? "(nothing it needs)" : read);

  std::string written;
  const auto writes = [&](const char* name, WriteKind kind) {
    check.writes(name, kind);
    written += (written.empty() ? "" : ", ") + check.found(name);
  };
  writes(kPlayerFileName, WriteKind::Records);
  writes(kStatsFileName, WriteKind::Records);
  writes(kErrorLogName, WriteKind::Appended);
  writes(kPlayLogName, WriteKind::Appended);
  check.fact("Writes", written);
}

// What holds the door to its files once its session is open: the kernel's means, unless the
// command line turns them off.
void checkConfinement(Check& check, const DoorSession& session) {
  const ConfinementSupport support = confinementSupport();
  const std::string files =
      "the door reaches only the files above, the rest of its folder's files but its "
      "league key, and the caller's device (Landlock " +
      std::to_string(support.landlockVersion) + ")";
  const std::string calls = "runs no program and opens no connection (seccomp)";
  const std::string once = "once the session is open, ";
  std::string text;
  if (session.noSandbox) {
    text = std::string("none: ") + kNoSandboxSwitch + " leaves the door unconfined";
  } else if (support.landlockVersion > 0 && support.seccomp) {
    text = once + files + ", and " + calls;
  } else if (support.landlockVersion > 0) {
    text = once + files +
           "; this kernel has no seccomp, so the door's system calls are not "
           "limited";
  } else if (support.seccomp) {
    text = once + "the door " + calls +
           "; this kernel has no Landlock, so the door may reach every file its user may";
  } else {
    text = "none: this kernel has neither Landlock nor seccomp; the door runs unconfined";
  }
  check.fact("Confinement", text);
}

}  // namespace

bool checkDoor(const std::string& commandLine, std::ostream& out) {
  Check check(out);
  std::error_code unknown;
  check.fact("Folder", std::filesystem::current_path(unknown).string());
  check.fact("Command line", commandLine.empty() ? "(none)" : commandLine);
  DoorSession session;
  const StartMode mode = parseCommandLine(commandLine, session);
  bool opened = true;
  if (mode == StartMode::Door) {
    opened = checkDoorMode(check, session);
    if (opened) checkPlayer(check, session);
  } else {
    check.fact("Mode", mode == StartMode::Help
                           ? "the help screen for the sysop, then a local game"
                           : "a local game: the player types a name at this terminal");
    check.fact("Session", "local, at this terminal; no configuration or drop file is read");
    // A local game is plain text, and asks for colour.
    session.graphicsMode = kPlainGraphics;
    session.eightDataBits = true;
  }
  // The files of the game are looked at also when the door would end before it: every
  // problem is said at once.
  checkGameFiles(check, opened ? checkColour(check, session)
                               : std::vector<const char*>{kPlainTitleFileName, kAnsiTitleFileName});
  checkConfinement(check, session);
  if (check.problems() == 0) {
    out << "The door would start and play.\n";
    return true;
  }
  out << check.problems() << (check.problems() == 1 ? " problem" : " problems")
      << (opened ? "." : ": the door would end before the game.") << '\n';
  return false;
}

}  // namespace bravano
