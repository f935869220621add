/*
 * Runs a window that shows the inflected forms of one dictionary word for one language pair. A
 * word arrives from a caller or from the search panel and is kept in word_ and alternative_;
 * RefreshForms then lists the forms that have rows and selects the row that equals the searched
 * word. The pane pulls its texts back from the window through the CInflectionSource methods, which
 * read session_, word_ and alternative_, so these must be set before the pane is painted. Two
 * layouts share the same controls, one with the search panel and one without. The open windows are
 * kept in one list, and they share one placement record.
 */
#include "workbench/inflection/InflectionWindow.h"

#include <algorithm>

#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "model/reading/ReadingOp.h"
#include "model/rules/ObjectPath.h"
#include "model/rules/RuleLanguageNumbers.h"
#include "workbench/common/BaseApplication.h"
#include "workbench/common/Messages.h"
#include "workbench/common/WindowPlacement.h"
#include "workbench/controls/RowSizer.h"
#include "workbench/ui/Services.h"
#include "workbench/ui/SyntheticInput.h"

using namespace attach;

namespace {

// Child ids of the window resource.
enum : uint16_t {
  // Numbers repeat between kinds of control: 2 is a button, a label and a list. Among the buttons,
  // and among the lists, each number occurs once.
  kIdSearchToggle = 1,
  kIdCopy = 2,
  kIdSwitchLanguage = 3,
  kIdHelp = 4,
  kIdSearchFrame = 9,
  kIdSearchLabel = 1,
  kIdSearchField = 1,
  kIdListLabel = 2,
  kIdHeadwordList = 2,
  kIdHeadwordBar = 1,
  kIdAccept = 10,
  kIdReject = 11,
  kIdFormsList = 10,
  kIdPane = 11,
};

// The toolbar's pictures: normal, pressed, disabled (and latched).
enum : uint16_t {
  // Each value is the first of a run that the constructor counts up from: 610 to 613 for the
  // search toggle with its latched picture, three for each of the others. A new picture must stay
  // clear of these runs.
  kBmpSearch = 610,
  kBmpSwitch = 614,
  kBmpCopy = 620,
  kBmpHelp = 588,
};

// The help's page of this window.
constexpr uint32_t kHelpInflectionWindow = 12;
// The status an engine session reports when its analysers could not do
// the work asked of them.
constexpr int32_t kStatusAnalyserFailed = 11;

// Holds plain pointers and owns no window: the constructor adds an entry and the destructor takes
// it out.
CGrowableArray<CInflectionWindow*>& OpenWindows() {
  // Never destroyed: windows may still be deleted while the program ends.
  static auto* windows = new CGrowableArray<CInflectionWindow*>();
  return *windows;
}

// Shared by all inflection windows and not owned here. It is null until a record is set, so each
// use tests it first.
CWindowPlacement* gPlacement = nullptr;

// Both layouts start with the same row of buttons. The four attachments stand for left, right, top
// and bottom; the first Add that fails ends the chain and makes the result false.
bool AddToolbar(CAttachLayout& layout, sv::Window& search, sv::Window& copy, sv::Window& swap,
                sv::Window& help) {
  return layout.Add(search, 0, Parent(), Free(), Parent(), Free()) &&
         layout.Add(copy, 0, Beside(search), Free(), Parent(), Free()) &&
         layout.Add(swap, 0, Beside(copy), Free(), Parent(), Free()) &&
         layout.Add(help, 0, Beside(swap), Free(), Parent(), Free());
}

// Looks for the plain space character only. RefreshForms uses it to disable the language switch
// for a translation of several words.
bool HasBlank(const CWideString& text) {
  const char16_t* chars = text.GetBuffer();
  for (uint32_t i = 0; i < text.GetLength(); ++i) {
    if (chars[i] == u' ') return true;
  }
  return false;
}

}  // namespace

// ---- the list of open windows ----------------------------------------------

CInflectionWindow* FindInflectionWindow(const CPairSession& session) {
  // Compares the session a window shows now, so a window whose direction was switched is judged by
  // its present session and not by the one it was opened with.
  const CGrowableArray<CInflectionWindow*>& windows = OpenWindows();
  for (uint32_t i = 0; i < windows.GetCount(); ++i) {
    CInflectionWindow* window = windows.GetAt(i);
    if (window->GetCurrentSession().IsSameLanguages(session)) return window;
  }
  return nullptr;
}

// Reuses the window already open for these languages, else creates one, which enters itself in the
// list and shows itself. A stored size means the constructor has already restored the position
// too, so beside counts only without one.
CInflectionWindow* OpenInflectionWindow(const CPairSession& session, const CTransWord& word,
                                        int32_t alternative, const sv::Window* beside) {
  CInflectionWindow* window = FindInflectionWindow(session);
  if (window == nullptr) {
    window = new CInflectionWindow(nullptr, kInflectionWindowResource, session);
    if (beside != nullptr && (gPlacement == nullptr || !gPlacement->HasInflectionSize())) {
      window->PlaceBeside(*beside);
    }
  }
  window->ShowEntryWord(word, alternative, true);
  return window;
}

uint32_t GetInflectionWindowCount() { return OpenWindows().GetCount(); }

// The index must be below GetInflectionWindowCount, and it holds only until a window is opened or
// closed.
CInflectionWindow* GetInflectionWindow(uint32_t index) { return OpenWindows().GetAt(index); }

void CInflectionWindow::SetPlacementRecord(CWindowPlacement* placement) { gPlacement = placement; }

// ---- construction ----------------------------------------------------------

CInflectionWindow::CInflectionWindow(sv::Window*, uint16_t resourceId, const CPairSession& session)
    : CBaseWorkWindow(resourceId),
      searchToggle_(this, kIdSearchToggle, kBmpSearch, kBmpSearch + 1, kBmpSearch + 2, kBmpSearch + 3),
      copyButton_(this, kIdCopy, kBmpCopy, kBmpCopy + 1, kBmpCopy + 2),
      switchButton_(this, kIdSwitchLanguage, kBmpSwitch, kBmpSwitch + 1, kBmpSwitch + 2),
      helpButton_(this, kIdHelp, kBmpHelp, kBmpHelp + 1, kBmpHelp + 2),
      searchPanel_(*this, CWideString(), kIdSearchFrame, kIdSearchLabel, kIdSearchField, kIdListLabel,
                   kIdHeadwordList, kIdHeadwordBar, kIdAccept, kIdReject),
      formsList_(this, kIdFormsList),
      pane_(this, kIdPane, *this),
      paneBar_(this, sv::WinBits(sv::WB_VERT)),
      layoutA_(*this, 10),
      layoutB_(*this, 10),
      titleTemplate_(GetResString(kStrInflectionTitle)),
      session_(session),
      firstSession_(session),
      reverseSession_(session) {
  UpdateTitle();
  if (gPlacement != nullptr && gPlacement->HasInflectionSize()) {
    // The record holds the output size (what Resize stores), so the window
    // opens as large inside as it was, not smaller by its frame each time.
    ChangePosPixel(sv::Point(gPlacement->inflectionX, gPlacement->inflectionY));
    ChangeOutputSizePixel(sv::Size(gPlacement->inflectionWidth, gPlacement->inflectionHeight));
  }
  (void)reverseSession_.ReverseDirection();
  // The panel gets the address of the member, which lives as long as the window, and not that of
  // the parameter, which may be gone after construction.
  searchPanel_.SetPairSession(&session_);
  ChangeIcon(sv::Icon(kInflectionWindowIcon));

  SetBarWidth(paneBar_);
  pane_.SetScrollBars(nullptr, &paneBar_);
  (void)focus_.Add(&searchPanel_.GetSearchField());
  (void)focus_.Add(&searchPanel_.GetHeadwordList());
  (void)focus_.Add(&formsList_);
  (void)focus_.Add(&pane_);
  CGrowableArray<CInflectionWindow*>& windows = OpenWindows();
  // If the list ends up empty here, the destructor copes: its search simply finds no match.
  if (!windows.Add(this)) windows.RemoveAll();

  BuildLayouts();
  InstallLinks();
  // Resize and Move do nothing until this is set, so the size and position changes above neither
  // solve unfinished layouts nor write to the placement record. It comes before ShowWord because
  // SizeFormsList solves the layout again only once it is true.
  built_ = true;
  const int32_t source = session_.GetSourceLanguage();
  // The first word looked up is the source language's own name. If the dictionary has no entry for
  // it, the window opens without a word.
  ShowWord(session_.GetLanguageName(source, source), true);

  // The button must look pressed from the start, because the panel is shown just below without a
  // click.
  searchToggle_.SetState(kBitmapButtonLatched);
  searchToggle_.Invalidate();
  layoutA_.ComputeMinSize();
  ShowSearchPanel();
  if (CBaseApplication* app = GetBaseApp()) app->SetActiveWindow(this);
  Show();
}

CInflectionWindow::~CInflectionWindow() {
  CGrowableArray<CInflectionWindow*>& windows = OpenWindows();
  for (uint32_t i = 0; i < windows.GetCount(); ++i) {
    if (windows.GetAt(i) == this) {
      windows.RemoveAt(i);
      break;
    }
  }
  // The application would otherwise keep a pointer to a deleted window. Another window that has
  // become active meanwhile stays registered.
  if (CBaseApplication* app = GetBaseApp(); app != nullptr && app->GetActiveWindow() == this) {
    app->SetActiveWindow(nullptr);
  }
  // The links point here; the controls go after this body. The headword
  // list lets go of its scroll bar first: the panel destroys the bar
  // before the list.
  searchPanel_.GetHeadwordList().SetPairSession(nullptr, nullptr);
  searchPanel_.SetChangeHdl(sv::Link());
  formsList_.ChangeSelectHdl(sv::Link());
}

// Layout A puts the search frame between the toolbar and the table; layout B leaves it out and
// attaches the table directly below the toolbar. A failed Add skips the later ones and is reported
// as a failed construction.
void CInflectionWindow::BuildLayouts() {
  bool ok = AddToolbar(layoutA_, searchToggle_, copyButton_, switchButton_, helpButton_);
  sv::Window& frame = searchPanel_.GetFrame();
  ok = ok && layoutA_.Add(frame, 0, Parent(), Parent(), Beside(searchToggle_), Free());
  ok = ok && layoutA_.Add(formsList_, 0, Parent(), Free(), Beside(frame), Parent());
  // The pane takes its right edge from the bar, while the bar takes its top and bottom from the
  // pane. The two refer to each other in different directions only, so neither waits for itself.
  ok = ok && layoutA_.Add(pane_, 0, Beside(formsList_), On(kEdgeOverlap, paneBar_), Beside(frame), Parent());
  ok = ok && layoutA_.Add(paneBar_, 0, Free(), Parent(), On(kEdgeAligned, pane_), On(kEdgeAligned, pane_));

  ok = ok && AddToolbar(layoutB_, searchToggle_, copyButton_, switchButton_, helpButton_);
  ok = ok && layoutB_.Add(formsList_, 0, Parent(), Free(), Beside(searchToggle_), Parent());
  ok = ok && layoutB_.Add(pane_, 0, Beside(formsList_), On(kEdgeOverlap, paneBar_), Beside(searchToggle_), Parent());
  ok = ok && layoutB_.Add(paneBar_, 0, Free(), Parent(), On(kEdgeAligned, pane_), On(kEdgeAligned, pane_));
  if (!ok) SetConstructionFailed(1);
  layoutA_.Link();
  layoutB_.Link();
  // Both layouts place the same controls, so the last one solved decides where they stand. A comes
  // last because the window opens with the search panel.
  layoutB_.Solve();
  layoutB_.ComputeMinSize();
  layoutA_.Solve();
  layoutA_.ComputeMinSize();
}

void CInflectionWindow::InstallLinks() {
  searchToggle_.ChangeClickHdl(sv::Link::Of<&CInflectionWindow::OnSearchToggle>(this));
  copyButton_.ChangeClickHdl(sv::Link::Of<&CInflectionWindow::OnCopy>(this));
  switchButton_.ChangeClickHdl(sv::Link::Of<&CInflectionWindow::OnSwitchLanguage>(this));
  helpButton_.ChangeClickHdl(sv::Link::Of<&CInflectionWindow::OnHelp>(this));
  formsList_.ChangeSelectHdl(sv::Link::Of<&CInflectionWindow::OnFormSelect>(this));
  searchPanel_.SetChangeHdl(sv::Link::Of<&CInflectionWindow::OnSearchChanged>(this));
}

// ---- the word ----------------------------------------------------------------

void CInflectionWindow::ShowEntryWord(const CTransWord& word, int32_t alternative, bool update) {
  // Set before the search text, since GetHeadword reads both members. The alternative counts from
  // 1.
  word_ = word;
  alternative_ = alternative;
  if (update) searchPanel_.SetSearchText(GetHeadword(), false);
  RefreshForms();
}

void CInflectionWindow::ShowWord(const CWideString& text, bool update) {
  if (update) searchPanel_.SetSearchText(text, false);
  const CTransWordArray readings = session_.FindEntries(text);
  // An unknown text leaves the previous word and its table in place, even when the search field
  // already shows the new text.
  if (readings.GetCount() == 0) return;
  // Only the first reading is shown, with its first alternative.
  word_ = readings.GetAt(0);
  alternative_ = 1;
  RefreshForms();
}

// Builds the path to the source or target side of the shown alternative. The headword, the
// translation and the part of speech all come through here, so they belong to the same
// alternative.
CTransInfoHandle CInflectionWindow::SideOf(int32_t side) const {
  CObjectPath path;
  path.transIndex = alternative_;
  path.side = side;
  return word_.GetInfoHandle(path);
}

// The engine inflects a word's first alternative: the window's reading
// alone, so that a later alternative shows its own forms and not the
// first one's under its row names.
CTransWord CInflectionWindow::ShownReading() const {
  // Alternative 1 needs no extraction, and a number beyond the last falls back to the whole word.
  // For alternative 3 of 4, GetAlternative(2) is copied into a word of its own, where it is the
  // first.
  if (alternative_ <= 1 || alternative_ > word_.GetAlternativeCount(CObjectPath())) return word_;
  CTransWord single;
  single.AddAlternative(word_.GetAlternative(static_cast<uint32_t>(alternative_ - 1)));
  return single;
}

CWideString CInflectionWindow::GetHeadword() const { return SideOf(kPathSideSource).GetEntryText().ToWide(); }

CWideString CInflectionWindow::GetTranslation() const {
  return SideOf(kPathSideTarget).GetEntryText().ToWide();
}

uint8_t CInflectionWindow::GetPartOfSpeech() const { return SideOf(kPathSideSource).GetCategory(); }

CRefString CInflectionWindow::GetPartOfSpeechLabel() const {
  // The names are loaded by RefreshForms when the source language changes, so that must have run
  // before the label is asked for.
  return partOfSpeechNames_.GetAt(GetPartOfSpeech());
}

CWideString CInflectionWindow::GetSearchedWord() const { return searchPanel_.GetCurrentWord(); }

CWideString CInflectionWindow::GetSelectedInflection() const { return pane_.GetSelectedText(); }

int32_t CInflectionWindow::GetFormOfPosition(uint16_t position) const {
  // The list leaves out forms without rows, so positions and form numbers differ: if only forms 0
  // and 2 are listed, position 1 gives form 2 and position 2 gives -1.
  return position < formMap_.GetCount() ? int32_t(formMap_.GetAt(position)) : -1;
}

// ---- rows --------------------------------------------------------------------

int32_t CInflectionWindow::GetInflectionCount(int32_t form) const {
  return session_.GetInflectionCount(GetPartOfSpeech(), form);
}

CRefString CInflectionWindow::GetInflectionName(int32_t form, int32_t inflection) const {
  return session_.GetInflectionName(GetPartOfSpeech(), form, inflection);
}

// Returns 0 when the rows must not be filtered by gender: for other parts of speech, for a noun of
// both genders, and for a noun with none of the tested features.
int32_t CInflectionWindow::GetOwnGenderValue() const {
  const uint8_t category = GetPartOfSpeech();
  if (category != kPosNoun) return 0;
  CObjectPath path;
  path.transIndex = alternative_;
  path.side = kPathSideSource;
  auto has = [&](const char* gender) {
    return word_.TestOpEx(path, CReadingOp(ReadingOpFeatureSpec, category, CTaggedValue(CRefString(gender))));
  };
  // A noun of both genders has the rows of each.
  if (has("BothGenders")) return 0;
  if (has("Masculine")) return kValueGenMasculine;
  if (has("Feminine")) return kValueGenFeminine;
  if (has("Neuter")) return kValueGenNeuter;
  return 0;
}

CWideString CInflectionWindow::GetInflectedForm(int32_t form, int32_t inflection) const {
  if (session_.IsEmpty()) return CWideString();
  const uint8_t category = GetPartOfSpeech();
  // A copy, because the next call writes the row's attributes into it and word_ must stay as it
  // was found.
  CTransWord word = ShownReading();
  session_.FillDefaultAttributes(&word, category, form, inflection);
  // A noun of one gender has no forms of another: a row the language
  // defines for another gender is not the word's.
  const int32_t own = GetOwnGenderValue();
  if (own != 0) {
    const int32_t rowGender = word.GetSlotValue(CObjectPath(), kSlotGender).GetNumber();
    // The range test relies on the gender values being numbered from feminine to neuter. A row
    // whose value lies outside it names no gender and is kept; a feminine row of a masculine noun
    // comes back empty and is thereby hidden.
    if (rowGender >= kValueGenFeminine && rowGender <= kValueGenNeuter && rowGender != own) return CWideString();
  }
  CWideString text = session_.InflectEntry(word);
  // Read straight after InflectEntry so that it tells of that call.
  const int32_t status = session_.TakeStatus();
  // An empty text with another status is a final answer and hides the row. Only the analyser
  // failure leads on to the tables.
  if (text.GetLength() != 0 || status != kStatusAnalyserFailed) return text;
  // While the source language's module generates no surface forms, the
  // row's form comes straight from the language's inflection tables.
  return session_.GenerateFormFromTables(SideOf(kPathSideSource), form, inflection);
}

// Must stay the same test as in the pane's Layout and in SelectSearchedInflection, or the list
// would offer forms with no rows and row numbers would shift. The name is tested first, which
// spares inflecting a row without one.
bool CInflectionWindow::IsRowShown(int32_t form, int32_t inflection) const {
  return !GetInflectionName(form, inflection).IsEmpty() &&
         GetInflectedForm(form, inflection).GetLength() != 0;
}

bool CInflectionWindow::HasInflections(int32_t form) const {
  const int32_t count = GetInflectionCount(form);
  for (int32_t i = 0; i < count; ++i) {
    // One shown row is enough, so the remaining inflections are not generated.
    if (IsRowShown(form, i)) return true;
  }
  return false;
}

// ---- forms and the searched row ---------------------------------------------

void CInflectionWindow::RefreshForms() {
  bool languageChanged = false;
  const int32_t source = session_.GetSourceLanguage();
  // The names of the parts of speech depend on the language alone and are fetched again only when
  // it changes.
  if (source != cachedSourceLanguage_) {
    cachedSourceLanguage_ = source;
    languageChanged = true;
    partOfSpeechNames_ = session_.GetPartOfSpeechNames();
  }
  const uint8_t category = GetPartOfSpeech();
  const int32_t count = session_.GetFormCount(category);

  // List and map are emptied and filled together: entry p of the list stands for form formMap_[p].
  formsList_.Clear();
  formMap_.RemoveAll();
  for (int32_t f = 0; f < count; ++f) {
    if (!HasInflections(f)) continue;
    if (!formMap_.Add(uint32_t(f))) break;
    formsList_.InsertEntry(session_.GetFormName(category, f));
  }
  formsList_.SelectEntryPos(0);

  // The form names change only with the part of speech or the language, so for other words the
  // list keeps its size.
  if (category != lastPartOfSpeech_ || languageChanged) {
    lastPartOfSpeech_ = category;
    SizeFormsList();
  }
  pane_.ResetView();
  pane_.Invalidate();
  SelectSearchedInflection();
  // Reads the translation that the pane stored when it last painted. SelectSearchedInflection
  // repaints a visible pane through SetForm, so this line must follow it to judge the new word.
  RedrawButton(switchButton_, HasBlank(pane_.GetTranslationText()) ? kBitmapButtonDisabled : kBitmapButtonNormal);
}

void CInflectionWindow::SizeFormsList() {
  // The list grows to what its names need and never shrinks.
  const sv::Size before = formsList_.GetSizePixel();
  CRowSizer sizer;
  sizer.Start(kSizeKindField, kSizeKindEntries);
  // The present size goes in as a lower limit, which is what keeps the list from shrinking.
  sizer.IncludeSize(before);
  sizer.Add(formsList_, kSizeKindDefault, kSizeKindDefault);
  sizer.Equalize();
  // The pane is attached beside the list, so a wider list moves it and raises the minimum size.
  // During construction the layouts may not be ready yet.
  if (!(formsList_.GetSizePixel() == before) && built_) {
    CAttachLayout& layout = ActiveLayout();
    layout.Solve();
    layout.ComputeMinSize();
  }
  sizer.Clear();
}

// Searches the forms in order and stops at the first row whose text equals the searched word, so a
// spelling that occurs twice selects its first place. Empty texts are passed over, so an empty
// search matches nothing.
void CInflectionWindow::SelectSearchedInflection() {
  const CWideString searched = GetSearchedWord();
  const int32_t forms = session_.GetFormCount(GetPartOfSpeech());
  for (int32_t f = 0; f < forms; ++f) {
    const int32_t count = GetInflectionCount(f);
    int32_t hidden = 0;
    for (int32_t i = 0; i < count; ++i) {
      const CWideString text = GetInflectedForm(f, i);
      if (GetInflectionName(f, i).IsEmpty() || text.GetLength() == 0) {
        // The pane counts shown rows only. If inflection 1 is hidden and inflection 2 matches, the
        // pane's row is 2 - 1 = 1.
        ++hidden;
        continue;
      }
      if (!text.IsEqual(searched)) continue;
      // The form comes first, because the row number selected below refers to this form's rows.
      pane_.SetForm(f);
      for (uint32_t p = 0; p < formMap_.GetCount(); ++p) {
        if (formMap_.GetAt(p) == uint32_t(f)) formsList_.SelectEntryPos(uint16_t(p));
      }
      pane_.SelectItem(uint16_t(i - hidden), false);
      return;
    }
  }
  // Without a match the first listed form is shown with its first row; form 0 stands in when no
  // form has rows.
  pane_.SetForm(formMap_.GetCount() > 0 ? int32_t(formMap_.GetAt(0)) : 0);
  formsList_.SelectEntryPos(0);
  pane_.SelectItem(0, false);
}

// ---- handlers ----------------------------------------------------------------

long CInflectionWindow::OnFormSelect(sv::ListBox*) {
  searchPanel_.GetSearchField().AddToHistory(GetHeadword());
  const int32_t form = GetFormOfPosition(formsList_.GetSelectEntryPos());
  // With no listed form selected the position maps to -1, and the pane keeps its form.
  if (form >= 0) pane_.SetForm(form);
  return 0;
}

void CInflectionWindow::OnInflectionSelected() { searchPanel_.GetSearchField().AddToHistory(GetHeadword()); }

long CInflectionWindow::OnSearchChanged(CSearchPanel* panel) {
  // The text comes from the panel itself, so false keeps it from being written back into the
  // field.
  ShowWord(panel->GetCurrentWord(), false);
  return 0;
}

long CInflectionWindow::OnSearchToggle(CBitmapButton* button) {
  // The state is read after the click: latched means that the panel is now wanted.
  if (button->GetState() == kBitmapButtonLatched) {
    ShowSearchPanel();
  } else {
    HideSearchPanel();
  }
  return 0;
}

void CInflectionWindow::ShowSearchPanel() {
  // Both keep the window's size: only what the layout places changes.
  layoutB_.HideAll();
  searchShown_ = true;
  layoutA_.Solve();
  searchPanel_.ShowLayout();
  layoutA_.ShowAll();
  // Comes last, once the field has been shown and can take the focus.
  searchPanel_.GetSearchField().GrabFocus();
}

void CInflectionWindow::HideSearchPanel() {
  searchPanel_.HideLayout();
  layoutA_.HideAll();
  searchShown_ = false;
  layoutB_.ShowAll();
  // The focus may have been in the panel, which is hidden now.
  focus_.EnsureFocusVisible();
}

long CInflectionWindow::OnCopy(CBitmapButton*) {
  CHistoryComboBox& field = searchPanel_.GetSearchField();
  // With the focus in the search field, the copy concerns the text there; otherwise it is the
  // pane's selected form.
  if (field.HasFocus()) {
    field.Copy();
    return 0;
  }
  sv::Clipboard::Clear();
  sv::Clipboard::CopyString(CRefString::FromWide(GetSelectedInflection()));
  return 0;
}

long CInflectionWindow::OnSwitchLanguage(CBitmapButton* button) {
  // The button may be null, which stands for a call without a click and skips the test.
  if (button != nullptr && button->GetState() == kBitmapButtonDisabled) return 0;
  // A copy is needed, since the repaint caused by the new word overwrites the pane's text.
  const CWideString translation = pane_.GetTranslationText();
  // The session being left is saved before the other one is taken, so each direction keeps its own
  // state. Starting with A to B, the first click saves that in firstSession_ and loads B to A; the
  // second saves B to A and returns to the first.
  if (session_.GetSourceLanguage() == firstSession_.GetSourceLanguage()) {
    firstSession_ = session_;
    session_ = reverseSession_;
  } else {
    reverseSession_ = session_;
    session_ = firstSession_;
  }
  // The old translation becomes the new search word. It must be in the field before the lookup,
  // because the row selection compares with the field's word.
  searchPanel_.SetSearchText(translation, true);
  ShowWord(translation, false);
  // ShowWord returns early when the other language has no such entry; the pane must still be drawn
  // anew with the changed session.
  SelectSearchedInflection();
  UpdateTitle();
  return 0;
}

long CInflectionWindow::OnHelp(CBitmapButton*) {
  // The workbench's own help, in the interface language, at this window's
  // page: no grammar help of the languages is installed.
  CBaseApplication* app = GetBaseApp();
  if (app == nullptr) return 0;
  app->SetDictionaryHelp();
  app->StartHelp(kHelpInflectionWindow);
  return 0;
}

void CInflectionWindow::SetPairSession(const CPairSession& session) {
  session_ = session;
  // The current headword is looked up again in the new session; if it is not found there, the old
  // word stays.
  ShowWord(GetHeadword(), true);
}

CRefString CInflectionWindow::GetTitleText() const { return GetResString(kStrInflectionWindowName); }

void CInflectionWindow::UpdateTitle() {
  // Works on a copy, so the template keeps its placeholder for the next change of languages.
  CRefString title = titleTemplate_;
  ReplacePlaceholder(title, '%', CRefString::FromWide(session_.GetTitle()));
  SetText(title);
}

void CInflectionWindow::RedrawButton(CBitmapButton& button, int state) {
  button.SetState(state);
  button.Invalidate();
  // Paints the button at once instead of waiting for the next round of events.
  button.Update();
}

// ---- commands, size and activation ------------------------------------------

bool CInflectionWindow::ExecuteCommand(uint16_t commandId) {
  CHistoryComboBox& field = searchPanel_.GetSearchField();
  // The search field is handled apart from the focus group: forward it leads to the headword list,
  // and backward to the pane, the group's last member, as it is the first. A false result tells
  // the caller that the command was not handled here.
  switch (commandId) {
    case kCmdFocusNext:
      if (field.HasFocus()) {
        searchPanel_.GetHeadwordList().GrabFocus();
      } else {
        focus_.FocusNext();
      }
      return true;
    case kCmdFocusPrevious:
      if (field.HasFocus()) {
        pane_.GrabFocus();
      } else {
        focus_.FocusPrevious();
      }
      return true;
    case kCmdAcceptSearch:
      field.AddToHistory(field.GetText());
      field.Select();
      return true;
    case kCmdInflectionHelp:
      OnHelp(nullptr);
      return true;
    default:
      return false;
  }
}

sv::Size CInflectionWindow::GetMinimumSize() const {
  const sv::Size min = ActiveLayout().GetMinSize();
  const sv::Size window = GetSizePixel();
  const sv::Size output = GetOutputSizePixel();
  // The layout's minimum counts the inside only, so the frame is added: a minimum of 300 with a
  // window 410 wide and 400 inside gives 310.
  return sv::Size(min.width + window.width - output.width, min.height + window.height - output.height);
}

void CInflectionWindow::Resize() {
  if (!built_) return;
  CAttachLayout& layout = ActiveLayout();
  // Comes before Solve, since it may enlarge the window. A minimized window is left alone, as its
  // size says nothing about the layout.
  if (!IsMinimized()) layout.EnsureMinOutputSize();
  layout.Solve();
  // Only a normal window is recorded, so that the next one does not open with a maximized or
  // minimized size.
  if (!IsMinimized() && !IsMaximized()) StorePlacement(true);
}

void CInflectionWindow::KeyInput(const sv::KeyEvent& event) {
  if (event.GetKeyCode().GetFullCode() == sv::KEY_ESCAPE) {
    // Through the toolkit, so that the window is closed (and deleted) the
    // way its close box does it, after this handler has returned.
    sv::PostClose(*this);
    return;
  }
  CBaseWorkWindow::KeyInput(event);
}

// Tries the right side, then the left, then the screen's right edge. On a screen 1024 wide, with
// the other window at 300 and 500 wide and this one 400 wide, the right side would end at 1208 and
// the left would start at -108, so x becomes 624.
void CInflectionWindow::PlaceBeside(const sv::Window& other) {
  constexpr int32_t kGap = 8;
  const sv::Size screen = sv::System::GetScreenSizePixel();
  const sv::Point at = other.GetPosPixel();
  const sv::Size otherSize = other.GetSizePixel();
  const sv::Size size = GetSizePixel();
  int32_t x = at.x + otherSize.width + kGap;
  if (x + size.width > screen.width) x = at.x - size.width - kGap;
  if (x < 0) x = std::max(0, screen.width - size.width);
  ChangePosPixel(sv::Point(x, std::max(0, at.y)));
}

void CInflectionWindow::Move() {
  // Passes false because a move leaves the size unchanged; only the position is written.
  if (built_ && !IsMinimized() && !IsMaximized()) StorePlacement(false);
  CBaseWorkWindow::Move();
}

void CInflectionWindow::StorePlacement(bool size) {
  if (gPlacement == nullptr) return;
  if (size) {
    // Stores the inside size, the same measure the constructor restores. The record's fields are
    // filled as 16-bit values.
    const sv::Size output = GetOutputSizePixel();
    gPlacement->inflectionWidth = int16_t(output.width);
    gPlacement->inflectionHeight = int16_t(output.height);
  }
  const sv::Point pos = GetPosPixel();
  gPlacement->inflectionX = int16_t(pos.x);
  gPlacement->inflectionY = int16_t(pos.y);
}

void CInflectionWindow::Activate() {
  for (CBitmapButton* button : {static_cast<CBitmapButton*>(&searchToggle_), &copyButton_,
                                &switchButton_, static_cast<CBitmapButton*>(&helpButton_)}) {
    // Tooltips are enabled only while the window is active; Deactivate turns them off again.
    button->EnableTooltip(true);
  }
  if (CBaseApplication* app = GetBaseApp()) {
    app->SelectAccelerators(2);
    app->SetActiveWindow(this);
  }
}

void CInflectionWindow::Deactivate() {
  // An open tooltip would otherwise stay on the screen after the window has lost activation.
  CloseTooltipWindow();
  for (CBitmapButton* button : {static_cast<CBitmapButton*>(&searchToggle_), &copyButton_,
                                &switchButton_, static_cast<CBitmapButton*>(&helpButton_)}) {
    button->EnableTooltip(false);
  }
  // Another window may already have registered itself, and its entry must not be cleared.
  if (CBaseApplication* app = GetBaseApp(); app != nullptr && app->GetActiveWindow() == this) {
    app->SetActiveWindow(nullptr);
  }
}
