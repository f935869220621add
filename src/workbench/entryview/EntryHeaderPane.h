// CEntryHeaderPane: the top of the entry view while the entry on show is a
// compound. Three lines: the source parts joined by "-", the part of speech
// of the compound (for a noun with its gender), and the target parts joined
// by "-". Each part is one selectable item with two rectangles, its source
// text and its target text; selecting a part tells the owner through the
// select Link, and the view then shows that part's translations below.
//
// The pane reads the entries it is given (not owned; they must live while
// the pane shows them) and reaches the engine through the pair session (not
// owned). Everything is laid out again on every paint, so the item
// rectangles always match the screen. When the run array cannot grow, the
// pane shows no parts (the array keeps status 3000). Not copyable.
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"
#include "model/elements/TransWord.h"
#include "model/rules/ObjectPath.h"
#include "workbench/controls/TextPane.h"
#include "workbench/ui/Link.h"

class CEntryView;
class CPairSession;

// One part of a compound: its source and target texts and where the last
// layout drew them.
struct CTextRun {
  sv::Rectangle sourceRect;
  sv::Rectangle targetRect;
  CRefString sourceText;
  CRefString targetText;
};

class CTextRunArray : public CGrowableArray<CTextRun> {};

// The commands the pane takes from the window: the next and previous part.
enum : uint16_t {
  kCmdNextPart = 5017,
  kCmdPreviousPart = 5018,
};

class CEntryHeaderPane : public CTextPane {
 public:
  // From the owner view's resource; 1 pixel wide and six ascents high until
  // the view's layout stretches it.
  CEntryHeaderPane(CEntryView& owner, const sv::ResId& resId);

  void SetPairSession(CPairSession* session) { session_ = session; }
  void SetSelectHdl(const sv::Link& link) { selectHdl_ = link; }

  // One run per part of the first reading's compound (none for a plain
  // word or no reading); part 0 selected. The path is not used: a compound
  // is always shown from its first alternative.
  void Build(const CTransWordArray* entries, const CObjectPath& path);
  // No runs, texts or entries.
  void Clear();

  uint16_t GetItemCount() const override;
  // Slot 0 the part's source rectangle, slot 1 its target rectangle.
  void GetItemRects(uint16_t index, sv::Rectangle* slots) override;
  // Calls the select Link with the pane.
  void Select() override;

  // Lays the three lines out and highlights the selected part.
  virtual void Layout();
  // The next (5017) and previous (5018) part while the owner shows the
  // header: true for both, also when there is no part to move to; false
  // for every other command and while no header is shown.
  virtual bool ExecuteCommand(uint16_t command);

  void Paint(const sv::Rectangle& rect) override;

  const CTextRun& GetRun(uint16_t index) const { return runs_.GetAt(index); }
  const CRefString& GetPartOfSpeechText() const { return partOfSpeechText_; }
  const CRefString& GetHeadword() const { return headword_; }
  const CTransWordArray* GetEntries() const { return entries_; }
  int32_t GetRunStatus() const { return runs_.GetStatus(); }

 private:
  // The part of speech's name, for a noun followed by two blanks and the
  // gender the source reading at the path carries.
  CRefString NameWithGender(const CTransWord& word, const CObjectPath& path, uint8_t code) const;
  void AppendRun(const CRefString& source, const CRefString& target);
  // The runs' source (or target) texts with "-" between them.
  void DrawRuns(bool source);

  CEntryView& owner_;
  CTextRunArray runs_;
  CRefString partOfSpeechText_;
  CRefString headword_;
  const CTransWordArray* entries_ = nullptr;
  CPairSession* session_ = nullptr;
  sv::Link selectHdl_;
};
