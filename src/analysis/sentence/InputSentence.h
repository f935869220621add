// CInputSentence: one translation pass over one sentence. It owns the
// sentence's parse tree and builds its source side: BuildSourceNodes turns
// the (word, info) pairs of the segmented sentence into a START marker, one
// word, number or punctuation node per token (one node per piece of a word
// the analyser cut), an END marker and the tree's globals `IsQuestion`,
// `EndPunctuation` and `FirstWordCaps`; it builds the sentence's source
// token map and then applies the word links of the session's sentence
// context to the nodes (WordLinks.h).
//
// Every token-map entry remembers the node made from it. Tokens that make
// no node (the inverted marks, a sentence-final mark held back as
// `EndPunctuation`) keep their entry without a node, and a mark held back
// behind a closing quotation keeps its own entry although its node comes
// after the quotation's, so the word links always reach their own word.
//
// What output assembly reads is offered as plain accessors: the tree, the
// two languages, the sentence context, the source token map, the analyser
// and the all-capitals flag.
//
// Failures: step 1 sets no status. A node that cannot be made is left out
// and the later nodes still follow the cursor; the analyser's own status
// stays in the analyser for its holder to take. A word whose analysis comes
// back empty (the analyser has a failure pending, or there is none) makes
// no node, like an inverted mark; its entry keeps its link. The sentence
// is a counted body held through CInputSentenceRef; one thread.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/sentence/WordLinks.h"
#include "base/containers/Arrays.h"
#include "base/containers/CountedHandle.h"
#include "base/strings/RefString.h"
#include "model/EngineContainers.h"
#include "model/elements/TransWord.h"
#include "model/elements/WordAnalyserRef.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "model/sentence/SentenceContext.h"
#include "model/sentence/SharedWordList.h"
#include "model/sentence/TokenSourceMap.h"
#include "model/tree/ObjectRef.h"

class CWordAnalyserServices;

// Where sentences are allocated, for the allocation seam.
inline constexpr CAllocationSite kInputSentenceAllocations{"input sentences"};

// Token classes of ClassifyToken.
enum : int32_t {
  kTokenClassWord = 0,
  kTokenClassNumber = 1,
  kTokenClassPunctuation = 2,
};

// Word when the text holds a letter; else number when it holds a digit;
// else punctuation when it holds a punctuation character; else word. The
// classes are the segmenter's, except that "+", "<" and ">" count as
// punctuation and the typographic marks 82, 91, 92, A2, A3 and A5 hex as
// letters. The single quotes (82, 91 and 92 hex) are letters only beside
// another letter, as apostrophes in a word ("o\x92clock"); alone they are
// the quotation marks they look like.
int32_t ClassifyToken(const CRefString& text);

class CInputSentence final : public CCountedBody {
 public:
  // REQUIRES: the context outlives the sentence (the pass renews it in
  // place, and output assembly goes on with it). The analyser is shared.
  CInputSentence(int32_t sourceLanguage, int32_t targetLanguage, const CWordAnalyserRef& analyser,
                 CSentenceContextRef& context);
  CInputSentence(const CInputSentence&) = delete;
  CInputSentence& operator=(const CInputSentence&) = delete;
  ~CInputSentence();

  // Step 1 of the pass; runs once per sentence (a second call builds on
  // the tree of the first and is not meant to be made).
  void BuildSourceNodes(const CSharedWordList& words);

  // Analyses one word token: notes a capital first word in `FirstWordCaps`,
  // expands the abbreviations of "usted" (the text is rewritten), and
  // answers the analyser's pieces. Only the first call of a sentence is a
  // sentence-initial analysis.
  CTransWordArray AddWordNode(CRefString& text);
  // Makes the node of one piece (a number node for an unknown piece that
  // reads as a non-zero number, else a word node), marks it with the word
  // text (when not empty) and the info text, and inserts it after the
  // cursor, which then stands on it. The piece is handed over: the caller's
  // handle is left empty. The new node, empty when it could not be made
  // (the cursor then stays).
  CObjectRef AddPieceNode(CTransWord& piece, CObjectRef& cursor, const CRefString& info,
                          const CRefString& wordText, int32_t language);
  // AddPieceNode's marking and insertion of a number node.
  CObjectRef AddNumberPieceNode(const CObjectRef& node, CObjectRef& cursor,
                                const CRefString& info, const CRefString& wordText);

  // What the pass and output assembly read.
  const CObjectRef& GetTree() const { return tree_; }
  int32_t GetSourceLanguage() const { return sourceLanguage_; }
  int32_t GetTargetLanguage() const { return targetLanguage_; }
  const CWordAnalyserRef& GetAnalyser() const { return analyser_; }
  // The analyser's language; 999 without an analyser.
  int32_t GetAnalyserLanguage() const { return analyser_.GetLanguage(); }
  CSentenceContextRef& GetSentenceContext() const { return *context_; }
  const CSharedWordList& GetSourceWords() const { return words_; }
  const CTokenSourceMap& GetSourceTokenMap() const { return sourceMap_; }
  const CEntryNodeArray& GetEntryNodes() const { return entryNodes_; }
  // 1 while every word that counts was written in capitals.
  uint8_t GetAllCapitals() const { return allCapitals_; }
  // A copy of the phrase record list reference the analyses filled.
  CAttributeRecordListRef GetNodeList() const { return records_; }
  int32_t GetStatus() const { return status_; }

 private:
  // Files a record for each multi-word headword that a run of the
  // sentence's words spells, the longest from the left, the next search
  // starting after it; the rules' lexical stage puts them in place.
  void AddPhraseRecords();
  // One token of step 1.
  void AddWordToken(uint32_t word, CRefString text, const CRefString& info, CObjectRef& cursor);
  void AddPunctuationToken(uint32_t entry, const CRefString& text, const CRefString& info,
                           CObjectRef& cursor);
  // Places the held-back mark after the cursor and gives its entry the node.
  void FlushPendingMark(CObjectRef& cursor);
  // Inserts a text node after the cursor and marks it with the info text;
  // the node (empty when it could not be made).
  CObjectRef InsertTextNode(const CObjectRef& node, CObjectRef& cursor, const CRefString& info);
  // Splits the word's map entry in proportion to the pieces' texts; false
  // when the map refused (the word keeps one entry).
  bool SplitEntry(uint32_t word, const CRefString& text, const CTransWordArray& pieces);
  // Whether token `word` is a word the analyser reads in the part of
  // speech `category` (among its readings); false past the last token.
  bool MayBe(uint32_t word, uint8_t category);
  // Whether the token after token `word` is a word whose first live
  // reading is a noun.
  bool IsNounNext(uint32_t word);
  // A token the contraction rules split, whose whole spelling the
  // dictionaries know, becomes that one word where its left neighbours
  // choose it (ChooseUnsplitReading), where it ends in an article and the
  // token after it, token `word` + 1, reads as an article too
  // (ChooseUnsplitBeforeArticle), or where its right neighbour leaves its
  // last piece, an article, no noun, so that it is the noun it also spells
  // (ChooseUnsplitNoun): `pieces` are then replaced. `word` is the token's
  // number.
  void ChooseUnsplitToken(uint32_t word, const CRefString& text, bool start,
                          CTransWordArray& pieces);
  // The analysis of the word token after token `word`, when it is a word
  // the analyser reads as one piece; empty otherwise.
  CTransWord AnalyseNextWord(uint32_t word);
  // Whether token `word` opens the sentence, belongs to no multi-word
  // headword, some word follows it, and no other word token of the
  // sentence has a verb reading.
  bool IsOnlyPossibleVerb(uint32_t word);
  // Remembers the node of the next entry.
  void NoteEntryNode(const CObjectRef& node);

  int32_t status_ = 0;
  int32_t sourceLanguage_;
  int32_t targetLanguage_;
  CObjectRef tree_;
  CWordAnalyserRef analyser_;
  CWordAnalyserServices* services_ = nullptr;
  CAttributeRecordListRef records_;
  // Which tokens a multi-word headword of the phrase records takes.
  std::vector<bool> phraseTokens_;
  CSentenceContextRef* context_;
  CSharedWordList words_;
  CTokenSourceMap sourceMap_;
  CEntryNodeArray entryNodes_;
  uint8_t allCapitals_ = 0;  // set by step 1
  uint8_t sentenceStart_ = 1;
  // The mark held back until the next token (empty: none) and its entry.
  CRefString pendingMark_;
  CRefString pendingInfo_;
  uint32_t pendingEntry_ = 0;
  // The last two pieces of the word tokens just before (none across any
  // other token), the left neighbours that may choose the next word's
  // readings: previousWord_ the nearer.
  CTransWord previousWord_;
  CTransWord beforeWord_;
};

// The handle the pass holds. Copies share the sentence; the last one to go
// releases the tree, the analyser and the phrase record list.
class CInputSentenceRef {
 public:
  // Status 3000 (and no sentence) when it cannot be made.
  CInputSentenceRef(int32_t sourceLanguage, int32_t targetLanguage,
                    const CWordAnalyserRef& analyser, CSentenceContextRef& context);
  CInputSentenceRef(const CInputSentenceRef&) = default;
  CInputSentenceRef& operator=(const CInputSentenceRef&) = default;

  int32_t GetStatus() const { return status_; }
  // The sentence; null when it could not be made or after Release.
  CInputSentence* Get() const { return sentence_.Get(); }
  // The tree root; empty without a sentence.
  CObjectRef GetTreeNode() const;
  // The phrase record list; an empty reference without a sentence.
  CAttributeRecordListRef GetNodeList() const;
  void Release() { sentence_.Release(); }

 private:
  int32_t status_ = 0;
  TCountedHandle<CInputSentence> sentence_;
};
