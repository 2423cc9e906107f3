#pragma once
// The door's first steps with what start-up read from a file: the session opens, a line is
// shown (with the after-output checks: the time limit, its warning, the status line) and one
// answer is asked for, which the caller and the sysop type half a second later.
//
// The promises kept whatever the files said:
// - an idle limit of a minute or more does not log off an answer typed after half a second;
// - a time limit of more than the warning's minutes neither warns nor ends the session at
//   its first line.

#include <functional>
#include <optional>

#include "core/program_end.h"
#include "support/fake_door.h"

namespace bravano::fuzz {

// Runs read (which fills the door's session from its files) under the error trap, then the
// first steps; returns how the program ended, if it did.
std::optional<EndReason> readAndAnswer(FakeDoor& door, const std::function<void()>& read);

}  // namespace bravano::fuzz
