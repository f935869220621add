// The engine's inside, for the engine's own units and the engine's tests
// only: the session records, the direction list, the start-up objects and
// the progress callback of an engine. Callers outside the engine (the
// workbench, the documents) never include this header; they reach the
// engine through its operations alone, so no caller holds a session's
// analysers, chains or tables.
//
// Every accessor reads the engine as it is and changes nothing; the
// pointers stay valid as long as the engine and, for a session record,
// until the session table next grows (OpenSession, DuplicateSession).
#pragma once

#include <cstdint>

#include "base/core/AllocationFailure.h"
#include "engine/TranslationEngine.h"
#include "engine/sessions/EngineSession.h"

// A growth of an engine's session table, for the allocation seam.
inline constexpr CAllocationSite kSessionTableGrowth{"engine session table"};

class CEngineInternals {
 public:
  CEngineInternals() = delete;

  // The session record of a valid index; null for a bad one.
  static CEngineSession* GetSession(CTranslationEngine& engine, int32_t session) {
    return engine.GetSession(session);
  }
  static const CDirectionList& GetDirections(const CTranslationEngine& engine) {
    return engine.directions_;
  }
  // The settings every new session starts with.
  static const CDirectionSettings& GetCurrentDirection(const CTranslationEngine& engine) {
    return engine.currentDirection_;
  }
  // Null before start-up, or when start-up could not make them.
  static CEngineConfiguration* GetConfiguration(const CTranslationEngine& engine) {
    return engine.configuration_.get();
  }
  static CEngineCommandLine* GetCommandLine(const CTranslationEngine& engine) {
    return engine.commandLine_.get();
  }
  static const SProgressCallback& GetProgressCallback(const CTranslationEngine& engine) {
    return engine.progress_;
  }
};
