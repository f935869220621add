#include "generation/WordJoining.h"

#include <cstring>
#include <string_view>

#include "base/strings/CharTables.h"
#include "base/strings/ExactText.h"
#include "base/strings/LangString.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingOp.h"
#include "model/rules/ObjectPath.h"
#include "model/tree/ParseNode.h"

namespace word_joining {

// The vowels of the English and Italian rules; "é" and "è" stand twice, as
// the list has always read.
constexpr std::string_view kVowels = "AEIOUaeiou\xE9\xE8\xE0\xE2\xE9\xE8\xEA\xEC\xEF\xF2\xF6\xF9\xFC";
constexpr char kMuteHMark = '`';

// The character at the position; 0 (matching nothing) outside the word.
char At(const CRefString& word, uint32_t position) {
  return position < word.GetLength() ? word.GetText()[position] : '\0';
}

bool IsListVowel(char c) { return c != '\0' && kVowels.find(c) != std::string_view::npos; }

bool HasVowelFlag(char c) { return CharInfoTable[static_cast<uint8_t>(c)].vowel != 0; }

std::string_view View(const CRefString& text) { return {text.GetText(), text.GetLength()}; }

bool EndsWith(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

bool IsOneOf(std::string_view text, std::initializer_list<std::string_view> words) {
  for (std::string_view w : words) {
    if (text == w) return true;
  }
  return false;
}

// The upper-cased first word, cut to its last three characters when it is
// longer (French and Italian key the first word by its ending).
CRefString EndingKey(const CRefString& first) {
  CRefString key = first.GetUpper();
  if (key.GetLength() > 3) key = key.Mid(key.GetLength() - 3, 3);
  return key;
}

// Makes the last character of the first word an apostrophe (the word is
// known not to be empty).
void ElideLast(CRefString& first) { first.SetAt(first.GetLength() - 1, '\''); }

// --- English ---

// Upper-cased beginnings after which a word takes the article that its
// first letter does not suggest. "ONE" counts only as a whole word or
// before a hyphen ("a one-off", but "an onerous task").
struct SArticleStem {
  std::string_view stem;
  EEnglishArticle article;
  bool wholeWord;
};
constexpr SArticleStem kArticleStems[] = {
    {"EU", EEnglishArticle::kA, false},      {"EWE", EEnglishArticle::kA, false},
    {"UNIVERS", EEnglishArticle::kA, false}, {"UNIFORM", EEnglishArticle::kA, false},
    {"UNICORN", EEnglishArticle::kA, false}, {"UNION", EEnglishArticle::kA, false},
    {"UNIQUE", EEnglishArticle::kA, false},  {"UNIT", EEnglishArticle::kA, false},
    {"UNIFI", EEnglishArticle::kA, false},   {"UNIFY", EEnglishArticle::kA, false},
    {"UNISON", EEnglishArticle::kA, false},  {"USE", EEnglishArticle::kA, false},
    {"USU", EEnglishArticle::kA, false},     {"UTENSIL", EEnglishArticle::kA, false},
    {"UTILI", EEnglishArticle::kA, false},   {"UTOPIA", EEnglishArticle::kA, false},
    {"URAN", EEnglishArticle::kA, false},    {"URIN", EEnglishArticle::kA, false},
    {"ONCE", EEnglishArticle::kA, true},     {"ONE", EEnglishArticle::kA, true},
    {"HOUR", EEnglishArticle::kAn, false},   {"HONEST", EEnglishArticle::kAn, false},
    {"HONOR", EEnglishArticle::kAn, false},  {"HONOUR", EEnglishArticle::kAn, false},
    {"HEIR", EEnglishArticle::kAn, false},
};

void JoinEnglish(CRefString& first, CRefString& second) {
  if (!SameText(first, "a") && !SameText(first, "A")) return;
  const CRefString upper = second.GetUpper();
  const EEnglishArticle exception = EnglishArticleException(second);
  const bool wantsAn = exception == EEnglishArticle::kAn ||
                       (exception == EEnglishArticle::kBySpelling &&
                        std::strchr("AEIOU", At(upper, 0)) != nullptr && At(upper, 0) != '\0');
  if (wantsAn) first.AppendChar('n');
}

// --- French ---

void JoinFrench(CRefString& first, CRefString& second, bool secondIsVerb, bool& joined) {
  const uint32_t n = first.GetLength();
  const CRefString upperFirst = first.GetUpper();
  const CRefString upperSecond = second.GetUpper();
  const std::string_view f = View(upperFirst);
  const std::string_view s = View(upperSecond);
  CRefString key = EndingKey(first);
  // A long word ending in "que" elides only as one of the conjunctions
  // below, or when a blank stands before its "que" ("parce que").
  if (n > 4 && SameText(key, "QUE") && At(first, n - 4) != ' ') key = CRefString();
  if ((EndsWith(f, "QUELQUE") && IsOneOf(s, {"UN", "UNE"})) ||
      ((EndsWith(f, "QUOIQUE") || EndsWith(f, "LORSQUE") || EndsWith(f, "PUISQUE")) &&
       IsOneOf(s, {"IL", "ILS", "ELLE", "ELLES", "UN", "UNE", "EN", "ON", "AINSI"})) ||
      EndsWith(f, "JUSQUE")) {
    key = "QUE";
  }
  if (At(key, 0) == ' ') key.Delete(0, 1);

  const char start = At(second, 0);
  const bool vowelStart = (start != '\0' && HasVowelFlag(start)) || start == kMuteHMark;
  CLangString folded(upperSecond, kLanguageFrench);
  folded.FoldToPlainLetters();
  const CRefString plain = folded.GetText().GetUpper();
  const bool onze = SameText(plain, "ONZE") || SameText(plain, "ONZIEME");
  if (vowelStart && !onze &&
      IsOneOf(View(key), {"JE", "LE", "LA", "ME", "TE", "SE", "DE", "QUE", "NE"})) {
    ElideLast(first);
    joined = true;
  }
  if (vowelStart && secondIsVerb && SameText(key, "CE")) {
    ElideLast(first);
    joined = true;
  }
  if (start == kMuteHMark) second.Delete(0, 1);
}

// --- Italian ---

void JoinItalian(CRefString& first, CRefString& second, bool& joined) {
  const CRefString key = EndingKey(first);
  const char start = At(second, 0);
  if (SameText(first, "e") && IsListVowel(start)) first.AppendChar('d');
  const bool il = SameText(key, "IL");
  if ((il || SameText(key, "LA")) && IsListVowel(start)) {
    joined = true;
    if (il) {
      first = At(first, 0) == 'I' ? "L'" : "l'";
    } else {
      first.SetAt(1, '\'');
    }
  }
  const char next = At(second, 1);
  const bool sCluster = start == 's' && next >= 'b' && next <= 'z' && !IsListVowel(next);
  const bool otherCluster = start == 'z' || (start == 'g' && next == 'n') || (start == 'p' && next == 's');
  if (il && (sCluster || otherCluster)) {
    // "il" -> "lo", keeping the capitals: "Il" -> "Lo", "IL" -> "LO".
    const bool capitalInitial = At(first, 0) == 'I';
    const bool allCapitals = At(first, 1) == 'L';
    first = allCapitals ? "LO" : (capitalInitial ? "Lo" : "lo");
  }
}

// --- German ---

struct SGermanContraction {
  const char* article;
  const char* preposition;
  const char* contracted;
};
constexpr SGermanContraction kGermanContractions[] = {
    {"dem", "an", "am"},   {"dem", "zu", "zum"},   {"dem", "bei", "beim"}, {"dem", "in", "im"},
    {"dem", "von", "vom"}, {"dem", "An", "Am"},    {"dem", "Zu", "Zum"},   {"dem", "Bei", "Beim"},
    {"dem", "In", "Im"},   {"dem", "Von", "Vom"},  {"das", "an", "ans"},   {"das", "in", "ins"},
    {"das", "An", "Ans"},  {"das", "In", "Ins"},   {"der", "zu", "zur"},   {"der", "Zu", "Zur"},
};

void JoinGerman(CRefString& first, CRefString& second, bool secondIsRelative, bool& joined) {
  if (secondIsRelative) return;
  for (const SGermanContraction& row : kGermanContractions) {
    if (SameText(second, row.article) && SameText(first, row.preposition)) {
      first = row.contracted;
      second = CRefString();
      joined = true;
      return;
    }
  }
}

}  // namespace word_joining

bool JoinFrenchVerbPronoun(CRefString& verb, CRefString& pronoun) {
  using word_joining::At;
  using word_joining::IsOneOf;
  using word_joining::View;
  const CRefString lower = pronoun.GetLower();
  const std::string_view p = View(lower);
  // Only pronouns that are always a subject (je, tu, il ...) or an
  // imperative's object (moi, toi): "nous", "vous", "le" and the other
  // objects after a verb may belong to an infinitive that follows ("je veux
  // le faire", "il va vous aider").
  const bool subject = IsOneOf(p, {"je", "tu", "il", "elle", "on", "ils", "elles"});
  const bool object = IsOneOf(p, {"moi", "toi"});
  if (verb.IsEmpty() || (!subject && !object)) return false;
  // "c'est elle", "qu'est lui": a joined word before the pronoun is no
  // inverted verb, and "est elle" after it is a stressed pronoun.
  if (View(verb).find('\'') != std::string_view::npos) return false;
  // The second part of a negation is written by its verb's node but is no
  // verb: "ne peut pas le faire".
  const CRefString lowerVerb = verb.GetLower();
  if (IsOneOf(View(lowerVerb), {"pas", "plus", "jamais", "rien", "point", "personne", "gu\xE8re"})) {
    return false;
  }
  // "peux" + "je" is written "puis-je".
  if (p == "je" && View(lowerVerb) == "peux") verb = At(verb, 0) == 'P' ? "Puis" : "puis";
  const char last = At(verb, verb.GetLength() - 1);
  // A verb ending in a vowel takes a "t" before il, elle, on: "a-t-il".
  const bool euphonic = (last == 'a' || last == 'e') && IsOneOf(p, {"il", "elle", "on"});
  verb.AppendText(euphonic ? "-t-" : "-");
  return true;
}

EEnglishArticle EnglishArticleException(const CRefString& word) {
  const CRefString upper = word.GetUpper();
  const std::string_view w = word_joining::View(upper);
  for (const word_joining::SArticleStem& row : word_joining::kArticleStems) {
    if (w.substr(0, row.stem.size()) != row.stem) continue;
    if (row.wholeWord && w.size() > row.stem.size() && w[row.stem.size()] != '-') continue;
    return row.article;
  }
  return EEnglishArticle::kBySpelling;
}

bool JoinOrElideWords(int32_t language, CRefString& first, CRefString& second, bool secondIsVerb,
                      bool secondIsRelative) {
  bool joined = false;
  switch (language) {
    case kLanguageEnglish:
      word_joining::JoinEnglish(first, second);
      break;
    case kLanguageFrench:
      word_joining::JoinFrench(first, second, secondIsVerb, joined);
      break;
    case kLanguageItalian:
      word_joining::JoinItalian(first, second, joined);
      break;
    case kLanguageGerman:
      word_joining::JoinGerman(first, second, secondIsRelative, joined);
      break;
    default:
      break;
  }
  return joined;
}

bool JoinAdjacentWords(int32_t language, CRefString& first, CRefString& second,
                       const CObjectRef& secondNode) {
  CObjectPath target;
  target.side = kPathSideTarget;
  const CTaggedValue none;
  const bool isVerb = secondNode.TestOpExAt(target, CReadingOp(ReadingOpCategory, kPosVerb, none));
  const bool isRelative =
      secondNode.TestOpExAt(target, CReadingOp(ReadingOpCategory, kPosRelative, none));
  return JoinOrElideWords(language, first, second, isVerb, isRelative);
}
