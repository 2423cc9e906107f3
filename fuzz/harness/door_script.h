#pragma once
// What a fuzzer's input makes the people around the door do: the caller's keys and hang-up
// on the line, the sysop's keys at the local keyboard, each at its moment. And the files
// a sysop installs beside the door, for the inputs that leave them as they are.
//
// A script is the bytes typed, one after another, in which five bytes are commands:
//   01 n   nothing happens for n seconds (n is the next byte)
//   02     the caller hangs up / the sysop presses F8
//   03     the sysop presses F9 (the caller: nothing)
//   04     the sysop presses another function or cursor key (the caller: nothing)
//   05 c   c is typed, whatever byte it is
// Every other byte is typed as it is; keys typed with no pause between them arrive at once.

#include <string_view>

#include "platform/clock.h"
#include "platform/fakes/fake_caller_line.h"
#include "platform/fakes/fake_keyboard.h"
#include "platform/fakes/memory_file_system.h"

namespace bravano::fuzz {

enum ScriptCommand : unsigned char {
  kPause = 0x01,
  kHangUpOrF8 = 0x02,
  kF9 = 0x03,
  kOtherFunctionKey = 0x04,
  kLiteral = 0x05,
};

void scriptCaller(FakeCallerLine& caller, SteadyTime start, std::string_view script);
void scriptSysop(FakeKeyboard& keyboard, SteadyTime start, std::string_view script);

// Copies the files of share/ (read from disk once) into files.
void copyShareFiles(MemoryFileSystem& files);

}  // namespace bravano::fuzz
