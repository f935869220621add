/*
 * Hands out the process's one engine and answers for it through a static server object. The shared
 * state is g_engine: GetTranslationEngine sets it, and the server methods that speak of the engine
 * read it anew on each call, so their answers turn from empty to real once it is set. A caller
 * that needs directions must therefore call GetTranslationEngine first. Direction names build on
 * each other: the program name comes from two language names, the versioned name from the program
 * name.
 */
#include "engine/EngineServer.h"

#include "base/core/NeverDestroyed.h"
#include "engine/TranslationEngine.h"
#include "model/grammar/LanguageTable.h"

namespace {

constexpr const char* kServerName = "Tivorenza";
constexpr const char* kVersionSuffix = ".1";
constexpr int32_t kEnglishLangId = 9;

// Set once GetTranslationEngine has made and initialised the engine; the
// engine itself is never destroyed, so neither is this pointer's target.
CTranslationEngine* g_engine = nullptr;

// The static server, ready before any other file's static initialiser runs.
constinit CNeverDestroyed<CEngineServer> g_server;

// Works on a copy of the left text, so a caller may assign the result back to the variable it
// passed in.
CWideString Join(const CWideString& left, const char* middle, const CWideString& right) {
  CWideString text = left;
  text.Append(CWideString::FromText(middle));
  text.Append(right);
  return text;
}

}  // namespace

CEngineServerInterface::~CEngineServerInterface() = default;

CEngineServer::~CEngineServer() = default;

CEngineServer* GetEngineServer() { return &g_server.Get(); }

CTranslationEngine* GetTranslationEngine(const CWideString& unused) {
  (void)unused;
  if (g_engine == nullptr) {
    CTranslationEngine* engine = CTranslationEngine::GetSingleInstance();
    if (engine != nullptr) {
      engine->Initialize(CWideString());
      // Set only after Initialize has returned, so the server methods and PeekTranslationEngine do
      // not hand out an engine that is still being set up.
      g_engine = engine;
    }
  }
  return g_engine;
}

CTranslationEngine* PeekTranslationEngine() { return g_engine; }

void CEngineServer::Release() {}

CWideString CEngineServer::GetEngineName(int uiLangId) {
  return g_engine != nullptr ? g_engine->GetEngineName(uiLangId) : CWideString();
}

CWideString CEngineServer::GetCopyrightText(int uiLangId) {
  return g_engine != nullptr ? g_engine->GetCopyrightText(uiLangId) : CWideString();
}

CWideString CEngineServer::GetVersionText() {
  return g_engine != nullptr ? g_engine->GetVersionText() : CWideString();
}

int CEngineServer::GetInterfaceLevel() {
  // The 0 given without an engine lies below the engine directory's default minimum level of 1.
  return g_engine != nullptr ? g_engine->GetInterfaceLevel() : 0;
}

int CEngineServer::GetDirectionCount() {
  return g_engine != nullptr ? g_engine->GetDirectionCount() : 0;
}

CWideString CEngineServer::GetDirectionProgramName(int direction) {
  if (g_engine == nullptr) return CWideString();
  const int32_t source = g_engine->GetDirectionSource(direction);
  const int32_t target = g_engine->GetDirectionTarget(direction);
  // The engine answers -1 for an index outside its list, so a bad direction ends here instead of
  // giving a name with missing parts.
  if (source <= 0 || target <= 0) return CWideString();
  CWideString name = CWideString::FromText(kServerName);
  // English is fixed here so that the program name stays the same whatever the user's interface
  // language; GetDirectionTitle is the one that follows it.
  name = Join(name, ".", g_engine->GetLanguageName(source, kEnglishLangId));
  return Join(name, ".", g_engine->GetLanguageName(target, kEnglishLangId));
}

CWideString CEngineServer::GetDirectionVersionedName(int direction) {
  CWideString name = GetDirectionProgramName(direction);
  // Without this test a bad direction would be named ".1".
  if (name.GetLength() == 0) return CWideString();
  name.Append(CWideString::FromText(kVersionSuffix));
  return name;
}

CWideString CEngineServer::GetDirectionGuid(int direction) {
  if (g_engine == nullptr) return CWideString();
  return GetPairClassId(g_engine->GetDirectionSource(direction),
                        g_engine->GetDirectionTarget(direction));
}

CWideString CEngineServer::GetServerName() { return CWideString::FromText(kServerName); }

CWideString CEngineServer::GetServerVersionedName() {
  // The suffix goes in as the middle part and brings its own dot, so the empty right side adds
  // nothing.
  return Join(CWideString::FromText(kServerName), kVersionSuffix, CWideString());
}

CWideString CEngineServer::GetServerGuid() { return GetServerClassId(); }

int CEngineServer::GetDirectionSource(int direction) {
  // Uses -1 and not 0 for no engine, the same answer the engine gives for a bad index.
  return g_engine != nullptr ? g_engine->GetDirectionSource(direction) : -1;
}

int CEngineServer::GetDirectionTarget(int direction) {
  return g_engine != nullptr ? g_engine->GetDirectionTarget(direction) : -1;
}

CWideString CEngineServer::GetDirectionTitle(int direction, int uiLangId) {
  if (g_engine == nullptr) return CWideString();
  return Join(g_engine->GetLanguageName(g_engine->GetDirectionSource(direction), uiLangId), "/",
              g_engine->GetLanguageName(g_engine->GetDirectionTarget(direction), uiLangId));
}
