// The engine-level request for a form straight from the source language's
// inflection tables, against a small German-English installation with the
// installation's German tables: the language definition's numbers map to
// the tables' ones, a separable prefix follows the form, and every request
// the tables cannot serve answers the empty text without touching the
// session's status.
#include <gtest/gtest.h>

#include <string>

#include "WordOperationsFixture.h"
#include "model/rules/ObjectPath.h"

namespace generate_form_from_tables_test {

using namespace word_operations;

class GenerateFormFromTablesTest : public CWordOperationsFixture {
 protected:
  void SetUp() override {
    Start(SEngineInstallationOptions().Pairs({"EG"}).Entries(
        "GE", {"kaufen\tVerb\tbuy\t", "einkaufen\tVerb\tshop\t+Separable"}));
    session_ = OpenIn(kGerman, kEnglish);
    ASSERT_GE(session_, 0);
  }

  // The source reading of the word's first analysis, as a caller holds it.
  CTransInfoHandle SourceReading(const char* word) {
    const CTransWordArray words = engine_->AnalyseToken(session_, Wide(word));
    EXPECT_EQ(engine_->TakeSessionStatus(session_), 0);
    EXPECT_GT(words.GetCount(), 0u) << word;
    CObjectPath path;
    path.side = kPathSideSource;
    return words.GetAt(0).GetInfoHandle(path);
  }

  std::string Form(const CWordInfoHandle& reading, int32_t form, int32_t inflection) {
    return W(engine_->GenerateFormFromTables(session_, reading, form, inflection));
  }

  int32_t session_ = -1;
};

TEST_F(GenerateFormFromTablesTest, DefinitionNumbersReachTheTablesOneHigher) {
  const struct {
    const char* word;
    int32_t form;
    int32_t inflection;
    const char* expected;
  } cases[] = {
      {"kaufen", 0, 1, "gekauft"},
      {"kaufen", 1, 0, "kaufe"},
      {"kaufen", 1, 2, "kauft"},
      {"kaufen", 3, 0, "kaufte"},
      // The prefix the tables hand back apart follows the finite form.
      {"einkaufen", 1, 2, "kauft ein"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Form(SourceReading(c.word), c.form, c.inflection), c.expected)
        << c.word << " " << c.form << " " << c.inflection;
    EXPECT_EQ(engine_->TakeSessionStatus(session_), 0);
  }
}

TEST_F(GenerateFormFromTablesTest, NumbersTheTablesCannotTakeAnswerEmpty) {
  const CTransInfoHandle reading = SourceReading("kaufen");
  ASSERT_EQ(Form(reading, 1, 2), "kauft");
  const struct {
    int32_t form;
    int32_t inflection;
  } cases[] = {{-1, 0}, {0, -1}, {255, 0}, {0, 255}, {254, 254}};
  for (const auto& c : cases) {
    EXPECT_EQ(Form(reading, c.form, c.inflection), "") << c.form << " " << c.inflection;
    EXPECT_EQ(engine_->TakeSessionStatus(session_), 0);
  }
}

TEST_F(GenerateFormFromTablesTest, AReadingWithoutEntryTextAnswersEmpty) {
  EXPECT_EQ(Form(CWordInfoHandle(), 1, 2), "");
  EXPECT_EQ(engine_->TakeSessionStatus(session_), 0);
}

TEST_F(GenerateFormFromTablesTest, ABadSessionOrADirectionWithoutAnalyserAnswersEmpty) {
  const CTransInfoHandle reading = SourceReading("kaufen");
  for (const int32_t bad : {-1, engine_->GetSessionCount()}) {
    EXPECT_EQ(W(engine_->GenerateFormFromTables(bad, reading, 1, 2)), "") << bad;
  }
  engine_.reset();
  const int32_t bare = OpenWith(nullptr, nullptr);
  ASSERT_GE(bare, 0);
  EXPECT_EQ(W(engine_->GenerateFormFromTables(bare, reading, 1, 2)), "");
  EXPECT_EQ(engine_->TakeSessionStatus(bare), 0);
}

}  // namespace generate_form_from_tables_test
