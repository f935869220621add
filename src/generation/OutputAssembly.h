// Output assembly: the last step of translating one sentence. The rules
// have turned the parse tree into the translated tree; AssembleOutput walks
// it and produces
//   - the final output words with their info texts, appended to the result
//     list (not cleared first);
//   - the target token map from the final words back to the words collected
//     from the tree (also stored in the sentence context);
//   - completed word links in the sentence context: the link of every
//     source word gets its target-side texts, output position and
//     features, and output words without a source word of their own get
//     new links.
// On the way it places the Spanish opening exclamation or question mark,
// inserts the quotation marks that the rules attached to groups of words
// (slot `QuoteMark`: opening text, "|", closing text) as punctuation nodes
// of the tree, capitalises the first word, adds the final punctuation
// (inside a closing quotation mark when the sentence ends with one), joins
// adjacent words (WordJoining.h) and applies the surface rules
// (SurfaceRuleApplier.h).
//
// Promises beyond the walk itself:
//   - A quote group that reaches the last node gets its closing mark after
//     its last word, before the final punctuation, so that a final "." goes
//     inside it.
//   - The source-word number a rule left in a word (slot `SupplementId`) is
//     trusted only when it names one of the links the context held when the
//     call began; any other number neither indexes nor grows the links, and
//     the word gets a new link of its own.
//   - Joining pairs only words that came from the tree and stand next to
//     each other in the collected list; the opening mark and the final
//     punctuation are never joined. A change the joining rules make without
//     joining ("a" -> "an" before "hour") is kept.
//   - The surface rules read each collected word's class from the node that
//     produced it, collected once per sentence.
// Nothing is reported: a punctuation node that cannot be made is not
// inserted (its pending closing text is dropped), and the token map and the
// lists keep whatever status their operations set.
#pragma once

#include <cstdint>

#include "model/sentence/SentenceContext.h"
#include "model/sentence/SharedWordList.h"
#include "model/sentence/TokenSourceMap.h"
#include "model/tree/ObjectRef.h"

class CInputSentence;

// What the assembly of one sentence reads.
struct SOutputAssemblyInput {
  // The translated tree's root. Its global variables 1 (`EndPunctuation`,
  // the final punctuation text) and 2 (`FirstWordCaps`, True 1008 to
  // capitalise the first word) are read; punctuation nodes are inserted for
  // quote groups. Every node below the root but its first child (the START
  // marker) is visited in pre-order.
  CObjectRef root;
  // The target language code (1000 English to 1005 Portuguese); another
  // code gets the punctuation rules only.
  int32_t targetLanguage = 0;
  // The source sentence was written in capitals: every result word is
  // upper-cased, after joining and the surface rules.
  bool allCapitals = false;
  // The sentence context whose word links step 1 made, one per source
  // word; its links are completed and its target token map replaced. Null:
  // no links and no map are written.
  CSentenceContextRef* context = nullptr;
};

// What one call did, for measurements.
struct SOutputAssemblyStats {
  uint32_t collectedWords = 0;    // words collected from the tree, marks included
  uint32_t classCollections = 0;  // word-class context collections by the surface rules
};

// Assembles the sentence: appends the final words to `result` and leaves
// the target token map in `targetMap` (replacing what it held).
void AssembleOutput(const SOutputAssemblyInput& input, CSharedWordList& result,
                    CTokenSourceMap& targetMap, SOutputAssemblyStats* stats = nullptr);

// Step 2 of the pass over a sentence whose rules have run: assembles the
// sentence's own tree with its target language, all-capitals flag and
// sentence context, appending the final words to `result`; the target
// token map goes into the context.
void AssembleOutput(CInputSentence& sentence, CSharedWordList& result);
