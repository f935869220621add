// The dictionary record stores: the codecs that turn one dictionary entry
// (an entry word and its readings) into one stored record and back, and
// make the entry's index key.
//
// CDictRecordStore writes the record of the keyed dictionary files:
//   key length n (0..40), the key's n bytes in a 40-byte field, the reading
//   count, the readings, two zero bytes.
// CDict700RecordStore writes the shorter record of the flat main
// dictionary: its total length (u16), the reading count, the readings
// without their record members, one zero byte; the flat file keeps the key.
// A reading is a run of counted strings (a length byte, then that many
// bytes), single bytes and little-endian numbers; the layout is spelled out
// next to the code that writes it. Bytes the format leaves unwritten (the
// key field after the key, the tail of each keyed reading) are written as
// zeros, so no stale buffer contents reach a file.
//
// Decoding is bounded: every count and length is checked against the
// record length the caller gives, and a record that runs short (or whose
// key is longer than its field) sets status 27 (TBL_CORRUPT_FILE), answers
// false and leaves the entry word as it was. Decode also reorders the
// readings (lower-case headwords first) and, in the keyed form, drops the
// readings whose first string is "*".
//
// Encoding refuses what the format cannot hold instead of cutting it: a
// counted string over 255 bytes or an attribute text over 65,535 bytes (in
// the flat form also a record over 65,535 bytes) sets status 43
// (TBL_BAD_WRITE_PARAMETERS). The key alone is cut to 40 characters, as the
// index keys are. Other statuses: 15 (TBL_MEMORY) when the buffer, the
// entry word or a reading cannot be allocated. The stores never reset
// their status: while one is pending Encode writes nothing, answers false
// and leaves the record length 0, so a keyed file checks Encode's answer
// (or HasFailed) and stores nothing from a store that failed.
//
// A store is owned by its table or journal (copying is deleted). Its entry
// word is a copy-on-write handle: SetEntry and GetEntry share bodies, and
// Decode replaces the body.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/words/WordHandle.h"
#include "storage/keyed/RecordCodec.h"

// A new, empty entry word of the pair over a body of its own; when memory
// runs out the handle is empty with status 3000.
CEntryWordHandle NewEntryWord(int32_t language, int32_t otherLanguage);

class CDictRecordStore : public CRecordCodec {
 public:
  // Widths and limits of the record.
  static constexpr uint32_t kKeyFieldWidth = 40;
  static constexpr uint32_t kMaxCountedString = 255;
  static constexpr uint32_t kMaxSpecText = 0xFFFF;
  static constexpr uint32_t kWorkAreaSize = 204;
  // What the single reading of a record without readings looks like.
  static constexpr uint8_t kNoReadingsCategory = kPosNonGrammatical;  // "NGrm"

  // An entry word with no readings over a new body of the language pair;
  // status TBL_MEMORY (and no entry word) when that body cannot be made.
  CDictRecordStore(int32_t language, int32_t otherLanguage);
  ~CDictRecordStore() override;

  // Codec operations, in slot order.
  uint8_t* GetBuffer() override { return RecordBuffer(); }
  // REQUIRES: value points to a CEntryWordHandle (or is null: nothing).
  void SetValue(const void* value) override;
  void GetValue(void* value) override;
  uint32_t GetRecordLength() const override { return EncodedLength(); }
  // Zeroes the work area and empties the entry word (unshared, no
  // readings, the store's language pair).
  void Clear() override;
  // Without readings the stored key text; otherwise the entry text of
  // reading 0 folded to plain letters for the entry word's language and
  // upper-cased. Not cut to 40 characters: Encode does that.
  void MakeKey(CRefString& key) override;
  void SetKey(const CRefString& key) override { keyText_ = key; }
  // The keyed-file record in the first recordLength bytes of the buffer
  // becomes the entry word (see the file comment).
  bool Decode(uint32_t recordLength) override;
  // The entry word becomes the keyed-file record in the buffer; the key
  // field holds what the (virtual) MakeKey answers.
  bool Encode() override;

  // The entry word, shared both ways. Setting the store's own word does
  // nothing.
  void SetEntry(const CEntryWordHandle& entry) { entry_ = entry; }
  void GetEntry(CEntryWordHandle& entry) const { entry = entry_; }
  const CEntryWordHandle& GetEntryWord() const { return entry_; }
  const CRefString& GetKeyText() const { return keyText_; }
  int32_t GetLanguage() const { return language_; }
  int32_t GetOtherLanguage() const { return otherLanguage_; }

 protected:
  // What decoding one reading gave.
  enum class ReadingResult { kKept, kDropped, kFailed };

  // Formats every reading's feature specs into specTexts (one per
  // reading) and adds up the bytes the readings take: fields 1 to 9, plus
  // fields 10 to 17 when `recordMembers`. False, with the status set, when
  // a text does not fit its field or memory ran out.
  // REQUIRES: specTexts has room for the entry word's reading count.
  bool MeasureReadings(bool recordMembers, CRefString* specTexts, uint64_t& length);
  // A writer without room for the reading, as measured, ends up failed.
  static void WriteReading(CByteWriter& writer, const CEntryInfoHandle& reading,
                           const CRefString& specText, bool recordMembers);
  // Reads one reading. `keyed`: the record members follow, the entry byte
  // is kept and a "*" reading is dropped.
  ReadingResult ReadReading(CByteReader& reader, bool keyed, CEntryInfoExHandle& reading);
  // The single reading a record without readings decodes to; false when
  // memory ran out (status set).
  bool DecodeNoReadings(const CRefString& text, CEntryInfoHandleArray& readings);
  // A new entry word of the pair holding the readings in display order;
  // on success it replaces the entry word.
  bool PlaceReadings(const CEntryInfoHandleArray& readings);

  // Scratch space for stores built on this one; Clear zeroes it and this
  // class never reads it.
  uint8_t workArea_[kWorkAreaSize] = {};

 private:
  // The attribute masks of feature spec names by part of speech, as the
  // attribute table gives them: every reading of every decoded entry asks,
  // for the same few names, and the table is searched row by row.
  class CAttributeMaskMemo {
   public:
    uint32_t Find(const CRefString& name, uint8_t category);

   private:
    static constexpr uint32_t kSlots = 64;
    struct SSlot {
      CRefString name;
      uint8_t category = 0;
      bool used = false;
      uint32_t mask = 0;
    };
    SSlot slots_[kSlots];
  };
  // The attribute bits named by the feature specs, for the part of speech:
  // each known name sets the bit of its mask's lowest set bit.
  uint32_t AttributeMaskOf(const CFeatureSpecSet& specs, uint8_t category);

  CAttributeMaskMemo attributeMasks_;
  CRefString keyText_;
  CEntryWordHandle entry_;
  int32_t language_;
  int32_t otherLanguage_;
};

// The flat main dictionary's record store: only Decode and Encode differ.
// A record without readings decodes to one reading whose text is "???",
// field 5 (the entry byte) is written but not read back, and no reading is
// dropped.
class CDict700RecordStore : public CDictRecordStore {
 public:
  CDict700RecordStore(int32_t language, int32_t otherLanguage)
      : CDictRecordStore(language, otherLanguage) {}
  ~CDict700RecordStore() override;

  // The length word at offset 0 is not trusted: only recordLength bounds
  // the reading.
  bool Decode(uint32_t recordLength) override;
  bool Encode() override;
};

// The index key of a headword: folded to plain letters for the language,
// then upper-cased through the Windows-1252 table. Not cut.
CRefString MakeDictionaryKey(const CRefString& headword, int32_t language);
