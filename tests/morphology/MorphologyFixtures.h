// Shared pieces of the morphology tests: small English, Spanish, French and
// German paradigm sources, the builder run over them, a dictionary table in
// memory (with or without a companion index of word forms) that counts its
// look-ups, and a fixture that installs built tables in a scratch program
// directory for the file provider to read.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/strings/LangString.h"
#include "base/strings/RefString.h"
#include "model/reading/EntryContainers.h"
#include "model/words/WordBody.h"
#include "model/words/WordHandle.h"
#include "morphology/Inflector.h"
#include "morphology/LanguageTableProvider.h"
#include "morphology/MorphologyTableBuilder.h"
#include "storage/dictionaries/DictionaryTable.h"
#include "support/FileLayerTest.h"
#include "support/RefStringText.h"

// Paradigm sources (UTF-8).
extern const char* const kEnglishSource;
extern const char* const kSpanishSource;
extern const char* const kFrenchSource;
extern const char* const kGermanSource;

// The tables built from a source, with the message in UTF-8 for the
// tests' reports.
struct SBuiltTables {
  int32_t status = 0;
  uint32_t badLine = 0;
  std::string message;  // UTF-8
  std::vector<uint8_t> ver;
  std::vector<uint8_t> mod;
};
SBuiltTables BuildTables(const std::string& source);

// A Windows-1252 text from UTF-8, for words with accents.
CRefString Cp(const char* utf8);
std::string Utf8(const CRefString& text);

// A dictionary in memory: readings by folded, upper-cased key, and when
// switched on a companion index of (headword, group, form) items by surface
// key. Counts the exact look-ups recognition makes.
class CFakeDictionary : public CDictionaryTable {
 public:
  CFakeDictionary(int32_t language, int32_t otherLanguage)
      : CDictionaryTable(language, otherLanguage) {}

  // headword is UTF-8.
  void AddEntry(const char* headword, uint8_t partOfSpeech, uint8_t inflectionClass,
                uint32_t attributes = 0);
  // Lists every form of every entry (through the inflector) in the index,
  // and switches the index on.
  void IndexFormsOf(const CInflectorRef& inflector);
  void AddIndexItem(const std::string& surfaceKey, const char* headword, uint8_t group,
                    uint8_t form);
  void SetHasIndex(bool hasIndex) { hasIndex_ = hasIndex; }

  bool FindEntry(const CRefString& key, CWordHandle& entry) override;
  bool FindNearest(const CRefString& key, CWordHandle& entry) override;
  bool FindLongestPrefix(const CRefString&, uint8_t& length, CWordHandle&) override {
    length = 0;
    return false;
  }
  bool ContainsKey(const CRefString& key) override { return entries_.count(Text(key)) != 0; }
  bool StepEntry(int32_t, uint8_t, CWordHandle&) override { return false; }
  bool HasSecondaryIndex() const override { return hasIndex_; }
  bool LookUpSecondaryIndex(const CRefString& word, CCodedTextArray& forms) override;

  int lookups = 0;
  std::vector<std::string> lookedUpKeys;

 private:
  struct SEntry {
    CRefString headword;
    uint8_t partOfSpeech;
    uint8_t inflectionClass;
    uint32_t attributes;
  };
  std::map<std::string, std::vector<SEntry>> entries_;
  std::map<std::string, std::vector<CCodedText>> index_;
  bool hasIndex_ = false;
};

// Installs built tables as <Language>.VER and <Language>.MOD in the scratch
// program directory and makes engines over them.
class CMorphologyTest : public CFileLayerTest {
 protected:
  void TearDown() override;

  // Builds the source and writes both files; fails the test when the
  // builder refuses.
  void Install(const std::string& source, int32_t language);
  // Writes raw bytes as the language's file ("VER" or "MOD").
  void InstallBytes(int32_t language, const char* extension, const std::vector<uint8_t>& bytes);
  CInflectorRef MakeEngine(int32_t language, CDictionaryTable* host = nullptr) {
    return CInflectorRef(&provider_, host, language);
  }

  CTableFileProvider provider_;
};

// Readings of a word that are not excluded: "entry text/part of speech".
std::vector<std::string> LiveReadings(const CWordHandle& word);
// The forms recognised for a reading: "group.form:text".
std::vector<std::string> FormsOf(const CWordHandle& word, uint8_t reading);
// The first live reading's index, or 255.
uint8_t FirstLive(const CWordHandle& word);

// A folded, upper-cased surface word in the language.
CLangString Surface(const char* utf8, int32_t language);
