/*
 * Turns the grammar items of dictionary entries into a word class with noun attributes, and counts
 * across entries which classes and genders each word is given. CountEntryClasses feeds one entry
 * at a time into a source and a target lexicon; Finish condenses the counts into one item per
 * word, which the lookups, Write and ChooseClassFromLexicons work from, and Read loads such items
 * back from a file. Nothing counted is visible to the lookups before Finish has run. Words are
 * keyed by their lower-cased Windows-1252 text. The lookups share the buffer lower_ and NounMask a
 * static table, neither of them locked, so even const calls must not overlap between threads.
 */
#include "WordClasses.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "HeadwordVariants.h"
#include "ImportText.h"
#include "TranslationCleaning.h"
#include "base/strings/RefString.h"
#include "model/grammar/AttributeTable.h"
#include "model/grammar/LanguageTable.h"

namespace {

// The noun attributes the importer writes, in the order they are written.
constexpr const char* kNounAttributeNames[] = {"Masculine", "Feminine", "Neuter", "Proper",
                                               "Plural"};

// The attribute table is fixed for the process and the importer asks for a
// handful of names, hundreds of thousands of times: each is looked up once.
// REQUIRES: name is a text of static storage (it is kept).
uint32_t NounMask(const char* name) {
  struct SKnown {
    const char* name;
    uint32_t mask;
  };
  constexpr size_t kMostNames = 16;
  static SKnown known[kMostNames] = {};
  static size_t count = 0;
  for (size_t i = 0; i < count; ++i) {
    if (std::strcmp(known[i].name, name) == 0) return known[i].mask;
  }
  const uint32_t mask = FindAttributeMask(CRefString(name), kPosNoun);
  // The code here asks for six names, so the table has room to spare. A seventeenth would still
  // get its mask, but by a fresh search at every call.
  if (count < kMostNames) known[count++] = {name, mask};
  return mask;
}

// The part of speech a grammar item names; kPosUnknown for none.
struct SGrammarWord {
  const char* item;
  uint8_t partOfSpeech;
};
// "n", "pl" and the genders have no row because ClassFromGrammar handles them before it looks
// here.
constexpr SGrammarWord kGrammarWords[] = {
    {"noun", kPosNoun},
    {"pn", kPosNoun},
    {"v", kPosVerb},
    {"vi", kPosVerb},
    {"vt", kPosVerb},
    {"verb", kPosVerb},
    {"adj", kPosAdjective},
    {"adv", kPosAdverb},
    {"prep", kPosPreposition},
    {"pron", kPosPronoun},
    {"conj", kPosConjunction},
    {"art", kPosArticle},
    {"num", kPosQuantifier},
    {"int", kPosNonGrammatical},
    {"interj", kPosNonGrammatical},
    {"ptcl", kPosAdverb},
    {"prefix", kPosPrefix},
    {"suffix", kPosSuffix},
};

// Refinements of a pronoun: "<pron, pers>" is a personal pronoun.
constexpr SGrammarWord kPronounKinds[] = {
    {"pers", kPosPersonalPronoun},     {"rel", kPosRelative},         {"dem", kPosDemonstrative},
    {"poss", kPosPossessiveAdjective}, {"interr", kPosInterrogative},
};

// The comparison is exact, so the item must already be in lower case.
uint8_t Lookup(const std::string& item, const SGrammarWord* begin, const SGrammarWord* end) {
  for (const SGrammarWord* word = begin; word != end; ++word) {
    if (item == word->item) return word->partOfSpeech;
  }
  return kPosUnknown;
}

// A gender item and the noun attribute it sets.
uint32_t GenderOf(const std::string& item) {
  if (item == "masc" || item == "m") return NounMask("Masculine");
  if (item == "fem" || item == "f") return NounMask("Feminine");
  if (item == "neut") return NounMask("Neuter");
  return 0;
}

// The first class named wins: "<adj, adv>" stays an adjective.
void SetPartOfSpeech(SWordClass& result, uint8_t partOfSpeech) {
  if (result.known) return;
  result.partOfSpeech = partOfSpeech;
  result.known = true;
}

}  // namespace

uint32_t GenderAttributeMask() {
  return NounMask("Masculine") | NounMask("Feminine") | NounMask("Neuter") |
         NounMask("BothGenders");
}

// German keeps all genders and the Romance languages lose the neuter. English and any unknown
// language code get 0, so no gender bit passes the mask.
uint32_t LanguageGenderMask(int32_t language) {
  switch (language) {
    case kLanguageGerman:
      return GenderAttributeMask();
    case kLanguageSpanish:
    case kLanguageFrench:
    case kLanguageItalian:
    case kLanguagePortuguese:
      return GenderAttributeMask() & ~NounMask("Neuter");
    default:
      return 0;
  }
}

// Reads the items in order, as some change meaning with what came before: {"n", "masc"} is a
// masculine noun, {"n", "n"} a neuter one, {"pron", "pers"} a personal pronoun. Items that match
// nothing are ignored, and a list without a usable item leaves `known` false.
SWordClass ClassFromGrammar(const std::vector<std::string>& grammar) {
  SWordClass result;
  bool plural = false;
  bool nounNamed = false;
  for (const std::string& original : grammar) {
    const std::string item = LowerWindows1252(original);
    if (item == "n") {
      // The first "n" names the noun; after it, "n" is neuter.
      if (nounNamed) result.attributes |= NounMask("Neuter");
      nounNamed = true;
      SetPartOfSpeech(result, kPosNoun);
      continue;
    }
    // Only noted here, since its meaning depends on whether a noun is named, which a later item
    // may still do.
    if (item == "pl") {
      plural = true;
      continue;
    }
    if (const uint32_t gender = GenderOf(item); gender != 0) {
      result.attributes |= gender;
      continue;
    }
    if (item == "pn") result.attributes |= NounMask("Proper");
    if (item == "pn" || item == "noun") nounNamed = true;
    // A kind counts only after "pron"; before it, "pers" is in no table tried and is lost. Once
    // refined, the class is no longer kPosPronoun, so a second kind changes nothing.
    if (result.partOfSpeech == kPosPronoun) {
      const uint8_t kind = Lookup(item, std::begin(kPronounKinds), std::end(kPronounKinds));
      if (kind != kPosUnknown) {
        result.partOfSpeech = kind;
        continue;
      }
    }
    const uint8_t partOfSpeech = Lookup(item, std::begin(kGrammarWords), std::end(kGrammarWords));
    if (partOfSpeech != kPosUnknown) SetPartOfSpeech(result, partOfSpeech);
  }
  // A gender alone ("<masc>" after a translation) names a noun.
  if (!result.known && result.attributes != 0) SetPartOfSpeech(result, kPosNoun);
  // With a named noun, "<n, pl>" is an attribute of the word. "<pl>" or "<masc, pl>" without one
  // marks the text as a plural form, which CountEntryClasses leaves out. With another class, as in
  // "<v, pl>", the plural is dropped.
  if (plural) {
    if (result.known && result.partOfSpeech == kPosNoun && nounNamed) {
      result.attributes |= NounMask("Plural");
    } else if (!result.known || result.partOfSpeech == kPosNoun) {
      result.pluralForm = true;
    }
  }
  // Attributes are noun bits, so those gathered from "<adj, masc>" must not stay on an adjective.
  if (result.partOfSpeech != kPosNoun) result.attributes = 0;
  return result;
}

bool ParsePartOfSpeech(const std::string& field, uint8_t& partOfSpeech) {
  std::string converted;
  if (!ConvertToWindows1252(field, converted)) return false;
  CRefString abbreviation =
      CRefString::FromBytes(converted.data(), static_cast<uint32_t>(converted.size()));
  partOfSpeech = FindPartOfSpeechByAbbreviation(abbreviation);
  // kPosUnknown can mean that nothing was found or that the field is the unknown class's own
  // abbreviation; only the second succeeds, and only in capitals. The output is already written
  // when this returns false, but untouched when the conversion above fails.
  return partOfSpeech != kPosUnknown ||
         abbreviation == GetPartOfSpeechAbbreviation(kPosUnknown).GetUpper();
}

// The names follow the table's order, not the bits': feminine and plural give "+Feminine+Plural".
// Other classes, and nouns without these attributes, give an empty text.
std::string FormatNounAttributes(uint8_t partOfSpeech, uint32_t attributes) {
  if (partOfSpeech != kPosNoun) return std::string();
  std::string text;
  for (const char* name : kNounAttributeNames) {
    if ((attributes & NounMask(name)) != 0) text += std::string("+") + name;
  }
  return text;
}

// ---------------------------------------------------------------------------
// The lexicon.

namespace {

// The genders a lexicon counts, in the order of its counts and letters.
constexpr const char* kGenderNames[] = {"Masculine", "Feminine", "Neuter"};
// Runs parallel to kGenderNames and to the gender counts. The letters are also the file format, so
// changing one makes files written earlier unreadable.
constexpr char kGenderLetters[] = {'M', 'F', 'N'};

// Stops at 65535; wrapping to 0 would make a very frequent class look as if it had never been
// seen.
void Increment(uint16_t& count) {
  if (count < UINT16_MAX) ++count;
}

}  // namespace

void CClassLexicon::Count(const std::string& word, uint8_t partOfSpeech) {
  // The code indexes an array of kPartOfSpeechCodeCount counters, so a larger one must not get
  // through.
  if (word.empty() || partOfSpeech >= kPartOfSpeechCodeCount || partOfSpeech == kPosUnknown) {
    return;
  }
  Increment(CountsOf(word).classes[partOfSpeech]);
}

CClassLexicon::SCounts& CClassLexicon::CountsOf(const std::string& word) {
  lower_.clear();
  AppendLowerWindows1252(word, lower_);
  auto found = counts_.find(lower_);
  if (found == counts_.end()) found = counts_.emplace(lower_, SCounts{}).first;
  return found->second;
}

// A word with two genders in its mask counts for both. A word counted only here has no class, so
// after Finish FindGender knows it while Find returns null.
void CClassLexicon::CountGenders(const std::string& word, uint32_t attributes) {
  if (word.empty()) return;
  for (size_t g = 0; g < std::size(kGenderNames); ++g) {
    if ((attributes & NounMask(kGenderNames[g])) != 0) {
      Increment(CountsOf(word).genders[g]);
    }
  }
}

void CClassLexicon::Finish() {
  for (const auto& [word, counts] : counts_) {
    SItem item;
    uint16_t best = 0;
    for (uint8_t p = 0; p < kPartOfSpeechCodeCount; ++p) {
      if (counts.classes[p] == 0) continue;
      item.partsOfSpeech |= 1u << p;
      // Strictly greater, so of equally frequent classes the one with the lower code stays.
      if (counts.classes[p] > best) {
        best = counts.classes[p];
        item.mostFrequent = p;
      }
    }
    // A gender only where one is named more often than each other.
    uint16_t most = 0;
    bool tie = false;
    for (size_t g = 0; g < std::size(kGenderNames); ++g) {
      // Counts of 3, 3, 1 end as a tie and give no gender; with 2, 2, 5 the third count clears the
      // earlier tie and wins.
      if (counts.genders[g] > most) {
        most = counts.genders[g];
        item.gender = NounMask(kGenderNames[g]);
        tie = false;
      } else if (counts.genders[g] == most && most != 0) {
        tie = true;
      }
    }
    if (tie) item.gender = 0;
    items_[word] = item;
  }
  counts_.clear();
}

// The pointer leads into items_, so it must not be kept across a Read, which clears the table.
const CClassLexicon::SItem* CClassLexicon::Find(const std::string& word) const {
  lower_.clear();
  AppendLowerWindows1252(word, lower_);
  const auto found = items_.find(lower_);
  return found == items_.end() || found->second.partsOfSpeech == 0 ? nullptr : &found->second;
}

uint32_t CClassLexicon::FindGender(const std::string& word) const {
  lower_.clear();
  AppendLowerWindows1252(word, lower_);
  const auto found = items_.find(lower_);
  return found == items_.end() ? 0 : found->second.gender;
}

bool CClassLexicon::Write(const std::string& path) const {
  // Sorted, so that the same dictionaries give the same file.
  std::vector<const std::pair<const std::string, SItem>*> sorted;
  sorted.reserve(items_.size());
  for (const auto& item : items_) sorted.push_back(&item);
  std::sort(sorted.begin(), sorted.end(),
            [](const auto* a, const auto* b) { return a->first < b->first; });
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const auto* item : sorted) {
    // One line per word: most frequent class, bit mask of all classes, then a gender letter if
    // there is one. Classes 3 and 5 with 3 the more frequent give 3 and 40 (8 + 32). Without the
    // cast the class would be written as a raw character.
    out << item->first << '\t' << int(item->second.mostFrequent) << '\t'
        << item->second.partsOfSpeech;
    for (size_t g = 0; g < std::size(kGenderNames); ++g) {
      if (item->second.gender == NounMask(kGenderNames[g])) out << '\t' << kGenderLetters[g];
    }
    out << '\n';
  }
  // Closing flushes the buffer, so that a failure of the last write still shows in the result.
  out.close();
  return !out.fail();
}

// Loads what Write wrote, all or nothing: a malformed line empties the table and returns false. An
// empty file is valid and gives an empty lexicon.
bool CClassLexicon::Read(const std::string& path) {
  items_.clear();
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  if (size < 0) return false;
  std::string text(static_cast<size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(text.data(), size)) return false;
  // Numbers of at most ten digits, ended by `end`; with `ended`, a tab
  // may end it too, and `ended` says which did.
  auto number = [&text](size_t& at, char end, uint64_t& value, char* ended = nullptr) {
    value = 0;
    const size_t start = at;
    // Ten digits cannot overflow 64 bits. An eleventh is then taken as the ending character and
    // fails the check below.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && at - start < 10) {
      value = value * 10 + static_cast<uint64_t>(text[at++] - '0');
    }
    // A number that runs to the end of the text is refused, so the last line needs its line end
    // too.
    if (at == start || at >= text.size()) return false;
    const char after = text[at++];
    if (ended != nullptr) *ended = after;
    return after == end || (ended != nullptr && after == '\t');
  };
  // The gender letter after a tab, ended by a line end.
  auto gender = [&text](size_t& at, uint32_t& mask) {
    if (at + 1 >= text.size() || text[at + 1] != '\n') return false;
    for (size_t g = 0; g < std::size(kGenderLetters); ++g) {
      if (text[at] == kGenderLetters[g]) mask = NounMask(kGenderNames[g]);
    }
    at += 2;
    return mask != 0;
  };
  // A word a line: the table is made as large as it will be at once
  // rather than grown step by step over hundreds of thousands of words.
  items_.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')));
  size_t at = 0;
  while (at < text.size()) {
    const size_t tab = text.find('\t', at);
    uint64_t best = 0;
    uint64_t mask = 0;
    char ended = 0;
    SItem item;
    size_t cursor = tab == std::string::npos ? text.size() : tab + 1;
    // The order of these tests matters: each call moves the cursor past its field, and `ended` is
    // set by the second number before it decides whether a gender follows.
    if (tab == std::string::npos || !number(cursor, '\t', best) ||
        !number(cursor, '\n', mask, &ended) || best >= kPartOfSpeechCodeCount ||
        mask >= (1ull << kPartOfSpeechCodeCount) ||
        (ended == '\t' && !gender(cursor, item.gender))) {
      items_.clear();
      return false;
    }
    item.mostFrequent = static_cast<uint8_t>(best);
    item.partsOfSpeech = static_cast<uint32_t>(mask);
    items_.emplace(text.substr(at, tab - at), item);
    at = cursor;
  }
  return true;
}

// Prefers a class both words have, the headword's main one first. A headword mostly a verb but
// also a noun, with a translation known only as a noun, gives the noun. Null stands for a word its
// lexicon does not know; with both null the result is kPosUnknown.
uint8_t ChooseClassFromLexicons(const CClassLexicon::SItem* headword,
                                const CClassLexicon::SItem* translation) {
  if (headword != nullptr && translation != nullptr) {
    const uint32_t shared = headword->partsOfSpeech & translation->partsOfSpeech;
    if ((shared & (1u << headword->mostFrequent)) != 0) return headword->mostFrequent;
    if ((shared & (1u << translation->mostFrequent)) != 0) return translation->mostFrequent;
    // Neither main class is shared, so the lowest shared code is taken. With nothing shared the
    // headword's main class decides below.
    for (uint8_t p = 1; p < kPartOfSpeechCodeCount; ++p) {
      if ((shared & (1u << p)) != 0) return p;
    }
  }
  if (headword != nullptr) return headword->mostFrequent;
  if (translation != nullptr) return translation->mostFrequent;
  return kPosUnknown;
}

// Takes the entry by value because the cleaning changes it, and the caller's copy must stay as it
// was.
void CountEntryClasses(SFreeDictEntry entry, CClassLexicon& source, CClassLexicon& target) {
  // The lexicons count what the import takes as translations, so sense
  // numbers and glosses never become words of their own.
  CleanSenses(entry);
  std::vector<SFreeDictTerm> headwords = entry.headwords;
  SplitHeadwordVariants(headwords);
  for (const SFreeDictTerm& headword : headwords) {
    const SWordClass headClass = ClassFromGrammar(headword.grammar);
    std::string head;
    // Skips the headword together with its pairs, so its translations gain no class from it.
    if (headClass.pluralForm || !ConvertToWindows1252(headword.text, head)) continue;
    if (headClass.known) source.Count(head, headClass.partOfSpeech);
    // A variant counts for the class but not for the gender.
    if (!headword.variant) source.CountGenders(head, headClass.attributes);
    for (const SFreeDictSense& sense : entry.senses) {
      for (const SFreeDictTerm& translation : sense.translations) {
        const SWordClass translationClass = ClassFromGrammar(translation.grammar);
        std::string text;
        if (translationClass.pluralForm || !ConvertToWindows1252(translation.text, text)) continue;
        // A translation shares the class of its headword, and the other
        // way round, where only one of them names it (a gender never
        // crosses to the other language).
        if (translationClass.known) {
          target.Count(text, translationClass.partOfSpeech);
          // Adds one count for each translation that names a class, so three noun translations
          // weigh three times as much as a headword naming it once.
          if (!headClass.known) source.Count(head, translationClass.partOfSpeech);
        } else if (headClass.known) {
          target.Count(text, headClass.partOfSpeech);
        }
      }
    }
  }
  // A loop of its own, outside the headwords, so that a translation's gender counts once however
  // many headword forms the entry has; its class above counts once for each form.
  for (const SFreeDictSense& sense : entry.senses) {
    for (const SFreeDictTerm& translation : sense.translations) {
      const SWordClass translationClass = ClassFromGrammar(translation.grammar);
      std::string text;
      if (translationClass.attributes == 0 || translationClass.pluralForm ||
          !ConvertToWindows1252(translation.text, text)) {
        continue;
      }
      target.CountGenders(text, translationClass.attributes);
    }
  }
}
