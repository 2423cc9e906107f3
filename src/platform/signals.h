#pragma once
// Hang-up and termination signals only set a flag (and wake the input wait); the door
// notices them at its next check and ends through the carrier-loss path.

namespace bravano {

void installSignalHandlers();
// True once SIGHUP, SIGTERM or SIGINT has arrived.
bool hangUpSignalled();
// A descriptor that becomes readable when a signal has arrived (for poll).
int signalWakeDescriptor();
// For tests.
void resetSignalFlag();

}  // namespace bravano
