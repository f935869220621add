// The reader of Apertium's bilingual dictionaries: the lemmas of a
// transducer as lt-print writes it, and lt-proc -b's answers taken apart
// into pairs with our classes and genders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApertiumBidix.h"
#include "PivotPairs.h"
#include "WordClasses.h"
#include "base/strings/RefString.h"
#include "model/grammar/AttributeTable.h"
#include "model/grammar/PartOfSpeech.h"

namespace {

uint32_t NounAttribute(const char* name) {
  return FindAttributeMask(CRefString(name), kPosNoun);
}

std::string Transition(int from, int to, const std::string& in, const std::string& out) {
  return std::to_string(from) + '\t' + std::to_string(to) + '\t' + in + '\t' + out +
         "\t0.000000\t\n";
}

// Two sections as lt-print writes them. The first holds "house<n>", the
// multi-word "bank# of<n>", a number pattern (a state that loops on
// digits) and epsilon on either side; the second spells out a pattern:
// four letters in four places, 256 paths over 17 transitions.
std::string TransducerText() {
  const std::string epsilon = "\xCE\xB5";
  std::string text;
  const std::string house = "house";
  for (int i = 0; i < 5; ++i) text += Transition(i, i + 1, house.substr(i, 1), i < 4 ? "x" : epsilon);
  text += Transition(5, 6, "<n>", "<n>");
  text += Transition(6, 7, epsilon, "<f>");
  const std::string bank = "bank# of";
  text += Transition(0, 8, "b", "o");
  for (int i = 1; i < static_cast<int>(bank.size()); ++i) {
    text += Transition(7 + i, 8 + i, bank.substr(i, 1), "r");
  }
  text += Transition(15, 6, "<n>", "<n>");
  text += Transition(0, 16, "1", "1");
  text += Transition(16, 16, "2", "2");
  text += Transition(16, 6, "<n>", "<n>");
  text += "7\t0.000000\n--\n";
  for (int place = 0; place < 4; ++place) {
    for (const char* letter : {"a", "b", "c", "d"}) text += Transition(place, place + 1, letter, letter);
  }
  text += Transition(4, 5, "<n>", "<n>");
  text += "5\t0.000000\n";
  return text;
}

TEST(ApertiumBidixTest, TheWordsOfTheTransducerBecomeLookupsAndPatternsAreLeftOut) {
  EXPECT_EQ(ApertiumLookupQueries(TransducerText()),
            (std::vector<std::string>{"^bank# of<n>$", "^house<n>$"}));
  EXPECT_TRUE(ApertiumLookupQueries("").empty());
}

// Each line of lt-print's text is told by its fields: four or more with a
// number in the second are a transition, one or two a final state, and
// anything else is no part of a path. The base spells "a<n><f>", final
// in state 3; each case adds lines that must change nothing, or that end
// a second path, "a<n>", in state 2.
TEST(ApertiumBidixTest, EachLineIsReadByItsFields) {
  const std::string base = "0\t1\ta\ta\t0.000000\n1\t2\t<n>\t<n>\n2\t3\t<f>\t<f>\t0.000000\n";
  struct SCase {
    const char* what;
    std::string lines;
    std::vector<std::string> lookups;
  };
  const std::vector<SCase> cases = {
      {"a final state without a weight", "3\n", {"^a<n><f>$"}},
      {"a final state with a weight, the text unended", "3\t0.000000", {"^a<n><f>$"}},
      {"a second final state", "3\n2\t0.000000\n", {"^a<n>$", "^a<n><f>$"}},
      {"three fields are no transition", "3\n2\t4\t<m>\n4\n", {"^a<n><f>$"}},
      {"a target that is no number", "3\n2\tx\t<m>\t<m>\t0.000000\n", {"^a<n><f>$"}},
      {"a source that is no number", "3\nx\t2\n", {"^a<n><f>$"}},
      {"an empty line", "\n3\n\n", {"^a<n><f>$"}},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(ApertiumLookupQueries(base + c.lines), c.lookups) << c.what;
  }
}

TEST(ApertiumBidixTest, AnswersGiveTheLemmaItsTranslationsInOrderAndOurClasses) {
  const uint32_t masculine = NounAttribute("Masculine");
  const uint32_t feminine = NounAttribute("Feminine");
  const uint32_t proper = NounAttribute("Proper");
  struct SCase {
    const char* line;
    const char* headword;  // Windows-1252; null: no pair
    uint8_t partOfSpeech;
    uint32_t attributes;
    std::vector<std::string> translations;
  };
  const SCase cases[] = {
      {"^house<n>/casa<n><f>/c\xC3\xA1mara<n><f>$", "house", kPosNoun, 0,
       {"casa", "c\xE1mara"}},
      {"^agua<n><f>/water<n>$", "agua", kPosNoun, feminine, {"water"}},
      {"^Buch<n><nt>/libro<n><m>$\r", "Buch", kPosNoun, NounAttribute("Neuter"), {"libro"}},
      {"^eat<vblex>/comer<vblex>$", "eat", kPosVerb, 0, {"comer"}},
      {"^very<preadv>/muy<preadv>$", "very", kPosAdverb, 0, {"muy"}},
      {"^in front of<pr>/delante de<pr>$", "in front of", kPosPreposition, 0, {"delante de"}},
      {"^bank# of the river<n>/orilla# del r\xC3\xADo<n><f>$", "bank of the river", kPosNoun, 0,
       {"orilla del r\xEDo"}},
      {"^London<np><loc>/Londres<np><loc>$", "London", kPosNoun, proper, {"Londres"}},
      {"^but<cnjcoo>/pero<cnjcoo>/sino<cnjcoo>/pero<cnjcoo>$", "but", kPosConjunction, 0,
       {"pero", "sino"}},
      {"^gato<n><m>/cat<n>/@gato<n>/\xCE\xA9<n>$", "gato", kPosNoun, masculine, {"cat"}},
      // Left out: an unknown lemma, words the cores describe, numbers,
      // text that is no answer.
      {"^foo<n>/@foo<n>$", nullptr, 0, 0, {}},
      {"^the<det><def>/el<det><def>$", nullptr, 0, 0, {}},
      {"^he<prn><subj>/\xC3\xA9l<prn><subj>$", nullptr, 0, 0, {}},
      {"^G8<np>/G8<np>$", nullptr, 0, 0, {}},
      {"house<n>/casa<n><f>", nullptr, 0, 0, {}},
      {"^house/casa$", nullptr, 0, 0, {}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.line);
    SPivotEntry entry;
    const bool parsed = ParseApertiumLookup(c.line, entry);
    ASSERT_EQ(parsed, c.headword != nullptr);
    if (!parsed) continue;
    ASSERT_EQ(entry.headwords.size(), 1u);
    const SPivotTerm& head = entry.headwords[0];
    EXPECT_EQ(head.text, c.headword);
    EXPECT_TRUE(head.wordClass.known);
    EXPECT_EQ(head.wordClass.partOfSpeech, c.partOfSpeech);
    EXPECT_EQ(head.wordClass.attributes, c.attributes);
    std::vector<std::string> translations;
    for (const SPivotTerm& term : entry.translations) {
      translations.push_back(term.text);
      EXPECT_TRUE(term.firstOfSense);
      EXPECT_EQ(term.wordClass.partOfSpeech, c.partOfSpeech);
    }
    EXPECT_EQ(translations, c.translations);
  }
  // A translation keeps its own gender.
  SPivotEntry entry;
  ASSERT_TRUE(ParseApertiumLookup("^casa<n><f>/house<n>/home<n><m>$", entry));
  EXPECT_EQ(entry.translations[1].wordClass.attributes, masculine);
}

TEST(ApertiumBidixTest, AFeminineEntryUnderAMasculineLemmaInOIsLeftOut) {
  const std::string answers =
      "^ni\xC3\xB1o<n><m>/boy<n>$\n"
      "^ni\xC3\xB1o<n><f>/girl<n>$\n"
      "^mano<n><f>/hand<n>$\n"
      "^capital<n><m>/capital<n>$\n"
      "^capital<n><f>/capital city<n>$\n"
      "^@unknown$\n";
  std::vector<std::string> pairs;
  for (const SPivotEntry& entry : ParseApertiumLookups(answers)) {
    pairs.push_back(entry.headwords[0].text + " " + entry.translations[0].text);
  }
  EXPECT_EQ(pairs, (std::vector<std::string>{"ni\xF1o boy", "mano hand", "capital capital",
                                             "capital capital city"}));
}

TEST(ApertiumBidixTest, AFeminineEntryThatOnlyRepeatsItsMasculineIsLeftOut) {
  // A feminine entry that gives no more than its masculine is the woman of
  // the word (a Spaniard), no sense of its own.
  const std::string answers =
      "^espa\xC3\xB1ol<n><f>/Spaniard<n>$\n"
      "^espa\xC3\xB1ol<n><m>/Spaniard<n>/Spanish<n>$\n"
      "^profesor<n><m>/teacher<n>$\n"
      "^profesor<n><f>/teacher<n>/schoolmistress<n>$\n"
      "^canci\xC3\xB3n<n><f>/song<n>$\n";
  const uint32_t masculine = ClassFromGrammar({"n", "masc"}).attributes;
  struct SExpected {
    const char* headword;
    const char* translation;
    bool masculine;
  };
  const std::vector<SExpected> expected = {{"espa\xF1ol", "Spaniard", true},
                                           {"profesor", "teacher", true},
                                           {"profesor", "teacher", false},
                                           {"canci\xF3n", "song", false}};
  const std::vector<SPivotEntry> entries = ParseApertiumLookups(answers);
  ASSERT_EQ(entries.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(entries[i].headwords[0].text, expected[i].headword);
    EXPECT_EQ(entries[i].translations[0].text, expected[i].translation);
    EXPECT_EQ((entries[i].headwords[0].wordClass.attributes & masculine) != 0,
              expected[i].masculine)
        << expected[i].headword;
  }
}

TEST(ApertiumBidixTest, ThePairsFileOfTheAnswersReadsBackAsTheyWere) {
  std::string bytes = kPivotPairsMagic;
  SPivotEntry written;
  ASSERT_TRUE(ParseApertiumLookup("^chair<n>/silla<n><f>/c\xC3\xA1tedra<n><f>$", written));
  AppendPivotEntry(written, bytes);
  CPivotPairReader reader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  SPivotEntry read;
  ASSERT_TRUE(reader.Next(read));
  ASSERT_EQ(read.translations.size(), 2u);
  EXPECT_EQ(read.headwords[0].text, "chair");
  EXPECT_EQ(read.translations[0].text, "silla");
  EXPECT_EQ(read.translations[1].text, "c\xE1tedra");
  EXPECT_FALSE(reader.Next(read));
  EXPECT_FALSE(reader.IsFailed());
}

}  // namespace
