// The league's commands as the sysop runs them, on folders of a hub and two boards, each
// with an outbound and an inbound of its own; a stand-in mailer carries the queued files
// from one machine to the other as binkd does (a taken name gets a number), so that every
// turn of the exchange can be looked at. The real mailer's exchange is
// league_exchange_e2e_test.cpp. The addresses are in zone 99, which no network uses.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "support/game_table.h"
#include "support/league_files.h"
#include "support/league_tool.h"
#include "support/scratch_folder.h"

namespace bravano {
namespace {

using namespace test_support;
namespace fs = std::filesystem;

constexpr const char* kHubAddress = "99:1/100";
constexpr const char* kOneAddress = "99:1/101";
constexpr const char* kTwoAddress = "99:1/102";
// The attach lists of the hub (at each board) and of the boards (at the hub).
constexpr const char* kHubsList = "00010064.flo";
constexpr const char* kOnesList = "00010065.hlo";
constexpr const char* kTwosList = "00010066.hlo";

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What binkd does with an attach list once the node has the files: each file lands in the
// node's inbound (NAME.N when NAME is taken), is deleted where it was, and the list goes.
int carry(const std::string& list, const std::string& inbound) {
  if (!fs::exists(list)) return 0;
  std::istringstream lines(readFile(list));
  int carried = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] != '^') continue;
    const std::string path = line.substr(1);
    std::string name = fs::path(path).filename().string();
    for (int n = 1; fs::exists(inbound + "/" + name); ++n) {
      name = fs::path(path).filename().string() + "." + std::to_string(n);
    }
    fs::copy_file(path, inbound + "/" + name);
    fs::remove(path);
    ++carried;
  }
  fs::remove(list);
  return carried;
}

class LeagueCommands : public testing::Test {
 protected:
  LeagueCommands() {
    for (const char* name :
         {"hub", "hub-out", "hub-in", "one", "one-out", "one-in", "two", "two-out", "two-in"}) {
      fs::create_directory(root_.pathOf(name));
    }
  }
  std::string at(const std::string& name) const { return root_.pathOf(name); }

  ProgramOutput run(const std::vector<std::string>& args) { return runLeague(args); }
  // A command that must work; its standard output.
  std::string ok(const std::vector<std::string>& args) {
    const ProgramOutput output = run(args);
    EXPECT_EQ(output.exitCode, 0) << args[0] << ": " << output.err;
    return output.out;
  }

  void createHub(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"create",      "-C",        at("hub"),   "--address",
                                     kHubAddress,   "--name",    kTestLeague, "--outbound",
                                     at("hub-out"), "--inbound", at("hub-in")};
    args.insert(args.end(), extra.begin(), extra.end());
    hubKey_ = trimmed(ok(args));
  }
  std::string join(const std::string& board, const char* address) {
    return trimmed(ok({"join", "-C", at(board), "--address", address, "--hub", kHubAddress,
                       "--hub-key", hubKey_, "--name", kTestLeague, "--outbound",
                       at(board + "-out"), "--inbound", at(board + "-in")}));
  }
  void admit(const char* address, const char* name, const std::string& key) {
    ok({"admit", "-C", at("hub"), "--address", address, "--board", name, "--key", key});
  }
  // The hub and both boards, each board with players of its own.
  void aLeagueOfTwoBoards() {
    createHub();
    oneKey_ = join("one", kOneAddress);
    twoKey_ = join("two", kTwoAddress);
    admit(kOneAddress, "Board One", oneKey_);
    admit(kTwoAddress, "Board Two", twoKey_);
    root_.write("one/BRAVANO.USR",
                playerRecordBytes("ANN LEE", 300) + playerRecordBytes("BOB RAY", 120));
    root_.write("two/BRAVANO.USR", playerRecordBytes("CY DEE", 250));
  }
  // Both boards send, the hub takes them; the standings go back to the boards' inboxes.
  void aNightlyExchange() {
    ok({"send", "-C", at("one")});
    ok({"send", "-C", at("two")});
    EXPECT_EQ(carry(at("one-out/") + kHubsList, at("hub-in")), 1);
    EXPECT_EQ(carry(at("two-out/") + kHubsList, at("hub-in")), 1);
    ok({"hub", "-C", at("hub")});
    EXPECT_EQ(carry(at("hub-out/") + kOnesList, at("one-in")), 1);
    EXPECT_EQ(carry(at("hub-out/") + kTwosList, at("two-in")), 1);
    ok({"receive", "-C", at("one")});
    ok({"receive", "-C", at("two")});
  }
  std::string tsv(const std::string& board) { return ok({"show", "-C", at(board), "--tsv"}); }
  std::string log(const std::string& folder) { return root_.read(folder + "/BRAVANO.LOG"); }

  ScratchFolder root_;
  std::string hubKey_;
  std::string oneKey_;
  std::string twoKey_;
};

TEST_F(LeagueCommands, ANightlyExchangeGivesEveryBoardTheLeaguesTable) {
  aLeagueOfTwoBoards();
  const std::regex publicKey("[0-9a-f]{64}");
  EXPECT_TRUE(std::regex_match(hubKey_, publicKey)) << hubKey_;
  EXPECT_TRUE(std::regex_match(oneKey_, publicKey)) << oneKey_;
  aNightlyExchange();
  const std::string table = tsv("two");
  EXPECT_NE(table.find("board\t1\t99:1/101\tBoard One\t420\t2\n"
                       "board\t2\t99:1/102\tBoard Two\t250\t1\n"
                       "player\t1\t99:1/101\tANN LEE\t300\n"
                       "player\t2\t99:1/102\tCY DEE\t250\n"
                       "player\t3\t99:1/101\tBOB RAY\t120\n"),
            std::string::npos)
      << table;
  EXPECT_EQ(tsv("one"), table);
  // Every attach list is gone once the mailer carried it, and so are the spooled files.
  EXPECT_TRUE(fs::is_empty(at("hub-out")));
  EXPECT_TRUE(fs::is_empty(at("hub/LEAGUE.OUT")));
  EXPECT_TRUE(fs::is_empty(at("one-in")));
  EXPECT_NE(log("hub").find("\tleague: took "), std::string::npos) << log("hub");
  EXPECT_NE(log("two").find("\tleague: installed the standings generation "), std::string::npos);

  // A second night without a change: nothing new is sent.
  ok({"send", "-C", at("one")});
  carry(at("one-out/") + kHubsList, at("hub-in"));
  EXPECT_NE(ok({"hub", "-C", at("hub")}).find("the standings are unchanged"), std::string::npos);
  EXPECT_FALSE(fs::exists(at("hub-out/") + kOnesList));
}

// The standings go to every member as held mail; the members' copies are one file on the
// disk under a name for each, which the mailer deletes as it sends each.
TEST_F(LeagueCommands, EveryMemberIsSentTheStandingsAsHeldMail) {
  aLeagueOfTwoBoards();
  ok({"send", "-C", at("one")});
  carry(at("one-out/") + kHubsList, at("hub-in"));
  ok({"hub", "-C", at("hub")});
  const std::string forOne = trimmed(readFile(at("hub-out/") + kOnesList));
  const std::string forTwo = trimmed(readFile(at("hub-out/") + kTwosList));
  ASSERT_EQ(forOne.substr(0, 1), "^");
  ASSERT_EQ(forTwo.substr(0, 1), "^");
  EXPECT_NE(forOne, forTwo);
  struct stat one {};
  struct stat two {};
  ASSERT_EQ(::stat(forOne.substr(1).c_str(), &one), 0);
  ASSERT_EQ(::stat(forTwo.substr(1).c_str(), &two), 0);
  EXPECT_EQ(one.st_ino, two.st_ino);
  EXPECT_EQ(readFile(forOne.substr(1)), readFile(at("hub/LEAGUE.STD")));
}

// The secret keys are files of their owner alone; no command prints or logs them.
TEST_F(LeagueCommands, KeysStayInTheirFiles) {
  aLeagueOfTwoBoards();
  aNightlyExchange();
  for (const char* folder : {"hub", "one", "two"}) {
    const std::string keyFile = at(std::string(folder) + "/LEAGUE.KEY");
    struct stat info {};
    ASSERT_EQ(::stat(keyFile.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << folder;
    const std::string seed = readFile(keyFile).substr(std::string("ed25519-seed ").size(), 64);
    for (const auto& entry : fs::recursive_directory_iterator(root_.path())) {
      if (entry.is_regular_file() && entry.path() != keyFile) {
        EXPECT_EQ(readFile(entry.path()).find(seed), std::string::npos) << entry.path();
      }
    }
  }
}

// A forged snapshot is set aside and said; a replayed one and one the mailer numbered are
// taken as what they are; none changes the table.
TEST_F(LeagueCommands, AForgedOrReplayedSnapshotChangesNothing) {
  aLeagueOfTwoBoards();
  ok({"send", "-C", at("one")});
  const std::string firstSnapshot = readFile(at("one-out/") + kHubsList).substr(1);
  const std::string replayed = readFile(trimmed(firstSnapshot));
  aNightlyExchange();  // board one sends again: its second snapshot is the newer
  const std::string tableBefore = readFile(at("hub/LEAGUE.STD"));

  // A stranger's key signs a snapshot that says it is board one's; the old copy comes under
  // the name the mailer gives a file whose name is taken.
  const Snapshot forged = testSnapshot(kBoardOne, 99999999999, {{"ANN LEE", 1e9f}});
  root_.write("hub-in/FORGED01.LGS", signedSnapshot(forged, strangersKey()));
  root_.write("hub-in/OLDCOPY1.LGS.1", replayed);
  const ProgramOutput hub = run({"hub", "-C", at("hub")});
  EXPECT_EQ(hub.exitCode, 1);
  EXPECT_NE(hub.err.find("rejected FORGED01.LGS (set aside as FORGED01.LGS.bad): a bad signature "
                         "for board 99:1/101"),
            std::string::npos)
      << hub.err;
  EXPECT_NE(hub.out.find("older than the one kept: OLDCOPY1.LGS.1 from 99:1/101"),
            std::string::npos)
      << hub.out;
  EXPECT_NE(hub.out.find("the standings are unchanged"), std::string::npos);
  EXPECT_TRUE(root_.exists("hub-in/FORGED01.LGS.bad"));
  EXPECT_FALSE(root_.exists("hub-in/OLDCOPY1.LGS.1"));
  EXPECT_EQ(readFile(at("hub/LEAGUE.STD")), tableBefore);
  EXPECT_FALSE(fs::exists(at("hub-out/") + kOnesList));
  EXPECT_NE(log("hub").find("\tleague: rejected FORGED01.LGS"), std::string::npos);

  // Run again: the set-aside file is not read again.
  EXPECT_EQ(run({"hub", "-C", at("hub")}).exitCode, 0);
}

// What is no plain file in the inbound is set aside unread and stops no exchange: a pipe
// with no writer, a socket and the node of a device with no driver (which cannot even be
// opened), a folder, and a link to a sound snapshot outside the inbound, which stays as it
// was.
TEST_F(LeagueCommands, WhatIsNoPlainFileInTheInboundIsSetAsideUnread) {
  aLeagueOfTwoBoards();
  ok({"send", "-C", at("one")});
  const std::string spooled = trimmed(readFile(at("one-out/") + kHubsList)).substr(1);
  const std::string snapshot = readFile(spooled);
  carry(at("one-out/") + kHubsList, at("hub-in"));
  root_.write("outside.LGS", snapshot);
  std::vector<std::string> oddOnes = {"FIFO0001.LGS", "SOCKET01.LGS", "FOLDER01.LGS",
                                      "LINK0001.LGS"};
  ASSERT_EQ(::mkfifo(at("hub-in/FIFO0001.LGS").c_str(), 0644), 0);
  const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un socketAddress{};
  socketAddress.sun_family = AF_UNIX;
  const std::string socketPath = at("hub-in/SOCKET01.LGS");
  ASSERT_LT(socketPath.size(), sizeof socketAddress.sun_path);
  socketPath.copy(socketAddress.sun_path, socketPath.size());
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&socketAddress), sizeof socketAddress), 0);
  ::close(listener);
  fs::create_directory(at("hub-in/FOLDER01.LGS"));
  fs::create_symlink(at("outside.LGS"), at("hub-in/LINK0001.LGS"));
  // Major 0 has no character device behind it; only root may make a node.
  if (::mknod(at("hub-in/DEVICE01.LGS").c_str(), S_IFCHR | 0644, makedev(0, 0)) == 0) {
    oddOnes.push_back("DEVICE01.LGS");
  }

  const ProgramOutput hub = run({"hub", "-C", at("hub")});
  EXPECT_EQ(hub.exitCode, 1) << hub.err;
  for (const std::string& name : oddOnes) {
    EXPECT_NE(
        hub.err.find("rejected " + name + " (set aside as " + name + ".bad): not a plain file\n"),
        std::string::npos)
        << hub.err;
    EXPECT_TRUE(root_.exists("hub-in/" + name + ".bad")) << name;
  }
  EXPECT_NE(hub.out.find("took "), std::string::npos) << hub.out;
  EXPECT_NE(hub.out.find("standings generation "), std::string::npos) << hub.out;
  EXPECT_TRUE(fs::exists(at("hub-out/") + kOnesList));
  EXPECT_EQ(root_.read("outside.LGS"), snapshot);
  EXPECT_TRUE(fs::is_symlink(at("hub-in/LINK0001.LGS.bad")));
}

TEST_F(LeagueCommands, ABoardInstallsOnlyNewerStandingsOfItsOwnHub) {
  aLeagueOfTwoBoards();
  aNightlyExchange();
  const std::string held = readFile(at("one/LEAGUE.STD"));
  Standings foreign{kTestLeague, kTestHub, 99999999999, kTestDay, {}, {}};
  root_.write("one-in/FOREIGN1.LGT", signedStandings(foreign, strangersKey()));
  root_.write("one-in/OLDER001.LGT", held);  // the same generation again
  const ProgramOutput receive = run({"receive", "-C", at("one")});
  EXPECT_EQ(receive.exitCode, 1);
  EXPECT_NE(receive.err.find("rejected FOREIGN1.LGT (set aside as FOREIGN1.LGT.bad): not signed "
                             "by the hub's key"),
            std::string::npos)
      << receive.err;
  EXPECT_NE(receive.out.find("OLDER001.LGT: generation"), std::string::npos) << receive.out;
  EXPECT_EQ(readFile(at("one/LEAGUE.STD")), held);
  EXPECT_FALSE(root_.exists("one-in/OLDER001.LGT"));
}

// Two tables of one generation (a hub restored from a backup made both): every board ends
// with the same one, whichever came first, and whether they came in one night or two.
TEST_F(LeagueCommands, OfTwoTablesOfOneGenerationEveryBoardKeepsTheSameInAnyOrder) {
  aLeagueOfTwoBoards();
  aNightlyExchange();
  const KeyPair key = loadKeyFile(at("hub/LEAGUE.KEY"));
  std::vector<std::string> tables;
  for (const char* name : {"ANN LEE", "BOB RAY"}) {
    const Standings table{
        kTestLeague,           kTestHub, 99999999999, kTestDay, {{kBoardOne, "Board One", 5, 1}},
        {{kBoardOne, name, 5}}};
    tables.push_back(signFile(standingsBody(table), key));
  }
  std::sort(tables.begin(), tables.end());
  const std::string& kept = tables.back();
  root_.write("one-in/FIRST001.LGT", tables.front());
  ok({"receive", "-C", at("one")});
  root_.write("one-in/SECOND01.LGT", kept);
  EXPECT_NE(ok({"receive", "-C", at("one")}).find("installed the standings generation 99999999999"),
            std::string::npos);
  root_.write("one-in/FIRST002.LGT", tables.front());
  EXPECT_NE(ok({"receive", "-C", at("one")}).find("is no newer"), std::string::npos);
  EXPECT_EQ(readFile(at("one/LEAGUE.STD")), kept);
  root_.write("two-in/SECOND01.LGT", kept);
  root_.write("two-in/FIRST001.LGT", tables.front());
  ok({"receive", "-C", at("two")});
  EXPECT_EQ(readFile(at("two/LEAGUE.STD")), kept);
}

// A name from another board reaches the sysop's terminal as the glyphs the PC shows for
// it, in UTF-8: its control bytes as "?", and no byte that a UTF-8 terminal takes for a
// control (0xC2 0x9B is its CSI).
TEST_F(LeagueCommands, ANameFromAnotherBoardActsOnNoTerminalOfTheSysop) {
  aLeagueOfTwoBoards();
  aNightlyExchange();
  const Standings table{kTestLeague,
                        kTestHub,
                        99999999999,
                        kTestDay,
                        {{kBoardOne, "Board One", 5, 1}},
                        {{kBoardOne,
                          "\x1b[2J\xC2\x9B"
                          "2J\x82",
                          5}}};
  root_.write("one-in/HOSTILE1.LGT",
              signFile(standingsBody(table), loadKeyFile(at("hub/LEAGUE.KEY"))));
  ok({"receive", "-C", at("one")});
  const std::string shown =
      "?[2J\u252C\u00A2"
      "2J\u00E9";
  const std::string tsvLines = tsv("one");
  EXPECT_NE(tsvLines.find("player\t1\t99:1/101\t" + shown + "\t5\n"), std::string::npos)
      << tsvLines;
  const std::string plain = ok({"show", "-C", at("one")});
  EXPECT_NE(plain.find("1    " + shown), std::string::npos) << plain;
  for (const std::string& output : {tsvLines, plain}) {
    EXPECT_EQ(output.find("\xC2\x9B"), std::string::npos);
    EXPECT_EQ(output.find('\x1b'), std::string::npos);
  }
}

// A hub that is also a board counts its own players and has its table at once; it sends
// itself nothing.
TEST_F(LeagueCommands, AHubThatIsABoardTakesItsOwnPlayersDirectly) {
  createHub({"--board", "The Hub's Own"});
  root_.write("hub/BRAVANO.USR", playerRecordBytes("HUGO HUB", 500));
  oneKey_ = join("one", kOneAddress);
  admit(kOneAddress, "Board One", oneKey_);
  root_.write("one/BRAVANO.USR", playerRecordBytes("ANN LEE", 300));
  ok({"send", "-C", at("one")});
  carry(at("one-out/") + kHubsList, at("hub-in"));
  ok({"hub", "-C", at("hub")});
  EXPECT_NE(tsv("hub").find("player\t1\t99:1/100\tHUGO HUB\t500\nplayer\t2\t99:1/101\tANN LEE"),
            std::string::npos)
      << tsv("hub");
  EXPECT_TRUE(fs::exists(at("hub-out/") + kOnesList));
  EXPECT_FALSE(fs::exists(at("hub-out/00010064.hlo")));
  EXPECT_NE(ok({"hub", "-C", at("hub")}).find("unchanged"), std::string::npos);
  // The hub's players change: new standings.
  root_.write("hub/BRAVANO.USR", playerRecordBytes("HUGO HUB", 900));
  EXPECT_NE(ok({"hub", "-C", at("hub")}).find("standings generation"), std::string::npos);
}

// A snapshot that has not gone yet is replaced by the next one, in the list and on disk.
TEST_F(LeagueCommands, AnUnsentSnapshotIsReplacedByTheNext) {
  aLeagueOfTwoBoards();
  root_.write("one-out/00010064.flo", "^/var/spool/ftn/out/echomail.pkt\n");
  ok({"send", "-C", at("one")});
  ok({"send", "-C", at("one")});
  const std::string list = readFile(at("one-out/") + kHubsList);
  EXPECT_EQ(list.rfind("^/var/spool/ftn/out/echomail.pkt\n^" + at("one/LEAGUE.OUT/"), 0), 0u)
      << list;
  EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 2);
  EXPECT_EQ(std::distance(fs::directory_iterator(at("one/LEAGUE.OUT")), fs::directory_iterator()),
            1);
}

// A play log the command cannot write (here a folder stands in its place) stops no
// exchange; the sysop is told once.
TEST_F(LeagueCommands, APlayLogThatCannotBeWrittenStopsNothing) {
  aLeagueOfTwoBoards();
  fs::remove(at("one/BRAVANO.LOG"));
  fs::create_directory(at("one/BRAVANO.LOG"));
  const ProgramOutput send = run({"send", "-C", at("one")});
  EXPECT_EQ(send.exitCode, 0);
  EXPECT_NE(send.out.find("queued "), std::string::npos);
  EXPECT_NE(send.err.find("cannot write the play log"), std::string::npos) << send.err;
  EXPECT_TRUE(fs::exists(at("one-out/") + kHubsList));
}

TEST_F(LeagueCommands, UsageAndRefusals) {
  EXPECT_EQ(run({}).exitCode, 2);
  EXPECT_EQ(run({"dance"}).exitCode, 2);
  EXPECT_EQ(run({"send"}).exitCode, 2);
  EXPECT_EQ(run({"send", "-C"}).exitCode, 2);
  EXPECT_EQ(run({"show", "-C", at("one"), "--colour"}).exitCode, 2);
  const ProgramOutput badAddress =
      run({"create", "-C", at("hub"), "--address", "99:1", "--name", "X", "--outbound",
           at("hub-out"), "--inbound", at("hub-in")});
  EXPECT_EQ(badAddress.exitCode, 2);
  EXPECT_NE(badAddress.err.find("not an address"), std::string::npos) << badAddress.err;
  EXPECT_FALSE(root_.exists("hub/LEAGUE.KEY"));

  const ProgramOutput outside = run({"send", "-C", at("one")});
  EXPECT_EQ(outside.exitCode, 1);
  EXPECT_NE(outside.err.find("is in no league"), std::string::npos) << outside.err;
  createHub();
  const ProgramOutput twice =
      run({"create", "-C", at("hub"), "--address", kHubAddress, "--name", kTestLeague, "--outbound",
           at("hub-out"), "--inbound", at("hub-in")});
  EXPECT_EQ(twice.exitCode, 1);
  EXPECT_EQ(run({"send", "-C", at("hub")}).exitCode, 1);
  EXPECT_EQ(
      run({"admit", "-C", at("hub"), "--address", kHubAddress, "--board", "Self", "--key", hubKey_})
          .exitCode,
      1);
}

}  // namespace
}  // namespace bravano
