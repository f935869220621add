// The cells of one reading's paradigm as the workbench's inflection window
// reads them: for every form and inflection the language definition gives
// the category, the text InflectEntry gives for the word narrowed to that
// reading, else (a module that makes no surface forms) the tables' form.
#pragma once

#include <cstdint>
#include <vector>

#include "base/strings/LangString.h"
#include "engine/TranslationEngine.h"

struct SInflectionCell {
  int32_t form = 0;
  int32_t inflection = 0;
  CWideString text;  // empty where the reading has no such form
};

// The cells of alternative `alternative` (from 1) of the word, in form and
// inflection order. Takes the session's status of each call.
std::vector<SInflectionCell> ReadInflectionCells(CTranslationEngine& engine, int32_t session,
                                                 const CTransWord& word, int32_t alternative);
