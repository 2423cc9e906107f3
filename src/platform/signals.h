#pragma once
// Hang-up and termination signals only set a flag (and wake the input wait); the door
// notices them at its next check and ends through the carrier-loss path.

namespace bravano {

void installSignalHandlers();
// True once SIGHUP, SIGTERM or SIGINT has arrived.
bool hangUpSignalled();
// The first of them that arrived; 0 before any.
int terminationSignal();
// True once after the sysop's terminal has changed its size (SIGWINCH).
bool takeTerminalResized();
// A descriptor that becomes readable when a signal has arrived (for poll); a wait that
// finds it readable empties it with takeSignalWake, so that it wakes the next wait only
// for the next signal. What the signal said stays in the flags above.
int signalWakeDescriptor();
void takeSignalWake();
// For tests.
void resetSignalFlag();

}  // namespace bravano
