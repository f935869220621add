/*
 * Each request goes through Prepare, which clears the analyser's status and hands out its services
 * or null; the method then forwards the call or gives its neutral answer. GenerateForm is the
 * exception and leaves the status alone. A failure therefore stays readable only until the next
 * prepared request on the same analyser, whichever adaptor makes it, so the caller has to take it
 * in between. DeleteHeadword combines several service calls and consumes the status itself.
 */
#include "engine/adaptors/WordAnalyserAdaptor.h"

#include <typeinfo>

#include "analysis/analyser/WordAnalyser.h"
#include "base/strings/LangString.h"
#include "base/strings/ExactText.h"
#include "model/reading/EntryContainers.h"
#include "model/words/WordHandle.h"
#include "storage/TableStatus.h"
#include "storage/dictionaries/DictionaryTable.h"

namespace {

// The words of the chain's abbreviation set. The set gives them only as
// one '|'-joined text, in which a freed slot leaves an empty item.
CRefStringArray ListAbbreviations(const CDictionaryTable& chain) {
  // The loop runs one step past the text so that its end closes the last item as a '|' would. For
  // "a||b" (length 4), i = 1 adds "a", i = 2 finds start = 2 and adds nothing, and i = 4 adds "b"
  // from start = 3. When an item cannot be added, the words gathered so far are returned.
  CRefStringArray words;
  const CRefString joined = chain.GetAbbreviations().ToString();
  const char* const text = joined.GetText();
  const uint32_t length = joined.GetLength();
  uint32_t start = 0;
  for (uint32_t i = 0; i <= length; ++i) {
    if (i < length && text[i] != '|') continue;
    if (i > start && !words.Add(CRefString::FromBytes(text + start, i - start))) break;
    start = i + 1;
  }
  return words;
}

// Every analyser the engine makes is a CSourceWordAnalyser, and an adaptor
// is made for each request: telling that class by its type saves the
// general cast, which costs a few hundred instructions a token.
CWordAnalyserServices* ServicesOf(CWordAnalyser* analyser) {
  // The null test must come first, because typeid of a dereferenced null pointer throws. The
  // comparison holds for the exact class only; a class derived from it takes the general cast
  // below.
  if (analyser != nullptr && typeid(*analyser) == typeid(CSourceWordAnalyser)) {
    return static_cast<CSourceWordAnalyser*>(analyser);
  }
  // Gives null both for a null analyser and for one that does not implement the services.
  return dynamic_cast<CWordAnalyserServices*>(analyser);
}

}  // namespace

CWordAnalyserRef MakeWordAnalyserRef(WordAnalyserFactory factory, CLanguageTableProvider* provider,
                                     int32_t language, int32_t otherLanguage,
                                     CDictionaryTable* host, LanguageModuleMaker moduleMaker) {
  // A null factory is treated like one that makes nothing: the reference is built over null.
  CWordAnalyser* const analyser =
      factory != nullptr ? factory(provider, language, otherLanguage, host, moduleMaker) : nullptr;
  return CWordAnalyserRef(analyser);
}

// The services pointer carries no count of its own; the counted copy in analyser_ keeps its object
// alive. It is worked out once here, from the member copy.
CWordAnalyserAdaptor::CWordAnalyserAdaptor(const CWordAnalyserRef& analyser)
    : analyser_(analyser),
      services_(ServicesOf(analyser_.GetAnalyser())) {}

CWordAnalyserServices* CWordAnalyserAdaptor::Prepare() const {
  if (services_ != nullptr) services_->SetStatus(0);
  return services_;
}

bool CWordAnalyserAdaptor::LookUp(const CRefString& word, uint8_t flag, uint8_t requiredCategory) {
  CWordAnalyserServices* const services = Prepare();
  return services != nullptr && services->LookUp(word, flag, requiredCategory);
}

CTransWordArray CWordAnalyserAdaptor::AnalyseToken(const CRefString& word, uint8_t flag,
                                                   CAttributeRecordListRef* records) {
  CWordAnalyserServices* const services = Prepare();
  return services != nullptr ? services->AnalyseToken(word, flag, records) : CTransWordArray();
}

CTransWord CWordAnalyserAdaptor::AnalyseWord(const CRefString& word, uint8_t mode,
                                             CAttributeRecordListRef* records) {
  CWordAnalyserServices* const services = Prepare();
  return services != nullptr ? services->AnalyseWord(word, mode, records) : CTransWord();
}

void CWordAnalyserAdaptor::InflectWord(const CObjectRef& node, const CObjectRef& context,
                                       CWordAnalyserRef* other) {
  // Nothing is returned, so the caller can learn of a failure only from the analyser's status.
  // Without an analyser the node stays untouched.
  if (CWordAnalyserServices* const services = Prepare()) services->InflectWord(node, context, other);
}

void CWordAnalyserAdaptor::InflectVerb(const CObjectRef& node, const CObjectRef& context,
                                       CWordAnalyserRef* other) {
  if (CWordAnalyserServices* const services = Prepare()) services->InflectVerb(node, context, other);
}

int32_t CWordAnalyserAdaptor::GetInflectionPatterns(const CRefString& word, uint8_t category,
                                                    int32_t genderRequest,
                                                    CStringBytePairArray& patterns) {
  CWordAnalyserServices* const services = Prepare();
  if (services == nullptr) return 0;
  // The match has to run first, since the loop below takes each rule number from the items it
  // leaves. The loop starts at item 0, so items already in the list on entry are named again under
  // this category.
  const int32_t answer = services->MatchMorphologyRules(word, category,
                                                        GenderRequestAttributes(genderRequest),
                                                        patterns);
  // Each match carries its rule number; the list shows the rule's name.
  for (uint32_t i = 0; i < patterns.GetCount(); ++i) {
    CStringBytePair& item = patterns.ItemAt(i);
    item.text = services->FindMorphologyRecord(item.code, category);
  }
  return answer;
}

uint8_t CWordAnalyserAdaptor::MatchEndingRules(const CRefString& word, uint8_t category,
                                               int32_t genderRequest) {
  CWordAnalyserServices* const services = Prepare();
  if (services == nullptr) return kNoEndingRuleClass;
  return services->MatchEndingRuleTable(word, category, GenderRequestAttributes(genderRequest));
}

bool CWordAnalyserAdaptor::GenerateForm(CRefString& word, const CWordInfoHandle& reading,
                                        uint8_t group, uint8_t form, CRefString& prefix) {
  // Uses services_ directly instead of Prepare, so a status left by an earlier request survives
  // this call.
  if (services_ == nullptr) return false;
  const CInflectorRef inflector = services_->GetInflectorRef();
  if (inflector.Get() == nullptr) return false;
  // Starts false, so the form counts as missing unless the inflector reports it.
  bool ok = false;
  inflector.Get()->GenerateForm(word, reading, group, form, ok, prefix);
  return ok;
}

bool CWordAnalyserAdaptor::ListInflectedForms(const CRefString& word, uint8_t category,
                                              uint8_t formCode,
                                              const CFeatureSpecSet* specification,
                                              CRefStringArray& forms) {
  CWordAnalyserServices* const services = Prepare();
  if (services == nullptr) return false;
  // Needs to be a named object: specs may refer to it until ListForms returns.
  const CFeatureSpecSet noSpecification;
  const CFeatureSpecSet& specs = specification != nullptr ? *specification : noSpecification;
  return services->GetInflectorRef().ListForms(word, category, formCode, specs, forms);
}

CRefStringArray CWordAnalyserAdaptor::GetAbbreviations() {
  CWordAnalyserServices* const services = Prepare();
  if (services == nullptr || services->GetHost() == nullptr) return CRefStringArray();
  return ListAbbreviations(*services->GetHost());
}

// Reading item 0 of an empty list gives the array's empty item, so no count check is needed.
CRefString CWordAnalyserAdaptor::GetFirstAbbreviation() { return GetAbbreviations().GetAt(0); }

// The list is built afresh on each call, so stepping through it reads the chain's set once per
// step. For the last word, i + 1 lies past the end and gives the empty text.
CRefString CWordAnalyserAdaptor::GetNextAbbreviation(const CRefString& text) {
  const CRefStringArray words = GetAbbreviations();
  for (uint32_t i = 0; i < words.GetCount(); ++i) {
    if (SameText(words.GetAt(i), text)) return words.GetAt(i + 1);
  }
  return CRefString();
}

int32_t CWordAnalyserAdaptor::DeleteHeadword(int32_t member, const CRefString& headword) {
  CWordAnalyserServices* const services = Prepare();
  if (services == nullptr || services->GetHost() == nullptr) return TBL_NO_FILES;
  // Entries are looked up by folded, upper-cased key: "Résumé" is sought as "RESUME", which can
  // also find "resume".
  CLangString folded(headword, services->GetLanguage());
  folded.FoldToPlainLetters();
  CRefString key = folded.GetText();
  key.MakeUpper();
  CResolvedWordHandle word;
  services->MakeWordHandle(key, word);
  // Only readings of exactly this headword go; the key may have found others
  // (other accents or case) that stay in the dictionary.
  for (uint8_t i = 0; i < word.GetReadingCount(); ++i) {
    // Compares with the headword as given, not with the key; state 1 marks the reading for
    // removal.
    if (!SameText(word.GetReading(i).GetText(), headword)) word.SetReadingState(i, 1);
  }
  // Must precede CollectWordForms, so that the forms of other spellings under the same key are not
  // collected for deletion.
  word.RemoveExcludedReadings();
  CCodedTextArray forms;
  services->CollectWordForms(word, forms);
  // Checked before the chain is changed, so a failed look-up or collection deletes nothing. The
  // status is cleared because the caller receives it as the return value.
  if (const int32_t status = services->GetStatus(); status != 0) {
    services->SetStatus(0);
    return status;
  }
  return services->GetHost()->DeleteHeadword(member, headword, forms);
}

int32_t CWordAnalyserAdaptor::StoreEntry(int32_t member, const CRefString& headword,
                                         const CDictionaryEntry& entry) {
  // Unlike DeleteHeadword, this does not read or clear the analyser's status after the request.
  CWordAnalyserServices* const services = Prepare();
  return services != nullptr ? services->RequestWordForms(member, headword, entry)
                             : TBL_NO_FILES;
}

int32_t CWordAnalyserAdaptor::StoreEntryOfReading(int32_t member, const CRefString& headword,
                                                  const CDictionaryEntry& entry) {
  CWordAnalyserServices* const services = Prepare();
  return services != nullptr ? services->ListWordFormsOfReading(member, headword, entry)
                             : TBL_NO_FILES;
}

void CWordAnalyserAdaptor::ClearWordCache() {
  // Clearing the cache also clears the status through Prepare, so take a pending failure first.
  if (CWordAnalyserServices* const services = Prepare()) services->ClearWordCache();
}

uint8_t CountSyllables(const CInflectorRef& inflector, const CRefString& word) {
  return inflector.Get() != nullptr ? inflector.Get()->CountSyllables(word) : 0;
}

CRefString FindRuleRecord(const CMorphologyRuleTableRef& table, uint8_t rule, uint8_t category) {
  // The table takes the category first, the reverse of this function's parameters. Both are bytes,
  // so a swap would compile unnoticed.
  return table.Get() != nullptr ? table.Get()->FindRecord(category, rule) : CRefString();
}
