// A file-layer fixture whose temporary directory (role 5) is the scratch
// directory too, so every work file the code under test makes is visible
// to the test and removed with it. TEMP is put back after each test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/Environment.h"
#include "support/FileLayerTest.h"

class CTempDirectoryTest : public CFileLayerTest {
 protected:
  void SetUp() override {
    CFileLayerTest::SetUp();
    ASSERT_TRUE(PlatformSetEnv("TEMP", root_.c_str()));
    ASSERT_TRUE(InitDirectories(CRefString(root_.c_str())));
  }
  void TearDown() override {
    (void)PlatformSetEnv("TEMP", previousTemp_.empty() ? nullptr : previousTemp_.c_str());
    CFileLayerTest::TearDown();
  }

 private:
  std::string previousTemp_ = [] {
    std::string value;
    return PlatformGetEnv("TEMP", value) ? value : std::string();
  }();
};
