// The plain-text entries of FreeDict's dictd dictionaries, as its TEI
// converter writes them, taken apart into headwords, senses and
// translations. Text stays UTF-8 here; nothing is converted or judged.
//
// The shapes the converter writes:
//   headword line   one or more variants separated by ", ", each a
//                   headword, optionally a pronunciation "/.../", grammar
//                   in angle brackets "<n, fem>", usage labels "[Am.]"
//                   (also in front of the headword) and inflected forms in
//                   parentheses "(abided /.../ <>)", which are dropped
//   senses          either numbered lines "1. a, b" or, for one sense, a
//                   plain line; a plain line that follows a sense's line is
//                   its definition in the headword's language and is kept
//                   apart
//   translations    separated by commas or semicolons outside brackets,
//                   each with its own grammar and labels: "Kipper <masc>
//                   [auto]"; a line that is one sentence is cut only
//                   after a sentence's mark
//   references      an indented "see: {Gesetze}, {das Gesetz brechen}"
//                   line names related entries; their names are kept
//   other lines     indented lines (notes, examples, synonyms) belong to
//                   no sense and are skipped.
//
// ParseFreeDictEntry never fails: an entry it cannot read has no headword
// or no senses, and the importer counts it as skipped.
#pragma once

#include <string>
#include <vector>

// A text with the grammar and labels written around it.
struct SFreeDictTerm {
  std::string text;                  // trimmed, inner blanks single
  std::vector<std::string> grammar;  // the items of its angle brackets, trimmed
  std::vector<std::string> labels;   // the texts of its square brackets
  bool variant = false;              // a further form of the headword before it
};

struct SFreeDictSense {
  std::vector<SFreeDictTerm> translations;
  std::string definition;  // the line after the sense's line, if any
};

struct SFreeDictEntry {
  std::vector<SFreeDictTerm> headwords;
  std::vector<SFreeDictSense> senses;
  std::vector<std::string> references;  // the entries its "see:" lines name
};

SFreeDictEntry ParseFreeDictEntry(const std::string& text);

// The translations of one line: split at commas and semicolons outside
// brackets, each term's grammar and labels taken out. A line that is one
// sentence keeps its commas: it is split only where a comma follows a
// sentence's mark, and at semicolons.
std::vector<SFreeDictTerm> SplitTranslations(const std::string& line);

// Whether the text (its brackets' groups aside) is a sentence: it opens
// with a capital and ends with "!", "?", "…" or a dot after a word that
// is no abbreviation ("usw.", "sth.") nor a number.
bool IsSentenceText(const std::string& text);
