// A record codec for keyed-file tests: its value is one text stored as its
// bytes. The key is set by the test; a queue of keys, when filled, answers
// the next MakeKey calls one by one (to stand for a codec whose key changes
// between the calls of one write). A record whose first byte is '!' counts
// as damaged: decoding it fails with TBL_CORRUPT_FILE.
#pragma once

#include <deque>

#include "base/strings/RefString.h"
#include "storage/TableStatus.h"
#include "storage/keyed/RecordCodec.h"

class CTextRecordCodec : public CRecordCodec {
 public:
  uint8_t* GetBuffer() override { return RecordBuffer(); }
  uint32_t GetRecordLength() const override { return EncodedLength(); }
  void Clear() override { value.SetNull(); }
  void MakeKey(CRefString& key) override {
    if (queuedKeys.empty()) {
      key = key_;
      return;
    }
    key = queuedKeys.front();
    queuedKeys.pop_front();
  }
  void SetKey(const CRefString& key) override { key_ = key; }
  bool Decode(uint32_t recordLength) override {
    if (HasFailed()) return false;
    CByteReader reader;
    if (!BeginDecode(recordLength, reader)) return false;
    CRefString text;
    if (!reader.ReadText(recordLength, text)) return FailDecode();
    if (!text.IsEmpty() && text.GetAt(0) == '!') return FailDecode();
    value = text;
    return true;
  }
  bool Encode() override {
    CByteWriter writer;
    if (!BeginEncode(value.GetLength(), writer)) return false;
    writer.WriteBytes(value.GetText(), value.GetLength());
    return EndEncode(writer);
  }

  CRefString value;
  std::deque<CRefString> queuedKeys;

 private:
  CRefString key_;
};
