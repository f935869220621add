// The engine server: the engine's registration face. One static server
// exists for the whole process; it knows the engine's names, class
// identifiers and version, lists the translation directions under names and
// identifiers of their own, and hands out the one CTranslationEngine.
//
// Names and identifiers are returned as text only: nothing is registered
// with the operating system and nothing is written anywhere. The server
// never creates the engine: until GetTranslationEngine has made one, every
// slot gives its "without engine" answer (empty texts, 0 counts, -1 ids),
// except the server's own names, which never depend on the engine. The
// engine, once made, lives until the process ends; the server never deletes
// it.
#pragma once

#include "base/strings/WideString.h"

class CTranslationEngine;

// The server's interface: 15 operations and the destructor, in slot order.
class CEngineServerInterface {
 public:
  CEngineServerInterface() = default;
  CEngineServerInterface(const CEngineServerInterface&) = delete;
  CEngineServerInterface& operator=(const CEngineServerInterface&) = delete;

  virtual void Release() = 0;                                        // 0
  virtual CWideString GetEngineName(int uiLangId) = 0;               // 1
  virtual CWideString GetCopyrightText(int uiLangId) = 0;            // 2
  virtual CWideString GetVersionText() = 0;                          // 3
  virtual int GetInterfaceLevel() = 0;                               // 4
  virtual int GetDirectionCount() = 0;                               // 5
  virtual CWideString GetDirectionProgramName(int direction) = 0;    // 6
  virtual CWideString GetDirectionVersionedName(int direction) = 0;  // 7
  virtual CWideString GetDirectionGuid(int direction) = 0;           // 8
  virtual CWideString GetServerName() = 0;                           // 9
  virtual CWideString GetServerVersionedName() = 0;                  // 10
  virtual CWideString GetServerGuid() = 0;                           // 11
  virtual int GetDirectionSource(int direction) = 0;                 // 12
  virtual int GetDirectionTarget(int direction) = 0;                 // 13
  virtual CWideString GetDirectionTitle(int direction, int uiLangId) = 0;  // 14
  virtual ~CEngineServerInterface();                                 // 15
};

// A direction argument is an index into the engine's direction list; a bad
// index gives the empty text (and -1 for the language ids).
class CEngineServer final : public CEngineServerInterface {
 public:
  CEngineServer() = default;
  ~CEngineServer() override;

  // Does nothing: the server is static.
  void Release() override;
  CWideString GetEngineName(int uiLangId) override;
  CWideString GetCopyrightText(int uiLangId) override;
  CWideString GetVersionText() override;
  int GetInterfaceLevel() override;
  int GetDirectionCount() override;
  // "Tivorenza." + the English name of the source + "." + that of the
  // target, e.g. "Tivorenza.German.English".
  CWideString GetDirectionProgramName(int direction) override;
  // The program name followed by ".1"; empty when the program name is.
  CWideString GetDirectionVersionedName(int direction) override;
  // The class identifier of the direction's (source, target) pair.
  CWideString GetDirectionGuid(int direction) override;
  CWideString GetServerName() override;           // "Tivorenza"
  CWideString GetServerVersionedName() override;  // "Tivorenza.1"
  CWideString GetServerGuid() override;
  int GetDirectionSource(int direction) override;
  int GetDirectionTarget(int direction) override;
  // Source name + "/" + target name, both in the UI language; "/" alone for
  // a bad index.
  CWideString GetDirectionTitle(int direction, int uiLangId) override;
};

// The static server (never null).
CEngineServer* GetEngineServer();

// The one engine: made and initialised on the first call, the same object
// on every later call. Null when it could not be allocated; the next call
// then tries again. The argument is not used.
CTranslationEngine* GetTranslationEngine(const CWideString& unused);

// The engine when GetTranslationEngine has made it, else null; never makes
// one.
CTranslationEngine* PeekTranslationEngine();
