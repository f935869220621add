// The class a reading takes where no note names one (the word list, the
// lexicons, a guess), and its pattern, attributes and gender.
#include <algorithm>
#include <string>
#include <utility>

#include "DirectionImport.h"
#include "DirectionImport/ImportStrings.h"
#include "ImportText.h"
#include "model/grammar/ByteVector.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "model/words/WordHandle.h"
#include "storage/records/DictRecordStore.h"

namespace {

// The tail must leave at least one character before it: "amar" ends with "ar", but "ar" alone does
// not.
bool EndsWith(const std::string& text, const char* tail) {
  const std::string end(tail);
  return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A single word that ends as the language's infinitives do. French is left
// out: too many of its nouns end in -er, -ir or -re.
bool LooksLikeInfinitive(const std::string& word, int32_t language) {
  if (CountWords(word) != 1) return false;
  const std::string lower = LowerWindows1252(word);
  switch (language) {
    case kLanguageSpanish:
      // Word and tails are both Windows-1252, where \xED is an accented i, so "oír" passes by the
      // fourth tail.
      return EndsWith(lower, "ar") || EndsWith(lower, "er") || EndsWith(lower, "ir") ||
             EndsWith(lower, "\xEDr");
    case kLanguagePortuguese:
      return EndsWith(lower, "ar") || EndsWith(lower, "er") || EndsWith(lower, "ir") ||
             EndsWith(lower, "\xF4r");
    case kLanguageItalian:
      // The last tail takes verbs such as "porre" and "tradurre", which the first three miss.
      return EndsWith(lower, "are") || EndsWith(lower, "ere") || EndsWith(lower, "ire") ||
             EndsWith(lower, "rre");
    default:
      return false;
  }
}

}  // namespace

// A lexicon that is not loaded and a word it does not hold look the same here: both pass null to
// the choice. Callers take kPosUnknown as no answer and fall back, in the end to GuessClass.
uint8_t CDirectionImport::LexiconClass(const std::string& headword,
                                       const std::string& translation) const {
  const CClassLexicon::SItem* fromSource =
      sourceLexicon_ != nullptr ? sourceLexicon_->Find(headword) : nullptr;
  const CClassLexicon::SItem* fromTarget =
      targetLexicon_ != nullptr ? targetLexicon_->Find(translation) : nullptr;
  return ChooseClassFromLexicons(fromSource, fromTarget);
}

// True means the caller drops the reading. It applies to a headword the core holds in function
// word classes alone, when the reading's class is none of them. Such a reading survives only if
// the translation is not known as one of those function classes, the target lexicon has it in the
// reading's class, and that class is the most frequent one of either side.
bool CDirectionImport::UnnotedFunctionWordReading(const std::string& headword,
                                                  const std::string& translation,
                                                  uint8_t partOfSpeech) {
  const auto held = coreHeadwordClasses_.find(headword);
  if (held == coreHeadwordClasses_.end()) return false;
  uint32_t function = 0;
  for (uint8_t p = 1; p < kPartOfSpeechCodeCount; ++p) {
    // Class p is bit p of a mask, here and in the other class masks of these methods.
    if ((held->second & (1u << p)) != 0 && IsFunctionWordClass(p)) function |= 1u << p;
  }
  // One content class in the core makes the masks differ, and the headword is then left alone.
  if (function == 0 || held->second != function || (function & (1u << partOfSpeech)) != 0) {
    return false;
  }
  uint32_t given = 0;
  // Gathers the classes the translation is known by: those recorded from the core, and the target
  // lexicon's most frequent one.
  if (const auto found = coreTranslationClasses_.find(translation);
      found != coreTranslationClasses_.end()) {
    given = found->second;
  }
  const CClassLexicon::SItem* known =
      targetLexicon_ != nullptr ? targetLexicon_->Find(translation) : nullptr;
  if (known != nullptr && known->mostFrequent != kPosUnknown) given |= 1u << known->mostFrequent;
  const bool knownInClass = known != nullptr && (known->partsOfSpeech & (1u << partOfSpeech)) != 0;
  // The reading's class must also be what one side's word mostly is: two
  // rare classes that merely meet ("what" noted a verb once, "como" a form
  // of "comer") make no verb "what" -> "como".
  const CClassLexicon::SItem* source =
      sourceLexicon_ != nullptr ? sourceLexicon_->Find(headword) : nullptr;
  const bool mostly = (known != nullptr && known->mostFrequent == partOfSpeech) ||
                      (source != nullptr && source->mostFrequent == partOfSpeech);
  if ((function & given) == 0 && knownInClass && mostly) return false;
  // A true answer is also counted, so ask once for a reading. The callers join these tests with
  // ||, which keeps a dropped reading from being counted by two of them.
  ++counts_.functionWordsMisclassed;
  return true;
}

// True when a noun, verb or adjective reading has a translation made up of function words alone. A
// single other word is enough to keep the reading, and a translation that is empty or only spaces
// gives false.
bool CDirectionImport::UnnotedFunctionWordSense(const std::string& translation,
                                                uint8_t partOfSpeech) {
  if (!IsContentWordClass(partOfSpeech) || targetLexicon_ == nullptr) return false;
  size_t start = 0;
  bool any = false;
  while (start < translation.size()) {
    size_t end = translation.find(' ', start);
    // The last word runs to the end of the text; start then passes the size and ends the loop. Two
    // spaces in a row give an empty word, skipped below.
    if (end == std::string::npos) end = translation.size();
    const std::string word = translation.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    const CClassLexicon::SItem* known = targetLexicon_->Find(word);
    const bool function = targetCores_.HoldsClosed(word) ||
                          (known != nullptr && IsFunctionWordClass(known->mostFrequent));
    if (!function) return false;
    any = true;
  }
  if (any) ++counts_.functionWordsMisclassed;
  return any;
}

bool CDirectionImport::IsFunctionWordClass(uint8_t partOfSpeech) {
  return partOfSpeech == kPosPreposition || partOfSpeech == kPosConjunction ||
         CCoreFeatures::IsClosedClass(partOfSpeech);
}

// Picks one of the classes in the mask for this translation: the target word's most frequent
// class, then the lexicons' joint choice, then the lowest class code. A target word known only in
// classes outside the list gives kPosUnknown, and AddTermReadings goes on to the lexicons.
uint8_t CDirectionImport::ListedClass(uint32_t listed, const std::string& headword,
                                      const std::string& translation) const {
  const CClassLexicon::SItem* fromTarget =
      targetLexicon_ != nullptr ? targetLexicon_->Find(translation) : nullptr;
  if (fromTarget != nullptr) {
    if ((listed & (1u << fromTarget->mostFrequent)) != 0) return fromTarget->mostFrequent;
    // With classes 1 and 2 listed (mask 6) and the target word known in 2 and 3 (mask 12), only
    // class 2 (mask 4) remains.
    listed &= fromTarget->partsOfSpeech;
    if (listed == 0) return kPosUnknown;
  }
  const uint8_t chosen = LexiconClass(headword, translation);
  if ((listed & (1u << chosen)) != 0) return chosen;
  for (uint8_t p = 1; p < kPartOfSpeechCodeCount; ++p) {
    if ((listed & (1u << p)) != 0) return p;
  }
  return kPosUnknown;
}

bool CDirectionImport::IsContentWordClass(uint8_t partOfSpeech) {
  return partOfSpeech == kPosNoun || partOfSpeech == kPosVerb || partOfSpeech == kPosAdjective;
}

// A translation the lexicon does not hold gives false: not knowing a word is no evidence against
// the class. AddTermReadings therefore still copies such a translation to the other listed
// classes.
bool CDirectionImport::KnownInOtherClassOnly(const std::string& translation,
                                             uint8_t partOfSpeech) const {
  const CClassLexicon::SItem* known =
      targetLexicon_ != nullptr ? targetLexicon_->Find(translation) : nullptr;
  return known != nullptr && partOfSpeech != kPosUnknown &&
         (known->partsOfSpeech & (1u << partOfSpeech)) == 0;
}

// Both lexicons must know their word. The joint choice wins if it is shared and a content class;
// otherwise the shared content class with the lowest code is taken.
uint8_t CDirectionImport::SharedContentClass(const std::string& headword,
                                             const std::string& translation) const {
  const CClassLexicon::SItem* fromSource =
      sourceLexicon_ != nullptr ? sourceLexicon_->Find(headword) : nullptr;
  const CClassLexicon::SItem* fromTarget =
      targetLexicon_ != nullptr ? targetLexicon_->Find(translation) : nullptr;
  if (fromSource == nullptr || fromTarget == nullptr) return kPosUnknown;
  const uint32_t shared = fromSource->partsOfSpeech & fromTarget->partsOfSpeech;
  const uint8_t chosen = ChooseClassFromLexicons(fromSource, fromTarget);
  if ((shared & (1u << chosen)) != 0 && IsContentWordClass(chosen)) return chosen;
  for (uint8_t p = 1; p < kPartOfSpeechCodeCount; ++p) {
    if ((shared & (1u << p)) != 0 && IsContentWordClass(p)) return p;
  }
  return kPosUnknown;
}

bool CDirectionImport::CoreHoldsInOtherClassesOnly(const std::string& headword,
                                                   uint8_t partOfSpeech) const {
  const CClassLexicon::SItem* known =
      sourceLexicon_ != nullptr ? sourceLexicon_->Find(headword) : nullptr;
  // The source lexicon's most frequent class outweighs the core, so this comes before the core is
  // searched.
  if (known != nullptr && known->mostFrequent == partOfSpeech) return false;
  bool held = false;
  std::string key;
  for (uint8_t p = 1; p < kPartOfSpeechCodeCount; ++p) {
    key.assign(headword);
    key += '\t';
    key += static_cast<char>(p);
    if (coreClasses_.count(key) == 0) continue;
    // The reading's own class settles it even after other classes were found. A headword the core
    // lacks altogether leaves held false.
    if (p == partOfSpeech) return false;
    held = true;
  }
  return held;
}

bool CDirectionImport::UnnotedClosedReading(const std::string& headword, uint8_t partOfSpeech) {
  if (!CCoreFeatures::IsClosedClass(partOfSpeech) || !coreFeatures_.HoldsClosed(headword)) {
    return false;
  }
  ++counts_.closedWithoutNote;
  return true;
}

// An infinitive ending makes a verb, any other single word a noun, and a phrase stays unknown: in
// Spanish "comer" is a verb, "casa" a noun, "por favor" neither.
uint8_t CDirectionImport::GuessClass(const std::string& headword) const {
  if (LooksLikeInfinitive(headword, source_)) return kPosVerb;
  return CountWords(headword) == 1 ? kPosNoun : kPosUnknown;
}

uint32_t CDirectionImport::KnownGender(const std::string& headword,
                                       EGenderSource& source) const {
  // Only the genders the language has count: the other dictionaries'
  // notes can read a Romance noun's "n" as neuter.
  const uint32_t genders = LanguageGenderMask(source_);
  // The mask is applied before the test, so a core gender the language lacks falls through to the
  // lexicon.
  if (const uint32_t gender = coreFeatures_.FindGender(headword) & genders; gender != 0) {
    source = EGenderSource::kCore;
    return gender;
  }
  if (const uint32_t gender =
          (sourceLexicon_ != nullptr ? sourceLexicon_->FindGender(headword) : 0) & genders;
      gender != 0) {
    source = EGenderSource::kLexicon;
    return gender;
  }
  source = EGenderSource::kGuessed;
  return 0;
}

// Needs the headword and class set, and fills in attributes, pattern, gender origin and
// closedFromCore. The core's closed words come first, then its other entries, then the noted or
// known gender with the ending rules.
void CDirectionImport::Classify(SReading& reading, uint32_t attributes) {
  const bool gendered = reading.partOfSpeech == kPosNoun && source_ != kLanguageEnglish;
  reading.gender = EGenderSource::kNone;
  reading.closedFromCore = false;
  CCoreFeatures::SClosedWord closed;
  if (coreFeatures_.FindClosed(reading.headword, reading.partOfSpeech, closed) &&
      closed.partOfSpeech == reading.partOfSpeech) {
    reading.closedFromCore = true;
    reading.attributes = closed.attributes;
    reading.pattern = closed.pattern;
    // A closed word without a pattern keeps the core's attributes but goes on to be given a
    // pattern below.
    if (closed.pattern != 0) {
      classes_.CountCore();
      return;
    }
  }
  // The key of the headword and class, and below of its attributes too,
  // is made in a buffer kept from reading to reading.
  std::string& key = classifyKey_;
  key.assign(reading.headword);
  key += '\t';
  key += static_cast<char>(reading.partOfSpeech);
  // The lookup must come before the attributes are appended, since the core's keys end with the
  // class byte.
  const auto core = coreClasses_.find(key);
  if (core != coreClasses_.end() && !reading.closedFromCore) {
    reading.attributes = core->second.attributes;
    reading.pattern = core->second.pattern;
    if (gendered && coreFeatures_.FindGender(reading.headword) != 0) {
      reading.gender = EGenderSource::kCore;
    }
    classes_.CountCore();
    return;
  }
  if (gendered) {
    // A gender the language lacks is no gender: a Spanish note "<n, n>"
    // names a noun twice, not a neuter one.
    const uint32_t foreign = GenderAttributeMask() & ~LanguageGenderMask(source_);
    attributes &= ~foreign;
    if ((attributes & GenderAttributeMask()) != 0) {
      reading.gender = EGenderSource::kNote;
    } else {
      attributes |= KnownGender(reading.headword, reading.gender);
      // Without the ending rules the analyser guesses when it reads the word.
      if (reading.gender == EGenderSource::kGuessed && binding_ == nullptr) {
        reading.gender = EGenderSource::kNone;
      }
    }
  }
  key += '\t';
  key += std::to_string(attributes);
  // The key holds the attributes as they were before the ending rules ran, so the guess is made
  // once for each headword, class and attributes.
  auto cached = classified_.find(key);
  if (cached == classified_.end()) {
    uint8_t pattern = 0;
    if (binding_ != nullptr) {
      CEntryWordHandle word = NewEntryWord(source_, target_);
      const CEntryInfoExHandle entry = MakeEntryInfoExHandle(
          ToRefString(reading.headword), reading.partOfSpeech, 0, GetZeroFeatureVector(),
          CAttributeSet(attributes), CRefString(), CRefString(), CRefString());
      // If no entry can be made or appended, the attributes stay as given and the pattern 0.
      if (!entry.IsNull() && word.AppendReading(entry)) {
        (void)binding_->GuessNounGenders(word);
        attributes = word.GetReadingAttributes(0).GetMask();
        pattern = word.GetReadingMark(0);
      }
    }
    cached =
        classified_
            .emplace(key, std::make_pair(
                                   FormatNounAttributes(reading.partOfSpeech, attributes), pattern))
            .first;
  }
  if (!reading.closedFromCore) reading.attributes = cached->second.first;
  // A name passed through stands as it is. With a class, recognition would
  // take a word that is the name with an ending of the class for a form of
  // the name: "Eres" a plural of "Er" rather than a form of "ser".
  if (naming_) {
    reading.pattern = kNoRuleClass;
    classes_.CountNotInflected();
    return;
  }
  reading.pattern =
      classes_.Assign(reading.headword, reading.partOfSpeech,
                      static_cast<uint8_t>(std::min<uint32_t>(CountWords(reading.headword), 255)),
                      cached->second.second);
}
