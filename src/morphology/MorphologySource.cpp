// The readable source of the morphology tables (the format is described in
// the README beside the builder tool): one item a line, fields separated by
// blanks or tabs, '#' lines and blank lines ignored.
#include <cstdint>
#include <string>
#include <vector>

#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "morphology/MorphologyFileFormat.h"
#include "morphology/MorphologyTableBuilder.h"
#include "platform/Text.h"

namespace {

// A run is kept only when it holds at least one character, so ParseMorphologySource can read
// fields[0][0] without a length test. Leading, trailing and repeated blanks add no field, which is
// why an empty text needs a spelling of its own, ".".
std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

// Takes an optional '-' followed by decimal digits; an empty field or a lone "-" fails. Fields
// over 10 characters are refused, so the sum stays far inside 64 bits and the loop needs no
// overflow test. "-12" grows as 1, then 12, and gets its sign last. After a failure the value may
// hold a partly read number.
bool ParseNumber(const std::string& field, int64_t& value) {
  size_t i = field[0] == '-' ? 1 : 0;
  if (i == field.size() || field.size() > 10) return false;
  value = 0;
  for (; i < field.size(); ++i) {
    if (field[i] < '0' || field[i] > '9') return false;
    value = value * 10 + (field[i] - '0');
  }
  if (field[0] == '-') value = -value;
  return true;
}

// Turns the fields of one line into at most one Add or Set call on the builder. A new parser is
// made for each line with content, so the one thing that must outlast a line, the current part of
// speech, is passed to Parse by reference.
class CLineParser {
 public:
  explicit CLineParser(CMorphologyTableBuilder& builder) : builder_(builder) {}

  int32_t Parse(const std::vector<std::string>& fields, uint8_t& partOfSpeech,
                bool& hasPartOfSpeech);

 private:
  // The message may quote parts of the UTF-8 source, so it is converted before the builder stores
  // it.
  int32_t Bad(const std::string& what) {
    return builder_.Fail(kMorphBuildBadLine, CRefString(Utf8ToWin1252(what).c_str()));
  }
  // A field as Windows-1252 text: "." is the empty text, "\_" a blank, "\\"
  // a backslash, "\." a dot.
  bool Text(const std::string& field, CRefString& text);
  bool Number(const std::string& field, int64_t low, int64_t high, int64_t& value);
  bool PartOfSpeech(const std::string& field, uint8_t& partOfSpeech);

  int32_t ParseLanguage(const std::vector<std::string>& fields);
  int32_t ParseRow(const std::vector<std::string>& fields);
  int32_t ParseClass(const std::vector<std::string>& fields, uint8_t partOfSpeech);
  int32_t ParseRule(const std::vector<std::string>& fields);
  int32_t ParseRecord(const std::vector<std::string>& fields);

  CMorphologyTableBuilder& builder_;
  // What a handler returns after Text answered false: Text itself can only say yes or no, while
  // the failure it met has a status of its own.
  int32_t textStatus_ = kMorphBuildOk;
};

bool CLineParser::Text(const std::string& field, CRefString& text) {
  std::string plain;
  // Tested on the raw field, before escapes are undone, so that "\." still gives a real dot.
  if (field != ".") {
    for (size_t i = 0; i < field.size(); ++i) {
      // Only '_' changes its meaning behind a backslash; another character stands for itself, so
      // "a\_b" becomes "a b". A backslash at the very end of the field has nothing to escape and
      // is kept.
      if (field[i] == '\\' && i + 1 < field.size()) {
        const char next = field[++i];
        plain.push_back(next == '_' ? ' ' : next);
      } else {
        plain.push_back(field[i]);
      }
    }
  }
  // Tested on the UTF-8 text before the conversion, so that a character without a Windows-1252
  // code stops the parse with the field quoted.
  if (!IsWin1252Representable(plain)) {
    textStatus_ = builder_.Fail(
        kMorphBuildNotWin1252,
        CRefString(("the text '" + field + "' holds a character Windows-1252 lacks").c_str()));
    return false;
  }
  const std::string converted = Utf8ToWin1252(plain);
  text = CRefString::FromBytes(converted.data(), static_cast<uint32_t>(converted.size()));
  return true;
}

bool CLineParser::Number(const std::string& field, int64_t low, int64_t high, int64_t& value) {
  return ParseNumber(field, value) && value >= low && value <= high;
}

bool CLineParser::PartOfSpeech(const std::string& field, uint8_t& partOfSpeech) {
  int64_t code = 0;
  // A field that reads as a number is judged as a code alone: one out of range fails here and is
  // not tried as an abbreviation. Abbreviations are compared in upper case on both sides, and the
  // first match wins.
  if (ParseNumber(field, code)) {
    if (code < 0 || code >= kVerPartOfSpeechCount) return false;
    partOfSpeech = static_cast<uint8_t>(code);
    return true;
  }
  const CRefString wanted = CRefString(field.c_str()).GetUpper();
  for (uint8_t pos = 0; pos < kVerPartOfSpeechCount; ++pos) {
    if (GetPartOfSpeechAbbreviation(pos).GetUpper() == wanted) {
      partOfSpeech = pos;
      return true;
    }
  }
  return false;
}

int32_t CLineParser::ParseLanguage(const std::vector<std::string>& fields) {
  if (fields.size() != 2) return Bad("language takes one name or code");
  int64_t code = 0;
  // The number goes on without a range test because SetLanguage accepts only 1000 to 1005.
  if (ParseNumber(fields[1], code)) return builder_.SetLanguage(static_cast<int32_t>(code));
  for (uint32_t i = 0; i < GetLanguageRowCount(); ++i) {
    const CLanguageInfo& row = GetLanguageRow(i);
    if (row.GetShortName() == fields[1].c_str() || row.GetFullName() == fields[1].c_str()) {
      return builder_.SetLanguage(row.GetLanguage());
    }
  }
  return Bad("unknown language '" + fields[1] + "'");
}

int32_t CLineParser::ParseRow(const std::vector<std::string>& fields) {
  // row <name> <stems> <e1> ... <e6> [fallback <row>] [flags <n>]
  if (fields.size() < 9) return Bad("row takes a name, the stem patterns and six endings");
  SParadigmRow row;
  if (!Text(fields[1], row.name) || !Text(fields[2], row.stems)) return textStatus_;
  for (uint32_t f = 0; f < 6; ++f) {
    if (!Text(fields[3 + f], row.endings[f])) return textStatus_;
  }
  // Index 9 is the first field after the keyword, the name, the stems and the six endings. Options
  // come in pairs, hence the step of 2; when one is repeated, the last value counts.
  for (size_t i = 9; i < fields.size(); i += 2) {
    if (i + 1 >= fields.size()) return Bad("'" + fields[i] + "' needs a value");
    if (fields[i] == "fallback") {
      if (!Text(fields[i + 1], row.fallback)) return textStatus_;
    } else if (fields[i] == "flags") {
      int64_t flags = 0;
      if (fields[i + 1] == "capitals") {
        flags = kEndingFlagCapitals;
      } else if (!Number(fields[i + 1], 0, 255, flags)) {
        return Bad("flags take 'capitals' or a number from 0 to 255");
      }
      // The two-part flag follows from the ending's ',' alone: set on a
      // one-part ending it would have recognition split a text that has
      // no parts.
      if ((flags & kEndingTwoPart) != 0) {
        return Bad("flag 4 marks two-part endings; the builder sets it for endings with a ','");
      }
      row.flags = static_cast<uint8_t>(flags);
    } else {
      return Bad("a row knows 'fallback' and 'flags', not '" + fields[i] + "'");
    }
  }
  return builder_.AddRow(row);
}

int32_t CLineParser::ParseClass(const std::vector<std::string>& fields, uint8_t partOfSpeech) {
  // class <id> <name> [<group>=<row>|<group>=none ...]
  if (fields.size() < 3) return Bad("class takes an id and a name");
  SParadigmClass paradigmClass;
  paradigmClass.partOfSpeech = partOfSpeech;
  int64_t id = 0;
  if (!Number(fields[1], 0, 100000, id)) return Bad("a class id is a number");
  paradigmClass.id = static_cast<uint32_t>(id);
  if (!Text(fields[2], paradigmClass.name)) return textStatus_;
  for (size_t i = 3; i < fields.size(); ++i) {
    // The first '=' splits the field, so a row name may hold further ones: "3=a=b" sets group 3,
    // stored at index 2, to the row "a=b".
    const size_t equals = fields[i].find('=');
    int64_t group = 0;
    if (equals == std::string::npos || !Number(fields[i].substr(0, equals), 1, 24, group)) {
      return Bad("a group is written <group>=<row> with a group from 1 to 24");
    }
    SParadigmGroup& target = paradigmClass.groups[group - 1];
    const std::string row = fields[i].substr(equals + 1);
    // Compared before Text undoes the escapes, so a row that is really named "none" can still be
    // reached as "\none". A row written as "." comes out empty and means that the group has no
    // row.
    if (row == "none") {
      target.kind = EGroupKind::kNoForms;
    } else {
      target.kind = EGroupKind::kRow;
      if (!Text(row, target.row)) return textStatus_;
      if (target.row.IsEmpty()) target.kind = EGroupKind::kNoRow;
    }
  }
  return builder_.AddClass(paradigmClass);
}

int32_t CLineParser::ParseRule(const std::vector<std::string>& fields) {
  // rule <pos> <text> <suffix length> <class>
  SEndingRuleSource rule;
  int64_t suffixLength = 0;
  int64_t result = 0;
  // These limits are wider than the builder's. A class of 300 passes here and is refused by
  // AddEndingRule, whose message can name the rule.
  if (fields.size() != 5 || !PartOfSpeech(fields[1], rule.partOfSpeech) ||
      !Number(fields[3], 0, 255, suffixLength) || !Number(fields[4], 0, 1000, result)) {
    return Bad("rule takes a part of speech, a text, a suffix length and a class");
  }
  if (!Text(fields[2], rule.text)) return textStatus_;
  rule.suffixLength = static_cast<uint32_t>(suffixLength);
  rule.result = static_cast<uint32_t>(result);
  return builder_.AddEndingRule(rule);
}

int32_t CLineParser::ParseRecord(const std::vector<std::string>& fields) {
  // mod <pos> <code> <pattern text> <condition>
  SModRecordSource record;
  int64_t code = 0;
  if (fields.size() != 5 || !PartOfSpeech(fields[1], record.partOfSpeech) ||
      !Number(fields[2], -32768, 32767, code)) {
    return Bad("mod takes a part of speech, a code, a pattern text and a condition");
  }
  record.code = static_cast<int32_t>(code);
  if (!Text(fields[3], record.text) || !Text(fields[4], record.condition)) return textStatus_;
  return builder_.AddModRecord(record);
}

int32_t CLineParser::Parse(const std::vector<std::string>& fields, uint8_t& partOfSpeech,
                           bool& hasPartOfSpeech) {
  const std::string& keyword = fields[0];
  if (keyword == "language") return ParseLanguage(fields);
  if (keyword == "row") return ParseRow(fields);
  if (keyword == "rule") return ParseRule(fields);
  if (keyword == "mod") return ParseRecord(fields);
  // Holds for the class lines that follow, until the next pos line. Rule and mod lines carry their
  // own part of speech and neither use nor change this one.
  if (keyword == "pos") {
    if (fields.size() != 2 || !PartOfSpeech(fields[1], partOfSpeech)) {
      return Bad("pos takes a part-of-speech abbreviation or a code from 0 to 21");
    }
    hasPartOfSpeech = true;
    return kMorphBuildOk;
  }
  if (keyword == "class") {
    if (!hasPartOfSpeech) return Bad("a class line needs a pos line before it");
    return ParseClass(fields, partOfSpeech);
  }
  return Bad("unknown line kind '" + keyword + "'");
}

}  // namespace

// Feeds the source to the builder line by line and stops at the first line that fails, putting its
// number, counted from 1, in badLine. Blank and '#' lines are counted too, so the number matches
// what an editor shows.
int32_t ParseMorphologySource(const std::string& utf8Source, CMorphologyTableBuilder& builder,
                              uint32_t& badLine) {
  badLine = 0;
  uint8_t partOfSpeech = 0;
  bool hasPartOfSpeech = false;
  uint32_t lineNumber = 0;
  size_t start = 0;
  while (start < utf8Source.size()) {
    size_t end = utf8Source.find('\n', start);
    if (end == std::string::npos) end = utf8Source.size();
    std::string line = utf8Source.substr(start, end - start);
    // For a last line without '\n' this lands one past the size, which ends the loop.
    start = end + 1;
    ++lineNumber;
    // SplitFields cuts only at blanks and tabs, so a '\r' left here would become part of the last
    // field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> fields = SplitFields(line);
    // Only a '#' that opens the line makes it a comment; a later field may start with one, as the
    // ending "#3F2" does.
    if (fields.empty() || fields[0][0] == '#') continue;
    CLineParser parser(builder);
    const int32_t status = parser.Parse(fields, partOfSpeech, hasPartOfSpeech);
    if (status != kMorphBuildOk) {
      badLine = lineNumber;
      return status;
    }
  }
  // badLine is still 0 here, as no single line is to blame.
  return builder.GetStatus();
}
