/*
 * Reduces dictionary entries to the word pairs routes can use, and codes them to bytes and back.
 * ExtractPivotEntry sorts an entry's translations into four lists; AppendPivotEntry writes these
 * one after another under a single count, and the reader separates them again by the flag bytes
 * alone. Writer and reader must therefore agree on the term layout, the flag bits and the order in
 * which flags are tested. The reader checks sizes before it reads or allocates, and once failed it
 * stays so.
 */
#include "PivotPairs.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <limits>

#include "FreeDictEntry.h"
#include "HeadwordVariants.h"
#include "ImportText.h"
#include "TranslationCleaning.h"
#include "UsageLabels.h"
#include "base/strings/ByteCoding.h"
#include "model/grammar/PartOfSpeech.h"

namespace {

// These bits are stored in the pairs files, so changing a value would make existing files read
// differently.
enum : uint8_t {
  kFlagKnown = 1,
  kFlagFirstOfSense = 2,
  kFlagOffensive = 4,
  kFlagRegister = 8,
  kFlagComputing = 16,
  kFlagComputingLabelled = 32,
};
// The subtracted byte is the literal's terminating zero, which is not written.
constexpr size_t kMagicLength = sizeof kPivotPairsMagic - 1;
// Count (2) + length (2) bytes before a term's text, part of speech, flags
// and attributes (6) after it.
constexpr size_t kTermFixedBytes = 2 + 6;

// A text past 16 bits is no word a route can use, and the file could not
// hold its length.
bool ToWindows1252(const std::string& utf8, std::string& text) {
  // The size limit is tested after conversion, on the bytes that the 16-bit length will count.
  return ConvertToWindows1252(StripPlaceholders(utf8), text) && !text.empty() &&
         text.size() <= std::numeric_limits<uint16_t>::max();
}

// A term takes its text plus eight bytes: "Haus" gives 2 + 4 + 6 = 12. ReadTerm must mirror any
// change to this order.
void AppendTerm(const SPivotTerm& term, std::string& bytes) {
  AppendUInt16(bytes, static_cast<uint16_t>(term.text.size()));
  bytes += term.text;
  bytes += static_cast<char>(term.wordClass.partOfSpeech);
  bytes += static_cast<char>((term.wordClass.known ? kFlagKnown : 0) |
                             (term.firstOfSense ? kFlagFirstOfSense : 0) |
                             (term.offensive ? kFlagOffensive : 0) |
                             (term.registerMarked ? kFlagRegister : 0) |
                             (term.computing ? kFlagComputing : 0) |
                             (term.computingLabelled ? kFlagComputingLabelled : 0));
  AppendUInt32(bytes, term.wordClass.attributes);
}

}  // namespace

bool ExtractPivotEntry(const std::string& utf8, SPivotEntry& entry,
                       const CCoreFeatures* closed) {
  // Callers reuse one entry for many texts (ForEachPivotEntry does), so every list is emptied
  // first, also for the case that nothing is found.
  entry.headwords.clear();
  entry.translations.clear();
  entry.offensiveTranslations.clear();
  entry.registerTranslations.clear();
  entry.computingTranslations.clear();
  SFreeDictEntry parsed = ParseFreeDictEntry(utf8);
  SplitHeadwordVariants(parsed.headwords);
  CleanSenses(parsed);
  if (closed != nullptr) DropCutPhraseWords(parsed, *closed);
  for (const SFreeDictTerm& head : parsed.headwords) {
    SPivotTerm term;
    term.wordClass = ClassFromGrammar(head.grammar);
    term.offensive = HasOffensiveLabel(head);
    term.registerMarked = HasRegisterLabel(head);
    if (head.variant || term.wordClass.pluralForm ||
        !ToWindows1252(PrintableTranslation(head.text), term.text)) {
      continue;
    }
    entry.headwords.push_back(std::move(term));
  }
  // Without a headword nothing can pair, so the senses are not looked at.
  if (entry.headwords.empty()) return false;
  for (const SFreeDictSense& sense : parsed.senses) {
    // The mark goes to the first translation that reaches entry.translations, not to the first
    // word of the sense: if a slang word comes first and two unlabelled ones follow, the second
    // word gets it.
    bool firstOfSense = true;
    // A sense's subject label stands on one of its words, mostly the last
    // ("Computerdatei, Datei [comp.]", "[comp.] computer file, file"),
    // and names the sense of them all.
    const bool computing = std::any_of(sense.translations.begin(), sense.translations.end(),
                                       [](const SFreeDictTerm& translation) {
                                         return HasComputingLabel(translation);
                                       });
    for (const SFreeDictTerm& translation : sense.translations) {
      SPivotTerm term;
      term.wordClass = ClassFromGrammar(translation.grammar);
      if (!ToWindows1252(translation.text, term.text)) continue;
      // The order of these tests sets the precedence: a word with both an offensive and a register
      // label goes to the offensive list alone. Neither kind is flagged as computing, because that
      // flag is set further down.
      if (HasOffensiveLabel(translation)) {
        term.offensive = true;
        entry.offensiveTranslations.push_back(std::move(term));
        continue;
      }
      if (HasRegisterLabel(translation)) {
        term.registerMarked = true;
        entry.registerTranslations.push_back(std::move(term));
        continue;
      }
      // Tested only after the two labelled kinds, so a vulgar plural form is still recorded while
      // an ordinary one is dropped.
      if (term.wordClass.pluralForm) continue;
      term.computing = computing;
      if (!translation.labels.empty()) {
        // A word labelled with the computing domain (and perhaps another
        // subject: "Bildschirm [comp.] [techn.]") pairs for that sense.
        if (HasComputingLabel(translation)) {
          term.computingLabelled = true;
          entry.computingTranslations.push_back(std::move(term));
        }
        // A word whose labels do not include the computing domain is left out here, without using
        // up the first-of-sense mark.
        continue;
      }
      term.firstOfSense = firstOfSense;
      firstOfSense = false;
      entry.translations.push_back(std::move(term));
    }
  }
  // An entry may be worth keeping with translations empty, so a visitor must not assume that there
  // is an ordinary pair.
  return !entry.translations.empty() || !entry.offensiveTranslations.empty() ||
         !entry.registerTranslations.empty() || !entry.computingTranslations.empty();
}

// All four lists share one 16-bit count, so each is cut to the room the earlier ones leave: after
// 65,000 ordinary translations, 1,000 offensive ones are cut to 535 and the other two lists get
// none. As each size is capped first, the subtractions cannot fall below zero.
void AppendPivotEntry(const SPivotEntry& entry, std::string& bytes) {
  constexpr size_t kMostTerms = std::numeric_limits<uint16_t>::max();
  const size_t headwords = std::min(entry.headwords.size(), kMostTerms);
  const size_t translations = std::min(entry.translations.size(), kMostTerms);
  const size_t offensive =
      std::min(entry.offensiveTranslations.size(), kMostTerms - translations);
  const size_t marked =
      std::min(entry.registerTranslations.size(), kMostTerms - translations - offensive);
  const size_t computing = std::min(entry.computingTranslations.size(),
                                    kMostTerms - translations - offensive - marked);
  AppendUInt16(bytes, static_cast<uint16_t>(headwords));
  AppendUInt16(bytes, static_cast<uint16_t>(translations + offensive + marked + computing));
  for (size_t i = 0; i < headwords; ++i) AppendTerm(entry.headwords[i], bytes);
  for (size_t i = 0; i < translations; ++i) AppendTerm(entry.translations[i], bytes);
  for (size_t i = 0; i < offensive; ++i) {
    // A copy is flagged because the reader knows the list only by its flags; a term whose flag the
    // caller left unset would otherwise come back as an ordinary translation.
    SPivotTerm term = entry.offensiveTranslations[i];
    term.offensive = true;
    AppendTerm(term, bytes);
  }
  for (size_t i = 0; i < marked; ++i) {
    SPivotTerm term = entry.registerTranslations[i];
    term.registerMarked = true;
    AppendTerm(term, bytes);
  }
  for (size_t i = 0; i < computing; ++i) {
    SPivotTerm term = entry.computingTranslations[i];
    term.computing = true;
    term.computingLabelled = true;
    AppendTerm(term, bytes);
  }
}

bool EncodePivotPairs(CDictdReader& reader, std::string& bytes, std::string& message,
                      const CCoreFeatures* closed) {
  // Replaces whatever bytes held. If the reader fails later, the magic and the entries coded
  // before the failure remain in it.
  bytes.assign(kPivotPairsMagic, kMagicLength);
  return ForEachPivotEntry(
      reader, message, [&](const SPivotEntry& entry) { AppendPivotEntry(entry, bytes); }, closed);
}

bool CountPairGenders(const std::string& bytes, CClassLexicon* headwords,
                      CClassLexicon* translations) {
  const auto count = [](CClassLexicon* lexicon, const std::vector<SPivotTerm>& terms) {
    if (lexicon == nullptr) return;
    for (const SPivotTerm& term : terms) {
      // The known flag is needed besides the class: a term whose part of speech no note named says
      // nothing about gender.
      if (term.wordClass.known && term.wordClass.partOfSpeech == kPosNoun) {
        lexicon->CountGenders(term.text, term.wordClass.attributes);
      }
    }
  };
  CPivotPairReader reader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  SPivotEntry entry;
  while (reader.Next(entry)) {
    count(headwords, entry.headwords);
    // The offensive, register and computing lists are not counted.
    count(translations, entry.translations);
  }
  // Next answers false both at the end and at bytes that do not fit; only the failure flag tells
  // them apart.
  return !reader.IsFailed();
}

CPivotPairReader::CPivotPairReader(const uint8_t* data, size_t size)
    : pos_(data), end_(data + size) {
  assert(data != nullptr || size == 0);
  // Empty data fails here too, while the eight magic bytes alone are a valid file without entries.
  if (size < kMagicLength || std::memcmp(data, kPivotPairsMagic, kMagicLength) != 0) {
    failed_ = true;
    pos_ = end_;
    return;
  }
  pos_ += kMagicLength;
}

bool CPivotPairReader::ReadTerm(SPivotTerm& term) {
  // The fixed size is checked before the length is read, and the full size before the text is: a
  // length of 4 needs 12 bytes left.
  if (static_cast<size_t>(end_ - pos_) < kTermFixedBytes) return Fail();
  const uint16_t length = GetUInt16Unchecked(pos_);
  if (static_cast<size_t>(end_ - pos_) < kTermFixedBytes + length) return Fail();
  pos_ += 2;
  term.text.assign(reinterpret_cast<const char*>(pos_), length);
  pos_ += length;
  // The class is a bit of 32-bit masks wherever routes compare classes:
  // a code past the known ones is no class of this file's writer.
  if (pos_[0] >= kPartOfSpeechCodeCount) return Fail();
  // The caller may pass a used term, so class fields the file does not hold, such as pluralForm,
  // are reset and do not keep old values.
  term.wordClass = SWordClass();
  term.wordClass.partOfSpeech = pos_[0];
  term.wordClass.known = (pos_[1] & kFlagKnown) != 0;
  term.firstOfSense = (pos_[1] & kFlagFirstOfSense) != 0;
  term.offensive = (pos_[1] & kFlagOffensive) != 0;
  term.registerMarked = (pos_[1] & kFlagRegister) != 0;
  term.computing = (pos_[1] & kFlagComputing) != 0;
  term.computingLabelled = (pos_[1] & kFlagComputingLabelled) != 0;
  term.wordClass.attributes = GetUInt32Unchecked(pos_ + 2);
  // Steps over the part of speech, the flag byte and the four attribute bytes.
  pos_ += 6;
  return true;
}

// After a failure every further call answers false, and the entry may be partly filled, so it
// should be used only on a true answer.
bool CPivotPairReader::Next(SPivotEntry& entry) {
  if (failed_ || pos_ == end_) return false;
  if (end_ - pos_ < 4) return Fail();
  const uint16_t headwords = GetUInt16Unchecked(pos_);
  const uint16_t translations = GetUInt16Unchecked(pos_ + 2);
  pos_ += 4;
  // Each term takes its fixed bytes at least: a count the rest cannot hold
  // is refused before anything is allocated for it.
  if (static_cast<size_t>(end_ - pos_) < (size_t{headwords} + translations) * kTermFixedBytes) {
    return Fail();
  }
  entry.headwords.resize(headwords);
  entry.translations.clear();
  entry.offensiveTranslations.clear();
  entry.registerTranslations.clear();
  entry.computingTranslations.clear();
  for (SPivotTerm& term : entry.headwords) {
    if (!ReadTerm(term)) return false;
  }
  SPivotTerm term;
  // Each translation returns to its list by its flags, tested in the precedence ExtractPivotEntry
  // uses: offensive, register, then labelled computing. A term that is only of a computing sense
  // stays among the ordinary translations.
  for (uint16_t i = 0; i < translations; ++i) {
    if (!ReadTerm(term)) return false;
    (term.offensive           ? entry.offensiveTranslations
     : term.registerMarked    ? entry.registerTranslations
     : term.computingLabelled ? entry.computingTranslations
                              : entry.translations)
        .push_back(term);
  }
  return true;
}
