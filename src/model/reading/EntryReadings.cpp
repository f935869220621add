/*
 * Builds, copies and converts readings that come from dictionary entries. A record is turned into
 * a fresh reading body, and a reading is written back into a record that is first made private and
 * reset. Copies go through Clone, which runs the copy constructor and then checks whether a list
 * ran short on the way. The two conversions mirror each other field by field, so a member added to
 * one needs its counterpart in the other.
 */
#include "model/reading/EntryReadings.h"

#include "model/reading/ReadingHandles.h"

// --- CEntryInfoBody ---

CEntryInfoBody::CEntryInfoBody(const CRefString& text, uint8_t category, uint8_t mark,
                               const CFeatureVector& features, const CAttributeSet& attributes,
                               const CRefString& extraText, const CRefString& string2,
                               const CRefString& phraseKey)
    : extraText_(extraText), phraseKey_(phraseKey) {
  text_ = text;
  entryText_ = text;
  category_ = category;
  mark_ = mark;
  features_ = features;
  attributes_ = attributes;
  string2_ = string2;
}

CEntryInfoBody::CEntryInfoBody(const CEntryInfoBody& other)
    : CWordInfoBody(other),
      state_(other.state_),
      extraText_(other.extraText_),
      extraText2_(other.extraText2_),
      extraFlag_(other.extraFlag_),
      phraseKey_(other.phraseKey_) {
  // A shortage here shows only in the new list's status, which CheckedEntryClone compares with the
  // source's.
  if (!other.numberList_.IsEmpty()) numberList_.Assign(other.numberList_);
  if (!other.codedTexts_.IsEmpty()) codedTexts_.Assign(other.codedTexts_);
}

CInfoBody* CEntryInfoBody::Clone() const { return CheckedEntryClone(NewBody<CEntryInfoBody>(*this)); }

CEntryInfoBody::~CEntryInfoBody() = default;

// --- CEntryInfoBodyEx ---

CInfoBody* CEntryInfoBodyEx::Clone() const {
  // Overridden again so that the copy has the derived type; the inherited Clone would drop the
  // record members.
  return CheckedEntryClone(NewBody<CEntryInfoBodyEx>(*this));
}

CEntryInfoBodyEx::~CEntryInfoBodyEx() = default;

// --- Reading kinds ---

bool IsPhraseReading(const CModelHandle& reading) {
  const CInfoBody* body = reading.GetBody();
  return body != nullptr && body->HasPhraseKey();
}

bool IsCrossReferenceReading(const CModelHandle& reading) {
  const CInfoBody* body = reading.GetBody();
  return body != nullptr && body->GetExtraText().GetAt(0) == '@';
}

// --- Conversions ---

CEntryInfoExHandle MakeReadingFromRecord(const CEntryRecord& record) {
  CEntryInfoExHandle reading =
      MakeEntryInfoExHandle(record.GetText(), record.GetCategory(), record.GetMark(),
                            GetZeroFeatureVector(), CAttributeSet(), record.GetString1(),
                            record.GetString2(), record.GetString3());
  // Without a body there is nothing to fill, so the caller must test the handle.
  if (reading.IsNull()) return reading;
  // The new body is this handle's alone, so none of these unshares.
  if (const CEntryRecordBody* body = record.GetBody()) {
    reading.FeatureSpecsRef().Assign(body->AttributesRef());
  }
  reading.SetRecordFlag(static_cast<char>(record.GetFlag()));
  reading.SetRecordText(record.GetString4());
  reading.SetRecordValue(record.GetNumber());
  return reading;
}

void CopyReadingToRecord(const CModelHandle& reading, CEntryRecord& record) {
  CEntryRecordBody* body = record.MakeUnique();
  if (body == nullptr) return;
  // Wipes what the body held before, also when the reading turns out to be null; the mark then
  // reads 0, not 255.
  body->Reset();
  if (reading.IsNull()) return;
  body->SetText(reading.GetEntryText());
  body->SetCategory(reading.GetCategory());
  body->SetMark(reading.GetMark());
  body->SetAttributes(reading.GetFeatureSpecs());
  body->SetString1(reading.GetExtraText());
  body->SetString2(reading.GetString2());
  body->SetString3(reading.GetPhraseKey());
  // Undoes the cast made on the way in: flag 200 is held as -56 where char is signed, and comes
  // back as 200.
  body->SetFlag(static_cast<uint8_t>(reading.GetRecordFlag()));
  body->SetString4(reading.GetRecordText());
  body->SetNumber(reading.GetRecordValue());
}
