// FreeDict's usage labels in the source language's spelling: the same
// register in the words of either side, subjects spelled otherwise, and a
// language's name left where a label should be.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FreeDictEntry.h"
#include "TranslationCleaning.h"
#include "UsageLabels.h"
#include "model/grammar/LanguageTable.h"

namespace usage_labels_test {

struct SLabelCase {
  const char* label;  // UTF-8
  int32_t language;
  const char* expected;  // empty: dropped
};

TEST(UsageLabelsTest, ALabelReadsAsTheSourceLanguageSpellsItsMeaning) {
  const SLabelCase cases[] = {
      // The register labels of the German-English pair, each way.
      {"coll.", kLanguageGerman, "ugs."},
      {"ugs.", kLanguageGerman, "ugs."},
      {"ugs.", kLanguageEnglish, "coll."},
      {"coll.", kLanguageEnglish, "coll."},
      {"fig.", kLanguageGerman, "\xC3\xBC" "btr."},
      {"\xC3\xBC" "btr.", kLanguageEnglish, "fig."},
      {"formal", kLanguageGerman, "geh."},
      {"geh.", kLanguageEnglish, "formal"},
      {"dated", kLanguageGerman, "veraltend"},
      {"veraltend", kLanguageEnglish, "dated"},
      {"becoming dated", kLanguageGerman, "veraltend"},
      {"becoming dated", kLanguageEnglish, "becoming dated"},
      {"obs.", kLanguageGerman, "veraltet"},
      {"veraltet", kLanguageEnglish, "obs."},
      {"archaic", kLanguageGerman, "altert\xC3\xBC" "mlich"},
      {"rare", kLanguageGerman, "selten"},
      {"selten", kLanguageEnglish, "rare"},
      {"prov.", kLanguageGerman, "Sprw."},
      {"Sprw.", kLanguageEnglish, "prov."},
      {"Kindersprache", kLanguageEnglish, "children's speech"},
      // The other languages have their own words, whichever side wrote it.
      {"ugs.", kLanguageSpanish, "coloq."},
      {"fam.", kLanguageSpanish, "coloq."},
      {"abwertend", kLanguageSpanish, "despect."},
      {"coll.", kLanguageFrench, "fam."},
      {"ugs.", kLanguageItalian, "colloq."},
      {"veraltet", kLanguagePortuguese, "ant."},
      // Subjects and regions read alike everywhere; their other spellings
      // are folded to that one.
      {"med.", kLanguageGerman, "med."},
      {"Medizin", kLanguageSpanish, "med."},
      {"jur", kLanguageFrench, "jur."},
      {"\xC3\x96" "sterreich", kLanguageSpanish, "\xC3\x96" "s."},
      {"Am.", kLanguageGerman, "Am."},
      // A language's name is no label.
      {"Franz\xC3\xB6" "sisch", kLanguageGerman, ""},
      {"German", kLanguageEnglish, ""},
      {"fran\xC3\xA7" "ais", kLanguageFrench, ""},
      // What the table does not know, or a language it has no column for.
      {"[+ gen]", kLanguageGerman, "[+ gen]"},
      {"Jugendsprache", kLanguageEnglish, "Jugendsprache"},
      {"coll.", kLanguageNone, "coll."},
  };
  for (const SLabelCase& c : cases) {
    EXPECT_EQ(NormaliseUsageLabel(c.label, c.language), c.expected)
        << c.label << " in language " << c.language;
  }
}

TEST(UsageLabelsTest, ATermKeepsEachLabelOnceAndNoLanguageName) {
  SFreeDictEntry entry = ParseFreeDictEntry(
      "Knete <n, fem>\n"
      "dough [ugs.] [coll.] [Am.], Istanbul (Franz\xC3\xB6" "sisch)\n");
  CleanSenses(entry);
  NormaliseUsageLabels(entry, kLanguageGerman);
  ASSERT_EQ(entry.senses.size(), 1u);
  ASSERT_EQ(entry.senses[0].translations.size(), 2u);
  EXPECT_EQ(entry.senses[0].translations[0].labels, (std::vector<std::string>{"ugs.", "Am."}));
  EXPECT_EQ(entry.senses[0].translations[1].text, "Istanbul");
  EXPECT_TRUE(entry.senses[0].translations[1].labels.empty());
}

}  // namespace usage_labels_test
