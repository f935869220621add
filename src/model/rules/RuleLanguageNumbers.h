// The rule language's numbers: the attribute slots of a word, the
// attribute values and stages, the global variables of a sentence, the node
// kinds, the built-in procedures, the procedure kinds and the language
// codes. Rule texts name them through the keyword table
// (RuleSymbolTable.cpp), compiled rules carry them, and the interpreter,
// source analysis, target generation and the engine store and compare
// them; the code names them from here (only the base library, below the
// model, keeps the two language codes its strings need). The table test of
// these numbers holds every constant to the number the keyword table gives
// its name, and every keyword of these kinds to a constant.
//
// Constants only: no storage, nothing to fail, no header but the language
// codes. The codes
// that index tables of their own stay with those tables: parts of speech
// (grammar/PartOfSpeech.h), form codes (grammar/LanguageGrammar.h) and
// reading-operation kinds (reading/ReadingOp.h).
#pragma once

#include <cstdint>

#include "model/grammar/LanguageCodes.h"

// Attribute slots of a word (attribute ids 0 to 66), named as the
// vocabulary prints them. 25 to 27 have no name; 45, 53 to 55 and 57 have
// no keyword; 19 is the keyword Particle2 and 46 HumanFlag; 28 to 31 are
// the link attributes.
enum : int32_t {
  kSlotWord = 0,
  kSlotTargetWord = 1,
  kSlotTense = 2,
  kSlotNumber = 3,
  kSlotMood = 4,
  kSlotPerfect = 5,
  kSlotNegative = 6,
  kSlotHidden = 7,  // the target word is not written
  kSlotVoice = 8,
  kSlotMorphologyDone = 9,
  kSlotCapitalized = 10,
  kSlotAllCaps = 11,
  kSlotComparison = 12,
  kSlotPerson = 13,
  kSlotIsPossessive = 14,
  kSlotStrength = 15,
  kSlotModal = 16,
  kSlotProgressive = 17,
  kSlotQuestion = 18,
  kSlotParticle = 19,
  kSlotAux = 20,
  kSlotAux2 = 21,
  kSlotAux3 = 22,
  kSlotCase = 23,
  kSlotGender = 24,
  kSlotVerbSubject = 28,
  kSlotAgreeWith = 29,
  kSlotIDOPron = 30,  // the indirect-object pronoun
  kSlotDOPron = 31,   // the direct-object pronoun
  kSlotObjectType = 32,
  kSlotObjectPrep = 33,
  kSlotCWFirstSingular = 34,
  kSlotCWFirstPlural = 35,
  kSlotCWSecondSingular = 36,
  kSlotCWSecondPlural = 37,
  kSlotCWThirdSingular = 38,
  kSlotCWThirdPlural = 39,
  kSlotTrailingWords = 40,
  kSlotVerbOrder = 41,
  kSlotExistential = 42,
  kSlotNegationForm = 43,
  kSlotSpecialPronoun = 44,
  kSlotSupplementId = 45,  // the word link: the node's source word, counted from 1
  kSlotHuman = 46,
  kSlotAntecedentPerson = 47,
  kSlotAntecedentNumber = 48,
  kSlotAntecedentGender = 49,
  kSlotAntecedentHuman = 50,
  kSlotPreventLexical = 51,
  kSlotModal2 = 52,
  kSlotParenthetical = 53,
  kSlotQuoteMark = 54,
  kSlotFormatData = 55,
  kSlotVerbReflexive = 56,
  kSlotPrecedingWords = 57,
  kSlotPartitive = 58,
  kSlotAddressFamiliar = 59,
  kSlotUnknownWord = 60,
  kSlotLiteralWord = 61,
  kSlotSynthOrdinal = 62,
  kSlotSynthHour = 63,
  kSlotIsFromCompound = 64,
  kSlotFromContraction = 65,
  kSlotIsFromPhrase = 66,
};

// Attribute values (1000 to 1099, by their keywords; 1005 and 1061 have
// none) and the empty value None.
enum : int32_t {
  kValueNone = 0,
  kValueTnsPresent = 1000,
  kValueTnsInfinitive = 1001,
  kValueTnsPastTense = 1002,
  kValueTnsPreterite = 1003,
  kValueTnsImperfect = 1004,
  kValueMoodImperative = 1006,
  kValueMoodIndicative = 1007,
  kValueTrue = 1008,
  kValueFalse = 1009,
  kValueActiveVoice = 1010,
  kValuePassiveVoice = 1011,
  kValueTruePassiveVoice = 1012,
  kValueSxComparative = 1013,
  kValueSxSuperlative = 1014,
  kValueNumSingular = 1015,
  kValueNumPlural = 1016,
  kValueWeak = 1017,
  kValueMixed = 1018,
  kValueStrong = 1019,
  kValueModalBe = 1020,
  kValueModalHave = 1021,
  kValueModalWill = 1022,
  kValueModalWould = 1023,
  kValueModalShould = 1024,
  kValueModalMight = 1025,
  kValueModalMay = 1026,
  kValueModalCan = 1027,
  kValueModalCould = 1028,
  kValueModalDo = 1029,
  kValueModalMust = 1030,
  kValueModalUsedTo = 1031,
  kValueModalTo = 1032,
  kValueModalWollen = 1033,
  kValueCaseNominative = 1034,
  kValueCaseAccusative = 1035,
  kValueCaseDative = 1036,
  kValueCaseGenitive = 1037,
  kValueCaseUndeclined = 1038,
  kValueCaseFifthForm = 1039,
  kValueCaseReflexive = 1040,
  kValueCaseObjOfPrep = 1041,
  kValueGenFeminine = 1042,
  kValueGenMasculine = 1043,
  kValueGenNeuter = 1044,
  kValueTnsFuture = 1045,
  kValueTnsConditional = 1046,
  kValueFirstPerson = 1047,
  kValueSecondPerson = 1048,
  kValueThirdPerson = 1049,
  kValueMoodSubjunctive = 1050,
  kValueSxDirect = 1051,
  kValueSxIndirect = 1052,
  kValueSxBenefactive = 1053,
  kValueSxAgent = 1054,
  kValueSxPatient = 1055,
  kValueSxDative = 1056,
  kValueSxInstrument = 1057,  // the keyword is spelt SX_Instument
  kValueSxLocative = 1058,
  kValueSxAssociative = 1059,
  kValueTnsGerund = 1060,
  kValueTnsPastParticiple = 1062,
  kValueVerbFirst = 1063,
  kValueVerbSecond = 1064,
  kValueVerbLast = 1065,
  kValueSxFormal = 1066,
  kValueSxFamiliar = 1067,
  kValueSxFormalPlural = 1068,
  kValueSxFamiliarPlural = 1069,
  kValueHuman = 1070,
  kValueNonHuman = 1071,
  kValueSxComparativeLess = 1072,
  kValueSxSuperlativeLeast = 1073,
  kValueSxComparativeEqual = 1074,
  kValueSxSubject = 1075,
  kValueSxPredicateNominative = 1076,
  kValueSxPredicateAdjective = 1077,
  kValueSxTime = 1078,
  kValueSxParticle = 1079,
  kValueSxInfinitiveComplement = 1080,
  kValueSxParticipleComplement = 1081,
  kValueSxBaseComplement = 1082,
  kValueSxCausative = 1083,
  kValueModalGoingTo = 1084,
  kValueTemporaryPassive = 1085,
  kValueNonReversiblePassive = 1086,
  kValueDirectAudience = 1087,
  kValueIndirectAudience = 1088,
  kValueTnsPluperfect = 1089,
  kValueTnsFutureSubj = 1090,
  kValueTnsPersInfinitive = 1091,
  kValueSxInformalSingular = 1092,
  kValueSxInformalPlural = 1093,
  kValueSxFormalMasculineSingular = 1094,
  kValueSxFormalMasculinePlural = 1095,
  kValueSxFormalFeminineSingular = 1096,
  kValueSxFormalFemininePlural = 1097,
  kValueTnsAdjFromPresPart = 1098,
  kValueTnsAdjFromPastPart = 1099,
};

// Stages: the numbers keyed rules are filed under.
enum : int32_t {
  kStageDisambiguation = 1,
  kStageAnalysis = 2,
  kStageSourceTree = 3,
  kStageFinal = 4,
  kStagePronoun = 5,
  kStageLexicalRules = 6,
  kStagePreAnalysis = 7,
  kStageVerbFrame = 8,
};

// Global variables of a sentence's root (0 to 31; 8 to 31 have no name).
enum : int32_t {
  kGlobalIsQuestion = 0,
  kGlobalEndPunctuation = 1,
  kGlobalFirstWordCaps = 2,
  kGlobalSourceLanguage = 3,  // a language code
  kGlobalTargetLanguage = 4,
  kGlobalAddressType = 5,
  kGlobalAuthorGender = 6,
  kGlobalAudience = 7,
};

// Node kinds, as a node answers GetNodeType: the base node, the text nodes
// and the phrase kinds 100 to 153. Root (55) and Reserve6 (137) have no
// keyword, 143 no name; the keywords say WordNode, PunctNode, StringNode,
// AuxNode and ParticleNode.
enum : int32_t {
  kNodeKindNone = 0,
  kNodeKindWord = 50,  // number nodes answer it too
  kNodeKindPunct = 52,
  kNodeKindStart = 53,
  kNodeKindEnd = 54,
  kNodeKindRoot = 55,
  kNodeKindString = 56,
  kNodeKindAux = 57,
  kNodeKindNounPhrase = 100,
  kNodeKindDeterminer = 101,
  kNodeKindNounBar = 102,
  kNodeKindNounTheta = 103,
  kNodeKindAdjectivePhrase = 104,
  kNodeKindAdjectiveBar = 105,
  kNodeKindDeterminerBar = 106,
  kNodeKindStatement = 107,
  kNodeKindVerbBar = 108,
  kNodeKindVerbPhrase = 109,
  kNodeKindObject = 110,
  kNodeKindSubject = 111,
  kNodeKindDirectObject = 112,
  kNodeKindIndirectObject = 113,
  kNodeKindPrepositionPhrase = 114,
  kNodeKindAdverbPhrase = 115,
  kNodeKindCardinalTheta = 116,
  kNodeKindRelativeBar = 117,
  kNodeKindPredicateNominative = 118,
  kNodeKindPredicateAdjective = 119,
  kNodeKindRelativeClause = 120,
  kNodeKindSubordinateClause = 121,
  kNodeKindVerbPrepPhrase = 122,
  kNodeKindEmbeddedClause = 123,
  kNodeKindStatementAdverb = 124,
  kNodeKindComparativeAdjective = 125,
  kNodeKindComparativeAdverb = 126,
  kNodeKindComparativeNoun = 127,
  kNodeKindEquativeAdjective = 128,
  kNodeKindEquativeAdverb = 129,
  kNodeKindEquativeNoun = 130,
  kNodeKindNounComplex = 131,
  kNodeKindReserve1 = 132,
  kNodeKindReserve2 = 133,
  kNodeKindReserve3 = 134,
  kNodeKindReserve4 = 135,
  kNodeKindReserve5 = 136,
  kNodeKindReserve6 = 137,
  kNodeKindReserve7 = 138,
  kNodeKindReserve8 = 139,
  kNodeKindReserve9 = 140,
  kNodeKindParticle = 141,
  kNodeKindDeterminerPhrase = 142,
  kNodeKindQuantifierPhrase = 144,
  kNodeKindQuantifierBar = 145,
  kNodeKindGerundPhrase = 146,
  kNodeKindParticiplePhrase = 147,
  kNodeKindInfinitivePhrase = 148,
  kNodeKindAdverbGroup = 149,
  kNodeKindPrepositionBar = 150,
  kNodeKindSubordinateBar = 151,
  kNodeKindInterrogativeBar = 152,
  kNodeKindIntensifierBar = 153,
  // Every kind from here up is a group node.
  kNodeKindGroup = kNodeKindNounPhrase,
};

// Built-in procedures, the numbers CallIntrinsic takes.
enum : int32_t {
  kIntrinsicInflectWord = 300,
  kIntrinsicInflectVerb = 301,
  kIntrinsicClassifyNP = 302,
  kIntrinsicCheckAntecedent = 303,
  kIntrinsicCheckVerbAntecedent = 304,
};

// Procedure kinds: the kind of a rule set and the kind byte of its
// compiled procedure.
enum : uint8_t {
  kProcedurePlain = 10,
  kProcedureLeftTraverse = 11,
  kProcedureDepthTraverse = 12,
  kProcedureRightReduce = 13,
  kProcedureTopTraverse = 14,
  kProcedureVerbFrame = 15,
  kProcedureReduceSet = 16,
  kProcedureKeyedRule = 17,
};

// Language codes (kLanguageEnglish … kLanguagePortuguese, kLanguageNone):
// grammar/LanguageCodes.h, below the rules, since the language table uses
// them too.
