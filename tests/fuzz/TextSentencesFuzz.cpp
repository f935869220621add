// Cutting outside text into sentences as text translation does: the input
// is cut into the text and the two protected-text markers. Every word gets
// one mark; read sentence by sentence, the text gives the same words in the
// same order as in one list (a period cut off its word without the copy of
// the word's separator), no sentence is empty, every sentence but the last
// ends with a sentence mark (or the closing quotes and brackets after one)
// and the next begins with a word that stands apart, and both ways leave the
// same trailing separator.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include <string_view>
#include <vector>

#include "analysis/text/TextSentences.h"

namespace text_sentences_fuzz {

namespace {

// A word with a trailing period counts as known by a rule of its own text,
// so that both ways of splitting are taken.
class CKnownByItsLength final : public CKnownWordTest {
 public:
  bool IsKnownWord(const CRefString& word) override { return word.GetLength() % 2 == 0; }
};

}  // namespace

WB_FUZZ_TARGET(TextSentences) {
  const std::vector<std::string> parts = SplitFuzzInput(data, size, 3);
  const CRefString text = CRefString::FromBytes(parts[0].data(), static_cast<uint32_t>(parts[0].size()));
  const CRefString start = CRefString::FromBytes(parts[1].data(), static_cast<uint32_t>(parts[1].size()));
  const CRefString end = CRefString::FromBytes(parts[2].data(), static_cast<uint32_t>(parts[2].size()));

  CKnownByItsLength knownWords;
  const SSentenceWords split = SplitSentenceWords(text, start, end, knownWords);
  const uint32_t count = split.words.GetCount();
  FuzzCheck(split.placement.size() == count, "every word has its mark");
  FuzzCheck(count <= 2 * text.GetLength(), "at most two words per byte of the text");

  CSentenceReader reader(text, start, end, knownWords);
  CSharedWordList sentence;
  uint32_t next = 0;
  uint32_t sum = 0;
  while (reader.NextSentence(sentence)) {
    FuzzCheck(sentence.GetCount() != 0, "sentences are not empty");
    if (next != 0) {
      FuzzCheck(next < count && split.placement[next] == kWordApart,
                "the next sentence stands apart");
    }
    for (uint32_t i = 0; i < sentence.GetCount(); ++i, ++next) {
      FuzzCheck(next < count, "the sentences hold no word the list does not");
      FuzzCheck(sentence.GetText(i) == split.words.GetText(next), "the words agree");
      const bool copied = split.placement[next] == kWordSplitPeriod;
      FuzzCheck(sentence.GetInfo(i) == (copied ? CRefString() : split.words.GetInfo(next)),
                "the separators agree");
      sum += TouchText(sentence.GetText(i)) + TouchText(sentence.GetInfo(i));
    }
    const std::string_view last(split.words.GetText(next - 1).GetText(),
                                split.words.GetText(next - 1).GetLength());
    if (next < count) {
      FuzzCheck(last == "." || last.find_first_not_of("!?") == std::string_view::npos ||
                    split.placement[next - 1] == kWordAttached,
                "a sentence ends with its mark or what closes after it");
    }
  }
  FuzzCheck(next == count, "the sentences hold every word once");
  FuzzCheck(sentence.GetCount() == 0, "no words after the last sentence");
  FuzzCheck(reader.GetTrailing() == split.trailing, "the same trailing separator");
  sum += TouchText(split.trailing);
  KeepResult(sum);
  return 0;
}

}  // namespace text_sentences_fuzz
