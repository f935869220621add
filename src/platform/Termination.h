// Polite termination: a request to end the program (SIGTERM, SIGINT or
// SIGHUP, as a session logout or a test harness sends them) becomes a
// readable byte on a descriptor that an event loop can watch, so that the
// program ends through its own tear-down instead of dying in the middle.
#pragma once

// The descriptor to watch, made and the handlers installed on the first
// call; -1 when that was not possible (the signals then keep their default
// effect). Reading it takes the pending requests.
int PlatformTerminationDescriptor();
// Takes the pending requests (bytes) from the descriptor; true when there
// was at least one.
bool PlatformTakeTerminationRequest();
// Takes the pending requests like PlatformTakeTerminationRequest and
// answers the signal of the last one; 0 when there was none.
int PlatformTakeTerminationSignal();
// Ends the process by the signal's default effect, as if no handler had
// taken it, so that whoever waits for the process learns how it ended;
// for a program that has torn down what it made after a request.
void PlatformEndBySignal(int signal);
