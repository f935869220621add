// What the Romance module tests share: the installation's morphology
// tables of a language written into a scratch program directory, a module
// made over them, and hand-built nodes: word nodes of one reading with its
// class and attribute values, registered in a sentence root through which
// the modules reach them by number.
//
// Texts in and out of the helpers are Windows-1252 bytes written as C
// escapes where they are not ASCII.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analysis/module/LanguageModule.h"
#include "model/elements/TransWord.h"
#include "model/elements/WordAnalyserRef.h"
#include "morphology/LanguageTableProvider.h"
#include "model/tree/ObjectRef.h"
#include "support/FileLayerTest.h"

namespace romance_fixtures {

// (attribute, value) pairs of a node's target side.
using SAttributes = std::initializer_list<std::pair<int32_t, int32_t>>;

// An analyser of the module's language that knows a few words: each text
// analyses into one alternative per (part of speech, class, headword) in
// the order given.
struct SKnownReading {
  uint8_t partOfSpeech;
  uint8_t inflectionClass;
  std::string headword;
};
class CListAnalyser : public CWordAnalyser {
 public:
  explicit CListAnalyser(int32_t language) : CWordAnalyser(language) {}
  void Add(const std::string& text, std::vector<SKnownReading> readings) {
    words_[text] = std::move(readings);
  }
  CTransWord AnalyseWord(const CRefString& word, uint8_t flag,
                         CAttributeRecordListRef* records) override;
  // Nothing of a dictionary session is needed here.
  bool SplitCompound(CRefString&, CResolvedWordHandle&, uint8_t) override { return false; }
  uint8_t MatchEndingRules(const CRefString&, uint8_t, int32_t) override { return 0; }
  // How many words were analysed.
  int analysed = 0;

 private:
  std::map<std::string, std::vector<SKnownReading>> words_;
};

class CRomanceModuleTest : public CFileLayerTest {
 protected:
  void TearDown() override;

  // Writes the installation's tables of the language and makes the module
  // with `maker`; fails the test when the tables are refused.
  void MakeModule(int32_t language,
                  CLanguageModule* (*maker)(CDictionaryTable*, CLanguageTableProvider*, int32_t));

  // A word node of one target reading (entry text and text `lemma`), with
  // the attribute values set on its target side, registered in the root;
  // its number is the registry position.
  CObjectRef AddWord(const std::string& lemma, uint8_t partOfSpeech, uint8_t inflectionClass,
                     SAttributes attributes = {}, uint32_t lexicalAttributes = 0);
  // The registry position of a node added by AddWord.
  int32_t NumberOf(const CObjectRef& node) const;

  // The node's target-side text attribute.
  static std::string Attr(const CObjectRef& node, int32_t attribute);
  // "aux | main" of a verb node after InflectVerb.
  std::string Group(const CObjectRef& verb);

  void InflectVerb(const CObjectRef& verb) { module_->InflectVerb(verb, root_, nullptr, nullptr); }
  void InflectWord(const CObjectRef& word) { module_->InflectWord(word, root_, nullptr, nullptr); }
  void InflectWordWith(const CObjectRef& word, CWordAnalyserRef& analyser) {
    module_->InflectWord(word, root_, &analyser, nullptr);
  }

  CTableFileProvider provider_;
  CLanguageModule* module_ = nullptr;
  CObjectRef root_;
};

}  // namespace romance_fixtures
