// The sysop's keys as the terminal sends them, and the keyboard on a real terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/tty_console.h"

namespace bravano {
namespace {

const Key kF8{Key::Kind::F8, 0};
const Key kF9{Key::Kind::F9, 0};
const Key kExtended{Key::Kind::Extended, 0};

Key ch(unsigned char c) {
  return Key::character(c);
}

std::vector<Key> allKeys(std::string bytes) {
  std::vector<Key> keys;
  while (!bytes.empty()) {
    const auto key = takeKey(bytes, false);
    if (!key) break;
    keys.push_back(*key);
  }
  return keys;
}

TEST(TakeKey, ReadsTheKeysOfXtermAndTheLinuxConsole) {
  struct Case {
    std::string bytes;
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {"\x1b[19~", {kF8}},
      {"\x1b[20~", {kF9}},
      {"a\x1b[19~b", {ch('a'), kF8, ch('b')}},
      {"\x7f", {ch(8)}},  // DEL is the backspace key
      {"\b", {ch(8)}},
      {"\r", {ch(13)}},
      {"\x1b[A\x1b[B", {kExtended, kExtended}},      // cursor keys
      {"\x1bOP\x1bOQ", {kExtended, kExtended}},      // xterm F1, F2
      {"\x1b[[A\x1b[[E", {kExtended, kExtended}},    // Linux console F1, F5
      {"\x1b[21~\x1b[18~", {kExtended, kExtended}},  // F10, F7
      {"\x1b[19;2~", {kExtended}},                   // shift-F8 is not F8
      {"\x1b[1;5A", {kExtended}},
      // UTF-8 characters from the terminal: é, ½ and Ä of the PC set; a Chinese character,
      // a suit (the PC set draws it with a control byte), and bytes that make no character.
      {"\xc3\xa9x", {ch(0x82), ch('x')}},
      {"\xc2\xbd\xc3\x84", {ch(0xAB), ch(0x8E)}},
      {"\xe4\xb8\xad\xe2\x99\xa5", {kExtended, kExtended}},
      {"\xa9\xc3x", {kExtended, kExtended, ch('x')}},
      {"\x1bx", {ch(27), ch('x')}},  // alt-x
      {"\x1b", {ch(27)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(allKeys(c.bytes), c.keys);
  }
}

TEST(TakeKey, WaitsForTheRestOfAnEscapeSequenceOrACharacter) {
  for (const std::string start :
       {"\x1b", "\x1b[", "\x1b[1", "\x1b[19", "\x1b[[", "\x1bO", "\xc3", "\xe2\x99"}) {
    SCOPED_TRACE(testing::PrintToString(start));
    std::string bytes = start;
    EXPECT_EQ(takeKey(bytes, true), std::nullopt);
    EXPECT_EQ(bytes, start);
  }
  std::string bytes = "\x1b[19";
  EXPECT_EQ(takeKey(bytes, false), kExtended);  // it never came
  EXPECT_EQ(bytes, "");
}

class PtyPair {
 public:
  PtyPair() {
    termios raw{};
    cfmakeraw(&raw);
    EXPECT_EQ(::openpty(&master_, &slave_, nullptr, &raw, nullptr), 0);
  }
  ~PtyPair() {
    if (master_ >= 0) ::close(master_);
    ::close(slave_);
  }
  void type(const std::string& bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void closeMaster() {
    ::close(master_);
    master_ = -1;
  }
  int slave() const { return slave_; }

 private:
  int master_ = -1;
  int slave_ = -1;
};

// Waits until the descriptor is readable, as the door's input wait would.
void waitReadable(int fd) {
  pollfd p{fd, POLLIN, 0};
  ASSERT_EQ(::poll(&p, 1, 5000), 1);
}

TEST(TtyKeyboard, ReadsKeysAsTheyArrive) {
  PtyPair pty;
  TtyKeyboard keyboard(pty.slave());
  EXPECT_EQ(keyboard.readKey(), std::nullopt);
  pty.type("y\x1b[20~\x7f");
  waitReadable(pty.slave());
  EXPECT_EQ(keyboard.readKey(), ch('y'));
  EXPECT_EQ(keyboard.readKey(), kF9);
  EXPECT_EQ(keyboard.readKey(), ch(8));
  EXPECT_EQ(keyboard.readKey(), std::nullopt);
  EXPECT_EQ(keyboard.waitDescriptor(), pty.slave());
}

TEST(TtyKeyboard, ALoneEscapeIsAKeyOfItsOwn) {
  PtyPair pty;
  TtyKeyboard keyboard(pty.slave());
  pty.type("\x1b");
  waitReadable(pty.slave());
  EXPECT_EQ(keyboard.readKey(), ch(27));
}

TEST(TtyKeyboard, IsNoLongerWaitedOnOnceTheTerminalHasGone) {
  PtyPair pty;
  TtyKeyboard keyboard(pty.slave());
  pty.closeMaster();
  // The slave now polls ready for ever; waiting on it again would spin.
  EXPECT_EQ(keyboard.readKey(), std::nullopt);
  EXPECT_EQ(keyboard.waitDescriptor(), -1);
  EXPECT_EQ(keyboard.readKey(), std::nullopt);
}

}  // namespace
}  // namespace bravano
