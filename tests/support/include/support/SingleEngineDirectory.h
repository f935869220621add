// A directory of one engine made elsewhere, for the workbench's tests and
// benchmarks: the engine's directions are the pairs, named "<source>/<target>"
// in the directory's interface language. Ends itself with Release.
#pragma once

#include <cstdint>

#include "engine/EngineDirectory.h"
#include "engine/TranslationEngine.h"

// The engine is borrowed: nothing here deletes it, so it must outlive the directory. Engine
// numbers are ignored because there is only one engine.
class CSingleEngineDirectory final : public CEngineDirectoryInterface {
 public:
  explicit CSingleEngineDirectory(CTranslationEngine* engine) : engine_(engine) {}

  // Needs an object made with new, and the pointer is dead after the call.
  void Release() override { delete this; }
  void SetUiLanguage(int32_t langId) override { ui_ = langId; }
  // Filters have no effect: the pairs stay the engine's full list of directions.
  void SetSourceFilter(int32_t) override {}
  void SetTargetFilter(int32_t) override {}
  void SetMinimumLevel(int32_t) override {}
  void ResetFilter() override {}
  int32_t GetEngineCount() override { return 1; }
  CWideString GetEngineName(int32_t) override { return engine_->GetEngineName(ui_); }
  CWideString GetEngineVersion(int32_t) override { return engine_->GetVersionText(); }
  CWideString GetEngineCopyright(int32_t) override { return engine_->GetCopyrightText(ui_); }
  int32_t GetEngineLevel(int32_t) override { return engine_->GetInterfaceLevel(); }
  int32_t GetPairCount(int32_t) override { return engine_->GetDirectionCount(); }
  CTranslationEngine* OpenEngine(int32_t) override { return engine_; }
  // The pair index goes to the engine unchecked; valid ones run from 0 to GetPairCount - 1.
  int32_t GetPairSource(int32_t, int32_t i) override { return engine_->GetDirectionSource(i); }
  int32_t GetPairTarget(int32_t, int32_t i) override { return engine_->GetDirectionTarget(i); }
  // With English as interface language, an English to German direction reads "English/German".
  CWideString GetPairName(int32_t, int32_t i) override {
    CWideString name = engine_->GetLanguageName(engine_->GetDirectionSource(i), ui_);
    name.Append(CWideString::FromText("/"));
    name.Append(engine_->GetLanguageName(engine_->GetDirectionTarget(i), ui_));
    return name;
  }

 private:
  CTranslationEngine* engine_;
  int32_t ui_ = 9;  // English
};
