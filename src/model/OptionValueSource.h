// COptionValueSource: what a translation pass reads of a session's options.
// The session's option selection lives in the engine; the rule-run driver,
// below it, only needs the English name of the value selected for an
// option named in English, and reads it through this interface.
#pragma once

#include "base/strings/RefString.h"

class COptionValueSource {
 public:
  // The English name of the selected value of the option with this
  // English name; empty when there is no such option.
  virtual CRefString GetSelectedValueNameOf(const CRefString& englishOptionName) const = 0;

 protected:
  COptionValueSource() = default;
  COptionValueSource(const COptionValueSource&) = default;
  COptionValueSource& operator=(const COptionValueSource&) = default;
  ~COptionValueSource() = default;
};
