#include "generation/SurfaceRuleApplier.h"

#include <algorithm>
#include <string_view>

#include "base/CharTables.h"
#include "base/ExactText.h"
#include "base/LangString.h"
#include "base/NeverDestroyed.h"
#include "generation/WordJoining.h"
#include "model/grammar/LanguageTable.h"
#include "model/tree/ObjectPath.h"
#include "model/tree/ParseNode.h"
#include "model/tree/TreeCursor.h"

namespace {

// A count past the end of any word: Mid takes the rest, however long.
constexpr uint32_t kToEnd = UINT32_MAX;

const CRefString& EmptyWord() {
  static const CNeverDestroyed<CRefString> empty;
  return empty.Get();
}

std::string_view View(const CRefString& text) { return {text.GetText(), text.GetLength()}; }

bool BeginsWith(const CRefString& text, std::string_view start) {
  return View(text).substr(0, start.size()) == start;
}
bool EndsWith(const CRefString& text, std::string_view ending) {
  const std::string_view t = View(text);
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
  const auto c = static_cast<uint8_t>(text.GetAt(position));
  if (UpperCaseTable[c] != c) text.SetAt(position, static_cast<char>(UpperCaseTable[c]));
}

// Capitalises the first character that is not '*'; a text of stars only
// (or an empty one) stays as it is.
void CapitaliseFirstNonStar(CRefString& text) {
  const std::string_view t = View(text);
  const size_t position = t.find_first_not_of('*');
  if (position != std::string_view::npos) CapitaliseAt(text, static_cast<uint32_t>(position));
}

void CapitaliseFirst(CRefString& text) {
  if (!text.IsEmpty()) CapitaliseAt(text, 0);
}

bool IsWordTag(const CRefString& text) { return SameText(text, "~w~") || SameText(text, "~W~"); }

// Replaces the first "~w~" of the text (the first "~W~" when there is no
// lower-case one) by the word.
void ReplaceWordTag(CRefString& text, const CRefString& word) {
  const std::string_view t = View(text);
  size_t position = t.find("~w~");
  if (position == std::string_view::npos) position = t.find("~W~");
  if (position == std::string_view::npos) return;
  CRefString replaced = text.Left(static_cast<uint32_t>(position));
  replaced.Append(word);
  replaced.Append(text.Mid(static_cast<uint32_t>(position + 3), kToEnd));
  text = replaced;
}

// The part of the word before its last `count` characters.
CRefString HeadBefore(const CRefString& word, uint32_t count) {
  return word.Left(word.GetLength() - count);
}

CRefString FoldedUpper(const CRefString& word, int32_t language) {
  CLangString folded(word, language);
  folded.FoldToPlainLetters();
  return folded.GetText().GetUpper();
}

// How a pattern of a pair rule matches a word.
enum EMatch {
  kMatchExact,      // the word is the text
  kMatchEnding,     // '*' + text: the word ends with the text
  kMatchBeginning,  // text + '*': the word begins with the text
  kMatchAny,        // "~w~": any word, the empty one after the last too
  kMatchVowel,      // "%": a word whose first character is a vowel
};
struct SPattern {
  std::string_view text;
  EMatch mode;
};

// The first word's pattern on a pattern path: a leading '*', else (kind
// 21) the word tag, else the text itself.
SPattern FirstPattern(const CRefString& pattern, bool tags) {
  const std::string_view t = View(pattern);
  if (!t.empty() && t.front() == '*') return {t.substr(1), kMatchEnding};
  if (tags && IsWordTag(pattern)) return {t, kMatchAny};
  return {t, kMatchExact};
}
// The second word's pattern: a trailing '*', else the tag, else the text.
SPattern SecondPattern(const CRefString& pattern, bool tags) {
  const std::string_view t = View(pattern);
  if (!t.empty() && t.back() == '*') return {t.substr(0, t.size() - 1), kMatchBeginning};
  if (tags && IsWordTag(pattern)) return {t, kMatchAny};
  return {t, kMatchExact};
}

bool Matches(const SPattern& pattern, std::string_view word) {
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
      return !word.empty() && CharInfoTable[static_cast<uint8_t>(word.front())].vowel != 0;
  }
  return false;
}

}  // namespace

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
    if (text.IsEmpty()) continue;
    const uint8_t category = node.GetInfoHandleAt(target).GetCategory();
    const size_t pieces = 1 + static_cast<size_t>(std::count(
                                  text.GetText(), text.GetText() + text.GetLength(), ' '));
    pieceClasses.insert(pieceClasses.end(), pieces, category);
  }
}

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
  Collect();
}

const CRefString& CSurfaceRuleApplier::Word(int32_t i) const {
  return i >= 0 && i < WordCount() ? words_[static_cast<size_t>(i)] : EmptyWord();
}

bool CSurfaceRuleApplier::ClassPasses(uint8_t required, int32_t i) const {
  if (required == 0) return true;
  return i >= 0 && i < WordCount() && wordClasses_[static_cast<size_t>(i)] == required;
}

void CSurfaceRuleApplier::Collect() {
  ++collections_;
  const int32_t count = std::max(map_.GetWordCount(), 0);
  words_.resize(static_cast<size_t>(count));
  for (int32_t w = 0; w < count; ++w) words_[static_cast<size_t>(w)] = map_.GetWordText(w, list_);
  wordClasses_.assign(static_cast<size_t>(count), 0);
  const size_t pieces = std::min<size_t>(map_.GetEntryCount(), pieceClasses_.size());
  for (size_t e = 0; e < pieces; ++e) {
    const int32_t w = map_.GetWordIndex(static_cast<int32_t>(e));
    if (w >= 0 && w < count) wordClasses_[static_cast<size_t>(w)] = pieceClasses_[e];
  }
}

void CSurfaceRuleApplier::Contract(int32_t i, const CRefString& a, const CRefString& b,
                                   const CRefString& c, int64_t split) {
  // The word after the last one has no entry: there is nothing to join.
  if (i + 1 >= WordCount()) return;
  uint64_t position = 0;
  if (split < 0) {
    // Words of tens of thousands of characters (a run without blanks)
    // overflow 32 bits here.
    const uint64_t total = uint64_t{a.GetLength()} + b.GetLength();
    if (total != 0) position = uint64_t{a.GetLength()} * c.GetLength() / total;
    position = std::min<uint64_t>(position, c.GetLength());
  } else {
    position = static_cast<uint64_t>(split);
  }
  const auto splitAt = static_cast<uint32_t>(std::min<uint64_t>(position, UINT32_MAX));
  (void)map_.JoinWords(i, c, splitAt, list_);
  Collect();
}

void CSurfaceRuleApplier::ReplaceAndCollect(int32_t i, const CRefString& text) {
  if (i >= WordCount()) return;
  (void)map_.ReplaceWord(i, text, list_);
  Collect();
}

bool CSurfaceRuleApplier::KeepsEnglishA(const CRefString& from, const CRefString& to,
                                        const CRefString& next) const {
  if (language_ != kLanguageEnglish) return false;
  if (!SameText(from.GetUpper(), "A") || !SameText(to.GetUpper(), "AN")) return false;
  return EnglishArticleException(next) == EEnglishArticle::kA;
}

void CSurfaceRuleApplier::ApplyAll() {
  for (const CSurfaceRule& rule : GetPunctuationSurfaceRules()) ApplyContractionRule(rule);
  const int count = GetSurfaceRuleCount(language_);
  for (int i = 0; i < count; ++i) {
    const CSurfaceRule& rule = GetSurfaceRule(language_, i);
    switch (rule.kind) {
      case kSurfaceReplace:
        ApplyReplacementRule(rule);
        break;
      case kSurfaceContract:
        ApplyContractionRule(rule);
        break;
      case kSurfaceChoose:
        ApplyFormChoiceRule(rule);
        break;
      default:
        break;
    }
  }
}

void CSurfaceRuleApplier::ApplyReplacementRule(const CSurfaceRule& rule) {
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
    RemoveLeadingStar(replacement);
    RemoveTrailingStar(replacement);
    for (int32_t i = 0; i < WordCount(); ++i) {
      const CRefString word = Word(i);
      CRefString a = pattern;
      CRefString b = replacement;
      if (FirstIs(a, '*')) {
        a.Delete(0, 1);
        if (EndsWith(word, View(a))) {
          b = CRefString::Concat(HeadBefore(word, a.GetLength()), b);
          a = word;
        }
      }
      if (LastIs(a, '*')) {
        a.DropRight(1);
        if (BeginsWith(word, View(a))) {
          b.Append(word.Mid(a.GetLength(), kToEnd));
          a = word;
        }
      }
      if (SameText(word, a)) ReplaceAndCollect(i, b);
    }
  }
}

void CSurfaceRuleApplier::ApplyContractionRule(const CSurfaceRule& rule, int64_t split) {
  CRefString f(rule.first);
  CRefString s(rule.second);
  CRefString r(rule.result);
  for (int pass = 0; pass < 3; ++pass) {
    if (pass == 1) {
      CapitaliseFirstNonStar(f);
      CapitaliseFirstNonStar(r);
    } else if (pass == 2) {
      f.MakeUpper();
      s.MakeUpper();
      r.MakeUpper();
    }
    RemoveLeadingStar(r);
    RemoveTrailingStar(r);
    const bool patternPath = FirstIs(f, '*') || LastIs(s, '*') ||
                             View(f).find("~w~") != std::string_view::npos ||
                             View(s).find("~w~") != std::string_view::npos;
    const SPattern first = patternPath ? FirstPattern(f, true) : SPattern{View(f), kMatchExact};
    const SPattern second = patternPath ? SecondPattern(s, true) : SPattern{View(s), kMatchExact};
    for (int32_t i = 0; i < WordCount(); ++i) {
      const std::string_view word = View(Word(i));
      const std::string_view next = View(Word(i + 1));
      if (!Matches(first, word) || !Matches(second, next) ||
          !ClassPasses(rule.firstClass, i) || !ClassPasses(rule.secondClass, i + 1)) {
        continue;
      }
      // The matched words stand for the pattern's wildcards in the new text.
      CRefString c = r;
      if (first.mode == kMatchEnding) {
        c = CRefString::Concat(HeadBefore(Word(i), static_cast<uint32_t>(first.text.size())), c);
      } else if (first.mode == kMatchAny) {
        ReplaceWordTag(c, Word(i));
      }
      if (second.mode == kMatchBeginning) {
        c.Append(Word(i + 1).Mid(static_cast<uint32_t>(second.text.size()), kToEnd));
      } else if (second.mode == kMatchAny) {
        ReplaceWordTag(c, Word(i + 1));
      }
      const CRefString a = Word(i);
      const CRefString b = Word(i + 1);
      Contract(i, a, b, c, split);
    }
  }
}

void CSurfaceRuleApplier::ApplyFormChoiceRule(const CSurfaceRule& rule) {
  for (int pass = 0; pass < 5; ++pass) {
    CRefString f(rule.first);
    CRefString s(rule.second);
    CRefString r(rule.result);
    CRefString d(rule.secondResult);
    const bool starredFirst = FirstIs(f, '*') || FirstIs(r, '*');
    const bool vowelTest = FirstIs(s, '%');
    if (pass == 1) {
      if (starredFirst) continue;
      CapitaliseFirst(f);
      CapitaliseFirst(r);
    } else if (pass == 2) {
      if (starredFirst || vowelTest) continue;
      CapitaliseFirst(f);
      CapitaliseFirst(r);
      CapitaliseFirst(s);
      CapitaliseFirst(d);
    } else if (pass == 3) {
      if (vowelTest) continue;
      CapitaliseFirst(s);
      CapitaliseFirst(d);
    } else if (pass == 4) {
      f.MakeUpper();
      s.MakeUpper();
      r.MakeUpper();
      d.MakeUpper();
    }
    RemoveLeadingStar(r);
    RemoveTrailingStar(d);
    FormChoicePass(rule, f, s, r, d);
  }
}

void CSurfaceRuleApplier::FormChoicePass(const CSurfaceRule& rule, const CRefString& f,
                                         const CRefString& s, const CRefString& r,
                                         const CRefString& d) {
  const bool patternPath = FirstIs(f, '*') || LastIs(s, '*');
  const SPattern first = patternPath ? FirstPattern(f, false) : SPattern{View(f), kMatchExact};
  SPattern second = patternPath ? SecondPattern(s, false) : SPattern{View(s), kMatchExact};
  if (!patternPath && SameText(s, "%")) second.mode = kMatchVowel;
  for (int32_t i = 0; i < WordCount(); ++i) {
    if (!Matches(first, View(Word(i))) || !Matches(second, View(Word(i + 1))) ||
        !ClassPasses(rule.firstClass, i) || !ClassPasses(rule.secondClass, i + 1)) {
      continue;
    }
    const CRefString w1 = Word(i);
    const CRefString w2 = Word(i + 1);
    if (ChooseVieuxForm(language_, w1, w2)) continue;
    // On the pattern path the matched words stand for the wildcards; on the
    // exact path the patterns are the words themselves.
    CRefString a = f;
    CRefString b = s;
    CRefString c = r;
    CRefString e = d;
    if (first.mode == kMatchEnding) {
      c = CRefString::Concat(HeadBefore(w1, static_cast<uint32_t>(first.text.size())), c);
      a = w1;
    }
    if (second.mode == kMatchBeginning) {
      e.Append(w2.Mid(static_cast<uint32_t>(second.text.size()), kToEnd));
      b = w2;
    }
    if (KeepsEnglishA(a, c, w2)) continue;
    if (!SameText(a, c)) ReplaceAndCollect(i, c);
    if (!SameText(b, e) && i + 1 < WordCount()) ReplaceAndCollect(i + 1, e);
  }
}

uint32_t ApplySurfaceRules(int32_t language, CTokenSourceMap& map, const CSharedWordList& list,
                           std::span<const uint8_t> pieceClasses) {
  CSurfaceRuleApplier applier(language, map, list, pieceClasses);
  applier.ApplyAll();
  return applier.GetCollectionCount();
}
