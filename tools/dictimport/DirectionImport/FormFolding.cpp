// The readings of form headwords that their lemmas' readings cover
// ("libros" beside "libro"), dropped before writing.
#include <algorithm>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "DirectionImport.h"
#include "ImportText.h"
#include "base/strings/RefString.h"
#include "model/grammar/AttributeTable.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"

namespace {

// The mask of a readable-source attribute text ("+Third+Plural"); names the
// class does not know add nothing.
uint32_t AttributeMaskOf(const std::string& text, uint8_t partOfSpeech) {
  uint32_t mask = 0;
  size_t start = text.find('+');
  while (start != std::string::npos) {
    const size_t end = text.find('+', start + 1);
    const std::string name =
        text.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    if (!name.empty()) mask |= FindAttributeMask(CRefString(name.c_str()), partOfSpeech);
    start = end;
  }
  return mask;
}

// A proper name, and a noun that is plural as a word, are words of their
// own even where a common noun's paradigm spells them ("Torres", "gafas").
// So, for the import, is every article and pronoun: the cores fix those
// words' readings and features, and the analysis tells their forms.
bool IsWordOfItsOwn(uint8_t partOfSpeech, uint32_t attributes) {
  if (CCoreFeatures::IsClosedClass(partOfSpeech)) return true;
  if (partOfSpeech != kPosNoun) return false;
  static const uint32_t kOwn = FindAttributeMask(CRefString("Proper"), kPosNoun) |
                               FindAttributeMask(CRefString("Plural"), kPosNoun);
  return (attributes & kOwn) != 0;
}

// A common noun the entry notes plural as a word. Some dictionaries note
// every plural they file so ("Gesetze" <pl, n> beside "Gesetz"), the
// plurals of their singulars as well as the words that have no singular
// or a singular of another sense ("Eltern", "Kosten" beside "Kost"); it is
// a word of its own only where its singular says nothing of it.
bool IsNotedPlural(uint8_t partOfSpeech, uint32_t attributes) {
  if (partOfSpeech != kPosNoun) return false;
  static const uint32_t kPlural = FindAttributeMask(CRefString("Plural"), kPosNoun);
  static const uint32_t kProper = FindAttributeMask(CRefString("Proper"), kPosNoun);
  return (attributes & kPlural) != 0 && (attributes & kProper) == 0;
}

// Whether the form is the lemma with letters added after it.
bool AddsAnEnding(const std::string& form, const std::string& lemma) {
  return form.size() > lemma.size() && form.compare(0, lemma.size(), lemma) == 0;
}

}  // namespace

void CDirectionImport::FoldFormHeadwords() {
  if (binding_ == nullptr) return;
  CFormHeadwords forms(binding_->GetInflector().Get(), source_ != kLanguageGerman);
  forms.Reserve(readings_.size() + coreClasses_.size());
  for (const auto& [classKey, core] : coreClasses_) {
    const size_t tab = classKey.find('\t');
    const auto partOfSpeech = static_cast<uint8_t>(classKey[tab + 1]);
    const uint32_t attributes = AttributeMaskOf(core.attributes, partOfSpeech);
    if (IsWordOfItsOwn(partOfSpeech, attributes)) continue;
    forms.AddHeadword(classKey.substr(0, tab), partOfSpeech, core.pattern, attributes);
  }
  std::vector<const std::vector<std::string>*> lemmas(readings_.size(), nullptr);
  std::vector<uint32_t> masks(readings_.size());
  // A Plural note that the reverse dictionary or a third language gives
  // marks the translation there as one plural among others ("legislation"
  // -> "Gesetze" <pl>), not a word plural as a whole: only the direction's
  // own entries say that. The gender guessed for such a plural, or for a
  // word passed through as it stands, makes no word of its own.
  static const uint32_t kPlural = FindAttributeMask(CRefString("Plural"), kPosNoun);
  std::vector<bool> guessedGender(readings_.size(), false);
  for (size_t i = 0; i < readings_.size(); ++i) {
    const SReading& reading = readings_[i];
    masks[i] = AttributeMaskOf(reading.attributes, reading.partOfSpeech);
    const bool borrowedPlural =
        reading.partOfSpeech == kPosNoun && (masks[i] & kPlural) != 0 &&
        (reading.entry == kFillEntry || reading.entry == kPivotEntry ||
         reading.entry == kLongPivotEntry);
    if (borrowedPlural) masks[i] &= ~kPlural;
    guessedGender[i] = (borrowedPlural || reading.entry == kLexiconEntry) &&
                       reading.gender == EGenderSource::kGuessed;
    if (IsNotedPlural(reading.partOfSpeech, masks[i])) {
      forms.AskHeadword(reading.headword, reading.partOfSpeech);
      continue;
    }
    if (IsWordOfItsOwn(reading.partOfSpeech, masks[i])) continue;
    forms.AddHeadword(reading.headword, reading.partOfSpeech, reading.pattern, masks[i]);
  }
  // A headword of a personal pronoun and one word ("du kommst" -> "you
  // come", an entry a dictionary gives for each person of a verb) is a
  // subject and its verb, where the word is a form of a verb and its
  // translation opens with a personal pronoun too: the analysis reads both
  // words, and the verb's rules (its negation, "do") work on the verb;
  // taken as one word, the phrase leaves the verb frozen ("you come not").
  const auto subjectAndVerb = [&](const SReading& reading, std::string* verb) {
    const size_t space = reading.headword.find(' ');
    if (space == std::string::npos || reading.headword.find(' ', space + 1) != std::string::npos) {
      return false;
    }
    const size_t translationSpace = reading.translation.find(' ');
    CCoreFeatures::SClosedWord closed;
    if (translationSpace == std::string::npos ||
        !coreFeatures_.FindClosed(reading.headword.substr(0, space), kPosPersonalPronoun,
                                  closed) ||
        closed.partOfSpeech != kPosPersonalPronoun ||
        !targetCores_.FindClosed(reading.translation.substr(0, translationSpace),
                                 kPosPersonalPronoun, closed) ||
        closed.partOfSpeech != kPosPersonalPronoun) {
      return false;
    }
    *verb = reading.headword.substr(space + 1);
    return true;
  };
  std::vector<bool> subjectPhrase(readings_.size(), false);
  std::string subjectVerb;
  for (size_t i = 0; i < readings_.size(); ++i) {
    if (subjectAndVerb(readings_[i], &subjectVerb)) {
      subjectPhrase[i] = true;
      forms.AskHeadword(subjectVerb, kPosVerb);
    }
  }
  forms.Find();
  // A noun spelled as a verb of the dictionary is the verb made a noun
  // (German "Abbauen" beside "abbauen"), not a case of another noun
  // ("Abbau").
  std::unordered_set<std::string> verbs;
  for (const SReading& reading : readings_) {
    if (reading.partOfSpeech == kPosVerb) verbs.insert(LowerWindows1252(reading.headword));
  }
  for (const auto& [classKey, core] : coreClasses_) {
    const size_t tab = classKey.find('\t');
    if (static_cast<uint8_t>(classKey[tab + 1]) == kPosVerb) {
      verbs.insert(LowerWindows1252(classKey.substr(0, tab)));
    }
  }
  // The genders of the nouns: a noun of another gender than every reading
  // of its lemma is a word of its own ("amie" friend beside "ami", each
  // with its own translations), not a form of it.
  const uint32_t genderMask = GenderAttributeMask();
  std::unordered_map<std::string, uint32_t> nounGenders;
  for (size_t i = 0; i < readings_.size(); ++i) {
    if (readings_[i].partOfSpeech != kPosNoun) continue;
    nounGenders[readings_[i].headword] |= masks[i] & genderMask;
  }
  for (const auto& [classKey, core] : coreClasses_) {
    const size_t tab = classKey.find('\t');
    if (static_cast<uint8_t>(classKey[tab + 1]) != kPosNoun) continue;
    nounGenders[classKey.substr(0, tab)] |= AttributeMaskOf(core.attributes, kPosNoun) & genderMask;
  }
  const auto otherGender = [&](const std::string& lemma, uint32_t gender) {
    const auto found = nounGenders.find(lemma);
    return gender != 0 && found != nounGenders.end() && found->second != 0 &&
           (found->second & gender) == 0;
  };
  // A form of a function word the cores hold (a quantifier, a possessive:
  // "todos" beside "todo", "seus" beside "seu") stays as the dictionary
  // gives it: the analysis would take the core's reading for the lemma,
  // which does not inflect as the form does.
  std::unordered_set<std::string> quantifiers;
  for (const auto& [classKey, core] : coreClasses_) {
    const size_t tab = classKey.find('\t');
    if (static_cast<uint8_t>(classKey[tab + 1]) == kPosQuantifier) {
      quantifiers.insert(LowerWindows1252(classKey.substr(0, tab)));
    }
  }
  // No closed class has verbs: a verb's form is never a function word's,
  // though a core may hold its lemma in a closed class too ("seien" of the
  // verb "sein" beside the possessive "sein").
  const auto ofFunctionWord = [&](const std::vector<std::string>& lemmas, uint8_t partOfSpeech) {
    if (partOfSpeech == kPosVerb) return false;
    return std::any_of(lemmas.begin(), lemmas.end(), [&](const std::string& lemma) {
      return quantifiers.count(LowerWindows1252(lemma)) != 0 || coreFeatures_.HoldsClosed(lemma);
    });
  };
  SLemmaTranslations translations;
  // The noted plurals whose singular's entry names them.
  std::vector<bool> namedPlural(readings_.size(), false);
  for (size_t i = 0; i < readings_.size(); ++i) {
    const SReading& reading = readings_[i];
    const bool notedPlural = IsNotedPlural(reading.partOfSpeech, masks[i]);
    if (!notedPlural && IsWordOfItsOwn(reading.partOfSpeech, masks[i])) continue;
    if (reading.partOfSpeech == kPosNoun && verbs.count(LowerWindows1252(reading.headword)) != 0) {
      continue;
    }
    lemmas[i] = forms.FindLemmas(reading.headword, reading.partOfSpeech);
    if (lemmas[i] == nullptr) continue;
    if (ofFunctionWord(*lemmas[i], reading.partOfSpeech)) {
      lemmas[i] = nullptr;
      continue;
    }
    // A plural has no gender of its own to tell it from its singular by.
    if (notedPlural) {
      namedPlural[i] = NamedByLemma(reading.headword, *lemmas[i]);
    } else if (reading.partOfSpeech == kPosNoun && !guessedGender[i]) {
      // A form that only adds an ending to its lemma (a plural: "cosas" of
      // "cosa") keeps the lemma's gender, whatever a guess from that ending
      // says; one that changes the ending ("gatta" of "gatto") may well be
      // of the gender its ending suggests. German adds endings that make
      // words of another gender ("Lehrerin" of "Lehrer"), so its guesses
      // stand.
      const uint32_t gender = masks[i] & genderMask;
      const bool guessed =
          reading.gender == EGenderSource::kGuessed && source_ != kLanguageGerman;
      if (std::all_of(lemmas[i]->begin(), lemmas[i]->end(), [&](const std::string& lemma) {
            return !(guessed && AddsAnEnding(reading.headword, lemma)) &&
                   otherGender(lemma, gender);
          })) {
        lemmas[i] = nullptr;
        continue;
      }
    }
    for (const std::string& lemma : *lemmas[i]) {
      translations.try_emplace(ClassKey(lemma, reading.partOfSpeech));
    }
  }
  std::vector<std::vector<CFormHeadwords::SClassLemma>> otherLemmas(readings_.size());
  for (size_t i = 0; i < readings_.size(); ++i) {
    otherLemmas[i] = LemmasOfOtherClasses(readings_[i], masks[i], forms);
    for (const CFormHeadwords::SClassLemma& lemma : otherLemmas[i]) {
      translations.try_emplace(ClassKey(lemma.headword, lemma.partOfSpeech));
    }
  }
  // Every reading that was offered names a lemma's translation, the core's
  // and the repeats included.
  std::string lemmaClass;  // reused: most readings offered are of no lemma
  for (const std::string& seen : seen_) {
    const size_t tab = seen.find('\t');
    lemmaClass.assign(seen, 0, tab + 2);
    const auto found = translations.find(lemmaClass);
    if (found != translations.end()) found->second.push_back(seen.substr(tab + 3));
  }
  CTranslationForms targetForms(targetBinding_, target_);
  // A word only passed through as it stands that is a quantifier's form
  // ("todas" of "todo") says nothing: the analysis reads the form as the
  // quantifier's, in its number and gender, and the quantifier has a
  // translation. (The dictionaries' own senses of such forms stay, above.)
  const auto passedQuantifierForm = [&](const SReading& reading) {
    if (reading.entry != kLexiconEntry) return false;
    const std::vector<CFormHeadwords::SClassLemma>* lemmas =
        forms.FindLemmasOfAnyClass(reading.headword);
    const auto isQuantifier = [](const CFormHeadwords::SClassLemma& lemma) {
      return lemma.partOfSpeech == kPosQuantifier;
    };
    return lemmas != nullptr && std::any_of(lemmas->begin(), lemmas->end(), isQuantifier);
  };
  // Each form headword (and class): whether a reading of its own stays.
  std::unordered_map<std::string, bool> ownReadings;
  // Of them, the noted plurals: whether their singular names them.
  std::unordered_map<std::string, bool> plurals;
  // The readings kept close up in place, in their order.
  size_t kept = 0;
  for (size_t i = 0; i < readings_.size(); ++i) {
    SReading& reading = readings_[i];
    const bool otherClass = !otherLemmas[i].empty() &&
                            CoveredByOtherClasses(reading, otherLemmas[i], translations, targetForms);
    const bool subjectWithVerb =
        subjectPhrase[i] && subjectAndVerb(reading, &subjectVerb) &&
        (verbs.count(LowerWindows1252(subjectVerb)) != 0 ||
         forms.FindLemmas(subjectVerb, kPosVerb) != nullptr);
    const bool covered =
        subjectWithVerb || otherClass || namedPlural[i] || passedQuantifierForm(reading) ||
        (lemmas[i] != nullptr && CoveredByLemmas(reading, *lemmas[i], translations, targetForms));
    if (lemmas[i] != nullptr && !otherClass) {
      const std::string key = ClassKey(reading.headword, reading.partOfSpeech);
      ownReadings[key] |= !covered;
      if (IsNotedPlural(reading.partOfSpeech, masks[i])) plurals[key] |= namedPlural[i];
    }
    if (!covered) {
      if (kept != i) readings_[kept] = std::move(reading);
      ++kept;
      continue;
    }
    ++(otherClass ? counts_.otherClassFormReadings : counts_.formReadings);
    if (reading.entry < entrySkips_.size()) entrySkips_[reading.entry] = ESkip::kFormHeadword;
  }
  readings_.erase(readings_.begin() + static_cast<std::ptrdiff_t>(kept), readings_.end());
  counts_.formHeadwords = static_cast<uint32_t>(ownReadings.size());
  counts_.formHeadwordsFolded = static_cast<uint32_t>(
      std::count_if(ownReadings.begin(), ownReadings.end(),
                    [](const auto& headword) { return !headword.second; }));
  // A noted plural that keeps a reading stays the word of its own it was.
  for (const auto& [key, named] : plurals) {
    if (named) {
      ++counts_.pluralsNamedBySingular;
    } else if (!ownReadings[key]) {
      ++counts_.pluralsCoveredBySingular;
    } else {
      --counts_.formHeadwords;
    }
  }
}

bool CDirectionImport::NamedByLemma(const std::string& headword,
                                    const std::vector<std::string>& lemmas) const {
  return std::any_of(lemmas.begin(), lemmas.end(), [&](const std::string& lemma) {
    return nounReferences_.count(lemma + '\t' + headword) != 0;
  });
}

bool CDirectionImport::CoveredByLemmas(const SReading& reading,
                                       const std::vector<std::string>& lemmas,
                                       const SLemmaTranslations& translations,
                                       CTranslationForms& targetForms) const {
  // The language's other words pass through untranslated; a translation
  // spelled as its headword may still be one ("mente" mind in Spanish).
  if (reading.entry == kLexiconEntry) return true;
  // An English verb's form that no dictionary of the language notes as a
  // verb of its own is no infinitive: an entry for it ("told" -> "ersehen",
  // a sense of "be able to tell" spelled for the past) would read the form
  // as a lemma and put the sense before its verb's ("I have told you" ->
  // "ersehen"). A noted verb stands ("found" -> "gründen" beside "find").
  // The English morphology reads every form of its verbs (German below).
  if (source_ == kLanguageEnglish && reading.partOfSpeech == kPosVerb && !reading.classNoted &&
      !NotedAs(reading)) {
    return true;
  }
  // A form gives a sense of its own only where a dictionary lists it so:
  // a translation found through a third language, or by turning the
  // reverse dictionary round, is the lemma's sense spelled for the form
  // ("pessoas" -> "peoples", "Worte" -> "words").
  // That holds while a lemma has a sense to give: one only passed through
  // as it stands (a German "Leut" of the language's word list) leaves the
  // form's senses to the form ("Leute" -> "gente").
  // So does a German entry of the direction that notes no class for a verb
  // form: its class is a guess, and the form it spells is the lemma's. Such
  // entries are mostly a phrase cut down to its inflected word ("zustande
  // gekommen" -> "come about" filed under "gekommen"), which would read
  // every "gekommen" as a verb of its own before the participle of
  // "kommen". The German morphology reads every form of its verbs, the
  // strong ones included; the Romance analyses leave irregular forms to
  // the dictionaries' own headwords ("venho" of "vir"), and their nouns'
  // forms often have senses of their own ("pais": parents, "senhora").
  const bool unnotedGermanVerb =
      !reading.classNoted && reading.partOfSpeech == kPosVerb && source_ == kLanguageGerman;
  if (reading.entry == kPivotEntry || reading.entry == kLongPivotEntry ||
      reading.entry == kFillEntry || unnotedGermanVerb) {
    return std::any_of(lemmas.begin(), lemmas.end(), [&](const std::string& lemma) {
      const auto found = translations.find(ClassKey(lemma, reading.partOfSpeech));
      return found != translations.end() &&
             std::any_of(found->second.begin(), found->second.end(),
                         [&](const std::string& translation) { return translation != lemma; });
    });
  }
  for (const std::string& lemma : lemmas) {
    const auto found = translations.find(ClassKey(lemma, reading.partOfSpeech));
    if (found == translations.end()) continue;
    for (const std::string& translation : found->second) {
      if (translation == reading.translation ||
          targetForms.IsFormOf(reading.translation, translation, reading.partOfSpeech)) {
        return true;
      }
    }
  }
  return false;
}

bool CDirectionImport::NotedAs(const SReading& reading) const {
  const CClassLexicon::SItem* known =
      sourceLexicon_ != nullptr ? sourceLexicon_->Find(reading.headword) : nullptr;
  return known != nullptr && (known->partsOfSpeech & (1u << reading.partOfSpeech)) != 0;
}

std::vector<CFormHeadwords::SClassLemma> CDirectionImport::LemmasOfOtherClasses(
    const SReading& reading, uint32_t attributes, const CFormHeadwords& forms) const {
  std::vector<CFormHeadwords::SClassLemma> other;
  // A participle read as an adjective ("tired", "elegido") is a word of
  // its own in every language here: the analysis reads the form as the
  // verb's, not as the adjective the entry gives.
  if (reading.classNoted || reading.partOfSpeech == kPosAdjective ||
      IsWordOfItsOwn(reading.partOfSpeech, attributes)) {
    return other;
  }
  const std::vector<CFormHeadwords::SClassLemma>* lemmas =
      forms.FindLemmasOfAnyClass(reading.headword);
  if (lemmas == nullptr) return other;
  // A class some dictionary of the language notes for the word stands.
  if (NotedAs(reading)) return other;
  for (const CFormHeadwords::SClassLemma& lemma : *lemmas) {
    if (lemma.partOfSpeech != reading.partOfSpeech) other.push_back(lemma);
  }
  return other;
}

bool CDirectionImport::CoveredByOtherClasses(
    const SReading& reading, const std::vector<CFormHeadwords::SClassLemma>& lemmas,
    const SLemmaTranslations& translations, CTranslationForms& targetForms) const {
  // English makes no noun of a verb's form but its gerund: an English
  // verb's other form that no dictionary names a class is the verb's, its
  // entry the verb's sense spelled for the form ("talked" -> "unterhielt
  // sich"), which the analysis finds from the verb however the target
  // spells it. (A Romance participle is often a noun of its own:
  // "afiliado".)
  if (source_ == kLanguageEnglish && !reading.headword.ends_with("ing")) {
    for (const CFormHeadwords::SClassLemma& lemma : lemmas) {
      if (lemma.partOfSpeech == kPosVerb) return true;
    }
  }
  for (const CFormHeadwords::SClassLemma& lemma : lemmas) {
    const auto found = translations.find(ClassKey(lemma.headword, lemma.partOfSpeech));
    if (found == translations.end()) continue;
    for (const std::string& translation : found->second) {
      if (translation == reading.translation ||
          targetForms.IsFormOf(reading.translation, translation, lemma.partOfSpeech)) {
        return true;
      }
    }
  }
  return false;
}
