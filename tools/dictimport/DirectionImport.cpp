/*
 * Gathers the readings of one language direction from a core, from FreeDict entries and from
 * several filling steps, then writes them as flat dictionary files. The core has to be set before
 * anything is added, because its keys, classes and translations decide how later readings are
 * classified and which count as repeats. Entries, pivots, names and lexicon words all end in
 * AddReading, which appends to readings_. A filling step looks at the headwords already there, so
 * the order of the steps decides which of them supplies a word. Write then folds, ranks, limits
 * and divides what was gathered. Texts are Windows-1252 in memory and UTF-8 in the sources.
 */
#include "DirectionImport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "DictionaryParts.h"
#include "FormHeadwords.h"
#include "FreeDictEntry.h"
#include "HeadwordVariants.h"
#include "ImportText.h"
#include "TranslationCleaning.h"
#include "base/CharTables.h"
#include "base/FileRoles.h"
#include "base/RefString.h"
#include "model/grammar/AttributeTable.h"
#include "model/grammar/ByteVector.h"
#include "model/grammar/LanguageTable.h"
#include "model/reading/ReadingHandles.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "storage/TableStatus.h"
#include "storage/dictionaries/DictRecordStore.h"
#include "storage/flat/FlatDictionaryFormat.h"
#include "storage/flat/FlatDictionarySource.h"
#include "storage/flat/FlatDictionaryWriter.h"

namespace {

struct SLanguageNames {
  int32_t language;
  const char* freeDict;
  const char* english;
};
// Both name functions search this table from the front. A language that is not in it gets an empty
// FreeDict code and a name made of its number.
constexpr SLanguageNames kLanguages[] = {
    {kLanguageEnglish, "eng", "English"}, {kLanguageSpanish, "spa", "Spanish"},
    {kLanguageGerman, "deu", "German"},   {kLanguageFrench, "fra", "French"},
    {kLanguageItalian, "ita", "Italian"}, {kLanguagePortuguese, "por", "Portuguese"},
};

// Fields of a readable-source line.
enum : size_t {
  // The values are the column positions in a tab-separated line, so their order is the file's
  // format. kPatternField has to stay last, since SCoreLine takes the size of its array from it.
  kHeadwordField,
  kClassField,
  kTranslationField,
  kAttributesField,
  kCommentField,
  kPhraseField,
  kPatternField
};

// At most three digits are read, so the value stays below 1000 and cannot overflow. `value` may be
// changed even when the answer is false: "300" with a limit of 255 leaves 300 in it. An empty text
// is no number.
bool ParseNumber(const std::string& text, uint32_t limit, uint32_t& value) {
  if (text.empty() || text.size() > 3) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  return value <= limit;
}

// The class field of the readable source: a code or an abbreviation.
bool ParseClass(const std::string& field, uint8_t& partOfSpeech) {
  uint32_t code = 0;
  if (ParseNumber(field, kPartOfSpeechCodeCount - 1, code)) {
    partOfSpeech = static_cast<uint8_t>(code);
    return true;
  }
  std::string converted;
  if (!ConvertToWindows1252(field, converted)) return false;
  CRefString abbreviation =
      CRefString::FromBytes(converted.data(), static_cast<uint32_t>(converted.size()));
  partOfSpeech = FindPartOfSpeechByAbbreviation(abbreviation);
  // kPosUnknown is the answer both for a field that names no class and for one that names the
  // unknown class itself. The comparison lets the second through and refuses the first.
  return partOfSpeech != kPosUnknown ||
         abbreviation == GetPartOfSpeechAbbreviation(kPosUnknown).GetUpper();
}

CRefString ToRefString(const std::string& text) {
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

// The key depends on the language as well as on the spelling. Different headwords may share a key,
// so sets of keys and sets of headwords in this code answer different questions and cannot stand
// in for each other.
std::string KeyOf(const std::string& headword, int32_t language) {
  const CRefString key = MakeDictionaryKey(ToRefString(headword), language);
  return std::string(key.GetText(), key.GetLength());
}

// A word of two letters or more, all small letters of Windows-1252 but for
// single inner hyphens and apostrophes: no phrase, abbreviation, number or
// note.
bool IsPlainWord(const std::string& word) {
  if (word.size() < 2) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    const auto c = static_cast<unsigned char>(word[i]);
    // 0xF7 is the division sign, which Windows-1252 places among the accented small letters.
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 0xDF && c != 0xF7);
    if (letter) continue;
    // A joiner needs a character before it and one after it that is no joiner. "e-mail" passes,
    // while "-ar", "a-" and "a--b" fail.
    const bool joiner = (c == '-' || c == '\'') && i > 0 && i + 1 < word.size() &&
                        word[i + 1] != '-' && word[i + 1] != '\'';
    if (!joiner) return false;
  }
  return true;
}

bool EndsWith(const std::string& text, const char* tail) {
  const std::string end(tail);
  // Something has to stand before the ending: with the tail "ar", "dar" matches and "ar" alone
  // does not.
  return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A single word that ends as the language's infinitives do. French is left
// out: too many of its nouns end in -er, -ir or -re.
bool LooksLikeInfinitive(const std::string& word, int32_t language) {
  if (CountWords(word) != 1) return false;
  const std::string lower = LowerWindows1252(word);
  switch (language) {
    case kLanguageSpanish:
      // The texts are bytes of Windows-1252, so the accented ending is written as its code: 0xED
      // is the accented i of "oír".
      return EndsWith(lower, "ar") || EndsWith(lower, "er") || EndsWith(lower, "ir") ||
             EndsWith(lower, "\xEDr");
    case kLanguagePortuguese:
      // 0xF4 is the accented o of "pôr", which the three regular endings would miss.
      return EndsWith(lower, "ar") || EndsWith(lower, "er") || EndsWith(lower, "ir") ||
             EndsWith(lower, "\xF4r");
    case kLanguageItalian:
      // The last ending is for contracted verbs such as "porre" and "tradurre".
      return EndsWith(lower, "are") || EndsWith(lower, "ere") || EndsWith(lower, "ire") ||
             EndsWith(lower, "rre");
    default:
      return false;
  }
}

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

std::string Utf8Of(const std::string& text) { return Win1252ToUtf8(text); }

// The mask of a readable-source attribute text ("+Third+Plural"); names the
// class does not know add nothing.
uint32_t AttributeMaskOf(const std::string& text, uint8_t partOfSpeech) {
  uint32_t mask = 0;
  // Names are cut out between one plus sign and the next. In "+Third+Plural" the signs stand at 0
  // and 6, so the first name is the five characters from 1; for the second no further sign is
  // found, the rest of the text is taken and the loop ends. Text before the first sign is ignored.
  size_t start = text.find('+');
  while (start != std::string::npos) {
    const size_t end = text.find('+', start + 1);
    const std::string name =
        text.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    if (!name.empty()) mask |= FindAttributeMask(CRefString(name.c_str()), partOfSpeech);
    start = end;
  }
  return mask;
}

// A proper name, and a noun that is plural as a word, are words of their
// own even where a common noun's paradigm spells them ("Torres", "gafas").
// So, for the import, is every article and pronoun: the cores fix those
// words' readings and features, and the analysis tells their forms.
bool IsWordOfItsOwn(uint8_t partOfSpeech, uint32_t attributes) {
  if (CCoreFeatures::IsClosedClass(partOfSpeech)) return true;
  if (partOfSpeech != kPosNoun) return false;
  // The mask is looked up once, at the first call. It joins both bits, so a noun with either of
  // them is a word of its own.
  static const uint32_t kOwn = FindAttributeMask(CRefString("Proper"), kPosNoun) |
                               FindAttributeMask(CRefString("Plural"), kPosNoun);
  return (attributes & kOwn) != 0;
}

}  // namespace

std::string FreeDictLanguageCode(int32_t language) {
  for (const SLanguageNames& names : kLanguages) {
    if (names.language == language) return names.freeDict;
  }
  // An empty code tells the caller that the language is not in the table, whereas LanguageName
  // gives printable text for any number.
  return std::string();
}

std::string LanguageName(int32_t language) {
  for (const SLanguageNames& names : kLanguages) {
    if (names.language == language) return names.english;
  }
  return "language " + std::to_string(language);
}

CDirectionImport::CDirectionImport(int32_t source, int32_t target)
    : source_(source), target_(target), classes_(source) {}

bool CDirectionImport::AddWordList(const std::string& utf8) {
  return classes_.AddWordList(utf8) || Fail(classes_.GetMessage());
}

// Keeps the first message, so that a failure which follows from an earlier one does not hide the
// cause. The false answer lets callers write `return Step() || Fail(...)`.
bool CDirectionImport::Fail(const std::string& message) {
  if (message_.empty()) message_ = message;
  return false;
}

// Keeps the pointers and not the lexicons, which therefore have to live until Write is done, as
// ranking still asks the target one. Either may be null: look-ups in it then count as finding
// nothing.
void CDirectionImport::SetLexicons(const CClassLexicon* source, const CClassLexicon* target) {
  sourceLexicon_ = source;
  targetLexicon_ = target;
}

// The name and the flag serve the file's description and the summary alone. How the entries are
// read is told to AddDictionary separately, so the two have to be given alike.
void CDirectionImport::SetSourceName(const std::string& name, bool inverted) {
  sourceName_ = name;
  inverted_ = inverted;
}

// ---------------------------------------------------------------------------
// The core.

namespace {

// One reading line of a core dictionary's readable source, converted.
struct SCoreLine {
  std::string fields[kPatternField + 1];  // Windows-1252; the headword filled in
  uint8_t partOfSpeech = kPosUnknown;
  uint8_t pattern = 0;
};

// Reads the line (a reading, or one to skip: a comment, a blank line, an
// '@' line, which `reading` says); a reading without a headword takes the
// one before it. False, with the message, when it does not parse.
bool ParseCoreLine(const std::string& text, std::string& headword, SCoreLine& line, bool& reading,
                   std::string& message) {
  reading = false;
  if (text.empty() || text[0] == '#' || text[0] == '@' ||
      text.find_first_not_of(" \t") == std::string::npos) {
    return true;
  }
  const std::vector<std::string> fields = SplitTabs(text);
  // The phrase, comment, attribute and pattern columns may be missing, but headword, class and
  // translation have to be there, even if the headword is empty.
  if (fields.size() <= kTranslationField) {
    message = "a reading needs three fields";
    return false;
  }
  // Columns after the pattern are ignored. Missing ones are not cleared here, so the caller has to
  // pass a fresh SCoreLine or the texts of an earlier line would show through.
  for (size_t i = 0; i < fields.size() && i <= kPatternField; ++i) {
    if (!ConvertToWindows1252(fields[i], line.fields[i])) {
      message = "a character that Windows-1252 lacks";
      return false;
    }
  }
  if (!line.fields[kHeadwordField].empty()) headword = line.fields[kHeadwordField];
  if (headword.empty()) {
    message = "the first reading has no headword";
    return false;
  }
  line.fields[kHeadwordField] = headword;
  if (!ParseClass(fields[kClassField], line.partOfSpeech)) {
    message = "no word class";
    return false;
  }
  uint32_t pattern = 0;
  // A line that ends before the pattern column gets pattern 0. A pattern column that is there but
  // empty is an error, because ParseNumber refuses an empty text.
  if (fields.size() > kPatternField && !ParseNumber(fields[kPatternField], 255, pattern)) {
    message = "the pattern is a number from 0 to 255";
    return false;
  }
  line.pattern = static_cast<uint8_t>(pattern);
  reading = true;
  return true;
}

// Calls `take` with each reading line of a core's readable source; false,
// with the message naming the line, at the first that does not parse or
// at a languages line of other languages (kLanguageNone: any target).
template <typename Take>
bool ForEachCoreLine(const std::string& utf8, int32_t source, int32_t target,
                     std::string& message, Take take) {
  // A UTF-8 byte order mark is stepped over. Left in place, it would become part of the first
  // headword or keep a first line starting with '#' or '@' from being recognised.
  size_t start = utf8.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  uint32_t number = 0;
  std::string headword;
  while (start < utf8.size()) {
    size_t end = utf8.find('\n', start);
    // The last line needs no line feed: `end` becomes the size of the text, `start` goes one past
    // it and the loop ends.
    if (end == std::string::npos) end = utf8.size();
    std::string text = utf8.substr(start, end - start);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    start = end + 1;
    ++number;
    // Made anew for every line, as ParseCoreLine fills just the columns it finds. `headword`
    // stands outside the loop because a line without one takes it from the line before.
    SCoreLine line;
    bool reading = false;
    std::string problem;
    // Checked here because ParseCoreLine skips every line that begins with '@' without looking at
    // it. The value has to be a letter, a space and a letter; even when any target will do, the
    // second letter has to be present. A core without such a line is accepted.
    if (text.compare(0, 11, "@languages ") == 0) {
      const std::string value = text.substr(11);
      const bool matches = value.size() == 3 && value[1] == ' ' &&
                           LanguageIdFromLetter(value[0]) == source &&
                           (target == kLanguageNone || LanguageIdFromLetter(value[2]) == target);
      if (!matches) {
        message = "core line " + std::to_string(number) + ": the languages are not the direction's";
        return false;
      }
      continue;
    }
    if (!ParseCoreLine(text, headword, line, reading, problem)) {
      message = "core line " + std::to_string(number) + ": " + problem;
      return false;
    }
    // Readings are handed over as they are parsed. When a later line fails, those before it have
    // already been taken, so a false answer leaves the importer with part of the core noted.
    if (reading) take(line);
  }
  return true;
}

}  // namespace

bool CDirectionImport::SetCore(const std::string& utf8) {
  core_ = utf8;
  // MakeSource puts the description line straight after the core. Without a final line feed it
  // would run on in the core's last reading.
  if (!core_.empty() && core_.back() != '\n') core_ += '\n';
  std::string message;
  const auto take = [this](const SCoreLine& line) {
    const std::string& headword = line.fields[kHeadwordField];
    const std::string& translation = line.fields[kTranslationField];
    const std::string classKey = headword + '\t' + static_cast<char>(line.partOfSpeech);
    // emplace keeps what is there, so the first core reading of a headword and class settles the
    // attributes and the pattern that imported readings of that pair copy in Classify.
    coreClasses_.emplace(classKey, SCoreClass{line.fields[kAttributesField], line.pattern});
    coreFeatures_.Note(headword, line.partOfSpeech, line.fields[kAttributesField], line.pattern);
    classes_.NoteCoreReading(headword, line.partOfSpeech);
    // Headword, tab, class byte, tab, translation: the layout AddReading builds for its test. An
    // imported reading that equals a core reading is thus found as a repeat, and FoldFormHeadwords
    // takes the string apart by these positions.
    seen_.insert(classKey + '\t' + translation);
    const std::string key = KeyOf(headword, source_);
    ++coreKeyReadings_[key];
    // The same sum as AddReading makes for an imported reading, with the phrase added.
    // SelectReadings sets both against one limit for the key, so a change to one sum has to be
    // made in the other.
    coreKeyBytes_[key] += static_cast<uint32_t>(
        headword.size() + translation.size() + line.fields[kAttributesField].size() +
        line.fields[kCommentField].size() + line.fields[kPhraseField].size() + 12);
    ++counts_.coreReadings;
  };
  return ForEachCoreLine(core_, source_, target_, message, take) || Fail(message);
}

// Takes the features of closed-class words and genders from a core with the same source language
// and any target. No reading, key or repeat is noted, so nothing of this text reaches the written
// dictionary.
bool CDirectionImport::AddLanguageCore(const std::string& utf8) {
  std::string message;
  const auto take = [this](const SCoreLine& line) {
    coreFeatures_.Note(line.fields[kHeadwordField], line.partOfSpeech,
                       line.fields[kAttributesField], line.pattern);
  };
  return ForEachCoreLine(utf8, source_, kLanguageNone, message, take) || Fail(message);
}

// ---------------------------------------------------------------------------
// Entries.

bool CDirectionImport::ConvertHeadword(const std::string& utf8, std::string& headword,
                                       ESkip& skip) {
  if (!ConvertToWindows1252(utf8, headword)) {
    NoteSkip(skip, ESkip::kNotWindows1252);
    return false;
  }
  // The stripped form is the one that is stored, so both the usability test and the key are made
  // from it and not from the text of the entry.
  headword = StripPlaceholders(headword);
  if (!IsUsableHeadword(headword)) {
    NoteSkip(skip, ESkip::kNoHeadword);
    return false;
  }
  const std::string key = KeyOf(headword, source_);
  // The key has to fit the flat format: not empty, not over its length and not starting with its
  // filler byte. All three cases are counted under the one reason kLongKey.
  if (key.empty() || key.size() > flat_format::kMaxKeyLength ||
      static_cast<uint8_t>(key[0]) == flat_format::kFillerByte) {
    NoteSkip(skip, ESkip::kLongKey);
    return false;
  }
  return true;
}

// Losses here are counted for each translation and not for the entry, so one entry can raise these
// counters several times and still be imported with its other translations.
bool CDirectionImport::ConvertTranslation(const std::string& utf8, std::string& translation) {
  if (!ConvertToWindows1252(utf8, translation)) {
    ++counts_.translationsNotWindows1252;
    return false;
  }
  // "etw. sehen" for "see": the object placeholders would come out in a
  // translated sentence as they stand.
  translation = StripPlaceholders(translation);
  switch (CheckTranslation(translation)) {
    case ETranslationCheck::kFits:
      return true;
    case ETranslationCheck::kReservedCharacter:
      ++counts_.translationsReserved;
      return false;
    case ETranslationCheck::kTooLong:
      ++counts_.translationsTooLong;
      return false;
  }
  return false;
}

// Asks the core first and the lexicon of the language's other dictionaries second. When neither
// knows the noun, the mask is 0 and `source` says kGuessed, which means that the ending rules
// still have to decide; Classify takes that back where it has no rules.
uint32_t CDirectionImport::KnownGender(const std::string& headword,
                                       EGenderSource& source) const {
  if (const uint32_t gender = coreFeatures_.FindGender(headword); gender != 0) {
    source = EGenderSource::kCore;
    return gender;
  }
  if (const uint32_t gender = sourceLexicon_ != nullptr ? sourceLexicon_->FindGender(headword) : 0;
      gender != 0) {
    source = EGenderSource::kLexicon;
    return gender;
  }
  source = EGenderSource::kGuessed;
  return 0;
}

// Fills in attributes, pattern and gender source, from the surest source to the least sure: the
// cores' closed-class words, this direction's core, the gender in the entry's note, known genders,
// then a guess by ending. Headword and class have to be set before the call, and `attributes`
// holds what the notes gave.
void CDirectionImport::Classify(SReading& reading, uint32_t attributes) {
  // English nouns carry no gender here, so their gender source stays kNone and CountFeatures
  // leaves them out.
  const bool gendered = reading.partOfSpeech == kPosNoun && source_ != kLanguageEnglish;
  reading.gender = EGenderSource::kNone;
  reading.closedFromCore = false;
  CCoreFeatures::SClosedWord closed;
  if (coreFeatures_.FindClosed(reading.headword, reading.partOfSpeech, closed) &&
      closed.partOfSpeech == reading.partOfSpeech) {
    reading.closedFromCore = true;
    reading.attributes = closed.attributes;
    reading.pattern = closed.pattern;
    // A closed-class word with a pattern is finished. With pattern 0 it goes on, but just to have
    // a pattern assigned: closedFromCore keeps the attributes taken here from being replaced
    // further down.
    if (closed.pattern != 0) {
      classes_.CountCore();
      return;
    }
  }
  const std::string classKey = reading.headword + '\t' + static_cast<char>(reading.partOfSpeech);
  const auto core = coreClasses_.find(classKey);
  if (core != coreClasses_.end() && !reading.closedFromCore) {
    reading.attributes = core->second.attributes;
    reading.pattern = core->second.pattern;
    // The core's features stand as they are. The gender counts as the core's if the cores know one
    // for this noun, and otherwise stays kNone.
    if (gendered && coreFeatures_.FindGender(reading.headword) != 0) {
      reading.gender = EGenderSource::kCore;
    }
    classes_.CountCore();
    return;
  }
  if (gendered) {
    // A gender in the entry's own note comes before the core and the lexicon, which are then not
    // asked.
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
  // Headword, class and attributes are what the guess below is made from, so the result is kept
  // for each such triple. A noun with ten translations is worked out once.
  const std::string cacheKey = classKey + '\t' + std::to_string(attributes);
  auto cached = classified_.find(cacheKey);
  if (cached == classified_.end()) {
    uint8_t pattern = 0;
    if (binding_ != nullptr) {
      // The gender rules work on a whole word, so one with a single reading is built for them and
      // the result is read back from reading 0. If the reading cannot be made or appended, the
      // attributes stay as they were and the pattern is 0.
      CEntryWordHandle word = NewEntryWord(source_, target_);
      const CEntryInfoExHandle entry = MakeEntryInfoExHandle(
          ToRefString(reading.headword), reading.partOfSpeech, 0, GetZeroFeatureVector(),
          CAttributeSet(attributes), CRefString(), CRefString(), CRefString());
      if (!entry.IsNull() && word.AppendReading(entry)) {
        (void)binding_->GuessNounGenders(word);
        attributes = word.GetReadingAttributes(0).GetMask();
        pattern = word.GetReadingMark(0);
      }
    }
    cached =
        classified_
            .emplace(cacheKey, std::make_pair(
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
  // The word count is limited before it is narrowed to a byte, since 256 words would otherwise
  // become 0. The cached pattern goes in as a suggestion that the assigner weighs with the rest.
  reading.pattern =
      classes_.Assign(reading.headword, reading.partOfSpeech,
                      static_cast<uint8_t>(std::min<uint32_t>(CountWords(reading.headword), 255)),
                      cached->second.second);
}

bool CDirectionImport::AddReading(std::string headword, uint8_t partOfSpeech, uint32_t attributes,
                                  std::string translation, std::string comment, ESkip& skip) {
  // While another direction's dictionary is being inverted, a headword already there takes nothing
  // new, whether found by its exact spelling or by its lower-case spelling and class. The
  // exception is a translation for which AddEntry has set fillMainSense_: the one translation of
  // an entry with one sense.
  if (filling_ && !fillMainSense_ &&
      (fillCovered_.count(headword) != 0 ||
       fillCovered_.count(ClassKey(LowerWindows1252(headword), partOfSpeech)) != 0)) {
    return false;
  }
  // A closed-class word takes the class the cores give it (FreeDict's
  // "ella <pron>" is the personal pronoun), so that a repeat of a core
  // reading is found below.
  CCoreFeatures::SClosedWord closed;
  if (coreFeatures_.FindClosed(headword, partOfSpeech, closed)) partOfSpeech = closed.partOfSpeech;
  if (classes_.Contradicts(headword, partOfSpeech)) return false;
  std::string repeatKey = headword + '\t' + static_cast<char>(partOfSpeech) + '\t' + translation;
  // The insertion tests and records in one step. A reading recorded here stays in seen_ even if it
  // is dropped later for space or as a form, which FoldFormHeadwords relies on.
  if (!seen_.insert(std::move(repeatKey)).second) {
    ++counts_.readingsRepeated;
    NoteSkip(skip, ESkip::kRepeated);
    return false;
  }
  // A comment is optional, so an unsuitable one is dropped and the reading kept. A tab in it would
  // shift the columns that MakeSource writes.
  if (comment.size() > CDictRecordStore::kMaxCountedString ||
      comment.find('\t') != std::string::npos) {
    comment.clear();
  }
  SReading reading;
  // Keys are numbered in the order in which they first appear, and the number is the key's place
  // in keyCores_. The size is read before the new element goes in, so the two stay in step as long
  // as every new key adds exactly one element.
  const auto [number, added] =
      keyNumbers_.try_emplace(KeyOf(headword, source_), static_cast<uint32_t>(keyCores_.size()));
  // What the core already holds under a new key is copied beside it, so that SelectReadings can
  // start its count there without looking up texts again.
  if (added) {
    const auto core = coreKeyReadings_.find(number->first);
    keyCores_.push_back(core == coreKeyReadings_.end()
                            ? SKeyCore{}
                            : SKeyCore{core->second, coreKeyBytes_.at(number->first)});
  }
  reading.key = number->second;
  reading.headword = std::move(headword);
  reading.translation = std::move(translation);
  reading.comment = std::move(comment);
  // Readings of the filling steps carry a reserved mark instead of an entry number, and the later
  // counting tells them apart by it. For the direction's own dictionary the number is the entry's
  // place in entrySkips_.
  reading.entry = pivoting_       ? kPivotEntry
                  : longPivoting_ ? kLongPivotEntry
                  : filling_      ? kFillEntry
                  : naming_       ? kNameEntry
                  : pooling_      ? kLexiconEntry
                                  : counts_.entriesRead - 1;
  reading.partOfSpeech = partOfSpeech;
  Classify(reading, attributes);
  reading.bytes = static_cast<uint32_t>(reading.headword.size() + reading.translation.size() +
                                        reading.attributes.size() + reading.comment.size() + 12);
  readings_.push_back(std::move(reading));
  // The filling steps have no element in entrySkips_, which may even be empty then, so back() is
  // allowed only for an ordinary entry. Its first reading clears the reason for which the entry
  // would count as skipped.
  if (!pivoting_ && !longPivoting_ && !filling_ && !naming_ && !pooling_) {
    entrySkips_.back() = ESkip::kNone;
  }
  return true;
}

uint8_t CDirectionImport::LexiconClass(const std::string& headword,
                                       const std::string& translation) const {
  const CClassLexicon::SItem* fromSource =
      sourceLexicon_ != nullptr ? sourceLexicon_->Find(headword) : nullptr;
  const CClassLexicon::SItem* fromTarget =
      targetLexicon_ != nullptr ? targetLexicon_->Find(translation) : nullptr;
  return ChooseClassFromLexicons(fromSource, fromTarget);
}

// `listed` has bit p set for each class p the word list names. The translation's most frequent
// class is taken if it is listed; otherwise the choice narrows to listed classes the translation
// can have. With noun and verb listed and a translation that is mostly a verb, the answer is the
// verb.
uint8_t CDirectionImport::ListedClass(uint32_t listed, const std::string& headword,
                                      const std::string& translation) const {
  const CClassLexicon::SItem* fromTarget =
      targetLexicon_ != nullptr ? targetLexicon_->Find(translation) : nullptr;
  if (fromTarget != nullptr) {
    if ((listed & (1u << fromTarget->mostFrequent)) != 0) return fromTarget->mostFrequent;
    listed &= fromTarget->partsOfSpeech;
    // The translation is known but in none of the listed classes. kPosUnknown sends the caller on
    // to the lexicons instead of forcing a class that does not fit.
    if (listed == 0) return kPosUnknown;
  }
  const uint8_t chosen = LexiconClass(headword, translation);
  if ((listed & (1u << chosen)) != 0) return chosen;
  // Where nothing else decides, the listed class with the lowest code is taken, so the result does
  // not depend on the order of the input.
  for (uint8_t p = 1; p < kPartOfSpeechCodeCount; ++p) {
    if ((listed & (1u << p)) != 0) return p;
  }
  return kPosUnknown;
}

// True means that the caller has to drop the reading: the cores hold the word as a closed-class
// one, and a closed class that no note names is not trusted beside them. The call also counts the
// drop, so it is to be made once for each reading.
bool CDirectionImport::UnnotedClosedReading(const std::string& headword, uint8_t partOfSpeech) {
  if (!CCoreFeatures::IsClosedClass(partOfSpeech) || !coreFeatures_.HoldsClosed(headword)) {
    return false;
  }
  ++counts_.closedWithoutNote;
  return true;
}

// The last resort when notes, word list and lexicons are silent. A single word with an
// infinitive's ending becomes a verb, another single word a noun, and a phrase stays without a
// class.
uint8_t CDirectionImport::GuessClass(const std::string& headword) const {
  if (LooksLikeInfinitive(headword, source_)) return kPosVerb;
  return CountWords(headword) == 1 ? kPosNoun : kPosUnknown;
}

// Works in three passes: it collects the translations with a class each, copies some of them for
// further classes from the word list, then settles the open classes and adds the readings. The
// passes cannot be joined, because the entry's usual class is known only after all its
// translations have voted.
void CDirectionImport::AddTermReadings(const SFreeDictEntry& entry, const SWordClass& termClass,
                                       const std::string& headword, ESkip& skip) {
  // Where a candidate's class came from.
  enum class EOrigin : uint8_t { kNotes, kWordList, kLexicon, kGuess };
  struct SCandidate {
    std::string translation;
    std::string comment;
    uint8_t partOfSpeech;
    EOrigin origin;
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
      // When the headword's own note names a class, `listed` is 0 and all three branches fall
      // through, so that class stands. Otherwise the translation's note comes first, then the word
      // list, then the lexicons.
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
        // Translations the lexicons do not know vote too, under kPosUnknown. The choice of the
        // usual class has to allow for that.
        ++votes[partOfSpeech];
      }
      candidates.push_back({std::move(text), CommentOf(translation.labels), partOfSpeech, origin});
    }
  }
  // Copies are appended to the vector being read, so the loop stops at the size it had before.
  // Otherwise copies would be copied again.
  const size_t unnoted = candidates.size();
  for (uint8_t p = 1; p < kPartOfSpeechCodeCount; ++p) {
    // Classes the word list names but no translation was given. Each receives the translations
    // that were classed by the word list, except those the target language knows in other classes
    // only.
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
    // The second condition lets any class with a vote replace kPosUnknown, however many votes that
    // has. With five unknown votes, one for the noun and two for the verb, the verb is the usual
    // class. Of equal counts the lower code stays.
    if (votes[p] > votes[usual] || (usual == kPosUnknown && votes[p] > 0)) usual = p;
  }
  for (SCandidate& candidate : candidates) {
    // Only candidates the lexicons left open take the usual class. If the entry has none either,
    // the headword's shape decides and the candidate is counted as guessed.
    if (candidate.origin == EOrigin::kLexicon && candidate.partOfSpeech == kPosUnknown) {
      candidate.partOfSpeech = usual;
      if (usual == kPosUnknown) {
        candidate.partOfSpeech = GuessClass(headword);
        candidate.origin = EOrigin::kGuess;
      }
    }
    const bool noted = candidate.origin == EOrigin::kNotes;
    if (!noted && UnnotedClosedReading(headword, candidate.partOfSpeech)) continue;
    if (AddReading(headword, candidate.partOfSpeech, termClass.attributes,
                   std::move(candidate.translation), std::move(candidate.comment), skip)) {
      if (candidate.origin == EOrigin::kLexicon || candidate.origin == EOrigin::kWordList) {
        ++counts_.classesFromLexicon;
      }
      if (candidate.origin == EOrigin::kGuess) ++counts_.classesGuessed;
    }
  }
}

void CDirectionImport::AddEntry(const std::string& utf8, bool inverted) {
  // An inverted filling dictionary raises neither this count nor entrySkips_. The two have to grow
  // together, since CountWritten walks entrySkips_ by entry number up to entriesRead.
  if (!filling_) ++counts_.entriesRead;
  SFreeDictEntry entry = ParseFreeDictEntry(utf8);
  SplitHeadwordVariants(entry.headwords);
  CleanSenses(entry);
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
        AddTermReadings(entry, termClass, headword, skip);
      }
      continue;
    }
    // Inverted: each translation is a headword, the entry's headword its
    // translation; only the translation's own notes describe it. A gender
    // form after the first is no translation of its own.
    if (term.variant || !ConvertTranslation(term.text, headword)) continue;
    // From here on `headword` is a text of the target language, and `other` will be the headword
    // in the source language. That is why the term went through ConvertTranslation and the
    // translations go through ConvertHeadword.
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
        // Points to the counter for the way the class was found and stays null when a note named
        // it. The counter is raised only once the reading has really been added.
        uint32_t* origin = nullptr;
        if (!translationClass.known) {
          // The class may be carried over from the other side of the entry, but not its
          // attributes: the gender of a noun says nothing about the gender of its translation.
          attributes = 0;
          partOfSpeech = termClass.partOfSpeech;
          if (!termClass.known) {
            partOfSpeech = LexiconClass(other, headword);
            origin = &counts_.classesFromLexicon;
            if (partOfSpeech == kPosUnknown) {
              partOfSpeech = GuessClass(other);
              origin = &counts_.classesGuessed;
            }
          }
        }
        if (origin != nullptr && UnnotedClosedReading(other, partOfSpeech)) continue;
        if (AddReading(std::move(other), partOfSpeech, attributes, headword,
                       CommentOf(translation.labels), skip) &&
            origin != nullptr) {
          ++*origin;
        }
      }
    }
  }
  fillMainSense_ = false;
  // The reason noted during the loop replaces the preset one only if no reading was added, since
  // AddReading sets the element to kNone with the first.
  if (!filling_ && entrySkips_.back() != ESkip::kNone && skip != ESkip::kNone) {
    entrySkips_.back() = skip;
  }
}

// The class is one byte straight after the first tab, so readers of such a string take it by
// position. The text is not lowered here: callers that compare without regard to capitals have to
// pass it lowered, and others, such as FoldFormHeadwords, pass it as spelled.
std::string CDirectionImport::ClassKey(const std::string& lowerHeadword, uint8_t partOfSpeech) {
  return lowerHeadword + '\t' + static_cast<char>(partOfSpeech);
}

// One set holds two kinds of string: each headword as spelled, and its lower-case form with the
// class. The second finds the same word in other capitals. The set is a snapshot, so a headword
// that is new in a filling step can take several translations during that step.
std::unordered_set<std::string> CDirectionImport::CoveredHeadwords() const {
  std::unordered_set<std::string> covered;
  auto cover = [&covered](const std::string& headword, uint8_t partOfSpeech) {
    covered.insert(headword);
    covered.insert(ClassKey(LowerWindows1252(headword), partOfSpeech));
  };
  for (const SReading& reading : readings_) cover(reading.headword, reading.partOfSpeech);
  for (const auto& [classKey, core] : coreClasses_) {
    const size_t tab = classKey.find('\t');
    cover(classKey.substr(0, tab), static_cast<uint8_t>(classKey[tab + 1]));
  }
  return covered;
}

bool CDirectionImport::IsContentWordClass(uint8_t partOfSpeech) {
  return partOfSpeech == kPosNoun || partOfSpeech == kPosVerb || partOfSpeech == kPosAdjective;
}

// False as well when there is no target lexicon, when it lacks the translation or when the class
// is unknown. Only positive knowledge of other classes counts against a translation.
bool CDirectionImport::KnownInOtherClassOnly(const std::string& translation,
                                             uint8_t partOfSpeech) const {
  const CClassLexicon::SItem* known =
      targetLexicon_ != nullptr ? targetLexicon_->Find(translation) : nullptr;
  return known != nullptr && partOfSpeech != kPosUnknown &&
         (known->partsOfSpeech & (1u << partOfSpeech)) == 0;
}

void CDirectionImport::AddPivoted(const CPivotTranslations& pivots) {
  // Makes AddReading mark the readings as pivoted and leave entrySkips_ alone. filling_ stays
  // false, so AddReading does not apply its own test for covered headwords and the milder rule
  // below decides.
  pivoting_ = true;
  // Headwords that have readings already take none through a pivot.
  fillCovered_ = CoveredHeadwords();
  for (const CPivotTranslations::SPivoted& pivoted : pivots.Accept()) {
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
    // gives "comer" only as "lunch" still gets "eat". It must be a word of
    // the reading's class where the target language knows it: a route may
    // pass from the verb to the meal ("comer" -> "dinner").
    // Only nouns, verbs and adjectives whose class the dictionary names
    // take them: the routes of a function word agree on some use of it
    // ("de" -> "à") rather than on the word.
    if (covered && (pivoted.languages < kCoveredPivotLanguages || !pivoted.headClass.known ||
                    !IsContentWordClass(partOfSpeech) ||
                    KnownInOtherClassOnly(translation, partOfSpeech))) {
      continue;
    }
    (void)AddReading(headword, partOfSpeech, pivoted.headClass.attributes, translation,
                     std::string(), skip);
  }
  pivoting_ = false;
  fillCovered_.clear();
}

bool CDirectionImport::ConvertPivoted(const CPivotTranslations::SPivoted& pivoted,
                                      std::string& headword, std::string& translation,
                                      uint8_t& partOfSpeech, ESkip& skip) {
  // The pivoted texts are Windows-1252. They are turned back into UTF-8 so that they pass through
  // the same conversion, stripping and checks as the texts of an entry.
  if (!ConvertHeadword(Utf8Of(pivoted.headword), headword, skip) ||
      !ConvertTranslation(Utf8Of(pivoted.translation), translation)) {
    return false;
  }
  partOfSpeech = pivoted.headClass.partOfSpeech;
  if (pivoted.headClass.known) return true;
  // The dictionary named no class, so the lexicons and then the headword's shape supply one. A
  // closed class found in this way is refused for a word the cores hold.
  partOfSpeech = LexiconClass(headword, translation);
  if (partOfSpeech == kPosUnknown) partOfSpeech = GuessClass(headword);
  return !UnnotedClosedReading(headword, partOfSpeech);
}

size_t CDirectionImport::CountTranslatedKeys() const {
  size_t count = keyNumbers_.size();
  // A core key gets into keyNumbers_ only when an imported reading joins it. Adding the core keys
  // missing there counts each key once: 10 numbered keys and 4 core keys, 3 of them in both, make
  // 11.
  for (const auto& [key, readings] : coreKeyReadings_) count += keyNumbers_.count(key) == 0;
  return count;
}

void CDirectionImport::AddLongPivoted(const CPivotTranslations& pivots) {
  longPivoting_ = true;
  // A copy of the keys as they stand now. keyNumbers_ grows while readings are added, and the
  // answers of `wanted` must not change with it.
  std::unordered_set<std::string> covered;
  for (const auto& [key, number] : keyNumbers_) covered.insert(key);
  for (const auto& [key, readings] : coreKeyReadings_) covered.insert(key);
  const auto wanted = [&](const std::string& headword) {
    // The headword is stripped before the key is made, as ConvertHeadword does, so that the test
    // sees the key under which the reading would be stored.
    return covered.count(KeyOf(StripPlaceholders(headword), source_)) == 0;
  };
  for (const CPivotTranslations::SPivoted& pivoted : pivots.AcceptLong(wanted)) {
    ESkip skip = ESkip::kNone;
    std::string headword;
    std::string translation;
    uint8_t partOfSpeech = kPosUnknown;
    if (!ConvertPivoted(pivoted, headword, translation, partOfSpeech, skip)) continue;
    // Refused even though the headword is new to the direction. AddPivoted makes this test only
    // for headwords that have readings already; a route through two pivot languages has to pass it
    // every time.
    if (KnownInOtherClassOnly(translation, partOfSpeech)) continue;
    (void)AddReading(headword, partOfSpeech, pivoted.headClass.attributes, translation,
                     std::string(), skip);
  }
  longPivoting_ = false;
}

void CDirectionImport::AddNames(const std::vector<std::string>& names) {
  naming_ = true;
  // Keys of imported and of core readings alike: a name whose key has any reading is not passed
  // through as itself.
  std::unordered_set<std::string> covered;
  for (const auto& [key, number] : keyNumbers_) covered.insert(key);
  for (const auto& [key, readings] : coreKeyReadings_) covered.insert(key);
  const uint32_t proper = FindAttributeMask(CRefString("Proper"), kPosNoun);
  for (const std::string& name : names) {
    const std::string key = KeyOf(name, source_);
    // Names do not go through ConvertHeadword, so the key is checked here. The insertion also
    // claims the key, so that of two names with the same key the first is taken and the second
    // passed over.
    if (key.empty() || key.size() > 40 || !covered.insert(key).second) continue;
    ESkip skip = ESkip::kNone;
    (void)AddReading(name, kPosNoun, proper, name, std::string(), skip);
  }
  naming_ = false;
}

void CDirectionImport::AddLexiconWords(const CClassLexicon& lexicon) {
  pooling_ = true;
  std::unordered_set<std::string> covered;
  for (const auto& [key, number] : keyNumbers_) covered.insert(key);
  for (const auto& [key, readings] : coreKeyReadings_) covered.insert(key);
  // In word order, so that the same lexicon gives the same dictionary.
  std::vector<const std::pair<const std::string, CClassLexicon::SItem>*> words;
  for (const auto& item : lexicon.GetItems()) words.push_back(&item);
  // The container's own order is not fixed. It matters here because the first of two words with
  // the same key takes it and the other is left out.
  std::sort(words.begin(), words.end(),
            [](const auto* a, const auto* b) { return a->first < b->first; });
  for (const auto* item : words) {
    const uint8_t partOfSpeech = item->second.mostFrequent;
    if (partOfSpeech != kPosNoun && partOfSpeech != kPosVerb && partOfSpeech != kPosAdjective &&
        partOfSpeech != kPosAdverb) {
      continue;
    }
    std::string headword = item->first;
    // Tested before a German noun gets its capital, because the test accepts small letters only.
    if (!IsPlainWord(headword)) continue;
    if (source_ == kLanguageGerman && partOfSpeech == kPosNoun) {
      // German nouns are written with a capital: "haus" becomes "Haus". The table works on bytes,
      // hence the cast to an unsigned index. It is done before the key and the reading are made,
      // so both come from the final spelling.
      headword[0] = static_cast<char>(UpperCaseTable[static_cast<uint8_t>(headword[0])]);
    }
    const std::string key = KeyOf(headword, source_);
    if (key.empty() || key.size() > 40 || !covered.insert(key).second) continue;
    ESkip skip = ESkip::kNone;
    (void)AddReading(headword, partOfSpeech, 0, headword, std::string(), skip);
  }
  pooling_ = false;
}

bool CDirectionImport::AddInvertedFill(CDictdReader& reader) {
  filling_ = true;
  fillCovered_ = CoveredHeadwords();
  std::string text;
  // A read that fails ends the loop through this flag and not through a return, so that filling_
  // and fillCovered_ are reset on that path too. Left set, they would make AddReading refuse
  // headwords in the steps that follow.
  bool done = true;
  for (uint32_t i = 0; i < reader.GetEntryCount() && done; ++i) {
    done = reader.ReadEntry(i, text) ? true : Fail(reader.GetMessage());
    if (done) AddEntry(text, true);
  }
  filling_ = false;
  fillCovered_.clear();
  return done;
}

bool CDirectionImport::AddDictionary(CDictdReader& reader, bool inverted) {
  std::string text;
  for (uint32_t i = 0; i < reader.GetEntryCount(); ++i) {
    // The entries read before a failure stay added. The caller has to take a false answer as the
    // end of the import, not as a dictionary that was left out.
    if (!reader.ReadEntry(i, text)) return Fail(reader.GetMessage());
    AddEntry(text, inverted);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Writing.

void CDirectionImport::EstimateCodes() {
  // The bytes of the records as the record store lays them out, counted
  // the way the writer chooses its code table: texts, their length bytes,
  // class, pattern and the zero bytes of the empty fields.
  uint64_t counts[256] = {};
  // A text is counted as its length byte followed by its characters. EstimateNibbles adds up the
  // same pieces, and both have to change together.
  auto countText = [&counts](const std::string& text) {
    ++counts[static_cast<uint8_t>(text.size())];
    for (const char c : text) ++counts[static_cast<uint8_t>(c)];
  };
  for (const SReading& reading : readings_) {
    countText(reading.headword);
    countText(reading.translation);
    countText(reading.attributes);
    countText(reading.comment);
    ++counts[reading.partOfSpeech];
    ++counts[reading.pattern];
    counts[0] += 4;  // entry byte, length high byte, form count, phrase key
  }
  uint8_t order[256];
  for (uint32_t i = 0; i < 256; ++i) order[i] = static_cast<uint8_t>(i);
  // The sort is stable, so byte values with equal counts keep their numeric order and the estimate
  // is the same on every run.
  std::stable_sort(std::begin(order), std::end(order),
                   [&counts](uint8_t a, uint8_t b) { return counts[a] > counts[b]; });
  for (uint32_t rank = 0; rank < 256; ++rank) {
    // The most frequent values take one nibble, those in the rest of the code table two, and all
    // others four. This fills nibbles_ by byte value, the form in which EstimateNibbles looks it
    // up.
    nibbles_[order[rank]] = rank < flat_format::kOneNibbleCodes  ? 1
                            : rank < flat_format::kCodeTableSize ? 2
                                                                 : 4;
  }
}

uint32_t CDirectionImport::EstimateNibbles(const SReading& reading) const {
  uint32_t nibbles = 0;
  auto text = [&](const std::string& value) {
    nibbles += nibbles_[static_cast<uint8_t>(value.size())];
    for (const char c : value) nibbles += nibbles_[static_cast<uint8_t>(c)];
  };
  text(reading.headword);
  text(reading.translation);
  text(reading.attributes);
  text(reading.comment);
  // Class, pattern and four zero bytes, as EstimateCodes counted them for each reading. The result
  // is in nibbles, and PartKeys turns it into bytes.
  return nibbles + nibbles_[reading.partOfSpeech] + nibbles_[reading.pattern] + 4 * nibbles_[0];
}

void CDirectionImport::SelectReadings(std::vector<uint8_t>& kept) const {
  // Per key: its readings and their bytes, the core's counted in.
  struct SUsed {
    uint32_t count;
    uint32_t bytes;
  };
  std::vector<SUsed> used;
  used.reserve(keyCores_.size());
  for (const SKeyCore& core : keyCores_) used.push_back({core.readings, core.bytes});
  kept.assign(readings_.size(), kDropped);
  // Readings are taken in their present order, so RankReadings has to come first: within a key the
  // better-ranked ones then get the room.
  for (size_t i = 0; i < readings_.size(); ++i) {
    const SReading& reading = readings_[i];
    SUsed& entry = used[reading.key];
    // A reading that does not fit is passed over without closing the key. With 100 bytes left, one
    // of 120 is dropped and a following one of 80 is still kept.
    if (entry.count >= kMaxReadingsPerKey || entry.bytes + reading.bytes > kMaxReadingBytesPerKey) {
      kept[i] = kOverEntryLimit;
      continue;
    }
    kept[i] = kKept;
    ++entry.count;
    entry.bytes += reading.bytes;
  }
}

std::string CDirectionImport::MakeSource(const std::vector<uint8_t>& kept,
                                         const std::vector<uint32_t>& keyParts,
                                         uint32_t part) const {
  std::string text;
  // The first part uses the core's own languages line if it has one, as a second would be too
  // many. Later parts do not contain the core and need a line of their own.
  if (part != 0 || core_.find("@languages ") == std::string::npos) {
    text += "@languages ";
    text += GetLanguageLetter(source_);
    text += ' ';
    text += GetLanguageLetter(target_);
    text += '\n';
  }
  // The core's readings come first in their entries, so the core goes
  // with the first part, and so do the keys it holds.
  if (part == 0) text += core_;
  // "freedict-deu-eng" is described as "FreeDict deu-eng".
  const std::string name =
      sourceName_.compare(0, 9, "freedict-") == 0 ? sourceName_.substr(9) : sourceName_;
  std::string description = name.empty() ? "core dictionary"
                            : inverted_  ? "FreeDict " + name + " inverted"
                                         : "FreeDict " + name;
  if (part != 0) description += " part " + std::to_string(part + 1);
  if (description.size() > flat_format::kMaxDescriptionLength) {
    description.resize(flat_format::kMaxDescriptionLength);
  }
  text += "@description " + description + "\n";
  for (size_t i = 0; i < readings_.size(); ++i) {
    // keyParts is indexed by key number, so all readings of a key go to the same part, in the
    // order of their rank.
    if (kept[i] != kKept || keyParts[readings_[i].key] != part) continue;
    const SReading& reading = readings_[i];
    text += Utf8Of(reading.headword);
    text += '\t';
    text += GetPartOfSpeechAbbreviation(reading.partOfSpeech).GetText();
    text += '\t';
    text += Utf8Of(reading.translation);
    text += '\t';
    text += reading.attributes;
    text += '\t';
    text += Utf8Of(reading.comment);
    // The second tab leaves the phrase column empty, which puts the pattern in the seventh column,
    // where ParseCoreLine also looks for it.
    text += "\t\t";
    text += std::to_string(reading.pattern);
    text += '\n';
  }
  return text;
}

bool CDirectionImport::WritePart(const std::string& path, const std::string& source,
                                 bool& tooLarge) {
  // Tells a failure that a smaller budget may cure from all others. It is set when the writer's
  // index is full, and then no message is noted: Fail keeps the first message, which would remain
  // even if a later round succeeds.
  tooLarge = false;
  CFlatDictionarySource parsed;
  if (!parsed.Parse(source)) return Fail(Utf8Of(parsed.GetMessage().GetText()));
  CFlatDictionaryWriter writer(kFlatEntryRecords);
  if (!parsed.WriteTo(writer)) return Fail(Utf8Of(parsed.GetMessage().GetText()));
  const CRefString name = ToRefString(FromNativePath(path)).MakeAbsolutePath();
  if (writer.Write(kRoleAsGiven, name)) {
    counts_.keys += writer.GetEntryCount();
    std::error_code error;
    // The size is wanted for the summary alone. If it cannot be read, the part counts as 0 bytes
    // and is still written successfully.
    const auto size = std::filesystem::file_size(path, error);
    counts_.fileBytes += error ? 0 : size;
    return true;
  }
  if (writer.GetStatus() == TBL_INDEX_FULL) {
    tooLarge = true;
    return false;
  }
  return Fail(Utf8Of(writer.GetMessage().GetText()));
}

void CDirectionImport::CountWritten(const std::vector<uint8_t>& kept) {
  // One state for each entry: 0 means that none of its readings are left, 1 that at least one is
  // kept, 2 that it has readings but all were dropped. A kept reading turns 2 into 1, while a
  // dropped one never changes 1.
  std::vector<uint8_t> entryKept(counts_.entriesRead, 0);
  counts_.importedReadings = 0;
  counts_.pivotedReadings = 0;
  counts_.pivotedHeadwords = 0;
  counts_.longPivotedReadings = 0;
  counts_.longPivotedHeadwords = 0;
  counts_.nameReadings = 0;
  counts_.lexiconReadings = 0;
  counts_.filledReadings = 0;
  counts_.filledHeadwords = 0;
  CountFeatures(kept);
  // The readings are in key order: a kept reading of a new key is a new
  // headword.
  uint32_t lastKey = UINT32_MAX;
  for (size_t i = 0; i < readings_.size(); ++i) {
    const uint32_t entry = readings_[i].entry;
    // Names and lexicon words have one reading to a headword, so no separate headword count is
    // needed for them.
    if (entry == kNameEntry || entry == kLexiconEntry) {
      if (kept[i] == kKept) ++(entry == kNameEntry ? counts_.nameReadings : counts_.lexiconReadings);
      continue;
    }
    if (entry == kPivotEntry || entry == kLongPivotEntry || entry == kFillEntry) {
      if (kept[i] != kKept) continue;
      const bool newKey = readings_[i].key != lastKey;
      lastKey = readings_[i].key;
      const bool pivoted = entry != kFillEntry;
      ++(pivoted ? counts_.pivotedReadings : counts_.filledReadings);
      if (newKey) ++(pivoted ? counts_.pivotedHeadwords : counts_.filledHeadwords);
      // A key's two-pivot readings are all it has: it had none before.
      if (entry == kLongPivotEntry) {
        ++counts_.longPivotedReadings;
        if (newKey) ++counts_.longPivotedHeadwords;
      }
      continue;
    }
    uint8_t& state = entryKept[readings_[i].entry];
    if (kept[i] == kKept) {
      ++counts_.importedReadings;
      state = 1;
    } else {
      if (kept[i] == kOverEntryLimit) ++counts_.readingsOverEntryLimit;
      if (state == 0) state = 2;
    }
  }
  // Each entry is counted once. Where none of its readings are left, entrySkips_ gives the reason,
  // which FoldFormHeadwords may have changed after the entry was read.
  for (uint32_t e = 0; e < counts_.entriesRead; ++e) {
    if (entryKept[e] == 1) {
      ++counts_.entriesImported;
    } else if (entryKept[e] == 2) {
      ++counts_.skippedEntryLimit;
    } else {
      CountSkip(entrySkips_[e]);
    }
  }
}

void CDirectionImport::CountFeatures(const std::vector<uint8_t>& kept) {
  std::fill(std::begin(counts_.nounGenders), std::end(counts_.nounGenders), 0u);
  counts_.closedFromCore = 0;
  // A noun headword counts once, by the best source among its readings.
  std::unordered_map<std::string, EGenderSource> nouns;
  for (size_t i = 0; i < readings_.size(); ++i) {
    const SReading& reading = readings_[i];
    if (kept[i] != kKept) continue;
    if (reading.closedFromCore) ++counts_.closedFromCore;
    if (reading.gender == EGenderSource::kNone) continue;
    const auto [found, added] = nouns.try_emplace(reading.headword, reading.gender);
    // The smaller value is the better source, so the order of EGenderSource matters. Its values
    // are also the places in nounGenders, which FormatSummary reads as notes, core, other
    // dictionaries and guesses.
    if (!added) found->second = std::min(found->second, reading.gender);
  }
  for (const auto& [headword, source] : nouns) ++counts_.nounGenders[static_cast<uint32_t>(source)];
}

void CDirectionImport::CountSkip(ESkip reason) {
  switch (reason) {
    case ESkip::kNone:
    case ESkip::kNoTranslation:
      ++counts_.skippedNoTranslation;
      break;
    case ESkip::kNoHeadword:
      ++counts_.skippedNoHeadword;
      break;
    case ESkip::kNotWindows1252:
      ++counts_.skippedNotWindows1252;
      break;
    case ESkip::kPluralForm:
      ++counts_.skippedPluralForm;
      break;
    case ESkip::kLongKey:
      ++counts_.skippedLongKey;
      break;
    case ESkip::kRepeated:
      ++counts_.skippedRepeated;
      break;
    case ESkip::kFormHeadword:
      ++counts_.skippedFormHeadword;
      break;
  }
}

std::vector<SPartKey> CDirectionImport::PartKeys(const std::vector<uint8_t>& kept) const {
  // Filled by key number, because keyNumbers_ has no fixed order while the result has to line up
  // with SReading::key.
  std::vector<SPartKey> keys(keyCores_.size());
  for (const auto& [key, number] : keyNumbers_) {
    // A record's length, count and final zero, and the core's readings.
    keys[number] = {key, 4u + keyCores_[number].bytes, keyCores_[number].readings > 0};
  }
  for (size_t i = 0; i < readings_.size(); ++i) {
    // Two nibbles make a byte, rounded up: 7 nibbles count as 4 bytes. The nibbles are set in
    // RankReadings, so this has to run after it.
    if (kept[i] == kKept) keys[readings_[i].key].bytes += (readings_[i].nibbles + 1) / 2;
  }
  return keys;
}

// Drops readings whose headword is only a regular form of another headword of its class, if that
// lemma already gives the translation. It registers all headwords, finds the forms, rules out the
// words that must stay, collects the lemmas' translations and then moves the survivors over. The
// inflection rules come from the binding; without one nothing is folded.
void CDirectionImport::FoldFormHeadwords() {
  if (binding_ == nullptr) return;
  CFormHeadwords forms(binding_->GetInflector().Get(), source_ != kLanguageGerman);
  for (const auto& [classKey, core] : coreClasses_) {
    const size_t tab = classKey.find('\t');
    const auto partOfSpeech = static_cast<uint8_t>(classKey[tab + 1]);
    const uint32_t attributes = AttributeMaskOf(core.attributes, partOfSpeech);
    // Left out as a possible lemma here. Imported readings of this kind are also left out as
    // possible forms below.
    if (IsWordOfItsOwn(partOfSpeech, attributes)) continue;
    forms.AddHeadword(classKey.substr(0, tab), partOfSpeech, core.pattern, attributes);
  }
  // Both vectors run parallel to readings_, which must not be reordered before the last loop has
  // used them. A null pointer means that the reading stays.
  std::vector<const std::vector<std::string>*> lemmas(readings_.size(), nullptr);
  std::vector<uint32_t> masks(readings_.size());
  for (size_t i = 0; i < readings_.size(); ++i) {
    const SReading& reading = readings_[i];
    masks[i] = AttributeMaskOf(reading.attributes, reading.partOfSpeech);
    if (IsWordOfItsOwn(reading.partOfSpeech, masks[i])) continue;
    forms.AddHeadword(reading.headword, reading.partOfSpeech, reading.pattern, masks[i]);
  }
  forms.Find();
  if (forms.GetFormCount() == 0) return;
  // A noun spelled as a verb of the dictionary is the verb made a noun
  // (German "Abbauen" beside "abbauen"), not a case of another noun
  // ("Abbau").
  std::unordered_set<std::string> verbs;
  for (const SReading& reading : readings_) {
    if (reading.partOfSpeech == kPosVerb) verbs.insert(LowerWindows1252(reading.headword));
  }
  for (const auto& [classKey, core] : coreClasses_) {
    const size_t tab = classKey.find('\t');
    if (static_cast<uint8_t>(classKey[tab + 1]) == kPosVerb) {
      verbs.insert(LowerWindows1252(classKey.substr(0, tab)));
    }
  }
  // The genders of the nouns: a noun of another gender than every reading
  // of its lemma is a word of its own ("amie" friend beside "ami", each
  // with its own translations), not a form of it.
  const uint32_t genderMask = GenderAttributeMask();
  std::unordered_map<std::string, uint32_t> nounGenders;
  for (size_t i = 0; i < readings_.size(); ++i) {
    if (readings_[i].partOfSpeech != kPosNoun) continue;
    // Collects the genders of all readings of the headword, so a noun found as masculine and as
    // feminine has both bits. A noun without a known gender gets 0.
    nounGenders[readings_[i].headword] |= masks[i] & genderMask;
  }
  for (const auto& [classKey, core] : coreClasses_) {
    const size_t tab = classKey.find('\t');
    if (static_cast<uint8_t>(classKey[tab + 1]) != kPosNoun) continue;
    nounGenders[classKey.substr(0, tab)] |= AttributeMaskOf(core.attributes, kPosNoun) & genderMask;
  }
  // True only if both genders are known and have no bit in common. Missing knowledge, or a lemma
  // with both genders, does not keep a form apart from its lemma.
  const auto otherGender = [&](const std::string& lemma, uint32_t gender) {
    const auto found = nounGenders.find(lemma);
    return gender != 0 && found != nounGenders.end() && found->second != 0 &&
           (found->second & gender) == 0;
  };
  // A form of a function word the cores hold (a quantifier, a possessive:
  // "todos" beside "todo", "seus" beside "seu") stays as the dictionary
  // gives it: the analysis would take the core's reading for the lemma,
  // which does not inflect as the form does.
  std::unordered_set<std::string> quantifiers;
  for (const auto& [classKey, core] : coreClasses_) {
    const size_t tab = classKey.find('\t');
    if (static_cast<uint8_t>(classKey[tab + 1]) == kPosQuantifier) {
      quantifiers.insert(LowerWindows1252(classKey.substr(0, tab)));
    }
  }
  const auto ofFunctionWord = [&](const std::vector<std::string>& lemmas) {
    return std::any_of(lemmas.begin(), lemmas.end(), [&](const std::string& lemma) {
      return quantifiers.count(LowerWindows1252(lemma)) != 0 || coreFeatures_.HoldsClosed(lemma);
    });
  };
  SLemmaTranslations translations;
  for (size_t i = 0; i < readings_.size(); ++i) {
    const SReading& reading = readings_[i];
    if (IsWordOfItsOwn(reading.partOfSpeech, masks[i])) continue;
    if (reading.partOfSpeech == kPosNoun && verbs.count(LowerWindows1252(reading.headword)) != 0) {
      continue;
    }
    lemmas[i] = forms.FindLemmas(reading.headword, reading.partOfSpeech);
    if (lemmas[i] == nullptr) continue;
    if (ofFunctionWord(*lemmas[i])) {
      lemmas[i] = nullptr;
      continue;
    }
    if (reading.partOfSpeech == kPosNoun) {
      const uint32_t gender = masks[i] & genderMask;
      // One lemma whose gender does not contradict is enough to go on treating the noun as a form.
      if (std::all_of(lemmas[i]->begin(), lemmas[i]->end(), [&](const std::string& lemma) {
            return otherGender(lemma, gender);
          })) {
        lemmas[i] = nullptr;
        continue;
      }
    }
    for (const std::string& lemma : *lemmas[i]) {
      // Makes an empty list for each lemma and class that is needed. The next loop then collects
      // translations for these alone and passes over the rest of seen_.
      translations.try_emplace(ClassKey(lemma, reading.partOfSpeech));
    }
  }
  // Every reading that was offered names a lemma's translation, the core's
  // and the repeats included.
  for (const std::string& seen : seen_) {
    // For "ver" the tab is at 3, the class at 4 and the second tab at 5. The first 5 characters
    // are therefore the same as ClassKey gives, and the translation starts at 6. Positions are
    // used because the class byte might itself have the value of a tab.
    const size_t tab = seen.find('\t');
    const auto found = translations.find(seen.substr(0, tab + 2));
    if (found != translations.end()) found->second.push_back(seen.substr(tab + 3));
  }
  CTranslationForms targetForms(targetBinding_, target_);
  // Each form headword (and class): whether a reading of its own stays.
  std::unordered_map<std::string, bool> ownReadings;
  std::vector<SReading> kept;
  kept.reserve(readings_.size());
  for (size_t i = 0; i < readings_.size(); ++i) {
    SReading& reading = readings_[i];
    const bool covered = lemmas[i] != nullptr &&
                         CoveredByLemmas(reading, *lemmas[i], translations, targetForms);
    if (lemmas[i] != nullptr) {
      // The value starts as false and turns true with the first reading that stays. This has to
      // come before the move below, which takes the headword out of the reading.
      ownReadings[ClassKey(reading.headword, reading.partOfSpeech)] |= !covered;
    }
    if (!covered) {
      kept.push_back(std::move(reading));
      continue;
    }
    ++counts_.formReadings;
    // Marks of the filling steps are no entry numbers, and the size test leaves them out. If other
    // readings of the entry remain, the reason does no harm, because CountWritten looks at it only
    // for entries with none left.
    if (reading.entry < entrySkips_.size()) entrySkips_[reading.entry] = ESkip::kFormHeadword;
  }
  readings_ = std::move(kept);
  counts_.formHeadwords = static_cast<uint32_t>(ownReadings.size());
  counts_.formHeadwordsFolded = static_cast<uint32_t>(
      std::count_if(ownReadings.begin(), ownReadings.end(),
                    [](const auto& headword) { return !headword.second; }));
}

bool CDirectionImport::CoveredByLemmas(const SReading& reading,
                                       const std::vector<std::string>& lemmas,
                                       const SLemmaTranslations& translations,
                                       CTranslationForms& targetForms) const {
  // The language's other words pass through untranslated; a translation
  // spelled as its headword may still be one ("mente" mind in Spanish).
  if (reading.entry == kLexiconEntry) return true;
  // One match under any lemma is enough. "casas" with "houses" is covered if "casa" has "houses"
  // itself, or has "house" and IsFormOf accepts the plural as its form.
  for (const std::string& lemma : lemmas) {
    const auto found = translations.find(ClassKey(lemma, reading.partOfSpeech));
    if (found == translations.end()) continue;
    for (const std::string& translation : found->second) {
      if (translation == reading.translation ||
          targetForms.IsFormOf(reading.translation, translation, reading.partOfSpeech)) {
        return true;
      }
    }
  }
  return false;
}

void CDirectionImport::RankReadings() {
  // The readings are sorted as numbers (their places), and moved once at
  // the end: a reading holds four texts, and moving hundreds of thousands
  // of them in each step of a sort cost more than the ranking itself.
  std::vector<uint32_t> order(readings_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<uint32_t>(i);
  // Brings the readings of a key together first, so that the loop below can drop its stored routes
  // at each change of key. The numbers follow first appearance, so this is not alphabetical order.
  std::stable_sort(order.begin(), order.end(), [this](uint32_t a, uint32_t b) {
    return readings_[a].key < readings_[b].key;
  });
  // The routes are asked once for each headword of a key.
  std::unordered_map<std::string, std::unordered_map<std::string, uint32_t>> routes;
  for (size_t i = 0; i < order.size(); ++i) {
    SReading& reading = readings_[order[i]];
    // Routes are held for the headwords of one key at a time, which keeps the memory small however
    // many headwords there are.
    if (i == 0 || readings_[order[i - 1]].key != reading.key) routes.clear();
    uint32_t routeCount = 0;
    if (routes_ != nullptr) {
      auto found = routes.find(reading.headword);
      if (found == routes.end()) {
        found = routes.emplace(reading.headword, routes_->CountRoutes(reading.headword)).first;
      }
      // The routes are looked up by the translation in lower case, so a difference in capitals
      // does not lose the count. A translation that no route reaches counts 0.
      const auto count = found->second.find(LowerWindows1252(reading.translation));
      if (count != found->second.end()) routeCount = count->second;
    }
    const bool otherClass = KnownInOtherClassOnly(reading.translation, reading.partOfSpeech);
    // Worked out here for PartKeys, from the table that EstimateCodes has to have filled before.
    reading.nibbles = EstimateNibbles(reading);
    reading.rank =
        RankTranslation(confirmations_, reading.headword, reading.translation, reading.comment,
                        routeCount, otherClass);
  }
  // Each headword's readings in the order of their rank; the sort is
  // stable, so equal ranks keep the dictionary's order.
  std::stable_sort(order.begin(), order.end(), [this](uint32_t a, uint32_t b) {
    const SReading& first = readings_[a];
    const SReading& second = readings_[b];
    return first.key != second.key ? first.key < second.key : first.rank < second.rank;
  });
  std::vector<SReading> sorted;
  sorted.reserve(readings_.size());
  for (const uint32_t i : order) sorted.push_back(std::move(readings_[i]));
  readings_ = std::move(sorted);
}

// The steps build on each other. Folding goes first, so that dropped readings affect neither the
// code counts nor the limits; EstimateCodes fills the table RankReadings uses; SelectReadings
// needs the ranked order; and PartKeys needs both the choice and the nibbles. `kept` refers to
// places in readings_, which must not change after it is filled.
bool CDirectionImport::Write(const std::string& path, std::string* sourceText) {
  FoldFormHeadwords();
  EstimateCodes();
  RankReadings();
  std::vector<uint8_t> kept;
  SelectReadings(kept);
  const std::vector<SPartKey> keys = PartKeys(kept);
  // The estimate is rough: a part that does not fit after all makes every
  // part smaller.
  for (uint64_t budget = partBudget_; budget >= partBudget_ / 4 && budget >= 8;
       budget -= budget / 8) {
    // Each round takes an eighth off the budget: 8000, 7000, 6125 and so on, down to a quarter.
    // The lower bound of 8 is needed because an eighth of anything smaller is 0 in whole numbers
    // and the loop would not end.
    uint32_t partCount = 0;
    const std::vector<uint32_t> parts = AssignDictionaryParts(keys, budget, partCount);
    // A smaller budget cannot need fewer parts, so there is no use in going on.
    if (partCount > kMaxDictionaryParts) break;
    // A round that failed may have written and counted some of its parts, so each round starts
    // from zero.
    counts_.keys = 0;
    counts_.fileBytes = 0;
    std::string sources;
    bool tooLarge = false;
    for (uint32_t part = 0; part < partCount && !tooLarge; ++part) {
      std::string source = MakeSource(kept, parts, part);
      // A part that is too large ends the inner loop and leads to the next budget. Any other
      // failure ends the whole write, with the message WritePart has noted.
      if (!WritePart(DictionaryPartPath(path, part), source, tooLarge) && !tooLarge) return false;
      if (sourceText != nullptr) sources += source;
    }
    if (tooLarge) continue;
    // Parts of an earlier import that needed more are no longer the
    // direction's.
    for (uint32_t part = partCount; part < kMaxDictionaryParts; ++part) {
      // With an error code, remove does not throw, and its result is ignored: usually there is no
      // such file, and that is no failure.
      std::error_code error;
      std::filesystem::remove(DictionaryPartPath(path, part), error);
    }
    counts_.parts = partCount;
    CountWritten(kept);
    if (sourceText != nullptr) *sourceText = std::move(sources);
    return true;
  }
  return Fail("the readings do not fit " + std::to_string(kMaxDictionaryParts) + " files");
}

// ---------------------------------------------------------------------------
// The summary.

std::string CDirectionImport::FormatSummary(double seconds) const {
  const SImportCounts& c = counts_;
  std::string text;
  text += GetLanguageLetter(source_);
  text += GetLanguageLetter(target_);
  text += " (" + LanguageName(source_) + " to " + LanguageName(target_) + "): ";
  if (sourceName_.empty()) {
    text += "core dictionary only";
  } else {
    text += std::to_string(c.entriesRead) + " entries read from " + sourceName_ +
            (inverted_ ? " (inverted)" : "") + ", " + std::to_string(c.entriesImported) +
            " imported, " + std::to_string(c.Skipped()) + " skipped";
    const std::pair<uint32_t, const char*> reasons[] = {
        {c.skippedNoHeadword, "without a headword"},
        {c.skippedNotWindows1252, "outside Windows-1252"},
        {c.skippedPluralForm, "plural forms"},
        {c.skippedLongKey, "keys over 40 characters"},
        {c.skippedNoTranslation, "without a usable translation"},
        {c.skippedRepeated, "repeating other entries"},
        {c.skippedEntryLimit, "whose readings were all over an entry's limit"},
        {c.skippedFormHeadword, "forms of another headword"},
    };
    std::string why;
    for (const auto& [count, reason] : reasons) {
      if (count == 0) continue;
      why += (why.empty() ? "" : ", ") + std::to_string(count) + " " + reason;
    }
    if (!why.empty()) text += " (" + why + ")";
  }
  // The total covers the core and the direction's own entries. Readings from inverted, pivoted,
  // lexicon and name steps are not in it and are given separately below, while the key count is
  // that of the written files.
  text += "; " + std::to_string(c.coreReadings + c.importedReadings) + " readings (" +
          std::to_string(c.coreReadings) + " from the core) under " + std::to_string(c.keys) +
          " keys";
  const std::pair<uint32_t, const char*> dropped[] = {
      {c.translationsNotWindows1252, "outside Windows-1252"},
      {c.translationsReserved, "with reserved characters"},
      {c.translationsTooLong, "over 255 bytes"},
      {c.readingsRepeated, "repeated"},
      {c.readingsOverEntryLimit, "over an entry's limit"},
      
  };
  std::string lost;
  for (const auto& [count, reason] : dropped) {
    if (count == 0) continue;
    lost += (lost.empty() ? "" : ", ") + std::to_string(count) + " " + reason;
  }
  if (!lost.empty()) text += "; translations dropped: " + lost;
  if (c.filledReadings != 0) {
    text += "; the reverse direction's dictionary inverted for the headwords it lacks: " +
            std::to_string(c.filledReadings) + " readings for " +
            std::to_string(c.filledHeadwords) + " headwords";
  }
  if (c.pivotedReadings != 0) {
    text += "; pivoted through a third language: " + std::to_string(c.pivotedReadings) +
            " readings for " + std::to_string(c.pivotedHeadwords) + " headwords";
    if (c.longPivotedReadings != 0) {
      text += " (through two pivot languages: " + std::to_string(c.longPivotedReadings) +
              " readings for " + std::to_string(c.longPivotedHeadwords) + " headwords)";
    }
  }
  if (c.formHeadwords != 0) {
    text += "; headwords that are regular forms of another headword of their class: " +
            std::to_string(c.formHeadwords) + ", " + std::to_string(c.formHeadwordsFolded) +
            " of them now its forms alone (" + std::to_string(c.formReadings) +
            " readings their lemmas cover dropped)";
  }
  if (c.lexiconReadings != 0) {
    text += "; common words of the language's other dictionaries passed through: " +
            std::to_string(c.lexiconReadings);
  }
  if (c.nameReadings != 0) {
    text += "; proper names passed through: " + std::to_string(c.nameReadings);
  }
  if (c.classesFromLexicon + c.classesGuessed != 0) {
    text += "; classes from the lexicons " + std::to_string(c.classesFromLexicon) + ", guessed " +
            std::to_string(c.classesGuessed);
  }
  const uint32_t* genders = c.nounGenders;
  if (genders[0] + genders[1] + genders[2] + genders[3] != 0) {
    text += "; noun genders: " + std::to_string(genders[0]) + " from the entries' notes, " +
            std::to_string(genders[1]) + " from the core, " + std::to_string(genders[2]) +
            " from the language's other dictionaries, " + std::to_string(genders[3]) +
            " guessed by ending";
  }
  if (c.closedFromCore != 0) {
    text += "; closed-class readings with the core's class and features: " +
            std::to_string(c.closedFromCore);
  }
  if (c.closedWithoutNote != 0) {
    text += "; closed-class readings no note names dropped: " + std::to_string(c.closedWithoutNote);
  }
  text += "; " + classes_.FormatCounts();
  char tail[80];
  // snprintf cuts off what exceeds the buffer instead of writing past it. A megabyte is 1048576
  // bytes here, so 2621440 bytes are shown as 2.5 MB.
  std::snprintf(tail, sizeof tail, "; %.1f MB in %u file%s, %.1f s",
                static_cast<double>(c.fileBytes) / (1024.0 * 1024.0), c.parts,
                c.parts == 1 ? "" : "s", seconds);
  return text + tail;
}
