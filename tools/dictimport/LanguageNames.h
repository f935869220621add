// The six languages of the import by their codes (1000 to 1005): the
// three-letter codes FreeDict names its dictionaries by, and the English
// names the messages and the lexicon files use.
#pragma once

#include <cstdint>
#include <string>

// The FreeDict three-letter code of a language (1000 to 1005): "eng",
// "spa", "deu", "fra", "ita", "por"; empty for another.
std::string FreeDictLanguageCode(int32_t language);
// The English name of a language, for messages.
std::string LanguageName(int32_t language);
