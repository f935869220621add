// A record codec for keyed-file tests: its value is one text stored as its
// bytes. The key is set by the test; a queue of keys, when filled, answers
// the next MakeKey calls one by one (to stand for a codec whose key changes
// between the calls of one write). A record whose first byte is '!' counts
// as damaged: decoding it fails with TBL_CORRUPT_FILE.
#pragma once

#include <cstring>
#include <deque>

#include "base/RefString.h"
#include "storage/TableStatus.h"
#include "storage/keyed/RecordCodec.h"

class CTextRecordCodec : public CRecordCodec {
 public:
  uint8_t* GetBuffer() override { return RecordBuffer(); }
  uint32_t GetRecordLength() const override { return length_; }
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
    const uint8_t* bytes = RecordBuffer();
    if (recordLength > 0 && bytes[0] == '!') {
      Fail(TBL_CORRUPT_FILE);
      return false;
    }
    value = CRefString::FromBytes(reinterpret_cast<const char*>(bytes), recordLength);
    return true;
  }
  bool Encode() override {
    length_ = 0;
    const uint32_t length = value.GetLength();
    if (!ReserveForEncode(length)) return false;
    if (length != 0) std::memcpy(RecordBuffer(), value.GetText(), length);
    length_ = length;
    return true;
  }

  CRefString value;
  std::deque<CRefString> queuedKeys;

 private:
  CRefString key_;
  uint32_t length_ = 0;
};
