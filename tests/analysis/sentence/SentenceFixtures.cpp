/*
 * Builds source sentences from typed tokens and turns the results into strings a test can compare.
 * Words makes the list, Build hands it to a new CInputSentence over the fixture's counted
 * analyser, and the dump functions read the tree, its globals and the token map back as UTF-8. The
 * sentence context is a member of the fixture and outlives a Build, so what one build leaves there
 * reaches the next. CPieceAnalyser needs no dictionary: it answers from a table the test fills in.
 */
#include "SentenceFixtures.h"

#include "analysis/analyser/AnalysisServices.h"
#include "model/grammar/TaggedValue.h"
#include "model/reading/ReadingHandles.h"
#include "model/rules/ObjectPath.h"
#include "model/tree/ParseNode.h"

CSharedWordList Words(const std::vector<std::string>& tokens) {
  CSharedWordList list;
  for (const std::string& token : tokens) {
    // Splits at the first bar, so "a|b|c" gives the text "a" and the info "b|c"; a token with no
    // bar gets an empty info.
    const size_t bar = token.find('|');
    const std::string text = bar == std::string::npos ? token : token.substr(0, bar);
    const std::string info = bar == std::string::npos ? "" : token.substr(bar + 1);
    EXPECT_TRUE(list.AppendPair(Cp(text), Cp(info)));
  }
  return list;
}

std::string DescribeNode(const CObjectRef& node) {
  const CObjectPath path;
  std::string line;
  switch (node.GetClassId()) {
    case kClassIdWord:
      line = "Word " + Utf8(node.GetInfoHandleAt(path).GetText());
      break;
    case kClassIdNumber:
      line = "Number " + Utf8(node.GetText());
      break;
    case kClassIdPunct:
      line = "Punct " + Utf8(node.GetText());
      break;
    default:
      line = Utf8(node.Format());
      break;
  }
  for (const int32_t slot : {kSlotSupplementId, kSlotFormatData, kSlotFromContraction}) {
    const CTaggedValue value = node.GetSlotValueAt(path, slot);
    if (value.GetText().IsEmpty()) continue;
    line += " " + std::to_string(slot) + "=" + Utf8(value.GetText());
  }
  return line;
}

std::vector<std::string> DumpNodes(const CObjectRef& tree) {
  std::vector<std::string> lines;
  for (CObjectRef node = tree.GetFirstChild(); !node.IsEmpty(); node = node.GetNextSibling()) {
    lines.push_back(DescribeNode(node));
  }
  return lines;
}

std::string DumpGlobals(const CObjectRef& tree) {
  const char* const names[] = {"IsQuestion", "EndPunctuation", "FirstWordCaps"};
  std::string text;
  for (uint32_t n = 0; n < 3; ++n) {
    // n is both the number of the global and the index of its name, so the order of names has to
    // follow the globals' numbers 0, 1 and 2.
    const CTaggedValue value = tree.GetGlobalVariable(n);
    if (value.GetType() == CTaggedValue::kTypeEmpty) continue;
    text += (text.empty() ? "" : " ") + std::string(names[n]) + "=" + Utf8(value.GetText());
  }
  return text;
}

std::vector<std::string> DumpMap(const CTokenSourceMap& map, const CSharedWordList& words) {
  std::vector<std::string> lines;
  for (uint32_t i = 0; i < map.GetEntryCount(); ++i) {
    const SSpanEntry& entry = map.GetEntry(i);
    lines.push_back(std::to_string(entry.wordIndex) + ":" + std::to_string(entry.start) + "+" +
                    std::to_string(entry.length) + "=" +
                    Utf8(map.GetPieceText(static_cast<int32_t>(i), words)));
  }
  return lines;
}

CTransWordArray CPieceAnalyser::AnalyseToken(const CRefString& token, uint8_t,
                                             CAttributeRecordListRef*) {
  std::vector<std::string> texts = {"!" + Utf8(token)};
  // The loop runs on after a match, so if a token is listed twice its last entry answers.
  for (const auto& [key, value] : pieces) {
    if (key == Utf8(token)) texts = value;
  }
  CTransWordArray words;
  for (std::string text : texts) {
    const bool unknown = !text.empty() && text[0] == '!';
    if (unknown) text.erase(0, 1);
    const size_t slash = text.find('/');
    // "saw/3" gives category 3, plain "saw" gives 1. The text after the slash has to begin with a
    // number, or std::stoi throws.
    const uint8_t category =
        slash == std::string::npos ? 1 : static_cast<uint8_t>(std::stoi(text.substr(slash + 1)));
    const CRefString piece = Cp(text.substr(0, slash));
    CTransWord word;
    word.SetSinglePair(piece, category, 0, piece, GetLanguage(), GetOtherLanguage());
    if (unknown) word.SetSlotValue(CObjectPath(), kSlotUnknownWord, CTaggedValue(1008));
    if (slash != std::string::npos) {
      const CFeatureVector all(0xFF);
      const CFeatureVector vector(0xFF, 0xFF, 0xFF);
      for (const int32_t side : {kPathSideSource, kPathSideTarget}) {
        CObjectPath path;
        path.side = side;
        word.SetFeatureVectors(path, all, vector, vector);
      }
    }
    EXPECT_TRUE(words.Add(word));
  }
  return words;
}

void CSentenceTest::TearDown() {
  // The analyser was made with plain pointers to the base fixture's provider and chain, so it is
  // let go before the base class tears down.
  sentence_.reset();
  counted_.Release();
  context_.Release();
  CAnalysisTest::TearDown();
}

const CWordAnalyserRef& CSentenceTest::Counted() {
  if (counted_.IsNull()) {
    counted_ = CWordAnalyserRef(CSourceWordAnalyser::Make(&provider_, chain_->GetFirstLanguage(),
                                                          chain_->GetSecondLanguage(), chain_.get(),
                                                          nullptr));
  }
  // Done on reuse too, so that a status left by an earlier build does not carry over into the next
  // sentence.
  static_cast<CWordAnalyserServices*>(counted_.GetAnalyser())->SetStatus(0);
  return counted_;
}

CInputSentence& CSentenceTest::Build(const std::vector<std::string>& tokens) {
  const CWordAnalyserRef& analyser = Counted();
  // The new sentence is made before the old one is released; a reference from an earlier Build
  // must not be used after this.
  sentence_ = std::make_unique<CInputSentenceRef>(analyser.GetLanguage(),
                                                  chain_->GetSecondLanguage(), analyser, context_);
  EXPECT_EQ(sentence_->GetStatus(), 0);
  sentence_->Get()->BuildSourceNodes(Words(tokens));
  return *sentence_->Get();
}
