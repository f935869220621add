// What the process tests share about their children: the exit codes that
// say where a child stopped, the bounded wait for a child that must get
// through, and the step a child takes to run as an ordinary user, since
// permission bits do not stop root.
#pragma once

#include "support/ChildProcess.h"

enum : int {
  kChildDone = 0,
  kChildSetupFailed = 10,
  kChildNoGo = 11,  // the parent's signal never came
  kChildStepFailed = 12,
  kChildNoUser = 13,  // no ordinary user to run as
};

// How long a test waits for a child's signal or end.
constexpr int kChildWaitMs = 10000;
// How long a child waits for its parent's next signal. The parent may do
// much between two signals (start an editor, under the sanitizers, on a
// loaded machine), so the bound is wide; a parent that ends or is killed
// closes its pipe, which ends the wait at once.
constexpr int kParentWaitMs = 300000;

// Waits for the child's end and expects it to have exited with kChildDone.
void ExpectChildEnds(CChildProcess& child);
// The child's exit code, or -1 when it did not end in time or not normally.
int ChildExitCode(CChildProcess& child);
// In a child: a process run by root becomes the user "nobody"; others stay
// as they are. False when root could not give up its rights.
bool RunAsOrdinaryUser();
