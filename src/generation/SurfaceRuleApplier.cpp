/*
 * Rewrites the words of a generated sentence by surface rules that replace one word, join two, or
 * choose the forms of a neighbouring pair. The rule tables are turned once into passes, one for
 * each way of capitalising the rule, and then run over the words in order. CSurfaceRuleApplier
 * works on a snapshot of the token map's words, their classes and a small filter; edits go to the
 * map, and Collect must refresh the snapshot after each. ApplyAll runs the punctuation rules
 * before those of the language, and later rules see what earlier ones wrote.
 * CollectTreePieceClasses supplies the word classes some rules ask for.
 */
#include "generation/SurfaceRuleApplier.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "base/strings/CharTables.h"
#include "base/strings/ExactText.h"
#include "base/strings/LangString.h"
#include "base/core/NeverDestroyed.h"
#include "generation/WordJoining.h"
#include "model/grammar/LanguageTable.h"
#include "model/rules/ObjectPath.h"
#include "model/tree/ParseNode.h"
#include "model/tree/TreeCursor.h"

namespace {

// A count past the end of any word: Mid takes the rest, however long.
constexpr uint32_t kToEnd = UINT32_MAX;

// Stands for a word outside the sentence, so that Word can return a reference for any index.
const CRefString& EmptyWord() {
  static const CNeverDestroyed<CRefString> empty;
  return empty.Get();
}

// The view borrows the text's characters and is good only while that text lives unchanged.
std::string_view View(const CRefString& text) { return {text.GetText(), text.GetLength()}; }

bool BeginsWith(const CRefString& text, std::string_view start) {
  // A text shorter than `start` gives a shorter piece, which compares unequal, so no length test
  // is needed.
  return View(text).substr(0, start.size()) == start;
}
bool EndsWith(const CRefString& text, std::string_view ending) {
  const std::string_view t = View(text);
  // The size test must come first, or the subtraction would wrap for a short text.
  return t.size() >= ending.size() && t.substr(t.size() - ending.size()) == ending;
}
bool FirstIs(const CRefString& text, char c) { return text.GetLength() != 0 && text.GetAt(0) == c; }
bool LastIs(const CRefString& text, char c) {
  return text.GetLength() != 0 && text.GetAt(text.GetLength() - 1) == c;
}

void RemoveLeadingStar(CRefString& text) {
  if (FirstIs(text, '*')) text.Delete(0, 1);
}
void RemoveTrailingStar(CRefString& text) {
  if (LastIs(text, '*')) text.DropRight(1);
}

// Upper-cases the character at the position through the case table.
void CapitaliseAt(CRefString& text, uint32_t position) {
  // Through uint8_t, since a plain char above 127 may be negative and would index before the
  // table.
  const auto c = static_cast<uint8_t>(text.GetAt(position));
  if (UpperCaseTable[c] != c) text.SetAt(position, static_cast<char>(UpperCaseTable[c]));
}

// Capitalises the first character that is not '*'; a text of stars only
// (or an empty one) stays as it is.
void CapitaliseFirstNonStar(CRefString& text) {
  const std::string_view t = View(text);
  // "*el" becomes "*El": the star is a wildcard mark, and the letter behind it is the one that
  // counts.
  const size_t position = t.find_first_not_of('*');
  if (position != std::string_view::npos) CapitaliseAt(text, static_cast<uint32_t>(position));
}

// Does not look past a leading star; PrepareFormChoice skips the passes in which that would
// matter.
void CapitaliseFirst(CRefString& text) {
  if (!text.IsEmpty()) CapitaliseAt(text, 0);
}


// Replaces the first "~w~" of the text (the first "~W~" when there is no
// lower-case one) by the word.
void ReplaceWordTag(CRefString& text, const CRefString& word) {
  const std::string_view t = View(text);
  size_t position = t.find("~w~");
  if (position == std::string_view::npos) position = t.find("~W~");
  if (position == std::string_view::npos) return;
  // The tag is three characters long: in "l'~w~" it starts at 2, so with "eau" the text is "l'" +
  // "eau" + what follows position 5.
  CRefString replaced = text.Left(static_cast<uint32_t>(position));
  replaced.Append(word);
  replaced.Append(text.Mid(static_cast<uint32_t>(position + 3), kToEnd));
  text = replaced;
}

// The part of the word before its last `count` characters.
CRefString HeadBefore(const CRefString& word, uint32_t count) {
  // `count` must not exceed the word's length, or the unsigned subtraction wraps; callers have
  // matched an ending of that length first.
  return word.Left(word.GetLength() - count);
}

// Accents and case are both removed, so the result can be compared with plain capitals.
CRefString FoldedUpper(const CRefString& word, int32_t language) {
  CLangString folded(word, language);
  folded.FoldToPlainLetters();
  return folded.GetText().GetUpper();
}

}  // namespace

// How a pattern of a pair rule matches a word.
enum ESurfaceMatch {
  kMatchExact,      // the word is the text
  kMatchEnding,     // '*' + text: the word ends with the text
  kMatchBeginning,  // text + '*': the word begins with the text
  kMatchAny,        // "~w~": any word, the empty one after the last too
  kMatchVowel,      // "%": a word whose first character is a vowel
};
// `text` points into the strings of a prepared pass, which must outlive the pattern.
struct SSurfacePattern {
  std::string_view text;
  ESurfaceMatch mode;
};

namespace {

// The first word's pattern on a pattern path: a leading '*', else (kind
// 21) the word tag, else the text itself.
SSurfacePattern FirstPattern(std::string_view t, bool tags) {
  // The star is tested before the tag. A lone '*' leaves an empty text, which any word ends with.
  if (!t.empty() && t.front() == '*') return {t.substr(1), kMatchEnding};
  if (tags && (t == "~w~" || t == "~W~")) return {t, kMatchAny};
  return {t, kMatchExact};
}
// The second word's pattern: a trailing '*', else the tag, else the text.
SSurfacePattern SecondPattern(std::string_view t, bool tags) {
  if (!t.empty() && t.back() == '*') return {t.substr(0, t.size() - 1), kMatchBeginning};
  if (tags && (t == "~w~" || t == "~W~")) return {t, kMatchAny};
  return {t, kMatchExact};
}

// Compares case exactly; capitalised words are found because each rule has passes with capitalised
// texts.
bool Matches(const SSurfacePattern& pattern, std::string_view word) {
  switch (pattern.mode) {
    case kMatchExact:
      return word == pattern.text;
    case kMatchEnding:
      return word.size() >= pattern.text.size() &&
             word.substr(word.size() - pattern.text.size()) == pattern.text;
    case kMatchBeginning:
      return word.substr(0, pattern.text.size()) == pattern.text;
    case kMatchAny:
      return true;
    case kMatchVowel:
      // The empty word after the last has no first character to test.
      return !word.empty() && CharInfoTable[static_cast<uint8_t>(word.front())].vowel != 0;
  }
  return false;
}

// The slot of a text in the applier's filter of the sentence's words.
uint32_t FilterSlot(std::string_view text) {
  // An FNV-1a hash folded down to a slot from 0 to 255. Different texts may share a slot, so a set
  // slot means the word may be there, while a clear one proves it is not.
  uint32_t hash = 2166136261u;
  for (const char c : text) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  return (hash ^ (hash >> 16)) & 255u;
}

}  // namespace

// Lists one class per blank-separated piece, in preorder. Collect pairs this list with the map's
// entries by index, so both have to follow the same order.
void CollectTreePieceClasses(const CObjectRef& root, std::vector<uint8_t>& pieceClasses) {
  pieceClasses.clear();
  CObjectPath target;
  target.side = kPathSideTarget;
  CTreeCursor cursor(root, CObjectRef());
  cursor.Rewind();
  while (cursor.NextPreorder()) {
    const CObjectRef node = cursor.GetCurrentNode();
    CRefString text = node.GetText();
    text.TrimLeft(' ');
    text.TrimRight(' ');
    // Nodes without text add nothing, or the classes of later pieces would shift.
    if (text.IsEmpty()) continue;
    const uint8_t category = node.GetInfoHandleAt(target).GetCategory();
    // A text with one inner blank, such as "a lo", counts 1 + 1 = 2 pieces, and both get the
    // node's category.
    const size_t pieces = 1 + static_cast<size_t>(std::count(
                                  text.GetText(), text.GetText() + text.GetLength(), ' '));
    pieceClasses.insert(pieceClasses.end(), pieces, category);
  }
}

// True means FormChoicePass leaves the pair alone: "vieux" stays before a word ending in "s", as
// in "vieux amis", and before "et".
bool ChooseVieuxForm(int32_t language, const CRefString& first, const CRefString& second) {
  // Folding keeps a French word's length: only five letters can be "vieux".
  if (language != kLanguageFrench || first.GetLength() != 5) return false;
  if (!SameText(FoldedUpper(first, language), "VIEUX")) return false;
  const CRefString next = FoldedUpper(second, language);
  return LastIs(next, 'S') || SameText(next, "ET");
}

CSurfaceRuleApplier::CSurfaceRuleApplier(int32_t language, CTokenSourceMap& map,
                                         const CSharedWordList& list,
                                         std::span<const uint8_t> pieceClasses)
    : language_(language), map_(map), list_(list), pieceClasses_(pieceClasses) {
  // The first snapshot is taken here, so the passes can start at once.
  Collect();
}

const CRefString& CSurfaceRuleApplier::Word(int32_t i) const {
  // An index past the end gives the empty word, which lets passes ask for the neighbour of the
  // last one. The reference does not survive a Collect.
  return i >= 0 && i < WordCount() ? words_[static_cast<size_t>(i)] : EmptyWord();
}

// Words of these two classes take no part in contractions.
bool CSurfaceRuleApplier::IsFixed(int32_t i) const {
  return ClassPasses(kClassSourceDash, i) || ClassPasses(kClassKeptAsWritten, i);
}

bool CSurfaceRuleApplier::ClassPasses(uint8_t required, int32_t i) const {
  // Class 0 in a rule means no condition and passes even for the empty word after the last;
  // another class needs an existing word with exactly that class.
  if (required == 0) return true;
  return i >= 0 && i < WordCount() && wordClasses_[static_cast<size_t>(i)] == required;
}

// Rebuilds words, filter and classes from the map. It has to follow each edit, since indexes and
// texts may have changed.
void CSurfaceRuleApplier::Collect() {
  ++collections_;
  const int32_t count = std::max(map_.GetWordCount(), 0);
  words_.resize(static_cast<size_t>(count));
  for (int32_t w = 0; w < count; ++w) words_[static_cast<size_t>(w)] = map_.GetWordText(w, list_);
  wordFilter_.reset();
  // Passes also look at the empty word after the last, so its slot is set as well; otherwise a
  // rule with an empty pattern could be dropped untried.
  wordFilter_.set(FilterSlot({}));
  for (const CRefString& word : words_) wordFilter_.set(FilterSlot(View(word)));
  wordClasses_.assign(static_cast<size_t>(count), 0);
  // Entries beyond the shorter of the two lists give their words no class.
  const size_t pieces = std::min<size_t>(map_.GetEntryCount(), pieceClasses_.size());
  for (size_t e = 0; e < pieces; ++e) {
    const int32_t w = map_.GetWordIndex(static_cast<int32_t>(e));
    // When several entries belong to one word, the last one's class stays: entries 3 and 4 in word
    // 2 leave the class of entry 4.
    if (w >= 0 && w < count) wordClasses_[static_cast<size_t>(w)] = pieceClasses_[e];
  }
}

bool CSurfaceRuleApplier::MayMatchSomeWord(const SSurfacePattern& pattern) const {
  // The filter can rule out exact texts only; the other modes always get their full pass. A shared
  // slot costs a needless pass but loses no match.
  return pattern.mode != kMatchExact || wordFilter_.test(FilterSlot(pattern.text));
}

void CSurfaceRuleApplier::Contract(int32_t i, const CRefString& a, const CRefString& b,
                                   const CRefString& c, int64_t split) {
  // The word after the last one has no entry: there is nothing to join.
  if (i + 1 >= WordCount()) return;
  uint64_t position = 0;
  // A negative split asks for a position in proportion to the two lengths.
  if (split < 0) {
    // Words of tens of thousands of characters (a run without blanks)
    // overflow 32 bits here.
    const uint64_t total = uint64_t{a.GetLength()} + b.GetLength();
    // "de" and "el" joined as "del" give 2 * 3 / 4 = 1. With two empty words the position stays 0
    // and nothing is divided by zero.
    if (total != 0) position = uint64_t{a.GetLength()} * c.GetLength() / total;
    position = std::min<uint64_t>(position, c.GetLength());
  } else {
    position = static_cast<uint64_t>(split);
  }
  // A split given by the caller may be wider than 32 bits and is capped before the conversion.
  const auto splitAt = static_cast<uint32_t>(std::min<uint64_t>(position, UINT32_MAX));
  (void)map_.JoinWords(i, c, splitAt, list_);
  // The words after the pair have moved down by one, so the snapshot is stale until this runs.
  Collect();
}

// Texts obtained by reference from Word before this call must not be used after it, since the
// snapshot is refilled.
void CSurfaceRuleApplier::ReplaceAndCollect(int32_t i, const CRefString& text) {
  if (i >= WordCount()) return;
  (void)map_.ReplaceWord(i, text, list_);
  Collect();
}

// Stops a rule that would turn "a" into "an" before a word listed as taking "a". The test ignores
// case, so it holds for each capitalised pass.
bool CSurfaceRuleApplier::KeepsEnglishA(const CRefString& from, const CRefString& to,
                                        const CRefString& next) const {
  if (language_ != kLanguageEnglish) return false;
  if (!SameText(from.GetUpper(), "A") || !SameText(to.GetUpper(), "AN")) return false;
  return EnglishArticleException(next) == EEnglishArticle::kA;
}

// --- Rules prepared for their passes ---

// One pass of a rule: the texts as that pass compares and writes them.
struct SSurfacePass {
  // A skipped pass keeps its place, so the pass number still tells the capitalisation.
  bool skip = false;
  // In a replacement rule `second` holds the new text and both result texts stay empty.
  std::string first, second, result, secondResult;
};

// Owns its texts, so the views taken during a pass do not depend on the rule it was made from.
struct SPreparedSurfaceRule {
  int kind = 0;
  uint8_t firstClass = 0;
  uint8_t secondClass = 0;
  // Stays 0 for a kind PrepareRule does not know, and Apply then does nothing.
  int passCount = 0;
  SSurfacePass passes[5];
};

namespace {

std::string Str(const CRefString& text) { return std::string(text.GetText(), text.GetLength()); }
CRefString Ref(const std::string& text) {
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

// Kind 21: the copies carry from pass to pass (as written, capitalised,
// upper case); the result loses one leading and one trailing star in each.
void PrepareContraction(const CSurfaceRule& rule, SPreparedSurfaceRule& prepared) {
  CRefString f(rule.first);
  CRefString s(rule.second);
  CRefString r(rule.result);
  // A rule joining "de" and "el" to "del" gets the passes "de el del", "De el Del" and "DE EL
  // DEL"; the second word stays as written in the middle one.
  for (int pass = 0; pass < 3; ++pass) {
    if (pass == 1) {
      CapitaliseFirstNonStar(f);
      CapitaliseFirstNonStar(r);
    } else if (pass == 2) {
      f.MakeUpper();
      s.MakeUpper();
      r.MakeUpper();
    }
    // Only the result loses its stars. Those in the patterns remain, because ContractionPass reads
    // them as wildcards and puts the matched part back itself.
    RemoveLeadingStar(r);
    RemoveTrailingStar(r);
    prepared.passes[pass] = {false, Str(f), Str(s), Str(r), ""};
  }
  prepared.passCount = 3;
}

// Kind 11: the same three passes over the pattern and its replacement.
void PrepareReplacement(const CSurfaceRule& rule, SPreparedSurfaceRule& prepared) {
  CRefString pattern(rule.first);
  CRefString replacement(rule.second);
  for (int pass = 0; pass < 3; ++pass) {
    if (pass == 1) {
      CapitaliseFirstNonStar(pattern);
      CapitaliseFirstNonStar(replacement);
    } else if (pass == 2) {
      pattern.MakeUpper();
      replacement.MakeUpper();
    }
    // The pattern keeps its stars for ReplacementPass to interpret.
    RemoveLeadingStar(replacement);
    RemoveTrailingStar(replacement);
    prepared.passes[pass] = {false, Str(pattern), Str(replacement), "", ""};
  }
  prepared.passCount = 3;
}

// Kind 22: five passes from fresh copies: as written, first word capital,
// both capital, second capital, all capitals. A pass that cannot apply to
// a starred first word or a vowel test is skipped.
void PrepareFormChoice(const CSurfaceRule& rule, SPreparedSurfaceRule& prepared) {
  for (int pass = 0; pass < 5; ++pass) {
    CRefString f(rule.first);
    CRefString s(rule.second);
    CRefString r(rule.result);
    CRefString d(rule.secondResult);
    // A starred first word begins with unknown text, so there is no first letter to capitalise.
    const bool starredFirst = FirstIs(f, '*') || FirstIs(r, '*');
    // "%" is a test, not a word, and has no capital form.
    const bool vowelTest = FirstIs(s, '%');
    SSurfacePass& out = prepared.passes[pass];
    // With "a", "%" and the result "an", pass 0 turns "a" into "an", pass 1 "A" into "An", passes
    // 2 and 3 are skipped, and pass 4 has "A" and "AN".
    if (pass == 1) {
      out.skip = starredFirst;
      CapitaliseFirst(f);
      CapitaliseFirst(r);
    } else if (pass == 2) {
      out.skip = starredFirst || vowelTest;
      CapitaliseFirst(f);
      CapitaliseFirst(r);
      CapitaliseFirst(s);
      CapitaliseFirst(d);
    } else if (pass == 3) {
      out.skip = vowelTest;
      CapitaliseFirst(s);
      CapitaliseFirst(d);
    } else if (pass == 4) {
      f.MakeUpper();
      s.MakeUpper();
      r.MakeUpper();
      d.MakeUpper();
    }
    // The stars go from the side where the pattern's wildcard stands: the front of the first word,
    // the end of the second.
    RemoveLeadingStar(r);
    RemoveTrailingStar(d);
    out.first = Str(f);
    out.second = Str(s);
    out.result = Str(r);
    out.secondResult = Str(d);
  }
  prepared.passCount = 5;
}

SPreparedSurfaceRule PrepareRule(const CSurfaceRule& rule) {
  SPreparedSurfaceRule prepared;
  prepared.kind = rule.kind;
  prepared.firstClass = rule.firstClass;
  prepared.secondClass = rule.secondClass;
  switch (rule.kind) {
    case kSurfaceContract:
      PrepareContraction(rule, prepared);
      break;
    case kSurfaceReplace:
      PrepareReplacement(rule, prepared);
      break;
    case kSurfaceChoose:
      PrepareFormChoice(rule, prepared);
      break;
    default:
      break;
  }
  return prepared;
}

// The seven tables prepared once for the whole process: the languages 1000
// to 1005, then the punctuation rules.
using PreparedTables = std::array<std::vector<SPreparedSurfaceRule>, 7>;
// Comes right after the six language tables, 0 to 5.
constexpr size_t kPunctuationTable = 6;

PreparedTables PrepareAllTables() {
  PreparedTables tables;
  for (size_t t = 0; t < 6; ++t) {
    // The table index is the distance from English: table 1 holds language 1001. Rules keep their
    // order, which matters because each works on the words the previous ones left.
    const int32_t language = kLanguageEnglish + static_cast<int32_t>(t);
    for (int i = 0; i < GetSurfaceRuleCount(language); ++i) {
      tables[t].push_back(PrepareRule(GetSurfaceRule(language, i)));
    }
  }
  for (const CSurfaceRule& rule : GetPunctuationSurfaceRules()) {
    tables[kPunctuationTable].push_back(PrepareRule(rule));
  }
  return tables;
}

const PreparedTables& GetPreparedTables() {
  // Built on the first call and only read afterwards; C++ guarantees a single initialisation even
  // with several threads.
  static const CNeverDestroyed<PreparedTables> tables(PrepareAllTables());
  return tables.Get();
}

}  // namespace

void CSurfaceRuleApplier::ApplyAll() {
  const PreparedTables& tables = GetPreparedTables();
  for (const SPreparedSurfaceRule& rule : tables[kPunctuationTable]) Apply(rule, -1);
  // Other languages get the punctuation rules alone; the test also keeps the index below inside 0
  // to 5.
  if (language_ < kLanguageEnglish || language_ > kLanguagePortuguese) return;
  for (const SPreparedSurfaceRule& rule : tables[static_cast<size_t>(language_ - kLanguageEnglish)]) {
    Apply(rule, -1);
  }
}

void CSurfaceRuleApplier::ApplyReplacementRule(const CSurfaceRule& rule) {
  // A rule of another kind is ignored. The prepared rule is a temporary that lives until Apply
  // returns, long enough for the views into it.
  if (rule.kind == kSurfaceReplace) Apply(PrepareRule(rule), -1);
}

void CSurfaceRuleApplier::ApplyContractionRule(const CSurfaceRule& rule, int64_t split) {
  if (rule.kind == kSurfaceContract) Apply(PrepareRule(rule), split);
}

void CSurfaceRuleApplier::ApplyFormChoiceRule(const CSurfaceRule& rule) {
  if (rule.kind == kSurfaceChoose) Apply(PrepareRule(rule), -1);
}

void CSurfaceRuleApplier::Apply(const SPreparedSurfaceRule& rule, int64_t split) {
  // The passes run one after the other over the whole sentence, so a later pass sees words an
  // earlier one has changed.
  for (int k = 0; k < rule.passCount; ++k) {
    const SSurfacePass& pass = rule.passes[k];
    if (pass.skip) continue;
    switch (rule.kind) {
      case kSurfaceReplace:
        ReplacementPass(pass);
        break;
      case kSurfaceContract:
        ContractionPass(rule, pass, split);
        break;
      case kSurfaceChoose:
        FormChoicePass(rule, pass);
        break;
      default:
        break;
    }
  }
}

void CSurfaceRuleApplier::ReplacementPass(const SSurfacePass& pass) {
  const CRefString pattern = Ref(pass.first);
  const CRefString replacement = Ref(pass.second);
  // The count is read again on each turn, because a replacement refreshes the snapshot.
  for (int32_t i = 0; i < WordCount(); ++i) {
    const CRefString word = Word(i);
    // Fresh copies for each word, since a wildcard match below rewrites both.
    CRefString a = pattern;
    CRefString b = replacement;
    if (FirstIs(a, '*')) {
      a.Delete(0, 1);
      if (EndsWith(word, View(a))) {
        // The part under the star is kept: pattern "*aa" with replacement "a" turns "baa" into "b"
        // + "a". The pattern copy then becomes the word itself, so the comparison at the end of
        // the loop succeeds.
        b = CRefString::Concat(HeadBefore(word, a.GetLength()), b);
        a = word;
      }
    }
    if (LastIs(a, '*')) {
      a.DropRight(1);
      if (BeginsWith(word, View(a))) {
        // The same for a trailing star: what follows the matched beginning is carried over to the
        // new text.
        b.Append(word.Mid(a.GetLength(), kToEnd));
        a = word;
      }
    }
    if (SameText(word, a)) ReplaceAndCollect(i, b);
  }
}

void CSurfaceRuleApplier::ContractionPass(const SPreparedSurfaceRule& rule,
                                          const SSurfacePass& pass, int64_t split) {
  const std::string_view f = pass.first;
  const std::string_view s = pass.second;
  const bool patternPath = (!f.empty() && f.front() == '*') || (!s.empty() && s.back() == '*') ||
                           f.find("~w~") != std::string_view::npos ||
                           s.find("~w~") != std::string_view::npos;
  const SSurfacePattern first = patternPath ? FirstPattern(f, true) : SSurfacePattern{f, kMatchExact};
  const SSurfacePattern second = patternPath ? SecondPattern(s, true) : SSurfacePattern{s, kMatchExact};
  // Leaves before the loop when an exact text is certainly absent from the sentence.
  if (!MayMatchSomeWord(first) || !MayMatchSomeWord(second)) return;
  // After a join the new word stands at i and the loop goes on to i + 1, so it is not the first
  // word of another join in the same pass.
  for (int32_t i = 0; i < WordCount(); ++i) {
    if (!Matches(first, View(Word(i))) || !Matches(second, View(Word(i + 1))) ||
        !ClassPasses(rule.firstClass, i) || !ClassPasses(rule.secondClass, i + 1) ||
        IsFixed(i) || IsFixed(i + 1)) {
      continue;
    }
    // Copies, because the snapshot these come from is refilled when Contract edits the map.
    const CRefString a = Word(i);
    const CRefString b = Word(i + 1);
    // The matched words stand for the pattern's wildcards in the new text.
    CRefString c = Ref(pass.result);
    if (first.mode == kMatchEnding) {
      // Patterns "*que" and "il*" with the result "qu'il" turn "lorsque ils" into "lors" + "qu'il"
      // + "s".
      c = CRefString::Concat(HeadBefore(a, static_cast<uint32_t>(first.text.size())), c);
    } else if (first.mode == kMatchAny) {
      ReplaceWordTag(c, a);
    }
    if (second.mode == kMatchBeginning) {
      c.Append(b.Mid(static_cast<uint32_t>(second.text.size()), kToEnd));
    } else if (second.mode == kMatchAny) {
      // When both patterns are tags, the first word has already filled the first one, so this
      // fills the next.
      ReplaceWordTag(c, b);
    }
    Contract(i, a, b, c, split);
  }
}

void CSurfaceRuleApplier::FormChoicePass(const SPreparedSurfaceRule& rule,
                                         const SSurfacePass& pass) {
  const std::string_view f = pass.first;
  const std::string_view s = pass.second;
  const bool patternPath = (!f.empty() && f.front() == '*') || (!s.empty() && s.back() == '*');
  const SSurfacePattern first = patternPath ? FirstPattern(f, false) : SSurfacePattern{f, kMatchExact};
  SSurfacePattern second = patternPath ? SecondPattern(s, false) : SSurfacePattern{s, kMatchExact};
  // The vowel test applies only when neither pattern has a wildcard; beside a starred first word
  // "%" is compared as plain text.
  if (!patternPath && s == "%") second.mode = kMatchVowel;
  if (!MayMatchSomeWord(first) || !MayMatchSomeWord(second)) return;
  for (int32_t i = 0; i < WordCount(); ++i) {
    // Unlike a contraction, this accepts words of the source-dash class; only those kept as
    // written are excluded.
    if (!Matches(first, View(Word(i))) || !Matches(second, View(Word(i + 1))) ||
        !ClassPasses(rule.firstClass, i) || !ClassPasses(rule.secondClass, i + 1) ||
        ClassPasses(kClassKeptAsWritten, i) || ClassPasses(kClassKeptAsWritten, i + 1)) {
      continue;
    }
    // Copies, since replacing the first word refreshes the snapshot before the second is handled.
    const CRefString w1 = Word(i);
    const CRefString w2 = Word(i + 1);
    if (ChooseVieuxForm(language_, w1, w2)) continue;
    // On the pattern path the matched words stand for the wildcards; on the
    // exact path the patterns are the words themselves.
    CRefString a = Ref(pass.first);
    CRefString b = Ref(pass.second);
    CRefString c = Ref(pass.result);
    CRefString e = Ref(pass.secondResult);
    if (first.mode == kMatchEnding) {
      c = CRefString::Concat(HeadBefore(w1, static_cast<uint32_t>(first.text.size())), c);
      a = w1;
    }
    if (second.mode == kMatchBeginning) {
      e.Append(w2.Mid(static_cast<uint32_t>(second.text.size()), kToEnd));
      b = w2;
    }
    // Needs the finished new text, so it follows the wildcard handling.
    if (KeepsEnglishA(a, c, w2)) continue;
    if (!SameText(a, c)) ReplaceAndCollect(i, c);
    // After a vowel test the second word stays as it is only if the rule's second result is "%"
    // too. The index test covers a match on the empty word after the last.
    if (!SameText(b, e) && i + 1 < WordCount()) ReplaceAndCollect(i + 1, e);
  }
}

// Edits the map in place and returns the applier's count of snapshots, which grows with the first
// reading and with each edit.
uint32_t ApplySurfaceRules(int32_t language, CTokenSourceMap& map, const CSharedWordList& list,
                           std::span<const uint8_t> pieceClasses) {
  CSurfaceRuleApplier applier(language, map, list, pieceClasses);
  applier.ApplyAll();
  return applier.GetCollectionCount();
}
