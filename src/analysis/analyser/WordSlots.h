// The slots of a source word that the analysis marks (attribute ids of the
// rule language), shared by the analyser's operations.
#pragma once

#include <cstdint>

enum : int32_t {
  kSlotWordText = 0,         // the written word of a compound or a token
  kSlotCapitalInitial = 10,  // the word began with a capital
  kSlotAllCapitals = 11,     // the word was written in capitals
  kSlotNotFound = 60,        // no dictionary knows the word
  kSlotFoundText = 61,       // the text the dictionary found
  kSlotCompoundPart = 64,    // the part of a compound a reading stands for
};
