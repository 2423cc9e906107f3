/*
 * Makes, stores and reads back Ed25519 key pairs with libsodium, checks signatures, and derives
 * short file names from a digest. Whether a pair is new or loaded, it is built by fromSeed(), so
 * the seed is all that a key file has to hold. createKeyFile() writes what fileText() gives, and
 * loadKeyFile() checks the file's owner and mode before parseKeyFileText() reads it. The functions
 * that may be the first to need libsodium call startSodium() themselves, so callers need no set-up
 * call.
 */
#include "league/league_keys.h"

#include <sodium.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "league/league_error.h"
#include "league/league_text.h"
#include "platform/folder_files.h"

namespace bravano {
namespace {

constexpr const char* kSeedKeyword = "ed25519-seed";
// A key file is one short line; anything much longer is not one.
constexpr size_t kLongestKeyFile = 256;
// Every permission bit of group and others: 0640 & 077 leaves 040 and is refused, 0600 leaves 0
// and passes.
constexpr mode_t kOthersBits = 077;
constexpr size_t kNameDigestBytes = 5;
constexpr int kBitsPerNameCharacter = 5;
constexpr size_t kNameLength = 8;
constexpr const char* kNameAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

// The header writes these sizes as plain numbers because it does not include sodium.h; the build
// stops here if the library's sizes differ.
static_assert(kPublicKeyBytes == crypto_sign_PUBLICKEYBYTES);
static_assert(kSignatureBytes == crypto_sign_BYTES);
static_assert(crypto_sign_SECRETKEYBYTES == 64 && crypto_sign_SEEDBYTES == 32);

// Wipes a secret through a reference of its own: a wipe through the optional that holds the
// secret looks to the static analyzer as if the optional's access had moved the bytes.
void wipe(std::string& secret) {
  sodium_memzero(secret.data(), secret.size());
}

// The static runs sodium_init() once, on the first call. A failure is remembered too, so each
// later call throws again.
void startSodium() {
  static const bool started = sodium_init() >= 0;
  if (!started) throw std::runtime_error("libsodium cannot start");
}

}  // namespace

KeyPair::KeyPair() = default;

KeyPair::~KeyPair() {
  // A plain memset on memory about to go may be optimized away; sodium_memzero is not.
  sodium_memzero(secret_.data(), secret_.size());
  sodium_memzero(seed_.data(), seed_.size());
}

// Moving an array copies its bytes, so the source is wiped by hand to leave one copy of the
// secret. The source keeps its public key but can no longer sign.
KeyPair::KeyPair(KeyPair&& other) noexcept
    : public_(other.public_), secret_(other.secret_), seed_(other.seed_) {
  sodium_memzero(other.secret_.data(), other.secret_.size());
  sodium_memzero(other.seed_.data(), other.seed_.size());
}

KeyPair KeyPair::generate() {
  startSodium();
  std::string seed(crypto_sign_SEEDBYTES, '\0');
  randombytes_buf(seed.data(), seed.size());
  KeyPair pair = fromSeed(seed);
  sodium_memzero(seed.data(), seed.size());
  return pair;
}

KeyPair KeyPair::fromSeed(std::string_view seed) {
  startSodium();
  KeyPair pair;
  // The size is checked before the copy, which would otherwise run past the 32-byte array or leave
  // part of it zero.
  if (seed.size() != pair.seed_.size()) throw LeagueError("a key's seed has the wrong size");
  std::copy(seed.begin(), seed.end(), pair.seed_.begin());
  crypto_sign_seed_keypair(pair.public_.bytes.data(), pair.secret_.data(), pair.seed_.data());
  return pair;
}

// Ed25519 signing uses no random input, so the same key and message give the same bytes each time.
// The length output is not asked for, as it is fixed.
std::string KeyPair::sign(std::string_view message) const {
  std::string signature(kSignatureBytes, '\0');
  crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                       reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                       secret_.data());
  return signature;
}

std::string KeyPair::fileText() const {
  const std::string seed(seed_.begin(), seed_.end());
  return std::string(kSeedKeyword) + " " + hexText(seed) + "\n";
}

std::string publicKeyText(const PublicKey& key) {
  return hexText(
      std::string_view(reinterpret_cast<const char*>(key.bytes.data()), key.bytes.size()));
}

std::optional<PublicKey> parsePublicKey(std::string_view text) {
  const auto bytes = parseHex(text, kPublicKeyBytes);
  if (!bytes) return std::nullopt;
  PublicKey key;
  std::copy(bytes->begin(), bytes->end(), key.bytes.begin());
  return key;
}

bool signatureHolds(std::string_view message, std::string_view signature, const PublicKey& key) {
  startSodium();
  // libsodium takes no signature length and reads 64 bytes, so a shorter text must be turned away
  // first.
  if (signature.size() != kSignatureBytes) return false;
  return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                     reinterpret_cast<const unsigned char*>(message.data()),
                                     message.size(), key.bytes.data()) == 0;
}

KeyPair createKeyFile(const std::string& path) {
  KeyPair pair = KeyPair::generate();
  std::string text = pair.fileText();
  // The result is kept rather than tested at once, so that the text with the seed is wiped before
  // the throw.
  const bool created = createExclusively(path, text, kOwnerOnlyFileMode);
  sodium_memzero(text.data(), text.size());
  if (!created) throw LeagueError(path + " is there already: this folder has a key");
  return pair;
}

KeyPair loadKeyFile(const std::string& path) {
  const auto facts = factsOf(path);
  if (!facts) throw LeagueError("no key file " + path);
  if (!facts->regular) throw LeagueError(path + " is not a plain file");
  if (facts->owner != ::geteuid()) throw LeagueError(path + " belongs to another user");
  if ((facts->permissions & kOthersBits) != 0) {
    char mode[16];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(facts->permissions));
    throw LeagueError(path + " may be read by others (mode " + mode + "): make it 0600");
  }
  BoundedRead read = readBounded(path, kLongestKeyFile);
  if (read.outcome != BoundedRead::Outcome::Read) throw LeagueError(path + " is no key file");
  std::optional<KeyPair> pair = parseKeyFileText(read.bytes);
  sodium_memzero(read.bytes.data(), read.bytes.size());
  if (!pair) throw LeagueError(path + " is no key file");
  return std::move(*pair);
}

// The text must be exactly one line: keyword, blank, 64 lower-case hex digits and a line feed, 78
// bytes in all. Anything after it makes the whole text invalid, and a seed already decoded is
// wiped on that path too.
std::optional<KeyPair> parseKeyFileText(std::string_view text) {
  LineReader lines(text);
  const auto field = lines.field(kSeedKeyword);
  auto seed = field ? parseHex(*field, crypto_sign_SEEDBYTES) : std::nullopt;
  if (!seed || !lines.atEnd()) {
    if (seed) wipe(*seed);
    return std::nullopt;
  }
  std::optional<KeyPair> pair(KeyPair::fromSeed(*seed));
  wipe(*seed);
  return pair;
}

std::string digestName(std::string_view material) {
  startSodium();
  unsigned char digest[crypto_generichash_BYTES];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(material.data()),
                     material.size(), nullptr, 0);
  std::uint64_t bits = 0;
  // The first five digest bytes, the first one highest, make 40 bits: exactly eight characters of
  // five bits.
  for (size_t i = 0; i < kNameDigestBytes; ++i) bits = bits << 8 | digest[i];
  std::string name(kNameLength, ' ');
  // Filled from the right, since the lowest five bits belong to the last character: 0 gives A, 26
  // gives 2 and 31 gives 7.
  for (size_t i = kNameLength; i-- > 0;) {
    name[i] = kNameAlphabet[bits & ((1u << kBitsPerNameCharacter) - 1)];
    bits >>= kBitsPerNameCharacter;
  }
  return name;
}

}  // namespace bravano
