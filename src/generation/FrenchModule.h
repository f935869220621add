// CFrenchModule: the language module of French (1003). InflectWord puts a
// word node into its agreeing form: ordinal numbers (1er, 1ère, 2e, 21e),
// the head words of a translation cut at blanks or hyphens (narrowed by the
// source reading's "SelectPofs" list), and the backquote that marks a word
// beginning with a mute h. InflectVerb builds the verb group: the true
// passive with "être", modal verbs, the compound tenses with "être" or
// "avoir" and an agreeing participle, the finite verb, the clitics in
// French order (hyphenated after an affirmative imperative), "ne" with the
// negation text, and the elision of the clitics ("l'aime", "n'en").
//
// A group holds at most eight words; a step that would need a ninth is
// left out. Both operations write node attributes only.
#pragma once

#include <cstdint>
#include <string>

#include "generation/RomanceModule.h"

class CFrenchModule final : public CRomanceModule {
 public:
  CFrenchModule(CDictionaryTable* host, CLanguageTableProvider* provider, int32_t language);

  void InflectWord(const CObjectRef& node, const CObjectRef& context, CWordAnalyserRef* analyser,
                   CWordAnalyserRef* otherAnalyser) override;
  void InflectVerb(const CObjectRef& node, const CObjectRef& context, CWordAnalyserRef* analyser,
                   CWordAnalyserRef* otherAnalyser) override;
  // Drops a leading "se ".
  bool StripReflexive(CRefString& text) override;

  static CRefString GetModalLemma(int32_t code);
  static uint8_t GetModalClass(int32_t code);

  // A pronoun node's clitic; a '/' in its `TargetWord` makes that text the
  // form.
  CRefString GetFrenchPronounForm(const CObjectRef& node) const;

 protected:
  bool HasAdjFromPresPart() const override { return true; }

 private:
  void InflectOrdinal(const CObjectRef& node, const CObjectRef& context);
};

// The ordinal suffix of a number text: "er" ("ère" feminine) for 1 alone,
// "e" for every other number (21e, 101e).
std::string FrenchOrdinal(const std::string& number, bool feminine);

// Elides the clitics of a verb group in place: "le aime" becomes "l'aime",
// "ne en" "n'en", "le Aime" becomes "l'Aime". Each pattern
// elides at most once, at its first occurrence that begins a word.
void ElideFrenchClitics(std::string& text);

// The French module of a table provider, for the module maker.
CLanguageModule* MakeFrenchModule(CDictionaryTable* host, CLanguageTableProvider* provider,
                                  int32_t language);
