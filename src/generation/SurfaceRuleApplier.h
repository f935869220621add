// Applying the surface rules (SurfaceRules.h) to the finished output words
// of one sentence: first the punctuation rules, then the target language's
// table in table order. Kind 11 replaces one word, kind 21 contracts two
// adjacent words into one, kind 22 chooses the forms of a pair.
//
// The words are those of a target token map read with the collected word
// list (TokenSourceMap.h): word i is GetWordText(i, list), and the word
// after the last one is the empty word. Every change goes through the map
// (ReplaceWord, JoinWords), so each new word stays tied to the collected
// words it came from; the list itself is never changed. A contraction with
// the empty word after the last one is not asked of the map: there is
// nothing to join, and the words stay as they are.
//
// Rules can require a part of speech of a word. The classes come from the
// pieces the tree produced (one class per collected word, in collection
// order: the map's entry n is collected word n); the class of word i is
// the class of the last entry that belongs to it, so a contraction carries
// the class of its later piece. The context is collected again after every
// change; since the tree does not change while the rules run, that is a
// pass over the map's entries, not over the tree.
//
// Every rule is tried as written, then with capitals: kinds 11 and 21 in
// three passes (as written, first letter capital, all capitals), kind 22 in
// five (as written, first word capital, both capital, second capital, all
// capitals); the pattern notation is that of SurfaceRules.h. Beyond the
// tables:
//   - English "a" does not become "an" before a word whose vowel letter
//     sounds as a consonant ("a European", "a university"; the list is
//     EnglishArticleException in WordJoining.h).
//   - The French "vieux" pair ("vieux amis", "vieux et") is never changed by
//     a form choice; the rule goes on with the following pairs and passes.
//   - A contraction's split (the characters of the new word that belong to
//     the first word) is len(a) x len(c) / (len(a) + len(b)), computed in 64
//     bits and kept inside the new word c (0 when both matched words are
//     empty).
// The map spreads one word over at most five collected words, so a longer
// run (nine full stops) stops at two words; the refusal stays in the map's
// status. Nothing else is reported: the map keeps whatever status its
// operations set.
#pragma once

#include <bitset>
#include <cstdint>
#include <span>
#include <vector>

#include "base/strings/RefString.h"
#include "generation/SurfaceRules.h"
#include "model/sentence/SharedWordList.h"
#include "model/sentence/TokenSourceMap.h"
#include "model/tree/ObjectRef.h"

// The part-of-speech code of each output piece of the translated tree, in
// the order output assembly collects them: the tree is walked in pre-order,
// each node's trimmed text is cut at every single blank (two blanks give an
// empty piece between them), and every piece gets the class of the node's
// target reading (0 for a node without one).
void CollectTreePieceClasses(const CObjectRef& root, std::vector<uint8_t>& pieceClasses);

// True when the language is French and the two words, accents folded away
// and upper-cased, are "VIEUX" and a word that ends in "S" or is "ET": the
// pair keeps "vieux" ("vieux amis", not "vieil amis").
bool ChooseVieuxForm(int32_t language, const CRefString& first, const CRefString& second);

// A rule with the texts of each of its passes worked out once (the
// capitalised and upper-case variants, the result marks dropped); the
// tables' rules are prepared once for the whole process.
struct SPreparedSurfaceRule;
struct SSurfacePass;
struct SSurfacePattern;

class CSurfaceRuleApplier {
 public:
  // REQUIRES: the map, the list and the classes outlive the applier.
  // `pieceClasses[n]` is the class of the map's entry n; entries without a
  // class have class 0.
  CSurfaceRuleApplier(int32_t language, CTokenSourceMap& map, const CSharedWordList& list,
                      std::span<const uint8_t> pieceClasses);
  CSurfaceRuleApplier(const CSurfaceRuleApplier&) = delete;
  CSurfaceRuleApplier& operator=(const CSurfaceRuleApplier&) = delete;

  // The punctuation rules, then the language's table (none for a language
  // without one).
  void ApplyAll();
  // One rule of each kind; a contraction with split -1 computes the split
  // of each contraction, any other value is passed to the map as it is.
  void ApplyReplacementRule(const CSurfaceRule& rule);
  void ApplyContractionRule(const CSurfaceRule& rule, int64_t split = -1);
  void ApplyFormChoiceRule(const CSurfaceRule& rule);

  // How often the word-class context was collected (once at the start and
  // once after every change).
  uint32_t GetCollectionCount() const { return collections_; }

 private:
  // Word i as the map reads it now; empty past the last word.
  const CRefString& Word(int32_t i) const;
  int32_t WordCount() const { return static_cast<int32_t>(words_.size()); }
  // A class byte of 0 passes any word.
  bool ClassPasses(uint8_t required, int32_t i) const;
  // Whether word i is one no contraction joins: a source dash or a token
  // kept as written.
  bool IsFixed(int32_t i) const;
  // Reads the words and their classes from the map again.
  void Collect();
  void Contract(int32_t i, const CRefString& a, const CRefString& b, const CRefString& c,
                int64_t split);
  void ReplaceAndCollect(int32_t i, const CRefString& text);
  // The English article exception: the pair would turn "a" into "an" before
  // a word that does not take it.
  bool KeepsEnglishA(const CRefString& from, const CRefString& to, const CRefString& next) const;
  // A rule's passes, each over all the words.
  void Apply(const SPreparedSurfaceRule& rule, int64_t split);
  void ReplacementPass(const SSurfacePass& pass);
  void ContractionPass(const SPreparedSurfaceRule& rule, const SSurfacePass& pass, int64_t split);
  void FormChoicePass(const SPreparedSurfaceRule& rule, const SSurfacePass& pass);
  // False when the pattern asks for one exact text that no word (nor the
  // empty word after the last) has: the pass can skip the sentence.
  bool MayMatchSomeWord(const SSurfacePattern& pattern) const;

  int32_t language_;
  CTokenSourceMap& map_;
  const CSharedWordList& list_;
  std::span<const uint8_t> pieceClasses_;
  std::vector<CRefString> words_;
  std::vector<uint8_t> wordClasses_;
  // One bit per hash slot of every word's text: a pass whose exact pattern
  // falls on a clear bit matches nothing.
  std::bitset<256> wordFilter_;
  uint32_t collections_ = 0;
};

// The class of a piece that is a dash the source set as punctuation, a
// token of its own between blanks ("- each"; a hyphen written on a word
// is part of that word's token): no rule joins a word to it.
inline constexpr uint8_t kClassSourceDash = 0xFF;

// The class of a piece that is a token the source analysis kept as written
// (an option, a path, a symbol of code: "-la", "--help"): written as it
// stands, it is joined to no word and joins none.
inline constexpr uint8_t kClassKeptAsWritten = 0xFE;

// The whole step for one sentence; answers the number of class
// collections it made.
uint32_t ApplySurfaceRules(int32_t language, CTokenSourceMap& map, const CSharedWordList& list,
                           std::span<const uint8_t> pieceClasses);
