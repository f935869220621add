#include "ClassAssignment.h"

#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ImportText.h"
#include "WordClasses.h"
#include "base/strings/RefString.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "morphology/EndingRules.h"

namespace {

// Verb prefixes that leave the conjugation of the verb after them alone,
// per language, longest first where one begins another.
struct SVerbPrefixes {
  int32_t language;
  const char* prefixes[52];
};
constexpr SVerbPrefixes kVerbPrefixes[] = {
    {kLanguageEnglish, {"under", "over", "with", "fore", "out", "mis", "re"}},
    // German separable prefixes change where "ge" and "zu" go, never the
    // conjugation: "ankommen" is conjugated as "kommen" whether or not the
    // dictionary says that its prefix separates.
    {kLanguageGerman,
     {"zusammen", "herunter", "hinunter", "zurück", "heraus", "herein", "hinaus", "hinein",
      "herauf", "hinauf", "hinter", "vorbei", "voran", "weiter", "wieder", "wider", "durch",
      "unter", "über", "miss", "fort", "nach", "fest", "zer", "ver", "ent", "emp", "auf", "aus",
      "bei", "ein", "mit", "vor", "weg", "dar", "los", "her", "hin", "be", "ge", "er", "ab",
      "an", "um", "zu"}},
    {kLanguageSpanish,
     {"contra", "entre", "sobre", "super", "retro", "tras", "sos", "sub", "com", "con", "des",
      "dis",    "man",   "pre",   "pro",   "pos",   "de",   "ex",  "ob",  "op",  "re",  "su"}},
    {kLanguagePortuguese,
     {"contra", "entre", "sobre", "super", "retro", "trans", "sub", "com", "con", "des",
      "dis",    "man",   "pre",   "pro",   "de",    "ex",    "ob",  "op",  "re",  "su"}},
    {kLanguageItalian,
     {"contro", "sovra", "inter", "trat", "con", "com", "dis", "man", "pre", "pro", "sos", "sop",
      "ap", "at", "de", "ot", "ri", "so"}},
    {kLanguageFrench,
     {"contre", "entre", "inter", "main", "sur", "sou", "com", "con", "dé", "pré", "pro", "ap",
      "at", "ob", "re", "ré"}},
};
// The shortest listed verb that lends its class.
constexpr size_t kMinimumDonorLength = 5;

bool IsClosedClass(uint8_t partOfSpeech) {
  switch (partOfSpeech) {
    case kPosArticle:
    case kPosPronoun:
    case kPosPersonalPronoun:
    case kPosDemonstrative:
    case kPosPossessiveAdjective:
    case kPosRelative:
      return true;
    default:
      return false;
  }
}

// A part of speech's bit in a mask of listed classes; none for the
// unknown class (code 0), which FindListedClass is never asked about.
uint32_t ListedClassBit(uint8_t partOfSpeech) {
  return partOfSpeech != 0 && partOfSpeech < kPartOfSpeechCodeCount ? 1u << partOfSpeech : 0;
}

}  // namespace

const std::string& CClassAssignment::Key(const std::string& headword, uint8_t partOfSpeech,
                                         bool folded) const {
  key_.clear();
  if (folded) {
    AppendLowerWindows1252(headword, key_);
  } else {
    key_ += headword;
  }
  key_ += '\t';
  key_ += static_cast<char>(partOfSpeech);
  return key_;
}

void CClassAssignment::NoteClass(const std::string& headword, uint8_t partOfSpeech) {
  namedClasses_.insert(Key(headword, partOfSpeech, false));
  if (IsClosedClass(partOfSpeech)) closedWords_[headword] |= partOfSpeech == kPosArticle;
}

bool CClassAssignment::AddWordList(const std::string& utf8) { return ParseWordList(utf8, false); }

bool CClassAssignment::AddSpellerClasses(const std::string& utf8) {
  return ParseWordList(utf8, true);
}

bool CClassAssignment::ParseWordList(const std::string& utf8, bool speller) {
  std::istringstream in(utf8);
  std::string line;
  for (uint32_t number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream fields(line);
    std::string pos;
    if (!(fields >> pos) || pos[0] == '#') continue;
    uint32_t inflectionClass = 0;
    std::string word;
    std::string headword;
    uint8_t partOfSpeech = kPosUnknown;
    bool ok = ParsePartOfSpeech(pos, partOfSpeech) && (fields >> inflectionClass >> word) &&
              inflectionClass >= 1 && inflectionClass <= 254;
    // A headword of several words keeps its blanks.
    for (std::string rest; ok && fields >> rest;) word += " " + rest;
    if (!ok || !ConvertToWindows1252(word, headword)) {
      message_ = "word list line " + std::to_string(number) + ": not a part of speech, a class " +
                 "from 1 to 254 and a Windows-1252 headword";
      return false;
    }
    const auto value = static_cast<uint8_t>(inflectionClass);
    if (speller) {
      spellerClasses_.emplace(Key(headword, partOfSpeech, false), value);
      continue;
    }
    classes_.emplace(Key(headword, partOfSpeech, false), value);
    writtenClasses_[headword] |= ListedClassBit(partOfSpeech);
    if (language_ != kLanguageGerman) {
      classes_.emplace(Key(headword, partOfSpeech, true), value);
      foldedClasses_[LowerWindows1252(headword)] |= ListedClassBit(partOfSpeech);
    }
    NoteClass(headword, partOfSpeech);
  }
  return true;
}

void CClassAssignment::NoteCoreReading(const std::string& headword, uint8_t partOfSpeech) {
  NoteClass(headword, partOfSpeech);
}

uint8_t CClassAssignment::FindListedClass(const std::string& headword, uint8_t partOfSpeech) const {
  auto found = classes_.find(Key(headword, partOfSpeech, false));
  if (found == classes_.end() && language_ != kLanguageGerman) {
    found = classes_.find(Key(headword, partOfSpeech, true));
  }
  return found != classes_.end() ? found->second : 0;
}

uint8_t CClassAssignment::FindSpellerClass(const std::string& headword,
                                           uint8_t partOfSpeech) const {
  const auto found = spellerClasses_.find(Key(headword, partOfSpeech, false));
  return found != spellerClasses_.end() ? found->second : 0;
}

uint32_t CClassAssignment::FindListedClasses(const std::string& headword) const {
  // As FindListedClass for each part of speech: the headword as written,
  // and where the language folds case, lower-cased (which finds the words
  // listed in lower case too, as their folded keys are theirs).
  uint32_t classes = 0;
  if (const auto written = writtenClasses_.find(headword); written != writtenClasses_.end()) {
    classes = written->second;
  }
  if (language_ != kLanguageGerman) {
    const auto folded = foldedClasses_.find(LowerWindows1252(headword));
    if (folded != foldedClasses_.end()) classes |= folded->second;
  }
  return classes;
}

uint8_t CClassAssignment::FindPrefixedClass(const std::string& headword) const {
  const std::vector<std::string>& prefixes = prefixes_;
  for (const std::string& prefix : prefixes) {
    if (headword.size() < prefix.size() + kMinimumDonorLength ||
        LowerWindows1252(headword.substr(0, prefix.size())) != prefix) {
      continue;
    }
    const uint8_t listed = FindListedClass(headword.substr(prefix.size()), kPosVerb);
    if (listed != 0) return listed;
  }
  // A short verb's own table may spell whole words ("vir", "ver"), but a
  // listed verb of another prefix before it conjugates as any verb of that
  // stem does: "devir" as "convir", not as a regular verb in -ir whose
  // "deve" would read the present of "dever".
  for (const std::string& prefix : prefixes) {
    if (headword.size() <= prefix.size() ||
        headword.size() >= prefix.size() + kMinimumDonorLength ||
        LowerWindows1252(headword.substr(0, prefix.size())) != prefix) {
      continue;
    }
    const std::string stem = headword.substr(prefix.size());
    for (const std::string& other : prefixes) {
      if (other == prefix || other.size() + stem.size() < kMinimumDonorLength) continue;
      const uint8_t listed = FindListedClass(other + stem, kPosVerb);
      if (listed != 0) return listed;
    }
  }
  return 0;
}

std::vector<std::string> CClassAssignment::VerbPrefixes(int32_t language) {
  std::vector<std::string> prefixes;
  for (const SVerbPrefixes& row : kVerbPrefixes) {
    if (row.language != language) continue;
    for (const char* prefix : row.prefixes) {
      if (prefix == nullptr) break;
      std::string converted;
      if (ConvertToWindows1252(prefix, converted)) prefixes.push_back(std::move(converted));
    }
  }
  return prefixes;
}

uint8_t CClassAssignment::Assign(const std::string& headword, uint8_t partOfSpeech, uint32_t words,
                                 uint8_t ruleClass) {
  const bool ruleFits = ruleClass != 0 && ruleClass != kNoRuleClass;
  const bool single = words == 1 && headword.size() != 1;
  EClassSource source = ruleFits ? EClassSource::kEndingRule : EClassSource::kNotInflected;
  // What the lists do not name takes the guess the morphology shares with
  // the workbench's words: one letter none, the ending rules, the regular
  // class.
  uint8_t result = GuessedInflectionClass(language_, partOfSpeech,
                                          static_cast<uint32_t>(headword.size()), words, ruleClass);
  if (result != ruleClass) {
    source = result == kNoRuleClass ? EClassSource::kNotInflected : EClassSource::kRegular;
  }
  if (words == 1) {
    const uint8_t prefixed =
        single && partOfSpeech == kPosVerb ? FindPrefixedClass(headword) : static_cast<uint8_t>(0);
    if (const uint8_t listed = FindListedClass(headword, partOfSpeech); listed != 0) {
      result = listed;
      source = EClassSource::kWordList;
    } else if (prefixed != 0) {
      result = prefixed;
      source = EClassSource::kPrefixed;
    } else if (const uint8_t spelled = single ? FindSpellerClass(headword, partOfSpeech)
                                              : static_cast<uint8_t>(0);
               spelled != 0) {
      result = spelled;
      source = EClassSource::kSpeller;
    }
  }
  ++counts_[static_cast<uint32_t>(source)];
  return result;
}

bool CClassAssignment::Contradicts(const std::string& headword, uint8_t partOfSpeech) {
  // An article written with a capital is the article at the start of a
  // sentence, never a word of its own (FreeDict's English "The" translated
  // as the name of The Hague).
  if (partOfSpeech != kPosArticle && closedWords_.count(headword) == 0) {
    key_.clear();
    AppendLowerWindows1252(headword, key_);
    const auto lower = closedWords_.find(key_);
    if (lower != closedWords_.end() && lower->first != headword && lower->second) {
      ++contradicted_;
      return true;
    }
  }
  if (partOfSpeech != kPosNoun && partOfSpeech != kPosVerb && partOfSpeech != kPosAdjective) {
    return false;
  }
  const auto closed = closedWords_.find(headword);
  if (closed == closedWords_.end()) return false;
  // A pronoun's or a demonstrative's homograph may be a real noun or
  // adjective (Spanish "este" east, French "son" sound, English "other");
  // only an article is never one, and none of them is a verb.
  if (partOfSpeech != kPosVerb && !closed->second) return false;
  if (namedClasses_.count(Key(headword, partOfSpeech, false)) != 0) return false;
  ++contradicted_;
  return true;
}

std::string CClassAssignment::FormatCounts() const {
  static constexpr const char* kNames[] = {
      "from the core",      "from the word list", "from a listed verb after a prefix",
      "from the speller",   "by ending rules",    "regular by default",
      "not inflected"};
  static_assert(std::size(kNames) == kClassSourceCount);
  std::string text = "classes:";
  for (uint32_t i = 0; i < kClassSourceCount; ++i) {
    text += (i == 0 ? " " : ", ") + std::to_string(counts_[i]) + " " + kNames[i];
  }
  text += "; " + std::to_string(contradicted_) + " closed-class readings dropped";
  return text;
}
