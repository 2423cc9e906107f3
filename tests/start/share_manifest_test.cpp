// The sums of a door folder's copies and of the released share files, in sha256sum's form.
#include "start/share_manifest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scratch_folder.h"

namespace bravano {
namespace {

const std::string kSumA(64, 'a');
const std::string kSumB = std::string(63, 'b') + "0";

TEST(ShareManifest, SumLinesAreSha256sumsAndOthersArePassedOver) {
  const ReleasedSums sums =
      parseSumLines(kSumA + "  BRAVANO.CRD\n" + kSumB + " *bravano.crd\r\n" + kSumA +
                    "  BRAVANO.INS\n"
                    "# a comment\n" +
                    std::string(63, 'a') + "  SHORT.SUM\n" + std::string(64, 'A') +
                    "  CAPITALS.SUM\n" + kSumA + "\tTAB.SUM\n\n");
  EXPECT_EQ(sums, (ReleasedSums{{"BRAVANO.CRD", {kSumA, kSumB}}, {"BRAVANO.INS", {kSumA}}}));
}

// A name is a share file's as a folder holds it: one with a path, which could lead an upgrade
// or the sysop's sha256sum -c out of the folder, or with a control byte, is no such name.
TEST(ShareManifest, ANameThatIsNoPlainFileNameIsPassedOver) {
  std::string text = kSumA + "  BRAVANO.CRD\n" + kSumA + "  MY NOTES.TXT\n";
  for (const std::string& name : std::vector<std::string>{
           "../../etc/passwd", "/etc/passwd", "node1/BRAVANO.CRD", ".", "..", "",
           std::string("A\x01") + "B", std::string("A\0B", 3), "back\\slash", "..\\BRAVANO.CRD"}) {
    text += kSumB + "  " + name + "\n" + kSumB + " *" + name + "\n";
  }
  EXPECT_EQ(parseSumLines(text),
            (ReleasedSums{{"BRAVANO.CRD", {kSumA}}, {"MY NOTES.TXT", {kSumA}}}));
}

TEST(ShareManifest, WrittenAndReadBack) {
  ScratchFolder folder;
  EXPECT_TRUE(readShareManifest(folder.path()).empty());
  writeShareManifest(folder.path(), {{"BRAVANO.INS", kSumB}, {"BRAVANO.ADS", kSumA}});
  EXPECT_EQ(folder.read("BRAVANO.SUM"), kSumA + "  BRAVANO.ADS\n" + kSumB + "  BRAVANO.INS\n");
  EXPECT_EQ(readShareManifest(folder.path()),
            (ReleasedSums{{"BRAVANO.ADS", {kSumA}}, {"BRAVANO.INS", {kSumB}}}));
  // Found, and written again, in another letter case.
  std::filesystem::rename(folder.pathOf("BRAVANO.SUM"), folder.pathOf("bravano.sum"));
  writeShareManifest(folder.path(), {{"BRAVANO.CRD", kSumA}});
  EXPECT_EQ(folder.names(), std::vector<std::string>{"bravano.sum"});
  EXPECT_EQ(readShareManifest(folder.path()), (ReleasedSums{{"BRAVANO.CRD", {kSumA}}}));
}

}  // namespace
}  // namespace bravano
