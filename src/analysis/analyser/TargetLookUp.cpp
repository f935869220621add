// The readings of a word of a pair's target text: by default the word must
// be a headword of the target dictionary written exactly so; a pair whose
// entry asks for it has the word analysed as an inflected form instead.
#include <cstdint>

#include "analysis/analyser/SharedWords.h"
#include "analysis/analyser/WordAnalyser.h"
#include "base/strings/LangString.h"
#include "base/strings/RefString.h"
#include "model/words/WordHandle.h"

namespace {
// The reading state that marks a reading for removal.
constexpr uint8_t kReadingRemoved = 1;
}  // namespace

bool CSourceWordAnalyser::LookUpTargetWord(const CRefString& text, CWordHandle& handle,
                                           bool formMode) {
  handle.ClearReadings();
  SetStatus(0);
  const CLangString word(text, GetLanguage());
  CLangString key(MakeKey(text), GetLanguage());
  if (formMode) {
    const CRefString asLookedUp = key.GetText();
    if (!DictionaryAnalysis(key, handle)) return false;
    // When clitics were split off, the readings are the host's: they are
    // judged against the host, which the word with its clitics never fits.
    const bool hostOnly = key.GetText().Compare(asLookedUp, 0) != kCompareEqual;
    return SelectReadingsByCase(0, hostOnly ? key : word, handle);
  }
  if (!MakeWordHandle(key, handle)) return false;
  for (uint8_t r = 0; r < handle.GetReadingCount(); ++r) {
    if (handle.GetReadingEntryText(r).Compare(text, 0) != kCompareEqual) {
      handle.SetReadingState(r, kReadingRemoved);
    }
  }
  RemoveOwnExcludedReadings(handle);
  CInflector* inflector = module_.Get() != nullptr ? module_.Get()->GetInflector() : nullptr;
  if (inflector != nullptr) inflector->AssignClassFeatures(handle, -1);
  if (!ResolveReferenceReadings(handle)) return false;
  handle.SetAnalysisText(text);
  handle.SetAnalysisText2(CRefString());
  // A headword that exists only with other capitals leaves no reading: the
  // word is not found, rather than found with nothing to translate by.
  return handle.GetReadingCount() != 0;
}

bool CSourceWordAnalyser::SplitCompound(CRefString& text, CResolvedWordHandle& word,
                                        uint8_t nonHeadword) {
  const CRefString key = CWordCache::MakeKey(text, nonHeadword, 0);
  uint8_t unused = 0;
  bool found = false;
  if (targetCache_.FindKey(key, word, unused, found)) {
    SetStatus(0);
    return found;
  }
  found = LookUpTargetWord(text, word, nonHeadword != 0);
  // A look-up that failed for want of memory or a broken file is not kept.
  if (GetStatus() == 0 && word.GetStatus() == 0) targetCache_.InsertKey(key, word, 0, found);
  return found;
}
