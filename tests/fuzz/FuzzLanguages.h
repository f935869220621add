// The language a morphology target reads a file of: picked by the low four
// bits of the input's first byte, so that every language's inflector and
// file name are reached.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/grammar/LanguageTable.h"

inline constexpr int32_t kFuzzLanguages[] = {kLanguageEnglish, kLanguageSpanish,
                                             kLanguageGerman,  kLanguageFrench,
                                             kLanguageItalian, kLanguagePortuguese};

// REQUIRES: size > 0.
inline int32_t FuzzLanguageOf(const uint8_t* data) {
  return kFuzzLanguages[(data[0] & 0x0F) % (sizeof kFuzzLanguages / sizeof kFuzzLanguages[0])];
}

// The selector byte that picks the language.
inline uint8_t FuzzLanguageByte(int32_t language) {
  return static_cast<uint8_t>(language - kLanguageEnglish);
}
