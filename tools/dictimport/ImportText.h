// Text of the imported dictionaries: UTF-8 from FreeDict into the engine's
// Windows-1252, and the checks that keep a text out of the places where
// the dictionary's readers give characters a meaning of their own.
//
// Conversion first replaces the typographic characters that stand for a
// plain one the analysers split words at (the hyphens U+2010 to U+2012 and
// the minus sign become '-', the right single quotation mark and the
// modifier apostrophe become '\'', a no-break space a blank); a text that
// still holds a character Windows-1252 lacks is refused as a whole, never
// cut, so that no word is changed into another.
#pragma once

#include <cstdint>
#include <string>

// The Windows-1252 form of the UTF-8 text; false when a character has none.
[[nodiscard]] bool ConvertToWindows1252(const std::string& utf8, std::string& text);

// Why a Windows-1252 text cannot be a translation line: its readers take
// '*' as the head-word mark, '[' as the start of a comment that is cut
// off, ':' and ';' and braces and double quotes as the syntax of word
// combinations, a leading '@' as a reference to another headword; a tab
// ends a field of the readable source.
enum class ETranslationCheck : uint8_t { kFits, kReservedCharacter, kTooLong };
ETranslationCheck CheckTranslation(const std::string& text);

// Whether a Windows-1252 text can be a headword of the readable source: not
// empty, without tabs, not beginning with '#' or '@' (comment and
// directive lines) and at most 255 bytes (a counted string); and not the
// tail of a phrase, which begins with an ellipsis.
bool IsUsableHeadword(const std::string& text);

// The headword without the object placeholders that phrase dictionaries
// write around verbs ("etw. verschmutzen", "quarantine sb."): leading and
// trailing "etw.", "jdn.", "jdm.", "jds.", "sb.", "sth." and the like go,
// so that the word is found where a text uses it. A headword that would be
// left empty stays as it is.
std::string StripPlaceholders(const std::string& headword);
// Whether the word is one of those placeholders.
bool IsPlaceholder(const std::string& word);

// The number of blank-separated words.
uint32_t CountWords(const std::string& text);

// The text lower-cased through the Windows-1252 case table.
std::string LowerWindows1252(const std::string& text);
// Appends the text lower-cased so to `out`.
void AppendLowerWindows1252(const std::string& text, std::string& out);
