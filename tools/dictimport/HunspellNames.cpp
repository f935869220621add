/*
 * Takes proper names and noun genders out of a hunspell dictionary's text held in memory. Both
 * readers first settle the encoding from the .aff, then walk the .dic line by line past its count,
 * cutting each word at a slash, blank or tab. One keeps words by the shape of their letters, the
 * other by their morphological fields, and both hand back Windows-1252.
 */
#include "HunspellNames.h"

#include <cstdint>
#include <unordered_set>

#include "platform/Text.h"

namespace {

enum class EEncoding : uint8_t { kUtf8, kLatin1, kAsciiOnly };

// The encoding the .aff's SET line names; ASCII alone for none we read.
EEncoding EncodingOf(const std::string& aff) {
  size_t start = 0;
  while (start < aff.size()) {
    size_t end = aff.find('\n', start);
    if (end == std::string::npos) end = aff.size();
    const std::string line = aff.substr(start, end - start);
    // Searching backwards from position 0 matches only at the line's start, and the first such
    // line decides.
    if (line.rfind("SET ", 0) == 0) {
      std::string set = line.substr(4);
      while (!set.empty() && (set.back() == '\r' || set.back() == ' ')) set.pop_back();
      if (set == "UTF-8") return EEncoding::kUtf8;
      if (set == "ISO8859-1" || set == "ISO8859-15") return EEncoding::kLatin1;
      return EEncoding::kAsciiOnly;
    }
    start = end + 1;
  }
  // Hunspell's own default is ISO 8859-1.
  return EEncoding::kLatin1;
}

// Takes a byte of Windows-1252, where 0xD7 is the multiplication sign amid the capitals; letters
// between ASCII and 0xC0, such as 0x8A, count as neither case.
bool IsUpperLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}

bool IsLowerLetter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 0xDF && c != 0xF7);
}

// The word in Windows-1252 when it reads as a name; empty otherwise.
std::string AsName(const std::string& word, EEncoding encoding) {
  std::string text;
  bool ascii = true;
  for (const char c : word) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  // Pure ASCII reads the same in every set handled here, so such words pass even under kAsciiOnly.
  if (ascii) {
    text = word;
  } else if (encoding == EEncoding::kUtf8) {
    if (!IsWin1252Representable(word)) return std::string();
    text = Utf8ToWin1252(word);
  } else if (encoding == EEncoding::kLatin1) {
    text = word;
  } else {
    return std::string();
  }
  // Measured after the conversion, where a byte is one letter: "Zoë" is four bytes in UTF-8 but
  // three here.
  if (text.size() < 2 || text.size() > 40) return std::string();
  if (!IsUpperLetter(static_cast<unsigned char>(text[0]))) return std::string();
  for (size_t i = 1; i < text.size(); ++i) {
    if (!IsLowerLetter(static_cast<unsigned char>(text[i]))) return std::string();
  }
  return text;
}

}  // namespace

std::vector<std::string> ReadHunspellNames(const std::string& dic, const std::string& aff) {
  const EEncoding encoding = EncodingOf(aff);
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  size_t start = dic.find('\n');  // the first line is the entry count
  start = start == std::string::npos ? dic.size() : start + 1;
  while (start < dic.size()) {
    size_t end = dic.find('\n', start);
    if (end == std::string::npos) end = dic.size();
    const size_t wordEnd = dic.find_first_of("/\t \r", start);
    // The search can run on past the line, so its hit is clamped: with "Tom" on the line above
    // "Mary/S", the slash found for "Tom" lies beyond the line's end, and end is used.
    const std::string word = dic.substr(start, (wordEnd < end ? wordEnd : end) - start);
    const std::string name = AsName(word, encoding);
    if (!name.empty() && seen.insert(name).second) names.push_back(name);
    start = end + 1;
  }
  return names;
}

namespace {

// The word in Windows-1252; empty when it has no spelling there.
std::string AsWindows1252(const std::string& word, EEncoding encoding) {
  bool ascii = true;
  for (const char c : word) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii || encoding == EEncoding::kLatin1) return word;
  if (encoding != EEncoding::kUtf8 || !IsWin1252Representable(word)) return std::string();
  return Utf8ToWin1252(word);
}

// Whether the fields hold the item as a whole field (French: blank
// separated) or as an item of a bracketed list (Portuguese: comma
// separated).
bool HasField(const std::string& fields, const char* item) {
  const std::string wanted(item);
  size_t at = fields.find(wanted);
  while (at != std::string::npos) {
    const char before = at == 0 ? ' ' : fields[at - 1];
    const size_t after = at + wanted.size();
    const char next = after < fields.size() ? fields[after] : ' ';
    const bool opens = before == ' ' || before == '\t' || before == '[' || before == ',';
    const bool closes = next == ' ' || next == '\t' || next == ']' || next == ',' || next == '\r';
    if (opens && closes) return true;
    // A hit inside a longer field does not end the search: "is:mas" in "is:masc" fails on the "c",
    // and the scan goes on one character further.
    at = fields.find(wanted, at + 1);
  }
  return false;
}

}  // namespace

std::vector<SHunspellGender> ReadHunspellGenders(const std::string& dic, const std::string& aff) {
  const EEncoding encoding = EncodingOf(aff);
  std::vector<SHunspellGender> genders;
  size_t start = dic.find('\n');  // the first line is the entry count
  start = start == std::string::npos ? dic.size() : start + 1;
  while (start < dic.size()) {
    size_t end = dic.find('\n', start);
    if (end == std::string::npos) end = dic.size();
    const std::string line = dic.substr(start, end - start);
    // Moved on before the checks below, so that a line they skip still advances the loop.
    start = end + 1;
    const size_t wordEnd = line.find_first_of("/\t \r");
    const size_t fieldsStart = line.find_first_of("\t ");
    // Once a blank or tab is found, wordEnd is valid too, as its set holds both characters; 0
    // means the line opens without a word.
    if (wordEnd == 0 || fieldsStart == std::string::npos) continue;
    const std::string fields = line.substr(fieldsStart);
    if (!HasField(fields, "po:nom") && !HasField(fields, "CAT=nc")) continue;
    const bool feminine = HasField(fields, "is:fem") || HasField(fields, "G=f");
    const bool masculine = HasField(fields, "is:mas") || HasField(fields, "G=m");
    // Equal flags mean that neither gender is named or both are, as in "is:mas is:fem".
    if (feminine == masculine || HasField(fields, "is:epi")) continue;
    std::string word = AsWindows1252(line.substr(0, wordEnd), encoding);
    if (word.empty()) continue;
    // Repeats are kept: a noun on two lines gives two records, which may differ in gender.
    genders.push_back({std::move(word), feminine});
  }
  return genders;
}
