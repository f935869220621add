// CMdfElement: one MDF element ("<" category code flag values ">") as a
// copy-on-write handle. Copies share one body; the first change through a
// handle whose body is shared gives that handle a body of its own, so a
// change never shows through another copy. A handle without a body is the
// empty element: empty text, category and code 0, flag set.
//
// Parse reads an element text of any length without reading past its end.
// An element holds at most kMdfMaxValues values: a text with more is
// refused (kMdfStatusOutOfRoom) and the element keeps the values before the
// bound. ToText writes every value slot; a value its text form cannot hold
// makes WriteText answer kMdfStatusUnwritable and append nothing.
//
// When a body cannot be allocated the change is not made: the handle is
// left empty, SetValue answers false and Parse kMdfStatusOutOfRoom.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/containers/CountedHandle.h"
#include "base/strings/RefString.h"
#include "documents/mdf/MdfValue.h"

inline constexpr uint32_t kMdfMaxValues = 256;
inline constexpr int kMdfCodeCount = 260;

// The per-code table index of (category, code): p 0, d 52, s 104, c 156,
// e 208, plus 0-25 for A-Z and 26-51 for a-z. Any other pair reports
// "Invalid format code: <..." through the message hook and answers 0.
uint16_t MdfCodeNumber(char category, char code);
// The same without the message, -1 for an invalid pair.
int MdfCodeNumberOrInvalid(char category, char code);

class CMdfElement {
 public:
  CMdfElement() = default;
  // From a three-character name ("dx0") and up to five values: six value
  // slots, the given values first.
  explicit CMdfElement(const char* name, const CMdfValueRef& v0 = CMdfValueRef(),
                       const CMdfValueRef& v1 = CMdfValueRef(),
                       const CMdfValueRef& v2 = CMdfValueRef(),
                       const CMdfValueRef& v3 = CMdfValueRef(),
                       const CMdfValueRef& v4 = CMdfValueRef());

  bool IsEmpty() const { return body_ == nullptr; }

  // Replaces the element by the one in the text (nothing changes when it
  // does not begin with '<'). 0 when the values ended at the closing '>';
  // kMdfStatusMalformed when a value or the '>' was missing (the values
  // before stay); kMdfStatusOutOfRoom past kMdfMaxValues.
  int32_t Parse(const CRefString& text) { return Parse(text.GetText(), text.GetLength()); }
  int32_t Parse(const char* text, uint32_t length);

  CRefString ToText() const;
  // Appends the element text; 0, or kMdfStatusUnwritable with nothing appended.
  [[nodiscard]] int32_t WriteText(std::string& out) const;

  char GetCategory() const { return body_ ? body_->category : '\0'; }
  char GetCode() const { return body_ ? body_->code : '\0'; }
  bool GetFlag() const { return body_ ? body_->flag : true; }
  void SetFlag(bool flag);

  uint32_t GetValueCount() const { return body_ ? static_cast<uint32_t>(body_->values.size()) : 0; }
  CMdfValueRef GetValue(uint32_t index) const {
    return body_ && index < body_->values.size() ? body_->values[index] : CMdfValueRef();
  }
  // Grows the slots to hold the index; false (nothing changed) past
  // kMdfMaxValues.
  bool SetValue(uint32_t index, const CMdfValueRef& value);

  // Category, code and every value of this element (against the other's
  // value or an empty one) compared; the flag is not.
  bool Equals(const CMdfElement& other) const;

 private:
  struct SBody : CCountedBody {
    std::vector<CMdfValueRef> values;
    char category = ' ';
    char code = '0';
    bool flag = true;
  };
  // A body of this handle's own; null (and no body) when it cannot be
  // allocated.
  SBody* Unique();

  TCountedHandle<SBody> body_;
};
