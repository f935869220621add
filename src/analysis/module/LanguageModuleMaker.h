// What makes the language module of a word analyser. The maker is handed
// down, never installed: the engine gives it to its pair configuration,
// the configuration to each word analyser it makes, and the analyser to
// the holder of its module, so that the modules of target generation can be
// made by an analysis that does not know them, and two configurations (or
// two tests) in one process can use makers of their own.
#pragma once

#include <cstdint>

class CDictionaryTable;
class CLanguageModule;
class CLanguageTableProvider;

// The module of the language over (host, provider) with count 0; null when
// it cannot be made (the holder then answers 3000). A null maker stands
// for the base module, which generates nothing.
using LanguageModuleMaker = CLanguageModule* (*)(CDictionaryTable* host,
                                                 CLanguageTableProvider* provider,
                                                 int32_t language);
