#include "analysis/analyser/ContractionRules.h"

#include <array>
#include <cstring>
#include <span>

#include "analysis/text/CharacterUtilities.h"
#include "base/strings/CharTables.h"
#include "base/strings/LangString.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/grammar/WordFormRules.h"

// Accented letters are octal escapes (\340 a-grave, \374 u-umlaut, ...):
// unlike hex escapes they cannot swallow the letters written behind them.

namespace contraction_rules {

// ---- Comparisons on the word's characters, without making strings ------

uint32_t Length(const char* text) { return static_cast<uint32_t>(std::strlen(text)); }

bool SameChars(const char* a, const char* b, uint32_t count, bool ignoreCase) {
  if (!ignoreCase) return std::memcmp(a, b, count) == 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (ToUpperChar(static_cast<uint8_t>(a[i])) != ToUpperChar(static_cast<uint8_t>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool Equals(const CRefString& word, const char* text, bool ignoreCase = false) {
  const uint32_t count = Length(text);
  return word.GetLength() == count && SameChars(word.GetText(), text, count, ignoreCase);
}

bool StartsWith(const CRefString& word, const char* text, bool ignoreCase = false) {
  const uint32_t count = Length(text);
  return word.GetLength() >= count && SameChars(word.GetText(), text, count, ignoreCase);
}

bool EndsWith(const CRefString& word, const char* text) {
  const uint32_t count = Length(text);
  const uint32_t length = word.GetLength();
  return length >= count && SameChars(word.GetText() + (length - count), text, count, false);
}

// The first position where the text occurs; -1 when it does not.
int32_t Find(const CRefString& word, const char* text, bool ignoreCase = false) {
  const uint32_t count = Length(text);
  const uint32_t length = word.GetLength();
  for (uint32_t at = 0; at + count <= length; ++at) {
    if (SameChars(word.GetText() + at, text, count, ignoreCase)) return static_cast<int32_t>(at);
  }
  return -1;
}

// Whether the text stands in the word at the position.
bool HasAt(const CRefString& word, uint32_t position, const char* text) {
  const uint32_t count = Length(text);
  return position <= word.GetLength() && word.GetLength() - position >= count &&
         SameChars(word.GetText() + position, text, count, false);
}

CRefString From(const CRefString& word, uint32_t position) {
  return word.Mid(position, word.GetLength());
}

void SetParts(SContractionParts& parts, const CRefString& first, const CRefString& second,
              uint8_t hint1 = 0, uint8_t hint2 = 0) {
  parts.first = first;
  parts.second = second;
  parts.hint1 = hint1;
  parts.hint2 = hint2;
}

// A whole-word row: the word and its two parts, with their hints.
struct SWordRow {
  const char* word;
  const char* first;
  const char* second;
  uint8_t hint1;
  uint8_t hint2;
};

// The tables are scanned row by row for every token, so a row is told
// apart by its first letter before its length is measured: most rows
// differ there already. The word's characters are read once.
class CRowMatcher {
 public:
  explicit CRowMatcher(const CRefString& word)
      : text_(word.GetText()), length_(word.GetLength()) {}
  // Equals(word, candidate), exact.
  bool Matches(const char* candidate) const {
    // Of an empty word the text is "", whose 0 no row's first letter is.
    if (candidate[0] != text_[0]) return false;
    return Length(candidate) == length_ && std::memcmp(candidate, text_, length_) == 0;
  }

 private:
  const char* text_;
  uint32_t length_;
};

// The first row whose word equals the word exactly; null when none does.
const SWordRow* FindRow(std::span<const SWordRow> rows, const CRefString& word) {
  const CRowMatcher matcher(word);
  for (const SWordRow& row : rows) {
    if (matcher.Matches(row.word)) return &row;
  }
  return nullptr;
}

bool ApplyRow(std::span<const SWordRow> rows, const CRefString& word, SContractionParts& parts) {
  const SWordRow* row = FindRow(rows, word);
  if (row == nullptr) return false;
  SetParts(parts, row->first, row->second, row->hint1, row->hint2);
  return true;
}

constexpr uint8_t kVerb = kPosVerb;
constexpr uint8_t kPrep = kPosPreposition;
constexpr uint8_t kArt = kPosArticle;
constexpr uint8_t kPPro = kPosPersonalPronoun;

// ---- English -------------------------------------------------------------

// Words whose "'s" stands for "is".
constexpr const char* kEnglishIsWords[] = {"what's", "how's", "when's", "that's", "it's",
                                           "he's",   "she's", "who's",  "there's"};

void SplitEnglish(const CRefString& word, SContractionParts& parts) {
  if (Equals(word, "cannot")) return SetParts(parts, "can", "not", kVerb);
  if (Equals(word, "an")) return SetParts(parts, "a", CRefString());
  if (Find(word, "'") < 0) return;
  if (Equals(word, "won't")) return SetParts(parts, "will", "not", kVerb);
  if (Equals(word, "can't")) return SetParts(parts, "can", "not", kVerb);
  for (const char* isWord : kEnglishIsWords) {
    if (Equals(word, isWord)) return SetParts(parts, word.Left(word.GetLength() - 2), "is");
  }
  if (Equals(word, "i'm")) return SetParts(parts, "I", "am");

  // Endings that stand for a word of their own, tested in this order, the
  // word cut at the first occurrence ("don't" is "do" + "not"). What comes
  // before "n't" is a verb ("does" is no plural of "doe").
  struct SEnding {
    const char* ending;
    const char* word;
    uint8_t hint1;
    uint8_t hint2;
  };
  constexpr SEnding kEndings[] = {{"n't", "not", kVerb, 0},
                                  {"'ll", "will", 0, kVerb},
                                  {"'re", "are", 0, 0},
                                  {"'ve", "have", 0, 0}};
  for (const SEnding& ending : kEndings) {
    const int32_t at = Find(word, ending.ending);
    if (at >= 0) {
      return SetParts(parts, word.Left(static_cast<uint32_t>(at)), ending.word, ending.hint1,
                      ending.hint2);
    }
  }
  const uint32_t length = word.GetLength();
  // "'d" and "'s" stay as they are: "had"/"would" and "is"/"has"/the
  // genitive are the dictionaries' business. Of the short words only "i'd"
  // is split: "'d" alone is no contraction.
  if (EndsWith(word, "'d") && (length > 3 || Equals(word, "i'd"))) {
    return SetParts(parts, word.Left(length - 2), "'d");
  }
  if (EndsWith(word, "'s") && length > 3) return SetParts(parts, word.Left(length - 2), "'s");
}

// ---- Spanish ---------------------------------------------------------------

// "vd" is matched in lower case: the entry lowers a capital initial before
// any rule sees the word, so the abbreviation "Vd" arrives as "vd".
constexpr SWordRow kSpanishRows[] = {
    {"del", "de", "el", kPrep, kArt},         {"conmigo", "con", "m\355", 0, 0},
    {"contigo", "con", "ti", 0, 0},    {"al", "a", "el", kPrep, kArt},
    {"vd", "Ud.", "", 0, 0},
};

// ---- Portuguese ------------------------------------------------------------

constexpr SWordRow kPortugueseRows[] = {
    {"comigo", "com", "mim", 0, 0},
    {"conosco", "com", "n\363s", 0, 0},
    {"contigo", "com", "ti", 0, 0},
    {"convosco", "com", "v\363s", 0, 0},
    // a + ...
    {"ao", "a", "o", kPrep, kArt},
    {"aos", "a", "os", kPrep, kArt},
    {"\340", "a", "a", kPrep, kArt},
    {"\340s", "a", "as", kPrep, kArt},
    {"aonde", "a", "onde", 0, 0},
    {"\340quele", "a", "aquele", 0, 0},
    {"\340queles", "a", "aqueles", 0, 0},
    {"\340quela", "a", "aquela", 0, 0},
    {"\340quelas", "a", "aquelas", 0, 0},
    {"\340quilo", "a", "aquilo", 0, 0},
    // de + ...
    {"da\355", "de", "a\355", 0, 0},
    {"dali", "de", "ali", 0, 0},
    {"daqui", "de", "aqui", 0, 0},
    {"daquele", "de", "aquele", 0, 0},
    {"daqueles", "de", "aqueles", 0, 0},
    {"daquela", "de", "aquela", 0, 0},
    {"daquelas", "de", "aquelas", 0, 0},
    {"daquilo", "de", "aquilo", 0, 0},
    {"dele", "de", "ele", kPrep, kPPro},
    {"deles", "de", "eles", kPrep, kPPro},
    {"dela", "de", "ela", kPrep, kPPro},
    {"delas", "de", "elas", kPrep, kPPro},
    {"dessa", "de", "essa", 0, 0},
    {"dessas", "de", "essas", 0, 0},
    {"deste", "de", "este", 0, 0},
    {"desta", "de", "esta", 0, 0},
    {"destes", "de", "estes", 0, 0},
    {"destas", "de", "estas", 0, 0},
    {"disso", "de", "isso", 0, 0},
    {"disto", "de", "isto", 0, 0},
    {"donde", "de", "onde", 0, 0},
    {"do", "de", "o", kPrep, kArt},
    {"dos", "de", "os", kPrep, kArt},
    {"da", "de", "a", kPrep, kArt},
    {"das", "de", "as", kPrep, kArt},
    {"dum", "de", "um", kPrep, kArt},
    {"duma", "de", "uma", kPrep, kArt},
    {"duns", "de", "uns", kPrep, kArt},
    {"dumas", "de", "umas", kPrep, kArt},
    // em + ...
    {"naquele", "em", "aquele", 0, 0},
    {"naqueles", "em", "aqueles", 0, 0},
    {"naquela", "em", "aquela", 0, 0},
    {"naquelas", "em", "aquelas", 0, 0},
    {"naquilo", "em", "aquilo", kPrep, kArt},
    {"nele", "em", "ele", kPrep, kPPro},
    {"neles", "em", "eles", kPrep, kPPro},
    {"nela", "em", "ela", kPrep, kPPro},
    {"nelas", "em", "elas", kPrep, kPPro},
    {"nesse", "em", "esse", 0, 0},
    {"nessa", "em", "essa", 0, 0},
    {"nesses", "em", "esses", 0, 0},
    {"nessas", "em", "essas", 0, 0},
    {"neste", "em", "este", 0, 0},
    {"nesta", "em", "esta", 0, 0},
    {"nestes", "em", "estes", 0, 0},
    {"nestas", "em", "estas", 0, 0},
    {"nisso", "em", "isso", 0, 0},
    {"nisto", "em", "isto", 0, 0},
    {"no", "em", "o", kPrep, kArt},
    {"noutro", "em", "outro", 0, 0},
    {"noutra", "em", "outra", 0, 0},
    {"noutros", "em", "outros", 0, 0},
    {"noutras", "em", "outras", 0, 0},
    {"na", "em", "a", kPrep, kArt},
    {"nas", "em", "as", kPrep, kArt},
    {"num", "em", "um", kPrep, kArt},
    {"numa", "em", "uma", kPrep, kArt},
    {"nuns", "em", "uns", kPrep, kArt},
    {"numas", "em", "umas", kPrep, kArt},
    // por + ...
    {"pelo", "por", "o", kPrep, kArt},
    {"pelos", "por", "os", kPrep, kArt},
    {"pela", "por", "a", kPrep, kArt},
    {"pelas", "por", "as", kPrep, kArt},
};

void SplitPortuguese(const CRefString& word, SContractionParts& parts) {
  // "d'" before a word: the word itself waits behind the apostrophe.
  if (StartsWith(word, "D'", true)) return SetParts(parts, "de", From(word, 2));
  ApplyRow(kPortugueseRows, word, parts);
}

// ---- German ----------------------------------------------------------------

constexpr SWordRow kGermanRows[] = {
    // preposition + article
    {"am", "an", "dem", 0, 0},
    {"ans", "an", "das", 0, 0},
    {"beim", "bei", "dem", 0, 0},
    {"ins", "in", "das", 0, 0},
    {"im", "in", "dem", 0, 0},
    {"zum", "zu", "dem", 0, 0},
    {"zur", "zu", "der", 0, 0},
    {"vom", "von", "dem", 0, 0},
    {"aufs", "auf", "das", 0, 0},
    {"durchs", "durch", "das", 0, 0},
    {"f\374rs", "f\374r", "das", 0, 0},
    {"ums", "um", "das", 0, 0},
    {"\374bers", "\374ber", "das", 0, 0},
    {"vors", "vor", "das", 0, 0},
    // da(r) + preposition: "es" (no "damit")
    {"dabei", "bei", "es", 0, 0},
    {"dadurch", "durch", "es", 0, 0},
    {"daf\374r", "f\374r", "es", 0, 0},
    {"dagegen", "gegen", "es", 0, 0},
    {"dahinter", "hinter", "es", 0, 0},
    {"danach", "nach", "es", 0, 0},
    {"daneben", "neben", "es", 0, 0},
    {"dar\374ber", "\374ber", "es", 0, 0},
    {"daran", "an", "es", 0, 0},
    {"darauf", "auf", "es", 0, 0},
    {"daraus", "aus", "es", 0, 0},
    {"darein", "in", "es", 0, 0},
    {"darin", "in", "es", 0, 0},
    {"darnach", "nach", "es", 0, 0},
    {"darneben", "neben", "es", 0, 0},
    {"darum", "um", "es", 0, 0},
    {"darunter", "unter", "es", 0, 0},
    {"davon", "von", "es", 0, 0},
    {"davor", "vor", "es", 0, 0},
    {"dazu", "zu", "es", 0, 0},
    {"dazwischen", "zwischen", "es", 0, 0},
    // wo(r) + preposition: "was"
    {"wobei", "bei", "was", 0, 0},
    {"wodurch", "durch", "was", 0, 0},
    {"wof\374r", "f\374r", "was", 0, 0},
    {"wogegen", "gegen", "was", 0, 0},
    {"wohinter", "hinter", "was", 0, 0},
    {"womit", "mit", "was", 0, 0},
    {"wonach", "nach", "was", 0, 0},
    {"woneben", "neben", "was", 0, 0},
    {"wor\374ber", "\374ber", "was", 0, 0},
    {"woran", "an", "was", 0, 0},
    {"worauf", "auf", "was", 0, 0},
    {"woraus", "aus", "was", 0, 0},
    {"worein", "in", "was", 0, 0},
    {"worin", "in", "was", 0, 0},
    {"worum", "um", "was", 0, 0},
    {"worunter", "unter", "was", 0, 0},
    {"wovon", "von", "was", 0, 0},
    {"wovor", "vor", "was", 0, 0},
    {"wozu", "zu", "was", 0, 0},
    {"wozwischen", "zwischen", "was", 0, 0},
};

void SplitGerman(const CRefString& word, SContractionParts& parts) {
  // Every whole-word row joins an article or pronoun behind its first part.
  if (ApplyRow(kGermanRows, word, parts)) {
    parts.hint2 = kArt;
    return;
  }
  if (Equals(parts.third, "s")) {
    const char* verb = Equals(word, "war'") ? "war" : Equals(word, "w\344r'") ? "w\344re" : nullptr;
    if (verb != nullptr) {
      SetParts(parts, verb, "es", 0, kArt);
      parts.third = CRefString();
      return;
    }
  }
  CRefString first;
  CRefString second;
  if (SplitGermanDeterminer(word, first, second)) return SetParts(parts, first, second, kArt, 0);
  if (SplitZuInfinitive(word, first, second)) return SetParts(parts, first, second, 0, kVerb);
}

// ---- French ----------------------------------------------------------------

constexpr const char* kFrenchCiWords[] = {"celui-ci", "celle-ci", "ceux-ci", "celles-ci"};
constexpr const char* kFrenchLaWords[] = {"celui-l\340", "celle-l\340", "ceux-l\340",
                                          "celles-l\340"};

bool IsOneOf(const CRefString& word, std::span<const char* const> words) {
  const CRowMatcher matcher(word);
  for (const char* text : words) {
    if (matcher.Matches(text)) return true;
  }
  return false;
}

// The elided pronouns and particles: "j'" is "je", and so on.
struct SElision {
  const char* start;
  const char* full;
};
constexpr SElision kFrenchElisions[] = {
    {"J'", "je"}, {"M'", "me"}, {"N'", "ne"}, {"T'", "te"}, {"C'", "ce"}};

constexpr SWordRow kFrenchRows[] = {
    {"au", "\340", "le", kPrep, kArt},
    {"aux", "\340", "les", kPrep, kArt},
    {"des", "de", "les", kPrep, kArt},
    {"du", "de", "le", kPrep, kArt},
};

// "a-t-il": the parts around the euphonic "-t-"; nothing without one.
void SplitEuphonicT(const CRefString& word, SContractionParts& parts) {
  const int32_t at = Find(word, "-t-");
  if (at < 0) return;
  parts.first = word.Left(static_cast<uint32_t>(at));
  CRefString rest = From(word, static_cast<uint32_t>(at) + 3);
  const int32_t again = Find(rest, "-t-");
  if (again >= 0) {
    parts.second = rest.Left(static_cast<uint32_t>(again));
    rest = From(rest, static_cast<uint32_t>(again) + 3);
  }
  parts.third = rest;
}

void SplitFrench(const CRefString& word, SContractionParts& parts) {
  // The elided article and object pronoun are read as their full form:
  // "le" is the headword of both, and the noun after the article brings
  // its own gender ("l'eau").
  if (StartsWith(word, "L'", true)) return SetParts(parts, "le", From(word, 2));
  if (StartsWith(word, "D'", true)) {
    SetParts(parts, "de", From(word, 2));
    if (Equals(parts.second, "au")) {
      parts.second = "\340";
      parts.third = "le";
    } else if (Equals(parts.second, "aux")) {
      parts.second = "\340";
      parts.third = "les";
    }
    return;
  }
  for (const SElision& elision : kFrenchElisions) {
    if (StartsWith(word, elision.start, true)) return SetParts(parts, elision.full, From(word, 2));
  }
  if (Equals(word, "S'ILS", true)) return SetParts(parts, "si", "ils");
  if (Equals(word, "S'IL", true)) return SetParts(parts, "si", "il");
  if (StartsWith(word, "S'", true)) return SetParts(parts, "se", From(word, 2));
  const int32_t que = Find(word, "QU'", true);
  if (que >= 0) {
    const uint32_t at = static_cast<uint32_t>(que);
    return SetParts(parts, CRefString::ConcatText(word.Left(at), "que"), From(word, at + 3));
  }
  if (ApplyRow(kFrenchRows, word, parts)) return;
  const uint32_t length = word.GetLength();
  if (EndsWith(word, "-ci") && !IsOneOf(word, kFrenchCiWords)) {
    return SetParts(parts, word.Left(length - 3), "ci");
  }
  if (EndsWith(word, "-l\340") && !IsOneOf(word, kFrenchLaWords)) {
    return SetParts(parts, word.Left(length - 3), "l\340");
  }
  SplitEuphonicT(word, parts);
}

// ---- Italian ---------------------------------------------------------------

struct STextPair {
  const char* from;
  const char* to;
};

// Contraction -> expansion, the expansion's first blank dividing the first
// part from the second. The elided article "l'" is read as "lo", the
// headword of the article and of the object pronoun; the noun behind it
// brings its own gender. Where a contraction stands twice the first row
// wins. Rows with text behind an apostrophe ("l'i", "c'\350") never match:
// the apostrophe cut has moved that text into the third part before the
// table is read. "gliw", "tutt_" and "quest_" are passed on as they stand.
constexpr STextPair kItalianContractionTable[] = {
    {"l'i", "le i"},       {"glielo", "gliw lo"},  {"gliela", "gliw la"}, {"glieli", "gliw li"},
    {"gliele", "gliw le"}, {"gliel'", "gliw l'"},  {"gliene", "gliw ne"}, {"gl'i", "gli i"},
    {"c'\350", "ci \350"}, {"n'\350", "ne \350"},
    {"al", "a il"},        {"allo", "a lo"},       {"all'", "a lo"},      {"ai", "a i"},
    {"agli", "a gli"},     {"agli'", "a gli"},     {"alla", "a la"},      {"all'", "a il"},
    {"alle", "a le"},
    {"dal", "da il"},      {"dallo", "da lo"},     {"dall'", "da lo"},    {"dai", "da i"},
    {"dagli", "da gli"},   {"dagli'", "da gli"},   {"dalla", "da la"},    {"dall'", "da lo"},
    {"dalle", "da le"},
    {"sul", "su il"},      {"sullo", "su lo"},     {"sull'", "su lo"},    {"sui", "su i"},
    {"sugli", "su gli"},   {"sugli'", "su gli"},   {"sulla", "su la"},    {"sull'", "su lo"},
    {"sulle", "su le"},
    {"del", "di il"},      {"dello", "di lo"},     {"dell'", "di lo"},    {"dei", "di i"},
    {"degli", "di gli"},   {"degli'", "di gli"},   {"della", "di la"},    {"delle", "di le"},
    {"nel", "in il"},      {"nello", "in lo"},     {"nei", "in i"},       {"negli", "in gli"},
    {"negli'", "in gli"},  {"nella", "in la"},     {"nell'", "in lo"},    {"nelle", "in le"},
    {"col", "con il"},     {"coi", "con i"},       {"un'", "un'"},        {"l'", "lo"},
    {"dov'", "dove"},      {"com'", "come"},       {"quand'", "quando"},  {"cos'", "cosa"},
    {"tutt'", "tutt_"},    {"senz'", "senza"},     {"quest'", "quest_"},
    // The euphonic forms of "a", "e" and "o" before a vowel.
    {"ad", "a"},           {"ed", "e"},            {"od", "o"},
    // The auxiliaries and the most frequent verbs drop the final "e" of
    // the infinitive before a consonant ("aver fatto", "far male").
    {"aver", "avere"},     {"esser", "essere"},    {"far", "fare"},       {"dir", "dire"},
    {"andar", "andare"},   {"star", "stare"},      {"poter", "potere"},   {"dover", "dovere"},
    {"voler", "volere"},   {"saper", "sapere"},    {"veder", "vedere"},   {"venir", "venire"},
    // Words cut in front of a noun whose classes have no cut form (bel,
    // buon, quel, san, nessun and alcun are forms of their classes).
    {"qual", "quale"},     {"tal", "tale"},        {"ciascun", "ciascuno"},
};

// The prepositions that join an article, and the articles they join.
constexpr const char* kItalianArticlePrepositions[] = {"a", "da", "su", "di", "in", "con"};
constexpr const char* kItalianArticles[] = {"il", "lo", "i", "gli", "la", "le"};

// Elided form -> full form.
constexpr STextPair kItalianElisionTable[] = {
    {"bell'", "bell'"},
    {"quell'", "quell'"},
    {"dov'", "dove"},
    {"anch'", "anche"},
    {"vent'", "venti"},
    {"trent'", "trenta"},
    {"quarant'", "quaranta"},
    {"cinquant'", "cinquanta"},
    {"sessant'", "sessanta"},
    {"settant'", "settanta"},
    {"ottant'", "ottanta"},
    {"novant'", "novanta"},
    {"cent'", "cento"},
    {"ventun'", "ventuno"},
    {"trentun'", "trentuno"},
    {"quarantun'", "quarantuno"},
    {"cinquantun'", "cinquantuno"},
    {"sessantun'", "sessantuno"},
    {"settantun'", "settantuno"},
    {"ottantun'", "ottantuno"},
    {"novantun'", "novantuno"},
    {"centun'", "centuno"},
    {"duecent'", "duecento"},
    {"trecent'", "trecento"},
    {"quattrocent'", "quattrocento"},
    {"cinquecent'", "cinquecento"},
    {"seicent'", "seicento"},
    {"settecent'", "settecento"},
    {"ottocent'", "ottocento"},
    {"novecent'", "novecento"},
    {"duecentun'", "duecentuno"},
    {"trecentun'", "trecentuno"},
    {"quattrocentun'", "quattrocentuno"},
    {"cinquecentun'", "cinquecentuno"},
    {"seicentun'", "seicentuno"},
    {"settecentun'", "settecentuno"},
    {"ottocentun'", "ottocentuno"},
    {"novecentun'", "novecentuno"},
};

const STextPair* FindPair(std::span<const STextPair> table, const CRefString& word) {
  const CRowMatcher matcher(word);
  for (const STextPair& pair : table) {
    if (matcher.Matches(pair.from)) return &pair;
  }
  return nullptr;
}

// The elided pronouns "m'", "t'", "v'", "c'", "s'" before a word.
bool IsElidedPronoun(const CRefString& word) {
  if (word.GetLength() != 2 || word.GetAt(1) != '\'') return false;
  const char letter = word.GetAt(0);
  return letter == 'm' || letter == 't' || letter == 'v' || letter == 'c' || letter == 's';
}

void SplitItalian(const CRefString& word, SContractionParts& parts) {
  if (const STextPair* row = FindPair(kItalianContractionTable, word)) {
    // The third part keeps the rest behind the apostrophe.
    const CRefString expansion(row->to);
    const int32_t blank = Find(expansion, " ");
    if (blank < 0) return SetParts(parts, expansion, CRefString());
    const uint32_t at = static_cast<uint32_t>(blank);
    const CRefString first = expansion.Left(at);
    const CRefString second = From(expansion, at + 1);
    // A preposition joined with an article: neither part can be read as
    // anything else ("di" no form of "dire", "la" no pronoun).
    if (IsOneOf(first, kItalianArticlePrepositions) && IsOneOf(second, kItalianArticles)) {
      return SetParts(parts, first, second, kPrep, kArt);
    }
    return SetParts(parts, first, second);
  }
  if (EndsWith(word, "'")) {
    if (const STextPair* row = FindPair(kItalianElisionTable, word)) {
      SetParts(parts, row->to, parts.third);
      parts.third = CRefString();
      return;
    }
  }
  const CRefString rest = parts.third;
  if (Equals(word, "gl'") && rest.GetAt(0) == 'i') {
    SetParts(parts, "gli", rest, kPPro);
    parts.third = CRefString();
  }
  if (Equals(word, "d'")) {
    SetParts(parts, "di", rest, kPrep);
    parts.third = CRefString();
  }
  if (Equals(word, "buon'") && rest.GetAt(0) == 'a') {
    SetParts(parts, "buona", rest);
    parts.third = CRefString();
  }
  if (IsElidedPronoun(word)) {
    SetParts(parts, CRefString::ConcatChar(word.Left(1), 'i'), rest);
    parts.third = CRefString();
  }
  if (Equals(word, "degl'")) SetParts(parts, "di", "gli");
}

// ---- Shared steps ----------------------------------------------------------

// Cuts the word behind its first apostrophe; what followed goes to the
// third part.
void CutAtApostrophe(CRefString& word, SContractionParts& parts) {
  const int32_t at = Find(word, "'");
  if (at < 0) return;
  const uint32_t keep = static_cast<uint32_t>(at) + 1;
  parts.third = From(word, keep);
  word.KeepMid(0, keep);
}

// ---- Which words a language's rules can split at all ----------------------

// Every rule reads the word after its capitals are lowered (the initial,
// or every letter of a word in capitals), so each test here reads a letter
// both as written and lowered: it may let through a word no rule splits,
// never keep back one that a rule would. Asked of every token, it spares
// the lowered copy and the rule scans for the many that hold nothing.

// The word, lowered, may be the row's text.
bool MayBe(const CRefString& word, const char* text) {
  const uint32_t length = word.GetLength();
  const char* chars = word.GetText();
  for (uint32_t i = 0; i < length; ++i) {
    const auto c = static_cast<uint8_t>(chars[i]);
    const auto t = static_cast<uint8_t>(text[i]);
    if (t == 0 || (c != t && ToLowerChar(c) != t)) return false;
  }
  return text[length] == 0;
}

// The length of the longest word of a table (kRows, the member kText
// holding a row's word).
template <const auto& kRows, auto kText>
constexpr uint32_t LongestRow() {
  uint32_t longest = 0;
  for (const auto& row : kRows) {
    uint32_t length = 0;
    while ((row.*kText)[length] != 0) ++length;
    if (length > longest) longest = length;
  }
  return longest;
}

// The first letters of a table's words.
template <const auto& kRows, auto kText>
constexpr std::array<bool, 256> RowInitials() {
  std::array<bool, 256> initials{};
  for (const auto& row : kRows) initials[static_cast<uint8_t>((row.*kText)[0])] = true;
  return initials;
}

// Whether the word, lowered, may be one of the table's words. A word
// longer than every row, or beginning with a letter no row begins with,
// is none of them; the rows are told apart by their first letter before
// anything else, as the splitting itself does.
template <const auto& kRows, auto kText>
bool MayBeARow(const CRefString& word) {
  static constexpr uint32_t kLongest = LongestRow<kRows, kText>();
  static constexpr std::array<bool, 256> kInitials = RowInitials<kRows, kText>();
  if (word.GetLength() > kLongest) return false;
  const auto initial = static_cast<uint8_t>(word.GetAt(0));
  const uint8_t lowered = ToLowerChar(initial);
  if (!kInitials[initial] && !kInitials[lowered]) return false;
  for (const auto& row : kRows) {
    const auto first = static_cast<uint8_t>((row.*kText)[0]);
    if ((first == initial || first == lowered) && MayBe(word, row.*kText)) return true;
  }
  return false;
}

// The letters the rules look for anywhere in a word.
struct SWordMarks {
  bool apostrophe = false;
  bool hyphen = false;
  bool zuBehindFirst = false;  // "zu" in either case, not at the start
};

SWordMarks ReadMarks(const CRefString& word) {
  SWordMarks marks;
  const char* chars = word.GetText();
  for (uint32_t i = 0; i < word.GetLength(); ++i) {
    const char c = chars[i];
    marks.apostrophe = marks.apostrophe || c == '\'';
    marks.hyphen = marks.hyphen || c == '-';
    if (i > 0 && i + 1 < word.GetLength() && ToLowerChar(static_cast<uint8_t>(c)) == 'z' &&
        ToLowerChar(static_cast<uint8_t>(chars[i + 1])) == 'u') {
      marks.zuBehindFirst = true;
    }
  }
  return marks;
}

bool MayHoldGermanContraction(const CRefString& word, const SWordMarks& marks) {
  // "war's" and every cut at an apostrophe; "derselbe" and the other
  // determiners; the "zu" infinitives, which end in "n".
  if (marks.apostrophe) return true;
  const auto initial = static_cast<uint8_t>(word.GetAt(0));
  if (initial == 'd' || ToLowerChar(initial) == 'd') return true;
  const auto last = static_cast<uint8_t>(word.GetAt(word.GetLength() - 1));
  if (marks.zuBehindFirst && (last == 'n' || ToLowerChar(last) == 'n')) return true;
  return MayBeARow<kGermanRows, &SWordRow::word>(word);
}

bool MayHoldContraction(int32_t language, const CRefString& word) {
  if (word.IsEmpty()) return false;
  const SWordMarks marks = ReadMarks(word);
  switch (language) {
    case kLanguageEnglish:
      return marks.apostrophe || MayBe(word, "cannot") || MayBe(word, "an");
    case kLanguageFrench:
      // Elisions, "-ci", "-l\340" and the euphonic "-t-", or a row of two
      // or three letters ("au", "des").
      return marks.apostrophe || marks.hyphen || word.GetLength() <= 3;
    case kLanguageSpanish:
      return marks.apostrophe || MayBeARow<kSpanishRows, &SWordRow::word>(word);
    case kLanguagePortuguese:
      return marks.apostrophe || MayBeARow<kPortugueseRows, &SWordRow::word>(word);
    case kLanguageGerman:
      return MayHoldGermanContraction(word, marks);
    case kLanguageItalian:
      return marks.apostrophe || MayBeARow<kItalianContractionTable, &STextPair::from>(word);
    default:
      return false;
  }
}

}  // namespace contraction_rules

bool SplitGermanDeterminer(const CRefString& word, CRefString& first, CRefString& second) {
  if (ToLowerChar(static_cast<uint8_t>(word.GetAt(0))) != 'd') return false;
  const char vowel = word.GetAt(1);
  if (vowel != 'e' && vowel != 'i' && vowel != 'a') return false;
  int32_t at = contraction_rules::Find(word, "jenig");
  if (at < 0) at = contraction_rules::Find(word, "selb");
  if (at != 3) return false;
  first = word.Left(3);
  second = contraction_rules::From(word, 3);
  return true;
}

bool SplitZuInfinitive(const CRefString& word, CRefString& first, CRefString& second) {
  if (!contraction_rules::EndsWith(word, "n")) return false;
  uint8_t caseClass = 0;
  bool hasAccent = false;
  CRefString pattern;
  ClassifyWordCaseAndAccents(CLangString(word, kLanguageGerman), caseClass, hasAccent, pattern);
  if (caseClass == kCaseCapitalInitial) return false;

  const uint32_t length = word.GetLength();
  for (CRefString prefix = FindSeparablePrefix(word, CRefString()); !prefix.IsEmpty();
       prefix = FindSeparablePrefix(word, prefix)) {
    const uint32_t p = prefix.GetLength();
    if (!contraction_rules::HasAt(word, p, "zu")) continue;
    // At least four letters after "zu", or the verb "tun" ("wegzutun").
    if (length > p + 5 || contraction_rules::HasAt(word, p + 2, "tun")) {
      first = "zu";
      second = word;
      second.Delete(p, 2);
      return true;
    }
  }
  return false;
}

bool SplitContractions(int32_t language, CRefString word, SContractionParts& parts) {
  if (!contraction_rules::MayHoldContraction(language, word)) {
    parts = SContractionParts();
    return false;
  }
  const bool allCapitals = word == word.GetUpper();
  if (allCapitals) word = word.GetLower();
  const auto initial = static_cast<uint8_t>(word.GetAt(0));
  const bool capitalised = initial == ToUpperChar(initial);
  if (capitalised) word.SetAt(0, static_cast<char>(ToLowerChar(initial)));
  parts = SContractionParts();

  switch (language) {
    case kLanguageEnglish:
      contraction_rules::SplitEnglish(word, parts);
      break;
    case kLanguageFrench:
      contraction_rules::SplitFrench(word, parts);
      break;
    case kLanguageSpanish:
      contraction_rules::CutAtApostrophe(word, parts);
      contraction_rules::ApplyRow(contraction_rules::kSpanishRows, word, parts);
      break;
    case kLanguagePortuguese:
      contraction_rules::CutAtApostrophe(word, parts);
      contraction_rules::SplitPortuguese(word, parts);
      break;
    case kLanguageGerman:
      contraction_rules::CutAtApostrophe(word, parts);
      contraction_rules::SplitGerman(word, parts);
      break;
    case kLanguageItalian:
      contraction_rules::CutAtApostrophe(word, parts);
      contraction_rules::SplitItalian(word, parts);
      break;
    default:
      break;
  }

  if (parts.first.IsEmpty() && parts.second.IsEmpty()) {
    parts = SContractionParts();
    return false;
  }
  if (capitalised) {
    const auto firstInitial = static_cast<uint8_t>(parts.first.GetAt(0));
    parts.first.SetAt(0, static_cast<char>(ToUpperChar(firstInitial)));
  }
  if (allCapitals) parts.first = parts.first.GetUpper();
  return true;
}
