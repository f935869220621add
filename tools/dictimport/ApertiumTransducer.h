// The compiled transducer file of an Apertium language pair (lttoolbox's
// ".bin"), printed as the text lt-print writes for it, byte for byte, so
// that the import reads its dictionaries without running lt-print.
//
// The file, as its bytes show: "LTTB" and 8 bytes of feature bits; then
// numbers in a variable-length big-endian code, the top two bits of the
// first byte giving the length (1 to 4 bytes, 6 to 30 bits of value).
//   the alphabet  letters (a count, code points), tags (a count, each a
//                 length and code points: a name without brackets) and
//                 symbol pairs (a count, each input and output). A symbol
//                 is stored plus the tag count: below it a tag (tag i is
//                 i + 1 below), at it epsilon, above it a code point.
//   the sections  a count; each a name, "LTTD" and 8 bytes of feature
//                 bits, the initial state, the final states (a count,
//                 each the step from the previous one), the number of
//                 states, and per state its transitions: a count, each the
//                 pair index as the step from the previous transition's
//                 and the target as its distance forward from the state,
//                 counted round the number of states.
// lt-print writes each section's transitions state by state in the file's
// order, "from\tto\tinput\toutput\t0.000000\t", with epsilon as "ε" and a
// tag in brackets, no character escaped; then its final state,
// "state\t0.000000". A section with several final states gets one more,
// numbered after the others, that each final state reaches first on
// epsilon. "--" lines separate the sections.
//
// What these files never hold and lt-print's treatment of which is not
// known is refused rather than guessed at: a feature bit (one marks stored
// weights), an initial state other than 0, no final state or one twice,
// two transitions of a state on one pair, and an epsilon pair leaving a
// final state of a section with several. So is a truncated file and one
// with bytes after its last section. Nothing throws.
#pragma once

#include <string>

// The lt-print text of the transducer file's bytes, into `att`; false with
// a message saying where the file fails to read (and `att` unspecified).
[[nodiscard]] bool PrintApertiumTransducer(const std::string& bytes, std::string& att,
                                           std::string& message);
