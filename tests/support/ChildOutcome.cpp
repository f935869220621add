/*
 * Waits for child processes up to kChildWaitMs and gives up root rights for tests that need an
 * ordinary user.
 */
#include "support/ChildOutcome.h"

#include <gtest/gtest.h>
#include <unistd.h>

void ExpectChildEnds(CChildProcess& child) {
  int code = -1;
  ASSERT_TRUE(child.Wait(kChildWaitMs, code)) << "the child did not end in time";
  EXPECT_EQ(code, kChildDone);
}

int ChildExitCode(CChildProcess& child) {
  int code = -1;
  // A child that does not end in time answers -1.
  return child.Wait(kChildWaitMs, code) ? code : -1;
}

bool RunAsOrdinaryUser() {
  const gid_t nobodyGroup = 65534;
  const uid_t nobodyUser = 65534;
  // The group has to change first, because after setuid the process no longer has the right to.
  return geteuid() != 0 || (setgid(nobodyGroup) == 0 && setuid(nobodyUser) == 0);
}
