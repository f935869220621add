/*
 * Checks the process-wide message hook: a message goes to the function SetMessageHook installed
 * last, or nowhere if that is null. A recorder installs itself when constructed and puts the
 * previous hook back when destroyed, so nested recorders have to end in the reverse order of their
 * creation.
 */
#include "base/core/MessageHook.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RecordingMessageHook.h"

namespace {

using Messages = std::vector<std::string>;

TEST(MessageHookTest, MessagesReachTheInstalledHookInOrder) {
  CRecordingMessageHook recorder;
  CallMessageHook("first");
  CallMessageHook("second");
  EXPECT_EQ(recorder.Messages(), (Messages{"first", "second"}));
}

TEST(MessageHookTest, WithoutAHookMessagesAreDropped) {
  CRecordingMessageHook recorder;
  const MessageHookFn installed = SetMessageHook(nullptr);
  ASSERT_NE(installed, nullptr);
  CallMessageHook("nobody hears this");
  // The call returns the hook it replaces, so null confirms that none was installed meanwhile.
  EXPECT_EQ(SetMessageHook(installed), nullptr);
  CallMessageHook("heard");
  EXPECT_EQ(recorder.Messages(), Messages{"heard"});
}

TEST(MessageHookTest, WarnMemoryLowSendsTheFixedText) {
  CRecordingMessageHook recorder;
  WarnMemoryLow();
  EXPECT_EQ(recorder.Messages(),
            Messages{"Memory is dangerously low.  Save all work and close some windows"});
}

TEST(MessageHookTest, NestedRecordersRestoreTheOuterOne) {
  CRecordingMessageHook outer;
  CallMessageHook("outer 1");
  {
    CRecordingMessageHook inner;
    CallMessageHook("inner");
    EXPECT_EQ(inner.Messages(), Messages{"inner"});
  }
  CallMessageHook("outer 2");
  EXPECT_EQ(outer.Messages(), (Messages{"outer 1", "outer 2"}));
}

TEST(MessageHookTest, RecorderPutsThePreviousHookBack) {
  const MessageHookFn before = SetMessageHook(&WriteMessageToStandardError);
  { CRecordingMessageHook recorder; }
  EXPECT_EQ(SetMessageHook(before), &WriteMessageToStandardError);
}

TEST(MessageHookTest, StandardErrorHookWritesOneUtf8LinePerMessage) {
  ::testing::internal::CaptureStderr();
  WriteMessageToStandardError("plain");
  // The literal is split so that the 'e' is not read as a further digit of the hex escape. Byte 80
  // is the euro sign in code page 1252 and takes three bytes in UTF-8.
  WriteMessageToStandardError("Gr\xF6\xDF" "e \x80");
  const std::string written = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(written, "plain\nGr\xC3\xB6\xC3\x9F" "e \xE2\x82\xAC\n");
}

}  // namespace
