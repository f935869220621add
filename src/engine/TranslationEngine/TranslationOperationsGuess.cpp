// The language guess (slots 13 and 38): a few words sampled from the start
// of a text are looked up in the source dictionaries of every language the
// engine translates from, and the language that knows clearly more of them
// than any other wins. The cost is bounded whatever the text's length: at
// most 256 segments are read and 8 words looked up per language.
#include <string>
#include <vector>

#include "analysis/text/TextSegmenter.h"
#include "analysis/text/TextSplitter.h"
#include "engine/TranslationEngine.h"
#include "engine/adaptors/WordAnalyserAdaptor.h"

namespace {

constexpr uint32_t kExaminedSegments = 256;
constexpr uint32_t kMostSamples = 8;
// Sampling steps by a prime far beyond any sample count, so that the
// samples spread over the words instead of taking the first ones.
constexpr uint32_t kSampleStep = 20113;
// Fewer samples than this need a lead of one hit only.
constexpr uint32_t kSamplesForFullLead = 4;

// The text's first characters in 8 bits, as CRefString::FromWide converts
// them (up to a zero character).
CRefString NarrowPrefix(const CWideString& text, uint32_t length) {
  std::string bytes;
  const char16_t* const wide = text.GetBuffer();
  for (uint32_t i = 0; i < length && wide[i] != 0; ++i) {
    bytes += wide[i] < 256 ? static_cast<char>(wide[i]) : '.';
  }
  return CRefString::FromBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// The words (kind 0 segments) among the first segments of the text. Only
// a prefix of the text is converted and cut, grown until it holds one
// segment more than are examined (so the last examined one is whole) or is
// the whole text: a long text costs no more than its first segments.
std::vector<CRefString> SampleableWords(const CWideString& text) {
  std::vector<CRefString> words;
  const uint64_t length = text.GetLength();
  for (uint64_t span = 4096;; span *= 4) {
    const bool whole = span >= length;
    const CRefString prefix = NarrowPrefix(text, static_cast<uint32_t>(whole ? length : span));
    words.clear();
    CTextSegmenter segmenter(prefix, kSplitterPlain);
    CRefString gap;
    CRefString token;
    int kind = 0;
    uint32_t segments = 0;
    while (segments <= kExaminedSegments && segmenter.NextSegment(gap, token, kind)) {
      if (++segments <= kExaminedSegments && kind == kTokenWord) words.push_back(token);
    }
    if (whole || segments > kExaminedSegments) return words;
  }
}

struct SCandidate {
  int32_t langId;
  CWordAnalyserRef* analyser;
  uint32_t hits = 0;
};

// The first direction of each source language, of the two languages only
// when both are given.
std::vector<SCandidate> Candidates(const CDirectionList& directions, int32_t a, int32_t b) {
  std::vector<SCandidate> candidates;
  for (uint32_t i = 0; i < directions.GetCount(); ++i) {
    const SDirectionItem& item = directions.GetAt(i);
    bool earlier = false;
    for (uint32_t j = 0; j < i && !earlier; ++j) {
      earlier = directions.GetAt(j).sourceLangId == item.sourceLangId;
    }
    if (earlier) continue;
    if (a != 0 && b != 0 && item.sourceLangId != a && item.sourceLangId != b) continue;
    candidates.push_back({item.sourceLangId, item.settings.GetSourceAnalyser()});
  }
  return candidates;
}

bool Knows(CWordAnalyserRef* analyser, const CRefString& word) {
  if (analyser == nullptr) return false;
  CWordAnalyserAdaptor adaptor(*analyser);
  if (!adaptor.HasAnalyser()) return false;
  const bool found = adaptor.LookUp(word, 1, 0);
  // The guess has no failure state: a failed look-up is a miss, and its
  // status is not left for the next request of the direction.
  adaptor.GetServices()->SetStatus(0);
  return found;
}

// The winner's LANGID when it leads the others by enough; 0 otherwise.
int32_t Winner(const std::vector<SCandidate>& candidates, uint32_t samples) {
  size_t best = 0;
  for (size_t i = 1; i < candidates.size(); ++i) {
    if (candidates[i].hits > candidates[best].hits) best = i;
  }
  if (candidates[best].hits == 0) return 0;
  uint32_t runnerUp = 0;
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (i != best && candidates[i].hits > runnerUp) runnerUp = candidates[i].hits;
  }
  const uint32_t lead = samples < kSamplesForFullLead ? 1 : 2;
  return candidates[best].hits >= runnerUp + lead ? candidates[best].langId : 0;
}

}  // namespace

int32_t CTranslationEngine::GuessTextLanguage(const CWideString& text, int32_t a, int32_t b) {
  const std::vector<CRefString> words = SampleableWords(text);
  if (words.empty()) return 0;
  std::vector<SCandidate> candidates = Candidates(directions_, a, b);
  if (candidates.empty()) return 0;
  const auto n = static_cast<uint32_t>(words.size());
  const uint32_t samples = n < kMostSamples ? n : kMostSamples;
  uint32_t position = kSampleStep % n;
  for (uint32_t s = 0; s < samples; ++s) {
    for (SCandidate& candidate : candidates) {
      if (Knows(candidate.analyser, words[position])) ++candidate.hits;
    }
    position = (position + kSampleStep) % n;
  }
  return Winner(candidates, samples);
}

int32_t CTranslationEngine::GuessLanguage(const CWideString& text) {
  return GuessTextLanguage(text, 0, 0);
}

int32_t CTranslationEngine::GuessSessionLanguage(int32_t session, const CWideString& text) {
  if (!IsValidSession(session)) return 0;
  return GuessTextLanguage(text, GetSessionSourceLanguage(session),
                           GetSessionTargetLanguage(session));
}
