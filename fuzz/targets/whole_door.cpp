// The whole door in one process on the fakes, from the command line to its end, with every
// file it reads and everything its caller and sysop do taken from the input. The input holds
// these sections, in this order, separated as fuzz_input.h says:
//
//    0 the command line          5 the caller's script (door_script.h): keys, pauses, hang-up
//    1 BRAVANO.CFG               6 the sysop's script: keys, pauses, F8, F9
//    2 the drop file, under the  7 BRAVANO.CRD
//      name of BRAVANO.CFG's     8 BRAVANO.ANS and BRAVANO.ASC
//      line 3                    9 BRAVANO.INS
//    3 BRAVANO.USR              10 the random numbers, one a byte (the byte / 256)
//    4 BRAVANO.STS              11 the time of day at the start, in seconds since midnight
//
// A file whose section is missing is not there (sections 1 to 4) or is the one a sysop
// installs (7 to 9); once the random numbers of the input are used up, a fixed sequence
// follows; the time of day is 10:00:00 unless the input says otherwise. With /UTF8 on the command
// line the caller's line speaks UTF-8, as the door opens it; the socket's telnet codec has a target
// of its own.
//
// The promises: the door ends, in one of its ways, and never spins with a key waiting; the player
// file's records stay where and as they were except the caller's own, and at most one is added
// (over a partial record at the end); the statistics file is one record long or keeps its size, and
// the bytes after its record stay as they were.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bbs/config_file.h"
#include "core/game_stats.h"
#include "core/number_text.h"
#include "harness/door_script.h"
#include "harness/fuzz_input.h"
#include "platform/fakes/fake_waiter.h"
#include "platform/fakes/scripted_input.h"
#include "platform/file_system.h"
#include "platform/utf8_caller_line.h"
#include "records/player_file.h"
#include "records/stats_file.h"
#include "screens/instructions.h"
#include "screens/start_game.h"
#include "support/fake_door.h"

using namespace bravano;

namespace {

enum Section : size_t {
  kCommandLine,
  kConfig,
  kDropFile,
  kPlayers,
  kStats,
  kCallerScript,
  kSysopScript,
  kCardArt,
  kTitles,
  kInstructions,
  kRandomNumbers,
  kTimeOfDay,
};

constexpr double kRandomByteScale = 256;
constexpr int kDefaultTimeOfDay = 10 * kSecondsPerHour;

constexpr size_t kDropFileLine = 2;

void putFile(MemoryFileSystem& files, const std::string& name,
             std::optional<std::string_view> content) {
  if (content) files.files[name] = std::string(*content);
}

// The caller's line of a UTF-8 terminal, whose scripted keys the fake waiter still sees.
class ScriptedUtf8Line : public Utf8CallerLine, public ScriptedInput {
 public:
  ScriptedUtf8Line(std::unique_ptr<CallerLine> inner, const ScriptedInput& script)
      : Utf8CallerLine(std::move(inner)), script_(script) {}
  std::optional<SteadyTime> nextEventTime() const override { return script_.nextEventTime(); }

 private:
  const ScriptedInput& script_;
};

// Opens the caller's line as the door does for a UTF-8 terminal, on the fixture's caller.
void speakUtf8WhenAsked(Devices& devices) {
  devices.openCallerLine = [openLine = devices.openCallerLine](const DoorSession& session) {
    std::unique_ptr<CallerLine> line = openLine(session);
    const auto* script = dynamic_cast<const ScriptedInput*>(line.get());
    if (!session.utf8Caller || script == nullptr) return line;
    return std::unique_ptr<CallerLine>(
        std::make_unique<ScriptedUtf8Line>(std::move(line), *script));
  };
}

// A file's content, empty when it is not there.
std::string contentOf(const MemoryFileSystem& files, const std::string& name) {
  const auto found = files.files.find(name);
  return found == files.files.end() ? std::string() : found->second;
}

void expectPlayerFileKept(const std::string& before, const std::string& after) {
  const size_t whole = before.size() / kPlayerRecordLength;
  const size_t wholeBytes = whole * kPlayerRecordLength;
  fuzz::expect(after.size() == before.size() || after.size() == wholeBytes + kPlayerRecordLength,
               "at most one record is added to the player file, after the whole ones");
  int changed = 0;
  for (size_t at = 0; at < wholeBytes; at += kPlayerRecordLength) {
    if (after.compare(at, kPlayerRecordLength, before, at, kPlayerRecordLength) != 0) ++changed;
  }
  const bool added = after.size() > before.size() ||
                     (after.size() > wholeBytes &&
                      after.compare(wholeBytes, std::string::npos, before, wholeBytes) != 0);
  fuzz::expect(changed + (added ? 1 : 0) <= 1,
               "of the player file's records only the caller's own changes");
}

void expectStatsFileKept(const std::string& before, const std::string& after) {
  fuzz::expect(after.size() == before.size() ||
                   (before.size() < kStatsRecordLength && after.size() == kStatsRecordLength),
               "the statistics file is one record long or keeps its size");
  if (before.size() > kStatsRecordLength) {
    fuzz::expect(
        after.compare(kStatsRecordLength, std::string::npos, before, kStatsRecordLength) == 0,
        "the bytes after the statistics record stay as they were");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::vector<std::string_view> sections = fuzz::splitSections(fuzz::textOf(data, size));
  int timeOfDay = kDefaultTimeOfDay;
  if (const auto text = fuzz::section(sections, kTimeOfDay)) {
    timeOfDay = static_cast<int>(std::clamp(textToNumber(*text), 0.0, kSecondsPerDay - 1.0));
  }
  FakeDoor door(timeOfDay);
  for (const char byte : fuzz::section(sections, kRandomNumbers).value_or("")) {
    door.random.push(static_cast<float>(static_cast<unsigned char>(byte) / kRandomByteScale));
  }
  fuzz::copyShareFiles(door.files);
  door.files.files.erase(kConfigFileName);

  putFile(door.files, kConfigFileName, fuzz::section(sections, kConfig));
  if (const auto config = fuzz::section(sections, kConfig)) {
    const std::vector<std::string> lines = splitLines(*config);
    if (lines.size() > kDropFileLine && !lines[kDropFileLine].empty()) {
      putFile(door.files, lines[kDropFileLine], fuzz::section(sections, kDropFile));
    }
  }
  putFile(door.files, kPlayerFileName, fuzz::section(sections, kPlayers));
  putFile(door.files, kStatsFileName, fuzz::section(sections, kStats));
  putFile(door.files, kCardArtFileName, fuzz::section(sections, kCardArt));
  putFile(door.files, kAnsiTitleFileName, fuzz::section(sections, kTitles));
  putFile(door.files, kPlainTitleFileName, fuzz::section(sections, kTitles));
  putFile(door.files, kInstructionsFileName, fuzz::section(sections, kInstructions));
  const std::string playersBefore = contentOf(door.files, kPlayerFileName);
  const std::string statsBefore = contentOf(door.files, kStatsFileName);

  const SteadyTime start = door.clock.now();
  fuzz::scriptCaller(door.caller(), start, fuzz::section(sections, kCallerScript).value_or(""));
  fuzz::scriptSysop(door.keyboard, start, fuzz::section(sections, kSysopScript).value_or(""));

  speakUtf8WhenAsked(door.devices);
  const std::string commandLine(fuzz::section(sections, kCommandLine).value_or(""));
  try {
    door.runProgram(commandLine);
  } catch (const ScriptExhausted&) {
    // The door waits for a key that no one will press, with no time limit to end the wait;
    // or it spins without taking a key that is there, which the fake waiter ends as well.
    fuzz::expect(door.keyboard.empty(), "the door takes the sysop's keys that wait");
  }
  expectPlayerFileKept(playersBefore, contentOf(door.files, kPlayerFileName));
  expectStatsFileKept(statsBefore, contentOf(door.files, kStatsFileName));
  return 0;
}
