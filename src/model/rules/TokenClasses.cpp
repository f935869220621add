/*
 * Translates between token class numbers and their printable names, in both directions, over one
 * constant table. A class number minus the first class is its row, so number to name is a direct
 * index, while name to number is a scan. The end-of-input class has no row, and both functions
 * handle it before they touch the table.
 */
#include "model/rules/TokenClasses.h"

#include <cstring>

namespace {

// The position is the number: with the first class at 258, row 58 is TokIdentifier, 316. The
// unused names hold their places so that later rows do not shift. A name left out would also leave
// a null last row, which FindTokenClass would pass to strcmp.
constexpr const char* kNames[kTokenClassCount] = {
    "TokComma",
    "TokNil",
    "TokAddPunct",
    "TokAddSourceWord",
    "TokAddTargetWord",
    "TokValue",
    "TokLeftParen",
    "TokPartOfSpeech",
    "TokPlus",
    "TokString",
    "TokRightParen",
    "TokAttributeName",
    "TokGlobalVariable",
    "TokNode",
    "TokDot",
    "TokCurNode",
    "TokExcludeMorph",
    "TokExcludeAttr",
    "TokSetAttr",
    "TokRefAttr",
    "TokAssign",
    "TokConstant",
    "TokGreater",
    "TokLeftBracket",
    "TokRightBracket",
    "TokLess",
    "TokAddGroup",
    "TokSlash",
    "TokBackslash",
    "TokIf",
    "TokLeftBrace",
    "TokRightBrace",
    "TokElse",
    "TokVerbal",
    "TokNominal",
    "TokEqual",
    "TokCategory",
    "TokNotEqual",
    "TokColon",
    "TokFormCode",
    "TokLexicalAttribute",
    "TokHasAttr",
    "TokIsAttr",
    "TokSource",
    "TokTarget",
    "TokCPair",
    "TokLast",
    "TokFirst",
    "TokTrans",
    "TokNodeKind",
    "TokChild",
    "TokParent",
    "TokPunctuation",
    "TokNot",
    "TokDepthTraverse",
    "TokLeftTraverse",
    "TokRightReduce",
    "TokTopTraverse",
    "TokIdentifier",
    "TokSemicolon",
    "TokProcedure",
    "TokUnused319",
    "TokArrow",
    "TokUnused321",
    "TokNodeType",
    "TokPunctType",
    "TokReferents",
    "TokPrimary",
    "TokAll",
    "TokGuess",
    "TokDisambiguate",
    "TokFrameEdit",
    "TokLinkAttribute",
    "TokBuiltIn",
    "TokAddAuxNode",
    "TokAddAux2Node",
    "TokAddAux3Node",
    "TokAddStringNode",
    "TokAs",
    "TokAgreesWith",
    "TokIsParticleOf",
    "TokAddSubjectPPro",
    "TokCallKeyedRules",
    "TokVerbFrame",
    "TokFrameSlot",
    "TokUnused343",
    "TokUnused344",
    "TokUnused345",
    "TokAddObj",
    "TokMake",
    "TokChangeWord",
    "TokCombineParticle",
    "TokSetPrimary",
    "TokAddSecondary",
    "TokVerbAction",
    "TokScanError",
    "TokAnd",
    "TokOr",
};

}  // namespace

// Answers null for a number outside the table, so a caller must test before printing.
const char* GetTokenClassName(int32_t tokenClass) {
  if (tokenClass == kTokEndOfInput) return "TokEnd";
  if (tokenClass < kFirstTokenClass || tokenClass > kLastTokenClass) return nullptr;
  return kNames[tokenClass - kFirstTokenClass];
}

// Matches exactly, case included, and answers -1 for an unknown name. The name must not be null.
int32_t FindTokenClass(const char* name) {
  if (std::strcmp(name, "TokEnd") == 0) return kTokEndOfInput;
  for (int32_t i = 0; i < kTokenClassCount; ++i) {
    if (std::strcmp(kNames[i], name) == 0) return kFirstTokenClass + i;
  }
  return -1;
}
