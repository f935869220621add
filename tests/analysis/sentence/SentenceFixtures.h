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
#include "analysis/analyser/AnalysisServices.h"
#include "analysis/sentence/InputSentence.h"
#include "model/elements/WordAnalyserRef.h"
#include "model/sentence/SentenceContext.h"
#include "model/sentence/SharedWordList.h"
#include "model/tree/ObjectRef.h"
#include "support/InertWordAnalyser.h"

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
class CPieceAnalyser : public CInertWordAnalyser {
 public:
  CPieceAnalyser(int32_t language, int32_t otherLanguage)
      : CInertWordAnalyser(language, otherLanguage, nullptr) {}

  std::vector<std::pair<std::string, std::vector<std::string>>> pieces;

  CTransWordArray AnalyseToken(const CRefString& token, uint8_t flag,
                               CAttributeRecordListRef* records) override;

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
