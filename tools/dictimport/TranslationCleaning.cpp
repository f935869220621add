#include "TranslationCleaning.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "ImportText.h"
#include "WordClasses.h"
#include "base/strings/CharTables.h"

namespace {

// A saying or a sentence has six words or more.
constexpr uint32_t kSayingWords = 6;

// A saying and a word or a short phrase are no translations of each other.
// The converters cut a saying's translation at its commas as if it listed
// alternatives ("je ne sais qu'une chose c'est que je ne sais rien":
// "Ich weiß, dass ich nichts weiß" gave "Ich weiß"), and read inverted or
// as a route's leg such a piece stood for the whole saying. A piece of a
// cut line that has two words or more and no more than a third of the
// saying's goes; a word alone stays, as a long phrase's one-word
// translation is a compound ("society for the prevention of cruelty to
// animals": "Tierschutzverein"). A translation that is a whole sentence of
// six words or more goes from a headword a third its length or less
// ("prima": "Everything is fine and dandy today, my friend.").
void DropSayingPieces(SFreeDictSense& sense, uint32_t headwordWords) {
  const bool cut = sense.translations.size() > 1;
  std::erase_if(sense.translations, [&](const SFreeDictTerm& term) {
    const uint32_t words = CountWords(term.text);
    if (headwordWords >= kSayingWords) return cut && words >= 2 && words * 3 <= headwordWords;
    return words >= kSayingWords && headwordWords * 3 <= words && IsSentenceText(term.text);
  });
}

void TrimBlanks(std::string& text) {
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

// Whether the number at `start` ends a sentence rather than a name: the
// text opens with a capital, has at least four words, and the number
// follows a short lower-case word ("The train leaves at 2."), where a
// name ends in a word of its own ("... de las Victorias 2.").
bool EndsSentence(const std::string& text, size_t start) {
  if (text.empty() || text[0] < 'A' || text[0] > 'Z' || start < 2) return false;
  size_t words = 1;
  for (const char c : text) {
    if (c == ' ') ++words;
  }
  if (words < 4) return false;
  const size_t wordEnd = start - 1;  // the blank before the number
  size_t wordStart = wordEnd;
  while (wordStart > 0 && text[wordStart - 1] != ' ') --wordStart;
  if (wordEnd - wordStart > 3) return false;
  for (size_t i = wordStart; i < wordEnd; ++i) {
    if (text[i] < 'a' || text[i] > 'z') return false;
  }
  return true;
}

// Takes "12." off the front ("12. casa") and a sense number off the end
// ("casa 2."). The converter leaves the number of a further sense or
// definition there, so a final number counts as one only when the entry
// could have that many (no more than its senses plus one); a larger one is
// a numeral of the translation ("Freitag, der 13.").
void StripSenseNumbers(std::string& text, size_t senseCount) {
  size_t digits = 0;
  while (digits < text.size() && IsAsciiDigit(text[digits])) ++digits;
  if (digits > 0 && digits < text.size() && text[digits] == '.' &&
      (digits + 1 == text.size() || text[digits + 1] == ' ')) {
    text.erase(0, digits + 1);
    TrimBlanks(text);
  }
  if (text.size() < 2 || text.back() != '.') return;
  size_t start = text.size() - 1;
  while (start > 0 && IsAsciiDigit(text[start - 1])) --start;
  if (start == text.size() - 1 || (start > 0 && text[start - 1] != ' ')) return;
  if (EndsSentence(text, start)) return;
  size_t number = 0;
  for (size_t i = start; i + 1 < text.size(); ++i) {
    number = number * 10 + static_cast<size_t>(text[i] - '0');
    if (number > senseCount + 1) return;
  }
  text.erase(start);
  TrimBlanks(text);
}

// The position of the '(' that opens a bracket closing at the text's end;
// npos when the text does not end in one.
size_t TrailingBracket(const std::string& text) {
  if (text.empty() || text.back() != ')') return std::string::npos;
  int depth = 0;
  for (size_t i = text.size(); i-- > 0;) {
    if (text[i] == ')') ++depth;
    if (text[i] == '(' && --depth == 0) return i;
  }
  return std::string::npos;
}


// Whether the byte is part of a letter: an ASCII letter or any byte of a
// UTF-8 sequence (the six languages' other letters).
bool IsLetterByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x80 || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

// A word of alternatives the dictionary writes with slashes ("dem/der",
// "andere/r/s", "have/eat", the placeholders "sb./sth.") becomes its
// first: the text is a translation to print, and only one of them can
// stand in a sentence. A word with digits or other signs ("24/7", "km/h")
// and one spelled in capitals ("I/O", "TCP/IP") is a word of its own and
// stays.
std::string FirstAlternative(const std::string& word) {
  const size_t slash = word.find('/');
  if (slash == std::string::npos || slash == 0) return word;
  bool lower = false;
  for (size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    if (c == '/') {
      if (i + 1 == word.size() || word[i + 1] == '/') return word;
      continue;
    }
    // An abbreviation's point ends an alternative.
    const bool abbreviationEnd = c == '.' && i > 0 && IsLetterByte(word[i - 1]) &&
                                 (i + 1 == word.size() || word[i + 1] == '/');
    if (abbreviationEnd) continue;
    if (!IsLetterByte(c)) return word;
    if (c >= 'a' && c <= 'z') lower = true;
  }
  return lower ? word.substr(0, slash) : word;
}

// The text's words between single blanks, empty ones included, so that
// joining them with blanks gives the text back.
std::vector<std::string> WordsAtBlanks(const std::string& text) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// Whether any word of the text is a placeholder ("sth.", "jdn.").
bool HasPlaceholderWord(const std::string& text) {
  const std::vector<std::string> words = WordsAtBlanks(text);
  return std::any_of(words.begin(), words.end(),
                     [](const std::string& word) { return IsPlaceholder(word); });
}

// The text without its placeholder words ("um etw. bitten": "um bitten").
std::string WithoutPlaceholderWords(const std::string& text) {
  std::string out;
  for (const std::string& word : WordsAtBlanks(text)) {
    if (!IsPlaceholder(word)) out += (out.empty() ? "" : " ") + word;
  }
  return out;
}

// Whether the text marks a gap with an ellipsis ("ne … jamais",
// "Manche …"): a frame to fill, which cannot be printed as it stands.
bool HasEllipsis(const std::string& text) {
  return text.find("\xE2\x80\xA6") != std::string::npos || text.find("...") != std::string::npos;
}

}  // namespace

std::string PrintableTranslation(const std::string& text) {
  std::string out;
  for (const std::string& word : WordsAtBlanks(text)) {
    if (!out.empty()) out += ' ';
    out += FirstAlternative(word);
  }
  return StripPlaceholders(out);
}

namespace {

void CleanSense(SFreeDictSense& sense, size_t senseCount) {
  std::vector<SFreeDictTerm> kept;
  std::vector<SFreeDictTerm> frames;
  std::vector<std::string> glosses;
  for (SFreeDictTerm& term : sense.translations) {
    StripSenseNumbers(term.text, senseCount);
    const size_t open = TrailingBracket(term.text);
    if (open != std::string::npos) {
      std::string gloss = term.text.substr(open + 1, term.text.size() - open - 2);
      TrimBlanks(gloss);
      std::string rest = term.text.substr(0, open);
      TrimBlanks(rest);
      if (rest.empty()) {
        if (!gloss.empty()) glosses.push_back(std::move(gloss));
        continue;
      }
      term.text = std::move(rest);
      if (!gloss.empty()) term.labels.push_back(std::move(gloss));
    }
    if (HasEllipsis(term.text)) continue;
    term.text = PrintableTranslation(term.text);
    if (term.text.empty() || IsPlaceholder(term.text)) continue;
    // A placeholder left inside ("bring sth. to") marks a gap as an
    // ellipsis does: a frame to fill, not a text to print. It goes where
    // the sense has a plain translation; as the sense's only one, its
    // words are kept without the placeholder.
    (HasPlaceholderWord(term.text) ? frames : kept).push_back(std::move(term));
  }
  if (kept.empty()) {
    for (SFreeDictTerm& frame : frames) {
      frame.text = WithoutPlaceholderWords(frame.text);
      kept.push_back(std::move(frame));
    }
  }
  for (SFreeDictTerm& term : kept) {
    for (const std::string& gloss : glosses) term.labels.push_back(gloss);
  }
  sense.translations = std::move(kept);
}

}  // namespace

void CleanSenses(SFreeDictEntry& entry) {
  if (!entry.headwords.empty()) {
    const uint32_t headwordWords = CountWords(entry.headwords.front().text);
    for (SFreeDictSense& sense : entry.senses) DropSayingPieces(sense, headwordWords);
  }
  for (SFreeDictSense& sense : entry.senses) CleanSense(sense, entry.senses.size());
}


namespace {

// Whether the sense is a phrase cut into its words (DropCutPhraseWords).
bool IsCutPhrase(const SFreeDictSense& sense, const CCoreFeatures& closed) {
  if (sense.translations.size() < 3) return false;
  bool closedWord = false;
  bool openWord = false;
  std::string word;
  for (const SFreeDictTerm& term : sense.translations) {
    if (term.text.find(' ') != std::string::npos || !ConvertToWindows1252(term.text, word)) {
      continue;
    }
    (closed.HoldsClosed(word) ? closedWord : openWord) = true;
  }
  return closedWord && openWord;
}

}  // namespace

uint32_t DropCutPhraseWords(SFreeDictEntry& entry, const CCoreFeatures& closed) {
  for (const SFreeDictTerm& headword : entry.headwords) {
    if (CCoreFeatures::IsClosedClass(ClassFromGrammar(headword.grammar).partOfSpeech)) return 0;
  }
  uint32_t cut = 0;
  std::vector<SFreeDictSense> kept;
  for (SFreeDictSense& sense : entry.senses) {
    if (IsCutPhrase(sense, closed)) {
      ++cut;
      std::erase_if(sense.translations, [](const SFreeDictTerm& term) {
        return term.text.find(' ') == std::string::npos;
      });
      if (sense.translations.empty()) continue;
    }
    kept.push_back(std::move(sense));
  }
  entry.senses = std::move(kept);
  return cut;
}
