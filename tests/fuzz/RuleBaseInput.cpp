/*
 * Turns a fuzz input into the four keyed files of a rule base and back. ParseRuleBaseInput and
 * JoinRuleBaseInput convert between bytes and a record list without touching a disk.
 * WriteRuleBaseInput lets CCtreeRuleBase create the files, then puts the records in through
 * CCtreeKeyedFile, and ReadRuleBaseInput walks the same files back into a list. Both file paths go
 * through CRawRecordCodec, which passes record bytes on uninterpreted, so records that the rule
 * base's own codecs would refuse can be stored too.
 */
#include "RuleBaseInput.h"

#include <memory>

#include "base/strings/ByteCoding.h"
#include "storage/keyed/CtreeKeyedFile.h"
#include "storage/rules/CtreeRuleBase.h"

namespace {

// The data and index member of each file, in input order.
constexpr const char* kMemberExtensions[kRuleBaseFiles][2] = {
    {".RGD", ".RGI"}, {".RSD", ".RSI"}, {".RBD", ".RBI"}, {".RKD", ".RKI"}};

// A record as its bytes, under the key set last.
class CRawRecordCodec : public CRecordCodec {
 public:
  uint8_t* GetBuffer() override { return RecordBuffer(); }
  uint32_t GetRecordLength() const override { return EncodedLength(); }
  // Drops the record bytes only; the key set last stays.
  void Clear() override { bytes.SetNull(); }
  void MakeKey(CRefString& key) override { key = key_; }
  void SetKey(const CRefString& key) override { key_ = key; }
  // The whole record is read as one text of recordLength bytes. A length that cannot be read goes
  // through FailDecode, whose answer becomes this one's.
  bool Decode(uint32_t recordLength) override {
    CByteReader reader;
    if (!BeginDecode(recordLength, reader)) return false;
    return reader.ReadText(recordLength, bytes) || FailDecode();
  }
  bool Encode() override {
    CByteWriter writer;
    if (!BeginEncode(bytes.GetLength(), writer)) return false;
    writer.WriteBytes(bytes.GetText(), bytes.GetLength());
    return EndEncode(writer);
  }

  CRefString bytes;

 private:
  // Handed out by MakeKey as it stands, so the key need not be contained in the record.
  CRefString key_;
};

CRefString Ref(const std::string& bytes) {
  return CRefString::FromBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// A null text pointer becomes an empty string here, before the string constructor could see it.
std::string Bytes(const CRefString& text) {
  return text.GetText() == nullptr ? std::string() : std::string(text.GetText(), text.GetLength());
}

// All four data and index pairs share the one .RUL file. The codec is passed by address and used
// at each read and write, so it must outlive the returned file.
std::unique_ptr<CCtreeKeyedFile> OpenFile(const CRefString& path, uint32_t file,
                                          CRawRecordCodec& codec) {
  return std::make_unique<CCtreeKeyedFile>(CRefString::ConcatText(path, ".RUL"),
                                           CRefString::ConcatText(path, kMemberExtensions[file][0]),
                                           CRefString::ConcatText(path, kMemberExtensions[file][1]),
                                           &codec);
}

// A length-prefixed part of the input: `width` bytes of length, then the
// bytes (what is left when the length runs past the end).
std::string TakePart(const uint8_t* data, size_t size, size_t& at, uint32_t width) {
  size_t length = 0;
  // Low byte first: 2C 01 with width 2 gives 300. Length bytes missing at the end of the input
  // count as zero.
  for (uint32_t i = 0; i < width && at < size; ++i) length |= size_t{data[at++]} << (8 * i);
  if (length > size - at) length = size - at;
  std::string part(reinterpret_cast<const char*>(data + at), length);
  at += length;
  return part;
}

// Width 1 caps the part at 255 bytes; other widths cap it at 65535, so callers pass 1 or 2. A
// 300-byte key goes out as FF and its first 255 bytes.
void PutPart(std::string& out, const std::string& part, uint32_t width) {
  const size_t limit = width == 1 ? 0xFF : 0xFFFF;
  const size_t length = part.size() < limit ? part.size() : limit;
  for (uint32_t i = 0; i < width; ++i) out += static_cast<char>((length >> (8 * i)) & 0xFF);
  out.append(part, 0, length);
}

}  // namespace

// Replaced and refused records are counted too, which makes this an upper bound.
uint32_t SRuleBaseInput::CountRecords(uint8_t file) const {
  uint32_t count = 0;
  for (const SRuleBaseRecord& record : records) count += record.file == file ? 1 : 0;
  return count;
}

SRuleBaseInput ParseRuleBaseInput(const uint8_t* data, size_t size) {
  SRuleBaseInput input;
  if (size == 0) return input;
  input.notModifiable = (data[0] & 1) != 0;
  // Each round takes at least the file byte, so the loop ends on whatever bytes come. A file byte
  // of 6 means file 2.
  for (size_t at = 1; at < size;) {
    SRuleBaseRecord record;
    record.file = static_cast<uint8_t>(data[at++] % kRuleBaseFiles);
    record.key = TakePart(data, size, at, 1);
    record.record = TakePart(data, size, at, 2);
    input.records.push_back(std::move(record));
  }
  return input;
}

std::string JoinRuleBaseInput(const SRuleBaseInput& input) {
  std::string out(1, input.notModifiable ? '\x01' : '\x00');
  for (const SRuleBaseRecord& record : input.records) {
    out += static_cast<char>(record.file);
    PutPart(out, record.key, 1);
    PutPart(out, record.record, 2);
  }
  return out;
}

bool WriteRuleBaseInput(const CRefString& path, const SRuleBaseInput& input) {
  {
    // The rule base's own writer makes its files; the group that makes them
    // goes again before the input's records come.
    CCtreeRuleBase maker(path, 0, 0);
    if (maker.AddRuleGroup("-", CRefString()) != 0 || maker.DeleteRuleGroup("-") != 0) {
      return false;
    }
    if (input.notModifiable && maker.SetModifiable(false) != 0) return false;
  }
  // Declared before the files, so the codecs are destroyed after the files that point to them.
  CRawRecordCodec codecs[kRuleBaseFiles];
  std::unique_ptr<CCtreeKeyedFile> files[kRuleBaseFiles];
  for (uint32_t file = 0; file < kRuleBaseFiles; ++file) {
    files[file] = OpenFile(path, file, codecs[file]);
    if (!files[file]->IsOpen()) return false;
  }
  // Under all four locks the records go in as one change of the file.
  bool locked = true;
  // LockFile stands left of the && so that it is called on each file, even after one has refused.
  for (auto& file : files) locked = file->LockFile() && locked;
  for (const SRuleBaseRecord& record : input.records) {
    if (!locked) break;
    codecs[record.file].SetKey(Ref(record.key));
    codecs[record.file].bytes = Ref(record.record);
    files[record.file]->WriteRecord();
    // Taking both statuses after each write keeps a refused record from counting in the final
    // check below.
    files[record.file]->TakeStatus();
    codecs[record.file].TakeStatus();
  }
  for (auto& file : files) file->UnlockFile();
  // Again the call comes first, so each file's status is taken even when the answer is already
  // false.
  for (auto& file : files) locked = file->TakeStatus() == 0 && locked;
  return locked;
}

bool ReadRuleBaseInput(const CRefString& path, SRuleBaseInput& input) {
  input = SRuleBaseInput();
  {
    CCtreeRuleBase base(path, 0, 0);
    if (base.HasFailed() || !base.IsComplete()) return false;
    input.notModifiable = !base.IsModifiable();
  }
  for (uint32_t file = 0; file < kRuleBaseFiles; ++file) {
    CRawRecordCodec codec;
    const std::unique_ptr<CCtreeKeyedFile> keyed = OpenFile(path, file, codec);
    if (!keyed->IsOpen()) return false;
    keyed->FindFirst();
    int32_t status = keyed->TakeStatus();
    while (status == 0) {
      keyed->ReadCurrent();
      if (keyed->TakeStatus() != 0) return false;
      // The key comes from the index, the bytes from the codec that ReadCurrent has just filled.
      input.records.push_back(
          SRuleBaseRecord{static_cast<uint8_t>(file), Bytes(keyed->GetCurrentKey()), Bytes(codec.bytes)});
      keyed->FindNext();
      status = keyed->TakeStatus();
    }
    // Running out of records or finding none ends the walk well; another status means the file
    // could not be read through.
    if (status != TBL_ENDOFTABLE && status != TBL_RECNOTFOUND) return false;
  }
  return true;
}
