// CInflectionTables: one language's inflection tables in the working form
// of its inflectors. A provider's reader fills the image from the .VER
// file (InflectionTableImage.h); Convert turns the stem patterns and ending
// sources into ready texts, files the ending records for recognition and
// frees the packed texts. After that the tables never change: every
// inflector of the language may hold the same tables through a counted
// handle, whatever dictionary it serves.
//
// Reads are bounded: a number outside a table reads as the empty record
// or pattern. One thread, like the inflectors that hold the tables.
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/containers/CountedHandle.h"
#include "base/strings/RefString.h"
#include "model/sentence/SharedWordList.h"
#include "morphology/EndingIndex.h"
#include "morphology/InflectionTableImage.h"

// One ending source made ready for generation and recognition.
struct CEndingRecord {
  uint8_t flags = 0;             // kEndingTwoPart: two parts applied together
  uint8_t stemNumber = 0;        // 1-based stem pattern of the ending; 0 none
  CRefString text;               // as stored, a leading grave accent kept
  CRefString recognitionText;    // folded, upper-cased, no grave accent, cut at '{'
  uint8_t lastCharacter = 0;     // of the folded text before the cut; ' ' never matches
  CRefStringArray alternatives;  // the items of a braced text
  uint8_t bracePosition = 0;     // position of '{' in the folded text; 0 none
  CRefString firstPart;          // two-part record: folded text before the first ','
  CRefString secondPart;         // and after it
  CRefStringArray tokens;        // the text's ','-separated fields, split once
};

class CEndingRecordArray : public CGrowableArray<CEndingRecord> {
 public:
  bool Append(const CEndingRecord& record) { return Add(record); }
  void Clear() { RemoveAll(); }
};

// One word-ending rule (EndingRules.h): text, part of speech, the class it
// gives and the number of final letters it looks at.
struct SEndingRule {
  CRefString text;
  uint8_t partOfSpeech = 0;
  uint8_t result = 0;
  uint8_t suffixLength = 0;
};

class CEndingRuleArray : public CGrowableArray<SEndingRule> {
 public:
  bool Append(const SEndingRule& rule) { return Add(rule); }
  void Clear() { RemoveAll(); }
};

class CInflectionTables : public CCountedBody {
 public:
  // How recognition places a record's ending in a word, fixed by the last
  // mark of the record's stem: a two-part record goes through
  // MatchAlternatives; '!' the whole word; '$' at the end; any other mark
  // wherever FindKey finds the ending.
  enum class EEndingPlace : uint8_t { kTwoPart, kWholeWord, kAtEnd, kAnywhere };
  // One ending record made ready for recognition, so that proposing a
  // candidate copies no text until it has one.
  struct SRecognitionStep {
    EEndingPlace place = EEndingPlace::kAnywhere;
    bool endsAnything = false;  // kAtEnd with the ending "*": the stem is appended
    bool givesNothing = false;  // the placed stem equals the placed ending
    bool insertsStem = false;   // false for the stem "%", which only deletes
    CRefString stem;            // the folded stem without its '!' or '$'
    // LetterMask of what FindKeyIn must find in the word for the record to
    // propose anything: a two-part record's first part, an ending placed
    // anywhere; 0 for the rest.
    uint64_t requiredLetters = 0;
  };
  class CRecognitionStepArray : public CGrowableArray<SRecognitionStep> {
   public:
    bool Append(const SRecognitionStep& step) { return Add(step); }
  };

  CInflectionTables() = default;
  CInflectionTables(const CInflectionTables&) = delete;
  CInflectionTables& operator=(const CInflectionTables&) = delete;
  ~CInflectionTables() = default;

  // Converts the filled image for the language; false, with everything
  // emptied, when memory ran out.
  [[nodiscard]] bool Convert(int32_t language);
  // Empties the image and every converted table.
  void Clear();

  // The ending record of a 1-based number; the empty record outside.
  const CEndingRecord& GetEnding(uint32_t number) const { return endings.GetAt(number - 1); }
  // The stem pattern of a 1-based number; the empty pattern outside.
  const CStringPair& GetStem(uint32_t number) const { return stems.GetAt(number - 1); }
  // The ','-separated fields of a stem pattern as stored; none outside.
  const CRefStringArray& GetStemTokens(uint32_t number) const {
    return stemTokens.GetAt(number - 1);
  }

  CInflectionTableImage image;
  // The stem pattern lists: first as stored, second folded to plain letters
  // in the language and upper-cased.
  CStringPairArray stems;
  // By stem, the fields of its stored text, split once for generation.
  class CTokenListArray : public CGrowableArray<CRefStringArray> {};
  CTokenListArray stemTokens;
  CEndingRecordArray endings;
  CEndingRuleArray endingRules;
  CRecognitionStepArray recognitionSteps;  // one per ending record
  // The ending records by the text a word must end with for each to apply.
  CEndingIndex endingIndex;

 private:
  bool ConvertStems(int32_t language);
  bool ConvertEndings(int32_t language);
  bool ConvertEndingRules();
  bool BuildRecognitionSteps();
  bool BuildEndingIndex();
  // The text a word must end with for record `number` to apply; empty
  // when there is none that an index can use.
  CRefString EndingKeyOf(uint32_t number) const;
};

using CInflectionTablesHandle = TCountedHandle<CInflectionTables>;
