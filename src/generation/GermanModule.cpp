#include "generation/GermanModule.h"

#include <array>

#include "generation/EnglishModule.h"
#include "generation/GenerationModules.h"
#include "generation/ModuleTables.h"
#include "model/grammar/AttributeTable.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/grammar/TaggedValue.h"
#include "model/reading/ReadingOp.h"
#include "model/words/WordHandle.h"
#include "morphology/Inflector.h"

using namespace module_nodes;

namespace german_module {

// German inflection classes of the auxiliaries the verb group builds.
constexpr uint8_t kClassHaben = 89;
constexpr uint8_t kClassSein = 139;
constexpr uint8_t kClassWerden = 159;
// The tables hold forms 1 to 6 of a group; the case numbers 7 and 8 name
// none.
constexpr int32_t kLastFormNumber = 6;

constexpr SModalRow kModals[] = {
    {kValueModalBe, "sein", kClassSein},          {kValueModalHave, "haben", kClassHaben},
    {kValueModalWill, "werden", kClassWerden},    {kValueModalWould, "werden", kClassWerden},
    {kValueModalShould, "sollen", 145},           {kValueModalMight, "m\xF6gen", 114},
    {kValueModalMay, "d\xFCrfen", 69},               {kValueModalCan, "k\xF6nnen", 100},
    {kValueModalCould, "k\xF6nnen", 100},            {kValueModalDo, "k\xF6nnen", 100},
    {kValueModalMust, "m\xFCssen", 115},             {kValueModalUsedTo, "m\xFCssen", 115},
    {kValueModalWollen, "wollen", 162},
};

constexpr CModuleFeatureRow kFeatureRows[] = {
    // Nouns.
    {1, 1, 1, 255}, {1, 1, 3, 255}, {1, 1, 5, 255}, {1, 2, 2, 255}, {1, 2, 4, 255},
    {1, 2, 6, 255}, {1, 4, 1, 8}, {1, 4, 2, 8}, {1, 5, 255, 1}, {1, 6, 255, 2},
    {1, 7, 255, 4}, {1, 8, 255, 18}, {1, 9, 255, 16},
    // Adjectives.
    {4, 5, 255, 1}, {4, 6, 255, 2}, {4, 7, 255, 4}, {4, 8, 255, 8}, {4, 9, 255, 16},
    {4, 3, 4, 255}, {4, 3, 8, 255}, {4, 3, 12, 255}, {4, 3, 16, 255}, {4, 3, 20, 255},
    {4, 3, 24, 255},
    {4, 1, 9, 255}, {4, 1, 10, 255}, {4, 1, 11, 255}, {4, 1, 12, 255},
    {4, 1, 13, 255}, {4, 1, 14, 255}, {4, 1, 15, 255}, {4, 1, 16, 255},
    {4, 2, 17, 255}, {4, 2, 18, 255}, {4, 2, 19, 255}, {4, 2, 20, 255},
    {4, 2, 21, 255}, {4, 2, 22, 255}, {4, 2, 23, 255}, {4, 2, 24, 255},
    // Quantifiers.
    {20, 1, 1, 255}, {20, 1, 2, 255}, {20, 1, 3, 255}, {20, 2, 4, 255},
    {20, 1, 5, 255}, {20, 1, 6, 255}, {20, 1, 7, 255}, {20, 2, 8, 255},
    // Articles.
    {9, 1, 255, 1}, {9, 2, 255, 2}, {9, 3, 255, 4}, {9, 4, 255, 8},
    // Personal pronouns.
    {14, 1, 255, 1}, {14, 2, 255, 2}, {14, 3, 255, 2}, {14, 2, 255, 4}, {14, 4, 255, 4},
    {14, 7, 255, 8}, {14, 8, 255, 1}, {14, 9, 255, 2}, {14, 10, 255, 4}, {14, 11, 255, 8},
    {14, 12, 255, 16},
    // Pronouns, possessive adjectives, demonstratives, relatives.
    {2, 1, 255, 1}, {2, 2, 255, 2}, {2, 3, 255, 4}, {2, 4, 255, 8},
    {12, 1, 255, 1}, {12, 2, 255, 2}, {12, 3, 255, 4}, {12, 4, 255, 8},
    {8, 1, 255, 1}, {8, 2, 255, 2}, {8, 3, 255, 4}, {8, 4, 255, 8},
    {10, 1, 255, 1}, {10, 2, 255, 2}, {10, 3, 255, 4}, {10, 4, 255, 8},
    // Verbs.
    {3, 11, 1, 1}, {3, 7, 1, 2}, {3, 9, 1, 4}, {3, 10, 1, 4}, {3, 8, 5, 255},
    {3, 8, 4, 255}, {3, 20, 4, 255}, {3, 20, 3, 255},
    {3, 21, 2, 255}, {3, 21, 3, 255}, {3, 21, 4, 255}, {3, 21, 5, 255},
    {3, 21, 6, 255}, {3, 21, 7, 255}, {3, 21, 8, 255},
    {3, 16, 2, 255}, {3, 18, 3, 255}, {3, 19, 4, 255}, {3, 14, 5, 255}, {3, 17, 6, 255},
    {3, 1, 2, 1}, {3, 4, 2, 8}, {3, 2, 2, 2}, {3, 5, 2, 16}, {3, 3, 2, 4}, {3, 6, 2, 32},
    {3, 1, 3, 1}, {3, 4, 3, 8}, {3, 2, 3, 2}, {3, 5, 3, 16}, {3, 3, 3, 4}, {3, 6, 3, 32},
    {3, 1, 4, 1}, {3, 4, 4, 8}, {3, 2, 4, 2}, {3, 5, 4, 16}, {3, 3, 4, 4}, {3, 6, 4, 32},
    {3, 1, 5, 1}, {3, 4, 5, 8}, {3, 2, 5, 2}, {3, 5, 5, 16}, {3, 3, 5, 4}, {3, 6, 5, 32},
    {3, 4, 6, 8}, {3, 2, 6, 2}, {3, 5, 6, 16},
};
static_assert(std::size(kFeatureRows) == 126);

// German adds the two participle adjectives to the shared tense indexes.
int32_t TenseIndex(int32_t tense) {
  if (tense == kValueTnsAdjFromPresPart) return 14;
  if (tense == kValueTnsAdjFromPastPart) return 15;
  return module_nodes::VerbTenseIndex(tense);
}

int32_t MoodIndex(int32_t mood) {
  switch (mood) {
    case kValueMoodImperative: return 3;
    case kValueMoodIndicative: return 1;
    case kValueMoodSubjunctive: return 2;
    default: return 0;
  }
}

int32_t CaseNumber(int32_t caseCode) {
  switch (caseCode) {
    case kValueCaseNominative: return 1;
    case kValueCaseAccusative: return 2;
    case kValueCaseDative: return 3;
    case kValueCaseGenitive: return 4;
    case kValueCaseObjOfPrep: return 5;
    case kValueCaseReflexive: return 6;
    case kValueCaseUndeclined: return 7;
    case kValueCaseFifthForm: return 8;
    default: return 0;
  }
}

// Group and form of a conjugated verb word; form 0 is no form.
struct SVerbForm {
  int32_t group;
  int32_t form;
};

SVerbForm VerbFormOf(int32_t tenseIndex, int32_t moodIndex, int32_t personNumber) {
  const int32_t p = personNumber == 0 ? 3 : personNumber;
  if (moodIndex == 3) return {6, personNumber};
  if (moodIndex == 4) return {6, p};
  if (moodIndex == 2) return {tenseIndex == 1 || tenseIndex == 5 ? 3 : 4, p};
  switch (tenseIndex) {
    case 3:
    case 4: return {5, p};
    case 7: return {1, 1};
    case 14: return {8, p};
    case 15: return {7, p};
    case 29: return {1, 3};
    case 30: return {1, 2};
    default: return {2, p};
  }
}

// The words of a German verb group, slot 1 the finite word. Push refuses a
// word at the capacity rather than write past it.
class CGermanVerbGroup {
 public:
  explicit CGermanVerbGroup(const CRefString& first) { slots_[0] = first; }

  int32_t Count() const { return count_; }
  CRefString& Slot(int32_t n) { return slots_[static_cast<size_t>(n - 1)]; }
  CRefString& Last() { return slots_[static_cast<size_t>(count_ - 1)]; }
  void SetCount(int32_t count) { count_ = count; }

  bool Push(const CRefString& word) {
    if (count_ >= kGermanVerbGroupCapacity) return false;
    for (int32_t i = count_; i > 1; --i) {
      slots_[static_cast<size_t>(i)] = slots_[static_cast<size_t>(i - 1)];
    }
    slots_[1] = word;
    ++count_;
    return true;
  }

  // The slots from the last down to slot 2, joined with single blanks: the
  // lexical verb first, as German ends its clause.
  CRefString Rest() const {
    CRefString text;
    for (int32_t n = count_; n >= 2; --n) {
      const CRefString& word = slots_[static_cast<size_t>(n - 1)];
      if (word.IsEmpty()) continue;
      if (!text.IsEmpty()) text.AppendChar(' ');
      text += word;
    }
    return text;
  }

 private:
  std::array<CRefString, kGermanVerbGroupCapacity> slots_;
  int32_t count_ = 1;
};

// Particles that, standing at the start of a verb, are as good as always
// separable. The doubtful ones (um, über, unter, durch, wider, wieder,
// voll, hinter, miss) are left out: many of their verbs never split.
constexpr const char* kClearParticles[] = {
    "ab",     "an",     "auf",      "aus",    "bei",    "dabei",   "dar",    "davon",
    "ein",    "empor",  "entgegen", "fest",   "fort",   "heim",    "her",    "heran",
    "herauf", "heraus", "herein",   "herum",  "herunter", "hervor", "hin",   "hinauf",
    "hinaus", "hinein", "hinunter", "hinzu",  "hoch",   "los",     "mit",    "nach",
    "nieder", "statt",  "teil",     "vor",    "voran",  "voraus",  "vorbei", "weg",
    "weiter", "zu",     "zurecht",  ("zur\xFC" "ck"), "zusammen",
};
// Verbs that begin with such a particle and yet never split.
constexpr const char* kUnsplitVerbs[] = {"antworten", "herrschen", "zuckern",   "hinken",
                                         "ankern",    "beichten",  "abonnieren"};
// Inseparable prefixes that begin with a clear particle ("hinterlassen").
constexpr const char* kUnsplitPrefixes[] = {"hinter"};

bool ListHolds(const CRefString& word, const char* const* begin, const char* const* end) {
  for (const char* const* entry = begin; entry != end; ++entry) {
    if (word == *entry) return true;
  }
  return false;
}

// The longest clear particle the verb begins with, where what follows it
// still reads as a verb of its own (five letters or more, not an -ieren
// verb); empty when none.
CRefString ClearParticle(const CRefString& verb) {
  if (ListHolds(verb, std::begin(kUnsplitVerbs), std::end(kUnsplitVerbs))) return CRefString();
  if (verb.EndsWith(CRefString("ieren"), 0)) return CRefString();
  for (const char* prefix : kUnsplitPrefixes) {
    if (verb.StartsWith(CRefString(prefix), 0)) return CRefString();
  }
  CRefString best;
  for (const char* particle : kClearParticles) {
    const CRefString text(particle);
    if (text.GetLength() <= best.GetLength() || verb.GetLength() < text.GetLength() + 5u ||
        !verb.StartsWith(text, 0)) {
      continue;
    }
    best = text;
  }
  return best;
}

// Verbs of motion and change of state whose perfect takes "sein", also
// after a separable particle ("ankommen", "weggehen").
constexpr const char* kSeinBases[] = {
    "gehen",  "kommen",  "fahren",  "laufen",  "fliegen",  "reisen", "rennen",  "springen",
    "steigen", "fallen", "schwimmen", "wandern", "reiten", "klettern", "eilen", "fliehen",
    "kriechen", ("st\xFC" "rzen"), "sinken", "rutschen", "bleiben", "sein",  "werden", "folgen",
    "wachsen", "sterben", "geschehen", "passieren", "gelingen", "misslingen", "scheitern",
    "verschwinden", "erscheinen", "entstehen", "begegnen", "gelangen", "geraten",
    "schleichen", "segeln", "joggen", "ertrinken", "erwachen", "verreisen", "entkommen",
    "vergehen", "zerfallen", "explodieren", "landen", "umkommen", "umziehen", "ausziehen",
};
// Verbs that take "sein" only after a particle ("aufstehen", "einschlafen").
constexpr const char* kSeinAfterParticle[] = {"stehen", "wachen", "schlafen", "tauchen",
                                              "treten", "brechen"};

// Whether the verb's perfect takes "sein" rather than "haben".
bool TakesSein(const CRefString& verb) {
  if (ListHolds(verb, std::begin(kSeinBases), std::end(kSeinBases))) return true;
  const CRefString particle = ClearParticle(verb);
  if (particle.IsEmpty()) return false;
  const CRefString rest = verb.Mid(particle.GetLength(), 0xFFFF);
  return ListHolds(rest, std::begin(kSeinBases), std::end(kSeinBases)) ||
         ListHolds(rest, std::begin(kSeinAfterParticle), std::end(kSeinAfterParticle));
}

// The reflexive pronoun of a subject's person-number (1 to 6; 0 counts as
// the third person).
CRefString ReflexivePronoun(int32_t personNumber) {
  static constexpr const char* kPronouns[] = {"sich", "mich", "dich", "sich",
                                              "uns",  "euch", "sich"};
  return CRefString(personNumber >= 0 && personNumber <= 6 ? kPronouns[personNumber] : "sich");
}

// The verb of the word node, when its reading is one.
bool IsVerbNode(const CObjectRef& node) {
  if (!IsWordNode(node)) return false;
  const CTransInfoHandle reading = CNodeAttributes(node).Reading();
  return !reading.IsNull() && reading.GetCategory() == kPosVerb;
}

// Whether the first past participle met in one direction inside the
// auxiliary's clause (up to a punctuation mark, the sentence's edge or
// another finite verb) takes "sein"; false when none is met.
bool ParticipleTakesSein(const CObjectRef& auxiliary, bool forward) {
  constexpr int32_t kMaxScan = 12;
  CObjectRef node = forward ? auxiliary.GetNextSibling() : auxiliary.GetPreviousSibling();
  for (int32_t step = 0; step < kMaxScan && !node.IsEmpty(); ++step) {
    const int32_t kind = node.GetNodeType();
    if (kind == kNodeKindPunct || kind == kNodeKindStart || kind == kNodeKindEnd) return false;
    if (IsVerbNode(node)) {
      const CNodeAttributes attributes(node);
      const int32_t tense = attributes.Number(kSlotTense);
      if (tense == kValueTnsPastParticiple) return TakesSein(attributes.Reading().GetEntryText());
      if (tense != kValueTnsInfinitive) return false;
    }
    node = forward ? node.GetNextSibling() : node.GetPreviousSibling();
  }
  return false;
}

class CGermanWordInflection final : public CSingleWordInflection {
 public:
  explicit CGermanWordInflection(CGermanModule& module) : module_(module) {}
  void Inflect(CRefString& word, const CTransInfoHandle& reading, const CNodeAttributes& node,
               const CNodeAttributes& agreement) override {
    module_.InflectSingleWord(word, reading, node, agreement);
  }

 private:
  CGermanModule& module_;
};

// The group of a declined word: by gender (1 masculine, 2 feminine, 3
// other) or 4 for the plural, then the strength's declension.
int32_t DeclensionGroup(int32_t gender, bool plural, int32_t strength, int32_t caseNumber) {
  int32_t group = plural ? 4 : gender;
  if (strength == kValueStrong) group += 4;
  if (strength == kValueMixed && (caseNumber == 1 || caseNumber == 2)) group += 4;
  return group;
}

}  // namespace german_module

CGermanModule::CGermanModule(CDictionaryTable* host, CLanguageTableProvider* provider)
    : CLanguageModule(host, provider, kLanguageGerman) {}

CRefString CGermanModule::GetModalLemma(int32_t code) {
  return ::GetModalLemma(german_module::kModals, code);
}

uint8_t CGermanModule::GetModalClass(int32_t code) {
  return ::GetModalClass(german_module::kModals, code);
}

bool CGermanModule::StripReflexive(CRefString& text) {
  if (!text.StartsWith(CRefString("sich "), 0)) return false;
  text.Delete(0, 5);
  return true;
}

bool CGermanModule::SetFeature(CWordHandle& word, uint8_t partOfSpeech, uint8_t key) {
  return NarrowToFeature(german_module::kFeatureRows, word, partOfSpeech, key);
}

bool CGermanModule::HasFeature(const CWordHandle& word, uint8_t partOfSpeech, uint8_t key) {
  if (!word.HasSelection()) return false;
  const CEntryInfoHandle chosen = word.GetSelectedReading();
  if (chosen.GetCategory() != partOfSpeech) return false;
  return VectorHasFeature(german_module::kFeatureRows, partOfSpeech, key, chosen.GetFeatures());
}

CRefString CGermanModule::GetFormLabel(uint8_t partOfSpeech, uint8_t inflectionClass) {
  return GetInflectorRef().GetClassName(partOfSpeech, inflectionClass);
}

CRefString CGermanModule::GetFormColumnLabel(uint8_t partOfSpeech, uint8_t flag, int32_t column) {
  static constexpr const char* kGenders[] = {"Masc", "Fem", "Neut", "Pl."};
  static constexpr const char* kVerbColumns[] = {"Inf", "Past", "Pres", "<!!>", "<!!>", "<!!>"};
  static constexpr const char* kDegrees[] = {"Normal", "Comp.", "Super."};
  static constexpr const char* kCases[] = {"Nom", "Acc", "Dat", "Gen", "Radical"};
  const auto cell = [column](const auto& labels) {
    const int32_t count = static_cast<int32_t>(std::size(labels));
    return column >= 1 && column <= count ? CRefString(labels[column - 1]) : CRefString();
  };
  switch (partOfSpeech) {
    case 0: return cell(kGenders);
    case kPosVerb:
      if (flag == 1) return cell(kVerbColumns);
      return CRefString::FromLong(column, 0, 0, ' ');
    case kPosAdverb: return cell(kDegrees);
    case kPosPreposition:
    case kPosConjunction:
    case kPosPhrase:
    case kPosPrefix:
    case kPosSuffix: return CRefString("Normal");
    default: return cell(kCases);
  }
}

CRefString CGermanModule::ConjugateVerb(const CRefString& word, const CTransInfoHandle& reading,
                                        int32_t tenseIndex, int32_t moodIndex,
                                        int32_t personNumber, bool* exists) {
  if (exists != nullptr) *exists = true;
  if (reading.IsNull()) return CRefString();
  // A reflexive verb's "sich" that no verb group put in its place stays in
  // front; only the verb is conjugated ("sich unterhalten", not "gesich
  // unterhaltet").
  CRefString verb = word;
  if (StripReflexive(verb)) {
    return CRefString::Concat(CRefString("sich "),
                              ConjugateVerb(verb, reading, tenseIndex, moodIndex, personNumber, exists));
  }
  // A word of no inflection class is not inflected; for a word of a class,
  // a form its tables lack does not exist.
  const uint8_t inflectionClass = reading.GetMark();
  const bool inflected = inflectionClass != 0 && inflectionClass != 255;
  const german_module::SVerbForm verbForm =
      german_module::VerbFormOf(tenseIndex, moodIndex, personNumber);
  CRefString form = word;
  CRefString prefix;
  if (verbForm.form < 1 || verbForm.form > german_module::kLastFormNumber ||
      !GenerateWordForm(GetInflector(), form, reading, verbForm.group, verbForm.form, prefix)) {
    if (exists != nullptr && inflected) *exists = false;
    return word;
  }
  if (prefix.IsEmpty()) return form;
  form.AppendChar(' ');
  form += prefix;
  return form;
}

CRefString CGermanModule::MakeParticiple(const CRefString& word, const CTransInfoHandle& reading,
                                         int32_t tenseIndex) {
  // A reflexive verb's "sich" stands before its participle, as above.
  CRefString verb = word;
  if (StripReflexive(verb)) {
    return CRefString::Concat(CRefString("sich "), MakeParticiple(verb, reading, tenseIndex));
  }
  CRefString form = word;
  CRefString prefix;
  if (!GenerateWordForm(GetInflector(), form, reading, 1, tenseIndex == 29 ? 3 : 2, prefix)) {
    return word;
  }
  return prefix + form;
}

void CGermanModule::InflectSingleWord(CRefString& word, const CTransInfoHandle& reading,
                                      const CNodeAttributes& node,
                                      const CNodeAttributes& agreement) {
  const int32_t c = german_module::CaseNumber(node.Number(kSlotCase));
  const int32_t genderCode = agreement.Number(kSlotGender);
  const int32_t gender = genderCode == kValueGenMasculine  ? 1
                         : genderCode == kValueGenFeminine ? 2
                                                           : 3;
  const bool plural = agreement.Number(kSlotNumber) == kValueNumPlural;
  const int32_t comparison = node.Number(kSlotComparison);
  const int32_t degree = comparison == kValueSxComparative   ? 1
                         : comparison == kValueSxSuperlative ? 2
                                                             : 0;
  const int32_t strength = node.Number(kSlotStrength);
  int32_t group = 0;
  int32_t form = 0;
  switch (reading.GetCategory()) {
    case kPosNoun:
      if (c == 7) return;
      group = (gender == 1 ? 1 : gender == 2 ? 3 : 5) + (plural ? 1 : 0);
      form = c == 0 ? 1 : c;
      break;
    case kPosPronoun:
    case kPosRelative:
    case kPosInterrogative:
      group = plural ? 4 : gender;
      form = c;
      break;
    case kPosDemonstrative:
    case kPosPossessiveAdjective:
      // A determiner of no case stands as a subject does: "dieses Wort".
      group = plural ? 4 : gender;
      form = c == 0 ? 1 : c;
      break;
    case kPosAdjective:
      // A word of no case is declined as a nominative, its strength too.
      group = german_module::DeclensionGroup(gender, plural, strength, c == 0 ? 1 : c) + 8 * degree;
      form = c == 7 ? 5 : c == 0 ? 1 : c;
      break;
    case kPosAdverb:
      group = 1;
      form = degree + 1;
      break;
    case kPosArticle:
      group = plural ? 4 : gender;
      form = c == 0 ? 1 : c;
      break;
    case kPosPersonalPronoun:
      // The reflexive of the third persons (and of the polite Sie) is
      // "sich"; the others take their accusative (mich, dich, uns, euch).
      if (c == 6 && (word == "er" || word == "sie" || word == "es" || word == "Sie")) {
        word = CRefString("sich");
        return;
      }
      group = 1;
      form = c == 0 ? 1 : c == 6 ? 2 : c;
      break;
    case kPosQuantifier:
      group = german_module::DeclensionGroup(gender, plural, strength, c == 0 ? 1 : c);
      form = c == 0 ? 1 : c;
      break;
    default: return;
  }
  // Undeclined and fifth forms (7, 8) are no forms of the tables: the word
  // stays as it is.
  if (form < 1 || form > german_module::kLastFormNumber) return;
  CRefString inflected = word;
  CRefString prefix;
  if (!GenerateWordForm(GetInflector(), inflected, reading, group == 0 ? 1 : group, form, prefix)) {
    return;
  }
  word = inflected + prefix;
}

void CGermanModule::InflectWord(const CObjectRef& node, const CObjectRef& context,
                                CWordAnalyserRef* analyser, CWordAnalyserRef* otherAnalyser) {
  // Numbers take no ordinal suffix in German.
  if (!IsWordNode(node) || IsNumberNode(node)) return;
  german_module::CGermanWordInflection inflection(*this);
  InflectPlacedWord(inflection, node, context, analyser, otherAnalyser);
}

void CGermanModule::InflectVerb(const CObjectRef& node, const CObjectRef& context,
                                CWordAnalyserRef*, CWordAnalyserRef*) {
  CNodeAttributes attributes(node);
  CTransInfoHandle reading = attributes.Reading();
  if (reading.IsNull() || reading.GetCategory() != kPosVerb) return;

  CRefString before = VerbGroupLead(node, attributes);
  const int32_t personNumber = SubjectPersonNumber(node, context, attributes);

  static const uint32_t kSeparable = FindAttributeMask(CRefString("Separable"), kPosVerb);
  static const uint32_t kSecondAux = FindAttributeMask(CRefString("SecondAux"), kPosVerb);
  german_module::CGermanVerbGroup group(reading.GetEntryText());
  uint8_t inflectionClass = reading.GetMark();
  const bool passive = attributes.Number(kSlotVoice) == kValuePassiveVoice;
  int32_t modal = attributes.Number(kSlotModal);
  const bool negative = attributes.IsTrue(kSlotNegative);
  bool perfect = attributes.IsTrue(kSlotPerfect);
  int32_t mood = attributes.Number(kSlotMood);
  int32_t tenseIndex = german_module::TenseIndex(attributes.Number(kSlotTense));
  const int32_t verbOrder = attributes.Number(kSlotVerbOrder);
  // A finite reflexive verb's "sich" stands in the subject's person behind
  // the finite word ("ich wasche mich"); an infinitive or a participle
  // keeps it in front.
  CRefString reflexive;
  if (tenseIndex != 7 && tenseIndex != 29 && tenseIndex != 30 && StripReflexive(group.Slot(1))) {
    reflexive = german_module::ReflexivePronoun(personNumber);
  }
  const CRefString lexical = group.Slot(1);
  // A verb the dictionary left unmarked still splits where it begins with
  // a clear particle.
  const bool unmarkedSeparable = !reading.GetAttributes().HasAny(kSeparable) &&
                                 !german_module::ClearParticle(lexical).IsEmpty();
  bool separable = reading.GetAttributes().HasAny(kSeparable) || unmarkedSeparable;
  bool zu = false;
  const auto becomes = [&](const CRefString& word, uint8_t wordClass) {
    group.Slot(1) = word;
    inflectionClass = wordClass;
  };
  const auto withParticle = [&](CTransInfoHandle handle) {
    if (unmarkedSeparable) handle.AttributesRef().SetMask(handle.GetAttributes().GetMask() | kSeparable);
    return handle;
  };
  const auto participle = [&]() {
    return MakeParticiple(group.Slot(1), withParticle(WithClass(reading, inflectionClass)), 30);
  };

  switch (modal) {
    case kValueModalWould:
      tenseIndex = 6;
      modal = 0;
      break;
    case kValueModalShould: tenseIndex = 4; break;
    case kValueModalUsedTo:
      tenseIndex = 1;
      perfect = true;
      modal = 0;
      break;
    case kValueModalTo:
      modal = 0;
      zu = true;
      break;
    default: break;
  }
  // "haben" as the auxiliary of a participle of motion or change of state
  // is "sein" ("ist gegangen"), wherever the clause's order put the two.
  if (group.Slot(1) == "haben" && !passive && !perfect && modal == 0 &&
      (german_module::ParticipleTakesSein(node, true) ||
       german_module::ParticipleTakesSein(node, false))) {
    becomes(CRefString("sein"), german_module::kClassSein);
  }
  if (passive) {
    group.Push(participle());
    becomes(CRefString("werden"), german_module::kClassWerden);
    separable = false;
  }
  if (perfect) {
    group.Push(passive ? CRefString("worden") : participle());
    const bool sein = passive || reading.GetAttributes().HasAny(kSecondAux) ||
                      german_module::TakesSein(lexical);
    becomes(CRefString(sein ? "sein" : "haben"),
            sein ? german_module::kClassSein : german_module::kClassHaben);
    separable = false;
  }
  // A modal in the future is left to "werden"; the conditional keeps the
  // lexical verb under "wÃ¼rde".
  const bool ownModal = modal != 0 && modal != kValueModalBe && modal != kValueModalHave &&
                        !GetModalLemma(modal).IsEmpty();
  if (ownModal && tenseIndex != 5 && tenseIndex != 6) {
    group.Push(group.Slot(1));
    becomes(GetModalLemma(modal), GetModalClass(modal));
  }
  if (tenseIndex == 5 || tenseIndex == 6) {
    group.Push(group.Slot(1));
    becomes(CRefString("werden"), german_module::kClassWerden);
    if (tenseIndex == 6) mood = kValueMoodSubjunctive;
  }
  CTransInfoHandle finite = WithClass(reading, inflectionClass);
  // The finite auxiliary is no separable verb, nor impersonal.
  if (group.Count() > 1) {
    finite.AttributesRef() = CAttributeSet();
  } else {
    finite = withParticle(finite);
  }
  if (zu && tenseIndex == 7 && group.Count() == 1) {
    const CReadingOp hasSeparable(ReadingOpFeatureSpec, kPosVerb,
                                  CTaggedValue(CRefString("Separable")));
    if (unmarkedSeparable || node.TestOpAt(TargetReadingPath(), hasSeparable)) {
      // The inflector puts the "zu" between particle and stem.
      group.Slot(1) = CRefString("zu ") + group.Slot(1);
      zu = false;
    }
  }
  const int32_t moodIndex =
      mood == kValueMoodImperative && negative ? 4 : german_module::MoodIndex(mood);
  bool formExists = true;
  group.Slot(1) =
      ConjugateVerb(group.Slot(1), finite, tenseIndex, moodIndex, personNumber, &formExists);
  group.Last() = before + group.Last();

  if (separable && group.Count() == 1) {
    const CRefString verb = group.Slot(1);
    uint16_t blank = 0;
    if (verb.FindChar(' ', blank, 0, 0)) {
      const CRefString stem = verb.Left(blank);
      const CRefString particle = verb.Mid(blank + 1u, verb.GetLength() - blank - 1u);
      if (verbOrder == kValueVerbLast) {
        group.Slot(1) = particle + stem;
      } else {
        group.Slot(1) = stem;
        group.Push(particle);
      }
    }
  }

  CRefString finitePart = group.Slot(1);
  CRefString rest = group.Rest();
  if (negative) rest = CRefString("nicht ") + rest;
  if (!reflexive.IsEmpty()) {
    if (verbOrder == kValueVerbLast) {
      rest = reflexive + CRefString(" ") + rest;
    } else {
      finitePart += CRefString(" ") + reflexive;
    }
  }
  if (zu) {
    if (finitePart == "werden" || (perfect && tenseIndex == 7) || negative) {
      finitePart = CRefString("zu ") + finitePart;
    } else {
      rest = CRefString("zu ") + rest;
    }
  }
  finitePart = TrimBlanks(finitePart);
  rest = TrimBlanks(rest);
  if (!finitePart.IsEmpty() && rest.IsEmpty() && tenseIndex == 7 &&
      attributes.IsTrue(kSlotCapitalized)) {
    finitePart.CapitalizeFirst();
  }

  // Writing to the node while its reading is still shared here would copy
  // the reading first.
  attributes.Release();
  reading = CTransInfoHandle();
  finite = CTransInfoHandle();
  // The words stay as they are, and the node says the form does not exist
  // (an imperative of the first person).
  if (!formExists) WriteNumber(node, kSlotUnknownWord, kValueTrue);
  WriteText(node, kSlotTargetWord, CRefString());
  WriteText(node, kSlotAux3, rest);
  switch (verbOrder) {
    case kValueVerbFirst: WriteText(node, kSlotAux2, finitePart); break;
    case kValueVerbLast: {
      CRefString last = rest;
      last.AppendChar(' ');
      last += finitePart;
      WriteText(node, kSlotAux3, TrimBlanks(last));
      break;
    }
    default: WriteText(node, kSlotAux, finitePart); break;
  }
  WriteNumber(node, kSlotMorphologyDone, kValueTrue);
}
