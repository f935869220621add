// A line of UTF-8 text as the engine reads it, and its translation back.
//
// The engine reads 8-bit Windows-1252. ToEngineLine converts a line to it
// and holds back every run of characters that Windows-1252 lacks (and the
// control characters the engine would drop, and the zero that would end
// its text), putting a code in its place; FromEngineLine turns the
// engine's translation back into UTF-8 and puts the runs back where their
// codes came out. A code is made of the five bytes Windows-1252 leaves
// undefined, which no converted character ever gives, so it can never be
// mistaken for text of the line.
//
// Letters (of any script, with their combining marks, and U+FFFD, which
// usually stands for a letter that lost its bytes) are coded in place: the
// engine reads the word they stand in as a word it does not know, so that
// the sentence keeps its shape, and carries it through unchanged.
// The no-break space, which Windows-1252 has, is held back all the same:
// the engine would read it as part of the word it stands in.
// Anything else (symbols, emoji, punctuation and spaces of other scripts,
// invisible format characters, controls) is no word: its code goes between
// the protected-text markers kProtectBegin and kProtectEnd, which the
// session must be given, so that the engine carries it along without
// reading it as part of the sentence. The engine spaces its output by its
// own rules; such a stretch gets back the blanks it had on either side in
// the line (a zero-width space stays glued to its word). A run of blanks,
// which lays the line out (a text table's columns), is held back the same
// way and stands in place of the blank before the word after it; before
// the translation's first word it lays nothing out and goes.
//
// Malformed UTF-8 becomes U+FFFD, one for each maximal part of a sequence
// that cannot be completed, as Unicode advises: a cut sequence costs one
// character, and the byte after it is read again.
//
// Nothing here fails but the way back: FromEngineLine answers false when a
// code did not come back whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The protected-text markers the session needs (Windows-1252).
inline constexpr std::string_view kProtectBegin = "{\x90";
inline constexpr std::string_view kProtectEnd = "\x90}";

// One run of held-back characters.
struct SHeldRun {
  std::string utf8;
  // Between the protected-text markers (no word), and whether a blank
  // stood right before and right after it in the line.
  bool stretch = false;
  bool blankBefore = false;
  bool blankAfter = false;
};

struct SEngineLine {
  // Windows-1252, with codes for what is held back; never holds a zero.
  std::string text;
  // The line as read, malformed bytes replaced: what to write when the
  // line cannot be translated.
  std::string utf8;
  // The held-back runs, by code number.
  std::vector<SHeldRun> held;
  // The first malformed byte's position in the line, counted from 1; 0
  // when the line is well-formed UTF-8.
  size_t firstBadByte = 0;
};

SEngineLine ToEngineLine(std::string_view utf8);

// The translation in UTF-8 with every held-back run of `line` put back.
// False when a code did not come back or came back broken; `utf8` is then
// incomplete.
[[nodiscard]] bool FromEngineLine(std::string_view translated, const SEngineLine& line,
                                  std::string& utf8);
