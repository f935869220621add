// The two-process helper the lock tests stand on: a test whose child has
// ended early must fail with a message, not be ended by the system.
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

namespace child_process_test {

constexpr int kWaitMs = 10000;

TEST(ChildProcessTest, ASendToAChildThatHasEndedFailsAndTheTestGoesOn) {
  CChildProcess child;
  ASSERT_TRUE(child.Start([](const CChildChannel&) { return 7; }));
  int exitCode = -1;
  ASSERT_TRUE(child.Wait(kWaitMs, exitCode));
  EXPECT_EQ(exitCode, 7);
  // The pipe has no reader left: without care the write would raise a
  // signal that ends this whole program.
  EXPECT_FALSE(child.Send('G'));
  char signal = 0;
  EXPECT_FALSE(child.Receive(signal, 100));
}

TEST(ChildProcessTest, SignalsGoBothWays) {
  CChildProcess child;
  ASSERT_TRUE(child.Start([](const CChildChannel& channel) {
    char signal = 0;
    if (!channel.Receive(signal, kWaitMs)) return 1;
    return channel.Send(static_cast<char>(signal + 1)) ? 0 : 2;
  }));
  ASSERT_TRUE(child.Send('A'));
  char answer = 0;
  ASSERT_TRUE(child.Receive(answer, kWaitMs));
  EXPECT_EQ(answer, 'B');
  int exitCode = -1;
  ASSERT_TRUE(child.Wait(kWaitMs, exitCode));
  EXPECT_EQ(exitCode, 0);
}

}  // namespace child_process_test
