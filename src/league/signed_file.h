#pragma once
// A signed league file: its body, then one last line "signature " and the Ed25519
// signature of every byte of the body as 128 lower-case hex digits. The body's first line
// names the kind of file, so a signature over one kind can never stand for another.

#include <optional>
#include <string>
#include <string_view>

#include "league/league_keys.h"

namespace bravano {

struct SignedFile {
  std::string_view body;
  std::string signature;  // kSignatureBytes bytes
};

// The body and the signature; nothing when the file does not end in a signature line.
std::optional<SignedFile> splitSignedFile(std::string_view file);
std::string signFile(const std::string& body, const KeyPair& key);

}  // namespace bravano
