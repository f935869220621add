// The inputs of an import before its first entry: the core dictionary of
// the direction, the other cores of the source language, the word list
// and the lexicons.
#include <string>
#include <vector>

#include "DirectionImport.h"
#include "DirectionImport/ImportStrings.h"
#include "ImportText.h"
#include "WordClasses.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "storage/flat/FlatDictionarySource.h"

namespace {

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
  return ParsePartOfSpeech(field, partOfSpeech);
}

// One reading line of a core dictionary's readable source, converted.
struct SCoreLine {
  std::string fields[flat_source::kFieldCount];  // Windows-1252; the headword filled in
  uint8_t partOfSpeech = kPosUnknown;
  uint8_t pattern = 0;
};

// Reads the line (a reading, or one to skip: a comment, a blank line, an
// '@' line, which `reading` says); a reading without a headword takes the
// one before it. False, with the message, when it does not parse.
bool ParseCoreLine(const std::string& text, std::string& headword, SCoreLine& line, bool& reading,
                   std::string& message) {
  using namespace flat_source;
  reading = false;
  if (text.empty() || text[0] == '#' || text[0] == '@' ||
      text.find_first_not_of(" \t") == std::string::npos) {
    return true;
  }
  const std::vector<std::string> fields = SplitTabs(text);
  if (fields.size() <= kTranslationField) {
    message = "a reading needs three fields";
    return false;
  }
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
  size_t start = utf8.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  uint32_t number = 0;
  std::string headword;
  while (start < utf8.size()) {
    size_t end = utf8.find('\n', start);
    if (end == std::string::npos) end = utf8.size();
    std::string text = utf8.substr(start, end - start);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    start = end + 1;
    ++number;
    SCoreLine line;
    bool reading = false;
    std::string problem;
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
    if (reading) take(line);
  }
  return true;
}

}  // namespace

CDirectionImport::CDirectionImport(int32_t source, int32_t target)
    : source_(source), target_(target), classes_(source) {}

bool CDirectionImport::AddWordList(const std::string& utf8) {
  return classes_.AddWordList(utf8) || Fail(classes_.GetMessage());
}

bool CDirectionImport::Fail(const std::string& message) {
  if (message_.empty()) message_ = message;
  return false;
}

void CDirectionImport::SetLexicons(const CClassLexicon* source, const CClassLexicon* target) {
  sourceLexicon_ = source;
  targetLexicon_ = target;
}

void CDirectionImport::SetSourceName(const std::string& name, bool inverted) {
  sourceName_ = name;
  inverted_ = inverted;
}

bool CDirectionImport::SetCore(const std::string& utf8) {
  using namespace flat_source;
  core_ = utf8;
  if (!core_.empty() && core_.back() != '\n') core_ += '\n';
  std::string message;
  const auto take = [this](const SCoreLine& line) {
    const std::string& headword = line.fields[kHeadwordField];
    const std::string& translation = line.fields[kTranslationField];
    const std::string classKey = headword + '\t' + static_cast<char>(line.partOfSpeech);
    coreClasses_.emplace(classKey, SCoreClass{line.fields[kAttributesField], line.pattern});
    coreFeatures_.Note(headword, line.partOfSpeech, line.fields[kAttributesField], line.pattern);
    classes_.NoteCoreReading(headword, line.partOfSpeech);
    seen_.insert(classKey + '\t' + translation);
    const std::string key = KeyOf(headword, source_);
    ++coreKeyReadings_[key];
    coreKeyBytes_[key] += static_cast<uint32_t>(
        headword.size() + translation.size() + line.fields[kAttributesField].size() +
        line.fields[kCommentField].size() + line.fields[kPhraseField].size() + 12);
    ++counts_.coreReadings;
  };
  return ForEachCoreLine(core_, source_, target_, message, take) || Fail(message);
}

bool CDirectionImport::AddLanguageCore(const std::string& utf8) {
  using namespace flat_source;
  std::string message;
  const auto take = [this](const SCoreLine& line) {
    coreFeatures_.Note(line.fields[kHeadwordField], line.partOfSpeech,
                       line.fields[kAttributesField], line.pattern);
  };
  return ForEachCoreLine(utf8, source_, kLanguageNone, message, take) || Fail(message);
}
