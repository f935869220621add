/*
 * Builds a language's inflector and rule table as one object whose neutral answers a derived
 * module overrides, and the holder that makes and guards that object. The constructor stops at the
 * first part that fails, so a module can exist with a non-zero status and its rule table never
 * made. The holder checks the language, calls the maker, takes the module's status for itself and
 * from then on forwards calls behind a null test. In the base only word recognition does real
 * work, by handing the word to the inflector.
 */
#include "analysis/module/LanguageModule.h"

#include <new>

#include "base/core/Status.h"
#include "model/grammar/LanguageTable.h"

namespace {

// Relies on the six language codes being consecutive: 1000 and 1005 pass, 999 and 1006 do not.
bool IsModuleLanguage(int32_t language) {
  return language >= kLanguageEnglish && language <= kLanguagePortuguese;
}

}  // namespace

// --- CLanguageModule -------------------------------------------------------------------

CLanguageModule::CLanguageModule(CDictionaryTable* host, CLanguageTableProvider* provider,
                                 int32_t language)
    : inflector_(provider, host, language), provider_(provider), language_(language) {
  // The inflector is built from the constructor's parameters because provider_ and language_ are
  // declared after it and are not yet set at that point.
  status_ = inflector_.GetStatus();
  // Without its inflector the module has no use for the rule table.
  if (status_ != 0) return;
  ruleTable_ = CMorphologyRuleTableRef(provider, language);
  status_ = ruleTable_.GetStatus();
}

CLanguageModule::~CLanguageModule() {
  ruleTable_.Release();
  inflector_.Release();
}

void CLanguageModule::InflectWord(const CObjectRef&, const CObjectRef&, CWordAnalyserRef*,
                                  CWordAnalyserRef*) {}

void CLanguageModule::InflectVerb(const CObjectRef&, const CObjectRef&, CWordAnalyserRef*,
                                  CWordAnalyserRef*) {}

bool CLanguageModule::StripReflexive(CRefString&) { return false; }

bool CLanguageModule::HasMarkedFeature(const CWordHandle&) { return false; }

bool CLanguageModule::SetFeature(CWordHandle&, uint8_t, uint8_t) { return false; }

CRefString CLanguageModule::GetFormLabel(uint8_t, uint8_t) { return CRefString(); }

CRefString CLanguageModule::GetFormColumnLabel(uint8_t, uint8_t, int32_t) { return CRefString(); }

bool CLanguageModule::IsEnglish() const { return false; }

bool CLanguageModule::HasFeature(const CWordHandle&, uint8_t, uint8_t) { return false; }

bool CLanguageModule::GeneratesSurfaceForms() const { return false; }

bool CLanguageModule::RecogniseWord(CLangString& word, CWordHandle& readings) {
  CInflector* inflector = inflector_.Get();
  return inflector != nullptr && inflector->RecogniseWord(word, readings);
}

// --- Makers ------------------------------------------------------------------------------

CLanguageModule* MakeBaseLanguageModule(CDictionaryTable* host, CLanguageTableProvider* provider,
                                        int32_t language) {
  // The maker can be called without a holder, so it tests the code itself.
  if (!IsModuleLanguage(language)) return nullptr;
  return new (std::nothrow) CLanguageModule(host, provider, language);
}

// --- CLanguageModuleRef ----------------------------------------------------------------

CLanguageModuleRef::CLanguageModuleRef(CDictionaryTable* host, CLanguageTableProvider* provider,
                                       int32_t language, LanguageModuleMaker maker) {
  if (IsModuleLanguage(language) && !ShouldFailAllocation(kLanguageModuleAllocations)) {
    if (maker == nullptr) maker = MakeBaseLanguageModule;
    module_.Reset(maker(host, provider, language));
  }
  // An unsupported language, a forced allocation failure and a maker that returned null all end
  // here under the same status.
  if (module_ == nullptr) {
    status_ = kStatusOutOfMemory;
    return;
  }
  // The module stays held after a failure and then reads status 0, so a caller must ask the
  // holder's status; a non-null Get() does not show that construction went well.
  if (module_->GetStatus() != 0) {
    status_ = module_->GetStatus();
    module_->SetStatus(0);
  }
}

CInflectorRef CLanguageModuleRef::GetInflectorRef() const {
  return module_ != nullptr ? module_->GetInflectorRef() : CInflectorRef();
}

void CLanguageModuleRef::InflectWord(const CObjectRef& node, const CObjectRef& context,
                                     CWordAnalyserRef* analyser,
                                     CWordAnalyserRef* otherAnalyser) const {
  if (module_ != nullptr) module_->InflectWord(node, context, analyser, otherAnalyser);
}

void CLanguageModuleRef::InflectVerb(const CObjectRef& node, const CObjectRef& context,
                                     CWordAnalyserRef* analyser,
                                     CWordAnalyserRef* otherAnalyser) const {
  if (module_ != nullptr) module_->InflectVerb(node, context, analyser, otherAnalyser);
}

bool CLanguageModuleRef::StripReflexive(CRefString& text) const {
  return module_ != nullptr && module_->StripReflexive(text);
}

bool CLanguageModuleRef::SetFeature(CWordHandle& word, uint8_t partOfSpeech, uint8_t key) const {
  // False can also mean that there is no module to ask.
  return module_ != nullptr && module_->SetFeature(word, partOfSpeech, key);
}
