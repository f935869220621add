// The ending rules' proposals on the demo installation: a word, its part of
// speech and the class the rules propose for it (255 when none applies).
// The test itself lies in InstallationDataTest.cpp; each language's file
// instantiates it with its own table of cases.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "base/files/FileRoles.h"
#include "morphology/LanguageTableProvider.h"

struct SProposal {
  int32_t language;
  const char* word;
  uint8_t partOfSpeech;
  uint8_t expected;
};

inline std::ostream& operator<<(std::ostream& out, const SProposal& c) {
  return out << c.word << " pos " << int(c.partOfSpeech);
}

class CEndingRuleProposalTest : public ::testing::TestWithParam<SProposal> {
 protected:
  void SetUp() override { ASSERT_TRUE(InitDirectories(CRefString(WB_DEMO_DIR))); }
  void TearDown() override { ReleaseFileLayer(); }
  CTableFileProvider provider_;
};
