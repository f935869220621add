#include "ImportText.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/strings/CharTables.h"
#include "platform/Text.h"

namespace {

// UTF-8 sequences replaced before the conversion.
constexpr std::pair<const char*, const char*> kReplacements[] = {
    {"\xE2\x80\x90", "-"},  // U+2010 hyphen
    {"\xE2\x80\x91", "-"},  // U+2011 non-breaking hyphen
    {"\xE2\x80\x92", "-"},  // U+2012 figure dash
    {"\xE2\x88\x92", "-"},  // U+2212 minus sign
    {"\xE2\x80\x99", "'"},  // U+2019 right single quotation mark
    {"\xCA\xBC", "'"},      // U+02BC modifier letter apostrophe
    {"\xC2\xA0", " "},      // U+00A0 no-break space
};

// The longest counted string of a record.
constexpr size_t kMaxCountedString = 255;

std::string ReplaceTypographic(const std::string& utf8) {
  // Every sequence replaced begins with one of these lead bytes.
  if (utf8.find_first_of("\xE2\xCA\xC2") == std::string::npos) return utf8;
  std::string out = utf8;
  for (const auto& [from, to] : kReplacements) {
    const size_t length = std::strlen(from);
    for (size_t at = out.find(from); at != std::string::npos; at = out.find(from, at)) {
      out.replace(at, length, to);
      at += std::strlen(to);
    }
  }
  return out;
}

}  // namespace

namespace {

// Object placeholders of phrase entries.
constexpr const char* kPlaceholders[] = {"etw.", "jdn.",  "jdm.",   "jds.", "jd.",  "sb.",
                                         "sth.", "sb.'s", "sth.'s", "so.",  "s.o.", "s.th."};

}  // namespace

bool IsPlaceholder(const std::string& word) {
  for (const char* placeholder : kPlaceholders) {
    if (word == placeholder) return true;
  }
  return false;
}


bool ConvertToWindows1252(const std::string& utf8, std::string& text) {
  // Most texts are ASCII, which both encodings spell alike and which no
  // replacement touches.
  if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; })) {
    text = utf8;
    return true;
  }
  const std::string replaced = ReplaceTypographic(utf8);
  if (!IsWin1252Representable(replaced)) return false;
  text = Utf8ToWin1252(replaced);
  return true;
}

ETranslationCheck CheckTranslation(const std::string& text) {
  if (text.size() > kMaxCountedString) return ETranslationCheck::kTooLong;
  if (text.find_first_of("*[]{}:;\"\t") != std::string::npos) {
    return ETranslationCheck::kReservedCharacter;
  }
  if (!text.empty() && text[0] == '@') return ETranslationCheck::kReservedCharacter;
  return ETranslationCheck::kFits;
}

bool IsUsableHeadword(const std::string& text) {
  // A headword that opens with an ellipsis is the end of a phrase
  // ("..., der in die Kirche geht"), which no text ever looks up.
  return !text.empty() && text.size() <= kMaxCountedString && text[0] != '#' && text[0] != '@' &&
         text[0] != '\x85' && text.compare(0, 3, "...") != 0 &&
         text.find('\t') == std::string::npos;
}

std::string StripPlaceholders(const std::string& headword) {
  size_t begin = 0;
  size_t end = headword.size();
  while (begin < end) {
    const size_t blank = headword.find(' ', begin);
    if (blank == std::string::npos || blank >= end) break;
    if (!IsPlaceholder(headword.substr(begin, blank - begin))) break;
    begin = blank + 1;
  }
  while (begin < end) {
    const size_t blank = headword.rfind(' ', end - 1);
    if (blank == std::string::npos || blank < begin) break;
    if (!IsPlaceholder(headword.substr(blank + 1, end - blank - 1))) break;
    end = blank;
  }
  return begin < end ? headword.substr(begin, end - begin) : headword;
}

uint32_t CountWords(const std::string& text) {
  uint32_t words = 0;
  bool inWord = false;
  for (const char c : text) {
    const bool blank = c == ' ';
    if (!blank && !inWord) ++words;
    inWord = !blank;
  }
  return words;
}

void AppendLowerWindows1252(const std::string& text, std::string& out) {
  const size_t start = out.size();
  out += text;
  for (size_t i = start; i < out.size(); ++i) {
    out[i] = static_cast<char>(ToLowerChar(static_cast<uint8_t>(out[i])));
  }
}

std::string LowerWindows1252(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(ToLowerChar(static_cast<uint8_t>(c)));
  return out;
}
