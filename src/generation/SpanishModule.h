// CSpanishModule: the language module of Spanish (1001). InflectWord puts a
// word node into its agreeing form (the head words of a multi-word
// translation, or the single word; no ordinals, no hyphen splitting);
// InflectVerb builds the verb group: "estar" with the gerund, the "ser"
// passive, "haber", "ir a", the modal verbs ("deber de" in the perfect),
// the finite verb, the clitic pronouns (before the group, or attached to an
// infinitive, gerund or affirmative imperative with the written accent the
// attachment needs), the impersonal "se" and "no". The group's first word
// goes to `Aux`, the rest to `TargetWord`.
//
// A group holds at most eight words; a step that would need a ninth is
// left out rather than written past the list. Both operations write node
// attributes only.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "generation/RomanceModule.h"

class CSpanishModule final : public CRomanceModule {
 public:
  CSpanishModule(CDictionaryTable* host, CLanguageTableProvider* provider, int32_t language);

  void InflectWord(const CObjectRef& node, const CObjectRef& context, CWordAnalyserRef* analyser,
                   CWordAnalyserRef* otherAnalyser) override;
  void InflectVerb(const CObjectRef& node, const CObjectRef& context, CWordAnalyserRef* analyser,
                   CWordAnalyserRef* otherAnalyser) override;
  // Drops the final "se" of a headword ending in -arse, -erse or -irse.
  bool StripReflexive(CRefString& text) override;

  // The modal verb a `Modal` value stands for, and its class (255: none).
  static CRefString GetModalLemma(int32_t code);
  static uint8_t GetModalClass(int32_t code);
};

// The written accent an affirmative imperative takes when clitics are
// attached to it: the vowel that will carry the stress (the second plain
// vowel from the end; with two clitics and a one-vowel form, its final
// vowel). Nothing is read before the first character of an empty word.
CRefString AccentSpanishImperative(const CRefString& word, bool twoClitics);

// The Spanish module of a table provider, for the module maker.
CLanguageModule* MakeSpanishModule(CDictionaryTable* host, CLanguageTableProvider* provider,
                                   int32_t language);
