// What the sentence tests share: word lists typed as UTF-8 tokens, a
// counted analyser over the fixture's dictionary chain (as the pass holds
// one), a session's sentence context, and dumps of a built sentence: its
// nodes with the slots the build writes, the tree's globals and the source
// token map.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AnalysisFixtures.h"
#include "analysis/AnalysisServices.h"
#include "analysis/InputSentence.h"
#include "model/elements/WordAnalyserRef.h"
#include "model/sentence/SentenceContext.h"
#include "model/sentence/SharedWordList.h"
#include "model/tree/ObjectRef.h"

// A word list of (text, info) pairs; a token "text|info" carries an info
// text. UTF-8 in, Windows-1252 in the list.
CSharedWordList Words(const std::vector<std::string>& tokens);

// One node as "Word can", "Number 256", "Punct ,", "START", with the slots
// 45, 55 and 65 that hold a non-empty value (" 45=1").
std::string DescribeNode(const CObjectRef& node);
// The nodes under the root, in order.
std::vector<std::string> DumpNodes(const CObjectRef& tree);
// The globals IsQuestion, EndPunctuation and FirstWordCaps that are set,
// as "IsQuestion=1008 EndPunctuation=? FirstWordCaps=1008".
std::string DumpGlobals(const CObjectRef& tree);
// The map's entries as "word:start+length=piece text".
std::vector<std::string> DumpMap(const CTokenSourceMap& map, const CSharedWordList& words);

// A word analyser that answers each token listed in `pieces` with its
// pieces, each a single pairing of the piece's text with itself: "!text"
// marks the piece unknown (slot 60), "text/3" gives it the part of speech
// 3 and every form on both sides. A token not listed gives one unknown
// piece of its own text. Held through a counted reference (count 0 when
// made).
class CPieceAnalyser : public CWordAnalyserServices {
 public:
  CPieceAnalyser(int32_t language, int32_t otherLanguage)
      : CWordAnalyserServices(language, otherLanguage, nullptr) {}

  std::vector<std::pair<std::string, std::vector<std::string>>> pieces;

  CTransWordArray AnalyseToken(const CRefString& token, uint8_t flag,
                               CAttributeRecordListRef* records) override;

  bool SplitCompound(CRefString&, CResolvedWordHandle&, uint8_t) override { return false; }
  uint8_t MatchEndingRules(const CRefString&, uint8_t, int32_t) override { return 0; }
  bool LookUp(const CRefString&, uint8_t, uint8_t) override { return false; }
  CTransWord AnalyseWord(const CRefString&, uint8_t, CAttributeRecordListRef*) override {
    return CTransWord();
  }
  void InflectWord(const CObjectRef&, const CObjectRef&, CWordAnalyserRef*) override {}
  void InflectVerb(const CObjectRef&, const CObjectRef&, CWordAnalyserRef*) override {}
  void MakeWordHandle(const CRefString&, CResolvedWordHandle&) override {}
  void CollectWordForms(const CWordHandle&, CCodedTextArray&) override {}
  CInflectorRef GetInflectorRef() const override { return CInflectorRef(); }
  uint8_t MatchEndingRuleTable(const CRefString&, uint8_t, const CAttributeSet&) const override {
    return 255;
  }
  int32_t MatchMorphologyRules(const CRefString&, uint8_t, const CAttributeSet&,
                               CStringBytePairArray&) const override {
    return 0;
  }
  CRefString FindMorphologyRecord(uint8_t, uint8_t) const override { return CRefString(); }
  void ClearWordCache() override {}
};

class CSentenceTest : public CAnalysisTest {
 protected:
  void TearDown() override;

  // The analyser of the fixture's chain held through a counted reference
  // (made on first use, after the dictionaries), its status cleared.
  const CWordAnalyserRef& Counted();
  // Builds a new sentence of the tokens over the fixture's context and
  // answers it; the previous sentence is released.
  CInputSentence& Build(const std::vector<std::string>& tokens);
  CInputSentence& Built() { return *sentence_->Get(); }

  CSentenceContextRef context_;
  CWordAnalyserRef counted_;
  std::unique_ptr<CInputSentenceRef> sentence_;
};
