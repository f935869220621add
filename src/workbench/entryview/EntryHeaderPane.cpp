/*
 * Reads the parts of a compound from the first entry and draws them as three marked lines: source
 * parts, part of speech, target parts. Build fills the runs once; each paint goes through Layout,
 * which draws them again and stores the rectangles GetItemRects hands out. The part commands start
 * from the owner's selected part, not from a position of their own.
 */
#include "workbench/entryview/EntryHeaderPane.h"

#include "model/grammar/PartOfSpeech.h"
#include "workbench/common/PairSession.h"
#include "workbench/entryview/EntryBodyPane.h"
#include "workbench/entryview/EntryView.h"

namespace {

// GetItemRects writes slots 0 and 1, so this count and that method must change together.
constexpr uint8_t kHeaderRectsPerItem = 2;

}  // namespace

CEntryHeaderPane::CEntryHeaderPane(CEntryView& owner, const sv::ResId& resId)
    : CTextPane(&owner, resId, kHeaderRectsPerItem, false), owner_(owner) {
  ChangeOutputSizePixel(sv::Size(1, 6 * GetFontMetric().ascent));
}

void CEntryHeaderPane::Build(const CTransWordArray* entries, const CObjectPath&) {
  SetScrollPos(sv::Size(0, 0));
  entries_ = entries;
  const CTransWord word = entries != nullptr ? entries->GetAt(0) : CTransWord();
  const int32_t parts = word.GetCompoundLength();
  SetSelectedItemQuietly(0);
  runs_.RemoveAll();
  headword_ = CRefString();
  partOfSpeechText_ = CRefString();
  // Pair indexes count from 1: a compound of three parts reads pairs 1, 2 and 3, each on its
  // source and target side. A length of 0 leaves the pane empty.
  for (int32_t i = 1; i <= parts; ++i) {
    CObjectPath path;
    path.pairIndex = i;
    path.transIndex = 1;
    path.side = kPathSideSource;
    const CTransInfoHandle source = word.GetInfoHandle(path);
    CObjectPath targetPath = path;
    targetPath.side = kPathSideTarget;
    const CTransInfoHandle target = word.GetInfoHandle(targetPath);
    // The first part with a text gives the head word; later parts are tried only while it is still
    // empty.
    if (headword_.IsEmpty()) headword_ = source.GetText();
    // The last part decides the class and gender shown for the whole compound.
    if (i == parts) partOfSpeechText_ = NameWithGender(word, path, source.GetCategory());
    AppendRun(source.GetEntryText(), target.GetEntryText());
  }
}

CRefString CEntryHeaderPane::NameWithGender(const CTransWord& word, const CObjectPath& path,
                                            uint8_t code) const {
  CRefString name = session_ != nullptr ? session_->GetWordClassName(code) : CRefString();
  if (code != kPosNoun) return name;
  // A noun always gets the two blanks, also when no gender is found: the
  // header has no room for "Neutrum", which the body pane shows.
  name += "  ";
  name += FindGenderText(word, path, code, false);
  return name;
}

void CEntryHeaderPane::AppendRun(const CRefString& source, const CRefString& target) {
  CTextRun run;
  run.sourceText = source;
  run.targetText = target;
  // A run array that cannot grow shows no parts at all rather than some.
  if (!runs_.Add(run)) runs_.RemoveAll();
}

void CEntryHeaderPane::Clear() {
  runs_.RemoveAll();
  partOfSpeechText_ = CRefString();
  headword_ = CRefString();
  entries_ = nullptr;
}

uint16_t CEntryHeaderPane::GetItemCount() const {
  // The cap keeps the narrowed count below kNoItem, so no valid index can equal that value.
  return uint16_t(std::min<uint32_t>(runs_.GetCount(), kNoItem - 1));
}

void CEntryHeaderPane::GetItemRects(uint16_t index, sv::Rectangle* slots) {
  if (index >= GetItemCount()) return;
  const CTextRun& run = runs_.GetAt(index);
  slots[0] = run.sourceRect;
  slots[1] = run.targetRect;
}

void CEntryHeaderPane::Select() { selectHdl_.Call(this); }

void CEntryHeaderPane::DrawRuns(bool source) {
  for (uint32_t i = 0; i < runs_.GetCount(); ++i) {
    // The hyphen gets no rectangle, so it belongs to no selectable part.
    if (i > 0) DrawText(CRefString("-"));
    CTextRun& run = runs_.ItemAt(i);
    if (source) {
      DrawTextRect(run.sourceText, run.sourceRect);
    } else {
      DrawTextRect(run.targetText, run.targetRect);
    }
  }
}

void CEntryHeaderPane::Layout() {
  CLineMetrics metrics;
  metrics.Add(GetFontMetric());
  StartLines(metrics.ascent);
  SetExtent(sv::Size(0, 0));
  owner_.DrawMark(*this, 1, metrics.ascent);
  DrawRuns(true);
  NewLine(metrics, metrics.ascent);
  owner_.DrawMark(*this, 2, metrics.ascent);
  DrawText(partOfSpeechText_);
  NewLine(metrics, metrics.ascent);
  owner_.DrawMark(*this, 3, metrics.ascent);
  DrawRuns(false);
  NewLine(metrics, metrics.ascent);
  // Comes last because the highlight depends on the rectangles DrawRuns has just stored.
  RefreshHighlight();
}

void CEntryHeaderPane::Paint(const sv::Rectangle&) { Layout(); }

bool CEntryHeaderPane::ExecuteCommand(uint16_t command) {
  if (!owner_.IsHeaderShown()) return false;
  if (command != kCmdNextPart && command != kCmdPreviousPart) return false;
  const uint16_t count = GetItemCount();
  uint16_t part = owner_.GetSelectedPart();
  // With three parts, next goes from 1 to 2 and then stays at 2; previous stays at 0. There is no
  // wrap-around.
  if (command == kCmdNextPart && count > 0 && part < count - 1) ++part;
  if (command == kCmdPreviousPart && part > 0 && part < count) --part;
  if (part != owner_.GetSelectedPart()) SelectItem(part, false);
  return true;
}
