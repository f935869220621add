// A keyed-file rule base as a fuzz input: the records of its four files and
// the "modifiable" mark of its header. The input reaches what the rule base
// itself reads (its record codecs, its key checks and its walks); the store
// under the files is written here by our own data manager, whose pages are
// not outside bytes.
//
// Layout: one flags byte (bit 0: the rule base is marked not modifiable),
// then records to the end of the input, each
//   byte     the file: the value modulo 4 (0 rule groups, 1 rule sets,
//            2 compiled bodies, 3 keyed rules)
//   byte     key length n, then n key bytes (the index keeps 40 of them)
//   2 bytes  record length m, little-endian, then m record bytes
// A length past the input takes what is left. Records go in as they stand,
// in input order: a later record of the same key replaces an earlier one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/strings/RefString.h"

// The four files, in the order the input numbers them.
inline constexpr uint32_t kRuleBaseFiles = 4;

struct SRuleBaseRecord {
  uint8_t file = 0;
  std::string key;
  std::string record;
};

struct SRuleBaseInput {
  bool notModifiable = false;
  std::vector<SRuleBaseRecord> records;

  // How many records the input gives the file: no walk over it can answer
  // more names than that.
  uint32_t CountRecords(uint8_t file) const;
};

SRuleBaseInput ParseRuleBaseInput(const uint8_t* data, size_t size);
// The bytes that ParseRuleBaseInput reads back into the same input (keys
// and records cut to 255 and 65535 bytes).
std::string JoinRuleBaseInput(const SRuleBaseInput& input);

// Makes the rule base `path` (its name without extension; no files of that
// name may exist) with the input's mark and records. False when the files
// could not be made; a record the store refuses (an empty one) is left out.
bool WriteRuleBaseInput(const CRefString& path, const SRuleBaseInput& input);
// Every record of the rule base's four files, in key order, and its mark.
// False when a file cannot be opened or read.
bool ReadRuleBaseInput(const CRefString& path, SRuleBaseInput& input);
