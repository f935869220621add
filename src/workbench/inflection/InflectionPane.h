// CInflectionPane: the self-drawn table of the inflection window. A header
// names the word (headword, part of speech, translation) above a coloured
// bar; below it, one row per shown inflection of one form: the
// inflection's name in a column as wide as the longest name, then the
// inflected form. The row whose form equals the searched word is drawn in
// a bold face. Rows are the pane's selectable items.
//
// The pane knows nothing of inflection: every paint lays the table out
// from scratch with what its source (the window) answers, and nothing is
// cached. A row is shown only when both its name and its inflected form
// are non-empty. The pane scrolls vertically when it is given a scroll
// bar, so a long paradigm never ends at the window's bottom edge; a new
// content starts at the top (SetForm, ResetView).
//
// The rows array reports memory exhaustion with status 3000 and empties
// itself; the pane then shows fewer rows. Not copyable (a window).
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"
#include "base/strings/WideString.h"
#include "workbench/controls/ScrollControl.h"
#include "workbench/controls/TextPane.h"

// What the pane asks of the window that owns it.
class CInflectionSource {
 public:
  // The source- and target-side entry texts of the current word.
  virtual CWideString GetHeadword() const = 0;
  virtual CWideString GetTranslation() const = 0;
  // The name of the current word's part of speech.
  virtual CRefString GetPartOfSpeechLabel() const = 0;
  // The inflections of a form: their count, names and inflected forms.
  virtual int32_t GetInflectionCount(int32_t form) const = 0;
  virtual CRefString GetInflectionName(int32_t form, int32_t inflection) const = 0;
  virtual CWideString GetInflectedForm(int32_t form, int32_t inflection) const = 0;
  // The word of the search field; the row with this form stands out.
  virtual CWideString GetSearchedWord() const = 0;
  // After every change of the selected row.
  virtual void OnInflectionSelected() = 0;

 protected:
  ~CInflectionSource() = default;
};

struct CInflectionRow {
  sv::Rectangle rect;
  CWideString text;
};

// The pane's fonts and the metrics of its three kinds of line.
struct CInflectionFontSet {
  sv::Font headword;  // full size, bold
  sv::Font label;     // three quarters, coloured
  sv::Font form;      // full size
  sv::Font match;     // full size, bold
  sv::Font name;      // three quarters, coloured
  sv::Color fill;
  sv::Color bar;
  int32_t nameWidth = 0;
  CLineMetrics header;
  CLineMetrics labelLine;
  CLineMetrics table;
};

class CInflectionPane : public CTextPane {
 public:
  CInflectionPane(sv::Window* parent, const sv::ResId& resId, CInflectionSource& source);

  // Shows that form's inflections: the view returns to the top and the
  // table is repainted at once.
  void SetForm(int32_t form);
  int32_t GetForm() const { return form_; }
  // The view back to the top before a new content is painted.
  void ResetView();

  // The text of the selected row; empty when none is selected.
  CWideString GetSelectedText() const;
  // The translation shown in the header at the last paint.
  const CWideString& GetTranslationText() const { return translation_; }
  const CInflectionRow& GetRow(uint16_t index) const { return rows_.GetAt(index); }
  const sv::Rectangle& GetTableArea() const { return tableArea_; }
  const CInflectionFontSet& GetFonts() const { return fonts_; }
  int32_t GetRowStatus() const { return rows_.GetStatus(); }

  // CTextPane.
  void Paint(const sv::Rectangle& rect) override;
  uint16_t GetItemCount() const override;
  void GetItemRect(uint16_t index, sv::Rectangle& slot) override;
  void Select() override;
  void DoubleClick() override {}

 private:
  void MakeFonts();
  // Lays the header and the table out and draws them.
  void Layout();
  // Ranges of the vertical bar from the extent; false when the offset had
  // to move back into the new range (the layout is then drawn again).
  bool SyncScrollBar();

  CInflectionSource& source_;
  sv::Rectangle tableArea_;
  CGrowableArray<CInflectionRow> rows_;
  CInflectionFontSet fonts_;
  int32_t form_ = 0;
  CWideString translation_;
};
