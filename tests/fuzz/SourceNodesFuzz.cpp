// The source nodes of a sentence over outside text: the text is segmented
// as the engine segments it, its tokens become a sentence's nodes, token
// map and word links, and the sentence is built a second time over links
// that carry the input's coded texts, flags and features, as a
// retranslation reads what the last one stored. A stand-in analyser cuts
// each word at apostrophes and hyphens into pieces (any number of them),
// unknown when they hold a digit. Every build must pair each entry with at
// most one node, number the nodes by their entries and keep the map's
// pieces inside their words; the coded texts, read alone, must give back
// exactly the text they came from.
#include <string>

#include "FuzzTarget.h"
#include "FuzzUse.h"
#include "analysis/analyser/AnalysisServices.h"
#include "analysis/sentence/InputSentence.h"
#include "analysis/sentence/WordLinks.h"
#include "analysis/text/TextSegmenter.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/TaggedValue.h"
#include "model/rules/ObjectPath.h"
#include "model/sentence/WordLink.h"
#include "support/InertWordAnalyser.h"

namespace source_nodes_fuzz {

namespace {

constexpr int32_t kTrue = 1008;

class CCuttingAnalyser final : public CInertWordAnalyser {
 public:
  CCuttingAnalyser() : CInertWordAnalyser(kLanguageSpanish, kLanguageEnglish, nullptr) {}

  CTransWordArray AnalyseToken(const CRefString& token, uint8_t,
                               CAttributeRecordListRef*) override {
    CTransWordArray words;
    uint32_t start = 0;
    for (uint32_t i = 0; i <= token.GetLength(); ++i) {
      const char c = token.GetAt(i);
      if (i < token.GetLength() && c != '\'' && c != '-') continue;
      const CRefString piece = token.Mid(start, i - start);
      CTransWord word;
      word.SetSinglePair(piece, static_cast<uint8_t>(1 + piece.GetLength() % 20), 0, piece,
                         GetLanguage(), GetOtherLanguage());
      bool digit = false;
      for (uint32_t k = 0; k < piece.GetLength(); ++k) {
        digit = digit || (piece.GetAt(k) >= '0' && piece.GetAt(k) <= '9');
      }
      if (digit) word.SetSlotValue(CObjectPath(), 60, CTaggedValue(kTrue));
      if (!words.Add(word)) break;
      start = i + 1;
    }
    return words;
  }

};

CRefString Bytes(const std::string& text) {
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

// The promises every build keeps.
uint32_t CheckSentence(const CInputSentence& sentence) {
  const CTokenSourceMap& map = sentence.GetSourceTokenMap();
  const CEntryNodeArray& nodes = sentence.GetEntryNodes();
  FuzzCheck(nodes.GetCount() == map.GetEntryCount(), "one pairing slot per map entry");
  uint32_t sum = 0;
  for (uint32_t i = 0; i < nodes.GetCount(); ++i) {
    const CObjectRef& node = nodes.GetAt(i);
    const SSpanEntry& entry = map.GetEntry(i);
    const CRefString word =
        sentence.GetSourceWords().GetText(static_cast<uint32_t>(entry.wordIndex));
    const CRefString whole =
        entry.wholeText != SSpanEntry::kNoText ? map.GetString(entry.wholeText) : word;
    FuzzCheck(entry.start + entry.length <= whole.GetLength(), "a piece lies inside its word");
    if (node.IsEmpty()) continue;
    FuzzCheck(!node.GetParent().IsEmpty(), "a paired node stands in the tree");
    FuzzCheck(node.GetSlotValueAt(CObjectPath(), 45).GetNumber() == static_cast<int32_t>(i) + 1,
              "a node is numbered by its own entry");
    for (uint32_t k = 0; k < i; ++k) {
      FuzzCheck(!nodes.GetAt(k).IsSame(node), "no node stands for two entries");
    }
    sum += TouchText(node.GetText());
  }
  return sum;
}

// The coded text read alone gives back its text.
void CheckCodedText(const CRefString& text) {
  CCodedPartArray parts;
  CRefString last;
  if (!ReadCompoundCodedText(text, parts, last)) return;
  std::string joined;
  for (uint32_t i = 0; i < parts.GetCount(); ++i) {
    const SCodedPart& part = parts.GetAt(i);
    FuzzCheck(part.category >= 1 && part.category <= 20, "part categories lie in 1 to 20");
    joined += static_cast<char>('A' + part.category);
    joined.append(part.text.GetText(), part.text.GetLength());
    joined += "--";
  }
  joined.append(last.GetText(), last.GetLength());
  FuzzCheck(joined == std::string(text.GetText(), text.GetLength()),
            "the parts of a coded text join to the text");
}

}  // namespace

WB_FUZZ_TARGET(SourceNodes) {
  const std::vector<std::string> parts = SplitFuzzInput(data, size, 4);
  const CRefString text = Bytes(parts[0]);
  const CRefString textA = Bytes(parts[1]);
  const CRefString textB = Bytes(parts[2]);
  const std::string& settings = parts[3];
  CheckCodedText(textA);
  CheckCodedText(textB);

  CSharedWordList words;
  CTextSegmenter segmenter(text, kSplitterPlain);
  CRefString gap;
  CRefString token;
  int kind = -1;
  while (segmenter.NextSegment(gap, token, kind)) {
    if (!words.AppendPair(token, gap)) break;
  }

  const CWordAnalyserRef analyser(new CCuttingAnalyser);
  CSentenceContextRef context;
  uint32_t sum = 0;
  {
    CInputSentenceRef first(kLanguageSpanish, kLanguageEnglish, analyser, context);
    if (first.Get() == nullptr) return 0;
    first.Get()->BuildSourceNodes(words);
    sum += CheckSentence(*first.Get());
  }
  // Links as a retranslation finds them: the input's texts, flags and
  // features on every word, some of them moved to the wrong word.
  for (uint32_t i = 0; i < context.GetWordLinkCount(); ++i) {
    const auto setting = static_cast<uint8_t>(settings.empty() ? 0 : settings[i % settings.size()]);
    CWordLinkRef link = context.GetWordLink(i);
    link.SetTextA(textA);
    link.SetTextB(textB);
    link.SetPartOfSpeech(setting % 21);
    link.SetFlag0((setting & 0x40) != 0 && i % 3 == 0);
    link.SetFlag1((setting & 0x20) != 0);
    link.SetFeature1(setting & 1 ? 1003 : 1001, true);
    link.SetFeature2(setting & 2 ? 1016 : 1015, true);
    link.SetFeature3(1047 + setting % 3, false);
    link.SetFeature4(1034 + setting % 4, false);
    if ((setting & 0x80) != 0) link.SetSourcePosition(static_cast<int32_t>(i) + 1);
    context.SetWordLink(i, link);
  }
  CInputSentenceRef second(kLanguageSpanish, kLanguageEnglish, analyser, context);
  if (second.Get() == nullptr) return 0;
  second.Get()->BuildSourceNodes(words);
  sum += CheckSentence(*second.Get());
  FuzzCheck(context.GetWordLinkCount() == second.Get()->GetSourceTokenMap().GetEntryCount() ||
                context.GetStatus() != 0,
            "the renewed context holds one link per entry");
  sum += TouchText(second.Get()->GetTree().Format());
  KeepResult(sum);
  return 0;
}

}  // namespace source_nodes_fuzz
