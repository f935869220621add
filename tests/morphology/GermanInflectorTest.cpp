/*
 * Checks German word inflection in both directions: building a form from a headword and a reading,
 * and tracing a surface word back to dictionary entries. A shared fixture installs a language
 * table first, then builds an engine over a fake dictionary, so every test starts from a fresh
 * pair. Generation tests wrap the engine call and compare text, separable prefix and success flag
 * together. Recognition tests fill the dictionary, pass in a folded surface word and read back the
 * live readings, their forms and sometimes the keys that were looked up. Tests that need special
 * endings install their own small table and must then build a new engine. The remaining tests call
 * the helpers for umlauts, syllables, "ge" and adjective endings directly.
 */
#include "morphology/GermanInflector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MorphologyFixtures.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "morphology/MorphologyText.h"

namespace german_inflector_test {

// Attribute bits for Reading(), joined with "|". The two "ge" bits are independent, so a case can
// set both and show which one wins.
constexpr uint32_t kSeparable = 0x40;
constexpr uint32_t kSupressGe = 0x100;
constexpr uint32_t kForceGe = 0x200;
constexpr uint32_t kImpersonal = 0x2;

// A reading of the German test classes; specs in their written form.
CEntryInfoHandle Reading(const char* word, uint8_t partOfSpeech, uint8_t inflectionClass,
                         uint32_t attributes = 0, const char* specs = "") {
  CEntryInfoHandle reading =
      MakeEntryInfoHandle(Cp(word), partOfSpeech, inflectionClass, GetZeroFeatureVector(),
                          CAttributeSet(attributes), CRefString(), CRefString(), CRefString());
  // Empty specs leave the set as MakeEntryInfoHandle made it, so "" means a reading without
  // specifications.
  if (*specs != '\0') reading.FeatureSpecsRef() = CFeatureSpecSet(CRefString(specs));
  return reading;
}

// The three results of one generation call, with the texts already turned into UTF-8 so that they
// compare directly with the literals in the tables.
struct SGenerated {
  std::string form;
  std::string prefix;
  bool ok;
};

// The word is passed apart from the reading because GenerateForm rewrites it in place: it goes in
// as the headword and comes out as the form.
SGenerated Generate(CInflector& engine, const char* word, const CEntryInfoHandle& reading,
                    uint8_t group, uint8_t form) {
  CRefString text = Cp(word);
  // The prefix starts out filled on purpose. A case that expects "" then proves that GenerateForm
  // cleared it, also where the call reports failure, as with a group out of range.
  CRefString prefix("stale");
  bool ok = false;
  engine.GenerateForm(text, reading, group, form, ok, prefix);
  return {Utf8(text), Utf8(prefix), ok};
}

// Finds an ending record by its text as the table writes it. The first match wins, and null means
// there is none, so check before dereferencing. The pointer leads into the engine's own array, so
// the engine must outlive it.
const CEndingRecord* FindRecord(const CInflector& engine, const CRefString& text) {
  const CEndingRecordArray& records = engine.GetEndingRecords();
  for (uint32_t i = 0; i < records.GetCount(); ++i) {
    if (SameText(records.GetAt(i).text, text)) return &records.GetAt(i);
  }
  return nullptr;
}

// Fixture with the standard German table and one engine built on it. Entries may be added to
// dictionary_ inside a test, since the engine was given its address and not a finished list.
class CGermanTest : public CMorphologyTest {
 protected:
  void SetUp() override {
    CMorphologyTest::SetUp();
    // The table goes in before the engine is made. A test that installs another table keeps to
    // this order with an engine of its own, because engine_ was made from this one.
    Install(kGermanSource, kLanguageGerman);
    engine_ = MakeEngine(kLanguageGerman, &dictionary_);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a null
    // german_.
    ASSERT_EQ(engine_.GetStatus(), 0);
    // The tests call members of the German class, which the general engine handle does not offer.
    // The cast gives null if the factory built some other kind of inflector.
    german_ = dynamic_cast<CGermanInflector*>(engine_.Get());
    ASSERT_NE(german_, nullptr);
  }

  // Recognises a surface word (UTF-8, folded and upper-cased first).
  bool Recognise(const char* word, CResolvedWordHandle& result, std::string* text = nullptr) {
    CLangString surface = Surface(word, kLanguageGerman);
    const bool ok = german_->RecogniseWord(surface, result);
    // The text is read after the call because RecogniseWord may change the surface word:
    // "gekaufte" comes back as "gekauft". It is handed out even when recognition fails.
    if (text != nullptr) *text = Utf8(surface.GetText());
    return ok;
  }

  // Declared before engine_, so it is destroyed after it; the engine holds this dictionary's
  // address.
  CFakeDictionary dictionary_{kLanguageGerman, kLanguageEnglish};
  CInflectorRef engine_;
  // Borrowed from engine_, not owned, and valid only as long as engine_ keeps its engine.
  CGermanInflector* german_ = nullptr;
};

// --- Generation ---------------------------------------------------------------------

struct SGenerationCase {
  const char* name;
  const char* word;
  uint8_t partOfSpeech;
  uint8_t inflectionClass;
  uint32_t attributes;
  const char* specs;
  uint8_t group;
  uint8_t form;
  const char* expected;
  const char* prefix;
  bool ok;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failure would print the raw bytes of the struct.
void PrintTo(const SGenerationCase& c, std::ostream* out) { *out << c.name; }

class CGermanGenerationTest : public CGermanTest,
                              public ::testing::WithParamInterface<SGenerationCase> {};

// The same word serves as the text to inflect and as the entry text of the reading, "zu "
// included. On failure the text still matters: an impersonal verb asked for the first person gives
// "", while a group out of range leaves "kaufen" untouched.
TEST_P(CGermanGenerationTest, GivesTheFormAndTheSeparablePrefixApart) {
  const SGenerationCase& c = GetParam();
  const SGenerated generated =
      Generate(*german_, c.word,
               Reading(c.word, c.partOfSpeech, c.inflectionClass, c.attributes, c.specs), c.group,
               c.form);
  EXPECT_EQ(generated.form, c.expected);
  EXPECT_EQ(generated.prefix, c.prefix);
  EXPECT_EQ(generated.ok, c.ok);
}

// For verbs, group 1 holds infinitive, past participle and present participle, group 2 the present
// tense and group 7 the participle as an adjective. For nouns, group 1 is the singular and 2 the
// plural. "+GerNounPl=4" limits the umlaut to the last four letters: in "Apfelbaum" that is
// "baum", giving "Apfelbäume", while without it the first vowel of the whole word changes.
// "+Separable=an" does not begin "einkaufen", so the prefix list supplies "ein" instead.
INSTANTIATE_TEST_SUITE_P(
    Forms, CGermanGenerationTest,
    ::testing::Values(
        // Weak verb: infinitive, participles, present, participle adjective.
        SGenerationCase{"Infinitive", "kaufen", kPosVerb, 1, 0, "", 1, 1, "kaufen", "", true},
        SGenerationCase{"PastParticiple", "kaufen", kPosVerb, 1, 0, "", 1, 2, "gekauft", "", true},
        SGenerationCase{"PresentParticiple", "kaufen", kPosVerb, 1, 0, "", 1, 3, "kaufend", "",
                        true},
        SGenerationCase{"Present", "kaufen", kPosVerb, 1, 0, "", 2, 2, "kaufst", "", true},
        SGenerationCase{"ParticipleAdjective", "kaufen", kPosVerb, 1, 0, "", 7, 1, "gekaufte", "",
                        true},
        SGenerationCase{"ZuInfinitive", "zu kaufen", kPosVerb, 1, 0, "", 1, 1, "zukaufen", "",
                        true},
        SGenerationCase{"ZuIsDroppedElsewhere", "zu kaufen", kPosVerb, 1, 0, "", 2, 1, "kaufe", "",
                        true},
        // Separable verbs: finite forms hand the prefix back, the
        // non-finite ones take it in front.
        SGenerationCase{"SeparableFinite", "einkaufen", kPosVerb, 1, kSeparable,
                        "+Separable=ein", 2, 1, "kaufe", "ein", true},
        SGenerationCase{"SeparableParticiple", "einkaufen", kPosVerb, 1, kSeparable,
                        "+Separable=ein", 1, 2, "eingekauft", "", true},
        SGenerationCase{"SeparableZuInfinitive", "zu einkaufen", kPosVerb, 1, kSeparable,
                        "+Separable=ein", 1, 1, "einzukaufen", "", true},
        SGenerationCase{"SeparableAdjective", "einkaufen", kPosVerb, 1, kSeparable, "", 7, 1,
                        "eingekaufte", "", true},
        SGenerationCase{"PrefixFromTheList", "aufkaufen", kPosVerb, 1, kSeparable, "", 2, 3,
                        "kauft", "auf", true},
        SGenerationCase{"SpecificationNotAtTheStart", "einkaufen", kPosVerb, 1, kSeparable,
                        "+Separable=an", 2, 1, "kaufe", "ein", true},
        SGenerationCase{"NoPrefixWithoutTheAttribute", "einkaufen", kPosVerb, 1, 0, "", 2, 1,
                        "einkaufe", "", true},
        // "ge": refused after inseparable prefixes and in long -ieren verbs.
        SGenerationCase{"LongIeren", "studieren", kPosVerb, 1, 0, "", 1, 2, "studiert", "", true},
        SGenerationCase{"ShortIeren", "zieren", kPosVerb, 1, 0, "", 1, 2, "geziert", "", true},
        SGenerationCase{"Inseparable", "verkaufen", kPosVerb, 1, 0, "", 1, 2, "verkauft", "",
                        true},
        SGenerationCase{"ShortBe", "bellen", kPosVerb, 1, 0, "", 1, 2, "gebellt", "", true},
        SGenerationCase{"InitialE", "erzählen", kPosVerb, 1, 0, "", 1, 2, "erzählt", "", true},
        SGenerationCase{"SupressGE", "kaufen", kPosVerb, 1, kSupressGe, "", 1, 2, "kauft", "",
                        true},
        SGenerationCase{"ForceGE", "verkaufen", kPosVerb, 1, kForceGe, "", 1, 2, "geverkauft", "",
                        true},
        SGenerationCase{"ForceGEWins", "kaufen", kPosVerb, 1, kSupressGe | kForceGe, "", 1, 2,
                        "gekauft", "", true},
        // Impersonal verbs have the third persons only.
        SGenerationCase{"ImpersonalFirstPerson", "kaufen", kPosVerb, 1, kImpersonal, "", 2, 1, "",
                        "", false},
        SGenerationCase{"ImpersonalThirdPerson", "kaufen", kPosVerb, 1, kImpersonal, "", 2, 3,
                        "kauft", "", true},
        SGenerationCase{"NotInflected", "kaufen", kPosVerb, 255, 0, "", 1, 1, "kaufen", "", true},
        SGenerationCase{"GroupOutOfRange", "kaufen", kPosVerb, 1, 0, "", 25, 1, "kaufen", "",
                        false},
        // Umlaut plurals.
        SGenerationCase{"Genitive", "Baum", kPosNoun, 4, 0, "", 1, 2, "Baumes", "", true},
        SGenerationCase{"UmlautPlural", "Baum", kPosNoun, 4, 0, "", 2, 1, "Bäume", "", true},
        SGenerationCase{"UmlautDative", "Baum", kPosNoun, 4, 0, "", 2, 3, "Bäumen", "", true},
        SGenerationCase{"UmlautOfTheLastPart", "Apfelbaum", kPosNoun, 4, 0, "+GerNounPl=4", 2, 1,
                        "Apfelbäume", "", true},
        SGenerationCase{"UmlautOfTheWholeWord", "Apfelbaum", kPosNoun, 4, 0, "", 2, 1,
                        "Äpfelbaume", "", true},
        SGenerationCase{"UmlautAlone", "Mutter", kPosNoun, 5, 0, "", 2, 1, "Mütter", "", true},
        SGenerationCase{"UmlautAndEnding", "Mutter", kPosNoun, 5, 0, "", 2, 3, "Müttern", "",
                        true}),
    [](const ::testing::TestParamInfo<SGenerationCase>& info) {
      // Test names must be unique and made of letters and digits, so the name field of a new case
      // must follow that rule.
      return std::string(info.param.name);
    });

// Forms are built in a buffer of a few hundred letters; longer ones are
// built another way and must come out the same.
TEST_F(CGermanTest, LongWordsInflectLikeShortOnes) {
  const struct {
    const char* word;  // the filler goes in front
    uint8_t partOfSpeech;
    uint8_t inflectionClass;
    const char* specs;
    uint8_t group;
    uint8_t form;
    const char* before;  // the form: before + filler + after
    const char* after;
  } cases[] = {
      {"baum", kPosNoun, 4, "", 1, 2, "", "baumes"},
      {"baum", kPosNoun, 4, "+GerNounPl=4", 2, 3, "", "bäumen"},
      {"mutter", kPosNoun, 5, "", 2, 3, "", "müttern"},
      {"kaufen", kPosVerb, 1, "", 2, 2, "", "kaufst"},
      {"kaufen", kPosVerb, 1, "", 1, 2, "ge", "kauft"},
      {"kaufen", kPosVerb, 1, "", 7, 1, "ge", "kaufte"},
  };
  // The lengths crowd around a total of 256 letters: 250 with "kaufen" or 252 with "baum" gives
  // exactly that, and "ge" and the endings push the form past it at different fillers. 0 and 200
  // stay clearly below, 300 clearly above.
  for (const uint32_t length : {0u, 200u, 250u, 252u, 253u, 254u, 255u, 256u, 300u}) {
    // "x" is no vowel and starts no verbal prefix, so the filler neither takes the umlaut nor
    // stops the "ge". "mutter" can therefore go without a specification and still change its own
    // "u".
    const std::string filler(length, 'x');
    for (const auto& c : cases) {
      const std::string word = filler + c.word;
      const CEntryInfoHandle reading =
          Reading(word.c_str(), c.partOfSpeech, c.inflectionClass, 0, c.specs);
      const SGenerated generated = Generate(*german_, word.c_str(), reading, c.group, c.form);
      EXPECT_EQ(generated.form, c.before + filler + c.after) << length << " " << c.word;
      EXPECT_TRUE(generated.ok) << length << " " << c.word;
    }
  }
}

// A capital "G" at the head of the ending stands for "ge", and "$" in the stem for the end of the
// word. "kaufen" with stem "en$" and ending "t" loses "en" and gains "t". The case of "ge" follows
// the first letter of the form, so "Kauf" gives "GEKauft" although the rest is lower case.
TEST_F(CGermanTest, ApplyEndingPatternPutsGeInFrontInTheCaseOfTheForm) {
  const struct {
    const char* form;
    const char* stem;
    const char* ending;
    const char* expected;
  } cases[] = {
      {"kauf", "$", "Gt", "gekauft"},
      {"Kauf", "$", "Gt", "GEKauft"},
      // A stem that does not fit applies nothing, "ge" included.
      {"kaufen", "xy$", "Gt", "kaufen"},
      {"kaufen", "en$", "t", "kauft"},
  };
  for (const auto& c : cases) {
    const CLangString result = german_->ApplyEndingPattern(
        CLangString(c.form, kLanguageGerman), CLangString(c.stem, kLanguageGerman),
        CLangString(c.ending, kLanguageGerman));
    EXPECT_EQ(Text(result.GetText()), c.expected) << c.form << " " << c.ending;
  }
}

// The mask has bit n-1 set for each form n of the group that equals the text. "kaufe" is form 1,
// hence 0x1; "einkauft" is forms 3 and 5, hence 0x4 + 0x10 = 0x14. The third and fourth arguments
// are the index of the reading and the group.
TEST_F(CGermanTest, MatchesFormTakesTheFormWithOrWithoutItsPrefix) {
  CAnalysisWordHandle word(kLanguageGerman, kLanguageEnglish);
  word.AppendReading(Reading("einkaufen", kPosVerb, 1, kSeparable, "+Separable=ein"));
  word.AppendReading(Reading("und", kPosConjunction, 0));
  int32_t mask = 0;
  EXPECT_TRUE(german_->MatchesForm(CLangString("kaufe", kLanguageGerman), word, 0, 2, mask));
  EXPECT_EQ(mask, 0x1);
  EXPECT_TRUE(german_->MatchesForm(CLangString("einkauft", kLanguageGerman), word, 0, 2, mask));
  EXPECT_EQ(mask, 0x14);  // forms 3 and 5
  // Comparisons are exact.
  EXPECT_FALSE(german_->MatchesForm(CLangString("Kaufe", kLanguageGerman), word, 0, 2, mask));
  // The call before left 0x14 here, so this shows that a miss resets the mask instead of leaving
  // old bits.
  EXPECT_EQ(mask, 0);
  // A reading that is not inflected is its own entry text only.
  EXPECT_TRUE(german_->MatchesForm(CLangString("und", kLanguageGerman), word, 1, 1, mask));
  EXPECT_FALSE(german_->MatchesForm(CLangString("Und", kLanguageGerman), word, 1, 1, mask));
}

// --- Umlauts, syllables and "ge" -------------------------------------------------------

TEST(GermanInflector, UmlautPartChangesTheFirstVowelOfTheLastPart) {
  const struct {
    const char* word;
    uint32_t n;
    const char* expected;
  } cases[] = {
      {"Baum", 0, "Bäum"},          {"Apfelbaum", 4, "Apfelbäum"}, {"Apfelbaum", 9, "Äpfelbaum"},
      {"Ofen", 0, "Öfen"},          {"Tisch", 0, "Tisch"},        {"Koch", 2, "Koch"},
      {"Haus", 4, "Häus"},          {"", 0, ""},
      // A part longer than the word: no umlaut at all.
      {"Haus", 10, "Haus"},         {"Haus", 5, "Haus"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8(CGermanInflector::UmlautPart(Cp(c.word), c.n)), c.expected)
        << c.word << " " << c.n;
  }
}

// Positions count from 0 in the converted text, where an umlaut is one character: "Bär Öl" has its
// last one at 4, behind the space.
TEST(GermanInflector, UmlautsAreFoundAndTakenOff) {
  EXPECT_EQ(CGermanInflector::LastUmlautPosition(Cp("Bäume")), 1);
  EXPECT_EQ(CGermanInflector::LastUmlautPosition(Cp("Bär Öl")), 4);
  EXPECT_EQ(CGermanInflector::LastUmlautPosition(Cp("Baum")), kNoPosition);
  EXPECT_EQ(CGermanInflector::LastUmlautPosition(CRefString()), kNoPosition);
  // Each of the letters counted as umlauts, and none of their neighbours.
  for (const char* umlaut : {"ä", "ë", "ï", "ö", "ü", "Ä", "Ö", "Ü"}) {
    // The two letters in front make the expected position 2, so a result of 0 by default could not
    // pass.
    EXPECT_EQ(CGermanInflector::LastUmlautPosition(Cp((std::string("xx") + umlaut).c_str())), 2)
        << umlaut;
  }
  for (const char* other : {"á", "ß", "Ë", "Ï", "ÿ", "e", "A"}) {
    // The capitals "Ë" and "Ï" belong to this list although their small letters count as umlauts;
    // the two sets are not symmetrical.
    EXPECT_EQ(CGermanInflector::LastUmlautPosition(Cp((std::string("xx") + other).c_str())),
              kNoPosition)
        << other;
  }
  const std::pair<const char*, const char*> removals[] = {
      {"ä", "a"}, {"ë", "e"}, {"ï", "i"}, {"ö", "o"}, {"ü", "u"},
      {"Ä", "A"}, {"Ö", "O"}, {"Ü", "U"}, {"x", "x"}, {"é", "é"},
  };
  for (const auto& [from, to] : removals) {
    // A letter without an umlaut comes back unchanged, and so does an accented one such as "é", so
    // the caller need not test first.
    const char removed = CGermanInflector::RemoveUmlaut(Cp(from).GetAt(0));
    EXPECT_EQ(Utf8(CRefString::FromChar(removed)), to) << from;
  }
}

// The words are given in upper case. A run of neighbouring vowels may count once or twice: "AU" in
// KAUFEN is one syllable, while "EA" in THEATER makes two, which with the last E gives 3.
TEST_F(CGermanTest, CountsSyllablesWithTheVowelPairsThatAddOne) {
  const std::pair<const char*, int> cases[] = {
      {"", 0},      {"KAUFEN", 2}, {"STUDIEREN", 3}, {"FEUER", 2}, {"SEE", 0},
      {"BEERE", 2}, {"BAUER", 2},  {"THEATER", 3},
  };
  for (const auto& [word, count] : cases) {
    EXPECT_EQ(german_->CountSyllables(word), count) << word;
  }
}

// The first argument is the headword, the second what remains once a separable prefix is taken
// off, and the second decides. "vorbereiten" is refused because "bereiten" still begins with "be",
// and "umkommen" is accepted as "kommen", while "umarmen" with "um" still in place is refused.
// "bellen" and "zieren" are too short for the "be" and "-ieren" rules to apply.
TEST_F(CGermanTest, TakesGePrefixUnlessInseparableAndLong) {
  const struct {
    const char* word;
    const char* form;
    bool expected;
  } cases[] = {
      {"studieren", "studieren", false}, {"zieren", "zieren", true},
      {"verkaufen", "verkaufen", false}, {"einkaufen", "kaufen", true},
      {"vorbereiten", "bereiten", false}, {"bellen", "bellen", true},
      {"erzählen", "erzählen", false},   {"essen", "essen", true},
      {"zerbrechen", "zerbrechen", false}, {"gehören", "gehören", false},
      // A prefix that may separate and is still in front did not.
      {"umarmen", "umarmen", false},     {"wiederholen", "wiederholen", false},
      {"hinterlassen", "hinterlassen", false}, {"überraschen", "überraschen", false},
      {"unterrichten", "unterrichten", false}, {"missbrauchen", "missbrauchen", false},
      {"umkommen", "kommen", true},      {"wiederkommen", "kommen", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(german_->TakesGePrefix(Cp(c.word), Cp(c.form)), c.expected) << c.word;
  }
}

// --- Recognition ------------------------------------------------------------------------

TEST_F(CGermanTest, CapitalisedWordsNeedRecordsThatAllowThem) {
  // Three records that differ in what they allow: "t" has no flags, "st" has flags 16, and "*" has
  // no flags but is the ending that adds nothing.
  Install(R"(language German
row plain  en$  .  t  .  .  .  .
row caps   en$  .  st .  .  .  .  flags 16
row any    en$  .  *  .  .  .  .
pos Unk.
class 1 none
)",
          kLanguageGerman);
  // engine_ still works from the table of SetUp, so the new rows are visible only through an
  // engine made after this Install.
  CInflectorRef engine = MakeEngine(kLanguageGerman);
  CInflector& german = *engine.Get();
  const CEndingRecord* plain = FindRecord(german, "t");
  const CEndingRecord* caps = FindRecord(german, "st");
  const CEndingRecord* any = FindRecord(german, "*");
  ASSERT_TRUE(plain != nullptr && caps != nullptr && any != nullptr);
  const CLangString upper("KAUFT", kLanguageGerman);
  const CLangString lower("kauft", kLanguageGerman);
  EXPECT_FALSE(german.MatchEndingEntry(1, upper, *plain));
  EXPECT_TRUE(german.MatchEndingEntry(1, lower, *plain));
  // KAUFT does not end in "ST", yet the record accepts it: this check does not compare the ending,
  // so the answers here turn on the case of the word and the record's flags.
  EXPECT_TRUE(german.MatchEndingEntry(1, upper, *caps));
  EXPECT_TRUE(german.MatchEndingEntry(1, upper, *any));
  // A word that begins with no letter has no lower case either.
  EXPECT_FALSE(german.MatchEndingEntry(1, CLangString("3te", kLanguageGerman), *plain));
}

TEST_F(CGermanTest, AnUmlautTwoPartEndingIsUndoneOnTheWordAsWritten) {
  // The quote mark stands for the umlaut and the comma separates the two parts of the ending, so
  // this record means "umlaut inside, e at the end". The stem "%,$" used below undoes both: Ä
  // becomes A, the final E goes, and BÄUME turns into BAUM.
  const CEndingRecord* plural = FindRecord(*german_, "\",e");
  ASSERT_NE(plural, nullptr);
  ASSERT_EQ(plural->flags & kEndingTwoPart, kEndingTwoPart);
  const CLangString written(Cp("BÄUME"), kLanguageGerman);
  EXPECT_EQ(german_->FindEnding(*plural, written, true), 1);
  EXPECT_TRUE(german_->MatchEndingEntry(1, written, *plural));
  // MatchAlternatives rewrites the word it is given, so it gets a copy.
  CLangString word = written;
  EXPECT_TRUE(german_->MatchAlternatives(word, CLangString("%,$", kLanguageGerman), *plural));
  EXPECT_EQ(Text(word.GetText()), "BAUM");
  // Folded, the umlaut is the vowel with an E behind it, and both become
  // the vowel again.
  const CLangString folded("BAEUME", kLanguageGerman);
  EXPECT_EQ(german_->FindEnding(*plural, folded, true), 1);
  EXPECT_TRUE(german_->MatchEndingEntry(1, folded, *plural));
  CLangString foldedWord = folded;
  EXPECT_TRUE(
      german_->MatchAlternatives(foldedWord, CLangString("%,$", kLanguageGerman), *plural));
  EXPECT_EQ(Text(foldedWord.GetText()), "BAUM");
}

// The result is the position of the vowel, not of the E behind it. In FEUER and MAUER the U before
// the E ends the diphthong EU or AU, so "UE" is no umlaut there. BAEUERIN skips its "UE" for the
// same reason and falls back to the "AE" at 1.
TEST(GermanFoldedUmlautTest, FindsTheLastUmlautThatNoDiphthongEnds) {
  const std::pair<const char*, uint16_t> cases[] = {
      {"AELTER", 0},         {"BAEUME", 1},  {"KRANKENHAEUSER", 8},
      {"BAEUERIN", 1},       {"FEUER", kNoPosition}, {"MAUER", kNoPosition},
      {"SAETZE", 1},         {"HOEFE", 1},   {"HAUS", kNoPosition},
      {"E", kNoPosition},    {"", kNoPosition},
  };
  for (const auto& [word, position] : cases) {
    EXPECT_EQ(CGermanInflector::LastFoldedUmlautPosition(CRefString(word)), position) << word;
  }
  // An umlaut spelled out wins over a folded one.
  EXPECT_EQ(CGermanInflector::RecognitionUmlautPosition(Cp("B\xC3\xA4UERIN")), 1);
}

TEST_F(CGermanTest, RecognisesFormsOfTheGenericUmlautRows) {
  // The surface word reaches recognition folded (SAETZE), where the
  // umlaut is the vowel with an E behind it.
  Install(R"(language German
row n-es   $    .    .    .    es   .    !  flags 16
row p-uml  %,$  ",e  ",e  ",en ",e  ",e  !  flags 16
row p-umlr %    "    "    "    "    "    !  flags 16
pos Unk.
class 1 none
pos Noun
class 1 Satz  1=n-es 2=p-uml
class 2 Vater 1=n-es 2=p-umlr
)",
          kLanguageGerman);
  // A local dictionary and engine go with the table installed above; class 1 makes the plural with
  // umlaut and "e", class 2 with the umlaut alone.
  CFakeDictionary dictionary(kLanguageGerman, kLanguageEnglish);
  dictionary.AddEntry("Satz", kPosNoun, 1);
  dictionary.AddEntry("Vater", kPosNoun, 2);
  dictionary.AddEntry("Schatz", kPosNoun, 1);
  CInflectorRef engine = MakeEngine(kLanguageGerman, &dictionary);
  ASSERT_EQ(engine.GetStatus(), 0);
  // One engine takes the words in turn: each word's umlaut is its own,
  // wherever the word before had one.
  const std::pair<const char*, const char*> cases[] = {
      {"S\xC3\xA4tze", "Satz/1"},
      {"S\xC3\xA4tzen", "Satz/1"},
      {"V\xC3\xA4ter", "Vater/1"},
      {"Sch\xC3\xA4tze", "Schatz/1"},
      {"S\xC3\xA4tze", "Satz/1"},
  };
  // The folded umlaut stands at 1 in SAETZE and at 3 in SCHAETZE. Taking "Sätze" again after
  // "Schätze" would fail if the engine kept the position of the earlier word.
  for (const auto& [word, reading] : cases) {
    CLangString surface = Surface(word, kLanguageGerman);
    CResolvedWordHandle result;
    EXPECT_TRUE(engine.Get()->RecogniseWord(surface, result)) << word;
    EXPECT_EQ(LiveReadings(result), std::vector<std::string>{reading}) << word;
    // A live reading alone is not enough: it must also name at least one form that the surface
    // word can be.
    EXPECT_FALSE(FormsOf(result, FirstLive(result)).empty()) << word;
  }
}

// Expected outcome for one surface word: readings as "headword/part of speech", and the forms of
// the first live reading as "group.form:text".
struct SRecognitionCase {
  const char* surface;
  std::vector<std::string> readings;
  std::vector<std::string> forms;
};

// The "ge" attributes bind recognition as they bind generation: "geverkauft" is accepted because
// the entry forces "ge", and "gebellt" is refused because the entry suppresses it, even though
// "bellen" is in the dictionary.
TEST_F(CGermanTest, RecognisesParticiplesPrefixesAndForcedGe) {
  dictionary_.AddEntry("kaufen", kPosVerb, 1);
  dictionary_.AddEntry("einkaufen", kPosVerb, 1, kSeparable);
  dictionary_.AddEntry("verkaufen", kPosVerb, 1, kForceGe);
  dictionary_.AddEntry("bellen", kPosVerb, 1, kSupressGe);
  const SRecognitionCase cases[] = {
      {"gekauft", {"kaufen/3"}, {"1.2:gekauft"}},
      {"kaufst", {"kaufen/3"}, {"2.2:kaufst"}},
      {"kaufend", {"kaufen/3"}, {"1.3:kaufend"}},
      // The "ge" behind a separable prefix.
      {"eingekauft", {"einkaufen/3"}, {"1.2:eingekauft"}},
      {"geverkauft", {"verkaufen/3"}, {"1.2:geverkauft"}},
      // With SupressGE the participle has no "ge": "bellt" is its present
      // tense, never the participle the ending tables undo.
      {"bellt", {"bellen/3"}, {"2.3:bellt", "2.5:bellt"}},
  };
  for (const SRecognitionCase& c : cases) {
    // A new result for each word, so that no reading from the word before can satisfy the check.
    CResolvedWordHandle result;
    EXPECT_TRUE(Recognise(c.surface, result)) << c.surface;
    EXPECT_EQ(LiveReadings(result), c.readings) << c.surface;
    EXPECT_EQ(FormsOf(result, FirstLive(result)), c.forms) << c.surface;
  }
  CResolvedWordHandle result;
  EXPECT_FALSE(Recognise("gebellt", result));
}

// Verbs whose dictionary does not mark them separable: a separable prefix
// at the start of the headword may still carry the participle's "ge"
// behind it; a prefix that is no separable one never does, and the
// unmarked verb's own forms and generation stay as they were.
TEST_F(CGermanTest, RecognisesParticiplesOfUnmarkedSeparableVerbs) {
  dictionary_.AddEntry("abkaufen", kPosVerb, 1);
  dictionary_.AddEntry("zukaufen", kPosVerb, 1);
  dictionary_.AddEntry("verkaufen", kPosVerb, 1);
  const SRecognitionCase cases[] = {
      {"abgekauft", {"abkaufen/3"}, {"1.2:abgekauft"}},
      {"zugekauft", {"zukaufen/3"}, {"1.2:zugekauft"}},
      {"abkaufst", {"abkaufen/3"}, {"2.2:abkaufst"}},
      {"verkauft", {"verkaufen/3"}, {"2.3:verkauft", "2.5:verkauft"}},
  };
  for (const SRecognitionCase& c : cases) {
    CResolvedWordHandle result;
    EXPECT_TRUE(Recognise(c.surface, result)) << c.surface;
    EXPECT_EQ(LiveReadings(result), c.readings) << c.surface;
    EXPECT_EQ(FormsOf(result, FirstLive(result)), c.forms) << c.surface;
  }
  // The first has "ge" behind a prefix that does not separate, the second has a separable prefix
  // at the wrong end. Both verbs are in the dictionary, so only the position rule can refuse them.
  for (const char* refused : {"vergekauft", "gekauftab"}) {
    CResolvedWordHandle result;
    EXPECT_FALSE(Recognise(refused, result)) << refused;
  }
  // Recognition is more generous than generation here: "abgekauft" is understood for the unmarked
  // verb, but only the marked one produces it. For the unmarked verb the test does not fix the
  // exact form, only that it is another one.
  const SGenerated made = Generate(*german_, "abkaufen", Reading("abkaufen", kPosVerb, 1), 1, 2);
  const SGenerated marked =
      Generate(*german_, "abkaufen", Reading("abkaufen", kPosVerb, 1, kSeparable), 1, 2);
  EXPECT_TRUE(made.ok && marked.ok);
  EXPECT_EQ(marked.form, "abgekauft");
  EXPECT_NE(made.form, "abgekauft");
}

// A two-part record with a "ge" mark meets the word without its first
// "ge": its first part is looked for there, not where the whole word has
// it ("GO" stands at 2 in GEGOLTEN and at 0 in GOLTEN).
TEST_F(CMorphologyTest, AGeRecordFindsItsFirstPartInTheWordWithoutTheGe) {
  const std::string source = std::string(kGermanSource) +
                             "row v-strong-1 ie,en$ . Go,en . . . . flags 16\n"
                             "class 3 strong 1=v-strong-1 2=v-2\n";
  Install(source, kLanguageGerman);
  CFakeDictionary dictionary(kLanguageGerman, kLanguageEnglish);
  CInflectorRef engine = MakeEngine(kLanguageGerman, &dictionary);
  ASSERT_EQ(engine.GetStatus(), 0);
  CLangString surface = Surface("gegolten", kLanguageGerman);
  CResolvedWordHandle result;
  // The dictionary is empty, so recognition must fail; what counts is the list of keys it was
  // asked for on the way.
  EXPECT_FALSE(engine.Get()->RecogniseWord(surface, result));
  const std::vector<std::string>& keys = dictionary.lookedUpKeys;
  // Without its "ge" the word is GOLTEN. Replacing GO at 0 by IE and keeping EN gives IELTEN. With
  // the position 2 taken from the whole word, IE would overwrite LT instead and give GOIEEN.
  EXPECT_NE(std::find(keys.begin(), keys.end(), "IELTEN"), keys.end());
  EXPECT_EQ(std::find(keys.begin(), keys.end(), "GOIEEN"), keys.end());
}

TEST_F(CGermanTest, EachRecordWorksOnTheSurfaceWordAfresh) {
  dictionary_.AddEntry("kaufen", kPosVerb, 1);
  CResolvedWordHandle result;
  ASSERT_TRUE(Recognise("gekaufte", result));
  const std::vector<std::string>& keys = dictionary_.lookedUpKeys;
  // Tells whether the engine asked for exactly this key. The list holds proposals that found no
  // entry as well, which is what makes the intermediate steps visible.
  auto looked = [&keys](const char* key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
  };
  // "-e" undone on the surface word; had the "ge" record before it left
  // its changes behind, "-e" would have proposed KAUFTEN.
  EXPECT_TRUE(looked("GEKAUFTEN"));
  EXPECT_TRUE(looked("KAUFEN"));
  EXPECT_FALSE(looked("KAUFTEN"));
}

// Undoing "sa,en" with the stem "si,en$" turns SANGEN into SINGEN. The row has "sa,en" in its
// fourth and sixth places, which is why the result lists 5.4 and 5.6.
TEST_F(CGermanTest, AGeFoundByOneRecordDoesNotMoveTheSearchOfTheNext) {
  // "SANGEN" holds a "GE" behind the syllable the preterite changes: the
  // ge-record tried first finds it, and the two-part ending after it must
  // still look for its "SA" from the start of the word.
  Install(R"(language German
row v-1  en$     .     Gt     .     .      .     .      flags 16
row v-5  si,en$  sa,*  sa,st  sa,*  sa,en  sa,t  sa,en  flags 16
pos Unk.
class 1 none
pos Verb
class 1 singen  1=v-1 5=v-5
)",
          kLanguageGerman);
  CFakeDictionary dictionary(kLanguageGerman, kLanguageEnglish);
  dictionary.AddEntry("singen", kPosVerb, 1);
  CInflectorRef engine = MakeEngine(kLanguageGerman, &dictionary);
  ASSERT_EQ(engine.GetStatus(), 0);
  const CEndingRecordArray& records = engine.Get()->GetEndingRecords();
  // Starting at the count makes a missing "Gt" record fail the order check below, and so does the
  // 0 of twoPart if "sa,en" is missing. The minimum keeps the first "Gt" record, the one tried
  // earliest.
  uint32_t ge = records.GetCount();
  uint32_t twoPart = 0;
  for (uint32_t i = 0; i < records.GetCount(); ++i) {
    if (SameText(records.GetAt(i).text, "Gt")) ge = std::min(ge, i);
    if (SameText(records.GetAt(i).text, "sa,en")) twoPart = i;
  }
  // The case is only meaningful in this order: if the two-part record came first, no earlier "GE"
  // could have disturbed its search.
  ASSERT_LT(ge, twoPart) << "the ge-record must be tried first";
  CLangString surface = Surface("sangen", kLanguageGerman);
  CResolvedWordHandle result;
  ASSERT_TRUE(engine.Get()->RecogniseWord(surface, result));
  EXPECT_EQ(LiveReadings(result), std::vector<std::string>{"singen/3"});
  EXPECT_EQ(FormsOf(result, FirstLive(result)),
            (std::vector<std::string>{"5.4:sangen", "5.6:sangen"}));
}

// One inflected participle: the surface word, the participle left without its ending, the
// specification label that tells past from present, the form expected and the ending code that
// selects the feature vector.
struct SAdjectiveCase {
  const char* surface;
  const char* headword;
  const char* label;
  const char* form;
  uint8_t ending;
};

// Only the verb is in the dictionary. The adjective reading is made during recognition, with the
// participle as its headword and part of speech 4, and "TPofS" records that it came from a verb.
TEST_F(CGermanTest, ParticiplesWithAdjectiveEndingsBecomeAdjectives) {
  dictionary_.AddEntry("kaufen", kPosVerb, 1);
  const SAdjectiveCase cases[] = {
      {"gekaufte", "gekauft", "GermAdjFromPastPart", "1.1:gekaufte", CGermanInflector::kEndingE},
      {"gekaufter", "gekauft", "GermAdjFromPastPart", "5.1:gekaufter",
       CGermanInflector::kEndingEr},
      {"gekauftem", "gekauft", "GermAdjFromPastPart", "5.3:gekauftem",
       CGermanInflector::kEndingEm},
      {"gekauftes", "gekauft", "GermAdjFromPastPart", "7.1:gekauftes",
       CGermanInflector::kEndingEs},
      {"kaufenden", "kaufend", "GermAdjFromPresPart", "1.2:kaufenden",
       CGermanInflector::kEndingEn},
  };
  for (const SAdjectiveCase& c : cases) {
    CResolvedWordHandle result;
    std::string text;
    ASSERT_TRUE(Recognise(c.surface, result, &text)) << c.surface;
    const uint8_t r = FirstLive(result);
    EXPECT_EQ(LiveReadings(result), std::vector<std::string>{std::string(c.headword) + "/4"});
    EXPECT_EQ(FormsOf(result, r), std::vector<std::string>{c.form}) << c.surface;
    const CEntryInfoHandle reading = result.GetReading(r);
    EXPECT_EQ(reading.GetMark(), 1);
    // The reading keeps the whole surface word, while the word passed in is cut down to the
    // participle, as the last check of the loop shows. The two must not be confused.
    EXPECT_EQ(Utf8(reading.GetText()), c.surface);
    EXPECT_TRUE(reading.GetFeatureSpecs().Contains(CRefString(c.label))) << c.surface;
    EXPECT_EQ(Text(reading.GetFeatureSpecs().GetFirstValue(CRefString("TPofS")).GetText()), "Verb");
    EXPECT_TRUE(reading.GetFeatures().IsEqual(german_->GetParticipleVector(c.ending)))
        << c.surface;
    EXPECT_EQ(text, c.headword);
  }
}

// The byte index is the group and bit n-1 stands for form n. For "-en", byte 1 is 14 = 2 + 4 + 8,
// so forms 2, 3 and 4 of group 1. Its lowest form, 1.2, is the one the participle test expects for
// "kaufenden"; the same holds for the other endings, such as 5.3 for "-em" from byte 5 = 4.
TEST_F(CGermanTest, ParticipleVectorsHoldTheAdjectiveForms) {
  const struct {
    uint8_t ending;
    std::vector<std::pair<uint8_t, uint8_t>> bytes;
  } cases[] = {
      {CGermanInflector::kEndingE, {{1, 1}, {2, 3}, {3, 3}, {6, 3}, {8, 3}}},
      {CGermanInflector::kEndingEr, {{5, 1}, {6, 12}, {8, 8}}},
      {CGermanInflector::kEndingEn, {{1, 14}, {2, 12}, {3, 12}, {4, 15}, {5, 10}, {7, 8}, {8, 4}}},
      {CGermanInflector::kEndingEm, {{5, 4}, {7, 4}}},
      {CGermanInflector::kEndingEs, {{7, 3}}},
  };
  for (const auto& c : cases) {
    const CFeatureVector& vector = german_->GetParticipleVector(c.ending);
    // Bytes that a case does not list stay 0 and are compared too, so a stray bit in another group
    // is caught.
    uint8_t expected[25] = {};
    for (const auto& [index, value] : c.bytes) expected[index] = value;
    for (uint32_t i = 0; i < 25; ++i) {
      // The ending is cast to int because a uint8_t would be streamed as a character.
      EXPECT_EQ(vector.GetByte(i), expected[i]) << int(c.ending) << " byte " << i;
    }
  }
  EXPECT_TRUE(german_->GetParticipleVector(CGermanInflector::kNoAdjectiveEnding).IsEmpty());
}

// The text is shortened in place and the return value names the ending taken off. Without a match
// the text stays whole and the code is kNoAdjectiveEnding, which also covers the empty text. In
// "gekauftEs" the E is a capital and the s is not, so nothing is removed.
TEST(GermanInflector, StripsTheAdjectiveEndingsOfParticiples) {
  const struct {
    const char* participle;
    const char* stripped;
    uint8_t ending;
  } cases[] = {
      {"gekaufte", "gekauft", CGermanInflector::kEndingE},
      {"GEKAUFTER", "GEKAUFT", CGermanInflector::kEndingEr},
      {"gekauften", "gekauft", CGermanInflector::kEndingEn},
      {"gekauftem", "gekauft", CGermanInflector::kEndingEm},
      {"gekauftes", "gekauft", CGermanInflector::kEndingEs},
      // The case of the two letters must agree.
      {"gekauftEs", "gekauftEs", CGermanInflector::kNoAdjectiveEnding},
      {"gekauft", "gekauft", CGermanInflector::kNoAdjectiveEnding},
      {"", "", CGermanInflector::kNoAdjectiveEnding},
  };
  for (const auto& c : cases) {
    CRefString text(c.participle);
    EXPECT_EQ(CGermanInflector::StripAdjectiveEnding(text), c.ending) << c.participle;
    EXPECT_EQ(Text(text), c.stripped);
  }
}

// The final "s" comes off and the rest is looked up as an infinitive: "Kaufens" gives KAUFEN. The
// dictionary holds that word as noun and as verb, and only the verb may survive.
TEST_F(CGermanTest, AnEnsWordIsTheInfinitiveOfAVerb) {
  dictionary_.AddEntry("kaufen", kPosVerb, 1);
  dictionary_.AddEntry("kaufen", kPosNoun, 1);
  dictionary_.AddEntry("Hausen", kPosNoun, 1);
  CResolvedWordHandle result;
  ASSERT_TRUE(Recognise("Kaufens", result));
  EXPECT_EQ(LiveReadings(result), std::vector<std::string>{"kaufen/3"});
  EXPECT_TRUE(
      result.GetReading(0).GetFeatureSpecs().Contains(CRefString("GermanInfinitiveWithS")));
  EXPECT_EQ(Text(result.GetAnalysisText()), "KAUFEN");
  // Only verbs read this way.
  CResolvedWordHandle noun;
  EXPECT_FALSE(Recognise("Hausens", noun));
  // The refused noun must leave no reading at all, not merely a dead one.
  EXPECT_EQ(noun.GetReadingCount(), 0);
}

// Bits 0, 1 and 2 of byte 1 are infinitive, past participle and present participle. "kaufen"
// differs from "gekauft" and "kaufend", so only 0x1 stays; for "erfahren" the participle is
// spelled like the infinitive, which gives 0x1 + 0x2 = 0x3. One call with -1 reaches all four
// readings.
TEST_F(CGermanTest, VerbFeaturesMarkTheNonFiniteFormsThatAreTheHeadword) {
  CAnalysisWordHandle word(kLanguageGerman, kLanguageEnglish);
  word.AppendReading(Reading("kaufen", kPosVerb, 1));
  word.AppendReading(Reading("erfahren", kPosVerb, 2));
  word.AppendReading(Reading("Baum", kPosNoun, 4));
  word.AppendReading(Reading("kaufen", kPosVerb, 9));  // no such class
  EXPECT_TRUE(german_->AssignClassFeatures(word, -1));
  // The class vector says all three forms of group 1 exist; byte 1 keeps
  // only those equal to the headword.
  EXPECT_EQ(word.GetReadingFeatureByte(0, 1), 0x1);
  EXPECT_EQ(word.GetReadingFeatureByte(1, 1), 0x3);  // its participle is the infinitive
  // Only byte 1 is narrowed; the six present forms in byte 2 stay set although most of them differ
  // from the headword.
  EXPECT_EQ(word.GetReadingFeatureByte(0, 2), 0x3F);
  // Other parts of speech keep their class vector as it is.
  EXPECT_EQ(word.GetReadingFeatureByte(2, 1), 0x3F);
  // A class the table lacks puts its own reading in state 1, while the call still returns true and
  // the other readings get their features.
  EXPECT_EQ(word.GetReadingState(3), 1);
}

}  // namespace german_inflector_test
