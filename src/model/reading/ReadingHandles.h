// The concrete reading handles, one per body class, the shared empty
// readings and default vectors, and CEntryInfoHandleArray, the list of
// readings a word body holds.
//
// Every handle is a copy-on-write value (ModelHandle.h): copying and
// assigning share the body and copy the status. A handle of class H holds a
// body of H's body class or one derived from it (AssignClone aside, which
// takes the other handle's body class over):
//   CWordInfoHandle    -> CWordInfoBody
//   CTransInfoHandle   -> CTransInfoBody
//   CEntryInfoHandle   -> CEntryInfoBody
//   CEntryInfoExHandle -> CEntryInfoBodyEx
//
// The shared empty values are handed out as const references: nobody can
// write through them.
//
// CEntryInfoHandleArray is a growable array of the base scheme
// (base/Arrays.h): growth to the requested index plus 5; when a block
// cannot be allocated the status (and the owner's sink) becomes 3000, the
// operation stores nothing and the items already stored are kept. Reads
// past the end answer a const empty reading.
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"
#include "model/grammar/ByteVector.h"
#include "model/reading/ModelHandle.h"

class CWordInfoHandle : public CModelHandle {
 public:
  CWordInfoHandle() = default;
  CWordInfoHandle(const CWordInfoHandle& other) = default;
  CWordInfoHandle(CWordInfoHandle&& other) noexcept = default;
  CWordInfoHandle& operator=(const CWordInfoHandle& other) {
    ShareFrom(other);
    return *this;
  }
  CWordInfoHandle& operator=(CWordInfoHandle&& other) noexcept {
    TakeFrom(other);
    return *this;
  }
  ~CWordInfoHandle() override = default;
  void CreateBody() override;
};

class CTransInfoHandle : public CWordInfoHandle {
 public:
  CTransInfoHandle() = default;
  CTransInfoHandle(const CTransInfoHandle& other) = default;
  CTransInfoHandle(CTransInfoHandle&& other) noexcept = default;
  CTransInfoHandle& operator=(const CTransInfoHandle& other) {
    ShareFrom(other);
    return *this;
  }
  CTransInfoHandle& operator=(CTransInfoHandle&& other) noexcept {
    TakeFrom(other);
    return *this;
  }
  ~CTransInfoHandle() override = default;
  void CreateBody() override;
  // The names of the reading's main forms for its part of speech and
  // language; empty without a body.
  virtual CRefString GetFormNames() const;

  // A new reading made from `other` as AssignFrom(text, other, flag,
  // language) makes it on an empty handle, without the round of copy on
  // write that AssignFrom goes through: a pair side is built this way for
  // every translation of a word. No body and status 3000 when memory runs
  // out.
  static CTransInfoHandle MadeFrom(const CModelHandle& other, uint8_t flag, int32_t language);

  // Whether AssignFrom with a non-zero flag and `language` makes equal
  // readings from `a` and from `b`, so that one reading made from `a` may
  // stand for the other: every member that assignment takes is the same in
  // both (texts byte for byte, sets bit for bit with their status, feature
  // specs identical as stored). False when either has no body.
  static bool MakesSameWholeReading(const CModelHandle& a, const CModelHandle& b,
                                    int32_t language);
};

class CEntryInfoHandle : public CWordInfoHandle {
 public:
  CEntryInfoHandle() = default;
  CEntryInfoHandle(const CEntryInfoHandle& other) = default;
  CEntryInfoHandle(CEntryInfoHandle&& other) noexcept = default;
  CEntryInfoHandle& operator=(const CEntryInfoHandle& other) {
    ShareFrom(other);
    return *this;
  }
  CEntryInfoHandle& operator=(CEntryInfoHandle&& other) noexcept {
    TakeFrom(other);
    return *this;
  }
  ~CEntryInfoHandle() override = default;
  void CreateBody() override;

  // False when either handle has no body; otherwise whether text, entry
  // text, mark, attributes, main features, category, language, extra text,
  // extra flag, string 2, phrase key and extra text 2 are all equal
  // (strings exactly). Feature specs, index, state, number list and coded
  // texts are not compared.
  bool Equals(const CEntryInfoHandle& other) const;

 protected:
  friend CEntryInfoHandle MakeEntryInfoHandle(const CRefString&, uint8_t, uint8_t,
                                              const CFeatureVector&, const CAttributeSet&,
                                              const CRefString&, const CRefString&,
                                              const CRefString&);
  // Takes over a new body (count 1); null leaves the handle empty.
  explicit CEntryInfoHandle(CInfoBody* body) { AdoptBody(body); }
};

class CEntryInfoExHandle : public CEntryInfoHandle {
 public:
  CEntryInfoExHandle() = default;
  CEntryInfoExHandle(const CEntryInfoExHandle& other) = default;
  CEntryInfoExHandle(CEntryInfoExHandle&& other) noexcept = default;
  CEntryInfoExHandle& operator=(const CEntryInfoExHandle& other) {
    ShareFrom(other);
    return *this;
  }
  CEntryInfoExHandle& operator=(CEntryInfoExHandle&& other) noexcept {
    TakeFrom(other);
    return *this;
  }
  ~CEntryInfoExHandle() override = default;
  void CreateBody() override;

 private:
  friend CEntryInfoExHandle MakeEntryInfoExHandle(const CRefString&, uint8_t, uint8_t,
                                                  const CFeatureVector&, const CAttributeSet&,
                                                  const CRefString&, const CRefString&,
                                                  const CRefString&);
  explicit CEntryInfoExHandle(CInfoBody* body) : CEntryInfoHandle(body) {}
};

// A reading built in one step from member values: `text` becomes both text
// and entry text; state 0, index -1, language 999. An empty handle (status
// 0) when the body cannot be allocated.
CEntryInfoHandle MakeEntryInfoHandle(const CRefString& text, uint8_t category, uint8_t mark,
                                     const CFeatureVector& features,
                                     const CAttributeSet& attributes,
                                     const CRefString& extraText, const CRefString& string2,
                                     const CRefString& phraseKey);
// The same over an entry body with the record members (record text empty).
CEntryInfoExHandle MakeEntryInfoExHandle(const CRefString& text, uint8_t category, uint8_t mark,
                                         const CFeatureVector& features,
                                         const CAttributeSet& attributes,
                                         const CRefString& extraText, const CRefString& string2,
                                         const CRefString& phraseKey);

// Shared empty values.
// The empty reading handed out for a missing reading.
const CEntryInfoHandle& GetEmptyEntryReading();
// The main-features defaults: every byte 0, and every byte 255 (all forms).
const CFeatureVector& GetZeroFeatureVector();
const CFeatureVector& GetAllFormsFeatureVector();

// The reading list of a word. Reserve, Assign, RemoveAt, ItemAt and the
// reads are the base scheme's; these are the reading list's own names.
class CEntryInfoHandleArray : public CGrowableArray<CEntryInfoHandle> {
 public:
  // Destroys the items and frees the block; the status stays.
  void Clear() { RemoveAll(); }
  // Stores a shared copy at the end; false (nothing stored) when no room.
  bool Append(const CEntryInfoHandle& handle) {
    return Add(handle);
  }
  // Stores a shared copy at index, raising the count to index + 1 when it
  // was smaller; the items skipped over are empty readings.
  bool SetAt(uint32_t index, const CEntryInfoHandle& handle) {
    return SetAtGrow(index, handle);
  }
  // Exactly n items (no block for 0): the first min(capacity, n) kept, the
  // rest empty; count = capacity = n.
  bool SetSize(uint32_t n) { return ResizeExactly(n); }
};
