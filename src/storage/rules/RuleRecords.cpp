#include "storage/rules/RuleRecords.h"

CNumberedNameList ConcatNumberedNameLists(const CNumberedNameList& first,
                                          const CNumberedNameList& second) {
  CNumberedNameList result;
  result.Grow(first.GetCount() + second.GetCount());
  for (const CNumberedName& item : first) result.Append(item);
  for (const CNumberedName& item : second) result.Append(item);
  return result;
}

uint8_t* CRuleRecordCodec::BeginEncode(uint64_t length) {
  if (length > UINT32_MAX) {
    RefuseEncode(TBL_BAD_WRITE_PARAMETERS);
    return nullptr;
  }
  recordLength_ = static_cast<uint32_t>(length);
  if (!ReserveForEncode(recordLength_)) {
    recordLength_ = 0;
    return nullptr;
  }
  return RecordBuffer();
}

bool CRuleRecordCodec::RefuseEncode(int32_t status) {
  Fail(status);
  recordLength_ = 0;
  return false;
}

bool CRuleRecordCodec::BeginDecode(uint32_t recordLength, CRecordReader& reader) {
  if (RecordBuffer() == nullptr || recordLength > GetCapacity()) return FailDecode();
  reader = CRecordReader(RecordBuffer(), recordLength);
  return true;
}

bool CRuleRecordCodec::FailDecode() {
  Fail(TBL_CORRUPT_FILE);
  return false;
}

// Rule group: text.

bool CRuleGroupCodec::Encode() {
  uint8_t* out = BeginEncode(CRecordWriter::TextFieldLength(text_));
  if (out == nullptr) return false;
  CRecordWriter(out).WriteText(text_);
  return true;
}

bool CRuleGroupCodec::Decode(uint32_t recordLength) {
  CRecordReader reader(nullptr, 0);
  if (!BeginDecode(recordLength, reader)) return false;
  CRefString text;
  if (!reader.ReadText(text)) return FailDecode();
  text_ = text;
  return true;
}

// Rule set: kind, group, text.

bool CRuleSetCodec::Encode() {
  const uint64_t length = 2 + static_cast<uint64_t>(CRecordWriter::TextFieldLength(group_)) +
                          CRecordWriter::TextFieldLength(text_);
  uint8_t* out = BeginEncode(length);
  if (out == nullptr) return false;
  CRecordWriter writer(out);
  writer.WriteU16(static_cast<uint32_t>(kind_));
  writer.WriteText(group_);
  writer.WriteText(text_);
  return true;
}

bool CRuleSetCodec::Decode(uint32_t recordLength) {
  CRecordReader reader(nullptr, 0);
  if (!BeginDecode(recordLength, reader)) return false;
  uint16_t kind = 0;
  CRefString group;
  CRefString text;
  if (!reader.ReadU16(kind) || !reader.ReadText(group) || !reader.ReadText(text)) {
    return FailDecode();
  }
  kind_ = kind;
  group_ = group;
  text_ = text;
  return true;
}

// Rule body: kind, state, group, image length, image.

bool CRuleBodyCodec::Encode() {
  const uint32_t imageLength = image_.GetLength();
  if (imageLength > kMaxField16) return RefuseEncode(TBL_BAD_WRITE_PARAMETERS);
  const uint64_t length =
      6 + static_cast<uint64_t>(CRecordWriter::TextFieldLength(group_)) + imageLength;
  uint8_t* out = BeginEncode(length);
  if (out == nullptr) return false;
  CRecordWriter writer(out);
  writer.WriteU16(static_cast<uint32_t>(kind_));
  writer.WriteU16(static_cast<uint32_t>(state_));
  writer.WriteText(group_);
  writer.WriteU16(imageLength);
  writer.WriteBytes(image_.GetData(), imageLength);
  return true;
}

bool CRuleBodyCodec::Decode(uint32_t recordLength) {
  CRecordReader reader(nullptr, 0);
  if (!BeginDecode(recordLength, reader)) return false;
  uint16_t kind = 0;
  uint16_t state = 0;
  uint16_t imageLength = 0;
  CRefString group;
  CBlockDyn image;
  if (!reader.ReadU16(kind) || !reader.ReadU16(state) || !reader.ReadText(group) ||
      !reader.ReadU16(imageLength) || !reader.ReadBytes(imageLength, image)) {
    return FailDecode();
  }
  kind_ = kind;
  state_ = state;
  group_ = group;
  image_ = image;
  return true;
}

// Keyed rule: count, then (number, name) items.

bool CKeyedRuleCodec::Encode() {
  const uint32_t count = items_.GetCount();
  if (count > kMaxField16) return RefuseEncode(TBL_BAD_WRITE_PARAMETERS);
  uint64_t length = 2;
  for (const CNumberedName& item : items_) {
    length += 2 + static_cast<uint64_t>(CRecordWriter::TextFieldLength(item.name));
  }
  uint8_t* out = BeginEncode(length);
  if (out == nullptr) return false;
  CRecordWriter writer(out);
  writer.WriteU16(count);
  for (const CNumberedName& item : items_) {
    writer.WriteU16(static_cast<uint32_t>(item.number));
    writer.WriteText(item.name);
  }
  return true;
}

bool CKeyedRuleCodec::Decode(uint32_t recordLength) {
  CRecordReader reader(nullptr, 0);
  if (!BeginDecode(recordLength, reader)) return false;
  uint16_t count = 0;
  if (!reader.ReadU16(count)) return FailDecode();
  // Each item takes at least three bytes, so a count the record cannot hold
  // is refused before any room is made for it.
  if (static_cast<uint32_t>(count) * 3 > reader.GetRemaining()) return FailDecode();
  // Decoded aside, so that a record that ends early adds nothing.
  CNumberedNameList decoded;
  decoded.Grow(count);
  for (uint32_t i = 0; i < count; ++i) {
    uint16_t number = 0;
    CRefString name;
    if (!reader.ReadU16(number) || !reader.ReadText(name)) return FailDecode();
    if (!decoded.Append(name, number)) {
      Fail(TBL_MEMORY);
      return false;
    }
  }
  for (const CNumberedName& item : decoded) {
    if (!items_.Append(item)) {
      Fail(TBL_MEMORY);
      return false;
    }
  }
  return true;
}
