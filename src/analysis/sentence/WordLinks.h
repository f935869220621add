// The word-link stage, the last part of building a sentence's source
// nodes. The session's sentence context keeps one word link per source
// word of the sentence translated last (what that translation chose for
// the word); this stage renews the context for the new sentence, keeps a
// link only where its word and position still agree, narrows each word
// node to what its link records, numbers the nodes, and stores the
// sentence's token map in the context.
//
// Every token-map entry is paired with the node made from it (the builder
// remembers the pairs); an entry without a node (an inverted mark, a
// held-back final mark, a word whose analysis came back empty) keeps its
// link and touches no node. A link with flag 0 turns its word into a
// literal word, whose node replaces the old one in the tree and in the
// pairs.
//
// The coded texts of a compound (its source and target texts, "#" then
// per part but the last a category letter, the part's text and "--", then
// the last part) come from the context, which callers fill. A text that
// breaks that form (no letter before a "--", a category outside 1 to 20,
// a target text with fewer or more parts than the source text) is never
// read past its end and stops the narrowing of that word: its texts and
// features are then left alone.
//
// No status: a context that cannot be renewed keeps the old one's links;
// a link that cannot be stored is dropped as the context says.
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"
#include "model/sentence/SentenceContext.h"
#include "model/sentence/SharedWordList.h"
#include "model/sentence/TokenSourceMap.h"
#include "model/tree/ObjectRef.h"

// The nodes made from the token-map entries, by entry index; an entry that
// made no node holds an empty reference.
class CEntryNodeArray : public CGrowableArray<CObjectRef> {};

// One part of a compound's coded text.
struct SCodedPart {
  uint8_t category = 0;
  CRefString text;
};
class CCodedPartArray : public CGrowableArray<SCodedPart> {};

// Reads a compound's coded text without its leading "#": the parts before
// the last, each a category letter ("A" plus a code from 1 to 20), the
// part's text and "--"; then the last part's text alone. False for a text
// that breaks the form, or when memory ran out; the outputs are then
// partly written and not to be used.
[[nodiscard]] bool ReadCompoundCodedText(const CRefString& text, CCodedPartArray& parts,
                                         CRefString& last);

// What the stage works on. The languages are the analyser's (999 without
// one) and its other language, for the literal words it makes.
struct SWordLinkSentence {
  const CTokenSourceMap& map;
  const CSharedWordList& words;
  CEntryNodeArray& entryNodes;
  CSentenceContextRef& context;
  int32_t language;
  int32_t otherLanguage;
};

// Runs the stage and answers the all-capitals flag: the flag given, cleared
// when a word node that counts is not in capitals or when no node is.
uint8_t ApplyWordLinks(const SWordLinkSentence& sentence, uint8_t allCapitals);
