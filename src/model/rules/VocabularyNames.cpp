#include "model/rules/VocabularyNames.h"

#include <cstddef>

namespace {

// Node kinds 100 to 153; 143 has no name.
constexpr const char* kPhraseKinds[] = {
    "NounPhrase",          "Determiner",           "NounBar",
    "NounTheta",           "AdjectivePhrase",      "AdjectiveBar",
    "DeterminerBar",       "Statement",            "VerbBar",
    "VerbPhrase",          "Object",               "Subject",
    "DirectObject",        "IndirectObject",       "PrepositionPhrase",
    "AdverbPhrase",        "CardinalTheta",        "RelativeBar",
    "PredicateNominative", "PredicateAdjective",   "RelativeClause",
    "SubordinateClause",   "VerbPrepPhrase",       "EmbeddedClause",
    "StatementAdverb",     "ComparativeAdjective", "ComparativeAdverb",
    "ComparativeNoun",     "EquativeAdjective",    "EquativeAdverb",
    "EquativeNoun",        "NounComplex",          "Reserve1",
    "Reserve2",            "Reserve3",             "Reserve4",
    "Reserve5",            "Reserve6",             "Reserve7",
    "Reserve8",            "Reserve9",             "Particle",
    "DeterminerPhrase",    nullptr,                "QuantifierPhrase",
    "QuantifierBar",       "GerundPhrase",         "ParticiplePhrase",
    "InfinitivePhrase",    "AdverbGroup",          "PrepositionBar",
    "SubordinateBar",      "InterrogativeBar",     "IntensifierBar",
};

// Attribute ids 0 to 66; 25 to 27 have no name.
constexpr const char* kAttributes[] = {
    "Word",             "TargetWord",       "Tense",            "Number",
    "Mood",             "Perfect",          "Negative",         "Hidden",
    "Voice",            "MorphologyDone",   "Capitalized",      "AllCaps",
    "Comparison",       "Person",           "IsPossessive",     "Strength",
    "Modal",            "Progressive",      "Question",         "Particle",
    "Aux",              "Aux2",             "Aux3",             "Case",
    "Gender",           nullptr,            nullptr,            nullptr,
    "VerbSubject",      "AgreeWith",        "IDOPron",          "DOPron",
    "ObjectType",       "ObjectPrep",       "CWFirstSingular",  "CWFirstPlural",
    "CWSecondSingular", "CWSecondPlural",   "CWThirdSingular",  "CWThirdPlural",
    "TrailingWords",    "VerbOrder",        "Existential",      "NegationForm",
    "SpecialPronoun",   "SupplementId",     "Human",            "AntecedentPerson",
    "AntecedentNumber", "AntecedentGender", "AntecedentHuman",  "PreventLexical",
    "Modal2",           "Parenthetical",    "QuoteMark",        "FormatData",
    "VerbReflexive",    "PrecedingWords",   "Partitive",        "AddressFamiliar",
    "UnknownWord",      "LiteralWord",      "SynthOrdinal",     "SynthHour",
    "IsFromCompound",   "FromContraction",  "IsFromPhrase",
};

static_assert(sizeof(kPhraseKinds) / sizeof(kPhraseKinds[0]) == 54);
static_assert(sizeof(kAttributes) / sizeof(kAttributes[0]) == 67);

template <size_t N>
const char* Lookup(const char* const (&names)[N], uint32_t first, uint32_t code) {
  if (code < first || code - first >= N) return nullptr;
  return names[code - first];
}

}  // namespace

CRefString GetNodeKindName(uint32_t kind) {
  const char* name = nullptr;
  switch (kind) {
    case 50: name = "WordNode"; break;
    case 52: name = "PunctNode"; break;
    case 53: name = "Start"; break;
    case 54: name = "End"; break;
    case 55: name = "Root"; break;
    default: name = Lookup(kPhraseKinds, 100, kind); break;
  }
  return CRefString(name != nullptr ? name : "Unknown");
}

CRefString GetAttributeName(uint32_t id) {
  const char* name = Lookup(kAttributes, 0, id);
  return name != nullptr ? CRefString(name) : CRefString();
}
