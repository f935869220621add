/*
 * Fills attribute sets and feature vectors from byte arrays on the stack, and forwards the form,
 * agreement and person operations to the grammar of the given language. The vector itself holds
 * only bytes, so a caller must pass the language, and for forms the part of speech, that its
 * contents belong to.
 */
#include "model/grammar/ByteVector.h"

#include "model/grammar/LanguageGrammar.h"

void CAttributeSet::SetMask(uint32_t mask) {
  uint8_t bytes[4];
  // GetMask reads the bytes back with GetUInt32Unchecked, so the two calls must keep to one byte
  // order.
  PutUInt32Unchecked(bytes, mask);
  SetBytes(bytes, 4);
}

// The bytes are written in one go, so that a failed allocation leaves the
// vector empty rather than partly filled.
void CFeatureVector::Fill(uint8_t fill) {
  uint8_t bytes[kFormBytes];
  for (uint8_t& byte : bytes) byte = fill;
  SetBytes(bytes, kFormBytes);
}

CFeatureVector::CFeatureVector(uint8_t fill, uint8_t byte1, uint8_t byte9)
    : CByteVector(kAgreementBytes) {
  uint8_t bytes[kAgreementBytes];
  for (uint8_t& byte : bytes) byte = fill;
  // These follow the loop because they overwrite the fill at two positions; the other 14 bytes
  // keep it.
  bytes[1] = byte1;
  bytes[9] = byte9;
  SetBytes(bytes, kAgreementBytes);
}

bool CFeatureVector::HasForm(int32_t partOfSpeech, int32_t form, int32_t language) const {
  return GetLanguageGrammar(language).HasForm(partOfSpeech, form, *this);
}

CRefString CFeatureVector::GetFormNames(int32_t partOfSpeech, int32_t language) const {
  return GetLanguageGrammar(language).GetFormNames(partOfSpeech, *this);
}

bool CFeatureVector::ClearForm(int32_t partOfSpeech, int32_t form, int32_t language) {
  return GetLanguageGrammar(language).ClearForm(partOfSpeech, form, *this);
}

bool CFeatureVector::HasAgreementForm(int32_t form, int32_t language) const {
  return GetLanguageGrammar(language).HasAgreementForm(form, *this);
}

void CFeatureVector::ClearAgreementForm(int32_t form, int32_t language) {
  GetLanguageGrammar(language).ClearAgreementForm(form, *this);
}

bool CFeatureVector::HasPersonForm(int32_t form, int32_t language) const {
  return GetLanguageGrammar(language).HasPersonForm(form, *this);
}

void CFeatureVector::ClearPersonForm(int32_t form, int32_t language) {
  GetLanguageGrammar(language).ClearPersonForm(form, *this);
}
