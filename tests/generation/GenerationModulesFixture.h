// What the tests of the English and German modules share: the
// installation's tables of the language (built from data/morphology by the
// project's own builder) written into a scratch program directory, a
// module over them, word nodes built by hand with a target reading of a
// given headword, part of speech, class and attributes, a fake analyser
// that knows a few headwords (for the head words of several-word texts),
// and the hunspell check of generated words.
//
// Texts in and out of the helpers are UTF-8; the engine side is
// Windows-1252.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "analysis/module/LanguageModule.h"
#include "base/strings/RefString.h"
#include "model/elements/WordAnalyserRef.h"
#include "model/tree/ObjectRef.h"
#include "morphology/LanguageTableProvider.h"
#include "support/FileLayerTest.h"
#include "support/HunspellOracle.h"

namespace generation_modules_fixture {

CRefString Cp(const std::string& utf8);
std::string Utf8(const CRefString& text);

// A word node whose target reading has the headword (as entry text and
// text), part of speech, inflection class and attribute bits.
CObjectRef MakeTargetWordNode(const std::string& headword, uint8_t partOfSpeech,
                              uint8_t inflectionClass, uint32_t attributes = 0,
                              const std::string& featureSpecs = "");
// Attributes of the node's target reading.
void SetNumber(const CObjectRef& node, int32_t attribute, int32_t value);
void SetText(const CObjectRef& node, int32_t attribute, const std::string& text);
// A text attribute as UTF-8 ("" for none).
std::string GetText(const CObjectRef& node, int32_t attribute);
int32_t GetNumber(const CObjectRef& node, int32_t attribute);

// An analyser that knows headwords by their surface words: AnalyseWord
// answers one pairing whose source reading is the headword (with its part
// of speech and class); an unknown word answers itself as a noun.
class CHeadwordAnalyser : public CWordAnalyser {
 public:
  explicit CHeadwordAnalyser(int32_t language) : CWordAnalyser(language) {}

  void Add(const std::string& surface, const std::string& headword, uint8_t partOfSpeech,
           uint8_t inflectionClass) {
    known_[surface] = {headword, partOfSpeech, inflectionClass};
  }

  bool SplitCompound(CRefString&, CResolvedWordHandle&, uint8_t) override { return false; }
  uint8_t MatchEndingRules(const CRefString&, uint8_t, int32_t) override { return 0; }
  CTransWord AnalyseWord(const CRefString& word, uint8_t flag,
                         CAttributeRecordListRef* records) override;

  std::vector<std::string> asked;

 private:
  struct SKnown {
    std::string headword;
    uint8_t partOfSpeech;
    uint8_t inflectionClass;
  };
  std::map<std::string, SKnown> known_;
};

// A scratch program directory holding the installation's .VER and .MOD of
// the language, and the module target generation's maker makes for it.
class CGenerationModuleTest : public CFileLayerTest {
 protected:
  void TearDown() override;

  // Installs the tables and makes the module of the language.
  void MakeModule(int32_t language);

  CTableFileProvider provider_;
  CLanguageModuleRef module_;
};

}  // namespace generation_modules_fixture
