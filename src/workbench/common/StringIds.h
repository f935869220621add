// The string resources of the workbench: every string id the code uses is
// a constant of EStringId, and only such a constant reaches the string
// table (GetResString), so the list below is complete by construction. A
// test checks that the shipped resources hold every one of them; a missing
// text is found there, not while the program runs.
#pragma once

#include <cstdint>

// X (name, id): the constant and its string resource.
#define WB_STRING_IDS(X)                                                                      \
  X(kStrDictionaryTitle, 1293)            /* "Wörterbuch %": a dictionary window's title */  \
  X(kStrGenderNeuter, 1294)                                                                   \
  X(kStrGenderMasculine, 1295)                                                                \
  X(kStrGenderFeminine, 1296)                                                                 \
  X(kStrGenderBoth, 1297)                                                                     \
  X(kStrWordCombinations, 1298)                                                               \
  X(kStrWordNotFound, 1299)                                                                   \
  X(kStrDictionaryWindowName, 1300)                                                           \
  X(kStrApplicationTitle, 1301)  /* the title of the message boxes */                         \
  X(kStrTooManyDictionaryWindows, 1302)                                                       \
  X(kStrNotInDictionary, 1310)  /* the search label's mark, followed by the word shown */    \
  X(kStrHelpNotInstalled, 1311)                                                               \
  X(kStrNoNeighbour, 1312)      /* the mark for text the dictionary's alphabet cannot hold */  \
  X(kStrNotWhileEditing, 1314)  /* the reasons a toolbar button is greyed, in its tooltip */ \
  X(kStrNoTranslationChosen, 1315)                                                            \
  X(kStrTranslationOfSeveralWords, 1316)                                                      \
  X(kStrNoWordChosen, 1317)                                                                   \
  X(kStrWordOfSeveralWords, 1318)                                                             \
  X(kStrOnlyWhileEditing, 1319)                                                               \
  X(kStrUserDictionary, 1320)      /* the user's own table of a pair, in the editor's header */ \
  X(kStrMainDictionary, 1321)      /* the installation's table of a pair, read-only */        \
  X(kStrInstalledEntryKept, 1323)                                                             \
  X(kStrNewWordNothingToDelete, 1324)                                                         \
  X(kStrFormOfHeadword, 1313)   /* the mark for a form: "%" the form, the headword follows */  \
  X(kStrEngineCannotOpen, 1330)                                                               \
  X(kStrEngineCannotRead, 1331)                                                               \
  X(kStrEngineFileErrorIn, 1332)                                                              \
  X(kStrEngineFileError, 1333)                                                                \
  X(kStrEngineTableVersion, 1334)                                                             \
  X(kStrEnginePartSkipped, 1335)                                                              \
  X(kStrEngineNotAFile, 1336)                                                                 \
  X(kStrEngineDictionarySkipped, 1337)                                                        \
  X(kStrEngineDamagedTables, 1338)                                                            \
  X(kStrEngineStartFailed, 1339)                                                              \
  X(kStrEngineErrorReading, 1340)                                                             \
  X(kStrEngineWrongVersion, 1341)                                                             \
  X(kStrEngineDamaged, 1342)                                                                  \
  X(kStrEngineRulesetMissing, 1343)                                                           \
  X(kStrEngineRulesetUnreadable, 1344)                                                        \
  X(kStrEngineMemoryLow, 1345)                                                                \
  X(kStrNoInflections, 3201)                                                                  \
  X(kStrStatusOriginal, 4301)                                                                 \
  X(kStrStatusChanged, 4302)                                                                  \
  X(kStrStatusAdded, 4303)                                                                    \
  X(kStrAskDeleteChanges, 4310)                                                               \
  X(kStrAskDeleteWord, 4311)                                                                  \
  X(kStrAskDeleteTranslation, 4312)                                                           \
  X(kStrAskDeleteSection, 4313)                                                               \
  X(kStrHeadwordInOwnDictionary, 4314)                                                        \
  X(kStrHeadwordInOtherDictionary, 4315)                                                      \
  X(kStrAskDropChanges, 4316)                                                                 \
  X(kStrHeadwordInEveryDictionary, 4317)                                                      \
  X(kStrAskSaveChanges, 4318)                                                                 \
  X(kStrCannotDeleteOriginal, 4319)                                                           \
  X(kStrCannotDeleteLocked, 4320)                                                             \
  X(kStrBadHeadwordCharacter, 4330)                                                           \
  X(kStrBadTranslationCharacter, 4331)                                                        \
  X(kStrBlankInHeadword, 4332)                                                                \
  X(kStrMorphologyMissing, 4333)                                                              \
  X(kStrUnclosedParenthesis, 4334)                                                            \
  X(kStrExtraParentheses, 4335)                                                               \
  X(kStrIrrelevantCharacters, 4336)                                                           \
  X(kStrCombinationWithoutSource, 4337)                                                       \
  X(kStrSecondColon, 4338)                                                                    \
  X(kStrCombinationWithoutTarget, 4339)                                                       \
  X(kStrEmptyHeadword, 4340)                                                                  \
  X(kStrMisplacedAsterisk, 4341)                                                              \
  X(kStrEmptyTranslation, 4342)                                                               \
  X(kStrBadAttributes, 4343)                                                                  \
  X(kStrBadFlag, 4344)                                                                        \
  X(kStrHeadwordWithoutClass, 4345)                                                           \
  X(kStrClassWithoutTranslation, 4346)                                                        \
  X(kStrCannotEditLocked, 4347)                                                               \
  X(kStrCannotSaveLocked, 4348)                                                               \
  X(kStrCombinationInVerb, 4349)                                                              \
  X(kStrNounWithoutGender, 4355)                                                              \
  X(kStrChangeInstalledWord, 4356) /* after 4314 for the installation's word */               \
  X(kStrSaveRefused, 4354)        /* the save wrote nothing: dictionary '#' refused '%' */      \
  X(kStrInflectionTitle, 4352)                                                                \
  X(kStrInflectionWindowName, 4353)                                                           \
  X(kStrUiLanguageLetter, 15312)                                                              \
  X(kStrTooManyEngines, 15326)                                                                \
  X(kStrCannotInitialize, 15545)                                                              \
  X(kStrNoEngines, 15546)                                                                     \
  X(kStrPlacementReadError, 15573)                                                            \
  X(kStrOptionWithoutValue, 15582)                                                            \
  X(kStrPairCodeMissing, 15583)                                                               \
  X(kStrUnknownParameter, 15584)                                                              \
  X(kStrKindDictionary, 19100)                                                                \
  X(kStrKindRuleSet, 19101)                                                                   \
  X(kStrDatabaseErrorNamed, 19110)                                                            \
  X(kStrDatabaseErrorUnknown, 19111)                                                          \
  X(kStrDatabaseError, 19112)                                                                 \
  X(kStrDbFileNotFound, 19113)                                                                \
  X(kStrDbBadFormat, 19114)                                                                   \
  X(kStrDbCannotOpen, 19115)                                                                  \
  X(kStrDbLockError, 19116)                                                                   \
  X(kStrDbBadResources, 19117)                                                                \
  X(kStrDbRecordNotFound, 19118)                                                              \
  X(kStrDbBadParameter, 19119)                                                                \
  X(kStrDbCannotAdd, 19120)                                                                   \
  X(kStrDbCannotDelete, 19121)                                                                \
  X(kStrDbNoMemory, 19122)                                                                    \
  X(kStrDbFull, 19123)                                                                        \
  X(kStrDbInternal, 19124)                                                                    \
  X(kStrDbReservedName, 19125)                                                                \
  X(kStrDbDiskFull, 19126)                                                                    \
  X(kStrDbNotWritable, 19127)                                                                 \
  X(kStrDbMadeAnew, 19128)

// Each constant takes its number from the list, not from its position, so entries may stand in any
// order: kStrFormOfHeadword, 1313, comes after 1324. A name used twice does not compile, but a
// number used twice does, and both names would then fetch the same text. The underlying type holds
// 0 to 65535, and a larger id is rejected at compile time. Fixing that type also lets code turn a
// computed number into an EStringId with static_cast, as the table error messages do; the cast
// checks nothing, so the number must already be one of the list's.
enum EStringId : uint16_t {
// Turns one list entry into one enumerator: X(kStrGenderNeuter, 1294) becomes "kStrGenderNeuter =
// 1294," with its comma. The comma after the last entry is allowed in an enum, so the list needs
// no special final item. The macro is undefined right after use, which keeps the helper name out
// of every source that includes this header.
#define WB_STRING_ENUM(name, id) name = id,
  // The list is passed the macro's name and applies it to each entry in turn. Since the list is
  // one macro joined by backslashes, notes inside it must be block comments: a line comment would
  // swallow all the entries after it. Each entry line but the last needs its backslash, or the
  // list ends there and the remaining lines are read as ordinary code. A new string is added in
  // the list alone; the enum and the array below both follow from it.
  WB_STRING_IDS(WB_STRING_ENUM)
#undef WB_STRING_ENUM
};

// The same list expanded to names only, so that code can visit every id, which an enum by itself
// does not allow. The size is deduced from the entries and needs no upkeep. The elements keep the
// order of the list, which is not numeric (1324 is followed by 1313, and 4356 by 4354), so a
// binary search over the array would miss ids; walk it from end to end or sort a copy. Being
// inline, it is one object shared by all sources that include the header, with no separate
// definition to keep.
inline constexpr EStringId kAllStringIds[] = {
#define WB_STRING_LIST(name, id) name,
    WB_STRING_IDS(WB_STRING_LIST)
#undef WB_STRING_LIST
};
