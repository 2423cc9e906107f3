// The sysop's tool as a sysop runs it: its help and exit statuses, check on folders that
// work and folders that do not (nothing written, the serial line's settings untouched),
// the bulletin's files, the resets, and an upgrade of a folder --init laid out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "bravano_version.h"
#include "platform/confinement.h"
#include "support/child_programs.h"
#include "support/door_files.h"
#include "support/program_output.h"
#include "support/pty_session.h"
#include "support/record_files.h"

namespace bravano {
namespace {

namespace fs = std::filesystem;
using namespace test_support;

// A std::string and not a literal, so that "Sam" + kCrLf is a string to go on adding to; two
// literals cannot be added.
const std::string kCrLf = "\r\n";

// Runs the built tool with these arguments and returns its output and exit status. The folder is
// the one it is started in, which is also the door's folder when no -C is given; the tests use
// both ways.
ProgramOutput sysop(const std::vector<std::string>& args, const std::string& folder = {}) {
  std::vector<std::string> argv{BRAVANO_SYSOP_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  return runProgram(argv, folder);
}

// The eight lines of BRAVANO.CFG, told apart by position alone. The tests rely on the third (the
// drop file), the fourth (the port), the sixth (3 idle minutes) and the seventh (60 minutes),
// which check names by number in its report.
std::string config(const std::string& dropFile, const std::string& port = "COM0") {
  return "Sam" + kCrLf + "Sysop" + kCrLf + dropFile + kCrLf + port + kCrLf + kTestBbsName + kCrLf +
         "3" + kCrLf + "60" + kCrLf + "Welcome!" + kCrLf;
}

// The eleven lines of a DOOR32.SYS, again known by position: the kind of connection is the first,
// the speed of 38400 the third, the caller's name the sixth and the 45 minutes left the ninth.
std::string door32(const std::string& name, int commType = kCommTelnet, int emulation = 0) {
  return std::to_string(commType) + kCrLf + "-1" + kCrLf + "38400" + kCrLf + "Test BBS 1.0" +
         kCrLf + "7" + kCrLf + name + kCrLf + "x" + kCrLf + "20" + kCrLf + "45" + kCrLf +
         std::to_string(emulation) + kCrLf + "1" + kCrLf;
}

// Builds the record byte by byte, apart from the code under test: the name filled up with spaces
// to kNameLength, then the money as a little-endian float. A longer name would be cut off without
// notice.
std::string playerRecord(const std::string& name, float money) {
  std::string record = name;
  record.resize(kNameLength, ' ');
  return record + littleEndian(money);
}

bool holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Exactly one line, on standard error, and nothing on standard output.
void expectOneLineWhy(const ProgramOutput& run, const std::string& why) {
  // Both streams are compared whole, so a second line, or a listing begun before the error, fails
  // the test too.
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "bravano-sysop: " + why + "\n");
}

TEST(SysopTool, HelpForTheToolAndEachVerbAndTheVersion) {
  const auto help = sysop({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out.rfind("Usage: bravano-sysop [-C DIR] VERB", 0), 0u) << help.out;
  for (const char* verb : {"check", "players", "house", "stats", "bulletin", "upgrade", "log"}) {
    const auto verbHelp = sysop({verb, "--help"});
    EXPECT_EQ(verbHelp.exitCode, 0) << verb;
    EXPECT_EQ(verbHelp.out.rfind(std::string("Usage: bravano-sysop [-C DIR] ") + verb, 0), 0u)
        << verbHelp.out;
    EXPECT_EQ(verbHelp.err, "");
  }
  // league stands apart from the loop because its usage begins with a small letter and goes
  // straight on to one of its own commands.
  const auto league = sysop({"league", "--help"});
  EXPECT_EQ(league.exitCode, 0);
  EXPECT_EQ(league.out.rfind("usage: bravano-sysop league create -C HUB", 0), 0u) << league.out;
  EXPECT_EQ(league.err, "");
  const auto version = sysop({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, std::string("bravano-sysop ") + kVersionText + "\n");
}

TEST(SysopTool, AUsageErrorIsExitTwoAndOneLine) {
  ScratchFolder folder;
  // The player file is there so that no case can fail for want of it: what is wrong is the command
  // line alone. It also lets the end of the test show that nothing was changed.
  folder.write("BRAVANO.USR", playerRecord("Ann Lee", 5));
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{}, "which verb? (bravano-sysop --help)"},
      {{"bogus"}, "no verb is called bogus (bravano-sysop --help)"},
      {{"players", "set", "Ann Lee", "lots"},
       "AMOUNT is dollars as a number (250, 12.5, -15): not lots"},
      {{"players", "set", "Ann Lee"}, "players set takes NAME AMOUNT"},
      {{"players", "fire", "Ann Lee"},
       "players takes list, set, remove, rename or merge: not fire"},
      {{"players", "merge", "--tsv"}, "--tsv is for players list"},
      {{"players", "list", "--wide"}, "no option --wide here"},
      {{"house"}, "house takes reset"},
      {{"stats", "reset", "now"}, "stats takes reset"},
      {{"bulletin", "--top", "0"}, "--top takes a number of places from 1 on: not 0"},
      {{"bulletin", "--ansi"}, "--ansi needs a value"},
      {{"upgrade", "now"}, "upgrade takes nothing more"},
  };
  for (const auto& [args, why] : cases) {
    // The folder goes before the verb. With the empty case only -C and the folder are left, and
    // the tool still asks for a verb.
    std::vector<std::string> inFolder{"-C", folder.path()};
    inFolder.insert(inFolder.end(), args.begin(), args.end());
    const auto run = sysop(inFolder);
    // Status 2 means the command line was wrong. A command that was understood but refused ends
    // with 1, as the next test shows, so a script can tell the two apart.
    EXPECT_EQ(run.exitCode, 2) << why;
    expectOneLineWhy(run, why);
  }
  EXPECT_EQ(folder.names(), std::vector<std::string>{"BRAVANO.USR"});
  EXPECT_EQ(folder.read("BRAVANO.USR"), playerRecord("Ann Lee", 5));
}

TEST(SysopTool, ARefusalIsExitOneAndOneLineAndMakesNothing) {
  ScratchFolder folder;
  const auto noFolder = sysop({"-C", folder.pathOf("none"), "players"});
  EXPECT_EQ(noFolder.exitCode, 1);
  expectOneLineWhy(
      noFolder, "cannot use the folder " + folder.pathOf("none") + ": No such file or directory");
  // One verb that lists, one that changes and one that makes a bulletin: each needs the player
  // file and must refuse in the same words.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"players"}, {"players", "remove", "Ann Lee"}, {"bulletin"}}) {
    const auto run = sysop(args, folder.path());
    EXPECT_EQ(run.exitCode, 1) << args.back();
    expectOneLineWhy(run, "no BRAVANO.USR here: is this the door's folder? (-C DIR names it)");
  }
  for (const char* verb : {"house", "stats"}) {
    const auto run = sysop({verb, "reset"}, folder.path());
    EXPECT_EQ(run.exitCode, 1);
    expectOneLineWhy(run, "no BRAVANO.STS here: is this the door's folder? (-C DIR names it)");
  }
  // From here on the player file exists, so the refusal can only be about the name.
  folder.write("BRAVANO.USR", playerRecord("Ann Lee", 5));
  const auto nobody = sysop({"players", "set", "Bob King", "5"}, folder.path());
  EXPECT_EQ(nobody.exitCode, 1);
  expectOneLineWhy(nobody, "no player is called \"Bob King\"");
  // The refused resets left no BRAVANO.STS behind either.
  EXPECT_EQ(folder.names(), std::vector<std::string>{"BRAVANO.USR"});
}

// Names come and go in UTF-8; the file keeps the PC character set.
TEST(SysopTool, PlayersByTheirNamesInUtf8) {
  ScratchFolder folder;
  folder.write("BRAVANO.USR", playerRecord("J\x94rg Lind", 30) + playerRecord("Ann Lee", 5));
  // The argument's ö is two bytes in UTF-8 and has to become the single byte 0x94 before names are
  // compared. The small j and l then match in the other letter case, and the stored spelling
  // stays, as the bytes below show.
  EXPECT_EQ(sysop({"-C", folder.path(), "players", "set", "j\xc3\xb6rg lind", "12.5"}).exitCode, 0);
  const auto list = sysop({"players", "--tsv"}, folder.path());
  EXPECT_EQ(list.exitCode, 0);
  EXPECT_EQ(list.out, "1\tJ\xc3\xb6rg Lind\t12.5\n2\tAnn Lee\t5\n");
  EXPECT_EQ(folder.read("BRAVANO.USR"),
            playerRecord("J\x94rg Lind", 12.5f) + playerRecord("Ann Lee", 5));
}

TEST(SysopTool, TheResetsChangeTheirPartOfTheStatistics) {
  ScratchFolder folder;
  std::string stats;
  for (int field = 0; field < kStatsFields; ++field) {
    // Each field gets a value of its own, its index plus 1, so that a reset which hits the wrong
    // field shows. The house starts from 12, an amount the reset cannot leave by chance.
    stats += littleEndian(field == kHouseMoneyField ? 12 : static_cast<float>(field + 1));
  }
  folder.write("BRAVANO.STS", stats);
  const auto house = sysop({"house", "reset"}, folder.path());
  EXPECT_EQ(house.exitCode, 0);
  EXPECT_EQ(house.out, "The house has $5000 again\n");
  std::vector<float> fields = statsFields(folder.read("BRAVANO.STS"));
  EXPECT_EQ(fields[kHouseMoneyField], 5000);
  // The count of hands still has the 1 written above: resetting the house leaves it alone.
  EXPECT_EQ(fields[kHandsField], 1);
  EXPECT_EQ(sysop({"stats", "reset"}, folder.path()).exitCode, 0);
  fields = statsFields(folder.read("BRAVANO.STS"));
  // After both resets the eleven other fields are zero, and the house's money, the last of the
  // twelve, stands at 5000.
  EXPECT_EQ(fields, (std::vector<float>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5000}));
}

// The files are named from where the tool was started; a file is replaced whole, also
// through a link (a BBS's bulletin folder linked to the web server's).
TEST(SysopTool, TheBulletinFilesAreWrittenWhole) {
  ScratchFolder folder;
  ScratchFolder out;
  folder.write("BRAVANO.USR", playerRecord("Ann Lee", 120) + playerRecord("Bob King", 300));
  out.write("www.html", "the old page");
  fs::create_symlink(out.pathOf("www.html"), out.pathOf("scores.html"));
  // The tool starts in one folder and -C names another. The relative file names must be taken from
  // the first, although the player file is read from the second.
  const auto run = sysop({"-C", folder.path(), "bulletin", "--ansi", "scores.ans", "--ascii",
                          "scores.asc", "--html", "scores.html", "--top", "1"},
                         out.path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "Wrote " + out.pathOf("scores.ans") + " (ANSI)\nWrote " +
                         out.pathOf("scores.asc") + " (ASCII)\nWrote " + out.pathOf("scores.html") +
                         " (HTML)\n");
  // Bob King comes second in the file but first by money, $300 against $120, and --top 1 leaves
  // room for him alone.
  EXPECT_TRUE(holds(out.read("scores.ans"), "\x1b[0;1;34;40m1    Bob King            $300\r\n"));
  EXPECT_FALSE(holds(out.read("scores.asc"), "Ann Lee"));
  EXPECT_TRUE(fs::is_symlink(out.pathOf("scores.html")));
  EXPECT_TRUE(holds(out.read("www.html"), "<td>Bob King</td>"));
  // The list of names is complete, so no temporary file may remain beside the new ones.
  EXPECT_EQ(out.names(),
            (std::vector<std::string>{"scores.ans", "scores.asc", "scores.html", "www.html"}));
  // Nor may the door's folder gain a file from a bulletin.
  EXPECT_EQ(folder.names(), std::vector<std::string>{"BRAVANO.USR"});

  // With no file named, the bulletin goes to standard output.
  const auto toOutput = sysop({"bulletin"}, folder.path());
  EXPECT_EQ(toOutput.exitCode, 0);
  EXPECT_TRUE(holds(toOutput.out, "*****[ Bob King with $300 ]*****\r\n")) << toOutput.out;
}

// The play log as the door and the league write it, listed whole or from a day on; a line
// that holds a terminal's control sequence cannot act on the sysop's terminal.
TEST(SysopTool, ThePlayLogFromADayOn) {
  ScratchFolder folder;
  folder.write("BRAVANO.LOG",
               "2026-12-31T23:59:00+00:00\t1\tAnn Lee\t100\t150\t3\tquit\n"
               "2027-01-01T00:01:00+00:00\t2\tBob King\t100\t\t1\tcarrier\n"
               "2027-01-02T08:00:00+00:00\t0\t\t\t\t0\tleague: took \x1b[2Jx\n");
  const auto all = sysop({"-C", folder.path(), "log"});
  EXPECT_EQ(all.exitCode, 0) << all.err;
  // All three lines are listed, the league's with its empty fields as well, and the escape byte in
  // it is turned into "?".
  EXPECT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 3) << all.out;
  EXPECT_TRUE(holds(all.out, "league: took ?[2Jx\n")) << all.out;
  // The day itself is included: the entry from a minute past midnight on January 1 is listed, the
  // one from a minute before midnight is not.
  const auto since = sysop({"log", "--since", "2027-01-01"}, folder.path());
  EXPECT_EQ(since.exitCode, 0) << since.err;
  EXPECT_EQ(since.out.find("Ann Lee"), std::string::npos) << since.out;
  EXPECT_TRUE(holds(since.out, "\tBob King\t100\t\t1\tcarrier\n")) << since.out;
  // The first has the right form but is no day of the calendar, and must not be carried over into
  // March. All three are errors of the command line, hence status 2, and nothing is listed.
  for (const char* day : {"2027-02-30", "01/01/2027", "yesterday"}) {
    const auto wrong = sysop({"-C", folder.path(), "log", "--since", day});
    EXPECT_EQ(wrong.exitCode, 2) << day;
    EXPECT_EQ(wrong.out, "") << day;
  }
}

// A log that is no log of the door's is refused in one line that names it: one that never
// ends, a pipe that a program holds open and never writes, a gigabyte of nothing. Lines too
// long for the door's are passed over and said so after the listing.
TEST(SysopTool, RefusesALogThatIsNoLogAndNotesTheLinesItPassesOver) {
  // The limit is 256 << 20, or 268435456 bytes. The sparse gigabyte below is four times that.
  const std::string tooLarge = "BRAVANO.LOG: more than " + std::to_string(256 << 20) + " bytes";
  const struct {
    const char* what;
    std::function<void(const ScratchFolder&)> make;
    std::string why;
  } cases[] = {
      {"a link to /dev/zero",
       [](const ScratchFolder& folder) {
         fs::create_symlink("/dev/zero", folder.pathOf("BRAVANO.LOG"));
       },
       tooLarge},
      {"a sparse file of a gigabyte",
       [](const ScratchFolder& folder) {
         folder.write("BRAVANO.LOG", "");
         // Growing an empty file this way normally takes up no room on the disk, yet reading it
         // would give a gigabyte of zeros.
         fs::resize_file(folder.pathOf("BRAVANO.LOG"), std::uintmax_t{1} << 30);
       },
       tooLarge},
      {"a pipe nobody writes",
       [](const ScratchFolder& folder) {
         // A failed ASSERT returns from the lambda only, so the case would still go on to run the
         // tool.
         ASSERT_EQ(::mkfifo(folder.pathOf("BRAVANO.LOG").c_str(), 0600), 0);
       },
       "BRAVANO.LOG: a line did not come whole in time"},
  };
  for (const auto& c : cases) {
    ScratchFolder folder;
    c.make(folder);
    // The pipe's writer: open, and never writing (a log that is no pipe ignores it).
    const int writer = ::open(folder.pathOf("BRAVANO.LOG").c_str(), O_RDWR | O_NONBLOCK);
    // The writer has to stay open during the whole run. Without one, a read from the empty pipe
    // would report its end at once, and the wait for a line that never comes would not be tested.
    const auto run = sysop({"-C", folder.path(), "log"});
    if (writer >= 0) ::close(writer);
    EXPECT_EQ(run.exitCode, 1) << c.what;
    expectOneLineWhy(run, c.why);
  }

  ScratchFolder folder;
  // Four lines: one as the door writes it, one of 2000 characters, a short one without a date, and
  // a megabyte of zero bytes with no line end, which still counts as a line.
  folder.write("BRAVANO.LOG", "2027-01-02T08:00:00+00:00\t1\tAnn Lee\t100\t150\t3\tquit\n" +
                                  std::string(2000, 'x') + "\nnoted by hand\n" +
                                  std::string(1 << 20, '\0'));
  const auto since = sysop({"-C", folder.path(), "log", "--since", "2027-01-01"});
  // Lines passed over are no failure: the status is 0, the listing alone is on standard output and
  // the note on standard error.
  EXPECT_EQ(since.exitCode, 0);
  EXPECT_EQ(since.out, "2027-01-02T08:00:00+00:00\t1\tAnn Lee\t100\t150\t3\tquit\n");
  // The undated line counts here because --since has no day to compare. The whole listing further
  // down needs none, shows "noted by hand" and counts only the two long lines.
  EXPECT_EQ(since.err,
            "bravano-sysop: passed over 3 lines of BRAVANO.LOG that are no line of the door's: 2 "
            "lines longer than 512 bytes, 1 line without a date to begin with\n");
  const auto all = sysop({"-C", folder.path(), "log"});
  EXPECT_EQ(all.out, "2027-01-02T08:00:00+00:00\t1\tAnn Lee\t100\t150\t3\tquit\nnoted by hand\n");
  EXPECT_EQ(all.err,
            "bravano-sysop: passed over 2 lines of BRAVANO.LOG that are no line of the door's: 2 "
            "lines longer than 512 bytes\n");
}

// The tool reads the player file whole: one larger than any door's (a sparse gigabyte) is
// refused before it is read, and left as it was.
TEST(SysopTool, RefusesAPlayerFileLargerThanAnyDoorsWithoutReadingIt) {
  ScratchFolder folder;
  folder.write("BRAVANO.USR", "");
  constexpr std::uintmax_t kGigabyte = std::uintmax_t{1} << 30;
  fs::resize_file(folder.pathOf("BRAVANO.USR"), kGigabyte);
  // Verbs that read and verbs that write are both here, since each has to load the file first.
  const std::vector<std::vector<std::string>> verbs = {
      {"players", "list"}, {"players", "set", "Ann Lee", "5"}, {"players", "merge"}, {"bulletin"}};
  for (const std::vector<std::string>& verb : verbs) {
    std::vector<std::string> args{"-C", folder.path()};
    args.insert(args.end(), verb.begin(), verb.end());
    const auto run = sysop(args);
    EXPECT_EQ(run.exitCode, 1) << verb.front();
    // The limit is 4 << 20, or 4194304 records. At 44 bytes a record, a gigabyte would hold more
    // than 24 million.
    expectOneLineWhy(run, "BRAVANO.USR: more than " + std::to_string(4 << 20) + " records");
  }
  // The size is unchanged, so the set and the merge did not write a shortened file in its place.
  EXPECT_EQ(fs::file_size(folder.pathOf("BRAVANO.USR")), kGigabyte);
}

// ---- check --------------------------------------------------------------------------------

// A folder as --init lays it out, for a caller named in DOOR32.SYS.
struct CheckedFolder {
  // This must stay declared before the door's path: members are initialised in the order of
  // declaration, and the path is made from this one.
  ScratchFolder scratch;
  std::string door = scratch.pathOf("door");
  CheckedFolder() {
    // Only the path is handed over: --init makes the folder itself, inside the scratch folder.
    const auto init = runProgram({BRAVANO_BINARY, "--init", door});
    // An ASSERT cannot stand in a constructor, so a failed --init is noted as a failure and the
    // test carries on with what there is.
    EXPECT_EQ(init.exitCode, 0) << init.err;
  }
  void write(const std::string& name, const std::string& content) const {
    // Replaces a file that exists. The stream is a temporary and is closed at the end of the
    // statement, so the content is in place before a program is run on it.
    std::ofstream(door + "/" + name, std::ios::binary) << content;
  }
  // Takes a picture of the folder, from each path to its bytes. Comparing two of them shows a file
  // that was added, removed or changed, but not a new time or new permissions.
  std::map<std::string, std::string> contents() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(door)) {
      std::ifstream in(entry.path(), std::ios::binary);
      files[entry.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
  }
};

TEST(SysopCheck, SaysWhatTheDoorWouldDoAndWritesNothing) {
  CheckedFolder folder;
  folder.write("BRAVANO.CFG", config(folder.door + "/DOOR32.SYS"));
  // The name is in capitals on purpose: the report has to show it both ways, "John Smith" for the
  // status line and "JOHN SMITH" as the player file holds it.
  folder.write("DOOR32.SYS", door32("JOHN SMITH"));
  // The caller comes second, so the report must find record 2 and its $250 and not take the first.
  folder.write("BRAVANO.USR", playerRecord("ANN LEE", 5) + playerRecord("JOHN SMITH", 250));
  const auto before = folder.contents();
  const auto run = sysop({"-C", folder.door, "check", "1", "/STDIO", "/UTF8"});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "");
  // Each text is looked for on its own, whatever its place in the report. The one for the session
  // stops before the end of its line and leaves the rest open. The minutes are the smaller of two
  // limits: 60 in the configuration, 45 in the drop file.
  for (const char* line : {
           "Command line: 1 /STDIO /UTF8\n",
           "Mode: door, node 1\n",
           "Caller: \"John Smith\" on the status line; in the player file \"JOHN SMITH\"\n",
           "Player: record 2, $250\n",
           "Session: remote, on standard input and output, in UTF-8",
           "Minutes: 45 (line 7 says 60, the drop file 45 left); idle after 3 minutes (line 6)\n",
           "Colour: plain text; the door asks the caller whether to play in colour\n",
           "Reads: BRAVANO.CRD, BRAVANO.ASC, BRAVANO.ANS, BRAVANO.INS, BRAVANO.ADS\n",
           "Writes: BRAVANO.USR, BRAVANO.STS, ORLENBY.ERR, BRAVANO.LOG\n",
           "The door would start and play.\n",
       }) {
    EXPECT_TRUE(holds(run.out, line)) << line << "\n" << run.out;
  }
  EXPECT_FALSE(holds(run.out, "Problem"));
  // The report names four files the door writes; the check itself must neither create nor touch
  // one.
  EXPECT_EQ(folder.contents(), before);
}

// What confines the door: on a kernel with both Landlock and seccomp, both; with /NOSANDBOX,
// nothing. Neither is a problem.
TEST(SysopCheck, SaysWhatConfinesTheDoor) {
  // The kernel is asked directly, because the expected line quotes its Landlock version.
  const ConfinementSupport support = confinementSupport();
  // The expected text names both means of confinement, so a kernel that lacks either cannot give
  // it.
  if (support.landlockVersion == 0 || !support.seccomp) {
    GTEST_SKIP() << "this kernel cannot confine a process";
  }
  const std::string confined =
      "once the session is open, the door reaches only the files above, the rest of its "
      "folder's files but its league key, and the caller's device (Landlock " +
      std::to_string(support.landlockVersion) +
      "), and runs no program and opens no connection (seccomp)";
  const std::string unconfined = "none: /NOSANDBOX leaves the door unconfined";
  // Each answer is tried for a remote caller and for a local game, and the switch in small letters
  // and in capitals.
  const struct {
    std::vector<std::string> args;
    std::string confinement;
  } cases[] = {
      {{"1"}, confined},
      {{"LOCAL"}, confined},
      {{"1", "/nosandbox"}, unconfined},
      {{"LOCAL", "/NOSANDBOX"}, unconfined},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    CheckedFolder folder;
    folder.write("BRAVANO.CFG", config(folder.door + "/DOOR32.SYS"));
    folder.write("DOOR32.SYS", door32("John Smith", kCommTelnet));
    std::vector<std::string> args = {"-C", folder.door, "check"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto run = sysop(args);
    // The line breaks on both sides make this a comparison of the whole line, so further words
    // after the expected ones would fail it.
    EXPECT_TRUE(holds(run.out, "\nConfinement: " + c.confinement + "\n")) << run.out;
    EXPECT_FALSE(holds(run.out, "Problem")) << run.out;
  }
}

// Each case spoils one thing in a folder that would otherwise do. The check must end with status
// 1, give each problem expected, and leave the folder as it found it.
TEST(SysopCheck, EveryProblemWithTheFilesNameAndTheReason) {
  const struct {
    const char* what;
    std::map<std::string, std::string> files;  // written over the folder's ("": removed)
    std::vector<std::string> args;
    std::vector<std::string> problems;
  } cases[] = {
      {"no configuration",
       {{"BRAVANO.CFG", ""}},
       {"1"},
       {"Problem: BRAVANO.CFG: No such file or directory\n"}},
      {"a short configuration",
       {{"BRAVANO.CFG", "Sam" + kCrLf + "Sysop" + kCrLf}},
       {"1"},
       {"Problem: BRAVANO.CFG: only 2 of 8 lines (the door ends with error 62)\n"}},
      {"no drop file", {{"DOOR32.SYS", ""}}, {"1"}, {"DOOR32.SYS: No such file or directory\n"}},
      {"a name without a space",
       {{"PCBOARD.SYS", std::string(128, '\0')}},
       {"1", "/STDIO", "/D=PCBOARD.SYS"},
       {"Problem: PCBOARD.SYS: the caller's name \"\" holds no space to split it at (the door "
        "ends with error 5)\n"}},
      {"card art too short",
       {{"BRAVANO.CRD", "one line" + kCrLf}},
       {"1"},
       {"Problem: BRAVANO.CRD: only 1 of 55 lines (the door ends with error 62)\n"}},
      {"no instructions, no title",
       {{"BRAVANO.INS", ""}, {"BRAVANO.ANS", ""}},
       {"1"},
       {"Problem: BRAVANO.INS: No such file or directory\n",
        "Problem: BRAVANO.ANS: No such file or directory\n"}},
      {"a local game without card art",
       {{"BRAVANO.CRD", ""}},
       {"LOCAL"},
       {"Mode: a local game", "Problem: BRAVANO.CRD: No such file or directory\n"}},
      {"a port that is no serial line",
       {{"BRAVANO.CFG", "PORT /dev/null"}},
       {"1"},
       {"Problem: /dev/null (line 4, /dev/null): Inappropriate ioctl for device (no serial "
        "line)\n"}},
      {"a port that is not there",
       {{"BRAVANO.CFG", "PORT /dev/ttyNOWHERE"}},
       {"1"},
       {"Problem: /dev/ttyNOWHERE (line 4, /dev/ttyNOWHERE): No such file or directory\n"}},
      {"a port the door has no name for",
       {{"BRAVANO.CFG", "PORT COM9"}},
       {"1"},
       {"Problem: line 4 of BRAVANO.CFG: no serial port is called \"COM9\""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CheckedFolder folder;
    folder.write("BRAVANO.CFG", config(folder.door + "/DOOR32.SYS"));
    folder.write("DOOR32.SYS", door32("John Smith", kCommTelnet));
    for (const auto& [name, content] : c.files) {
      // An empty content stands for removal, so a case cannot write an empty file this way.
      if (content.empty()) {
        fs::remove(folder.door + "/" + name);
      } else if (content.rfind("PORT ", 0) == 0) {
        // A serial caller, on the port named.
        folder.write(name, config(folder.door + "/DOOR32.SYS", content.substr(5)));
        folder.write("DOOR32.SYS", door32("John Smith", 1));
      } else {
        folder.write(name, content);
      }
    }
    // Taken after the case's own changes, so that a difference later on can only come from the
    // check.
    const auto before = folder.contents();
    std::vector<std::string> args{"-C", folder.door, "check"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto run = sysop(args);
    EXPECT_EQ(run.exitCode, 1) << run.out;
    // A case may expect several problems from one run: with both the instructions and the title
    // gone, the check has to go on after the first and name the second.
    for (const std::string& problem : c.problems) {
      EXPECT_TRUE(holds(run.out, problem)) << problem << "\n" << run.out;
    }
    EXPECT_EQ(folder.contents(), before);
  }
}

// The files the door writes, as the user the BBS runs it as: a player file that user may
// not write is said so, by its name and the system's reason.
TEST(SysopCheck, AFileTheDoorsUserMayNotWrite) {
  // The check is run as another user who may read and enter the door's folder but not create files
  // in it. All files in it are opened to everybody except the player file, which is read-only, so
  // it is the one existing file that can be refused.
  CheckedFolder folder;
  folder.write("BRAVANO.CFG", config(folder.door + "/DOOR32.SYS"));
  folder.write("DOOR32.SYS", door32("John Smith"));
  // The other user has to pass through the scratch folder to reach the door's folder inside it.
  fs::permissions(folder.scratch.path(), fs::perms::all);
  fs::permissions(folder.door, fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
  for (const auto& entry : fs::directory_iterator(folder.door)) {
    fs::permissions(entry.path(), fs::perms::all);
  }
  ::chmod((folder.door + "/BRAVANO.USR").c_str(), 0444);
  int output[2];
  ASSERT_EQ(::pipe(output), 0);
  const pid_t child =
      startWithoutTerminal({BRAVANO_SYSOP_BINARY, "check", "1", "/STDIO"}, folder.door,
                           {.output = output[1], .asAnotherUser = true});
  ::close(output[1]);
  std::string out;
  char buffer[4096];
  // The loop ends when the pipe does, and that takes the closing of every writing end. The test's
  // own copy was closed above for this reason; the child's goes when it exits.
  for (ssize_t n; (n = ::read(output[0], buffer, sizeof buffer)) > 0;) out.append(buffer, n);
  ::close(output[0]);
  // Waiting comes after reading: a child with more to say than the pipe holds would otherwise
  // block on its output while the test waited for it to exit.
  EXPECT_EQ(waitForExit(child, std::chrono::seconds(30)), 1);
  EXPECT_TRUE(holds(out, "Problem: BRAVANO.USR: Permission denied\n")) << out;
  // ORLENBY.ERR is not there, and the folder is not the door's user's to create it in.
  EXPECT_TRUE(holds(out,
                    "Problem: ORLENBY.ERR: Permission denied (the file is not there, and "
                    "cannot be created in .)\n"))
      << out;
  // The check learns that the file could not be created without leaving one there.
  EXPECT_FALSE(fs::exists(folder.door + "/ORLENBY.ERR"));
}

// The serial line is opened and closed at once, its settings as a node left them.
TEST(SysopCheck, TheSerialLineIsLookedAtAndLeftAsItWas) {
  PtySession line;
  CheckedFolder folder;
  folder.write("BRAVANO.CFG", config(folder.door + "/DOOR32.SYS", line.terminalName()));
  folder.write("DOOR32.SYS", door32("John Smith", 1));
  const termios before = line.currentSettings();
  const auto run = sysop({"-C", folder.door, "check", "1"});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_TRUE(holds(run.out, "Session: remote, on the serial line " + line.terminalName() +
                                 " at 38400 bits a second, 8N1\n"))
      << run.out;
  const termios after = line.currentSettings();
  // Field by field: the structure's padding is no setting.
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_line, before.c_line);
  // The control characters are an array, so they are compared one by one.
  EXPECT_TRUE(std::equal(std::begin(before.c_cc), std::end(before.c_cc), std::begin(after.c_cc)));
  EXPECT_EQ(cfgetispeed(&after), cfgetispeed(&before));
  EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
  // Gives bytes already on their way a tenth of a second to arrive; without it an empty transcript
  // would prove little.
  line.readAvailable(std::chrono::milliseconds(100));
  EXPECT_EQ(line.transcript(), "") << "nothing is sent on the line";
}

// A record drop file that is not there would be created empty by the door: the check
// reads it as empty (no caller's name in it) and creates nothing.
TEST(SysopCheck, AMissingRecordDropFileIsNotCreated) {
  // A missing DOOR32.SYS is reported as a file that is not there. A missing PCBOARD.SYS gets the
  // complaint about an empty name instead, the same as the one made of zero bytes in the cases
  // above.
  CheckedFolder folder;
  folder.write("BRAVANO.CFG", config(folder.door + "/PCBOARD.SYS"));
  const auto run = sysop({"-C", folder.door, "check", "1", "/STDIO"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(holds(run.out, "holds no space to split it at (the door ends with error 5)"))
      << run.out;
  // The path in the configuration is the one the door would open, so this is where an empty file
  // would appear.
  EXPECT_FALSE(fs::exists(folder.door + "/PCBOARD.SYS"));
}

// ---- upgrade ------------------------------------------------------------------------------

// A folder of an earlier release: a file copied then (BRAVANO.SUM lists it), one the sysop
// edited, and no BRAVANO.ADS yet, which that release did not have.
TEST(SysopUpgrade, AFolderOfAnEarlierReleaseTakesThisOnesUneditedFiles) {
  CheckedFolder folder;
  const std::string d = folder.door;
  // The file is missing and the sums made below do not list it, which makes it new in this
  // release. Were it listed, the upgrade would take it as removed by the sysop and leave it out.
  fs::remove(d + "/BRAVANO.ADS");
  // Written before the sums are taken, so its sum matches its content: it differs from this
  // release's but counts as unedited, and is replaced.
  folder.write("BRAVANO.ASC", "an earlier release's title" + kCrLf);
  folder.write("BRAVANO.INS", "the sysop's own instructions" + kCrLf);
  // The first command notes the three files as they are now. The instructions need a sum of
  // something else, so a file holding "x" is summed and its name cut back to BRAVANO.INS. The
  // sysop's text does not match that sum and so counts as edited.
  const auto sums = runProgram({"/bin/sh", "-c",
                                "sha256sum BRAVANO.ANS BRAVANO.ASC BRAVANO.CRD > BRAVANO.SUM && "
                                "printf 'x' > BRAVANO.INS.copied && "
                                "sha256sum BRAVANO.INS.copied | sed 's/.copied$//' >> BRAVANO.SUM"},
                               d);
  ASSERT_EQ(sums.exitCode, 0) << sums.err;
  fs::remove(d + "/BRAVANO.INS.copied");

  const auto run = sysop({"-C", d, "upgrade"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The whole report is compared: one line for each share file in the order of their names, then
  // the note about the sums.
  EXPECT_EQ(run.out, "Share files from " BRAVANO_SHARE_DIR
                     "\n"
                     "Added " +
                         d +
                         "/BRAVANO.ADS (new in this release)\n"
                         "Kept " +
                         d +
                         "/BRAVANO.ANS: it is this release's already\n"
                         "Replaced " +
                         d +
                         "/BRAVANO.ASC (unedited: as it was copied)\n"
                         "Kept " +
                         d +
                         "/BRAVANO.CRD: it is this release's already\n"
                         "Kept " +
                         d +
                         "/BRAVANO.INS: edited since it was copied (to take this "
                         "release's, remove it and upgrade again)\n"
                         "Noted the copies in " +
                         d + "/BRAVANO.SUM\n");
  // The title must be the release's byte for byte, as the report only says that it was replaced.
  std::ifstream title(d + "/BRAVANO.ASC");
  std::ifstream share(BRAVANO_SHARE_DIR "/BRAVANO.ASC");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(title), {}),
            std::string(std::istreambuf_iterator<char>(share), {}));
  // sha256sum finds the one file edited since it was copied.
  const auto checked = runProgram({"sha256sum", "-c", "BRAVANO.SUM"}, d);
  // The status of 1 is the expected one, as sha256sum fails if a single file does not match.
  // BRAVANO.INS keeps the sum of what was copied and not of the sysop's text, so a later upgrade
  // will still see it as edited.
  EXPECT_EQ(checked.exitCode, 1);
  EXPECT_EQ(checked.out,
            "BRAVANO.ADS: OK\nBRAVANO.ANS: OK\nBRAVANO.ASC: OK\nBRAVANO.CRD: OK\n"
            "BRAVANO.INS: FAILED\n");
}

}  // namespace
}  // namespace bravano
