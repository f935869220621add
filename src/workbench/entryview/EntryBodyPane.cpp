/*
 * Shows the translations of a looked-up word as selectable lines under headings and hands the
 * selected one back as a record. Build turns the entries into two parallel lists: items, the
 * pieces of text drawn, and records, one for each alternative, which items name by index. Format
 * draws the items and stores in them the rectangles that GetItemRect later answers, so these are
 * current only after a paint. The two lists belong together and are emptied together, also when an
 * append fails.
 */
#include "workbench/entryview/EntryBodyPane.h"

#include <algorithm>

#include "base/strings/ExactText.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingOp.h"
#include "workbench/common/Messages.h"
#include "workbench/common/PairSession.h"
#include "workbench/editor/NameLists.h"
#include "workbench/entryview/EntryView.h"

namespace {

// The most records an item can name.
constexpr uint32_t kMaxRecords = 0x7FFF;

// The same characters: a headword and an entry text that differ only in
// case or accents are different texts here.
bool HasSpec(const CTransWord& word, const CObjectPath& path, uint8_t code, const char* name) {
  const CReadingOp test(ReadingOpFeatureSpec, code, CTaggedValue(CRefString(name)));
  return word.TestOpEx(path, test);
}

}  // namespace

// The order differs from GetGenderFromAttributes, where Masculine wins: a reading with Masculine
// and BothGenders is "M/F" here but code 1 there. Empty when no spec matches, or when the only
// match is Neuter and withNeuter is false.
CRefString FindGenderText(const CTransWord& word, const CObjectPath& path, uint8_t code,
                          bool withNeuter) {
  // BothGenders first: a reading may carry it beside Masculine.
  if (HasSpec(word, path, code, "BothGenders")) return GetGenderName(kGenderBoth);
  if (HasSpec(word, path, code, "Masculine")) return GetGenderName(kGenderMasculine);
  if (HasSpec(word, path, code, "Feminine")) return GetGenderName(kGenderFeminine);
  if (withNeuter && HasSpec(word, path, code, "Neuter")) return GetGenderName(kGenderNeuter);
  return CRefString();
}

CEntryBodyPane::CEntryBodyPane(CEntryView& owner, const sv::ResId& resId)
    : CTextPane(&owner, resId, 1, false), owner_(owner) {
  ChangeOutputSizePixel(sv::Size(1, 5 * GetFontMetric().ascent));
  SetScrollPos(sv::Size(0, 0));
}

void CEntryBodyPane::Empty() {
  items_.RemoveAll();
  records_.RemoveAll();
}

bool CEntryBodyPane::AppendItem(int32_t kind, const CRefString& text, int16_t record) {
  CBodyItem item;
  item.text = text;
  item.kind = kind;
  item.record = record;
  // The limit keeps item indices below kNoItem, which stands for "no selection". On failure both
  // lists are emptied, so the caller must stop adding.
  if (items_.GetCount() < kNoItem - 1 && items_.Add(item)) return true;
  Empty();
  return false;
}

bool CEntryBodyPane::AppendRecord(const CTranslationRecord& record) {
  // Items hold the record index as int16_t. With at most 0x7FFF records the highest index is
  // 32766, so it never turns negative.
  if (records_.GetCount() < kMaxRecords && records_.Add(record)) return true;
  Empty();
  return false;
}

// Reads both sides of one alternative through two paths that differ only in their side. The
// headword is passed in and out: the first text found fills it, and later calls of the same build
// reuse it.
CTranslationRecord CEntryBodyPane::ReadRecord(const CTransWord& word, const CObjectPath& path,
                                              uint32_t reading, int16_t alternative,
                                              CRefString& headword) const {
  CObjectPath sourcePath = path;
  sourcePath.transIndex = alternative;
  sourcePath.side = kPathSideSource;
  CObjectPath targetPath = sourcePath;
  targetPath.side = kPathSideTarget;
  const CTransInfoHandle source = word.GetInfoHandle(sourcePath);
  const CTransInfoHandle target = word.GetInfoHandle(targetPath);

  CTranslationRecord record;
  record.alternative = alternative;
  if (headword.IsEmpty()) headword = source.GetText();
  record.headword = headword;
  record.sourceEntryText = source.GetEntryText();
  record.sourceCode = source.GetCategory();
  if (session_ != nullptr) record.partOfSpeechName = session_->GetWordClassName(record.sourceCode);
  record.targetCode = target.GetCategory();
  record.targetEntryText = target.GetEntryText();
  record.annotation = source.GetString2();
  record.laterReading = reading >= 1;
  if (record.sourceCode == kPosNoun) {
    record.genderText = FindGenderText(word, sourcePath, record.sourceCode, true);
  }
  // The form the user looked up, when the dictionary lists it under
  // another one.
  if (reading == 0 && !SameText(headword, record.sourceEntryText)) {
    record.genderText += " (";
    record.genderText += headword;
    record.genderText += ')';
  }
  return record;
}

// Keeps the pointer to the entries, not a copy. A null array replaces that pointer and returns
// before the items, records and selection are touched.
void CEntryBodyPane::Build(const CTransWordArray* entries, const CObjectPath& path,
                           const CRefString& preselect, uint8_t preselectCode) {
  entries_ = entries;
  if (entries == nullptr) return;
  Empty();
  SetScrollPos(sv::Size(0, 0));
  uint16_t selected = kNoItem;
  owner_.SetHasEntries(false);

  CRefString previousSource;
  CRefString headword;
  // The index of the record being built. Items are appended before their record, so r must advance
  // exactly once for each AppendRecord to keep them pointing at the right one.
  int16_t r = 0;
  for (uint32_t i = 0; i < entries->GetCount(); ++i) {
    const CTransWord& word = entries->GetAt(i);
    const int32_t alternatives = word.GetAlternativeCount(path);
    for (int32_t k = 1; k <= alternatives; ++k) {
      owner_.SetHasEntries(true);
      const CTranslationRecord record = ReadRecord(word, path, i, int16_t(k), headword);
      bool stored = true;
      // A heading appears when the source text changes, but only in the first two readings; later
      // ones run on under the last heading.
      if (!SameText(record.sourceEntryText, previousSource) && i < 2) {
        stored = AppendItem(kBodyItemHeading, record.sourceEntryText, r);
      }
      previousSource = record.sourceEntryText;
      // Later readings add two items for one record, first the source text and then the
      // translation. Format relies on this pairing to put both on one line.
      if (stored && i >= 1) stored = AppendItem(kBodyItemTranslation, record.sourceEntryText, r);
      // With a heading as item 0, item 1 is the first line below it.
      if (preselect.IsEmpty()) {
        selected = 1;
      } else if (SameText(preselect, record.targetEntryText) && preselectCode == record.targetCode) {
        // The count before the append is the index the translation is about to get: after a
        // heading and one translation it is 2. The loop does not stop at a match, so the last one
        // wins.
        selected = uint16_t(items_.GetCount());
      }
      stored = stored && AppendItem(kBodyItemTranslation, record.targetEntryText, r) &&
               AppendRecord(record);
      // The failed append has already emptied both lists, so no index may stay selected.
      if (!stored) {
        SetSelectedItemQuietly(kNoItem);
        return;
      }
      ++r;
    }
  }
  SetSelectedItemQuietly(selected);
}

uint16_t CEntryBodyPane::GetItemCount() const { return uint16_t(items_.GetCount()); }

void CEntryBodyPane::GetItemRect(uint16_t index, sv::Rectangle& slot) {
  // An index out of range leaves slot unchanged.
  if (index < GetItemCount()) slot = items_.GetAt(index).rect;
}

void CEntryBodyPane::Select() { selectHdl_.Call(this); }

void CEntryBodyPane::DoubleClick() { doubleClickHdl_.Call(this); }

void CEntryBodyPane::GetSelection(CTranslationRecord& record, int32_t& kind) const {
  record = CTranslationRecord();
  kind = kBodyItemNone;
  // With nothing selected there is no record either, not record 0.
  if (GetSelectedItem() >= items_.GetCount()) return;
  const CBodyItem& item = items_.GetAt(GetSelectedItem());
  kind = item.kind;
  if (item.record >= 0 && uint32_t(item.record) < records_.GetCount()) {
    record = records_.GetAt(uint32_t(item.record));
  }
}

// Lays out and draws in one pass, starting again from an empty extent. j tells which half of a
// combination comes next, and lastCode which word class was last written as a subheading.
void CEntryBodyPane::Format() {
  const sv::Size before = GetExtent();
  CLineMetrics metrics;
  metrics.Add(GetFontMetric());
  StartLines(metrics.ascent);
  SetExtent(sv::Size(0, 0));
  SetLineSize(metrics.ascent, metrics.ascent);
  if (owner_.GetHasEntries()) {
    uint8_t lastCode = 0;
    int j = 0;
    for (uint32_t n = 0; n < items_.GetCount(); ++n) {
      CBodyItem& item = items_.ItemAt(n);
      // A negative record index falls back to record 0, so the look-up itself stays in range at
      // the low end.
      const CTranslationRecord& record = records_.GetAt(uint32_t(std::max<int16_t>(item.record, 0)));
      if (item.kind == kBodyItemHeading) {
        owner_.DrawMark(*this, 1, metrics.ascent);
        // The word combinations heading shows a fixed text instead of its item's, and its
        // rectangle is not set here.
        if (record.laterReading) {
          DrawText(GetResString(kStrWordCombinations));
        } else {
          DrawTextRect(item.text, item.rect);
        }
        NewLine(metrics, metrics.ascent);
        j = 0;
        // Forgetting the class makes the next line write its class again, even when it is the same
        // as above the heading.
        lastCode = 0;
        continue;
      }
      // Both items of a combination name the same record, so a class line cannot come between
      // them.
      if (record.sourceCode != lastCode) {
        owner_.DrawMark(*this, 2, metrics.ascent);
        DrawText(record.partOfSpeechName);
        if (!record.genderText.IsEmpty()) DrawText(CRefString::CharConcat(' ', record.genderText));
        NewLine(metrics, metrics.ascent);
        j = 0;
        lastCode = record.sourceCode;
      }
      // For a combination "a" with the translation "b", the first item starts the line and sets j
      // to 1; the second adds " : b" and sets it back to 0. Lines of the first reading take this
      // branch whatever j is.
      if (!record.laterReading || j == 0) {
        owner_.DrawMark(*this, 3, metrics.ascent);
        DrawTextRect(item.text, item.rect);
        ++j;
      } else {
        DrawText(CRefString(" : "));
        DrawTextRect(item.text, item.rect);
        j = 0;
      }
      // An annotation of a single character is not shown.
      if (record.annotation.GetLength() >= 2) {
        CRefString note(" (");
        note += record.annotation;
        note += ')';
        DrawText(note);
      }
      // A combination and its translation share one line.
      if (!(record.laterReading && j == 1)) NewLine(metrics, metrics.ascent);
    }
  }
  // Comes after the loop, when the rectangles are those of this pass.
  RefreshHighlight();
  if (!(GetExtent() == before)) UpdateScrollBars();
}

// Ignores the rectangle to paint and formats everything, since each item's position follows from
// the text before it.
void CEntryBodyPane::Paint(const sv::Rectangle&) { Format(); }

// Removes every '*', not just a leading one, and then the outer blanks: "* Haus" gives "Haus" and
// "a*b" gives "ab". Blanks inside the text stay.
CRefString CEntryBodyPane::StripHeadMarker(const CRefString& text) {
  CRefString stripped;
  for (uint32_t i = 0; i < text.GetLength(); ++i) {
    if (text.GetAt(i) != '*') stripped += text.GetAt(i);
  }
  stripped.TrimLeft(' ');
  stripped.TrimRight(' ');
  return stripped;
}
