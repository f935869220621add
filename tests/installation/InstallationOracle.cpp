/*
 * Turns UTF-8 word-list lines into records and serves them from an in-memory map. Headwords stay
 * UTF-8 until AddEntry, which converts them to Windows-1252 and files them under an upper-case
 * folded key. Lookups use the bytes of the given key unchanged, so a caller has to fold it the
 * same way first.
 */
#include "InstallationOracle.h"

#include <fstream>
#include <sstream>

#include "model/grammar/LanguageTable.h"
#include "model/reading/ReadingHandles.h"
#include "morphology/MorphologyText.h"
#include "platform/Text.h"

namespace {

// The part-of-speech names the word lists use, by code.
const std::map<std::string, uint8_t>& PartOfSpeechCodes() {
  static const auto* const codes = new std::map<std::string, uint8_t>{
      {"Noun", 1}, {"Pron", 2}, {"Verb", 3}, {"Adj.", 4}, {"Adv.", 5}, {"Dem.", 8},
      {"Art.", 9}, {"Rel.", 10}, {"PAdj", 12}, {"Intr", 13}, {"PPro", 14}, {"Qnt.", 20}};
  return *codes;
}

std::string Key(const CRefString& text) { return std::string(text.GetText(), text.GetLength()); }

}  // namespace

CRefString FromUtf8(const std::string& utf8) {
  const std::string text = Utf8ToWin1252(utf8);
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

std::string ToUtf8(const CRefString& text) { return Win1252ToUtf8(Key(text)); }

std::vector<SListedWord> ReadWordList(const std::string& path, std::string& error) {
  std::vector<SListedWord> words;
  std::ifstream in(path);
  if (!in) {
    error = "cannot read " + path;
    return words;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    std::istringstream fields(line);
    std::string pos;
    int inflectionClass = 0;
    SListedWord word;
    if (!(fields >> pos) || pos[0] == '#') continue;
    const auto code = PartOfSpeechCodes().find(pos);
    // The class is read as an int because extracting into a uint8_t would take one character, '1'
    // out of "12"; the range check then keeps the later cast lossless.
    if (code == PartOfSpeechCodes().end() || !(fields >> inflectionClass >> word.headword) ||
        inflectionClass < 1 || inflectionClass > 254) {
      // Reading goes on after a bad line, so a non-empty error can come with a usable list of the
      // good lines.
      if (error.empty()) error = path + ":" + std::to_string(number) + ": bad line";
      continue;
    }
    // A headword of several words keeps its blanks.
    std::string rest;
    while (fields >> rest) word.headword += " " + rest;
    word.partOfSpeech = code->second;
    word.inflectionClass = static_cast<uint8_t>(inflectionClass);
    words.push_back(word);
  }
  return words;
}

void CWordListDictionary::AddEntry(const SListedWord& word) {
  const CRefString text = FromUtf8(word.headword);
  // Headwords that fold to the same key become separate readings, in the order they were added.
  entries_[Key(FoldUpper(text, GetFirstLanguage()))].push_back(
      {text, word.partOfSpeech, word.inflectionClass});
}

bool CWordListDictionary::ContainsKey(const CRefString& key) {
  return entries_.count(Key(key)) != 0;
}

bool CWordListDictionary::FindNearest(const CRefString& key, CWordHandle& entry) {
  entry.ClearReadings();
  // The first key not below the asked one in byte order counts as found, so true does not mean an
  // exact match: with CANE and CASA stored, CARO yields the readings of CASA.
  const auto found = entries_.lower_bound(Key(key));
  if (found == entries_.end()) return false;
  for (const SEntry& reading : found->second) {
    entry.AppendReading(MakeEntryInfoHandle(reading.headword, reading.partOfSpeech,
                                            reading.inflectionClass, GetZeroFeatureVector(),
                                            CAttributeSet(0), CRefString(), CRefString(),
                                            CRefString()));
  }
  return true;
}

