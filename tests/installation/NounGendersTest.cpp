// The nouns of the installation's main dictionaries: in every direction
// whose source language has genders (German, French, Spanish, Italian,
// Portuguese), every noun reading of every part carries one of the
// language's genders. The workbench shows a noun with its gender and
// refuses to store one without, and the generators make articles and
// adjectives agree with it; a noun shipped without one can be neither
// shown nor edited as the language needs. The count is made over the
// files as they lie in the installation, by the reader the engine uses.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DictionaryParts.h"
#include "base/files/FileRoles.h"
#include "base/strings/RefString.h"
#include "model/grammar/AttributeTable.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "storage/dictionaries/FlatDictTable.h"
#include "support/RefStringText.h"

namespace noun_genders_test {

constexpr char kLetters[] = "ESGFIP";

// What a direction's main dictionary holds of nouns.
struct SNounCount {
  uint64_t nouns = 0;
  uint64_t withoutGender = 0;
  uint64_t foreignGender = 0;      // a gender the language lacks (neuter)
  std::vector<std::string> shown;  // a few of the faulty headwords, UTF-8
};

void Show(SNounCount& count, const CRefString& headword) {
  if (count.shown.size() < 8) count.shown.push_back(Win1252ToUtf8(Text(headword)));
}

// Counts the nouns of one file of the direction; false when it does not
// open.
bool CountNouns(int32_t source, int32_t target, const std::string& base, SNounCount& count) {
  CDict700Table table(source, target, CRefString(FromNativePath(base).c_str()));
  if (table.TakeStatus() != 0) return false;
  const uint32_t genders =
      FindAttributeMask("Masculine", kPosNoun) | FindAttributeMask("Feminine", kPosNoun) |
      FindAttributeMask("Neuter", kPosNoun) | FindAttributeMask("BothGenders", kPosNoun);
  const uint32_t neuter = FindAttributeMask("Neuter", kPosNoun);
  const int32_t entries = table.GetEntryCount();
  for (int32_t position = 0; position < entries; ++position) {
    const CRefString key = table.GetKeyAtPosition(position);
    CEntryWordHandle entry = NewEntryWord(source, target);
    if (key.IsEmpty() || !table.FindEntry(key, entry)) return false;
    for (uint8_t r = 0; r < entry.GetReadingCount(); ++r) {
      if (entry.GetReadingCategory(r, false) != kPosNoun) continue;
      ++count.nouns;
      const uint32_t mask = entry.GetReadingAttributes(r).GetMask();
      if ((mask & genders) == 0) {
        ++count.withoutGender;
        Show(count, entry.GetReadingEntryText(r));
      } else if (source != kLanguageGerman && (mask & neuter) != 0) {
        ++count.foreignGender;
        Show(count, entry.GetReadingEntryText(r));
      }
    }
  }
  return true;
}

class NounGendersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string first = std::string(WB_DEMO_DIR) + "GEGEN.IDD";
    if (!PlatformFileExists(first)) {
      GTEST_SKIP() << "the demo installation is not built (" << first
                   << " is missing): build the target demo";
    }
    ASSERT_TRUE(InitDirectories(CRefString(WB_DEMO_DIR)));
  }
  void TearDown() override { ReleaseFileLayer(); }
};

TEST_F(NounGendersTest, EveryNounOfALanguageWithGendersHasOneOfItsGenders) {
  std::ostringstream faults;
  uint64_t faulty = 0;
  uint64_t total = 0;
  for (const char s : std::string(kLetters)) {
    const int32_t source = LanguageIdFromLetter(s);
    if (source == kLanguageEnglish) continue;
    for (const char t : std::string(kLetters)) {
      if (s == t) continue;
      const int32_t target = LanguageIdFromLetter(t);
      const std::string base = std::string(WB_DEMO_DIR) + s + t + "GEN";
      SNounCount count;
      for (uint32_t part = 0; part < kMaxDictionaryParts; ++part) {
        const std::string name = DictionaryPartPath(base, part);
        if (part > 0 && !PlatformFileExists(name + ".IDD")) break;
        ASSERT_TRUE(CountNouns(source, target, name, count)) << name << " does not read";
      }
      total += count.nouns;
      // Each imported direction holds thousands of nouns, so none passes
      // by holding none.
      if (WB_FREEDICT_IMPORTED) {
        EXPECT_GT(count.nouns, 1000u) << s << t;
      }
      if (count.withoutGender + count.foreignGender == 0) continue;
      faulty += count.withoutGender + count.foreignGender;
      faults << "\n" << s << t << ": " << count.withoutGender << " of " << count.nouns
             << " noun readings without a gender, " << count.foreignGender
             << " with one the language lacks (";
      for (size_t i = 0; i < count.shown.size(); ++i) faults << (i > 0 ? ", " : "") << count.shown[i];
      faults << ")";
    }
  }
  EXPECT_GT(total, 0u);
  EXPECT_EQ(faulty, 0u) << faults.str();
}

}  // namespace noun_genders_test
