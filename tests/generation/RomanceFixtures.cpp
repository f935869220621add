/*
 * Builds and takes down the surroundings that a Romance module test runs in. MakeModule has to
 * come first, because it creates both the module and the root; AddWord then hangs nodes on that
 * root, and Group inflects one of them and reads its texts back. Attribute values go in and out
 * through the same target-side path, so what AddWord sets is what the module and Attr look at.
 * CListAnalyser stands apart as an in-memory analyser handed to InflectWordWith.
 */
#include "RomanceFixtures.h"

#include "base/strings/RefString.h"
#include "model/elements/PairRef.h"
#include "model/elements/TransWord.h"
#include "model/grammar/TaggedValue.h"
#include "model/reading/ReadingHandles.h"
#include "model/rules/ObjectPath.h"
#include "model/tree/ParseTree.h"
#include "model/tree/WordNode.h"
#include "morphology/MorphologyFileFormat.h"
#include "support/RefStringText.h"
#include "support/VerbClassTables.h"

namespace romance_fixtures {

namespace {

CObjectPath TargetPath() {
  CObjectPath path;
  path.side = kPathSideTarget;
  return path;
}

// The text doubles as the entry text, so a reading is already in its headword form. A zero mask
// leaves the attributes as the handle created them.
CTransInfoHandle Reading(const std::string& text, uint8_t partOfSpeech, uint8_t inflectionClass,
                         uint32_t lexicalAttributes) {
  CTransInfoHandle reading;
  reading.TextRef() = CRefString(text.c_str());
  reading.EntryTextRef() = CRefString(text.c_str());
  reading.CategoryRef() = partOfSpeech;
  reading.MarkRef() = inflectionClass;
  if (lexicalAttributes != 0) reading.AttributesRef().SetMask(lexicalAttributes);
  return reading;
}

}  // namespace

// The counter goes up before the lookup, so unknown words count as well. An unknown word yields a
// result with no alternatives.
CTransWord CListAnalyser::AnalyseWord(const CRefString& word, uint8_t, CAttributeRecordListRef*) {
  ++analysed;
  CTransWord result;
  const auto found = words_.find(::Text(word));
  if (found == words_.end()) return result;
  for (const SKnownReading& known : found->second) {
    result.AddAlternative(
        CPairRef(Reading(known.headword, known.partOfSpeech, known.inflectionClass, 0),
                 Reading(known.headword, known.partOfSpeech, known.inflectionClass, 0)));
  }
  return result;
}

void CRomanceModuleTest::TearDown() {
  // The pointer is still null when MakeModule stopped before the maker ran.
  if (module_ != nullptr) delete module_;
  module_ = nullptr;
  root_.Release();
  CFileLayerTest::TearDown();
}

void CRomanceModuleTest::MakeModule(
    int32_t language,
    CLanguageModule* (*maker)(CDictionaryTable*, CLanguageTableProvider*, int32_t)) {
  std::string why;
  bool templatesMissing = false;
  const SMorphologyTables* built = InstallationTablesWithVerbClasses(language, why, templatesMissing);
  // Missing templates are tested before the null check, so they skip the test instead of failing
  // it.
  if (templatesMissing) GTEST_SKIP() << why;
  ASSERT_NE(built, nullptr) << why;
  const SMorphologyTables& tables = *built;
  ASSERT_EQ(tables.status, kMorphBuildOk) << "line " << tables.badLine;
  // Both tables are on disk before the maker is called with the provider.
  ASSERT_TRUE(scratch_.WriteFile(::Text(GetMorphologyFileName(language, "VER")),
                                 std::string(tables.ver.begin(), tables.ver.end())));
  ASSERT_TRUE(scratch_.WriteFile(::Text(GetMorphologyFileName(language, "MOD")),
                                 std::string(tables.mod.begin(), tables.mod.end())));
  module_ = maker(nullptr, &provider_, language);
  ASSERT_NE(module_, nullptr);
  ASSERT_EQ(module_->GetStatus(), 0);
  ASSERT_NE(module_->GetInflector(), nullptr);
  root_ = MakeParseTree();
}

CObjectRef CRomanceModuleTest::AddWord(const std::string& lemma, uint8_t partOfSpeech,
                                       uint8_t inflectionClass, SAttributes attributes,
                                       uint32_t lexicalAttributes) {
  CTransWord word;
  // Only the second reading of the pair carries lexicalAttributes; the first gets 0.
  word.AddAlternative(CPairRef(Reading(lemma, partOfSpeech, inflectionClass, 0),
                               Reading(lemma, partOfSpeech, inflectionClass, lexicalAttributes)));
  const CObjectRef node = MakeWordNode(word);
  for (const auto& [attribute, value] : attributes) {
    node.SetSlotValueAt(TargetPath(), attribute, CTaggedValue(value));
  }
  root_.AddTopNode(node);
  return node;
}

// Walks the registry from position 1 until an empty reference marks its end. A node that was never
// added gives 0, which is no valid position.
int32_t CRomanceModuleTest::NumberOf(const CObjectRef& node) const {
  for (uint32_t n = 1;; ++n) {
    const CObjectRef registered = root_.GetTopNode(n);
    if (registered.IsEmpty()) return 0;
    if (registered.IsSame(node)) return static_cast<int32_t>(n);
  }
}

std::string CRomanceModuleTest::Attr(const CObjectRef& node, int32_t attribute) {
  return ::Text(node.GetSlotValueAt(TargetPath(), attribute).GetText());
}

// Inflects the node in place, so the result stays on it afterwards. The separator is written even
// when the auxiliary is empty, so a simple form starts with " | ".
std::string CRomanceModuleTest::Group(const CObjectRef& verb) {
  InflectVerb(verb);
  return Attr(verb, kSlotAux) + " | " + Attr(verb, kSlotTargetWord);
}

}  // namespace romance_fixtures
