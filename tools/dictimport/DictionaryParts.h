// A direction's main dictionary in several flat files. A flat file
// addresses its records with 24 bits (16 MB); a direction whose records
// need more is written as parts that the direction's chain reads in order
// (<S><T>GEN, then <S><T>GEN2, <S><T>GEN3 ...), so no entry is left out for
// size. Every key lives in exactly one part, so a look-up finds all of a
// headword's readings in one file; the keys the core dictionary holds go to
// the first part with the core, the others in key order, a part taking
// keys until its estimated record bytes reach the budget.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The most parts a direction may have; the chain's configuration looks for
// as many.
constexpr uint32_t kMaxDictionaryParts = 9;

struct SPartKey {
  std::string key;      // the dictionary key
  uint64_t bytes;       // the estimated record bytes of its readings
  bool core;            // the core dictionary has readings under it
};

// The part (0 the first) of each key, in the keys' order; `partCount` the
// parts used. A key larger than the budget still gets a part of its own.
std::vector<uint32_t> AssignDictionaryParts(const std::vector<SPartKey>& keys, uint64_t budget,
                                            uint32_t& partCount);

// The file of a part: the path itself for part 0, else the number before
// the extension ("EGGEN.IDD", part 1: "EGGEN2.IDD").
std::string DictionaryPartPath(const std::string& path, uint32_t part);
