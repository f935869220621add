// Cutting outside text into sentences as text translation does: the input
// is cut into the text and the two protected-text markers. Every word gets
// one mark, the sentence ends ascend and close with the word count, every
// end but the last follows a sentence mark (or the closing quotes and
// brackets after one) and comes before a word that stands apart, and the
// sentences together hold every word once.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include <string_view>
#include <vector>

#include "analysis/TextSentences.h"

namespace {

// A word with a trailing period counts as known by a rule of its own text,
// so that both ways of splitting are taken.
bool KnownByItsLength(const CRefString& word) { return word.GetLength() % 2 == 0; }

}  // namespace

WB_FUZZ_TARGET(TextSentences) {
  const std::vector<std::string> parts = SplitFuzzInput(data, size, 3);
  const CRefString text = CRefString::FromBytes(parts[0].data(), static_cast<uint32_t>(parts[0].size()));
  const CRefString start = CRefString::FromBytes(parts[1].data(), static_cast<uint32_t>(parts[1].size()));
  const CRefString end = CRefString::FromBytes(parts[2].data(), static_cast<uint32_t>(parts[2].size()));

  const SSentenceWords split = SplitSentenceWords(text, start, end, &KnownByItsLength);
  const uint32_t count = split.words.GetCount();
  FuzzCheck(split.placement.size() == count, "every word has its mark");
  FuzzCheck(count <= 2 * text.GetLength(), "at most two words per byte of the text");

  const std::vector<uint32_t> ends = SentenceEnds(split);
  FuzzCheck(!ends.empty() && ends.back() == count, "the last sentence ends with the text");
  uint32_t begin = 0;
  uint32_t words = 0;
  uint32_t sum = TouchText(split.trailing);
  for (const uint32_t stop : ends) {
    FuzzCheck(stop >= begin && (stop > begin || stop == count), "sentences are not empty");
    if (stop < count) {
      FuzzCheck(split.placement[stop] == kWordApart, "the next sentence stands apart");
    }
    const CSharedWordList sentence = SentenceWords(split, begin, stop);
    FuzzCheck(sentence.GetCount() == stop - begin, "a sentence holds its words");
    for (uint32_t i = 0; i < sentence.GetCount(); ++i) {
      sum += TouchText(sentence.GetText(i)) + TouchText(sentence.GetInfo(i));
    }
    words += sentence.GetCount();
    begin = stop;
  }
  FuzzCheck(words == count, "the sentences hold every word once");
  KeepResult(sum);
  return 0;
}
