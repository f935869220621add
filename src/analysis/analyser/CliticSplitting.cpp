// Clitic splitting: object pronouns attached to a Romance verb (French
// "donne-moi", Italian "dimmelo", Spanish "dámelo", Portuguese "vendê-lo",
// "dar-te-ei") and the German diminutive suffixes ("Häuschen") are cut off,
// the host's dictionary form is rebuilt where the attachment changed it,
// and the first candidate host that the dictionary analysis finds (for the
// Romance languages with a reading of the right kind) is taken.
#include "analysis/analyser/WordAnalyser.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "base/strings/CharTables.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/EntryContainers.h"
#include "morphology/MorphologyText.h"

// Accented letters are octal escapes: unlike hex escapes they cannot
// swallow the letters written behind them.

namespace {

// ---- The tables --------------------------------------------------------

// A clitic ending (upper case, plain letters) and the pronouns it stands for.
struct SCliticRow {
  const char* pattern;
  const char* expansion;
};

constexpr SCliticRow kFrenchCliticTable[] = {
    {"-Y", "y"},         {"-EN", "en"},       {"-IL", "il"},       {"-ILS", "ils"},
    {"-ELLE", "elle"},   {"-ELLES", "elles"}, {"-ON", "on"},       {"-JE", "je"},
    {"-TU", "tu"},       {"-TOI", "toi"},     {"-NOUS", "nous"},   {"-VOUS", "vous"},
    {"-LEUR", "leur"},   {"-LES", "les"},     {"-LE", "le"},       {"-LA", "la"},
    {"-CE", "ce"},       {"-ME", "me"},       {"-MOI", "moi"},     {"-LUI", "lui"},
    {"-T-IL", "il"},     {"-T-ELLE", "elle"}, {"-T-ON", "on"},
};

// A row whose pattern repeats the row before it ("LA", "LO") would try
// again the very hosts that just failed, so it is passed over; the "La" of
// the second "LA" row can therefore never reach a caller.
constexpr SCliticRow kItalianCliticTable[] = {
    {"GLIELA", "gli la"}, {"GLIELE", "gli le"}, {"GLIELI", "gli li"}, {"GLIELO", "gli lo"},
    {"GLIENE", "gli ne"}, {"GLIERNE", "gli ne"},
    {"CELA", "ce la"},    {"CELE", "ce le"},    {"CELI", "ce li"},    {"CELO", "ce lo"},
    {"CENE", "ce ne"},
    {"MELA", "me la"},    {"MELE", "me le"},    {"MELI", "me li"},    {"MELO", "me lo"},
    {"MENE", "me ne"},
    {"TELA", "te la"},    {"TELE", "te le"},    {"TELI", "te li"},    {"TELO", "te lo"},
    {"TENE", "te ne"},
    {"VELA", "ve la"},    {"VELE", "ve le"},    {"VELI", "ve li"},    {"VELO", "ve lo"},
    {"VENE", "ve ne"},
    {"SELA", "se la"},    {"SELE", "se le"},    {"SELI", "se li"},    {"SELO", "se lo"},
    {"SENE", "se ne"},
    {"GLI", "gli"},       {"CI", "ci"},         {"LA", "la"},         {"LA", "La"},
    {"LI", "li"},         {"LO", "lo"},         {"LO", "lo"},         {"MI", "mi"},
    {"TI", "ti"},         {"VI", "vi"},         {"LE", "le"},         {"NE", "ne"},
    {"SI", "si"},
};

// Only the first row whose pattern equals the clitic is tried: a later row
// of the same pattern (the second "NOS", "os" after a nasal verb ending)
// would try the very hosts that just failed.
constexpr SCliticRow kPortugueseCliticTable[] = {
    {"ME", "me"},  {"TE", "te"},   {"SE", "se"}, {"NOS", "nos"}, {"VOS", "vos"},
    {"LHE", "lhe"}, {"LHES", "lhes"}, {"O", "o"}, {"A", "a"},     {"OS", "os"},
    {"AS", "as"},  {"LO", "o"},    {"LA", "a"},  {"LOS", "os"},  {"LAS", "as"},
    {"NO", "o"},   {"NA", "a"},    {"NOS", "os"}, {"NAS", "as"},
};

// A Spanish row also names the row to try when its host fails: a word
// ending in "noslo" may be "nos" + "lo", "os" + "lo" or "lo" alone.
constexpr uint32_t kNoRow = 0xFFFF;

struct SChainedCliticRow {
  const char* pattern;
  const char* expansion;
  uint8_t flag;  // 1 on the rows of two pronouns; the splitting does not read it
  uint32_t next;
};

constexpr SChainedCliticRow kSpanishCliticTable[] = {
    {"LES", "les", 0, 1},         {"LE", "le", 0, kNoRow},      {"ME", "me", 0, kNoRow},
    {"TE", "te", 0, kNoRow},      {"SE", "se", 0, kNoRow},      {"NOS", "nos", 0, kNoRow},
    {"NOSLO", "nos lo", 1, 10},   {"NOSLA", "nos la", 1, 11},   {"NOSLOS", "nos los", 1, 12},
    {"NOSLAS", "nos las", 1, 13}, {"OSLO", "os lo", 1, 26},     {"OSLA", "os la", 1, 27},
    {"OSLOS", "os los", 1, 28},   {"OSLAS", "os las", 1, 29},   {"MELO", "me lo", 1, 26},
    {"MELA", "me la", 1, 27},     {"MELOS", "me los", 1, 28},   {"MELAS", "me las", 1, 29},
    {"TELO", "te lo", 1, 26},     {"TELA", "te la", 1, 27},     {"TELOS", "te los", 1, 28},
    {"TELAS", "te las", 1, 29},   {"SELO", "se lo", 1, 26},     {"SELA", "se la", 1, 27},
    {"SELOS", "se los", 1, 28},   {"SELAS", "se las", 1, 29},   {"LO", "lo", 0, kNoRow},
    {"LA", "la", 0, kNoRow},      {"LOS", "los", 0, kNoRow},    {"LAS", "las", 0, kNoRow},
    {"OS", "os", 0, kNoRow},
};
static_assert(std::size(kSpanishCliticTable) == 31);

// The module's feature key that marks a verb form carrying enclitics.
constexpr uint8_t kEncliticFeature = 17;

// ---- Texts ---------------------------------------------------------------

uint32_t Length(const char* text) { return static_cast<uint32_t>(std::strlen(text)); }

bool EndsWith(const CRefString& word, const char* ending) {
  const uint32_t count = Length(ending);
  const uint32_t length = word.GetLength();
  return length >= count && std::memcmp(word.GetText() + (length - count), ending, count) == 0;
}

bool EndsWithIgnoringCase(const CRefString& word, const char* ending) {
  const uint32_t count = Length(ending);
  const uint32_t length = word.GetLength();
  if (length < count) return false;
  for (uint32_t i = 0; i < count; ++i) {
    const auto a = static_cast<uint8_t>(word.GetAt(length - count + i));
    if (ToUpperChar(a) != ToUpperChar(static_cast<uint8_t>(ending[i]))) return false;
  }
  return true;
}

char LastChar(const CRefString& text) {
  const uint32_t length = text.GetLength();
  return length == 0 ? '\0' : text.GetAt(length - 1);
}

// ---- Host tests ------------------------------------------------------------

enum class EAttempt { kRejected, kAccepted, kFailed };

bool HasLiveReading(const CWordHandle& handle) {
  for (uint8_t i = 0; i < handle.GetReadingCount(); ++i) {
    if (handle.GetReadingState(i) == 0) return true;
  }
  return false;
}

// Keeps the readings of the part of speech when there are any; accepts a
// handle that still holds a reading.
template <uint8_t kCategory>
bool KeepCategoryReadings(CWordHandle& handle) {
  handle.KeepCategory(kCategory);
  return HasLiveReading(handle);
}

bool AcceptAnyHost(CWordHandle&) { return true; }

// Keeps, of the verb readings, the analysed forms that can carry an
// enclitic; other readings, and verb readings left without such a form,
// are marked as removed. A verb reading without analysed forms (the
// headword itself) stays. True when anything was kept.
template <typename KeepForm>
bool KeepEncliticForms(CWordHandle& handle, KeepForm keepForm) {
  bool kept = false;
  for (uint8_t i = 0; i < handle.GetReadingCount(); ++i) {
    if (handle.GetReadingState(i) != 0) continue;
    const bool verb = handle.GetReadingCategory(i, false) == kPosVerb;
    CEntryInfoHandle reading = handle.GetReading(i);
    const CCodedTextArray& forms = reading.GetFormCodes();
    if (forms.GetCount() == 0) {
      if (verb) {
        kept = true;
      } else {
        handle.SetReadingState(i, 1);
      }
      continue;
    }
    CCodedTextArray keptForms;
    for (uint32_t f = 0; verb && f < forms.GetCount(); ++f) {
      if (keepForm(forms.GetAt(f))) keptForms.Append(forms.GetAt(f));
    }
    if (keptForms.GetCount() == 0) {
      handle.SetReadingState(i, 1);
      continue;
    }
    kept = true;
    if (keptForms.GetCount() == forms.GetCount()) continue;
    // The reading's own copy: its body may be shared with other words.
    if (reading.MakeUnique() == nullptr) continue;
    reading.CodedTextsRef() = keptForms;
    handle.SetReading(i, reading);
  }
  return kept;
}

// Italian: a host must be a verb; of its forms those of groups 9 and 1
// carry enclitics.
bool KeepEncliticHostReadings(CWordHandle& handle) {
  if (!handle.KeepCategory(kPosVerb)) return false;
  return KeepEncliticForms(handle, [](const CCodedText& form) {
    return form.formGroup == 9 || form.formGroup == 1;
  });
}

// Spanish: the forms of group 9, and of group 1 the forms 1 and 6.
bool KeepSpanishHostReadings(CWordHandle& handle) {
  return KeepEncliticForms(handle, [](const CCodedText& form) {
    return form.formGroup == 9 ||
           (form.formGroup == 1 && (form.formNumber == 1 || form.formNumber == 6));
  });
}

using HostTest = bool (*)(CWordHandle&);

// Looks a host (plain letters, upper case) up and applies the language's
// test to what was found.
EAttempt TryHost(CSourceWordAnalyser& analyser, const CRefString& host, CWordHandle& handle,
                 HostTest test) {
  if (host.IsEmpty()) return EAttempt::kRejected;
  if (!analyser.LookUpWordForms(CLangString(host, analyser.GetLanguage()), handle)) {
    return analyser.GetStatus() != 0 ? EAttempt::kFailed : EAttempt::kRejected;
  }
  return test(handle) ? EAttempt::kAccepted : EAttempt::kRejected;
}

// The outcome of a language's procedure: the host and the clitic text.
struct SCliticSplit {
  CRefString host;
  CRefString clitic;
};

// ---- French ----------------------------------------------------------------

bool SplitFrenchClitics(CSourceWordAnalyser& analyser, const CRefString& folded,
                        CWordHandle& handle, SCliticSplit& split) {
  for (const SCliticRow& row : kFrenchCliticTable) {
    const uint32_t count = Length(row.pattern);
    if (count >= folded.GetLength() || !EndsWith(folded, row.pattern)) continue;
    const CRefString host = folded.Left(folded.GetLength() - count);
    switch (TryHost(analyser, host, handle, AcceptAnyHost)) {
      case EAttempt::kAccepted:
        split = {host, row.expansion};
        return true;
      case EAttempt::kFailed:
        return false;
      case EAttempt::kRejected:
        break;
    }
  }
  return false;
}

// ---- Italian ---------------------------------------------------------------

class CItalianHostSearch {
 public:
  CItalianHostSearch(CSourceWordAnalyser& analyser, CWordHandle& handle)
      : analyser_(analyser), handle_(handle) {}

  // The candidates for the host left when the pattern was cut off, in
  // order; the first one accepted is the answer.
  EAttempt Search(const CRefString& host, char patternInitial, CRefString& found) {
    const uint32_t length = host.GetLength();
    const char last = LastChar(host);
    // An infinitive that lost its final "e" to the pronoun: parlar-mi. It
    // comes first: the dictionaries list some cut infinitives ("far",
    // "aver") as headwords of their own, which only garble the verb.
    const char beforeLast = length >= 2 ? host.GetAt(length - 2) : '\0';
    EAttempt attempt = EAttempt::kRejected;
    if (length > 2 && last == 'R' && (beforeLast == 'A' || beforeLast == 'I' || beforeLast == 'E')) {
      attempt = TryKnown(CRefString::ConcatText(host, "E"), found);
    }
    if (attempt == EAttempt::kRejected) attempt = Try(host, true, found);
    // A contracted infinitive in "-rre": por-lo.
    if (attempt == EAttempt::kRejected && length > 3 && last == 'R') {
      attempt = TryKnown(CRefString::ConcatText(host, "RE"), found);
    }
    // A truncated imperative: fa'-lo.
    if (attempt == EAttempt::kRejected && length > 1 && last != 'R') {
      attempt = Try(CRefString::ConcatChar(host, '\''), true, found);
    }
    // A consonant doubled behind a monosyllabic imperative: dammi, fallo,
    // dicci.
    if (attempt == EAttempt::kRejected && length >= 2 && length <= 5 && last == patternInitial &&
        (last == 'L' || last == 'M' || last == 'C')) {
      const CRefString single = host.Left(length - 1);
      attempt = Try(single, true, found);
      if (attempt == EAttempt::kRejected) {
        attempt = Try(CRefString::ConcatChar(single, '\''), true, found);
      }
    }
    return attempt;
  }

 private:
  EAttempt Try(const CRefString& candidate, bool markFeature, CRefString& found) {
    const EAttempt attempt = TryHost(analyser_, candidate, handle_, KeepEncliticHostReadings);
    if (attempt != EAttempt::kAccepted) return attempt;
    found = candidate;
    if (markFeature && analyser_.GetModule() != nullptr) {
      // Narrows the verb readings to forms that take enclitics where the
      // module knows the feature; the host is accepted whatever it answers.
      static_cast<void>(analyser_.GetModule()->SetFeature(handle_, kPosVerb, kEncliticFeature));
    }
    return attempt;
  }

  // A rebuilt infinitive is looked up only when it is a headword.
  EAttempt TryKnown(const CRefString& candidate, CRefString& found) {
    if (!analyser_.ContainsHeadword(CLangString(candidate, analyser_.GetLanguage()))) {
      return analyser_.GetStatus() != 0 ? EAttempt::kFailed : EAttempt::kRejected;
    }
    return Try(candidate, false, found);
  }

  CSourceWordAnalyser& analyser_;
  CWordHandle& handle_;
};

bool SplitItalianClitics(CSourceWordAnalyser& analyser, const CRefString& folded,
                         CWordHandle& handle, SCliticSplit& split) {
  CItalianHostSearch search(analyser, handle);
  const char* previous = "";
  for (const SCliticRow& row : kItalianCliticTable) {
    const bool repeated = std::strcmp(row.pattern, previous) == 0;
    previous = row.pattern;
    if (repeated) continue;
    const uint32_t count = Length(row.pattern);
    if (folded.GetLength() < count + 2 || !EndsWith(folded, row.pattern)) continue;
    const CRefString host = folded.Left(folded.GetLength() - count);
    CRefString found;
    switch (search.Search(host, row.pattern[0], found)) {
      case EAttempt::kAccepted:
        split = {found, row.expansion};
        return true;
      case EAttempt::kFailed:
        return false;
      case EAttempt::kRejected:
        break;
    }
  }
  return false;
}

// ---- Spanish ---------------------------------------------------------------

// The row the word's ending leads to, or kNoRow when the ending carries no
// clitic. REQUIRES: the word has at least four characters.
uint32_t SelectSpanishRow(const CRefString& word) {
  assert(word.GetLength() >= 4);
  uint32_t i = word.GetLength() - 1;
  const bool plural = word.GetAt(i) == 'S';
  if (plural) --i;
  const char last = word.GetAt(i);
  const char before = word.GetAt(i - 1);
  if (last == 'O' || last == 'A') {
    const bool feminine = last == 'A';
    if (plural && !feminine && before == 'N') return 5;  // ...NOS
    if (before != 'L') return 30;                         // ...OS
    // "dalo": too short to hold a pronoun before "lo".
    if (i - 1 < 3) return kNoRow;
    const uint32_t k = i - 2;
    uint32_t row = 26;
    if (word.GetAt(k) == 'E') {
      switch (word.GetAt(k - 1)) {
        case 'M': row = 14; break;
        case 'T': row = 18; break;
        case 'S': row = 22; break;
        default: break;
      }
    } else if (word.GetAt(k) == 'S' && word.GetAt(k - 1) == 'O') {
      row = word.GetAt(k - 2) == 'N' ? 6 : 10;
    }
    return row + (plural ? 2 : 0) + (feminine ? 1 : 0);
  }
  if (last != 'E') return kNoRow;
  if (plural) return before == 'L' ? 0 : kNoRow;
  switch (before) {
    case 'L': return 1;
    case 'M': return 2;
    case 'T': return 3;
    case 'S': return 4;
    default: return kNoRow;
  }
}

// The row of "nos" alone: a first person plural imperative loses its
// final "s" before it (escondamos + nos: escond�monos).
constexpr uint32_t kSpanishNosRow = 5;

EAttempt TrySpanishHost(CSourceWordAnalyser& analyser, uint32_t row, CRefString& host,
                        CWordHandle& handle) {
  EAttempt attempt = TryHost(analyser, host, handle, KeepSpanishHostReadings);
  if (attempt == EAttempt::kRejected && row == kSpanishNosRow && EndsWith(host, "MO")) {
    const CRefString restored = CRefString::ConcatChar(host, 'S');
    attempt = TryHost(analyser, restored, handle, KeepSpanishHostReadings);
    if (attempt == EAttempt::kAccepted) host = restored;
  }
  return attempt;
}

// The host as the folding left it, with the word's own "�" and "�" back:
// folding takes off the written accent that the attachment puts on the
// verb (ense�a + le: ens��ale), and with it these two, which are letters
// of their own ("ensenar" is another verb than "ense�ar").
CRefString WithSpanishLettersOf(const CRefString& host, const CRefString& written) {
  CRefString restored = host;
  const uint32_t count = std::min(host.GetLength(), written.GetLength());
  for (uint32_t i = 0; i < count; ++i) {
    const auto c = static_cast<uint8_t>(written.GetAt(i));
    if (c == 0xD1 || c == 0xF1) restored.SetAt(i, '\321');       // � �
    else if (c == 0xDC || c == 0xFC) restored.SetAt(i, '\334');  // � �
  }
  return restored;
}

bool SplitSpanishClitics(CSourceWordAnalyser& analyser, const CRefString& folded,
                         const CRefString& written, CWordHandle& handle, SCliticSplit& split) {
  for (uint32_t r = SelectSpanishRow(folded); r < std::size(kSpanishCliticTable);
       r = kSpanishCliticTable[r].next) {
    const SChainedCliticRow& row = kSpanishCliticTable[r];
    const uint32_t count = Length(row.pattern);
    if (folded.GetLength() < count + 2 || !EndsWith(folded, row.pattern)) continue;
    CRefString host = folded.Left(folded.GetLength() - count);
    switch (TrySpanishHost(analyser, r, host, handle)) {
      case EAttempt::kAccepted:
        split = {WithSpanishLettersOf(host, written), row.expansion};
        return true;
      case EAttempt::kFailed:
        return false;
      case EAttempt::kRejected:
        break;
    }
  }
  return false;
}

// ---- Portuguese ------------------------------------------------------------

// A verb that lost its final "r" before "lo"/"la" shows it by a stressed
// or closing vowel: vendê-lo, pô-lo, di-lo.
bool EndsInStressedVowel(char last) {
  switch (static_cast<uint8_t>(last)) {
    case 0xC1: case 0xCA: case 0xCD: case 0xD4:  // Á Ê Í Ô
    case 0xE1: case 0xEA: case 0xED: case 0xF4:  // á ê í ô
    case 'I': case 'i':
      return true;
    default:
      return false;
  }
}

class CPortugueseHostSearch {
 public:
  CPortugueseHostSearch(CSourceWordAnalyser& analyser, CWordHandle& handle, int32_t language)
      : analyser_(analyser), handle_(handle), language_(language) {}

  // The host as the word writes it, rebuilt for the clitic key; the answer
  // says whether it was accepted.
  EAttempt Search(const CRefString& host, const CRefString& key, bool inner, CRefString& found) {
    CLangString foldedHost(host, language_);
    foldedHost.FoldToPlainLetters();
    const CRefString working = foldedHost.GetText().GetUpper();
    const char foldedLast = LastChar(foldedHost.GetText());
    const bool upper = CharInfoTable[static_cast<uint8_t>(LastChar(host))].upper != 0;
    const auto inCase = [upper](char letter) {
      return upper ? letter : static_cast<char>(ToLowerChar(static_cast<uint8_t>(letter)));
    };

    if (!StartsWithLoOrLa(key)) {
      EAttempt attempt = Try(working);
      if (attempt == EAttempt::kAccepted) found = host;
      // "vamo-nos": the verb lost its "s" before "nos".
      if (attempt == EAttempt::kRejected && !inner && key == "NOS" && LastChar(working) == 'O') {
        attempt = Try(CRefString::ConcatChar(working, 'S'));
        if (attempt == EAttempt::kAccepted) found = CRefString::ConcatChar(host, inCase('S'));
      }
      return attempt;
    }

    // The verb lost its final consonant before "lo", "la", "los", "las".
    const bool stressed = EndsInStressedVowel(LastChar(host));
    const char* letters = stressed ? "RZS" : "SRZ";
    for (const char* letter = letters; *letter != '\0'; ++letter) {
      const EAttempt attempt = Try(CRefString::ConcatChar(working, *letter));
      if (attempt == EAttempt::kFailed) return attempt;
      if (attempt != EAttempt::kAccepted) continue;
      if (stressed) {
        // vendê becomes vender: the accent goes with the restored ending.
        found = CRefString::ConcatChar(host.Left(host.GetLength() - 1), foldedLast);
        found.AppendChar(inCase(*letter));
      } else {
        found = CRefString::ConcatChar(host, inCase(*letter));
      }
      return attempt;
    }
    return EAttempt::kRejected;
  }

 private:
  static bool StartsWithLoOrLa(const CRefString& key) {
    return key.GetAt(0) == 'L' && (key.GetAt(1) == 'O' || key.GetAt(1) == 'A');
  }

  EAttempt Try(const CRefString& candidate) {
    return TryHost(analyser_, candidate, handle_, KeepCategoryReadings<kPosVerb>);
  }

  CSourceWordAnalyser& analyser_;
  CWordHandle& handle_;
  int32_t language_;
};

bool SplitPortugueseClitics(CSourceWordAnalyser& analyser, const CLangString& word,
                            CWordHandle& handle, SCliticSplit& split) {
  const CRefString& text = word.GetText();
  uint16_t hyphen = 0;
  if (!text.FindChar('-', hyphen, 0, 0)) return false;
  CRefString host = text.Left(hyphen);
  CRefString tail = text.Mid(hyphen + 1u, text.GetLength());
  // "dar-te-ei": the pronoun stands inside the future or conditional.
  uint16_t inner = 0;
  const bool isInner = tail.FindChar('-', inner, 0, 0);
  if (isInner) {
    host.Append(tail.Mid(inner + 1u, tail.GetLength()));
    tail = tail.Left(inner);
  }
  if (host.IsEmpty()) return false;
  const CRefString key = FoldUpper(tail, word.GetLanguage());

  CPortugueseHostSearch search(analyser, handle, word.GetLanguage());
  for (const SCliticRow& row : kPortugueseCliticTable) {
    if (!(key == row.pattern)) continue;
    CRefString found;
    if (search.Search(host, key, isInner, found) != EAttempt::kAccepted) return false;
    split = {found, row.expansion};
    return true;
  }
  return false;
}

// ---- German diminutives ------------------------------------------------------

// Takes the umlaut off the last vowel of an upper-case word (HÄUS -> HAUS,
// BLÜM -> BLUM); false when that vowel has none.
bool StripLastUmlaut(CRefString& word) {
  for (uint32_t i = word.GetLength(); i-- > 0;) {
    const auto c = static_cast<uint8_t>(word.GetAt(i));
    if (CharInfoTable[c].vowel == 0) continue;
    // "äu" is one sound: its umlaut is on the 'Ä'.
    if (c == 'U' && i > 0 && static_cast<uint8_t>(word.GetAt(i - 1)) == 0xC4) {
      word.SetAt(i - 1, 'A');
      return true;
    }
    switch (c) {
      case 0xC4: word.SetAt(i, 'A'); return true;  // Ä
      case 0xD6: word.SetAt(i, 'O'); return true;  // Ö
      case 0xDC: word.SetAt(i, 'U'); return true;  // Ü
      default: return false;
    }
  }
  return false;
}

bool SplitGermanDiminutive(CSourceWordAnalyser& analyser, const CLangString& word,
                           CWordHandle& handle, SCliticSplit& split) {
  CRefString text = word.GetText();
  if (!EndsWithIgnoringCase(text, "chen") && !EndsWithIgnoringCase(text, "lein") &&
      !EndsWithIgnoringCase(text, "chens") && !EndsWithIgnoringCase(text, "leins")) {
    return false;
  }
  const bool genitive = ToUpperChar(static_cast<uint8_t>(LastChar(text))) == 'S';
  if (genitive) text.DropRight(1);
  const uint32_t hostLength = text.GetLength() - 4;
  if (hostLength == 0) return false;
  const CRefString host = text.Left(hostLength);
  const int32_t language = word.GetLanguage();

  // The noun itself (Häus-chen), with its final "e" (Blüm-chen), and both
  // again without the umlaut the suffix put on the last vowel.
  const CRefString folded = FoldUpper(host, language);
  CRefString candidates[4] = {folded, CRefString::ConcatText(folded, "E")};
  uint32_t count = 2;
  CRefString plain = host.GetUpper();
  if (StripLastUmlaut(plain)) {
    candidates[count] = FoldUpper(plain, language);
    candidates[count + 1] = CRefString::ConcatText(candidates[count], "E");
    count += 2;
  }
  for (uint32_t c = 0; c < count; ++c) {
    const EAttempt attempt =
        TryHost(analyser, candidates[c], handle, KeepCategoryReadings<kPosNoun>);
    if (attempt == EAttempt::kFailed) return false;
    if (attempt == EAttempt::kRejected) continue;

    // The word becomes the noun as the dictionary writes it, with all of
    // its readings.
    const CRefString noun = handle.GetEntryText();
    if (!analyser.LookUpWordForms(CLangString(FoldUpper(noun, language), language), handle) &&
        analyser.GetStatus() != 0) {
      return false;
    }
    if (genitive) {
      for (uint8_t i = 0; i < handle.GetReadingCount(); ++i) {
        if (handle.GetReadingFeatureByte(i, 1) == 0) continue;
        for (uint8_t b = 1; b <= 3; ++b) handle.SetReadingFeatureByte(i, b, 4);
      }
    }
    split = {noun, text.Mid(hostLength, 4)};
    return true;
  }
  return false;
}

}  // namespace

bool CSourceWordAnalyser::TrySplitClitics(CLangString& word, CLangString& clitic,
                                          CWordHandle& handle) {
  const CRefString& text = word.GetText();
  // A phrase marked for the phrase look-up is no word with clitics.
  const bool phrase = LastChar(text) == '*' || text.ContainsChar(' ', 0, 0);
  if (!phrase && SplitClitics(handle, word, clitic)) return true;
  clitic.SetText(CRefString());
  return false;
}

namespace {

bool HasOnlyVerbReadings(const CWordHandle& handle) {
  bool any = false;
  for (uint8_t i = 0; i < handle.GetReadingCount(); ++i) {
    if (handle.GetReadingState(i) != 0) continue;
    if (handle.GetReadingCategory(i, false) != kPosVerb) return false;
    any = true;
  }
  return any;
}

bool EndsInInfinitive(const CRefString& host) {
  return EndsWith(host, "AR") || EndsWith(host, "ER") || EndsWith(host, "IR");
}

}  // namespace

bool CSourceWordAnalyser::TrySplitInfinitiveClitics(const CLangString& folded, CLangString& word,
                                                    CLangString& clitic, CWordHandle& handle) {
  if (GetLanguage() != kLanguageSpanish || folded.GetText().GetLength() < 4) return false;
  if (!HasOnlyVerbReadings(handle)) return false;
  SCliticSplit split;
  if (SplitSpanishClitics(*this, folded.GetText(), word.GetText(), handle, split) &&
      EndsInInfinitive(split.host)) {
    word.SetText(split.host);
    clitic = CLangString(split.clitic, word.GetLanguage());
    return true;
  }
  // The word's own readings come back.
  if (GetStatus() == 0) static_cast<void>(LookUpWordForms(folded, handle));
  return false;
}

bool CSourceWordAnalyser::SplitClitics(CWordHandle& handle, CLangString& word,
                                       CLangString& clitic) {
  cliticCategory_ = 0;
  if (word.GetText().GetLength() < 4) return false;
  const int32_t language = GetLanguage();
  const CRefString folded = FoldUpper(word.GetText(), language);
  SCliticSplit split;
  bool found = false;
  switch (language) {
    case kLanguageFrench:
      found = SplitFrenchClitics(*this, folded, handle, split);
      break;
    case kLanguageItalian:
      found = SplitItalianClitics(*this, folded, handle, split);
      break;
    case kLanguageSpanish:
      found = SplitSpanishClitics(*this, folded, word.GetText(), handle, split);
      break;
    case kLanguagePortuguese:
      found = SplitPortugueseClitics(*this, CLangString(word.GetText(), language), handle, split);
      if (found) cliticCategory_ = kPosPersonalPronoun;
      break;
    case kLanguageGerman:
      found = SplitGermanDiminutive(*this, CLangString(word.GetText(), language), handle, split);
      break;
    default:
      break;
  }
  if (!found) return false;
  word.SetText(split.host);
  clitic = CLangString(split.clitic, word.GetLanguage());
  return true;
}
