// The names of node kinds and word attributes as rule code writes them, for
// the texts of group nodes, instruction listings and tuple listings.
//
// These are tables of their own, not the keyword table read backwards: at
// a few codes they differ from the keywords (141 is "Particle", not
// ParticleNode; 55 "Root" has no keyword; StringNode 56 and AuxNode 57 are
// keywords but print "Unknown"). Every function answers a fixed text and
// never fails.
#pragma once

#include <cstdint>

#include "base/RefString.h"

// "WordNode", "NounPhrase" ...; "Unknown" for a code without a name.
CRefString GetNodeKindName(uint32_t kind);
// "Word", "TargetWord" ...; the empty string for an id without a name.
CRefString GetAttributeName(uint32_t id);
