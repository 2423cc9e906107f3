// The manual pages bravano(6) and bravano-sysop(6): groff reads them without a warning,
// they have the sections a sysop looks for, name every form, switch and verb of the
// programs' --help, and the project's version.
#include <gtest/gtest.h>

#include <string>

#include "bravano_version.h"
#include "support/program_output.h"

namespace bravano {
namespace {

using test_support::runProgram;

// The page as plain text (no bold or underline by overstriking), as groff sets it.
std::string pageText(const char* page = BRAVANO_MAN_PAGE) {
  return runProgram({"groff", "-man", "-Tascii", "-P-cbou", page}).out;
}

TEST(ManPage, GroffReadsThemWithoutAWarning) {
  for (const char* page : {BRAVANO_MAN_PAGE, BRAVANO_SYSOP_MAN_PAGE}) {
    const auto checked = runProgram({"groff", "-ww", "-man", "-z", "-Tutf8", page});
    EXPECT_EQ(checked.exitCode, 0) << page;
    EXPECT_EQ(checked.err, "") << page;
    const auto viewed = runProgram({"man", "--warnings", "-l", "-Tutf8", page});
    EXPECT_EQ(viewed.exitCode, 0) << page;
    EXPECT_EQ(viewed.err, "") << page;
  }
}

TEST(ManPage, TheSysopsToolHasItsSectionsVerbsAndOptions) {
  const std::string page = pageText(BRAVANO_SYSOP_MAN_PAGE);
  for (const char* section : {"\nNAME\n", "\nSYNOPSIS\n", "\nDESCRIPTION\n", "\nVERBS\n",
                              "\nPLAYER NAMES\n", "\nFILES\n", "\nEXIT STATUS\n", "\nSEE ALSO\n"}) {
    EXPECT_NE(page.find(section), std::string::npos) << section;
  }
  EXPECT_NE(page.find(std::string("bravano ") + kVersionText), std::string::npos);
  for (const char* part : {"-C dir",
                           "check",
                           "players list",
                           "--tsv",
                           "players set",
                           "players remove",
                           "players rename",
                           "players merge",
                           "house reset",
                           "stats reset",
                           "bulletin",
                           "--ansi",
                           "--ascii",
                           "--html",
                           "--top",
                           "upgrade",
                           "--help",
                           "--version",
                           "BRAVANO.USR",
                           "BRAVANO.STS",
                           "BRAVANO.SUM",
                           "released/SHA256SUMS",
                           "BRAVANO.LOG",
                           "ORLENBY.ERR",
                           "log",
                           "--since",
                           "league create",
                           "league admit",
                           "league join",
                           "league send",
                           "league hub",
                           "--resend",
                           "league receive",
                           "league show",
                           "league bulletin",
                           "bulletin --league",
                           "LEAGUE.CFG",
                           "LEAGUE.KEY",
                           "LEAGUE.STD",
                           "LEAGUE.OUT"}) {
    EXPECT_NE(page.find(part), std::string::npos) << part;
  }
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
       {"bravano ?",    "LOCAL",       "--init",      "--nodes",     "--version",   "--help",
        "/D=",          "/H=",         "/STDIO",      "/UTF8",       "/RAW",        "/P=14",
        "/C=",          "/M=",         "/NOSANDBOX",  "DOOR32.SYS",  "DOOR.SYS",    "DORINFOx.DEF",
        "CALLINFO.BBS", "PCBOARD.SYS", "MESSAGES",    "CHAIN.TXT",   "DOORFILE.SR", "SFDOORS.DAT",
        "TRIBBS.SYS",   "BRAVANO.USR", "BRAVANO.STS", "BRAVANO.LOG", "ORLENBY.ERR", "BRAVANO.CRD",
        "BRAVANO.ANS",  "BRAVANO.ASC", "BRAVANO.INS", "BRAVANO.ADS", "BRAVANO.SUM", "LEAGUE.CFG",
        "LEAGUE.STD",   "F8",          "F9"}) {
    EXPECT_NE(page.find(part), std::string::npos) << part;
  }
  for (int line = 1; line <= 8; ++line) {
    EXPECT_NE(page.find(std::to_string(line) + ". "), std::string::npos)
        << "BRAVANO.CFG line " << line;
  }
}

}  // namespace
}  // namespace bravano
