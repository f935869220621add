// CLanguageModule: the per-language object a word analyser owns. It holds
// the language's inflector (made by MakeInflector) and its morphology rule
// table, and it is the base of the language modules of target generation,
// which put the words of a translated tree into their surface form. The
// base answers every operation with "nothing to do": it inflects nothing,
// strips nothing, and answers false and empty texts. Whether a module puts
// words into surface form at all is GeneratesSurfaceForms: the word
// analyser asks it before it lends a node to the module, and reports a
// module that cannot (kStatusCannotInflect) instead of leaving the node's
// dictionary texts to pass for inflected forms.
//
// CLanguageModuleRef is the counted holder through which every caller
// reaches a module: the analyser owns one and lends it out. Making a
// holder makes the module of its language through the maker it is given
// (LanguageModuleMaker.h), so the modules of target generation can be made
// without this layer knowing them; a non-zero status of the module moves
// into the holder.
// Status 3000 and no module for a language other than 1000 to 1005 or
// when memory runs out; every forwarding call of such a holder does
// nothing and answers false or empty.
//
// Statuses: the module's is the first failure of its construction (the
// inflector reference's, else the rule table reference's); a holder takes
// it over and clears the module's. Modules are shared, never copied; one
// thread.
#pragma once

#include <cstdint>

#include "analysis/module/LanguageModuleMaker.h"
#include "base/core/AllocationFailure.h"
#include "base/containers/CountedHandle.h"
#include "base/strings/LangString.h"
#include "base/strings/RefString.h"
#include "model/elements/WordAnalyserRef.h"
#include "model/tree/ObjectRef.h"
#include "model/words/WordHandle.h"
#include "morphology/Inflector.h"
#include "morphology/MorphologyRuleTable.h"

class CDictionaryTable;
class CLanguageTableProvider;

// The status the word analyser takes when it is asked to inflect a node
// and its module generates no surface forms.
inline constexpr int32_t kStatusCannotInflect = 3100;

class CLanguageModule : public CCountedBody {
 public:
  // Makes the inflector of the language for (provider, host) and, when that
  // went well, the rule table; the first non-zero status of the two becomes
  // the module's.
  CLanguageModule(CDictionaryTable* host, CLanguageTableProvider* provider, int32_t language);
  CLanguageModule(const CLanguageModule&) = delete;
  CLanguageModule& operator=(const CLanguageModule&) = delete;

  // The ten virtual operations, in their order.
  // Releases the rule table, then the inflector.
  virtual ~CLanguageModule();
  // Put one word node (InflectWord) or a verb node's whole verb group
  // (InflectVerb) into their surface form, writing node attributes only.
  // The context reaches the sentence's nodes by number (empty from the
  // engine's entry inflection); the analysers are those of the module's
  // language and of the pair's other language (either may be null).
  virtual void InflectWord(const CObjectRef& node, const CObjectRef& context,
                           CWordAnalyserRef* analyser, CWordAnalyserRef* otherAnalyser);
  virtual void InflectVerb(const CObjectRef& node, const CObjectRef& context,
                           CWordAnalyserRef* analyser, CWordAnalyserRef* otherAnalyser);
  // Removes the language's reflexive marker from a headword in place;
  // true when one was removed.
  virtual bool StripReflexive(CRefString& text);
  // Whether the word carries one of the module's marked verb features.
  virtual bool HasMarkedFeature(const CWordHandle& word);
  // Narrows the word's readings of the part of speech to the feature;
  // what the answer means is the module's (the caller must look at it).
  [[nodiscard]] virtual bool SetFeature(CWordHandle& word, uint8_t partOfSpeech, uint8_t key);
  // Labels of a table of a word's forms: of inflection class
  // `inflectionClass`, and of one column.
  virtual CRefString GetFormLabel(uint8_t partOfSpeech, uint8_t inflectionClass);
  virtual CRefString GetFormColumnLabel(uint8_t partOfSpeech, uint8_t flag, int32_t column);
  // Only the English module answers true.
  virtual bool IsEnglish() const;
  // Whether the word's reading of the part of speech carries the
  // feature `key` of the module's feature table.
  virtual bool HasFeature(const CWordHandle& word, uint8_t partOfSpeech, uint8_t key);

  // Whether InflectWord and InflectVerb put words into their surface form;
  // the base inflects nothing and answers false. Not one of the ten
  // operations above: a module of target generation overrides it with
  // them.
  virtual bool GeneratesSurfaceForms() const;

  // Recognises the word through the inflector (CInflector::RecogniseWord);
  // false without an inflector.
  [[nodiscard]] bool RecogniseWord(CLangString& word, CWordHandle& readings);

  int32_t GetStatus() const { return status_; }
  void SetStatus(int32_t status) { status_ = status; }
  int32_t GetLanguage() const { return language_; }
  CLanguageTableProvider* GetProvider() const { return provider_; }
  const CInflectorRef& GetInflectorRef() const { return inflector_; }
  CInflector* GetInflector() const { return inflector_.Get(); }
  const CMorphologyRuleTableRef& GetRuleTableRef() const { return ruleTable_; }
  CMorphologyRuleTable* GetRuleTable() const { return ruleTable_.Get(); }

 private:
  int32_t status_ = 0;
  CInflectorRef inflector_;
  CLanguageTableProvider* provider_;
  int32_t language_;
  CMorphologyRuleTableRef ruleTable_;
};

// The base module of one of the six languages; null for any other code or
// when memory runs out.
CLanguageModule* MakeBaseLanguageModule(CDictionaryTable* host, CLanguageTableProvider* provider,
                                        int32_t language);

// Where the holders have their modules made, for the allocation seam.
inline constexpr CAllocationSite kLanguageModuleAllocations{"language modules"};

class CLanguageModuleRef {
 public:
  CLanguageModuleRef() = default;
  // Makes the module of the language with the maker (null: the base
  // module), count 1; 3000 and no module for a code other than 1000 to
  // 1005 or when it cannot be made.
  CLanguageModuleRef(CDictionaryTable* host, CLanguageTableProvider* provider, int32_t language,
                     LanguageModuleMaker maker);
  // Copies share the module and its status.
  CLanguageModuleRef(const CLanguageModuleRef& other) = default;
  CLanguageModuleRef& operator=(const CLanguageModuleRef& other) = default;

  // Lowers the module's count (deleting it at 0) and clears the pointer;
  // a second release does nothing.
  void Release() { module_.Release(); }

  CLanguageModule* Get() const { return module_.Get(); }
  int32_t GetStatus() const { return status_; }
  // The module's inflector reference; an empty one without a module.
  CInflectorRef GetInflectorRef() const;

  // Forwarding; nothing happens (false, empty) without a module.
  void InflectWord(const CObjectRef& node, const CObjectRef& context, CWordAnalyserRef* analyser,
                   CWordAnalyserRef* otherAnalyser) const;
  void InflectVerb(const CObjectRef& node, const CObjectRef& context, CWordAnalyserRef* analyser,
                   CWordAnalyserRef* otherAnalyser) const;
  bool StripReflexive(CRefString& text) const;
  [[nodiscard]] bool SetFeature(CWordHandle& word, uint8_t partOfSpeech, uint8_t key) const;

 private:
  int32_t status_ = 0;
  TCountedHandle<CLanguageModule> module_;
};
