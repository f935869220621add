/*
 * Carries out the entry editor's commands on the section tree, in which a headword holds word
 * classes and a word class holds translation lines. A command first commits the current row, so
 * that typed text is in its section before the tree is examined or changed. Structural commands
 * then insert, delete or swap sections and select the row of the section concerned; the dialog
 * commands edit copies and write them back only when the dialog answers true. The pane owns the
 * current section, the row control and the modified mark, and the commands keep these in step with
 * the tree. Dialogs are reached through a replaceable interface.
 */
#include "workbench/editor/EditorCommands.h"

#include <new>

#include "workbench/common/Messages.h"
#include "workbench/common/PairSession.h"
#include "workbench/editor/EditorDialogs.h"
#include "workbench/editor/EditorRows.h"
#include "workbench/editor/EntryEditorPane.h"
#include "workbench/editor/EntrySections.h"
#include "workbench/editor/EntryValidation.h"
#include "workbench/editor/NameLists.h"
#include "workbench/editor/TargetWords.h"

namespace {

// Not owned: nothing here deletes it. While it is null, Dialogs falls back to the workbench's own
// dialogs.
IEditorDialogs* installedDialogs = nullptr;

IEditorDialogs& Dialogs() {
  return installedDialogs != nullptr ? *installedDialogs : WorkbenchEditorDialogs();
}

// Looks at the first child only. The result is null without a headword, without children, or when
// that child is of another kind.
CWordClassSection* FirstWordClass(CHeadwordSection* headword) {
  CEntrySection* child = headword != nullptr ? headword->GetFirstChildSection() : nullptr;
  return child != nullptr && child->GetKind() == kSectionWordClass ? static_cast<CWordClassSection*>(child)
                                                                   : nullptr;
}

}  // namespace

// Returns the former setting so that a caller can put it back later; null restores the standard
// dialogs.
IEditorDialogs* SetEditorDialogs(IEditorDialogs* dialogs) {
  IEditorDialogs* previous = installedDialogs;
  installedDialogs = dialogs;
  return previous;
}

// The answer tells whether the command is known and a section is current, not whether anything
// changed: moving the first section up, for example, still answers true.
bool CEditorCommands::Execute(uint16_t command) {
  CEntrySection* current = editor_.GetCurrentSection();
  if (current == nullptr) return false;
  switch (command) {
    case kEditorCmdMoveSectionUp: MoveSectionUp(); return true;
    case kEditorCmdMoveSectionDown: MoveSectionDown(); return true;
    case kEditorCmdDeleteSection: DeleteSection(); return true;
    case kEditorCmdNewLineOrSection:
      // One command with two meanings: on a translation it adds a line to the class, on a headword
      // or word class it adds a new class.
      if (current->GetKind() == kSectionTranslation) {
        NewLine();
      } else {
        NewSection();
      }
      return true;
    case kNewSectionCommand: NewSection(); return true;
    case kNewLineCommand: NewLine(); return true;
    case kEditorCmdEditMorphology: EditMorphology(); return true;
    case kEditorCmdEditAttributes: EditAttributes(); return true;
    default: return false;
  }
}

// For commands that give up after the row was committed, so that the current row is selected
// again.
void CEditorCommands::Reselect() { editor_.SelectRow(editor_.GetCurrentRow(), true, true); }

// Takes the section and not a row number, because inserting or deleting shifts the rows; the
// number is looked up once the tree has its new shape.
void CEditorCommands::ShowChanged(CEntrySection* section) {
  editor_.SetModified();
  editor_.UpdateScrollBar();
  editor_.Invalidate();
  editor_.SelectRow(editor_.GetRowOf(section), true, true);
}

// ---- Deleting ----------------------------------------------------------------------

void CEditorCommands::DeleteSection() {
  // Committed first, so that the emptiness tests and the translation quoted in the question below
  // go by what the user has typed.
  editor_.CommitRow(true);
  CEntrySection* section = editor_.GetCurrentSection();
  if (section == nullptr) return;
  CPairSession* session = editor_.GetPairSession();
  // Without siblings a class or a line may not go: a headword keeps at least one class, and a
  // class at least one line.
  const bool alone = section->GetPreviousSection() == nullptr && section->GetNextSection() == nullptr;
  switch (section->GetKind()) {
    case kSectionHeadword:
      editor_.DeleteWord();
      // The pane deletes the whole word, so this returns at once and does not touch the section
      // again.
      return;
    case kSectionWordClass: {
      auto* wordClass = static_cast<CWordClassSection*>(section);
      if (alone) {
        ShowMessage(kStrHeadwordWithoutClass, &editor_);
        Reselect();
        return;
      }
      CRefString question = GetResString(kStrAskDeleteSection);
      ReplacePlaceholder(question, '%',
                         session != nullptr ? session->GetWordClassName(wordClass->GetWordClass())
                                            : CRefString());
      // An empty class is deleted without a question; only content the user would lose is asked
      // about. Lines are treated the same way below.
      if (!wordClass->IsEmpty() && !AskYesNo(question, true, &editor_)) {
        Reselect();
        return;
      }
      break;
    }
    case kSectionTranslation: {
      auto* line = static_cast<CTranslationSection*>(section);
      if (alone) {
        ShowMessage(kStrClassWithoutTranslation, &editor_);
        Reselect();
        return;
      }
      CRefString question = GetResString(kStrAskDeleteTranslation);
      ReplacePlaceholder(question, '%', line->GetTranslation());
      if (!line->IsEmpty() && !AskYesNo(question, true, &editor_)) {
        Reselect();
        return;
      }
      break;
    }
    default:
      return;
  }
  // Taken before the delete, while the links can still be read. Of A, B and C, deleting B selects
  // C and deleting C selects B. It cannot be null, since a section that stands alone has returned
  // above.
  CEntrySection* neighbour = section->GetNextSection();
  if (neighbour == nullptr) neighbour = section->GetPreviousSection();
  // The pane's current section is the one deleted here, so no call on the pane may come before
  // currentSection_ is set to the neighbour.
  delete section;
  // The neighbour is loaded before it is selected, so that the forced
  // selection commits what the row shows into the neighbour itself.
  editor_.currentSection_ = neighbour;
  editor_.currentRowControl_ = editor_.GetRowControl(neighbour);
  editor_.LoadRow();
  ShowChanged(neighbour);
}

// ---- Inserting ---------------------------------------------------------------------

void CEditorCommands::NewSection() {
  // This commit lets IsEmpty below see the text just typed. The commit with true follows only once
  // it is clear that a new section will be made.
  editor_.CommitRow(false);
  CEntrySection* current = editor_.GetCurrentSection();
  CHeadwordSection* headword = current != nullptr ? current->GetHeadwordSection() : nullptr;
  if (headword == nullptr) return;
  // A word class still without a real line is filled first.
  for (CEntrySection* child = headword->GetFirstChildSection(); child != nullptr;
       child = child->GetNextSection()) {
    if (child->GetKind() == kSectionWordClass && static_cast<CWordClassSection*>(child)->IsEmpty()) {
      // With a filled noun and an empty verb, the command goes to the verb's row and creates
      // nothing, so repeating it does not pile up empty classes.
      editor_.SelectRow(editor_.GetRowOf(child), false, true);
      return;
    }
  }
  editor_.CommitRow(true);
  CPairSession* session = editor_.GetPairSession();
  auto* wordClass = new (std::nothrow) CWordClassSection(session);
  // One test covers both allocations: line is null if either failed, and deleting a null wordClass
  // does nothing. The new class gets its line before it enters the tree, so no class there is
  // without one.
  auto* line = wordClass != nullptr ? new (std::nothrow) CTranslationSection(session) : nullptr;
  if (line == nullptr) {
    delete wordClass;
    Reselect();
    return;
  }
  wordClass->AppendChild(line);
  // From the headword the new class becomes the first one, from a class it follows that class, and
  // from a translation it follows the class the line belongs to.
  switch (current->GetKind()) {
    case kSectionHeadword:
      if (CEntrySection* first = headword->GetFirstChildSection()) {
        first->InsertBefore(wordClass);
      } else {
        headword->AppendChild(wordClass);
      }
      break;
    case kSectionWordClass:
      current->InsertAfter(wordClass);
      break;
    default:
      current->GetParentSection()->InsertAfter(wordClass);
      break;
  }
  ShowChanged(wordClass);
}

void CEditorCommands::NewLine() {
  editor_.CommitRow(false);
  CEntrySection* current = editor_.GetCurrentSection();
  if (current == nullptr) return;
  // On a headword the line goes to the first word class; on a class or a translation it goes to
  // the class that section belongs to.
  CWordClassSection* wordClass = current->GetKind() == kSectionHeadword
                                     ? FirstWordClass(current->GetHeadwordSection())
                                     : current->GetWordClassSection();
  if (wordClass == nullptr) return;
  for (CEntrySection* child = wordClass->GetFirstChildSection(); child != nullptr;
       child = child->GetNextSection()) {
    // As in NewSection, a line that is still empty is selected instead of adding another.
    if (child->GetKind() == kSectionTranslation && static_cast<CTranslationSection*>(child)->IsEmpty()) {
      editor_.SelectRow(editor_.GetRowOf(child), false, true);
      return;
    }
  }
  editor_.CommitRow(true);
  auto* line = new (std::nothrow) CTranslationSection(editor_.GetPairSession());
  if (line == nullptr) {
    Reselect();
    return;
  }
  // From a translation the new line comes right after it; from a class or headword it becomes the
  // first line of the class.
  if (current->GetKind() == kSectionTranslation) {
    current->InsertAfter(line);
  } else if (CEntrySection* first = wordClass->GetFirstChildSection()) {
    first->InsertBefore(line);
  } else {
    wordClass->AppendChild(line);
  }
  ShowChanged(line);
}

// ---- Moving ------------------------------------------------------------------------

void CEditorCommands::MoveSection(bool up) {
  editor_.CommitRow(true);
  CEntrySection* section = editor_.GetCurrentSection();
  if (section == nullptr) return;
  const int32_t kind = section->GetKind();
  // A headword does not move. Classes and lines change places only with a sibling, so a line
  // cannot leave its class this way, and at either end the command merely selects the row again.
  if (kind == kSectionWordClass || kind == kSectionTranslation) {
    CEntrySection* other = up ? section->GetPreviousSection() : section->GetNextSection();
    if (other != nullptr) {
      section->Swap(other);
      editor_.SetModified();
      editor_.Invalidate();
    }
  }
  // Looked up after the swap, so the selection follows the moved section to its new row.
  editor_.SelectRow(editor_.GetRowOf(section), true, true);
}

// ---- Dialogs -----------------------------------------------------------------------

void CEditorCommands::EditTargetMorphology(CTranslationSection& line) {
  editor_.CommitRow(false);
  CPairSession* session = editor_.GetPairSession();
  CWordClassSection* wordClass = line.GetWordClassSection();
  if (session == nullptr || wordClass == nullptr || !TakesTargetClass(line)) return;
  // The word's class is the target language's: the reverse direction's
  // session asks that language's morphology.
  CPairSession reverse(*session);
  // If the direction cannot be reversed, no dialog is shown and the line stays as it is.
  if (!reverse.ReverseDirection()) return;
  const CRefString word = Trimmed(line.GetTranslation());
  CTargetWordClass target = line.GetTargetClass();
  // Until the user has confirmed a class for the target word, the dialog starts from a proposal
  // worked out from the word and the word class. An OK sets chosen, and the next call then starts
  // from the stored values.
  if (!target.chosen) target = TargetWordClass(reverse, word, wordClass->GetWordClass());
  if (Dialogs().RunMorphology(&editor_, reverse, word, wordClass->GetWordClass(), target.gender,
                              target.pattern, target.morphology)) {
    target.chosen = true;
    line.SetTargetClass(target);
    editor_.SetModified();
    editor_.LoadRow();
  }
  // The focus goes back to the row after Cancel as well as after OK.
  if (CEditorRow* row = editor_.GetCurrentRowControl()) row->Focus();
}

// Serves two kinds of section: a translation is passed on to EditTargetMorphology, a word class is
// edited here with the editor's own session, and a headword is left alone.
void CEditorCommands::EditMorphology() {
  CEntrySection* section = editor_.GetCurrentSection();
  if (section != nullptr && section->GetKind() == kSectionTranslation) {
    EditTargetMorphology(*static_cast<CTranslationSection*>(section));
    return;
  }
  if (section == nullptr || section->GetKind() != kSectionWordClass) return;
  editor_.CommitRow(false);
  auto* wordClass = static_cast<CWordClassSection*>(section);
  CHeadwordSection* headword = wordClass->GetHeadwordSection();
  CPairSession* session = editor_.GetPairSession();
  if (session == nullptr) return;
  // The dialog changes these local copies, so Cancel leaves the word class untouched.
  uint8_t pattern = wordClass->GetPattern();
  CFeatureSpecSet morphology = wordClass->GetMorphology();
  const CRefString text = headword != nullptr ? headword->GetText() : CRefString();
  if (Dialogs().RunMorphology(&editor_, *session, text, wordClass->GetWordClass(),
                              wordClass->GetGender(), pattern, morphology)) {
    editor_.SetModified();
    wordClass->SetPattern(pattern);
    wordClass->SetMorphology(morphology);
    editor_.LoadRow();
  }
  if (CEditorRow* row = editor_.GetCurrentRowControl()) row->Focus();
}

void CEditorCommands::EditAttributes() {
  CEntrySection* section = editor_.GetCurrentSection();
  CPairSession* session = editor_.GetPairSession();
  if (section == nullptr || session == nullptr) return;
  editor_.CommitRow(false);
  if (section->GetKind() == kSectionWordClass) {
    auto* wordClass = static_cast<CWordClassSection*>(section);
    CEntrySection* first = wordClass->GetFirstChildSection();
    if (wordClass->GetHeadwordSection() != nullptr && first != nullptr) {
      // What every line has, and what only some have.
      CFeatureSpecSet common = static_cast<CTranslationSection*>(first)->GetAttributes();
      // For lines with {a, b} and {a, c}, the loop leaves common = {a} and all = {a, b, c}, which
      // makes varying = {b, c}.
      CFeatureSpecSet all = common;
      for (CEntrySection* line = first->GetNextSection(); line != nullptr; line = line->GetNextSection()) {
        const CFeatureSpecSet& attributes = static_cast<CTranslationSection*>(line)->GetAttributes();
        common.IntersectWith(attributes);
        all.UnionWith(attributes);
      }
      CFeatureSpecSet varying = all;
      varying.Subtract(common);
      SortFeatureSpecs(common);
      SortFeatureSpecs(varying);
      // The dialog changes both sets in place; these copies are what its result is compared with
      // afterwards.
      const CFeatureSpecSet commonBefore = common;
      const CFeatureSpecSet varyingBefore = varying;
      if (Dialogs().RunAttributes(*session, wordClass->GetWordClass(), common, varying)) {
        // Dropped from the varying set and not made common: gone from
        // every line.
        CFeatureSpecSet removed = varyingBefore;
        // Continuing the example: if the user makes b common and drops c, common is {a, b} and
        // varying is empty, so removed is {b, c} less {a, b}, which is {c}.
        removed.Subtract(varying);
        removed.Subtract(common);
        for (CEntrySection* line = first; line != nullptr; line = line->GetNextSection()) {
          auto* translation = static_cast<CTranslationSection*>(line);
          CFeatureSpecSet attributes = translation->GetAttributes();
          // Taking the old common set away first makes an attribute dropped from it disappear from
          // each line. The second line {a, c} becomes {c}, then {a, b, c} with the new common set,
          // and {a, b} once removed is subtracted. Varying attributes the user left alone stay
          // with the lines that had them.
          attributes.Subtract(commonBefore);
          attributes.UnionWith(common);
          attributes.Subtract(removed);
          SortFeatureSpecs(attributes);
          translation->SetAttributes(attributes);
        }
        editor_.LoadRow();
        editor_.Invalidate();
        editor_.SetModified();
      }
    }
  } else if (section->GetKind() == kSectionTranslation) {
    auto* line = static_cast<CTranslationSection*>(section);
    CWordClassSection* wordClass = line->GetWordClassSection();
    CFeatureSpecSet attributes = line->GetAttributes();
    SortFeatureSpecs(attributes);
    // A single line has nothing that varies, so its attributes all go in the first set, and this
    // one is not read after the dialog.
    CFeatureSpecSet varying;
    if (Dialogs().RunAttributes(*session, wordClass != nullptr ? wordClass->GetWordClass() : 0,
                                attributes, varying)) {
      SortFeatureSpecs(attributes);
      line->SetAttributes(attributes);
      editor_.LoadRow();
      // Only this line has changed, so redrawing its row is enough; the word class branch redraws
      // the whole pane because it touches all lines of the class.
      editor_.InvalidateRow(editor_.GetCurrentRow());
      editor_.SetModified();
    }
  }
  if (CEditorRow* row = editor_.GetCurrentRowControl()) row->Focus();
}
