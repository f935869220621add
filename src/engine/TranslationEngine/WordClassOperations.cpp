// The grammatical vocabulary of a session's language pair (slots 97 to
// 107): the gender flag of a language, the parts of speech and their names,
// the attributes that apply to a part of speech, the inflection patterns a
// word can take, the ending-rule class of a word and the inflected forms of
// a word.
//
// Part-of-speech codes: these queries serve codes 1 to 21 and refuse every
// other code with their empty answer, without looking at the caches. Code 0
// means "unknown": it is no word class a user can give an entry, and has no
// attributes, patterns or forms. The count (slot 98) is 21, the size of the
// code range 0 to 20 that the name list of slot 86 is indexed by; a
// word-class list built from codes 0 to count - 1 through slot 99 thus
// offers codes 1 to 20 (code 0 answers an empty name, which the list
// skips), the same names slot 86 gives at the same indexes. Code 21 ("Note")
// is not offered as a class but is still named, so that a stored reading
// of that code shows its name.
//
// The attribute, pattern and form lists go through the engine's three
// most-recently-used caches, keyed on everything that changes the list
// (the UI language where the list holds display names), so that a dialog
// asking for a count and then for each item builds the list once. A list
// that came back short or empty is cached as it came.
//
// None of these queries applies the dictionary order or writes the session
// status, with one exception: the queries that need the source analyser
// (patterns, ending rules, forms) answer a direction without one (its pair
// did not load) as for a bad direction, status 12, as every request that
// would reach an analyser does.
#include "engine/TranslationEngine.h"
#include "engine/TranslationEngine/WideText.h"
#include "engine/adaptors/WordAnalyserAdaptor.h"
#include "engine/sessions/EngineSession.h"
#include "model/grammar/AttributeTable.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "morphology/EndingRules.h"

namespace {

// The count slot 98 answers; see the file comment.
constexpr int32_t kPartOfSpeechListSize = 21;

bool IsServedCategory(uint8_t category) { return category >= kPosNoun && category <= kPosNote; }

// The text table's columns, and the cache keys, use primary language ids.
int32_t UiColumn(const CEngineSession& record) { return record.uiLanguage & kPrimaryLangIdMask; }

int32_t LanguageOf(const CWordAnalyserRef* ref) {
  const CWordAnalyser* const analyser = ref != nullptr ? ref->GetAnalyser() : nullptr;
  return analyser != nullptr ? analyser->GetLanguage() : kLanguageNone;
}

int32_t SourceLanguage(const CEngineSession& record) {
  return LanguageOf(record.direction.GetSourceAnalyser());
}

int32_t TargetLanguage(const CEngineSession& record) {
  return LanguageOf(record.direction.GetTargetAnalyser());
}

// The source analyser's adaptor; without an analyser the session gets
// status 12 and the adaptor gives its neutral answers.
CWordAnalyserAdaptor RequireSourceAnalyser(CEngineSession& record) {
  CWordAnalyserAdaptor analyser(SourceAnalyserOf(record));
  if (!analyser.HasAnalyser()) record.status = kSessionStatusBadDirection;
  return analyser;
}

// The cached list of the key, or a new one that build fills and the cache
// takes. A handle without a list (memory ran out) reads as an empty list
// and is not cached.
template <typename Ref, typename Build>
Ref FindOrBuild(TResultCache<Ref>& cache, const typename Ref::Key& key, Build build) {
  Ref handle;
  if (cache.Find(key, handle)) return handle;
  handle = Ref(key);
  if (!handle.HasList()) return handle;
  build(*handle.GetList());
  (void)cache.Insert(handle);
  return handle;
}

CAttributeListRef AttributeList(CAttributeCache& cache, const CEngineSession& record,
                                uint8_t category) {
  const CAttributeListKey key{category, SourceLanguage(record), TargetLanguage(record),
                              UiColumn(record)};
  return FindOrBuild(cache, key, [&key](CCachedAttributeList& list) {
    (void)ListApplicableAttributes(key.category, key.sourceLanguage, key.targetLanguage,
                                   key.uiLanguage, list);
  });
}

// Asked only for a session with a source analyser: the callers answer the
// others as for a bad direction.
CInflectionPatternListRef PatternList(CInflectionPatternCache& cache, CEngineSession& record,
                                      const CRefString& word, uint8_t category,
                                      int32_t genderRequest) {
  const CInflectionPatternKey key{word, category, genderRequest, SourceLanguage(record),
                                  UiColumn(record)};
  return FindOrBuild(cache, key, [&](CCachedPatternList& list) {
    CWordAnalyserAdaptor analyser(SourceAnalyserOf(record));
    (void)analyser.GetInflectionPatterns(word, category, genderRequest, list);
  });
}

// Asked only for a session with a source analyser: the callers answer the
// others as for a bad direction.
CInflectedFormListRef FormList(CInflectedFormCache& cache, CEngineSession& record,
                               const CRefString& word, uint8_t category, uint8_t formCode,
                               const CFeatureSpecSet* specification) {
  const CInflectedFormKey key{word, category, formCode, SourceLanguage(record),
                              specification != nullptr ? *specification : CFeatureSpecSet()};
  return FindOrBuild(cache, key, [&](CCachedFormList& list) {
    CWordAnalyserAdaptor analyser(SourceAnalyserOf(record));
    (void)analyser.ListInflectedForms(word, category, formCode, specification, list);
  });
}

int32_t CountOf(uint32_t count) { return static_cast<int32_t>(count); }

}  // namespace

int32_t CTranslationEngine::GetLanguageFlag(int32_t langId) {
  return ::GetLanguageFlag(langId) ? 1 : 0;
}

int32_t CTranslationEngine::GetPartOfSpeechCount(int32_t session) {
  (void)session;
  return kPartOfSpeechListSize;
}

CStringPair CTranslationEngine::GetPartOfSpeechName(int32_t session, uint8_t category) {
  const CEngineSession* const record = GetSession(session);
  if (record == nullptr || !IsServedCategory(category)) return CStringPair();
  return ::GetPartOfSpeechNames(category, UiColumn(*record));
}

int32_t CTranslationEngine::GetAttributeCount(int32_t session, uint8_t category) {
  const CEngineSession* const record = GetSession(session);
  if (record == nullptr || !IsServedCategory(category)) return 0;
  return CountOf(AttributeList(attributeCache_, *record, category).GetCount());
}

CApplicableAttribute CTranslationEngine::GetAttributeInfo(int32_t session, uint8_t category,
                                                          int32_t item) {
  const CEngineSession* const record = GetSession(session);
  if (record == nullptr || !IsServedCategory(category)) return CApplicableAttribute();
  const CAttributeListRef list = AttributeList(attributeCache_, *record, category);
  return item >= 0 ? list.GetItem(static_cast<uint32_t>(item)) : CApplicableAttribute();
}

bool CTranslationEngine::IsCapitalisedPartOfSpeech(int32_t session, uint8_t category) {
  const CEngineSession* const record = GetSession(session);
  if (record == nullptr || !IsServedCategory(category)) return false;
  return IsGermanNoun(SourceLanguage(*record), category);
}

int32_t CTranslationEngine::GetInflectionPatternCount(int32_t session, const CWideString& word,
                                                      uint8_t category, int32_t genderRequest) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr || !IsServedCategory(category)) return 0;
  if (!RequireSourceAnalyser(*record).HasAnalyser()) return 0;
  return CountOf(
      PatternList(patternCache_, *record, Narrow(word), category, genderRequest).GetCount());
}

CStringBytePair CTranslationEngine::GetInflectionPattern(int32_t session, uint8_t category,
                                                         const CWideString& word,
                                                         int32_t genderRequest, int32_t item) {
  const CStringBytePair none{CRefString(), CInflectionPatternListRef::kNoPatternCode};
  CEngineSession* const record = GetSession(session);
  if (record == nullptr || !IsServedCategory(category)) return none;
  if (!RequireSourceAnalyser(*record).HasAnalyser()) return none;
  const CInflectionPatternListRef list =
      PatternList(patternCache_, *record, Narrow(word), category, genderRequest);
  return item >= 0 ? list.GetItem(static_cast<uint32_t>(item)) : none;
}

// The workbench stores the answer as the word's inflection pattern, so it
// is the matching rule's class byte, 255 when none matches (also for a
// code no rule can have); a bad session answers 0.
uint8_t CTranslationEngine::MatchesEndingRule(int32_t session, const CWideString& word,
                                              uint8_t category, int32_t genderRequest) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return 0;
  if (!IsServedCategory(category)) return kNoEndingRuleClass;
  CWordAnalyserAdaptor analyser = RequireSourceAnalyser(*record);
  return analyser.MatchEndingRules(Narrow(word), category, genderRequest);
}

bool CTranslationEngine::GuessWordClass(int32_t session, const CWideString& word,
                                        uint8_t category, int32_t& genderRequest,
                                        uint8_t& pattern) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr || !IsServedCategory(category)) return false;
  CWordAnalyserAdaptor analyser = RequireSourceAnalyser(*record);
  if (!analyser.HasAnalyser()) return false;
  const int32_t language = SourceLanguage(*record);
  const CRefString text = Narrow(word);
  CAttributeSet attributes = GenderRequestAttributes(genderRequest);
  if (category == kPosNoun) attributes = GuessedNounGender(text, language, attributes);
  int32_t gender = 0;
  for (int32_t request = kGenderRequestMasculine; request <= kGenderRequestBoth; ++request) {
    if (attributes.HasAny(GenderRequestMask(request))) gender = request;
  }
  const uint8_t ruleClass = analyser.MatchEndingRules(text, category, gender);
  genderRequest = gender;
  pattern = GuessedInflectionClass(language, category, text.GetLength(),
                                   CountBlankSeparatedWords(text.GetText(), text.GetLength()),
                                   ruleClass);
  return true;
}

int32_t CTranslationEngine::GetInflectedFormCount(int32_t session, const CWideString& word,
                                                  uint8_t category, uint8_t formCode,
                                                  const CFeatureSpecSet* specification) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr || !IsServedCategory(category)) return 0;
  if (!RequireSourceAnalyser(*record).HasAnalyser()) return 0;
  return CountOf(
      FormList(formCache_, *record, Narrow(word), category, formCode, specification).GetCount());
}

CWideString CTranslationEngine::GetInflectedForm(int32_t session, const CWideString& word,
                                                 uint8_t category, uint8_t formCode,
                                                 const CFeatureSpecSet* specification,
                                                 int32_t item) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr || !IsServedCategory(category)) return CWideString();
  if (!RequireSourceAnalyser(*record).HasAnalyser()) return CWideString();
  const CInflectedFormListRef list =
      FormList(formCache_, *record, Narrow(word), category, formCode, specification);
  return item >= 0 ? list.GetItem(static_cast<uint32_t>(item)).ToWide() : CWideString();
}
