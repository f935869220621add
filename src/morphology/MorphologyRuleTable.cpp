#include "morphology/MorphologyRuleTable.h"

#include <cassert>
#include <new>

#include "base/core/Status.h"
#include "morphology/EndingRules.h"
#include "morphology/LanguageTableProvider.h"
#include "morphology/MorphologyText.h"

namespace {

// Endings of this many characters or more never compare equal.
constexpr uint32_t kMaxEndingLength = 12;

bool IsTestCharacter(char c) {
  return c == '-' || c == '+' || c == '^' || c == '=' || c == '!' || c == '&';
}

bool IsSeparator(char c) {
  return c == ':' || c == ',' || c == ';';
}

// Whether the word's last characters equal the ending; an ending of 12
// characters or more counts as unequal.
bool EndsWithEnding(const CRefString& word, const CRefString& ending) {
  return ending.GetLength() < kMaxEndingLength && EndsWithText(word, ending);
}

// The test of one token (its first character and the text T behind it);
// false when it fails the record.
bool TokenHolds(char kind, const CRefString& text, const CRefString& word) {
  const uint32_t length = word.GetLength();
  if (kind == '&' && IsText(text, "S") && length > 0) {
    const char last = word.GetAt(length - 1);
    if (last == 's' || last == '\xDF' || last == 'z') return false;
  }
  if (kind == '^') {
    // A word of one or two characters has no place before its last three.
    const int32_t at = FindText(word, text, 0);
    return at >= 0 && length >= 3 && static_cast<uint32_t>(at) <= length - 3;
  }
  if (kind == '!') return SameText(word, text);
  const bool equal = EndsWithEnding(word, text);
  if (kind == '&') return !equal;
  if (kind == '+' || kind == '=') return equal;
  return true;
}

}  // namespace

CMorphologyRuleTable::CMorphologyRuleTable(CLanguageTableProvider* provider, int32_t language)
    : language_(language) {
  // A refused file leaves the table empty; the provider reports it.
  if (provider != nullptr && !provider->ReadMorphologyRecords(*this, language)) ClearRecords();
}

CMorphologyRuleTable::~CMorphologyRuleTable() = default;

const SMorphologyRule& CMorphologyRuleTable::GetRecord(uint32_t index) const {
  if (index >= static_cast<uint32_t>(recordCount_)) return CMorphologyRuleArray::EmptyItem();
  return records_.GetAt(index);
}

CRefString CMorphologyRuleTable::FindRecord(uint8_t partOfSpeech, uint8_t code) const {
  for (int32_t i = 0; i < recordCount_; ++i) {
    const SMorphologyRule& rule = records_.GetAt(static_cast<uint32_t>(i));
    if (rule.partOfSpeech == partOfSpeech && static_cast<uint8_t>(rule.code & 0xFF) == code) {
      return rule.text;
    }
  }
  return CRefString();
}

bool CMorphologyRuleTable::RuleMatches(const SMorphologyRule& rule, const CRefString& word,
                                       uint8_t partOfSpeech, const CAttributeSet& attributes) {
  if (rule.partOfSpeech != partOfSpeech) return false;
  const CRefString& condition = rule.condition;
  if (condition.ContainsChar(':', 0, 0) &&
      !HasAttributeOfLetters(condition, partOfSpeech, attributes)) {
    return false;
  }
  bool hasTest = false;
  for (uint32_t i = 0; i < condition.GetLength() && !hasTest; ++i) {
    const char c = condition.GetAt(i);
    hasTest = c == '+' || c == '^' || c == '!' || c == '&' || c == '=';
  }
  if (!hasTest) return true;
  const uint32_t length = condition.GetLength();
  uint32_t start = 0;
  for (uint32_t i = 0; i <= length; ++i) {
    if (i < length && !IsSeparator(condition.GetAt(i))) continue;
    const uint32_t tokenStart = start;
    start = i + 1;
    // The part before a ':' names attribute letters, tested above.
    if (i < length && condition.GetAt(i) == ':') continue;
    if (i == tokenStart) continue;
    const CRefString token = condition.Mid(tokenStart, i - tokenStart);
    if (IsText(token, "AND") || !IsTestCharacter(token.GetAt(0))) continue;
    if (!TokenHolds(token.GetAt(0), token.Mid(1, 0xFFFF), word)) return false;
  }
  return true;
}

int32_t CMorphologyRuleTable::MatchRules(const CRefString& word, uint8_t partOfSpeech,
                                         const CAttributeSet& attributes,
                                         CMatchCollector& collector) const {
  for (int32_t i = 0; i < recordCount_; ++i) {
    const SMorphologyRule& rule = records_.GetAt(static_cast<uint32_t>(i));
    if (RuleMatches(rule, word, partOfSpeech, attributes)) {
      collector.Add(rule.text, static_cast<uint8_t>(rule.code & 0xFF));
    }
  }
  return static_cast<int32_t>(collector.GetCount());
}

void CMorphologyRuleTable::SetRecords(int16_t count, int16_t bytes,
                                      const CMorphologyRuleArray& records) {
  assert(count >= 0 && static_cast<uint32_t>(count) <= records.GetCount());
  records_.Assign(records);
  // A copy cut short by memory exhaustion must not be read past its end.
  const bool complete = records_.GetCount() == records.GetCount();
  recordCount_ = complete && count >= 0 ? count : 0;
  recordBytes_ = complete ? bytes : 0;
}

void CMorphologyRuleTable::ClearRecords() {
  records_.Clear();
  recordCount_ = 0;
  recordBytes_ = 0;
}

// --- CMorphologyRuleTableRef -------------------------------------------------

namespace {
// Where rule tables are allocated, for the allocation seam.
constexpr CAllocationSite kRuleTableAllocations{"morphology rule tables"};
}  // namespace

CMorphologyRuleTableRef::CMorphologyRuleTableRef(CLanguageTableProvider* provider,
                                                 int32_t language) {
  if (!table_.MakeNew(kRuleTableAllocations, provider, language)) {
    status_ = kStatusOutOfMemory;
    return;
  }
  if (table_->GetStatus() != 0) {
    status_ = table_->GetStatus();
    table_->SetStatus(0);
  }
}

