// Accept and store of an edited entry: the entry editor holds a word of an
// English-German installation made in a scratch directory, one translation
// line is changed, and Accept validates, stores it in the user dictionary
// and reads the word back, locked, as the editor does after every save.
// Run offscreen.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "WindowBenchMain.h"
#include "base/files/FileRoles.h"
#include "base/files/TextTableFile.h"
#include "engine/configuration/EngineCommandLine.h"
#include "engine/EngineDirectory.h"
#include "engine/TranslationEngine.h"
#include "model/rules/ObjectPath.h"
#include "support/EngineInstallation.h"
#include "support/SingleEngineDirectory.h"
#include "workbench/app/DictionaryEditorApp.h"
#include "workbench/common/EngineList.h"
#include "workbench/common/PairSession.h"
#include "workbench/editor/EditorRows.h"
#include "workbench/editor/EntryEditorPane.h"
#include "workbench/editor/EntrySections.h"
#include "workbench/ui/Application.h"
#include "workbench/ui/Controls.h"
#include "workbench/ui/Resources.h"
#include "workbench/ui/Services.h"

namespace {

constexpr int32_t kEnglish = 9;
constexpr int32_t kGerman = 7;

class CEditorBench {
 public:
  CEditorBench() {
    if (!WindowBenchResourceProblem().empty()) {
      problem_ = WindowBenchResourceProblem();
      return;
    }
    application_ = std::make_unique<CDictionaryEditorApp>();
    installation_ = std::make_unique<CEngineInstallation>(
        SEngineInstallationOptions().Pairs({"EG"}).Entries("EG", {"quiet\tAdj.\truhig\t"}));
    if (!installation_->IsValid() || !installation_->MakeCurrent()) {
      problem_ = "the installation could not be written";
      return;
    }
    SetEngineProgramPath(installation_->FileName("engine"));
    engine_ = std::make_unique<CTranslationEngine>();
    engine_->Initialize(CWideString());
    list_ = std::make_unique<CEngineList>(new CSingleEngineDirectory(engine_.get()));
    list_->SetUiLanguage(kEnglish);
    list_->CountPairs();
    for (int32_t pair = 0; pair < list_->GetPairCount(); ++pair) {
      if (list_->GetPairSource(pair) == kEnglish && list_->GetPairTarget(pair) == kGerman) {
        session_ = list_->OpenPair(pair);
      }
    }
    if (session_.IsEmpty()) {
      problem_ = "no English-German session";
      return;
    }
    window_ = std::make_unique<sv::WorkWindow>(nullptr, sv::ResId(1293));
    accept_ = std::make_unique<sv::PushButton>(window_.get(), sv::ResId(9));
    reject_ = std::make_unique<sv::PushButton>(window_.get(), sv::ResId(10));
    bar_ = std::make_unique<sv::ScrollBar>(window_.get(), sv::ResId(kEditorScrollBarId));
    editor_ = std::make_unique<CEntryEditor>(window_.get(), sv::ResId(kEditorPaneId));
    editor_->SetPairSession(&session_);
    editor_->SetScrollBar(bar_.get());
    editor_->SetDecisionButtons(accept_.get(), reject_.get());
    window_->Show();
    editor_->Show();
    const CTransWordArray words = session_.FindEntries(CWideString::FromText("quiet"));
    if (words.GetCount() == 0) {
      problem_ = "the word is not in the dictionary";
      return;
    }
    editor_->EditWordAt(CObjectPath(), words.GetAt(0));
    if (editor_->CountRows() < 3) problem_ = "the editor shows no translation line";
  }

  ~CEditorBench() {
    editor_.reset();
    bar_.reset();
    reject_.reset();
    accept_.reset();
    window_.reset();
    session_ = CPairSession();
    list_.reset();
    engine_.reset();
    installation_.reset();
    SetEngineProgramPath(CRefString());
    TheTextTable().Close();
    ReleaseFileLayer();
    application_.reset();
  }

  // Empty when the editor holds the word; else what went wrong.
  const std::string& GetProblem() const { return problem_; }

  // Changes the translation line and accepts; true when the line was
  // stored (the editor then holds the word again, unmodified).
  bool EditAndAccept(const char* text) {
    for (int32_t row = 0; row < editor_->CountRows(); ++row) {
      CEntrySection* section = editor_->GetSectionAt(row);
      if (section->GetKind() == kSectionWordClass) {
        static_cast<CWordClassSection*>(section)->SetPattern(255);
      }
    }
    editor_->SelectRow(2, false, true);
    if (editor_->GetCurrentSection()->GetKind() != kSectionTranslation) return false;
    editor_->GetTranslationRow().GetEdit().SetText(CRefString(text));
    editor_->Accept();
    return !editor_->IsModified();
  }

 private:
  std::unique_ptr<CDictionaryEditorApp> application_;
  std::unique_ptr<CEngineInstallation> installation_;
  std::unique_ptr<CTranslationEngine> engine_;
  std::unique_ptr<CEngineList> list_;
  CPairSession session_;
  std::unique_ptr<sv::WorkWindow> window_;
  std::unique_ptr<sv::PushButton> accept_;
  std::unique_ptr<sv::PushButton> reject_;
  std::unique_ptr<sv::ScrollBar> bar_;
  std::unique_ptr<CEntryEditor> editor_;
  std::string problem_;
};

// Message boxes are answered with their default at once (none is expected).
class CDefaultAnswers : public sv::IMessBoxHook {
 public:
  short Answer(const sv::SMessBoxRecord&) override {
    ++count;
    return sv::RET_OK;
  }
  int count = 0;
};

void BM_AcceptAndStoreAnEditedEntry(benchmark::State& state) {
  CDefaultAnswers answers;
  sv::IMessBoxHook* previous = sv::SetMessBoxHook(&answers);
  {
    CEditorBench bench;
    if (!bench.GetProblem().empty()) {
      state.SkipWithError(bench.GetProblem().c_str());
    } else {
      bool flip = false;
      for (auto _ : state) {
        flip = !flip;
        if (!bench.EditAndAccept(flip ? "still" : "ruhig")) {
          state.SkipWithError("the edit was not stored");
          break;
        }
      }
      state.counters["messages"] = answers.count;
    }
  }
  sv::SetMessBoxHook(previous);
}
BENCHMARK(BM_AcceptAndStoreAnEditedEntry)->Unit(benchmark::kMillisecond);

}  // namespace

// Each benchmark run makes and ends its own editor and engine.
void ReleaseWindowBench() {}
