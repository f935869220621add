/*
 * Maps the names of rule texts to a token class and a value, and fills that map with the rule
 * language's keywords. Entries hang in hash chains, with an array of recently found entries in
 * front; searches go through FindEntry and new entries through Push. Insert replaces what a name
 * had, so the order in which AddKeywords registers its lists decides which meaning of a repeated
 * name lasts. Lookup, GetToken and TakeIdentifier add an unknown name as an identifier, while Find
 * adds nothing. Entries made while scopeOpen_ is set are removed by CloseCompileScope.
 * RegisterKeywords fills the one process-wide table.
 */
#include "model/rules/RuleSymbolTable.h"

#include <cstring>
#include <new>

#include "base/core/MessageHook.h"
#include "base/core/NeverDestroyed.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/rules/LexicalAttributeKeywords.h"
#include "model/rules/RuleLanguageNumbers.h"

namespace {

// A keyword that brings its own token class. The value tells apart keywords of one class: Child
// and PChild are both kTokChild, with 2 and 5. It is 0 where the class alone says everything.
struct SKeyword {
  const char* name;
  int32_t tokenClass;
  int32_t value;
};

// Registered first: the verb-frame and action keywords.
constexpr SKeyword kFrameKeywords[] = {
    {"VERBFRAME", kTokVerbFrame, 0},           {"Obj", kTokFrameSlot, 102},
    {"Adv", kTokFrameSlot, 110},               {"Particle", kTokFrameSlot, 101},
    {"Make", kTokMake, 96},                    {"MakeAdverb", kTokMake, 111},
    {"AddObj", kTokAddObj, 97},                {"AddParticle", kTokFrameEdit, 109},
    {"VerbAction", kTokVerbAction, 0},         {"ALL", kTokAll, 0},
    {"AddPunct", kTokAddPunct, 0},             {"AddTargetWord", kTokAddTargetWord, 0},
    {"AddSourceWord", kTokAddSourceWord, 0},   {"NonGrammatical", kTokPartOfSpeech, 17},
};

// The keywords of classes with one or a few names.
constexpr SKeyword kSingleKeywords[] = {
    {"Nil", kTokNil, 0},                       {"Value", kTokValue, 0},
    {"Node", kTokNode, 0},                     {"CurNode", kTokCurNode, 0},
    {"ExcludeMorph", kTokExcludeMorph, 0},     {"ExcludeAttr", kTokExcludeAttr, 0},
    {"SetAttr", kTokSetAttr, 0},               {"RefAttr", kTokRefAttr, 0},
    {"AddGroup", kTokAddGroup, 0},             {"if", kTokIf, 0},
    {"else", kTokElse, 0},                     {"Verbal", kTokVerbal, 0},
    {"Phrasal", kTokVerbal, 1},                {"Nominal", kTokNominal, 0},
    {"Category", kTokCategory, 0},             {"HasAttr", kTokHasAttr, 0},
    {"IsAttr", kTokIsAttr, 0},                 {"Source", kTokSource, 0},
    {"Target", kTokTarget, 0},                 {"CPair", kTokCPair, 0},
    {"Last", kTokLast, 0},                     {"First", kTokFirst, 0},
    {"Trans", kTokTrans, 0},                   {"Child", kTokChild, 2},
    {"PChild", kTokChild, 5},                  {"Parent", kTokParent, 0},
    {"DepthTraverse", kTokDepthTraverse, 0},   {"LeftTraverse", kTokLeftTraverse, 0},
    {"RightReduce", kTokRightReduce, 0},       {"TopTraverse", kTokTopTraverse, 0},
    {"Procedure", kTokProcedure, 0},           {"REDUCESETXXX", kTokProcedure, 1},
    {"NodeType", kTokNodeType, 0},             {"PunctType", kTokPunctType, 0},
    {"Referents", kTokReferents, 0},           {"Primary", kTokPrimary, 0},
    {"Guess", kTokGuess, 0},                   {"Disambiguate", kTokDisambiguate, 0},
    {"Delete", kTokFrameEdit, 105},            {"VerbSubject", kTokLinkAttribute, 28},
    {"AgreeWith", kTokLinkAttribute, 29},      {"IDOPron", kTokLinkAttribute, 30},
    {"DOPron", kTokLinkAttribute, 31},         {"InflectWord", kTokBuiltIn, 300},
    {"InflectVerb", kTokBuiltIn, 301},         {"ClassifyNP", kTokBuiltIn, 302},
    {"CheckAntecedent", kTokBuiltIn, 303},     {"CheckVerbAntecedent", kTokBuiltIn, 304},
    {"AddAuxNode", kTokAddAuxNode, 0},         {"AddAux2Node", kTokAddAux2Node, 0},
    {"AddAux3Node", kTokAddAux3Node, 0},       {"AddStringNode", kTokAddStringNode, 0},
    {"As", kTokAs, 0},                         {"AgreesWith", kTokAgreesWith, 0},
    {"IsParticleOf", kTokIsParticleOf, 0},     {"AddSubjectPPro", kTokAddSubjectPPro, 0},
    {"CallKeyedRules", kTokCallKeyedRules, 0}, {"ChangeWord", kTokChangeWord, 0},
    {"CombineParticle", kTokCombineParticle, 0}, {"SetPrimary", kTokSetPrimary, 0},
    {"AddSecondary", kTokAddSecondary, 0},
};

// A keyword whose token class is given once for its whole list, in the call to RegisterAll.
struct SNamedValue {
  const char* name;
  int32_t value;
};

// Punctuation types by character code. Question stands first: it is
// registered again as an attribute below, which is the registration that
// counts, so the question mark has no punctuation keyword.
constexpr SNamedValue kPunctuation[] = {
    {"Question", 63},     {"P_Or", -90},          {"Ellipsis", 1},       {"DoubleDash", 2},
    {"Exclamation", 33},  {"Quote", 34},          {"P_Pound", 35},       {"P_Dollar", 36},
    {"Percent", 37},      {"P_Ampersand", 38},    {"LParen", 40},        {"RParen", 41},
    {"P_Asterisk", 42},   {"P_Plus", 43},         {"Comma", 44},         {"Dash", 45},
    {"Period", 46},       {"Slash", 47},          {"Colon", 58},         {"SemiColon", 59},
    {"P_LessThan", 60},   {"P_GreaterThan", 62},  {"P_At", 64},          {"P_LeftBracket", 91},
    {"BackSlash", 92},    {"P_RightBracket", 93}, {"P_Circumflex", 94},  {"P_LeftTick", 96},
    {"P_LeftBrace", 123}, {"P_Bar", 124},         {"P_RightBrace", 125}, {"P_Tilde", 126},
};

// Attribute names by attribute id (the slot number of a reading).
constexpr SNamedValue kAttributes[] = {
    {"Word", 0},              {"TargetWord", 1},        {"Tense", 2},
    {"Number", 3},            {"Mood", 4},              {"Perfect", 5},
    {"Negative", 6},          {"Hidden", 7},            {"Voice", 8},
    {"MorphologyDone", 9},    {"Capitalized", 10},      {"AllCaps", 11},
    {"Comparison", 12},       {"Person", 13},           {"IsPossessive", 14},
    {"Strength", 15},         {"Modal", 16},            {"Progressive", 17},
    {"Question", 18},         {"Particle2", 19},        {"Aux", 20},
    {"Aux2", 21},             {"Aux3", 22},             {"Case", 23},
    {"Gender", 24},           {"ObjectType", 32},       {"ObjectPrep", 33},
    {"CWFirstSingular", 34},  {"CWFirstPlural", 35},    {"CWSecondSingular", 36},
    {"CWSecondPlural", 37},   {"CWThirdSingular", 38},  {"CWThirdPlural", 39},
    {"TrailingWords", 40},    {"VerbOrder", 41},        {"Existential", 42},
    {"NegationForm", 43},     {"SpecialPronoun", 44},   {"HumanFlag", 46},
    {"AntecedentPerson", 47}, {"AntecedentNumber", 48}, {"AntecedentGender", 49},
    {"AntecedentHuman", 50},  {"PreventLexical", 51},   {"Modal2", 52},
    {"VerbReflexive", 56},    {"Partitive", 58},        {"AddressFamiliar", 59},
    {"UnknownWord", 60},      {"LiteralWord", 61},      {"SynthOrdinal", 62},
    {"SynthHour", 63},        {"IsFromCompound", 64},   {"FromContraction", 65},
    {"IsFromPhrase", 66},
};

// Global variables by number.
constexpr SNamedValue kGlobalVariables[] = {
    {"IsQuestion", 0},     {"EndPunctuation", 1}, {"FirstWordCaps", 2}, {"SourceLanguage", 3},
    {"TargetLanguage", 4}, {"AddressType", 5},    {"AuthorGender", 6},  {"Audience", 7},
};

// Named constants: the stages, then the attribute values.
constexpr SNamedValue kConstants[] = {
    {"None", 0},
    {"DisambiguationStage", 1},
    {"AnalysisStage", 2},
    {"SourceTreeStage", 3},
    {"FinalStage", 4},
    {"PronounStage", 5},
    {"LexicalRules", 6},
    {"PreAnalysisStage", 7},
    {"VerbFrameStage", 8},
    {"TNS_Present", 1000},
    {"TNS_Infinitive", 1001},
    {"TNS_PastTense", 1002},
    {"TNS_Preterite", 1003},
    {"TNS_Imperfect", 1004},
    {"MOOD_Imperative", 1006},
    {"MOOD_Indicative", 1007},
    {"True", 1008},
    {"False", 1009},
    {"ActiveVoice", 1010},
    {"PassiveVoice", 1011},
    {"TruePassiveVoice", 1012},
    {"SX_Comparative", 1013},
    {"SX_Superlative", 1014},
    {"NUM_Singular", 1015},
    {"NUM_Plural", 1016},
    {"Weak", 1017},
    {"Mixed", 1018},
    {"Strong", 1019},
    {"Modal_Be", 1020},
    {"Modal_Have", 1021},
    {"Modal_Will", 1022},
    {"Modal_Would", 1023},
    {"Modal_Should", 1024},
    {"Modal_Might", 1025},
    {"Modal_May", 1026},
    {"Modal_Can", 1027},
    {"Modal_Could", 1028},
    {"Modal_Do", 1029},
    {"Modal_Must", 1030},
    {"Modal_UsedTo", 1031},
    {"Modal_To", 1032},
    {"Modal_Wollen", 1033},
    {"CASE_Nominative", 1034},
    {"CASE_Accusative", 1035},
    {"CASE_Dative", 1036},
    {"CASE_Genitive", 1037},
    {"CASE_Undeclined", 1038},
    {"CASE_FifthForm", 1039},
    {"CASE_Reflexive", 1040},
    {"CASE_ObjOfPrep", 1041},
    {"GEN_Feminine", 1042},
    {"GEN_Masculine", 1043},
    {"GEN_Neuter", 1044},
    {"TNS_Future", 1045},
    {"TNS_Conditional", 1046},
    {"FirstPerson", 1047},
    {"SecondPerson", 1048},
    {"ThirdPerson", 1049},
    {"MOOD_Subjunctive", 1050},
    {"SX_Direct", 1051},
    {"SX_Indirect", 1052},
    {"SX_Benefactive", 1053},
    {"SX_Agent", 1054},
    {"SX_Patient", 1055},
    {"SX_Dative", 1056},
    {"SX_Instument", 1057},
    {"SX_Locative", 1058},
    {"SX_Associative", 1059},
    {"TNS_Gerund", 1060},
    {"TNS_PastParticiple", 1062},
    {"VerbFirst", 1063},
    {"VerbSecond", 1064},
    {"VerbLast", 1065},
    {"SX_Formal", 1066},
    {"SX_Familiar", 1067},
    {"SX_FormalPlural", 1068},
    {"SX_FamiliarPlural", 1069},
    {"Human", 1070},
    {"NonHuman", 1071},
    {"SX_ComparativeLess", 1072},
    {"SX_SuperlativeLeast", 1073},
    {"SX_ComparativeEqual", 1074},
    {"SX_Subject", 1075},
    {"SX_PredicateNominative", 1076},
    {"SX_PredicateAdjective", 1077},
    {"SX_Time", 1078},
    {"SX_Particle", 1079},
    {"SX_InfinitiveComplement", 1080},
    {"SX_ParticipleComplement", 1081},
    {"SX_BaseComplement", 1082},
    {"SX_Causative", 1083},
    {"Modal_GoingTo", 1084},
    {"TemporaryPassive", 1085},
    {"NonReversiblePassive", 1086},
    {"DirectAudience", 1087},
    {"IndirectAudience", 1088},
    {"TNS_Pluperfect", 1089},
    {"TNS_FutureSubj", 1090},
    {"TNS_PersInfinitive", 1091},
    {"SX_InformalSingular", 1092},
    {"SX_InformalPlural", 1093},
    {"SX_FormalMasculineSingular", 1094},
    {"SX_FormalMasculinePlural", 1095},
    {"SX_FormalFeminineSingular", 1096},
    {"SX_FormalFemininePlural", 1097},
    {"TNS_AdjFromPresPart", 1098},
    {"TNS_AdjFromPastPart", 1099},
};

// Named constants for the language codes, so that a rule shared by several
// directions can ask which language it runs on (SourceLanguage ==
// LANG_German).
constexpr SNamedValue kLanguages[] = {
    {"LANG_English", kLanguageEnglish}, {"LANG_Spanish", kLanguageSpanish},
    {"LANG_German", kLanguageGerman},   {"LANG_French", kLanguageFrench},
    {"LANG_Italian", kLanguageItalian}, {"LANG_Portuguese", kLanguagePortuguese},
};

// Inflected-form names by form code.
constexpr const char* kFormNames[] = {
    "Nominative",          "Plural",              "Singular",
    "Possessive",          "Accusative",          "Dative",
    "Genitive",            "NotDeclined",         "SubjectPro",
    "ObjectPro",           "PossPro",             "ObjectPrepPro",
    "DirectPro",           "ReflexivePro",        "FirstSingular",
    "SecondSingular",      "ThirdSingular",       "FirstPlural",
    "SecondPlural",        "ThirdPlural",         "PastPart",
    "PresentPart",         "Gerund",              "Infinitive",
    "Future",              "Conditional",         "Imperfect",
    "Preterite",           "Present",             "Imperative",
    "PresSubj",            "PastSubj",            "Subjunctive",
    "Inflected",           "NoComparison",        "Comparative",
    "Superlative",         "PluralAdj",           "MasculineMorph",
    "FeminineMorph",       "Fraction",            "IndirectPro",
    "PastTense",           "NeuterMorph",         "MasculineNominative",
    "MasculineAccusative", "MasculineDative",     "MasculineGenitive",
    "FeminineNominative",  "FeminineAccusative",  "FeminineDative",
    "FeminineGenitive",    "NeuterNominative",    "NeuterAccusative",
    "NeuterDative",        "NeuterGenitive",      "PluralNominative",
    "PluralAccusative",    "PluralDative",        "PluralGenitive",
    "PluralParticiple",    "MasculineParticiple", "FeminineParticiple",
    "SingularParticiple",  "StrongMorph",         "WeakMorph",
    "Pluperfect",          "FutureSubj",          "PersInfinitive",
    "AdjFromPresPart",     "AdjFromPastPart",     "Diminutive",
};

// Node kinds.
constexpr SNamedValue kNodeKinds[] = {
    {"WordNode", 50},              {"PunctNode", 52},             {"Start", 53},
    {"End", 54},                   {"StringNode", 56},            {"AuxNode", 57},
    {"NounPhrase", 100},           {"Determiner", 101},           {"NounBar", 102},
    {"NounTheta", 103},            {"AdjectivePhrase", 104},      {"AdjectiveBar", 105},
    {"DeterminerBar", 106},        {"Statement", 107},            {"VerbBar", 108},
    {"VerbPhrase", 109},           {"Object", 110},               {"Subject", 111},
    {"DirectObject", 112},         {"IndirectObject", 113},       {"PrepositionPhrase", 114},
    {"AdverbPhrase", 115},         {"CardinalTheta", 116},        {"RelativeBar", 117},
    {"PredicateNominative", 118},  {"PredicateAdjective", 119},   {"RelativeClause", 120},
    {"SubordinateClause", 121},    {"VerbPrepPhrase", 122},       {"EmbeddedClause", 123},
    {"StatementAdverb", 124},      {"ComparativeAdjective", 125}, {"ComparativeAdverb", 126},
    {"ComparativeNoun", 127},      {"EquativeAdjective", 128},    {"EquativeAdverb", 129},
    {"EquativeNoun", 130},         {"NounComplex", 131},          {"Reserve1", 132},
    {"Reserve2", 133},             {"Reserve3", 134},             {"Reserve4", 135},
    {"Reserve5", 136},             {"Reserve7", 138},             {"Reserve8", 139},
    {"Reserve9", 140},             {"ParticleNode", 141},         {"DeterminerPhrase", 142},
    {"QuantifierPhrase", 144},     {"QuantifierBar", 145},        {"GerundPhrase", 146},
    {"ParticiplePhrase", 147},     {"InfinitivePhrase", 148},     {"AdverbGroup", 149},
    {"PrepositionBar", 150},       {"SubordinateBar", 151},       {"InterrogativeBar", 152},
    {"IntensifierBar", 153},
};

// The highest part-of-speech code whose names are keywords.
constexpr uint8_t kLastKeywordPartOfSpeech = 20;
// The text-table column of the English names.
constexpr int32_t kEnglishNamesColumn = 9;

// Answers how many names it registered.
uint32_t RegisterAll(CRuleSymbolTable& table, const SNamedValue* rows, size_t count,
                     int32_t tokenClass) {
  // Rows are inserted in order, so the later of two equal names wins. The answer counts rows, not
  // new entries: a name that replaces an older one is counted again.
  for (size_t i = 0; i < count; ++i) {
    table.Insert(CRefString(rows[i].name), tokenClass, CParseValue(rows[i].value));
  }
  return static_cast<uint32_t>(count);
}

// Takes the row count from the array type, so a list can grow without a count to keep in step.
template <size_t N>
uint32_t RegisterAll(CRuleSymbolTable& table, const SNamedValue (&rows)[N], int32_t tokenClass) {
  return RegisterAll(table, rows, N, tokenClass);
}

}  // namespace

// --- The table ---------------------------------------------------------------------

CRuleSymbolTable::~CRuleSymbolTable() {
  // The table owns its entries. The next pointer is read before the delete, since the entry that
  // holds it is gone afterwards.
  for (SEntry*& head : buckets_) {
    while (head != nullptr) {
      SEntry* next = head->next;
      delete head;
      head = next;
    }
  }
}

uint32_t CRuleSymbolTable::Hash(const CRefString& name) { return Hash(name.GetText(), name.GetLength()); }

// The bucket number of a name. FindEntry and Push take the same remainder from a full hash they
// already have, so all of them must divide by kBucketCount.
uint32_t CRuleSymbolTable::Hash(const char* text, uint32_t length) {
  return FullHash(text, length) % kBucketCount;
}

// Each step shifts the hash left by four bits and adds the next byte. For "if" that is 105, then
// 105 * 16 + 102 = 1782. Letter case is not folded, so names differing only in case are different
// names. An empty name hashes to 0.
uint32_t CRuleSymbolTable::FullHash(const char* text, uint32_t length) {
  uint32_t h = 0;
  for (uint32_t i = 0; i < length; ++i) {
    // Read as unsigned, so that bytes above 127 add the same amount whether or not plain char is
    // signed.
    const auto c = static_cast<uint8_t>(text[i]);
    // The top four bits come back in at bits 4 to 7.
    h = ((h << 4) ^ ((h & 0xF0FFFFFFu) >> 24)) + c;
  }
  return h;
}

namespace {

// The hash is compared first because it rejects most other names cheaply, but it cannot decide
// alone: "ab" and "bR" both hash to 1650. The length must match before memcmp runs, or it could
// read past the end of the stored name.
template <typename Entry>
bool HoldsName(const Entry& entry, uint32_t hash, const char* text, uint32_t length) {
  return entry.fullHash == hash && entry.name.GetLength() == length &&
         std::memcmp(entry.name.GetText(), text, length) == 0;
}

}  // namespace

// Tries the recent slot for this hash, then walks the chain. A hit in the chain takes over the
// slot, so even this const search changes recent_. Misses are not remembered, which is why adding
// an entry needs no update there. The pointer stays good until the entry is deleted.
CRuleSymbolTable::SEntry* CRuleSymbolTable::FindEntry(const char* text, uint32_t length) const {
  const uint32_t hash = FullHash(text, length);
  SEntry*& recent = recent_[hash % kRecentCount];
  if (recent != nullptr && HoldsName(*recent, hash, text, length)) return recent;
  for (SEntry* entry = buckets_[hash % kBucketCount]; entry != nullptr; entry = entry->next) {
    if (HoldsName(*entry, hash, text, length)) {
      recent = entry;
      return entry;
    }
  }
  return nullptr;
}

// Must run before an entry is deleted, because it reads the entry's hash and the slot would
// otherwise keep a dangling pointer. Several entries can share a slot, so it is cleared only if it
// holds this very entry.
void CRuleSymbolTable::Forget(const SEntry* entry) {
  SEntry*& recent = recent_[entry->fullHash % kRecentCount];
  if (recent == entry) recent = nullptr;
}

// Adds an entry without looking for an older one of the same name; callers search first, which
// keeps names unique in the table. When no entry can be made, the answer is null, status_ becomes
// 1 and the chains stay as they were.
CRuleSymbolTable::SEntry* CRuleSymbolTable::Push(const CRefString& name, int32_t tokenClass,
                                                 const CParseValue& value) {
  // The entry records whether a compile scope is open now, and keeps its full hash so that later
  // searches and Forget need not compute it again.
  SEntry* entry = ShouldFailAllocation(kRuleSymbolAllocations)
                      ? nullptr
                      : new (std::nothrow) SEntry{tokenClass, name, value, nullptr, scopeOpen_,
                                                  FullHash(name.GetText(), name.GetLength())};
  if (entry == nullptr) {
    status_ = 1;
    return nullptr;
  }
  // The new entry goes to the front of its chain, so the names added last are met first.
  SEntry*& head = buckets_[entry->fullHash % kBucketCount];
  entry->next = head;
  head = entry;
  return entry;
}

// A replaced entry keeps the scope mark it was created with. A name first met inside a compile
// scope is therefore still removed at its close, and a permanent name given a new meaning inside
// the scope keeps that meaning afterwards.
void CRuleSymbolTable::Insert(const CRefString& name, int32_t tokenClass,
                              const CParseValue& value) {
  if (SEntry* entry = FindEntry(name)) {
    entry->tokenClass = tokenClass;
    entry->value = value;
    return;
  }
  Push(name, tokenClass, value);
}

// An unknown name gets its own text as its value. The local copy is returned, so the caller
// receives the right value even if the entry could not be stored.
CParseValue CRuleSymbolTable::Lookup(const CRefString& name) {
  if (const SEntry* entry = FindEntry(name)) return entry->value;
  const CParseValue identifier(name);
  Push(name, kTokIdentifier, identifier);
  return identifier;
}

// Answers the token class alone. Unlike Lookup, it stores an unknown name with an empty value, so
// a later Lookup of that name answers the empty value, while TakeIdentifier supplies the name
// instead.
int32_t CRuleSymbolTable::GetToken(const CRefString& name) {
  // The trace comes before the search, so known and unknown names are both reported.
  if (RuleTraceSwitch() != 0) {
    CallMessageHook(("recognizing symbol: \"" + name + "\"\n").GetText());
  }
  if (const SEntry* entry = FindEntry(name)) return entry->tokenClass;
  Push(name, kTokIdentifier, CParseValue());
  return kTokIdentifier;
}

int32_t CRuleSymbolTable::TakeIdentifier(const CRefString& name, CParseValue& value) {
  return TakeIdentifier(name.GetText(), name.GetLength(), value);
}

// Gives token class and value with one search. It works on raw bytes so that a name already in the
// table needs no string built for it, unless tracing is on; the text need not end in a null, since
// the length goes along everywhere.
int32_t CRuleSymbolTable::TakeIdentifier(const char* text, uint32_t length, CParseValue& value) {
  if (RuleTraceSwitch() != 0) {
    const CRefString name = CRefString::FromBytes(text, length);
    CallMessageHook(("recognizing symbol: \"" + name + "\"\n").GetText());
  }
  if (const SEntry* entry = FindEntry(text, length)) {
    // An identifier without a value, such as GetToken leaves behind. The caller is given its name
    // as the value, but the entry itself stays empty.
    const bool nameless = entry->tokenClass == kTokIdentifier &&
                          entry->value.GetType() == CParseValue::kTypeNone;
    // The entry's name has the very bytes asked for.
    value = nameless ? CParseValue(entry->name) : entry->value;
    return entry->tokenClass;
  }
  // The bytes are copied into a string only now, for an entry that will outlive the caller's
  // buffer. The value is set before Push, so the caller has it even if the allocation fails.
  const CRefString name = CRefString::FromBytes(text, length);
  value = CParseValue(name);
  Push(name, kTokIdentifier, value);
  return kTokIdentifier;
}

// Ends the compile scope and deletes the entries made during it; those made outside stay. Entries
// pushed after this call are permanent until a scope is open again. Pointers to the deleted
// entries must not be kept.
void CRuleSymbolTable::CloseCompileScope() {
  scopeOpen_ = false;
  for (SEntry*& head : buckets_) {
    // link points at the pointer that leads to the current entry, be it the bucket head or some
    // entry's next, so removing the first entry needs no special case. After a removal link stays
    // put, because it already leads to the following entry. In a chain of scoped, permanent,
    // scoped, only the middle one is left, with a null next.
    for (SEntry** link = &head; *link != nullptr;) {
      SEntry* entry = *link;
      if (!entry->compileScoped) {
        link = &entry->next;
        continue;
      }
      *link = entry->next;
      Forget(entry);
      delete entry;
    }
  }
}

// A pure query: on a miss both outputs keep what the caller had in them. An identifier with an
// empty value is given back as empty, without the name that TakeIdentifier would put in.
bool CRuleSymbolTable::Find(const CRefString& name, int32_t& tokenClass,
                            CParseValue& value) const {
  const SEntry* entry = FindEntry(name);
  if (entry == nullptr) return false;
  tokenClass = entry->tokenClass;
  value = entry->value;
  return true;
}

// Walks every chain, so the cost grows with the table. It counts distinct names, identifiers
// included, and so need not equal the sum of the registration counts.
uint32_t CRuleSymbolTable::GetEntryCount() const {
  uint32_t count = 0;
  for (const SEntry* head : buckets_) {
    for (const SEntry* entry = head; entry != nullptr; entry = entry->next) ++count;
  }
  return count;
}

// Registers the keyword lists in a fixed order and answers the registrations made, per group.
// Moving a list can change which meaning a shared name ends up with. Question, for example, is
// first punctuation 63 and then attribute 18, so punctuation must come before the attributes.
// Failed allocations do not lower the counts; they show in status_.
SKeywordRegistrations CRuleSymbolTable::AddKeywords() {
  SKeywordRegistrations made;
  for (const SKeyword& keyword : kFrameKeywords) {
    Insert(CRefString(keyword.name), keyword.tokenClass, CParseValue(keyword.value));
    ++made.frame;
  }
  // The part-of-speech names come from the text table; a later keyword of
  // the same spelling replaces them.
  for (uint8_t code = 0; code <= kLastKeywordPartOfSpeech; ++code) {
    // Each code has a pair of names, and both lead to the same code. Codes 0 to 20 thus give 21 *
    // 2 = 42 registrations, even where a name is repeated.
    const CStringPair names = GetPartOfSpeechNames(code, kEnglishNamesColumn);
    Insert(names.GetFirst(), kTokPartOfSpeech, CParseValue(code));
    Insert(names.GetSecond(), kTokPartOfSpeech, CParseValue(code));
    made.partOfSpeech += 2;
  }
  for (const SKeyword& keyword : kSingleKeywords) {
    Insert(CRefString(keyword.name), keyword.tokenClass, CParseValue(keyword.value));
    ++made.rest;
  }
  made.rest += RegisterAll(*this, kPunctuation, kTokPunctuation);
  made.rest += RegisterAll(*this, kAttributes, kTokAttributeName);
  made.rest += RegisterAll(*this, kGlobalVariables, kTokGlobalVariable);
  made.rest += RegisterAll(*this, kConstants, kTokConstant);
  // Languages share the token class of the other constants, so rule texts can use them in the same
  // places.
  made.rest += RegisterAll(*this, kLanguages, kTokConstant);
  // The position in the list is the form code: Nominative is 0, Possessive 3 and Diminutive 71. A
  // name put in the middle would renumber all those after it.
  for (size_t code = 0; code < sizeof kFormNames / sizeof kFormNames[0]; ++code) {
    Insert(CRefString(kFormNames[code]), kTokFormCode, CParseValue(static_cast<int32_t>(code)));
    ++made.rest;
  }
  for (const SLexicalAttributeKeyword& attribute : kLexicalAttributeKeywords) {
    // Stored as a bit number: the number of the mask's single bit.
    const int32_t mask = static_cast<int32_t>(1u << attribute.bit);
    Insert(CRefString(attribute.keyword), kTokLexicalAttribute,
           CParseValue(LowestSetBitIndex(mask)));
    ++made.rest;
  }
  made.rest += RegisterAll(*this, kNodeKinds, kTokNodeKind);
  return made;
}

// Fills only the shared table, and later calls return at once. The counts are dropped here; a
// caller who wants them uses AddKeywords on a table of its own.
void CRuleSymbolTable::RegisterKeywords() {
  static bool registered = false;
  // Set before the first insertion: registration runs once, whatever
  // happens during it.
  if (registered) return;
  registered = true;
  RuleSymbols().AddKeywords();
}

// --- Process-wide state ------------------------------------------------------------------

CRuleSymbolTable& RuleSymbols() {
  // constinit makes the compiler insist on constant initialization, so the table is ready before
  // any constructor of a static object runs and can be used from there. Every call answers the
  // same table.
  static constinit CNeverDestroyed<CRuleSymbolTable> table;
  return table.Get();
}

// Returned by reference so that callers can both read and set it. It starts at 0; any other value
// makes GetToken and TakeIdentifier report each name to the message hook.
uint8_t& RuleTraceSwitch() {
  static uint8_t traceSwitch = 0;
  return traceSwitch;
}

// Counts up from bit 0 to the first one set: mask 40, binary 101000, answers 3. Higher set bits do
// not matter.
int32_t LowestSetBitIndex(int32_t mask) {
  // Tested as unsigned, so a mask with only the sign bit set answers 31.
  const auto bits = static_cast<uint32_t>(mask);
  // Without this test the loop below would find no bit to stop at and shift past the width of the
  // type. The 0 answered here is also the answer for mask 1, so only the hook call tells the two
  // apart.
  if (bits == 0) {
    CallMessageHook("b()");
    return 0;
  }
  int32_t index = 0;
  while ((bits & (1u << index)) == 0) ++index;
  return index;
}
