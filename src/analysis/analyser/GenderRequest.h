// The gender requests of the inflection-pattern and ending-rule queries:
// the engine's callers name a gender by number, the analysis and the
// morphology by its attribute bit.
#pragma once

#include <cstdint>

#include "model/grammar/ByteVector.h"

enum : int32_t {
  kGenderRequestMasculine = 1,
  kGenderRequestFeminine = 2,
  kGenderRequestNeuter = 3,
  kGenderRequestBoth = 4,
};

// The one attribute bit of a gender request: 1 Masculine 0x800, 2 Feminine
// 0x1000, 3 Neuter 0x2000, 4 BothGenders 0x1000000; 0 for any other request.
uint32_t GenderRequestMask(int32_t request);
// The request's bit as an attribute set; the empty set for any other request.
CAttributeSet GenderRequestAttributes(int32_t request);
