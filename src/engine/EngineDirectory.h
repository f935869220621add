// The engine directory: how the workbench finds the translation engine and
// its directions. It sits on the engine server, lists the server's
// directions that pass a source-language filter, a target-language filter
// and a minimum interface level, and names them in a user-interface
// language.
//
// Every language id given to the directory is reduced to its primary
// language (mask 0x3FF). The list of matching directions is a cache of the
// filter's result: every setter empties it and every query (slots 6 to 15)
// fills it again when it is empty. It holds at most 30 directions (the 15
// built-in pairs both ways); a server that reports more has the rest left
// out, never written past the list. A position at or beyond the number of
// matching directions (or below 0) answers the empty item: language 0 and
// the empty name.
//
// The directory speaks of one engine: the engine arguments are accepted
// and ignored. It does not own the server; the caller owns the directory
// and ends it with Release. Not copyable.
#pragma once

#include <array>
#include <cstdint>

#include "base/strings/WideString.h"

class CEngineServerInterface;
class CTranslationEngine;

// The directory's interface: 16 operations and the destructor, in slot
// order.
class CEngineDirectoryInterface {
 public:
  CEngineDirectoryInterface() = default;
  CEngineDirectoryInterface(const CEngineDirectoryInterface&) = delete;
  CEngineDirectoryInterface& operator=(const CEngineDirectoryInterface&) = delete;

  virtual void Release() = 0;                                         // 0
  virtual void SetUiLanguage(int32_t langId) = 0;                     // 1
  virtual void SetSourceFilter(int32_t langId) = 0;                   // 2
  virtual void SetTargetFilter(int32_t langId) = 0;                   // 3
  virtual void SetMinimumLevel(int32_t level) = 0;                    // 4
  virtual void ResetFilter() = 0;                                     // 5
  virtual int32_t GetEngineCount() = 0;                               // 6
  virtual CWideString GetEngineName(int32_t engine) = 0;              // 7
  virtual CWideString GetEngineVersion(int32_t engine) = 0;           // 8
  virtual CWideString GetEngineCopyright(int32_t engine) = 0;         // 9
  virtual int32_t GetEngineLevel(int32_t engine) = 0;                 // 10
  virtual int32_t GetPairCount(int32_t engine) = 0;                   // 11
  virtual CTranslationEngine* OpenEngine(int32_t engine) = 0;         // 12
  virtual int32_t GetPairSource(int32_t engine, int32_t i) = 0;       // 13
  virtual int32_t GetPairTarget(int32_t engine, int32_t i) = 0;       // 14
  virtual CWideString GetPairName(int32_t engine, int32_t i) = 0;     // 15
  virtual ~CEngineDirectoryInterface();                               // 16
};

class CEngineDirectory final : public CEngineDirectoryInterface {
 public:
  // Room for the 15 built-in pairs in both directions.
  static constexpr uint32_t kMaxDirections = 30;

  // Over the server (not owned; it outlives the directory): the user's
  // default language as the interface language, then ResetFilter.
  explicit CEngineDirectory(CEngineServerInterface* server);
  ~CEngineDirectory() override;

  // Releases the server (which does nothing) and deletes the directory.
  void Release() override;
  void SetUiLanguage(int32_t langId) override;
  void SetSourceFilter(int32_t langId) override;
  void SetTargetFilter(int32_t langId) override;
  void SetMinimumLevel(int32_t level) override;
  // Level 1, no language filters.
  void ResetFilter() override;
  // 1 when a direction matches, else 0.
  int32_t GetEngineCount() override;
  CWideString GetEngineName(int32_t engine) override;
  CWideString GetEngineVersion(int32_t engine) override;
  CWideString GetEngineCopyright(int32_t engine) override;
  int32_t GetEngineLevel(int32_t engine) override;
  int32_t GetPairCount(int32_t engine) override;
  // The one engine (made on first use).
  CTranslationEngine* OpenEngine(int32_t engine) override;
  int32_t GetPairSource(int32_t engine, int32_t i) override;
  int32_t GetPairTarget(int32_t engine, int32_t i) override;
  CWideString GetPairName(int32_t engine, int32_t i) override;

  // Inspection.
  int32_t GetUiLanguage() const { return uiLanguage_; }
  int32_t GetMinimumLevel() const { return minimumLevel_; }
  int32_t GetSourceFilter() const { return sourceFilter_; }
  int32_t GetTargetFilter() const { return targetFilter_; }

 private:
  // Fills the matching list when it is empty.
  void FilterDirections();
  // The server's direction at matching position i; -1 outside the list.
  int32_t DirectionAt(int32_t i) const;

  int32_t minimumLevel_ = 1;
  uint16_t sourceFilter_ = 0;
  uint16_t targetFilter_ = 0;
  uint16_t uiLanguage_ = 0;
  int32_t matchCount_ = 0;
  std::array<int32_t, kMaxDirections> matches_{};
  CEngineServerInterface* server_;
};

// Makes sure the engine exists, then a new directory over the static
// server; null when the directory cannot be allocated.
CEngineDirectory* CreateEngineDirectory();

// The user's default language as a primary Windows language id, from the
// locale variables (LC_ALL, then LC_MESSAGES, then LANG): 9 English, 10
// Spanish, 7 German, 12 French, 16 Italian, 22 Portuguese; English for any
// other language and when none is set.
int32_t GetUserDefaultLanguageId();
