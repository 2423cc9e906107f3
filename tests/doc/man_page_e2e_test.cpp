// The manual page bravano(6): groff reads it without a warning, it has the sections a
// sysop looks for, names every form and switch of the door's --help, and the project's
// version.
#include <gtest/gtest.h>

#include <string>

#include "bravano_version.h"
#include "support/program_output.h"

namespace bravano {
namespace {

using test_support::runProgram;

// The page as plain text (no bold or underline by overstriking), as groff sets it.
std::string pageText() {
  return runProgram({"groff", "-man", "-Tascii", "-P-cbou", BRAVANO_MAN_PAGE}).out;
}

TEST(ManPage, GroffReadsItWithoutAWarning) {
  const auto checked = runProgram({"groff", "-ww", "-man", "-z", "-Tutf8", BRAVANO_MAN_PAGE});
  EXPECT_EQ(checked.exitCode, 0);
  EXPECT_EQ(checked.err, "");
  const auto viewed = runProgram({"man", "--warnings", "-l", "-Tutf8", BRAVANO_MAN_PAGE});
  EXPECT_EQ(viewed.exitCode, 0);
  EXPECT_EQ(viewed.err, "");
}

TEST(ManPage, HasTheSectionsASysopLooksFor) {
  const std::string page = pageText();
  for (const char* section : {"\nNAME\n", "\nSYNOPSIS\n", "\nDESCRIPTION\n", "\nCOMMAND LINE\n",
                              "\nOPTIONS\n", "\nBRAVANO.CFG\n", "\nDROP FILES\n", "\nFILES\n",
                              "\nSYSOP KEYS\n", "\nEXIT STATUS\n", "\nSET-UPS\n"}) {
    EXPECT_NE(page.find(section), std::string::npos) << section;
  }
  EXPECT_NE(page.find(std::string("bravano ") + kVersionText), std::string::npos);
}

TEST(ManPage, NamesEveryFormSwitchAndFile) {
  const std::string page = pageText();
  for (const char* part :
       {"bravano ?",   "LOCAL",       "--init",      "--nodes",     "--version",    "--help",
        "/D=",         "/H=",         "/STDIO",      "/UTF8",       "/RAW",         "/P=14",
        "/C=",         "/M=",         "DOOR32.SYS",  "DOOR.SYS",    "DORINFOx.DEF", "CALLINFO.BBS",
        "PCBOARD.SYS", "MESSAGES",    "CHAIN.TXT",   "DOORFILE.SR", "SFDOORS.DAT",  "TRIBBS.SYS",
        "BRAVANO.USR", "BRAVANO.STS", "BRAVANO.LOG", "ORLENBY.ERR", "BRAVANO.CRD",  "BRAVANO.ANS",
        "BRAVANO.ASC", "BRAVANO.INS", "F8",          "F9"}) {
    EXPECT_NE(page.find(part), std::string::npos) << part;
  }
  for (int line = 1; line <= 8; ++line) {
    EXPECT_NE(page.find(std::to_string(line) + ". "), std::string::npos)
        << "BRAVANO.CFG line " << line;
  }
}

}  // namespace
}  // namespace bravano
