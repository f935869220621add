// The German data of the demo installation as the engine uses it: what the
// word list of the installation test cannot show (separable verbs need the
// dictionary's Separable attribute, "ge" its SupressGE and ForceGE, the
// participle adjectives the derived readings, and the strong classes whose
// forms hunspell lacks have no word there), the classes the ending rules
// propose, the pattern records and the language-definition file.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "InstallationOracle.h"
#include "base/files/FileRoles.h"
#include "base/strings/LangString.h"
#include "base/files/TextTableFile.h"
#include "model/grammar/FeatureSpec.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/grammar/SlotTable.h"
#include "model/reading/ReadingHandles.h"
#include "model/words/WordHandle.h"
#include "morphology/EndingRules.h"
#include "morphology/InflectionDefinitionFile.h"
#include "morphology/Inflector.h"
#include "morphology/LanguageTableProvider.h"
#include "morphology/MorphologyRuleTable.h"
#include "morphology/MorphologyText.h"
#include "platform/File.h"
#include "support/RefStringText.h"
#include "support/ScratchDir.h"

namespace german_data_test {

// Verb attributes of the dictionary.
constexpr uint32_t kSeparable = 0x40;
// Takes the ge away from a participle that would have it: the weak verb "kaufen" gives "kauft"
// instead of "gekauft".
constexpr uint32_t kSupressGe = 0x100;
// The opposite of the attribute above, and stronger than the prefix test: "verkaufen", which gives
// "verkauft" by itself, becomes "geverkauft".
constexpr uint32_t kForceGe = 0x200;
// Noun genders.
constexpr uint32_t kMasculine = 0x800;
// Gender bits travel in the same attribute mask as the verb attributes, so a noun is given its
// gender through the mask argument of Add or through a CAttributeSet.
constexpr uint32_t kFeminine = 0x1000;
constexpr uint32_t kNeuter = 0x2000;

// Verb classes of the German tables.
constexpr uint8_t kWeak = 1;
// Class numbers count separately for each part of speech: 5 is this verb class, but also the noun
// class of "Mädchen" in the ending rule test.
constexpr uint8_t kWeakWithoutGe = 5;
// The strong classes are named after a model verb, and their compounds share the number:
// "anfangen" is inflected as class 41, with the prefix handled by the Separable attribute.
constexpr uint8_t kFangen = 41;
constexpr uint8_t kKommen = 42;
constexpr uint8_t kStehen = 65;
constexpr uint8_t kSchneiden = 48;
constexpr uint8_t kTun = 68;

// A dictionary in memory whose readings carry attributes: separable verbs
// are recognised only through theirs.
class CAttributeDictionary : public CDictionaryTable {
 public:
  CAttributeDictionary() : CDictionaryTable(kLanguageGerman, kLanguageEnglish) {}

  // Files the reading under the folded capitals of the headword, the form in which words are
  // looked up. A second call with the same folded spelling adds a reading to the entry and
  // replaces nothing, so a test that lists a verb several times must add it once.
  void Add(const char* headword, uint8_t partOfSpeech, uint8_t inflectionClass, uint32_t mask) {
    const CRefString text = FromUtf8(headword);
    entries_[ToUtf8(FoldUpper(text, kLanguageGerman))].push_back(
        {text, partOfSpeech, inflectionClass, mask});
  }

  // Gives the entry at the key or, failing that, the next one in byte order of the UTF-8 keys. A
  // result of true therefore does not mean that the key exists: with "EINKAUFEN" and "AUFSTEHEN"
  // stored, the key "AUG" yields "EINKAUFEN". The result is false when the key lies behind the
  // last entry.
  bool FindNearest(const CRefString& key, CWordHandle& entry) override {
    // Readings are appended below, so what an earlier lookup left in the handle has to go first.
    // This stands before the search so that a failed lookup also hands back an entry without
    // readings.
    entry.ClearReadings();
    const auto found = entries_.lower_bound(ToUtf8(key));
    if (found == entries_.end()) return false;
    for (const SEntry& e : found->second) {
      // The mask goes into the reading as its attribute set; this is how the engine learns from
      // the dictionary that a verb is separable. The feature vector and the three texts stay
      // empty.
      entry.AppendReading(MakeEntryInfoHandle(e.headword, e.partOfSpeech, e.inflectionClass,
                                              GetZeroFeatureVector(), CAttributeSet(e.mask),
                                              CRefString(), CRefString(), CRefString()));
    }
    return true;
  }
  // Reports that no entry is a prefix of the word. The length is set to 0 as well, so the caller
  // does not read an old value.
  bool FindLongestPrefix(const CRefString&, uint8_t& length, CWordHandle&) override {
    length = 0;
    return false;
  }
  // Exact match without folding: the key must come in capitals already, as Add stores it.
  bool ContainsKey(const CRefString& key) override { return entries_.count(ToUtf8(key)) != 0; }
  // The dictionary offers no neighbouring entries; stepping fails in either direction.
  bool StepEntry(int32_t, uint8_t, CWordHandle&) override { return false; }

 private:
  // Keeps the headword as it was written, because the map key is folded: the tests compare the
  // reading's text with "einkaufen", not with "EINKAUFEN".
  struct SEntry {
    CRefString headword;
    uint8_t partOfSpeech;
    uint8_t inflectionClass;
    uint32_t mask;
  };
  // Must stay an ordered map, since FindNearest relies on lower_bound. The readings of one key
  // keep the order in which they were added.
  std::map<std::string, std::vector<SEntry>> entries_;
};

// Opens the demo installation's directories before each test and releases the file layer after it.
// The tests build their engines as local objects, so these are gone before TearDown runs.
class CGermanDataTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test works without the
  // installation's directories. TearDown still runs.
  void SetUp() override { ASSERT_TRUE(InitDirectories(CRefString(WB_DEMO_DIR))); }
  void TearDown() override { ReleaseFileLayer(); }

  // The form and the prefix handed back apart, as the module receives them.
  static std::pair<std::string, std::string> Generate(CInflectorRef& engine, const char* word,
                                                      uint8_t inflectionClass, uint32_t mask,
                                                      uint8_t group, uint8_t form,
                                                      uint8_t partOfSpeech = kPosVerb) {
    // The reading is built by hand from class and mask, so a form can be generated for a word that
    // no dictionary holds. That is why several tests pass no dictionary to the engine.
    const CEntryInfoHandle reading =
        MakeEntryInfoHandle(FromUtf8(word), partOfSpeech, inflectionClass, GetZeroFeatureVector(),
                            CAttributeSet(mask), CRefString(), CRefString(), CRefString());
    // Goes in as the headword and comes out as the generated form.
    CRefString text = FromUtf8(word);
    CRefString prefix;
    bool ok = false;
    engine.Get()->GenerateForm(text, reading, group, form, ok, prefix);
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value. After a failure the caller still receives whatever text the engine left.
    EXPECT_TRUE(ok) << word << " " << int(group) << "." << int(form);
    // The form comes first, then the separated prefix, which is empty when the form is one word:
    // "anfangen" 2.3 gives {"fängt", "an"}, but 1.2 gives {"angefangen", ""}.
    return {ToUtf8(text), ToUtf8(prefix)};
  }

  // The engines take its address, so it belongs to the fixture and outlives the engines that the
  // test bodies create.
  CTableFileProvider provider_;
};

// Group and form count from 1, as GenerateForm takes them. The prefix is empty where the expected
// form already contains it.
struct SSeparableForm {
  const char* word;
  uint8_t inflectionClass;
  uint8_t group;
  uint8_t form;
  const char* expected;
  const char* prefix;
};

// In the finite groups tested (2 present, 4 past subjunctive, 5 past, 6 imperative) the prefix
// comes back apart. In groups 1 and 7 it stays on the word, with "ge" or "zu" between prefix and
// stem: "ein" + "ge" + "kauft", and "zu einkaufen" becomes "einzukaufen".
TEST_F(CGermanDataTest, SeparableVerbsLeaveThePrefixApartInFiniteForms) {
  CInflectorRef engine(&provider_, nullptr, kLanguageGerman);
  ASSERT_EQ(engine.GetStatus(), 0);
  const SSeparableForm cases[] = {
      {"einkaufen", kWeak, 2, 1, "kaufe", "ein"},
      {"einkaufen", kWeak, 1, 2, "eingekauft", ""},
      {"einkaufen", kWeak, 7, 1, "eingekaufte", ""},
      {"zu einkaufen", kWeak, 1, 1, "einzukaufen", ""},
      {"anfangen", kFangen, 2, 3, "fängt", "an"},
      {"anfangen", kFangen, 5, 1, "fing", "an"},
      {"anfangen", kFangen, 1, 2, "angefangen", ""},
      {"aufstehen", kStehen, 5, 3, "stand", "auf"},
      {"aufstehen", kStehen, 1, 2, "aufgestanden", ""},
      {"ankommen", kKommen, 4, 1, "käme", "an"},
      {"ankommen", kKommen, 6, 1, "komm", "an"},
      {"ankommen", kKommen, 1, 2, "angekommen", ""},
  };
  for (const SSeparableForm& c : cases) {
    // The Separable bit is what splits the verb; the class numbers are those of the simple verbs.
    const auto [form, prefix] =
        Generate(engine, c.word, c.inflectionClass, kSeparable, c.group, c.form);
    EXPECT_EQ(form, c.expected) << c.word << " " << int(c.group) << "." << int(c.form);
    EXPECT_EQ(prefix, c.prefix) << c.word << " " << int(c.group) << "." << int(c.form);
  }
}

// Collects the forms of four separable verbs, takes out those known to be missing from Hunspell's
// dictionary, and passes the rest to Hunspell in one run. Each form that is taken out is first
// shown to have been listed, so the exceptions cannot hide a gap in ListForms.
TEST_F(CGermanDataTest, SeparableVerbFormsAreAcceptedByHunspell) {
  CInflectorRef engine(&provider_, nullptr, kLanguageGerman);
  ASSERT_EQ(engine.GetStatus(), 0);
  const std::pair<const char*, uint8_t> verbs[] = {
      {"einkaufen", kWeak}, {"vorstellen", kWeak}, {"anfangen", kFangen},
      {"ankommen", kKommen}};
  // A set, because many persons share a spelling. Erasing one therefore removes it for the whole
  // verb: "einkauftest" leaves both as past subjunctive and as past tense.
  std::set<std::string> forms;
  for (const auto& [word, inflectionClass] : verbs) {
    CRefStringArray texts;
    // ListForms takes the attributes by name, while Generate takes them as bits; "+Separable"
    // stands for the same attribute as kSeparable.
    engine.ListForms(FromUtf8(word), kPosVerb, inflectionClass,
                     CFeatureSpecSet(CRefString("+Separable")), texts);
    for (uint32_t i = 0; i < texts.GetCount(); ++i) forms.insert(ToUtf8(texts.GetAt(i)));
  }
  // The prefix stands in front of every form, as in a subordinate clause.
  EXPECT_TRUE(forms.count("eingekauft") == 1 && forms.count("anfängt") == 1);
  // Hunspell lacks the second persons of the subjunctives (anfangest,
  // anfingest); the subjunctive table below checks them. The short
  // imperative never stands behind its prefix (komm an, not ankomm).
  for (const auto& [word, inflectionClass] : verbs) {
    // Groups 3 and 4 are the present and the past subjunctive; forms 2 and 5 are du and ihr.
    for (const uint8_t group : {3, 4}) {
      for (const uint8_t form : {2, 5}) {
        // The finite form comes back without its prefix, but the list holds them joined, so the
        // two are put together again: "an" + "fangest" is looked for as "anfangest".
        const auto [text, prefix] = Generate(engine, word, inflectionClass, kSeparable, group, form);
        // erase returns how many elements it removed. A 0 means that ListForms did not give the
        // form, or that an earlier round already removed the same spelling; both fail the test.
        EXPECT_EQ(forms.erase(prefix + text), 1u) << prefix + text;
      }
    }
    // Group 6, form 1 is the short imperative: "komm" and "an" give "ankomm", which has to leave
    // the set too.
    const auto [text, prefix] = Generate(engine, word, inflectionClass, kSeparable, 6, 1);
    EXPECT_EQ(forms.erase(prefix + text), 1u) << prefix + text;
  }
  CScratchDir scratch;
  std::set<std::string> rejected;
  // Whether the check ran at all is asserted separately; otherwise an empty set of rejected forms
  // could also come from a Hunspell that did not start.
  ASSERT_TRUE(RejectedByHunspell("de_DE", forms, scratch.FilePathText("forms"), rejected));
  std::string list;
  // Gathers the rejected forms so that one failure message names them together.
  for (const std::string& form : rejected) list += " " + form;
  EXPECT_TRUE(rejected.empty()) << "not accepted:" << list;
}

// The way back from the form to the verb. Here the dictionary is needed, since the readings carry
// the Separable attribute that lets "EINGEKAUFT" be taken apart into "ein", "ge" and "kauft".
TEST_F(CGermanDataTest, ParticiplesOfSeparableVerbsLeadBackToTheVerb) {
  CAttributeDictionary dictionary;
  dictionary.Add("einkaufen", kPosVerb, kWeak, kSeparable);
  dictionary.Add("anfangen", kPosVerb, kFangen, kSeparable);
  dictionary.Add("aufstehen", kPosVerb, kStehen, kSeparable);
  // The engine gets the dictionary's address, so the dictionary is declared before it and
  // destroyed after it.
  CInflectorRef engine(&provider_, &dictionary, kLanguageGerman);
  ASSERT_EQ(engine.GetStatus(), 0);
  const std::pair<const char*, const char*> cases[] = {
      {"EINGEKAUFT", "einkaufen"}, {"ANGEFANGEN", "anfangen"}, {"AUFGESTANDEN", "aufstehen"}};
  for (const auto& [surface, headword] : cases) {
    // The surfaces are written in ASCII capitals, so they can be passed without FromUtf8 and
    // FoldUpper, which the tests with umlauts need.
    CLangString word(CRefString(surface), kLanguageGerman);
    CResolvedWordHandle result;
    ASSERT_TRUE(engine.Get()->RecogniseWord(word, result)) << surface;
    // Must be fatal, because the next line reads the reading at index 0.
    ASSERT_GT(result.GetReadingCount(), 0) << surface;
    EXPECT_EQ(ToUtf8(result.GetReadingEntryText(0)), headword);
  }
}

// Four weak verbs show the order of precedence. Without attributes the engine decides by the word
// itself ("studiert", "verkauft"); an attribute overrules that in both directions ("kauft",
// "geverkauft"). The last two are not German participles, which is the point: they can come about
// through the attribute alone.
TEST_F(CGermanDataTest, TheGeOfThePastParticipleFollowsPrefixAndAttributes) {
  CInflectorRef engine(&provider_, nullptr, kLanguageGerman);
  ASSERT_EQ(engine.GetStatus(), 0);
  EXPECT_EQ(Generate(engine, "studieren", kWeak, 0, 1, 2).first, "studiert");
  EXPECT_EQ(Generate(engine, "verkaufen", kWeak, 0, 1, 2).first, "verkauft");
  EXPECT_EQ(Generate(engine, "kaufen", kWeak, kSupressGe, 1, 2).first, "kauft");
  EXPECT_EQ(Generate(engine, "verkaufen", kWeak, kForceGe, 1, 2).first, "geverkauft");
  // The class without ge needs no prefix test: recognition finds the form.
  EXPECT_EQ(Generate(engine, "besuchen", kWeakWithoutGe, 0, 7, 2).first, "besuchter");
}

// The dictionary holds the infinitives only, so a reading with the headword "gekauft" must have
// been derived: the ending is taken off, the participle is traced to its verb, and the participle
// itself becomes the adjective's headword.
TEST_F(CGermanDataTest, ADeclinedParticipleIsReadAsItsAdjective) {
  CAttributeDictionary dictionary;
  dictionary.Add("kaufen", kPosVerb, kWeak, 0);
  dictionary.Add("schneiden", kPosVerb, kSchneiden, 0);
  dictionary.Add("tun", kPosVerb, kTun, 0);
  CInflectorRef engine(&provider_, &dictionary, kLanguageGerman);
  ASSERT_EQ(engine.GetStatus(), 0);
  // Past participles (weak, strong) and present participles alike.
  const std::pair<const char*, const char*> cases[] = {
      {"gekauften", "gekauft"},     {"geschnittenes", "geschnitten"}, {"getane", "getan"},
      {"kaufende", "kaufend"},      {"schneidendem", "schneidend"},   {"tuenden", "tuend"}};
  for (const auto& [surface, adjective] : cases) {
    // Recognition expects folded capitals, the form in which the dictionary's keys are stored.
    CLangString word(FoldUpper(FromUtf8(surface), kLanguageGerman), kLanguageGerman);
    CResolvedWordHandle result;
    ASSERT_TRUE(engine.Get()->RecogniseWord(word, result)) << surface;
    // Exactly one: a second reading, such as the verb beside the adjective, would fail the test.
    // It is fatal because the lines below read index 0.
    ASSERT_EQ(result.GetReadingCount(), 1) << surface;
    EXPECT_EQ(result.GetReadingCategory(0, false), kPosAdjective) << surface;
    EXPECT_EQ(ToUtf8(result.GetReadingEntryText(0)), adjective) << surface;
  }
}

// The usual plural is the one generation must give; the other one needs only to be recognised. Two
// of the four forms may be equal, as with "Muttern" or "Banken".
struct STwoPlurals {
  const char* noun;
  uint8_t inflectionClass;
  uint8_t ownPluralGroup;  // the plural group of the noun's gender
  const char* usual;
  const char* usualDative;
  const char* other;
  const char* otherDative;
};

// A noun with two plurals is read in both, and generation, which asks for
// the noun's own gender, gives the usual one.
TEST_F(CGermanDataTest, NounsWithTwoPluralsAreReadInBothAndGiveTheUsualOne) {
  const STwoPlurals cases[] = {
      {"Wort", 63, 6, "Wörter", "Wörtern", "Worte", "Worten"},
      {"Mutter", 64, 4, "Mütter", "Müttern", "Muttern", "Muttern"},
      {"Bank", 65, 4, "Banken", "Banken", "Bänke", "Bänken"},
  };
  CAttributeDictionary dictionary;
  for (const STwoPlurals& c : cases) {
    // Derives the gender from the plural group: 6 is neuter ("Wort"), and everything else counts
    // as feminine, which fits group 4 of "Mutter" and "Bank". A masculine noun added to the table
    // would need a case of its own here.
    const uint32_t gender = c.ownPluralGroup == 6 ? kNeuter : kFeminine;
    dictionary.Add(c.noun, kPosNoun, c.inflectionClass, gender);
  }
  CInflectorRef engine(&provider_, &dictionary, kLanguageGerman);
  ASSERT_EQ(engine.GetStatus(), 0);
  for (const STwoPlurals& c : cases) {
    // The group alone asks for the gender, so the mask is 0. Form 1 is the nominative and form 3,
    // below, the dative.
    EXPECT_EQ(Generate(engine, c.noun, c.inflectionClass, 0, c.ownPluralGroup, 1, kPosNoun).first,
              c.usual);
    EXPECT_EQ(Generate(engine, c.noun, c.inflectionClass, 0, c.ownPluralGroup, 3, kPosNoun).first,
              c.usualDative);
    // Both plurals must lead back to the noun, although generation gives only the usual one:
    // "Bänke" is read as "Bank" while "Banken" is what is generated.
    for (const char* plural : {c.usual, c.usualDative, c.other, c.otherDative}) {
      CLangString surface(FoldUpper(FromUtf8(plural), kLanguageGerman), kLanguageGerman);
      CResolvedWordHandle result;
      ASSERT_TRUE(engine.Get()->RecogniseWord(surface, result)) << plural;
      bool found = false;
      for (uint8_t r = 0; r < result.GetReadingCount(); ++r) {
        // One matching reading is enough, at whatever index, since a plural can have further
        // readings.
        found = found || ToUtf8(result.GetReadingEntryText(r)) == c.noun;
      }
      EXPECT_TRUE(found) << plural << " does not lead back to " << c.noun;
    }
  }
}

// One form to be tested in both directions: generated from the word, then recognised and led back.
// Group and form count from 1.
struct SStrongForm {
  const char* word;
  uint8_t inflectionClass;
  uint8_t group;
  uint8_t form;
  const char* expected;
};

// Strong and mixed classes the word list leaves out, because hunspell's
// de_DE lacks their past subjunctive (rennte, träte, bände, stöhle, wüchse) or
// their declined participle (gerannte), though the forms are German.
TEST_F(CGermanDataTest, ClassesOutsideTheWordListGiveTheirFormsAndLeadBack) {
  // A word appears in several rows, and its dictionary entry takes the class of the first one, so
  // the rows of one word must agree on the class.
  const SStrongForm cases[] = {
      {"rennen", 13, 5, 1, "rannte"},     {"rennen", 13, 1, 2, "gerannt"},
      {"rennen", 13, 4, 3, "rennte"},     {"brennen", 13, 5, 6, "brannten"},
      {"stehlen", 22, 2, 3, "stiehlt"},   {"stehlen", 22, 5, 1, "stahl"},
      {"stehlen", 22, 4, 1, "stöhle"},    {"stehlen", 22, 6, 2, "stiehl"},
      {"stehlen", 22, 7, 2, "gestohlener"},
      {"treten", 26, 2, 2, "trittst"},    {"treten", 26, 2, 5, "tretet"},
      {"treten", 26, 5, 2, "tratst"},     {"treten", 26, 4, 1, "träte"},
      {"treten", 26, 6, 2, "tritt"},      {"treten", 26, 7, 3, "getretenen"},
      {"binden", 50, 2, 3, "bindet"},     {"binden", 50, 5, 5, "bandet"},
      {"binden", 50, 4, 1, "bände"},      {"binden", 50, 7, 1, "gebundene"},
      {"brechen", 21, 2, 3, "bricht"},    {"brechen", 21, 5, 1, "brach"},
      {"brechen", 21, 1, 2, "gebrochen"}, {"schlagen", 31, 2, 2, "schlägst"},
      {"schlagen", 31, 5, 1, "schlug"},   {"schlagen", 31, 8, 4, "schlagendem"},
      {"wissen", 15, 7, 1, "gewusste"},   {"sein", 139, 8, 5, "seiendes"},
      // An s stem with the umlaut merges -st into -t in du and er; a sch
      // stem keeps it.
      {"wachsen", 75, 2, 2, "wächst"},    {"wachsen", 75, 2, 3, "wächst"},
      {"wachsen", 75, 2, 5, "wachst"},    {"wachsen", 75, 5, 1, "wuchs"},
      {"wachsen", 75, 4, 1, "wüchse"},    {"wachsen", 75, 1, 2, "gewachsen"},
      {"waschen", 74, 2, 2, "wäschst"},   {"waschen", 74, 2, 3, "wäscht"},
      // Families that take a strong class by their ending.
      {"treiben", 44, 5, 1, "trieb"},     {"treiben", 44, 1, 2, "getrieben"},
      {"gießen", 61, 5, 1, "goss"},       {"fließen", 61, 1, 2, "geflossen"},
      {"pfeifen", 45, 5, 3, "pfiff"},     {"pfeifen", 45, 1, 2, "gepfiffen"},
      {"singen", 52, 5, 6, "sangen"},     {"singen", 52, 1, 2, "gesungen"},
      {"biegen", 57, 5, 1, "bog"},        {"biegen", 57, 1, 2, "gebogen"},
      {"werfen", 27, 2, 3, "wirft"},      {"werfen", 27, 5, 1, "warf"},
      {"befehlen", 29, 2, 3, "befiehlt"}, {"befehlen", 29, 5, 1, "befahl"},
      {"empfehlen", 29, 1, 2, "empfohlen"}, {"geschehen", 76, 2, 3, "geschieht"},
      {"geschehen", 76, 5, 1, "geschah"},
  };
  CAttributeDictionary dictionary;
  std::set<std::string> added;
  for (const SStrongForm& c : cases) {
    // insert reports true only for the first row of a word. Without this test "stehlen", with its
    // five rows, would get five equal readings in one entry.
    if (added.insert(c.word).second) dictionary.Add(c.word, kPosVerb, c.inflectionClass, 0);
  }
  CInflectorRef engine(&provider_, &dictionary, kLanguageGerman);
  ASSERT_EQ(engine.GetStatus(), 0);
  for (const SStrongForm& c : cases) {
    // The failure message names word, group and form, because the same word is tested with several
    // forms.
    EXPECT_EQ(Generate(engine, c.word, c.inflectionClass, 0, c.group, c.form).first, c.expected)
        << c.word << " " << int(c.group) << "." << int(c.form);
    // The expected form, not the generated one, is recognised, so a mistake in generation does not
    // spoil the test of the way back.
    CLangString surface(FoldUpper(FromUtf8(c.expected), kLanguageGerman), kLanguageGerman);
    CResolvedWordHandle result;
    ASSERT_TRUE(engine.Get()->RecogniseWord(surface, result)) << c.expected;
    // A declined participle leads to the adjective made from it.
    // Group 7 declines the past participle (form 2), group 8 the present
    // participle (form 3).
    const bool declined = c.group == 7 || c.group == 8;
    // Turns the declined group into the form of the participle in group 1: 7 - 5 = 2 for the past,
    // 8 - 5 = 3 for the present participle. For the groups below 5 the value wraps around (1 - 5
    // becomes 252), which does no harm because it is used only when declined is true.
    const auto participle = static_cast<uint8_t>(c.group - 5);
    // For "gestohlener" (stehlen 7.2) the headword looked for is the generated form 1.2,
    // "gestohlen"; for "stahl" (5.1) it is "stehlen" itself.
    const std::string headword =
        declined ? Generate(engine, c.word, c.inflectionClass, 0, 1, participle).first : c.word;
    bool found = false;
    for (uint8_t r = 0; r < result.GetReadingCount(); ++r) {
      // Looks through the readings instead of taking the first, since a form can belong to more
      // than one word.
      found = found || ToUtf8(result.GetReadingEntryText(r)) == headword;
    }
    EXPECT_TRUE(found) << c.expected << " does not lead back to " << headword;
  }
}

// The gender matters for the nouns; verbs and adjectives pass 0.
struct SProposal {
  const char* word;
  uint8_t partOfSpeech;
  uint32_t gender;
  uint8_t expected;
};

// The proposal comes from the spelling, the part of speech and the gender, with no dictionary
// attached. The expected numbers belong to the part of speech: class 1 is that of "Tisch" among
// nouns, of "kaufen" among verbs and of "klein" among adjectives.
TEST_F(CGermanDataTest, EndingRulesProposeTheClassOfANewWord) {
  CInflectorRef engine(&provider_, nullptr, kLanguageGerman);
  ASSERT_EQ(engine.GetStatus(), 0);
  // The ending rules are asked through a binding, which has to be given the engine before the
  // first question.
  CInflectorBinding binding;
  binding.Assign(engine);
  // Several rows guard the line between similar endings. "angreifen" takes the strong class 45,
  // but "reifen" and "streifen" the weak class 1; "genießen" follows "gießen" into 61, but
  // "aufspießen" is weak, class 3. A rule made wider for one word shows here if it catches its
  // neighbours.
  const SProposal cases[] = {
      {"Zeitung", kPosNoun, kFeminine, 6},   {"Blume", kPosNoun, kFeminine, 7},
      {"Lehrerin", kPosNoun, kFeminine, 8},  {"Mädchen", kPosNoun, kNeuter, 5},
      {"Lehrer", kPosNoun, kMasculine, 4},   {"Junge", kPosNoun, kMasculine, 12},
      {"Tisch", kPosNoun, kMasculine, 1},    {"Ergebnis", kPosNoun, kNeuter, 21},
      {"studieren", kPosVerb, 0, 5},         {"arbeiten", kPosVerb, 0, 2},
      {"sammeln", kPosVerb, 0, 4},           {"tanzen", kPosVerb, 0, 3},
      {"kaufen", kPosVerb, 0, 1},            {"dunkel", kPosAdjective, 0, 4},
      {"laut", kPosAdjective, 0, 2},         {"klein", kPosAdjective, 0, 1},
      {"wachsen", kPosVerb, 0, 75},          {"heranwachsen", kPosVerb, 0, 75},
      {"treiben", kPosVerb, 0, 44},          {"reiben", kPosVerb, 0, 44},
      {"gießen", kPosVerb, 0, 61},           {"genießen", kPosVerb, 0, 61},
      {"aufspießen", kPosVerb, 0, 3},        {"pfeifen", kPosVerb, 0, 45},
      {"angreifen", kPosVerb, 0, 45},        {"streifen", kPosVerb, 0, 1},
      {"reifen", kPosVerb, 0, 1},            {"singen", kPosVerb, 0, 52},
      {"biegen", kPosVerb, 0, 57},           {"werfen", kPosVerb, 0, 27},
      {"verbinden", kPosVerb, 0, 50},        {"unterbrechen", kPosVerb, 0, 21},
      {"auftreten", kPosVerb, 0, 26},        {"stehlen", kPosVerb, 0, 22},
      {"befehlen", kPosVerb, 0, 29},         {"empfehlen", kPosVerb, 0, 29},
      {"geschehen", kPosVerb, 0, 76},
  };
  for (const SProposal& c : cases) {
    EXPECT_EQ(binding.MatchEndingRules(FromUtf8(c.word), c.partOfSpeech, CAttributeSet(c.gender)),
              c.expected)
        << c.word;
  }
}

// The two subjunctives of the weak, strong, mixed and irregular classes,
// person by person (ich, du, er, wir, ihr, sie). Hunspell's de_DE lacks
// most of them (gehest, gingest, kaufet), so they are written out here.
struct SSubjunctive {
  // The infinitive, which is both the dictionary entry and the text that Generate starts from.
  const char* word;
  uint8_t inflectionClass;
  const char* present[6];  // Konjunktiv I
  const char* past[6];     // Konjunktiv II
};

// The endings of du and ihr differ between classes and cannot be worked out from one another:
// "geben" has "gäbst" and "gäbt", "sehen" has "sähest" and "sähet", and "sammeln" has no e in
// "sammelst". Hence the twelve forms of a verb are written out in full. A verb stands here once,
// because the test below adds each row to the dictionary without looking for duplicates.
constexpr SSubjunctive kSubjunctives[] = {
    {"kaufen", 1, {"kaufe", "kaufest", "kaufe", "kaufen", "kaufet", "kaufen"},
     {"kaufte", "kauftest", "kaufte", "kauften", "kauftet", "kauften"}},
    {"arbeiten", 2, {"arbeite", "arbeitest", "arbeite", "arbeiten", "arbeitet", "arbeiten"},
     {"arbeitete", "arbeitetest", "arbeitete", "arbeiteten", "arbeitetet", "arbeiteten"}},
    {"sammeln", 4, {"sammele", "sammelst", "sammele", "sammeln", "sammelt", "sammeln"},
     {"sammelte", "sammeltest", "sammelte", "sammelten", "sammeltet", "sammelten"}},
    {"bringen", 9, {"bringe", "bringest", "bringe", "bringen", "bringet", "bringen"},
     {"brächte", "brächtest", "brächte", "brächten", "brächtet", "brächten"}},
    {"wissen", 15, {"wisse", "wissest", "wisse", "wissen", "wisset", "wissen"},
     {"wüsste", "wüsstest", "wüsste", "wüssten", "wüsstet", "wüssten"}},
    {"geben", 16, {"gebe", "gebest", "gebe", "geben", "gebet", "geben"},
     {"gäbe", "gäbst", "gäbe", "gäben", "gäbt", "gäben"}},
    {"sehen", 17, {"sehe", "sehest", "sehe", "sehen", "sehet", "sehen"},
     {"sähe", "sähest", "sähe", "sähen", "sähet", "sähen"}},
    {"essen", 19, {"esse", "essest", "esse", "essen", "esset", "essen"},
     {"äße", "äßest", "äße", "äßen", "äßet", "äßen"}},
    {"helfen", 24, {"helfe", "helfest", "helfe", "helfen", "helfet", "helfen"},
     {"hülfe", "hülfst", "hülfe", "hülfen", "hülft", "hülfen"}},
    {"fahren", 31, {"fahre", "fahrest", "fahre", "fahren", "fahret", "fahren"},
     {"führe", "führst", "führe", "führen", "führt", "führen"}},
    {"schlafen", 32, {"schlafe", "schlafest", "schlafe", "schlafen", "schlafet", "schlafen"},
     {"schliefe", "schliefest", "schliefe", "schliefen", "schliefet", "schliefen"}},
    {"halten", 33, {"halte", "haltest", "halte", "halten", "haltet", "halten"},
     {"hielte", "hieltest", "hielte", "hielten", "hieltet", "hielten"}},
    {"fallen", 35, {"falle", "fallest", "falle", "fallen", "fallet", "fallen"},
     {"fiele", "fielest", "fiele", "fielen", "fielet", "fielen"}},
    {"lassen", 37, {"lasse", "lassest", "lasse", "lassen", "lasset", "lassen"},
     {"ließe", "ließest", "ließe", "ließen", "ließet", "ließen"}},
    {"laufen", 38, {"laufe", "laufest", "laufe", "laufen", "laufet", "laufen"},
     {"liefe", "liefest", "liefe", "liefen", "liefet", "liefen"}},
    {"rufen", 39, {"rufe", "rufest", "rufe", "rufen", "rufet", "rufen"},
     {"riefe", "riefest", "riefe", "riefen", "riefet", "riefen"}},
    {"heißen", 40, {"heiße", "heißest", "heiße", "heißen", "heißet", "heißen"},
     {"hieße", "hießest", "hieße", "hießen", "hießet", "hießen"}},
    {"fangen", 41, {"fange", "fangest", "fange", "fangen", "fanget", "fangen"},
     {"finge", "fingest", "finge", "fingen", "finget", "fingen"}},
    {"kommen", 42, {"komme", "kommest", "komme", "kommen", "kommet", "kommen"},
     {"käme", "kämst", "käme", "kämen", "kämt", "kämen"}},
    {"bleiben", 44, {"bleibe", "bleibest", "bleibe", "bleiben", "bleibet", "bleiben"},
     {"bliebe", "bliebest", "bliebe", "blieben", "bliebet", "blieben"}},
    {"greifen", 45, {"greife", "greifest", "greife", "greifen", "greifet", "greifen"},
     {"griffe", "griffest", "griffe", "griffen", "griffet", "griffen"}},
    {"finden", 49, {"finde", "findest", "finde", "finden", "findet", "finden"},
     {"fände", "fändest", "fände", "fänden", "fändet", "fänden"}},
    {"schwimmen", 56, {"schwimme", "schwimmest", "schwimme", "schwimmen", "schwimmet", "schwimmen"},
     {"schwömme", "schwömmst", "schwömme", "schwömmen", "schwömmt", "schwömmen"}},
    {"ziehen", 60, {"ziehe", "ziehest", "ziehe", "ziehen", "ziehet", "ziehen"},
     {"zöge", "zögest", "zöge", "zögen", "zöget", "zögen"}},
    {"schließen", 61, {"schließe", "schließest", "schließe", "schließen", "schließet", "schließen"},
     {"schlösse", "schlössest", "schlösse", "schlössen", "schlösset", "schlössen"}},
    {"bitten", 64, {"bitte", "bittest", "bitte", "bitten", "bittet", "bitten"},
     {"bäte", "bätest", "bäte", "bäten", "bätet", "bäten"}},
    {"stehen", 65, {"stehe", "stehest", "stehe", "stehen", "stehet", "stehen"},
     {"stünde", "stündest", "stünde", "stünden", "stündet", "stünden"}},
    {"gehen", 67, {"gehe", "gehest", "gehe", "gehen", "gehet", "gehen"},
     {"ginge", "gingest", "ginge", "gingen", "ginget", "gingen"}},
    {"tun", 68, {"tue", "tuest", "tue", "tuen", "tuet", "tuen"},
     {"täte", "tätest", "täte", "täten", "tätet", "täten"}},
    {"dürfen", 69, {"dürfe", "dürfest", "dürfe", "dürfen", "dürfet", "dürfen"},
     {"dürfte", "dürftest", "dürfte", "dürften", "dürftet", "dürften"}},
    {"lügen", 72, {"lüge", "lügest", "lüge", "lügen", "lüget", "lügen"},
     {"löge", "lögest", "löge", "lögen", "löget", "lögen"}},
    {"entscheiden", 73,
     {"entscheide", "entscheidest", "entscheide", "entscheiden", "entscheidet", "entscheiden"},
     {"entschiede", "entschiedest", "entschiede", "entschieden", "entschiedet", "entschieden"}},
    {"waschen", 74, {"wasche", "waschest", "wasche", "waschen", "waschet", "waschen"},
     {"wüsche", "wüschest", "wüsche", "wüschen", "wüschet", "wüschen"}},
    {"haben", 89, {"habe", "habest", "habe", "haben", "habet", "haben"},
     {"hätte", "hättest", "hätte", "hätten", "hättet", "hätten"}},
    {"können", 100, {"könne", "könnest", "könne", "können", "könnet", "können"},
     {"könnte", "könntest", "könnte", "könnten", "könntet", "könnten"}},
    {"mögen", 114, {"möge", "mögest", "möge", "mögen", "möget", "mögen"},
     {"möchte", "möchtest", "möchte", "möchten", "möchtet", "möchten"}},
    {"müssen", 115, {"müsse", "müssest", "müsse", "müssen", "müsset", "müssen"},
     {"müsste", "müsstest", "müsste", "müssten", "müsstet", "müssten"}},
    {"sein", 139, {"sei", "seist", "sei", "seien", "seiet", "seien"},
     {"wäre", "wärst", "wäre", "wären", "wärt", "wären"}},
    {"werden", 159, {"werde", "werdest", "werde", "werden", "werdet", "werden"},
     {"würde", "würdest", "würde", "würden", "würdet", "würden"}},
    {"wollen", 162, {"wolle", "wollest", "wolle", "wollen", "wollet", "wollen"},
     {"wollte", "wolltest", "wollte", "wollten", "wolltet", "wollten"}},
};

// Generates both subjunctives of each table row in six persons, group 3 for the present and group
// 4 for the past, and compares them with the written forms.
TEST_F(CGermanDataTest, SubjunctivesFollowTheGrammarInEveryPerson) {
  CAttributeDictionary dictionary;
  for (const SSubjunctive& c : kSubjunctives) {
    dictionary.Add(c.word, kPosVerb, c.inflectionClass, 0);
  }
  CInflectorRef engine(&provider_, &dictionary, kLanguageGerman);
  ASSERT_EQ(engine.GetStatus(), 0);
  for (const SSubjunctive& c : kSubjunctives) {
    for (uint8_t person = 0; person < 6; ++person) {
      // The table's columns count from 0, the engine's forms from 1: du is column 1 and form 2.
      const auto form = static_cast<uint8_t>(person + 1);
      EXPECT_EQ(Generate(engine, c.word, c.inflectionClass, 0, 3, form).first, c.present[person])
          << c.word << " Konjunktiv I, person " << int(form);
      EXPECT_EQ(Generate(engine, c.word, c.inflectionClass, 0, 4, form).first, c.past[person])
          << c.word << " Konjunktiv II, person " << int(form);
    }
  }
}

// A pattern record is the pair of forms that shows a class to the reader. Noun class 6, "Frau,
// Frauen", is the one the ending rules propose for "Zeitung".
TEST_F(CGermanDataTest, PatternRecordsNameTheFixedVerbClasses) {
  CMorphologyRuleTableRef table(&provider_, kLanguageGerman);
  ASSERT_EQ(table.GetStatus(), 0);
  // Checked apart from the status, and fatally, because the lines below go through the pointer.
  ASSERT_NE(table.Get(), nullptr);
  EXPECT_EQ(ToUtf8(table.Get()->FindRecord(kPosVerb, 139)), "sein, ist");
  EXPECT_EQ(ToUtf8(table.Get()->FindRecord(kPosVerb, 159)), "werden, wird");
  EXPECT_EQ(ToUtf8(table.Get()->FindRecord(kPosNoun, 6)), "Frau, Frauen");
}

// Besides the directories these tests need the text table, which is loaded before the definition
// files are opened.
class CGermanDefinitionFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The directories come first, since the table is then loaded by its bare file name.
    ASSERT_TRUE(InitDirectories(CRefString(WB_DEMO_DIR)));
    ASSERT_TRUE(TheTextTable().Load("VXWIN.MNU"));
  }
  void TearDown() override {
    // Undoes SetUp in reverse order: the table is closed while the file layer still exists.
    TheTextTable().Close();
    ReleaseFileLayer();
  }
};

// Reads the same definition file with two interface languages. Groups and forms count from 0 here,
// while GenerateForm counts from 1: verb group 2 in this test is the engine's group 3, the present
// subjunctive.
TEST_F(CGermanDefinitionFileTest, ListsTheGridInGermanAndEnglish) {
  const CInflectionDefinitionFile german(kLanguageGerman, kLangIdGerman, CRefString("German.idf"));
  ASSERT_EQ(german.GetStatus(), 0);
  EXPECT_EQ(german.CountInflections(kPosNoun), 6);
  EXPECT_EQ(german.CountInflections(kPosVerb), 8);
  EXPECT_EQ(german.CountInflections(kPosAdjective), 24);
  EXPECT_EQ(german.CountInflections(kPosQuantifier), 8);
  EXPECT_EQ(german.CountInflections(kPosPersonalPronoun), 1);
  // Verb group 0 holds the three non-finite forms; group 1 is the present with its six persons.
  EXPECT_EQ(german.CountForms(kPosVerb, 0), 3);
  EXPECT_EQ(german.CountForms(kPosVerb, 1), 6);
  // Index 23 is the last of the adjective's 24 groups; its five forms include the undeclined one.
  EXPECT_EQ(german.CountForms(kPosAdjective, 23), 5);
  EXPECT_EQ(ToUtf8(german.GetInflectionName(kPosVerb, 2)), "Konjunktiv I");
  // Group 0, form 1 is what the engine calls 1.2, the past participle: "eingekauft", for example.
  EXPECT_EQ(ToUtf8(german.GetFormName(kPosVerb, 0, 1)), "Partizip Perfekt");

  const CInflectionDefinitionFile english(kLanguageGerman, kLangIdEnglish,
                                          CRefString("German.idf"));
  ASSERT_EQ(english.GetStatus(), 0);
  // Index 3 is the engine's noun group 4, the one asked for the plurals of "Mutter" and "Bank".
  EXPECT_EQ(ToUtf8(english.GetInflectionName(kPosNoun, 3)), "Feminine plural");
  EXPECT_EQ(ToUtf8(english.GetInflectionName(kPosVerb, 3)), "Past subjunctive");
}

// Compares three names with their wording in each of the six interface languages, then walks the
// whole grid. The walk finds a translation that drops a group or form or leaves a name empty,
// which the three samples would miss.
TEST_F(CGermanDefinitionFileTest, EveryInterfaceLanguageNamesTheWholeGridInItsOwnWords) {
  // The English reading supplies the number of groups and forms that the other languages must
  // match.
  const CInflectionDefinitionFile english(kLanguageGerman, kLangIdEnglish, CRefString("German.idf"));
  ASSERT_EQ(english.GetStatus(), 0);
  // The noun's accusative, the adjective's strong comparative masculine and
  // its undeclined form.
  const struct {
    int32_t langId;
    const char* accusative;
    const char* comparative;
    const char* undeclined;
  } kLanguages[] = {
      {kLangIdEnglish, "Acc", "Comp. Masc (strong)", "Radical"},
      {kLangIdGerman, "Akk", "Komp. Mask. (stark)", "Unflektiert"},
      {kLangIdFrench, "Acc", "Comp. Masc. (forte)", "Invariable"},
      {kLangIdItalian, "Acc", "Comp. Masch. (forte)", "Invariabile"},
      {kLangIdPortuguese, "Acus", "Comp. Masc. (forte)", "Invariável"},
      {kLangIdSpanish, "Acus", "Comp. Masc. (fuerte)", "Invariable"},
  };
  for (const auto& language : kLanguages) {
    const CInflectionDefinitionFile file(kLanguageGerman, language.langId, CRefString("German.idf"));
    ASSERT_EQ(file.GetStatus(), 0) << language.langId;
    EXPECT_EQ(ToUtf8(file.GetFormName(kPosNoun, 0, 1)), language.accusative) << language.langId;
    // Index 12 is the thirteenth group, the strong comparative masculine.
    EXPECT_EQ(ToUtf8(file.GetInflectionName(kPosAdjective, 12)), language.comparative) << language.langId;
    // The fifth form of the group, which stands after the four cases.
    EXPECT_EQ(ToUtf8(file.GetFormName(kPosAdjective, 0, 4)), language.undeclined) << language.langId;
    // The same grid, every group and form named, whatever the language.
    for (uint8_t pos = 0; pos <= kPosQuantifier; ++pos) {
      // The counts must agree before the names are read, because both loops below run by the
      // counts of this language's file. A part of speech without groups passes with equal counts
      // of 0.
      ASSERT_EQ(file.CountInflections(pos), english.CountInflections(pos)) << language.langId;
      for (int32_t group = 0; group < file.CountInflections(pos); ++group) {
        EXPECT_FALSE(file.GetInflectionName(pos, group).IsEmpty()) << language.langId;
        ASSERT_EQ(file.CountForms(pos, group), english.CountForms(pos, group)) << language.langId;
        for (int32_t form = 0; form < file.CountForms(pos, group); ++form) {
          // Looks at the names of the forms in the order of the grid; the message gives the
          // language, not the position.
          EXPECT_FALSE(file.GetFormName(pos, group, form).IsEmpty()) << language.langId;
        }
      }
    }
  }
}

// Naming a cell of the grid must yield the grammatical values that belong to it, from the group
// (tense, mood, gender, strength) as well as from the form (person, case).
TEST_F(CGermanDefinitionFileTest, AFormCarriesTheValuesThatSelectItsGroup) {
  const CInflectionDefinitionFile file(kLanguageGerman, kLangIdEnglish, CRefString("German.idf"));
  ASSERT_EQ(file.GetStatus(), 0);
  // Group 4, form 2: the past subjunctive of du.
  CSlotTable slots;
  // Indexes from 0 again: group 4, form 2 is passed as 3, 1. With "kaufen" this cell is
  // "kauftest".
  file.FillFormAttributes(slots, kPosVerb, 3, 1);
  // The past subjunctive is the preterite tense together with the subjunctive mood; both come from
  // the group, so both slots have to be filled.
  EXPECT_EQ(slots.GetSlot(2).GetNumber(), 1003);   // Tense: TNS_Preterite
  EXPECT_EQ(slots.GetSlot(4).GetNumber(), 1050);   // Mood: MOOD_Subjunctive
  EXPECT_EQ(slots.GetSlot(13).GetNumber(), 1048);  // Person: SecondPerson
  EXPECT_EQ(slots.GetSlot(3).GetNumber(), 1015);   // Number: NUM_Singular
  // Group 13 (comparative, strong, masculine), form 3: the dative.
  file.FillFormAttributes(slots, kPosAdjective, 12, 2);
  // The slot table is filled a second time, and the four slots read now are different from the
  // four read above. A value left over from the verb could therefore not make these checks pass.
  EXPECT_EQ(slots.GetSlot(12).GetNumber(), 1013);  // Comparison: SX_Comparative
  EXPECT_EQ(slots.GetSlot(15).GetNumber(), 1019);  // Strength: Strong
  EXPECT_EQ(slots.GetSlot(24).GetNumber(), 1043);  // Gender: GEN_Masculine
  EXPECT_EQ(slots.GetSlot(23).GetNumber(), 1036);  // Case: CASE_Dative
}

}  // namespace german_data_test
