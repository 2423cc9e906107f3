#include "platform/telnet_codec.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace bravano {
namespace {

// The telnet bytes, named as the protocol names them.
constexpr char IAC = '\xFF', DONT = '\xFE', DO = '\xFD', WONT = '\xFC', WILL = '\xFB';
constexpr char SB = '\xFA', SE = '\xF0', NOP = '\xF1', AYT = '\xF6', IP = '\xF4';
constexpr char BINARY = 0, ECHO_ = 1, SGA = 3, TIMING_MARK = 6, TTYPE = 24, NAWS = 31;
constexpr char LINEMODE = 34, ENVIRON = 36, NEW_ENVIRON = 39, MSSP = 70, COMPRESS2 = 86, ZMP = 93;
// NEW-ENVIRON's commands and its parts of a variable.
constexpr char ENVIRON_IS = 0, ENVIRON_INFO = 2, ENVIRON_VAR = 0, ENVIRON_VALUE = 1;
// MSSP's parts of a variable.
constexpr char MSSP_VAR = 1, MSSP_VAL = 2;

std::string bytes(std::initializer_list<char> list) {
  return std::string(list);
}

struct Exchange {
  std::string keys;
  std::string answers;
};

// Feeds the pieces one after another, as separate reads from the socket.
Exchange feed(TelnetCodec& codec, const std::vector<std::string>& pieces) {
  Exchange result;
  for (const auto& piece : pieces) {
    codec.receive(piece);
    result.keys += codec.takeKeys();
    result.answers += codec.takeOutgoing();
  }
  return result;
}

TEST(TelnetCodec, OpensByOfferingEchoSuppressGoAheadAndBinary) {
  TelnetCodec codec;
  codec.start();
  EXPECT_EQ(codec.takeOutgoing(),
            bytes({IAC, WILL, ECHO_, IAC, WILL, SGA, IAC, WILL, BINARY, IAC, DO, BINARY}));
  EXPECT_EQ(codec.takeOutgoing(), "");
}

TEST(TelnetCodec, TakesTheProtocolOutOfTheCallersKeys) {
  const struct {
    const char* what;
    std::vector<std::string> pieces;
    std::string keys;
  } cases[] = {
      {"plain keys", {"y25"}, "y25"},
      {"IAC IAC is one 0xFF key",
       {bytes({'a', IAC, IAC, 'b'})},
       "a\xFF"
       "b"},
      {"IAC IAC split between reads",
       {bytes({'a', IAC}), bytes({IAC, 'b'})},
       "a\xFF"
       "b"},
      {"CR LF is one Enter", {"5\r\n6"}, "5\r6"},
      {"CR NUL is one Enter", {bytes({'5', '\r', 0, '6'})}, "5\r6"},
      {"CR and LF in two reads", {"5\r", "\n6"}, "5\r6"},
      {"CR and NUL in two reads", {"5\r", bytes({0, '6'})}, "5\r6"},
      {"CR alone (binary mode)", {"5\r6"}, "5\r6"},
      {"LF alone", {"5\n"}, "5\r"},
      {"two Enters", {"\r\n\r\n"}, "\r\r"},
      {"DEL is a backspace", {"12\x7f"}, "12\b"},
      {"commands", {bytes({'a', IAC, NOP, IAC, AYT, 'b', IAC, IP})}, "ab"},
      {"negotiation split over three reads",
       {bytes({'x', IAC}), bytes({DO}), bytes({SGA, 'y'})},
       "xy"},
      {"window size subnegotiation",
       {bytes({'a', IAC, SB, NAWS, 0, 80, 0, 24, IAC, SE, 'b'})},
       "ab"},
      {"subnegotiation split, with IAC IAC inside",
       {bytes({IAC, SB, NAWS, 0}), bytes({IAC, IAC, 0, 24, IAC}), bytes({SE, 'z'})},
       "z"},
      {"terminal type", {bytes({IAC, SB, TTYPE, 0, 'A', 'N', 'S', 'I', IAC, SE, 'q'})}, "q"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TelnetCodec codec;
    codec.start();
    codec.takeOutgoing();
    EXPECT_EQ(feed(codec, c.pieces).keys, c.keys);
  }
}

TEST(TelnetCodec, AnswersTheClientsNegotiation) {
  const struct {
    const char* what;
    std::string received;
    std::string answer;
  } cases[] = {
      // Confirmations of the door's own offers need no answer: no negotiation loop.
      {"agrees to our echo", bytes({IAC, DO, ECHO_, IAC, DO, SGA}), ""},
      {"agrees to binary", bytes({IAC, DO, BINARY, IAC, WILL, BINARY}), ""},
      {"offers window size", bytes({IAC, WILL, NAWS}), bytes({IAC, DO, NAWS})},
      {"offers terminal type", bytes({IAC, WILL, TTYPE}), bytes({IAC, DO, TTYPE})},
      {"offers line mode", bytes({IAC, WILL, LINEMODE}), bytes({IAC, DONT, LINEMODE})},
      {"asks for a timing mark", bytes({IAC, DO, TIMING_MARK}), bytes({IAC, WONT, TIMING_MARK})},
      {"asks us not to echo", bytes({IAC, DONT, ECHO_}), ""},
      {"wants to echo itself", bytes({IAC, WILL, ECHO_}), bytes({IAC, DONT, ECHO_})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TelnetCodec codec;
    codec.start();
    codec.takeOutgoing();
    const Exchange exchange = feed(codec, {c.received});
    EXPECT_EQ(exchange.answers, c.answer);
    EXPECT_EQ(exchange.keys, "");
  }
}

TEST(TelnetCodec, DoublesIacInWhatTheDoorSends) {
  TelnetCodec codec;
  codec.send("\x1b[0;1;33;40m\xDA\xC4\xFF\xBF\r\x1b[0m\n");
  EXPECT_EQ(codec.takeOutgoing(), "\x1b[0;1;33;40m\xDA\xC4\xFF\xFF\xBF\r\x1b[0m\n");
  // Every other byte goes as it is: CR alone, NUL, form feed.
  std::string all;
  for (int b = 0; b < 0xFF; ++b) all += static_cast<char>(b);
  codec.send(all);
  EXPECT_EQ(codec.takeOutgoing(), all);
}

// The start of a compressed stream (MCCP2) is the server's to send. From a client, which the
// library takes at its word, it would make a few bytes inflate to a flood of keys: the client
// is not heard any more, neither its keys nor its negotiation, and what it sent before counts.
TEST(TelnetCodec, AClientThatStartsCompressingIsNotHeardAnyMore) {
  // 64 KB of "A", deflated to 85 bytes.
  const std::string deflated =
      std::string("\x78\xda\xed\xc1\x81\x00\x00\x00\x00\x80\x20\xb6\xfd\xa5\x16\xa9\x0a", 17) +
      std::string(63, '\0') + "\x6a\x1e\x87\x03\xd0";
  const std::string offerWindowSize = bytes({IAC, WILL, NAWS});
  for (const bool onePiece : {false, true}) {
    SCOPED_TRACE(onePiece ? "in one piece" : "in pieces");
    const std::vector<std::string> pieces = {"25\r" + offerWindowSize,
                                             bytes({IAC, SB, COMPRESS2, IAC, SE}) + deflated + "N",
                                             "Y\r" + offerWindowSize};
    std::string all;
    for (const std::string& piece : pieces) all += piece;
    TelnetCodec codec;
    codec.start();
    codec.takeOutgoing();
    const Exchange exchange = feed(codec, onePiece ? std::vector<std::string>{all} : pieces);
    EXPECT_EQ(exchange.keys, "25\r");
    EXPECT_EQ(exchange.answers, bytes({IAC, DO, NAWS}));
  }
}

// A compressed stream that inflates to more subnegotiation once made the library inflate the
// inflated bytes again, fail, free its stream and write through it: 22 bytes from any caller
// ended the door. The library starts the stream after a COMPRESS2 subnegotiation that a
// command cuts short as well. None of the client's stream is inflated, however the bytes are
// cut.
TEST(TelnetCodec, AClientsCompressedStreamIsNeverInflated) {
  const std::string markers[] = {bytes({IAC, SB, COMPRESS2, IAC, SE}),
                                 bytes({IAC, SB, COMPRESS2, IAC, NOP})};
  const struct {
    const char* what;
    std::string deflated;
  } cases[] = {
      {"zlib's compress() of IAC SB NEW-ENVIRON INFO IAC SE abc",
       std::string("\x78\x9c\xfb\xff\x4b\x9d\xe9\xff\x87\xc4\xa4\x64\x00\x1c\xf2\x05\x38", 17)},
      {"zlib's compress() of IAC SB NEW-ENVIRON IS VAR USER VALUE x IAC SE abc",
       std::string("\x78\x9c\xfb\xff\x4b\x9d\x81\x21\x34\xd8\x35\x88\xb1\xe2\xff\x87\xc4\xa4"
                   "\x64\x00\x3a\x86\x06\xee",
                   24)},
  };
  for (const auto& c : cases) {
    for (const std::string& marker : markers) {
      const std::string received = "25\r" + marker + c.deflated;
      for (size_t cut = 0; cut <= received.size(); ++cut) {
        SCOPED_TRACE(std::string(c.what) + (marker.back() == SE ? "" : ", marker cut short") +
                     ", cut after byte " + std::to_string(cut));
        TelnetCodec codec;
        codec.start();
        codec.takeOutgoing();
        const Exchange exchange = feed(codec, {received.substr(0, cut), received.substr(cut),
                                               "Y\r" + bytes({IAC, WILL, NAWS})});
        EXPECT_EQ(exchange.keys, "25\r");
        EXPECT_EQ(exchange.answers, "");
        codec.send("ok");
        EXPECT_EQ(codec.takeOutgoing(), "ok");
      }
    }
  }
}

// Whatever option a subnegotiation names and however long it is, its bytes are never the
// caller's keys and never answered; a command that cuts one short still counts.
TEST(TelnetCodec, SubnegotiationIsNeverKeysOrAnswered) {
  const std::string offerWindowSize = bytes({IAC, WILL, NAWS});
  const std::string doWindowSize = bytes({IAC, DO, NAWS});
  const struct {
    const char* what;
    std::string received;
    std::string answers;
  } cases[] = {
      {"window size, longer than any buffer",
       bytes({IAC, SB, NAWS}) + std::string(20000, 'x') + bytes({IAC, SE}) + "q", ""},
      {"terminal type, longer than any buffer",
       bytes({IAC, SB, TTYPE, 0}) + std::string(70000, 'x') + bytes({IAC, SE}) + "q", ""},
      {"new environment, information alone",
       bytes({IAC, SB, NEW_ENVIRON, ENVIRON_INFO, IAC, SE}) + "q" + offerWindowSize, doWindowSize},
      {"new environment, a variable",
       bytes({IAC, SB, NEW_ENVIRON, ENVIRON_IS, ENVIRON_VAR, 'U', ENVIRON_VALUE, 'x', IAC, SE}) +
           "q" + offerWindowSize,
       doWindowSize},
      {"new environment cut short by a negotiation",
       bytes({IAC, SB, NEW_ENVIRON, ENVIRON_IS}) + offerWindowSize + "q", doWindowSize},
      {"old environment", bytes({IAC, SB, ENVIRON, ENVIRON_INFO, IAC, SE, 'q'}), ""},
      {"server status", bytes({IAC, SB, MSSP, MSSP_VAR, 'N', MSSP_VAL, 'x', IAC, SE, 'q'}), ""},
      {"server status of exactly the library's first buffer",
       bytes({IAC, SB, MSSP, MSSP_VAR}) + std::string(510, 'x') + bytes({MSSP_VAL, IAC, SE, 'q'}),
       ""},
      {"zenith protocol", bytes({IAC, SB, ZMP, 'p', 0, 'x', 0, IAC, SE, 'q'}), ""},
      {"an option byte of IAC", bytes({IAC, SB, IAC, 'x', IAC, IAC, 'y', IAC, SE, 'q'}), ""},
      {"cut short by another subnegotiation",
       bytes({IAC, SB, NAWS, 'x', IAC, SB, TTYPE, 'y', IAC, SE, 'q'}), ""},
      {"cut short by a command", bytes({IAC, SB, NAWS, 'x', IAC, NOP, 'q'}), ""},
  };
  for (const auto& c : cases) {
    for (const bool onePiece : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (onePiece ? ", in one piece" : ", a byte at a time"));
      std::vector<std::string> pieces;
      if (onePiece) {
        pieces.push_back(c.received);
      } else {
        for (const char b : c.received) pieces.emplace_back(1, b);
      }
      TelnetCodec codec;
      codec.start();
      codec.takeOutgoing();
      const Exchange exchange = feed(codec, pieces);
      EXPECT_EQ(exchange.keys, "q");
      EXPECT_EQ(exchange.answers, c.answers);
    }
  }
}

// A client sending garbage gets no crash and no flood of answers.
TEST(TelnetCodec, RandomBytesFromTheClientAreHarmless) {
  std::mt19937 random(11);
  for (int round = 0; round < 200; ++round) {
    TelnetCodec codec;
    codec.start();
    size_t received = 0;
    size_t answered = 0;
    for (int piece = 0; piece < 20; ++piece) {
      std::string bytes(random() % 64, '\0');
      // Plenty of IAC and protocol bytes, so that every state of the parser is reached.
      for (char& c : bytes)
        c = static_cast<char>(random() % 3 == 0 ? 0xF0 + random() % 16 : random());
      received += bytes.size();
      codec.receive(bytes);
      EXPECT_LE(codec.takeKeys().size(), bytes.size());
      answered += codec.takeOutgoing().size();
    }
    EXPECT_LE(answered, 3 * received);
  }
}

}  // namespace
}  // namespace bravano
