#include "generation/OutputAssembly.h"

#include <string_view>
#include <vector>

#include "base/strings/CharTables.h"
#include "base/strings/ExactText.h"
#include "analysis/sentence/InputSentence.h"
#include "analysis/text/TextSplitter.h"
#include "generation/SurfaceRuleApplier.h"
#include "generation/WordJoining.h"
#include "model/elements/TransWord.h"
#include "model/grammar/WordFormRules.h"
#include "model/rules/ObjectPath.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "model/tree/ParseNode.h"
#include "model/tree/TextNodes.h"
#include "model/tree/TreeCursor.h"

namespace output_assembly {

// The texts by which the tree stands for quotation marks: straight marks
// travel as two-character tokens (hyphen first: opening).
constexpr std::string_view kQuoteTokens[] = {"-\"", "\"-", "'-", "-'", "\x93", "\x94", "\x92", "\x91"};
constexpr std::string_view kClosingQuoteTokens[] = {"\"-", "'-", "\x94"};

template <size_t N>
bool IsOneOf(const CRefString& text, const std::string_view (&tokens)[N]) {
  const std::string_view t(text.GetText(), text.GetLength());
  for (std::string_view token : tokens) {
    if (t == token) return true;
  }
  return false;
}

CObjectPath SidePath(int32_t side) {
  CObjectPath path;
  path.side = side;
  return path;
}

CRefString Trimmed(CRefString text) {
  text.TrimLeft(' ');
  text.TrimRight(' ');
  return text;
}

// Cuts the piece before the first blank off the rest; the whole rest when
// it has none. Two blanks in a row give an empty piece.
CRefString CutPiece(CRefString& rest) {
  const std::string_view t(rest.GetText(), rest.GetLength());
  const size_t blank = t.find(' ');
  if (blank == std::string_view::npos) {
    CRefString piece = rest;
    rest = CRefString();
    return piece;
  }
  CRefString piece = rest.Left(static_cast<uint32_t>(blank));
  rest = rest.Mid(static_cast<uint32_t>(blank + 1), UINT32_MAX);
  return piece;
}

// The text of a `QuoteMark` value; "0" counts as empty.
CRefString EnclosingText(const CObjectRef& node) {
  CRefString text = node.GetSlotValueAt(SidePath(kPathSideSource), kSlotQuoteMark).GetText();
  if (SameText(text, "0")) text = CRefString();
  return text;
}

// The feature words of a link: which slot on which side feeds feature n.
struct SFeatureSource {
  int32_t slot;
  int32_t side;
  bool (CWordLinkRef::*isSet)() const;
  void (CWordLinkRef::*set)(uint32_t, bool);
};
constexpr SFeatureSource kFeatureSources[] = {
    {kSlotTense, kPathSideSource, &CWordLinkRef::IsFeature1Set, &CWordLinkRef::SetFeature1},
    {kSlotNumber, kPathSideSource, &CWordLinkRef::IsFeature2Set, &CWordLinkRef::SetFeature2},
    {kSlotPerson, kPathSideSource, &CWordLinkRef::IsFeature3Set, &CWordLinkRef::SetFeature3},
    {kSlotCase, kPathSideSource, &CWordLinkRef::IsFeature4Set, &CWordLinkRef::SetFeature4},
    {kSlotTense, kPathSideTarget, &CWordLinkRef::IsFeature5Set, &CWordLinkRef::SetFeature5},
    {kSlotNumber, kPathSideTarget, &CWordLinkRef::IsFeature6Set, &CWordLinkRef::SetFeature6},
    {kSlotPerson, kPathSideTarget, &CWordLinkRef::IsFeature7Set, &CWordLinkRef::SetFeature7},
    {kSlotCase, kPathSideTarget, &CWordLinkRef::IsFeature8Set, &CWordLinkRef::SetFeature8},
    {kSlotPerfect, kPathSideTarget, &CWordLinkRef::IsFeature10Set, &CWordLinkRef::SetFeature10},
    {kSlotMood, kPathSideTarget, &CWordLinkRef::IsFeature11Set, &CWordLinkRef::SetFeature11},
    {kSlotVoice, kPathSideTarget, &CWordLinkRef::IsFeature12Set, &CWordLinkRef::SetFeature12},
};

// "#", then for each compound position but the last a letter ('A' plus its
// part of speech), its entry text and "--", then the last entry text.
CRefString CompoundText(const CTransWord& word, int32_t positions, int32_t side) {
  CRefString text("#");
  for (int32_t i = 1; i <= positions; ++i) {
    CObjectPath path = SidePath(side);
    path.pairIndex = i;
    const CTransInfoHandle reading = word.GetInfoHandle(path);
    if (i < positions) text.AppendChar(static_cast<char>('A' + reading.GetCategory()));
    text.Append(reading.GetEntryText());
    if (i < positions) text.AppendText("--");
  }
  return text;
}

// One collected word: the node it came from (empty for the opening mark and
// the final punctuation) and that node's target part of speech.
struct SCollected {
  CObjectRef node;
  uint8_t wordClass = 0;
};

namespace output_assembly {

// Whether a quotation is of a token written as it stands: a path, an
// option or a symbol of code, or marks alone ("/").
bool IsQuotedAsWritten(const CRefString& text) {
  const std::string_view view(text.GetText(), text.GetLength());
  if (IsKeptAsWritten(view)) return true;
  for (const char c : view) {
    const uint8_t k = GetCharClass(static_cast<uint8_t>(c));
    if (k == kCharLetter || k == kCharDigit) return false;
  }
  return !view.empty();
}

// Whether a piece is the node's source token as the analysis kept it: an
// option, a path or a symbol of code, or a signed number ("-5"), written
// as it stands.
bool IsSourceKeptAsWritten(const CObjectRef& node, const CRefString& piece) {
  const std::string_view view(piece.GetText(), piece.GetLength());
  const bool signedNumber = view.size() >= 2 && (view[0] == '-' || view[0] == '+') &&
                            GetCharClass(static_cast<uint8_t>(view[1])) == kCharDigit;
  if (signedNumber && node.GetClassId() == kClassIdNumber) return true;
  if (!IsKeptAsWritten(view)) return false;
  return SameText(node.GetInfoHandleAt(SidePath(kPathSideSource)).GetEntryText(), piece);
}

}  // namespace output_assembly

using output_assembly::IsQuotedAsWritten;
using output_assembly::IsSourceKeptAsWritten;

class COutputAssembler {
 public:
  explicit COutputAssembler(const SOutputAssemblyInput& input) : input_(input) {
    endPunctuation_ = input.root.GetGlobalVariable(kGlobalEndPunctuation).GetText();
    firstWordCaps_ =
        input.root.GetGlobalVariable(kGlobalFirstWordCaps).GetNumber() == kValueTrue;
    AddSpanishOpeningMark(input.targetLanguage, endPunctuation_, openingMark_);
    sourceLinks_ = input.context != nullptr ? input.context->GetWordLinkCount() : 0;
  }
  COutputAssembler(const COutputAssembler&) = delete;
  COutputAssembler& operator=(const COutputAssembler&) = delete;

  void Run(CSharedWordList& result, CTokenSourceMap& targetMap, SOutputAssemblyStats* stats);

 private:
  void PlaceOpeningMark();
  void CollectWords();
  // Inserts the quote punctuation a change of enclosing text asks for;
  // `node` becomes the node in hand.
  void ChangeEnclosing(CTreeCursor& cursor, CObjectRef& node, const CRefString& current);
  void CollectNode(const CObjectRef& node);
  void CollectPiece(const CObjectRef& node, CRefString piece, const CRefString& info, bool last);
  void Append(const CRefString& text, const CRefString& info, const CObjectRef& node);
  void PlaceFinalPunctuation();
  void JoinWords(CTokenSourceMap& map);

  // Word links.
  // The source-word number of a word node, 0 unless it names a link the
  // context held at the start.
  int32_t SourceWordNumber(const CObjectRef& node) const;
  void CompleteLink(CWordLinkRef& link, const CObjectRef& node, const CRefString& textB,
                    int32_t targetPosition, const CRefString& textC) const;
  void AddLink(int32_t sourcePosition, const CRefString& textB, const CRefString& textC);

  const SOutputAssemblyInput& input_;
  CRefString endPunctuation_;
  CRefString openingMark_;
  bool firstWordCaps_ = false;
  uint32_t sourceLinks_ = 0;

  CSharedWordList collected_;
  std::vector<SCollected> origins_;
  CRefString pendingMark_;
  CRefString pendingEnclosing_;
  CRefString previousWord_;
  CRefString previousInfo_;
  bool firstWord_ = true;
  // The last node that gave a word, after which an open group closes.
  CObjectRef lastNode_;
};

void COutputAssembler::Run(CSharedWordList& result, CTokenSourceMap& targetMap,
                           SOutputAssemblyStats* stats) {
  pendingMark_ = openingMark_;
  PlaceOpeningMark();
  CollectWords();
  PlaceFinalPunctuation();

  CTokenSourceMap map;
  (void)map.AddWords(collected_);
  JoinWords(map);
  std::vector<uint8_t> classes(origins_.size());
  for (size_t k = 0; k < origins_.size(); ++k) classes[k] = origins_[k].wordClass;
  const uint32_t collections = ApplySurfaceRules(input_.targetLanguage, map, collected_, classes);

  for (int32_t w = 0; w < map.GetWordCount(); ++w) {
    int32_t entry = map.FindPiece(w, 0, 0);
    CRefString text = map.GetWordText(w, collected_);
    if (input_.allCapitals) text.MakeUpper();
    // A word joined of several (an elided article or pronoun and the word
    // after it, "qu'" and a linked word) stands in the formats of its
    // longest piece, the word that carries its meaning, so that a link or
    // format on it is not lost to the short piece's.
    if (entry >= 0) {
      const uint32_t pieces = map.CountWordEntries(w);
      const auto first = static_cast<uint32_t>(entry);
      for (uint32_t j = first + 1; j < first + pieces && j < collected_.GetCount(); ++j) {
        if (Trimmed(collected_.GetText(j)).GetLength() > Trimmed(collected_.GetText(static_cast<uint32_t>(entry))).GetLength()) {
          entry = static_cast<int32_t>(j);
        }
      }
    }
    const CRefString info =
        entry >= 0 ? collected_.GetInfo(static_cast<uint32_t>(entry)) : CRefString();
    (void)result.AppendPair(text, info);
  }
  if (input_.context != nullptr) input_.context->SetTargetTokenMap(map);
  targetMap = map;
  if (stats != nullptr) {
    stats->collectedWords = collected_.GetCount();
    stats->classCollections = collections;
  }
}

void COutputAssembler::PlaceOpeningMark() {
  if (pendingMark_.IsEmpty()) return;
  CTreeCursor cursor(input_.root, CObjectRef());
  cursor.Rewind();
  while (cursor.NextPreorder()) {
    const CRefString text = cursor.GetCurrentNode().GetText();
    if (text.IsEmpty()) continue;
    // Behind an opening quotation mark the mark waits for the first
    // collected word (the quotation mark itself).
    if (!IsOneOf(text, kQuoteTokens)) {
      Append(pendingMark_, CRefString(), CObjectRef());
      pendingMark_ = CRefString();
    }
    return;
  }
}

void COutputAssembler::CollectWords() {
  CTreeCursor cursor(input_.root, CObjectRef());
  cursor.Rewind();
  while (cursor.NextPreorder()) {
    CObjectRef node = cursor.GetCurrentNode();
    const int32_t type = node.GetNodeType();
    const bool carriesGroup =
        type == kNodeKindWord || type == kNodeKindAux || type == kNodeKindString;
    const CRefString current = carriesGroup ? EnclosingText(node) : pendingEnclosing_;
    if (!SameText(current, pendingEnclosing_)) ChangeEnclosing(cursor, node, current);
    CollectNode(node);
  }
  // A group still open at the end closes after its last word.
  uint16_t bar = 0;
  if (!pendingEnclosing_.IsEmpty() && pendingEnclosing_.FindChar('|', bar, 0, 0) &&
      !lastNode_.IsEmpty()) {
    const CObjectRef closing = MakePunctNode(pendingEnclosing_.Mid(bar + 1u, UINT32_MAX));
    if (!closing.IsEmpty()) {
      lastNode_.InsertAfter(closing);
      CollectNode(closing);
    }
  }
  pendingEnclosing_ = CRefString();
}

void COutputAssembler::ChangeEnclosing(CTreeCursor& cursor, CObjectRef& node,
                                       const CRefString& current) {
  const CObjectRef reached = node;
  uint16_t bar = 0;
  bool closed = false;
  if (!pendingEnclosing_.IsEmpty() && pendingEnclosing_.FindChar('|', bar, 0, 0)) {
    const CObjectRef closing = MakePunctNode(pendingEnclosing_.Mid(bar + 1u, UINT32_MAX));
    if (!closing.IsEmpty()) {
      reached.InsertBefore(closing);
      node = closing;
      cursor.StepBack();
      closed = true;
    }
  }
  if (!closed) pendingEnclosing_ = CRefString();
  if (!current.IsEmpty() && current.FindChar('|', bar, 0, 0)) {
    const CObjectRef opening = MakePunctNode(current.Left(bar));
    if (!opening.IsEmpty()) {
      // After a closing mark (the node in hand) it stands between that
      // mark and the node reached; otherwise it becomes the node in hand.
      reached.InsertBefore(opening);
      if (!closed) {
        node = opening;
        cursor.StepBack();
      }
    }
  }
  pendingEnclosing_ = current;
}

void COutputAssembler::CollectNode(const CObjectRef& node) {
  const CRefString text = node.GetText();
  CRefString info;
  if (!text.IsEmpty()) {
    CTaggedValue format = node.GetSlotValueAt(SidePath(kPathSideSource), kSlotFormatData);
    // An auxiliary node writes words of its verb's group (an auxiliary, a
    // participle, a separable prefix, a moved verb, a subject pronoun the
    // verb's form gives), which stand in the formats of the verb's source
    // word, not in those of whatever words the rules put around them.
    if (format.GetType() != CTaggedValue::kTypeText && node.GetNodeType() == kNodeKindAux) {
      const CObjectRef linked = node.GetLinkedNode();
      if (!linked.IsEmpty()) format = linked.GetSlotValueAt(SidePath(kPathSideSource), kSlotFormatData);
    }
    info = format.GetType() == CTaggedValue::kTypeText ? format.GetStoredText()
                                                       : collected_.GetDefaultInfo();
  }
  CRefString rest = Trimmed(text);
  if (rest.IsEmpty()) {
    // A word translated to nothing still completes its link.
    if (input_.context == nullptr || node.GetNodeType() != kNodeKindWord) return;
    const CObjectPath source = SidePath(kPathSideSource);
    const CRefString word = node.GetSlotValueAt(SidePath(kPathSideTarget), kSlotWord).GetText();
    const int32_t raw = node.GetSlotValueAt(source, kSlotSupplementId).GetNumber();
    const int32_t n = SourceWordNumber(node);
    if (n != 0) {
      CWordLinkRef link = input_.context->GetWordLink(static_cast<uint32_t>(n - 1));
      CompleteLink(link, node, word, -1, CRefString());
      input_.context->SetWordLink(static_cast<uint32_t>(n - 1), link);
    } else if (raw != 0) {
      // A number that names no link: the word gets a link of its own.
      CWordLinkRef link;
      CompleteLink(link, node, word, -1, CRefString());
      link.SetSourcePosition(-1);
      input_.context->SetWordLink(input_.context->GetWordLinkCount(), link);
    }
    return;
  }
  while (!rest.IsEmpty()) {
    const CRefString piece = CutPiece(rest);
    CollectPiece(node, piece, info, rest.IsEmpty());
  }
}

void COutputAssembler::CollectPiece(const CObjectRef& node, CRefString piece,
                                    const CRefString& info, bool last) {
  const auto outputIndex = static_cast<int32_t>(collected_.GetCount());
  const int32_t type = node.GetNodeType();
  if (input_.context != nullptr) {
    const CRefString target = node.GetInfoHandleAt(SidePath(kPathSideTarget)).GetText();
    if (type == kNodeKindWord) {
      const int32_t n = SourceWordNumber(node);
      if (n != 0 && last) {
        CWordLinkRef link = input_.context->GetWordLink(static_cast<uint32_t>(n - 1));
        CompleteLink(link, node, target, outputIndex, piece);
        input_.context->SetWordLink(static_cast<uint32_t>(n - 1), link);
      } else {
        AddLink(n - 1, target, piece);
      }
    } else if (type == kNodeKindAux) {
      const CObjectRef linked = node.GetLinkedNode();
      AddLink(linked.IsEmpty() ? -1 : SourceWordNumber(linked) - 1, CRefString(), piece);
    } else {
      AddLink(-1, CRefString(), piece);
    }
  }
  if (firstWord_ && type != kNodeKindPunct) {
    firstWord_ = false;
    if (firstWordCaps_) {
      if (piece.GetLength() >= 2 && piece.GetAt(0) == '`') {
        piece.SetAt(1, static_cast<char>(UpperCaseTable[static_cast<uint8_t>(piece.GetAt(1))]));
      }
      piece.CapitalizeFirst();
    }
  }
  Append(piece, info, node);
  lastNode_ = node;
  if (!pendingMark_.IsEmpty()) {
    Append(pendingMark_, info, CObjectRef());
    pendingMark_ = CRefString();
  }
  previousWord_ = piece;
  previousInfo_ = info;
}

void COutputAssembler::Append(const CRefString& text, const CRefString& info,
                              const CObjectRef& node) {
  if (!collected_.AppendPair(text, info)) return;
  SCollected origin;
  origin.node = node;
  origin.wordClass = node.GetInfoHandleAt(SidePath(kPathSideTarget)).GetCategory();
  // A source's dash, double dash or quotation mark with its hyphen is a
  // mark, never the tail of a word the surface rules may join to the one
  // before it (German Haus + -tuer).
  const CRefString mark = Trimmed(text);
  if (!node.IsEmpty() && node.GetNodeType() == kNodeKindPunct &&
      (mark == CRefString("-") || mark == CRefString("--") || mark == CRefString("-\"") ||
       mark == CRefString("-'"))) {
    origin.wordClass = kClassSourceDash;
  } else if (!node.IsEmpty() && IsSourceKeptAsWritten(node, Trimmed(text))) {
    origin.wordClass = kClassKeptAsWritten;
  }
  origins_.push_back(origin);
}

void COutputAssembler::PlaceFinalPunctuation() {
  if (endPunctuation_.IsEmpty()) return;
  const bool sentenceMark = SameText(endPunctuation_, ".") || SameText(endPunctuation_, "?") ||
                            SameText(endPunctuation_, "!");
  const uint32_t count = collected_.GetCount();
  if (sentenceMark && count != 0 && IsOneOf(previousWord_, kClosingQuoteTokens) &&
      !(count >= 2 && IsQuotedAsWritten(collected_.GetText(count - 2)))) {
    // The mark goes inside the closing quotation mark, but for one after
    // a path or a symbol, which would read as part of it.
    const SCollected quote = origins_.back();
    if (!collected_.AppendPair(previousWord_, previousInfo_)) return;
    origins_.push_back(quote);
    collected_.SetEntry(count - 1, endPunctuation_, CRefString());
    origins_[count - 1] = SCollected();
    return;
  }
  Append(endPunctuation_, CRefString(), CObjectRef());
}

void COutputAssembler::JoinWords(CTokenSourceMap& map) {
  CRefString previous;
  for (uint32_t k = 0; k < collected_.GetCount() && k < origins_.size(); ++k) {
    const CObjectRef& node = origins_[k].node;
    if (node.IsEmpty()) {
      // Nothing joins across the opening mark or the final punctuation.
      previous = CRefString();
      continue;
    }
    CRefString current = collected_.GetText(k);
    if (!previous.IsEmpty() && k != 0) {
      const auto before = static_cast<int32_t>(k - 1);
      const int32_t previousWord = map.GetWordIndex(before);
      const CRefString previousWas = previous;
      const CRefString currentWas = current;
      const bool inverted = input_.targetLanguage == kLanguageFrench &&
                            origins_[k - 1].wordClass == kPosVerb &&
                            origins_[k].wordClass == kPosPersonalPronoun &&
                            JoinFrenchVerbPronoun(previous, current);
      if (inverted || JoinAdjacentWords(input_.targetLanguage, previous, current, node)) {
        const CRefString joined = CRefString::Concat(previous, current);
        (void)map.JoinWords(previousWord, joined, previous.GetLength(), collected_);
        current = joined;
      } else {
        // Changes made without joining ("a" -> "an") are kept.
        if (!SameText(previous, previousWas)) (void)map.ReplaceWord(previousWord, previous, collected_);
        if (!SameText(current, currentWas)) {
          (void)map.ReplaceWord(map.GetWordIndex(static_cast<int32_t>(k)), current, collected_);
        }
      }
    }
    previous = current;
  }
}

int32_t COutputAssembler::SourceWordNumber(const CObjectRef& node) const {
  const int32_t n =
      node.GetSlotValueAt(SidePath(kPathSideSource), kSlotSupplementId).GetNumber();
  return n >= 1 && static_cast<uint32_t>(n) <= sourceLinks_ ? n : 0;
}

void COutputAssembler::CompleteLink(CWordLinkRef& link, const CObjectRef& node,
                                    const CRefString& textB, int32_t targetPosition,
                                    const CRefString& textC) const {
  const CObjectPath source = SidePath(kPathSideSource);
  const CTransInfoHandle sourceReading = node.GetInfoHandleAt(source);
  link.SetPartOfSpeech(sourceReading.GetCategory());
  const CTransWord word = node.GetTransWord();
  const CPairRef& first = word.GetAlternative(0);
  if (first.IsCompound()) {
    const int32_t positions = first.GetPositionCount();
    link.SetTextA(CompoundText(word, positions, kPathSideSource));
    link.SetTextB(CompoundText(word, positions, kPathSideTarget));
  } else {
    link.SetTextA(sourceReading.GetEntryText());
    link.SetTextB(textB);
  }
  link.SetTargetPosition(targetPosition);
  link.SetTextC(textC);
  for (const SFeatureSource& feature : kFeatureSources) {
    if ((link.*feature.isSet)()) continue;
    const int32_t value = node.GetSlotValueAt(SidePath(feature.side), feature.slot).GetNumber();
    (link.*feature.set)(static_cast<uint32_t>(value) & ~CWordLink::kSetMark, false);
  }
}

void COutputAssembler::AddLink(int32_t sourcePosition, const CRefString& textB,
                               const CRefString& textC) {
  CWordLinkRef link;
  link.SetSourcePosition(sourcePosition);
  link.SetTargetPosition(static_cast<int32_t>(collected_.GetCount()));
  link.SetTextB(textB);
  link.SetTextC(textC);
  input_.context->SetWordLink(input_.context->GetWordLinkCount(), link);
}

}  // namespace output_assembly

void AssembleOutput(const SOutputAssemblyInput& input, CSharedWordList& result,
                    CTokenSourceMap& targetMap, SOutputAssemblyStats* stats) {
  output_assembly::COutputAssembler assembler(input);
  assembler.Run(result, targetMap, stats);
}

void AssembleOutput(CInputSentence& sentence, CSharedWordList& result) {
  SOutputAssemblyInput input;
  input.root = sentence.GetTree();
  input.targetLanguage = sentence.GetTargetLanguage();
  input.allCapitals = sentence.GetAllCapitals() != 0;
  input.context = &sentence.GetSentenceContext();
  CTokenSourceMap targetMap;
  AssembleOutput(input, result, targetMap);
}
