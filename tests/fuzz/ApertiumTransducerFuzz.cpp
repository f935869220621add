// Apertium's compiled transducers, which the dictionary import reads from
// the language-pair packages: the text printed from the bytes, and the
// lookups taken from that text as the import's next step takes them.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include "ApertiumBidix.h"
#include "ApertiumTransducer.h"

namespace apertium_transducer_fuzz {

WB_FUZZ_TARGET(ApertiumTransducer) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string att;
  std::string message;
  uint32_t sum = 0;
  if (PrintApertiumTransducer(bytes, att, message)) {
    for (const std::string& lookup : ApertiumLookupQueries(att)) {
      for (const char c : lookup) sum += static_cast<uint8_t>(c);
    }
  } else {
    sum += static_cast<uint32_t>(message.size());
  }
  KeepResult(sum);
  return 0;
}

}  // namespace apertium_transducer_fuzz
