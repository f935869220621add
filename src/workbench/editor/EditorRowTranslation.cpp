// The translation row of the entry editor.
#include "workbench/common/CommandLine.h"
#include "workbench/common/PairSession.h"
#include "workbench/controls/BitmapButton.h"
#include "workbench/editor/EditorRows.h"
#include "workbench/editor/EntrySections.h"

namespace {

// Flag bytes that would break the braces of the line's text form.
bool IsBracketFlag(uint8_t flag) {
  // For example, '}' as the flag would make the text start with " {}" and close the group before
  // the code and the date.
  for (const char bracket : {'(', ')', '{', '}', '[', ']'}) {
    if (flag == uint8_t(bracket)) return true;
  }
  return false;
}

}  // namespace

CTranslationRow::CTranslationRow(sv::Window& pane, const sv::Font* fonts)
    : CEditorRow(pane, fonts, kRowIdTranslationMark, kPictureCircle),
      spin_(std::make_unique<sv::SpinButton>(&pane, kRowIdTranslationSpin)),
      edit_(std::make_unique<CRowEdit>(&pane, kRowIdTranslationEdit)),
      attributes_(MakeButton(kRowIdTranslationAttributes, kRowBitmapsAttributes)),
      delete_(MakeButton(kRowIdDeleteTranslation, kRowBitmapsDelete)),
      newSection_(MakeButton(kRowIdTranslationNewSection, kRowBitmapsNewSection)),
      newLine_(MakeButton(kRowIdTranslationNewLine, kRowBitmapsNewLine)),
      copy_(std::make_unique<CTranslationSection>(nullptr)) {
  // The spin button goes to the left of the mark and stays out of the chain that AddAfter builds,
  // so the edit below still attaches to the mark itself.
  AddBeforeMark(*spin_);
  AddAfter(*edit_);
  AddAfter(*attributes_);
  AddAfter(*delete_);
  AddAfter(*newSection_);
  AddAfter(*newLine_);
  SetHeightControl(*edit_);
  PlaceAt(0);
}

CTranslationRow::~CTranslationRow() = default;

void CTranslationRow::SetSession(CPairSession* session) {
  session_ = session;
  copy_->SetSession(session);
  CRefString source;
  CRefString target;
  if (session != nullptr) session->GetAccentClasses(source, target);
  // The line is written in the target language.
  edit_->SetAccentClasses(target);
}

// The edit shows the translation's parts as one line of text, composed from the copy; Store parses
// that line back into the parts.
void CTranslationRow::Load(CTranslationSection& section) {
  copy_->Assign(section);
  edit_->SetText(copy_->ComposeLine());
}

// Parses the typed line into the copy and composes it again, so the line text that is kept has the
// composed form, whatever way it was typed. The comparison runs while the copy still has its old
// stamp. True means the section was replaced.
bool CTranslationRow::Store(CTranslationSection& section) {
  copy_->ParseLine(edit_->GetText());
  copy_->SetLineText(copy_->ComposeLine());
  if (section.IsEqual(*copy_)) return false;
  // Only a real change renews the stamp: an untouched line keeps the date
  // it was last edited.
  copy_->SetTimeStamp(int32_t(CurrentTimeStamp()));
  section.Assign(*copy_);
  return true;
}

void CTranslationRow::ShowAt(int32_t y) {
  placed_ = true;
  // The controls are moved before they are shown, so they do not appear first at the row's old
  // position.
  PlaceAt(y);
  GetMark().Show();
  spin_->Show();
  edit_->Show();
  attributes_->Show();
  delete_->Show();
  newSection_->Show();
  newLine_->Show();
}

void CTranslationRow::Focus() { edit_->GrabFocus(); }

bool CTranslationRow::HandleCommand(uint16_t commandId) { return HandleEditCommand(*edit_, commandId); }

// Splits the line into pieces with a font each. Only the first has a position of its own; the
// others follow the end of the piece before. The phrase "a", translation "b" and comment "c" give
// "a : b (c)".
CRowLinePieces CTranslationRow::GetLinePieces(CTranslationSection& section) const {
  constexpr int32_t after = SRowLinePiece::kAfterPrevious;
  CRowLinePieces pieces;
  int32_t x = GetControlX(*edit_);
  if (!section.GetSourcePhrase().IsEmpty()) {
    pieces.push_back({kRowFontSourcePhrase, x, CRefString::ConcatText(section.GetSourcePhrase(), " : ")});
    // From here the translation follows the phrase; without a phrase it starts at the edit's x.
    x = after;
  }
  pieces.push_back({kRowFontTranslation, x, section.GetTranslation()});
  if (!section.GetComment().IsEmpty()) {
    // One blank before the parenthesis; the composed line has two.
    CRefString comment(" (");
    comment.Append(section.GetComment());
    comment.AppendChar(')');
    pieces.push_back({kRowFontComment, after, comment});
  }
  if (!IsDeveloperMode()) return pieces;
  if (!section.GetCodeString().IsEmpty() && section.GetFlag() != 0) {
    // The replacement is stored in the section itself, so building the pieces can change the
    // section. This happens only in developer mode and for a line that has a code string.
    if (IsBracketFlag(section.GetFlag())) section.SetFlag('~');
    CRefString info(" {");
    info.AppendChar(char(section.GetFlag()));
    info.AppendChar(' ');
    info.Append(section.GetCodeString());
    info.AppendChar(' ');
    info.Append(FormatRecordDate(section.GetTimeStamp()));
    info.AppendChar('}');
    pieces.push_back({kRowFontRecordInfo, after, info});
  }
  // The attributes do not depend on the block above: a line without a code string or flag still
  // shows them.
  if (!section.GetAttributes().IsEmpty()) {
    CRefString attributes(" [");
    attributes.Append(section.GetAttributes().Format());
    attributes.AppendChar(']');
    pieces.push_back({kRowFontAttributes, after, attributes});
  }
  return pieces;
}

void CTranslationRow::PaintLine(CTranslationSection& section, sv::OutputDevice& device, int32_t y) const {
  PaintPieces(device, y, GetLinePieces(section));
}
