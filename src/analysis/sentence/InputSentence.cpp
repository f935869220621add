/*
 * Turns the tokens of a source sentence into a chain of sibling nodes between a start and an end
 * marker. A first pass finds expressions of several words; a second goes left to right, classifies
 * each token and inserts its nodes after a cursor that moves to the newest node. The analyses of
 * the two preceding words are carried along, and look-ups of later tokens supply the right
 * context, so that a word's readings can be chosen before its node is made. Meanwhile entryNodes_
 * grows in step with the entries of the source map, with an empty reference where no node stands,
 * because the word links made at the end read both together.
 */
#include "analysis/sentence/InputSentence.h"

#include <array>

#include "analysis/analyser/AnalysisServices.h"
#include "analysis/sentence/NeighbourReadings.h"
#include "analysis/sentence/SentenceStartVerb.h"
#include "analysis/text/CharacterUtilities.h"
#include "analysis/text/TextSplitter.h"
#include "base/strings/CharTables.h"
#include "base/strings/ExactText.h"
#include "base/core/Status.h"
#include "model/grammar/TaggedValue.h"
#include "model/reading/ReadingHandles.h"
#include "model/rules/ObjectPath.h"
#include "model/tree/ParseNode.h"
#include "model/tree/ParseTree.h"
#include "model/tree/TextNodes.h"
#include "model/tree/WordNode.h"

namespace {

constexpr char kRightSingleQuote = '\x92';

// The segmenter's classes with the differences of source-node building.
std::array<uint8_t, 256> MakeTokenClassTable() {
  std::array<uint8_t, 256> table{};
  for (uint32_t byte = 0; byte < 256; ++byte)
    table[byte] = GetCharClass(static_cast<uint8_t>(byte));
  // These overrides must follow the copy of the shared classes, which would otherwise overwrite
  // them.
  for (const uint8_t mark : {uint8_t{'+'}, uint8_t{'<'}, uint8_t{'>'}})
    table[mark] = kCharPunctuation;
  for (const uint8_t letter : {0x82, 0x91, 0x92, 0xA2, 0xA3, 0xA5}) table[letter] = kCharLetter;
  return table;
}

const std::array<uint8_t, 256>& TokenClassTable() {
  static const std::array<uint8_t, 256> table = MakeTokenClassTable();
  return table;
}

bool IsPunctuationClass(uint8_t charClass) {
  return charClass == kCharPunctuation || charClass == kCharOpenAngle || charClass == kCharHyphen ||
         charClass == kCharCloseAngle || charClass == 13;
}

// The marks that end a sentence and are held back until the next token.
bool IsHeldBackMark(const CRefString& text) {
  // Only a single character is held back: "?" passes, "?!" does not. The length test also keeps
  // GetAt(0) off an empty text.
  if (text.GetLength() != 1) return false;
  const char c = text.GetAt(0);
  return c == '.' || c == ':' || c == '!' || c == '?' || c == ';';
}

bool IsInvertedMark(const CRefString& text) {
  return text.GetLength() == 1 && (text.GetAt(0) == '\xBF' || text.GetAt(0) == '\xA1');
}

// Whether the text reads as a non-zero decimal number: blanks and control
// characters skipped, an optional sign, then the digits up to the first
// other character. Only whether a digit is not 0 matters, so long digit
// runs cannot overflow anything.
bool ReadsAsNonZeroNumber(const CRefString& text) {
  const uint32_t length = text.GetLength();
  uint32_t i = 0;
  while (i < length && static_cast<uint8_t>(text.GetAt(i)) <= 0x20) ++i;
  if (i < length && (text.GetAt(i) == '+' || text.GetAt(i) == '-')) ++i;
  // "-007" gives true at the 7; "0.5" gives false, because the scan stops at the point.
  for (; i < length && text.GetAt(i) >= '0' && text.GetAt(i) <= '9'; ++i) {
    if (text.GetAt(i) != '0') return true;
  }
  return false;
}

// The text of the piece's selected reading.
CRefString PieceText(const CTransWord& piece) {
  return piece.GetInfoHandle(CObjectPath()).GetText();
}

void SetSlot(const CObjectRef& node, int32_t slot, const CTaggedValue& value) {
  node.SetSlotValueAt(CObjectPath(), slot, value);
}

// The most words one phrase look-up is given; the analyser takes as many of
// them as its longest headwords need.
constexpr uint32_t kPhraseLookAhead = 8;

// A word token as the word nodes read it: typographic apostrophes straight.
CRefString StraightApostrophes(CRefString text) {
  for (uint32_t k = 0; k < text.GetLength(); ++k) {
    if (text.GetAt(k) == kRightSingleQuote) text.SetAt(k, '\'');
  }
  return text;
}

// Whether an apostrophe stands inside the (straightened) word token, as
// an elision writes it ("d'accord"), not at either end of it.
bool HasInnerApostrophe(const CRefString& text) {
  // The bound is written k + 1 < length because length - 1 would wrap for an empty text. In
  // "d'accord" the apostrophe at index 1 counts; in "dogs'" index 4 is the last one and is not
  // reached.
  for (uint32_t k = 1; k + 1 < text.GetLength(); ++k) {
    if (text.GetAt(k) == '\'') return true;
  }
  return false;
}

}  // namespace

// A single letter settles the class, so "3rd" is a word. Without letters a digit outranks
// punctuation, so "-5" is a number. A token with none of the three, an empty one included, falls
// back to word.
int32_t ClassifyToken(const CRefString& text) {
  const std::array<uint8_t, 256>& table = TokenClassTable();
  bool digit = false;
  bool punctuation = false;
  for (uint32_t i = 0; i < text.GetLength(); ++i) {
    const auto byte = static_cast<uint8_t>(text.GetAt(i));
    // This test must come before the table look-up, since the table classes these bytes as
    // letters. A token of 0x92 alone is therefore punctuation, while a quote inside a word changes
    // nothing because the letters around it decide.
    if (byte == 0x82 || byte == 0x91 || byte == 0x92) {
      punctuation = true;
      continue;
    }
    const uint8_t charClass = table[byte];
    if (charClass == kCharLetter) return kTokenClassWord;
    digit = digit || charClass == kCharDigit;
    punctuation = punctuation || IsPunctuationClass(charClass);
  }
  if (digit) return kTokenClassNumber;
  return punctuation ? kTokenClassPunctuation : kTokenClassWord;
}

// --- The sentence ---------------------------------------------------------------------

CInputSentence::CInputSentence(int32_t sourceLanguage, int32_t targetLanguage,
                               const CWordAnalyserRef& analyser, CSentenceContextRef& context)
    : sourceLanguage_(sourceLanguage),
      targetLanguage_(targetLanguage),
      tree_(MakeParseTree()),
      analyser_(analyser),
      services_(dynamic_cast<CWordAnalyserServices*>(analyser.GetAnalyser())),
      context_(&context) {
  // services_ is null when the analyser does not implement CWordAnalyserServices; word tokens then
  // yield no pieces and no nodes. The context is kept by address and must still exist when
  // BuildSourceNodes runs.
  if (tree_.IsEmpty()) status_ = kStatusOutOfMemory;
}

CInputSentence::~CInputSentence() = default;

// The order matters: the phrase pass reads words_, and the token loop reads the phraseTokens_ and
// records_ which that pass fills.
void CInputSentence::BuildSourceNodes(const CSharedWordList& words) {
  words_ = words;
  sourceMap_.Build(words_);
  AddPhraseRecords();
  entryNodes_.RemoveAll();
  allCapitals_ = 1;
  pendingMark_ = CRefString();
  previousWord_ = beforeWord_ = CTransWord();
  CObjectRef cursor = MakeMarkerNode(1);
  tree_.AppendChild(cursor);
  // A marker without a parent was not attached. The emptied cursor makes the later insertions
  // return empty nodes, while the entries are still counted.
  if (cursor.GetParent().IsEmpty()) cursor.Release();

  for (uint32_t i = 0; i < words_.GetCount(); ++i) {
    const CRefString& text = words_.GetText(i);
    const CRefString& info = words_.GetInfo(i);
    // A closing quote does not release the mark, so in a sentence ending with a full stop and a
    // quote the stop is still pending after the loop and becomes the end punctuation.
    if (!pendingMark_.IsEmpty() && !SameText(text, kClosingQuoteToken)) {
      FlushPendingMark(cursor);
    }
    // A number or punctuation mark cuts the left context, so no reading is chosen from a word on
    // its far side.
    if (ClassifyToken(text) != kTokenClassWord) previousWord_ = beforeWord_ = CTransWord();
    switch (ClassifyToken(text)) {
      case kTokenClassNumber: {
        NoteEntryNode(InsertTextNode(MakeNumberNode(text, GetAnalyserLanguage()), cursor, info));
        break;
      }
      case kTokenClassPunctuation:
        AddPunctuationToken(entryNodes_.GetCount(), text, info, cursor);
        break;
      default:
        AddWordToken(i, text, info, cursor);
        break;
    }
  }
  // A mark still pending here ends the sentence: it is stored as a global variable, gets no node,
  // and its entry stays empty.
  if (!pendingMark_.IsEmpty()) {
    tree_.SetGlobalVariable(kGlobalEndPunctuation, CTaggedValue(pendingMark_));
  }
  tree_.AppendChild(MakeMarkerNode(0));

  const int32_t otherLanguage =
      services_ != nullptr ? services_->GetOtherLanguage() : targetLanguage_;
  // The links need the finished map and entry array, so this comes after all tokens are placed.
  SWordLinkSentence sentence{sourceMap_,   words_, entryNodes_, *context_, GetAnalyserLanguage(),
                             otherLanguage};
  allCapitals_ = ApplyWordLinks(sentence, allCapitals_);
}

// Offers the analyser a run of neighbouring words at each position where an expression may begin.
// A match marks its tokens and is skipped as a whole, so matches do not overlap: 3 words taken at
// position 2 mark 2, 3 and 4, and the walk resumes at 5.
void CInputSentence::AddPhraseRecords() {
  phraseTokens_.assign(words_.GetCount(), false);
  if (services_ == nullptr) return;
  const uint32_t count = words_.GetCount();
  // The runs of neighbouring positions overlap: each token is classified
  // and straightened once, and one run array serves every position.
  CRefStringArray texts;
  CGrowableArray<uint8_t> isWord;
  for (uint32_t j = 0; j < count; ++j) {
    const CRefString& text = words_.GetText(j);
    // A token that is not a word adds an empty text, so that index j means the same token in
    // texts, isWord and words_.
    const bool word = ClassifyToken(text) == kTokenClassWord;
    if (!texts.Add(word ? StraightApostrophes(text) : CRefString()) ||
        !isWord.Add(word ? 1 : 0)) {
      // Giving up here leaves phraseTokens_ all false, and the sentence is built without
      // expressions.
      return;
    }
  }
  CRefStringArray run;
  // A formula opens the sentence or a part of it after a punctuation mark
  // ("Le menu, s'il vous plaît", "Asseyez-vous, je vous en prie").
  uint8_t sentenceStart = 1;
  for (uint32_t i = 0; i < count;) {
    // The flag is read before this token changes it, so the first word still sees 1 and the next
    // sees 0. A number leaves it as it was.
    const uint8_t flag = sentenceStart;
    if (isWord.GetAt(i) != 0) {
      sentenceStart = 0;
    } else if (ClassifyToken(words_.GetText(i)) == kTokenClassPunctuation) {
      sentenceStart = 1;
    }
    // Most positions begin no expression: the run is made only for those
    // that may.
    const bool may = i + 1 < count && isWord.GetAt(i) != 0 && isWord.GetAt(i + 1) != 0 &&
                     services_->MayBeginPhrase(texts.GetAt(i), texts.GetAt(i + 1));
    run.Truncate(0);
    for (uint32_t j = i; may && j < count && run.GetCount() < kPhraseLookAhead; ++j) {
      if (isWord.GetAt(j) == 0 || !run.Add(texts.GetAt(j))) break;
    }
    // An expression needs at least two words. Shorter runs are not looked up and an answer below 2
    // counts as no match, so i still advances by one.
    const uint32_t taken = run.GetCount() < 2 ? 0 : services_->AnalysePhrase(run, flag, &records_);
    for (uint32_t j = i; taken >= 2 && j < i + taken && j < count; ++j) phraseTokens_[j] = true;
    i += taken >= 2 ? taken : 1;
  }
}

// Analyses the token, settles the readings of its pieces from their neighbours, and only then adds
// the nodes. The choices cannot move after AddPieceNode, which releases the piece it is given.
void CInputSentence::AddWordToken(uint32_t word, CRefString text, const CRefString& info,
                                  CObjectRef& cursor) {
  text = StraightApostrophes(text);
  // Saved now because AddWordNode clears sentenceStart_.
  const bool start = sentenceStart_ != 0;
  CTransWordArray pieces = AddWordNode(text);
  if (pieces.GetCount() > 1) ChooseUnsplitToken(word, text, start, pieces);
  const uint32_t count = pieces.GetCount();
  if (start && count == 1 && services_ != nullptr && MayPutVerbAlternativesFirst(pieces.GetAt(0)) &&
      IsVerbLikelyAtSentenceStart(*services_, words_, word)) {
    (void)PutVerbAlternativesFirst(pieces.ItemAt(0));
  }
  for (uint32_t j = 0; j < count; ++j) {
    // The neighbours cross the token boundary. For pieces a, b, c the pair (before, previous) is
    // (beforeWord_, previousWord_) at a, (previousWord_, a) at b and (a, b) at c. Earlier pieces
    // are seen with their readings already chosen.
    const CTransWord& before = j > 1 ? pieces.GetAt(j - 2) : j == 1 ? previousWord_ : beforeWord_;
    const CTransWord& previous = j == 0 ? previousWord_ : pieces.GetAt(j - 1);
    // The noun is not forced when the article may be a pronoun, the piece may be a finite verb and
    // the next token may be a verb too. The next token is the neighbour of the last piece only,
    // hence j + 1 == count.
    if (MayChooseNounAfterArticle(before, previous, pieces.GetAt(j)) &&
        !(ArticleMayBePronoun(previous) && MayBeFiniteVerb(pieces.GetAt(j)) && j + 1 == count &&
          MayBe(word + 1, kPosVerb))) {
      (void)ChooseNounAfterArticle(pieces.ItemAt(j));
    }
    (void)ChooseParticipleAfterAuxiliary(before, previous, pieces.ItemAt(j));
    (void)ChooseVerbAfterSubject(previous, pieces.ItemAt(j));
    (void)ChooseAdjectiveAfterVerb(previous, pieces.ItemAt(j));
    (void)ChooseAdjectiveAfterModified(GetAnalyserLanguage(), previous, pieces.ItemAt(j));
    if (MayChooseAdjectiveBeforeNoun(GetAnalyserLanguage(), previous, pieces.GetAt(j)) &&
        j + 1 == count && IsNounNext(word)) {
      (void)ChooseAdjectiveBeforeNoun(pieces.ItemAt(j));
    }
    (void)ChooseNounAfterDeterminer(GetAnalyserLanguage(), before, previous, pieces.ItemAt(j));
  }
  // IsOnlyPossibleVerb may look up every other word of the sentence, so the cheaper tests stand
  // before it.
  if (start && count == 1 && MayBeHeldBackVerb(pieces.GetAt(0)) && IsOnlyPossibleVerb(word)) {
    (void)ChooseHeldBackVerb(pieces.ItemAt(0));
  }
  // The cursor is the node of the word token just before, if any.
  if (count != 0 && previousWord_.GetCount() != 0) {
    (void)ChooseFirstSingularBeforeParticiple(previousWord_, cursor, pieces.GetAt(0));
  }
  // This must precede the update of previousWord_, whose old value moves into beforeWord_ for a
  // token of one piece. With pieces a, b the two become a and b; with none both are cleared. It
  // must also precede AddPieceNode, which releases the pieces.
  beforeWord_ = count > 1 ? pieces.GetAt(count - 2) : count == 1 ? previousWord_ : CTransWord();
  previousWord_ = count != 0 ? pieces.GetAt(count - 1) : CTransWord();
  if (count == 0) {
    // A token without pieces still takes an entry, or the later entries would no longer match the
    // map.
    NoteEntryNode(CObjectRef());
    return;
  }
  if (count == 1) {
    NoteEntryNode(
        AddPieceNode(pieces.ItemAt(0), cursor, info, CRefString(), GetAnalyserLanguage()));
    return;
  }
  // Called before the nodes are made, as it reads the texts of pieces that AddPieceNode releases.
  const bool split = SplitEntry(word, text, pieces);
  for (uint32_t j = 0; j < count; ++j) {
    const CObjectRef node =
        AddPieceNode(pieces.ItemAt(j), cursor, info, text, GetAnalyserLanguage());
    // A word the map could not split keeps one entry: the first piece's.
    if (split || j == 0) NoteEntryNode(node);
  }
}

// Puts one whole word in place of the pieces when the context speaks for it. Up to four reasons
// are tested first, and the whole token is analysed only if one holds; the pieces stay unless that
// analysis gives exactly one word and one of the choices accepts it.
void CInputSentence::ChooseUnsplitToken(uint32_t word, const CRefString& text, bool start,
                                        CTransWordArray& pieces) {
  if (services_ == nullptr) return;
  const CTransWord& last = pieces.GetAt(pieces.GetCount() - 1);
  const bool byLeft = MayChooseUnsplitReading(previousWord_);
  const bool beforeArticle = EndsInArticle(last) && MayBe(word + 1, kPosArticle);
  const bool asNoun = !byLeft && !beforeArticle &&
                      MayChooseUnsplitNoun(last, AnalyseNextWord(word), MayBe(word + 2, kPosNoun));
  const bool afterMark = word == 0 || ClassifyToken(words_.GetText(word - 1)) != kTokenClassWord;
  const bool asAdverb =
      !byLeft && !beforeArticle && !asNoun &&
      MayChooseUnsplitAdverb(afterMark ? CTransWord() : previousWord_, pieces.GetAt(0),
                             HasInnerApostrophe(text));
  if (!byLeft && !beforeArticle && !asNoun && !asAdverb) return;
  CTransWordArray whole = services_->AnalyseUnsplitToken(text, start ? 1 : 0);
  if (whole.GetCount() != 1) return;
  bool chosen =
      byLeft && ChooseUnsplitReading(beforeWord_, previousWord_, pieces.GetAt(0), whole.ItemAt(0));
  // byLeft and beforeArticle can both hold, so a reading refused on the left can still be chosen
  // for the article. asNoun and asAdverb are set only when neither of those holds.
  if (!chosen && beforeArticle) chosen = ChooseUnsplitBeforeArticle(whole.ItemAt(0));
  if (!chosen && asNoun) chosen = ChooseUnsplitNoun(whole.ItemAt(0));
  if (!chosen && asAdverb) chosen = ChooseUnsplitAdverb(whole.ItemAt(0));
  if (chosen) pieces = std::move(whole);
}

// Asks whether no other word token can be a verb and at least one word follows. The first verb
// found ends the scan. Numbers and punctuation are skipped and do not count as a following word,
// so "Como 3?" gives false.
bool CInputSentence::IsOnlyPossibleVerb(uint32_t word) {
  // A word of an expression is the expression's ("Hace calor").
  if (services_ == nullptr || (word < phraseTokens_.size() && phraseTokens_[word])) return false;
  bool after = false;
  for (uint32_t k = 0; k < words_.GetCount(); ++k) {
    const CRefString& text = words_.GetText(k);
    if (k == word || ClassifyToken(text) != kTokenClassWord) continue;
    after = after || k > word;
    if (services_->LookUp(StraightApostrophes(text), 0, kPosVerb)) return false;
  }
  // A word that ends the sentence has nothing it could act on ("Como?").
  return after;
}

CTransWord CInputSentence::AnalyseNextWord(uint32_t word) {
  if (services_ == nullptr || word + 1 >= words_.GetCount()) return CTransWord();
  const CRefString& next = words_.GetText(word + 1);
  if (ClassifyToken(next) != kTokenClassWord) return CTransWord();
  // The analyser's cache keeps the analysis for the next token's own step.
  const CTransWordArray pieces =
      services_->AnalyseSentenceToken(StraightApostrophes(next), 0, nullptr);
  // A next token that splits into several pieces counts as unknown, the same empty answer as at
  // the end of the sentence or before a number or mark.
  return pieces.GetCount() == 1 ? pieces.GetAt(0) : CTransWord();
}

// An index past the end answers false, so callers can pass word + 1 or word + 2 without checking
// the length.
bool CInputSentence::MayBe(uint32_t word, uint8_t category) {
  if (services_ == nullptr || word >= words_.GetCount()) return false;
  const CRefString& text = words_.GetText(word);
  return ClassifyToken(text) == kTokenClassWord &&
         services_->LookUp(StraightApostrophes(text), 0, category);
}

bool CInputSentence::IsNounNext(uint32_t word) {
  // The look-up answers only for a noun among the readings; the whole
  // analysis tells which comes first.
  if (!MayBe(word + 1, kPosNoun)) return false;
  const CTransWord next = AnalyseNextWord(word);
  CObjectPath path;
  path.side = kPathSideSource;
  // The first reading not excluded decides alone: an excluded verb followed by a noun gives true,
  // a verb still open before the noun gives false.
  for (uint32_t i = 0; i < next.GetCount(); ++i) {
    if (!next.IsExcluded(i)) return next.GetAlternative(i).GetCategory(path) == kPosNoun;
  }
  return false;
}

void CInputSentence::AddPunctuationToken(uint32_t entry, const CRefString& text,
                                         const CRefString& info, CObjectRef& cursor) {
  // Looks at the first character only, so "?!" also marks a question although it is not held back.
  // The text is not empty here, since ClassifyToken calls only a token with a mark in it
  // punctuation.
  if (text.GetAt(0) == '?') tree_.SetGlobalVariable(kGlobalIsQuestion, CTaggedValue(kValueTrue));
  if (IsInvertedMark(text)) {
    NoteEntryNode(CObjectRef());
    return;
  }
  if (IsHeldBackMark(text)) {
    pendingMark_ = text;
    pendingInfo_ = info;
    // The entry's index is kept because the mark's node is made later; the empty reference added
    // below holds its place until FlushPendingMark fills it.
    pendingEntry_ = entry;
    NoteEntryNode(CObjectRef());
    return;
  }
  NoteEntryNode(InsertTextNode(MakePunctNode(text), cursor, info));
}

void CInputSentence::FlushPendingMark(CObjectRef& cursor) {
  const CObjectRef node = InsertTextNode(MakePunctNode(pendingMark_), cursor, pendingInfo_);
  // The node goes into the entry reserved when the mark was read. After a closing quote the two
  // orders differ: the mark's entry precedes the quote's, but its node follows it.
  if (pendingEntry_ < entryNodes_.GetCount()) entryNodes_.ItemAt(pendingEntry_) = node;
  pendingMark_ = CRefString();
  pendingInfo_ = CRefString();
}

CObjectRef CInputSentence::InsertTextNode(const CObjectRef& node, CObjectRef& cursor,
                                          const CRefString& info) {
  if (node.IsEmpty() || cursor.IsEmpty()) return CObjectRef();
  cursor.InsertAfter(node);
  // A node without a parent was not inserted. The cursor then stays on the last attached node, so
  // the next token can still be added.
  if (node.GetParent().IsEmpty()) return CObjectRef();
  cursor = node;
  SetSlot(node, kSlotFormatData, CTaggedValue(info));
  return node;
}

CTransWordArray CInputSentence::AddWordNode(CRefString& text) {
  if (sentenceStart_ != 0) {
    const auto first = static_cast<uint8_t>(text.GetAt(0));
    // Also true for a first character that has no separate capital, such as the digit of "3rd".
    if (ToUpperChar(first) == first) {
      tree_.SetGlobalVariable(kGlobalFirstWordCaps, CTaggedValue(kValueTrue));
    }
  }
  // text refers to the caller's copy, so a change made here also reaches ChooseUnsplitToken,
  // SplitEntry and the contraction slot.
  ExpandUstedAbbreviation(sourceLanguage_, text);
  CTransWordArray pieces;
  if (services_ != nullptr) {
    pieces = services_->AnalyseSentenceToken(text, sentenceStart_, &records_);
  }
  // Only a word token clears the flag: in "3 Men" the number leaves it set, and "Men" is analysed
  // as the start.
  sentenceStart_ = 0;
  return pieces;
}

CObjectRef CInputSentence::AddPieceNode(CTransWord& piece, CObjectRef& cursor,
                                        const CRefString& info, const CRefString& wordText,
                                        int32_t language) {
  const CRefString pieceText = PieceText(piece);
  const bool unknown = piece.GetSlotValue(CObjectPath(), kSlotUnknownWord).GetNumber() != 0;
  // Both conditions are needed: a number the analyser knows stays a word, and so does an unknown
  // "0". The piece is released on this path as well, so the caller must not use it afterwards.
  if (unknown && ReadsAsNonZeroNumber(pieceText)) {
    piece.Release();
    return AddNumberPieceNode(MakeNumberNode(pieceText, language), cursor, info, wordText);
  }
  if (cursor.IsEmpty()) return CObjectRef();
  // A word that was not split holds an empty text, so that a rule can tell
  // it from a piece of a split word by comparing with "". The node's own
  // values go into the piece before the node takes it: the readings it
  // shares with the analyser's cache are copied once for both.
  const int32_t slots[] = {kSlotFromContraction, kSlotFormatData};
  const CTaggedValue values[] = {CTaggedValue(wordText), CTaggedValue(info)};
  piece.SetSlotValues(CObjectPath(), slots, values, 2);
  const CObjectRef node = MakeWordNode(piece);
  piece.Release();
  if (node.IsEmpty()) return CObjectRef();
  cursor.InsertAfter(node);
  if (node.GetParent().IsEmpty()) return CObjectRef();
  cursor = node;
  return node;
}

CObjectRef CInputSentence::AddNumberPieceNode(const CObjectRef& node, CObjectRef& cursor,
                                              const CRefString& info,
                                              const CRefString& wordText) {
  if (node.IsEmpty() || cursor.IsEmpty()) return CObjectRef();
  SetSlot(node, kSlotFromContraction, CTaggedValue(wordText));
  cursor.InsertAfter(node);
  if (node.GetParent().IsEmpty()) return CObjectRef();
  cursor = node;
  SetSlot(node, kSlotFormatData, CTaggedValue(info));
  return node;
}

// Shares the token's length among the pieces in proportion to their own lengths, as these need not
// add up to it. For "del" with pieces "de" and "el", whole is 3 and total 4, so the second piece
// starts at 3 * 2 / 4 = 1. Needs at least two pieces: splits holds count - 1 starts, and its first
// element is read below.
bool CInputSentence::SplitEntry(uint32_t word, const CRefString& text,
                                const CTransWordArray& pieces) {
  const uint32_t count = pieces.GetCount();
  CRefStringArray texts;
  CGrowableArray<uint32_t> splits;
  uint64_t total = 0;
  for (uint32_t j = 0; j < count; ++j) {
    if (!texts.Add(PieceText(pieces.GetAt(j)))) return false;
    total += texts.GetAt(j).GetLength();
  }
  // The starts follow the pieces' lengths; 64 bits, as a long token times
  // the lengths before a piece passes 32.
  const uint64_t whole = text.GetLength();
  uint64_t before = 0;
  for (uint32_t j = 1; j < count; ++j) {
    before += texts.GetAt(j - 1).GetLength();
    const uint64_t start = total == 0 ? 0 : whole * before / total;
    // The cast loses nothing: before never exceeds total, so start is at most the token's length.
    if (!splits.Add(static_cast<uint32_t>(start))) return false;
  }
  // The map's own status tells a refusal; the sentence goes on either way.
  return sourceMap_.SplitWordPieces(static_cast<int32_t>(word), text, &texts.GetAt(0),
                                    &splits.GetAt(0), count);
}

void CInputSentence::NoteEntryNode(const CObjectRef& node) { (void)entryNodes_.Add(node); }

// --- The handle -----------------------------------------------------------------------

CInputSentenceRef::CInputSentenceRef(int32_t sourceLanguage, int32_t targetLanguage,
                                     const CWordAnalyserRef& analyser,
                                     CSentenceContextRef& context) {
  if (!sentence_.MakeNew(kInputSentenceAllocations, sourceLanguage, targetLanguage, analyser,
                         context)) {
    status_ = kStatusOutOfMemory;
    return;
  }
  if (sentence_->GetStatus() != 0) {
    status_ = sentence_->GetStatus();
    // A sentence that failed to construct is dropped after its status is copied, so the accessors
    // below answer with empty objects.
    sentence_.Release();
  }
}

CObjectRef CInputSentenceRef::GetTreeNode() const {
  return sentence_ ? sentence_->GetTree() : CObjectRef();
}

CAttributeRecordListRef CInputSentenceRef::GetNodeList() const {
  return sentence_ ? sentence_->GetNodeList() : CAttributeRecordListRef();
}
