#pragma once
// The caller's side of a wait for a record file's lock.

#include "platform/file_system.h"
#include "term/terminal.h"

namespace bravano {

// A wait for a lock during a session: it ends when the caller hangs up, as every wait of
// the door does, and after kLockPatience with error 70. It reads no keys, so the hang-up
// counts at once, even with keys the caller sent before it still unread.
inline LockWait callerLockWait(Terminal& terminal) {
  return {kLockPatience, [&terminal] { terminal.checkHangUp(); }};
}

}  // namespace bravano
