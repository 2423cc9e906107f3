// Start-up: the command line's choice between the help screen, local mode and door mode;
// the help screen; the local-mode name prompt; the sysop keys before the session opens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/fakes/fake_waiter.h"
#include "start/run_door.h"
#include "start/stages.h"
#include "support/fake_door.h"

namespace bravano {
namespace {

const Key kF8{Key::Kind::F8, 0};
const std::string kNamePrompt = "Enter First and Last name:";

std::string upperCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

enum class Way { Help, Local, Door };

TEST(CommandLine, ChoosesBetweenHelpLocalModeAndDoorMode) {
  const std::pair<std::string, Way> cases[] = {
      {"", Way::Local},      {"LOCAL", Way::Local},
      {"local", Way::Local}, {"2 /C=2400 LOCAL", Way::Local},
      {"?", Way::Help},      {"/?", Way::Door},
      {"? /C", Way::Door},   {"2 /C=19200", Way::Door},
      {"?? ", Way::Door},
  };
  for (const auto& [commandLine, way] : cases) {
    SCOPED_TRACE("command line \"" + commandLine + "\"");
    FakeDoor door;
    if (way == Way::Door) {
      // Door mode reads BRAVANO.CFG first; without it the error trap ends the run.
      EXPECT_EQ(door.runProgram(commandLine), EndReason::ErrorTrap);
      EXPECT_EQ(door.files.files.at("ORLENBY.ERR").substr(0, 11), "Error>  53 ");
      continue;
    }
    EXPECT_THROW(door.runProgram(commandLine), ScriptExhausted);
    if (way == Way::Help) {
      EXPECT_EQ(door.screen.rowText(1), "Bravano! - Version 1.0");
    } else {
      EXPECT_EQ(door.screen.rowText(1), "");
      EXPECT_EQ(door.screen.rowText(2), kNamePrompt);
    }
    EXPECT_EQ(door.files.files.count("ORLENBY.ERR"), 0u);
  }
}

TEST(CommandLine, TheNodeNumberIsReadBeforeTheChoice) {
  FakeDoor door;
  door.keyboard.type("\r");
  startUp(door.door, "2 local");
  EXPECT_EQ(door.session().commandLine, "2 LOCAL");
  EXPECT_EQ(door.session().nodeNumber, 2);
}

TEST(HelpScreen, PageOneWaitsForAKeyWithoutShowingIt) {
  FakeDoor door;
  EXPECT_THROW(door.runProgram("?"), ScriptExhausted);
  EXPECT_EQ(door.screen.rowText(1), "Bravano! - Version 1.0");
  EXPECT_EQ(door.screen.rowText(2), "Another fine Orlenby Product!");
  EXPECT_EQ(door.screen.rowText(3), "");
  EXPECT_EQ(door.screen.rowText(5),
            "The existence of a file BRAVANO.CFG is assumed, in the current directory.");
  EXPECT_EQ(door.screen.rowText(9),
            "   3. The Drive:Path\\filename of the file holding information about the");
  EXPECT_EQ(door.screen.rowText(15), "       PCBOARD.SYS   -- PCBoard 12 & 14]");
  EXPECT_EQ(door.screen.rowText(20),
            "   8. Special prompt for sysop messages! <NEW!> (80 chrs max).");
  EXPECT_EQ(door.screen.rowText(21), "");
  EXPECT_EQ(door.screen.rowText(22), "Press any key to continue");
  EXPECT_EQ(door.screen.cursorRow(), 22);
  EXPECT_EQ(door.screen.cursorColumn(), 26);
}

TEST(HelpScreen, AKeyShowsPageTwoAndItsQuestion) {
  FakeDoor door;
  door.keyboard.type("x");
  EXPECT_THROW(door.runProgram("?"), ScriptExhausted);
  EXPECT_EQ(door.screen.rowText(1),
            "If you are running PCBoard 14 then the parameter /P=14 must appear on");
  EXPECT_EQ(door.screen.rowText(2),
            "the command line. (e.g.: BRAVANO /P=14)  If the modem is 'LOCKED' at some");
  EXPECT_EQ(door.screen.rowText(8),
            "node first on the command line. (e.g.: BRAVANO 2 /C=19200)  Use /M to allow the");
  EXPECT_EQ(door.screen.rowText(14),
            "the BRAVANO directory the current one, or it may not find the data files.");
  EXPECT_EQ(door.screen.rowText(16),
            "Just typing BRAVANO or BRAVANO LOCAL will put you in LOCAL mode.  Using the");
  EXPECT_EQ(door.screen.rowText(17), "command BRAVANO ? will give you these instructions.");
  EXPECT_EQ(door.screen.rowText(18), "");
  EXPECT_EQ(door.screen.rowText(19), "Would you like to enter the game in LOCAL mode? (Y/n):");
  EXPECT_EQ(door.screen.cursorColumn(), 56);
}

TEST(HelpScreen, NEndsTheProgramAnyOtherKeyGoesToTheNamePrompt) {
  const std::pair<std::string, bool> cases[] = {
      {"n", true}, {"N", true}, {"y", false}, {"\r", false}, {"q", false}};
  for (const auto& [key, ends] : cases) {
    SCOPED_TRACE(key);
    FakeDoor door;
    door.keyboard.type(" " + key);
    if (ends) {
      EXPECT_EQ(door.runProgram("?"), EndReason::HelpDeclined);
      EXPECT_EQ(door.screen.rowText(20),
                "Thanks for trying out this program and I hope you enjoy it!");
      EXPECT_EQ(door.screen.cursorRow(), 21);
    } else {
      EXPECT_THROW(door.runProgram("?"), ScriptExhausted);
      EXPECT_EQ(door.screen.rowText(20), kNamePrompt);
    }
  }
}

TEST(HelpScreen, GoesOnInLocalModeWithAnEmptyCommandLine) {
  FakeDoor door;
  door.keyboard.type("xyJOE SMITH\r");
  startUp(door.door, "?");
  EXPECT_EQ(door.session().commandLine, "");
  EXPECT_EQ(door.session().callerFullName, "JOE SMITH");
}

TEST(NamePrompt, SetsTheLocalModeValues) {
  FakeDoor door;
  door.keyboard.type("Joe SmitX\bh\r");
  startUp(door.door, "");
  const DoorSession& session = door.session();
  EXPECT_EQ(session.callerFullName, "JOE SMITH");
  EXPECT_EQ(session.config.comPort, "COM0");
  EXPECT_EQ(session.config.bbsName, "DOS");
  EXPECT_EQ(session.config.idleMinutesText, "3");
  EXPECT_EQ(session.config.maxMinutes, 999);
  EXPECT_EQ(session.config.sysopFirstName, "SYSOP");
  EXPECT_EQ(session.config.sysopLastName, "LOCAL");
  EXPECT_EQ(session.config.sysopMessage, "Local Workstation Mode Enabled!");
  EXPECT_EQ(session.graphicsMode, 0);
  EXPECT_TRUE(session.eightDataBits);
  EXPECT_TRUE(session.localDisplayOn);
  EXPECT_EQ(session.connectSpeed, 0);
  EXPECT_EQ(door.screen.rowText(2), "Enter First and Last name: Joe Smith");
}

TEST(NamePrompt, AnEmptyNameIsSysopLocal) {
  FakeDoor door;
  door.keyboard.type("\r");
  startUp(door.door, "");
  EXPECT_EQ(door.session().callerFullName, "SYSOP LOCAL");
}

TEST(NamePrompt, ANameWithoutASpaceIsAskedForAgainAfterAnEmptyLine) {
  FakeDoor door;
  door.keyboard.type("JOE\r");
  EXPECT_THROW(startUp(door.door, ""), ScriptExhausted);
  EXPECT_EQ(door.screen.rowText(1), "");
  EXPECT_EQ(door.screen.rowText(2), "Enter First and Last name: JOE");
  EXPECT_EQ(door.screen.rowText(3), "");
  EXPECT_EQ(door.screen.rowText(4), kNamePrompt);
}

TEST(SysopKeys, F8IsIgnoredUntilTheSessionIsOpen) {
  FakeDoor door;
  door.keyboard.press(kF8);
  door.keyboard.type("joe smith\r");
  door.keyboard.pressAt(door.clock.now() + std::chrono::seconds(5), kF8);
  EXPECT_EQ(door.runProgram(""), EndReason::SentBack);
  EXPECT_NE(upperCase(door.screen.rowText(24)).find("JOE SMITH"), std::string::npos);
  EXPECT_NE(door.screen.rowText(24).find("(Local)"), std::string::npos);
  EXPECT_EQ(door.screen.rowText(1), "Returning to DOS");
}

TEST(FakeDoorFiles, LoadTheFilesASysopInstalls) {
  FakeDoor door;
  door.loadFiles(BRAVANO_SHARE_DIR);
  EXPECT_TRUE(door.files.exists("BRAVANO.CFG"));
  EXPECT_EQ(door.files.readAllLines("BRAVANO.CFG", {.longestLine = 80, .mostBytes = 1024}).size(),
            8u);
}

}  // namespace
}  // namespace bravano
