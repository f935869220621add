/*
 * Answers questions about the one translation engine and its directions by asking the server,
 * after narrowing the directions by source, target and interface level. Setters store a primary
 * language or a level and drop the cached matches. Each query first calls FilterDirections, which
 * rebuilds them when the list is empty, and the pair queries then turn a position into a server
 * direction through DirectionAt. The server reports no directions until GetTranslationEngine has
 * made the engine, so CreateEngineDirectory calls that before it builds a directory.
 */
#include "engine/EngineDirectory.h"

#include <new>
#include <string>

#include "engine/EngineServer.h"
#include "platform/Environment.h"

namespace engine_directory {

constexpr int32_t kPrimaryLanguageMask = 0x3FF;
constexpr int32_t kEnglishLangId = 9;

// Keeps the low ten bits, so a regional id falls back to its language: 0x0407 (1031) gives 7. An
// id with those bits all zero gives 0, which the two filters read as no restriction.
uint16_t Primary(int32_t langId) { return static_cast<uint16_t>(langId & kPrimaryLanguageMask); }

}  // namespace engine_directory

CEngineDirectoryInterface::~CEngineDirectoryInterface() = default;

CEngineDirectory::CEngineDirectory(CEngineServerInterface* server)
    : uiLanguage_(engine_directory::Primary(GetUserDefaultLanguageId())), server_(server) {
  ResetFilter();
}

CEngineDirectory::~CEngineDirectory() = default;

void CEngineDirectory::Release() {
  if (server_ != nullptr) server_->Release();
  // The object must have come from new, as in CreateEngineDirectory, and no member may be touched
  // after this.
  delete this;
}

// --- The filter ----------------------------------------------------------------------

void CEngineDirectory::SetUiLanguage(int32_t langId) {
  matchCount_ = 0;
  uiLanguage_ = engine_directory::Primary(langId);
}

void CEngineDirectory::SetSourceFilter(int32_t langId) {
  matchCount_ = 0;
  sourceFilter_ = engine_directory::Primary(langId);
}

void CEngineDirectory::SetTargetFilter(int32_t langId) {
  matchCount_ = 0;
  targetFilter_ = engine_directory::Primary(langId);
}

void CEngineDirectory::SetMinimumLevel(int32_t level) {
  matchCount_ = 0;
  minimumLevel_ = level;
}

// Leaves the interface language as it is, since that affects names and not which directions match.
void CEngineDirectory::ResetFilter() {
  matchCount_ = 0;
  minimumLevel_ = 1;
  sourceFilter_ = 0;
  targetFilter_ = 0;
}

void CEngineDirectory::FilterDirections() {
  // An empty list doubles as the mark of a stale one, so a filter that matches nothing runs again
  // at each query. A directory used before the engine existed therefore finds its directions later
  // without a setter call.
  if (matchCount_ != 0 || server_ == nullptr) return;
  const int32_t count = server_->GetDirectionCount();
  for (int32_t d = 0; d < count; ++d) {
    // The list has room for the built-in directions; a server that
    // reports more has the rest left out.
    if (matchCount_ >= static_cast<int32_t>(kMaxDirections)) break;
    // The level is asked of the server as a whole, not of direction d.
    if (server_->GetInterfaceLevel() < minimumLevel_) continue;
    if (sourceFilter_ != 0 && sourceFilter_ != server_->GetDirectionSource(d)) continue;
    if (targetFilter_ != 0 && targetFilter_ != server_->GetDirectionTarget(d)) continue;
    // Keeps the server's index, not the languages. With directions 7 to 9, 9 to 7 and 7 to 12 and
    // source filter 7, the list is 0, 2, so position 1 means server direction 2.
    matches_[static_cast<uint32_t>(matchCount_++)] = d;
  }
}

int32_t CEngineDirectory::DirectionAt(int32_t i) const {
  if (i < 0 || i >= matchCount_) return -1;
  return matches_[static_cast<uint32_t>(i)];
}

// --- The queries -----------------------------------------------------------------------

int32_t CEngineDirectory::GetEngineCount() {
  FilterDirections();
  return matchCount_ > 0 ? 1 : 0;
}

CWideString CEngineDirectory::GetEngineName(int32_t) {
  FilterDirections();
  return server_ != nullptr ? server_->GetEngineName(uiLanguage_) : CWideString();
}

CWideString CEngineDirectory::GetEngineVersion(int32_t) {
  FilterDirections();
  return server_ != nullptr ? server_->GetVersionText() : CWideString();
}

CWideString CEngineDirectory::GetEngineCopyright(int32_t) {
  FilterDirections();
  return server_ != nullptr ? server_->GetCopyrightText(uiLanguage_) : CWideString();
}

int32_t CEngineDirectory::GetEngineLevel(int32_t) {
  FilterDirections();
  return server_ != nullptr ? server_->GetInterfaceLevel() : 0;
}

int32_t CEngineDirectory::GetPairCount(int32_t) {
  FilterDirections();
  return matchCount_;
}

CTranslationEngine* CEngineDirectory::OpenEngine(int32_t) {
  FilterDirections();
  return GetTranslationEngine(CWideString());
}

int32_t CEngineDirectory::GetPairSource(int32_t, int32_t i) {
  FilterDirections();
  const int32_t direction = DirectionAt(i);
  // A direction of 0 or more also proves that there is a server: without one the list stays empty
  // and DirectionAt gives -1.
  return direction < 0 ? 0 : server_->GetDirectionSource(direction);
}

int32_t CEngineDirectory::GetPairTarget(int32_t, int32_t i) {
  FilterDirections();
  const int32_t direction = DirectionAt(i);
  return direction < 0 ? 0 : server_->GetDirectionTarget(direction);
}

CWideString CEngineDirectory::GetPairName(int32_t, int32_t i) {
  FilterDirections();
  const int32_t direction = DirectionAt(i);
  return direction < 0 ? CWideString() : server_->GetDirectionTitle(direction, uiLanguage_);
}

// --- Making one ---------------------------------------------------------------------------

CEngineDirectory* CreateEngineDirectory() {
  (void)GetTranslationEngine(CWideString());
  return new (std::nothrow) CEngineDirectory(GetEngineServer());
}

int32_t GetUserDefaultLanguageId() {
  static const char* const kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::string locale;
  for (const char* variable : kVariables) {
    if (PlatformGetEnv(variable, locale) && !locale.empty()) break;
    // Leaves the text empty if no variable is set, so the lookup below ends at English.
    locale.clear();
  }
  struct SCode {
    const char* code;
    int32_t langId;
  };
  static constexpr SCode kCodes[] = {{"en", 9},  {"es", 10}, {"de", 7},
                                     {"fr", 12}, {"it", 16}, {"pt", 22}};
  // "de_DE.UTF-8", "pt_BR", "fr": the language is the first two letters.
  const std::string code = locale.substr(0, 2);
  for (const SCode& known : kCodes) {
    // The comparison is exact and in lower case; a locale such as "C" matches no entry.
    if (code == known.code) return known.langId;
  }
  return engine_directory::kEnglishLangId;
}
