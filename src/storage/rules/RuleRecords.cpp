/*
 * Packs rule groups, rule sets, compiled bodies and keyed rules into flat records and reads them
 * back. Each Encode works out the record's exact length first, gives it to BeginEncode with the
 * writer, writes the fields in order and closes with EndEncode. Each Decode reads the same fields
 * in the same order into locals and stores them only when all were read, so a short record leaves
 * the codec as it was. A change to one side of a pair therefore needs the same change on the
 * other.
 */
#include "storage/rules/RuleRecords.h"

// Joins without sorting or merging: a name held by both lists comes out twice, the first list's
// item ahead.
CNumberedNameList ConcatNumberedNameLists(const CNumberedNameList& first,
                                          const CNumberedNameList& second) {
  CNumberedNameList result;
  result.Grow(first.GetCount() + second.GetCount());
  for (const CNumberedName& item : first) result.Append(item);
  for (const CNumberedName& item : second) result.Append(item);
  return result;
}

// Rule group: text.

bool CRuleGroupCodec::Encode() {
  CByteWriter writer;
  if (!BeginEncode(TerminatedTextLength(text_), writer)) return false;
  writer.WriteTerminated(text_);
  return EndEncode(writer);
}

bool CRuleGroupCodec::Decode(uint32_t recordLength) {
  CByteReader reader;
  if (!BeginDecode(recordLength, reader)) return false;
  CRefString text;
  if (!reader.ReadTerminated(text)) return FailDecode();
  text_ = text;
  return true;
}

// Rule set: kind, group, text.

bool CRuleSetCodec::Encode() {
  // The 2 is the kind field. A group "AB" and a text "xyz" give 2 + 3 + 4 = 9 bytes, each text
  // counted with its NUL.
  const uint64_t length =
      2 + static_cast<uint64_t>(TerminatedTextLength(group_)) + TerminatedTextLength(text_);
  CByteWriter writer;
  if (!BeginEncode(length, writer)) return false;
  writer.WriteUInt16(static_cast<uint16_t>(kind_));
  writer.WriteTerminated(group_);
  writer.WriteTerminated(text_);
  return EndEncode(writer);
}

bool CRuleSetCodec::Decode(uint32_t recordLength) {
  CByteReader reader;
  if (!BeginDecode(recordLength, reader)) return false;
  uint16_t kind = 0;
  CRefString group;
  CRefString text;
  if (!reader.ReadUInt16(kind) || !reader.ReadTerminated(group) || !reader.ReadTerminated(text)) {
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
  // The 6 covers three 16-bit fields: kind, state and image length. A group "AB" with an image of
  // 10 bytes makes 6 + 3 + 10 = 19.
  const uint64_t length = 6 + static_cast<uint64_t>(TerminatedTextLength(group_)) + imageLength;
  CByteWriter writer;
  if (!BeginEncode(length, writer)) return false;
  writer.WriteUInt16(static_cast<uint16_t>(kind_));
  writer.WriteUInt16(static_cast<uint16_t>(state_));
  writer.WriteTerminated(group_);
  writer.WriteUInt16(static_cast<uint16_t>(imageLength));
  writer.WriteBytes(image_.GetData(), imageLength);
  return EndEncode(writer);
}

bool CRuleBodyCodec::Decode(uint32_t recordLength) {
  CByteReader reader;
  if (!BeginDecode(recordLength, reader)) return false;
  uint16_t kind = 0;
  uint16_t state = 0;
  uint16_t imageLength = 0;
  CRefString group;
  if (!reader.ReadUInt16(kind) || !reader.ReadUInt16(state) || !reader.ReadTerminated(group) ||
      !reader.ReadUInt16(imageLength)) {
    return FailDecode();
  }
  const uint8_t* image = reader.Take(imageLength);
  if (image == nullptr) return FailDecode();
  kind_ = kind;
  state_ = state;
  group_ = group;
  // An empty image is the empty block, not a body of no bytes.
  image_ = imageLength == 0 ? CBlockDyn() : CBlockDyn::FromBytes(image, imageLength);
  return true;
}

// Keyed rule: count, then (number, name) items.

bool CKeyedRuleCodec::Encode() {
  const uint32_t count = items_.GetCount();
  if (count > kMaxField16) return RefuseEncode(TBL_BAD_WRITE_PARAMETERS);
  // Starts with the count field; each item adds its number and its terminated name. Names "AB" and
  // "C" give 2 + 5 + 4 = 11 bytes.
  uint64_t length = 2;
  for (const CNumberedName& item : items_) {
    length += 2 + static_cast<uint64_t>(TerminatedTextLength(item.name));
  }
  CByteWriter writer;
  if (!BeginEncode(length, writer)) return false;
  writer.WriteUInt16(static_cast<uint16_t>(count));
  for (const CNumberedName& item : items_) {
    writer.WriteUInt16(static_cast<uint16_t>(item.number));
    writer.WriteTerminated(item.name);
  }
  return EndEncode(writer);
}

bool CKeyedRuleCodec::Decode(uint32_t recordLength) {
  CByteReader reader;
  if (!BeginDecode(recordLength, reader)) return false;
  uint16_t count = 0;
  if (!reader.ReadUInt16(count)) return FailDecode();
  // Each item takes at least three bytes, so a count the record cannot hold
  // is refused before any room is made for it.
  if (static_cast<uint32_t>(count) * 3 > reader.GetRemaining()) return FailDecode();
  // Decoded aside, so that a record that ends early adds nothing.
  CNumberedNameList decoded;
  // The answer can be ignored, since an Append that finds no room fails below and ends the
  // decoding.
  decoded.Grow(count);
  for (uint32_t i = 0; i < count; ++i) {
    uint16_t number = 0;
    CRefString name;
    if (!reader.ReadUInt16(number) || !reader.ReadTerminated(name)) return FailDecode();
    if (!decoded.Append(name, number)) return FailDecode(TBL_MEMORY);
  }
  // Items already in the list stay in front of the new ones, so a caller who wants this record
  // alone calls Clear first.
  for (const CNumberedName& item : decoded) {
    if (!items_.Append(item)) return FailDecode(TBL_MEMORY);
  }
  return true;
}
