// A real English-to-German word analyser for the instruction tests that
// need the dictionary's answers (retexting a word, the joined-verb test):
// the installation's English tables and a flat main dictionary written from
// source lines by the project's own writers into the scratch directory of
// each test, the direction's chain over it and the source analyser over the
// chain. Look-ups find headwords exactly; the dictionary has no index of
// inflected forms.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analysis/analyser/WordAnalyser.h"
#include "base/files/FileRoles.h"
#include "model/elements/WordAnalyserRef.h"
#include "model/grammar/LanguageTable.h"
#include "morphology/LanguageTableProvider.h"
#include "morphology/MorphologyFileFormat.h"
#include "storage/dictionaries/DictionaryChain.h"
#include "storage/dictionaries/FlatDictTable.h"
#include "storage/flat/FlatDictionarySource.h"
#include "storage/flat/FlatDictionaryWriter.h"
#include "support/FileLayerTest.h"
#include "support/LanguageTables.h"
#include "support/RefStringText.h"

namespace dictionary_analyser_fixture {

class CDictionaryAnalyserTest : public CFileLayerTest {
 protected:
  void TearDown() override {
    analyser_.Release();
    chain_.reset();
    CFileLayerTest::TearDown();
  }

  // Installs the English tables and a dictionary of the lines (flat
  // dictionary source, tab-separated: headword, class, translation), then
  // makes the analyser over them; its status starts cleared, as the engine
  // clears it before a request.
  void MakeAnalyser(const std::vector<std::string>& lines) {
    const SMorphologyTables& tables = InstallationMorphologyTables(kLanguageEnglish);
    ASSERT_EQ(tables.status, kMorphBuildOk);
    ASSERT_TRUE(scratch_.WriteFile(Text(GetMorphologyFileName(kLanguageEnglish, "VER")),
                                   std::string(tables.ver.begin(), tables.ver.end())));
    ASSERT_TRUE(scratch_.WriteFile(Text(GetMorphologyFileName(kLanguageEnglish, "MOD")),
                                   std::string(tables.mod.begin(), tables.mod.end())));
    std::string source = "@languages E G\n";
    for (const std::string& line : lines) source += line + "\n";
    CFlatDictionarySource parsed;
    ASSERT_TRUE(parsed.Parse(source)) << Text(parsed.GetMessage());
    CFlatDictionaryWriter writer(kFlatEntryRecords);
    ASSERT_TRUE(parsed.WriteTo(writer)) << Text(parsed.GetMessage());
    ASSERT_TRUE(writer.Write(kRoleProgram, Name("EGTEST.IDD"))) << Text(writer.GetMessage());
    chain_ = std::make_unique<CDictionaryChain>(kLanguageEnglish, kLanguageGerman);
    std::unique_ptr<CDictionaryTable> table =
        std::make_unique<CDict700Table>(kLanguageEnglish, kLanguageGerman, Name("EGTEST"));
    ASSERT_EQ(table->TakeStatus(), 0);
    ASSERT_TRUE(chain_->AddMember(table, Name("EGTEST"), 0));
    CWordAnalyserServices* const made =
        CSourceWordAnalyser::Make(&provider_, kLanguageEnglish, kLanguageGerman, chain_.get(),
                                  nullptr);
    ASSERT_NE(made, nullptr);
    made->SetStatus(0);
    analyser_ = CWordAnalyserRef(made);
  }

  const CWordAnalyserRef& Analyser() const { return analyser_; }

 private:
  CTableFileProvider provider_;
  std::unique_ptr<CDictionaryChain> chain_;
  CWordAnalyserRef analyser_;
};

}  // namespace dictionary_analyser_fixture
