// CEntryBodyPane: what the dictionaries say about the current word. A
// heading with the entry, then the translations grouped by part of speech
// (a class line with the name and, for nouns, the gender), each annotation
// after its text, and the word combinations of the further readings under
// "Wortverbindungen", each as "combination : translation". Headings,
// translations and combinations are the selectable items.
//
// The first reading of the entries is the entry itself; every later one is
// a word combination. The entries are the caller's (not owned, alive while
// shown); the engine is reached through the pair session (not owned). The
// owner view draws the marks and keeps the has-entries flag. Everything is
// laid out again on every paint. When an array cannot grow the pane shows
// what it holds, which may be nothing (status 3000 in the array). Not
// copyable.
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"
#include "model/elements/TransWord.h"
#include "model/rules/ObjectPath.h"
#include "workbench/controls/TextPane.h"
#include "workbench/ui/Link.h"

class CEntryView;
class CPairSession;

// The kinds of body items.
enum : int32_t {
  kBodyItemNone = 0,
  kBodyItemHeading = 1,
  kBodyItemTranslation = 3,
};

struct CBodyItem {
  sv::Rectangle rect;
  CRefString text;
  int32_t kind = kBodyItemNone;
  int16_t record = 0;
};

// One alternative shown: the pairing's texts and codes as the pane reads
// them.
struct CTranslationRecord {
  int16_t alternative = 0;  // counted from 1
  CRefString headword;
  CRefString sourceEntryText;
  uint8_t sourceCode = 0;
  CRefString partOfSpeechName;
  CRefString genderText;
  uint8_t targetCode = 0;
  CRefString targetEntryText;
  CRefString annotation;
  bool laterReading = false;  // a word combination
};

class CBodyItemArray : public CGrowableArray<CBodyItem> {};
class CTranslationRecordArray : public CGrowableArray<CTranslationRecord> {};

// The gender name a reading at the path carries as a feature specification
// of its part of speech: "M/F", "Maskulin", "Feminin" and, when asked,
// "Neutrum", tested in that order; empty when none is present.
CRefString FindGenderText(const CTransWord& word, const CObjectPath& path, uint8_t code,
                          bool withNeuter);

class CEntryBodyPane : public CTextPane {
 public:
  // From the owner view's resource; 1 pixel wide and five ascents high
  // until the view's layout stretches it.
  CEntryBodyPane(CEntryView& owner, const sv::ResId& resId);

  void SetPairSession(CPairSession* session) { session_ = session; }
  void SetSelectHdl(const sv::Link& link) { selectHdl_ = link; }
  void SetDoubleClickHdl(const sv::Link& link) { doubleClickHdl_ = link; }

  // Reads the entries at the path (its compound position is kept, its
  // alternative index set per alternative). The translation whose target
  // text and code equal the preselection is selected; an empty preselect
  // text selects the first translation line. Null entries change nothing.
  void Build(const CTransWordArray* entries, const CObjectPath& path, const CRefString& preselect,
             uint8_t preselectCode);

  uint16_t GetItemCount() const override;
  void GetItemRect(uint16_t index, sv::Rectangle& slot) override;
  void Select() override;
  void DoubleClick() override;

  // The selected item's kind and a copy of its record (an empty record and
  // kind 0 when nothing is selected).
  void GetSelection(CTranslationRecord& record, int32_t& kind) const;

  // Lays the lines out, highlights the selection and, when the extent
  // changed, updates the scroll bars.
  virtual void Format();

  void Paint(const sv::Rectangle& rect) override;

  const CBodyItem& GetItem(uint16_t index) const { return items_.GetAt(index); }
  const CTranslationRecord& GetRecord(uint32_t index) const { return records_.GetAt(index); }
  uint32_t GetRecordCount() const { return records_.GetCount(); }
  const CTransWordArray* GetEntries() const { return entries_; }
  // The combinations' texts get rectangles like every other item.
  bool AreCombinationsSelectable() const { return combinationsSelectable_; }

  // The text without '*' (the head-word mark of a multi-word translation)
  // and without blanks at either end.
  static CRefString StripHeadMarker(const CRefString& text);

 private:
  // Appends an item of the record; a failed growth empties the pane.
  bool AppendItem(int32_t kind, const CRefString& text, int16_t record);
  bool AppendRecord(const CTranslationRecord& record);
  void Empty();
  // The record of one alternative of reading i.
  CTranslationRecord ReadRecord(const CTransWord& word, const CObjectPath& path, uint32_t reading,
                                int16_t alternative, CRefString& headword) const;

  CEntryView& owner_;
  CBodyItemArray items_;
  CTranslationRecordArray records_;
  const CTransWordArray* entries_ = nullptr;
  CPairSession* session_ = nullptr;
  sv::Link selectHdl_;
  sv::Link doubleClickHdl_;
  bool combinationsSelectable_ = true;
};
