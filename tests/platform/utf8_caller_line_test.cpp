#include "platform/utf8_caller_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fakes/fake_caller_line.h"
#include "platform/fakes/fake_clock.h"

namespace bravano {
namespace {

// Every byte of the text forms complete, shortest-form UTF-8 characters.
bool validUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80                    ? 1
                       : lead >= 0xC2 && lead <= 0xDF ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (int k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

class Utf8CallerLineTest : public ::testing::Test {
 protected:
  Utf8CallerLineTest() {
    auto fake = std::make_unique<FakeCallerLine>(clock);
    caller = fake.get();
    line = std::make_unique<Utf8CallerLine>(std::move(fake));
  }
  std::string sent(const std::vector<std::string>& writes) {
    caller->received.clear();
    for (const auto& bytes : writes) line->write(bytes);
    return caller->received;
  }
  std::string keysFor(const std::string& typed) {
    caller->typeAtOnce(typed);
    std::string keys;
    while (const auto key = line->readChar()) keys += static_cast<char>(*key);
    return keys;
  }
  FakeClock clock;
  FakeCallerLine* caller = nullptr;
  std::unique_ptr<Utf8CallerLine> line;
};

TEST_F(Utf8CallerLineTest, PcCharactersBecomeUnicodeAndTerminalControlsPass) {
  const struct {
    const char* what;
    std::vector<std::string> writes;
    std::string utf8;
  } cases[] = {
      {"frame and suits", {"\xDA\xC4\x03\x06"}, "┌─♥♠"},
      {"the rest of a card", {"\xBF\xB3\xC0\xD9\x04\x05"}, "┐│└┘♦♣"},
      {"discard mark and shades", {"\x1E\xB0\xB1\xB2\xDB"}, "▲░▒▓█"},
      {"accented text", {"Caf\x82 \x84"}, "Café ä"},
      {"cursor position", {"\x1b[2;16H\xC4"}, "\x1b[2;16H─"},
      {"colour", {"\x1b[0;1;5;37;40mY\x1b[0m"}, "\x1b[0;1;5;37;40mY\x1b[0m"},
      {"sequence split over writes", {"\x1b", "[2;1", "6H", "\x03"}, "\x1b[2;16H♥"},
      {"sequence cut off by a PC byte", {"\x1b[2\xC4"}, "\x1b[2─"},
      {"two-byte sequence",
       {"\x1b"
        "7\xC4\x1b"
        "8"},
       "\x1b"
       "7─\x1b"
       "8"},
      {"line ends, erase, bell, tab", {"a\r\n\b \b\a\t"}, "a\r\n\b \b\a\t"},
      {"form feed clears a plain screen", {"\x0c\r"}, "\x0c\r"},
      // An xterm-like terminal does not home the cursor on a clear, as the PC does.
      {"clear homes the cursor", {"\x1b[2J\r"}, "\x1b[2J\x1b[H\r"},
      {"a clear that homes is kept as it is", {"\x1b[2J\x1b[H\r"}, "\x1b[2J\x1b[H\r"},
      {"clear split over writes", {"\x1b[", "2", "J", "\r"}, "\x1b[2J\x1b[H\r"},
      {"a home in the next write is not doubled", {"\x1b[2J", "\x1b[", "H\r"}, "\x1b[2J\x1b[H\r"},
      {"a colour after a clear is not taken for its home",
       {"\x1b[2J\x1b[0m"},
       "\x1b[2J\x1b[H\x1b[0m"},
      {"other erases as they are", {"\x1b[K\x1b[1J"}, "\x1b[K\x1b[1J"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(sent(c.writes), c.utf8);
  }
}

TEST_F(Utf8CallerLineTest, EveryPcByteGivesValidUtf8) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = sent({all});
  EXPECT_TRUE(validUtf8(utf8));
  // One character for each byte: none lost, none doubled.
  size_t characters = 0;
  for (const char c : utf8) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  EXPECT_EQ(characters, all.size());
}

TEST_F(Utf8CallerLineTest, KeysBecomePcBytesOrAreDropped) {
  const struct {
    const char* what;
    std::string typed;
    std::string keys;
  } cases[] = {
      {"ASCII", "y25;Q\r\b", "y25;Q\r\b"},
      {"a letter of the PC set", "\xC3\xA4", "\x84"},
      {"a box character", "\xE2\x96\x91", "\xB0"},
      {"a character the PC set lacks",
       "\xE2\x82\xAC"
       "5",
       "5"},
      // U+266A is drawn by byte 13: it must not act as Enter.
      {"a character drawn by a control byte",
       "\xE2\x99\xAA"
       "1",
       "1"},
      {"a stray continuation byte",
       "\xA4"
       "2",
       "2"},
      {"a character cut short",
       "\xC3"
       "3",
       "3"},
      {"an overlong encoding",
       "\xC1\x81\xE0\x81\x81"
       "4",
       "4"},
      {"bytes that start nothing",
       "\xFF\xFE\xF8"
       "5",
       "5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(keysFor(c.typed), c.keys);
  }
}

TEST_F(Utf8CallerLineTest, CharacterSplitBetweenArrivalsIsOneKey) {
  caller->type("\xC3");
  EXPECT_FALSE(line->charWaiting());
  caller->type("\xA4");
  EXPECT_TRUE(line->charWaiting());
  EXPECT_EQ(line->readChar(), 0x84);
  EXPECT_EQ(line->readChar(), std::nullopt);
}

TEST_F(Utf8CallerLineTest, HangUpPassesThrough) {
  EXPECT_TRUE(line->carrierPresent());
  caller->hangUp();
  EXPECT_FALSE(line->carrierPresent());
}

}  // namespace
}  // namespace bravano
