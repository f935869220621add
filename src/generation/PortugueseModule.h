// CPortugueseModule: the language module of Portuguese (1005). InflectWord
// writes an ordinal number with its ordinal indicator (Âª or Âº by the
// gender of the word it agrees with) and puts every other word node into
// its agreeing form (the head words of a multi-word translation, or the
// single word). InflectVerb builds the verb group: "estar" with the
// gerund, the "ser" passive (after "estar sendo" when progressive), "ter"
// for the compound tenses ("haver" outside the present when the sentence's
// `AddressType` is formal), "ir a", the modal verbs and "ter que", the
// finite verb (the pluperfect, the future subjunctive and the personal
// infinitive included), the clitic pronouns in front of the group's last
// word (lhe/lhes become "se" before o/a/os/as) or hyphenated behind a
// standalone infinitive or affirmative imperative, the passive "se" and
// "nÃ£o". The group's first word goes to `Aux`, the rest to `TargetWord`.
//
// A group holds at most eight words and the steps place seven at most; an
// insert into a full list is refused rather than written past it. A node
// number that names no node reads as an empty node, which is never
// written. Both operations write node attributes only.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "generation/RomanceModule.h"

class CPortugueseModule final : public CRomanceModule {
 public:
  CPortugueseModule(CDictionaryTable* host, CLanguageTableProvider* provider, int32_t language);

  void InflectWord(const CObjectRef& node, const CObjectRef& context, CWordAnalyserRef* analyser,
                   CWordAnalyserRef* otherAnalyser) override;
  void InflectVerb(const CObjectRef& node, const CObjectRef& context, CWordAnalyserRef* analyser,
                   CWordAnalyserRef* otherAnalyser) override;
  // Drops the final "-se" of a headword ending in -ar-se, -er-se, -ir-se
  // or -or-se; a text of fewer than five characters is left.
  bool StripReflexive(CRefString& text) override;

  // The modal verb a `Modal` value stands for, and its class (255: none).
  static CRefString GetModalLemma(int32_t code);
  static uint8_t GetModalClass(int32_t code);

  // One verb form of the lemma under the reading's class, the pluperfect,
  // the future subjunctive and the personal infinitive (tense codes 10 to
  // 12) included; the lemma for the infinitive, for class 0 and without an
  // inflector.
  CRefString BuildPortugueseVerbForm(const CRefString& text, const CWordInfoHandle& reading,
                                     const SVerbForm& form);

 private:
  void InflectOrdinal(const CObjectRef& node, const CObjectRef& context);
};

// Portuguese tense codes beyond the shared ones.
enum : int32_t {
  kTensePluperfect = 10,
  kTenseFutureSubjunctive = 11,
  kTensePersonalInfinitive = 12,
};

// The tense code of a `Tense` value (TNS_Pluperfect, TNS_FutureSubj and
// TNS_PersInfinitive have their own groups in Portuguese).
int32_t PortugueseTenseCode(int32_t tense);
// The (form group, form number) of a Portuguese verb form.
SFormSlot PortugueseVerbFormSlot(const SVerbForm& form);
// Whether the context is a sentence root whose `AddressType` is one of the
// formal forms of address. An empty context, or any other node, has none
// (the engine's entry inflection passes no sentence).
bool HasFormalAddress(const CObjectRef& context);

// A standalone infinitive or an affirmative imperative with its clitics
// hyphenated behind it: "ajudar-nos", "dê-me"; a direct o, a, os or as right
// behind an ending r, s or z takes an l and the ending goes, an infinitive's
// vowel taking its accent ("denunciá-los", "vê-lo", "parti-lo"). The verb
// stays as it is when both clitics are empty.
CRefString AttachPortugueseEnclitics(const CRefString& verb, const CRefString& indirect,
                                     const CRefString& direct);

// The Portuguese module of a table provider, for the module maker.
CLanguageModule* MakePortugueseModule(CDictionaryTable* host, CLanguageTableProvider* provider,
                                      int32_t language);
