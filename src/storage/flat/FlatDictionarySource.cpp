/*
 * Turns source text into readings and the readings into dictionary entries. Parse cuts the text
 * into lines and sends each to ParseDirective or ParseReading, which fill the settings and the
 * reading list. WriteTo then sorts the readings by key, packs each run of equal keys into one word
 * in a record store and hands that to the writer. Parse has to come first, since WriteTo makes its
 * keys with the language the directives set. The first failure stops either step and leaves its
 * text in message_.
 */
#include "storage/flat/FlatDictionarySource.h"

#include <algorithm>
#include <utility>

#include "model/grammar/ByteVector.h"
#include "model/grammar/FeatureSpec.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "model/words/WordBody.h"
#include "platform/Text.h"
#include "storage/records/DictRecordStore.h"

namespace {

bool ToWin1252(const std::string& utf8, CRefString& text) {
  if (!IsWin1252Representable(utf8)) return false;
  const std::string converted = Utf8ToWin1252(utf8);
  text = CRefString::FromBytes(converted.data(), static_cast<uint32_t>(converted.size()));
  return true;
}

// Three digits at most keep the sum in ParseSmallNumber to 999, so it cannot overflow. An empty
// text or a sign gives false.
bool IsDecimal(const std::string& text) {
  return !text.empty() && text.size() <= 3 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A number 0 to `limit`.
bool ParseSmallNumber(const std::string& text, uint32_t limit, uint8_t& value) {
  if (!IsDecimal(text)) return false;
  uint32_t number = 0;
  for (const char digit : text) number = number * 10 + static_cast<uint32_t>(digit - '0');
  // Checked before the cast to a byte: with a limit of 255, "256" is refused here instead of
  // wrapping to 0. The caller's value is untouched on failure.
  if (number > limit) return false;
  value = static_cast<uint8_t>(number);
  return true;
}

bool ParseCategory(const std::string& field, uint8_t& category) {
  // A number above the last code is not refused here; it falls through to the abbreviation lookup.
  if (ParseSmallNumber(field, kPartOfSpeechCodeCount - 1, category)) return true;
  CRefString abbreviation =
      CRefString::FromBytes(field.data(), static_cast<uint32_t>(field.size()));
  category = FindPartOfSpeechByAbbreviation(abbreviation);
  // Code 0 is also the answer for "no such abbreviation", so its own
  // abbreviation is recognised apart.
  return category != 0 || abbreviation == GetPartOfSpeechAbbreviation(kPosUnknown).GetUpper();
}

int32_t ParseLanguage(const std::string& token) {
  if (token.size() == 1) return LanguageIdFromLetter(token[0]);
  return LanguageIdFromCode(
      CRefString::FromBytes(token.data(), static_cast<uint32_t>(token.size())));
}

// Bytes are compared as unsigned, because a signed char would put accented letters (0x80 and
// above) before "A". The order has to match CompareKeys, by which the writer checks the sequence
// of keys.
bool KeyLess(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<uint8_t>(x) < static_cast<uint8_t>(y);
  });
}

}  // namespace

// There is one field more than there are tabs: "a", two tabs and "b" give "a", "" and "b", and an
// empty text gives one empty field.
std::vector<std::string> SplitTabs(const std::string& text) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    const size_t tab = text.find('\t', start);
    fields.push_back(
        text.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

bool CFlatDictionarySource::Fail(uint32_t line, const CRefString& message) {
  message_ =
      line == 0 ? message : "line " + CRefString::FromUnsigned(line, 0, 0, ' ') + ": " + message;
  return false;
}

bool CFlatDictionarySource::Parse(const std::string& utf8) {
  size_t start = utf8.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  uint32_t line = 0;
  while (start < utf8.size()) {
    size_t end = utf8.find('\n', start);
    if (end == std::string::npos) end = utf8.size();
    std::string text = utf8.substr(start, end - start);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    // The count goes up for skipped lines too, so that messages name the line as an editor shows
    // it.
    if (!ParseLine(++line, text)) return false;
    // After a last line without a line end this passes the size and ends the loop; a final line
    // end adds no empty line.
    start = end + 1;
  }
  return true;
}

bool CFlatDictionarySource::ParseLine(uint32_t line, const std::string& text) {
  if (text.empty() || text[0] == '#') return true;
  if (text.find_first_not_of(" \t") == std::string::npos) return true;
  if (text[0] == '@') return ParseDirective(line, text);
  return ParseReading(line, text);
}

bool CFlatDictionarySource::ParseDirective(uint32_t line, const std::string& text) {
  const size_t blank = text.find(' ');
  const std::string name = text.substr(0, blank);
  const std::string value = blank == std::string::npos ? std::string() : text.substr(blank + 1);
  if (name == "@languages") {
    // A language of 0 means "not given yet", both here and in ParseReading.
    if (language_ != 0) return Fail(line, "the languages are given twice");
    const size_t separator = value.find(' ');
    const int32_t first = ParseLanguage(value.substr(0, separator));
    const int32_t second =
        separator == std::string::npos ? kLanguageNone : ParseLanguage(value.substr(separator + 1));
    if (first == kLanguageNone || second == kLanguageNone) {
      return Fail(line, "@languages takes two languages, by letter (E S G F I P) or code");
    }
    // Stored once both tokens are known to be good, so a refused directive leaves the pair unset.
    language_ = first;
    otherLanguage_ = second;
    return true;
  }
  // Converted before the lengths are checked, so the description limit counts Windows-1252 bytes:
  // an accented "e" is one byte here but two in the UTF-8 text.
  CRefString converted;
  if (!ToWin1252(value, converted)) return Fail(line, "a character that Windows-1252 lacks");
  if (name == "@description") {
    if (converted.GetLength() > flat_format::kMaxDescriptionLength) {
      return Fail(line, "the description is longer than 41 bytes");
    }
    description_ = converted;
    return true;
  }
  if (name == "@abbreviations") {
    // Lines "a|b" and "c" become "a|b|c"; an empty value adds no separator.
    if (!abbreviations_.IsEmpty() && !converted.IsEmpty()) abbreviations_ += '|';
    abbreviations_ += converted;
    return true;
  }
  return Fail(line, CRefString::FromBytes(name.data(), static_cast<uint32_t>(name.size())) +
                        " is no directive");
}

bool CFlatDictionarySource::ParseReading(uint32_t line, const std::string& text) {
  using namespace flat_source;
  if (language_ == 0) return Fail(line, "@languages must come before the first reading");
  const std::vector<std::string> fields = SplitTabs(text);
  // Accepts three to seven fields. The upper bound also keeps the loop below inside converted[].
  if (fields.size() <= kTranslationField || fields.size() > kFieldCount) {
    return Fail(line,
                "a reading is headword, class and translation, then up to four more "
                "fields, separated by tabs");
  }
  SReading reading{};
  reading.line = line;
  CRefString converted[kFieldCount];
  for (size_t i = 0; i < fields.size(); ++i) {
    if (!ToWin1252(fields[i], converted[i])) {
      return Fail(line, "a character that Windows-1252 lacks");
    }
  }
  if (converted[kHeadwordField].IsEmpty()) {
    if (readings_.empty()) return Fail(line, "the first reading has no headword");
    // The headword is copied into each reading, so a run of lines with empty headwords carries it
    // on, even across comment lines.
    reading.headword = readings_.back().headword;
  } else {
    reading.headword = converted[kHeadwordField];
  }
  if (!ParseCategory(fields[kClassField], reading.category)) {
    return Fail(line, "\"" + converted[kClassField] + "\" is no word class");
  }
  reading.translation = converted[kTranslationField];
  reading.attributes = converted[kAttributesField];
  // The record keeps the attributes as their set writes them; a text that
  // would come back otherwise is refused rather than changed.
  if (CFeatureSpecSet(reading.attributes).Format() != reading.attributes) {
    return Fail(line, "the attributes \"" + reading.attributes +
                          "\" do not read back as written (+Name or +Name=value,value)");
  }
  reading.comment = converted[kCommentField];
  reading.phrase = converted[kPhraseField];
  // A missing pattern keeps the 0 from the initialisation above, but a pattern field that is
  // present and empty is refused, since it holds no digit.
  if (fields.size() > kPatternField &&
      !ParseSmallNumber(fields[kPatternField], 255, reading.pattern)) {
    return Fail(line, "the pattern is a number from 0 to 255");
  }
  readings_.push_back(reading);
  return true;
}

bool CFlatDictionarySource::WriteTo(CFlatDictionaryWriter& writer) {
  if (!writer.SetDescription(description_) || !writer.SetAbbreviations(abbreviations_)) {
    return Fail(0, writer.GetMessage());
  }
  // Each key is paired with the index of its reading, so sorting moves no readings.
  std::vector<std::pair<std::string, uint32_t>> keys;
  keys.reserve(readings_.size());
  for (uint32_t i = 0; i < readings_.size(); ++i) {
    const CRefString key = MakeDictionaryKey(readings_[i].headword, language_);
    keys.emplace_back(std::string(key.GetText(), key.GetLength()), i);
  }
  // The sort must be stable: readings with equal keys keep the order of their lines, which becomes
  // their order in the entry.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const auto& a, const auto& b) { return KeyLess(a.first, b.first); });

  CDict700RecordStore store(language_, otherLanguage_);
  for (size_t first = 0; first < keys.size();) {
    // Finds the end of the run of equal keys; readings first to end - 1 make up one entry.
    size_t end = first;
    while (end < keys.size() && keys[end].first == keys[first].first) ++end;
    const uint32_t line = readings_[keys[first].second].line;
    if (end - first > CWordBodyBase::kMaxReadings) {
      return Fail(line, "the entry \"" +
                            CRefString::FromBytes(keys[first].first.data(),
                                                  static_cast<uint32_t>(keys[first].first.size())) +
                            "\" has more than 255 readings");
    }
    // One store serves every entry, so the word before is cleared out first.
    store.Clear();
    CEntryWordHandle word;
    store.GetEntry(word);
    for (size_t i = first; i < end; ++i) {
      const SReading& source = readings_[keys[i].second];
      CEntryInfoExHandle reading = MakeEntryInfoExHandle(
          source.headword, source.category, source.pattern, GetZeroFeatureVector(), CAttributeSet(),
          source.translation, source.comment, source.phrase);
      if (reading.IsNull()) return Fail(source.line, "out of memory");
      reading.FeatureSpecsRef().Assign(CFeatureSpecSet(source.attributes));
      if (!word.AppendReading(reading)) return Fail(source.line, "out of memory");
    }
    // The writer has the store make the key anew from the word and compares it with the key
    // before, so that key has to sort as the ones above do.
    if (!writer.AddEntry(store, word)) return Fail(line, writer.GetMessage());
    first = end;
  }
  return true;
}
