/*
 * Edits dictionary entries as a tree of headword, word class and translation sections, shown one
 * section per row. Loading goes from the current word through entries_ into the tree under root_;
 * saving goes back from the tree into entries_, which is compared with loadedEntries_ so that only
 * changed entries are stored. One set of controls per section kind is moved to the current row,
 * and CommitRow must copy its contents into the section before the tree is validated or collected.
 * Writing depends on the record locks in locks_, which ReleaseEntries gives back.
 */
#include "workbench/EntryEditorPane.h"

#include <algorithm>
#include <cassert>

#include "model/reading/EntryContainers.h"
#include "engine/TableStatusCodes.h"
#include "workbench/EditorCommands.h"
#include "workbench/EditorRows.h"
#include "workbench/EntrySections.h"
#include "workbench/InflectionPatternDialog.h"
#include "workbench/BitmapButton.h"
#include "workbench/Messages.h"
#include "workbench/NameLists.h"
#include "workbench/PairSession.h"
#include "workbench/TableErrorReporter.h"
#include "workbench/ui/Application.h"

namespace {

// Takes off blanks at both ends only, so "  ab c " becomes "ab c"; the caller's text is not
// touched.
CRefString Trimmed(const CRefString& text) {
  CRefString copy = text;
  copy.TrimLeft(' ');
  copy.TrimRight(' ');
  return copy;
}

// The time stamp is left out: a line typed back to what it was is no change.
bool SameRecord(const CEntryRecord& a, const CEntryRecord& b) {
  // The sets are compared in both directions, so that the records count as equal only when neither
  // set finds a difference in the other.
  const CFeatureSpecSet attributesA = a.GetAttributes();
  const CFeatureSpecSet attributesB = b.GetAttributes();
  return a.GetText() == b.GetText() && a.GetCategory() == b.GetCategory() &&
         a.GetMark() == b.GetMark() && attributesA.Equals(attributesB) &&
         attributesB.Equals(attributesA) && a.GetString1() == b.GetString1() &&
         a.GetString2() == b.GetString2() && a.GetString3() == b.GetString3() &&
         a.GetString4() == b.GetString4() && a.GetFlag() == b.GetFlag();
}

// Compares position by position: the same readings in another order count as a change, which is
// what makes a moved section get saved.
bool SameReadings(const CDictionaryEntry& a, const CDictionaryEntry& b) {
  const CEntryRecordArray& ra = a.GetReadings();
  const CEntryRecordArray& rb = b.GetReadings();
  if (ra.GetCount() != rb.GetCount()) return false;
  for (uint32_t i = 0; i < ra.GetCount(); ++i) {
    if (!SameRecord(ra.GetAt(i), rb.GetAt(i))) return false;
  }
  return true;
}

// Stands for the headword of the whole item, since CollectEntries gives each reading of an item
// the same text.
CRefString FirstText(const CEditorEntryItem& item) { return item.entry.GetReadings().GetAt(0).GetText(); }

}  // namespace

// ---- Construction ------------------------------------------------------------------

CEntryEditor::CEntryEditor(sv::Window* parent, const sv::ResId& resId)
    : CScrollControl(parent, resId),
      root_(std::make_unique<CEntrySection>(nullptr)),
      accelerator_(sv::ResId(kEditorAcceleratorId)) {
  // The order matters: the rows take a pointer to the finished fonts, the button links need the
  // rows, and ComputeMetrics asks the headword row for its height.
  MakeFonts();
  headwordRow_ = std::make_unique<CHeadwordRow>(*this, fonts_.data());
  wordClassRow_ = std::make_unique<CWordClassRow>(*this, fonts_.data());
  translationRow_ = std::make_unique<CTranslationRow>(*this, fonts_.data());
  commands_ = std::make_unique<CEditorCommands>(*this);
  WireRowButtons();
  accelerator_.PushSelectHdl(sv::Link::Of<&CEntryEditor::OnAccelerator>(this));
  ComputeMetrics();
}

// Takes the accelerator, a member of this object, out of the application and gives the locks back
// through session_. The session must therefore still exist here, unless it was detached with
// SetPairSession(nullptr).
CEntryEditor::~CEntryEditor() {
  RemoveAccelerator();
  ReleaseEntries();
  currentRowControl_ = nullptr;
  currentSection_ = nullptr;
}

// The rows get the array by pointer, so the slot number alone ties a colour to its use. Slots not
// named in the switch keep the application font's colour.
void CEntryEditor::MakeFonts() {
  sv::Font base;
  if (sv::Application* app = sv::GetpApp()) base = app->GetAppFont();
  for (size_t i = 0; i < kEditorFontCount; ++i) {
    sv::Font font = base;
    font.ChangeTransparent(true);
    switch (i) {
      case 1: case 2: case 4: case 8: font.ChangeColor(sv::Color(sv::COL_RED)); break;
      case 3: case 6: case 7: font.ChangeColor(sv::Color(sv::COL_BLUE)); break;
      case 9: font.ChangeColor(sv::Color(sv::COL_YELLOW)); break;
      default: break;
    }
    fonts_[i] = font;
  }
}

// The push buttons share one handler, which tells them apart by resource id; a button added to a
// row needs a link here and a case in OnRowButton.
void CEntryEditor::WireRowButtons() {
  const sv::Link button = sv::Link::Of<&CEntryEditor::OnRowButton>(this);
  CHeadwordRow& h = *headwordRow_;
  h.GetDeleteEntryButton().ChangeClickHdl(button);
  h.GetNewSectionButton().ChangeClickHdl(button);
  h.GetNewLineButton().ChangeClickHdl(button);
  CWordClassRow& w = *wordClassRow_;
  w.GetMorphologyButton().ChangeClickHdl(button);
  w.GetAttributesButton().ChangeClickHdl(button);
  w.GetDeleteButton().ChangeClickHdl(button);
  w.GetNewSectionButton().ChangeClickHdl(button);
  w.GetNewLineButton().ChangeClickHdl(button);
  CTranslationRow& t = *translationRow_;
  t.GetAttributesButton().ChangeClickHdl(button);
  t.GetDeleteButton().ChangeClickHdl(button);
  t.GetNewSectionButton().ChangeClickHdl(button);
  t.GetNewLineButton().ChangeClickHdl(button);
  const sv::Link up = sv::Link::Of<&CEntryEditor::OnRowSpinUp>(this);
  const sv::Link down = sv::Link::Of<&CEntryEditor::OnRowSpinDown>(this);
  w.GetSpinButton().ChangeUpHdl(up);
  w.GetSpinButton().ChangeDownHdl(down);
  t.GetSpinButton().ChangeUpHdl(up);
  t.GetSpinButton().ChangeDownHdl(down);
}

// Turns the button's resource id into a command. Several ids share one command, because the
// command works on the current section and not on the button. The answer is 1 once a command was
// passed on, whatever Execute made of it.
long CEntryEditor::OnRowButton(sv::PushButton* button) {
  if (button == nullptr) return 0;
  const auto* bitmap = dynamic_cast<const CBitmapButton*>(button);
  if (bitmap != nullptr && bitmap->GetState() == kBitmapButtonDisabled) return 0;
  uint16_t command = 0;
  switch (bitmap != nullptr ? bitmap->GetResourceId() : 0) {
    case kRowIdDeleteEntry:
    case kRowIdDeleteWordClass:
    case kRowIdDeleteTranslation: command = kEditorCmdDeleteSection; break;
    case kRowIdHeadwordNewSection:
    case kRowIdWordClassNewSection:
    case kRowIdTranslationNewSection: command = CEditorCommands::kNewSectionCommand; break;
    case kRowIdHeadwordNewLine:
    case kRowIdWordClassNewLine:
    case kRowIdTranslationNewLine: command = CEditorCommands::kNewLineCommand; break;
    case kRowIdMorphology: command = kEditorCmdEditMorphology; break;
    case kRowIdWordClassAttributes:
    case kRowIdTranslationAttributes: command = kEditorCmdEditAttributes; break;
    default: return 0;
  }
  if (currentSection_ == nullptr) return 0;
  commands_->Execute(command);
  // The command may have changed the first visible row, so the thumb is set to match it.
  SetThumb();
  return 1;
}

long CEntryEditor::OnRowSpinUp(sv::SpinButton*) {
  if (currentSection_ == nullptr) return 0;
  commands_->Execute(kEditorCmdMoveSectionUp);
  SetThumb();
  return 1;
}

long CEntryEditor::OnRowSpinDown(sv::SpinButton*) {
  if (currentSection_ == nullptr) return 0;
  commands_->Execute(kEditorCmdMoveSectionDown);
  SetThumb();
  return 1;
}

// ---- The owner's calls -----------------------------------------------------------

void CEntryEditor::SetPairSession(CPairSession* session) {
  // The root section and the rows are given the session too, so a new one has to come through here
  // and not by setting session_ alone. Locks are later given back through session_, so the change
  // belongs at a time when none are held.
  session_ = session;
  root_->SetSession(session);
  headwordRow_->SetSession(session);
  wordClassRow_->SetSession(session);
  translationRow_->SetSession(session);
}

void CEntryEditor::SetScrollBar(sv::ScrollBar* bar) {
  scrollBar_ = bar;
  if (bar != nullptr) bar->ChangeScrollHdl(sv::Link::Of<&CEntryEditor::OnScroll>(this));
  // No real range is negative, so -1 makes UpdateScrollBar set up the new bar even when the number
  // of rows is the same as before.
  scrollRange_ = -1;
  UpdateScrollBar();
}

void CEntryEditor::EditWordAt(const CObjectPath& path, const CTransWord& word) {
  if (!QuerySaveChanges(true)) return;
  // Set only now, because answering the question above with No reloads the old word, and that
  // reads currentPath_.
  currentPath_ = path;
  EditWord(word);
}

// Gives the locks back without asking about pending edits; a caller who wants them kept calls
// QuerySaveChanges first.
void CEntryEditor::HideEditor() {
  RemoveAccelerator();
  ReleaseEntries();
  SetState(kEditorStateLoaded);
  Hide();
}

// Either button may be null. The pointers are kept so that accepting or rejecting by keyboard can
// move the focus to the matching button.
void CEntryEditor::SetDecisionButtons(sv::PushButton* accept, sv::PushButton* reject) {
  acceptButton_ = accept;
  rejectButton_ = reject;
  if (accept != nullptr) accept->ChangeClickHdl(sv::Link::Of<&CEntryEditor::OnAcceptClick>(this));
  if (reject != nullptr) reject->ChangeClickHdl(sv::Link::Of<&CEntryEditor::OnRejectClick>(this));
}

long CEntryEditor::OnAcceptClick(sv::PushButton*) {
  Accept();
  return 1;
}

long CEntryEditor::OnRejectClick(sv::PushButton*) {
  Reject();
  return 1;
}

// Loads an empty word. When no entry texts are found for it, LoadEntries makes up a blank noun
// entry to fill in.
void CEntryEditor::AddWord() {
  if (!QuerySaveChanges(true)) return;
  LoadNewWord(CTransWord());
}

void CEntryEditor::InstallAccelerator() {
  if (!editable_) return;
  if (sv::Application* app = sv::GetpApp()) {
    // Removing first keeps the accelerator from being listed twice and moves it to the front, so
    // this can be called again at any time while editing.
    app->RemoveAccel(&accelerator_);
    app->InsertAccel(&accelerator_, sv::ACCEL_FRONT);
    acceleratorInstalled_ = true;
  }
}

void CEntryEditor::RemoveAccelerator() {
  if (sv::Application* app = sv::GetpApp()) app->RemoveAccel(&accelerator_);
  acceleratorInstalled_ = false;
}

void CEntryEditor::SetState(int32_t state) {
  // Stored before the call, so that the owner's handler reads the new state. The owner is called
  // each time, even when the state is the same as before.
  ownerState_ = state;
  ownerLink_.Call(this);
}

// ---- Dictionaries ----------------------------------------------------------------

int32_t CEntryEditor::TargetItemOf(int32_t item) const {
  // Maps an item to the one that takes its writes. Without a session or a store item the argument
  // comes back as it is, so the answer alone does not prove that the item is writable.
  if (session_ == nullptr) return item;
  const int32_t store = GetStoreItem(*session_, item);
  return store >= 0 ? store : item;
}

// Answers 0 both when item 0 is writable and when none is; a changed entry without a store is
// turned down later, in CheckTargets.
int32_t CEntryEditor::FirstWritableItem() const {
  if (session_ == nullptr) return 0;
  const int32_t count = session_->GetDictionaryCount();
  for (int32_t i = 0; i < count; ++i) {
    if (session_->IsDictionaryWritable(i)) return i;
  }
  return 0;
}

// ---- Loading ---------------------------------------------------------------------

CRefStringArray CEntryEditor::CollectEntryTexts() {
  // Yields two things: the entry texts to look up, as the result, and currentHeadword_, as a side
  // effect. The headword falls back on the entry text when the word has no text of its own.
  CObjectPath path = currentPath_;
  path.side = kPathSideSource;
  path.transIndex = 0;
  const CTransInfoHandle info = currentWord_.GetInfoHandle(path);
  CRefString headword = info.GetText();
  if (headword.IsEmpty()) headword = info.GetEntryText();
  currentHeadword_ = headword.ToWide();

  CStringList texts(true);
  const int32_t alternatives = currentWord_.GetAlternativeCount(path);
  // Alternatives are numbered from 1; index 0 was used above for the headword.
  for (int32_t i = 1; i <= alternatives; ++i) {
    path.transIndex = i;
    const CRefString text = currentWord_.GetInfoHandle(path).GetEntryText();
    if (!text.IsEmpty()) texts.Add(text);
  }
  CRefStringArray result;
  for (uint32_t i = 0; i < texts.GetCount(); ++i) static_cast<void>(result.Add(texts.GetAt(i)));
  return result;
}

// Reads the entries of the current word from each dictionary member into entries_, or makes up a
// blank one when the word has no entry texts. Answers false when the list itself reports a
// failure.
bool CEntryEditor::LoadEntries() {
  const CRefStringArray texts = CollectEntryTexts();
  // Gives back the locks of the word shown until now and clears editable_, so a load that fails
  // further on leaves the pane read-only.
  ReleaseEntries();
  entries_.RemoveAll();
  const int32_t count = session_ != nullptr ? session_->GetDictionaryCount() : 0;
  for (uint32_t t = 0; t < texts.GetCount(); ++t) {
    const CWideString text = texts.GetAt(t).ToWide();
    // An overlay lists its main and its user table as two items of one
    // member: the entry is read once and kept under the writable item.
    std::vector<int32_t> visited;
    for (int32_t item = 0; item < count; ++item) {
      const int32_t member = session_->GetDictionaryMember(item);
      if (member < 0 || std::find(visited.begin(), visited.end(), member) != visited.end()) continue;
      visited.push_back(member);
      if (!session_->HasHeadword(member, text)) continue;
      const CDictionaryEntry entry = session_->GetEntry(member, text);
      // Taken so that it is not left for a later TakeStatus to answer. Whether readings came back
      // decides what happens next.
      static_cast<void>(session_->TakeStatus());
      if (entry.GetReadings().GetCount() > 0) {
        // If items 0 and 1 both belong to member 0, only item 0 is read, and TargetItemOf(0) files
        // the entry under the item that takes the writes, say 1.
        static_cast<void>(entries_.Append(TargetItemOf(item), entry));
      }
    }
  }
  // Only a word without any entry text gets a blank entry; texts that no dictionary holds leave
  // entries_ empty.
  if (texts.GetCount() == 0) {
    if (session_ != nullptr && !session_->IsDictionaryWritable(defaultDictionary_)) {
      // A default that cannot be written is replaced by its own store item if it has a member.
      // With default 2 read-only and stored through item 3, the choice is 3; if 3 cannot be
      // written either, the first writable item is taken.
      defaultDictionary_ = session_->GetDictionaryMember(defaultDictionary_) >= 0
                               ? TargetItemOf(defaultDictionary_)
                               : FirstWritableItem();
      if (!session_->IsDictionaryWritable(defaultDictionary_)) defaultDictionary_ = FirstWritableItem();
    }
    CDictionaryEntry entry;
    if (session_ != nullptr) {
      entry = CDictionaryEntry(session_->GetSourceLanguage(), session_->GetTargetLanguage());
    }
    // This one empty reading is enough for BuildSections to make the three rows that the user
    // fills in: headword, word class and translation.
    CEntryRecord record;
    record.SetCategory(kWordClassNoun);
    record.SetAttributes(CFeatureSpecSet());
    record.SetFlag('*');
    record.SetNumber(static_cast<int32_t>(CurrentTimeStamp()));
    static_cast<void>(entry.GetReadings().Append(record));
    static_cast<void>(entries_.Append(defaultDictionary_, entry));
  }
  // The state that ItemChanged and RollBack compare with. LockEntries replaces it with what it
  // reads under the locks.
  loadedEntries_ = entries_;
  return entries_.GetStatus() == 0;
}

// Turns the flat readings into a tree by comparing each with the one before. A new entry or text
// opens a headword; a new category, gender, pattern or morphology opens a word class; each reading
// adds a translation line. Two like nouns followed by a verb give 1 headword, 2 word classes and 3
// lines, so 6 rows. Since only neighbours are compared, noun, verb, noun gives three word classes.
// Answers false when memory runs out, with the tree partly built.
bool CEntryEditor::BuildSections() {
  while (CEntrySection* child = root_->GetFirstChildSection()) delete child;
  // The section pointed to was just deleted with the old tree, and a row control without its
  // section must not be committed.
  currentSection_ = nullptr;
  currentRowControl_ = nullptr;
  const bool marksGender = MarksGender();
  CHeadwordSection* headword = nullptr;
  CWordClassSection* wordClass = nullptr;
  for (uint32_t i = 0; i < entries_.GetCount(); ++i) {
    const CEditorEntryItem& item = entries_.GetAt(i);
    const CEntryRecordArray& readings = item.entry.GetReadings();
    for (uint32_t r = 0; r < readings.GetCount(); ++r) {
      const CEntryRecord& record = readings.GetAt(r);
      bool newHeadword = r == 0 || headword == nullptr || !(record.GetText() == headword->GetText());
      if (newHeadword) {
        auto* section = new (std::nothrow) CHeadwordSection(session_);
        if (section == nullptr) return false;
        section->SetDictionaryIndex(item.dictionary);
        section->SetText(record.GetText());
        section->SetAddMode(addMode_);
        // The section keeps the entry without its readings, which live in the tree from now on.
        // CollectEntries fills them in again, and DeleteWord reads the entry status from here.
        CDictionaryEntry kept = item.entry;
        kept.GetReadings().RemoveAll();
        section->SetEntry(kept);
        root_->AppendChild(section);
        headword = section;
        wordClass = nullptr;
      }
      // The attributes are split: those of the inflection pattern go to the word class, the rest
      // stay with the line. CollectEntries joins them again.
      CFeatureSpecSet translation = record.GetAttributes();
      CFeatureSpecSet morphology;
      MovePatternAttributes(translation, morphology);
      const uint8_t category = record.GetCategory();
      // Gender is read only for nouns of a source language that marks it; otherwise it is 0 and
      // does not divide word classes.
      const int32_t gender = category == kWordClassNoun && marksGender
                                 ? GetGenderFromAttributes(translation)
                                 : 0;
      const uint8_t pattern = record.GetMark();
      const bool newClass = newHeadword || wordClass == nullptr ||
                            wordClass->GetWordClass() != category ||
                            (category == kWordClassNoun && marksGender &&
                             wordClass->GetGender() != gender) ||
                            wordClass->GetPattern() != pattern ||
                            !wordClass->GetMorphology().Equals(morphology) ||
                            !morphology.Equals(wordClass->GetMorphology());
      if (newClass) {
        auto* section = new (std::nothrow) CWordClassSection(session_);
        if (section == nullptr) return false;
        section->SetWordClass(category);
        section->SetGender(gender);
        section->SetPattern(pattern);
        section->SetMorphology(morphology);
        headword->AppendChild(section);
        wordClass = section;
      }
      // The word class section carries the gender now. CollectEntries writes it back to each noun
      // reading where the source language marks gender.
      if (category == kWordClassNoun) static_cast<void>(SetGenderAttributes(0, translation));
      auto* line = new (std::nothrow) CTranslationSection(session_);
      if (line == nullptr) return false;
      line->SetAttributes(translation);
      line->SetTranslation(record.GetString1());
      line->SetComment(record.GetString2());
      line->SetSourcePhrase(record.GetString3());
      // A null record is shown with '*', the flag LoadEntries gives to a blank reading.
      line->SetFlag(record.IsNull() ? uint8_t('*') : record.GetFlag());
      line->SetCodeString(record.GetString4());
      line->SetTimeStamp(record.GetNumber());
      wordClass->AppendChild(line);
    }
  }
  return true;
}

// The reverse of BuildSections. The walk meets parents before their children, so a headword opens
// an item, a word class is remembered, and each translation line becomes one reading that combines
// all three. Only the tree is read, so whatever is still in the row controls has to be committed
// beforehand.
bool CEntryEditor::CollectEntries() {
  entries_.RemoveAll();
  const bool marksGender = MarksGender();
  CEditorEntryItem item;
  bool open = false;
  CHeadwordSection* headword = nullptr;
  CWordClassSection* wordClass = nullptr;
  for (CTreeItem* node = root_->GetNextInTree(); node != nullptr; node = node->GetNextInTree()) {
    auto* section = static_cast<CEntrySection*>(node);
    switch (section->GetKind()) {
      case kSectionHeadword: {
        // The next headword is what closes an item, because its readings are complete only then.
        if (open) static_cast<void>(entries_.Append(item.dictionary, item.entry));
        headword = static_cast<CHeadwordSection*>(section);
        item.dictionary = headword->GetDictionaryIndex();
        item.entry = headword->GetEntry();
        item.entry.GetReadings().RemoveAll();
        open = true;
        break;
      }
      case kSectionWordClass:
        wordClass = static_cast<CWordClassSection*>(section);
        break;
      case kSectionTranslation: {
        if (headword == nullptr || wordClass == nullptr) break;
        const auto* line = static_cast<const CTranslationSection*>(section);
        CEntryRecord record;
        record.SetText(headword->GetText());
        record.SetCategory(wordClass->GetWordClass());
        record.SetMark(wordClass->GetPattern());
        // Puts the reading's attributes together from the line's own, the word class's morphology
        // and, for nouns, the gender.
        CFeatureSpecSet attributes = line->GetAttributes();
        CopyPatternAttributes(attributes, wordClass->GetMorphology());
        if (wordClass->GetWordClass() == kWordClassNoun && marksGender) {
          static_cast<void>(SetGenderAttributes(wordClass->GetGender(), attributes));
        }
        record.SetAttributes(attributes);
        record.SetString1(line->GetTranslation());
        record.SetString2(line->GetComment());
        record.SetString3(line->GetSourcePhrase());
        record.SetFlag(line->GetFlag());
        record.SetString4(line->GetCodeString());
        record.SetNumber(line->GetTimeStamp());
        static_cast<void>(item.entry.GetReadings().Append(record));
        break;
      }
      default:
        break;
    }
  }
  // No headword follows the last item, so it is closed here. A failed Append shows in the list's
  // status, tested next.
  if (open) static_cast<void>(entries_.Append(item.dictionary, item.entry));
  return entries_.GetStatus() == 0;
}

// ---- Locks -----------------------------------------------------------------------

bool CEntryEditor::LockEntries() {
  // Reads each entry again, this time for edit, which gives both the lock and the content as of
  // now. It is all or nothing: if the second of two entries is locked elsewhere, the first one's
  // lock goes back as well and the pane stays read-only.
  for (uint32_t i = 0; i < entries_.GetCount(); ++i) {
    CEditorEntryItem& item = entries_.ItemAt(i);
    const int32_t member = session_->GetDictionaryMember(item.dictionary);
    const CWideString text = FirstText(item).ToWide();
    const CDictionaryEntry entry = session_->GetEntryForEdit(member, text);
    const int32_t status = session_->TakeStatus();
    // A lock held elsewhere is an ordinary outcome that the caller sees from the answer, so it is
    // not shown as a table error.
    if (status != TBL_DATA_ALREADY_LOCKED) ReportTableError(kTableKindDictionary, status);
    // An entry that came back empty still holds its key locked.
    if (status == 0) locks_.push_back(SLock{member, text});
    if (status != 0 || entry.GetReadings().GetCount() == 0) {
      // What is locked so far, this item included, goes back at once.
      for (const SLock& lock : locks_) {
        static_cast<void>(session_->ReleaseEntry(lock.member, lock.headword));
        ReportTableError(kTableKindDictionary, session_->TakeStatus());
      }
      locks_.clear();
      return false;
    }
    item.entry = entry;
  }
  // From here on changes are measured against what was read under the locks, and not against the
  // earlier reading without them.
  loadedEntries_ = entries_;
  return true;
}

// Ends editing and gives back each lock. A release that fails is reported and the others still go
// back. Because editable_ is cleared first, a second call does nothing; without a session the
// locks can only be forgotten.
void CEntryEditor::ReleaseEntries() {
  if (!editable_) return;
  editable_ = false;
  if (session_ == nullptr) {
    locks_.clear();
    return;
  }
  for (const SLock& lock : locks_) {
    static_cast<void>(session_->ReleaseEntry(lock.member, lock.headword));
    ReportTableError(kTableKindDictionary, session_->TakeStatus());
  }
  locks_.clear();
}

bool CEntryEditor::TakeLock(int32_t member, const CWideString& headword) {
  // One save in add mode can ask for the same headword several times, from LockNewTargets and
  // again from CheckTargets. A lock already held, matched by member and text, is not requested
  // again.
  for (const SLock& lock : locks_) {
    if (lock.member == member &&
        CompareWideText(lock.headword.GetBuffer(), headword.GetBuffer()) == 0) return true;
  }
  // Only the lock matters here: the entry itself is the editor's own.
  static_cast<void>(session_->GetEntryForEdit(member, headword));
  const int32_t status = session_->TakeStatus();
  if (status == TBL_DATA_ALREADY_LOCKED) {
    ShowMessage(kStrCannotSaveLocked, this);
    return false;
  }
  if (status != 0) {
    ReportTableError(kTableKindDictionary, status);
    return false;
  }
  // The engine locks the headword's key even when no dictionary holds it
  // yet, so the lock is released like any other.
  locks_.push_back(SLock{member, headword});
  return true;
}

// Locks the headwords of a word being added, which has no locks from loading. Locks taken before a
// failure stay in locks_, so a second attempt finds them there and ReleaseEntries gives them back.
bool CEntryEditor::LockNewTargets() {
  if (session_ == nullptr) return false;
  // Brings a headword still being typed into its section before the texts are read; the controls
  // stay in place.
  CommitRow(false);
  for (CEntrySection* h = root_->GetFirstChildSection(); h != nullptr; h = h->GetNextSection()) {
    if (h->GetKind() != kSectionHeadword) continue;
    const auto* headword = static_cast<const CHeadwordSection*>(h);
    const CRefString text = Trimmed(headword->GetText());
    const int32_t store = GetStoreItem(*session_, headword->GetDictionaryIndex());
    // Passed over and not refused: a blank text leaves nothing to lock, and CheckTargets turns
    // down a changed entry that has no store.
    if (text.IsEmpty() || store < 0) continue;
    if (!TakeLock(session_->GetDictionaryMember(store), text.ToWide())) return false;
  }
  return true;
}

// ---- Saving ----------------------------------------------------------------------

bool CEntryEditor::ItemChanged(uint32_t index) const {
  // Looks for the loaded item with the same dictionary and headword and compares the readings. An
  // item moved to another dictionary or given another headword finds no partner, so it counts as
  // changed and gets stored.
  const CEditorEntryItem& item = entries_.GetAt(index);
  for (uint32_t i = 0; i < loadedEntries_.GetCount(); ++i) {
    const CEditorEntryItem& loaded = loadedEntries_.GetAt(i);
    if (loaded.dictionary != item.dictionary || !(FirstText(loaded) == FirstText(item))) continue;
    return !SameReadings(loaded.entry, item.entry);
  }
  return true;
}

// A lock held elsewhere has its own message. Otherwise the table error is followed by a refusal
// that names the headword and the dictionary; CheckTargets passes status 0 when a dictionary has
// no store.
void CEntryEditor::ShowSaveFailure(int32_t item, const CRefString& headword, int32_t status) {
  if (status == TBL_DATA_ALREADY_LOCKED) {
    ShowMessage(kStrCannotSaveLocked, this);
    return;
  }
  ReportTableError(kTableKindDictionary, status);
  CRefString message = GetResString(kStrSaveRefused);
  ReplacePlaceholder(message, '%', headword);
  ReplacePlaceholder(message, '#', session_ != nullptr ? session_->GetDictionaryName(item) : CRefString());
  ShowErrorText(message, this);
}

// Makes sure that each changed entry has a store and a lock before StoreEntries writes the first
// one, so that a refusal here leaves the tables untouched. StoreEntries relies on this and does
// not test the store item again.
bool CEntryEditor::CheckTargets() {
  for (uint32_t i = 0; i < entries_.GetCount(); ++i) {
    if (!ItemChanged(i)) continue;
    const CEditorEntryItem& item = entries_.GetAt(i);
    const int32_t store = GetStoreItem(*session_, item.dictionary);
    if (store < 0) {
      ShowSaveFailure(item.dictionary, FirstText(item), 0);
      return false;
    }
    if (!TakeLock(session_->GetDictionaryMember(store), FirstText(item).ToWide())) return false;
  }
  return true;
}

bool CEntryEditor::StoreEntries() {
  for (uint32_t i = 0; i < entries_.GetCount(); ++i) {
    if (!ItemChanged(i)) continue;
    const CEditorEntryItem& item = entries_.GetAt(i);
    const int32_t member = session_->GetDictionaryMember(GetStoreItem(*session_, item.dictionary));
    const CRefString text = FirstText(item);
    const CDictionaryEntry copy = item.entry;
    const int32_t status = session_->StoreEntry(member, text.ToWide(), copy);
    // StoreEntry's own answer decides, so the session's status is only cleared away.
    static_cast<void>(session_->TakeStatus());
    if (status != 0) {
      // Undoes the items before i; item i itself failed. This happens before the message, so the
      // tables are dealt with before the user has to answer it.
      RollBack(i);
      ShowSaveFailure(item.dictionary, text, status);
      return false;
    }
  }
  return true;
}

// Goes over the first `written` items and skips the unchanged ones just as StoreEntries did. Both
// rely on ItemChanged, so neither entries_ nor loadedEntries_ may change between the two.
void CEntryEditor::RollBack(uint32_t written) {
  for (uint32_t i = 0; i < written; ++i) {
    if (!ItemChanged(i)) continue;
    const CEditorEntryItem& item = entries_.GetAt(i);
    const int32_t member = session_->GetDictionaryMember(GetStoreItem(*session_, item.dictionary));
    const CRefString text = FirstText(item);
    const CEditorEntryItem* before = nullptr;
    for (uint32_t j = 0; j < loadedEntries_.GetCount(); ++j) {
      const CEditorEntryItem& loaded = loadedEntries_.GetAt(j);
      if (loaded.dictionary == item.dictionary && FirstText(loaded) == text) before = &loaded;
    }
    // What the user table held comes back; what only the main table or
    // nobody held is taken out of the user table again.
    const bool userHeldIt = before != nullptr && before->entry.GetReadings().GetCount() > 0 &&
                            before->entry.GetEntryStatus() != kEntryStatusOriginal;
    if (userHeldIt) {
      static_cast<void>(session_->StoreEntry(member, text.ToWide(), before->entry));
    } else {
      static_cast<void>(session_->DeleteHeadword(member, text.ToWide()));
    }
    // Failures while undoing are not reported; the user is told about the failure that caused it.
    static_cast<void>(session_->TakeStatus());
  }
}

// Stores the tree. Nothing is written before the last step, StoreEntries, so a stop at any earlier
// one leaves the tables alone.
bool CEntryEditor::Save() {
  if (!addMode_ && !editable_) {
    ShowMessage(kStrCannotSaveLocked, this);
    return false;
  }
  if (session_ == nullptr) return false;
  // CollectEntries sees only the tree, so the row being typed in has to be stored in its section
  // first.
  CommitRow(true);
  loading_ = true;
  // The steps run from left to right and stop at the first failure: collect, validate, lock the
  // new headwords in add mode, check the targets, and only then write.
  const bool stored = CollectEntries() && ValidateAll(false) && (!addMode_ || LockNewTargets()) &&
                      CheckTargets() && StoreEntries();
  if (stored) {
    loading_ = false;
    ShowLoadedEntry();
    return true;
  }
  // Nothing was written: the user's edits stay as they are.
  loading_ = false;
  modified_ = true;
  // CommitRow(true) took the row controls off the screen; the forced selection loads them again
  // from their section and puts them back.
  SelectRow(currentRow_, true, true);
  return false;
}

// ---- Editing states ----------------------------------------------------------------

void CEntryEditor::ResetRowState() {
  // The controls are taken off without being stored, so whatever was typed into them and not
  // committed is dropped.
  if (currentRowControl_ != nullptr) currentRowControl_->Unplace();
  modified_ = false;
}

// Loads a word for viewing and tries to lock it. Only when each of its entries could be locked
// does editable_ become true; otherwise the word is shown read-only. A failed load leaves loading_
// set.
void CEntryEditor::EditWord(const CTransWord& word) {
  ResetRowState();
  loading_ = true;
  addMode_ = false;
  SetState(kEditorStateLoaded);
  currentWord_ = word;
  if (LoadEntries() && BuildSections()) {
    loading_ = false;
    editable_ = LockEntries();
  }
  ShowLoadedEntry();
}

// Loads the current word again to get its locks. Unlike EditWord it keeps addMode_, the owner's
// state and currentWord_.
void CEntryEditor::BeginEdit() {
  ResetRowState();
  loading_ = true;
  if (LoadEntries() && BuildSections()) {
    loading_ = false;
    editable_ = LockEntries();
  }
  // loading_ is still set only when the entries or the sections could not be built.
  if (loading_) ReleaseEntries();
  ShowLoadedEntry();
}

void CEntryEditor::LoadNewWord(const CTransWord& word) {
  ResetRowState();
  loading_ = true;
  addMode_ = true;
  SetState(kEditorStateAdding);
  currentWord_ = word;
  currentPath_ = CObjectPath();
  if (LoadEntries() && BuildSections()) {
    // Editable without any lock, since the headword is not typed yet; LockNewTargets takes the
    // locks when the word is saved.
    editable_ = true;
    loading_ = false;
  }
  ShowLoadedEntry();
}

void CEntryEditor::ShowLoadedEntry() {
  // SelectRow limits its row by rowCount_ and the first visible row, so both are set before it is
  // called.
  rowCount_ = CountRows();
  firstVisibleRow_ = 0;
  currentRow_ = 0;
  // Without these two, SelectRow would first commit the controls of the previous row into its old
  // section.
  currentSection_ = nullptr;
  currentRowControl_ = nullptr;
  if (addMode_) {
    SelectRow(0, true, true);
  } else {
    // BuildSections puts a headword in row 0 and a word class in row 1, so row 2 is the first
    // translation. The focus is not moved, so looking at a word does not take it from another
    // window.
    SelectRow(2, true, false);
  }
  Invalidate();
  UpdateScrollBar();
  modified_ = false;
  InstallAccelerator();
}

// An editable pane goes through BeginEdit, because EditWord would clear addMode_ and turn a word
// being added into an ordinary one.
void CEntryEditor::Reload() {
  if (editable_) {
    BeginEdit();
  } else {
    EditWord(currentWord_);
  }
}

// Makes the word found the current one. If the text has no entry, the next headword is taken, or
// the previous one when none follows, so that after a deletion a neighbour is shown. If nothing is
// found at all, the current word stays.
void CEntryEditor::FindWord(const CRefString& text) {
  if (session_ == nullptr) return;
  const CWideString wide = text.ToWide();
  CTransWordArray found = session_->FindEntries(wide);
  if (found.GetCount() == 0) {
    CWideString neighbour = session_->GetNextHeadword(wide);
    if (neighbour.GetLength() == 0) neighbour = session_->GetPreviousHeadword(wide);
    if (neighbour.GetLength() != 0) found = session_->FindEntries(neighbour);
  }
  if (found.GetCount() > 0) {
    currentWord_ = found.GetAt(0);
    // The old path led into the former word, so it starts afresh with the new one.
    currentPath_ = CObjectPath();
  }
  CObjectPath path = currentPath_;
  path.side = kPathSideSource;
  path.transIndex = 0;
  const CTransInfoHandle info = currentWord_.GetInfoHandle(path);
  CRefString headword = info.GetText();
  if (headword.IsEmpty()) headword = info.GetEntryText();
  currentHeadword_ = headword.ToWide();
}

// Looks the current word up again by its text, because saving or deleting may have changed or
// removed what currentWord_ was built from, and reports any status the search left behind.
void CEntryEditor::RefreshHeadword() {
  CObjectPath path = currentPath_;
  path.side = kPathSideSource;
  path.transIndex = 0;
  const CTransInfoHandle info = currentWord_.GetInfoHandle(path);
  CRefString text = info.GetText();
  if (text.IsEmpty()) text = info.GetEntryText();
  FindWord(text);
  if (session_ != nullptr) ReportTableError(kTableKindDictionary, session_->TakeStatus());
}

void CEntryEditor::ReloadAfterSave() {
  if (addMode_) {
    CEntrySection* first = root_->GetFirstChildSection();
    // In add mode currentWord_ does not know the text typed in, so it comes from the first
    // headword section. Reject comes here too; a text that was never stored then leads FindWord to
    // a neighbour.
    const CRefString text = first != nullptr && first->GetKind() == kSectionHeadword
                                ? Trimmed(static_cast<CHeadwordSection*>(first)->GetText())
                                : CRefString();
    FindWord(text);
  } else {
    RefreshHeadword();
  }
  EditWord(currentWord_);
  SetState(kEditorStateReloaded);
}

// Answers true when the caller may go on and replace the word. With `ask` false it only commits
// the row and tells whether nothing has changed. With `ask` true, Yes depends on the save, No
// drops the edits by reloading, and Cancel answers false.
bool CEntryEditor::QuerySaveChanges(bool ask) {
  if (currentRowControl_ != nullptr) CommitRow(false);
  if (!modified_) return true;
  if (!ask) return false;
  const short answer = AskYesNoCancel(kStrAskSaveChanges, this);
  if (answer == sv::RET_YES) {
    // A new headword is locked before it is validated; Save asks for the same locks again and
    // finds them in locks_.
    if (addMode_ && !LockNewTargets()) return false;
    if (!ValidateAll(true)) return false;
    // Going on after a failed save would drop the edits.
    return Save();
  }
  if (answer == sv::RET_NO) {
    Reload();
    return true;
  }
  return false;
}

// Without changes the entry is only validated and the owner is told that editing is done. With
// changes it is locked in add mode, validated with messages, saved and read again.
void CEntryEditor::Accept() {
  if (QuerySaveChanges(false)) {
    if (ValidateAll(false)) {
      SetState(kEditorStateDone);
      RemoveAccelerator();
    }
    return;
  }
  if (addMode_ && !LockNewTargets()) return;
  if (!ValidateAll(true)) return;
  // Only a save that wrote everything reloads: a failed one keeps the
  // user's edits on screen.
  if (!Save()) return;
  ReloadAfterSave();
  // Comes last, because showing the reloaded entry installs the accelerator again.
  RemoveAccelerator();
}

void CEntryEditor::Reject() {
  if (currentRowControl_ != nullptr) CommitRow(false);
  if (!modified_) {
    RemoveAccelerator();
    SetState(kEditorStateDone);
    return;
  }
  // If the user declines, the edits, the locks and the accelerator all stay as they are.
  if (!AskYesNo(kStrAskDropChanges, true, this)) return;
  RemoveAccelerator();
  if (addMode_) {
    ReloadAfterSave();
  } else {
    Reload();
  }
}

// Stops at the first section that fails and asks for its row to be selected, also when `show` is
// false. The row counter keeps step with the walk, which leaves out the root, so row 0 is the
// first headword.
bool CEntryEditor::ValidateAll(bool show) {
  int32_t row = 0;
  for (CTreeItem* node = root_->GetNextInTree(); node != nullptr; node = node->GetNextInTree(), ++row) {
    auto* section = static_cast<CEntrySection*>(node);
    if (!section->Validate(show)) {
      SelectRow(row, true, true);
      return false;
    }
  }
  return true;
}

CRefString CEntryEditor::FormatMessage(const CRefString& text) const {
  // These texts stay in the message when no headword section is current.
  CRefString word = CRefString::FromText("<curword>");
  CRefString dictionary = CRefString::FromText("<curdict>");
  CHeadwordSection* headword = currentSection_ != nullptr ? currentSection_->GetHeadwordSection() : nullptr;
  if (headword != nullptr) {
    word = headword->GetText();
    if (session_ != nullptr) dictionary = session_->GetDictionaryName(headword->GetDictionaryIndex());
  }
  CRefString message = text;
  ReplacePlaceholder(message, '%', word);
  ReplacePlaceholder(message, '#', dictionary);
  return message;
}

void CEntryEditor::DeleteWord() {
  if (!editable_) {
    ShowMessage(kStrCannotDeleteLocked, this);
    return;
  }
  if (currentSection_ == nullptr) return;
  CHeadwordSection* headword = currentSection_->GetHeadwordSection();
  if (headword == nullptr) return;
  // The status decides what deleting means: an original entry cannot be deleted, a changed one
  // gets the question about its changes, and the rest get the question about the word.
  const int32_t status = headword->GetEntry().GetEntryStatus();
  if (status == kEntryStatusOriginal) {
    ShowErrorText(FormatMessage(GetResString(kStrCannotDeleteOriginal)), this);
    return;
  }
  const CRefString question =
      FormatMessage(GetResString(status == kEntryStatusChanged ? kStrAskDeleteChanges : kStrAskDeleteWord));
  if (addMode_) return;
  if (!AskYesNo(question, true, this)) return;
  const int32_t member = session_->GetDictionaryMember(TargetItemOf(headword->GetDictionaryIndex()));
  const CWideString text = headword->GetText().ToWide();
  // The delete needs the record lock this pane holds; it is given back
  // with the others before the word is read again.
  const int32_t answer = session_->DeleteHeadword(member, text);
  static_cast<void>(session_->TakeStatus());
  if (answer == TBL_DATA_ALREADY_LOCKED) {
    ShowMessage(kStrCannotDeleteLocked, this);
  } else {
    ReportTableError(kTableKindDictionary, answer);
  }
  ReleaseEntries();
  // The word is read again whether or not the delete worked; if it is gone, FindWord settles on a
  // neighbour.
  RefreshHeadword();
  EditWord(currentWord_);
  SetState(kEditorStateReloaded);
}

// ---- Rows ------------------------------------------------------------------------

CEntrySection* CEntryEditor::GetSectionAt(int32_t row) const {
  // Rows are numbered in tree order without the root, hence the + 1: row 0 is one step on from the
  // root.
  if (root_->GetFirstChild() == nullptr || row < 0) return nullptr;
  return static_cast<CEntrySection*>(root_->Advance(row + 1, true));
}

// The reverse of GetSectionAt; -1 when the section is not in the tree.
int32_t CEntryEditor::GetRowOf(const CEntrySection* section) const {
  int32_t row = 0;
  for (CTreeItem* node = root_->GetNextInTree(); node != nullptr; node = node->GetNextInTree(), ++row) {
    if (node == section) return row;
  }
  return -1;
}

int32_t CEntryEditor::CountRows() const {
  int32_t rows = 0;
  for (CTreeItem* node = root_->GetNextInTree(); node != nullptr; node = node->GetNextInTree()) ++rows;
  return rows;
}

// The sections of one kind share a single control, which is why it must be committed before it
// moves to another row.
CEditorRow* CEntryEditor::GetRowControl(const CEntrySection* section) const {
  if (section == nullptr) return nullptr;
  switch (section->GetKind()) {
    case kSectionHeadword: return headwordRow_.get();
    case kSectionWordClass: return wordClassRow_.get();
    case kSectionTranslation: return translationRow_.get();
    default: return nullptr;
  }
}

bool CEntryEditor::MarksGender() const { return SourceMarksGender(session_); }

// Copies the row controls into the current section. With `reset` the controls are also taken off
// the screen, and the row is repainted since Paint draws its text again. modified_ is only raised
// here, never cleared, so a later commit without changes does not hide an earlier one.
void CEntryEditor::CommitRow(bool reset) {
  if (currentRowControl_ == nullptr || currentSection_ == nullptr) return;
  bool changed = false;
  switch (currentSection_->GetKind()) {
    case kSectionHeadword: {
      auto* section = static_cast<CHeadwordSection*>(currentSection_);
      changed = headwordRow_->Store(*section);
      // Remembered so that the next blank entry starts in the dictionary last used.
      defaultDictionary_ = section->GetDictionaryIndex();
      break;
    }
    case kSectionWordClass:
      changed = wordClassRow_->Store(*static_cast<CWordClassSection*>(currentSection_));
      break;
    case kSectionTranslation:
      changed = translationRow_->Store(*static_cast<CTranslationSection*>(currentSection_));
      break;
    default:
      break;
  }
  if (changed) modified_ = true;
  if (reset) currentRowControl_->Unplace();
  InvalidateRow(currentRow_);
}

void CEntryEditor::LoadRow() {
  if (currentSection_ == nullptr) return;
  switch (currentSection_->GetKind()) {
    case kSectionHeadword: headwordRow_->Load(*static_cast<CHeadwordSection*>(currentSection_)); break;
    case kSectionWordClass: wordClassRow_->Load(*static_cast<CWordClassSection*>(currentSection_)); break;
    case kSectionTranslation:
      translationRow_->Load(*static_cast<CTranslationSection*>(currentSection_));
      break;
    default: break;
  }
}

void CEntryEditor::InvalidateRow(int32_t row) {
  // With a row height of 20, a top margin of 5 and row 4 as the first visible one, row 7 starts at
  // 5 + 3 * 20 = 65.
  const int32_t y = topMargin_ + (row - firstVisibleRow_) * rowHeight_;
  const sv::Size size = GetOutputSizePixel();
  Invalidate(sv::Rectangle(sv::Point(0, y), sv::Size(size.width, rowHeight_)));
}

// Moves the row controls to a row within the visible part: commits the old row, loads the new
// section and shows the controls there. It does not scroll, so callers such as GoToRow scroll
// first. In a read-only pane only the owner is told.
void CEntryEditor::SelectRow(int32_t row, bool force, bool focus) {
  if (row != 0) SetState(kEditorStateRowSelected);
  // Limits the row to the existing rows and then to the window. With 10 rows, row 4 first and 5
  // per page, row 20 becomes 9 and then 8, while row 1 becomes 4.
  row = std::min(row, rowCount_ - 1);
  row = std::max(row, firstVisibleRow_);
  row = std::min(row, firstVisibleRow_ + rowsPerPage_ - 1);
  if (!editable_) return;
  if (force || row != currentRow_ || currentRowControl_ == nullptr) {
    // Has to come before currentSection_ changes, since CommitRow stores into that section.
    if (currentRowControl_ != nullptr) CommitRow(true);
    currentSection_ = GetSectionAt(row);
    currentRowControl_ = GetRowControl(currentSection_);
    if (currentRowControl_ != nullptr) {
      // Filled before they are shown, so the controls do not appear with the former row's
      // contents.
      LoadRow();
      currentRow_ = row;
      currentRowControl_->ShowAt(topMargin_ + (row - firstVisibleRow_) * rowHeight_);
      InvalidateRow(row);
      Update();
    } else {
      currentSection_ = nullptr;
    }
  }
  if (focus && currentRowControl_ != nullptr) currentRowControl_->Focus();
}

void CEntryEditor::SelectRowAt(const sv::Point& point) {
  if (!editable_ || rowHeight_ <= 0) return;
  // With margin 5, height 20 and row 4 first, y = 70 gives 65 / 20 = 3, so row 7. A click in the
  // margin rounds to 0 and takes the first visible row.
  SelectRow((point.y - topMargin_) / rowHeight_ + firstVisibleRow_, false, true);
}

// A positive delta moves towards the first row. A single step at the edge of the window scrolls it
// by one row; a longer move scrolls far enough for the target and repaints the whole pane.
void CEntryEditor::MoveRow(int32_t delta) {
  const int32_t lastVisible = firstVisibleRow_ + rowsPerPage_ - 1;
  // Dragging the scroll bar changes the window, so the current row is first brought back inside
  // it.
  if (currentRow_ < firstVisibleRow_) SelectRow(firstVisibleRow_, false, true);
  if (currentRow_ > lastVisible) SelectRow(lastVisible, false, true);
  if (delta == 1 && currentRow_ == firstVisibleRow_) {
    if (ScrollRows(1)) ScrollWindow(1);
    SelectRow(currentRow_ - 1, false, true);
  } else if (delta == -1 && currentRow_ == lastVisible) {
    if (ScrollRows(-1)) ScrollWindow(-1);
    SelectRow(currentRow_ + 1, false, true);
  } else if (delta == 1 || delta == -1) {
    SelectRow(currentRow_ - delta, false, true);
  } else {
    const int32_t target = std::clamp(currentRow_ - delta, 0, std::max(rowCount_ - 1, 0));
    if (target < firstVisibleRow_ || target > lastVisible) {
      // The window's first row becomes the target, as far as the range allows: with row 10 first
      // and target 8, the delta 2 makes row 8 the first.
      static_cast<void>(ScrollRows(firstVisibleRow_ - target));
    }
    SelectRow(target, false, true);
    Invalidate();
    Update();
  }
}

// Scrolls no further than needed. With row 4 first and 5 per page, row 12 asks for 4 + 4 - 12 =
// -4, so the window becomes rows 8 to 12.
void CEntryEditor::GoToRow(int32_t row) {
  row = std::clamp(row, 0, std::max(rowCount_ - 1, 0));
  if (row < firstVisibleRow_) {
    static_cast<void>(ScrollRows(firstVisibleRow_ - row));
  } else if (row > firstVisibleRow_ + rowsPerPage_ - 1) {
    static_cast<void>(ScrollRows(firstVisibleRow_ + rowsPerPage_ - 1 - row));
  }
  SelectRow(row, false, true);
  Invalidate();
}

// Changes the first visible row but draws nothing. On true the row controls are off the screen,
// and the caller has to move or repaint the window; false means that nothing moved and nothing was
// committed.
bool CEntryEditor::ScrollRows(int32_t delta) {
  const int32_t first = std::clamp(firstVisibleRow_ - delta, 0, std::max(scrollRange_, 0));
  if (scrollRange_ <= 0 || first == firstVisibleRow_) return false;
  // Committed and painted while the old first row still holds, because the row's position is
  // worked out from it and ScrollWindow moves the pixels already drawn.
  CommitRow(true);
  Update();
  firstVisibleRow_ = first;
  UpdateScrollBar();
  return true;
}

// Moves the drawn rows by whole row heights and repaints the margin above and the strip below
// them, which the scrolled area does not cover.
void CEntryEditor::ScrollWindow(int32_t delta) {
  const sv::Size size = GetOutputSizePixel();
  const int32_t height = rowsPerPage_ * rowHeight_;
  Scroll(0, delta * rowHeight_,
         sv::Rectangle(sv::Point(0, topMargin_), sv::Size(size.width, height)));
  Invalidate(sv::Rectangle(sv::Point(0, 0), sv::Size(size.width, topMargin_)));
  const int32_t below = topMargin_ + height;
  if (below < size.height) {
    Invalidate(sv::Rectangle(sv::Point(0, below), sv::Size(size.width, size.height - below)));
  }
}

void CEntryEditor::ComputeMetrics() {
  // At least 1, because the height is used as a divisor here and in SelectRowAt. With height 20
  // and a window of 210, the margin is 5 and a page holds 10 rows.
  rowHeight_ = std::max<int32_t>(headwordRow_ ? headwordRow_->GetRowHeight() : 1, 1);
  topMargin_ = rowHeight_ / 4;
  rowsPerPage_ = std::max<int32_t>(GetOutputSizePixel().height / rowHeight_, 1);
}

void CEntryEditor::UpdateScrollBar() {
  ComputeMetrics();
  rowCount_ = CountRows();
  // 12 rows with 5 per page give the range 7. It never falls below the first visible row, so the
  // present position stays valid when rows are deleted.
  const int32_t range = std::max(rowCount_ - rowsPerPage_, firstVisibleRow_);
  // An unchanged range leaves the bar alone, its thumb included; callers move that with SetThumb.
  if (range == scrollRange_) return;
  scrollRange_ = range;
  if (scrollBar_ == nullptr) return;
  if (range > 0) {
    scrollBar_->Enable();
    scrollBar_->ChangeRange(sv::Range(0, range));
    scrollBar_->ChangeLineSize(1);
    scrollBar_->ChangePageSize(rowsPerPage_);
    scrollBar_->ChangeThumbPos(firstVisibleRow_);
  } else {
    scrollBar_->Disable();
  }
}

void CEntryEditor::SetThumb() {
  if (scrollBar_ == nullptr) return;
  // Should setting the thumb call OnScroll back as a drag, this flag makes the drag case ignore
  // it.
  scrolling_ = true;
  scrollBar_->ChangeThumbPos(firstVisibleRow_);
  scrolling_ = false;
}

// Line and page moves go through ScrollRows; a drag sets the first visible row straight from the
// thumb.
long CEntryEditor::OnScroll(sv::ScrollBar* bar) {
  if (bar == nullptr) return 0;
  switch (bar->GetType()) {
    case sv::SCROLL_LINEUP:
    case sv::SCROLL_LINEDOWN: {
      const int32_t delta = bar->GetType() == sv::SCROLL_LINEUP ? 1 : -1;
      scrolling_ = true;
      if (ScrollRows(delta)) ScrollWindow(delta);
      scrolling_ = false;
      break;
    }
    case sv::SCROLL_PAGEUP:
    case sv::SCROLL_PAGEDOWN:
      scrolling_ = true;
      static_cast<void>(ScrollRows(bar->GetType() == sv::SCROLL_PAGEUP ? rowsPerPage_ : -rowsPerPage_));
      Invalidate();
      scrolling_ = false;
      break;
    case sv::SCROLL_DRAG:
      if (scrolling_) return 0;
      // Committed before the first row changes, so that the old position gets repainted.
      CommitRow(true);
      firstVisibleRow_ = std::clamp(bar->GetThumbPos(), 0, std::max(scrollRange_, 0));
      Invalidate();
      // Forced, because the controls were just taken off. If the current row is now outside the
      // window, SelectRow picks the nearest row inside.
      SelectRow(currentRow_, true, true);
      return 1;
    default:
      return 0;
  }
  SetThumb();
  return 1;
}

// ---- Commands ----------------------------------------------------------------------

long CEntryEditor::OnAccelerator(sv::Accelerator* accelerator) {
  if (accelerator == nullptr) return 0;
  return ExecuteCommand(accelerator->GetCurItemId()) ? 1 : 0;
}

// Offers a command to the row control first, then to the pane's own cases, and last to commands_.
// False lets the key go on to others.
bool CEntryEditor::ExecuteCommand(uint16_t command) {
  if (currentRowControl_ == nullptr || currentSection_ == nullptr) return false;
  if (currentRowControl_->HandleCommand(command)) {
    SetThumb();
    return true;
  }
  bool handled = true;
  switch (command) {
    case kEditorCmdAccept:
    case kEditorCmdReject: {
      if (command == kEditorCmdAccept) {
        Accept();
      } else {
        Reject();
      }
      // Reloading may have installed the accelerator again, and the focus now goes to the button.
      RemoveAccelerator();
      sv::PushButton* button = command == kEditorCmdAccept ? acceptButton_ : rejectButton_;
      if (button != nullptr) {
        button->GrabFocus();
        button->Invalidate();
        button->Update();
      }
      break;
    }
    // One row less than a page, so a row of the old window stays in view: with 5 rows per page the
    // move is 4.
    case kEditorCmdPageUp: MoveRow(rowsPerPage_ - 1); break;
    case kEditorCmdPageDown: MoveRow(1 - rowsPerPage_); break;
    // These count as handled when the row control did not want them, so the key goes no further.
    case kEditorCmdWordRight:
    case kEditorCmdWordLeft: break;
    case kEditorCmdNextControl:
      // Beyond the last row the pane gives up the keyboard: the owner learns from the state that
      // it should move on, and false tells that the key was not used up. The first row does the
      // same backwards.
      if (currentRow_ >= rowCount_ - 1) {
        RemoveAccelerator();
        SetState(kEditorStateTabOut);
        return false;
      }
      SelectRow(currentRow_ + 1, false, true);
      break;
    case kEditorCmdPreviousControl:
      if (currentRow_ <= 0) {
        RemoveAccelerator();
        SetState(kEditorStateBackTabOut);
        return false;
      }
      SelectRow(currentRow_ - 1, false, true);
      break;
    case kEditorCmdFirstRow: GoToRow(0); break;
    case kEditorCmdLastRow: GoToRow(rowCount_ - 1); break;
    default: handled = commands_->Execute(command); break;
  }
  if (handled) SetThumb();
  return handled;
}

// ---- Window events -----------------------------------------------------------------

void CEntryEditor::MouseButtonDown(const sv::MouseEvent& event) {
  if (!HasFocus()) GrabFocus();
  if (event.IsLeft()) {
    // Captured so that MouseMove keeps getting positions outside the window, which is what makes
    // it scroll.
    CaptureMouse();
    mouseCaptured_ = true;
    SelectRowAt(event.GetPosPixel());
  }
}

void CEntryEditor::MouseMove(const sv::MouseEvent& event) {
  if (!mouseCaptured_) return;
  const sv::Point p = event.GetPosPixel();
  sv::Application* app = sv::GetpApp();
  if (p.y < 0 || p.y >= GetOutputSizePixel().height) {
    // Above the window the move goes towards the first row, below it towards the last.
    const int32_t delta = p.y < 0 ? 1 : -1;
    const sv::Point where = sv::Pointer::GetPosPixel();
    // Keeps scrolling while the pointer rests outside and nothing else
    // happens.
    for (int32_t guard = 0; guard < rowCount_ + 1; ++guard) {
      // A row that does not change means the first or last one has been reached. Together with the
      // guard, which allows at most one step more than there are rows, this ends the loop.
      const int32_t before = currentRow_;
      MoveRow(delta);
      if (currentRow_ == before) break;
      if (!(sv::Pointer::GetPosPixel() == where)) break;
      if (app != nullptr && app->AnyInput(sv::INPUT_ANY)) break;
    }
  } else {
    SelectRowAt(p);
  }
  SetThumb();
}

// A read-only pane tries to get its locks when the button is released, not when it is pressed. If
// that fails, the user is told that the entry is locked.
void CEntryEditor::MouseButtonUp(const sv::MouseEvent& event) {
  if (!mouseCaptured_) return;
  ReleaseMouse();
  mouseCaptured_ = false;
  SetThumb();
  if (editable_) {
    InstallAccelerator();
  } else {
    BeginEdit();
    if (editable_) {
      InstallAccelerator();
    } else {
      ShowMessage(kStrCannotEditLocked, this);
    }
  }
  // BeginEdit selects a row of its own, so the row under the pointer is chosen after it.
  SelectRowAt(event.GetPosPixel());
}

void CEntryEditor::Paint(const sv::Rectangle& rect) {
  // Widened by one row on both sides, so that rows only partly inside the rectangle are drawn too.
  const int32_t top = rect.top - rowHeight_;
  const int32_t bottom = rect.bottom + rowHeight_;
  int32_t row = 0;
  for (CTreeItem* node = root_->GetNextInTree(); node != nullptr; node = node->GetNextInTree(), ++row) {
    // Rows above the window are skipped but still counted, as the row number gives the position.
    if (row < firstVisibleRow_) continue;
    const int32_t y = topMargin_ + (row - firstVisibleRow_) * rowHeight_;
    if (y > bottom) break;
    if (y + rowHeight_ < top) continue;
    auto* section = static_cast<CEntrySection*>(node);
    // Word class and translation lines are not drawn where their controls stand; the headword line
    // is drawn in either case.
    const bool shownByControls = row == currentRow_ && currentRowControl_ != nullptr &&
                                 currentRowControl_->IsPlaced() && section == currentSection_;
    switch (section->GetKind()) {
      case kSectionHeadword:
        headwordRow_->PaintLine(*static_cast<CHeadwordSection*>(section), *this, y);
        break;
      case kSectionWordClass:
        if (!shownByControls) {
          wordClassRow_->PaintLine(*static_cast<CWordClassSection*>(section), *this, y);
        }
        break;
      case kSectionTranslation:
        if (!shownByControls) {
          translationRow_->PaintLine(*static_cast<CTranslationSection*>(section), *this, y);
        }
        break;
      default:
        break;
    }
  }
}

void CEntryEditor::Resize() {
  CScrollControl::Resize();
  headwordRow_->Layout();
  wordClassRow_->Layout();
  translationRow_->Layout();
  // The page size may have changed while the range has not, so the bar is set up again in any
  // case.
  scrollRange_ = -1;
  UpdateScrollBar();
  // Puts the controls at their place in the new layout and moves them inside the window if it has
  // become shorter.
  if (editable_ && currentRowControl_ != nullptr) SelectRow(currentRow_, true, true);
}

// Passes the focus on to the controls of the current row, with the accelerator in place. A
// read-only pane keeps the focus and installs nothing.
void CEntryEditor::GetFocus() {
  if (!editable_) return;
  InstallAccelerator();
  if (currentRowControl_ != nullptr) currentRowControl_->Focus();
}
