// The names of the codes that compiled rules carry: node kinds, attribute
// ids, attribute values and built-in procedure numbers, for the texts of
// group nodes, instruction listings and tuple listings.
//
// These are tables of their own, not the keyword table read backwards: at
// a few codes they differ from the keywords (141 is "Particle", not
// ParticleNode; 55 "Root" has no keyword; StringNode 56 and AuxNode 57 are
// keywords but print "Unknown"). Every function answers a fixed text and
// never fails.
#pragma once

#include <cstdint>

#include "base/strings/RefString.h"

// "WordNode", "NounPhrase" ...; "Unknown" for a code without a name.
CRefString GetNodeKindName(uint32_t kind);
// "Word", "TargetWord" ...; the empty string for an id without a name.
CRefString GetAttributeName(uint32_t id);
// "None" for 0, "TNS_Present" for 1000 ...; the empty string otherwise
// (the stage numbers 1 to 8 included).
CRefString GetAttributeValueName(uint32_t value);
// "InflectWord" for 300; the empty string for every other number.
CRefString GetIntrinsicName(int32_t number);
