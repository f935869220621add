/*
 * Converts a dictionary entry to and from two binary record forms, a keyed one and a shorter flat
 * one. Encoding goes in two passes: MeasureReadings checks each reading and adds up its bytes,
 * then WriteReading fills a buffer of exactly that size. Decoding collects the readings through
 * ReadReading, and PlaceReadings builds a new entry word from them, which replaces the old one
 * only at the very end. Both forms share these helpers, and a flag selects the extra record
 * members of the keyed form. The field order in ReadingLength, WriteReading and ReadReading has to
 * stay the same.
 */
#include "storage/records/DictRecordStore.h"

#include <bit>
#include <cstring>

#include "base/strings/CharTables.h"
#include "base/strings/ExactText.h"
#include "base/strings/LangString.h"
#include "model/grammar/AttributeTable.h"
#include "model/grammar/ByteVector.h"
#include "model/reading/EntryReadings.h"
#include "model/reading/ReadingHandles.h"
#include "model/words/DerivedWordBodies.h"
#include "storage/TableStatus.h"

namespace {

// Fixed parts of the two record forms.
constexpr uint32_t kKeyedHeaderLength = 42;  // key length, key field, count
constexpr uint32_t kKeyedTrailerLength = 2;  // two zero bytes
constexpr uint32_t kFlatHeaderLength = 3;    // length word, count
constexpr uint32_t kFlatTrailerLength = 1;   // one zero byte
constexpr uint32_t kFlatMaxRecord = 0xFFFF;  // the length word's reach
// Fields 10 to 14 of a keyed reading: 0, 1, flag byte 1, 1, flag byte 2.
constexpr uint32_t kFlagFieldsLength = 5;
constexpr uint32_t kReadingTailLength = 7;  // field 17, never read
constexpr uint32_t kSkippedItemLength = 4;  // one item of field 7

// The text a flat record without readings decodes to: it holds no key.
constexpr const char* kFlatNoReadingsText = "???";

// String 1 as the word analyser and the editor want it: never empty, and
// without a bracketed comment (a blank before the '[' stays).
CRefString CleanString1(const CRefString& stored) {
  // A missing string becomes one blank, and "abc [x]" becomes "abc " because the cut falls at the
  // bracket itself.
  if (stored.IsEmpty()) return CRefString(" ");
  CRefString text = stored;
  uint16_t bracket = 0;
  if (text.FindChar('[', bracket, 0, 0)) text.KeepMid(0, bracket);
  return text;
}

// A reading whose string 1 is "*" (trailing blanks aside) marks a deleted
// sense that the keyed dictionaries keep on disk but never show.
bool IsStarReading(const CRefString& string1) {
  // Trimming works on a copy, so the caller's string keeps its blanks. "*  " counts as a star
  // reading, "**" and "*a" do not.
  CRefString trimmed = string1;
  trimmed.TrimRight(' ');
  return trimmed.GetLength() == 1 && trimmed.GetAt(0) == '*';
}


bool ChangesWhenUpperCased(uint8_t c) { return ToUpperChar(c) != c; }

// Readings that come first in an entry: for German those whose text is not
// all capitals, for the other languages those that begin with a lower-case
// letter. Abbreviations and proper names thus follow the common word.
bool ComesFirst(const CModelHandle& reading, int32_t language) {
  // Outside German "house" comes first and "Paris" does not, as only the first letter counts. In
  // German "Haus" comes first because of its small letters, while "USA" does not. An empty text
  // never comes first.
  const CRefString text = reading.GetEntryText();
  if (language != kLanguageGerman) {
    return !text.IsEmpty() && ChangesWhenUpperCased(static_cast<uint8_t>(text.GetAt(0)));
  }
  for (uint32_t i = 0; i < text.GetLength(); ++i) {
    if (ChangesWhenUpperCased(static_cast<uint8_t>(text.GetAt(i)))) return true;
  }
  return false;
}

// Fields 1 to 9 of a reading; the record members add a fixed part and the
// record text.
uint64_t ReadingLength(const CEntryInfoHandle& reading, const CRefString& specText,
                       bool recordMembers) {
  // Must add up exactly what WriteReading writes, or EndEncode refuses the record. With the entry
  // text "cat" and all other texts empty, fields 1 to 9 take 4+2+1+1+2+2+1+1 = 14 bytes; the
  // record members add 5+1+4+7 = 17, which makes 31.
  uint64_t length = 1 + reading.GetEntryText().GetLength();  // 1
  length += 2;                                               // 2, 3
  length += 1 + reading.GetExtraText().GetLength();          // 4
  length += 1;                                               // 5
  length += 2 + specText.GetLength();                        // 6
  length += 2;                                               // 7
  length += 1 + reading.GetString2().GetLength();            // 8
  length += 1 + reading.GetPhraseKey().GetLength();          // 9
  if (recordMembers) {
    length += kFlagFieldsLength;                        // 10 to 14
    length += 1 + reading.GetRecordText().GetLength();  // 15
    length += 4 + kReadingTailLength;                   // 16, 17
  }
  return length;
}

// The length in front of a counted string is a single byte, hence the limit of 255.
bool FitsCounted(const CRefString& text) {
  return text.GetLength() <= CDictRecordStore::kMaxCountedString;
}

}  // namespace

namespace {

// A handle over a new entry body of the pair.
class CFreshEntryWord : public CEntryWordHandle {
 public:
  CFreshEntryWord(int32_t language, int32_t otherLanguage) {
    AdoptBody(NewWordObject<CEntryWordBody>(language, otherLanguage));
    if (IsNull()) SetStatus(kStatusOutOfMemory);
  }
};

}  // namespace

CEntryWordHandle NewEntryWord(int32_t language, int32_t otherLanguage) {
  // Returning by value keeps only the base handle; nothing is lost, as the derived class adds no
  // data of its own.
  return CFreshEntryWord(language, otherLanguage);
}

CRefString MakeDictionaryKey(const CRefString& headword, int32_t language) {
  CLangString folded(headword, language);
  folded.FoldToPlainLetters();
  CRefString key = folded.GetText();
  key.MakeUpper();
  return key;
}

// --- CDictRecordStore ---

CDictRecordStore::CDictRecordStore(int32_t language, int32_t otherLanguage)
    : entry_(NewEntryWord(language, otherLanguage)),
      language_(language),
      otherLanguage_(otherLanguage) {
  // The initialiser of entry_ uses the parameters because language_ and otherLanguage_ are
  // declared after it and have no value yet at that point. A failure here stays pending, so Encode
  // refuses until the owner takes the status.
  if (entry_.IsNull()) Fail(TBL_MEMORY);
}

CDictRecordStore::~CDictRecordStore() = default;

void CDictRecordStore::SetValue(const void* value) {
  // The cast is unchecked: the caller must pass a CEntryWordHandle, as the untyped slot of the
  // base cannot enforce it.
  if (value != nullptr) SetEntry(*static_cast<const CEntryWordHandle*>(value));
}

void CDictRecordStore::GetValue(void* value) {
  if (value != nullptr) GetEntry(*static_cast<CEntryWordHandle*>(value));
}

void CDictRecordStore::Clear() {
  // The key text is not touched by Clear, so a cleared store still answers the last SetKey from
  // MakeKey.
  std::memset(workArea_, 0, sizeof workArea_);
  const CWordBodyBase* body = entry_.GetBody();
  // A private body of the pair is emptied in place; anything else (shared,
  // missing, another pair) is replaced, which spares copying readings only
  // to drop them.
  if (body != nullptr && body->GetRefCount() == 1 && entry_.GetLanguage() == language_ &&
      entry_.GetOtherLanguage() == otherLanguage_) {
    entry_.ClearReadings();
    return;
  }
  entry_ = NewEntryWord(language_, otherLanguage_);
  if (entry_.IsNull()) Fail(TBL_MEMORY);
}

void CDictRecordStore::MakeKey(CRefString& key) {
  // An entry without readings has no text to build a key from, so the key has to come from SetKey.
  if (entry_.GetReadingCount() == 0) {
    key = keyText_;
    return;
  }
  key = MakeDictionaryKey(entry_.GetReadingEntryText(0), entry_.GetLanguage());
}

bool CDictRecordStore::MeasureReadings(bool recordMembers, CRefString* specTexts,
                                       uint64_t& length) {
  length = 0;
  const uint8_t count = entry_.GetReadingCount();
  for (uint8_t i = 0; i < count; ++i) {
    const CEntryInfoHandle& reading = entry_.GetReading(i);
    const CFeatureSpecSet specs = reading.GetFeatureSpecs();
    // A set that lost its specs to a shortage would be stored without them.
    if (specs.GetStatus() != 0) return RefuseEncode(TBL_MEMORY);
    // Each text is formatted once and kept for WriteReading, so the bytes written are the very
    // ones measured here.
    specTexts[i] = specs.Format();
    // Cutting a text would store a different entry than the one given.
    const bool fits = FitsCounted(reading.GetEntryText()) && FitsCounted(reading.GetExtraText()) &&
                      specTexts[i].GetLength() <= kMaxSpecText &&
                      FitsCounted(reading.GetString2()) && FitsCounted(reading.GetPhraseKey()) &&
                      (!recordMembers || FitsCounted(reading.GetRecordText()));
    if (!fits) return RefuseEncode(TBL_BAD_WRITE_PARAMETERS);
    length += ReadingLength(reading, specTexts[i], recordMembers);
  }
  return true;
}

void CDictRecordStore::WriteReading(CByteWriter& writer, const CEntryInfoHandle& reading,
                                    const CRefString& specText, bool recordMembers) {
  writer.WriteCounted(reading.GetEntryText());
  writer.WriteByte(reading.GetCategory());
  writer.WriteByte(reading.GetMark());
  writer.WriteCounted(reading.GetExtraText());
  writer.WriteByte(reading.GetExtraFlag());  // the entry byte
  // The cast loses nothing, because MeasureReadings has refused texts above 65,535 bytes.
  writer.WriteUInt16(static_cast<uint16_t>(specText.GetLength()));
  writer.WriteBytes(specText.GetText(), specText.GetLength());
  // ReadReading skips stored items without keeping them, so a record that had some loses them when
  // it is decoded and encoded again.
  writer.WriteUInt16(0);  // no items
  writer.WriteCounted(reading.GetString2());
  writer.WriteCounted(reading.GetPhraseKey());
  if (!recordMembers) return;
  // Fields 10, 11 and 13 are constants, which ReadReading skips; only the two flag bytes between
  // and after them carry data.
  writer.WriteByte(0);
  writer.WriteByte(1);
  writer.WriteByte(static_cast<uint8_t>(reading.GetRecordFlag()));
  writer.WriteByte(1);
  writer.WriteByte(static_cast<uint8_t>(reading.GetRecordFlag2()));
  writer.WriteCounted(reading.GetRecordText());
  writer.WriteInt32(reading.GetRecordValue());
  writer.WriteZeros(kReadingTailLength);
}

bool CDictRecordStore::Encode() {
  // Status 0 adds nothing to the pending failure; the call is made for its other effects, a record
  // length of 0 and the answer false.
  if (HasFailed()) return RefuseEncode(0);
  CRefString key;
  MakeKey(key);
  // A key of 45 bytes is stored as its first 40 with length byte 40 and no padding; a key of 5
  // bytes is followed by 35 zeros.
  const uint32_t keyLength = key.GetLength() < kKeyFieldWidth ? key.GetLength() : kKeyFieldWidth;
  CRefString specTexts[CWordBodyBase::kMaxReadings];
  uint64_t readingsLength = 0;
  if (!MeasureReadings(true, specTexts, readingsLength)) return false;
  CByteWriter writer;
  // One keyed reading of 31 bytes gives 42 + 31 + 2 = 75 bytes. The sum is 64 bits wide, so
  // BeginEncode can still see a length that passes 32 bits.
  if (!BeginEncode(kKeyedHeaderLength + readingsLength + kKeyedTrailerLength, writer)) {
    return false;
  }
  writer.WriteByte(static_cast<uint8_t>(keyLength));
  writer.WriteBytes(key.GetText(), keyLength);
  writer.WriteZeros(kKeyFieldWidth - keyLength);
  const uint8_t count = entry_.GetReadingCount();
  writer.WriteByte(count);
  for (uint8_t i = 0; i < count; ++i) {
    WriteReading(writer, entry_.GetReading(i), specTexts[i], true);
  }
  writer.WriteZeros(kKeyedTrailerLength);
  return EndEncode(writer);
}

uint32_t CDictRecordStore::CAttributeMaskMemo::Find(const CRefString& name, uint8_t category) {
  // FNV-1a over the name and the part of speech picks the one slot a pair
  // may sit in; a pair found elsewhere replaces what the slot held.
  uint32_t hash = 2166136261u;
  const char* bytes = name.GetText();
  for (uint32_t i = 0; i < name.GetLength(); ++i) {
    hash = (hash ^ static_cast<uint8_t>(bytes[i])) * 16777619u;
  }
  // Mixing in the part of speech lets the same name under two categories sit in different slots,
  // since its mask may differ between them.
  hash = (hash ^ category) * 16777619u;
  SSlot& slot = slots_[hash % kSlots];
  // The hash only picks the slot, so name and category are compared as well; otherwise a colliding
  // pair would get another pair's mask. The used flag tells a fresh slot from a stored empty name
  // with category 0.
  if (slot.used && slot.category == category && SameText(slot.name, name)) return slot.mask;
  // A mask of 0 is remembered too, so a name without a mask is not searched for again while it
  // keeps its slot.
  const uint32_t mask = FindAttributeMask(name, category);
  slot.name = name;
  slot.category = category;
  slot.mask = mask;
  slot.used = true;
  return mask;
}

uint32_t CDictRecordStore::AttributeMaskOf(const CFeatureSpecSet& specs, uint8_t category) {
  uint32_t bits = 0;
  for (uint32_t i = 0; i < specs.GetCount(); ++i) {
    const CRefString& name = specs.GetAt(i).GetName();
    if (name.IsEmpty()) continue;
    const uint32_t mask = attributeMasks_.Find(name, category);
    // Only the lowest set bit counts: a mask of 12 (binary 1100) adds 4. Zero must be left out, as
    // its trailing zero count is 32 and shifting a 32-bit value that far is undefined.
    if (mask != 0) bits |= 1u << std::countr_zero(mask);
  }
  return bits;
}

CDictRecordStore::ReadingResult CDictRecordStore::ReadReading(CByteReader& reader, bool keyed,
                                                              CEntryInfoExHandle& reading) {
  CRefString entryText;
  CRefString string1;
  CRefString specText;
  CRefString string2;
  CRefString phraseKey;
  uint8_t category = 0;
  uint8_t mark = 0;
  uint8_t entryByte = 0;
  uint16_t specLength = 0;
  uint16_t itemCount = 0;
  // The reads run strictly in field order and stop at the first that fails. The item skip cannot
  // overflow, as 4 times 65,535 is 262,140.
  if (!reader.ReadCounted(entryText) || !reader.ReadByte(category) || !reader.ReadByte(mark) ||
      !reader.ReadCounted(string1) || !reader.ReadByte(entryByte) ||
      !reader.ReadUInt16(specLength) || !reader.ReadText(specLength, specText) ||
      !reader.ReadUInt16(itemCount) || !reader.Skip(kSkippedItemLength * itemCount) ||
      !reader.ReadCounted(string2) || !reader.ReadCounted(phraseKey)) {
    FailDecode(TBL_CORRUPT_FILE);
    return ReadingResult::kFailed;
  }
  uint8_t flag1 = 0;
  uint8_t flag2 = 0;
  CRefString recordText;
  int32_t extraNumber = 0;
  if (keyed && (!reader.Skip(2) || !reader.ReadByte(flag1) || !reader.Skip(1) ||
                !reader.ReadByte(flag2) || !reader.ReadCounted(recordText) ||
                !reader.ReadInt32(extraNumber) || !reader.Skip(kReadingTailLength))) {
    FailDecode(TBL_CORRUPT_FILE);
    return ReadingResult::kFailed;
  }

  string1 = CleanString1(string1);
  // This test waits until the whole reading has been consumed, so after a drop the reader already
  // stands at the next one. It also follows the cleaning, so "* [x]", cut to "* ", is dropped as
  // well.
  if (keyed && IsStarReading(string1)) return ReadingResult::kDropped;

  const CFeatureSpecSet specs(specText);
  const CAttributeSet attributes(AttributeMaskOf(specs, category));
  // An attribute or spec set that ran short would yield a reading with parts missing, so the whole
  // decode fails instead.
  if (specs.GetStatus() != 0 || attributes.GetStatus() != 0) {
    FailDecode(TBL_MEMORY);
    return ReadingResult::kFailed;
  }
  reading = MakeEntryInfoExHandle(entryText, category, mark, GetZeroFeatureVector(), attributes,
                                  string1, string2, phraseKey);
  if (reading.IsNull()) {
    FailDecode(TBL_MEMORY);
    return ReadingResult::kFailed;
  }
  // The new body is this handle's alone: none of these copies it.
  CFeatureSpecSet& readingSpecs = reading.FeatureSpecsRef();
  readingSpecs.Assign(specs);
  if (readingSpecs.GetStatus() != 0) {
    FailDecode(TBL_MEMORY);
    return ReadingResult::kFailed;
  }
  // In the flat form these members keep what MakeEntryInfoExHandle gave them, and the entry byte
  // read above is discarded.
  if (keyed) {
    reading.SetExtraFlag(entryByte);
    reading.SetRecordFlag(static_cast<char>(flag1));
    reading.SetRecordFlag2(static_cast<char>(flag2));
    reading.SetRecordValue(extraNumber);
    reading.SetRecordText(recordText);
  }
  return ReadingResult::kKept;
}

bool CDictRecordStore::DecodeNoReadings(const CRefString& text, CEntryInfoHandleArray& readings) {
  const CEntryInfoExHandle reading =
      MakeEntryInfoExHandle(text, kNoReadingsCategory, 0, GetZeroFeatureVector(), CAttributeSet(),
                            CRefString(" "), CRefString(), CRefString());
  // The array is filled only on success, and the caller still has to pass it to PlaceReadings.
  if (reading.IsNull() || !readings.Append(reading)) return FailDecode(TBL_MEMORY);
  return true;
}

bool CDictRecordStore::PlaceReadings(const CEntryInfoHandleArray& readings) {
  CEntryWordHandle word = NewEntryWord(language_, otherLanguage_);
  if (word.IsNull()) return FailDecode(TBL_MEMORY);
  // Two passes keep the stored order within each group: German readings "USA", "Haus", "ABC"
  // become "Haus", "USA", "ABC".
  for (const bool first : {true, false}) {
    for (uint32_t i = 0; i < readings.GetCount(); ++i) {
      const CEntryInfoHandle& reading = readings.GetAt(i);
      if (ComesFirst(reading, language_) != first) continue;
      if (!word.AppendReading(reading)) return FailDecode(TBL_MEMORY);
    }
  }
  // Assigned last, so a shortage at any earlier step leaves the previous entry word in place.
  entry_ = word;
  return true;
}

bool CDictRecordStore::Decode(uint32_t recordLength) {
  CByteReader reader;
  if (!BeginDecode(recordLength, reader)) return false;
  uint8_t keyLength = 0;
  CRefString key;
  uint8_t count = 0;
  // The length check has to come before the skip, because a key length above 40 would wrap the
  // unsigned difference. The key itself is used only when the count is 0.
  if (!reader.ReadByte(keyLength) || keyLength > kKeyFieldWidth ||
      !reader.ReadText(keyLength, key) || !reader.Skip(kKeyFieldWidth - keyLength) ||
      !reader.ReadByte(count)) {
    return FailDecode(TBL_CORRUPT_FILE);
  }
  CEntryInfoHandleArray readings;
  if (count == 0) {
    if (!DecodeNoReadings(key, readings)) return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    CEntryInfoExHandle reading;
    const ReadingResult result = ReadReading(reader, true, reading);
    if (result == ReadingResult::kFailed) return false;
    // Dropped readings are simply left out. If that happens to all of them, the entry word ends up
    // with no readings, unlike a stored count of 0, which yields one made from the key.
    if (result == ReadingResult::kKept && !readings.Append(reading)) {
      return FailDecode(TBL_MEMORY);
    }
  }
  // The two bytes must be present, but their values are not checked, nor is anything that follows
  // them within the record.
  if (!reader.Skip(kKeyedTrailerLength)) return FailDecode(TBL_CORRUPT_FILE);
  return PlaceReadings(readings);
}

// --- CDict700RecordStore ---

CDict700RecordStore::~CDict700RecordStore() = default;

bool CDict700RecordStore::Decode(uint32_t recordLength) {
  CByteReader reader;
  if (!BeginDecode(recordLength, reader)) return false;
  uint8_t count = 0;
  // The two bytes skipped are the record's own length word; the reader is bounded by recordLength
  // alone.
  if (!reader.Skip(2) || !reader.ReadByte(count)) return FailDecode(TBL_CORRUPT_FILE);
  CEntryInfoHandleArray readings;
  if (count == 0) {
    if (!DecodeNoReadings(CRefString(kFlatNoReadingsText), readings)) return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    CEntryInfoExHandle reading;
    // No test for a dropped reading is needed, as ReadReading answers kDropped only for the keyed
    // form.
    if (ReadReading(reader, false, reading) == ReadingResult::kFailed) return false;
    if (!readings.Append(reading)) return FailDecode(TBL_MEMORY);
  }
  if (!reader.Skip(kFlatTrailerLength)) return FailDecode(TBL_CORRUPT_FILE);
  return PlaceReadings(readings);
}

bool CDict700RecordStore::Encode() {
  if (HasFailed()) return RefuseEncode(0);
  CRefString specTexts[CWordBodyBase::kMaxReadings];
  uint64_t readingsLength = 0;
  if (!MeasureReadings(false, specTexts, readingsLength)) return false;
  // The total includes the length word itself: one reading of 14 bytes gives 3 + 14 + 1 = 18.
  const uint64_t length = kFlatHeaderLength + readingsLength + kFlatTrailerLength;
  // The length word could not say how long the record is.
  if (length > kFlatMaxRecord) return RefuseEncode(TBL_BAD_WRITE_PARAMETERS);
  CByteWriter writer;
  if (!BeginEncode(length, writer)) return false;
  // The cast keeps the full value, since longer records were refused before the buffer was
  // reserved.
  writer.WriteUInt16(static_cast<uint16_t>(length));
  const uint8_t count = GetEntryWord().GetReadingCount();
  writer.WriteByte(count);
  for (uint8_t i = 0; i < count; ++i) {
    WriteReading(writer, GetEntryWord().GetReading(i), specTexts[i], false);
  }
  writer.WriteZeros(kFlatTrailerLength);
  // Fails unless the bytes written match the measured length, which is also the number stored in
  // the length word.
  return EndEncode(writer);
}
