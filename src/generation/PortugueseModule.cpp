/*
 * Inflects Portuguese words on top of the shared Romance module. Two constant tables, one of form
 * features and one of clitic pronouns, go to the base class through the constructor. Number nodes
 * branch off to receive an ordinal indicator, while other word nodes take the shared Romance path
 * with both analysers. The class adds no fields of its own, so results live in the slots of the
 * node that was passed in. The factory at the end creates the module and can return null.
 */
#include "generation/PortugueseModule.h"

#include <iterator>
#include <new>

#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "model/tree/ParseNode.h"

namespace {

// Verb features: byte g is form group g, bit f-1 form f. Groups 10 to 12
// (pluperfect, future subjunctive, personal infinitive) count as finite
// groups like 2 to 8; the keys of the first and third persons and of every
// finite form leave out the imperative (group 9).
constexpr CModuleFeatureRow kPortugueseFeatures[] = {
    {kPosNoun, 1, 1, 3},   {kPosNoun, 1, 2, 3},   {kPosNoun, 2, 1, 12},  {kPosNoun, 2, 2, 12},
    {kPosAdjective, 3, 1, 12}, {kPosAdjective, 3, 2, 12},
    {kPosDemonstrative, 7, 1, 12}, {kPosDemonstrative, 6, 1, 3},
    {kPosQuantifier, 1, 1, 3}, {kPosQuantifier, 2, 1, 12},
    {kPosArticle, 6, 1, 19}, {kPosArticle, 6, 2, 19}, {kPosArticle, 7, 1, 12},
    {kPosArticle, 7, 2, 12}, {kPosArticle, 8, 1, 21}, {kPosArticle, 8, 2, 21},
    {kPosArticle, 9, 1, 10}, {kPosArticle, 9, 2, 10},
    {kPosPersonalPronoun, 1, 1, 1}, {kPosPersonalPronoun, 8, 1, 1},
    {kPosPersonalPronoun, 3, 1, 18}, {kPosPersonalPronoun, 3, 2, 18},
    {kPosPersonalPronoun, 4, 1, 4}, {kPosPersonalPronoun, 4, 2, 4},
    {kPosPersonalPronoun, 2, 1, 22}, {kPosPersonalPronoun, 2, 2, 22},
    {kPosPersonalPronoun, 6, 1, 32}, {kPosPersonalPronoun, 7, 1, 8},
    {kPosVerb, 7, 1, 30}, {kPosVerb, 9, 1, 1}, {kPosVerb, 10, 1, 1}, {kPosVerb, 11, 1, 32},
    {kPosVerb, 8, 2, 255},
    {kPosVerb, 2, 2, 2}, {kPosVerb, 2, 3, 2}, {kPosVerb, 2, 4, 2}, {kPosVerb, 2, 5, 2},
    {kPosVerb, 2, 6, 2}, {kPosVerb, 2, 7, 2}, {kPosVerb, 2, 8, 2}, {kPosVerb, 2, 9, 2},
    {kPosVerb, 2, 10, 2}, {kPosVerb, 2, 11, 2}, {kPosVerb, 2, 12, 2},
    {kPosVerb, 4, 2, 8}, {kPosVerb, 4, 3, 8}, {kPosVerb, 4, 4, 8}, {kPosVerb, 4, 5, 8},
    {kPosVerb, 4, 6, 8}, {kPosVerb, 4, 7, 8}, {kPosVerb, 4, 8, 8}, {kPosVerb, 4, 9, 8},
    {kPosVerb, 4, 10, 8}, {kPosVerb, 4, 11, 8}, {kPosVerb, 4, 12, 8},
    {kPosVerb, 6, 2, 32}, {kPosVerb, 6, 3, 32}, {kPosVerb, 6, 4, 32}, {kPosVerb, 6, 5, 32},
    {kPosVerb, 6, 6, 32}, {kPosVerb, 6, 7, 32}, {kPosVerb, 6, 8, 32}, {kPosVerb, 6, 10, 32},
    {kPosVerb, 6, 11, 32}, {kPosVerb, 6, 12, 32},
    {kPosVerb, 3, 2, 4}, {kPosVerb, 3, 3, 4}, {kPosVerb, 3, 4, 4}, {kPosVerb, 3, 5, 4},
    {kPosVerb, 3, 6, 4}, {kPosVerb, 3, 7, 4}, {kPosVerb, 3, 8, 4}, {kPosVerb, 3, 10, 4},
    {kPosVerb, 3, 11, 4}, {kPosVerb, 3, 12, 4},
    {kPosVerb, 21, 2, 255}, {kPosVerb, 21, 3, 255}, {kPosVerb, 21, 4, 255},
    {kPosVerb, 21, 5, 255}, {kPosVerb, 21, 6, 255}, {kPosVerb, 21, 7, 255},
    {kPosVerb, 21, 8, 255}, {kPosVerb, 21, 10, 255}, {kPosVerb, 21, 11, 255},
    {kPosVerb, 21, 12, 255},
    {kPosVerb, 16, 2, 255}, {kPosVerb, 15, 3, 255}, {kPosVerb, 14, 4, 255},
    {kPosVerb, 12, 5, 255}, {kPosVerb, 13, 6, 255}, {kPosVerb, 18, 7, 255},
    {kPosVerb, 19, 8, 255}, {kPosVerb, 19, 10, 255}, {kPosVerb, 17, 9, 255},
    {kPosVerb, 22, 10, 255}, {kPosVerb, 23, 11, 255}, {kPosVerb, 24, 12, 255},
    {kPosVerb, 7, 1, 30},
};
// In a verb row the second number is the key, the third the byte (form group) and the last the
// mask: {kPosVerb, 4, 2, 8} has bit 3 set, which is form 4 of group 2, the first person plural.
// The assertion pins the row count, so a row lost or added while editing stops the build.
static_assert(std::size(kPortugueseFeatures) == 98);

// The clitic rows, first match wins: the second person takes the forms of
// "tu" and "vós", and the rows of "você", "vocês" and of the subject
// pronouns used as objects are never reached by the lookup.
constexpr CPronounForms kPortuguesePronouns[] = {
    {0, 3, 0, 1, "me", "eu", "me", "me", "me", "mim"},
    {1, 2, 0, 2, "you", "tu", "te", "te", "te", "ti"},
    {2, 1, 0, 2, "you", "voc\xEA", "o", "lhe", "se", "voc\xEA"},
    {0, 3, 2, 3, "her", "ela", "a", "lhe", "se", "ela"},
    {0, 3, 0, 3, "him", "ele", "o", "lhe", "se", "ele"},
    {0, 3, 2, 3, "it", "", "a", "lhe", "se", "ela"},
    {0, 3, 0, 3, "it", "", "o", "lhe", "se", "ele"},
    {0, 3, 0, 4, "us", "n\xF3s", "nos", "nos", "nos", "n\xF3s"},
    {0, 2, 0, 5, "you", "v\xF3s", "vos", "vos", "vos", "v\xF3s"},
    {2, 3, 0, 5, "you", "voc\xEAs", "os", "lhes", "se", "voc\xEAs"},
    {0, 3, 2, 6, "they", "elas", "as", "lhes", "se", "elas"},
    {0, 3, 0, 6, "they", "eles", "os", "lhes", "se", "eles"},
    {0, 3, 2, 6, "them", "elas", "as", "lhes", "se", "elas"},
    {0, 3, 0, 6, "them", "eles", "os", "lhes", "se", "eles"},
    {0, 3, 0, 3, "he", "ele", "ele", "ele", "ele", "ele"},
    {0, 3, 0, 3, "she", "ela", "ela", "ela", "ela", "ela"},
    {0, 3, 0, 4, "we", "n\xF3s", "n\xF3s", "n\xF3s", "n\xF3s", "n\xF3s"},
};
// Because the first match wins, the place of a new row matters as much as its texts: put behind a
// row with the same key it has no effect. The count has to be raised with it.
static_assert(std::size(kPortuguesePronouns) == 17);

// The Windows-1252 ordinal indicators.
constexpr char kFeminineOrdinal = '\xAA';
// Both indicators are single bytes, so InflectOrdinal can append one as a plain char; in UTF-8
// each would take two.
constexpr char kMasculineOrdinal = '\xBA';

using module_nodes::CNodeAttributes;

}  // namespace

// The tables have static storage and outlive every module, so the base class may refer to them
// without a copy.
CPortugueseModule::CPortugueseModule(CDictionaryTable* host, CLanguageTableProvider* provider,
                                     int32_t language)
    : CRomanceModule(host, provider, language, kPortugueseFeatures, kPortuguesePronouns) {}

// Returns true only when the text was changed. "lavar-se" has 'a' five places from its end and
// becomes "lavar"; the r stays because only three characters are dropped.
bool CPortugueseModule::StripReflexive(CRefString& text) {
  const uint32_t length = text.GetLength();
  // Keeps the unsigned subtraction below from wrapping around; the shortest text that can match is
  // "ir-se", whose vowel is at index 0.
  if (length < 5) return false;
  const char vowel = text.GetAt(length - 5);
  if (vowel != 'a' && vowel != 'e' && vowel != 'i' && vowel != 'o') return false;
  if (!TextView(text).ends_with("r-se")) return false;
  text.DropRight(3);
  return true;
}

// --- Words ---------------------------------------------------------------------------

void CPortugueseModule::InflectOrdinal(const CObjectRef& node, const CObjectRef& context) {
  // Numbers that are not marked as ordinals leave here with no slot written.
  if (module_nodes::ReadNumber(node, kSlotSynthOrdinal) != 1) return;
  // The gender comes from the word the number agrees with; if that slot names no node, the
  // number's own gender decides.
  CObjectRef agreement = NamedNode(context, module_nodes::ReadNumber(node, kSlotAgreeWith));
  if (agreement.IsEmpty()) agreement = node;
  // Anything but feminine, an unset gender included, takes the masculine indicator: "3" becomes
  // "3\xBA", or "3\xAA" beside a feminine noun.
  const bool feminine = module_nodes::ReadNumber(agreement, kSlotGender) == kValueGenFeminine;
  // The number's own text: "0" is a number here, not an empty value.
  CRefString ordinal = node.GetSlotValueAt(module_nodes::TargetReadingPath(), kSlotWord).GetText();
  ordinal += feminine ? kFeminineOrdinal : kMasculineOrdinal;
  module_nodes::WriteText(node, kSlotTargetWord, ordinal);
  // Marks the node as finished, in step with the text just written to its target word.
  module_nodes::WriteNumber(node, kSlotMorphologyDone, kValueTrue);
}

void CPortugueseModule::InflectWord(const CObjectRef& node, const CObjectRef& context,
                                    CWordAnalyserRef* analyser, CWordAnalyserRef* otherAnalyser) {
  if (node.GetNodeType() != kNodeKindWord) return;
  // The return covers every number node, so a plain cardinal is not sent through the Romance
  // inflection either.
  if (IsNumberNode(node)) {
    InflectOrdinal(node, context);
    return;
  }
  InflectRomanceWord(node, context, analyser, otherAnalyser);
}

CLanguageModule* MakePortugueseModule(CDictionaryTable* host, CLanguageTableProvider* provider,
                                      int32_t language) {
  // A refused allocation and a failed nothrow new both end in null, so the caller has to test the
  // result before using it.
  if (ShouldFailAllocation(kLanguageModuleAllocations)) return nullptr;
  return new (std::nothrow) CPortugueseModule(host, provider, language);
}
