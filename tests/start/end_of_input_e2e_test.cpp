// The real door when its caller's input ends (a stdio caller's standard input, a client
// that closes its end of the connection): the keys that came before the end are the
// caller's, and what the door showed by the time it found the caller gone is sent, as far
// as the line still takes it, without holding the end up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "support/child_programs.h"
#include "support/door_dialogue.h"
#include "support/door_files.h"
#include "support/loopback.h"

namespace bravano {
namespace {

using namespace test_support;
using namespace std::chrono_literals;

constexpr int kExitTakenBack = 0;
constexpr int kReadAllMs = 10000;
// With a key waiting, the title file is cut short and the key answers the instructions'
// question; the door shows the answer and finds the caller gone.
constexpr const char* kQuestionAnswered = "Would you like instructions? (y/N): ";

// The text without its colour sequences.
std::string withoutColours(const std::string& bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      i = bytes.find('m', i);
      if (i == std::string::npos) break;
      continue;
    }
    text += bytes[i];
  }
  return text;
}

struct Pipe {
  int read = -1;
  int write = -1;
  Pipe() {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) == 0) {
      read = ends[0];
      write = ends[1];
    }
  }
  ~Pipe() {
    closeRead();
    closeWrite();
  }
  void closeRead() {
    if (read >= 0) ::close(read);
    read = -1;
  }
  void closeWrite() {
    if (write >= 0) ::close(write);
    write = -1;
  }
};

// `printf x | bravano 1 /STDIO`, and a telnet client that sends x and stops sending: the x
// answers the door's first question, and the caller sees everything up to that answer.
TEST(EndOfInput, TheKeysBeforeTheEndAreTheCallersAndWhatWasShownIsSent) {
  for (const bool socket : {false, true}) {
    SCOPED_TRACE(socket ? "a telnet client" : "standard input and output");
    ScratchFolder folder;
    writeDoorFiles(folder, kCommTelnet, socket ? 0 : -1, kAnsiEmulation);
    pid_t door = -1;
    int caller = -1;
    TcpPair pair;
    Pipe keys;
    Pipe shown;
    if (socket) {
      pair = connectedTcpPair();
      writeAll(pair.client, "x");
      ::shutdown(pair.client, SHUT_WR);
      door = startWithoutTerminal({BRAVANO_BINARY, "1"}, folder.path(),
                                  {.input = pair.door, .output = kNullDevice});
      ::close(pair.door);
      caller = pair.client;
    } else {
      writeAll(keys.write, "x");
      keys.closeWrite();
      door = startWithoutTerminal({BRAVANO_BINARY, "1", "/STDIO"}, folder.path(),
                                  {.input = keys.read, .output = shown.write});
      shown.closeWrite();
      caller = shown.read;
    }

    const std::string seen = readUntil(caller, "", kReadAllMs);  // until the door has gone
    EXPECT_EQ(waitForExit(door, kEndsAtOnceWithin), kExitTakenBack);
    endProcess(door);
    if (socket) ::close(pair.client);
    const size_t question = seen.find(kQuestionAnswered);
    ASSERT_NE(question, std::string::npos) << seen;
    // The answer's echo, the last thing the caller was shown.
    EXPECT_EQ(withoutColours(seen.substr(question + std::string(kQuestionAnswered).size())), "x");
    EXPECT_NE(seen.find("Written by Quennet!"), std::string::npos) << seen;
    EXPECT_EQ(folder.read("ORLENBY.ERR"), "") << folder.read("ORLENBY.ERR");
  }
}

// The last words after the end of input go out only as far as standard output takes them at
// once: a reader who has gone, or one who takes nothing, does not hold the end up.
TEST(EndOfInput, OutputThatCannotGoOutDoesNotHoldTheEndUp) {
  for (const bool readerGone : {true, false}) {
    SCOPED_TRACE(readerGone ? "no one reads the output" : "the output is full and not read");
    ScratchFolder folder;
    writeDoorFiles(folder, kCommTelnet, -1, kAnsiEmulation);
    Pipe keys;
    Pipe shown;
    writeAll(keys.write, "x");
    keys.closeWrite();
    if (readerGone) {
      shown.closeRead();
    } else {
      ::fcntl(shown.write, F_SETFL, O_NONBLOCK);
      const std::string fill(4096, 'f');
      while (::write(shown.write, fill.data(), fill.size()) > 0) {
      }
    }
    const pid_t door = startWithoutTerminal({BRAVANO_BINARY, "1", "/STDIO"}, folder.path(),
                                            {.input = keys.read, .output = shown.write});
    EXPECT_EQ(waitForExit(door, kEndsAtOnceWithin), kExitTakenBack);
    endProcess(door);
    EXPECT_EQ(folder.read("ORLENBY.ERR"), "") << folder.read("ORLENBY.ERR");
  }
}

}  // namespace
}  // namespace bravano
