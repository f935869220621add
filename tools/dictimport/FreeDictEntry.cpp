#include "FreeDictEntry.h"

#include <cstddef>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The text trimmed, with every run of blanks made one ' '.
std::string Tidy(const std::string& text) {
  std::string out;
  bool blank = false;
  for (const char c : text) {
    if (IsBlank(c)) {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

// The position of the bracket that closes the one at `open`, counting
// nested pairs of the same kind; npos when it is not closed.
size_t FindClosing(const std::string& text, size_t open, char opening, char closing) {
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    if (text[i] == opening) ++depth;
    if (text[i] == closing && --depth == 0) return i;
  }
  return std::string::npos;
}

// The comma-separated items of an angle-bracket group, trimmed, empty ones
// left out ("<>" marks inflected forms that carry no grammar).
void AddGrammar(const std::string& group, std::vector<std::string>& grammar) {
  size_t start = 0;
  while (start <= group.size()) {
    size_t comma = group.find(',', start);
    if (comma == std::string::npos) comma = group.size();
    const std::string item = Tidy(group.substr(start, comma - start));
    if (!item.empty()) grammar.push_back(item);
    start = comma + 1;
  }
}

// A pronunciation "/.../" (some dictionaries write "//...//") starts at a
// slash after a blank (or at the start) and ends at the next slash, or
// pair of slashes; a slash inside a word ("and/or") is text. Answers the
// position of its last slash.
size_t FindPronunciationEnd(const std::string& line, size_t at) {
  if (at > 0 && !IsBlank(line[at - 1])) return std::string::npos;
  const bool doubled = line.compare(at, 2, "//") == 0;
  const size_t end = line.find(doubled ? "//" : "/", at + (doubled ? 2 : 1));
  return end == std::string::npos ? end : end + (doubled ? 1 : 0);
}

// Reads one bracketed group at `i` (angle, square or round) into the term,
// moving i past it. False when the character opens no closed group.
bool TakeGroup(const std::string& text, size_t& i, SFreeDictTerm& term) {
  const char c = text[i];
  const char closing = c == '<' ? '>' : c == '[' ? ']' : c == '(' ? ')' : '\0';
  if (closing == '\0') return false;
  const size_t end = FindClosing(text, i, c, closing);
  if (end == std::string::npos) return false;
  const std::string inner = text.substr(i + 1, end - i - 1);
  if (c == '<') AddGrammar(inner, term.grammar);
  if (c == '[') {
    const std::string label = Tidy(inner);
    if (!label.empty()) term.labels.push_back(label);
  }
  i = end + 1;
  return true;
}

// Whether the text has a letter or digit (any byte above ASCII counts, so
// accented letters do): a variant of punctuation alone is no headword.
bool HasWordCharacter(const std::string& text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
        (c >= 'A' && c <= 'Z')) {
      return true;
    }
  }
  return false;
}

std::vector<SFreeDictTerm> ParseHeadwordLine(std::string line) {
  std::vector<SFreeDictTerm> terms;
  SFreeDictTerm current;
  // Set once the current variant has a pronunciation or grammar: a comma
  // after either starts the next variant, while a comma inside a plain
  // headword is part of it.
  bool annotated = false;
  auto finish = [&]() {
    current.text = Tidy(current.text);
    // "resaca, (de alcohol) /.../": the comma belonged to the dropped part.
    while (!current.text.empty() && (current.text.back() == ',' || current.text.back() == ';')) {
      current.text.pop_back();
    }
    current.text = Tidy(current.text);
    if (HasWordCharacter(current.text)) terms.push_back(current);
    current = SFreeDictTerm();
    annotated = false;
  };
  for (size_t i = 0; i < line.size();) {
    const char c = line[i];
    if (c == '/') {
      const size_t end = FindPronunciationEnd(line, i);
      if (end != std::string::npos) {
        i = end + 1;
        annotated = true;
        continue;
      }
    }
    if (c == '(' && Tidy(current.text).empty()) {
      // A variant written wholly in parentheses ("(mirona /.../ <n, f>)")
      // is a variant all the same: only its parentheses go.
      const size_t end = FindClosing(line, i, '(', ')');
      if (end != std::string::npos) {
        line.erase(end, 1);
        line.erase(i, 1);
        continue;
      }
    }
    if (c == '<' || c == '[' || c == '(') {
      const bool grammar = c == '<';
      // Inflected forms in parentheses are dropped with their grammar.
      SFreeDictTerm scratch;
      if (TakeGroup(line, i, c == '(' ? scratch : current)) {
        annotated = annotated || grammar;
        continue;
      }
    }
    if (c == ',' && annotated) {
      finish();
      ++i;
      continue;
    }
    current.text += c;
    ++i;
  }
  finish();
  return terms;
}

// "12. rest" gives the rest; false for a line that is not numbered.
bool TakeSenseNumber(const std::string& line, std::string& rest) {
  size_t i = 0;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
  if (i == 0 || i + 1 >= line.size() || line[i] != '.' || line[i + 1] != ' ') return false;
  rest = line.substr(i + 2);
  return true;
}

// The first position at or after `i` that is not a blank.
size_t SkipBlanks(const std::string& line, size_t i) {
  while (i < line.size() && IsBlank(line[i])) ++i;
  return i;
}

// Some dictionaries glue the translation's own abbreviations, each with
// its pronunciation, to its grammar ("German <adj>Ger.,  /ger/",
// "station <n>Sta.,  /sta/ Stn,  /stn/ , depot <n>") or a symbol
// ("dollar sign <n>$"). They are no translations. Answers the position
// after the run and the separator that ends it: a comma that no
// pronunciation follows, or a semicolon.
size_t SkipGluedAbbreviations(const std::string& line, size_t i) {
  while (i < line.size()) {
    const char c = line[i];
    if (c == ';') return i + 1;
    if (c == ',') {
      const size_t next = SkipBlanks(line, i + 1);
      if (next >= line.size() || line[next] != '/') return i + 1;
      i = next;
      continue;
    }
    if (c == '/') {
      const size_t end = FindPronunciationEnd(line, i);
      if (end != std::string::npos) {
        i = end + 1;
        continue;
      }
    }
    ++i;
  }
  return i;
}

// The names in braces of a " see: {a}, {b c}" line, added to `names`;
// false for a line of another kind.
bool TakeReferences(const std::string& line, std::vector<std::string>& names) {
  const size_t start = SkipBlanks(line, 0);
  if (start == 0 || line.compare(start, 4, "see:") != 0) return false;
  size_t open = line.find('{', start);
  while (open != std::string::npos) {
    const size_t close = line.find('}', open);
    if (close == std::string::npos) break;
    std::string name = Tidy(line.substr(open + 1, close - open - 1));
    if (!name.empty()) names.push_back(std::move(name));
    open = line.find('{', close);
  }
  return true;
}

// The line without its angle and square brackets' groups, tidied.
std::string PlainText(const std::string& line) {
  std::string text;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '<' || c == '[') {
      const size_t end = FindClosing(line, i, c, c == '<' ? '>' : ']');
      if (end != std::string::npos) {
        i = end;
        continue;
      }
    }
    text += c;
  }
  return Tidy(text);
}

// Whether the UTF-8 text opens with a capital letter (ASCII or Latin-1).
bool OpensWithCapital(const std::string& text) {
  if (text.empty()) return false;
  const auto first = static_cast<unsigned char>(text[0]);
  if (first >= 'A' && first <= 'Z') return true;
  if (first != 0xC3 || text.size() < 2) return false;
  const auto second = static_cast<unsigned char>(text[1]);
  return second >= 0x80 && second <= 0x9E && second != 0x97;
}

// Whether the text ends with a sentence's mark: "!", "?", "…", or a dot
// after a word that is no abbreviation ("Fehler.", "OK." but not "usw.",
// "sth.", "z.B." or a sense number "2.").
bool EndsWithSentenceMark(const std::string& text) {
  if (text.empty()) return false;
  const char last = text.back();
  if (last == '!' || last == '?') return true;
  if (text.size() >= 3 && text.compare(text.size() - 3, 3, "\xE2\x80\xA6") == 0) return true;
  if (last != '.') return false;
  const size_t blank = text.find_last_of(' ', text.size() - 1);
  const std::string word = text.substr(blank == std::string::npos ? 0 : blank + 1);
  const std::string letters = word.substr(0, word.size() - 1);
  if (letters.size() < 2) return false;
  bool lower = true;
  for (const char c : letters) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '.' || (byte >= '0' && byte <= '9')) return false;
    if (byte < 0x80 && !(byte >= 'a' && byte <= 'z')) lower = false;
  }
  return !(lower && letters.size() <= 3);
}

}  // namespace

bool IsSentenceText(const std::string& text) {
  const std::string plain = PlainText(text);
  return OpensWithCapital(plain) && EndsWithSentenceMark(plain);
}

std::vector<SFreeDictTerm> SplitTranslations(const std::string& line) {
  std::vector<SFreeDictTerm> terms;
  SFreeDictTerm current;
  // A sentence's commas are its own ("Ich glaube langsam, die Software hat
  // einen Fehler."): only a comma right after a sentence's mark separates
  // two of them ("Wie willst du das schaffen?, Wie willst du ...?").
  const bool sentence = IsSentenceText(line);
  auto finish = [&]() {
    current.text = Tidy(current.text);
    if (!current.text.empty()) terms.push_back(current);
    current = SFreeDictTerm();
  };
  for (size_t i = 0; i < line.size();) {
    const char c = line[i];
    if (c == '<' || c == '[') {
      if (TakeGroup(line, i, current)) {
        // Grammar before the word ("<adj>monatlich") is the word's; text
        // glued after a word's grammar is an abbreviation of it.
        const bool glued = c == '<' && i < line.size() && !IsBlank(line[i]) && line[i] != ',' &&
                           line[i] != ';' && !Tidy(current.text).empty();
        if (glued) {
          finish();
          i = SkipGluedAbbreviations(line, i);
        }
        continue;
      }
    }
    if (c == '(') {
      // Parentheses stay in the text (a comment of the translation), but
      // a comma inside them separates nothing.
      const size_t end = FindClosing(line, i, '(', ')');
      if (end != std::string::npos) {
        current.text += line.substr(i, end - i + 1);
        i = end + 1;
        continue;
      }
    }
    if (c == ';' || (c == ',' && (!sentence || EndsWithSentenceMark(Tidy(current.text))))) {
      finish();
      ++i;
      continue;
    }
    current.text += c;
    ++i;
  }
  finish();
  return terms;
}

SFreeDictEntry ParseFreeDictEntry(const std::string& text) {
  SFreeDictEntry entry;
  std::vector<std::string> lines;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (lines.empty()) return entry;
  entry.headwords = ParseHeadwordLine(lines[0]);
  // The first plain line after the headword, or after a numbered line, is
  // a sense's translations; a further plain line is its definition.
  bool expectTranslations = true;
  for (size_t i = 1; i < lines.size(); ++i) {
    std::string line = lines[i];
    // A line that opens with a label after one blank (" [jur.] section")
    // is a sense's line; further indented lines are notes and examples.
    if (line.compare(0, 2, " [") == 0) line.erase(0, 1);
    if (TakeReferences(line, entry.references)) continue;
    if (line.empty() || IsBlank(line[0])) continue;
    std::string rest;
    if (TakeSenseNumber(line, rest)) {
      entry.senses.push_back({SplitTranslations(rest), std::string()});
      expectTranslations = false;
    } else if (expectTranslations) {
      entry.senses.push_back({SplitTranslations(line), std::string()});
      expectTranslations = false;
    } else if (!entry.senses.empty() && entry.senses.back().definition.empty()) {
      entry.senses.back().definition = Tidy(line);
    }
  }
  return entry;
}
