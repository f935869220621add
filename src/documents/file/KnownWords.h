// IMdfKnownWords: the one question the segment reader asks the translation
// engine - is this word (ending in a full stop) known in the session, as an
// abbreviation is - so that documents stays below the engine. The engine
// answers it with its own known-word test.
#pragma once

#include <cstdint>

#include "base/strings/WideString.h"

class IMdfKnownWords {
 public:
  virtual ~IMdfKnownWords() = default;
  virtual bool IsKnownWord(int32_t session, const CWideString& word) = 0;
};
