/*
 * Turns the numeric codes in compiled rules into fixed names for listings. Node kinds, attribute
 * ids and attribute values have constant tables indexed by the code less the table's first code,
 * and one shared lookup does the range check for the three. It answers null both for a code
 * outside the table and for a gap inside it, so its callers need a single test. They differ in
 * what a nameless code becomes: a fixed word for node kinds, the empty string for the others.
 * Nothing here changes at run time, so the order of calls does not matter.
 */
#include "model/rules/VocabularyNames.h"

#include <cstddef>

#include "model/rules/RuleLanguageNumbers.h"

namespace vocabulary_names {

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

// The array takes its size from its names, so this catches a name dropped or added by mistake,
// which would shift the names of the codes after it. Codes 100 to 153 make 153 - 100 + 1 = 54
// places, the null at 143 included. Two names swapped would still pass.
static_assert(sizeof(kPhraseKinds) / sizeof(kPhraseKinds[0]) == 54);
// Ids 0 to 66 make 67 places. The three nulls count too: VerbSubject is found at 28 only because
// 25 to 27 are filled.
static_assert(sizeof(kAttributes) / sizeof(kAttributes[0]) == 67);

// Attribute values 1000 to 1099; 1005 and 1061 have no name.
constexpr const char* kValues[] = {
    "TNS_Present",          "TNS_Infinitive",           "TNS_PastTense",
    "TNS_Preterite",        "TNS_Imperfect",            nullptr,
    "Imperative",           "Indicative",               "True",
    "False",                "ActiveVoice",              "PassiveVoice",
    "TruePassiveVoice",     "Comparative",              "Superlative",
    "NUM_Singular",         "NUM_Plural",               "Weak",
    "Mixed",                "Strong",                   "Modal_Be",
    "Modal_Have",           "Modal_Will",               "Modal_Would",
    "Modal_Should",         "Modal_Might",              "Modal_May",
    "Modal_Can",            "Modal_Could",              "Modal_Do",
    "Modal_Must",           "Modal_UsedTo",             "Modal_To",
    "Modal_Wollen",         "CASE_Nominative",          "CASE_Accusative",
    "CASE_Dative",          "CASE_Genitive",            "CASE_Undeclined",
    "CASE_FifthForm",       "CASE_Reflexive",           "CASE_ObjOfPrep",
    "GEN_Feminine",         "GEN_Masculine",            "GEN_Neuter",
    "TNS_Future",           "TNS_Conditional",          "FirstPerson",
    "SecondPerson",         "ThirdPerson",              "Subjunctive",
    "SX_Direct",            "SX_Indirect",              "SX_Benefactive",
    "SX_Agent",             "SX_Patient",               "SX_Dative",
    "SX_Instument",         "SX_Locative",              "SX_Associative",
    "TNS_Gerund",           nullptr,                    "TNS_PastParticiple",
    "VerbFirst",            "VerbSecond",               "VerbLast",
    "SX_Formal",            "SX_Familiar",              "SX_FormalPlural",
    "SX_FamiliarPlural",    "Human",                    "NonHuman",
    "SX_ComparativeLess",   "SX_SuperlativeLeast",      "SX_ComparativeEqual",
    "SX_Subject",           "SX_PredicateNominative",   "SX_PredicateAdjective",
    "SX_Time",              "SX_Particle",              "SX_InfinitiveComplement",
    "SX_ParticipleComplement", "SX_BaseComplement",     "SX_Causative",
    "Modal_GoingTo",        "TemporaryPassive",         "NonReversiblePassive",
    "DirectAudience",       "IndirectAudience",         "TNS_Pluperfect",
    "TNS_FutureSubj",       "TNS_PersInfinitive",       "SX_InformalSingular",
    "SX_InformalPlural",    "SX_FormalMasculineSingular", "SX_FormalMasculinePlural",
    "SX_FormalFeminineSingular", "SX_FormalFemininePlural", "TNS_AdjFromPresPart",
    "TNS_AdjFromPastPart",
};

// A name's place is its value less 1000, so "True" at place 8 has to agree with kValueTrue, 1008,
// in TruthValues.h.
static_assert(sizeof(kValues) / sizeof(kValues[0]) == 100);

// N is deduced from the table passed in, so the bound follows the table's real size and no
// separate count has to be kept in step.
template <size_t N>
const char* Lookup(const char* const (&names)[N], uint32_t first, uint32_t code) {
  // The first test keeps the unsigned subtraction from wrapping below zero. With first 100 and N
  // 54, code 153 gives 53 and passes, while 154 gives 54 and answers null.
  if (code < first || code - first >= N) return nullptr;
  // This can still be null, at a gap such as node kind 143.
  return names[code - first];
}

}  // namespace vocabulary_names

CRefString GetNodeKindName(uint32_t kind) {
  const char* name = nullptr;
  // These five kinds have no place in the phrase table, which starts at 100, so they are matched
  // one by one before the lookup is tried.
  switch (kind) {
    case kNodeKindWord: name = "WordNode"; break;
    case kNodeKindPunct: name = "PunctNode"; break;
    case kNodeKindStart: name = "Start"; break;
    case kNodeKindEnd: name = "End"; break;
    case kNodeKindRoot: name = "Root"; break;
    default:
      name = vocabulary_names::Lookup(vocabulary_names::kPhraseKinds, kNodeKindGroup, kind);
      break;
  }
  return CRefString(name != nullptr ? name : "Unknown");
}

CRefString GetAttributeName(uint32_t id) {
  // The first id is 0, so an id is its own index: 12 gives "Comparison", while 26 (a gap) and 67
  // (past the end) give null and so the empty string.
  const char* name = vocabulary_names::Lookup(vocabulary_names::kAttributes, kSlotWord, id);
  return name != nullptr ? CRefString(name) : CRefString();
}

CRefString GetAttributeValueName(uint32_t value) {
  // 0 lies below the table's first code, so it must be answered before the lookup, which would
  // find no name for it.
  if (value == kValueNone) return CRefString("None");
  // The value may be any integer, not just a code of this table: AppendValue casts a signed
  // number, so -1 arrives as 4294967295, falls out of range and gets the empty string.
  const char* name = vocabulary_names::Lookup(vocabulary_names::kValues, kValueTnsPresent, value);
  return name != nullptr ? CRefString(name) : CRefString();
}

CRefString GetIntrinsicName(int32_t number) {
  return number == kIntrinsicInflectWord ? CRefString("InflectWord") : CRefString();
}
