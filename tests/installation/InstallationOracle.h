// Support of the installation-data tests: the readable word lists of
// data/morphology/<language>/words.txt, a dictionary in memory that holds
// their headwords (so that recognition can look candidates up), and the
// outside oracle, the hunspell command with a Debian dictionary.
//
// Word lists are UTF-8, one "<part of speech> <class> <headword>" a line;
// blank lines and lines starting with '#' are skipped. Nothing throws: a
// list that cannot be read is empty, and an oracle that cannot run answers
// false.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/strings/RefString.h"
#include "model/words/WordHandle.h"
#include "storage/dictionaries/DictionaryTable.h"
#include "support/HunspellOracle.h"

struct SListedWord {
  uint8_t partOfSpeech = 0;
  uint8_t inflectionClass = 0;
  std::string headword;  // UTF-8
};

// The words of a list file; `error` names the first bad line, if any.
std::vector<SListedWord> ReadWordList(const std::string& path, std::string& error);

// A dictionary in memory: readings by folded, upper-cased key.
class CWordListDictionary : public CDictionaryTable {
 public:
  CWordListDictionary(int32_t language, int32_t otherLanguage)
      : CDictionaryTable(language, otherLanguage) {}

  void AddEntry(const SListedWord& word);

  bool FindNearest(const CRefString& key, CWordHandle& entry) override;
  bool FindLongestPrefix(const CRefString&, uint8_t& length, CWordHandle&) override {
    length = 0;
    return false;
  }
  bool ContainsKey(const CRefString& key) override;
  bool StepEntry(int32_t, uint8_t, CWordHandle&) override { return false; }

 private:
  struct SEntry {
    CRefString headword;
    uint8_t partOfSpeech;
    uint8_t inflectionClass;
  };
  std::map<std::string, std::vector<SEntry>> entries_;
};

// Windows-1252 and UTF-8 texts.
CRefString FromUtf8(const std::string& utf8);
std::string ToUtf8(const CRefString& text);

