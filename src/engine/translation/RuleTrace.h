// What a rule trace shows of a sentence's tree: one line per node, and
// the nodes before and after a call of a rule set side by side, so that a
// rule writer sees why a rule did or did not fire.
//
// A word node's line holds its surface word, its live readings (part of
// speech, headword, the forms of its features, its lexical attributes and
// feature specifications, the target headword), written the way the rules
// test them (Verb "go":PastTense+TakesDO+"TPofS=Verb" > "ir"), the selected
// one marked with '*', and the values set on it (Target.Tense=TNS_Preterite;
// a node number such as VerbSubject=#2 names the node the sentence
// registered under that number, and a node so registered starts its line
// with its number). Every other node is written by its own Format.
//
// A snapshot holds each node it wrote, so that a node the call deletes
// cannot come back as a new node at the same address. The lines are
// Windows-1252, as the engine's text. Nothing fails.
#pragma once

#include <cstdint>
#include <vector>

#include "base/strings/RefString.h"
#include "model/tree/ObjectRef.h"

class CTranslationEngine;

struct STraceNode {
  CObjectRef node;
  // Parent steps below the root's children (0 for a child of the root).
  int32_t depth = 0;
  CRefString line;
};

using CTraceSnapshot = std::vector<STraceNode>;

// Every node below the root, in tree order.
CTraceSnapshot TakeTraceSnapshot(const CObjectRef& root);

// One node's line, without indentation; the root gives the registered
// nodes' numbers.
CRefString FormatTraceNode(const CObjectRef& node, const CObjectRef& root);

// The two snapshots as lines, each ending in a line end: "  before:" and
// the nodes before the call, those the call deleted marked '-'; "  after:"
// and the nodes after it, new ones marked '+', changed ones '~'. Nodes are
// indented by their depth.
CRefString FormatTraceChange(const CTraceSnapshot& before, const CTraceSnapshot& after);

// How deep the session's paused debug run is: 1 in main, one more for
// each call in progress (each keyed rule a stage runs counts as one); 0
// without a run.
uint32_t GetDebugCallDepth(CTranslationEngine& engine, int32_t session);
