/*
 * Turns a caller's gender number into attribute form, the set being built from the mask.
 */
#include "analysis/analyser/GenderRequest.h"

uint32_t GenderRequestMask(int32_t request) {
  switch (request) {
    case kGenderRequestMasculine:
      return 0x800;
    case kGenderRequestFeminine:
      return 0x1000;
    case kGenderRequestNeuter:
      return 0x2000;
    case kGenderRequestBoth:
      return 0x1000000;
    // An unknown number, such as 5, ends here without an error.
    default:
      return 0;
  }
}

CAttributeSet GenderRequestAttributes(int32_t request) { return CAttributeSet(GenderRequestMask(request)); }
