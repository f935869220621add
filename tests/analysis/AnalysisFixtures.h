// What the analysis tests share: a scratch program directory holding a
// small flat dictionary written from readable source lines by the
// project's own writers (optionally with a companion index of the forms
// the installed tables generate), morphology tables built from a
// morphbuilder source (inline, or the installation's
// data/morphology/<folder>/tables.txt), the direction's dictionary chain
// over them, and a CSourceWordAnalyser over that chain; and helpers that
// list a word's readings as text.
//
// Texts in and out of the helpers are UTF-8; the engine side is
// Windows-1252.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analyser/WordAnalyser.h"
#include "base/strings/LangString.h"
#include "base/strings/RefString.h"
#include "model/elements/TransWord.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/words/WordHandle.h"
#include "morphology/LanguageTableProvider.h"
#include "morphology/MorphologyTableBuilder.h"
#include "storage/dictionaries/DictionaryChain.h"
#include "support/FileLayerTest.h"
#include "support/RefStringText.h"

// A Windows-1252 text from UTF-8 (accents, umlauts), and back.
CRefString Cp(const std::string& utf8);
std::string Utf8(const CRefString& text);

// How the tests spell a word's alternatives: "source entry text=target
// text/part of speech" per pairing, the alternatives joined by '|', a
// compound as its positions in braces joined by " + ".
struct SWordDescription {
  bool markProper = false;    // " P" after a source reading marked Proper
  bool markExcluded = false;  // '~' before an excluded alternative
  bool utf8 = true;           // the texts as UTF-8, else as their bytes
};
std::string DescribeAlternative(const CPairRef& alternative, const SWordDescription& how);
std::string DescribeWord(const CTransWord& word, const SWordDescription& how);
// A tagged text of the language from UTF-8.
CLangString Lang(const std::string& utf8, int32_t language);
// The text folded to plain letters in the language and upper-cased: the
// form of the dictionary keys.
CLangString Key(const std::string& utf8, int32_t language);

// The readings that are not excluded, as "entry text/part of speech"
// ("Haus/1"), in order.
std::vector<std::string> Readings(const CWordHandle& word);
// Every reading, excluded ones too, as "text|part of speech|translation".
std::vector<std::string> ReadingDetails(const CWordHandle& word);
// The word's reading groups as "first+count" ("1+1").
std::vector<std::string> ReadingGroups(const CWordHandle& word);

// The lines of data/morphology/<folder>/words.txt that are not comments.
std::vector<std::string> InstallationWordList(int32_t language);
// The lines of data/dictionaries/core/<S><T>.txt that are entries.
std::vector<std::string> CoreDictionary(int32_t language, int32_t otherLanguage);

// A table of word cases of one language, read with the core dictionary of
// one direction; a test names it by its language.
template <typename Case>
struct SCoreWordTable {
  const char* name;
  int32_t language;
  int32_t otherLanguage;  // the direction's core dictionary
  std::vector<Case> words;
};

template <typename Case>
void PrintTo(const SCoreWordTable<Case>& table, std::ostream* out) {
  *out << table.name;
}
// The word list's "<class> <pattern> <headword>" lines as dictionary
// entries that translate each word as itself.
std::vector<std::string> WordListEntries(int32_t language);

class CAnalysisTest : public CFileLayerTest {
 protected:
  void TearDown() override;

  // Builds the source's .VER and .MOD files for the language into the
  // program directory; fails the test when the builder refuses.
  void InstallMorphology(int32_t language, const std::string& source);
  // The installation's own tables of the language.
  void InstallInstallationMorphology(int32_t language);
  // Writes built tables; fails the test when they were refused.
  void InstallTables(int32_t language, const SMorphologyTables& tables);

  // Writes the flat dictionary <name>.IDD of the pair from source lines,
  // one reading a line, tab-separated (UTF-8):
  //   headword <TAB> class <TAB> translation [<TAB> attributes [<TAB>
  //   comment [<TAB> phrase [<TAB> pattern]]]]
  // e.g. "Haus\tNoun\thouse\t+Neuter" (storage/flat/FlatDictionarySource.h
  // has the whole format). With `indexForms`, also <name>.IID, the
  // companion index of every form the installed tables of the language
  // generate for the readings (install the morphology first). The table
  // becomes the next member of the chain, which is made for the pair on
  // first use.
  void AddDictionary(int32_t language, int32_t otherLanguage, const std::vector<std::string>& lines,
                     bool indexForms = false, const std::string& name = "");

  // Installs the language's tables with the verb classes of the
  // installation, and as its dictionary the direction's core dictionary with
  // the word list's words. Empty when done; otherwise why not, with `skip`
  // set when only the verb templates are missing from this machine.
  std::string InstallCoreWords(int32_t language, int32_t otherLanguage, bool& skip);

  // The analyser of the chain's direction over the installed tables, its
  // language module made by the maker (null: the base module). Its status
  // starts as the module left it (3 when the language has no tables); like
  // the engine before a request, this clears it.
  CSourceWordAnalyser& MakeAnalyser(LanguageModuleMaker moduleMaker = nullptr);
  CSourceWordAnalyser& Analyser() { return *analyser_; }

  // LookUp of a UTF-8 word; the readings are the current word's.
  bool LookUp(const std::string& word, uint8_t flag = 1, uint8_t requiredCategory = 0);
  // The current word's readings (Readings above).
  std::vector<std::string> Current() const { return Readings(analyser_->GetCurrentWord()); }

  CTableFileProvider provider_;
  std::unique_ptr<CDictionaryChain> chain_;
  std::unique_ptr<CSourceWordAnalyser> analyser_;

 private:
  void WriteCompanionIndex(int32_t language, const std::string& name,
                           const std::vector<std::string>& lines);
  int members_ = 0;
};
