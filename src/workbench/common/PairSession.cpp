/*
 * Carries requests to a translation engine under one session number and supplies a neutral answer
 * when there is no engine. The engine pointer and the session number are the whole state;
 * languages, direction and dictionary order are read back from the engine at each call, so nothing
 * here can go stale. That is also why methods that change the session, such as those setting its
 * UI language or storing an entry, can be const. A few methods combine several engine answers: the
 * title, the comparisons, the lookup, and the mapping from dictionary items to names and chain
 * members.
 */
#include "workbench/common/PairSession.h"

#include <string>

#include "engine/TranslationEngine.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/WordFormRules.h"
#include "workbench/common/Messages.h"

// A session number given without an engine is dropped, so an empty object holds -1. The number is
// kept as it is, not duplicated: two objects built from the same number would both close it.
CPairSession::CPairSession(CTranslationEngine* engine, int32_t session)
    : engine_(engine), session_(engine ? session : -1) {}

// Only the engine pointer is copied directly. The session has to be a duplicate, because both
// objects close their own number on destruction.
CPairSession::CPairSession(const CPairSession& other) : engine_(other.engine_) {
  session_ = engine_ ? engine_->DuplicateSession(other.session_) : -1;
}

// The old session is closed through the old engine before either field is overwritten; after that
// the number could no longer be matched to the engine it belongs to.
CPairSession& CPairSession::operator=(const CPairSession& other) {
  // On self-assignment Close would clear the very fields that the following lines read from other,
  // leaving the object empty.
  if (this == &other) return *this;
  Close();
  engine_ = other.engine_;
  session_ = engine_ ? engine_->DuplicateSession(other.session_) : -1;
  return *this;
}

CPairSession::~CPairSession() { Close(); }

// Resetting both fields makes a second call do nothing, so assignment and the destructor can each
// call it without knowing the state. The engine object itself is left alone and must still exist
// when the last of its pair sessions closes.
void CPairSession::Close() {
  if (engine_) engine_->CloseSession(session_);
  engine_ = nullptr;
  session_ = -1;
}

CWideString CPairSession::GetTitle() const {
  if (!engine_) return CWideString();
  // One UI language is fetched and used for both names, so the two halves of the title cannot come
  // out in different languages.
  const int32_t ui = engine_->GetSessionUiLanguage(session_);
  CWideString title = engine_->GetLanguageName(engine_->GetSessionSourceLanguage(session_), ui);
  title.Append(CWideString::FromText(" / "));
  title.Append(engine_->GetLanguageName(engine_->GetSessionTargetLanguage(session_), ui));
  return title;
}

bool CPairSession::ReverseDirection() {
  if (!engine_) return false;
  // The current target is passed where the source goes and the reverse: a session from language A
  // to language B asks for the direction from B to A.
  const int32_t direction = engine_->FindDirection(engine_->GetSessionTargetLanguage(session_),
                                                   engine_->GetSessionSourceLanguage(session_));
  // Direction 0 is a valid answer; a negative one means not found, and returning here leaves the
  // session untouched.
  if (direction < 0) return false;
  engine_->SetSessionDirection(session_, direction);
  return true;
}

bool CPairSession::CompareEngine(const CPairSession& other) const {
  if (!engine_ || !other.engine_) return false;
  // Both engine names are requested in this session's UI language. Otherwise two sessions on the
  // same engine could differ merely because their windows show different languages.
  const int32_t ui = engine_->GetSessionUiLanguage(session_);
  return engine_->GetEngineName(ui).IsEqual(other.engine_->GetEngineName(ui)) &&
         engine_->GetVersionText().IsEqual(other.engine_->GetVersionText()) &&
         engine_->GetInterfaceLevel() == other.engine_->GetInterfaceLevel();
}

bool CPairSession::IsSameDictionaryOrder(const CPairSession& other) const {
  if (!engine_ || !other.engine_) return false;
  const int32_t count = engine_->GetDictionaryCount(session_);
  // Equal counts are settled first, so the loop below can index both orders with the same i. Two
  // sessions without dictionaries count as the same order.
  if (count != other.engine_->GetDictionaryCount(other.session_)) return false;
  const CDictionaryOrder mine = engine_->GetDictionaryOrder(session_);
  const CDictionaryOrder theirs = other.engine_->GetDictionaryOrder(other.session_);
  for (int32_t i = 0; i < count; ++i) {
    if (!(mine.GetAt(static_cast<uint32_t>(i)) == theirs.GetAt(static_cast<uint32_t>(i)))) {
      return false;
    }
  }
  return true;
}

// Two empty pair sessions do not compare as the same: their languages are both -1, but
// CompareEngine answers false without an engine. The language tests come first and spare the
// longer dictionary comparison when they already differ.
bool CPairSession::IsSameLanguages(const CPairSession& other) const {
  return GetSourceLanguage() == other.GetSourceLanguage() &&
         GetTargetLanguage() == other.GetTargetLanguage() && CompareEngine(other) &&
         IsSameDictionaryOrder(other);
}

CTransWordArray CPairSession::FindEntries(const CWideString& word) const {
  return engine_ ? engine_->AnalyseToken(session_, word) : CTransWordArray();
}

CTransWordArray CPairSession::LookupEntries(const CWideString& word) const {
  if (!engine_) return CTransWordArray();
  CTransWordArray entries = engine_->AnalyseToken(session_, word);
  // A word that is no entry ends here, before AnalyseWord is asked, so readings of a mere word
  // form are not returned on their own.
  if (entries.GetCount() == 0) return entries;
  while (entries.GetCount() > 1) entries.RemoveAt(entries.GetCount() - 1);
  // With three entry readings and two word readings the result has three elements: the first entry
  // reading, then both word readings. Nothing removes duplicates, so a reading found by both
  // analyses can appear twice.
  const CTransWordArray readings = engine_->AnalyseWord(session_, word);
  for (uint32_t i = 0; i < readings.GetCount(); ++i) {
    // A refused Add ends the loop, and the caller gets what was gathered so far.
    if (!entries.Add(readings.GetAt(i))) break;
  }
  return entries;
}

// The session's language ids are converted before the lookup, since the accent table takes the
// other kind of id. Both outputs are overwritten on each call, even for an empty pair session,
// where the id converted is -1.
void CPairSession::GetAccentClasses(CRefString& source, CRefString& target) const {
  source = GetLanguageAccentClasses(LangIdToLanguageId(GetSourceLanguage()));
  target = GetLanguageAccentClasses(LangIdToLanguageId(GetTargetLanguage()));
}

// Uses neither the engine nor the session, so it works on an empty pair session too. Despite its
// name it returns the prefix found, not a flag.
CRefString CPairSession::IsSeparablePrefix(const CRefString& word) const {
  return FindSeparablePrefix(word, CRefString());
}

int32_t CPairSession::GetSourceLanguage() const {
  return engine_ ? engine_->GetSessionSourceLanguage(session_) : -1;
}

int32_t CPairSession::GetTargetLanguage() const {
  return engine_ ? engine_->GetSessionTargetLanguage(session_) : -1;
}

int32_t CPairSession::GetUiLanguage() const {
  return engine_ ? engine_->GetSessionUiLanguage(session_) : -1;
}

// The setting lives in the engine session, so it also changes the language of later GetTitle and
// CompareEngine calls.
void CPairSession::SetUiLanguage(int32_t langId) const {
  if (engine_) engine_->SetSessionUiLanguage(session_, langId);
}

CWideString CPairSession::GetLanguageName(int32_t langId, int32_t uiLangId) const {
  return engine_ ? engine_->GetLanguageName(langId, uiLangId) : CWideString();
}

CWideString CPairSession::GetNextHeadword(const CWideString& key) const {
  return engine_ ? engine_->GetNextHeadword(session_, key) : CWideString();
}

CWideString CPairSession::GetPreviousHeadword(const CWideString& key) const {
  return engine_ ? engine_->GetPreviousHeadword(session_, key) : CWideString();
}

bool CPairSession::HasHeadword(int32_t member, const CWideString& headword) const {
  return engine_ && engine_->HasHeadword(session_, member, headword);
}

CDictionaryEntry CPairSession::GetEntry(int32_t member, const CWideString& headword) const {
  return engine_ ? engine_->GetEntry(session_, member, headword) : CDictionaryEntry();
}

CDictionaryEntry CPairSession::GetEntryForEdit(int32_t member, const CWideString& headword) const {
  return engine_ ? engine_->GetEntryForEdit(session_, member, headword) : CDictionaryEntry();
}

// Without an engine nothing is stored and the answer is -1, as it is for the release and delete
// operations below.
int32_t CPairSession::StoreEntry(int32_t member, const CWideString& headword,
                                 const CDictionaryEntry& entry) const {
  return engine_ ? engine_->StoreEntry(session_, member, headword, entry) : -1;
}

int32_t CPairSession::ReleaseEntry(int32_t member, const CWideString& headword) const {
  return engine_ ? engine_->ReleaseEntry(session_, member, headword) : -1;
}

int32_t CPairSession::DeleteHeadword(int32_t member, const CWideString& headword) const {
  return engine_ ? engine_->DeleteHeadword(session_, member, headword) : -1;
}

int32_t CPairSession::GetDictionaryCount() const {
  return engine_ ? engine_->GetDictionaryCount(session_) : 0;
}

CDictionaryInfo CPairSession::GetDictionaryInfo(int32_t item) const {
  return engine_ ? engine_->GetDictionaryInfo(session_, item) : CDictionaryInfo();
}

CRefString CPairSession::GetDictionaryName(int32_t item) const {
  return GetDictionaryInfo(item).GetName();
}

CRefString CPairSession::GetDictionaryTitle(int32_t item) const {
  const CRefString name = GetDictionaryName(item);
  // Names are matched in upper case, so "user" and "Gen2" are recognised as well; a name that
  // matches nothing is returned in its own spelling.
  const std::string upper = name.GetUpper().GetText();
  if (upper == "USER") return GetResString(kStrUserDictionary);
  // At least one character must follow the first three, and all of those must be digits: "GEN12"
  // passes, while "GENUS" fails at its fourth character. The prefix itself is tested separately
  // below.
  const bool numbered = upper.size() > 3 &&
      upper.find_first_not_of("0123456789", 3) == std::string::npos;
  // A user may name a dictionary GEN2; only the read-only tables are the
  // installation's.
  if (upper.starts_with("GEN") && (upper.size() == 3 || numbered) && !IsDictionaryWritable(item)) {
    const CRefString main = GetResString(kStrMainDictionary);
    // The number is carried over as text after a blank, so "GEN2" becomes the main dictionary's
    // title followed by " 2", and plain "GEN" the title alone.
    return upper.size() == 3 ? main : CRefString::ConcatText(main, (" " + upper.substr(3)).c_str());
  }
  return name;
}

int32_t CPairSession::GetDictionaryMember(int32_t item) const {
  // An empty pair session has a count of 0, so every item is turned away here.
  if (item < 0 || item >= GetDictionaryCount()) return -1;
  int32_t member = -1;
  // Members are counted by walking the list from its start. For the items GEN, USER, GEN2, TECH
  // the members are 0, 0, 1, 2: USER shares the member of the item before it. Item 0 opens a
  // member whatever its name, which keeps the result from staying at -1.
  for (int32_t i = 0; i <= item; ++i) {
    const bool userOfPrevious = i > 0 && GetDictionaryName(i).GetUpper().CompareText("USER", 0) == 3;
    if (!userOfPrevious) ++member;
  }
  return member;
}

bool CPairSession::IsDictionaryWritable(int32_t item) const {
  // The range test comes first, so the engine is not asked about an item that does not exist.
  return item >= 0 && item < GetDictionaryCount() && GetDictionaryInfo(item).IsWritable() != 0;
}

CDictionaryOrder CPairSession::GetDictionaryOrder() const {
  return engine_ ? engine_->GetDictionaryOrder(session_) : CDictionaryOrder();
}

int32_t CPairSession::CreateUserDictionary(const CWideString& name, bool shared,
                                           const CWideString& description) const {
  return engine_ ? engine_->CreateUserDictionary(session_, name, shared, description) : -1;
}

int32_t CPairSession::GetPartOfSpeechCount() const {
  return engine_ ? engine_->GetPartOfSpeechCount(session_) : 0;
}

CRefString CPairSession::GetWordClassName(uint8_t category) const {
  return engine_ ? engine_->GetPartOfSpeechName(session_, category).GetFirst() : CRefString();
}

int32_t CPairSession::GetAttributeCount(uint8_t category) const {
  return engine_ ? engine_->GetAttributeCount(session_, category) : 0;
}

CApplicableAttribute CPairSession::GetAttributeInfo(uint8_t category, int32_t item) const {
  return engine_ ? engine_->GetAttributeInfo(session_, category, item) : CApplicableAttribute();
}

bool CPairSession::IsCapitalisedPartOfSpeech(uint8_t category) const {
  return engine_ ? engine_->IsCapitalisedPartOfSpeech(session_, category) : false;
}

int32_t CPairSession::GetInflectionPatternCount(const CWideString& word, uint8_t category,
                                                int32_t genderRequest) const {
  return engine_ ? engine_->GetInflectionPatternCount(session_, word, category, genderRequest) : 0;
}

// Category and word stand in the opposite order here from GetInflectionPatternCount; the engine's
// two operations differ in the same way.
CStringBytePair CPairSession::GetInflectionPattern(uint8_t category, const CWideString& word,
                                                   int32_t genderRequest, int32_t item) const {
  return engine_ ? engine_->GetInflectionPattern(session_, category, word, genderRequest, item)
                 : CStringBytePair();
}

bool CPairSession::GuessWordClass(const CWideString& word, uint8_t category,
                                  int32_t& genderRequest, uint8_t& pattern) const {
  return engine_ != nullptr && engine_->GuessWordClass(session_, word, category, genderRequest, pattern);
}

// An empty pair session answers 255 here, not the 0 that the counts give, so a caller must not
// take a nonzero answer alone for a match.
uint8_t CPairSession::MatchesEndingRule(const CWideString& word, uint8_t category,
                                        int32_t genderRequest) const {
  return engine_ ? engine_->MatchesEndingRule(session_, word, category, genderRequest) : 255;
}

// The 0 given without an engine means a loop over GetInflectedForm does not run. Pass the same
// word, category, form code and specification to both calls, so that the count and the items
// describe the same forms.
int32_t CPairSession::GetInflectedFormCount(const CWideString& word, uint8_t category,
                                            uint8_t formCode,
                                            const CFeatureSpecSet* specification) const {
  return engine_ ? engine_->GetInflectedFormCount(session_, word, category, formCode, specification)
                 : 0;
}

CWideString CPairSession::GetInflectedForm(const CWideString& word, uint8_t category,
                                           uint8_t formCode, const CFeatureSpecSet* specification,
                                           int32_t item) const {
  return engine_ ? engine_->GetInflectedForm(session_, word, category, formCode, specification, item)
                 : CWideString();
}

CWideString CPairSession::InflectEntry(const CTransWord& reading) const {
  return engine_ ? engine_->InflectEntry(session_, reading) : CWideString();
}

CRefStringArray CPairSession::GetPartOfSpeechNames() const {
  return engine_ ? engine_->GetPartOfSpeechNames(session_) : CRefStringArray();
}

int32_t CPairSession::GetFormCount(uint8_t category) const {
  return engine_ ? engine_->GetFormCount(session_, category) : 0;
}

CRefString CPairSession::GetFormName(uint8_t category, int32_t form) const {
  return engine_ ? engine_->GetFormName(session_, category, form) : CRefString();
}

int32_t CPairSession::GetInflectionCount(uint8_t category, int32_t form) const {
  return engine_ ? engine_->GetInflectionCount(session_, category, form) : 0;
}

CRefString CPairSession::GetInflectionName(uint8_t category, int32_t form,
                                           int32_t inflection) const {
  return engine_ ? engine_->GetInflectionName(session_, category, form, inflection) : CRefString();
}

// Without an engine the word is left exactly as the caller passed it.
void CPairSession::FillDefaultAttributes(CTransWord* word, uint8_t category, int32_t form,
                                         int32_t inflection) const {
  if (engine_) engine_->FillDefaultAttributes(session_, word, category, form, inflection);
}

CWideString CPairSession::GenerateFormFromTables(const CWordInfoHandle& reading, int32_t form,
                                                 int32_t inflection) const {
  return engine_ ? engine_->GenerateFormFromTables(session_, reading, form, inflection)
                 : CWideString();
}

// Taking the status clears it in the engine although the method is const, so a caller that needs
// the value twice must keep it.
int32_t CPairSession::TakeStatus() const { return engine_ ? engine_->TakeSessionStatus(session_) : 0; }
