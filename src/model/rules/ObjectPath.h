// CObjectPath: the full address by which rule code reaches a value: a tree
// path from the current node to a node, then the place inside that node's
// translation structure (which part, which word position of a compound,
// which alternative, which side of the pairing, and a part of speech for
// picking alternatives by category).
//
// A plain record, copied member by member; the tree path inside is a
// copy-on-write handle, so copies share its steps. The default path (every
// member 0, no steps) addresses the source side of the current node with no
// compound position and no alternative given. Nothing here fails; the
// status is only carried (the tree path keeps a status of its own).
//
// Text form: the tree path's text and ".", then "Primary." or "Referents.",
// "CPair[n]." / "CPair[First]." / "CPair[Last].", "Trans[n]." /
// "Trans[First]." / "Trans[Last]." / "Trans[<part-of-speech name>].",
// "Source." or "Target.", and the final "." removed:
// "CurNode.Parent.Primary.CPair[Last].Trans[3].Source".
#pragma once

#include <cstdint>
#include <string>

#include "base/strings/RefString.h"
#include "model/rules/TreePath.h"

// Which part of the reached node.
enum : int32_t {
  kPathPartNode = 0,       // the node itself
  kPathPartPrimary = 1,    // `Primary`: its primary word
  kPathPartReferents = 2,  // `Referents`
};

// Which side of a dictionary pairing; any non-zero side means the target.
enum : int32_t {
  kPathSideSource = 0,
  kPathSideTarget = 1,
};

// Special CPair and Trans indexes; n > 0 means position or alternative n,
// counted from 1.
enum : int32_t {
  kPathIndexNone = 0,             // CPair: the compound's head; Trans: the selected one(s)
  kPathIndexFirst = -1,           // `First`
  kPathIndexLast = -2,            // `Last`
  kPathTransByPartOfSpeech = -3,  // Trans only: the alternatives of partOfSpeech
};

struct CObjectPath {
  // Every member 0, an empty tree path.
  CObjectPath() = default;
  // Member by member: the tree path is shared, the status copied.
  CObjectPath(const CObjectPath& other) = default;
  CObjectPath& operator=(const CObjectPath& other) = default;

  // The same address: the same tree-path steps (with no steps, whether a
  // tree path has a body does not matter) and equal part, side, indexes and
  // part-of-speech code. Statuses are not compared.
  bool Equals(const CObjectPath& other) const;
  // No tree-path steps and the five other members all 0 (a default path,
  // whether or not its tree path has a body).
  bool IsEmpty() const;

  // The text form above; a Trans index of -3 prints the long name of the
  // part-of-speech code (the name of row 0 for a code beyond the table).
  CRefString Format() const;
  // The same text appended to `text`.
  void AppendTo(std::string& text) const;

  int32_t status = 0;
  CTreePath treePath;
  int32_t part = kPathPartNode;
  int32_t side = kPathSideSource;
  int32_t pairIndex = kPathIndexNone;   // the CPair index
  int32_t transIndex = kPathIndexNone;  // the Trans index
  uint8_t partOfSpeech = 0;             // used with kPathTransByPartOfSpeech
};

// The default path on the target side: the current node's target word.
inline CObjectPath TargetSidePath() {
  CObjectPath path;
  path.side = kPathSideTarget;
  return path;
}
