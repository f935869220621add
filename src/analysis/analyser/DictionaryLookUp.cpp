// The analyser's dictionary look-ups of one text: the exact headword, the
// longest headword prefix, the inflected forms the module recognises,
// readings that stand for another headword ("@GO,WENT"), and the first
// attempt of LookUp with its clitic hosts and English variant spellings.
#include <cstdint>
#include <vector>

#include "analysis/analyser/SharedWords.h"
#include "analysis/analyser/WordAnalyser.h"
#include "base/core/NeverDestroyed.h"
#include "base/core/Status.h"
#include "model/grammar/AttributeTable.h"
#include "model/grammar/LanguageGrammar.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/EntryReadings.h"
#include "morphology/MorphologyText.h"
#include "storage/dictionaries/DictionaryTable.h"

namespace {

// Spellings of British English tried, one at a time, on the end of a word
// that nothing else found: colour/color, realise/realize, centred/centered,
// centre/center.
struct SVariantEnding {
  const char* from;
  const char* to;
};
constexpr SVariantEnding kEnglishVariantEndings[] = {
    {"OUR", "OR"}, {"ISE", "IZE"}, {"RED", "ERED"}, {"RED", "ERRED"}, {"RE", "ER"},
};

// The word with the ending replaced, when the word ends in it and keeps at
// least one letter in front of it; otherwise empty. Only the end of the
// word counts: "FOUR" must not turn into "FOR" by way of its "OUR", nor
// "REDO" into "ERDO".
CRefString ReplaceVariantEnding(const CRefString& word, const SVariantEnding& row) {
  const CRefString from(row.from);
  if (word.GetLength() <= from.GetLength() || !EndsWithText(word, from)) return CRefString();
  CRefString replaced = word.Left(word.GetLength() - from.GetLength());
  replaced.AppendText(row.to);
  return replaced;
}

CLangString FoldedUpper(const CLangString& text) {
  return CLangString(FoldUpper(text.GetText(), text.GetLanguage()), text.GetLanguage());
}

bool IsReferenceText(const CRefString& text) { return text.GetAt(0) == '@'; }

// A reading of the category that is not excluded and no phrase reading;
// in German a reading marked "Suffix" counts only as a suffix.
bool HasLiveReadingOfCategory(const CWordHandle& word, uint8_t category) {
  const bool german = word.GetLanguage() == kLanguageGerman;
  for (uint8_t i = 0; i < word.GetReadingCount(); ++i) {
    if (word.GetReadingState(i) != 0 || word.IsPhraseReading(i)) continue;
    uint8_t own = word.GetReadingCategory(i, false);
    if (german && word.GetReading(i).GetFeatureSpecs().Contains("Suffix")) own = kPosSuffix;
    if (own == category) return true;
  }
  return false;
}

bool SameForms(const CCodedTextArray& a, const CCodedTextArray& b) {
  if (a.GetCount() != b.GetCount()) return false;
  for (uint32_t i = 0; i < a.GetCount(); ++i) {
    const CCodedText& x = a.GetAt(i);
    const CCodedText& y = b.GetAt(i);
    if (x.code != y.code || x.formGroup != y.formGroup || x.formNumber != y.formNumber ||
        !SameText(x.text, y.text)) {
      return false;
    }
  }
  return true;
}

// Whether two readings say the same: text, mark, category and the forms
// they were recognised as.
bool RepeatsReading(const CEntryInfoHandle& a, const CEntryInfoHandle& b) {
  return SameText(a.GetText(), b.GetText()) && a.GetMark() == b.GetMark() &&
         a.GetCategory() == b.GetCategory() && SameForms(a.GetFormCodes(), b.GetFormCodes());
}

// Puts the reading at the index, moving the readings from there on one
// place back. False when the word cannot hold one more.
bool InsertReadingAt(CWordHandle& word, uint8_t index, const CEntryInfoHandle& reading) {
  const uint8_t count = word.GetReadingCount();
  if (count == 255) return false;
  for (uint8_t i = count; i > index; --i) {
    const CEntryInfoHandle moved = word.GetReading(static_cast<uint8_t>(i - 1));
    if (!word.SetReading(i, moved)) return false;
  }
  return word.SetReading(index, reading);
}

// A live noun reading, no phrase.
bool IsLiveNounReading(const CWordHandle& word, uint8_t index) {
  return word.GetReadingState(index) == 0 && !word.IsPhraseReading(index) &&
         word.GetReadingCategory(index, false) == kPosNoun;
}

bool HasNounForm(const CWordHandle& word, uint8_t index, int32_t language, int32_t form) {
  return GetLanguageGrammar(language)
      .HasForm(kPosNoun, form, word.GetReadingFeatures(index));
}

// A noun that is plural as a word ("gafas", "Leute"): the dictionary says
// so, or its own spelling reads as a plural ("news", "species").
bool IsPluralNounWord(const CWordHandle& word, uint8_t index, int32_t language) {
  static const CNeverDestroyed<CRefString> kPlural("Plural");
  static const uint32_t mask = FindAttributeMask(kPlural.Get(), kPosNoun);
  return (word.GetReadingAttributes(index).GetMask() & mask) != 0 ||
         HasNounForm(word, index, language, kFormPlural);
}

bool IsOwnHeadword(const CWordHandle& word, uint8_t index, const CLangString& surface) {
  return SameText(FoldUpper(word.GetReadingEntryText(index), surface.GetLanguage()),
                  surface.GetText());
}

// A reading of another noun that the surface is a plural of.
bool IsPluralOfOtherNoun(const CWordHandle& word, uint8_t index, const CLangString& surface) {
  return IsLiveNounReading(word, index) &&
         HasNounForm(word, index, surface.GetLanguage(), kFormPlural) &&
         !IsOwnHeadword(word, index, surface);
}

// The word's own noun readings take the number of the plural they are
// spelled as: "minutes" of a meeting are plural as much as the minutes of
// an hour. An English noun's number lives in its first two bytes.
void ReadOwnNounsAsPlural(CWordHandle& word, const CLangString& surface,
                          const CFeatureVector& plural) {
  for (uint8_t i = 0; i < word.GetReadingCount(); ++i) {
    if (!IsLiveNounReading(word, i) || !IsOwnHeadword(word, i, surface)) continue;
    CFeatureVector features = word.GetReadingFeatures(i);
    features.SetByte(0, plural.GetByte(0));
    features.SetByte(1, plural.GetByte(1));
    word.SetReadingFeatures(i, features);
  }
}

// An English word that is the plural of one noun and a headword noun of
// its own ("books", "minutes", "words", "people") is most often the plural:
// the headword of that spelling is a lexicalised sense ("minutes" of a
// meeting). The other noun's plural readings move in front of the word's
// own noun readings, which stay behind them, unless the word's own noun is
// plural as a word. Elsewhere plural endings are also singular endings
// (German "Karte", Italian "mente", Spanish "dos"), and a coincidence
// with a rare noun's plural must not push the word's own noun back.
// False when a reading could not be stored.
bool PutPluralsOfOtherNounsFirst(CWordHandle& word, const CLangString& surface) {
  const int32_t language = surface.GetLanguage();
  if (language != kLanguageEnglish) return true;
  const uint8_t count = word.GetReadingCount();
  int32_t firstOwn = -1;
  for (uint8_t i = 0; i < count; ++i) {
    if (!IsLiveNounReading(word, i) || !IsOwnHeadword(word, i, surface)) continue;
    if (IsPluralNounWord(word, i, language)) return true;
    if (firstOwn < 0) firstOwn = i;
  }
  if (firstOwn < 0) return true;
  std::vector<CEntryInfoHandle> moved;
  std::vector<CEntryInfoHandle> rest;
  for (auto i = static_cast<uint8_t>(firstOwn); i < count; ++i) {
    (IsPluralOfOtherNoun(word, i, surface) ? moved : rest).push_back(word.GetReading(i));
  }
  if (moved.empty()) return true;
  const CFeatureVector plural = moved.front().GetFeatures();
  moved.insert(moved.end(), rest.begin(), rest.end());
  auto at = static_cast<uint8_t>(firstOwn);
  for (const CEntryInfoHandle& reading : moved) {
    if (!word.SetReading(at++, reading)) return false;
  }
  ReadOwnNounsAsPlural(word, surface, plural);
  return true;
}

}  // namespace

// --- Exact and prefix look-ups -------------------------------------------------------

bool CSourceWordAnalyser::AdoptLookUpResult(CWordHandle& handle, const CWordHandle& found,
                                            const CRefString& text) {
  if (auto* resolved = dynamic_cast<CResolvedWordHandle*>(&handle)) {
    resolved->AssignFromWord(found);
  } else {
    // Any other word keeps its class and takes the readings one by one.
    handle.ClearReadings();
    // A failed reservation shows in the status, as a failed append would.
    static_cast<void>(handle.ReserveReadings(found.GetReadingCount()));
    for (uint8_t i = 0; i < found.GetReadingCount(); ++i) handle.AppendReading(found.GetReading(i));
  }
  handle.SetAnalysisText(text);
  inflector_.GuessNounGenders(handle);
  if (handle.GetStatus() == 0) return true;
  TakeHandleStatus(handle);
  return false;
}

CAnalysisWordHandle CSourceWordAnalyser::NewLookUpWord(const CWordHandle& handle) const {
  const bool known = handle.GetLanguage() != kLanguageNone;
  return CAnalysisWordHandle(known ? handle.GetLanguage() : GetLanguage(),
                             known ? handle.GetOtherLanguage() : GetOtherLanguage());
}

bool CSourceWordAnalyser::MakeWordHandle(const CLangString& text, CWordHandle& handle) {
  CDictionaryTable* const host = GetHost();
  if (host == nullptr) return false;
  CAnalysisWordHandle found = NewLookUpWord(handle);
  if (found.IsNull()) {
    TakeHandleStatus(found);
    return false;
  }
  if (!host->FindEntry(text.GetText(), found)) {
    TakeHostStatus();
    return false;
  }
  return AdoptLookUpResult(handle, found, text.GetText());
}

void CSourceWordAnalyser::MakeWordHandle(const CRefString& foldedText, CResolvedWordHandle& word) {
  // The caller reads the readings and the status; the answer adds nothing.
  static_cast<void>(MakeWordHandle(CLangString(foldedText, GetLanguage()), word));
}

bool CSourceWordAnalyser::MakeWordHandleFromPrefix(const CLangString& text, uint8_t& length,
                                                   CWordHandle& handle) {
  length = 0;
  CDictionaryTable* const host = GetHost();
  if (host == nullptr) return false;
  CAnalysisWordHandle found = NewLookUpWord(handle);
  if (found.IsNull()) {
    TakeHandleStatus(found);
    return false;
  }
  if (!host->FindLongestPrefix(text.GetText(), length, found)) {
    length = 0;
    TakeHostStatus();
    return false;
  }
  return AdoptLookUpResult(handle, found, text.GetText());
}

bool CSourceWordAnalyser::ContainsHeadword(const CLangString& text) {
  CDictionaryTable* const host = GetHost();
  if (host == nullptr) return false;
  const bool contained = host->ContainsKey(text.GetText());
  TakeHostStatus();
  return contained && GetStatus() == 0;
}

bool CSourceWordAnalyser::LookUpWordForms(const CLangString& word, CWordHandle& handle) {
  // The first analysis into the current word is that of the look-up's own
  // word, which takes no forms the same look-up kept (see CFormsCache).
  CRefString lookUpKey;
  if (&handle == &currentWord_) {
    lookUpKey = lookUpKey_;
    lookUpKey_ = CRefString();
  }
  auto* const resolved = dynamic_cast<CResolvedWordHandle*>(&handle);
  if (resolved == nullptr || !StartsAsKeptForms(word, *resolved)) {
    return AnalyseWordForms(word, handle);
  }
  bool found = false;
  if (formsCache_.Find(word.GetText(), lookUpKey, *resolved, found)) return found;
  found = AnalyseWordForms(word, handle);
  if (GetStatus() == 0 && handle.GetStatus() == 0) {
    formsCache_.Insert(word.GetText(), lookUpKey, *resolved, found);
  }
  return found;
}

bool CSourceWordAnalyser::StartsAsKeptForms(const CLangString& word,
                                            const CResolvedWordHandle& handle) const {
  // The analysis empties the word and keeps only its languages (and a
  // body's failure); with the analyser's languages and no failure anywhere
  // it starts where every kept analysis started.
  const CWordBodyBase* const body = handle.GetBody();
  return GetStatus() == 0 && handle.GetStatus() == 0 && body != nullptr &&
         body->GetStatus() == 0 && word.GetLanguage() == GetLanguage() &&
         handle.GetLanguage() == emptyWord_.GetLanguage() &&
         handle.GetOtherLanguage() == emptyWord_.GetOtherLanguage();
}

bool CSourceWordAnalyser::AnalyseWordForms(const CLangString& word, CWordHandle& handle) {
  handle.ClearReadings();
  if (!MakeWordHandle(word, handle) && GetStatus() != 0) return false;
  CLanguageModule* const module = GetModule();
  if (module == nullptr) return false;
  CLangString surface = word;
  const bool recognised = module->RecogniseWord(surface, handle);
  TakeInflectorStatus();
  if (!recognised || GetStatus() != 0) return false;
  return PutPluralsOfOtherNounsFirst(handle, word) || FailOutOfMemory();
}

bool CSourceWordAnalyser::LookUpLongestPrefix(const CLangString& text, uint8_t& length,
                                              CWordHandle& handle) {
  if (!MakeWordHandleFromPrefix(text, length, handle) && GetStatus() != 0) return false;
  handle.SetAnalysisText(text.GetText().Left(length));
  return ResolveReferenceReadings(handle);
}

// --- Reference readings ----------------------------------------------------------------

bool CSourceWordAnalyser::ResolveReferenceReadings(CWordHandle& handle) {
  for (uint32_t i = 0; i < handle.GetReadingCount();) {
    const auto index = static_cast<uint8_t>(i);
    if (!IsReferenceText(handle.GetReadingString(index))) {
      ++i;
      continue;
    }
    uint8_t inserted = 0;
    if (!ResolveReferenceAt(handle, index, inserted)) return false;
    // The scan goes on behind the readings that took reading i's place.
    i += inserted != 0 ? inserted : 1;
  }
  RemoveOwnExcludedReadings(handle);
  return true;
}

bool CSourceWordAnalyser::ResolveReferenceAt(CWordHandle& handle, uint8_t index,
                                             uint8_t& inserted) {
  inserted = 0;
  // "@HEADWORD" stands for the word's own text as a form of HEADWORD;
  // "@HEADWORD,FORM" names the form (one blank after the comma skipped).
  CRefString reference = handle.GetReadingString(index).Mid(1, 0xFFFF);
  CRefString form = handle.GetAnalysisText();
  const int32_t comma = FindText(reference, ",", 0);
  if (comma >= 0) {
    form = reference.Mid(static_cast<uint32_t>(comma) + 1, 0xFFFF);
    if (form.GetAt(0) == ' ') form = form.Mid(1, 0xFFFF);
    reference = reference.Left(static_cast<uint32_t>(comma));
  }
  const int32_t language = GetLanguage();
  const CLangString referenceKey(FoldUpper(reference, language), language);
  const CLangString formKey(FoldUpper(form, language), language);

  CResolvedWordHandle target;
  CInflector* const inflector = inflector_.GetInflector().Get();
  const bool found = MakeWordHandle(referenceKey, target) && inflector != nullptr &&
                     inflector->RecogniseForm(formKey, target, referenceKey);
  TakeInflectorStatus();
  if (!found || GetStatus() != 0) {
    if (GetStatus() != 0) return false;
    handle.SetReadingState(index, 1);
    return true;
  }
  return SpliceReferencedReadings(handle, index, target, referenceKey.GetText(), inserted);
}

bool CSourceWordAnalyser::SpliceReferencedReadings(CWordHandle& handle, uint8_t index,
                                                   const CWordHandle& target,
                                                   const CRefString& referenceKey,
                                                   uint8_t& inserted) {
  // The readings put in are the referenced headword's, its entry text
  // included: "hay" read through "@haber, ha" is a form of haber, as any
  // form the morphology recognises is one of its lemma.
  const int32_t language = GetLanguage();
  for (uint8_t r = 0; r < target.GetReadingCount(); ++r) {
    if (target.GetReadingState(r) != 0 || IsReferenceText(target.GetReadingString(r))) continue;
    if (!SameText(FoldUpper(target.GetReadingEntryText(r), language), referenceKey)) continue;
    const CEntryInfoHandle& reading = target.GetReading(r);
    const auto at = static_cast<uint8_t>(index + inserted);
    const bool stored =
        inserted == 0 ? handle.SetReading(at, reading) : InsertReadingAt(handle, at, reading);
    if (!stored) return FailOutOfMemory();
    ++inserted;
  }
  if (inserted == 0) {
    handle.SetReadingState(index, 1);
    return true;
  }
  // A later reading that says the same as one put in goes.
  for (uint32_t j = index + inserted; j < handle.GetReadingCount(); ++j) {
    const auto later = static_cast<uint8_t>(j);
    for (uint8_t k = 0; k < inserted; ++k) {
      if (RepeatsReading(handle.GetReading(later),
                         handle.GetReading(static_cast<uint8_t>(index + k)))) {
        handle.SetReadingState(later, 1);
        break;
      }
    }
  }
  return true;
}

// --- Statuses --------------------------------------------------------------------------

void CSourceWordAnalyser::TakeInflectorStatus() {
  CInflector* const inflector = inflector_.GetInflector().Get();
  if (inflector == nullptr || inflector->GetStatus() == 0) return;
  if (GetStatus() == 0) SetStatus(inflector->GetStatus());
  inflector->SetStatus(0);
}

bool CSourceWordAnalyser::FailOutOfMemory() {
  if (GetStatus() == 0) SetStatus(kStatusOutOfMemory);
  return false;
}

// --- The first attempt of LookUp --------------------------------------------------------

bool CSourceWordAnalyser::DictionaryAnalysis(CLangString& word, CWordHandle& handle) {
  const CRefString& text = word.GetText();
  const uint32_t length = text.GetLength();
  // Phrases marked for the phrase look-up and bracketed tags are no words.
  if (length != 0 && text.GetAt(length - 1) == '*' && text.ContainsChar(' ', 0, 0)) return false;
  if (length != 0 && text.GetAt(0) == '[' && text.GetAt(length - 1) == ']') return false;

  const CRefString asPassed = text;
  const CLangString working = FoldedUpper(word);
  CLangString clitic(CRefString(), word.GetLanguage());
  bool found = LookUpWordForms(working, handle);
  if (found) {
    CLangString host = word;
    if (TrySplitInfinitiveClitics(working, host, clitic, handle)) word = host;
  } else {
    if (GetStatus() != 0) return false;
    CLangString host = word;
    if (TrySplitClitics(host, clitic, handle)) {
      word = host;
      found = true;
    }
  }
  if (!found && GetLanguage() == kLanguageEnglish) {
    found = LookUpEnglishVariant(working.GetText(), handle);
  }
  if (!found || GetStatus() != 0) return false;
  if (!ResolveReferenceReadings(handle)) return false;
  handle.SetAnalysisText(asPassed);
  handle.SetAnalysisText2(clitic.GetText());
  return true;
}

bool CSourceWordAnalyser::LookUpEnglishVariant(const CRefString& folded, CWordHandle& handle) {
  // Each row works on the word as written, so replacements never pile up
  // on one another.
  for (const SVariantEnding& row : kEnglishVariantEndings) {
    const CRefString variant = ReplaceVariantEnding(folded, row);
    if (variant.IsEmpty()) continue;
    if (LookUpWordForms(CLangString(variant, kLanguageEnglish), handle)) return true;
    if (GetStatus() != 0) return false;
  }
  return false;
}

bool CSourceWordAnalyser::HasContentReading(const CWordHandle& handle, bool whole,
                                            bool prefix) const {
  for (const uint8_t category : {kPosNoun, kPosAdjective, kPosVerb, kPosAdverb}) {
    if (HasLiveReadingOfCategory(handle, category)) return true;
  }
  // A suffix stands as the whole rest or inside a word, a prefix only in
  // front of more.
  if (whole) {
    if (HasLiveReadingOfCategory(handle, kPosSuffix)) return true;
  } else {
    if (HasLiveReadingOfCategory(handle, kPosPrefix)) return true;
    if (!prefix && HasLiveReadingOfCategory(handle, kPosSuffix)) return true;
  }
  return HasLiveReadingOfCategory(handle, kPosQuantifier);
}
