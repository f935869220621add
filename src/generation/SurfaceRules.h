// The surface rules: small rewrites of adjacent output words that a target
// language makes after its words are inflected ("de" + "el" -> "del",
// "a" -> "an" before a vowel, a marked "h" losing its mark).
//
// Seven constant tables: one of punctuation rules that holds for every
// language, applied first, and one per target language (1000 English to
// 1005 Portuguese). Rows are applied in table order; some rows repeat an
// earlier one on purpose (a repeated row gets another pass at a run of
// marks), so the counts include the repeats. Texts are Windows-1252.
//
// Pattern notation of `first` and `second` (kinds 21 and 22): a leading '*'
// in `first` stands for any beginning of the first word, a trailing '*' in
// `second` for any ending of the following word, and the text it stands
// for is carried into the new text; "~w~" stands for any whole word; "%"
// as a kind-22 `second` stands for any word that begins with a vowel; a
// leading '*' or trailing '*' in `result` and `secondResult` is a mark
// only. A backquote before a French initial "h" marks a word before which
// the vowel forms apply.
//
// Nothing here allocates or fails: the tables are compile-time data, and a
// lookup outside a table answers the empty rule.
#pragma once

#include <cstdint>
#include <span>

// What a rule does.
enum : int {
  kSurfaceReplace = 11,   // replaces one word (`second` is the replacement)
  kSurfaceContract = 21,  // two adjacent words become `result`
  kSurfaceChoose = 22,    // the pair becomes `result` + `secondResult`
};

// One rule. The class bytes are part-of-speech codes a word must have
// (0: any); kind 11 ignores them.
struct CSurfaceRule {
  int language;          // 1000 to 1005; 999 for the punctuation rules
  int kind;              // kSurfaceReplace, kSurfaceContract or kSurfaceChoose
  const char* first;     // pattern of the first word (kind 11: of the word)
  uint8_t firstClass;
  const char* second;    // pattern of the following word (kind 11: the replacement)
  uint8_t secondClass;
  const char* result;    // kind 21: the contracted word; kind 22: the new first word
  const char* secondResult;  // kind 22: the new following word
};

// The rule every lookup outside a table answers: language 999, kind 11,
// empty texts, classes 0.
const CSurfaceRule& GetEmptySurfaceRule();

// The rows of a target language's table: 8, 54, 43, 57, 198 and 65 for
// 1000 to 1005; 0 for any other code (999 too: the punctuation rules are
// not a language's table).
int GetSurfaceRuleCount(int language);
// The rule at the 0-based index of the language's table; the empty rule
// for an index below 0 or at or past the count, and for a code without a
// table.
const CSurfaceRule& GetSurfaceRule(int language, int index);

// The punctuation rules (6 rows, all contractions), which run before the
// language's own rules in every language.
std::span<const CSurfaceRule> GetPunctuationSurfaceRules();
