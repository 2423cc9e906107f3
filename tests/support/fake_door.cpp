#include "support/fake_door.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/number_text.h"
#include "core/upper_case.h"
#include "platform/fakes/fake_caller_line.h"
#include "platform/fakes/scripted_input.h"
#include "start/run_door.h"
#include "start/stages.h"

namespace bravano {

namespace {

constexpr const char* kConfiguredPort = "COM1";
constexpr double kModemSpeed = 2400;
constexpr double kLocalLogOnSpeed = 0;

// The session's view of the fixture's caller: the door may open, close and reopen its
// line, and the test keeps talking to the one caller.
class LineToCaller : public CallerLine, public ScriptedInput {
 public:
  explicit LineToCaller(FakeCallerLine& caller) : caller_(caller) {}
  void write(std::string_view bytes) override { caller_.write(bytes); }
  bool charWaiting() override { return caller_.charWaiting(); }
  std::optional<unsigned char> readChar() override { return caller_.readChar(); }
  bool carrierPresent() override { return caller_.carrierPresent(); }
  std::optional<SteadyTime> nextEventTime() const override { return caller_.nextEventTime(); }

 private:
  FakeCallerLine& caller_;
};

}  // namespace

FakeDoor::FakeDoor(int secondsSinceMidnight, CalendarDate date)
    : clock(secondsSinceMidnight, date),
      devices{screen,
              keyboard,
              clock,
              files,
              waiter,
              [this](const DoorSession& session) -> std::unique_ptr<CallerLine> {
                lineOpenings.push_back(session);
                return std::make_unique<LineToCaller>(caller_);
              },
              nullptr},
      door(devices, random) {}

void FakeDoor::attachLine() {
  if (!devices.line) devices.line = std::make_unique<LineToCaller>(caller_);
}

FakeCallerLine& FakeDoor::connectCaller() {
  door.session.localMode = false;
  door.session.sessionOpen = true;
  attachLine();
  return caller_;
}

void FakeDoor::open(const FakeSessionOptions& options, bool remote) {
  // The session as the start-up hands it over: the configuration and what a drop file
  // says of a caller on a modem, or of a sysop logged on at the BBS's own keyboard.
  DoorSession& session = door.session;
  session.config.bbsName = options.bbsName;
  session.config.idleMinutesText = options.idleMinutesText;
  session.config.idleMinutes = textToNumber(options.idleMinutesText);
  session.config.maxMinutes = options.maxMinutes;
  session.config.comPort = kConfiguredPort;
  session.callerFullName = upperCase(options.firstName + " " + options.lastName);
  session.connectSpeed = remote ? kModemSpeed : kLocalLogOnSpeed;
  session.graphicsMode = options.ansi ? kAnsiGraphics : kPlainGraphics;
  session.localDisplayOn = options.localDisplayOn;
  openDoorSession(door);
}

void FakeDoor::openLocal(const FakeSessionOptions& options) {
  open(options, false);
}

void FakeDoor::openRemote(const FakeSessionOptions& options) {
  open(options, true);
}

std::optional<EndReason> FakeDoor::run(const std::function<void()>& steps) {
  return runToEnd(door, steps);
}

EndReason FakeDoor::runProgram(const std::string& commandLine) {
  return runDoor(devices, random, commandLine);
}

void FakeDoor::loadFiles(const std::string& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files.files[entry.path().filename().string()] =
        std::string(std::istreambuf_iterator<char>(in), {});
  }
}

std::string FakeDoor::takeReceived() {
  std::string bytes;
  bytes.swap(caller_.received);
  return bytes;
}

std::string FakeDoor::screenText() const {
  std::string text;
  std::string pendingBlankRows;
  for (int row = 1; row <= kScreenRows; ++row) {
    const std::string line = screen.rowText(row);
    if (line.empty()) {
      pendingBlankRows += '\n';
      continue;
    }
    text += pendingBlankRows + line + '\n';
    pendingBlankRows.clear();
  }
  return text;
}

std::string FakeDoor::windowText() const {
  std::string text;
  for (int row = 1; row <= kWindowBottomRow; ++row) text += screen.rowText(row) + "\n";
  return text;
}

}  // namespace bravano
