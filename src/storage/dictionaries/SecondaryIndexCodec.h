// CSecondaryIndexCodec: the record of the companion index of word forms.
// Its key is a word form; its value is the list of forms (CFormEntry) that
// produce it: which headword, by which inflection group and form number,
// under which code. The same record serves the keyed companion set and the
// flat companion file, which keeps a record up to its first zero byte, so
// no byte inside a record is zero.
//
// A record is its items, one ',' between two items, and a zero byte. Items
// whose values fit take the compact layout:
//   prefix byte   s + 1 (s = characters the text shares with the key,
//                 0..126); bit 7 set when no suffix follows
//   suffix        the rest of the text, 7-bit characters, the last one
//                 with bit 7 set
//   code          low byte, high byte: a low byte 0 is written 0xFF with
//                 0x80 added to the high byte; a high byte 0 is then 0xFF
//   form count    n (1..255)
//   form bytes    n bytes of group * 8 + form
// That layout cannot hold an accented character in the suffix (bit 7 ends
// it), a code above 0x7FFF or 0x7F00 (they read back as another code), a
// form byte 0 (it would end the record), a group above 31 or a form above
// 7. Such items take the wide layout, which the compact one never
// produces, since its prefix byte is never 0x80:
//   0x80, s + 1, suffix length + 1, the suffix bytes as they are,
//   the code as five bytes of 7 bits each (bit 7 set, low bits first),
//   form count n (1..255), then n pairs (group + 1, form + 1).
// So every record the compact layout writes reads as it always did, and
// the encoder uses the wide layout only where the compact one would lose
// or change a value.
//
// Encoding merges neighbouring list items with equal texts into one item
// (the first one's code, all form bytes in order); decoding gives one list
// item per form byte. Texts are rebuilt from the key the record is stored
// under: the key as the keyed file gives it back (cut to 40 characters,
// trimmed of blanks), so the encoder measures shared prefixes against that.
//
// Statuses: 27 (TBL_CORRUPT_FILE) for a record that runs out inside an
// item or holds a zero byte there; 43 (TBL_BAD_WRITE_PARAMETERS) for an
// item neither layout holds (a text with a zero byte, a group or form of
// 255, a text longer than the wide layout's 254 + 254 characters); 15
// (TBL_MEMORY) when the buffer or the list cannot grow. Owned by its store;
// not copyable.
#pragma once

#include <cstdint>

#include "base/strings/ByteCoding.h"
#include "base/strings/RefString.h"
#include "model/reading/EntryContainers.h"
#include "storage/dictionaries/FormEntry.h"
#include "storage/keyed/RecordCodec.h"

class CSecondaryIndexCodec : public CRecordCodec {
 public:
  // Bytes that begin an item of the wide layout, and that separate items.
  static constexpr uint8_t kWideItemMark = 0x80;
  static constexpr uint8_t kItemSeparator = ',';

  CSecondaryIndexCodec() = default;
  ~CSecondaryIndexCodec() override;

  // Codec operations, in slot order.
  uint8_t* GetBuffer() override { return RecordBuffer(); }
  // The bytes of the record in the buffer up to its zero byte, plus 1; the
  // capacity when no zero byte lies inside it; 0 without a buffer.
  uint32_t GetRecordLength() const override;
  // Drops the key text and empties the list.
  void Clear() override;
  void MakeKey(CRefString& key) override { key = keyText_; }
  void SetKey(const CRefString& key) override { keyText_ = key; }
  // The list of the record in the first recordLength bytes of the buffer,
  // read up to its zero byte (or the end of those bytes between two
  // items). On failure the list is left as it was.
  bool Decode(uint32_t recordLength) override;
  // The list becomes the record in the buffer; see the file comment.
  bool Encode() override;

  // The key and a copy of the list, for the next Encode.
  void SetRecord(const CRefString& key, const CCodedTextArray& list);
  // The key without blanks at either end, and a copy of the list.
  void GetRecord(CRefString& key, CCodedTextArray& list) const;
  const CCodedTextArray& GetList() const { return list_; }

 private:
  // Writes every item of the list through the writer, or only counts the
  // bytes when it is null. False, with the status set, when an item fits
  // neither layout.
  bool EmitItems(CByteWriter* writer, uint64_t& length);
  // The key texts are rebuilt from: the key as it comes back from a file.
  CRefString StoredKey() const;

  CRefString keyText_;
  CCodedTextArray list_;
};
