// CMdfElementList: an ordered group of MDF elements as a copy-on-write
// handle (copying shares the body; the first change gives the changing
// handle a body of its own), with a lookup by element code and the set
// operations by which styles and paragraph attributes are merged, compared
// and reduced. Set operations look at the first element of each code only.
//
// Counts and the code index are 32-bit; a list holds at most
// kMdfMaxListElements elements, and a change past that bound is refused
// with status kMdfStatusOutOfRoom on the handle (the list then reads as
// empty in ToText and unequal in Equals, as after a failed allocation, which
// sets the same status).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/containers/CountedHandle.h"
#include "base/strings/RefString.h"
#include "documents/mdf/MdfElement.h"

inline constexpr uint32_t kMdfMaxListElements = 1u << 20;

class CMdfElementList {
 public:
  CMdfElementList() = default;

  int32_t GetStatus() const { return status_; }
  // True when no body was ever made (nothing was written to the list).
  bool IsEmpty() const { return body_ == nullptr; }
  uint32_t GetCount() const { return body_ ? static_cast<uint32_t>(body_->elements.size()) : 0; }
  CMdfElement GetAt(uint32_t index) const {
    return body_ && index < body_->elements.size() ? body_->elements[index] : CMdfElement();
  }
  void SetAt(uint32_t index, const CMdfElement& element);
  bool Append(const CMdfElement& element);
  bool AppendAll(const CMdfElementList& other);
  void RemoveAt(uint32_t index);
  void RemoveCode(char category, char code);
  // The first element of that code, or an empty element.
  CMdfElement Find(char category, char code) const;
  void Clear();
  bool MakeUnique();

  bool Equals(const CMdfElementList& other) const;
  void Subtract(const CMdfElementList& other);
  bool AddMissing(const CMdfElementList& other);
  bool Override(const CMdfElementList& other);

  // The element texts joined; empty with a status. An element whose values
  // cannot be written makes WriteText answer kMdfStatusUnwritable.
  CRefString ToText() const;
  [[nodiscard]] int32_t WriteText(std::string& out) const;
  // Replaces the contents by the elements at the start of the text; reading
  // stops at anything that is not an element. 0, or the first element's
  // parse status (kMdfStatusMalformed, kMdfStatusOutOfRoom).
  int32_t FromText(const CRefString& text) { return FromText(text.GetText(), text.GetLength()); }
  int32_t FromText(const char* text, uint32_t length);

 private:
  struct SBody : CCountedBody {
    std::vector<CMdfElement> elements;
    // Per code number, the position of its first element or -1; rebuilt
    // when a change may have moved elements.
    mutable std::vector<int32_t> index;
    mutable bool indexValid = false;
  };
  // The position of the first element of that code number, -1 when none.
  int32_t FirstOfCode(int codeNumber) const;
  const std::vector<int32_t>& Index() const;
  bool Refuse();

  TCountedHandle<SBody> body_;
  int32_t status_ = 0;
};
