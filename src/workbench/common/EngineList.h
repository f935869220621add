// CEngineList: the workbench's view of the translation engines. It wraps
// the engine directory, numbers the language pairs of all engines in one
// sequence (pair i belongs to the first engine whose running total of pair
// counts exceeds i), names them for the pair dialog, opens engines on
// demand and opens a pair session for a chosen pair.
//
// CountPairs must run before the pair queries: until it has, they answer as
// if there were no pairs (0, empty names, -1 languages, empty sessions).
// The list keeps at most ten open engines; a pair whose engine would be the
// eleventh is refused with message 15326. The directory is owned and ended
// with Release by CloseAll (and the destructor, when CloseAll was not
// called); the engines are not owned. Not copyable.
#pragma once

#include <array>
#include <cstdint>

#include "base/strings/RefString.h"
#include "base/strings/WideString.h"
#include "workbench/common/PairSession.h"

class CEngineDirectoryInterface;
class CTranslationEngine;

class CEngineList {
 public:
  static constexpr int kMaxOpenEngines = 10;

  // Creates the engine directory, which starts the engine first.
  CEngineList();
  // Over a directory made elsewhere (taken over; null for none).
  explicit CEngineList(CEngineDirectoryInterface* directory);
  ~CEngineList();
  CEngineList(const CEngineList&) = delete;
  CEngineList& operator=(const CEngineList&) = delete;

  // Releases the open engines, then the directory.
  void CloseAll();

  bool HasDirectory() const { return directory_ != nullptr; }
  void SetUiLanguage(int32_t langId) { uiLanguage_ = langId; }
  // Names the directory's pairs in that language (no directory: nothing).
  void SetDirectoryUiLanguage(int32_t langId);
  int32_t GetUiLanguage() const { return uiLanguage_; }

  // Counts the engines and their pairs; 0 without a directory.
  int32_t CountPairs();
  // The directory the engine looked for dictionaries in; empty without a
  // directory or an engine.
  CRefString GetSearchedDirectory();
  int32_t GetPairCount() const { return pairCount_ < 0 ? 0 : pairCount_; }
  // The engines the directory reported at the last count (0 before it).
  int32_t GetEngineCount() const { return engineCount_ < 0 ? 0 : engineCount_; }
  CWideString GetPairName(int32_t pair);
  int32_t GetPairSource(int32_t pair);
  int32_t GetPairTarget(int32_t pair);
  // Opens the engine of the pair and keeps it among the open engines; null
  // when the pair is out of range. Does not check the limit.
  CTranslationEngine* OpenEngineOfPair(int32_t pair);
  // A new session of the pair, in its direction and the list's UI language;
  // empty when the pair cannot be opened.
  CPairSession OpenPair(int32_t pair);

  int GetOpenEngineCount() const { return openCount_; }

 private:
  // The engine holding global pair i and its local number; false when i is
  // out of range.
  bool LocatePair(int32_t pair, int32_t& engine, int32_t& local);

  CEngineDirectoryInterface* directory_ = nullptr;
  std::array<CTranslationEngine*, kMaxOpenEngines> engines_{};
  int openCount_ = 0;
  int32_t uiLanguage_ = 9;
  int32_t engineCount_ = -1;
  int32_t pairCount_ = -1;
};
