// What the dictionary table tests share: German-English headwords, entry
// words and editor records made from them, the flat main dictionary and
// companion files written from them, and a data manager over a scratch
// directory.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/files/FileRoles.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/EntryReadings.h"
#include "model/reading/ReadingHandles.h"
#include "storage/dictionaries/CtreeDictTable.h"
#include "storage/records/DictRecordStore.h"
#include "storage/dictionaries/SecondaryIndexCodec.h"
#include "storage/flat/FlatDictionaryWriter.h"
#include "support/EditorEntries.h"
#include "support/FileLayerTest.h"
#include "support/RefStringText.h"

namespace dict_fixtures {

constexpr int kPoolSize = 1000;

struct SHeadword {
  std::string text;
  uint8_t category;
  std::string translation;
};

// Entry words of the headwords, one per key in key order, the readings of
// a key in the order given.
inline std::vector<CEntryWordHandle> EntriesOf(const std::vector<SHeadword>& headwords,
                                               int32_t language = kLanguageGerman) {
  std::map<std::string, std::vector<SHeadword>> byKey;
  for (const SHeadword& headword : headwords) {
    byKey[Text(MakeDictionaryKey(headword.text.c_str(), language))].push_back(headword);
  }
  std::vector<CEntryWordHandle> entries;
  for (const auto& [key, readings] : byKey) {
    CEntryWordHandle word = NewEntryWord(language, kLanguageEnglish);
    for (const SHeadword& reading : readings) {
      word.AppendReading(MakeEntryInfoExHandle(reading.text.c_str(), reading.category, 0,
                                               GetZeroFeatureVector(), CAttributeSet(),
                                               reading.translation.c_str(), "", ""));
    }
    entries.push_back(word);
  }
  return entries;
}

// An editor's entry of the German headword with one record per
// translation.
inline CDictionaryEntry EditorEntry(const char* headword,
                                    const std::vector<std::string>& translations,
                                    uint8_t category = kPosNoun) {
  return MakeEditorEntry(LanguageIdToLangId(kLanguageGerman), LanguageIdToLangId(kLanguageEnglish),
                         headword, translations, category);
}

// "text=translation" of every record, in order.
inline std::vector<std::string> RecordsOf(const CDictionaryEntry& entry) { return RecordTexts(entry); }

// "text=translation" of every reading, in order.
inline std::vector<std::string> ReadingsOf(const CWordHandle& entry) {
  std::vector<std::string> texts;
  for (uint8_t i = 0; i < entry.GetReadingCount(); ++i) {
    texts.push_back(Text(entry.GetReadingEntryText(i)) + "=" +
                    Text(entry.GetReading(i).GetExtraText()));
  }
  return texts;
}

// Every way recognition or a caller may spell a headword: as written, in
// capitals, folded as German or French folds it, in small letters, and
// one letter longer (a key no table holds).
inline std::vector<std::string> QueriesOf(const std::vector<std::vector<SHeadword>>& lists) {
  std::vector<std::string> queries;
  for (const auto& list : lists) {
    for (const SHeadword& headword : list) {
      const CRefString text = headword.text.c_str();
      for (const CRefString& form :
           {text, text.GetUpper(), MakeDictionaryKey(text, kLanguageGerman),
            MakeDictionaryKey(text, kLanguageFrench), text.GetLower()}) {
        queries.push_back(Text(form));
        queries.push_back(Text(form) + "N");
      }
    }
  }
  return queries;
}

inline CCodedTextArray Forms(const std::vector<std::string>& texts) {
  CCodedTextArray forms;
  uint8_t number = 1;
  for (const std::string& text : texts) forms.Append(CCodedText{0, 1, number++, text.c_str()});
  return forms;
}

// A flat main dictionary base.IDD of the headwords, keyed as the language
// keys them.
inline void WriteFlatDictionary(const CRefString& path, const std::vector<SHeadword>& headwords,
                                const char* abbreviations = "",
                                int32_t language = kLanguageGerman) {
  CFlatDictionaryWriter writer(kFlatEntryRecords);
  CDict700RecordStore store(language, kLanguageEnglish);
  ASSERT_TRUE(writer.SetDescription("main words"));
  ASSERT_TRUE(writer.SetAbbreviations(abbreviations));
  for (const CEntryWordHandle& entry : EntriesOf(headwords, language)) {
    ASSERT_TRUE(writer.AddEntry(store, entry)) << Text(writer.GetMessage());
  }
  ASSERT_TRUE(writer.Write(kRoleProgram, path)) << Text(writer.GetMessage());
}

// A flat companion index base.IID: form key -> headwords.
inline void WriteFlatCompanion(const CRefString& path,
                               const std::vector<std::pair<std::string, std::string>>& forms) {
  CFlatDictionaryWriter writer(kFlatCompanionRecords);
  CSecondaryIndexCodec codec;
  for (const auto& [form, headword] : forms) {
    CCodedTextArray list;
    list.Append(CCodedText{0, 1, 2, headword.c_str()});
    codec.SetRecord(form.c_str(), list);
    ASSERT_TRUE(codec.Encode());
    ASSERT_TRUE(writer.Add(form.c_str(), codec.GetBuffer(), codec.GetRecordLength()));
  }
  ASSERT_TRUE(writer.Write(kRoleProgram, path)) << Text(writer.GetMessage());
}

// A scratch directory and a data manager of the test's own.
class CDictionaryTest : public CFileLayerTest {
 protected:
  void SetUp() override {
    CFileLayerTest::SetUp();
    ASSERT_EQ(dm_.Initialise(30, kPoolSize, 4), kDmOk);
  }

  std::unique_ptr<CCtreeDictTable> Keyed(const std::string& leaf, int32_t mode) {
    return std::make_unique<CCtreeDictTable>(kLanguageGerman, kLanguageEnglish, Name(leaf), mode,
                                             "words", dm_);
  }

  // A keyed dictionary made by the table and filled through its edits.
  std::unique_ptr<CCtreeDictTable> KeyedWith(const std::string& leaf,
                                             const std::vector<SHeadword>& headwords) {
    auto table = Keyed(leaf, kCtreeDictCreate);
    EXPECT_EQ(table->TakeStatus(), 0);
    for (const CEntryWordHandle& entry : EntriesOf(headwords)) {
      EXPECT_TRUE(table->WriteEntry(entry)) << table->GetStatus();
    }
    return table;
  }

  bool NothingOpen() { return dm_.FreeFileNumber(kPoolSize) == 0; }

  CDataManager dm_;
};

}  // namespace dict_fixtures
