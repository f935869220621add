// The word analyser itself: construction, the cache of looked-up words,
// LookUp with its split-position loop, the analysis of one word with its
// marks, and the forwarding of inflection and table requests to the
// language module.
#include "analysis/analyser/WordAnalyser.h"

#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <utility>

#include "analysis/analyser/GenderRequest.h"
#include "analysis/analyser/ReadingSelection.h"
#include "analysis/analyser/SharedWords.h"
#include "base/strings/CharTables.h"
#include "base/strings/ExactText.h"
#include "base/core/Status.h"
#include "model/grammar/AttributeTable.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/grammar/TaggedValue.h"
#include "model/rules/ObjectPath.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "model/grammar/WordFormRules.h"
#include "morphology/MorphologyRuleTable.h"
#include "morphology/MorphologyText.h"
#include "storage/dictionaries/DictionaryTable.h"

namespace {

// What the cache keeps of one look-up: the word as the look-up left it,
// the clitic category it set, and whether it found anything (a failed
// look-up is kept too, so that repeated unknown words cost nothing). The
// word shares its body with the word stored and with every word a hit
// hands out; copy-on-write, and the analyser's own body before an in-place
// change (SharedWords.h), keep the cached body as it was stored.
class CCachedWord final : public CCacheableObject {
 public:
  CCachedWord(const CResolvedWordHandle& word, uint8_t cliticCategory, bool found)
      : word_(word), cliticCategory_(cliticCategory), found_(found) {}
  CCachedWord(const CCachedWord& other) = default;
  CCachedWord& operator=(const CCachedWord&) = delete;

  // Another holder of the same body.
  CCacheableObject* Clone() const override { return new (std::nothrow) CCachedWord(*this); }

  const CResolvedWordHandle& GetWord() const { return word_; }
  uint8_t GetCliticCategory() const { return cliticCategory_; }
  bool IsFound() const { return found_; }

 private:
  CResolvedWordHandle word_;
  uint8_t cliticCategory_;
  bool found_;
};

// The capital-initial test of a token: upper-casing leaves its first
// character alone and it is no digit, so a quote mark counts and an empty
// word (character 0) too.
bool HasCapitalInitial(const CRefString& word) {
  const auto first = static_cast<unsigned char>(word.GetAt(0));
  return UpperCaseTable[first] == first && !(first >= '0' && first <= '9');
}

bool IsWrittenInCapitals(const CRefString& word) {
  for (uint32_t i = 0; i < word.GetLength(); ++i) {
    const auto c = static_cast<unsigned char>(word.GetAt(i));
    if (UpperCaseTable[c] != c) return false;
  }
  return true;
}

bool HasReadingOfCategory(const CWordHandle& word, uint8_t category) {
  for (uint8_t i = 0; i < word.GetReadingCount(); ++i) {
    if (word.GetReadingState(i) != kReadingHeldBack && word.GetReadingCategory(i, true) == category) {
      return true;
    }
  }
  return false;
}

}  // namespace

// --- The word cache -----------------------------------------------------------------------

CRefString CWordCache::MakeKey(const CRefString& word, uint8_t flagA, uint8_t flagB) {
  const char flags[2] = {flagA == 0 ? '1' : '0', flagB == 0 ? '1' : '0'};
  return MakeMarkedKey(word, nullptr, 0, flags, 2);
}

bool CWordCache::Find(const CRefString& word, uint8_t flagA, uint8_t flagB,
                      CResolvedWordHandle& handle) {
  uint8_t cliticCategory = 0;
  bool found = false;
  return Find(word, flagA, flagB, handle, cliticCategory, found) && found;
}

bool CWordCache::Find(const CRefString& word, uint8_t flagA, uint8_t flagB,
                      CResolvedWordHandle& handle, uint8_t& cliticCategory, bool& found) {
  return FindKey(MakeKey(word, flagA, flagB), handle, cliticCategory, found);
}

bool CWordCache::FindKey(const CRefString& key, CResolvedWordHandle& handle,
                         uint8_t& cliticCategory, bool& found) {
  if (key.IsEmpty() || cache_ == nullptr) return false;
  const auto* cached = static_cast<const CCachedWord*>(cache_->Find(key));
  if (cached == nullptr) return false;
  handle = cached->GetWord();
  cliticCategory = cached->GetCliticCategory();
  found = cached->IsFound();
  return true;
}

bool CWordCache::Insert(const CRefString& word, uint8_t flagA, uint8_t flagB,
                        const CResolvedWordHandle& handle) {
  return Insert(word, flagA, flagB, handle, 0, true);
}

bool CWordCache::Insert(const CRefString& word, uint8_t flagA, uint8_t flagB,
                        const CResolvedWordHandle& handle, uint8_t cliticCategory, bool found) {
  return InsertKey(MakeKey(word, flagA, flagB), handle, cliticCategory, found);
}

bool CWordCache::InsertKey(const CRefString& key, const CResolvedWordHandle& handle,
                           uint8_t cliticCategory, bool found) {
  if (key.IsEmpty()) return false;
  CLruObjectCache* const slots = Slots();
  if (slots == nullptr) return false;
  std::unique_ptr<CCacheableObject> entry(
      new (std::nothrow) CCachedWord(handle, cliticCategory, found));
  const bool stored = slots->Adopt(key, std::move(entry));
  if (slots->GetStatus() != 0) status_ = slots->GetStatus();
  return stored;
}

CLruObjectCache* CWordCache::Slots() {
  if (!MakeCacheSlotsOnce(cache_, status_ != 0, capacity_, grownCapacity_)) {
    status_ = kStatusOutOfMemory;
  }
  return cache_.get();
}

// --- The forms cache ------------------------------------------------------------------------

namespace {

// The forms of one folded text and the look-up whose analysis found them.
class CCachedForms final : public CCacheableObject {
 public:
  CCachedForms(const CResolvedWordHandle& word, const CRefString& lookUpKey, bool found)
      : word_(word), lookUpKey_(lookUpKey), found_(found) {}
  CCachedForms(const CCachedForms& other) = default;
  CCachedForms& operator=(const CCachedForms&) = delete;

  // Another holder of the same body.
  CCacheableObject* Clone() const override { return new (std::nothrow) CCachedForms(*this); }

  const CResolvedWordHandle& GetWord() const { return word_; }
  const CRefString& GetLookUpKey() const { return lookUpKey_; }
  bool IsFound() const { return found_; }

 private:
  CResolvedWordHandle word_;
  CRefString lookUpKey_;
  bool found_;
};

}  // namespace

bool CFormsCache::Find(const CRefString& text, const CRefString& lookUpKey,
                       CResolvedWordHandle& word, bool& found) {
  if (text.IsEmpty() || cache_ == nullptr) return false;
  const auto* cached = static_cast<const CCachedForms*>(cache_->Find(text));
  if (cached == nullptr) return false;
  if (!lookUpKey.IsEmpty() && cached->GetLookUpKey() == lookUpKey) return false;
  word = cached->GetWord();
  found = cached->IsFound();
  return true;
}

bool CFormsCache::Insert(const CRefString& text, const CRefString& lookUpKey,
                         const CResolvedWordHandle& word, bool found) {
  if (text.IsEmpty()) return false;
  CLruObjectCache* const slots = Slots();
  if (slots == nullptr) return false;
  std::unique_ptr<CCacheableObject> entry(
      new (std::nothrow) CCachedForms(word, lookUpKey, found));
  return slots->Adopt(text, std::move(entry));
}

CLruObjectCache* CFormsCache::Slots() {
  if (!MakeCacheSlotsOnce(cache_, failed_, capacity_, grownCapacity_)) failed_ = true;
  return cache_.get();
}

// --- Construction -------------------------------------------------------------------------

CSourceWordAnalyser::CSourceWordAnalyser(CLanguageTableProvider* provider, int32_t language,
                                         int32_t otherLanguage, CDictionaryTable* host,
                                         LanguageModuleMaker moduleMaker)
    : CWordAnalyserServices(language, otherLanguage, host),
      module_(host, provider, language, moduleMaker),
      provider_(provider) {
  if (module_.GetStatus() != 0 && GetStatus() == 0) SetStatus(module_.GetStatus());
  inflector_.Assign(module_.GetInflectorRef());
  if (CInflector* inflector = inflector_.GetInflector().Get()) inflector->SetBinding(&inflector_);
  emptyWord_ = CAnalysisWordHandle(language, otherLanguage);
  currentWord_.AssignFromWord(emptyWord_);
  TakeHandleStatus(currentWord_);
}

CSourceWordAnalyser::~CSourceWordAnalyser() {
  cache_.Clear();
  formsCache_.Clear();
  // The inflector may outlive this analyser in another holder of the
  // module; it must not keep pointing at this binding.
  CInflector* inflector = inflector_.GetInflector().Get();
  if (inflector != nullptr && inflector->GetBinding() == &inflector_) {
    inflector->SetBinding(nullptr);
  }
}

CWordAnalyserServices* CSourceWordAnalyser::Make(CLanguageTableProvider* provider,
                                                 int32_t language, int32_t otherLanguage,
                                                 CDictionaryTable* host,
                                                 LanguageModuleMaker moduleMaker) {
  return new (std::nothrow)
      CSourceWordAnalyser(provider, language, otherLanguage, host, moduleMaker);
}

void CSourceWordAnalyser::TakeHandleStatus(CWordHandle& handle) {
  const int32_t status = handle.TakeStatus();
  if (status != 0 && GetStatus() == 0) SetStatus(status);
}

void CSourceWordAnalyser::TakeHostStatus() {
  CDictionaryTable* const host = GetHost();
  if (host == nullptr) return;
  const int32_t status = host->TakeStatus();
  if (status != 0 && GetStatus() == 0) SetStatus(status);
}

// --- LookUp --------------------------------------------------------------------------------

bool CSourceWordAnalyser::LookUp(const CRefString& word, uint8_t flag, uint8_t requiredCategory) {
  const CRefString key = CWordCache::MakeKey(word, flag, 0);
  uint8_t cachedCategory = 0;
  bool cachedFound = false;
  if (cache_.FindKey(key, currentWord_, cachedCategory, cachedFound)) {
    cliticCategory_ = cachedCategory;
    // A hit answers what the look-up itself would: the required part of
    // speech is tested on the cached readings as on fresh ones.
    return cachedFound && AnswerFound(requiredCategory);
  }
  ClearCurrentWord();
  if (currentWord_.GetStatus() != 0) {
    TakeHandleStatus(currentWord_);
    return false;
  }
  // A pending failure answers every look-up the cache cannot.
  if (GetStatus() != 0) return false;
  // The clitic category describes the word just looked up, never an
  // earlier one.
  cliticCategory_ = 0;
  lookUpKey_ = key;
  const bool found = AnalyseLookUpWord(word, flag);
  lookUpKey_ = CRefString();
  if (GetStatus() != 0) return false;
  // Only unrestricted look-ups are kept; a failed one too, since its
  // outcome depends on nothing but the word, the flag and the dictionary.
  if (requiredCategory == 0) cache_.InsertKey(key, currentWord_, cliticCategory_, found);
  return found && AnswerFound(requiredCategory);
}

void CSourceWordAnalyser::ClearCurrentWord() {
  const CWordBodyBase* const body = currentWord_.GetBody();
  // Emptied, a private copy would hold nothing but the languages and a
  // status of 0, which is what a new body of the same languages holds.
  const bool fresh = body != nullptr && body->GetRefCount() > 1 && body->GetStatus() == 0 &&
                     currentWord_.GetStatus() == 0 && emptyWord_.GetStatus() == 0 &&
                     emptyWord_.GetLanguage() == currentWord_.GetLanguage() &&
                     emptyWord_.GetOtherLanguage() == currentWord_.GetOtherLanguage();
  if (fresh) {
    currentWord_.AssignFromWord(emptyWord_);
  } else {
    currentWord_.ClearReadings();
  }
}

bool CSourceWordAnalyser::AnswerFound(uint8_t requiredCategory) const {
  return requiredCategory == 0 || HasReadingOfCategory(currentWord_, requiredCategory);
}

bool CSourceWordAnalyser::KeepReadingsOf(const CRefString& lemma) {
  const CRefString key = FoldUpper(lemma, GetLanguage());
  bool kept = false;
  for (uint8_t i = 0; i < currentWord_.GetReadingCount(); ++i) {
    const bool own = SameText(FoldUpper(currentWord_.GetReadingEntryText(i), GetLanguage()), key);
    if (!own) currentWord_.SetReadingState(i, 1);
    kept = kept || (own && currentWord_.GetReadingState(i) == 0);
  }
  RemoveOwnExcludedReadings(currentWord_);
  return kept;
}

bool CSourceWordAnalyser::AnalyseTruncatedWord(const CRefString& word, uint8_t flag) {
  if (GetLanguage() != kLanguageItalian) return false;
  const uint32_t length = word.GetLength();
  if (length < 3) return false;
  // Italian drops the final vowel after l, n and r ("miglior amico",
  // "nessun dubbio", "voler bene").
  const auto last = static_cast<char>(ToLowerChar(static_cast<uint8_t>(word.GetAt(length - 1))));
  const auto before =
      static_cast<char>(ToLowerChar(static_cast<uint8_t>(word.GetAt(length - 2))));
  if (last != 'l' && last != 'n' && last != 'r') return false;
  if (std::string_view("aeiou").find(before) == std::string_view::npos) return false;
  for (const char vowel : {'e', 'o'}) {
    const CRefString restored = CRefString::ConcatChar(word, vowel);
    CLangString whole(restored, GetLanguage());
    currentWord_.ClearReadings();
    // The whole word as a lemma of its own alone: a truncated word is a
    // singular or an infinitive ("signor" no plural of "signora", "fan"
    // no "fa" with a clitic).
    if (DictionaryAnalysis(whole, currentWord_) && currentWord_.GetPairCount() == 0 &&
        !currentWord_.HasAnalysisText2() && SelectReadingsByCase(flag, whole, currentWord_) &&
        KeepReadingsOf(restored)) {
      DropContradictedHeadwordReadings(GetLanguage(), restored, currentWord_);
      return true;
    }
    if (GetStatus() != 0) return false;
  }
  currentWord_.ClearReadings();
  return false;
}

bool CSourceWordAnalyser::AnalyseSeparableParticiple(const CRefString& word, uint8_t flag) {
  if (GetLanguage() != kLanguageGerman) return false;
  const CRefString lower = word.GetLower();
  for (CRefString prefix = FindSeparablePrefix(lower, CRefString()); !prefix.IsEmpty();
       prefix = FindSeparablePrefix(lower, prefix)) {
    const uint32_t length = prefix.GetLength();
    // "ge" and at least a stem of three letters behind the prefix.
    if (FindText(lower, "ge", length) != static_cast<int32_t>(length) ||
        lower.GetLength() < length + 5) {
      continue;
    }
    if (AnalyseParticipleBehind(word, prefix)) {
      currentWord_.SetAnalysisText(word);
      if (SelectReadingsByCase(flag, CLangString(word, GetLanguage()), currentWord_)) return true;
    }
    if (GetStatus() != 0) return false;
  }
  currentWord_.ClearReadings();
  return false;
}

bool CSourceWordAnalyser::AnalyseParticipleBehind(const CRefString& word,
                                                  const CRefString& prefix) {
  const int32_t language = GetLanguage();
  CResolvedWordHandle rest;
  rest.AssignFromWord(CAnalysisWordHandle(language, GetOtherLanguage()));
  const CLangString restKey(FoldUpper(word.Mid(prefix.GetLength(), 0xFFFF), language), language);
  if (!LookUpWordForms(restKey, rest) || !ResolveReferenceReadings(rest)) {
    TakeHandleStatus(rest);
    return false;
  }
  currentWord_.ClearReadings();
  for (uint8_t r = 0; r < rest.GetReadingCount(); ++r) {
    if (rest.GetReadingState(r) != 0 || rest.GetReadingCategory(r, true) != kPosVerb) continue;
    const CLangString key(FoldUpper(prefix + rest.GetReadingEntryText(r), language), language);
    CResolvedWordHandle joined;
    if (!MakeWordHandle(key, joined)) {
      if (GetStatus() != 0) return false;
      continue;
    }
    // The joined verb's entries with the forms the part behind the prefix
    // has: the dictionary's class of an unmarked separable verb may not
    // even be its verb's ("anfangen" conjugated weak), so its own forms
    // cannot be asked.
    const CEntryInfoHandle& form = rest.GetReading(r);
    for (uint8_t j = 0; j < joined.GetReadingCount(); ++j) {
      if (joined.GetReadingState(j) != 0 || joined.GetReadingCategory(j, true) != kPosVerb ||
          !SameText(FoldUpper(joined.GetReadingEntryText(j), language), key.GetText())) {
        continue;
      }
      CEntryInfoHandle reading = joined.GetReading(j);
      if (reading.MakeUnique() == nullptr) return FailOutOfMemory();
      reading.CodedTextsRef() = form.GetFormCodes();
      CCodedTextArray& forms = reading.CodedTextsRef();
      for (uint32_t f = 0; f < forms.GetCount(); ++f) {
        forms.ItemAt(f).text = prefix + forms.GetAt(f).text;
      }
      reading.FeaturesRef() = form.GetFeatures();
      if (!currentWord_.AppendReading(reading)) return FailOutOfMemory();
    }
    if (currentWord_.GetReadingCount() != 0) return true;
  }
  return false;
}

bool CSourceWordAnalyser::AnalyseNewGermanSpelling(const CRefString& word, uint8_t flag) {
  // The old spelling wrote "ß" after a short vowel where today's writes
  // "ss" ("muß", "daß", "Fluß"). The tables spell such forms the new way,
  // and the selection by spelling keeps only forms written as typed.
  if (GetLanguage() != kLanguageGerman || !word.ContainsChar('\xDF', 0, 0)) return false;
  CRefString respelled;
  for (uint32_t i = 0; i < word.GetLength(); ++i) {
    if (word.GetAt(i) == '\xDF') {
      respelled.AppendText("ss");
    } else {
      respelled = CRefString::ConcatChar(respelled, word.GetAt(i));
    }
  }
  CLangString text(respelled, kLanguageGerman);
  ClearCurrentWord();
  return DictionaryAnalysis(text, currentWord_) && SelectReadingsByCase(flag, text, currentWord_) &&
         SettleDictionaryReadings(text.GetText());
}

bool CSourceWordAnalyser::SettleDictionaryReadings(const CRefString& text) {
  DropContradictedHeadwordReadings(GetLanguage(), text, currentWord_);
  DropAccidentalFormReadings(text, currentWord_);
  if (PutFrequentVerbFormsFirst(currentWord_)) return true;
  TakeHandleStatus(currentWord_);
  return false;
}

bool CSourceWordAnalyser::AnalyseLookUpWord(const CRefString& word, uint8_t flag) {
  CLangString text(word, GetLanguage());
  if (DictionaryAnalysis(text, currentWord_)) {
    if (!SelectReadingsByCase(flag, text, currentWord_)) {
      // The key folds "ß" as "SS", so an old spelling finds today's
      // headwords, whose spelling the selection then refuses.
      return GetStatus() == 0 && AnalyseNewGermanSpelling(word, flag);
    }
    return SettleDictionaryReadings(text.GetText());
  }
  if (GetStatus() != 0) return false;
  if (AnalyseNewGermanSpelling(word, flag)) return true;
  if (GetStatus() != 0) return false;
  if (AnalyseTruncatedWord(word, flag)) return true;
  if (GetStatus() != 0) return false;
  // Before any compound split: "angefangen" is no "an" + "gefangen".
  if (AnalyseSeparableParticiple(word, flag)) return true;
  if (GetStatus() != 0) return false;
  splitPosition_ = FirstSplitPosition(word);
  if (splitPosition_ <= 2) return false;
  // What the positions share is worked out once: an unknown word may be
  // tens of thousands of letters long (a pasted blob, a long token of a
  // document), and the loop below may visit every position of it.
  const SSplitWord prepared = PrepareSplit(CLangString(word, GetLanguage()));
  if (!prepared.splittable) {
    // What a refused split leaves: no readings.
    currentWord_.ClearReadings();
    return false;
  }
  bool found = false;
  while (!found && splitPosition_ > 2 && GetStatus() == 0) {
    text = CLangString(word, GetLanguage());
    const uint32_t remembered = splitPosition_;
    if (SplitAtPosition(text, prepared, currentWord_)) {
      found = SelectReadingsByCase(flag, text, currentWord_);
    }
    if (splitPosition_ > remembered) splitPosition_ = remembered;
    if (splitPosition_ != 0) --splitPosition_;
  }
  return found && GetStatus() == 0;
}

uint32_t CSourceWordAnalyser::FirstSplitPosition(const CRefString& word) const {
  CLangString folded(word, GetLanguage());
  folded.FoldToPlainLetters();
  // The splitter searches the folded word, in which German writes an
  // umlaut or ß as two letters; the position still never starts past the
  // end of the word as written.
  const uint32_t foldedLength = folded.GetText().GetLength();
  const uint32_t writtenLength = word.GetLength();
  return foldedLength < writtenLength ? foldedLength : writtenLength;
}

// --- AnalyseWord ---------------------------------------------------------------------------

CTransWord CSourceWordAnalyser::AnalyseWord(const CRefString& word, uint8_t flag,
                                            CAttributeRecordListRef* records) {
  bool capitalInitial = HasCapitalInitial(word);
  const bool dotted = word.ContainsChar('.', 0, 0);
  bool allCapitals = IsWrittenInCapitals(word);

  const bool found = LookUp(word, flag, 0);
  CTransWord result;
  if (GetStatus() != 0) return result;
  const CObjectPath source;
  if (found) {
    if (UsesWordListBuilder()) {
      result = MakeTransWords(word, flag, records).GetAt(0);
    } else {
      result = MakeTransWord(records);
    }
    if (flag != 0 && capitalInitial) ApplyHeadwordCase(capitalInitial, allCapitals);
    result.SetSlotValue(source, kSlotLiteralWord, CTaggedValue(word));
    if (result.GetCount() != 0 && result.GetAlternative(0).IsCompound()) {
      result.SetSlotValue(source, kSlotWord, CTaggedValue(word));
    }
  } else {
    const bool proper = dotted || capitalInitial || word.GetLength() == 1;
    result.SetSinglePair(word, kPosNoun, proper ? 1 : 0, word, GetLanguage(), GetOtherLanguage());
    result.SetSlotValue(source, kSlotUnknownWord, CTaggedValue(kValueTrue));
  }
  if (capitalInitial) result.SetSlotValue(source, kSlotCapitalized, CTaggedValue(kValueTrue));
  if (allCapitals) result.SetSlotValue(source, kSlotAllCaps, CTaggedValue(kValueTrue));
  return result;
}

void CSourceWordAnalyser::ApplyHeadwordCase(bool& capitalInitial, bool& allCapitals) const {
  // A headword written in lower case says the capital only begins a
  // sentence; a one-letter headword says the same of the capitals.
  const uint8_t first = currentWord_.FindFirstNonPhraseReading();
  if (first >= currentWord_.GetReadingCount()) return;
  const CRefString headword = currentWord_.GetReadingEntryText(first);
  const auto c = static_cast<unsigned char>(headword.GetAt(0));
  if (UpperCaseTable[c] == c) return;
  capitalInitial = false;
  if (headword.GetLength() == 1) allCapitals = false;
}

// --- Inflection ---------------------------------------------------------------------------

namespace {

// Whether the module generates surface forms; when it does not, a node
// asked for is a failure (an empty node asks for nothing).
bool CanInflect(const CLanguageModuleRef& module, const CObjectRef& node, int32_t& status) {
  const CLanguageModule* const inflecting = module.Get();
  if (inflecting != nullptr && inflecting->GeneratesSurfaceForms()) return true;
  if (!node.IsEmpty()) status = kStatusCannotInflect;
  return false;
}

}  // namespace

void CSourceWordAnalyser::InflectWord(const CObjectRef& node, const CObjectRef& context,
                                      CWordAnalyserRef* other) {
  int32_t status = 0;
  const bool inflect = CanInflect(module_, node, status);
  SetStatus(status);
  if (!inflect) return;
  // A reference to this analyser is lent only when a holder already
  // counts it: a first reference would delete it on its release.
  CWordAnalyserRef self(GetRefCount() > 0 ? this : nullptr);
  module_.InflectWord(node, context, self.IsNull() ? nullptr : &self, other);
}

void CSourceWordAnalyser::InflectVerb(const CObjectRef& node, const CObjectRef& context,
                                      CWordAnalyserRef* other) {
  int32_t status = 0;
  const bool inflect = CanInflect(module_, node, status);
  SetStatus(status);
  if (!inflect) return;
  CWordAnalyserRef self(GetRefCount() > 0 ? this : nullptr);
  module_.InflectVerb(node, context, self.IsNull() ? nullptr : &self, other);
}

// --- The module's tables ------------------------------------------------------------------

CInflectorRef CSourceWordAnalyser::GetInflectorRef() const { return module_.GetInflectorRef(); }

uint8_t CSourceWordAnalyser::MatchEndingRuleTable(const CRefString& word, uint8_t category,
                                                  const CAttributeSet& attributes) const {
  return inflector_.MatchEndingRules(word, category, attributes);
}

int32_t CSourceWordAnalyser::MatchMorphologyRules(const CRefString& word, uint8_t category,
                                                  const CAttributeSet& attributes,
                                                  CStringBytePairArray& matches) const {
  const CLanguageModule* const module = module_.Get();
  const CMorphologyRuleTable* const table = module != nullptr ? module->GetRuleTable() : nullptr;
  if (table == nullptr) return 0;
  CMatchCollector collector(matches);
  return table->MatchRules(word, category, attributes, collector);
}

CRefString CSourceWordAnalyser::FindMorphologyRecord(uint8_t rule, uint8_t category) const {
  const CLanguageModule* const module = module_.Get();
  const CMorphologyRuleTable* const table = module != nullptr ? module->GetRuleTable() : nullptr;
  return table != nullptr ? table->FindRecord(category, rule) : CRefString();
}

uint8_t CSourceWordAnalyser::MatchEndingRules(const CRefString& text, uint8_t category,
                                              int32_t genderRequest) {
  return inflector_.MatchEndingRules(text, category, GenderRequestAttributes(genderRequest));
}
