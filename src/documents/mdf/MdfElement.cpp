/*
 * Parses, changes and writes single MDF elements, and maps a category and code pair to a table
 * index. Parse and WriteText are the two ends: text becomes a body of category, code, flag and
 * value slots, and those slots become text again. Changes go through Unique first, so that no
 * other handle sees them, and stop when it answers null.
 */
#include "documents/mdf/MdfElement.h"

#include <string>

#include "base/core/MessageHook.h"
#include "documents/mdf/MdfStatus.h"

// Each category takes 52 numbers, capitals before small letters: d with b gives 52 + 26 + 1 = 79,
// and e with z gives 259, the last index below kMdfCodeCount.
int MdfCodeNumberOrInvalid(char category, char code) {
  int base = 0;
  switch (category) {
    case 'p': base = 0; break;
    case 'd': base = 52; break;
    case 's': base = 104; break;
    case 'c': base = 156; break;
    case 'e': base = 208; break;
    default: return -1;
  }
  if (code >= 'A' && code <= 'Z') return base + (code - 'A');
  if (code >= 'a' && code <= 'z') return base + 26 + (code - 'a');
  return -1;
}

uint16_t MdfCodeNumber(char category, char code) {
  const int number = MdfCodeNumberOrInvalid(category, code);
  if (number >= 0) return static_cast<uint16_t>(number);
  std::string message = "Invalid format code: <";
  message += category;
  message += code;
  message += "...>";
  CallMessageHook(message.c_str());
  // 0 keeps the result usable as an index, but it is also the number of p with A;
  // MdfCodeNumberOrInvalid tells the two apart.
  return 0;
}

CMdfElement::CMdfElement(const char* name, const CMdfValueRef& v0, const CMdfValueRef& v1,
                         const CMdfValueRef& v2, const CMdfValueRef& v3,
                         const CMdfValueRef& v4) {
  SBody* const body = Unique();
  if (body == nullptr) return;
  const std::string text = name != nullptr ? name : "";
  body->category = text.size() > 0 ? text[0] : '\0';
  body->code = text.size() > 1 ? text[1] : '\0';
  body->flag = text.size() > 2 && text[2] == '1';
  body->values = {v0, v1, v2, v3, v4, CMdfValueRef()};
}

CMdfElement::SBody* CMdfElement::Unique() {
  const bool unique = body_ == nullptr ? body_.MakeNew(kMdfAllocations) : body_.MakeUnique(kMdfAllocations);
  return unique ? body_.Get() : nullptr;
}

int32_t CMdfElement::Parse(const char* text, uint32_t length) {
  if (length == 0 || text[0] != '<') return kMdfStatusMalformed;
  SBody* const unique = Unique();
  if (unique == nullptr) return kMdfStatusOutOfRoom;
  SBody& body = *unique;
  body.category = length > 1 ? text[1] : '\0';
  body.code = length > 2 ? text[2] : '\0';
  body.flag = length > 3 && text[3] == '1';
  body.values.clear();
  // The position is as wide as the text, so a long bytes value cannot wrap it.
  uint32_t position = 4;
  while (position < length && text[position] != '>') {
    if (body.values.size() >= kMdfMaxValues) return kMdfStatusOutOfRoom;
    CMdfValueRef value;
    if (!value.ParseValue(text, length, position)) {
      return value.GetStatus() != 0 ? value.GetStatus() : kMdfStatusMalformed;
    }
    body.values.push_back(value);
  }
  // The loop stops at the closing bracket or at the end of the text, and only the bracket makes
  // the element complete. A bare dx0 in its brackets stops at once at position 4 and gives 0 with
  // no values.
  return position < length ? 0 : kMdfStatusMalformed;
}

int32_t CMdfElement::WriteText(std::string& out) const {
  if (body_ == nullptr) return 0;
  const size_t start = out.size();
  out += '<';
  out += body_->category;
  out += body_->code;
  out += body_->flag ? '1' : '0';
  for (const CMdfValueRef& value : body_->values) {
    const int32_t status = value.ToElementText(out);
    if (status != 0) {
      // Cuts back to where this element began, so text already in out from earlier elements
      // survives.
      out.resize(start);
      return status;
    }
  }
  out += '>';
  return 0;
}

CRefString CMdfElement::ToText() const {
  std::string text;
  if (WriteText(text) != 0) return CRefString();
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

void CMdfElement::SetFlag(bool flag) {
  if (SBody* const body = Unique()) body->flag = flag;
}

bool CMdfElement::SetValue(uint32_t index, const CMdfValueRef& value) {
  if (index >= kMdfMaxValues) return false;
  SBody* const body = Unique();
  if (body == nullptr) return false;
  // Slots in between become empty values: index 7 on six slots makes eight, with slot 6 empty.
  if (index >= body->values.size()) body->values.resize(index + 1);
  body->values[index] = value;
  return true;
}

bool CMdfElement::Equals(const CMdfElement& other) const {
  // Two handles without a body are equal; one without and one with a body are not.
  if (body_ == nullptr || other.body_ == nullptr) return body_ == other.body_;
  if (body_->category != other.body_->category || body_->code != other.body_->code) return false;
  for (uint32_t i = 0; i < body_->values.size(); ++i) {
    if (!body_->values[i].Equals(other.GetValue(i))) return false;
  }
  return true;
}
