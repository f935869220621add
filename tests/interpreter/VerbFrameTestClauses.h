// Shared pieces of the verb-frame tests: a word analyser over a small
// lexicon, builders of hand-made clauses, and a dump of a subtree that
// names each group's kind and each word's source and target text.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "interpreter/machine/VerbFrame.h"
#include "model/elements/PairRef.h"
#include "model/elements/TransWord.h"
#include "model/grammar/FeatureSpec.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/rules/ObjectPath.h"
#include "model/rules/VocabularyNames.h"
#include "model/tree/GroupNode.h"
#include "model/tree/ParseNode.h"
#include "model/tree/TextNodes.h"
#include "model/tree/WordNode.h"
#include "support/RefStringText.h"

namespace verb_frame_test {

using namespace verb_frame;

// One reading the analyser gives a text: the category, the target text,
// the target reading's feature names, and its target Number, Gender and
// Person (0: not set).
enum { kLiteralForms, kAllForms, kNoForms };

struct SLexiconEntry {
  std::string text;
  uint8_t category;
  std::string target;
  std::vector<std::string> features = {};
  int32_t number = 0;
  int32_t gender = 0;
  // The source reading's forms: those a literal word gets, every form of
  // its category, or none.
  int forms = kLiteralForms;
};

inline CObjectPath TargetPath() {
  CObjectPath path;
  path.side = kPathSideTarget;
  return path;
}

// A pair of readings, the source side in `sourceLanguage`.
inline CPairRef MakePair(const std::string& text, uint8_t category, const std::string& target,
                         int32_t sourceLanguage, int32_t targetLanguage,
                         const std::vector<std::string>& features = {}, int32_t number = 0,
                         int32_t gender = 0, int forms = kLiteralForms) {
  CTransInfoHandle source;
  source.CreateBody();
  source.SetLiteral(text.c_str(), category, 0, sourceLanguage);
  if (forms == kAllForms) source.FeaturesRef() = GetAllFormsFeatureVector();
  if (forms == kNoForms) source.FeaturesRef() = GetZeroFeatureVector();
  CTransInfoHandle other;
  other.CreateBody();
  other.SetLiteral(target.c_str(), category, 0, targetLanguage);
  other.SlotTableRef().SetSlot(kSlotTargetWord, CTaggedValue(CRefString(target.c_str())));
  for (const std::string& name : features) {
    other.FeatureSpecsRef().Append(CFeatureSpec(name.c_str(), CTaggedValueArray()));
  }
  if (number != 0) other.SlotTableRef().SetSlot(kSlotNumber, CTaggedValue(number));
  if (gender != 0) other.SlotTableRef().SetSlot(kSlotGender, CTaggedValue(gender));
  return CPairRef(source, other);
}

class CLexiconAnalyser : public CWordAnalyser {
 public:
  CLexiconAnalyser(int32_t language, std::vector<SLexiconEntry> lexicon)
      : CWordAnalyser(language), lexicon_(std::move(lexicon)) {}

  bool SplitCompound(CRefString&, CResolvedWordHandle&, uint8_t) override { return false; }
  uint8_t MatchEndingRules(const CRefString&, uint8_t, int32_t) override {
    return CWordAnalyserRef::kNoEndingCode;
  }
  // Every reading of the text; a word without readings when none.
  CTransWord AnalyseWord(const CRefString& text, uint8_t, CAttributeRecordListRef*) override {
    looked.push_back(Text(text));
    CTransWord word;
    for (const SLexiconEntry& entry : lexicon_) {
      if (entry.text != Text(text)) continue;
      word.AddAlternative(MakePair(entry.text, entry.category, entry.target, GetLanguage(),
                                   GetLanguage(), entry.features, entry.number, entry.gender,
                                   entry.forms));
    }
    return word;
  }

  std::vector<std::string> looked;

 private:
  std::vector<SLexiconEntry> lexicon_;
};

inline CWordAnalyserRef Analyser(int32_t language, std::vector<SLexiconEntry> lexicon = {}) {
  return CWordAnalyserRef(new CLexiconAnalyser(language, std::move(lexicon)));
}

inline CLexiconAnalyser& LexiconOf(const CWordAnalyserRef& analyser) {
  return static_cast<CLexiconAnalyser&>(*analyser.GetAnalyser());
}

// A word node of one reading, English to German.
inline CObjectRef Word(const char* text, uint8_t category = kPosNoun, const char* target = "") {
  CTransWord word;
  word.AddAlternative(
      MakePair(text, category, *target != 0 ? target : text, kLanguageEnglish, kLanguageGerman));
  return MakeWordNode(word);
}

// A group over the children; the first child is its primary referent.
inline CObjectRef Group(int32_t kind, std::initializer_list<CObjectRef> children) {
  CObjectRef group = MakeGroupNode(kind, children.size() != 0 ? *children.begin() : CObjectRef());
  for (const CObjectRef& child : children) group.AppendChild(child);
  return group;
}

inline void SetNumber(const CObjectRef& node, int32_t attribute, int32_t value,
                      int32_t side = kPathSideSource) {
  CObjectPath path;
  path.side = side;
  node.SetSlotValueAt(path, attribute, CTaggedValue(value));
}

inline int32_t GetNumber(const CObjectRef& node, int32_t attribute,
                         int32_t side = kPathSideSource) {
  CObjectPath path;
  path.side = side;
  return node.GetSlotValueAt(path, attribute).GetNumber();
}

inline std::string GetString(const CObjectRef& node, int32_t attribute,
                             int32_t side = kPathSideSource) {
  CObjectPath path;
  path.side = side;
  return Text(node.GetSlotValueAt(path, attribute).GetText());
}

// An `Object` of the type over the child.
inline CObjectRef Obj(int32_t objectType, const CObjectRef& child) {
  CObjectRef object = Group(kNodeKindObject, {child});
  if (objectType != 0) SetNumber(object, kSlotObjectType, objectType);
  return object;
}

inline CObjectRef NounPhrase(const char* noun) { return Group(kNodeKindNounPhrase, {Word(noun)}); }

inline CObjectRef PrepBar(std::initializer_list<const char*> words) {
  CObjectRef bar = MakeGroupNode(kNodeKindPrepositionBar, CObjectRef());
  for (const char* text : words) bar.AppendChild(Word(text, kPosPreposition));
  bar.SetGroupLink(bar.GetFirstChild());
  return bar;
}

inline CObjectRef PrepObj(int32_t objectType, std::initializer_list<const char*> preposition,
                          const char* noun) {
  return Obj(objectType,
             Group(kNodeKindPrepositionPhrase, {PrepBar(preposition), NounPhrase(noun)}));
}

inline CObjectRef VerbBar(const char* verb, int32_t voice = 0) {
  CObjectRef bar = Group(kNodeKindVerbBar, {Word(verb, kPosVerb)});
  if (voice != 0) SetNumber(bar, kSlotVoice, voice);
  return bar;
}

// The subtree as text: a group is its kind's name and its children in
// parentheses; a word is its source text, and "=" and its target entry text
// when that differs; other nodes show their text in quotes.
inline std::string Dump(const CObjectRef& node) {
  if (node.IsEmpty()) return "-";
  if (node.GetNodeType() == kNodeKindWord) {
    const std::string source = Text(node.GetSlotValueAt(CObjectPath(), kSlotWord).GetText());
    const std::string target = Text(node.GetInfoHandleAt(TargetPath()).GetEntryText());
    return target.empty() || target == source ? source : source + "=" + target;
  }
  if (node.GetNodeType() < kNodeKindGroup) return "'" + Text(node.GetText()) + "'";
  std::string text = Text(GetNodeKindName(static_cast<uint32_t>(node.GetNodeType())));
  if (node.GetFirstChild().IsEmpty()) return text;
  text += "(";
  bool first = true;
  for (CObjectRef child = node.GetFirstChild(); !child.IsEmpty(); child = child.GetNextSibling()) {
    if (!first) text += " ";
    text += Dump(child);
    first = false;
  }
  return text + ")";
}

// The clause's children, each dumped, joined by " | ".
inline std::string DumpChildren(const CObjectRef& node) {
  std::string text;
  for (CObjectRef child = node.GetFirstChild(); !child.IsEmpty(); child = child.GetNextSibling()) {
    if (!text.empty()) text += " | ";
    text += Dump(child);
  }
  return text;
}

}  // namespace verb_frame_test
