/*
 * Answers both counts from one constant table indexed by language block and then by part-of-speech
 * code, with out-of-range codes caught before the table is read and a single exception laid over
 * the form count.
 */
#include "morphology/FormCounts.h"

#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"

namespace {

// Groups stay within kMaxFormGroup and forms within kMaxFormNumber, since GenerateForm refuses
// higher numbers; the German entry {24, 5} already sits at the group limit.
struct SFormCount {
  uint8_t groups;
  uint8_t forms;
};

// A row given fewer entries would still compile, its rest filled with {0, 0}, so zero forms
// instead of one.
constexpr uint32_t kEntriesPerBlock = 24;

// Blocks in the order English, Spanish, French, Italian, German, Portuguese;
// entries by part-of-speech code (22 and 23 unused).
constexpr SFormCount kFormCounts[6][kEntriesPerBlock] = {
    // English
    {{0, 1}, {1, 4}, {0, 3}, {1, 5}, {1, 3}, {1, 4}, {0, 1}, {0, 1},
     {1, 2}, {1, 2}, {0, 1}, {0, 1}, {1, 2}, {0, 1}, {1, 4}, {0, 1},
     {0, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 3}, {0, 1}, {0, 1}, {0, 1}},
    // Spanish
    {{0, 1}, {2, 4}, {1, 4}, {10, 6}, {2, 5}, {0, 1}, {0, 1}, {0, 1},
     {1, 6}, {1, 6}, {1, 4}, {0, 1},  {2, 4}, {1, 5}, {2, 6}, {0, 1},
     {0, 1}, {0, 1}, {0, 1}, {0, 1},  {1, 5}, {0, 1}, {0, 1}, {0, 1}},
    // French
    {{0, 1}, {1, 4}, {1, 4}, {10, 6}, {1, 5}, {0, 1}, {0, 1}, {0, 1},
     {1, 6}, {2, 6}, {1, 4}, {0, 1},  {1, 4}, {1, 5}, {2, 6}, {0, 1},
     {0, 1}, {0, 1}, {0, 1}, {0, 1},  {1, 5}, {0, 1}, {0, 1}, {0, 1}},
    // Italian
    {{0, 1}, {1, 4}, {1, 4}, {9, 6}, {2, 5}, {0, 1}, {0, 1}, {0, 1},
     {1, 6}, {2, 6}, {1, 4}, {0, 1}, {1, 4}, {1, 5}, {1, 6}, {0, 1},
     {0, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 5}, {0, 1}, {0, 1}, {0, 1}},
    // German
    {{0, 1}, {6, 6}, {4, 4}, {8, 6}, {24, 5}, {1, 3}, {0, 1}, {0, 1},
     {4, 4}, {4, 4}, {4, 4}, {0, 1}, {4, 4},  {4, 4}, {1, 4}, {0, 1},
     {1, 4}, {0, 1}, {0, 1}, {0, 1}, {8, 5},  {0, 1}, {0, 1}, {0, 1}},
    // Portuguese
    {{0, 1}, {2, 4}, {1, 4}, {13, 6}, {2, 4}, {0, 1}, {0, 1}, {0, 1},
     {0, 6}, {1, 4}, {1, 4}, {0, 1},  {1, 4}, {1, 4}, {1, 6}, {0, 1},
     {0, 1}, {0, 1}, {0, 1}, {0, 1},  {1, 4}, {0, 1}, {0, 1}, {0, 1}},
};

// The numbers are row positions in kFormCounts and must change together with its block order.
uint32_t BlockOf(int32_t language) {
  switch (language) {
    case kLanguageSpanish: return 1;
    case kLanguageFrench: return 2;
    case kLanguageItalian: return 3;
    case kLanguageGerman: return 4;
    case kLanguagePortuguese: return 5;
    default: return 0;
  }
}

SFormCount Lookup(int32_t language, uint8_t partOfSpeech) {
  // A uint8_t code can reach 255 but a row ends at 23, so code 24 stops here.
  if (partOfSpeech >= kEntriesPerBlock) return {0, 1};
  return kFormCounts[BlockOf(language)][partOfSpeech];
}

}  // namespace

uint8_t GetLanguageFormGroupCount(int32_t language, uint8_t partOfSpeech) {
  return Lookup(language, partOfSpeech).groups;
}

uint8_t GetLanguageFormCount(int32_t language, uint8_t partOfSpeech, uint8_t group) {
  // An entry holds one form count for all its groups, so a differing group must be caught before
  // the lookup.
  if (language == kLanguageGerman && partOfSpeech == kPosVerb && group == 1) return 3;
  return Lookup(language, partOfSpeech).forms;
}
