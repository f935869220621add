/*
 * Turns the list of word forms stored under one key into a byte record and back. Encode runs
 * EmitItems twice, first with a sink that only counts and then with one that writes into the
 * buffer of the counted size. Each run of neighbouring entries with equal text goes through
 * EmitRun, which tries the compact layout first and falls back to the wide one. Decode reads the
 * items back through CItemReader, which picks the layout by the first byte of the item. Both
 * directions rebuild or shorten texts against the key, so the key text must be set before either
 * is called.
 */
#include "storage/dictionaries/SecondaryIndexCodec.h"

#include <cstring>

#include "base/strings/ByteCoding.h"
#include "storage/TableStatus.h"
#include "storage/keyed/KeyedFile.h"

namespace {

// Limits of the compact layout.
constexpr uint32_t kCompactMaxShared = 126;
constexpr uint8_t kNoSuffixBit = 0x80;
constexpr uint8_t kLastCharBit = 0x80;
constexpr int32_t kCompactMaxCode = 0x7FFF;
// Its low byte 0 and high byte 0x7F would both be written as 0xFF, which
// reads back as the code 0x00FF.
constexpr int32_t kCompactAmbiguousCode = 0x7F00;
constexpr uint8_t kCodeByteStandIn = 0xFF;
constexpr uint8_t kLowByteZeroFlag = 0x80;
constexpr uint8_t kCompactMaxGroup = 31;
constexpr uint8_t kCompactMaxForm = 7;
constexpr uint8_t kFormsPerGroup = 8;
// Limits of the wide layout, whose counts are stored plus 1.
constexpr uint32_t kWideMaxCount = 254;
// Four groups of 7 bits would cover only 28 bits; five cover 35, enough for all 32 bits of a code.
constexpr uint32_t kWideCodeBytes = 5;
constexpr uint8_t kSevenBits = 0x7F;
constexpr uint8_t kHighBit = 0x80;
// Form bytes one record item holds at most.
constexpr uint32_t kMaxFormsPerItem = 255;

enum class EItemRead { kOk, kCorrupt, kMemory };

// Compares byte by byte and ignores the layouts' limits; EmitRun caps the result before it is
// used.
uint32_t SharedPrefixLength(const CRefString& text, const CRefString& key) {
  const uint32_t limit = text.GetLength() < key.GetLength() ? text.GetLength() : key.GetLength();
  const char* a = text.GetText();
  const char* b = key.GetText();
  uint32_t shared = 0;
  while (shared < limit && a[shared] == b[shared]) ++shared;
  return shared;
}

bool HoldsZeroByte(const CRefString& text) {
  return std::memchr(text.GetText(), 0, text.GetLength()) != nullptr;
}

bool IsCompactCode(int32_t code) {
  return code >= 0 && code <= kCompactMaxCode && code != kCompactAmbiguousCode;
}

// Group and form share one byte, group * 8 + form, so the largest pair, 31 and 7, gives exactly
// 255. The pair 0 and 0 would give a zero byte and is refused.
bool IsCompactForm(const CFormEntry& item) {
  return item.formGroup <= kCompactMaxGroup && item.formNumber <= kCompactMaxForm &&
         (item.formGroup | item.formNumber) != 0;
}

bool IsSevenBitText(const char* text, uint32_t length) {
  for (uint32_t i = 0; i < length; ++i) {
    if ((static_cast<uint8_t>(text[i]) & kHighBit) != 0) return false;
  }
  return true;
}

// Reads the items of one record into a list; the texts are rebuilt from
// the key the record is stored under.
class CItemReader {
 public:
  // Keeps references only, so the reader, the key and the list must outlive this object.
  CItemReader(CByteReader& reader, const CRefString& key, CCodedTextArray& list)
      : reader_(reader), key_(key), list_(list) {}

  // The item after its prefix byte `lead` (neither 0 nor the wide mark).
  EItemRead ReadCompact(uint8_t lead) {
    // The lead byte is the shared count plus 1, with bit 7 as a flag. 0x84 gives 0x83 here: the
    // flag is set, no suffix follows, and the text is the first 3 characters of the key. 0x03
    // gives 2 shared characters and a suffix.
    const uint8_t shared = static_cast<uint8_t>(lead - 1);
    const bool hasSuffix = (shared & kNoSuffixBit) == 0;
    CRefString text = key_.Mid(0, hasSuffix ? shared : shared - kNoSuffixBit);
    if (hasSuffix && !ReadCompactSuffix(text)) return EItemRead::kCorrupt;
    uint8_t low = 0;
    uint8_t high = 0;
    if (!ReadNonZero(low) || !ReadNonZero(high)) return EItemRead::kCorrupt;
    int32_t code = 0;
    if (high == kCodeByteStandIn) {
      code = low;
    } else if (high >= kLowByteZeroFlag) {
      code = (high - kLowByteZeroFlag) << 8;
    } else {
      code = high << 8 | low;
    }
    uint8_t count = 0;
    if (!ReadNonZero(count)) return EItemRead::kCorrupt;
    for (uint8_t i = 0; i < count; ++i) {
      uint8_t form = 0;
      if (!ReadNonZero(form)) return EItemRead::kCorrupt;
      // Undoes group * 8 + form: a form byte of 19 is group 2, form 3. Every form byte becomes a
      // list entry of its own with the same code and text.
      const uint8_t group = form / kFormsPerGroup;
      if (!Append(code, group, form % kFormsPerGroup, text)) return EItemRead::kMemory;
    }
    return EItemRead::kOk;
  }

  // The item after its wide mark.
  EItemRead ReadWide() {
    uint8_t shared = 0;
    uint8_t suffixLength = 0;
    if (!ReadNonZero(shared) || !ReadNonZero(suffixLength)) return EItemRead::kCorrupt;
    CRefString suffix;
    // The length was stored plus 1, so 1 means an empty suffix. The suffix is copied as raw bytes,
    // accented characters included, and so needs its own check for zero bytes.
    if (!reader_.ReadText(suffixLength - 1u, suffix) || HoldsZeroByte(suffix)) {
      return EItemRead::kCorrupt;
    }
    CRefString text = key_.Mid(0, shared - 1u);
    text.Append(suffix);
    uint32_t code = 0;
    for (uint32_t i = 0; i < kWideCodeBytes; ++i) {
      uint8_t byte = 0;
      // Bit 7 is set in each code byte so that a group of seven zero bits is not written as a zero
      // byte. It carries no value and is masked off before the bits are placed, lowest group
      // first.
      if (!reader_.ReadByte(byte) || (byte & kHighBit) == 0) return EItemRead::kCorrupt;
      code |= static_cast<uint32_t>(byte & kSevenBits) << (7 * i);
    }
    uint8_t count = 0;
    if (!ReadNonZero(count)) return EItemRead::kCorrupt;
    for (uint8_t i = 0; i < count; ++i) {
      uint8_t group = 0;
      uint8_t form = 0;
      if (!ReadNonZero(group) || !ReadNonZero(form)) return EItemRead::kCorrupt;
      if (!Append(static_cast<int32_t>(code), static_cast<uint8_t>(group - 1),
                  static_cast<uint8_t>(form - 1), text)) {
        return EItemRead::kMemory;
      }
    }
    return EItemRead::kOk;
  }

 private:
  // 7-bit characters up to the one with bit 7 set, appended to the text.
  bool ReadCompactSuffix(CRefString& text) {
    // Bytes are taken one at a time, but the suffix is copied in one piece from first to last.
    // This relies on successive Take calls returning adjacent bytes of the same buffer.
    const uint8_t* first = nullptr;
    const uint8_t* last = nullptr;
    do {
      last = reader_.Take(1);
      if (last == nullptr || *last == 0) return false;
      if (first == nullptr) first = last;
    } while (*last < kLastCharBit);
    // A last character 0 is never written: it would be the zero byte.
    if (*last == kLastCharBit) return false;
    text.Append(CRefString::FromBytes(reinterpret_cast<const char*>(first),
                                      static_cast<uint32_t>(last - first) + 1));
    // The end mark was copied along with the last character and is removed here: 0xC5 becomes 'E'
    // again.
    text.SetAt(text.GetLength() - 1, static_cast<char>(*last & ~kLastCharBit));
    return true;
  }
  // A zero byte inside an item is where a flat file's record would end.
  bool ReadNonZero(uint8_t& byte) { return reader_.ReadByte(byte) && byte != 0; }
  bool Append(int32_t code, uint8_t group, uint8_t form, const CRefString& text) {
    return list_.Append(MakeFormEntry(code, group, form, text));
  }

  CByteReader& reader_;
  const CRefString& key_;
  CCodedTextArray& list_;
};

// Writes bytes through a bounded writer, or only counts them.
class CSink {
 public:
  // With a null writer nothing is stored but the count still advances, so the counting pass and
  // the writing pass run the same code and cannot disagree on length.
  explicit CSink(CByteWriter* writer) : writer_(writer) {}

  void Put(uint8_t byte) {
    ++count_;
    if (writer_ != nullptr) writer_->WriteByte(byte);
  }
  void PutBytes(const char* bytes, uint32_t length) {
    count_ += length;
    if (writer_ != nullptr) writer_->WriteBytes(bytes, length);
  }
  uint64_t GetCount() const { return count_; }

 private:
  CByteWriter* writer_;
  uint64_t count_ = 0;
};

// The list items [begin, end) that share one text, as one record item.
struct SItemRun {
  const CCodedTextArray& list;
  uint32_t begin;
  uint32_t end;

  const CFormEntry& Head() const { return list.GetAt(begin); }
};

// All entries of the run are checked, because one unsuitable group or form sends the whole run to
// the wide layout. Only the text after the shared part must be 7-bit; an accented character within
// the shared prefix does no harm, since it is taken from the key.
bool FitsCompactLayout(const SItemRun& run, uint32_t shared) {
  if (!IsCompactCode(run.Head().code)) return false;
  for (uint32_t i = run.begin; i < run.end; ++i) {
    if (!IsCompactForm(run.list.GetAt(i))) return false;
  }
  const CRefString& text = run.Head().text;
  return IsSevenBitText(text.GetText() + shared, text.GetLength() - shared);
}

// REQUIRES: FitsCompactLayout(run, shared).
void EmitCompact(const SItemRun& run, uint32_t shared, CSink& sink) {
  const CRefString& text = run.Head().text;
  const uint32_t length = text.GetLength();
  const bool hasSuffix = length > shared;
  // For the key DOGS, the text DOG shares 3 characters and has no suffix, so the item starts with
  // 0x84. The text DOVE shares 2 and starts with 0x03, followed by 'V' and then 'E' with bit 7
  // set, 0xC5.
  sink.Put(static_cast<uint8_t>((shared + 1) | (hasSuffix ? 0 : kNoSuffixBit)));
  if (hasSuffix) {
    sink.PutBytes(text.GetText() + shared, length - shared - 1);
    sink.Put(static_cast<uint8_t>(text.GetAt(length - 1) | kLastCharBit));
  }
  const int32_t code = run.Head().code;
  uint8_t low = static_cast<uint8_t>(code);
  uint8_t high = static_cast<uint8_t>(code >> 8);
  // The low byte must be handled before the high byte. Code 0 becomes 0xFF 0x80 and reads back as
  // 0; in the other order it would become 0xFF 0x7F and read back as 0x7FFF.
  if (low == 0) {
    low = kCodeByteStandIn;
    high = static_cast<uint8_t>(high + kLowByteZeroFlag);
  }
  if (high == 0) high = kCodeByteStandIn;
  sink.Put(low);
  sink.Put(high);
  sink.Put(static_cast<uint8_t>(run.end - run.begin));
  for (uint32_t i = run.begin; i < run.end; ++i) {
    const CFormEntry& item = run.list.GetAt(i);
    sink.Put(static_cast<uint8_t>(item.formGroup * kFormsPerGroup + item.formNumber));
  }
}

// False when even the wide layout cannot hold the run.
bool EmitWide(const SItemRun& run, uint32_t shared, CSink& sink) {
  const CRefString& text = run.Head().text;
  const uint32_t suffixLength = text.GetLength() - shared;
  // Every limit is checked before the first Put, so a refused run leaves no partial item in the
  // sink.
  if (suffixLength > kWideMaxCount) return false;
  for (uint32_t i = run.begin; i < run.end; ++i) {
    const CFormEntry& item = run.list.GetAt(i);
    if (item.formGroup > kWideMaxCount || item.formNumber > kWideMaxCount) return false;
  }
  sink.Put(CSecondaryIndexCodec::kWideItemMark);
  sink.Put(static_cast<uint8_t>(shared + 1));
  sink.Put(static_cast<uint8_t>(suffixLength + 1));
  sink.PutBytes(text.GetText() + shared, suffixLength);
  // The unsigned conversion keeps the bit pattern of a negative code: -1 is written as four bytes
  // 0xFF and then 0x8F, and the reader puts the same 32 bits together again.
  const uint32_t code = static_cast<uint32_t>(run.Head().code);
  for (uint32_t i = 0; i < kWideCodeBytes; ++i) {
    sink.Put(static_cast<uint8_t>(kHighBit | ((code >> (7 * i)) & kSevenBits)));
  }
  sink.Put(static_cast<uint8_t>(run.end - run.begin));
  for (uint32_t i = run.begin; i < run.end; ++i) {
    const CFormEntry& item = run.list.GetAt(i);
    sink.Put(static_cast<uint8_t>(item.formGroup + 1));
    sink.Put(static_cast<uint8_t>(item.formNumber + 1));
  }
  return true;
}

// One record item in whichever layout holds it.
bool EmitRun(const SItemRun& run, const CRefString& key, CSink& sink) {
  const uint32_t shared = SharedPrefixLength(run.Head().text, key);
  // Characters shared beyond the cap are simply written as part of the suffix. If 130 characters
  // match, the compact layout takes 126 from the key and spells out the other 4.
  const uint32_t compactShared = shared < kCompactMaxShared ? shared : kCompactMaxShared;
  if (FitsCompactLayout(run, compactShared)) {
    EmitCompact(run, compactShared, sink);
    return true;
  }
  return EmitWide(run, shared < kWideMaxCount ? shared : kWideMaxCount, sink);
}

}  // namespace

CSecondaryIndexCodec::~CSecondaryIndexCodec() = default;

uint32_t CSecondaryIndexCodec::GetRecordLength() const {
  const uint8_t* buffer = RecordBuffer();
  if (buffer == nullptr) return 0;
  const void* zero = std::memchr(buffer, 0, GetCapacity());
  if (zero == nullptr) return GetCapacity();
  return static_cast<uint32_t>(static_cast<const uint8_t*>(zero) - buffer) + 1;
}

void CSecondaryIndexCodec::Clear() {
  keyText_.Empty();
  list_.Clear();
}

void CSecondaryIndexCodec::SetRecord(const CRefString& key, const CCodedTextArray& list) {
  keyText_ = key;
  list_.Assign(list);
  if (list_.GetStatus() != 0) Fail(TBL_MEMORY);
}

void CSecondaryIndexCodec::GetRecord(CRefString& key, CCodedTextArray& list) const {
  key = TrimBlanks(keyText_);
  list.Assign(list_);
}

CRefString CSecondaryIndexCodec::StoredKey() const { return CKeyField(keyText_).ToTrimmedText(); }

bool CSecondaryIndexCodec::Decode(uint32_t recordLength) {
  CByteReader reader;
  if (!BeginDecode(recordLength, reader)) return false;
  // Items are collected in a local list, so a damaged item halfway through leaves list_ untouched.
  CCodedTextArray list;
  CItemReader items(reader, keyText_, list);
  uint8_t lead = 0;
  bool more = reader.ReadByte(lead);
  while (more && lead != 0) {
    const EItemRead read = lead == kWideItemMark ? items.ReadWide() : items.ReadCompact(lead);
    if (read == EItemRead::kMemory) return FailDecode(TBL_MEMORY);
    if (read == EItemRead::kCorrupt) return FailDecode(TBL_CORRUPT_FILE);
    more = reader.ReadByte(lead);
    // At most one separator is skipped, and only after an item. The byte after it is taken as a
    // lead byte even if it has the value of ',' itself.
    if (more && lead == kItemSeparator) more = reader.ReadByte(lead);
  }
  list_.Assign(list);
  if (list_.GetStatus() != 0) return FailDecode(TBL_MEMORY);
  return true;
}

bool CSecondaryIndexCodec::Encode() {
  uint64_t length = 0;
  // The counting pass finds entries that no layout can hold before BeginEncode is called. The list
  // and key must not change between the two passes, as the buffer is requested for the counted
  // length plus the closing zero byte.
  if (!EmitItems(nullptr, length)) return false;
  CByteWriter writer;
  if (!BeginEncode(length + 1, writer)) return false;
  if (!EmitItems(&writer, length)) return false;
  writer.WriteByte(0);
  return EndEncode(writer);
}

bool CSecondaryIndexCodec::EmitItems(CByteWriter* writer, uint64_t& length) {
  // For a 50-character key without blanks and an identical text, only the 40 characters that are
  // stored count as shared; the last 10 are written as a suffix.
  const CRefString key = StoredKey();
  CSink sink(writer);
  const uint32_t count = list_.GetCount();
  uint32_t begin = 0;
  while (begin < count) {
    const CRefString& text = list_.GetAt(begin).text;
    // Entries without text are left out of the record, so they do not come back from Decode. An
    // empty list, or one with only such entries, gives a record of a single zero byte.
    if (text.IsEmpty()) {
      ++begin;
      continue;
    }
    if (HoldsZeroByte(text)) return RefuseEncode(TBL_BAD_WRITE_PARAMETERS);
    // A run stops at 255 entries because its count is one byte. 300 entries with equal text become
    // two items of 255 and 45, which decode to 300 entries again.
    uint32_t end = begin + 1;
    while (end < count && end - begin < kMaxFormsPerItem && list_.GetAt(end).text == text) ++end;
    // The byte count, not the index, tells whether an item came before, since entries at the start
    // of the list may have been skipped.
    if (sink.GetCount() != 0) sink.Put(kItemSeparator);
    if (!EmitRun(SItemRun{list_, begin, end}, key, sink)) {
      return RefuseEncode(TBL_BAD_WRITE_PARAMETERS);
    }
    begin = end;
  }
  length = sink.GetCount();
  return true;
}
