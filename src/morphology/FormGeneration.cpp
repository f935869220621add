// Form generation: a class's group table picks a row, the row's chain gives
// an ending text for the form, and the ending tokens are put onto the word
// with the row's stem tokens, one pair at a time.
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>

#include "model/grammar/AttributeTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "morphology/FormBuffer.h"
#include "morphology/FormCounts.h"
#include "morphology/Inflector.h"
#include "morphology/MorphologyText.h"

namespace form_generation {

// The verb attribute whose readings have only the third-person forms.
constexpr uint32_t kImpersonalMask = 0x2;
// A chain longer than this is taken to end without an ending.
constexpr int kMaxChainRounds = 6;

bool IsDigitIn(char c, char low, char high) {
  return c >= low && c <= high;
}

// Where a stem token puts its ending in a word.
struct SPatternPlace {
  int32_t position = -1;  // -1 when the token does not fit the word
  uint32_t removed = 0;   // the letters the ending replaces
  // A '-' before a final '$' stands for the word's last letter, in the
  // token and in the ending alike.
  bool dash = false;
  char letter = '\0';
};

SPatternPlace PlacePattern(const char* word, uint32_t length, const char* pattern,
                           uint32_t patternLength) {
  SPatternPlace place;
  if (patternLength == 0) return place;
  const auto wordLength = static_cast<int32_t>(length);
  place.removed = patternLength;
  const char last = pattern[patternLength - 1];
  if (last == '!') {
    place.position = 0;
    place.removed = length;
  } else if (last == '$' && patternLength == 1) {
    place.position = wordLength;
  } else if (last == '$') {
    const uint32_t removed = patternLength - 1;
    place.removed = removed;
    place.dash = pattern[removed - 1] == '-' && wordLength > 0;
    if (place.dash) place.letter = word[length - 1];
    if (wordLength > 0 && removed <= length) {
      const char* tail = word + (length - removed);
      const char wantedLast = place.dash ? place.letter : pattern[removed - 1];
      if (std::memcmp(tail, pattern, removed - 1) == 0 && tail[removed - 1] == wantedLast) {
        place.position = wordLength - static_cast<int32_t>(removed);
      }
    }
  } else if (last == '%') {
    place.position = 0;
    place.removed = 0;
  } else if (last == '*') {
    place.position = 0;
    place.removed = 80;
  } else {
    const std::string_view text(word, length);
    const std::string_view wanted(pattern, patternLength);
    const size_t first = text.find(wanted);
    if (first == std::string_view::npos) return place;
    place.position = static_cast<int32_t>(first);
    // A vowel pattern goes to its second occurrence when that lies before
    // the last two letters: "e" in "entender" is the one before the "nd",
    // never the one of the final "er".
    if (IsPlainVowel(pattern[0])) {
      const size_t next = text.find(wanted, first + 1);
      if (next != std::string_view::npos && static_cast<int32_t>(next) < wordLength - 2) {
        place.position = static_cast<int32_t>(next);
      }
    }
  }
  return place;
}

}  // namespace form_generation

// --- The row chain -------------------------------------------------------------

bool CInflector::FollowReference(const CRefString& text, int32_t& row, uint8_t& form) const {
  row = kGroupHasNoRow;
  const char group = text.GetAt(1);
  if (!form_generation::IsDigitIn(group, '1', '9')) return false;
  const bool hasForm = text.GetAt(2) == 'F';
  const char newForm = text.GetAt(3);
  if (hasForm && !form_generation::IsDigitIn(newForm, '1', '6')) return false;
  const uint16_t entry = GetGroupEntry(static_cast<uint8_t>(group - '0'));
  row = entry;
  if (entry == kGroupHasNoRow || entry == kGroupHasNoForms) return false;
  if (hasForm) form = static_cast<uint8_t>(newForm - '0');
  return true;
}

SEndingSearch CInflector::SearchEndingFirstTime(uint8_t group, uint8_t form) const {
  const uint32_t g = group - 1u;
  const uint32_t f = form - 1u;
  SKeptSearch* cells = g < kMaxFormGroup && f < kMaxFormNumber ? SelectedClassSearches() : nullptr;
  if (cells == nullptr) return WalkRowChain(group, form);
  SKeptSearch& kept = cells[g * kMaxFormNumber + f];
  kept.search = WalkRowChain(group, form);
  kept.known = true;
  return kept.search;
}

SKeptSearch* CInflector::SelectedClassSearches() const {
  if (currentSearches_ != nullptr) return currentSearches_;
  const auto classCount = static_cast<uint32_t>(Tables().image.Counts().classEntries);
  if (currentClassIndex_ < 0 || keptSearchesFailed_) return nullptr;
  const auto index = static_cast<uint32_t>(currentClassIndex_);
  if (index >= classCount) return nullptr;
  if (keptSearches_ == nullptr) {
    keptSearches_.reset(new (std::nothrow) std::unique_ptr<SKeptClass>[classCount]);
    if (keptSearches_ == nullptr) {
      keptSearchesFailed_ = true;
      return nullptr;
    }
  }
  std::unique_ptr<SKeptClass>& kept = keptSearches_[index];
  if (kept == nullptr) kept.reset(new (std::nothrow) SKeptClass);
  currentKept_ = kept.get();
  currentSearches_ = currentKept_ != nullptr ? currentKept_->searches : nullptr;
  return currentSearches_;
}

SEndingSearch CInflector::WalkRowChain(uint8_t group, uint8_t form) const {
  SEndingSearch search;
  search.form = form;
  const uint16_t entry = GetGroupEntry(group);
  if (entry == kGroupHasNoForms || entry == kGroupHasNoRow) {
    search.outcome = entry == kGroupHasNoForms ? EEndingSearch::kNoForms : EEndingSearch::kNoRow;
    return search;
  }
  int32_t row = entry;
  for (int round = 0; round < form_generation::kMaxChainRounds; ++round) {
    search.row = row;
    const uint16_t ending = GetRowValue(row, search.form);
    const bool hasEnding = ending != 0 && ending != kNoEntry;
    const CRefString& text =
        hasEnding ? GetEnding(ending).text : CEndingRecordArray::EmptyItem().text;
    if (text.GetAt(0) == '#') {
      int32_t referenced = 0;
      if (!FollowReference(text, referenced, search.form)) {
        // A reference to a group without a usable row is that group's answer.
        search.outcome =
            referenced == kGroupHasNoForms ? EEndingSearch::kNoForms : EEndingSearch::kNoRow;
        return search;
      }
      row = referenced;
      continue;
    }
    if (text.IsEmpty()) {
      // Rows count from 1, so a fallback of 0 ends the chain as "none" does.
      const uint16_t fallback = GetRowValue(row, kRowFallbackValue);
      if (fallback == kNoEntry || fallback == 0) {
        search.outcome = EEndingSearch::kUnchanged;
        return search;
      }
      row = fallback;
      continue;
    }
    search.outcome = EEndingSearch::kFound;
    search.ending = ending;
    return search;
  }
  // Six rounds without an ending: the form is the word itself.
  search.row = row;
  search.outcome = EEndingSearch::kUnchanged;
  return search;
}

// --- Generation ------------------------------------------------------------------

void CInflector::GenerateForm(CRefString& word, const CWordInfoHandle& reading, uint8_t group,
                              uint8_t form, bool& ok, CRefString& prefix) {
  ok = false;
  const uint8_t inflectionClass = reading.GetMark();
  if (inflectionClass == 255) {
    ok = group == 1 && form == 1;
    return;
  }
  const uint8_t category = reading.GetCategory();
  if (category == kPosVerb && reading.GetAttributes().HasAny(form_generation::kImpersonalMask) &&
      group != 1 && form != 3 && form != 6) {
    word.Empty();
    return;
  }
  prefix.Empty();
  if (group == 0 || group > kMaxFormGroup || form == 0 || form > kMaxFormNumber) return;
  if (!SelectClass(category, inflectionClass)) return;

  const SEndingSearch search = SearchEnding(group, form);
  switch (search.outcome) {
    case EEndingSearch::kNoRow: return;
    case EEndingSearch::kNoForms: word.Empty(); return;
    case EEndingSearch::kUnchanged: ok = true; return;
    case EEndingSearch::kFound: break;
  }
  const uint16_t stemNumber = GetRowValue(search.row, 0);
  const bool hasStems = stemNumber != 0 && stemNumber != kNoEntry;
  const CRefStringArray& stems =
      hasStems ? GetStemTokens(stemNumber) : CTokenLists::EmptyItem();
  const CRefStringArray& endings = GetEnding(search.ending).tokens;
  if (basePatternStep_ && ApplyEndingTokensInBuffer(word, stems, endings, ok)) return;
  CLangString built(word, language_);
  bool empty = false;
  const bool applied = ApplyEndingTokens(built, stems, endings, empty);
  if (empty) {
    word.Empty();
    ok = applied;
    return;
  }
  if (!applied) return;
  word = built.GetText();
  ok = true;
}

bool CInflector::AppendedLetters(const CRefString& endingToken, bool doubling,
                                 CRefString& letters) const {
  // An engine with a pattern step of its own answers for its tokens.
  if (!basePatternStep_) return false;
  return PlainTokenLetters(endingToken, doubling, '\0', letters);
}

bool CInflector::PlainTokenLetters(const CRefString& endingToken, bool doubling, char mark,
                                   CRefString& letters) {
  const char* text = endingToken.GetText();
  uint32_t length = endingToken.GetLength();
  if (length != 0 && text[0] == '&') {
    if (!doubling) return false;
    ++text;
    --length;
  }
  for (int marks = 0; mark != '\0' && marks < 2 && length != 0 && text[0] == mark; ++marks) {
    ++text;
    --length;
  }
  if (!IsPlainLetters(text, length)) return false;
  letters = CRefString::FromBytes(text, length);
  return true;
}

// The token loops stop at the first token without a stem token (no form)
// and at "!" or "!!" (an empty form); otherwise each token applies in
// turn, and a last token whose stem pattern is "$" adds its letters at
// the end of whatever the earlier tokens made. A pattern "p$" adds them
// after taking p off when the form ends with p, and otherwise leaves the
// form alone; with one token that form is the word generation starts
// from. What a language puts in front (a prefix, "ge") leaves the end as
// it is. Folding spells each letter on its own, so a folded form ends
// with the folded letters.
CInflector::SSpellTest CInflector::MakeSpellTest(const SEndingSearch& search) const {
  using EKind = SSpellTest::EKind;
  SSpellTest test;
  if (search.outcome != EEndingSearch::kFound) return test;
  const uint16_t stemNumber = GetRowValue(search.row, 0);
  const bool hasStems = stemNumber != 0 && stemNumber != kNoEntry;
  const CRefStringArray& stems = hasStems ? GetStemTokens(stemNumber) : CTokenLists::EmptyItem();
  const CRefStringArray& endings = GetEnding(search.ending).tokens;
  const uint32_t count = endings.GetCount();
  if (count == 0) return test;
  if (count > stems.GetCount()) {
    test.kind = EKind::kNoForm;
    return test;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const CRefString& token = endings.GetAt(i);
    if (IsText(token, "!") || IsText(token, "!!")) {
      test.kind = EKind::kNoForm;
      return test;
    }
  }
  // A placeholder's form is compared otherwise.
  for (uint32_t i = 0; i < count; ++i) {
    uint16_t at = 0;
    if (endings.GetAt(i).FindChar('@', at, 0, 0)) return test;
  }
  const CRefString& stem = stems.GetAt(count - 1);
  const uint32_t stemLength = stem.GetLength();
  CRefString letters;
  if (IsText(stem, "$")) {
    if (!AppendedLetters(endings.GetAt(count - 1), true, letters)) return test;
    test.kind = EKind::kEndsWith;
  } else if (count == 1 && stemLength >= 2 && stem.GetAt(stemLength - 1) == '$' &&
             stem.GetAt(stemLength - 2) != '-') {
    // Doubling the last letter first would change what the pattern meets.
    if (!AppendedLetters(endings.GetAt(0), false, letters)) return test;
    test.kind = EKind::kEndsWithWhenFits;
    test.pattern = stem.Left(stemLength - 1);
  } else {
    return test;
  }
  test.ending = FoldUpper(letters, language_);
  return test;
}

uint8_t CInflector::CellVariant(uint8_t, uint8_t group, uint8_t form) const {
  if (group == 0 || group > kMaxFormGroup || form == 0 || form > kMaxFormNumber) return kOwnCell;
  return 0;
}

bool CInflector::ApplyEndingTokens(CLangString& form, const CRefStringArray& stemTokens,
                                   const CRefStringArray& endingTokens, bool& empty) {
  empty = false;
  for (uint32_t i = 0; i < endingTokens.GetCount(); ++i) {
    if (i >= stemTokens.GetCount()) return false;
    CRefString endingToken = endingTokens.GetAt(i);
    const CRefString& stemToken = stemTokens.GetAt(i);
    if (IsText(endingToken, "!") || IsText(endingToken, "!!")) {
      empty = true;
      return endingToken.GetLength() == 2;
    }
    if (endingToken.GetAt(0) == '&') {
      const CRefString& text = form.GetText();
      if (!text.IsEmpty())
        form.SetText(CRefString::ConcatChar(text, text.GetAt(text.GetLength() - 1)));
      endingToken.Delete(0, 1);
    }
    CLangString stemPart(stemToken, language_);
    CLangString endingPart(endingToken, language_);
    if (endingToken.GetAt(0) == '`') {
      AdjustStem(form, stemPart, endingPart);
    } else {
      form = ApplyEndingPattern(form, stemPart, endingPart);
    }
  }
  return true;
}

bool CInflector::ApplyEndingTokensInBuffer(CRefString& word, const CRefStringArray& stemTokens,
                                           const CRefStringArray& endingTokens, bool& ok) {
  CFormBuffer form;
  if (!form.Assign(word)) return false;
  for (uint32_t i = 0; i < endingTokens.GetCount(); ++i) {
    // Out of stem tokens: no form, the word kept.
    if (i >= stemTokens.GetCount()) return true;
    const CRefString& endingToken = endingTokens.GetAt(i);
    if (IsText(endingToken, "!") || IsText(endingToken, "!!")) {
      word.Empty();
      ok = endingToken.GetLength() == 2;
      return true;
    }
    const char* ending = endingToken.GetText();
    uint32_t length = endingToken.GetLength();
    if (length != 0 && ending[0] == '&') {
      if (!form.IsEmpty() && !form.Append(form.At(form.Length() - 1))) return false;
      ++ending;
      --length;
    }
    // The grave accent is the engine's own step.
    if (length != 0 && ending[0] == '`') return false;
    if (!ApplyPatternInBuffer(form, stemTokens.GetAt(i), ending, length)) return false;
  }
  word = form.ToString();
  ok = true;
  return true;
}

CLangString CInflector::ApplyEndingPattern(const CLangString& form, const CLangString& stemToken,
                                           const CLangString& endingToken) {
  CRefString word = form.GetText();
  const CRefString pattern = stemToken.GetText();
  CRefString ending = endingToken.GetText();
  const form_generation::SPatternPlace place = form_generation::PlacePattern(
      word.GetText(), word.GetLength(), pattern.GetText(), pattern.GetLength());
  if (place.dash) {
    for (uint32_t i = 0; i < ending.GetLength(); ++i) {
      if (ending.GetAt(i) == '-') ending.SetAt(i, place.letter);
    }
  }
  if (!ending.IsEmpty() && place.position >= 0) {
    uint16_t brace = 0;
    if (ending.FindChar('{', brace, 0, 0)) ending = ending.Left(brace);
    word = SplicedText(word, static_cast<uint32_t>(place.position), place.removed,
                       ending.GetAt(0) != '*' ? &ending : nullptr);
  }
  return CLangString(word, form.GetLanguage());
}

bool CInflector::ApplyPatternInBuffer(CFormBuffer& form, const CRefString& stemToken,
                                      const char* ending, uint32_t endingLength) {
  const form_generation::SPatternPlace place = form_generation::PlacePattern(
      form.Text(), form.Length(), stemToken.GetText(), stemToken.GetLength());
  if (endingLength == 0 || place.position < 0) return true;
  const auto* brace = static_cast<const char*>(std::memchr(ending, '{', endingLength));
  if (brace != nullptr) endingLength = static_cast<uint32_t>(brace - ending);
  if (endingLength != 0 && ending[0] == '*') endingLength = 0;
  if (endingLength > CFormBuffer::kRoom) return false;
  char inserted[CFormBuffer::kRoom];
  if (endingLength != 0) std::memcpy(inserted, ending, endingLength);
  if (place.dash) {
    for (uint32_t i = 0; i < endingLength; ++i) {
      if (inserted[i] == '-') inserted[i] = place.letter;
    }
  }
  return form.Splice(static_cast<uint32_t>(place.position), place.removed, inserted, endingLength);
}

// --- The lists of CInflectorRef ----------------------------------------------------

namespace form_generation {

// A reading of the part of speech and class whose attributes come from the
// specifications' names: the lowest bit of each name's mask.
CWordInfoHandle MakeListReading(uint8_t partOfSpeech, uint8_t inflectionClass,
                                const CFeatureSpecSet& specs) {
  uint32_t attributes = 0;
  for (uint32_t i = 0; i < specs.GetCount(); ++i) {
    const uint32_t mask = FindAttributeMask(specs.GetAt(i).GetName(), partOfSpeech);
    attributes |= mask & (~mask + 1u);
  }
  CWordInfoHandle reading;
  reading.CategoryRef() = partOfSpeech;
  reading.MarkRef() = inflectionClass;
  reading.FeatureSpecsRef() = specs;
  reading.AttributesRef() = CAttributeSet(attributes);
  return reading;
}

}  // namespace form_generation

bool CInflectorRef::ListForms(const CRefString& word, uint8_t partOfSpeech, uint8_t inflectionClass,
                              const CFeatureSpecSet& specs, CRefStringArray& forms) const {
  if (inflector_ == nullptr) return true;
  const CWordInfoHandle reading =
      form_generation::MakeListReading(partOfSpeech, inflectionClass, specs);
  const uint8_t groups = inflector_->GetFormGroupCount(partOfSpeech);
  for (uint8_t g = 1; g <= groups; ++g) {
    const uint8_t formCount = inflector_->GetFormCount(partOfSpeech, g);
    for (uint8_t f = 1; f <= formCount; ++f) {
      CRefString form = word;
      CRefString prefix;
      bool ok = false;
      inflector_->GenerateForm(form, reading, g, f, ok, prefix);
      if (ok) forms.Add(prefix + form);
    }
  }
  return true;
}

bool CInflectorRef::CollectForms(const CRefString& word, uint8_t partOfSpeech,
                                 uint8_t inflectionClass, const CFeatureSpecSet& specs,
                                 CCodedTextArray& forms) const {
  if (inflector_ == nullptr) return true;
  const CWordInfoHandle reading =
      form_generation::MakeListReading(partOfSpeech, inflectionClass, specs);
  const uint8_t groups = inflector_->GetFormGroupCount(partOfSpeech);
  for (uint8_t g = 1; g <= groups; ++g) {
    const uint8_t formCount = inflector_->GetFormCount(partOfSpeech, g);
    for (uint8_t f = 1; f <= formCount; ++f) {
      CRefString form = word;
      CRefString prefix;
      bool ok = false;
      inflector_->GenerateForm(form, reading, g, f, ok, prefix);
      if (ok && !SameText(form, word)) forms.Append(CCodedText{0, g, f, prefix + form});
    }
  }
  return true;
}
