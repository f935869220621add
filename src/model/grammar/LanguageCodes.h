// The language codes, as every part of the system names a language: the
// language table, the rule language (whose global variables SourceLanguage
// and TargetLanguage hold them, and whose keywords LANG_English …
// LANG_Portuguese name them), the dictionaries and the engine.
#pragma once

#include <cstdint>

enum : int32_t {
  kLanguageNone = 999,
  kLanguageEnglish = 1000,
  kLanguageSpanish = 1001,
  kLanguageGerman = 1002,
  kLanguageFrench = 1003,
  kLanguageItalian = 1004,
  kLanguagePortuguese = 1005,
};
