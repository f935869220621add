// The inflection-pattern dialog: for one reading of a user-dictionary entry
// it lists the inflection patterns the engine offers for the word, its
// part of speech and gender, previews the forms the selected pattern gives
// and, for German nouns and verbs, lets the user set the four pattern
// attributes that steer the inflection:
//   GerNounPl n   the last n characters of a noun are the part that changes;
//   Separable     the verb's separable prefix is the one the prefix list
//                 finds; Separable=text: the prefix is that text;
//   ForceGE       the past participle takes "ge";
//   SupressGE     the past participle takes no "ge" (spelled so).
//
// The dialog works on copies: the pattern code and the attribute set it was
// given change while it runs (so the preview follows every move), and the
// caller takes them only after Execute answered 1 (OK). The stored pattern
// code is the class byte of the engine's patterns (255: none).
//
// Also here: the small operations with which the entry editor moves and
// copies the four pattern attributes between attribute sets.
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"
#include "model/EngineContainers.h"
#include "model/grammar/FeatureSpec.h"
#include "workbench/common/PairSession.h"
#include "workbench/controls/AttachLayout.h"
#include "workbench/controls/BaseWorkWindow.h"
#include "workbench/ui/Controls.h"
#include "workbench/ui/Link.h"

enum : uint16_t { kInflectionPatternDialogResource = 3200 };

// The most groups and cells a group that the engine's inflection tables
// address: the preview asks each of them whether the pattern gives a form.
inline constexpr int32_t kTableGroupCount = 24;
inline constexpr int32_t kTableCellCount = 6;

// The code of "no pattern".
inline constexpr uint8_t kNoPatternCode = 255;

// The four pattern attributes, in the order the copy operations walk them.
inline constexpr uint32_t kPatternAttributeCount = 4;
// "GerNounPl", "ForceGE", "SupressGE", "Separable"; "" past the end.
const char* GetPatternAttributeName(uint32_t index);

// Removes every specification of that name (exact comparison); later ones
// move up.
void RemoveFeatureSpecs(CFeatureSpecSet& set, const CRefString& name);
// Removes the name from the target; when the source has it, appends one
// specification of that name with the values of the source's first one.
void CopyFeatureSpec(CFeatureSpecSet& target, const CFeatureSpecSet& source,
                     const CRefString& name);
// Each pattern attribute is copied to the target and removed from the
// source.
void MovePatternAttributes(CFeatureSpecSet& source, CFeatureSpecSet& target);
// Each pattern attribute is copied to the target (the source keeps it).
void CopyPatternAttributes(CFeatureSpecSet& target, const CFeatureSpecSet& source);

// Shows a word with a split point between two of its characters and
// highlights the part before it (prefix mode) or after it (ending mode).
// The user moves the point with the mouse; MoveLeft and MoveRight move it
// by one character. The change Link is called with the control after every
// mouse move while the left button is held and after the button is let go;
// the program's own moves call nothing. Keys are not handled.
class CSplitPointControl : public sv::Window {
 public:
  CSplitPointControl(sv::Window* parent, const sv::ResId& resId);

  // Split := count from the start (prefix mode) or from the end (ending
  // mode); rebuilds the character positions, sets the height to six units
  // (a unit is a quarter of the text height) and repaints.
  void SetText(const CRefString& text, int16_t count, bool fromStart);
  void MoveLeft();
  void MoveRight();
  // Clamps to 0..length; toggles only the strip between the old and the new
  // boundary, so the picture stays right without a repaint.
  void MoveSplit(int32_t split);
  // The split nearest to a point (output pixels): before the character when
  // the point is in its left half or on its middle, after it otherwise.
  int32_t SplitAtPoint(const sv::Point& point) const;

  void ChangeChangeHdl(const sv::Link& link) { changeHdl_ = link; }

  int16_t GetSplit() const { return split_; }
  const CRefString& GetWord() const { return text_; }
  uint32_t GetLength() const { return text_.GetLength(); }
  int16_t GetUnit() const { return unit_; }
  bool IsPrefixMode() const { return prefixMode_; }
  // The x offset of the boundary before character k (k = 0..length).
  int32_t GetCharPos(uint32_t k) const;
  // The area the highlight covers for the current split (may be empty).
  sv::Rectangle GetHighlightRect() const;

  void Paint(const sv::Rectangle& rect) override;
  void MouseButtonDown(const sv::MouseEvent& event) override;
  void MouseMove(const sv::MouseEvent& event) override;
  void MouseButtonUp(const sv::MouseEvent& event) override;

 private:
  // The highlight from boundary a to boundary b (a <= b) in the current mode.
  sv::Rectangle StripRect(int32_t a, int32_t b) const;
  void ToggleRect(const sv::Rectangle& rect);

  sv::Link changeHdl_;
  int16_t unit_ = 0;
  int16_t split_ = 0;
  CRefString text_;
  CUIntArray positions_;
  bool tracking_ = false;
  bool prefixMode_ = false;
};

// One form of the preview under the names the language definition gives
// it: the form (a group of the inflection tables, "Neuter plural") and the
// inflection within it ("Dat"), in the interface language.
struct SInflectionPreviewRow {
  int32_t formIndex = 0;
  int32_t inflectionIndex = 0;
  CRefString formName;
  CRefString inflectionName;
  CRefString form;
};
class CInflectionPreviewRowArray : public CGrowableArray<SInflectionPreviewRow> {};

// The preview's text: a line per form name, its inflections' names each
// before its inflected form, parted by semicolons.
CRefString FormatPreview(const CInflectionPreviewRowArray& rows);
// The forms parted by commas, for forms the dialog cannot name.
CRefString JoinForms(const CRefStringArray& forms);

class CInflectionPatternDialog : public CBaseDialog {
 public:
  // genderRequest is 1 to 4; patternCode is the reading's current code and
  // attributes its attribute set (both copied).
  CInflectionPatternDialog(sv::Window* parent, uint16_t resourceId, const CPairSession& session,
                           const CRefString& word, uint8_t partOfSpeech, int32_t genderRequest,
                           uint8_t patternCode, const CFeatureSpecSet& attributes);
  ~CInflectionPatternDialog() override;

  // After OK: the chosen code (255 without patterns) and the changed set.
  uint8_t GetPatternCode() const { return patternCode_; }
  const CFeatureSpecSet& GetAttributes() const { return attributes_; }

  // The patterns in list order, with the ones the ending rule proposes
  // first.
  const CStringBytePairArray& GetPatterns() const { return patterns_; }
  int32_t GetPatternCount() const { return patternCount_; }
  uint16_t GetSelectedIndex() const { return selectedIndex_; }
  const CStringBytePair& GetCurrentPattern() const { return currentPattern_; }
  // The engine's forms of the current pattern (in its order), each with
  // its names; empty when the language definition and the tables disagree
  // on the forms, in which case the preview lists them unnamed.
  CInflectionPreviewRowArray NameForms(const CRefStringArray& forms) const;
  bool IsGermanNoun() const { return germanNoun_; }
  bool IsGermanVerb() const { return germanVerb_; }

  // The handlers, also for tests that act as the user.
  long OnOK(sv::Button*);
  long OnCancel(sv::Button*);
  long OnHelp(sv::Button*);
  long OnPatternSelect(sv::ListBox*);
  long OnPatternDoubleClick(sv::ListBox*);
  long OnArrow(sv::Button* button);
  long OnParticiple(sv::Button*);
  long OnSplitChanged(CSplitPointControl* control);

  // The controls, for tests and screenshots.
  sv::FixedText& GetPatternLabel() { return patternLabel_; }
  sv::ListBox& GetPatternList() { return patternList_; }
  sv::FixedText& GetHeadwordLabel() { return headwordLabel_; }
  sv::FixedText& GetPreview() { return preview_; }
  sv::GroupBox& GetNounGroup() { return nounGroup_; }
  CSplitPointControl& GetNounSplit() { return nounSplit_; }
  sv::SymbolButton& GetNounLeft() { return nounLeft_; }
  sv::SymbolButton& GetNounRight() { return nounRight_; }
  sv::GroupBox& GetPrefixGroup() { return prefixGroup_; }
  CSplitPointControl& GetPrefixSplit() { return prefixSplit_; }
  sv::SymbolButton& GetPrefixLeft() { return prefixLeft_; }
  sv::SymbolButton& GetPrefixRight() { return prefixRight_; }
  sv::GroupBox& GetParticipleGroup() { return participleGroup_; }
  sv::RadioButton& GetStandardRadio() { return standard_; }
  sv::RadioButton& GetOmitGeRadio() { return omitGe_; }
  sv::RadioButton& GetAddGeRadio() { return addGe_; }
  sv::PushButton& GetOkButton() { return ok_; }
  sv::PushButton& GetCancelButton() { return cancel_; }
  sv::PushButton& GetHelpButton() { return help_; }

 private:
  void InstallLinks();
  void FillPatterns();
  // Puts a pattern at the front or the back; a failed growth empties the
  // list.
  bool StorePattern(const CStringBytePair& pattern, bool first);
  void ShowPattern(uint16_t index);
  // Whether the language definition's cell is of the asked noun gender (or
  // of none).
  bool IsOwnGender(int32_t form, int32_t inflection) const;
  void SizeControls();
  void LayOut();
  void HideNounGroup();
  void HideVerbGroups();

  void LoadNounSplit();
  void StoreNounSplit();
  void LoadPrefixSplit();
  void StorePrefixSplit();
  void LoadParticiple();
  void StoreParticiple();

  CPairSession session_;
  CStringBytePairArray patterns_;
  int32_t patternCount_ = 0;
  bool germanNoun_ = false;
  bool germanVerb_ = false;
  CRefString word_;
  uint8_t partOfSpeech_ = 0;
  int32_t genderRequest_ = 0;
  uint8_t patternCode_ = kNoPatternCode;
  CFeatureSpecSet attributes_;
  CStringBytePair currentPattern_;

  sv::FixedText patternLabel_;
  sv::ListBox patternList_;
  sv::FixedText headwordLabel_;
  sv::FixedText preview_;
  sv::GroupBox nounGroup_;
  CSplitPointControl nounSplit_;
  sv::SymbolButton nounLeft_;
  sv::SymbolButton nounRight_;
  sv::GroupBox prefixGroup_;
  CSplitPointControl prefixSplit_;
  sv::SymbolButton prefixLeft_;
  sv::SymbolButton prefixRight_;
  sv::GroupBox participleGroup_;
  sv::RadioButton standard_;
  sv::RadioButton omitGe_;
  sv::RadioButton addGe_;
  sv::OKButton ok_;
  sv::CancelButton cancel_;
  sv::PushButton help_;

  uint16_t selectedIndex_ = 0;
  CAttachLayout layout_;
};

// What the entry editor runs: the dialog over the parent, centred on the
// screen; after OK the chosen code and set replace the two last arguments
// and the answer is true. Cancel leaves them as they were.
[[nodiscard]] bool RunInflectionPatternDialog(sv::Window* parent, const CPairSession& session,
                                              const CRefString& word, uint8_t partOfSpeech,
                                              int32_t genderRequest, uint8_t& patternCode,
                                              CFeatureSpecSet& attributes);
