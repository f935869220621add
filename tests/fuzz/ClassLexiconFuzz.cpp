// A lexicon of word classes (<Language>.classes), which the dictionary
// import writes in one step and reads in the next; then the look-ups the
// import makes for entries that name no part of speech.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include "WordClasses.h"

namespace class_lexicon_fuzz {

namespace {

constexpr const char* kFileName = "Fuzz.classes";

}  // namespace

WB_FUZZ_TARGET(ClassLexicon) {
  const CFuzzEnvironment& environment = FuzzEnvironment();
  if (!environment.WriteFile(kFileName, data, size)) return 0;
  CClassLexicon lexicon;
  uint32_t sum = 0;
  if (lexicon.Read(environment.NativeDirectory() + kFileName)) {
    sum += lexicon.GetWordCount();
    // The words of the file's first lines, as the import looks them up.
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (int line = 0; line < 32 && start < text.size(); ++line) {
      const size_t end = text.find('\n', start);
      const std::string word = text.substr(start, text.find('\t', start) - start);
      const CClassLexicon::SItem* item = lexicon.Find(word);
      const CClassLexicon::SItem* other = lexicon.Find("house");
      sum += ChooseClassFromLexicons(item, other);
      if (item != nullptr) sum += item->partsOfSpeech + item->mostFrequent;
      sum += lexicon.FindGender(word);
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  environment.RemoveFile(kFileName);
  KeepResult(sum);
  return 0;
}

}  // namespace class_lexicon_fuzz
