// How many form groups each part of speech has in each language, and how
// many forms a group holds: the language knowledge that the inflectors
// answer through GetFormGroupCount and GetFormCount, and that the table
// builder lays its class feature vectors out by.
//
// One fixed table of six language blocks; pure lookups that never fail. A
// language code other than 1000 to 1005 reads the English block (the
// inflector made for an unknown code is an English one). A part of speech
// the table does not list has no groups and one form per group.
#pragma once

#include <cstdint>

// The highest form group and form number any table can address.
constexpr uint8_t kMaxFormGroup = 24;
constexpr uint8_t kMaxFormNumber = 6;

uint8_t GetLanguageFormGroupCount(int32_t language, uint8_t partOfSpeech);
// German verbs have three forms in group 1 (infinitive and the two
// participles); every other answer ignores the group.
uint8_t GetLanguageFormCount(int32_t language, uint8_t partOfSpeech, uint8_t group);
