// Reading bodies: CWordInfoBody, the plain reading (texts, part of speech,
// attributes, feature specs, main forms), and CTransInfoBody, one side of a
// dictionary pairing, which adds the 67 rule slots, the agreement and person
// vectors and answers the reading operations (CReadingOp).
//
// Bodies live behind the handles of ModelHandle.h and are never copied by
// assignment; Clone (through the copy constructor) makes a private copy
// whose strings, sets and feature specs share their data and whose status
// is the source's. A Clone answers null (the handle records 3000) only when
// its body cannot be allocated. The members are protected so that the
// entry bodies (EntryReadings.h) can build from them.
//
// TestOp and ApplyOp of CTransInfoBody are carried out in ReadingOp.cpp.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"
#include "model/grammar/ByteVector.h"
#include "model/grammar/FeatureSpec.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/SlotTable.h"
#include "model/reading/ModelHandle.h"

class CWordInfoBody : public CInfoBody {
 public:
  // Empty strings and sets, zero main vector, category 0, mark 0, index -1,
  // language 999.
  CWordInfoBody() = default;
  // What Clone builds on: every member copied, count 1.
  CWordInfoBody(const CWordInfoBody& other) = default;

  CInfoBody* Clone() const override;
  ~CWordInfoBody() override;
  // The members SameReadingMembers compares are read through these; they
  // are final so that no body class answers them otherwise.
  CRefString& TextRef() final { return text_; }
  CRefString& EntryTextRef() final { return entryText_; }
  uint8_t& MarkRef() final { return mark_; }
  CAttributeSet& AttributesRef() final { return attributes_; }
  CFeatureSpecSet& FeatureSpecsRef() final { return featureSpecs_; }
  CFeatureVector& FeaturesRef() final { return features_; }
  uint8_t& CategoryRef() final { return category_; }
  CRefString GetEmptyText() const override { return CRefString(); }
  CRefString GetDisplayText() const override { return text_; }
  int32_t GetLanguage() const override { return language_; }
  CRefString GetString2() const final { return string2_; }
  int32_t GetIndex() const final { return index_; }
  void SetIndex(int32_t index) override { index_ = index; }
  const CWordInfoBody* FindWordInfo() const final { return this; }
  // For reading without a copy.
  const CRefString& Text() const { return text_; }
  const CRefString& EntryText() const { return entryText_; }
  uint8_t Category() const { return category_; }

  // Whether text, entry text, category, mark, attributes, main features,
  // string 2, index and feature specs are the same in both (texts byte for
  // byte, sets bit for bit with their status, specs identical as stored)
  // and neither has a failed feature-spec set: what a whole-reading
  // assignment takes.
  bool SameReadingMembers(const CWordInfoBody& other) const;

 protected:
  CRefString text_;       // surface text
  CRefString entryText_;  // dictionary form
  uint8_t category_ = 0;  // part-of-speech code
  uint8_t mark_ = 0;      // 255 = none
  CAttributeSet attributes_;
  CFeatureSpecSet featureSpecs_;
  CFeatureVector features_;  // main forms
  CRefString string2_;       // second string of the dictionary reading
  int32_t index_ = -1;
  int32_t language_ = kLanguageNone;
};

class CTransInfoBody : public CWordInfoBody {
 public:
  // Empty slot table, zero agreement and person vectors.
  CTransInfoBody() = default;
  CTransInfoBody(const CTransInfoBody& other) = default;

  CInfoBody* Clone() const override;
  ~CTransInfoBody() override;
  CSlotTable& SlotTableRef() override { return slotTable_; }
  CFeatureVector& AgreementFeaturesRef() override { return agreement_; }
  CFeatureVector& PersonFeaturesRef() override { return person_; }
  // See ReadingOp.h for the kinds.
  bool TestOp(const CReadingOp& op) const override;
  // Removes form n for kind 148, and for kind 151 when the operation's
  // category byte is the reading's own (0 is taken literally here); answers
  // whether the main vector is then empty. Any other operation: false,
  // nothing changed.
  bool ApplyOp(const CReadingOp& op) override;
  // Flag non-zero: the whole reading from `other`, folded into agreement
  // and person vectors for `language`; flag zero: text and entry text from
  // the other's extra text. Either way slot 0 gets the other's text, lower-
  // cased when it starts with a capital and this entry text does not. The
  // text argument is not used.
  void AssignFrom(const CRefString& text, CInfoBody* other, uint8_t flag,
                  int32_t language) override;
  // A literal reading of `text` (mark 255) with the language's default
  // form bits.
  void SetLiteral(const CRefString& text, uint8_t category, int32_t flag,
                  int32_t language) override;
  void AddEntryTextTo(CStringList& list) const override;
  CRefString GetFormNames() const override;

  // Whether AssignFrom with a non-zero flag and `language` builds equal
  // bodies from `a` and from `b`.
  static bool TakesSameWholeReading(const CInfoBody& a, const CInfoBody& b, int32_t language);

 private:
  // AssignFrom with the other reading's body, or an empty one.
  void AssignFromBody(CInfoBody& from, uint8_t flag, int32_t language);
  void AssignWholeReading(CInfoBody& other, int32_t language);
  // The surface an English verb's forms are told by (only be reads it).
  static const CRefString& BeSurfaceOf(const CInfoBody& from, const CRefString& text);
  // After ApplyOp removed a form: the agreement (person) forms that the
  // main forms no longer back, for the parts of speech that agree in them.
  void ClearUnbackedAgreementForms();
  void ClearUnbackedPersonForms();
  // Kind 145's fallback: a "+Name" attribute row that stands for a spec.
  bool AttributeRowNamesSpec(int32_t bit) const;

  CSlotTable slotTable_;
  CFeatureVector agreement_;
  CFeatureVector person_;
};
