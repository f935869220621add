#include "morphology/InflectionTables.h"

#include "base/strings/Tokenizer.h"
#include "model/words/WordAnalysisUtilities.h"
#include "morphology/MorphologyFileFormat.h"
#include "morphology/MorphologyText.h"

namespace {

// The fields of a text separated by one character, in order.
void SplitInto(const CRefString& text, char separator, CRefStringArray& fields) {
  uint32_t start = 0;
  const uint32_t length = text.GetLength();
  for (uint32_t i = 0; i <= length; ++i) {
    if (i == length || text.GetAt(i) == separator) {
      fields.Add(text.Mid(start, i - start));
      start = i + 1;
    }
  }
}

// The fields of a ','-separated list as generation walks them (an empty
// list has none); false when memory runs out.
bool SplitFields(const CRefString& text, CRefStringArray& fields) {
  CFieldCursor cursor(text);
  for (CRefString field; cursor.Next(field);) {
    if (!fields.Add(field)) return false;
  }
  return true;
}

}  // namespace

bool CInflectionTables::Convert(int32_t language) {
  if (!ConvertStems(language) || !ConvertEndings(language) || !ConvertEndingRules() ||
      !BuildRecognitionSteps()) {
    Clear();
    return false;
  }
  // The packed texts are never read again.
  image.Block(kBlockStems).Free();
  image.Block(kBlockEndingSources).Free();
  image.Block(kBlockPool).Free();
  return true;
}

void CInflectionTables::Clear() {
  image.Clear();
  stems.Clear();
  stemTokens.RemoveAll();
  endings.Clear();
  endingRules.Clear();
  recognitionSteps.RemoveAll();
  endingIndex.Clear();
}

namespace {

CRefString PoolText(const CTableBlock& pool, uint16_t reference) {
  const uint32_t offset = PoolTextOffset(reference);
  const uint32_t length = PoolTextLength(reference);
  // Checked tables never fail this; it keeps the read inside the pool.
  if (offset + length > pool.GetSize()) return CRefString();
  return CRefString::FromBytes(reinterpret_cast<const char*>(pool.GetData() + offset), length);
}

}  // namespace

bool CInflectionTables::ConvertStems(int32_t language) {
  const CTableBlock& packed = image.Block(kBlockStems);
  const CTableBlock& pool = image.Block(kBlockPool);
  const int32_t count = image.Counts().stemEntries;
  if (count > 0 && !stems.Reserve(static_cast<uint32_t>(count))) return false;
  for (int32_t j = 0; j < count; ++j) {
    const CRefString text = PoolText(pool, packed.ReadUInt16(2u * j, 0));
    if (!stems.Append(CStringPair(text, FoldUpper(text, language)))) return false;
    CRefStringArray tokens;
    if (!SplitFields(text, tokens) || !stemTokens.Add(tokens)) return false;
  }
  return true;
}

bool CInflectionTables::ConvertEndings(int32_t language) {
  const CTableBlock& sources = image.Block(kBlockEndingSources);
  const CTableBlock& pool = image.Block(kBlockPool);
  const int32_t count = image.Counts().endingEntries;
  if (count > 0 && !endings.Reserve(static_cast<uint32_t>(count))) return false;
  for (int32_t m = 0; m < count; ++m) {
    const uint32_t at = kEndingSourceSize * static_cast<uint32_t>(m);
    CEndingRecord record;
    record.flags = sources.ReadByte(at, 0);
    record.stemNumber = sources.ReadByte(at + 1, 0);
    record.text = PoolText(pool, sources.ReadUInt16(at + 2, 0));
    if (!SplitFields(record.text, record.tokens)) return false;
    CRefString folded = FoldUpper(record.text, language);
    if (folded.GetAt(0) == '`') folded.Delete(0, 1);
    record.lastCharacter = static_cast<uint8_t>(folded.GetAt(folded.GetLength() - 1));
    uint16_t comma = 0;
    if ((record.flags & kEndingTwoPart) != 0 && folded.FindChar(',', comma, 0, 0)) {
      record.firstPart = folded.Left(comma);
      record.secondPart = folded.Mid(comma + 1u, 0xFFFF);
    }
    uint16_t brace = 0;
    if (folded.FindChar('{', brace, 0, 0)) {
      record.bracePosition = static_cast<uint8_t>(brace);
      // The closing character ends the list of alternatives.
      const uint32_t listLength =
          folded.GetLength() > brace + 1u ? folded.GetLength() - brace - 2u : 0u;
      SplitInto(folded.Mid(brace + 1u, listLength), '|', record.alternatives);
      if (record.alternatives.GetStatus() != 0) return false;
      folded = folded.Left(brace);
    }
    record.recognitionText = folded;
    if (!endings.Append(record)) return false;
  }
  return true;
}

bool CInflectionTables::ConvertEndingRules() {
  const CTableBlock& rules = image.Block(kBlockEndingRules);
  const int32_t count = image.Counts().endingRules;
  for (int32_t h = 0; h < count; ++h) {
    const uint32_t at = kEndingRuleSize * static_cast<uint32_t>(h);
    const uint8_t length = rules.ReadByte(at, 0);
    if (length > kEndingRuleTextMaxLength || at + kEndingRuleSize > rules.GetSize()) return false;
    SEndingRule rule;
    rule.text =
        CRefString::FromBytes(reinterpret_cast<const char*>(rules.GetData() + at + 1), length);
    rule.partOfSpeech = rules.ReadByte(at + kEndingRuleTextField, 0);
    rule.result = rules.ReadByte(at + kEndingRuleTextField + 1, 0);
    rule.suffixLength = rules.ReadByte(at + kEndingRuleTextField + 2, 0);
    if (!endingRules.Append(rule)) return false;
  }
  return true;
}

// Each ending record made ready for recognition: how its ending is placed
// and what its stem puts in.
bool CInflectionTables::BuildRecognitionSteps() {
  const uint32_t count = endings.GetCount();
  if (count > 0 && !recognitionSteps.Reserve(count)) return false;
  for (uint32_t m = 1; m <= count; ++m) {
    const CEndingRecord& record = GetEnding(m);
    const CRefString stem =
        record.stemNumber != 0 ? GetStem(record.stemNumber).GetSecond() : CRefString();
    const CRefString& ending = record.recognitionText;
    const char mark = stem.GetAt(stem.GetLength() - 1);
    SRecognitionStep step;
    step.stem = stem;
    if ((record.flags & kEndingTwoPart) != 0) {
      step.place = EEndingPlace::kTwoPart;
    } else if (mark == '!' || mark == '$') {
      step.place = mark == '!' ? EEndingPlace::kWholeWord : EEndingPlace::kAtEnd;
      step.stem = stem.Left(stem.GetLength() - 1);
      step.endsAnything = mark == '$' && IsText(ending, "*");
    }
    // The placed ending of "*" at the end is empty.
    step.givesNothing = step.endsAnything ? step.stem.IsEmpty() : SameText(step.stem, ending);
    step.insertsStem = !IsText(step.stem, "%");
    // A two-part record whose first stem is anchored proposes nothing, so
    // its first part may be asked for too.
    if (step.place == EEndingPlace::kTwoPart) step.requiredLetters = LetterMask(record.firstPart);
    if (step.place == EEndingPlace::kAnywhere) step.requiredLetters = LetterMask(ending);
    if (!recognitionSteps.Append(step)) return false;
  }
  return BuildEndingIndex();
}

// A record whose ending must be the word ('!') or end it ('$') applies
// only to a word that ends in the ending's characters after its last
// doubling mark '&' (which stands for a repeated letter). A two-part
// record passes MatchEndingEntry only for a word that ends in its second
// part, unless its text begins with '*'. Every other record (endings
// found anywhere, "*" at the end, an ending that ends in '&') has no key.
CRefString CInflectionTables::EndingKeyOf(uint32_t number) const {
  const SRecognitionStep& step = recognitionSteps.GetAt(number - 1);
  const CEndingRecord& record = GetEnding(number);
  CRefString key;
  switch (step.place) {
    case EEndingPlace::kTwoPart:
      if (record.recognitionText.GetAt(0) != '*' && !IsText(record.secondPart, "*")) {
        key = record.secondPart;
      }
      break;
    case EEndingPlace::kWholeWord:
    case EEndingPlace::kAtEnd: {
      if (step.endsAnything) break;
      const CRefString& ending = record.recognitionText;
      uint32_t start = ending.GetLength();
      while (start > 0 && ending.GetAt(start - 1) != '&') --start;
      key = ending.Mid(start, 0xFFFF);
      break;
    }
    case EEndingPlace::kAnywhere:
      break;
  }
  return key;
}

bool CInflectionTables::BuildEndingIndex() {
  const uint32_t count = endings.GetCount();
  CRefStringArray keys;
  for (uint32_t m = 1; m <= count; ++m) {
    if (!keys.Add(EndingKeyOf(m))) return false;
  }
  return endingIndex.Build(keys);
}
