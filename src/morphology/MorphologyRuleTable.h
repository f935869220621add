// CMorphologyRuleTable: the morphology rule records of one language, read
// once from its .MOD file through the language-table provider and never
// changed afterwards. Each record names a part of speech and an inflection
// pattern code with the pattern's display text and the condition under
// which the pattern may apply to a word. Callers hold a table through the
// counted CMorphologyRuleTableRef.
//
// Conditions: a list of tokens separated by ':', ',' or ';'. A condition
// with a ':' asks for one of the attributes whose letters it holds ('M'
// Masculine, 'F' Feminine, 'N' Neuter, 'Y' BothGenders; nouns only). Then
// "+T" or "=T": the word ends with T; "&T": it does not ("&S" also refuses
// a final 's', 'ß' or 'z'); "!T": the word is T; "^T": T first occurs at a
// position no greater than the word's length minus 3 (never for words of
// one or two characters); "-..." and "AND" ask nothing; other tokens are
// ignored. Comparisons are exact; an ending of 12 characters or more never
// counts as equal.
//
// Status: 0 when made; a table whose file is missing or refused holds no
// records (the provider reports and keeps the status), so every request
// answers nothing. Tables own their records and cannot be copied.
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/containers/CountedHandle.h"
#include "base/strings/RefString.h"
#include "model/grammar/ByteVector.h"
#include "model/words/WordAnalysisUtilities.h"

class CLanguageTableProvider;

// One record as the provider stores it.
struct SMorphologyRule {
  uint8_t partOfSpeech = 0;
  uint8_t ruleByte = 0;  // not used by the look-ups
  int16_t code = 0;      // the pattern code; the look-ups use its low byte
  CRefString text;       // up to 21 characters
  CRefString condition;  // up to 29 characters
};

class CMorphologyRuleArray : public CGrowableArray<SMorphologyRule> {
 public:
  bool Append(const SMorphologyRule& rule) { return Add(rule); }
  void Clear() { RemoveAll(); }
};

class CMorphologyRuleTable : public CCountedBody {
 public:
  // Empty, then the provider (when there is one) reads the language's
  // records.
  CMorphologyRuleTable(CLanguageTableProvider* provider, int32_t language);
  CMorphologyRuleTable(const CMorphologyRuleTable&) = delete;
  CMorphologyRuleTable& operator=(const CMorphologyRuleTable&) = delete;
  ~CMorphologyRuleTable();

  int32_t GetStatus() const { return status_; }
  void SetStatus(int32_t status) { status_ = status; }
  int32_t GetLanguage() const { return language_; }
  // The record count and the byte size of the record area, as the file's
  // head gave them.
  int16_t GetRecordCount() const { return recordCount_; }
  int16_t GetRecordBytes() const { return recordBytes_; }
  // Record i (from 0) of the first GetRecordCount; an empty record outside.
  const SMorphologyRule& GetRecord(uint32_t index) const;

  // The pattern text of the first record with the part of speech and the
  // pattern code (its low byte); empty when there is none.
  CRefString FindRecord(uint8_t partOfSpeech, uint8_t code) const;
  // Adds {pattern text; pattern code's low byte} to the collector for every
  // record of the part of speech whose condition holds for the word, in
  // record order; answers the number of items the collector then holds
  // (those it held before included).
  int32_t MatchRules(const CRefString& word, uint8_t partOfSpeech,
                     const CAttributeSet& attributes, CMatchCollector& collector) const;
  // Whether one record's condition holds for the word.
  static bool RuleMatches(const SMorphologyRule& rule, const CRefString& word,
                          uint8_t partOfSpeech, const CAttributeSet& attributes);

  // For the provider's reader: the records and the head's two values.
  // REQUIRES: 0 <= count <= records.GetCount().
  void SetRecords(int16_t count, int16_t bytes, const CMorphologyRuleArray& records);
  // No records, count and bytes 0.
  void ClearRecords();

 private:
  int32_t status_ = 0;
  int16_t recordCount_ = 0;
  int16_t recordBytes_ = 0;
  int32_t language_;
  CMorphologyRuleArray records_;
};

// The counted reference through which callers hold a table: copies add 1,
// the last one released deletes the table.
class CMorphologyRuleTableRef {
 public:
  CMorphologyRuleTableRef() = default;
  // Makes the table with count 1; 3000 when it cannot be allocated. A
  // non-zero table status moves into the reference (the table's becomes 0).
  CMorphologyRuleTableRef(CLanguageTableProvider* provider, int32_t language);
  // Copies share the table and its status.
  CMorphologyRuleTableRef(const CMorphologyRuleTableRef& other) = default;
  CMorphologyRuleTableRef& operator=(const CMorphologyRuleTableRef& other) = default;

  void Release() { table_.Release(); }
  CMorphologyRuleTable* Get() const { return table_.Get(); }
  int32_t GetStatus() const { return status_; }

 private:
  int32_t status_ = 0;
  TCountedHandle<CMorphologyRuleTable> table_;
};
