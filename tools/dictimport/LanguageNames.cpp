/*
 * Looks a language code up in one small table by linear search, so both functions agree on which
 * languages are known.
 */
#include "LanguageNames.h"

#include "model/grammar/LanguageTable.h"

namespace {

struct SLanguageNames {
  int32_t language;
  const char* freeDict;
  const char* english;
};
constexpr SLanguageNames kLanguages[] = {
    {kLanguageEnglish, "eng", "English"}, {kLanguageSpanish, "spa", "Spanish"},
    {kLanguageGerman, "deu", "German"},   {kLanguageFrench, "fra", "French"},
    {kLanguageItalian, "ita", "Italian"}, {kLanguagePortuguese, "por", "Portuguese"},
};

}  // namespace

std::string FreeDictLanguageCode(int32_t language) {
  for (const SLanguageNames& names : kLanguages) {
    if (names.language == language) return names.freeDict;
  }
  return std::string();
}

std::string LanguageName(int32_t language) {
  for (const SLanguageNames& names : kLanguages) {
    if (names.language == language) return names.english;
  }
  // An unknown code still gives a readable text, such as "language 1007", so a message can show
  // which code it was.
  return "language " + std::to_string(language);
}
