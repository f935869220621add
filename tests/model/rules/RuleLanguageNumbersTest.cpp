// The rule language's numbers against the keyword table: every constant
// is the number the table gives its keyword, every keyword of the kinds the
// constants cover has a constant, and the numbers without a keyword carry
// the vocabulary's names.
#include "model/rules/RuleLanguageNumbers.h"

#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <utility>

#include "model/grammar/LanguageTable.h"
#include "model/rules/ParseValue.h"
#include "model/rules/RuleSymbolTable.h"
#include "model/rules/TokenClasses.h"
#include "model/rules/VocabularyNames.h"
#include "support/RefStringText.h"

namespace rule_language_numbers_test {

// One row ties a keyword to the constant that must equal its number. Rows are grouped by token
// class, and the group decides which class the keyword has to have, so a row in the wrong list
// fails even when its number is right.
struct SKeywordNumber {
  // Spelled letter for letter as the symbol table holds it, even where the constant's name
  // differs: Particle2 belongs to kSlotParticle, HumanFlag to kSlotHuman and SX_Instument to
  // kValueSxInstrument. Changing the spelling here alone breaks the match with the table.
  const char* keyword;
  // Holds slots, globals, values, node kinds and procedures alike. The number says nothing about
  // which of these it is, so it is checked together with the token class.
  int32_t number;
};

// Attribute names (class 269), by slot.
constexpr SKeywordNumber kAttributeNames[] = {
    {"Word", kSlotWord},                         {"TargetWord", kSlotTargetWord},
    {"Tense", kSlotTense},                       {"Number", kSlotNumber},
    {"Mood", kSlotMood},                         {"Perfect", kSlotPerfect},
    {"Negative", kSlotNegative},                 {"Hidden", kSlotHidden},
    {"Voice", kSlotVoice},                       {"MorphologyDone", kSlotMorphologyDone},
    {"Capitalized", kSlotCapitalized},           {"AllCaps", kSlotAllCaps},
    {"Comparison", kSlotComparison},             {"Person", kSlotPerson},
    {"IsPossessive", kSlotIsPossessive},         {"Strength", kSlotStrength},
    {"Modal", kSlotModal},                       {"Progressive", kSlotProgressive},
    {"Question", kSlotQuestion},                 {"Particle2", kSlotParticle},
    {"Aux", kSlotAux},                           {"Aux2", kSlotAux2},
    {"Aux3", kSlotAux3},                         {"Case", kSlotCase},
    {"Gender", kSlotGender},                     {"ObjectType", kSlotObjectType},
    {"ObjectPrep", kSlotObjectPrep},             {"CWFirstSingular", kSlotCWFirstSingular},
    {"CWFirstPlural", kSlotCWFirstPlural},       {"CWSecondSingular", kSlotCWSecondSingular},
    {"CWSecondPlural", kSlotCWSecondPlural},     {"CWThirdSingular", kSlotCWThirdSingular},
    {"CWThirdPlural", kSlotCWThirdPlural},       {"TrailingWords", kSlotTrailingWords},
    {"VerbOrder", kSlotVerbOrder},               {"Existential", kSlotExistential},
    {"NegationForm", kSlotNegationForm},         {"SpecialPronoun", kSlotSpecialPronoun},
    {"HumanFlag", kSlotHuman},                   {"AntecedentPerson", kSlotAntecedentPerson},
    {"AntecedentNumber", kSlotAntecedentNumber}, {"AntecedentGender", kSlotAntecedentGender},
    {"AntecedentHuman", kSlotAntecedentHuman},   {"PreventLexical", kSlotPreventLexical},
    {"Modal2", kSlotModal2},                     {"VerbReflexive", kSlotVerbReflexive},
    {"Partitive", kSlotPartitive},               {"AddressFamiliar", kSlotAddressFamiliar},
    {"UnknownWord", kSlotUnknownWord},           {"LiteralWord", kSlotLiteralWord},
    {"SynthOrdinal", kSlotSynthOrdinal},         {"SynthHour", kSlotSynthHour},
    {"IsFromCompound", kSlotIsFromCompound},     {"FromContraction", kSlotFromContraction},
    {"IsFromPhrase", kSlotIsFromPhrase},
};

// The link attributes (class 330).
constexpr SKeywordNumber kLinkAttributes[] = {
    {"VerbSubject", kSlotVerbSubject}, {"AgreeWith", kSlotAgreeWith},
    {"IDOPron", kSlotIDOPron},         {"DOPron", kSlotDOPron},
};

// Global variables (class 270).
constexpr SKeywordNumber kGlobalVariables[] = {
    {"IsQuestion", kGlobalIsQuestion},         {"EndPunctuation", kGlobalEndPunctuation},
    {"FirstWordCaps", kGlobalFirstWordCaps},   {"SourceLanguage", kGlobalSourceLanguage},
    {"TargetLanguage", kGlobalTargetLanguage}, {"AddressType", kGlobalAddressType},
    {"AuthorGender", kGlobalAuthorGender},     {"Audience", kGlobalAudience},
};

// Named constants (class 279): None and the stages, the attribute values,
// the languages.
constexpr SKeywordNumber kConstants[] = {
    {"None", kValueNone},
    {"DisambiguationStage", kStageDisambiguation},
    {"AnalysisStage", kStageAnalysis},
    {"SourceTreeStage", kStageSourceTree},
    {"FinalStage", kStageFinal},
    {"PronounStage", kStagePronoun},
    {"LexicalRules", kStageLexicalRules},
    {"PreAnalysisStage", kStagePreAnalysis},
    {"VerbFrameStage", kStageVerbFrame},
    {"TNS_Present", kValueTnsPresent},
    {"TNS_Infinitive", kValueTnsInfinitive},
    {"TNS_PastTense", kValueTnsPastTense},
    {"TNS_Preterite", kValueTnsPreterite},
    {"TNS_Imperfect", kValueTnsImperfect},
    {"MOOD_Imperative", kValueMoodImperative},
    {"MOOD_Indicative", kValueMoodIndicative},
    {"True", kValueTrue},
    {"False", kValueFalse},
    {"ActiveVoice", kValueActiveVoice},
    {"PassiveVoice", kValuePassiveVoice},
    {"TruePassiveVoice", kValueTruePassiveVoice},
    {"SX_Comparative", kValueSxComparative},
    {"SX_Superlative", kValueSxSuperlative},
    {"NUM_Singular", kValueNumSingular},
    {"NUM_Plural", kValueNumPlural},
    {"Weak", kValueWeak},
    {"Mixed", kValueMixed},
    {"Strong", kValueStrong},
    {"Modal_Be", kValueModalBe},
    {"Modal_Have", kValueModalHave},
    {"Modal_Will", kValueModalWill},
    {"Modal_Would", kValueModalWould},
    {"Modal_Should", kValueModalShould},
    {"Modal_Might", kValueModalMight},
    {"Modal_May", kValueModalMay},
    {"Modal_Can", kValueModalCan},
    {"Modal_Could", kValueModalCould},
    {"Modal_Do", kValueModalDo},
    {"Modal_Must", kValueModalMust},
    {"Modal_UsedTo", kValueModalUsedTo},
    {"Modal_To", kValueModalTo},
    {"Modal_Wollen", kValueModalWollen},
    {"CASE_Nominative", kValueCaseNominative},
    {"CASE_Accusative", kValueCaseAccusative},
    {"CASE_Dative", kValueCaseDative},
    {"CASE_Genitive", kValueCaseGenitive},
    {"CASE_Undeclined", kValueCaseUndeclined},
    {"CASE_FifthForm", kValueCaseFifthForm},
    {"CASE_Reflexive", kValueCaseReflexive},
    {"CASE_ObjOfPrep", kValueCaseObjOfPrep},
    {"GEN_Feminine", kValueGenFeminine},
    {"GEN_Masculine", kValueGenMasculine},
    {"GEN_Neuter", kValueGenNeuter},
    {"TNS_Future", kValueTnsFuture},
    {"TNS_Conditional", kValueTnsConditional},
    {"FirstPerson", kValueFirstPerson},
    {"SecondPerson", kValueSecondPerson},
    {"ThirdPerson", kValueThirdPerson},
    {"MOOD_Subjunctive", kValueMoodSubjunctive},
    {"SX_Direct", kValueSxDirect},
    {"SX_Indirect", kValueSxIndirect},
    {"SX_Benefactive", kValueSxBenefactive},
    {"SX_Agent", kValueSxAgent},
    {"SX_Patient", kValueSxPatient},
    {"SX_Dative", kValueSxDative},
    {"SX_Instument", kValueSxInstrument},
    {"SX_Locative", kValueSxLocative},
    {"SX_Associative", kValueSxAssociative},
    {"TNS_Gerund", kValueTnsGerund},
    {"TNS_PastParticiple", kValueTnsPastParticiple},
    {"VerbFirst", kValueVerbFirst},
    {"VerbSecond", kValueVerbSecond},
    {"VerbLast", kValueVerbLast},
    {"SX_Formal", kValueSxFormal},
    {"SX_Familiar", kValueSxFamiliar},
    {"SX_FormalPlural", kValueSxFormalPlural},
    {"SX_FamiliarPlural", kValueSxFamiliarPlural},
    {"Human", kValueHuman},
    {"NonHuman", kValueNonHuman},
    {"SX_ComparativeLess", kValueSxComparativeLess},
    {"SX_SuperlativeLeast", kValueSxSuperlativeLeast},
    {"SX_ComparativeEqual", kValueSxComparativeEqual},
    {"SX_Subject", kValueSxSubject},
    {"SX_PredicateNominative", kValueSxPredicateNominative},
    {"SX_PredicateAdjective", kValueSxPredicateAdjective},
    {"SX_Time", kValueSxTime},
    {"SX_Particle", kValueSxParticle},
    {"SX_InfinitiveComplement", kValueSxInfinitiveComplement},
    {"SX_ParticipleComplement", kValueSxParticipleComplement},
    {"SX_BaseComplement", kValueSxBaseComplement},
    {"SX_Causative", kValueSxCausative},
    {"Modal_GoingTo", kValueModalGoingTo},
    {"TemporaryPassive", kValueTemporaryPassive},
    {"NonReversiblePassive", kValueNonReversiblePassive},
    {"DirectAudience", kValueDirectAudience},
    {"IndirectAudience", kValueIndirectAudience},
    {"TNS_Pluperfect", kValueTnsPluperfect},
    {"TNS_FutureSubj", kValueTnsFutureSubj},
    {"TNS_PersInfinitive", kValueTnsPersInfinitive},
    {"SX_InformalSingular", kValueSxInformalSingular},
    {"SX_InformalPlural", kValueSxInformalPlural},
    {"SX_FormalMasculineSingular", kValueSxFormalMasculineSingular},
    {"SX_FormalMasculinePlural", kValueSxFormalMasculinePlural},
    {"SX_FormalFeminineSingular", kValueSxFormalFeminineSingular},
    {"SX_FormalFemininePlural", kValueSxFormalFemininePlural},
    {"TNS_AdjFromPresPart", kValueTnsAdjFromPresPart},
    {"TNS_AdjFromPastPart", kValueTnsAdjFromPastPart},
    {"LANG_English", kLanguageEnglish},
    {"LANG_Spanish", kLanguageSpanish},
    {"LANG_German", kLanguageGerman},
    {"LANG_French", kLanguageFrench},
    {"LANG_Italian", kLanguageItalian},
    {"LANG_Portuguese", kLanguagePortuguese},
};

// Node kinds (class 307).
constexpr SKeywordNumber kNodeKinds[] = {
    {"WordNode", kNodeKindWord},
    {"PunctNode", kNodeKindPunct},
    {"Start", kNodeKindStart},
    {"End", kNodeKindEnd},
    {"StringNode", kNodeKindString},
    {"AuxNode", kNodeKindAux},
    {"NounPhrase", kNodeKindNounPhrase},
    {"Determiner", kNodeKindDeterminer},
    {"NounBar", kNodeKindNounBar},
    {"NounTheta", kNodeKindNounTheta},
    {"AdjectivePhrase", kNodeKindAdjectivePhrase},
    {"AdjectiveBar", kNodeKindAdjectiveBar},
    {"DeterminerBar", kNodeKindDeterminerBar},
    {"Statement", kNodeKindStatement},
    {"VerbBar", kNodeKindVerbBar},
    {"VerbPhrase", kNodeKindVerbPhrase},
    {"Object", kNodeKindObject},
    {"Subject", kNodeKindSubject},
    {"DirectObject", kNodeKindDirectObject},
    {"IndirectObject", kNodeKindIndirectObject},
    {"PrepositionPhrase", kNodeKindPrepositionPhrase},
    {"AdverbPhrase", kNodeKindAdverbPhrase},
    {"CardinalTheta", kNodeKindCardinalTheta},
    {"RelativeBar", kNodeKindRelativeBar},
    {"PredicateNominative", kNodeKindPredicateNominative},
    {"PredicateAdjective", kNodeKindPredicateAdjective},
    {"RelativeClause", kNodeKindRelativeClause},
    {"SubordinateClause", kNodeKindSubordinateClause},
    {"VerbPrepPhrase", kNodeKindVerbPrepPhrase},
    {"EmbeddedClause", kNodeKindEmbeddedClause},
    {"StatementAdverb", kNodeKindStatementAdverb},
    {"ComparativeAdjective", kNodeKindComparativeAdjective},
    {"ComparativeAdverb", kNodeKindComparativeAdverb},
    {"ComparativeNoun", kNodeKindComparativeNoun},
    {"EquativeAdjective", kNodeKindEquativeAdjective},
    {"EquativeAdverb", kNodeKindEquativeAdverb},
    {"EquativeNoun", kNodeKindEquativeNoun},
    {"NounComplex", kNodeKindNounComplex},
    {"Reserve1", kNodeKindReserve1},
    {"Reserve2", kNodeKindReserve2},
    {"Reserve3", kNodeKindReserve3},
    {"Reserve4", kNodeKindReserve4},
    {"Reserve5", kNodeKindReserve5},
    {"Reserve7", kNodeKindReserve7},
    {"Reserve8", kNodeKindReserve8},
    {"Reserve9", kNodeKindReserve9},
    {"ParticleNode", kNodeKindParticle},
    {"DeterminerPhrase", kNodeKindDeterminerPhrase},
    {"QuantifierPhrase", kNodeKindQuantifierPhrase},
    {"QuantifierBar", kNodeKindQuantifierBar},
    {"GerundPhrase", kNodeKindGerundPhrase},
    {"ParticiplePhrase", kNodeKindParticiplePhrase},
    {"InfinitivePhrase", kNodeKindInfinitivePhrase},
    {"AdverbGroup", kNodeKindAdverbGroup},
    {"PrepositionBar", kNodeKindPrepositionBar},
    {"SubordinateBar", kNodeKindSubordinateBar},
    {"InterrogativeBar", kNodeKindInterrogativeBar},
    {"IntensifierBar", kNodeKindIntensifierBar},
};

// Built-in procedures (class 331).
constexpr SKeywordNumber kBuiltIns[] = {
    {"InflectWord", kIntrinsicInflectWord},
    {"InflectVerb", kIntrinsicInflectVerb},
    {"ClassifyNP", kIntrinsicClassifyNP},
    {"CheckAntecedent", kIntrinsicCheckAntecedent},
    {"CheckVerbAntecedent", kIntrinsicCheckVerbAntecedent},
};

// Pairs a token class with the list of its keywords. Both table tests walk the same array of
// these, so a new class needs one entry there to be checked in both directions, and a new keyword
// needs one row in its list.
struct SKeywordClass {
  int32_t tokenClass;
  // A view that owns nothing. The lists it points to are constexpr arrays at namespace scope, so
  // they outlive every use, and the span takes its length from the array, which means that adding
  // a row needs no count to be updated.
  std::span<const SKeywordNumber> rows;
};

// The token classes whose keywords all stand for one of the constants.
constexpr SKeywordClass kNumberClasses[] = {
    {kTokAttributeName, kAttributeNames},   {kTokLinkAttribute, kLinkAttributes},
    {kTokGlobalVariable, kGlobalVariables}, {kTokConstant, kConstants},
    {kTokNodeKind, kNodeKinds},             {kTokBuiltIn, kBuiltIns},
};

// A table holding every keyword (the part-of-speech names read "***" while
// no text table is loaded; none of them is a number of these kinds).
struct SKeywordTable {
  // Filling the table in the constructor means that a test cannot look up a keyword before the
  // keywords are there. Each test makes its own table, so neither depends on what another did to
  // it.
  SKeywordTable() { table.AddKeywords(); }
  CRuleSymbolTable table;
};

// Goes from the lists to the table. For the row IsQuestion, for example, Find has to succeed,
// report the class kTokGlobalVariable and hand back an integer equal to kGlobalIsQuestion. It
// cannot notice a keyword that the lists leave out; the next test does that from the other side.
TEST(RuleLanguageNumbersTest, EveryConstantIsTheNumberOfItsKeyword) {
  SKeywordTable keywords;
  for (const SKeywordClass& kind : kNumberClasses) {
    for (const SKeywordNumber& row : kind.rows) {
      // Both results are declared inside the loop, so each row starts from fresh values and cannot
      // pass on what an earlier lookup left behind.
      int32_t tokenClass = 0;
      CParseValue value;
      // An assertion, because the class and value mean nothing when the keyword is not found. It
      // ends the whole test at the first missing keyword, while the three expectations below let
      // the remaining rows run and report together.
      ASSERT_TRUE(keywords.table.Find(row.keyword, tokenClass, value)) << row.keyword;
      EXPECT_EQ(tokenClass, kind.tokenClass) << row.keyword;
      // The type is checked apart from the number, so a keyword that carries something other than
      // an integer is reported as such and not just as a wrong number.
      EXPECT_EQ(value.GetType(), CParseValue::kTypeInteger) << row.keyword;
      EXPECT_EQ(value.GetInteger(), row.number) << row.keyword;
    }
  }
}

// Goes from the table to the lists. Together with the test above it makes the match complete: no
// row without a keyword, and no keyword of these classes without a row. A keyword added to the
// table in one of these classes fails here until it gets a constant and a row.
TEST(RuleLanguageNumbersTest, EveryKeywordOfTheseKindsHasAConstant) {
  SKeywordTable keywords;
  // The key is the keyword together with its class, so a keyword listed under the wrong class does
  // not count as present. A row repeated within one class is stored once, which keeps the size
  // comparable with the number of table entries.
  std::set<std::pair<std::string, int32_t>> listed;
  for (const SKeywordClass& kind : kNumberClasses) {
    for (const SKeywordNumber& row : kind.rows) listed.emplace(row.keyword, kind.tokenClass);
  }
  // Counts the table entries that belong to one of the covered classes; the others, such as the
  // part-of-speech names, are passed over.
  size_t held = 0;
  // The lambda captures by reference because it has to raise held and read listed in the enclosing
  // test. The entry's value goes unused, since the numbers are compared in the test above.
  keywords.table.ForEachEntry([&](const CRefString& name, int32_t tokenClass, const CParseValue&) {
    for (const SKeywordClass& kind : kNumberClasses) {
      // An entry is counted once for each matching row of kNumberClasses, so a token class may
      // appear there one time only. If it stood there twice, held would grow by two for each of
      // its keywords and the final comparison would fail.
      if (tokenClass != kind.tokenClass) continue;
      ++held;
      // A set holds a key at most once, so the count is 1 for a listed keyword and 0 for an
      // unlisted one. The message names the keyword and its class, which is what is needed to add
      // the row.
      EXPECT_EQ(listed.count({Text(name), tokenClass}), 1u)
          << Text(name) << " (class " << tokenClass << ") has no constant";
    }
  });
  // Catches what the check inside the loop cannot: an enumeration that visits nothing, or a listed
  // keyword that is never visited. The link attributes add 4 to each side, the global variables 8
  // and the built-ins 5. One extra global variable in the table would make held larger by one,
  // besides being named above.
  EXPECT_EQ(held, listed.size());
}

// The names come from the vocabulary functions and not from the symbol table, so no keyword table
// is built. These constants cannot be checked through a keyword of the same name, and the
// vocabulary's text is the other evidence that the number is right.
TEST(RuleLanguageNumbersTest, NumbersWithoutTheirOwnKeywordCarryTheVocabularysNames) {
  // The first five slots have no row in kAttributeNames. The last two do, under another spelling,
  // so here they show that the keyword and the vocabulary's name for one slot may differ.
  const std::pair<int32_t, const char*> slots[] = {
      {kSlotSupplementId, "SupplementId"}, {kSlotParenthetical, "Parenthetical"},
      {kSlotQuoteMark, "QuoteMark"},       {kSlotFormatData, "FormatData"},
      {kSlotPrecedingWords, "PrecedingWords"},
      // The keywords say Particle2 and HumanFlag.
      {kSlotParticle, "Particle"}, {kSlotHuman, "Human"},
  };
  for (const auto& [slot, name] : slots) EXPECT_EQ(Text(GetAttributeName(slot)), name);
  // Reserve6 fills the gap in kNodeKinds, which passes from Reserve5 to Reserve7. kNodeKindGroup
  // reads NounPhrase, the same word that is the keyword of kNodeKindNounPhrase, so the text from
  // GetNodeKindName is for display and is no reliable way back to a node kind.
  const std::pair<int32_t, const char*> kinds[] = {
      {kNodeKindRoot, "Root"},
      {kNodeKindReserve6, "Reserve6"},
      {kNodeKindGroup, "NounPhrase"},
      {kNodeKindParticle, "Particle"},  // the keyword says ParticleNode
  };
  // Compared as text, so a failure prints the name found beside the one expected, and no further
  // message is needed to find the row.
  for (const auto& [kind, name] : kinds) EXPECT_EQ(Text(GetNodeKindName(kind)), name);
}

// Ties the language constants to their letters. The first test ties the same constants to the
// LANG_ keywords, so the two together make keyword, constant and letter agree: LANG_German,
// kLanguageGerman and 'G' stand for one language.
TEST(RuleLanguageNumbersTest, LanguageCodesAreTheLanguageTables) {
  const std::pair<int32_t, char> languages[] = {
      {kLanguageEnglish, 'E'}, {kLanguageSpanish, 'S'}, {kLanguageGerman, 'G'},
      {kLanguageFrench, 'F'},  {kLanguageItalian, 'I'}, {kLanguagePortuguese, 'P'},
  };
  for (const auto& [language, letter] : languages) {
    // The lookup runs from letter to number, so two languages that shared a letter could not both
    // pass.
    EXPECT_EQ(LanguageIdFromLetter(letter), language) << letter;
  }
  // A letter that belongs to no language gives kLanguageNone, so a caller can tell an unknown
  // letter from a real language by that value.
  EXPECT_EQ(LanguageIdFromLetter('X'), kLanguageNone);
}

}  // namespace rule_language_numbers_test
