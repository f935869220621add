// The entry editor's loading: which headwords the current word has, the
// section tree built from the store's entries and the entries collected
// back from it, and finding the word again after a write.
#include <new>

#include "engine/TableStatusCodes.h"
#include "model/reading/EntryContainers.h"
#include "workbench/common/PairSession.h"
#include "workbench/common/TableErrorReporter.h"
#include "workbench/dialogs/InflectionPatternDialog.h"
#include "workbench/editor/EntryEditorPane.h"
#include "workbench/editor/EntrySections.h"
#include "workbench/editor/NameLists.h"

// Moves the edited word between the store's flat reading records and the section tree the rows
// work on. CollectEntryTexts names the headwords, LoadEntries has store_ read them, and
// BuildSections groups the readings into headword, word-class and translation sections, so
// LoadEntries must run first. CollectEntries does the reverse for Save, and each field one of the
// two takes apart the other must put back. FindWord and RefreshHeadword renew currentWord_,
// currentPath_ and currentHeadword_, from which the next load starts.
CRefStringArray CEntryEditor::CollectEntryTexts() {
  CObjectPath path = currentPath_;
  path.side = kPathSideSource;
  path.transIndex = 0;
  const CTransInfoHandle info = currentWord_.GetInfoHandle(path);
  CRefString headword = info.GetText();
  if (headword.IsEmpty()) headword = info.GetEntryText();
  currentHeadword_ = headword.ToWide();

  CStringList texts(true);
  const int32_t alternatives = currentWord_.GetAlternativeCount(path);
  // Index 0 was the word itself, read above for currentHeadword_; the alternatives count from 1,
  // so the bound is inclusive. Those without an entry text are left out.
  for (int32_t i = 1; i <= alternatives; ++i) {
    path.transIndex = i;
    const CRefString text = currentWord_.GetInfoHandle(path).GetEntryText();
    if (!text.IsEmpty()) texts.Add(text);
  }
  CRefStringArray result;
  for (uint32_t i = 0; i < texts.GetCount(); ++i) static_cast<void>(result.Add(texts.GetAt(i)));
  return result;
}

// Gives back the locks of the previous entries before the store reads new ones. The callers take
// new locks only after BuildSections has succeeded too.
bool CEntryEditor::LoadEntries() {
  const CRefStringArray texts = CollectEntryTexts();
  ReleaseEntries();
  // With no headword found, the dictionary passed to Read is first replaced by the one
  // WritableItemFor answers, and that choice is kept for later loads.
  if (texts.GetCount() == 0) defaultDictionary_ = store_.WritableItemFor(defaultDictionary_);
  return store_.Read(texts, defaultDictionary_);
}

// Answers false when a section can't be allocated. Sections attached by then stay under root_, and
// the next call deletes them first.
bool CEntryEditor::BuildSections() {
  while (CEntrySection* child = root_->GetFirstChildSection()) delete child;
  // Both would otherwise still refer to a section deleted above. With no current row control,
  // Accept and Reject skip CommitRow until a row is selected again.
  currentSection_ = nullptr;
  currentRowControl_ = nullptr;
  const bool marksGender = MarksGender();
  CHeadwordSection* headword = nullptr;
  CWordClassSection* wordClass = nullptr;
  const CEditorEntryList& entries = store_.GetEntries();
  for (uint32_t i = 0; i < entries.GetCount(); ++i) {
    const CEditorEntryItem& item = entries.GetAt(i);
    const CEntryRecordArray& readings = item.entry.GetReadings();
    for (uint32_t r = 0; r < readings.GetCount(); ++r) {
      const CEntryRecord& record = readings.GetAt(r);
      // The first reading of an entry opens a headword even if the text equals the previous
      // entry's, so entries never merge. Within an entry a change of text opens another: texts a,
      // a, b give two headword sections.
      bool newHeadword = r == 0 || headword == nullptr || !(record.GetText() == headword->GetText());
      if (newHeadword) {
        auto* section = new (std::nothrow) CHeadwordSection(session_);
        if (section == nullptr) return false;
        section->SetDictionaryIndex(item.dictionary);
        section->SetText(record.GetText());
        section->SetAddMode(addMode_);
        // The section keeps the entry without its readings, since these become the child sections;
        // CollectEntries fills them in again.
        CDictionaryEntry kept = item.entry;
        kept.GetReadings().RemoveAll();
        section->SetEntry(kept);
        if (!addMode_) section->MarkAsRead();
        root_->AppendChild(section);
        headword = section;
        wordClass = nullptr;
      }
      CFeatureSpecSet translation = record.GetAttributes();
      CFeatureSpecSet morphology;
      MovePatternAttributes(translation, morphology);
      const uint8_t category = record.GetCategory();
      // The gender has to be read here, because further down a noun's gender in this same set is
      // put to 0.
      const int32_t gender = category == kWordClassNoun && marksGender
                                 ? GetGenderFromAttributes(translation)
                                 : 0;
      const uint8_t pattern = record.GetMark();
      // Compares with the preceding class section only, so readings noun, verb, noun give three
      // sections and the order of the readings survives. The null test comes before the calls
      // through wordClass. Morphology is compared in both directions, so two sets count as the
      // same only if each equals the other.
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
      if (category == kWordClassNoun) static_cast<void>(SetGenderAttributes(0, translation));
      auto* line = new (std::nothrow) CTranslationSection(session_);
      if (line == nullptr) return false;
      line->SetAttributes(translation);
      line->SetTranslation(record.GetString1());
      line->SetComment(record.GetString2());
      line->SetSourcePhrase(record.GetString3());
      line->SetFlag(record.IsNull() ? uint8_t('*') : record.GetFlag());
      line->SetCodeString(record.GetString4());
      line->SetTimeStamp(record.GetNumber());
      wordClass->AppendChild(line);
      // A new word's empty line is the user's to fill.
      if (!addMode_) line->MarkAsRead();
    }
  }
  return true;
}

// Walks the tree in order, parents before children, gathering readings in item until the next
// headword or the end closes it. A headword without translation lines still yields an entry, with
// no readings.
bool CEntryEditor::CollectEntries(CEditorEntryList& entries) {
  entries.RemoveAll();
  const bool marksGender = MarksGender();
  CEditorEntryItem item;
  bool open = false;
  CHeadwordSection* headword = nullptr;
  CWordClassSection* wordClass = nullptr;
  for (CTreeItem* node = root_->GetNextInTree(); node != nullptr; node = node->GetNextInTree()) {
    auto* section = static_cast<CEntrySection*>(node);
    switch (section->GetKind()) {
      case kSectionHeadword: {
        // The previous entry is complete only now that another headword begins; the last one is
        // appended after the loop.
        if (open) static_cast<void>(entries.Append(item.dictionary, item.entry));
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
        // The text comes from the headword section, so a changed headword reaches every reading
        // below it.
        record.SetText(headword->GetText());
        record.SetCategory(wordClass->GetWordClass());
        record.SetMark(wordClass->GetPattern());
        CFeatureSpecSet attributes = line->GetAttributes();
        // Joins again what BuildSections split: the class section's morphology, and for nouns its
        // gender, go back into a copy of the line's attributes. The line itself stays unchanged.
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
  if (open) static_cast<void>(entries.Append(item.dictionary, item.entry));
  // The results of the single appends are dropped, so the list's status decides; on false Save
  // stops before anything is stored.
  return entries.GetStatus() == 0;
}

// ---- Finding the word again --------------------------------------------------

void CEntryEditor::FindWord(const CRefString& text) {
  if (session_ == nullptr) return;
  const CWideString wide = text.ToWide();
  CTransWordArray found = session_->FindEntries(wide);
  // A word no longer found, such as one just deleted, gives way to the next headword, or to the
  // previous one at the end of the list. If neither exists, currentWord_ and currentPath_ stay as
  // they were.
  if (found.GetCount() == 0) {
    CWideString neighbour = session_->GetNextHeadword(wide);
    if (neighbour.GetLength() == 0) neighbour = session_->GetPreviousHeadword(wide);
    if (neighbour.GetLength() != 0) found = session_->FindEntries(neighbour);
  }
  if (found.GetCount() > 0) {
    currentWord_ = found.GetAt(0);
    // The old path belonged to the replaced word, so it starts afresh.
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

// Takes the search text from currentWord_ as held in memory, which still works after its entry has
// been deleted.
void CEntryEditor::RefreshHeadword() {
  CObjectPath path = currentPath_;
  path.side = kPathSideSource;
  path.transIndex = 0;
  const CTransInfoHandle info = currentWord_.GetInfoHandle(path);
  CRefString text = info.GetText();
  if (text.IsEmpty()) text = info.GetEntryText();
  FindWord(text);
  // Reported last, so that the status taken covers the searches FindWord has just made.
  if (session_ != nullptr) ReportTableError(kTableKindDictionary, session_->TakeStatus());
}

