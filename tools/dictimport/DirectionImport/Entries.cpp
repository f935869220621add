// The FreeDict entries of the direction, as they stand or inverted (the
// reverse direction's, whose translations become headwords), and the
// fill from the reverse direction's dictionary.
#include <string>
#include <utility>
#include <vector>

#include "DirectionImport.h"
#include "HeadwordVariants.h"
#include "ImportText.h"
#include "TranslationCleaning.h"
#include "UsageLabels.h"
#include "model/grammar/PartOfSpeech.h"

namespace {

// The labels of a translation ("Am.", "pej.") as the reading's comment in
// Windows-1252; empty when a label has no spelling there.
std::string CommentOf(const std::vector<std::string>& labels) {
  std::string utf8;
  for (const std::string& label : labels) {
    if (!utf8.empty()) utf8 += ", ";
    utf8 += label;
  }
  std::string comment;
  return ConvertToWindows1252(utf8, comment) ? comment : std::string();
}

}  // namespace

bool CDirectionImport::AddDictionary(CDictdReader& reader, bool inverted) {
  // An entry gives a reading or two on the average.
  ReserveReadings(reader.GetEntryCount() + reader.GetEntryCount() / 2);
  std::string text;
  for (uint32_t i = 0; i < reader.GetEntryCount(); ++i) {
    if (!reader.ReadEntry(i, text)) return Fail(reader.GetMessage());
    AddEntry(text, inverted);
  }
  return true;
}

bool CDirectionImport::AddInvertedFill(CDictdReader& reader) {
  filling_ = true;
  fillCovered_ = CoveredHeadwords();
  std::string text;
  bool done = true;
  for (uint32_t i = 0; i < reader.GetEntryCount() && done; ++i) {
    done = reader.ReadEntry(i, text) ? true : Fail(reader.GetMessage());
    if (done) AddEntry(text, true);
  }
  filling_ = false;
  fillCovered_.clear();
  return done;
}

void CDirectionImport::AddEntry(const std::string& utf8, bool inverted) {
  if (!filling_) ++counts_.entriesRead;
  SFreeDictEntry entry = ParseFreeDictEntry(utf8);
  SplitHeadwordVariants(entry.headwords);
  CleanSenses(entry);
  // An inverted entry's senses are of the source language.
  counts_.cutPhraseSenses += DropCutPhraseWords(entry, inverted ? coreFeatures_ : targetCores_);
  NormaliseUsageLabels(entry, source_);
  NoteOffensiveTargets(entry, inverted);
  entryFirstSenseMain_ = FirstSenseIsMain(entry);
  OrderAlphabeticalSenses(entry);
  // The reason stays until the first reading is added.
  if (!filling_) entrySkips_.push_back(ESkip::kNoTranslation);
  ESkip skip = ESkip::kNone;
  if (entry.headwords.empty()) NoteSkip(skip, ESkip::kNoHeadword);
  for (const SFreeDictTerm& term : entry.headwords) {
    const SWordClass termClass = ClassFromGrammar(term.grammar);
    if (termClass.pluralForm) {
      NoteSkip(skip, ESkip::kPluralForm);
      continue;
    }
    std::string headword;
    if (!inverted) {
      if (ConvertHeadword(term.text, headword, skip)) {
        NoteNounReferences(entry, termClass, headword);
        AddTermReadings(entry, termClass, headword, skip);
      }
      continue;
    }
    // Inverted: each translation is a headword, the entry's headword its
    // translation; only the translation's own notes describe it. A gender
    // form after the first is no translation of its own.
    if (term.variant || !ConvertTranslation(PrintableTranslation(term.text), headword)) continue;
    for (const SFreeDictSense& sense : entry.senses) {
      for (const SFreeDictTerm& translation : sense.translations) {
        // The entry's first translation is its main sense: a headword the
        // direction has takes it too ("eat" -> "comer" where the
        // direction's own dictionary gives "comer" only "relish").
        fillMainSense_ = filling_ && &sense == &entry.senses.front() &&
                         &translation == &sense.translations.front() && entry.senses.size() == 1 &&
                         sense.translations.size() == 1;
        const SWordClass translationClass = ClassFromGrammar(translation.grammar);
        std::string other;
        if (translationClass.pluralForm || !ConvertHeadword(translation.text, other, skip)) {
          continue;
        }
        uint8_t partOfSpeech = translationClass.partOfSpeech;
        uint32_t attributes = translationClass.attributes;
        uint32_t* origin = nullptr;
        if (!translationClass.known) {
          attributes = 0;
          partOfSpeech = termClass.partOfSpeech;
          // The note describes the other language's word: a word the core
          // holds in other classes, which the language's dictionaries note
          // in another most often, is a fragment of a list ("interdit"
          // <adj> -> "prohibido, no"), not an adjective "no".
          if (termClass.known && CoreHoldsInOtherClassesOnly(other, partOfSpeech)) continue;
          if (!termClass.known) {
            partOfSpeech = LexiconClass(other, headword);
            origin = &counts_.classesFromLexicon;
            if (partOfSpeech == kPosUnknown) {
              partOfSpeech = GuessClass(other);
              origin = &counts_.classesGuessed;
            }
          }
        }
        if (origin != nullptr && (UnnotedClosedReading(other, partOfSpeech) ||
                                  UnnotedFunctionWordReading(other, headword, partOfSpeech) ||
                                  UnnotedFunctionWordSense(headword, partOfSpeech))) {
          continue;
        }
        unnotedClass_ = origin != nullptr;
        const bool added = AddReading(std::move(other), partOfSpeech, attributes, headword,
                                      CommentOf(translation.labels), skip);
        unnotedClass_ = false;
        if (added && origin != nullptr) ++*origin;
      }
    }
  }
  fillMainSense_ = false;
  if (!filling_ && entrySkips_.back() != ESkip::kNone && skip != ESkip::kNone) {
    entrySkips_.back() = skip;
  }
}

void CDirectionImport::NoteNounReferences(const SFreeDictEntry& entry,
                                          const SWordClass& termClass,
                                          const std::string& headword) {
  if (termClass.partOfSpeech != kPosNoun || CountWords(headword) != 1) return;
  std::string name;
  for (const std::string& reference : entry.references) {
    if (!ConvertToWindows1252(reference, name) || CountWords(name) != 1) continue;
    nounReferences_.insert(headword + '\t' + name);
  }
}

void CDirectionImport::NoteOffensiveTargets(const SFreeDictEntry& entry, bool inverted) {
  const auto note = [this](const SFreeDictTerm& term) {
    std::string text;
    const bool offensive = HasOffensiveLabel(term);
    if (offensive && ConvertTranslation(PrintableTranslation(term.text), text)) {
      offensiveTargets_.insert(LowerWindows1252(text));
    }
    // Every term counts for the registers: converted without the import's
    // counts, which tell what became of the readings.
    if (!ConvertToWindows1252(PrintableTranslation(term.text), text)) return;
    SRegisterCount& count = registerCounts_[LowerWindows1252(StripPlaceholders(text))];
    ++(offensive || HasRegisterLabel(term) ? count.marked : count.plain);
  };
  if (inverted) {
    for (const SFreeDictTerm& term : entry.headwords) note(term);
    return;
  }
  for (const SFreeDictSense& sense : entry.senses) {
    for (const SFreeDictTerm& term : sense.translations) note(term);
  }
}

bool CDirectionImport::IsRegisterTarget(const std::string& translation) const {
  return IsRegisterTarget(translation, routes_);
}

bool CDirectionImport::IsRegisterTarget(const std::string& translation,
                                        const CPivotTranslations* routes) const {
  SRegisterCount count;
  if (routes != nullptr) count = routes->CountRegisterLabels(translation);
  if (!registerCounts_.empty()) {
    const auto found = registerCounts_.find(LowerWindows1252(translation));
    if (found != registerCounts_.end()) {
      count.marked += found->second.marked;
      count.plain += found->second.plain;
    }
  }
  return IsMostlyMarked(count);
}

bool CDirectionImport::IsOffensiveTarget(const std::string& translation) const {
  if (routes_ != nullptr && routes_->IsOffensiveTarget(translation)) return true;
  return !offensiveTargets_.empty() && offensiveTargets_.count(LowerWindows1252(translation)) != 0;
}

void CDirectionImport::AddTermReadings(const SFreeDictEntry& entry, const SWordClass& termClass,
                                       const std::string& headword, ESkip& skip) {
  // Where a candidate's class came from.
  enum class EOrigin : uint8_t { kNotes, kWordList, kLexicon, kGuess };
  struct SCandidate {
    std::string translation;
    std::string comment;
    uint8_t partOfSpeech;
    EOrigin origin;
    bool firstOfSenses;
  };
  std::vector<SCandidate> candidates;
  // How often the lexicons name each class for the entry's translations:
  // a translation they do not know takes the entry's usual class.
  uint32_t votes[kPartOfSpeechCodeCount] = {};
  // The classes the word list names for an unnoted headword come before
  // the lexicons' pooled counts, which let a common noun sense hide a
  // verb ("sapere"); every one of them gets the entry's translations.
  const uint32_t listed = termClass.known ? 0 : classes_.FindListedClasses(headword);
  uint32_t listedUsed = 0;
  for (const SFreeDictSense& sense : entry.senses) {
    for (const SFreeDictTerm& translation : sense.translations) {
      const SWordClass translationClass = ClassFromGrammar(translation.grammar);
      if (translationClass.pluralForm && !termClass.known) {
        NoteSkip(skip, ESkip::kPluralForm);
        continue;
      }
      std::string text;
      if (!ConvertTranslation(translation.text, text)) continue;
      uint8_t partOfSpeech = termClass.partOfSpeech;
      EOrigin origin = EOrigin::kNotes;
      if (!termClass.known && translationClass.known) {
        partOfSpeech = translationClass.partOfSpeech;
      } else if (const uint8_t listedClass =
                     listed != 0 ? ListedClass(listed, headword, text) : kPosUnknown;
                 listedClass != kPosUnknown) {
        partOfSpeech = listedClass;
        origin = EOrigin::kWordList;
        listedUsed |= 1u << partOfSpeech;
      } else if (!termClass.known) {
        partOfSpeech = LexiconClass(headword, text);
        origin = EOrigin::kLexicon;
        ++votes[partOfSpeech];
      }
      // The first of several senses the entry numbers is the one its
      // authors took for the main one ("erhalten": "1. obtener, recibir /
      // etwas bekommen" before "2. conservar, mantener"; "llegar":
      // "1. ankommen 2. eintreffen"), unless it is a word list in
      // alphabetical order that says nothing of what it means
      // (FirstSenseIsMain): there the routes and the dictionaries decide.
      const bool firstOfSenses = entryFirstSenseMain_ && &sense == &entry.senses.front();
      candidates.push_back(
          {std::move(text), CommentOf(translation.labels), partOfSpeech, origin, firstOfSenses});
    }
  }
  const size_t unnoted = candidates.size();
  for (uint8_t p = 1; p < kPartOfSpeechCodeCount; ++p) {
    if ((listed & ~listedUsed & (1u << p)) == 0) continue;
    for (size_t i = 0; i < unnoted; ++i) {
      if (candidates[i].origin != EOrigin::kWordList ||
          KnownInOtherClassOnly(candidates[i].translation, p)) {
        continue;
      }
      SCandidate copy = candidates[i];
      copy.partOfSpeech = p;
      candidates.push_back(std::move(copy));
    }
  }
  uint8_t usual = kPosUnknown;
  for (uint8_t p = 1; p < kPartOfSpeechCodeCount; ++p) {
    if (votes[p] > votes[usual] || (usual == kPosUnknown && votes[p] > 0)) usual = p;
  }
  for (SCandidate& candidate : candidates) {
    if (candidate.origin == EOrigin::kLexicon && candidate.partOfSpeech == kPosUnknown) {
      candidate.partOfSpeech = usual;
      if (usual == kPosUnknown) {
        candidate.partOfSpeech = GuessClass(headword);
        candidate.origin = EOrigin::kGuess;
      }
    }
    const bool noted = candidate.origin == EOrigin::kNotes;
    if (!noted && (UnnotedClosedReading(headword, candidate.partOfSpeech) ||
                   UnnotedFunctionWordReading(headword, candidate.translation,
                                              candidate.partOfSpeech) ||
                   UnnotedFunctionWordSense(candidate.translation, candidate.partOfSpeech))) {
      continue;
    }
    unnotedClass_ = !noted;
    firstOfSenses_ = candidate.firstOfSenses;
    const bool added = AddReading(headword, candidate.partOfSpeech, termClass.attributes,
                                  std::move(candidate.translation),
                                  std::move(candidate.comment), skip);
    unnotedClass_ = false;
    firstOfSenses_ = false;
    if (added) {
      if (candidate.origin == EOrigin::kLexicon || candidate.origin == EOrigin::kWordList) {
        ++counts_.classesFromLexicon;
      }
      if (candidate.origin == EOrigin::kGuess) ++counts_.classesGuessed;
    }
  }
}
