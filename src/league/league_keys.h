#pragma once
// The boards' and the hub's Ed25519 keys (libsodium). A key file holds the secret seed from
// which the key pair is made again; it is created once, readable by its owner alone, and
// refused when anybody else may read it. Public keys travel as 64 lower-case hex digits;
// no secret is ever printed or logged.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace bravano {

constexpr size_t kPublicKeyBytes = 32;
constexpr size_t kSignatureBytes = 64;
constexpr const char* kKeyFileName = "LEAGUE.KEY";

struct PublicKey {
  std::array<unsigned char, kPublicKeyBytes> bytes{};
  bool operator==(const PublicKey&) const = default;
};

// A key pair in memory; its secret half is wiped when it goes.
class KeyPair {
 public:
  KeyPair();
  ~KeyPair();
  KeyPair(const KeyPair&) = delete;
  KeyPair& operator=(const KeyPair&) = delete;
  KeyPair(KeyPair&& other) noexcept;
  KeyPair& operator=(KeyPair&&) = delete;

  // A new key pair from the system's random source.
  static KeyPair generate();
  // The pair of a 32-byte seed.
  static KeyPair fromSeed(std::string_view seed);

  const PublicKey& publicKey() const { return public_; }
  // The detached signature of the message, kSignatureBytes bytes.
  std::string sign(std::string_view message) const;
  // The key file's content.
  std::string fileText() const;

 private:
  PublicKey public_;
  std::array<unsigned char, 64> secret_{};
  std::array<unsigned char, 32> seed_{};
};

std::string publicKeyText(const PublicKey& key);
std::optional<PublicKey> parsePublicKey(std::string_view text);

bool signatureHolds(std::string_view message, std::string_view signature, const PublicKey& key);

// Creates the key file of a new pair: exactly mode 0600 whatever the umask, and only when
// there is no file of that name (LeagueError otherwise).
KeyPair createKeyFile(const std::string& path);
// The pair of a key file (LeagueError when it is missing, damaged, or readable by others).
KeyPair loadKeyFile(const std::string& path);
// The pair of a key file's content, as fileText() writes it; nothing for anything else.
std::optional<KeyPair> parseKeyFileText(std::string_view text);

// A short name made from some text: 8 characters of A-Z and 2-7 (40 bits of its BLAKE2b
// digest), for file names that DOS and every mailer take.
std::string digestName(std::string_view material);

}  // namespace bravano
