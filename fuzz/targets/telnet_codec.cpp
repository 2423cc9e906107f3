// The telnet codec over what a client sends: negotiation, subnegotiation, commands, IAC
// pairs, CR LF and CR NUL, cut into pieces of any size as the socket delivers them, with the
// door's own data going out in between.
//
// The promises: the caller's keys and the answers on the wire do not depend on how the
// client's bytes were cut, and are never more than the client's bytes (no stream the client
// starts compressing inflates into keys); the keys never hold an LF or a DEL (they are folded into
// CR and BS); the door's data goes out with every 0xFF doubled and nothing else changed.

#include "platform/telnet_codec.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "harness/fuzz_input.h"

using namespace bravano;

namespace {

constexpr unsigned char kIac = 0xFF;
constexpr char kLineFeed = '\n';
constexpr char kDelete = 0x7F;

std::string withIacDoubled(std::string_view data) {
  std::string doubled;
  for (const char c : data) {
    doubled += c;
    if (static_cast<unsigned char>(c) == kIac) doubled += c;
  }
  return doubled;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  // The first byte sets the pieces' sizes, the second the door's data between them.
  fuzz::ByteReader reader(fuzz::textOf(data, size));
  const size_t pieceSize = 1 + reader.takeByte() % 16;
  const std::string_view doorData = reader.take(reader.takeByte() % 8);
  const std::string_view received = reader.takeRest();

  TelnetCodec whole;
  whole.start();
  const std::string offers = whole.takeOutgoing();
  whole.receive(received);
  const std::string wholeKeys = whole.takeKeys();
  const std::string wholeAnswers = whole.takeOutgoing();

  TelnetCodec pieces;
  pieces.start();
  fuzz::expect(pieces.takeOutgoing() == offers, "the door opens with the same offers");
  std::string keys;
  std::string answers;
  for (size_t at = 0; at < received.size(); at += pieceSize) {
    pieces.receive(received.substr(at, pieceSize));
    keys += pieces.takeKeys();
    answers += pieces.takeOutgoing();
    pieces.send(doorData);
    fuzz::expect(pieces.takeOutgoing() == withIacDoubled(doorData),
                 "the door's data goes out with 0xFF doubled and nothing else changed");
  }
  fuzz::expect(keys == wholeKeys, "the keys do not depend on how the bytes were cut");
  fuzz::expect(answers == wholeAnswers, "the answers do not depend on how the bytes were cut");
  fuzz::expect(keys.size() <= received.size(), "the client's bytes never make more keys");
  fuzz::expect(answers.size() <= received.size(), "the client's bytes never make more answers");
  fuzz::expect(keys.find(kLineFeed) == std::string::npos && keys.find(kDelete) == std::string::npos,
               "the keys hold no LF and no DEL");
  return 0;
}
