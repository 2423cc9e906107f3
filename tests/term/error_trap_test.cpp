// The error trap: the log line, its file, the silent retry of device errors and the ways
// the trap itself can be cut short.
#include "term/error_trap.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/fakes/fake_waiter.h"
#include "platform/run_time_error.h"
#include "start/run_door.h"
#include "support/fake_door.h"

namespace bravano {
namespace {

constexpr int kTenFifteenSeven = 10 * 3600 + 15 * 60 + 7;
const std::string kLine53 = "Error>  53  File> Bravano! - Version 1.0  Date> 12-21-1990/10:15:07";

TEST(ErrorLogLine, IsLaidOutByteForByte) {
  EXPECT_EQ(errorLogLine(53, {12, 21, 1990}, kTenFifteenSeven), kLine53);
  EXPECT_EQ(errorLogLine(5, {1, 2, 2001}, 0),
            "Error>  5  File> Bravano! - Version 1.0  Date> 01-02-2001/00:00:00");
  EXPECT_EQ(errorLogLine(76, {10, 31, 1999}, 23 * 3600 + 59 * 60 + 59),
            "Error>  76  File> Bravano! - Version 1.0  Date> 10-31-1999/23:59:59");
}

TEST(ErrorTrap, ShowsTheLineOnBothScreensAppendsItAndEnds) {
  FakeDoor door(kTenFifteenSeven);
  door.openRemote();
  const auto end = door.run([] { throw RunTimeError(ErrorNumber::FileNotFound); });
  EXPECT_EQ(end, EndReason::ErrorTrap);
  EXPECT_EQ(door.takeReceived(), kLine53 + "\r\n");
  EXPECT_EQ(door.screen.rowText(1), kLine53);
  EXPECT_EQ(door.files.files.at("ORLENBY.ERR"), kLine53 + "\r\n");
}

// Below the line, the sysop alone reads which file the error concerns and why; the caller
// and the log get the line as ever. A control byte in a name stands as "?" there.
TEST(ErrorTrap, TheFileAndTheReasonAreTheSysopsAlone) {
  const struct {
    std::string file;
    std::string shown;
  } cases[] = {
      {"BRAVANO.CRD", "BRAVANO.CRD: No such file or directory"},
      {"/bbs/\x1b[2JDOOR.SYS", "/bbs/?[2JDOOR.SYS: No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    FakeDoor door(kTenFifteenSeven);
    door.openRemote();
    const auto end = door.run([&] {
      throw RunTimeError(ErrorNumber::FileNotFound, c.file, "No such file or directory");
    });
    EXPECT_EQ(end, EndReason::ErrorTrap);
    EXPECT_EQ(door.takeReceived(), kLine53 + "\r\n");
    EXPECT_EQ(door.screen.rowText(1), kLine53);
    EXPECT_EQ(door.screen.rowText(2), c.shown);
    EXPECT_EQ(door.files.files.at("ORLENBY.ERR"), kLine53 + "\r\n");
  }
}

// Where the door is told where the sysop reads such lines (main: the console, or standard
// error), they go there instead of the local screen.
TEST(ErrorTrap, TheSysopsLineGoesWhereTheDoorIsTold) {
  FakeDoor door(kTenFifteenSeven);
  std::vector<std::string> told;
  door.devices.tellSysop = [&](const std::string& line) { told.push_back(line); };
  door.openRemote();
  door.run([] {
    throw RunTimeError(ErrorNumber::PermissionDenied, "BRAVANO.USR", "Permission denied");
  });
  EXPECT_EQ(told, std::vector<std::string>{"BRAVANO.USR: Permission denied"});
  EXPECT_EQ(door.screen.rowText(2), "");
}

// A log that cannot be appended to, as a folder named ORLENBY.ERR (64), a read-only folder
// (70) or a full disk (61) makes it.
class UnwritableLog : public MemoryFileSystem {
 public:
  explicit UnwritableLog(int errorNumber) : errorNumber_(errorNumber) {}
  void append(const std::string& path, std::string_view) override {
    throw RunTimeError(errorNumber_, path, "cannot be written");
  }

 private:
  int errorNumber_;
};

TEST(ErrorTrap, ALogThatCannotBeWrittenStillLetsBothScreensShowTheLine) {
  for (const int logError :
       {ErrorNumber::BadFileName, ErrorNumber::PermissionDenied, ErrorNumber::DiskFull}) {
    SCOPED_TRACE(logError);
    FakeDoor fake(kTenFifteenSeven);
    UnwritableLog files(logError);
    Devices devices{fake.screen, fake.keyboard, fake.clock, files, fake.waiter, nullptr, nullptr};
    std::vector<std::string> onStandardError;
    devices.tellStandardError = [&](const std::string& said) { onStandardError.push_back(said); };
    auto line = std::make_unique<FakeCallerLine>(fake.clock);
    FakeCallerLine& caller = *line;
    devices.line = std::move(line);
    Door door(devices, fake.random);
    door.session.localMode = false;
    const auto end = runToEnd(door, [] { throw RunTimeError(ErrorNumber::FileNotFound); });
    EXPECT_EQ(end, EndReason::ErrorTrap);
    EXPECT_EQ(caller.received, kLine53 + "\r\n");
    EXPECT_EQ(fake.screen.rowText(1), kLine53);
    EXPECT_TRUE(files.files.empty());
    // Said once, where the BBS keeps its own log.
    EXPECT_EQ(onStandardError, std::vector<std::string>{"ORLENBY.ERR: cannot be written"});
  }
}

TEST(ErrorTrap, TheNextRunAppendsAfterTheEarlierLines) {
  MemoryFileSystem files;
  for (const int minute : {15, 16}) {
    FakeDoor door(10 * 3600 + minute * 60 + 7);
    door.files.files = files.files;
    door.openLocal();
    EXPECT_EQ(door.run([] { throw RunTimeError(ErrorNumber::FileNotFound); }),
              EndReason::ErrorTrap);
    files.files = door.files.files;
  }
  EXPECT_EQ(
      files.files.at("ORLENBY.ERR"),
      kLine53 + "\r\n" + "Error>  53  File> Bravano! - Version 1.0  Date> 12-21-1990/10:16:07\r\n");
}

TEST(ErrorTrap, AppendsToALogWhoseNameIsInLowerCase) {
  FakeDoor door(kTenFifteenSeven);
  door.files.files["orlenby.err"] = "older\r\n";
  door.openLocal();
  door.run([] { throw RunTimeError(ErrorNumber::DiskFull); });
  EXPECT_EQ(door.files.files.count("ORLENBY.ERR"), 0u);
  EXPECT_EQ(door.files.files.at("orlenby.err"),
            "older\r\nError>  61  File> Bravano! - Version 1.0  Date> 12-21-1990/10:15:07\r\n");
}

TEST(ErrorTrap, ATransientDeviceErrorIsRetriedSilently) {
  FakeDoor door;
  door.openRemote({.ansi = true, .localDisplayOn = false});
  door.caller().failNextWrites(3);
  const auto end = door.run([&] { door.terminal().showLine(Colour::White, "Hi"); });
  EXPECT_EQ(end, std::nullopt);
  EXPECT_EQ(door.takeReceived(), "\x1b[0;37;40mHi\r\x1b[0m\n");
  EXPECT_EQ(door.files.files.count("ORLENBY.ERR"), 0u);
}

TEST(ErrorTrap, ADeviceErrorThatPersistsIsLogged) {
  FakeDoor door(kTenFifteenSeven);
  door.openRemote();
  door.caller().failNextWrites(1000);
  const auto end = door.run([&] { door.terminal().showLine("Hi"); });
  EXPECT_EQ(end, EndReason::ErrorTrap);
  EXPECT_EQ(door.files.files.at("ORLENBY.ERR"),
            "Error>  57  File> Bravano! - Version 1.0  Date> 12-21-1990/10:15:07\r\n");
  EXPECT_EQ(door.caller().received, "");
}

TEST(ErrorTrap, ACallerWhoHasGoneEndsTheProgramWithoutALogLine) {
  FakeDoor door;
  door.openRemote();
  door.caller().hangUp();
  const auto end = door.run([] { throw RunTimeError(ErrorNumber::FileNotFound); });
  EXPECT_EQ(end, EndReason::CarrierLost);
  EXPECT_EQ(door.files.files.count("ORLENBY.ERR"), 0u);
  EXPECT_EQ(door.caller().sentAfterHangUp, "");
}

// The time limit met while the line is shown still ends the door as the error (exit
// status 1, not the 0 of a time limit).
TEST(ErrorTrap, TheLineIsLoggedEvenWhenShowingItMeetsTheTimeLimit) {
  FakeDoor door(kTenFifteenSeven);
  door.openRemote({.maxMinutes = 1});
  door.clock.advanceSeconds(61);
  const auto end = door.run([] { throw RunTimeError(ErrorNumber::FileNotFound); });
  EXPECT_EQ(end, EndReason::ErrorTrap);
  EXPECT_EQ(door.files.files.at("ORLENBY.ERR"),
            "Error>  53  File> Bravano! - Version 1.0  Date> 12-21-1990/10:16:08\r\n");
}

TEST(ErrorTrap, TheLibrarysOwnFailuresAreRunTimeErrorsToo) {
  struct Case {
    std::function<void()> fail;
    std::string logged;
  };
  const Case cases[] = {
      {[] { (void)std::string("JOE").substr(5); }, "Error>  5  File>"},
      {[] { throw std::length_error("too long"); }, "Error>  5  File>"},
      {[] { throw std::bad_alloc(); }, "Error>  7  File>"},
  };
  for (const Case& c : cases) {
    FakeDoor door;
    door.openLocal();
    EXPECT_EQ(door.run(c.fail), EndReason::ErrorTrap);
    EXPECT_EQ(door.files.files.at("ORLENBY.ERR").substr(0, c.logged.size()), c.logged);
  }
}

TEST(ErrorTrap, OtherFailuresAreNotTaken) {
  FakeDoor door;
  door.openLocal();
  EXPECT_THROW(door.run([] { throw ScriptExhausted(); }), ScriptExhausted);
}

}  // namespace
}  // namespace bravano
