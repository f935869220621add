/*
 * Collects core readings one at a time through Note and answers look-ups from what has gathered so
 * far, so the cores must be noted before the first question. Noun readings feed a map of gender
 * masks, closed-class readings feed a map keyed by headword and class, and readings of other
 * classes leave no trace. Repeated closed-class readings narrow the stored entry to what they have
 * in common.
 */
#include "CoreFeatures.h"

#include <algorithm>
#include <iterator>

#include "ImportText.h"
#include "WordClasses.h"
#include "base/strings/RefString.h"
#include "model/grammar/AttributeTable.h"
#include "model/grammar/PartOfSpeech.h"

namespace {

// The pronoun classes, in the order a reading of a pronoun that the cores
// hold in several of them takes one.
constexpr uint8_t kPronounClasses[] = {kPosPersonalPronoun, kPosDemonstrative,
                                       kPosPossessiveAdjective, kPosRelative,
                                       kPosInterrogative,   kPosPronoun};

bool IsPronounClass(uint8_t partOfSpeech) {
  return std::find(std::begin(kPronounClasses), std::end(kPronounClasses), partOfSpeech) !=
         std::end(kPronounClasses);
}

// The class goes in as one raw byte after the tab, not as digits; Note and FindClosed must build
// the key the same way.
std::string ClassKey(const std::string& headword, uint8_t partOfSpeech) {
  return headword + '\t' + static_cast<char>(partOfSpeech);
}

// "+Third+Plural" as its names.
std::vector<std::string> AttributeNames(const std::string& text) {
  // Empty pieces are dropped, so the leading '+' adds no name: "+Third+Plural" is cut at 0 and 6
  // and gives "Third" and "Plural".
  std::vector<std::string> names;
  size_t start = 0;
  while (start < text.size()) {
    size_t plus = text.find('+', start);
    if (plus == std::string::npos) plus = text.size();
    if (plus > start) names.push_back(text.substr(start, plus - start));
    start = plus + 1;
  }
  return names;
}

}  // namespace

bool CCoreFeatures::IsClosedClass(uint8_t partOfSpeech) {
  return partOfSpeech == kPosArticle || IsPronounClass(partOfSpeech);
}

void CCoreFeatures::Note(const std::string& headword, uint8_t partOfSpeech,
                         const std::string& attributes, uint8_t pattern) {
  if (headword.empty()) return;
  if (partOfSpeech == kPosNoun) {
    uint32_t genders = 0;
    for (const std::string& name : AttributeNames(attributes)) {
      genders |= FindAttributeMask(CRefString(name.c_str()), kPosNoun) & GenderAttributeMask();
    }
    if (genders != 0) {
      // emplace leaves an existing entry alone, so the first reading with a gender settles the
      // mask for its spelling.
      genders_.emplace(headword, genders);
      genders_.emplace(LowerWindows1252(headword), genders);
    }
    return;
  }
  if (!IsClosedClass(partOfSpeech)) return;
  closedWords_.insert(headword);
  closedWords_.insert(LowerWindows1252(headword));
  std::vector<std::string> names = AttributeNames(attributes);
  const auto [found, added] = closed_.try_emplace(ClassKey(headword, partOfSpeech));
  SClass& known = found->second;
  if (added) {
    known.attributes = std::move(names);
    known.pattern = pattern;
    return;
  }
  // The first reading's order stays.
  std::vector<std::string> shared;
  // Intersects the stored names with the new ones: "Third", "Feminine" met by "Third", "Plural"
  // leaves "Third". Names can drop out but never come back.
  for (std::string& name : known.attributes) {
    const bool inBoth = std::find(names.begin(), names.end(), name) != names.end();
    if (inBoth) shared.push_back(std::move(name));
  }
  known.attributes = std::move(shared);
  known.patternsAgree = known.patternsAgree && known.pattern == pattern;
}

// Looser than FindClosed, which matches as written: with just "sie" noted, "Sie" is held here but
// not found there.
bool CCoreFeatures::HoldsClosed(const std::string& headword) const {
  return closedWords_.count(headword) != 0 || closedWords_.count(LowerWindows1252(headword)) != 0;
}

uint32_t CCoreFeatures::FindGender(const std::string& headword) const {
  auto found = genders_.find(headword);
  if (found == genders_.end()) found = genders_.find(LowerWindows1252(headword));
  return found != genders_.end() ? found->second : 0;
}

bool CCoreFeatures::FindClosed(const std::string& headword, uint8_t partOfSpeech,
                               SClosedWord& word) const {
  if (!IsClosedClass(partOfSpeech)) return false;
  auto found = closed_.find(ClassKey(headword, partOfSpeech));
  if (found == closed_.end() && IsPronounClass(partOfSpeech)) {
    // The caller's class had no entry, so the first pronoun class in table order that has one
    // replaces it, and `word` reports that class. An article gets no such second try.
    for (const uint8_t pronoun : kPronounClasses) {
      found = closed_.find(ClassKey(headword, pronoun));
      if (found != closed_.end()) {
        partOfSpeech = pronoun;
        break;
      }
    }
  }
  if (found == closed_.end()) return false;
  word.partOfSpeech = partOfSpeech;
  word.attributes.clear();
  for (const std::string& name : found->second.attributes) word.attributes += "+" + name;
  word.pattern = found->second.patternsAgree ? found->second.pattern : 0;
  return true;
}
