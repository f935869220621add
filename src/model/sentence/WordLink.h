// A word link: what one translation pass learnt about one word of a
// sentence, for the steps that come after it: the word's text and three
// further texts, its part of speech, its position in the source sentence
// and that of the word it became in the translation, thirteen feature words
// and three flags.
//
// A feature word holds a rule-language attribute-value code in bits 0 to 14
// and its set mark in bit 15; getters answer the value without the mark.
// Features 1 to 4 are read by the source-tree builder, 5 to 8, 10 and 11 by
// the rule interpreter, the mark of 12 by the output assembly; 9 and 13
// have no accessor and only travel with a copy. Flag 0 keeps the word
// literal (untranslated), flag 1 keeps lexical rules off it; flag 2 marks a
// word the look-up did not find.
//
// CWordLink is a counted record reached only through the copy-on-write
// handle CWordLinkRef: copies share the record, every setter first makes it
// private (MakeUnique) and a getter never allocates. Without a record every
// getter answers its default (empty text, part of speech 0, positions -1,
// features 0, flags false). When memory runs out the handle's status
// becomes 3000, it is left without a record and the setter changes
// nothing. Nothing is thrown.
#pragma once

#include <cstdint>

#include "base/core/AllocationFailure.h"
#include "base/containers/CountedHandle.h"
#include "base/strings/RefString.h"

// Where link records are allocated, for the allocation seam.
inline constexpr CAllocationSite kWordLinkAllocations{"word links"};

class CWordLink : public CCountedBody {
 public:
  static constexpr uint32_t kFeatureCount = 13;
  static constexpr uint32_t kSetMark = 0x8000;
  static constexpr uint32_t kValueMask = 0x7FFF;

  // Empty texts, part of speech 0, positions -1, features and flags 0.
  CWordLink() = default;
  CWordLink(const CWordLink&) = delete;
  CWordLink& operator=(const CWordLink&) = delete;
  ~CWordLink() = default;

  // A new record with every field copied (texts shared) and the status;
  // its count is the handle's to set. Null when memory is short.
  CWordLink* Clone() const;

 private:
  friend class CWordLinkRef;

  int32_t status_ = 0;
  CRefString word_;
  CRefString textA_;
  CRefString textB_;
  CRefString textC_;
  uint8_t partOfSpeech_ = 0;
  int32_t sourcePosition_ = -1;
  int32_t targetPosition_ = -1;
  // Feature n (1 to 13) is features_[n - 1].
  uint32_t features_[kFeatureCount] = {};
  uint32_t flags_ = 0;
};

class CWordLinkRef {
 public:
  // Status 0, no record.
  CWordLinkRef() = default;
  CWordLinkRef(const CWordLinkRef& other) = default;
  CWordLinkRef& operator=(const CWordLinkRef& other) {
    Assign(other);
    return *this;
  }

  // Shares the other's record and copies its status; nothing happens when
  // both already share one record.
  void Assign(const CWordLinkRef& other);
  // Drops this handle's share; the record dies with its last one.
  void Release();
  // Makes the record private to this handle (a new one when there is
  // none). False, with status 3000 and no record, when memory runs out.
  bool MakeUnique();

  int32_t GetStatus() const { return status_; }
  bool HasLink() const { return link_ != nullptr; }
  // The number of handles sharing the record; 0 without one.
  int32_t GetRefCount() const { return link_.GetRefCount(); }

  // Texts.
  CRefString GetWord() const { return link_ != nullptr ? link_->word_ : CRefString(); }
  CRefString GetTextA() const { return link_ != nullptr ? link_->textA_ : CRefString(); }
  CRefString GetTextB() const { return link_ != nullptr ? link_->textB_ : CRefString(); }
  CRefString GetTextC() const { return link_ != nullptr ? link_->textC_ : CRefString(); }
  void SetWord(const CRefString& text);
  void SetTextA(const CRefString& text);
  void SetTextB(const CRefString& text);
  void SetTextC(const CRefString& text);

  // Part of speech and positions (-1: none).
  uint8_t GetPartOfSpeech() const { return link_ != nullptr ? link_->partOfSpeech_ : 0; }
  void SetPartOfSpeech(uint8_t code);
  int32_t GetSourcePosition() const { return link_ != nullptr ? link_->sourcePosition_ : -1; }
  int32_t GetTargetPosition() const { return link_ != nullptr ? link_->targetPosition_ : -1; }
  void SetSourcePosition(int32_t position);
  void SetTargetPosition(int32_t position);

  // Features with an accessor. A getter answers the value without the set
  // mark; a setter stores the value as given (bits above 14 unmasked) and
  // adds the mark when `set` is true.
  uint32_t GetFeature1() const { return FeatureValue(1); }
  uint32_t GetFeature2() const { return FeatureValue(2); }
  uint32_t GetFeature3() const { return FeatureValue(3); }
  uint32_t GetFeature4() const { return FeatureValue(4); }
  uint32_t GetFeature5() const { return FeatureValue(5); }
  uint32_t GetFeature6() const { return FeatureValue(6); }
  uint32_t GetFeature7() const { return FeatureValue(7); }
  uint32_t GetFeature8() const { return FeatureValue(8); }
  uint32_t GetFeature10() const { return FeatureValue(10); }
  uint32_t GetFeature11() const { return FeatureValue(11); }
  bool IsFeature1Set() const { return IsFeatureSet(1); }
  bool IsFeature2Set() const { return IsFeatureSet(2); }
  bool IsFeature3Set() const { return IsFeatureSet(3); }
  bool IsFeature4Set() const { return IsFeatureSet(4); }
  bool IsFeature5Set() const { return IsFeatureSet(5); }
  bool IsFeature6Set() const { return IsFeatureSet(6); }
  bool IsFeature7Set() const { return IsFeatureSet(7); }
  bool IsFeature8Set() const { return IsFeatureSet(8); }
  bool IsFeature10Set() const { return IsFeatureSet(10); }
  bool IsFeature11Set() const { return IsFeatureSet(11); }
  bool IsFeature12Set() const { return IsFeatureSet(12); }
  void SetFeature1(uint32_t value, bool set) { SetFeature(1, value, set); }
  void SetFeature2(uint32_t value, bool set) { SetFeature(2, value, set); }
  void SetFeature3(uint32_t value, bool set) { SetFeature(3, value, set); }
  void SetFeature4(uint32_t value, bool set) { SetFeature(4, value, set); }
  void SetFeature5(uint32_t value, bool set) { SetFeature(5, value, set); }
  void SetFeature6(uint32_t value, bool set) { SetFeature(6, value, set); }
  void SetFeature7(uint32_t value, bool set) { SetFeature(7, value, set); }
  void SetFeature8(uint32_t value, bool set) { SetFeature(8, value, set); }
  void SetFeature10(uint32_t value, bool set) { SetFeature(10, value, set); }
  void SetFeature11(uint32_t value, bool set) { SetFeature(11, value, set); }
  void SetFeature12(uint32_t value, bool set) { SetFeature(12, value, set); }

  // Flags.
  bool HasFlag0() const { return HasFlag(0); }
  bool HasFlag1() const { return HasFlag(1); }
  bool HasFlag2() const { return HasFlag(2); }
  void SetFlag0(bool on) { SetFlag(0, on); }
  void SetFlag1(bool on) { SetFlag(1, on); }
  void SetFlag2(bool on) { SetFlag(2, on); }

 private:
  // The whole feature word n (1 to 13); 0 without a record.
  // REQUIRES: 1 <= n <= 13.
  uint32_t FeatureWord(uint32_t n) const;
  uint32_t FeatureValue(uint32_t n) const { return FeatureWord(n) & CWordLink::kValueMask; }
  bool IsFeatureSet(uint32_t n) const { return (FeatureWord(n) & CWordLink::kSetMark) != 0; }
  void SetFeature(uint32_t n, uint32_t value, bool set);
  void SetFlag(uint32_t bit, bool on);
  bool HasFlag(uint32_t bit) const {
    return link_ != nullptr && (link_->flags_ & (1u << bit)) != 0;
  }

  int32_t status_ = 0;
  TCountedHandle<CWordLink> link_;
};
