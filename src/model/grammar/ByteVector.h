// Byte vectors, attribute sets and feature vectors: the small fixed-size
// values a reading carries besides its texts.
//
// All three are values on the copy-on-write bit set CBitSet: copies share
// one body and the first change makes it private. A vector without a body
// reads as all zero bytes (and reports size 0); the first change creates the
// body, zero-filled, with the full size. Byte k of a vector is bits 8k to
// 8k + 7 of the set. When a body cannot be allocated the status becomes 3000
// (kStatusOutOfMemory), the value reads as empty and the change is dropped.
//
// A feature vector holds either the 25 form bytes of a reading, whose
// meaning the language grammars give per language and part of speech, or a
// 16-byte agreement or person vector.
#pragma once

#include <cstdint>

#include "base/containers/BitSet.h"
#include "base/strings/ByteCoding.h"
#include "base/strings/RefString.h"

// A vector of n bytes over a bit set of 8n bits. Positions are byte indexes;
// reads at or past the size answer 0, writes there are ignored.
class CByteVector : public CBitSet {
 public:
  // An n-byte vector without a body.
  explicit CByteVector(uint32_t byteCount) : CBitSet(byteCount * 8u) {}
  // Copies share the body and carry the status along.
  CByteVector(const CByteVector& other) : CBitSet(other) { CopyStatusFrom(other); }
  CByteVector& operator=(const CByteVector& other) {
    Assign(other);
    return *this;
  }
  ~CByteVector() override = default;

  void Assign(const CByteVector& other) {
    CBitSet::Assign(other);
    CopyStatusFrom(other);
  }

  // The byte count, 0 while there is no body.
  uint32_t GetSize() const { return IsNull() ? 0 : GetByteCount(); }
  // GetByte (pos) and SetByte (pos, value) come from CBitSet.
  bool IsSet(uint32_t pos) const { return GetByte(pos) != 0; }
  bool TestMask(uint32_t pos, uint8_t mask) const { return (GetByte(pos) & mask) != 0; }

  // Make the body private (creating it when there is none), then change the
  // byte. A position at or past the size changes nothing.
  void OrMask(uint32_t pos, uint8_t mask) {
    if (pos < GetByteCount()) SetByte(pos, static_cast<uint8_t>(GetByte(pos) | mask));
  }
  void AndMask(uint32_t pos, uint8_t mask) {
    if (pos < GetByteCount()) SetByte(pos, static_cast<uint8_t>(GetByte(pos) & mask));
  }
};

// The lexical attributes of a reading: 32 bits, bit k being bit k of the
// attribute table's 32-bit masks (a mask's low byte is byte 0 of the set).
// Copies share the body; the status is not carried along.
class CAttributeSet : public CBitSet {
 public:
  CAttributeSet() : CBitSet(32) {}
  explicit CAttributeSet(uint32_t mask) : CBitSet(32) {
    if (mask != 0) SetMask(mask);
  }
  CAttributeSet(const CAttributeSet& other) = default;
  CAttributeSet& operator=(const CAttributeSet& other) {
    Assign(other);
    return *this;
  }
  ~CAttributeSet() override = default;

  void Assign(const CAttributeSet& other) { CBitSet::Assign(other); }

  // The set becomes exactly the four bytes of the mask.
  void SetMask(uint32_t mask);
  // The set as a 32-bit mask (0 without a body).
  uint32_t GetMask() const {
    const uint8_t bytes[4] = {GetByte(0), GetByte(1), GetByte(2), GetByte(3)};
    return GetUInt32Unchecked(bytes);
  }
  // True when the set has any bit of the mask.
  bool HasAny(uint32_t mask) const { return (GetMask() & mask) != 0; }
  // True when the two sets share a bit.
  bool Intersects(const CAttributeSet& other) const { return (GetMask() & other.GetMask()) != 0; }
};

// Form, agreement and person vectors. The form operations forward to the
// grammar of a language code (any code but 1000 to 1005 reaches the grammar
// of language 999, which has no tables and answers false everywhere).
class CFeatureVector : public CByteVector {
 public:
  static constexpr uint32_t kFormBytes = 25;       // a reading's forms
  static constexpr uint32_t kAgreementBytes = 16;  // agreement and person vectors

  // 25 bytes, each set to fill; fill 0 leaves the vector without a body.
  explicit CFeatureVector(uint8_t fill = 0) : CByteVector(kFormBytes) {
    if (fill != 0) Fill(fill);
  }
  // 16 bytes, each set to fill, then byte 1 = byte1 and byte 9 = byte9.
  CFeatureVector(uint8_t fill, uint8_t byte1, uint8_t byte9);
  CFeatureVector(const CFeatureVector& other) = default;
  CFeatureVector& operator=(const CFeatureVector& other) {
    Assign(other);
    return *this;
  }
  ~CFeatureVector() override = default;

  void Assign(const CFeatureVector& other) { CByteVector::Assign(other); }

  // Form tests and changes in the grammar of `language`.
  bool HasForm(int32_t partOfSpeech, int32_t form, int32_t language) const;
  // The display names of the forms present, joined by ", ".
  CRefString GetFormNames(int32_t partOfSpeech, int32_t language) const;
  // Clears every entry of the form; answers true when the vector is then
  // empty, false (changing nothing) when the language has no table for the
  // part of speech.
  bool ClearForm(int32_t partOfSpeech, int32_t form, int32_t language);
  bool HasAgreementForm(int32_t form, int32_t language) const;
  void ClearAgreementForm(int32_t form, int32_t language);
  bool HasPersonForm(int32_t form, int32_t language) const;
  void ClearPersonForm(int32_t form, int32_t language);

  // Folding into agreement and person vectors, and the English verb forms
  // from a lemma and a surface form (implemented with the agreement rules).
  void MakeAgreementVector(int32_t language, int32_t partOfSpeech, const CAttributeSet& attributes);
  void MakePersonVector(int32_t language, int32_t partOfSpeech, const CAttributeSet& attributes);
  // The same for a form vector whose agreement vector (made from it by
  // MakeAgreementVector with the same language, part of speech and
  // attributes) is at hand: most parts of speech take their person from
  // that agreement, which is then not made a second time.
  void MakePersonVector(int32_t language, int32_t partOfSpeech, const CAttributeSet& attributes,
                        const CFeatureVector& agreement);
  void SetEnglishVerbForms(const CRefString& lemma, const CRefString& surface);

 private:
  // Every one of the 25 form bytes becomes `fill` (not 0).
  void Fill(uint8_t fill);
  // MakePersonVector with the agreement made already, or null.
  void MakePersonVectorFrom(int32_t language, int32_t partOfSpeech,
                            const CAttributeSet& attributes, const CFeatureVector* agreement);
};
