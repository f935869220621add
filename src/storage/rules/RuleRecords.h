// The record codecs of a rule base and the list a keyed rule holds.
//
// Four codecs, one per record kind: rule groups, rule sets, compiled rule
// bodies and keyed rules. Each keeps its value fields, the key text of the
// current record (stored by SetKey, answered by MakeKey) and the length of
// the record its last Encode built. Records are little-endian; a text is
// its bytes and one NUL (an absent text is the NUL alone, and an empty text
// decodes as absent); kinds, states and numbers are unsigned 16 bits.
//
// Encode refuses a value its record cannot hold: an image or item count
// above 65,535 sets status 43 (TBL_BAD_WRITE_PARAMETERS) and writes nothing,
// since its 16-bit field would silently lose data. Decode never reads past
// the record it is given; a record that ends early sets status 27 and
// leaves the value as it was.
//
// CNumberedNameList is a growable array of (name, number) items on the
// system's array scheme: status 3000 (and the sink) when memory runs out,
// the items already held kept, reads past the end answering an empty item.
// Copying a list copies its items (names shared).
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/strings/BlockDyn.h"
#include "base/strings/RefString.h"
#include "storage/keyed/RecordCodec.h"

// One item of a keyed rule: a rule-set name and the stage number stored
// with it.
struct CNumberedName {
  CRefString name;
  int32_t number = 0;
};

class CNumberedNameList : public CGrowableArray<CNumberedName> {
 public:
  CNumberedNameList() = default;
  // Copy construction takes over the other's status sink as well (CopyFrom).
  CNumberedNameList(const CNumberedNameList& other) = default;
  CNumberedNameList& operator=(const CNumberedNameList& other) = default;

  // Releases every item; count and capacity 0.
  void Clear() { RemoveAll(); }
  // Answer false, storing nothing, when memory ran out.
  bool Append(const CNumberedName& item) { return Add(item); }
  bool Append(const CRefString& name, int32_t number) { return Add(CNumberedName{name, number}); }
  // Stores at index, raising the count to index + 1 when it was below.
  bool SetAt(uint32_t index, const CNumberedName& item) { return SetAtGrow(index, item); }
  // Makes room for an item at index `requested`.
  bool Grow(uint32_t requested) { return Reserve(requested); }
};

// The first list's items followed by the second's.
CNumberedNameList ConcatNumberedNameLists(const CNumberedNameList& first,
                                          const CNumberedNameList& second);

// What the four rule codecs share: the record buffer that GetBuffer answers,
// the record length, and the key text as it was set.
class CRuleRecordCodec : public CRecordCodec {
 public:
  // The widest value a 16-bit length or count field holds.
  static constexpr uint32_t kMaxField16 = 0xFFFF;

  uint8_t* GetBuffer() override { return RecordBuffer(); }
  uint32_t GetRecordLength() const override { return EncodedLength(); }
  void MakeKey(CRefString& key) override { key = key_; }
  void SetKey(const CRefString& key) override { key_ = key; }

  const CRefString& GetKey() const { return key_; }

 private:
  CRefString key_;
};

// Rule-group record: the group text. Key: the group name.
class CRuleGroupCodec : public CRuleRecordCodec {
 public:
  void Clear() override { text_.SetNull(); }
  bool Decode(uint32_t recordLength) override;
  bool Encode() override;

  const CRefString& GetText() const { return text_; }
  void SetText(const CRefString& text) { text_ = text; }

 private:
  CRefString text_;
};

// Rule-set record: kind, group name, rule text. Key: the rule-set name.
class CRuleSetCodec : public CRuleRecordCodec {
 public:
  // The kind is kept.
  void Clear() override {
    text_.SetNull();
    group_.SetNull();
  }
  bool Decode(uint32_t recordLength) override;
  bool Encode() override;

  const CRefString& GetText() const { return text_; }
  void SetText(const CRefString& text) { text_ = text; }
  const CRefString& GetGroup() const { return group_; }
  void SetGroup(const CRefString& group) { group_ = group; }
  int32_t GetKind() const { return kind_; }
  void SetKind(int32_t kind) { kind_ = kind; }

 private:
  CRefString text_;
  CRefString group_;
  int32_t kind_ = 0;
};

// Rule-body record: kind, compile state, group name, compiled image.
// Key: the rule-set name.
class CRuleBodyCodec : public CRuleRecordCodec {
 public:
  // Compile states: compiled without and with the compiler's listing.
  static constexpr int32_t kCompiledPlain = 101;
  static constexpr int32_t kCompiledWithListing = 102;

  // Kind and state are kept.
  void Clear() override {
    image_.Release();
    group_.SetNull();
  }
  bool Decode(uint32_t recordLength) override;
  bool Encode() override;

  const CBlockDyn& GetImage() const { return image_; }
  void SetImage(const CBlockDyn& image) { image_ = image; }
  const CRefString& GetGroup() const { return group_; }
  void SetGroup(const CRefString& group) { group_ = group; }
  int32_t GetKind() const { return kind_; }
  void SetKind(int32_t kind) { kind_ = kind; }
  int32_t GetCompileState() const { return state_; }
  void SetCompileState(int32_t state) { state_ = state; }

 private:
  CBlockDyn image_;
  CRefString group_;
  int32_t kind_ = 0;
  int32_t state_ = 0;
};

// Keyed-rule record: a count, then (number, rule-set name) items.
// Key: the rule key. Decode appends to the list as it stands.
class CKeyedRuleCodec : public CRuleRecordCodec {
 public:
  void Clear() override { items_.Clear(); }
  bool Decode(uint32_t recordLength) override;
  bool Encode() override;

  const CNumberedNameList& GetItems() const { return items_; }
  CNumberedNameList& Items() { return items_; }
  void SetItems(const CNumberedNameList& items) { items_.Assign(items); }

 private:
  CNumberedNameList items_;
};
