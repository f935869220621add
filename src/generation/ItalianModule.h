// CItalianModule: the language module of Italian (1004). InflectWord puts a
// word node into its agreeing form (the head words of a multi-word
// translation cut at blanks, or the single word; no ordinals, number nodes
// left to the rules). InflectVerb builds the verb group: "stare" with the
// gerund, the "essere" passive, the modal verbs, "avere" or "essere" with a
// participle that agrees with the subject or a direct-object pronoun, the
// finite verb, the clitics ("glielo", "me lo", "loro" after the group, or
// attached to an imperative, infinitive or gerund: "dammi", "vederlo"),
// the passive "si", "non" and the negation word after the finite verb.
// The group's first word goes to `Aux`, the rest to `TargetWord`.
//
// A group holds at most CVerbGroup::kCapacity words; a step that would need
// one more is left out rather than written past the list. Both operations
// write node attributes only; a node number that names no node reads as an
// empty node, which is never written.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "generation/RomanceModule.h"

class CItalianModule final : public CRomanceModule {
 public:
  CItalianModule(CDictionaryTable* host, CLanguageTableProvider* provider, int32_t language);

  void InflectWord(const CObjectRef& node, const CObjectRef& context, CWordAnalyserRef* analyser,
                   CWordAnalyserRef* otherAnalyser) override;
  void InflectVerb(const CObjectRef& node, const CObjectRef& context, CWordAnalyserRef* analyser,
                   CWordAnalyserRef* otherAnalyser) override;
  // A headword of four or more characters ending in -rsi becomes its
  // infinitive: -arsi, -ersi, -irsi end in -re ("lavarsi", "lavare"), the
  // contracted -orsi and -ursi in -rre ("porsi", "porre"; "tradursi",
  // "tradurre"). Other texts are left and the answer is false.
  bool StripReflexive(CRefString& text) override;

  // The modal or auxiliary verb a `Modal` value stands for, and its class
  // (255: none).
  static CRefString GetModalLemma(int32_t code);
  static uint8_t GetModalClass(int32_t code);

  // The clitic of a pronoun node by its person, number, gender, form of
  // address (`AddressFamiliar`) and case; a case without a column of its
  // own gives the subject form. Empty for an empty node or no row.
  CRefString GetItalianPronounForm(const CObjectRef& node) const;

  // The form of a single word that agrees with the agreement node. A noun
  // whose agreement node has no gender takes the feminine form only when
  // its reading names the feature "Feminine" and not "Masculine" (the
  // presence of the name decides, values or none).
  CRefString SelectSingleWordForm(const CRefString& text, const CWordInfoHandle& reading,
                                  const module_nodes::CNodeAttributes& agreement) override;
  // A masculine noun in -o whose plural ends in -a (uovo, uova; braccio,
  // braccia; paio, paia) is feminine in the plural: le uova, rotte.
  bool HasFemininePlural(const CWordInfoHandle& noun) override;
};

// The verb text with its clitic cluster joined to the end: "mi" + "lo"
// make "melo" (ti, ci, vi and si alike), "gli"/"le" + "lo" "glielo", "Le"
// + "lo" "Glielo". When there
// is a cluster, `dropLast` (an infinitive) takes the verb's final vowel
// (the "re" of a contracted infinitive: "tradurlo"), a final apostrophe
// ("da'") goes, and after "da", "va", "di", "sta", "fa"
// (or the accented "dà") the cluster's first consonant doubles unless it
// begins with "gl" ("dammi", "dagli"). An empty verb text gets the cluster
// alone: nothing before its first character is read or removed.
CRefString AttachItalianClitics(const CRefString& verb, const CRefString& indirect,
                                const CRefString& direct, bool dropLast);

// The Italian module of a table provider, for the module maker.
CLanguageModule* MakeItalianModule(CDictionaryTable* host, CLanguageTableProvider* provider,
                                   int32_t language);
