#include "league/bso_outbound.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "league/league_error.h"
#include "support/scratch_folder.h"

namespace bravano {
namespace {

TEST(BsoOutbound, NodesOfTheOutboundsZoneAndOfOthers) {
  const Outbound outbound{"/spool/outb", 99};
  EXPECT_EQ(attachListPath(outbound, {99, 1, 101}, Flavour::Normal), "/spool/outb/00010065.flo");
  EXPECT_EQ(attachListPath(outbound, {99, 4660, 65535}, Flavour::Hold), "/spool/outb/1234ffff.hlo");
  EXPECT_EQ(attachListPath(outbound, {21, 1, 100}, Flavour::Hold), "/spool/outb.015/00010064.hlo");
  EXPECT_EQ(nodeFolder(outbound, {4095, 0, 0}), "/spool/outb.fff");
}

// The mailer's and the tosser's lines stay as they are; the league's own earlier file of
// the kind is taken back, the new one added at the end.
TEST(BsoOutbound, AddingKeepsOtherLinesAndTakesBackWhatTheNewFileReplaces) {
  const std::string list =
      "^/var/spool/ftn/out/0001a2b3.pkt\r\n"
      "~/league/LEAGUE.OUT/OLDOLDOL.LGS\n"
      "#/var/spool/ftn/out/arcmail.mo0\n"
      "^/league/LEAGUE.OUT/OLDERXXX.LGS\n"
      "/files/plain.txt";  // a last line without its end
  const AttachListChange change = addToAttachList(
      list, "/league/LEAGUE.OUT/NEWNEWNE.LGS",
      [](std::string_view path) { return path.rfind("/league/LEAGUE.OUT/", 0) == 0; });
  EXPECT_EQ(change.text,
            "^/var/spool/ftn/out/0001a2b3.pkt\r\n"
            "#/var/spool/ftn/out/arcmail.mo0\n"
            "/files/plain.txt\n"
            "^/league/LEAGUE.OUT/NEWNEWNE.LGS\n");
  EXPECT_EQ(change.withdrawn, (std::vector<std::string>{"/league/LEAGUE.OUT/OLDOLDOL.LGS",
                                                        "/league/LEAGUE.OUT/OLDERXXX.LGS"}));
  EXPECT_EQ(addToAttachList("", "/a/B.LGS", [](std::string_view) { return true; }).text,
            "^/a/B.LGS\n");
}

class QueueFileAttach : public testing::Test {
 protected:
  QueueFileAttach() {
    folder_.write("SNAP.LGS", "snapshot");
    std::filesystem::create_directory(folder_.pathOf("out"));
  }
  Outbound outbound() const { return {folder_.pathOf("out"), 99}; }
  std::string list() const { return folder_.read("out/00010064.flo"); }
  std::string busyFlag() const { return folder_.pathOf("out/00010064.bsy"); }
  void queue(std::chrono::milliseconds patience) {
    queueFileAttach(
        outbound(), {99, 1, 100}, Flavour::Normal, folder_.pathOf("SNAP.LGS"),
        [](std::string_view) { return false; }, patience);
  }
  ScratchFolder folder_;
};

TEST_F(QueueFileAttach, WritesTheListAndLeavesNoBusyFlag) {
  queue(std::chrono::milliseconds(0));
  EXPECT_EQ(list(), "^" + folder_.pathOf("SNAP.LGS") + "\n");
  EXPECT_FALSE(folder_.exists("out/00010064.bsy"));
}

// While the mailer holds the node's busy flag the list is not touched; the queueing goes
// on once the flag is gone.
TEST_F(QueueFileAttach, WaitsForTheMailersBusyFlag) {
  folder_.write("out/00010064.bsy", "4321\n");
  std::thread mailer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(list(), "") << "written while the node was busy";
    std::remove(busyFlag().c_str());
  });
  queue(std::chrono::milliseconds(5000));
  mailer.join();
  EXPECT_EQ(list(), "^" + folder_.pathOf("SNAP.LGS") + "\n");
}

TEST_F(QueueFileAttach, GivesUpOnANodeThatStaysBusyAndLeavesItsFlag) {
  folder_.write("out/00010064.bsy", "4321\n");
  EXPECT_THROW(queue(std::chrono::milliseconds(200)), LeagueError);
  EXPECT_EQ(folder_.read("out/00010064.bsy"), "4321\n");
  EXPECT_FALSE(folder_.exists("out/00010064.flo"));
}

// A path is one line of the list: one that would make two is not queued, and the list
// stays as it was.
TEST_F(QueueFileAttach, RefusesAPathThatWouldBeMoreThanOneLine) {
  folder_.write("out/00010064.flo", "^/var/spool/ftn/out/echomail.pkt\n");
  for (const char* path : {"/door\n^/etc/shadow\n/LEAGUE.OUT/A.LGS", "/door\r/LEAGUE.OUT/A.LGS"}) {
    EXPECT_THROW(queueFileAttach(
                     outbound(), {99, 1, 100}, Flavour::Normal, path,
                     [](std::string_view) { return false; }, std::chrono::milliseconds(0)),
                 LeagueError)
        << path;
  }
  EXPECT_EQ(list(), "^/var/spool/ftn/out/echomail.pkt\n");
}

}  // namespace
}  // namespace bravano
