/*
 * Builds the word nodes, fake dictionary answers and language module that the generation tests
 * work on. Text is converted between UTF-8 and Windows-1252 at the edge, so tests hold UTF-8 while
 * the engine's strings hold Windows-1252. Node attributes are written and read on the target side,
 * through one shared path. The module is made over table files that must already be in the scratch
 * directory, and it is released before the base fixture is torn down.
 */
#include "GenerationModulesFixture.h"

#include <fstream>

#include "generation/GenerationModules.h"
#include "model/elements/PairRef.h"
#include "model/elements/TransWord.h"
#include "model/grammar/FeatureSpec.h"
#include "model/grammar/TaggedValue.h"
#include "model/rules/ObjectPath.h"
#include "model/tree/ParseNode.h"
#include "model/tree/WordNode.h"
#include "morphology/MorphologyFileFormat.h"
#include "platform/Text.h"
#include "support/LanguageTables.h"
#include "support/RefStringText.h"

namespace generation_modules_fixture {

namespace {

CObjectPath Target() {
  CObjectPath path;
  path.side = kPathSideTarget;
  return path;
}

}  // namespace

// The length is taken after the conversion: "ä" is two bytes in UTF-8 but one in Windows-1252.
CRefString Cp(const std::string& utf8) {
  const std::string text = Utf8ToWin1252(utf8);
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

std::string Utf8(const CRefString& text) { return Win1252ToUtf8(Text(text)); }

// Both readings get the headword and part of speech, but class, attributes and feature specs go on
// the target alone, the side the tests inflect.
CObjectRef MakeTargetWordNode(const std::string& headword, uint8_t partOfSpeech,
                              uint8_t inflectionClass, uint32_t attributes,
                              const std::string& featureSpecs) {
  CTransInfoHandle source;
  source.TextRef() = Cp(headword);
  source.EntryTextRef() = Cp(headword);
  source.CategoryRef() = partOfSpeech;
  CTransInfoHandle target;
  target.TextRef() = Cp(headword);
  target.EntryTextRef() = Cp(headword);
  target.CategoryRef() = partOfSpeech;
  target.MarkRef() = inflectionClass;
  target.AttributesRef() = CAttributeSet(attributes);
  if (!featureSpecs.empty()) target.FeatureSpecsRef() = CFeatureSpecSet(Cp(featureSpecs));
  CTransWord word;
  word.AddAlternative(CPairRef(source, target));
  return MakeWordNode(word);
}

void SetNumber(const CObjectRef& node, int32_t attribute, int32_t value) {
  node.SetSlotValueAt(Target(), attribute, CTaggedValue(value));
}

void SetText(const CObjectRef& node, int32_t attribute, const std::string& text) {
  node.SetSlotValueAt(Target(), attribute, CTaggedValue(Cp(text)));
}

// The type is checked before the text is taken, so a number reads as "" here.
std::string GetText(const CObjectRef& node, int32_t attribute) {
  const CTaggedValue value = node.GetSlotValueAt(Target(), attribute);
  return value.GetType() == CTaggedValue::kTypeText ? Utf8(value.GetText()) : std::string();
}

int32_t GetNumber(const CObjectRef& node, int32_t attribute) {
  return node.GetSlotValueAt(Target(), attribute).GetNumber();
}

CTransWord CHeadwordAnalyser::AnalyseWord(const CRefString& word, uint8_t,
                                          CAttributeRecordListRef*) {
  const std::string surface = Utf8(word);
  // Unknown words are recorded too, and the list keeps the order in which words were asked.
  asked.push_back(surface);
  const auto found = known_.find(surface);
  const SKnown known = found != known_.end() ? found->second : SKnown{surface, 1, 0};
  CTransInfoHandle source;
  source.TextRef() = Cp(known.headword);
  source.EntryTextRef() = Cp(known.headword);
  source.CategoryRef() = known.partOfSpeech;
  source.MarkRef() = known.inflectionClass;
  CTransInfoHandle target = source;
  CTransWord result;
  result.AddAlternative(CPairRef(source, target));
  return result;
}

void CGenerationModuleTest::TearDown() {
  module_.Release();
  CFileLayerTest::TearDown();
}

// A failed ASSERT leaves only this function; when it was called from SetUp, gtest then skips the
// test body, so no test runs on a missing module.
void CGenerationModuleTest::MakeModule(int32_t language) {
  const SMorphologyTables& tables = InstallationMorphologyTables(language);
  ASSERT_EQ(tables.status, kMorphBuildOk) << "line " << tables.badLine << ": "
                                          << Utf8(tables.message);
  ASSERT_TRUE(scratch_.WriteFile(Text(GetMorphologyFileName(language, "VER")),
                                 std::string(tables.ver.begin(), tables.ver.end())));
  ASSERT_TRUE(scratch_.WriteFile(Text(GetMorphologyFileName(language, "MOD")),
                                 std::string(tables.mod.begin(), tables.mod.end())));
  module_ = CLanguageModuleRef(nullptr, &provider_, language, &MakeGenerationModule);
  ASSERT_EQ(module_.GetStatus(), 0);
  ASSERT_NE(module_.Get(), nullptr);
}

}  // namespace generation_modules_fixture
