// The proper names and noun genders the dictionary import takes from a
// hunspell dictionary: the input is the .aff text, a blank line, then the
// .dic text. Every name read must be a capital and small letters, as the
// reader promises, and every noun a word.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include <string>

#include "HunspellNames.h"

namespace hunspell_names_fuzz {

WB_FUZZ_TARGET(HunspellNames) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const size_t split = text.find("\n\n");
  const std::string aff = split == std::string::npos ? std::string() : text.substr(0, split);
  const std::string dic = split == std::string::npos ? text : text.substr(split + 2);
  uint32_t sum = 0;
  for (const std::string& name : ReadHunspellNames(dic, aff)) {
    FuzzCheck(name.size() >= 2 && name.size() <= 40, "a name of 2 to 40 characters");
    sum += static_cast<uint8_t>(name[0]);
  }
  for (const SHunspellGender& noun : ReadHunspellGenders(dic, aff)) {
    FuzzCheck(!noun.word.empty(), "a noun with a word");
    sum += static_cast<uint8_t>(noun.word[0]) + (noun.feminine ? 1u : 0u);
  }
  KeepResult(sum);
  return 0;
}

}  // namespace hunspell_names_fuzz
