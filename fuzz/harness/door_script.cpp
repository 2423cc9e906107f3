/*
 * Turns a script's bytes into timed events on the fake devices, and fills a memory file system
 * from a real directory. One walk decodes the script for both sides and keeps the running moment;
 * scriptCaller and scriptSysop differ only in what they do with each key it hands them. The
 * directory is read on the first copy and kept for later ones.
 */
#include "harness/door_script.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/keyboard.h"

namespace bravano::fuzz {
namespace {

// Walks a script, handing each key or command to `act` with the moment it happens.
template <typename Act>
void walk(SteadyTime start, std::string_view script, Act act) {
  SteadyTime at = start;
  for (size_t i = 0; i < script.size(); ++i) {
    const auto byte = static_cast<unsigned char>(script[i]);
    if (byte == kPause || byte == kLiteral) {
      // A pause or literal as the last byte has no operand, so the walk ends there without acting.
      if (++i == script.size()) break;
      const auto operand = static_cast<unsigned char>(script[i]);
      if (byte == kPause) {
        // Only a pause moves the moment: bytes 41 01 03 42 give A at the start and B three seconds
        // later.
        at += std::chrono::seconds(operand);
      } else {
        act(at, Key::character(operand));
      }
      continue;
    }
    switch (byte) {
      case kHangUpOrF8:
        act(at, Key{Key::Kind::F8, 0});
        break;
      case kF9:
        act(at, Key{Key::Kind::F9, 0});
        break;
      case kOtherFunctionKey:
        act(at, Key{Key::Kind::Extended, 0});
        break;
      default:
        act(at, Key::character(byte));
    }
  }
}

const std::map<std::string, std::string>& shareFiles() {
  static const std::map<std::string, std::string> files = [] {
    std::map<std::string, std::string> read;
    for (const auto& entry : std::filesystem::directory_iterator(BRAVANO_SHARE_DIR)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      read[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return read;
  }();
  return files;
}

}  // namespace

void scriptCaller(FakeCallerLine& caller, SteadyTime start, std::string_view script) {
  bool hungUp = false;
  walk(start, script, [&](SteadyTime at, Key key) {
    if (key.kind == Key::Kind::Char) {
      caller.typeAt(at, std::string(1, static_cast<char>(key.ch)));
    } else if (key.kind == Key::Kind::F8 && !hungUp) {
      // Only the first hang-up is passed on; characters after it are still queued.
      caller.hangUpAt(at);
      hungUp = true;
    }
  });
}

void scriptSysop(FakeKeyboard& keyboard, SteadyTime start, std::string_view script) {
  walk(start, script, [&](SteadyTime at, Key key) { keyboard.pressAt(at, key); });
}

void copyShareFiles(MemoryFileSystem& files) {
  // Replaces entries of the same name and leaves the others.
  for (const auto& [name, content] : shareFiles()) files.files[name] = content;
}

}  // namespace bravano::fuzz
