// CFormEntry: one inflected form as the morphology hands it to the
// dictionaries and the companion index keeps it: {code; form group; form
// number; text}. It is the data model's coded text, so that the lists the
// readings collect (CCodedTextArray) and the lists the companion index
// stores are one type. The morphology's own collection of a headword's
// forms gives each form code 0.
//
// A value: copies share the text's body.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "model/reading/EntryContainers.h"

using CFormEntry = CCodedText;

// The code every form the morphology derives carries.
inline constexpr int32_t kDerivedFormCode = 0;

inline CFormEntry MakeFormEntry(int32_t code, uint8_t formGroup, uint8_t formNumber,
                                const CRefString& text) {
  return CFormEntry{code, formGroup, formNumber, text};
}
