/*
 * Checks how key files are made and loaded, and what a signature is bound to. The file tests
 * create a key in a scratch folder, load it back and compare public keys; the signature test works
 * in memory from fixed seeds.
 */
#include "league/league_keys.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "league/league_error.h"
#include "support/scratch_folder.h"

namespace bravano {
namespace {

mode_t modeOf(const std::string& path) {
  // Zeroed first, so that a failed stat gives mode 0, which no test here expects, instead of
  // leftover memory. The mask 0777 drops the file-type bits.
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mode & 0777;
}

// Restores the umask when it goes.
struct Umask {
  // One call does both jobs: umask sets the new mask and returns the previous one.
  explicit Umask(mode_t mask) : old(::umask(mask)) {}
  ~Umask() { ::umask(old); }
  mode_t old;
};

TEST(LeagueKeys, AKeyFileIsTheOwnersAloneWhateverTheUmask) {
  ScratchFolder folder;
  // A umask of 0 strips nothing, so the 0600 below has to come from createKeyFile itself.
  const Umask open(0);
  const KeyPair created = createKeyFile(folder.pathOf("LEAGUE.KEY"));
  EXPECT_EQ(modeOf(folder.pathOf("LEAGUE.KEY")), 0600u);
  const KeyPair loaded = loadKeyFile(folder.pathOf("LEAGUE.KEY"));
  EXPECT_EQ(loaded.publicKey(), created.publicKey());
}

TEST(LeagueKeys, AKeyIsNeverMadeOverAFileAndNeverTakenFromOneOthersMayRead) {
  ScratchFolder folder;
  folder.write("LEAGUE.KEY", "anything");
  EXPECT_THROW(createKeyFile(folder.pathOf("LEAGUE.KEY")), LeagueError);
  EXPECT_EQ(folder.read("LEAGUE.KEY"), "anything");

  ScratchFolder other;
  const KeyPair created = createKeyFile(other.pathOf("LEAGUE.KEY"));
  ::chmod(other.pathOf("LEAGUE.KEY").c_str(), 0640);
  EXPECT_THROW(loadKeyFile(other.pathOf("LEAGUE.KEY")), LeagueError);
  ::chmod(other.pathOf("LEAGUE.KEY").c_str(), 0600);
  EXPECT_EQ(loadKeyFile(other.pathOf("LEAGUE.KEY")).publicKey(), created.publicKey());
  // Too short for a 32-byte seed. The mode is set to 0600 again so that only the content can cause
  // the refusal.
  other.write("LEAGUE.KEY", "ed25519-seed 00\n");
  ::chmod(other.pathOf("LEAGUE.KEY").c_str(), 0600);
  EXPECT_THROW(loadKeyFile(other.pathOf("LEAGUE.KEY")), LeagueError);
}

TEST(LeagueKeys, SignaturesHoldForTheirMessageAndKeyOnly) {
  const KeyPair a = KeyPair::fromSeed(std::string(32, 'a'));
  const KeyPair b = KeyPair::fromSeed(std::string(32, 'b'));
  const std::string signature = a.sign("message");
  EXPECT_TRUE(signatureHolds("message", signature, a.publicKey()));
  EXPECT_FALSE(signatureHolds("messagE", signature, a.publicKey()));
  EXPECT_FALSE(signatureHolds("message", signature, b.publicKey()));
  // A signature one byte short has to give false, not an exception.
  EXPECT_FALSE(signatureHolds("message", signature.substr(1), a.publicKey()));
  EXPECT_EQ(parsePublicKey(publicKeyText(a.publicKey())), a.publicKey());
  // One digit short of a 32-byte key in hexadecimal; the next line has the full 64 digits but in
  // capitals.
  EXPECT_EQ(parsePublicKey(std::string(63, 'a')), std::nullopt);
  EXPECT_EQ(parsePublicKey(std::string(64, 'A')), std::nullopt);
}

}  // namespace
}  // namespace bravano
