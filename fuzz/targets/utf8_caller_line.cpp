// The UTF-8 caller's line both ways: PC text with escape sequences out, cut into writes of
// any size; a UTF-8 terminal's keys in, malformed sequences included.
//
// The promises: what goes out is well-formed UTF-8 and does not depend on how the text was
// cut into writes; PC text without control bytes comes back from the terminal as it went
// out; the line reads the same keys as the decoder it wraps.

#include "platform/utf8_caller_line.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "harness/fuzz_input.h"
#include "platform/fakes/fake_caller_line.h"
#include "platform/fakes/fake_clock.h"

using namespace bravano;

namespace {

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kPcHouse = 0x7F;  // a glyph in the PC set, DEL to a terminal

// Complete characters in their shortest form, none of them a surrogate or beyond U+10FFFF.
bool wellFormedUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    char32_t character = 0;
    if (lead < 0x80) {
      length = 1;
      character = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      character = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      character = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      character = lead & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (int k = 1; k < length; ++k) {
      const auto byte = static_cast<unsigned char>(text[i + k]);
      if ((byte & 0xC0) != 0x80) return false;
      character = (character << 6) | (byte & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (character < smallest[length] || character > 0x10FFFF) return false;
    if (character >= 0xD800 && character <= 0xDFFF) return false;
    i += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  fuzz::ByteReader reader(fuzz::textOf(data, size));
  const size_t pieceSize = 1 + reader.takeByte() % 16;
  const std::string_view bytes = reader.takeRest();

  // Out.
  std::string whole;
  PcToUtf8().translate(bytes, whole);
  fuzz::expect(wellFormedUtf8(whole), "what goes out is well-formed UTF-8");
  PcToUtf8 inPieces;
  std::string pieces;
  for (size_t at = 0; at < bytes.size(); at += pieceSize) {
    inPieces.translate(bytes.substr(at, pieceSize), pieces);
  }
  fuzz::expect(pieces == whole, "what goes out does not depend on how the text was cut");

  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= kFirstPrintable && byte != kPcHouse) text += c;
  }
  std::string shown;
  PcToUtf8().translate(text, shown);
  Utf8ToPc back;
  std::string typed;
  for (const char c : shown) {
    if (const auto pc = back.take(static_cast<unsigned char>(c))) typed += static_cast<char>(*pc);
  }
  fuzz::expect(typed == text, "PC text comes back from the terminal as it went out");

  // In.
  Utf8ToPc decoder;
  std::string decoded;
  for (const char c : bytes) {
    if (const auto pc = decoder.take(static_cast<unsigned char>(c))) {
      decoded += static_cast<char>(*pc);
    }
  }
  FakeClock clock;
  auto caller = std::make_unique<FakeCallerLine>(clock);
  caller->typeAtOnce(bytes);
  FakeCallerLine& inner = *caller;
  Utf8CallerLine line(std::move(caller));
  std::string read;
  while (line.charWaiting()) {
    const std::optional<unsigned char> key = line.readChar();
    fuzz::expect(key.has_value(), "a waiting key can be read");
    read += static_cast<char>(*key);
  }
  fuzz::expect(read == decoded, "the line reads the keys its decoder makes");
  for (size_t at = 0; at < bytes.size(); at += pieceSize) line.write(bytes.substr(at, pieceSize));
  fuzz::expect(inner.received == whole, "the line sends what the translation makes");
  return 0;
}
