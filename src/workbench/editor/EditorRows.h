// The entry editor's row controls: one set of real controls per section
// kind (headword, word class, translation line), laid over the current row.
// A row loads a section into a private copy and its controls, lets the user
// change it, and stores it back, answering whether anything changed. It
// also paints any section of its kind as a plain line of text, for the rows
// that are not current.
//
// The rows know nothing of saving or validation, nor of the section tree:
// they move data between one section and the controls. The editor pane
// wires the buttons and spin buttons (the accessors below) to its commands.
//
// Controls come from the pane's resource by child id, so the pane passed to
// a row must be the editor's window (resource 201 of the dictionary window).
// The pane, the pair session and the ten display fonts belong to the
// editor and must outlive the rows. A row owns its controls and its copy:
// not copyable.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "base/strings/RefString.h"
#include "workbench/controls/AttachLayout.h"
#include "workbench/controls/BitmapButton.h"
#include "workbench/editor/EntrySections.h"
#include "workbench/editor/NameLists.h"
#include "workbench/ui/Bitmap.h"
#include "workbench/ui/Controls.h"
#include "workbench/ui/Graphics.h"
#include "workbench/ui/OutputDevice.h"
#include "workbench/ui/Window.h"

class CPairSession;

// Resource ids of the row controls (children of the editor pane) and of
// the mark pictures.
enum : uint16_t {
  kRowIdHeadwordMark = 203,
  kRowIdWordClassMark = 204,
  kRowIdTranslationMark = 205,
  kRowIdHeadwordEdit = 206,
  kRowIdDeleteEntry = 207,
  kRowIdHeadwordNewSection = 209,
  kRowIdHeadwordNewLine = 210,
  kRowIdDictionaryList = 212,
  kRowIdEntryStatus = 213,
  kRowIdWordClassSpin = 214,
  kRowIdWordClassList = 215,
  kRowIdGenderList = 216,
  kRowIdWordClassAttributes = 217,
  kRowIdMorphology = 218,
  kRowIdDeleteWordClass = 219,
  kRowIdWordClassNewSection = 220,
  kRowIdWordClassNewLine = 221,
  kRowIdTranslationAttributes = 222,
  kRowIdDeleteTranslation = 223,
  kRowIdTranslationNewSection = 224,
  kRowIdTranslationNewLine = 225,
  kRowIdTranslationEdit = 226,
  kRowIdTranslationSpin = 227,
  kRowIdGenderLabel = 228,

  kPictureSquare = 654,
  kPictureDiamond = 655,
  kPictureCircle = 656,
};

// Bitmap resources of the row buttons: normal, pressed, disabled.
inline constexpr uint16_t kRowBitmapsEraseEntry[3] = {630, 631, 632};
inline constexpr uint16_t kRowBitmapsDelete[3] = {597, 598, 599};
inline constexpr uint16_t kRowBitmapsNewSection[3] = {639, 640, 641};
inline constexpr uint16_t kRowBitmapsNewLine[3] = {642, 643, 644};
inline constexpr uint16_t kRowBitmapsAttributes[3] = {648, 649, 650};
inline constexpr uint16_t kRowBitmapsMorphology[3] = {651, 652, 653};

// The display fonts of the editor: which text of a line each one paints.
enum : int {
  kRowFontHeadword = 0,
  kRowFontEntryStatus = 1,
  kRowFontDictionary = 2,
  kRowFontGender = 3,
  kRowFontPattern = 4,      // pattern byte and morphology set
  kRowFontTranslation = 5,  // also the word-class name
  kRowFontSourcePhrase = 6,
  kRowFontComment = 7,
  kRowFontAttributes = 8,
  kRowFontRecordInfo = 9,   // flag, code string and date
  kRowFontCount = 10,
};

// One text of a painted line: its display font, where it starts (the x of
// a control, or kAfterPrevious to follow the text before it) and the text.
struct SRowLinePiece {
  static constexpr int32_t kAfterPrevious = -1;
  int font = 0;
  int32_t x = kAfterPrevious;
  CRefString text;
};
using CRowLinePieces = std::vector<SRowLinePiece>;

// The single-line edit of the rows: Shift+Ctrl+A after a letter turns it
// into the next character of its accent class (the language's string of
// groups: a letter, its accented variants, the letter again).
class CRowEdit : public sv::Edit {
 public:
  CRowEdit(sv::Window* parent, const sv::ResId& resId) : sv::Edit(parent, resId) {}

  void SetAccentClasses(const CRefString& classes) { accentClasses_ = classes; }
  const CRefString& GetAccentClasses() const { return accentClasses_; }

  void KeyInput(const sv::KeyEvent& event) override;
  // The accent step on its own: true when a character was replaced (the
  // key is then consumed).
  bool CycleAccent();

 private:
  CRefString accentClasses_;
};

// The interface the editor pane drives every row through, and what the
// rows share: the layout of their controls, the session, the fonts, the
// placed flag and the row's y.
class CEditorRow {
 public:
  // The command ids a row may take from the editor's accelerator.
  enum : uint16_t {
    kCommandCut = 1302,
    kCommandCopy = 1303,
    kCommandPaste = 1304,
    kCommandDelete = 1305,
    kCommandNextControl = 5015,      // Tab
    kCommandPreviousControl = 5016,  // Shift+Tab
  };

  virtual ~CEditorRow();
  CEditorRow(const CEditorRow&) = delete;
  CEditorRow& operator=(const CEditorRow&) = delete;

  // Places the row's controls at y (pane pixels) and shows them; sets the
  // placed flag.
  virtual void ShowAt(int32_t y) = 0;
  // Gives the focus to the row's first control.
  virtual void Focus() = 0;
  // A command of the editor's accelerator; true when the row took it.
  virtual bool HandleCommand(uint16_t commandId) = 0;
  // Stores the session (not owned; null for none).
  virtual void SetSession(CPairSession* session) = 0;

  bool IsPlaced() const { return placed_; }
  // Clears the placed flag and hides the controls: the editor's commit
  // with reset, after which the row's line is painted again.
  void Unplace();
  // Solves the layout again at the row's y (after the pane changed size).
  void Layout();
  int32_t GetY() const { return y_; }
  // The height of the row's edit field (the word-class row: its spin
  // button, as high as a field); the headword row's is the editor's row
  // height.
  int32_t GetRowHeight() const;
  // The left position of a control as the layout placed it (for painting).
  int32_t GetControlX(const sv::Window& control) const;
  CPairSession* GetSession() const { return session_; }
  sv::Window& GetPane() const { return pane_; }
  sv::FixedBitmap& GetMark() const { return *mark_; }

 protected:
  // REQUIRES: fonts is null or points to kRowFontCount fonts.
  CEditorRow(sv::Window& pane, const sv::Font* fonts, uint16_t markId, uint16_t pictureId);

  // Adds a control after the previous one (or after the mark for the first):
  // beside it with the row's gaps, top aligned with the mark.
  void AddAfter(sv::Window& control);
  // Adds a control left of the mark (the spin buttons).
  void AddBeforeMark(sv::Window& control);
  // Links and solves the layout with the mark at y, then moves the mark
  // down by a quarter of the field height.
  void PlaceAt(int32_t y);
  // The control whose height is the row height.
  void SetHeightControl(sv::Window& control) { heightControl_ = &control; }

  // Paints the mark and the pieces of a line whose row begins at y.
  void PaintPieces(sv::OutputDevice& device, int32_t y, const CRowLinePieces& pieces) const;
  // Answers the x after the text.
  int32_t PaintText(sv::OutputDevice& device, int font, int32_t x, int32_t y,
                    const CRefString& text) const;
  // The top of the text of a line whose row begins at y.
  int32_t TextTop(const sv::OutputDevice& device, int32_t y) const;
  // Cut, copy, paste and delete on an edit field that has the focus.
  static bool HandleEditCommand(sv::Edit& edit, uint16_t commandId);
  // A button of the pane with its normal, pressed and disabled pictures.
  std::unique_ptr<CBitmapButton> MakeButton(uint16_t id, const uint16_t (&bitmaps)[3]) const;

  CPairSession* session_ = nullptr;
  bool placed_ = false;
  int32_t y_ = 0;

 private:
  sv::Window& pane_;
  const sv::Font* fonts_;
  std::unique_ptr<sv::FixedBitmap> mark_;
  sv::Bitmap markPicture_;
  CAttachLayout layout_;
  sv::Window* lastControl_ = nullptr;
  sv::Window* heightControl_ = nullptr;
};

// The headword row: mark, headword edit, entry status, dictionary list and
// three buttons (delete entry, new section, new line). The edit and the
// list show only in add mode; otherwise the painted line shows through.
class CHeadwordRow final : public CEditorRow {
 public:
  CHeadwordRow(sv::Window& pane, const sv::Font* fonts);
  ~CHeadwordRow() override;

  void ShowAt(int32_t y) override;
  void Focus() override;
  bool HandleCommand(uint16_t commandId) override;
  void SetSession(CPairSession* session) override;

  // Fills the copy and the controls; the section's entry status copy is
  // taken from its dictionary entry here.
  void Load(CHeadwordSection& section);
  // True when the controls differ from the section (which then takes them).
  [[nodiscard]] bool Store(CHeadwordSection& section);
  void PaintLine(const CHeadwordSection& section, sv::OutputDevice& device) const {
    PaintLine(section, device, y_);
  }
  void PaintLine(const CHeadwordSection& section, sv::OutputDevice& device, int32_t y) const;
  // The texts PaintLine draws: headword, status name, dictionary name.
  CRowLinePieces GetLinePieces(const CHeadwordSection& section) const;

  // The copy's add flag.
  bool IsAddMode() const;
  const CHeadwordSection& GetCopy() const { return *copy_; }

  CRowEdit& GetEdit() const { return *edit_; }
  sv::FixedText& GetStatusText() const { return *status_; }
  CNameListBox& GetDictionaryList() const { return *dictionaries_; }
  CBitmapButton& GetDeleteEntryButton() const { return *deleteEntry_; }
  CBitmapButton& GetNewSectionButton() const { return *newSection_; }
  CBitmapButton& GetNewLineButton() const { return *newLine_; }

 private:
  std::unique_ptr<CRowEdit> edit_;
  std::unique_ptr<sv::FixedText> status_;
  std::unique_ptr<CNameListBox> dictionaries_;
  std::unique_ptr<CBitmapButton> deleteEntry_;
  std::unique_ptr<CBitmapButton> newSection_;
  std::unique_ptr<CBitmapButton> newLine_;
  std::unique_ptr<CHeadwordSection> copy_;
};

// The word-class row: spin button, mark, class list, gender list under its
// label (both shown only for nouns of a language that marks gender) and
// five buttons
// (morphology, attributes, delete section, new section, new line). A new
// class or gender makes the inflection pattern unchosen (0) again.
class CWordClassRow final : public CEditorRow {
 public:
  CWordClassRow(sv::Window& pane, const sv::Font* fonts);
  ~CWordClassRow() override;

  void ShowAt(int32_t y) override;
  void Focus() override;
  bool HandleCommand(uint16_t commandId) override;
  void SetSession(CPairSession* session) override;

  void Load(CWordClassSection& section);
  [[nodiscard]] bool Store(CWordClassSection& section);
  void PaintLine(const CWordClassSection& section, sv::OutputDevice& device) const {
    PaintLine(section, device, y_);
  }
  void PaintLine(const CWordClassSection& section, sv::OutputDevice& device, int32_t y) const;
  // The texts PaintLine draws: the class name, for a noun of a language
  // that marks gender " (gender)", and with the developer switch the
  // pattern byte " [XX]" and a non-empty morphology set " [set]".
  CRowLinePieces GetLinePieces(const CWordClassSection& section) const;

  bool IsGenderShown() const { return genderShown_; }
  const CWordClassSection& GetCopy() const { return *copy_; }

  // The lists' select handlers (the user picked an entry).
  long OnClassSelect(sv::ListBox* list);
  long OnGenderSelect(sv::ListBox* list);

  sv::SpinButton& GetSpinButton() const { return *spin_; }
  CWordClassListBox& GetClassList() const { return *classes_; }
  CGenderListBox& GetGenderList() const { return *genders_; }
  sv::FixedText& GetGenderLabel() const { return *genderLabel_; }
  CBitmapButton& GetMorphologyButton() const { return *morphology_; }
  CBitmapButton& GetAttributesButton() const { return *attributes_; }
  CBitmapButton& GetDeleteButton() const { return *delete_; }
  CBitmapButton& GetNewSectionButton() const { return *newSection_; }
  CBitmapButton& GetNewLineButton() const { return *newLine_; }

 private:
  void ShowGenderList(uint8_t wordClass, int32_t gender);

  std::unique_ptr<sv::SpinButton> spin_;
  std::unique_ptr<CWordClassListBox> classes_;
  std::unique_ptr<sv::FixedText> genderLabel_;
  std::unique_ptr<CGenderListBox> genders_;
  std::unique_ptr<CBitmapButton> morphology_;
  std::unique_ptr<CBitmapButton> attributes_;
  std::unique_ptr<CBitmapButton> delete_;
  std::unique_ptr<CBitmapButton> newSection_;
  std::unique_ptr<CBitmapButton> newLine_;
  std::unique_ptr<CWordClassSection> copy_;
  bool genderShown_ = false;
};

// The translation row: spin button, mark, the whole line in one edit and
// four buttons (attributes, delete line, new section, new line). Storing a
// changed line renews its time stamp.
class CTranslationRow final : public CEditorRow {
 public:
  CTranslationRow(sv::Window& pane, const sv::Font* fonts);
  ~CTranslationRow() override;

  void ShowAt(int32_t y) override;
  void Focus() override;
  bool HandleCommand(uint16_t commandId) override;
  void SetSession(CPairSession* session) override;

  void Load(CTranslationSection& section);
  [[nodiscard]] bool Store(CTranslationSection& section);
  // A flag byte among "(){}[]" is replaced by '~' in the section first,
  // as composing a line does.
  void PaintLine(CTranslationSection& section, sv::OutputDevice& device) const {
    PaintLine(section, device, y_);
  }
  void PaintLine(CTranslationSection& section, sv::OutputDevice& device, int32_t y) const;
  // The texts PaintLine draws: "source : ", the translation, " (comment)";
  // with the developer switch " {flag code mm/dd/yyyy}" (for a non-empty
  // code string and a non-zero flag) and non-empty attributes " [set]".
  CRowLinePieces GetLinePieces(CTranslationSection& section) const;

  const CTranslationSection& GetCopy() const { return *copy_; }

  sv::SpinButton& GetSpinButton() const { return *spin_; }
  CRowEdit& GetEdit() const { return *edit_; }
  CBitmapButton& GetAttributesButton() const { return *attributes_; }
  CBitmapButton& GetDeleteButton() const { return *delete_; }
  CBitmapButton& GetNewSectionButton() const { return *newSection_; }
  CBitmapButton& GetNewLineButton() const { return *newLine_; }

 private:
  std::unique_ptr<sv::SpinButton> spin_;
  std::unique_ptr<CRowEdit> edit_;
  std::unique_ptr<CBitmapButton> attributes_;
  std::unique_ptr<CBitmapButton> delete_;
  std::unique_ptr<CBitmapButton> newSection_;
  std::unique_ptr<CBitmapButton> newLine_;
  std::unique_ptr<CTranslationSection> copy_;
};

// Helpers of the painted lines, also for the editor's own texts.
// A time stamp (seconds since 1970) as the local date "mm/dd/yyyy", month
// and day padded with blanks to two places, the year in full.
CRefString FormatRecordDate(int64_t seconds);
// The current time in seconds since 1970.
int64_t CurrentTimeStamp();
// Whether the session's source language marks gender (nouns then carry one).
bool SourceMarksGender(const CPairSession* session);
