// A test fixture for the file layer: a scratch directory made the program
// directory (roles 0 and 1) for each test, and the layer released after it
// (archives unmounted, the handle-limit seam turned off).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/files/FileRoles.h"
#include "base/strings/RefString.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "support/ScratchDir.h"

class CFileLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.IsValid());
    root_ = FromNativePath(scratch_.PathText());
    ASSERT_TRUE(InitDirectories(CRefString(root_.c_str())));
  }
  void TearDown() override {
    PlatformSetHandleLimitForTests(kNoHandleLimit);
    ReleaseFileLayer();
  }

  // The full engine-side name of a file in the scratch directory.
  CRefString Name(const std::string& leaf) const { return CRefString((root_ + leaf).c_str()); }

  CScratchDir scratch_;
  std::string root_;
};
