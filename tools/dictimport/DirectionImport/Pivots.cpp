// Readings through third languages: the pivoted translations of the
// headwords the direction lacks or may want, and for a thin direction the
// routes through two pivot languages.
#include <string>
#include <unordered_set>
#include <vector>

#include "DirectionImport.h"
#include "DirectionImport/ImportStrings.h"
#include "ImportText.h"
#include "model/grammar/PartOfSpeech.h"
#include "platform/Text.h"

void CDirectionImport::AddPivoted(const CPivotTranslations& pivots) {
  pivoting_ = true;
  // Headwords that have readings already take none through a pivot.
  fillCovered_ = CoveredHeadwords();
  const std::vector<CPivotTranslations::SPivoted> accepted = pivots.Accept();
  ReserveReadings(accepted.size());
  for (const CPivotTranslations::SPivoted& pivoted : accepted) {
    ESkip skip = ESkip::kNone;
    std::string headword;
    std::string translation;
    uint8_t partOfSpeech = kPosUnknown;
    if (!ConvertPivoted(pivoted, headword, translation, partOfSpeech, skip)) continue;
    // A class the first dictionary names is a word of its own where the
    // direction has the headword in other classes only (the verb "comer"
    // beside the noun); a guessed class is not sure enough for that.
    const bool covered =
        pivoted.headClass.known
            ? fillCovered_.count(ClassKey(LowerWindows1252(headword), partOfSpeech)) != 0
            : fillCovered_.count(headword) != 0 ||
                  fillCovered_.count(ClassKey(LowerWindows1252(headword), partOfSpeech)) != 0;
    // Where the direction has the headword, a translation that routes
    // through two pivot languages or more agree on joins its readings, and
    // the ranking weighs it against the direction's own: a dictionary that
    // gives "comer" only as "lunch" still gets "eat".
    // Only nouns, verbs and adjectives whose class the dictionary names
    // take them: the routes of a function word agree on some use of it
    // ("de" -> "à") rather than on the word.
    if (covered && (pivoted.languages < kCoveredPivotLanguages || !pivoted.headClass.known ||
                    !IsContentWordClass(partOfSpeech))) {
      continue;
    }
    // A translation of a class the first dictionary names must be a word of
    // that class where the target language knows it: a route may pass from
    // the verb to the meal ("comer" -> "dinner"). Where the direction lacks
    // the headword, a verb's route that reaches a word the target knows in
    // other classes only passes to a sense of another class: the reading
    // takes the class both languages know the two words in ("flaw":
    // "difetto", "brave": "coraggioso"), or goes where they share none
    // ("stibitzen" through the English verb "cabbage" to the noun
    // "cavolo", plainly another word). A noun's or a function word's
    // translation may be of a class the lexicon does not name for it (the
    // number "Sieben": "sette"; "niemand": "nessuno"), and stays.
    // A phrase the direction lacks takes no word of a register from the
    // routes alone: its words, which the direction translates, say it
    // plainly ("muy bien" through Galician "moi ben" gave only "hunky-dory",
    // which the dictionaries mostly label colloquial).
    if (!covered && CountWords(headword) > 1 && IsRegisterTarget(translation, &pivots)) continue;
    uint32_t attributes = pivoted.headClass.attributes;
    if (pivoted.headClass.known && KnownInOtherClassOnly(translation, partOfSpeech) &&
        (covered || partOfSpeech == kPosVerb)) {
      if (covered) continue;
      partOfSpeech = SharedContentClass(headword, translation);
      if (partOfSpeech == kPosUnknown) continue;
      attributes = 0;
    }
    (void)AddReading(headword, partOfSpeech, attributes, translation, std::string(), skip);
  }
  pivoting_ = false;
  fillCovered_.clear();
}

bool CDirectionImport::ConvertPivoted(const CPivotTranslations::SPivoted& pivoted,
                                      std::string& headword, std::string& translation,
                                      uint8_t& partOfSpeech, ESkip& skip) {
  if (!ConvertHeadword(Win1252ToUtf8(pivoted.headword), headword, skip) ||
      !ConvertTranslation(Win1252ToUtf8(pivoted.translation), translation)) {
    return false;
  }
  partOfSpeech = pivoted.headClass.partOfSpeech;
  if (!pivoted.headClass.known) {
    partOfSpeech = LexiconClass(headword, translation);
    if (partOfSpeech == kPosUnknown) partOfSpeech = GuessClass(headword);
    if (UnnotedClosedReading(headword, partOfSpeech) ||
        UnnotedFunctionWordReading(headword, translation, partOfSpeech)) {
      return false;
    }
  }
  // A class the pivot's own dictionary notes is no note of this direction's:
  // a core function word is a verb only as the unnoted readings are ("what"
  // noted a verb in one dictionary gives no verb "what" -> "como", which
  // would open a clause of its own). Its other classes stand as noted.
  if (pivoted.headClass.known && partOfSpeech == kPosVerb &&
      UnnotedFunctionWordReading(headword, translation, partOfSpeech)) {
    return false;
  }
  return !UnspelledVerb(headword, partOfSpeech);
}

void CDirectionImport::AddLongPivoted(const CPivotTranslations& pivots) {
  longPivoting_ = true;
  // The routes are all walked before the first reading is added, so the
  // keys they are asked about are those there now.
  const auto wanted = [&](const std::string& headword) {
    const std::string key = KeyOf(StripPlaceholders(headword), source_);
    return keyNumbers_.count(key) == 0 && coreKeyReadings_.count(key) == 0;
  };
  for (const CPivotTranslations::SPivoted& pivoted : pivots.AcceptLong(wanted)) {
    ESkip skip = ESkip::kNone;
    std::string headword;
    std::string translation;
    uint8_t partOfSpeech = kPosUnknown;
    if (!ConvertPivoted(pivoted, headword, translation, partOfSpeech, skip)) continue;
    if (KnownInOtherClassOnly(translation, partOfSpeech)) continue;
    (void)AddReading(headword, partOfSpeech, pivoted.headClass.attributes, translation,
                     std::string(), skip);
  }
  longPivoting_ = false;
}
