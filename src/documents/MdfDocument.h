// CMdfDocument: a document under translation, as the engine's document
// operations hold it: the engine and session it is translated in, the name
// its MDF work file gives it, and the result of the last converter run.
//
// The name is "M2" until an import (or SetFileName) replaces it; export
// hands it back to the converter with the translated records. Texts are
// shared on copy. The segment-record list, the work file and the converter
// runs are the document conversion's and come with it; nothing here fails.
#pragma once

#include <cstdint>

#include "base/RefString.h"

class CTranslationEngine;

class CMdfDocument {
 public:
  CMdfDocument();
  virtual ~CMdfDocument() = default;
  CMdfDocument(const CMdfDocument&) = delete;
  CMdfDocument& operator=(const CMdfDocument&) = delete;

  // The engine (not owned) and the session the document is translated in;
  // null and 0 until the document translation sets them.
  CTranslationEngine* GetEngine() const { return engine_; }
  int32_t GetSession() const { return session_; }
  void SetEngine(CTranslationEngine* engine, int32_t session) {
    engine_ = engine;
    session_ = session;
  }

  // The document's name; SetFileName replaces it (the caller's text is
  // shared, not copied).
  const CRefString& GetFileName() const { return fileName_; }
  void SetFileName(const CRefString& name) { fileName_ = name; }

  // The result of the last converter run: 0 when it went well.
  bool HasConverterError() const { return converterResult_ != 0; }
  // Answers the result and forgets it, so a failure is reported once.
  int32_t TakeConverterError();
  void SetConverterError(int32_t result) { converterResult_ = result; }

 private:
  CTranslationEngine* engine_ = nullptr;
  int32_t session_ = 0;
  CRefString fileName_;
  int32_t converterResult_ = 0;
};
