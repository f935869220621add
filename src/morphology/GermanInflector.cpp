#include "morphology/GermanInflector.h"

#include <cstring>

#include "base/strings/CharTables.h"
#include "base/core/Status.h"
#include "model/grammar/FeatureSpec.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/grammar/WordFormRules.h"
#include "morphology/CandidateList.h"
#include "morphology/FormBuffer.h"
#include "morphology/FormCounts.h"
#include "morphology/MorphologyText.h"
#include "storage/dictionaries/DictionaryTable.h"

namespace {

// The two rows of umlaut removal.
// Octal escapes cannot swallow the letters behind them.
constexpr char kUmlautFrom[] = "\344\353\357\366\374\304\334\326";  // äëïöüÄÜÖ
constexpr char kUmlautTo[] = "aeiouAUO";
// The vowels that take an umlaut, and what they become.
constexpr char kUmlautable[] = "AauUoO";
constexpr char kUmlautedAs[] = "\304\344\374\334\366\326";  // ÄäüÜöÖ
// Folded and upper-cased, an umlaut is its vowel with an E behind it.
constexpr char kFoldedUmlautVowels[] = "AOU";
constexpr char kFoldedVowels[] = "AEIOUY";
// The consonants of the adjective endings -er, -en, -em, -es.
constexpr char kEndingConsonants[] = "rnms";
constexpr char kEndingConsonantsUpper[] = "RNMS";

// Verb attributes.
constexpr uint32_t kImpersonalMask = 0x2;
constexpr uint32_t kSeparableMask = 0x40;
constexpr uint32_t kSupressGeMask = 0x100;
constexpr uint32_t kForceGeMask = 0x200;

// The groups of the participles an adjective derives from.
constexpr uint8_t kPastParticipleGroup = 7;
constexpr uint8_t kPresentParticipleGroup = 8;

// The letters counted as umlauts: äëïöüÄÖÜ.
bool IsUmlaut(char c) {
  switch (static_cast<uint8_t>(c)) {
    case 0xE4: case 0xEB: case 0xEF: case 0xF6: case 0xFC: case 0xC4: case 0xD6: case 0xDC:
      return true;
    default:
      return false;
  }
}

// Whether a stem token that ends in '$' fits the end of the form (a '-'
// before the '$' stands for the form's last letter).
bool StemTokenFits(const CRefString& form, const CRefString& stemToken) {
  const uint32_t length = stemToken.GetLength();
  if (length == 0 || stemToken.GetAt(length - 1) != '$') return true;
  CRefString pattern = stemToken.Left(length - 1);
  if (pattern.IsEmpty()) return true;
  if (form.IsEmpty()) return false;
  if (pattern.GetAt(pattern.GetLength() - 1) == '-') {
    pattern.SetAt(pattern.GetLength() - 1, form.GetAt(form.GetLength() - 1));
  }
  return EndsWithText(form, pattern);
}

// StemTokenFits for a form in a buffer.
bool StemTokenFitsBuffer(const CFormBuffer& form, const CRefString& stemToken) {
  const uint32_t length = stemToken.GetLength();
  if (length == 0 || stemToken.GetAt(length - 1) != '$') return true;
  const uint32_t patternLength = length - 1;
  if (patternLength == 0) return true;
  if (form.IsEmpty()) return false;
  const char* pattern = stemToken.GetText();
  if (patternLength > form.Length()) return false;
  const char* tail = form.Text() + (form.Length() - patternLength);
  const char last =
      pattern[patternLength - 1] == '-' ? form.At(form.Length() - 1) : pattern[patternLength - 1];
  return std::memcmp(tail, pattern, patternLength - 1) == 0 && tail[patternLength - 1] == last;
}

// The form {0, group, form, text} of a derived adjective, by ending number.
struct SDerivedForm {
  uint8_t group;
  uint8_t form;
};
constexpr SDerivedForm kDerivedForms[] = {{1, 1}, {5, 1}, {1, 2}, {5, 3}, {7, 1}};

}  // namespace

CGermanInflector::CGermanInflector(CLanguageTableProvider* provider, CDictionaryTable* host)
    : CInflector(provider, host, kLanguageGerman) {
  // "ge" is German's own part of the pattern step.
  KeepOwnPatternStep();
  // By ending number: -e (A), -er (B), -en (D), -em (C), -es (E).
  struct SByte {
    uint8_t index;
    uint8_t value;
  };
  constexpr SByte kE[] = {{1, 1}, {2, 3}, {3, 3}, {6, 3}, {8, 3}};
  constexpr SByte kEr[] = {{5, 1}, {6, 12}, {8, 8}};
  constexpr SByte kEn[] = {{1, 14}, {2, 12}, {3, 12}, {4, 15}, {5, 10}, {7, 8}, {8, 4}};
  constexpr SByte kEm[] = {{5, 4}, {7, 4}};
  constexpr SByte kEs[] = {{7, 3}};
  for (const SByte& b : kE) participleVectors_[0].SetByte(b.index, b.value);
  for (const SByte& b : kEr) participleVectors_[1].SetByte(b.index, b.value);
  for (const SByte& b : kEn) participleVectors_[2].SetByte(b.index, b.value);
  for (const SByte& b : kEm) participleVectors_[3].SetByte(b.index, b.value);
  for (const SByte& b : kEs) participleVectors_[4].SetByte(b.index, b.value);
  if (!FileRecords() && GetStatus() == 0) {
    // Without its index the engine recognises nothing, like one whose
    // tables ran out of memory while loading.
    SetStatus(kStatusOutOfMemory);
  }
}

bool CGermanInflector::FileRecords() {
  const uint32_t count = GetEndingRecords().GetCount();
  for (uint32_t m = 1; m <= count; ++m) {
    if (!textTails_.Add(GetEnding(m).recognitionText.Mid(1, 0xFFFF))) return false;
  }
  const CStringPairArray& stems = GetStemTable();
  for (uint32_t n = 1; n <= stems.GetCount(); ++n) {
    const CRefString& folded = GetStem(n).GetSecond();
    CRefString stem = folded;
    const char mark = stem.GetAt(stem.GetLength() - 1);
    if (mark == '!' || mark == '$') stem.DropRight(1);
    if (!unmarkedStems_.Add(stem)) return false;
    STwoPartStem split;
    uint16_t comma = 0;
    split.split = folded.FindChar(',', comma, 0, 0);
    if (split.split) {
      split.firstAnchored = comma > 0 && folded.GetAt(comma - 1u) == '$';
      split.first = folded.Left(comma);
      split.second = folded.Mid(comma + 1u, 0xFFFF);
      split.firstUnmarked = split.first;
      if (!split.first.IsEmpty()) split.firstUnmarked.DropRight(1);
      split.secondUnmarked = split.second;
      if (!split.second.IsEmpty()) split.secondUnmarked.DropRight(1);
    }
    if (!twoPartStems_.Add(split)) return false;
  }
  for (uint32_t m = 1; m <= count; ++m) {
    if (!requiredLetters_.Add(RequiredLettersOf(m))) return false;
  }
  if (!NumberFirstParts()) return false;
  // A record whose last character is a blank matches no word.
  auto matchesSome = [this](uint32_t m) { return GetEnding(m).lastCharacter != ' '; };
  auto admitsCapital = [this](uint32_t m) {
    const CEndingRecord& record = GetEnding(m);
    return record.lastCharacter != ' ' && AdmitsCapitalInitial(record);
  };
  return FileRecords(lowerInitialFiling_, matchesSome) &&
         FileRecords(capitalInitialFiling_, admitsCapital);
}

bool CGermanInflector::NumberFirstParts() {
  const uint32_t count = GetEndingRecords().GetCount();
  CRefStringArray parts;
  for (uint32_t m = 1; m <= count; ++m) {
    const CEndingRecord& record = GetEnding(m);
    uint32_t id = 0;
    if ((record.flags & kEndingTwoPart) != 0 && record.bracePosition == 0) {
      while (id < parts.GetCount() && !SameText(parts.GetAt(id), record.firstPart)) ++id;
      if (id == parts.GetCount() && !parts.Add(record.firstPart)) return false;
      ++id;
    }
    if (!firstPartIds_.Add(id)) return false;
  }
  for (uint32_t i = 0; i < parts.GetCount(); ++i) {
    if (!foundParts_.Add(SFoundPart())) return false;
  }
  return true;
}

uint64_t CGermanInflector::LettersOf(const CRefString& text, uint32_t from) {
  uint64_t letters = 0;
  for (uint32_t i = from; i < text.GetLength(); ++i) letters |= LetterBit(text.GetAt(i));
  return letters;
}

// ProposeGermanCandidate searches, in the word or in the word without its
// adjective ending or its first "ge" (which hold no letter the word does
// not):
//   - a two-part record's first part, unless it is the lone umlaut mark
//     (or its stem is anchored, and then it proposes nothing at all);
//   - the text of a record found anywhere (its stem marked neither '!'
//     nor '$'), less the 'A' and 'G' marks it may lose first, unless what
//     is left is the lone umlaut mark.
// FindText matches bytes exactly, and a found key holds all of its bytes.
uint64_t CGermanInflector::RequiredLettersOf(uint32_t number) const {
  const CEndingRecord& record = GetEnding(number);
  if ((record.flags & kEndingTwoPart) != 0) {
    return IsText(record.firstPart, "\"") ? 0 : LettersOf(record.firstPart, 0);
  }
  const CRefString& stem =
      record.stemNumber != 0 ? GetStem(record.stemNumber).GetSecond() : CRefString();
  const char mark = stem.GetAt(stem.GetLength() - 1);
  if (mark == '!' || mark == '$') return 0;
  const CRefString& text = record.recognitionText;
  uint32_t from = text.GetAt(0) == 'A' ? 1 : 0;
  if (text.GetAt(from) == 'G') ++from;
  if (text.GetLength() == from + 1 && text.GetAt(from) == '"') return 0;
  return LettersOf(text, from);
}

bool CGermanInflector::AdmitsCapitalInitial(const CEndingRecord& record) const {
  if ((record.flags & kEndingFlagCapitals) != 0) return true;
  const CRefString& key = record.recognitionText;
  return key.GetAt(key.GetAt(0) == 'G' ? 1 : 0) == '*';
}

template <typename Admits>
bool CGermanInflector::FileRecords(SRecordFiling& filing, Admits admits) const {
  const uint32_t count = GetEndingRecords().GetCount();
  CRefStringArray keys;
  CUIntArray owners;
  CRefStringArray geKeys;
  CUIntArray geOwners;
  CRefStringArray recordKeys;
  for (uint32_t m = 1; m <= count; ++m) {
    if (!admits(m)) continue;
    recordKeys.RemoveAll();
    const EGermanFiling kind = GermanEndingKeysOf(m, recordKeys);
    if (recordKeys.GetStatus() != 0) return false;
    if (kind == EGermanFiling::kUmlaut) {
      if (!filing.umlautRecords.Add(m)) return false;
      continue;
    }
    if (kind == EGermanFiling::kEveryWord) {
      if (!keys.Add(CRefString()) || !owners.Add(m)) return false;
      continue;
    }
    for (const CRefString& key : recordKeys) {
      if (!keys.Add(key) || !owners.Add(m)) return false;
    }
    const CEndingRecord& record = GetEnding(m);
    if (record.recognitionText.GetAt(0) != 'G' || (record.flags & kEndingTwoPart) != 0) continue;
    for (const CRefString& key : recordKeys) {
      if (!geKeys.Add(key) || !geOwners.Add(m)) return false;
      if (key.GetLength() > filing.longestGeKey) filing.longestGeKey = key.GetLength();
    }
  }
  return filing.index.Build(keys, owners) && filing.geIndex.Build(geKeys, geOwners);
}

const CFeatureVector& CGermanInflector::GetParticipleVector(uint8_t ending) const {
  if (ending < kEndingE || ending > kEndingEs) return zeroVector_;
  return participleVectors_[ending - 1];
}

// --- Form counts ------------------------------------------------------------------

uint8_t CGermanInflector::GetFormGroupCount(uint8_t partOfSpeech) const {
  return GetLanguageFormGroupCount(kLanguageGerman, partOfSpeech);
}

uint8_t CGermanInflector::GetFormCount(uint8_t partOfSpeech, uint8_t group) const {
  return GetLanguageFormCount(kLanguageGerman, partOfSpeech, group);
}

// --- Umlauts, syllables, prefixes ------------------------------------------------------

uint16_t CGermanInflector::LastUmlautPosition(const CRefString& word) {
  for (uint32_t i = word.GetLength(); i-- > 0;) {
    if (!IsUmlaut(word.GetAt(i))) continue;
    return i < kNoPosition ? static_cast<uint16_t>(i) : kNoPosition;
  }
  return kNoPosition;
}

uint16_t CGermanInflector::LastFoldedUmlautPosition(const CRefString& word) {
  const uint32_t length = word.GetLength();
  for (uint32_t i = length < 2 ? 0 : length - 1; i-- > 0;) {
    if (word.GetAt(i + 1) != 'E' || !IsCharIn(word.GetAt(i), kFoldedUmlautVowels)) continue;
    // After a vowel the letter closes a diphthong (Feuer, Mauer), and
    // the E after it begins the next syllable.
    if (i > 0 && IsCharIn(word.GetAt(i - 1), kFoldedVowels)) continue;
    return i < kNoPosition ? static_cast<uint16_t>(i) : kNoPosition;
  }
  return kNoPosition;
}

uint16_t CGermanInflector::RecognitionUmlautPosition(const CRefString& word) {
  const uint16_t spelled = LastUmlautPosition(word);
  return spelled != kNoPosition ? spelled : LastFoldedUmlautPosition(word);
}

uint16_t CGermanInflector::UmlautPositionIn(const CRefString& text) {
  if (!umlautKnown_ || !SameText(text, umlautText_)) {
    umlautText_ = text;
    umlautAt_ = RecognitionUmlautPosition(text);
    umlautKnown_ = true;
  }
  return umlautAt_;
}

char CGermanInflector::RemoveUmlaut(char character) {
  const char* at = character != '\0' ? std::strchr(kUmlautFrom, character) : nullptr;
  return at != nullptr ? kUmlautTo[at - kUmlautFrom] : character;
}

CRefString CGermanInflector::UmlautPart(const CRefString& word, uint32_t n) {
  const uint32_t length = word.GetLength();
  // A part longer than the word names letters the word does not have.
  if (n > length) return word;
  const uint32_t start = n == 0 ? 0 : length - n;
  for (uint32_t i = start; i < length; ++i) {
    const char c = word.GetAt(i);
    if (!IsCharIn(c, kUmlautable)) continue;
    CRefString result = word;
    result.SetAt(i, kUmlautedAs[std::strchr(kUmlautable, c) - kUmlautable]);
    return result;
  }
  return word;
}

uint8_t CGermanInflector::CountSyllables(const CRefString& word) const {
  uint32_t count = CInflector::CountSyllables(word);
  for (const char* group : {"BEE", "EUE", "AUE", "EA"}) {
    if (FindText(word, group, 0) >= 0) ++count;
  }
  return static_cast<uint8_t>(count < 255 ? count : 255);
}

namespace {

// Prefixes that, still in front of the stem, never separate ("hinter",
// "miss") or did not here: a separable one ("umkommen") has been cut off
// before the question is asked, so one still there is inseparable
// ("umarmen", "wiederholen", "�bersetzen"). Folded as FoldUpper folds.
constexpr const char* kInseparablePrefixes[] = {"VER",   "BE",    "GE",     "ZE",   "HINTER",
                                               "MISS",  "UEBER", "UNTER",  "DURCH", "WIDER",
                                               "WIEDER", "UM",   "VOLL"};

}  // namespace

bool CGermanInflector::TakesGePrefix(const CRefString& word, const CRefString& form) const {
  const CRefString foldedWord = FoldUpper(word, kLanguageGerman);
  const CRefString foldedForm = FoldUpper(form, kLanguageGerman);
  bool inseparable = EndsWithText(foldedWord, "IEREN") || foldedForm.GetAt(0) == 'E';
  for (const char* prefix : kInseparablePrefixes) {
    inseparable = inseparable || StartsWithText(foldedForm, prefix);
  }
  return !(inseparable && CountSyllables(foldedForm) > 2);
}

CLangString CGermanInflector::GetSeparablePrefix(const CRefString& word) {
  return CLangString(FindSeparablePrefix(word, CRefString()), kLanguageGerman);
}

// --- Generation --------------------------------------------------------------------------

CLangString CGermanInflector::ApplyEndingPattern(const CLangString& form,
                                                 const CLangString& stemToken,
                                                 const CLangString& endingToken) {
  const CRefString& ending = endingToken.GetText();
  if (ending.GetAt(0) != 'G') return CInflector::ApplyEndingPattern(form, stemToken, endingToken);
  const CLangString rest(ending.Mid(1, 0xFFFF), endingToken.GetLanguage());
  CLangString result = CInflector::ApplyEndingPattern(form, stemToken, rest);
  // A stem that does not fit the form applies nothing, "ge" included.
  if (!StemTokenFits(form.GetText(), stemToken.GetText())) return result;
  const CRefString& text = result.GetText();
  const bool upper = CharInfoTable[static_cast<uint8_t>(text.GetAt(0))].upper != 0;
  result.SetText(CRefString(upper ? "GE" : "ge") + text);
  return result;
}

void CGermanInflector::GenerateForm(CRefString& word, const CWordInfoHandle& reading,
                                    uint8_t group, uint8_t form, bool& ok, CRefString& prefix) {
  const bool zu = StartsWithText(word, "zu ");
  if (zu) word.Delete(0, 3);
  ok = false;
  prefix.Empty();
  const uint8_t inflectionClass = reading.GetMark();
  if (inflectionClass == 255) {
    ok = group == 1 && form == 1;
    return;
  }
  const uint8_t category = reading.GetCategory();
  const CAttributeSet attributes = reading.GetAttributes();
  const bool verb = category == kPosVerb;
  if (verb && attributes.HasAny(kImpersonalMask) && group != 1 && form != 3 && form != 6) {
    word.Empty();
    return;
  }
  if (verb && (attributes.HasAny(kSeparableMask) || separableGuess_)) {
    prefix = reading.GetFeatureSpecs().GetFirstValue(CRefString("Separable")).GetText();
    if (prefix.IsEmpty() || !StartsWithText(word, prefix.GetText())) {
      prefix = GetSeparablePrefix(word).GetText();
    }
  }
  const CRefString stem = word.Mid(prefix.GetLength(), 0xFFFF);
  if (group == 0 || group > kMaxFormGroup || form == 0 || form > kMaxFormNumber ||
      !SelectClass(category, inflectionClass)) {
    prefix.Empty();
    return;
  }
  const SEndingSearch search = SearchEnding(group, form);
  switch (search.outcome) {
    case EEndingSearch::kNoRow: prefix.Empty(); return;
    case EEndingSearch::kNoForms:
      word.Empty();
      prefix.Empty();
      return;
    case EEndingSearch::kUnchanged:
      ok = true;
      if (verb && group == 1) {
        word = prefix + (zu ? CRefString("zu") : CRefString()) + stem;
        prefix.Empty();
      } else {
        word = stem;
      }
      return;
    case EEndingSearch::kFound: break;
  }

  const uint16_t stemNumber = GetRowValue(search.row, 0);
  const bool hasStems = stemNumber != 0 && stemNumber != kNoEntry;
  const CRefStringArray& stemTokens =
      hasStems ? GetStemTokens(stemNumber) : CTokenLists::EmptyItem();
  const CRefStringArray& endingTokens = GetEnding(search.ending).tokens;
  SGermanForm made{word, prefix, ok, reading, attributes, stem, verb, group};
  if (!ApplyTokensInBuffer(made, stemTokens, endingTokens)) {
    ApplyTokens(made, stemTokens, endingTokens);
  }
}

// The token loop of GenerateForm on a buffer: the form is made as one
// string at the end. False, with nothing changed, when a form passes the
// buffer's room (ApplyTokens then makes it with strings).
bool CGermanInflector::ApplyTokensInBuffer(SGermanForm& made, const CRefStringArray& stemTokens,
                                           const CRefStringArray& endingTokens) {
  CFormBuffer built;
  if (!built.Assign(made.stem)) return false;
  bool lastHadGe = false;
  for (uint32_t i = 0; i < endingTokens.GetCount(); ++i) {
    if (i >= stemTokens.GetCount()) {
      made.prefix.Empty();
      return true;
    }
    const CRefString& endingToken = endingTokens.GetAt(i);
    const CRefString& stemToken = stemTokens.GetAt(i);
    if (IsText(endingToken, "!") || IsText(endingToken, "!!")) {
      made.word.Empty();
      made.prefix.Empty();
      made.ok = endingToken.GetLength() == 2;
      return true;
    }
    const char* ending = endingToken.GetText();
    uint32_t length = endingToken.GetLength();
    auto dropFirst = [&ending, &length]() {
      ++ending;
      --length;
    };
    if (length != 0 && ending[0] == '&') {
      if (!built.IsEmpty() && !built.Append(built.At(built.Length() - 1))) return false;
      dropFirst();
    }
    lastHadGe = length != 0 && ending[0] == 'G';
    if (lastHadGe) {
      dropFirst();
      bool takesGe = TakesGePrefix(made.word, built.ToString());
      if (made.attributes.HasAny(kSupressGeMask)) takesGe = false;
      // Tested last: a forced "ge" wins over a refused one.
      if (made.attributes.HasAny(kForceGeMask)) takesGe = true;
      if (takesGe && !PutGeInFront(built)) return false;
    }
    if (length != 0 && ending[0] == '"') {
      const int32_t part =
          made.reading.GetFeatureSpecs().GetFirstValue(CRefString("GerNounPl")).GetNumber();
      SetUmlautInPart(built, part > 0 ? static_cast<uint32_t>(part) : 0);
      continue;
    }
    // German asks nothing of the grave accent: such a token is applied as
    // it stands.
    if (length != 0 && ending[0] == 'G') {
      // As ApplyEndingPattern: "ge" in front only when the stem fits the
      // form as it was.
      const bool fits = StemTokenFitsBuffer(built, stemToken);
      if (!ApplyPatternInBuffer(built, stemToken, ending + 1, length - 1)) return false;
      if (fits && !PutGeInFront(built)) return false;
    } else if (!ApplyPatternInBuffer(built, stemToken, ending, length)) {
      return false;
    }
  }
  made.ok = true;
  const uint8_t group = made.group;
  if ((made.verb &&
       (group == 1 || group == kPastParticipleGroup || group == kPresentParticipleGroup)) ||
      lastHadGe) {
    if (!built.Splice(0, 0, made.prefix.GetText(), made.prefix.GetLength())) {
      made.word = made.prefix + built.ToString();
    } else {
      made.word = built.ToString();
    }
    made.prefix.Empty();
  } else {
    made.word = built.ToString();
  }
  return true;
}

void CGermanInflector::ApplyTokens(SGermanForm& made, const CRefStringArray& stemTokens,
                                   const CRefStringArray& endingTokens) {
  CRefString& word = made.word;
  CRefString& prefix = made.prefix;
  const CAttributeSet& attributes = made.attributes;
  const uint8_t group = made.group;
  const bool verb = made.verb;
  CLangString built(made.stem, kLanguageGerman);
  bool lastHadGe = false;
  for (uint32_t i = 0; i < endingTokens.GetCount(); ++i) {
    if (i >= stemTokens.GetCount()) {
      prefix.Empty();
      return;
    }
    CRefString endingToken = endingTokens.GetAt(i);
    const CRefString& stemToken = stemTokens.GetAt(i);
    if (IsText(endingToken, "!") || IsText(endingToken, "!!")) {
      word.Empty();
      prefix.Empty();
      made.ok = endingToken.GetLength() == 2;
      return;
    }
    if (endingToken.GetAt(0) == '&') {
      const CRefString& text = built.GetText();
      if (!text.IsEmpty()) {
        built.SetText(CRefString::ConcatChar(text, text.GetAt(text.GetLength() - 1)));
      }
      endingToken.Delete(0, 1);
    }
    lastHadGe = endingToken.GetAt(0) == 'G';
    if (lastHadGe) {
      endingToken.Delete(0, 1);
      bool takesGe = TakesGePrefix(word, built.GetText());
      if (attributes.HasAny(kSupressGeMask)) takesGe = false;
      // Tested last: a forced "ge" wins over a refused one.
      if (attributes.HasAny(kForceGeMask)) takesGe = true;
      if (takesGe) {
        built = ApplyEndingPattern(built, CLangString(CRefString("%"), kLanguageGerman),
                                   CLangString(CRefString("G"), kLanguageGerman));
      }
    }
    if (endingToken.GetAt(0) == '"') {
      const int32_t part =
          made.reading.GetFeatureSpecs().GetFirstValue(CRefString("GerNounPl")).GetNumber();
      built.SetText(UmlautPart(built.GetText(), part > 0 ? static_cast<uint32_t>(part) : 0));
      continue;
    }
    // German asks nothing of the grave accent: such a token is applied as
    // it stands.
    built = ApplyEndingPattern(built, CLangString(stemToken, kLanguageGerman),
                               CLangString(endingToken, kLanguageGerman));
  }
  word = built.GetText();
  made.ok = true;
  if ((verb && (group == 1 || group == kPastParticipleGroup || group == kPresentParticipleGroup)) ||
      lastHadGe) {
    word = prefix + word;
    prefix.Empty();
  }
}

bool CGermanInflector::PutGeInFront(CFormBuffer& form) {
  const bool upper = CharInfoTable[static_cast<uint8_t>(form.At(0))].upper != 0;
  return form.Splice(0, 0, upper ? "GE" : "ge", 2);
}

void CGermanInflector::SetUmlautInPart(CFormBuffer& form, uint32_t n) {
  const uint32_t length = form.Length();
  if (n > length) return;
  for (uint32_t i = n == 0 ? 0 : length - n; i < length; ++i) {
    const char c = form.At(i);
    if (!IsCharIn(c, kUmlautable)) continue;
    form.SetAt(i, kUmlautedAs[std::strchr(kUmlautable, c) - kUmlautable]);
    return;
  }
}

bool CGermanInflector::AppendedLetters(const CRefString& endingToken, bool doubling,
                                       CRefString& letters) const {
  // The "ge" mark, and a second one that puts "ge" in front once more.
  return PlainTokenLetters(endingToken, doubling, 'G', letters);
}

bool CGermanInflector::StartsFromEntryText(const CWordInfoHandle& reading) const {
  if (StartsWithText(reading.GetEntryText(), "zu ")) return false;
  return reading.GetCategory() != kPosVerb || !reading.GetAttributes().HasAny(kSeparableMask);
}

uint8_t CGermanInflector::CellVariant(uint8_t partOfSpeech, uint8_t group, uint8_t form) const {
  const uint8_t variant = CInflector::CellVariant(partOfSpeech, group, form);
  if (variant == kOwnCell || partOfSpeech != kPosVerb) return variant;
  if (group == 1) return 1;
  return group == kPastParticipleGroup || group == kPresentParticipleGroup ? 2 : 0;
}

bool CGermanInflector::MatchesForm(const CLangString& text, const CWordHandle& word,
                                   uint8_t reading, uint8_t group, int32_t& formMask) {
  formMask = 0;
  const CRefString entryText = word.GetReadingEntryText(reading);
  const uint8_t inflectionClass = word.GetReadingMark(reading);
  const CRefString& wanted = text.GetText();
  if (inflectionClass == 0 || inflectionClass == 255) return SameText(wanted, entryText);
  const CEntryInfoHandle readingHandle = word.GetReading(reading);
  const uint8_t formCount = GetFormCount(word.GetReadingCategory(reading, true), group);
  for (uint8_t f = 1; f <= formCount && f <= kMaxFormNumber; ++f) {
    CRefString generated = entryText;
    CRefString prefix;
    bool ok = false;
    GenerateForm(generated, readingHandle, group, f, ok, prefix);
    if (!ok) continue;
    const bool match =
        SameText(wanted, generated) || (!prefix.IsEmpty() && SameText(wanted, prefix + generated));
    if (match) formMask |= 1 << (f - 1);
  }
  return formMask != 0;
}

// --- Recognition ---------------------------------------------------------------------------

uint16_t CGermanInflector::FindKey(const CEndingRecord& record, const CRefString& key,
                                   const CRefString& word) {
  if (IsText(key, "\"")) return UmlautPositionIn(word);
  return FindKeyIn(record, key, word);
}

void CGermanInflector::UndoFirstEndingPart(CRefString& text, uint16_t place,
                                           const CRefString& ending, const CRefString& stem) {
  if (!IsText(ending, "\"")) {
    CInflector::UndoFirstEndingPart(text, place, ending, stem);
    return;
  }
  // The umlaut comes off; nothing else of the first part changes. Folded,
  // it is the E behind the vowel.
  const char vowel = text.GetAt(place);
  if (IsUmlaut(vowel)) {
    text.SetAt(place, RemoveUmlaut(vowel));
  } else if (IsCharIn(vowel, kFoldedUmlautVowels) && text.GetAt(place + 1u) == 'E') {
    text.Delete(place + 1u, 1);
  }
}

uint16_t CGermanInflector::FirstPartInWord(int32_t number, const CLangString& word,
                                           const CEndingRecord& record) {
  // Kept only for the word being recognised, searched from its start, and
  // for the record of that number.
  const bool kept = recognising_ == &word.GetText() && prefixSkip_ == 0 && number > 0 &&
                    static_cast<uint32_t>(number) <= firstPartIds_.GetCount() &&
                    &GetEnding(static_cast<uint32_t>(number)) == &record;
  const uint32_t id = kept ? firstPartIds_.GetAt(static_cast<uint32_t>(number) - 1u) : 0;
  if (id == 0) return FindEnding(record, word, true);
  SFoundPart& found = foundParts_.ItemAt(id - 1u);
  if (found.stamp != wordStamp_) {
    found.place = FindEnding(record, word, true);
    found.stamp = wordStamp_;
  }
  return found.place;
}

bool CGermanInflector::MatchEndingEntry(int32_t number, const CLangString& word,
                                        const CEndingRecord& record) {
  if (record.lastCharacter == ' ') return false;
  const CRefString& text = word.GetText();
  const auto first = static_cast<uint8_t>(text.GetAt(0));
  // A word whose first character has no lower case (a capital, a
  // non-letter, or no character at all) needs a record that allows it.
  const bool result = UpperCaseTable[first] != first || (record.flags & kEndingFlagCapitals) != 0;
  // Read in place: every word meets every record here, and a copy to cut
  // the "ge" mark off would cost a body per record.
  const CRefString& key = record.recognitionText;
  if (key.GetAt(0) == '"' && UmlautPositionIn(text) != kNoPosition) return result;
  const uint32_t at = key.GetAt(0) == 'G' ? 1 : 0;
  if (key.GetAt(at) == 'A') return result;
  if (key.GetAt(at) == '*') return true;
  if ((record.flags & kEndingTwoPart) != 0) {
    const uint16_t place = FirstPartInWord(number, word, record);
    firstPart_ = SFirstPart{&record, text.GetText(), prefixSkip_, place};
    const bool fits = place != kNoPosition &&
                      (EndsWithText(text, record.secondPart) || IsText(record.secondPart, "*"));
    return fits && result;
  }
  return result;
}

uint16_t CGermanInflector::FirstPartPlace(const CEndingRecord& record, const CRefString& x) {
  const SFirstPart& known = firstPart_;
  if (known.record == &record && known.text == x.GetText() && known.skip == prefixSkip_) {
    return known.place;
  }
  return FindKey(record, record.firstPart, x);
}

bool CGermanInflector::ProposeGermanCandidate(uint32_t number, const CLangString& word,
                                              CRefString& candidate) {
  const CEndingRecord& record = GetEnding(number);
  prefixSkip_ = 0;
  // The word and the record's text as the record reads them, pointed at
  // rather than copied: most records read them as they stand.
  const CRefString* x = &word.GetText();
  const CRefString* t = &record.recognitionText;
  // The record's text without its first character, made once per record.
  CRefString shortened;
  bool tailTaken = false;
  auto dropFirst = [&]() {
    if (!tailTaken && number <= textTails_.GetCount()) {
      t = &textTails_.GetAt(number - 1);
    } else {
      shortened = t->Mid(1, 0xFFFF);
      t = &shortened;
    }
    tailTaken = true;
  };
  const CRefString& s = record.stemNumber != 0 ? GetStem(record.stemNumber).GetSecond()
                                               : CEndingRecordArray::EmptyItem().text;
  // An adjective ending on a participle. The word shortened is the same
  // for every record: it is made once per word.
  if (t->GetAt(0) == 'A') {
    if (adjectiveText_.IsEmpty() || !SameText(*x, adjectiveText_)) {
      adjectiveText_ = *x;
      adjectiveBase_ = *x;
      const uint32_t length = x->GetLength();
      uint32_t ending = 0;
      if (length >= 1 && x->GetAt(length - 1) == 'E') {
        ending = 1;
      } else if (length >= 2 && x->GetAt(length - 2) == 'E' &&
                 IsCharIn(x->GetAt(length - 1), kEndingConsonantsUpper)) {
        ending = 2;
      }
      adjectiveEnding_ = ending != 0;
      if (adjectiveEnding_) adjectiveBase_.DropRight(ending);
    }
    if (adjectiveEnding_) {
      x = &adjectiveBase_;
      dropFirst();
    }
  }
  // The "ge" of a participle; later searches start behind what stands
  // before it (a separable prefix).
  bool removedGe = false;
  if (t->GetAt(0) == 'G') {
    if (geText_.IsEmpty() || !SameText(*x, geText_)) {
      geText_ = *x;
      geAt_ = FindText(*x, "GE", 0);
      geRemoved_ = *x;
      if (geAt_ >= 0) geRemoved_.Delete(static_cast<uint32_t>(geAt_), 2);
    }
    const int32_t at = geAt_;
    if (at >= 0) {
      prefixSkip_ = static_cast<uint8_t>(at < 255 ? at : 255);
      x = &geRemoved_;
      dropFirst();
      removedGe = true;
    }
  }
  if ((record.flags & kEndingTwoPart) != 0) {
    if (record.stemNumber != 0 && record.stemNumber <= twoPartStems_.GetCount()) {
      return UndoTwoPartEnding(record, twoPartStems_.GetAt(record.stemNumber - 1u), *x, candidate);
    }
    CLangString undone(*x, kLanguageGerman);
    if (!MatchAlternatives(undone, CLangString(s, kLanguageGerman), record)) return false;
    candidate = undone.GetText();
    return true;
  }
  // An umlaut alone: the word is the headword with its last umlaut.
  if (IsText(*t, "\"")) {
    const uint16_t umlaut = UmlautPositionIn(*x);
    if (umlaut == kNoPosition) return false;
    CRefString undone = *x;
    UndoFirstEndingPart(undone, umlaut, *t, s);
    candidate = undone;
    return true;
  }
  if (removedGe && t->IsEmpty()) {
    candidate = *x;
    return true;
  }
  return PlaceGermanEnding(record, *x, *t, removedGe, candidate);
}

// MatchAlternatives over the stem split once: the first part found from
// the prefix skip on gives way to the first stem, then the second part at
// the end (or '*': nothing) to the second stem without its '$'.
bool CGermanInflector::UndoTwoPartEnding(const CEndingRecord& record, const STwoPartStem& stem,
                                         const CRefString& x, CRefString& candidate) {
  if (!stem.split) return false;
  if (!stem.firstAnchored) {
    const EUndone undone = UndoTwoPartEndingInPlace(record, stem, x, candidate);
    if (undone != EUndone::kTooLong) return undone == EUndone::kCandidate;
  }
  uint16_t place = kNoPosition;
  if (!stem.firstAnchored) {
    place = FindKey(record, record.firstPart, x);
    if (place == kNoPosition) return false;
  }
  CRefString text = x;
  const CRefString* last = &stem.first;
  const CRefString* lastUnmarked = &stem.firstUnmarked;
  const CRefString* ending =
      record.firstPart.IsEmpty() ? &record.recognitionText : &record.firstPart;
  bool ok = false;
  if (!stem.firstAnchored) {
    ok = true;
    UndoFirstEndingPart(text, place, *ending, stem.first);
    last = &stem.second;
    lastUnmarked = &stem.secondUnmarked;
    ending = &record.secondPart;
  }
  if (!ending->IsEmpty() && !last->IsEmpty() && last->GetAt(last->GetLength() - 1) == '$') {
    const uint32_t length = text.GetLength();
    if (IsText(*ending, "*")) {
      text = SplicedText(text, length, 0, lastUnmarked);
    } else if (EndsWithText(text, *ending)) {
      text = SplicedText(text, length - ending->GetLength(), ending->GetLength(), lastUnmarked);
    } else {
      ok = false;
    }
  }
  candidate = text;
  return ok;
}

// UndoTwoPartEnding for a first part found in the word, both parts undone
// in one buffer and the candidate made only when the second part fits;
// kTooLong when the word does not fit the buffer (UndoTwoPartEnding then
// undoes it step by step).
CGermanInflector::EUndone CGermanInflector::UndoTwoPartEndingInPlace(
    const CEndingRecord& record, const STwoPartStem& stem, const CRefString& x,
    CRefString& candidate) {
  const uint16_t place = FirstPartPlace(record, x);
  if (place == kNoPosition) return EUndone::kNone;
  const CRefString& first = record.firstPart.IsEmpty() ? record.recognitionText : record.firstPart;
  const CRefString& second = record.secondPart;
  const uint32_t length = x.GetLength();
  char buffer[256];
  uint32_t used = 0;
  if (IsText(first, "\"")) {
    // As UndoFirstEndingPart takes an umlaut off.
    if (length > sizeof(buffer)) return EUndone::kTooLong;
    if (length != 0) std::memcpy(buffer, x.GetText(), length);
    used = length;
    const char vowel = place < length ? buffer[place] : '\0';
    if (IsUmlaut(vowel)) {
      buffer[place] = RemoveUmlaut(vowel);
    } else if (IsCharIn(vowel, kFoldedUmlautVowels) && place + 1u < length &&
               buffer[place + 1u] == 'E') {
      std::memmove(buffer + place + 1u, buffer + place + 2u, length - place - 2u);
      --used;
    }
  } else {
    // As SplicedText replaces the first part by the first stem.
    const uint32_t at = place < length ? place : length;
    const uint32_t removed = first.GetLength() < length - at ? first.GetLength() : length - at;
    const uint32_t inserted = stem.first.GetLength();
    used = length - removed + inserted;
    if (used > sizeof(buffer)) return EUndone::kTooLong;
    const uint32_t tail = length - at - removed;
    if (at != 0) std::memcpy(buffer, x.GetText(), at);
    if (inserted != 0) std::memcpy(buffer + at, stem.first.GetText(), inserted);
    if (tail != 0) std::memcpy(buffer + at + inserted, x.GetText() + at + removed, tail);
  }
  const CRefString& last = stem.second;
  if (!second.IsEmpty() && !last.IsEmpty() && last.GetAt(last.GetLength() - 1) == '$') {
    const CRefString& unmarked = stem.secondUnmarked;
    if (!IsText(second, "*")) {
      const uint32_t secondLength = second.GetLength();
      if (secondLength > used ||
          std::memcmp(buffer + (used - secondLength), second.GetText(), secondLength) != 0) {
        return EUndone::kNone;
      }
      used -= secondLength;
    }
    if (used + unmarked.GetLength() > sizeof(buffer)) return EUndone::kTooLong;
    if (!unmarked.IsEmpty()) std::memcpy(buffer + used, unmarked.GetText(), unmarked.GetLength());
    used += unmarked.GetLength();
  }
  candidate = CRefString::FromBytes(buffer, used);
  return EUndone::kCandidate;
}

// PlaceEnding, with the stem's mark taken off once per stem rather than
// from a copy per record, and the candidate made in one string.
bool CGermanInflector::PlaceGermanEnding(const CEndingRecord& record, const CRefString& x,
                                         const CRefString& t, bool removedGe,
                                         CRefString& candidate) {
  const CRefString& stem = record.stemNumber != 0 ? GetStem(record.stemNumber).GetSecond()
                                                  : CEndingRecordArray::EmptyItem().text;
  const char mark = stem.GetAt(stem.GetLength() - 1);
  const bool marked = mark == '!' || mark == '$';
  const CRefString& s = marked && record.stemNumber <= unmarkedStems_.GetCount()
                            ? unmarkedStems_.GetAt(record.stemNumber - 1u)
                            : stem;
  const uint32_t length = x.GetLength();
  uint32_t place = 0;
  // A '*' at the end stands for nothing: the ending is then read as empty.
  const CRefString nothing;
  const CRefString* ending = &t;
  if (mark == '!') {
    if (!SameText(x, t)) return false;
  } else if (mark == '$') {
    if (IsText(t, "*")) {
      ending = &nothing;
      place = length;
    } else if (EndsWithDoubling(x, t)) {
      place = length - t.GetLength();
    } else {
      return false;
    }
  } else {
    if (t.IsEmpty()) return false;
    const uint16_t found = FindKey(record, t, x);
    if (found == kNoPosition) return false;
    place = found;
  }
  if (SameText(s, *ending) && !removedGe) return false;
  candidate = SplicedText(x, place, ending->GetLength(), IsText(s, "%") ? nullptr : &s);
  return true;
}

namespace {

// Whether the word, folded and upper-cased, holds "GE" right behind a
// separable prefix it begins with ("ANGEFANGEN", "HERAUSGEFUNDEN").
bool HasGeBehindSeparablePrefix(const CRefString& folded) {
  const CRefString lower = folded.GetLower();
  for (CRefString prefix = FindSeparablePrefix(lower, CRefString()); !prefix.IsEmpty();
       prefix = FindSeparablePrefix(lower, prefix)) {
    if (FindText(lower, "ge", prefix.GetLength()) == static_cast<int32_t>(prefix.GetLength())) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool CGermanInflector::AnalyseInflectedWord(const CLangString& word, CWordHandle& result,
                                            bool& ok) {
  if (GetHost() == nullptr) return ok;
  CUIntArray endingNumbers;
  CCandidateList candidates;
  const CRefString& text = word.GetText();
  // The same test of the initial as MatchEndingEntry's.
  const auto first = static_cast<uint8_t>(text.GetAt(0));
  const SRecordFiling& filing =
      UpperCaseTable[first] != first ? lowerInitialFiling_ : capitalInitialFiling_;
  const int32_t ge = FindText(text, "GE", 0);
  const bool geAmongLastLetters =
      ge >= 0 && static_cast<uint32_t>(ge) + 2 + filing.longestGeKey > text.GetLength();
  const bool umlaut = UmlautPositionIn(text) != kNoPosition;
  const CUIntArray* extra = umlaut ? &filing.umlautRecords : nullptr;
  if (geAmongLastLetters) {
    extra = GeRecordsFor(filing, text, static_cast<uint32_t>(ge), extra);
    if (extra == nullptr) {
      SetStatus(kStatusOutOfMemory);
      return false;
    }
  }
  const uint64_t letters = LettersOf(text, 0);
  const uint64_t* required = requiredLetters_.begin();
  auto holdsLetters = [required, letters](uint32_t m) { return (required[m - 1] & ~letters) == 0; };
  // A new stamp forgets the first parts found in the words before.
  if (++wordStamp_ == 0) {
    for (uint32_t i = 0; i < foundParts_.GetCount(); ++i) foundParts_.ItemAt(i).stamp = 0;
    wordStamp_ = 1;
  }
  recognising_ = &text;
  filing.index.ForEachAdmittedRecord(text, extra, holdsLetters, [&](uint32_t m) {
    CRefString candidate;
    if (!ProposeFromRecord(m, word, candidate)) return;
    // A word that proposes anything proposes a few dozen records and
    // about ten candidates in many languages: room for them is made at
    // once, not as they come (a failure shows in the status).
    if (endingNumbers.GetCount() == 0) {
      (void)endingNumbers.Reserve(kExpectedProposedRecords);
      candidates.Reserve(kExpectedCandidates);
    }
    endingNumbers.Add(m);
    candidates.Add(candidate);
  });
  recognising_ = nullptr;
  bool matched = false;
  if (!CheckCandidates(word, endingNumbers, candidates.Texts(), result, matched) &&
      GetStatus() != 0) {
    return false;
  }
  // Many dictionaries leave their separable verbs unmarked: when no
  // candidate matched, a "ge" inside the word may stand behind a separable
  // prefix ("angefangen" of an unmarked "anfangen"). Only recognition
  // guesses so, and only then; generation keeps to the dictionary's mark.
  if (!matched && HasGeBehindSeparablePrefix(text)) {
    separableGuess_ = true;
    const bool checked = CheckCandidates(word, endingNumbers, candidates.Texts(), result, matched);
    separableGuess_ = false;
    if (!checked && GetStatus() != 0) return false;
  }
  return ok || matched;
}

const CUIntArray* CGermanInflector::GeRecordsFor(const SRecordFiling& filing,
                                                 const CRefString& text, uint32_t geAt,
                                                 const CUIntArray* umlautRecords) {
  CRefString shortened = text;
  shortened.Delete(geAt, 2);
  // Emptied, not freed: nearly every word with a "ge" fills them again.
  geRecords_.Truncate(0);
  bool filled = true;
  filing.geIndex.ForEachRecord(shortened, nullptr, [this, &filled](uint32_t m) {
    filled = geRecords_.Add(m) && filled;
  });
  if (!filled) return nullptr;
  if (umlautRecords == nullptr) return &geRecords_;
  // Both lists ascending: their merge is too.
  extraRecords_.Truncate(0);
  const CUIntArray& ge = geRecords_;
  const CUIntArray& umlaut = *umlautRecords;
  uint32_t g = 0;
  uint32_t u = 0;
  while (g < ge.GetCount() || u < umlaut.GetCount()) {
    const bool takeGe =
        u == umlaut.GetCount() || (g < ge.GetCount() && ge.GetAt(g) < umlaut.GetAt(u));
    if (!extraRecords_.Add(takeGe ? ge.GetAt(g++) : umlaut.GetAt(u++))) return nullptr;
  }
  return &extraRecords_;
}

bool CGermanInflector::ProposeFromRecord(uint32_t number, const CLangString& word,
                                         CRefString& candidate) {
  // Every record starts from the surface word: nothing one record changed
  // reaches the next, the search position a "ge" moved included.
  prefixSkip_ = 0;
  firstPart_ = SFirstPart();
  if (number == 0 || number > GetEndingRecords().GetCount()) return false;
  if (!MatchEndingEntry(static_cast<int32_t>(number), word, GetEnding(number))) return false;
  return ProposeGermanCandidate(number, word, candidate);
}

namespace {

// What an ending gives as a key: its characters after its last doubling
// mark '&' (a repeated letter); empty when it ends in one.
CRefString KeyOfEnding(const CRefString& ending) {
  uint32_t start = ending.GetLength();
  while (start > 0 && ending.GetAt(start - 1) != '&') --start;
  return ending.Mid(start, 0xFFFF);
}

}  // namespace

// The keys follow the record through MatchEndingEntry and
// ProposeGermanCandidate:
//   - an ending that must be the whole word ('!') or end it ('$') gives
//     the base's key, and a two-part record its second part, which
//     MatchEndingEntry asks the word to end with;
//   - a "ge" record places its ending on the word with its first "ge"
//     taken out, which ends as the word does unless that "ge" stands
//     among its last letters (AnalyseInflectedWord adds those records
//     then); without a "ge" the mark stays in front of the ending, so the
//     word still ends in the key;
//   - a record whose text begins with 'A' (an adjective ending on a
//     participle) meets the word without its -e, -er, -en, -em or -es,
//     or the word as it stands when it has none: one key for each;
//   - an umlaut alone, or as the first part, needs an umlaut in the word
//     and nothing of its ending;
//   - endings found anywhere, '*' and two-part 'A' records (which
//     MatchEndingEntry lets pass without their second part) have none.
CGermanInflector::EGermanFiling CGermanInflector::GermanEndingKeysOf(
    uint32_t number, CRefStringArray& keys) const {
  const CEndingRecord& record = GetEnding(number);
  const CRefString& text = record.recognitionText;
  const bool twoPart = (record.flags & kEndingTwoPart) != 0;
  if (text.GetAt(0) == '"') {
    const bool umlautAlone = twoPart ? IsText(record.firstPart, "\"") : IsText(text, "\"");
    return umlautAlone ? EGermanFiling::kUmlaut : EGermanFiling::kEveryWord;
  }
  const uint32_t at = text.GetAt(0) == 'G' ? 1 : 0;
  const char lead = text.GetAt(at);
  if (lead == '*' || lead == '"') return EGermanFiling::kEveryWord;
  if (twoPart) {
    if (lead == 'A' || IsText(record.secondPart, "*") || record.secondPart.IsEmpty()) {
      return EGermanFiling::kEveryWord;
    }
    keys.Add(record.secondPart);
    return EGermanFiling::kKeyed;
  }
  const CRefString stem =
      record.stemNumber != 0 ? GetStem(record.stemNumber).GetSecond() : CRefString();
  const char mark = stem.GetAt(stem.GetLength() - 1);
  if (mark != '!' && mark != '$') return EGermanFiling::kEveryWord;
  const CRefString ending = text.Mid(at, 0xFFFF);
  if (IsText(ending, "*")) return EGermanFiling::kEveryWord;
  const CRefString key = KeyOfEnding(ending);
  if (key.IsEmpty()) return EGermanFiling::kEveryWord;
  if (lead != 'A' || at != 0) {
    keys.Add(key);
    return EGermanFiling::kKeyed;
  }
  // The ending without its 'A' meets the shortened word.
  const CRefString rest = ending.Mid(1, 0xFFFF);
  const char restLead = rest.GetAt(0);
  if (restLead == 'G' || restLead == '"' || FindText(rest, "*", 0) >= 0) {
    return EGermanFiling::kEveryWord;
  }
  const CRefString restKey = KeyOfEnding(rest);
  if (restKey.IsEmpty()) return EGermanFiling::kEveryWord;
  for (const char* adjective : {"E", "ER", "EN", "EM", "ES"}) keys.Add(restKey + adjective);
  keys.Add(key);
  return EGermanFiling::kKeyed;
}

bool CGermanInflector::AssignClassFeatures(CWordHandle& word, int32_t reading) {
  const uint32_t count = word.GetReadingCount();
  const uint32_t first = reading < 0 ? 0 : static_cast<uint32_t>(reading);
  const uint32_t end = reading < 0 ? count : first + 1;
  for (uint32_t i = first; i < end && i < count; ++i) {
    const auto r = static_cast<uint8_t>(i);
    const uint8_t category = word.GetReadingCategory(r, true);
    const uint8_t inflectionClass = word.GetReadingMark(r);
    if (category == kPosPhrase || inflectionClass == 0 || inflectionClass == 255) continue;
    if (!SelectClass(category, inflectionClass)) {
      word.SetReadingState(r, 1);
      continue;
    }
    word.SetReadingFeatures(r, GetCurrentFeatureVector());
    if (category != kPosVerb) continue;
    // Byte 1 holds the non-finite forms that are the headword itself.
    const CEntryInfoHandle verb = word.GetReading(r);
    const CRefString headword = verb.GetEntryText();
    uint8_t same = 0;
    for (uint8_t k = 1; k <= 3; ++k) {
      CRefString generated = headword;
      CRefString prefix;
      bool ok = false;
      GenerateForm(generated, verb, 1, k, ok, prefix);
      if (ok && SameText(generated, headword)) same = static_cast<uint8_t>(same | (1u << (k - 1)));
    }
    word.SetReadingFeatureByte(r, 1, same);
  }
  return true;
}

// --- Derived readings --------------------------------------------------------------------

uint8_t CGermanInflector::StripAdjectiveEnding(CRefString& participle) {
  const uint32_t length = participle.GetLength();
  const char last = participle.GetAt(length - 1);
  if (length >= 1 && (last == 'e' || last == 'E')) {
    participle.DropRight(1);
    return kEndingE;
  }
  if (length < 2) return kNoAdjectiveEnding;
  const char e = participle.GetAt(length - 2);
  // The vowel and the consonant are of one case: "er" or "ER", never "Er".
  const char* consonants = e == 'e'   ? kEndingConsonants
                           : e == 'E' ? kEndingConsonantsUpper
                                      : nullptr;
  if (consonants == nullptr || !IsCharIn(last, consonants)) return kNoAdjectiveEnding;
  participle.DropRight(2);
  switch (std::strchr(consonants, last) - consonants) {
    case 0: return kEndingEr;
    case 1: return kEndingEn;
    case 2: return kEndingEm;
    default: return kEndingEs;
  }
}

void CGermanInflector::DeriveParticipleAdjectives(CLangString& word, CWordHandle& result) {
  for (uint8_t r = 0; r < result.GetReadingCount(); ++r) {
    if (result.GetReadingCategory(r, false) != kPosVerb || result.GetReadingState(r) != 0) continue;
    CEntryInfoHandle reading = result.GetReading(r);
    const CCodedTextArray& forms = reading.GetFormCodes();
    if (forms.GetCount() == 0) continue;
    const CCodedText first = forms.GetAt(0);
    if (first.formGroup != kPastParticipleGroup && first.formGroup != kPresentParticipleGroup) {
      continue;
    }
    CRefString stripped = first.text;
    const uint8_t ending = StripAdjectiveEnding(stripped);
    // A participle without an adjective ending is the verb's own form: it
    // stays a verb reading.
    if (ending == kNoAdjectiveEnding) continue;
    const char* label = first.formGroup == kPastParticipleGroup ? "+GermAdjFromPastPart"
                                                                : "+GermAdjFromPresPart";
    if (reading.MakeUnique() == nullptr) continue;
    reading.EntryTextRef() = stripped;
    reading.CategoryRef() = kPosAdjective;
    reading.MarkRef() = 1;
    reading.AttributesRef() = CAttributeSet();
    reading.FeatureSpecsRef() = CFeatureSpecSet(CRefString(label) + "+TPofS=Verb");
    reading.TextRef() = first.text;
    reading.FeaturesRef() = GetParticipleVector(ending);
    const SDerivedForm& derived = kDerivedForms[ending - 1];
    CCodedTextArray adjectiveForms;
    adjectiveForms.Append(CCodedText{0, derived.group, derived.form, first.text});
    reading.CodedTextsRef() = adjectiveForms;
    result.SetReading(r, reading);
    word.SetText(stripped);
  }
}

void CGermanInflector::RecogniseInfinitiveWithS(const CLangString& word, CWordHandle& result,
                                                bool& ok) {
  CDictionaryTable* host = GetHost();
  const CRefString upper = word.GetText().GetUpper();
  if (host == nullptr || !EndsWithText(upper, "ENS")) return;
  CRefString stripped = word.GetText();
  stripped.DropRight(1);
  CAnalysisWordHandle found(host->GetFirstLanguage(), host->GetSecondLanguage());
  if (!host->FindEntry(stripped, found)) return;
  bool hasVerb = false;
  for (uint8_t r = 0; r < found.GetReadingCount() && !hasVerb; ++r) {
    hasVerb = !found.IsPhraseReading(r) && found.GetReadingCategory(r, false) == kPosVerb;
  }
  if (!hasVerb) return;
  result.ClearReadings();
  for (uint8_t r = 0; r < found.GetReadingCount(); ++r) {
    if (found.IsPhraseReading(r) || found.GetReadingCategory(r, false) != kPosVerb) continue;
    CEntryInfoHandle reading = found.GetReading(r);
    if (reading.MakeUnique() == nullptr) continue;
    CFeatureSpecSet& specs = reading.FeatureSpecsRef();
    if (!specs.Contains(CRefString("GermanInfinitiveWithS"))) {
      specs.Append(CFeatureSpec(CRefString("+GermanInfinitiveWithS")));
    }
    result.AppendReading(reading);
  }
  result.SetAnalysisText(stripped);
  ok = true;
}

bool CGermanInflector::AddDerivedEntries(CLangString& word, CWordHandle& result, bool& ok) {
  if (ok) {
    if (!result.HasCategory(kPosAdjective)) DeriveParticipleAdjectives(word, result);
  } else {
    RecogniseInfinitiveWithS(word, result, ok);
  }
  return true;
}
