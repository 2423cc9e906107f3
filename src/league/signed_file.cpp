/*
 * Appends a signature line to a body and takes the two apart again, checking only the form of that
 * line: whether the signature matches the body is left to the caller.
 */
#include "league/signed_file.h"

#include "league/league_text.h"

namespace bravano {
namespace {

constexpr std::string_view kSignatureKeyword = "signature ";

}  // namespace

std::optional<SignedFile> splitSignedFile(std::string_view file) {
  if (file.empty() || file.back() != '\n') return std::nullopt;
  const size_t lastLineEnd = file.size() - 1;
  // The body ends with the line end before the last line; a file of one line has none.
  const size_t bodyEnd =
      lastLineEnd == 0 ? std::string_view::npos : file.rfind('\n', lastLineEnd - 1);
  if (bodyEnd == std::string_view::npos) return std::nullopt;
  const size_t lastLineStart = bodyEnd + 1;
  const std::string_view lastLine = file.substr(lastLineStart, lastLineEnd - lastLineStart);
  if (lastLine.substr(0, kSignatureKeyword.size()) != kSignatureKeyword) return std::nullopt;
  auto signature = parseHex(lastLine.substr(kSignatureKeyword.size()), kSignatureBytes);
  if (!signature) return std::nullopt;
  // The body keeps its closing LF, as the signature covers that byte too. It is a view into
  // `file`, whose bytes must outlive it.
  return SignedFile{file.substr(0, lastLineStart), std::move(*signature)};
}

// `body` must end with LF, or the signature would join its last line and splitSignedFile would not
// find it.
std::string signFile(const std::string& body, const KeyPair& key) {
  return body + std::string(kSignatureKeyword) + hexText(key.sign(body)) + "\n";
}

}  // namespace bravano
