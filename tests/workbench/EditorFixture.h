// The entry editor on a real engine: an English-German installation whose
// main dictionary (GEN, under the user dictionary USER) holds a few "qu"
// words, with a further read-only dictionary EGTECH that start-up finds
// beside it. The dictionary list is then GEN, USER, TECH: items 0 and 1
// are chain member 0, item 2 member 1.
//
// The installation is made before the engine starts, so a test can fork a
// second process (which starts an engine of its own) before this process
// opens the user dictionary. The editor sits in a dictionary window made
// from its resource, with the window's Accept and Reject buttons and the
// editor's scroll bar.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "WorkbenchTestSupport.h"
#include "base/FileRoles.h"
#include "base/TextTableFile.h"
#include "engine/EngineCommandLine.h"
#include "engine/TranslationEngine.h"
#include "model/reading/EntryRecord.h"
#include "workbench/editor/EditorRows.h"
#include "workbench/editor/EntryEditorPane.h"
#include "workbench/editor/EntrySections.h"
#include "workbench/app/Messages.h"
#include "workbench/app/PairSession.h"
#include "workbench/ui/Controls.h"
#include "workbench/ui/Window.h"

inline constexpr int32_t kItemMain = 0;
inline constexpr int32_t kItemUser = 1;
inline constexpr int32_t kItemTech = 2;
inline constexpr int32_t kMemberOverlay = 0;
inline constexpr int32_t kMemberTech = 1;

// An entry entry of an English noun, as the editor writes it.
inline CDictionaryEntry EditorNounEntry(const char* headword, const std::vector<std::string>& lines) {
  CDictionaryEntry entry(kLangEnglish, kLangGerman);
  for (const std::string& line : lines) {
    CEntryRecord record;
    record.SetText(CRefString::FromText(headword));
    record.SetCategory(1);
    record.SetMark(255);
    record.SetString1(CRefString::FromText(line.c_str()));
    record.SetFlag('*');
    static_cast<void>(entry.GetReadings().Append(record));
  }
  return entry;
}

class CEditorTest : public CInstalledEngineTest {
 protected:
  void TearDown() override {
    editor_.reset();
    accept_.reset();
    reject_.reset();
    bar_.reset();
    window_.reset();
    session_ = CPairSession();
    list_.reset();
    CInstalledEngineTest::TearDown();
  }

  // The installation, current for this process (and any child forked
  // after it).
  void Install() {
    CInstalledEngineTest::Install(
        SEngineInstallationOptions().Pairs({"EG"}).Entries(
            "EG", {"quark\tNoun\tQuark\t", "quiet\tAdj.\truhig\t", "quill\tNoun\tFeder\t",
                   "quill\tNoun\tKiel\t"}),
        [](CEngineInstallation& installation) {
          ASSERT_TRUE(installation.WriteFlatDictionary(
              "EGTECH", "EG", {"quail\tNoun\tWachtel\t", "quark\tNoun\tQuarkspeise\t"}));
        });
  }

  // The engine, an English-German session and the editor in its window.
  void StartEditor() {
    StartEngine();
    list_ = std::make_unique<CEngineList>(new CSingleEngineDirectory(engine_.get()));
    list_->SetUiLanguage(kLangEnglish);
    ASSERT_GT(list_->CountPairs(), 0);
    for (int32_t pair = 0; pair < list_->GetPairCount(); ++pair) {
      if (list_->GetPairSource(pair) == kLangEnglish && list_->GetPairTarget(pair) == kLangGerman) {
        session_ = list_->OpenPair(pair);
      }
    }
    ASSERT_FALSE(session_.IsEmpty());
    ASSERT_EQ(session_.GetDictionaryCount(), 3);
    window_ = std::make_unique<sv::WorkWindow>(nullptr, sv::ResId(1293));
    accept_ = std::make_unique<sv::PushButton>(window_.get(), sv::ResId(9));
    reject_ = std::make_unique<sv::PushButton>(window_.get(), sv::ResId(10));
    bar_ = std::make_unique<sv::ScrollBar>(window_.get(), sv::ResId(kEditorScrollBarId));
    editor_ = std::make_unique<CEntryEditor>(window_.get(), sv::ResId(kEditorPaneId));
    editor_->SetPairSession(&session_);
    editor_->SetScrollBar(bar_.get());
    editor_->SetDecisionButtons(accept_.get(), reject_.get());
    editor_->SetOwnerLink(sv::Link::Of<&CEditorTest::OnOwner>(this));
    window_->Show();
    editor_->Show();
  }

  void Start() {
    ASSERT_NO_FATAL_FAILURE(Install());
    ASSERT_NO_FATAL_FAILURE(StartEditor());
  }

  long OnOwner(CEntryEditor* editor) {
    states_.push_back(editor->GetOwnerState());
    return 1;
  }

  static CWideString Wide(const char* text) { return CWideString::FromText(text); }

  // The entry word of a headword, as the entry view hands it over.
  CTransWord Word(const char* headword) {
    const CTransWordArray words = session_.FindEntries(Wide(headword));
    EXPECT_GT(words.GetCount(), 0u) << headword;
    return words.GetAt(0);
  }

  void Edit(const char* headword) { editor_->EditWordAt(CObjectPath(), Word(headword)); }

  static CDictionaryEntry NounEntry(const char* headword, const std::vector<std::string>& lines) {
    return EditorNounEntry(headword, lines);
  }

  // "translation" of every reading the member holds for the headword.
  std::vector<std::string> Lines(int32_t member, const char* headword) {
    const CDictionaryEntry entry = session_.GetEntry(member, Wide(headword));
    std::vector<std::string> lines;
    for (uint32_t i = 0; i < entry.GetReadings().GetCount(); ++i) {
      lines.push_back(ToUtf8(entry.GetReadings().GetAt(i).GetString1()));
    }
    static_cast<void>(session_.TakeStatus());
    return lines;
  }
  int32_t EntryStatus(int32_t member, const char* headword) {
    const int32_t status = session_.GetEntry(member, Wide(headword)).GetEntryStatus();
    static_cast<void>(session_.TakeStatus());
    return status;
  }

  // The kind of the section at each row: 'h', 'w' or 't'.
  std::string Shape() const {
    std::string shape;
    for (int32_t row = 0; row < editor_->CountRows(); ++row) {
      switch (editor_->GetSectionAt(row)->GetKind()) {
        case kSectionHeadword: shape += 'h'; break;
        case kSectionWordClass: shape += 'w'; break;
        case kSectionTranslation: shape += 't'; break;
        default: shape += '?'; break;
      }
    }
    return shape;
  }
  // The translations of the translation rows, in row order.
  std::vector<std::string> Translations() const {
    std::vector<std::string> texts;
    for (int32_t row = 0; row < editor_->CountRows(); ++row) {
      CEntrySection* section = editor_->GetSectionAt(row);
      if (section->GetKind() == kSectionTranslation) {
        texts.push_back(ToUtf8(static_cast<CTranslationSection*>(section)->GetTranslation()));
      }
    }
    return texts;
  }

  // What the user picks in the inflection-pattern dialog for the word
  // class at that row: the main dictionaries' records carry none, and the
  // check asks for one where the engine offers several.
  void ChoosePattern(int32_t row, uint8_t pattern) {
    CEntrySection* section = editor_->GetSectionAt(row);
    ASSERT_EQ(section->GetKind(), kSectionWordClass);
    static_cast<CWordClassSection*>(section)->SetPattern(pattern);
  }

  // Types a line into the translation row at that row.
  void TypeLine(int32_t row, const char* text) {
    editor_->SelectRow(row, false, true);
    ASSERT_EQ(editor_->GetCurrentSection()->GetKind(), kSectionTranslation);
    editor_->GetTranslationRow().GetEdit().SetText(FromUtf8(text));
  }

  std::unique_ptr<CEngineList> list_;
  CPairSession session_;
  std::unique_ptr<sv::WorkWindow> window_;
  std::unique_ptr<sv::PushButton> accept_;
  std::unique_ptr<sv::PushButton> reject_;
  std::unique_ptr<sv::ScrollBar> bar_;
  std::unique_ptr<CEntryEditor> editor_;
  std::vector<int32_t> states_;
};
