// The entry view on a real engine: an English-German installation whose
// German-English dictionary adds a few nouns of every gender, a word with
// two translations and an annotation, a word with a one-letter annotation
// and a word combination ("Haus und Hof") under "Haus"; German compounds
// such as "Haustür" are split by the analysis into their parts.
//
// The view sits in a dictionary window made from its resource, with the
// window's ids, and asks the fixture whether it is editing.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/strings/RefString.h"
#include "base/strings/WideString.h"
#include "fixtures/EngineFixture.h"
#include "fixtures/WorkbenchTestSupport.h"
#include "model/elements/TransWord.h"
#include "model/rules/ObjectPath.h"
#include "workbench/common/PairSession.h"
#include "workbench/entryview/EntryBodyPane.h"
#include "workbench/entryview/EntryHeaderPane.h"
#include "workbench/entryview/EntryView.h"
#include "workbench/ui/Window.h"

// The dictionary window's ids of the view, its panes and its bars.
enum : uint16_t {
  kDictionaryWindow = 1293,
  kViewId = 22,
  kHeaderPaneId = 23,
  kBodyPaneId = 22,
  kHorizontalBarId = 24,
  kVerticalBarId = 25,
};

class CEntryViewTest : public CWorkbenchEngineTest {
 protected:
  static SEngineInstallationOptions Options() {
    return SEngineInstallationOptions().Entries(
        "GE", {"Tür\tNoun\tdoor\t+Feminine", "Haus\tNoun\tbuilding\t+Neuter\tthe structure",
               "Kind\tNoun\tchild\t+BothGenders", "Ding\tNoun\tthing\t",
               "Tor\tNoun\tgate\t+Neuter\tx", "Bank\tNoun\tbench\t+Feminine",
               "Bank\tNoun\tbank\t+Feminine\tmoney", "Hof\tNoun\tcourtyard\t+Masculine",
               "Haus\tNoun\thouse and home\t+Neuter\tidiom\tHaus und Hof"});
  }

  void TearDown() override {
    view_.reset();
    window_.reset();
    entries_ = CTransWordArray();
    session_ = CPairSession();
    CWorkbenchEngineTest::TearDown();
  }

  void StartView(bool withEditor = false) {
    ASSERT_NO_FATAL_FAILURE(Start(Options()));
    session_ = OpenPair("GE");
    ASSERT_FALSE(session_.IsEmpty());
    window_ = std::make_unique<sv::WorkWindow>(nullptr, sv::ResId(kDictionaryWindow));
    view_ = std::make_unique<CEntryView>(window_.get(), kViewId, kHeaderPaneId, kBodyPaneId,
                                         kHorizontalBarId, kVerticalBarId, withEditor);
    ASSERT_TRUE(view_->IsWired());
    view_->SetPairSession(&session_);
    view_->SetIsEditingHdl(sv::Link::Of<&CEntryViewTest::OnIsEditing>(this));
    window_->Show();
    view_->Show();
  }

  static CWideString Wide(const char* utf8) { return FromUtf8(utf8).ToWide(); }

  // Looks the word up as the dictionary window does and shows it.
  void Show(const char* word, const char* preselect = "", uint8_t code = 0) {
    entries_ = session_.LookupEntries(Wide(word));
    view_->ShowEntries(&entries_, CObjectPath(), FromUtf8(preselect), code);
    LayOut();
  }

  // Runs the paints the view's panes are waiting for.
  void LayOut() {
    if (view_->IsHeaderShown()) view_->GetHeaderPane().Update();
    view_->GetBodyPane().Update();
  }

  CEntryHeaderPane& Header() { return view_->GetHeaderPane(); }
  CEntryBodyPane& Body() { return view_->GetBodyPane(); }

  // The texts of the body's items, as UTF-8.
  std::vector<std::string> BodyTexts() {
    std::vector<std::string> texts;
    for (uint16_t i = 0; i < Body().GetItemCount(); ++i) texts.push_back(ToUtf8(Body().GetItem(i).text));
    return texts;
  }
  std::vector<int32_t> BodyKinds() {
    std::vector<int32_t> kinds;
    for (uint16_t i = 0; i < Body().GetItemCount(); ++i) kinds.push_back(Body().GetItem(i).kind);
    return kinds;
  }

  // The height of one line of a pane's font.
  static int32_t LineHeight(const CScrollControl& pane) {
    CLineMetrics metrics;
    metrics.Add(pane.GetFontMetric());
    return metrics.height;
  }

  // A point inside a rectangle, in the pane's pixels.
  static sv::Point Inside(const CScrollControl& pane, const sv::Rectangle& rect) {
    const sv::Rectangle r = pane.LogicToPixel(rect);
    return sv::Point(r.left + 1, r.top + 1);
  }

  long OnIsEditing(CEntryView*) { return editing_ ? 1 : 0; }

  CPairSession session_;
  CTransWordArray entries_;
  std::unique_ptr<sv::WorkWindow> window_;
  std::unique_ptr<CEntryView> view_;
  bool editing_ = false;
};
