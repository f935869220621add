// Fakes for the adaptor tests: a word analyser offering the engine's
// services, which records the requests it gets (and the status it found
// when each came), and a dictionary chain in memory with an abbreviation
// set and a recorded headword deletion.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "analysis/analyser/AnalysisServices.h"
#include "model/reading/ReadingHandles.h"
#include "storage/dictionaries/DictionaryTable.h"
#include "support/RefStringText.h"

// A chain whose lookups find nothing. It keeps a real abbreviation set, inherited from the table
// class, and records headword deletions so that a test can compare them afterwards.
class CFakeChain : public CDictionaryTable {
 public:
  // One recorded call, with the texts copied into plain strings so that it can be compared after
  // the arguments are gone.
  struct SDeletion {
    int32_t member;
    std::string headword;
    std::vector<std::string> forms;
  };

  CFakeChain() : CDictionaryTable(1002, 1000) {}

  // Changes the same set that GetAbbreviations hands out by reference, so a caller holding that
  // reference sees the change.
  void AddAbbreviation(const char* word) { AbbreviationsRef().Add(word); }
  void RemoveAbbreviation(const char* word) { AbbreviationsRef().Remove(word); }

  const CWordSet& GetAbbreviations() const override { return AbbreviationsRef(); }
  bool FindNearest(const CRefString&, CWordHandle&) override { return false; }
  bool FindLongestPrefix(const CRefString&, uint8_t& length, CWordHandle&) override {
    // The length is an output even on failure, so it is set to 0 and does not keep whatever the
    // caller had in it.
    length = 0;
    return false;
  }
  bool ContainsKey(const CRefString&) override { return false; }
  bool StepEntry(int32_t, uint8_t, CWordHandle&) override { return false; }
  // Records the call whatever answer is set, so a test can imitate a failed deletion through
  // deleteAnswer and still see what was asked. Of each form only the text is kept.
  int32_t DeleteHeadword(int32_t index, const CRefString& headword,
                         const CCodedTextArray& forms) override {
    SDeletion deletion{index, Text(headword), {}};
    for (const CCodedText& form : forms) deletion.forms.push_back(Text(form.text));
    deletions.push_back(deletion);
    return deleteAnswer;
  }

  std::vector<SDeletion> deletions;
  int32_t deleteAnswer = 0;
};

// Stands in for the analyser's services with answers set by the test. Non-const requests go
// through Note, which also leaves a status behind; the recorded const ones go through Seen and
// leave the status alone. A few methods answer without being recorded.
class CFakeServices : public CWordAnalyserServices {
 public:
  // `destroyed`, when given, is set when the last reference deletes it.
  CFakeServices(int32_t language, CDictionaryTable* host, bool* destroyed = nullptr)
      : CWordAnalyserServices(language, 1000, host), destroyed_(destroyed) {}
  ~CFakeServices() override {
    if (destroyed_ != nullptr) *destroyed_ = true;
  }

  // Requests in order of arrival, with the status each one found.
  mutable std::vector<std::string> requests;
  // Runs parallel to requests: entry i is the status found by request i. Both are mutable because
  // const requests are recorded as well.
  mutable std::vector<int32_t> statusSeen;
  // Left in the status by every request, as a failing analysis would.
  int32_t statusAfterRequest = 0;

  // Answers.
  bool lookUpAnswer = true;
  uint8_t endingClass = 255;
  // The attributes last passed to the two const rule lookups, kept for the test to inspect.
  mutable CAttributeSet endingAttributes;
  mutable CAttributeSet ruleAttributes;
  std::vector<uint8_t> matchingRules;
  int32_t ruleTableAnswer = 0;
  std::vector<std::string> readingTexts;  // of the word MakeWordHandle makes
  std::string keySeen;

  bool SplitCompound(CRefString&, CResolvedWordHandle&, uint8_t) override { return false; }
  uint8_t MatchEndingRules(const CRefString&, uint8_t, int32_t) override { return 0; }

  // Recorded as name, word and numbers separated by blanks, for example "LookUp Haus 1 2" for flag
  // 1 and category 2.
  bool LookUp(const CRefString& word, uint8_t flag, uint8_t category) override {
    Note("LookUp " + Text(word) + " " + std::to_string(flag) + " " + std::to_string(category));
    return lookUpAnswer;
  }
  // Answers one empty word, so callers get an array of count 1. The record list is never filled;
  // only whether one was passed shows, as " list" at the end of the request.
  CTransWordArray AnalyseToken(const CRefString& word, uint8_t flag,
                               CAttributeRecordListRef* records) override {
    Note("AnalyseToken " + Text(word) + " " + std::to_string(flag) + (records ? " list" : ""));
    CTransWordArray words;
    words.Add(CTransWord());
    return words;
  }
  CTransWord AnalyseWord(const CRefString& word, uint8_t flag,
                         CAttributeRecordListRef* records) override {
    Note("AnalyseWord " + Text(word) + " " + std::to_string(flag) + (records ? " list" : ""));
    return CTransWord();
  }
  void InflectWord(const CObjectRef&, const CObjectRef&, CWordAnalyserRef* other) override {
    Note(std::string("InflectWord") + (other ? " other" : ""));
  }
  void InflectVerb(const CObjectRef&, const CObjectRef&, CWordAnalyserRef* other) override {
    Note(std::string("InflectVerb") + (other ? " other" : ""));
  }
  // Adds one reading per entry of readingTexts to the caller's word, in that order. With no texts
  // set, the word is left as it came.
  void MakeWordHandle(const CRefString& key, CResolvedWordHandle& word) override {
    Note("MakeWordHandle");
    keySeen = Text(key);
    for (const std::string& text : readingTexts) {
      word.AppendReading(MakeEntryInfoHandle(text.c_str(), 1, 0, GetZeroFeatureVector(),
                                             CAttributeSet(), "", "", ""));
    }
  }
  // Gives back the text of each reading as a form, so the forms follow from what the test put into
  // the word. The call is not recorded.
  void CollectWordForms(const CWordHandle& word, CCodedTextArray& forms) override {
    for (uint8_t i = 0; i < word.GetReadingCount(); ++i) {
      forms.Append(CCodedText{0, 0, 0, word.GetReading(i).GetText()});
    }
  }
  CInflectorRef GetInflectorRef() const override { return CInflectorRef(); }
  uint8_t MatchEndingRuleTable(const CRefString& word, uint8_t category,
                               const CAttributeSet& attributes) const override {
    Seen("MatchEndingRuleTable " + Text(word) + " " + std::to_string(category));
    endingAttributes = attributes;
    return endingClass;
  }
  // Appends one match per rule number without clearing the array first. The return value is set
  // separately and does not follow from the number of matches.
  int32_t MatchMorphologyRules(const CRefString&, uint8_t, const CAttributeSet& attributes,
                               CStringBytePairArray& matches) const override {
    Seen("MatchMorphologyRules");
    ruleAttributes = attributes;
    for (const uint8_t rule : matchingRules) matches.Append(CStringBytePair{"", rule});
    return ruleTableAnswer;
  }
  // Builds a text that shows its arguments: rule 3 with category 2 gives "rule3/2".
  CRefString FindMorphologyRecord(uint8_t rule, uint8_t category) const override {
    return CRefString(("rule" + std::to_string(rule) + "/" + std::to_string(category)).c_str());
  }
  void ClearWordCache() override { Note("ClearWordCache"); }

 private:
  void Seen(const std::string& request) const {
    requests.push_back(request);
    statusSeen.push_back(GetStatus());
  }
  // A request that may fail leaves its status behind.
  void Note(const std::string& request) {
    // The status has to be read before it is overwritten. If it was 5 and statusAfterRequest is 0,
    // statusSeen gets 5 and the status is then 0.
    Seen(request);
    SetStatus(statusAfterRequest);
  }

  // Belongs to the test and may be null. When given, it has to outlive this object, whose
  // destructor writes to it.
  bool* destroyed_;
};
