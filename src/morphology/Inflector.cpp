#include "morphology/Inflector.h"

#include <cstring>

#include "base/ByteCoding.h"
#include "base/Status.h"
#include "model/words/WordAnalysisUtilities.h"
#include "morphology/LanguageTableProvider.h"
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

}  // namespace

// --- Construction and loading ----------------------------------------------

CInflector::CInflector(CLanguageTableProvider* provider, CDictionaryTable* host, int32_t language)
    : provider_(provider), host_(host), language_(language) {
  const bool loaded = LoadTables();
  // Class 1 of part of speech 0 always exists in sound tables: selecting it
  // checks that the tables hang together.
  if (!loaded || !SelectClass(0, 1)) {
    if (status_ == 0) status_ = kInflectorTablesFailed;
  }
}

CInflector::~CInflector() = default;

bool CInflector::LoadTables() {
  if (provider_ == nullptr) return false;
  // Whatever provider filled the image, only checked tables are converted.
  if (!provider_->ReadInflectionTables(*this) || !CheckInflectionTables(image_)) {
    image_.Clear();
    return false;
  }
  if (!ConvertTables()) {
    status_ = kStatusOutOfMemory;
    image_.Clear();
    stems_.Clear();
    endings_.Clear();
    endingRules_.Clear();
    ClearRecognitionSteps();
    return false;
  }
  return true;
}

bool CInflector::ConvertTables() {
  if (!ConvertStems() || !ConvertEndings() || !ConvertEndingRules() ||
      !BuildRecognitionSteps()) {
    return false;
  }
  // The packed texts are never read again.
  image_.Block(kBlockStems).Free();
  image_.Block(kBlockEndingSources).Free();
  image_.Block(kBlockPool).Free();
  return true;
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

bool CInflector::ConvertStems() {
  const CTableBlock& stems = image_.Block(kBlockStems);
  const CTableBlock& pool = image_.Block(kBlockPool);
  const int32_t count = image_.Counts().stemEntries;
  if (count > 0 && !stems_.Reserve(static_cast<uint32_t>(count))) return false;
  for (int32_t j = 0; j < count; ++j) {
    const CRefString text = PoolText(pool, stems.ReadUInt16(2u * j, 0));
    if (!stems_.Append(CStringPair(text, FoldUpper(text, language_)))) return false;
  }
  return true;
}

bool CInflector::ConvertEndings() {
  const CTableBlock& sources = image_.Block(kBlockEndingSources);
  const CTableBlock& pool = image_.Block(kBlockPool);
  const int32_t count = image_.Counts().endingEntries;
  if (count > 0 && !endings_.Reserve(static_cast<uint32_t>(count))) return false;
  for (int32_t m = 0; m < count; ++m) {
    const uint32_t at = kEndingSourceSize * static_cast<uint32_t>(m);
    CEndingRecord record;
    record.flags = sources.ReadByte(at, 0);
    record.stemNumber = sources.ReadByte(at + 1, 0);
    record.text = PoolText(pool, sources.ReadUInt16(at + 2, 0));
    CRefString folded = FoldUpper(record.text, language_);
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
    if (!endings_.Append(record)) return false;
  }
  return true;
}

bool CInflector::ConvertEndingRules() {
  const CTableBlock& rules = image_.Block(kBlockEndingRules);
  const int32_t count = image_.Counts().endingRules;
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
    if (!endingRules_.Append(rule)) return false;
  }
  return true;
}

// Each ending record made ready for recognition: how its ending is placed
// and what its stem puts in.
bool CInflector::BuildRecognitionSteps() {
  const uint32_t count = endings_.GetCount();
  if (count > 0 && !recognitionSteps_.Reserve(count)) return false;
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
    if (!recognitionSteps_.Append(step)) return false;
  }
  return BuildEndingIndex();
}

// A record whose ending must be the word ('!') or end it ('$') applies
// only to a word that ends in the ending's characters after its last
// doubling mark '&' (which stands for a repeated letter). A two-part
// record passes MatchEndingEntry only for a word that ends in its second
// part, unless its text begins with '*'. Every other record (endings
// found anywhere, "*" at the end, an ending that ends in '&') has no key.
CRefString CInflector::EndingKeyOf(uint32_t number) const {
  const SRecognitionStep& step = recognitionSteps_.GetAt(number - 1);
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

bool CInflector::BuildEndingIndex() {
  const uint32_t count = endings_.GetCount();
  CRefStringArray keys;
  for (uint32_t m = 1; m <= count; ++m) {
    if (!keys.Add(EndingKeyOf(m))) return false;
  }
  return endingIndex_.Build(keys);
}

void CInflector::ClearRecognitionSteps() {
  recognitionSteps_.RemoveAll();
  endingIndex_.Clear();
}

// --- Classes -----------------------------------------------------------------

bool CInflector::SelectClass(uint8_t partOfSpeech, int32_t inflectionClass) {
  if (inflectionClass <= 0 || inflectionClass >= 255) return false;
  if (partOfSpeech == selectedPartOfSpeech_ && inflectionClass == selectedClass_) return true;
  const int32_t k = inflectionClass + image_.GetClassBase(partOfSpeech);
  // A class above its part of speech's own count would name a class of the
  // next part of speech in the global numbering.
  const bool inRange = partOfSpeech < kVerPartOfSpeechCount &&
                       inflectionClass <= image_.GetClassCount(partOfSpeech) && k >= 1 &&
                       k <= image_.Counts().classEntries;
  if (inRange) {
    const auto base = static_cast<int16_t>(
        image_.Block(kBlockClassBases).ReadUInt16(2u * static_cast<uint32_t>(k - 1), 0xFFFF));
    if (base >= 0) {
      currentBase_ = base;
      currentVector_ = image_.ClassVectors().GetAt(static_cast<uint32_t>(k - 1));
      selectedPartOfSpeech_ = partOfSpeech;
      selectedClass_ = static_cast<uint8_t>(inflectionClass);
      return true;
    }
  }
  // Nothing stays selected: a stale base would read another class's rows.
  currentVector_ = CFeatureVector();
  currentBase_ = -1;
  selectedPartOfSpeech_ = 0;
  selectedClass_ = 0;
  return false;
}

CRefString CInflector::GetClassName(uint8_t partOfSpeech, uint8_t inflectionClass) const {
  if (inflectionClass == 0) return CRefString();
  const CRefString names = image_.GetClassNames(partOfSpeech);
  uint32_t start = 0;
  uint32_t index = 1;
  const uint32_t length = names.GetLength();
  for (uint32_t i = 0; i <= length; ++i) {
    if (i < length && names.GetAt(i) != '|') continue;
    if (index == inflectionClass) return names.Mid(start, i - start);
    ++index;
    start = i + 1;
  }
  return CRefString();
}

uint16_t CInflector::GetGroupEntry(uint8_t group) const {
  if (currentBase_ < 0 || group == 0) return kGroupHasNoRow;
  const uint32_t index = static_cast<uint32_t>(currentBase_) + group - 1u;
  return image_.Block(kBlockGroups).ReadUInt16(2u * index, kGroupHasNoRow);
}

uint16_t CInflector::GetRowValue(int32_t row, uint32_t value) const {
  if (row < 1 || row > image_.Counts().rows || value >= kRowValueCount) return kNoEntry;
  const uint32_t at = kRowEntrySize * static_cast<uint32_t>(row - 1) + 2u * value;
  return image_.Block(kBlockRows).ReadUInt16(at, kNoEntry);
}

// --- Syllables -------------------------------------------------------------------

uint8_t CInflector::CountSyllables(const CRefString& word) const {
  return CountVowelGroups(word);
}

// --- The base answers of the language-specific operations ------------------------

void CInflector::AdjustStem(CLangString&, CLangString&, CLangString&) {}

bool CInflector::AddDerivedEntries(CLangString&, CWordHandle&, bool&) {
  return true;
}

uint8_t CInflector::GetFormGroupCount(uint8_t) const {
  return 0;
}

uint8_t CInflector::GetFormCount(uint8_t, uint8_t) const {
  return 0;
}

// --- CInflectorRef -------------------------------------------------------------------

CInflectorRef::CInflectorRef(CLanguageTableProvider* provider, CDictionaryTable* host,
                             int32_t language)
    : inflector_(MakeInflector(provider, host, language)) {
  if (inflector_ == nullptr) {
    status_ = kStatusOutOfMemory;
    return;
  }
  if (inflector_->GetStatus() != 0) {
    status_ = inflector_->GetStatus();
    inflector_->SetStatus(0);
  }
}

CRefString CInflectorRef::GetClassName(uint8_t partOfSpeech, uint8_t inflectionClass) const {
  return inflector_ != nullptr ? inflector_->GetClassName(partOfSpeech, inflectionClass)
                               : CRefString();
}
