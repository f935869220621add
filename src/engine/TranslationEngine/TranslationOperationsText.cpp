// Text translation (slot 27) and its steps: splitting a text into words
// and cutting them into sentences (analysis/text/TextSentences.h), one
// pass of the direction's driver per sentence, and joining the translated
// words back into text (model/sentence/TokenSpacing.h).
//
// Sentence by sentence: the instruction limit, the question mark and the
// final punctuation of a pass all belong to one sentence, and a sentence
// whose pass fails costs only that sentence (it comes out as its source
// words, with status 11) while the rest of the text is still translated.
// What one sentence hands to the next is the referent memory of its word
// map, so that a pronoun finds its antecedent in an earlier sentence; the
// word links start afresh with every sentence, because a link renewed for
// the next sentence is kept wherever the same word stands at the same
// position, and would narrow an unrelated word to an earlier sentence's
// choice.
//
// Separators (protected stretches, markup) come out once each, near their
// words, whatever the pass did with those words (MatchSeparators).
//
// A sentence longer than kLongestPass words (a line without sentence
// marks, a table flattened into text) is cut into pieces that each get a
// pass of their own, at a clause mark where one is near (TextSentences.h).
// A pass's budgets (tree insertions, moved nodes, instructions) are counted
// for the whole run, and the rules spend them per word: a sentence of some
// fourteen thousand words exhausts them, and all of it would come out as
// its source. A piece of kLongestPass words spends a small part of them.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/text/TextSentences.h"
#include "engine/TranslationEngine.h"
#include "engine/TranslationEngine/SessionKnownWords.h"
#include "engine/TranslationEngine/WideText.h"
#include "engine/sessions/EngineSession.h"
#include "model/sentence/TokenSpacing.h"

namespace {

// Far beyond any sentence written as one, far below what exhausts a pass.
constexpr uint32_t kLongestPass = 200;

// A fresh word map that starts from the referent memory the previous
// sentence left; the first sentence's is empty.
CSentenceContextRef NextSentenceMap(const CSentenceContextRef& previous) {
  CSentenceContextRef map;
  if (previous.HasContext()) {
    map.SetReferentMemoryA(previous.GetReferentMemoryA());
    map.SetReferentMemoryB(previous.GetReferentMemoryB());
  }
  return map;
}

// Puts the separator of input word `word` (of `words`) before the output
// word at the same relative place; an empty output gets a word of its own.
void GiveBackSeparator(const CRefString& separator, uint32_t word, uint32_t words,
                       CSharedWordList& output) {
  const uint32_t count = output.GetCount();
  if (count == 0) {
    (void)output.AppendPair(CRefString(), separator);
    return;
  }
  // Rounded: the first word's place is the first, the last word's the last.
  const uint32_t at =
      words < 2 ? 0
                : static_cast<uint32_t>((uint64_t{word} * (count - 1) + (words - 1) / 2) /
                                        (words - 1));
  CRefString joined = separator;
  joined += output.GetInfo(at);
  output.SetEntry(at, output.GetText(at), joined);
}

// The pass writes a word's separator (a protected stretch, markup) before
// the word's translation, but not always once: the sentence's final mark
// is written anew without it, an inverted mark is dropped, a word the
// rules delete takes it along, and a word translated into several words
// ("ne vas pas") gives it to each of them. The output gets the input's
// separators as often as the input held them: a copy beyond that is
// dropped (the first place keeps it), and a missing one goes before the
// output word at the same relative place in the sentence, the final
// mark's before the final mark.
void MatchSeparators(const CSharedWordList& input, CSharedWordList& output) {
  // The input words whose separators the output has not shown yet.
  std::vector<uint32_t> missing;
  for (uint32_t i = 0; i < input.GetCount(); ++i) {
    if (!input.GetInfo(i).IsEmpty()) missing.push_back(i);
  }
  for (uint32_t i = 0; i < output.GetCount(); ++i) {
    const CRefString& separator = output.GetInfo(i);
    if (separator.IsEmpty()) continue;
    const auto found = std::find_if(missing.begin(), missing.end(), [&](uint32_t word) {
      return AsView(input.GetInfo(word)) == AsView(separator);
    });
    if (found != missing.end()) {
      missing.erase(found);
    } else {
      output.SetEntry(i, output.GetText(i), CRefString());
    }
  }
  for (const uint32_t word : missing) {
    GiveBackSeparator(input.GetInfo(word), word, input.GetCount(), output);
  }
}

CRefString FromString(const std::string& text) {
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

}  // namespace

CSharedWordList CTranslationEngine::SplitTextWords(int32_t session, const CRefString& text) {
  CEngineSession* const record = GetSession(session);
  if (record == nullptr) return CSharedWordList();
  // Copies: the known-word test reaches the record again while the
  // splitter reads the markers.
  const CRefString beginMarker = record->beginMarker;
  const CRefString endMarker = record->endMarker;
  CSessionKnownWords knownWords(*record);
  return SplitSentenceWords(text, beginMarker, endMarker, knownWords).words;
}

CRefString CTranslationEngine::JoinTranslatedWords(const CSharedWordList& output,
                                                   const CSentenceContextRef& wordMap,
                                                   const CRefString& beginMarker,
                                                   const CRefString& endMarker,
                                                   bool withSeparators) {
  std::string out;
  CTokenSpacing spacing;
  AppendJoinedWords(out, spacing, output, wordMap, SUnfoundMarkers{beginMarker, endMarker},
                    withSeparators);
  return FromString(out);
}

bool CTranslationEngine::RunTextSentence(CEngineSession& session, CSharedWordList& input,
                                         CSharedWordList& output, CSentenceContextRef& wordMap) {
  CRuleRunDriver* const driver = session.direction.GetDriver();
  // A driver without a rule base returns at once and leaves no status once
  // its first one is taken: its sentences are failures all the same.
  if (driver == nullptr || driver->GetRuleBase() == nullptr || GetSourceChain(session) == nullptr) {
    return false;
  }
  driver->RunSentence(&session, input, output, wordMap, CObjectRef(), session.options, nullptr,
                      nullptr);
  return driver->TakeStatus() == 0;
}

CWideString CTranslationEngine::TranslateText(int32_t session, const CWideString& text) {
  if (GetSession(session) == nullptr) return CWideString();
  CEngineSession& record = *GetSession(session);
  // The text becomes engine text once, here, and the translation wide text
  // once, at the end; everything between, the known-word questions of the
  // reader included, reads the 8-bit text.
  const CRefString narrow = Narrow(text);
  // The words are read one sentence at a time: what a long text keeps is
  // its own bytes, the translation and one sentence.
  CSessionKnownWords knownWords(record);
  CSentenceReader reader(narrow, record.beginMarker, record.endMarker, knownWords, kLongestPass);
  if (GetSourceChain(record) != nullptr) (void)PrepareChain(record);
  const SUnfoundMarkers markers =
      UnfoundMarkersFor(record.options.GetSelectedValueNameOf(CRefString("Unfound Word Marker")));

  std::string out;
  CTokenSpacing spacing;
  CSentenceContextRef previous;
  CSharedWordList input;
  std::vector<uint8_t> blanks;
  // The sentence's marks keep the blanks the text gave them.
  CSpacedMarks marks;
  while (reader.NextSentence(input, &blanks)) {
    if (input.GetCount() == 0) continue;  // every word lost to memory
    marks.StartSentence();
    for (uint32_t i = 0; i < input.GetCount(); ++i) {
      marks.NoteToken(AsView(input.GetText(i)), i < blanks.size() && blanks[i] != 0);
    }
    CSharedWordList output;
    CSentenceContextRef wordMap = NextSentenceMap(previous);
    const CSharedWordList source = input;
    if (RunTextSentence(record, input, output, wordMap)) {
      MatchSeparators(source, output);
      AppendJoinedWords(out, spacing, output, wordMap, markers, true, &marks);
      previous = wordMap;
    } else {
      record.status = kSessionStatusAnalyserFailed;
      AppendJoinedWords(out, spacing, input, CSentenceContextRef(), SUnfoundMarkers(), true, &marks);
    }
  }
  // A protected stretch after the last word is kept too.
  const CRefString& trailing = reader.GetTrailing();
  if (!trailing.IsEmpty()) {
    if (spacing.WantsBlankBefore(AsView(trailing))) out += ' ';
    out += AsView(trailing);
  }
  // Byte by byte into wide text, as CRefString::ToWide converts, without
  // a narrow copy of the whole translation on the way.
  return CWideString::FromText(out.c_str());
}
