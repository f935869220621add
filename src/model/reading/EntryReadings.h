// Entry reading bodies: a reading that comes from a dictionary entry, with
// its state in the word (0 live, anything else excluded), the strings of
// the dictionary reading, its phrase key, a list of numbers and the
// inflected forms collected for it (CEntryInfoBody); and the reading the
// dictionary codec and cursors produce, which adds the stored record's own
// members (CEntryInfoBodyEx). Also the conversions between such readings
// and the entry records (EntryRecord.h) the dictionary tables exchange.
//
// Bodies live behind the handles of ReadingHandles.h and are copied only by
// Clone: strings, sets and feature specs share their data, vectors and
// lists are copied, the status is the source's. A Clone that runs out of
// memory, also while copying the number list or the coded texts, answers
// null (the handle then records 3000). The conversions report a shortage
// through the reading or the record they fill.
//
// The containers these bodies hold are in EntryContainers.h.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "model/grammar/ByteVector.h"
#include "model/grammar/FeatureSpec.h"
#include "model/reading/EntryContainers.h"
#include "model/reading/EntryRecord.h"
#include "model/reading/ReadingBodies.h"

class CEntryInfoExHandle;

class CEntryInfoBody : public CWordInfoBody {
 public:
  // State 0, extra flag 0, empty strings and lists, on a default reading.
  CEntryInfoBody() = default;
  // `text` becomes both text and entry text; state 0, index -1, language
  // 999, the other members as for the default constructor.
  CEntryInfoBody(const CRefString& text, uint8_t category, uint8_t mark,
                 const CFeatureVector& features, const CAttributeSet& attributes,
                 const CRefString& extraText, const CRefString& string2,
                 const CRefString& phraseKey);
  // What Clone builds on: every member copied, count 1. Empty lists are
  // not copied, so a clone of a reading without numbers or forms allocates
  // no blocks for them.
  CEntryInfoBody(const CEntryInfoBody& other);

  CInfoBody* Clone() const override;
  ~CEntryInfoBody() override;
  uint8_t GetState() const override { return state_; }
  // The extra text: the first string of the dictionary reading; a leading
  // '@' marks a cross-reference reading.
  CRefString GetExtraText() const override { return extraText_; }
  CRefString GetExtraText2() const override { return extraText2_; }
  void SetExtraText2(const CRefString& text) override { extraText2_ = text; }
  uint8_t GetExtraFlag() const override { return extraFlag_; }
  CFeatureSpecSet CopyFeatureSpecs() const override { return featureSpecs_; }
  // An empty list is answered without copying (a copy makes a block).
  CIntList GetNumberList() const override {
    return numberList_.IsEmpty() ? CIntList() : numberList_;
  }
  CCodedTextArray& CodedTextsRef() override { return codedTexts_; }
  const CCodedTextArray* FindCodedTexts() const override { return &codedTexts_; }
  // The third string of the dictionary reading; a reading with a non-empty
  // phrase key is a phrase reading.
  CRefString GetPhraseKey() const override { return phraseKey_; }
  bool HasPhraseKey() const override { return !phraseKey_.IsEmpty(); }
  void SetState(uint8_t state) override { state_ = state; }
  void SetExtraFlag(uint8_t flag) override { extraFlag_ = flag; }

  // Members no operation of the reading interface writes: the dictionary
  // codec and the word bodies fill them through the body.
  void SetExtraText(const CRefString& text) { extraText_ = text; }
  void SetPhraseKey(const CRefString& key) { phraseKey_ = key; }
  CIntList& NumberListRef() { return numberList_; }

 protected:
  // Null, deleting `copy`, when one of the copied lists ran out of memory
  // on the way (their sources were fine); otherwise `copy`.
  template <typename Body>
  Body* CheckedEntryClone(Body* copy) const {
    if (copy != nullptr && ((copy->numberList_.GetStatus() != 0 && numberList_.GetStatus() == 0) ||
                            (copy->codedTexts_.GetStatus() != 0 && codedTexts_.GetStatus() == 0))) {
      delete copy;
      return nullptr;
    }
    return copy;
  }

  uint8_t state_ = 0;  // 0 live, non-zero excluded
  CRefString extraText_;
  CRefString extraText2_;
  uint8_t extraFlag_ = 0;
  CIntList numberList_;
  CRefString phraseKey_;
  CCodedTextArray codedTexts_;  // inflected forms collected for the reading
};

class CEntryInfoBodyEx : public CEntryInfoBody {
 public:
  // Every producer sets the record members before use; until then they
  // hold the defaults of a new entry word's readings.
  static constexpr char kDefaultRecordFlag = '*';
  static constexpr char kDefaultRecordFlag2 = '1';

  CEntryInfoBodyEx() = default;
  // As CEntryInfoBody's; the record text is empty.
  CEntryInfoBodyEx(const CRefString& text, uint8_t category, uint8_t mark,
                   const CFeatureVector& features, const CAttributeSet& attributes,
                   const CRefString& extraText, const CRefString& string2,
                   const CRefString& phraseKey)
      : CEntryInfoBody(text, category, mark, features, attributes, extraText, string2,
                       phraseKey) {}
  CEntryInfoBodyEx(const CEntryInfoBodyEx& other) = default;

  CInfoBody* Clone() const override;
  ~CEntryInfoBodyEx() override;
  char GetRecordFlag() const override { return recordFlag_; }
  char GetRecordFlag2() const override { return recordFlag2_; }
  int32_t GetRecordValue2() const override { return recordValue2_; }
  // The fourth string of the dictionary reading.
  CRefString GetRecordText() const override { return recordText_; }
  int32_t GetRecordValue() const override { return recordValue_; }
  void SetRecordFlag(char flag) override { recordFlag_ = flag; }
  void SetRecordFlag2(char flag) override { recordFlag2_ = flag; }
  void SetRecordValue2(int32_t value) override { recordValue2_ = value; }
  void SetRecordText(const CRefString& text) override { recordText_ = text; }
  void SetRecordValue(int32_t value) override { recordValue_ = value; }

 protected:
  char recordFlag_ = kDefaultRecordFlag;  // the record's flag byte
  char recordFlag2_ = kDefaultRecordFlag2;
  int32_t recordValue2_ = 0;
  CRefString recordText_;
  int32_t recordValue_ = 0;  // the record's integer
};

// Reading kinds the word bodies tell apart by the entry members.
// A phrase reading: one with a non-empty phrase key.
bool IsPhraseReading(const CModelHandle& reading);
// A cross-reference reading: its extra text begins with '@'.
bool IsCrossReferenceReading(const CModelHandle& reading);

// Entry record -> reading: text as text and entry text, category, mark,
// attribute list as feature specs, strings 1 to 4 as extra text, string 2,
// phrase key and record text, flag as record flag and number as record
// value; a zero main vector and no attribute bits. A record without a body
// gives category 0, mark 255, record flag '*', record value 0 and empty
// texts. An empty handle (status 0) when the body cannot be allocated.
CEntryInfoExHandle MakeReadingFromRecord(const CEntryRecord& record);

// Reading -> entry record, the reverse of the above: the record is made
// unique and reset, then takes the reading's entry text, category, mark,
// feature specs, extra text, string 2, phrase key, record flag, record text
// and record value. The reading's surface text, main features, attribute
// bits, extra flag, record flag 2 and record value 2 are not carried. A
// reading without a body leaves the record reset. Nothing is stored when
// the record cannot get a body (its status then reads 3000).
void CopyReadingToRecord(const CModelHandle& reading, CEntryRecord& record);
