#include "analysis/sentence/NeighbourReadings.h"

#include <vector>

#include "base/core/NeverDestroyed.h"
#include "model/grammar/LanguageGrammar.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/grammar/TaggedValue.h"
#include "model/reading/ReadingOp.h"
#include "model/rules/ObjectPath.h"

namespace {

// The source category of alternative `index`, live or excluded.
uint8_t SourceCategory(const CTransWord& word, uint32_t index) {
  CObjectPath path;
  path.side = kPathSideSource;
  return word.GetAlternative(index).GetCategory(path);
}


// The category of the word's first live alternative (unknown without one).
uint8_t FirstLiveCategory(const CTransWord& word) {
  for (uint32_t i = 0; i < word.GetCount(); ++i) {
    if (!word.IsExcluded(i)) return SourceCategory(word, i);
  }
  return kPosUnknown;
}

bool IsPersonalPronoun(uint8_t category) {
  return category == kPosPersonalPronoun || category == kPosPronoun;
}

// The parts of speech of a word that says how or where, never what is
// done: a word read live only as these is no verb of its own.
bool SaysHowOrWhere(uint8_t category) {
  return category == kPosPreposition || category == kPosConjunction || category == kPosAdverb;
}

// Parts of speech that never follow an article: a word read only as such
// is no word the article could introduce.
bool NeverAfterArticle(uint8_t category) {
  return category == kPosVerb || category == kPosPreposition || category == kPosConjunction ||
         category == kPosArticle || IsPersonalPronoun(category);
}

// Whether some live (or, with `live` false, some excluded) alternative of
// the word passes the test of its index.
template <typename Test>
bool AnyAlternative(const CTransWord& word, bool live, Test test) {
  for (uint32_t i = 0; i < word.GetCount(); ++i) {
    if (word.IsExcluded(i) != live && test(i)) return true;
  }
  return false;
}

bool HasExcludedNoun(const CTransWord& word) {
  return AnyAlternative(word, false, [&](uint32_t i) { return SourceCategory(word, i) == kPosNoun; });
}

CObjectPath SourcePath() {
  CObjectPath path;
  path.side = kPathSideSource;
  return path;
}

// An adjective the analysis made from a verb's participle (French "été"
// of "être") is that verb's form read as an adjective: beside a noun of
// the same spelling it is no word an article introduces either.
bool IsParticipleAdjective(const CTransWord& word, uint32_t index) {
  static const CNeverDestroyed<CRefString> kFromParticiple("FrenAdjFromPastPart");
  const CTransInfoHandle source = word.GetAlternative(index).GetSideHandle(SourcePath());
  return source.GetCategory() == kPosAdjective &&
         source.PeekFeatureSpecs().Contains(kFromParticiple.Get());
}

bool OnlyLiveNeverAfterArticle(const CTransWord& word) {
  for (uint32_t i = 0; i < word.GetCount(); ++i) {
    if (word.IsExcluded(i) || NeverAfterArticle(SourceCategory(word, i))) continue;
    if (!IsParticipleAdjective(word, i)) return false;
  }
  return true;
}

bool IsAuxiliary(const CTransWord& word, uint32_t index) {
  static const CNeverDestroyed<CRefString> kAuxiliary("Auxiliary");
  const CTransInfoHandle source = word.GetAlternative(index).GetSideHandle(SourcePath());
  return source.GetCategory() == kPosVerb && source.PeekFeatureSpecs().Contains(kAuxiliary.Get());
}

// Whether the word's first live alternative is a form of an auxiliary.
bool ReadsFirstAsAuxiliary(const CTransWord& word) {
  for (uint32_t i = 0; i < word.GetCount(); ++i) {
    if (!word.IsExcluded(i)) return IsAuxiliary(word, i);
  }
  return false;
}

bool HasVerbForm(const CTransWord& word, uint32_t index, int32_t form) {
  return word.GetAlternative(index).TestOp(SourcePath(),
                                           CReadingOp(ReadingOpForm, kPosVerb, CTaggedValue(form)));
}

bool IsPastParticiple(const CTransWord& word, uint32_t index) {
  return HasVerbForm(word, index, kFormPastPart);
}

// Whether a pronoun alternative is a subject's form: "yo", not "moi".
bool IsSubjectForm(const CTransWord& word, uint32_t index) {
  const CObjectPath path = SourcePath();
  const uint8_t category = SourceCategory(word, index);
  for (const int32_t form : {kFormSubjectPro, kFormNominative}) {
    if (word.GetAlternative(index).TestOp(path, CReadingOp(ReadingOpForm, category,
                                                           CTaggedValue(form)))) {
      return true;
    }
  }
  return false;
}

// A finite form of a verb: none of its infinitive, gerund and participles.
bool IsFiniteVerb(const CTransWord& word, uint32_t index) {
  if (SourceCategory(word, index) != kPosVerb) return false;
  for (const int32_t form : {kFormPastPart, kFormInfinitive, kFormGerund, kFormPresentPart}) {
    if (HasVerbForm(word, index, form)) return false;
  }
  return true;
}

// A form of an auxiliary that is none of its infinitive, gerund and
// participles: a verb with a person of its own.
bool IsFiniteAuxiliary(const CTransWord& word, uint32_t index) {
  return IsAuxiliary(word, index) && IsFiniteVerb(word, index);
}

// A past participle that agrees in gender or number: no masculine
// singular, the form an auxiliary takes when nothing is agreed with. The
// languages whose participles do not agree mark none of these forms.
bool IsAgreedParticiple(const CTransWord& word, uint32_t index) {
  if (!IsPastParticiple(word, index)) return false;
  const bool agreed = HasVerbForm(word, index, kFormFeminineParticiple) ||
                      HasVerbForm(word, index, kFormPluralParticiple);
  const bool plain = HasVerbForm(word, index, kFormMasculineParticiple) &&
                     HasVerbForm(word, index, kFormSingularParticiple);
  return agreed && !plain;
}

// Whether the word's first live alternative is an auxiliary that takes a
// direct object ("avere", not "essere").
bool ReadsFirstAsObjectAuxiliary(const CTransWord& word) {
  static const CNeverDestroyed<CRefString> kTakesObject("TakesDO");
  for (uint32_t i = 0; i < word.GetCount(); ++i) {
    if (word.IsExcluded(i)) continue;
    return IsAuxiliary(word, i) && word.GetAlternative(i)
                                       .GetSideHandle(SourcePath())
                                       .PeekFeatureSpecs()
                                       .Contains(kTakesObject.Get());
  }
  return false;
}

// An indefinite article is also the pronoun or numeral "one", which a
// preposition follows ("uno dei", "um dos"); a definite one is not.
bool ReadsFirstAsDefiniteArticle(const CTransWord& word) {
  static const CNeverDestroyed<CRefString> kDefinite("Definite");
  for (uint32_t i = 0; i < word.GetCount(); ++i) {
    if (word.IsExcluded(i)) continue;
    const CTransInfoHandle source = word.GetAlternative(i).GetSideHandle(SourcePath());
    return source.GetCategory() == kPosArticle &&
           source.PeekFeatureSpecs().Contains(kDefinite.Get());
  }
  return false;
}

bool HasLive(const CTransWord& word, uint8_t category) {
  return AnyAlternative(word, true, [&](uint32_t i) { return SourceCategory(word, i) == category; });
}

bool HasLivePersonalPronoun(const CTransWord& word) {
  return AnyAlternative(word, true,
                        [&](uint32_t i) { return IsPersonalPronoun(SourceCategory(word, i)); });
}

// The first live alternative of the word when it is a personal pronoun in
// its subject's form with a person, and that person; the word's count
// otherwise.
uint32_t FindSubject(const CTransWord& word, CFeatureVector& person) {
  uint32_t subject = word.GetCount();
  for (uint32_t i = 0; i < word.GetCount() && subject == word.GetCount(); ++i) {
    if (!word.IsExcluded(i)) subject = i;
  }
  if (subject == word.GetCount() || !IsPersonalPronoun(SourceCategory(word, subject)) ||
      !IsSubjectForm(word, subject)) {
    return word.GetCount();
  }
  person = word.GetAlternative(subject).GetPersonFeatures(SourcePath());
  return person.IsEmpty() ? word.GetCount() : subject;
}

// Whether alternative `index`, a verb, agrees in person with `person`.
bool AgreesInPerson(const CTransWord& word, uint32_t index, const CFeatureVector& person) {
  CFeatureVector shared = word.GetAlternative(index).GetPersonFeatures(SourcePath());
  shared.IntersectWith(person);
  return !shared.IsEmpty();
}

// Leaves alive exactly the alternatives `keep` marks; false when none is
// marked or the word could not be changed.
bool KeepOnly(CTransWord& word, const std::vector<bool>& keep) {
  const uint32_t count = word.GetCount();
  bool any = false;
  for (uint32_t i = 0; i < count; ++i) any = any || keep[i];
  if (!any) return false;
  CTransWordBody* const body = word.MakeUnique();
  if (body == nullptr || body->ExcludedRef().GetCount() != count) return false;
  for (uint32_t i = 0; i < count; ++i) body->ExcludedRef().ItemAt(i) = keep[i] ? 0 : 1;
  return true;
}

// KeepOnly the alternatives i for which keeps(i) holds.
template <typename Keeps>
bool KeepWhere(CTransWord& word, const Keeps& keeps) {
  std::vector<bool> keep(word.GetCount(), false);
  for (uint32_t i = 0; i < word.GetCount(); ++i) keep[i] = keeps(i);
  return KeepOnly(word, keep);
}

// Whether the first live alternative is a finite form of an auxiliary.
bool ReadsFirstAsFiniteAuxiliary(const CTransWord& word) {
  for (uint32_t i = 0; i < word.GetCount(); ++i) {
    if (!word.IsExcluded(i)) return IsFiniteAuxiliary(word, i);
  }
  return false;
}

// Whether a neighbour ruled out the word's reading as a past participle.
bool HasExcludedPastParticiple(const CTransWord& word) {
  return AnyAlternative(word, false, [&](uint32_t i) { return IsPastParticiple(word, i); });
}

// Whether the word leaves no place for a noun after it, only for an
// adjective: an adverb, the copula's kind of verb, or in a Romance
// language a noun, which its adjective follows. After the auxiliary that
// takes an object, a word whose participle its neighbours ruled out is
// that object ("aveva scelta"); any other is read as the participle or
// its adjective ("a invité"). A noun that may be a verb
// form first ("casas") is left to the rules, which link an adjective to a
// word read first as a noun only.
bool ModifiesNextAsAdjective(int32_t language, const CTransWord& previous, const CTransWord& word) {
  const uint8_t first = FirstLiveCategory(previous);
  if (first == kPosAdverb) return true;
  if (ReadsFirstAsFiniteAuxiliary(previous)) {
    return !ReadsFirstAsObjectAuxiliary(previous) || !HasExcludedPastParticiple(word);
  }
  return IsRomanceLanguage(language) && first == kPosNoun && !HasLive(previous, kPosAdjective);
}

// The words that open a noun phrase and say which of its things are
// meant: what follows them is the phrase's noun, or an adjective before it.
bool IsDeterminer(uint8_t category) {
  return category == kPosArticle || category == kPosDemonstrative ||
         category == kPosPossessiveAdjective;
}

// A determiner that cannot be an object pronoun ("la" may be "her").
bool ReadsFirstAsDeterminerOnly(const CTransWord& word) {
  return IsDeterminer(FirstLiveCategory(word)) && !HasLivePersonalPronoun(word);
}

// Whether every live alternative of the word is an adjective.
bool OnlyLiveAdjectives(const CTransWord& word) {
  return HasLive(word, kPosAdjective) &&
         !AnyAlternative(word, true,
                         [&](uint32_t i) { return SourceCategory(word, i) != kPosAdjective; });
}

// Whether the first live alternative is a finite verb.
bool ReadsFirstAsFiniteVerb(const CTransWord& word) {
  for (uint32_t i = 0; i < word.GetCount(); ++i) {
    if (!word.IsExcluded(i)) return IsFiniteVerb(word, i);
  }
  return false;
}

}  // namespace

bool ChooseAdjectiveAfterModified(int32_t language, const CTransWord& previous,
                                  CTransWord& word) {
  if (word.GetSelected() != kTransWordNoSelection || !HasLive(word, kPosNoun) ||
      !HasLive(word, kPosAdjective) || !ModifiesNextAsAdjective(language, previous, word)) {
    return false;
  }
  const uint32_t count = word.GetCount();
  CTransWordBody* const body = word.MakeUnique();
  if (body == nullptr || body->ExcludedRef().GetCount() != count) return false;
  for (uint32_t i = 0; i < count; ++i) {
    if (SourceCategory(word, i) == kPosNoun) body->ExcludedRef().ItemAt(i) = 1;
  }
  return true;
}

bool ChooseParticipleAfterAuxiliary(const CTransWord& before, const CTransWord& previous,
                                    CTransWord& word) {
  if (word.GetSelected() != kTransWordNoSelection) return false;
  const uint32_t count = word.GetCount();
  bool participle = false;
  bool agreedOnly = true;
  bool noun = false;
  for (uint32_t i = 0; i < count; ++i) {
    if (word.IsExcluded(i)) continue;
    if (IsPastParticiple(word, i)) {
      participle = true;
      agreedOnly = agreedOnly && IsAgreedParticiple(word, i);
    }
    noun = noun || SourceCategory(word, i) == kPosNoun;
  }
  if (!participle || !noun || !ReadsFirstAsAuxiliary(previous)) return false;
  // An article right in front of the auxiliary is its object pronoun
  // ("l'aveva scelta"): no article comes before a verb.
  const bool objectPronoun =
      HasLivePersonalPronoun(before) || FirstLiveCategory(before) == kPosArticle;
  const bool nounWins = agreedOnly && ReadsFirstAsObjectAuxiliary(previous) && !objectPronoun;
  CTransWordBody* const body = word.MakeUnique();
  if (body == nullptr || body->ExcludedRef().GetCount() != count) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t category = SourceCategory(word, i);
    const bool goes = nounWins ? category == kPosVerb
                               : category == kPosNoun ||
                                     (category == kPosVerb && !IsPastParticiple(word, i));
    if (goes) body->ExcludedRef().ItemAt(i) = 1;
  }
  return true;
}

bool ChooseVerbAfterSubject(const CTransWord& previous, CTransWord& word) {
  if (word.GetSelected() != kTransWordNoSelection) return false;
  CFeatureVector person;
  if (FindSubject(previous, person) == previous.GetCount()) return false;
  const uint32_t count = word.GetCount();
  std::vector<bool> agrees(count, false);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t category = SourceCategory(word, i);
    if (!word.IsExcluded(i)) {
      if (!SaysHowOrWhere(category)) return false;
      continue;
    }
    agrees[i] = category == kPosVerb && AgreesInPerson(word, i, person);
  }
  return KeepOnly(word, agrees);
}

bool ChooseAdjectiveAfterVerb(const CTransWord& previous, CTransWord& word) {
  if (word.GetSelected() != kTransWordNoSelection || FirstLiveCategory(previous) != kPosVerb) {
    return false;
  }
  const uint32_t count = word.GetCount();
  bool adjective = false;
  bool live = false;
  for (uint32_t i = 0; i < count; ++i) {
    if (word.IsExcluded(i)) {
      adjective = adjective || SourceCategory(word, i) == kPosAdjective;
    } else if (!IsFiniteAuxiliary(word, i)) {
      return false;
    } else {
      live = true;
    }
  }
  if (!adjective || !live) return false;
  CTransWordBody* const body = word.MakeUnique();
  if (body == nullptr || body->ExcludedRef().GetCount() != count) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const bool keeps = body->ExcludedRef().GetAt(i) != 0 && SourceCategory(word, i) == kPosAdjective;
    body->ExcludedRef().ItemAt(i) = keeps ? 0 : 1;
  }
  return true;
}

bool ChooseFirstSingularBeforeParticiple(const CTransWord& previous,
                                         const CObjectRef& previousNode, const CTransWord& word) {
  if (previousNode.IsEmpty() || !ReadsFirstAsAuxiliary(previous)) return false;
  uint32_t first = word.GetCount();
  for (uint32_t i = 0; i < word.GetCount() && first == word.GetCount(); ++i) {
    if (!word.IsExcluded(i)) first = i;
  }
  if (first == word.GetCount() || !IsPastParticiple(word, first) ||
      !HasVerbForm(word, first, kFormSingular) || HasVerbForm(word, first, kFormPlural)) {
    return false;
  }
  const CObjectPath path;
  const auto passes = [&](int32_t form) {
    return previousNode.TestOpExAt(path, CReadingOp(ReadingOpForm, kPosVerb, CTaggedValue(form)));
  };
  if (!passes(kFormFirstSingular) || !passes(kFormThirdPlural)) return false;
  previousNode.ApplyOpAt(path, CReadingOp(ReadingOpForm, kPosVerb, CTaggedValue(kFormThirdPlural)));
  return true;
}

bool MayChooseNounAfterArticle(const CTransWord& before, const CTransWord& previous,
                               const CTransWord& word) {
  return word.GetSelected() == kTransWordNoSelection && HasExcludedNoun(word) &&
         OnlyLiveNeverAfterArticle(word) && FirstLiveCategory(previous) == kPosArticle &&
         !IsPersonalPronoun(FirstLiveCategory(before));
}

bool ArticleMayBePronoun(const CTransWord& previous) { return HasLivePersonalPronoun(previous); }

bool MayBeFiniteVerb(const CTransWord& word) {
  return AnyAlternative(word, true, [&](uint32_t i) { return IsFiniteVerb(word, i); });
}

bool ChooseNounAfterArticle(CTransWord& word) {
  const uint32_t count = word.GetCount();
  CTransWordBody* const body = word.MakeUnique();
  if (body == nullptr || body->ExcludedRef().GetCount() != count) return false;
  bool revived = false;
  for (uint32_t i = 0; i < count; ++i) {
    const bool keeps = body->ExcludedRef().GetAt(i) != 0 && SourceCategory(word, i) == kPosNoun;
    body->ExcludedRef().ItemAt(i) = keeps ? 0 : 1;
    revived = revived || keeps;
  }
  return revived;
}

bool ChooseUnsplitReading(const CTransWord& before, const CTransWord& previous,
                          const CTransWord& first, CTransWord& whole) {
  if (whole.GetSelected() != kTransWordNoSelection) return false;
  if (ReadsFirstAsDefiniteArticle(previous) && OnlyLiveNeverAfterArticle(first) &&
      KeepWhere(whole, [&](uint32_t i) { return SourceCategory(whole, i) == kPosNoun; })) {
    return true;
  }
  if (!HasLivePersonalPronoun(previous) || FirstLiveCategory(before) == kPosVerb ||
      HasLive(first, kPosVerb)) {
    return false;
  }
  CFeatureVector person;
  const bool subject = FindSubject(previous, person) != previous.GetCount();
  return KeepWhere(whole, [&](uint32_t i) {
    return IsFiniteVerb(whole, i) && (!subject || AgreesInPerson(whole, i, person));
  });
}

bool MayChooseUnsplitReading(const CTransWord& previous) {
  return ReadsFirstAsDefiniteArticle(previous) || HasLivePersonalPronoun(previous);
}

bool EndsInArticle(const CTransWord& last) {
  const auto other = [&](uint32_t i) { return SourceCategory(last, i) != kPosArticle; };
  return HasLive(last, kPosArticle) && !AnyAlternative(last, true, other);
}

bool ChooseUnsplitBeforeArticle(CTransWord& whole) {
  if (whole.GetSelected() != kTransWordNoSelection) return false;
  if (KeepWhere(whole, [&](uint32_t i) { return IsFiniteVerb(whole, i); })) return true;
  return KeepWhere(whole, [&](uint32_t i) {
    const uint8_t category = SourceCategory(whole, i);
    return category != kPosArticle && category != kPosPreposition;
  });
}

bool MayBeHeldBackVerb(const CTransWord& word) {
  if (word.GetSelected() != kTransWordNoSelection) return false;
  bool verb = false;
  for (uint32_t i = 0; i < word.GetCount(); ++i) {
    if (!word.IsExcluded(i)) {
      if (!SaysHowOrWhere(SourceCategory(word, i))) return false;
    } else {
      verb = verb || IsFiniteVerb(word, i);
    }
  }
  return verb;
}

bool ChooseHeldBackVerb(CTransWord& word) {
  return KeepWhere(word, [&](uint32_t i) { return word.IsExcluded(i) && IsFiniteVerb(word, i); });
}

bool MayChooseAdjectiveBeforeNoun(int32_t language, const CTransWord& previous,
                                  const CTransWord& word) {
  return IsRomanceLanguage(language) && word.GetSelected() == kTransWordNoSelection &&
         HasLive(word, kPosNoun) && HasLive(word, kPosAdjective) &&
         ReadsFirstAsDeterminerOnly(previous);
}

bool ChooseAdjectiveBeforeNoun(CTransWord& word) {
  return KeepWhere(word, [&](uint32_t i) {
    return !word.IsExcluded(i) && SourceCategory(word, i) != kPosNoun;
  });
}

bool ChooseNounAfterDeterminer(int32_t language, const CTransWord& before,
                               const CTransWord& previous, CTransWord& word) {
  if (!IsRomanceLanguage(language) || word.GetSelected() != kTransWordNoSelection ||
      !HasLive(word, kPosNoun)) {
    return false;
  }
  const bool afterAdjective = OnlyLiveAdjectives(previous) && ReadsFirstAsDeterminerOnly(before);
  if (!afterAdjective && !ReadsFirstAsDeterminerOnly(previous) &&
      !ReadsFirstAsFiniteVerb(previous)) {
    return false;
  }
  const uint32_t count = word.GetCount();
  std::vector<bool> keep(count, false);
  bool changed = false;
  for (uint32_t i = 0; i < count; ++i) {
    const bool goes = IsFiniteVerb(word, i) ||
                      (afterAdjective && SourceCategory(word, i) == kPosAdjective);
    keep[i] = !word.IsExcluded(i) && !goes;
    changed = changed || (!word.IsExcluded(i) && goes);
  }
  return changed && KeepOnly(word, keep);
}

bool MayChooseUnsplitNoun(const CTransWord& last, const CTransWord& next, bool nounAfter) {
  return !nounAfter && FirstLiveCategory(last) == kPosArticle && OnlyLiveAdjectives(next);
}

bool MayChooseUnsplitAdverb(const CTransWord& previous, const CTransWord& first, bool elided) {
  const auto other = [&](uint32_t i) { return SourceCategory(first, i) != kPosPreposition; };
  return elided && HasLive(first, kPosPreposition) && !AnyAlternative(first, true, other) &&
         (previous.GetCount() == 0 || ReadsFirstAsFiniteVerb(previous));
}

bool ChooseUnsplitAdverb(CTransWord& whole) {
  if (whole.GetSelected() != kTransWordNoSelection) return false;
  return KeepWhere(whole, [&](uint32_t i) {
    const uint8_t category = SourceCategory(whole, i);
    return category == kPosAdverb || category == kPosNonGrammatical;
  });
}

bool ChooseUnsplitNoun(CTransWord& whole) {
  if (whole.GetSelected() != kTransWordNoSelection) return false;
  return KeepWhere(whole, [&](uint32_t i) { return SourceCategory(whole, i) == kPosNoun; });
}
