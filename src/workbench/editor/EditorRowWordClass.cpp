// The word-class row of the entry editor.
#include "workbench/common/CommandLine.h"
#include "workbench/common/PairSession.h"
#include "workbench/controls/BitmapButton.h"
#include "workbench/editor/EditorRows.h"
#include "workbench/editor/EntrySections.h"
#include "workbench/editor/NameLists.h"
#include "workbench/ui/Link.h"

namespace editor_row_word_class {

// Room between the gender label's text and the list it names.
constexpr int32_t kLabelPadding = 4;

}  // namespace editor_row_word_class

CWordClassRow::CWordClassRow(sv::Window& pane, const sv::Font* fonts)
    : CEditorRow(pane, fonts, kRowIdWordClassMark, kPictureDiamond),
      spin_(std::make_unique<sv::SpinButton>(&pane, kRowIdWordClassSpin)),
      classes_(std::make_unique<CWordClassListBox>(&pane, kRowIdWordClassList)),
      genderLabel_(std::make_unique<sv::FixedText>(&pane, kRowIdGenderLabel)),
      genders_(std::make_unique<CGenderListBox>(&pane, kRowIdGenderList)),
      morphology_(MakeButton(kRowIdMorphology, kRowBitmapsMorphology)),
      attributes_(MakeButton(kRowIdWordClassAttributes, kRowBitmapsAttributes)),
      delete_(MakeButton(kRowIdDeleteWordClass, kRowBitmapsDelete)),
      newSection_(MakeButton(kRowIdWordClassNewSection, kRowBitmapsNewSection)),
      newLine_(MakeButton(kRowIdWordClassNewLine, kRowBitmapsNewLine)),
      copy_(std::make_unique<CWordClassSection>(nullptr)) {
  AddBeforeMark(*spin_);
  AddAfter(*classes_);
  // The label takes the width its text needs in the interface language.
  const int32_t labelWidth =
      genderLabel_->GetTextSize(genderLabel_->GetText()).width + editor_row_word_class::kLabelPadding;
  genderLabel_->ChangeSizePixel(sv::Size(labelWidth, genderLabel_->GetSizePixel().height));
  AddAfter(*genderLabel_);
  AddAfter(*genders_);
  AddAfter(*morphology_);
  AddAfter(*attributes_);
  AddAfter(*delete_);
  AddAfter(*newSection_);
  AddAfter(*newLine_);
  // The lists grow to several lines when filled; the spin button keeps the
  // height of a field.
  SetHeightControl(*spin_);
  classes_->ChangeSelectHdl(sv::Link::Of<&CWordClassRow::OnClassSelect>(this));
  genders_->ChangeSelectHdl(sv::Link::Of<&CWordClassRow::OnGenderSelect>(this));
  PlaceAt(0);
}

CWordClassRow::~CWordClassRow() = default;

void CWordClassRow::SetSession(CPairSession* session) {
  session_ = session;
  copy_->SetSession(session);
}

void CWordClassRow::ShowGenderList(uint8_t wordClass, int32_t gender) {
  genderShown_ = wordClass == kWordClassNoun && SourceMarksGender(session_);
  if (!genderShown_) {
    genderLabel_->Hide();
    genders_->Hide();
    return;
  }
  if (session_ != nullptr) genders_->Fill(*session_);
  genders_->SelectGender(gender);
  // A row that is not placed shows its controls when it is placed.
  if (placed_) {
    genderLabel_->Show();
    genders_->Show();
  }
}

void CWordClassRow::Load(CWordClassSection& section) {
  copy_->Assign(section);
  if (session_ != nullptr) classes_->Fill(*session_);
  classes_->SelectClass(section.GetWordClass());
  ShowGenderList(section.GetWordClass(), section.GetGender());
}

bool CWordClassRow::Store(CWordClassSection& section) {
  copy_->SetWordClass(classes_->GetSelectedClass());
  // A hidden gender list is not read: a class change already reset the
  // copy's gender.
  if (genderShown_) copy_->SetGender(genders_->GetSelectedGender());
  if (section.IsEqual(*copy_)) return false;
  section.Assign(*copy_);
  return true;
}

long CWordClassRow::OnClassSelect(sv::ListBox*) {
  const uint8_t wordClass = classes_->GetSelectedClass();
  if (wordClass == copy_->GetWordClass()) return 0;
  // Another class (or gender, below) makes the inflection pattern unchosen:
  // the next save asks for the morphology again. A noun's gender is the
  // user's to choose: none is put in unasked, and the save asks for it.
  copy_->SetWordClass(wordClass);
  copy_->SetPattern(kPatternNotChosen);
  copy_->SetGender(kGenderNone);
  ShowGenderList(wordClass, kGenderNone);
  return 0;
}

long CWordClassRow::OnGenderSelect(sv::ListBox*) {
  const int32_t gender = genders_->GetSelectedGender();
  if (gender == copy_->GetGender()) return 0;
  copy_->SetGender(gender);
  copy_->SetPattern(kPatternNotChosen);
  return 0;
}

void CWordClassRow::ShowAt(int32_t y) {
  placed_ = true;
  PlaceAt(y);
  GetMark().Show();
  spin_->Show();
  classes_->Show();
  genderLabel_->Show(genderShown_);
  genders_->Show(genderShown_);
  morphology_->Show();
  attributes_->Show();
  delete_->Show();
  newSection_->Show();
  newLine_->Show();
}

void CWordClassRow::Focus() { classes_->GrabFocus(); }

bool CWordClassRow::HandleCommand(uint16_t commandId) {
  if (!genderShown_) return false;
  if (commandId == kCommandNextControl && classes_->HasFocus()) {
    genders_->GrabFocus();
    return true;
  }
  if (commandId == kCommandPreviousControl && genders_->HasFocus()) {
    classes_->GrabFocus();
    return true;
  }
  return false;
}

CRowLinePieces CWordClassRow::GetLinePieces(const CWordClassSection& section) const {
  const uint8_t wordClass = section.GetWordClass();
  CRefString name = classes_->GetClassName(wordClass);
  if (name.IsEmpty() && session_ != nullptr) name = session_->GetWordClassName(wordClass);
  CRowLinePieces pieces{{kRowFontTranslation, GetControlX(*classes_), name}};
  constexpr int32_t after = SRowLinePiece::kAfterPrevious;
  // A noun without a gender yet shows none; the save asks for it.
  if (wordClass == kWordClassNoun && SourceMarksGender(session_) && section.GetGender() != kGenderNone) {
    CRefString gender(" (");
    gender.Append(GetGenderName(section.GetGender()));
    gender.AppendChar(')');
    pieces.push_back({kRowFontGender, after, gender});
  }
  if (!IsDeveloperMode()) return pieces;
  // The pattern is the engine's class byte (255: the record had none), so
  // it reads as two hexadecimal digits, never as a yes or no.
  CRefString pattern(" [");
  pattern.Append(CRefString::FromUnsigned(section.GetPattern(), 2, 1, '0'));
  pattern.AppendChar(']');
  pieces.push_back({kRowFontPattern, after, pattern});
  if (!section.GetMorphology().IsEmpty()) {
    CRefString morphology(" [");
    morphology.Append(section.GetMorphology().Format());
    morphology.AppendChar(']');
    pieces.push_back({kRowFontPattern, after, morphology});
  }
  return pieces;
}

void CWordClassRow::PaintLine(const CWordClassSection& section, sv::OutputDevice& device, int32_t y) const {
  PaintPieces(device, y, GetLinePieces(section));
}
