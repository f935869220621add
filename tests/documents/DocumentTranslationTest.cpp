#include "documents/DocumentTranslation.h"

#include <gtest/gtest.h>

#include <cstring>

namespace document_translation_test {

TEST(DocumentTranslation, TargetPathSharesTheNameAndSurvivesARename) {
  CDocumentTranslation document;
  document.SetFileName(CRefString("Quarterly report"));
  const CRefString handedOut = document.GetTargetPath();
  // Shared, not copied: the same text body.
  EXPECT_EQ(handedOut.GetText(), document.GetFileName().GetText());

  document.SetFileName(CRefString("Other"));
  EXPECT_STREQ(handedOut.GetText(), "Quarterly report");
  EXPECT_STREQ(document.GetTargetPath().GetText(), "Other");
}

TEST(DocumentTranslation, ConverterErrorIsReportedOnce) {
  CDocumentTranslation document;
  EXPECT_FALSE(document.HasConverterError());
  document.SetConverterError(7);
  EXPECT_TRUE(document.HasConverterError());
  EXPECT_EQ(document.TakeConverterError(), 7);
  EXPECT_FALSE(document.HasConverterError());
  EXPECT_EQ(document.TakeConverterError(), 0);
}

}  // namespace document_translation_test
