#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "MorphologyFixtures.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "morphology/FormBuffer.h"

namespace form_generation_test {

constexpr uint32_t kImpersonal = 0x2;

// Rows that exercise the chain: references with and without a form,
// references to groups without rows or forms, fallback chains and loops,
// "!" and "!!", and more endings than stem tokens.
const char* const kChainSource = R"(language Spanish
row base   $  a    b     c    d    e     f
row ref    $  #1   #1F3  #3   #4   #2F6  .    fallback fb1
row fb1    $  .    .     .    .    .     .    fallback fb2
row fb2    $  .    .     .    .    .     z
row loop1  $  .    .     .    .    .     .    fallback loop2
row loop2  $  .    .     .    .    .     .    fallback loop1
row badref $  #x   #1F9  #0   .    .     .
row bang   $  !    !!    s    .    .     .
row short  $  s,t  .     .    .    .     .
pos Unk.
class 1 none
pos Verb
class 1 refs   1=base 2=ref 4=none
class 2 loop   1=loop1
class 3 badref 1=base 2=badref
class 4 bang   1=bang
class 5 short  1=short
)";

struct SGeneration {
  int32_t language;
  const char* word;  // UTF-8
  uint8_t partOfSpeech;
  uint8_t inflectionClass;
  uint8_t group;
  uint8_t form;
  uint32_t attributes;
  const char* expected;  // UTF-8
  bool ok;
};

void PrintTo(const SGeneration& g, std::ostream* out) {
  *out << g.word << " " << int(g.partOfSpeech) << "/" << int(g.inflectionClass) << " "
       << int(g.group) << "." << int(g.form);
}

class CGenerationTest : public CMorphologyTest, public ::testing::WithParamInterface<SGeneration> {
 protected:
  void SetUp() override {
    CMorphologyTest::SetUp();
    Install(kEnglishSource, kLanguageEnglish);
    Install(kSpanishSource, kLanguageSpanish);
    Install(kChainSource, kLanguageItalian);  // any free language slot
  }
};

TEST_P(CGenerationTest, GivesTheFormAndTellsWhetherItExists) {
  const SGeneration& g = GetParam();
  CInflectorRef engine = MakeEngine(g.language);
  ASSERT_EQ(engine.GetStatus(), 0);
  CRefString word = Cp(g.word);
  CRefString prefix = "left over";
  bool ok = !g.ok;
  engine.Get()->GenerateForm(
      word,
      MakeEntryInfoHandle(Cp(g.word), g.partOfSpeech, g.inflectionClass, GetZeroFeatureVector(),
                          CAttributeSet(g.attributes), "", "", ""),
      g.group, g.form, ok, prefix);
  EXPECT_EQ(Utf8(word), g.expected);
  EXPECT_EQ(ok, g.ok);
}

INSTANTIATE_TEST_SUITE_P(
    English, CGenerationTest,
    ::testing::Values(SGeneration{kLanguageEnglish, "cat", kPosNoun, 1, 1, 1, 0, "cat", true},
                      SGeneration{kLanguageEnglish, "cat", kPosNoun, 1, 1, 2, 0, "cats", true},
                      SGeneration{kLanguageEnglish, "box", kPosNoun, 2, 1, 2, 0, "boxes", true},
                      SGeneration{kLanguageEnglish, "city", kPosNoun, 3, 1, 2, 0, "cities", true},
                      SGeneration{kLanguageEnglish, "city", kPosNoun, 3, 1, 3, 0, "city's", true},
                      SGeneration{kLanguageEnglish, "sheep", kPosNoun, 4, 1, 2, 0, "sheep", true},
                      SGeneration{kLanguageEnglish, "news", kPosNoun, 5, 1, 1, 0, "", false},
                      SGeneration{kLanguageEnglish, "stop", kPosVerb, 3, 1, 5, 0, "stopping", true},
                      SGeneration{kLanguageEnglish, "stop", kPosVerb, 3, 1, 3, 0, "stopped", true},
                      SGeneration{kLanguageEnglish, "love", kPosVerb, 2, 1, 5, 0, "loving", true},
                      SGeneration{kLanguageEnglish, "love", kPosVerb, 2, 1, 2, 0, "loves", true},
                      SGeneration{kLanguageEnglish, "go", kPosVerb, 4, 1, 3, 0, "went", true},
                      SGeneration{kLanguageEnglish, "be", kPosVerb, 5, 1, 2, 0, "@be", true},
                      // Class 255: only group 1 form 1, always the word.
                      SGeneration{kLanguageEnglish, "word", kPosNoun, 255, 1, 1, 0, "word", true},
                      SGeneration{kLanguageEnglish, "word", kPosNoun, 255, 1, 2, 0, "word", false},
                      // No class, no group, no such form number: no form, word kept.
                      SGeneration{kLanguageEnglish, "cat", kPosNoun, 0, 1, 2, 0, "cat", false},
                      SGeneration{kLanguageEnglish, "cat", kPosNoun, 9, 1, 2, 0, "cat", false},
                      SGeneration{kLanguageEnglish, "cat", kPosNoun, 1, 0, 2, 0, "cat", false},
                      SGeneration{kLanguageEnglish, "cat", kPosNoun, 1, 25, 2, 0, "cat", false},
                      SGeneration{kLanguageEnglish, "cat", kPosNoun, 1, 1, 0, 0, "cat", false},
                      SGeneration{kLanguageEnglish, "cat", kPosNoun, 1, 1, 7, 0, "cat", false},
                      // A group the class has no row for.
                      SGeneration{kLanguageEnglish, "cat", kPosNoun, 1, 2, 1, 0, "cat", false}));

INSTANTIATE_TEST_SUITE_P(
    Spanish, CGenerationTest,
    ::testing::Values(
        SGeneration{kLanguageSpanish, "hablar", kPosVerb, 1, 2, 1, 0, "hablo", true},
        SGeneration{kLanguageSpanish, "hablar", kPosVerb, 1, 2, 5, 0, "habláis", true},
        SGeneration{kLanguageSpanish, "hablar", kPosVerb, 1, 1, 5, 0, "habladas", true},
        // "e" goes to the second "e" of "entender", never to the final "er".
        SGeneration{kLanguageSpanish, "entender", kPosVerb, 2, 2, 1, 0, "entiendo", true},
        SGeneration{kLanguageSpanish, "entender", kPosVerb, 2, 2, 4, 0, "entendemos", true},
        SGeneration{kLanguageSpanish, "entender", kPosVerb, 2, 2, 6, 0, "entienden", true},
        SGeneration{kLanguageSpanish, "entender", kPosVerb, 2, 1, 1, 0, "entendiendo", true},
        // The grave accent: the written accent goes onto the gerund.
        SGeneration{kLanguageSpanish, "hablar", kPosVerb, 3, 1, 1, 0, "hablándolo", true},
        // Impersonal verbs: group 1 and the third persons only.
        SGeneration{kLanguageSpanish, "hablar", kPosVerb, 1, 1, 1, kImpersonal, "hablando", true},
        SGeneration{kLanguageSpanish, "hablar", kPosVerb, 1, 2, 3, kImpersonal, "habla", true},
        SGeneration{kLanguageSpanish, "hablar", kPosVerb, 1, 2, 6, kImpersonal, "hablan", true},
        SGeneration{kLanguageSpanish, "hablar", kPosVerb, 1, 2, 1, kImpersonal, "", false}));

INSTANTIATE_TEST_SUITE_P(
    Chains, CGenerationTest,
    ::testing::Values(
        SGeneration{kLanguageItalian, "word", kPosVerb, 1, 2, 1, 0, "worda", true},  // #1
        SGeneration{kLanguageItalian, "word", kPosVerb, 1, 2, 2, 0, "wordc", true},  // #1F3
        SGeneration{kLanguageItalian, "word", kPosVerb, 1, 2, 3, 0, "word", false},  // #3: no row
        SGeneration{kLanguageItalian, "word", kPosVerb, 1, 2, 4, 0, "", false},      // #4: no forms
        SGeneration{kLanguageItalian, "word", kPosVerb, 1, 2, 5, 0, "wordz",
                    true},  // #2F6, fallbacks
        SGeneration{kLanguageItalian, "word", kPosVerb, 1, 2, 6, 0, "wordz",
                    true},                                                          // two fallbacks
        SGeneration{kLanguageItalian, "word", kPosVerb, 2, 1, 1, 0, "word", true},  // fallback loop
        SGeneration{kLanguageItalian, "word", kPosVerb, 3, 2, 1, 0, "word", false},  // #x
        SGeneration{kLanguageItalian, "word", kPosVerb, 3, 2, 2, 0, "word", false},  // #1F9
        SGeneration{kLanguageItalian, "word", kPosVerb, 3, 2, 3, 0, "word", false},  // #0
        SGeneration{kLanguageItalian, "word", kPosVerb, 4, 1, 1, 0, "", false},      // !
        SGeneration{kLanguageItalian, "word", kPosVerb, 4, 1, 2, 0, "", true},       // !!
        SGeneration{kLanguageItalian, "word", kPosVerb, 4, 1, 3, 0, "words", true},
        SGeneration{kLanguageItalian, "word", kPosVerb, 5, 1, 1, 0, "word",
                    false}));  // stems run out

// Forms are built in a buffer of a few hundred letters; longer ones are
// built another way and must come out the same, around the buffer's end
// as well as past it.
TEST_F(CMorphologyTest, LongWordsGenerateLikeShortOnes) {
  Install(kEnglishSource, kLanguageEnglish);
  Install(kSpanishSource, kLanguageSpanish);
  Install(kChainSource, kLanguageItalian);
  const struct {
    int32_t language;
    const char* word;  // the filler goes in front
    uint8_t partOfSpeech;
    uint8_t inflectionClass;
    uint8_t group;
    uint8_t form;
    const char* expected;  // after the filler; "" for no text at all
    bool ok;
  } cases[] = {
      {kLanguageEnglish, "cat", kPosNoun, 1, 1, 2, "cats", true},
      {kLanguageEnglish, "city", kPosNoun, 3, 1, 2, "cities", true},
      {kLanguageEnglish, "stop", kPosVerb, 3, 1, 5, "stopping", true},
      {kLanguageEnglish, "love", kPosVerb, 2, 1, 5, "loving", true},
      // The grave accent is the engine's own step.
      {kLanguageSpanish, "hablar", kPosVerb, 3, 1, 1, "hablándolo", true},
      {kLanguageSpanish, "entender", kPosVerb, 2, 2, 1, "entiendo", true},
      {kLanguageItalian, "word", kPosVerb, 4, 1, 1, "", false},
      {kLanguageItalian, "word", kPosVerb, 4, 1, 2, "", true},
      {kLanguageItalian, "word", kPosVerb, 4, 1, 3, "words", true},
  };
  for (const auto& c : cases) {
    CInflectorRef engine = MakeEngine(c.language);
    ASSERT_EQ(engine.GetStatus(), 0);
    for (const uint32_t length : {0u, 250u, 252u, 253u, 254u, 255u, 256u, 300u}) {
      const std::string filler(length, 'x');
      const std::string text = filler + c.word;
      CRefString word = Cp(text.c_str());
      CRefString prefix;
      bool ok = !c.ok;
      engine.Get()->GenerateForm(
          word,
          MakeEntryInfoHandle(word, c.partOfSpeech, c.inflectionClass, GetZeroFeatureVector(),
                              CAttributeSet(), "", "", ""),
          c.group, c.form, ok, prefix);
      const std::string expected = *c.expected != '\0' ? filler + c.expected : "";
      EXPECT_EQ(Utf8(word), expected) << c.word << " " << length;
      EXPECT_EQ(ok, c.ok) << c.word << " " << length;
    }
  }
}

// An engine with a pattern step of its own: every ending it applies is
// marked.
class CMarkingInflector : public CInflector {
 public:
  explicit CMarkingInflector(CLanguageTableProvider* provider)
      : CInflector(provider, nullptr, kLanguageEnglish) {
    KeepOwnPatternStep();
  }
  CLangString ApplyEndingPattern(const CLangString& form, const CLangString& stemToken,
                                 const CLangString& endingToken) override {
    CLangString result = CInflector::ApplyEndingPattern(form, stemToken, endingToken);
    result.SetText(result.GetText() + "+");
    return result;
  }
};

TEST_F(CMorphologyTest, GenerationTakesAnEnginesOwnPatternStep) {
  Install(kEnglishSource, kLanguageEnglish);
  CMarkingInflector engine(&provider_);
  ASSERT_EQ(engine.GetStatus(), 0);
  CRefString word("cat");
  CRefString prefix;
  bool ok = false;
  engine.GenerateForm(word,
                      MakeEntryInfoHandle(word, kPosNoun, 1, GetZeroFeatureVector(),
                                          CAttributeSet(), "", "", ""),
                      1, 2, ok, prefix);
  EXPECT_EQ(Text(word), "cats+");
  EXPECT_TRUE(ok);
}

// The pattern languages, one (stem token, ending token) pair at a time.
struct SPattern {
  const char* word;
  const char* stem;
  const char* ending;
  const char* expected;
};

void PrintTo(const SPattern& p, std::ostream* out) {
  *out << p.word << " " << p.stem << " " << p.ending;
}

class CPatternTest : public CMorphologyTest, public ::testing::WithParamInterface<SPattern> {};

TEST_P(CPatternTest, PutsTheEndingWhereTheStemTokenSays) {
  const SPattern& p = GetParam();
  CInflectorRef engine = MakeEngine(kLanguageEnglish);
  const CLangString form = engine.Get()->ApplyEndingPattern(
      CLangString(p.word, kLanguageEnglish), CLangString(p.stem, kLanguageEnglish),
      CLangString(p.ending, kLanguageEnglish));
  EXPECT_EQ(Text(form.GetText()), p.expected);
}

TEST_P(CPatternTest, PutsTheEndingWhereTheStemTokenSaysInABuffer) {
  const SPattern& p = GetParam();
  CFormBuffer form;
  ASSERT_TRUE(form.Assign(CRefString(p.word)));
  const CRefString ending(p.ending);
  ASSERT_TRUE(CInflector::ApplyPatternInBuffer(form, CRefString(p.stem), ending.GetText(),
                                               ending.GetLength()));
  EXPECT_EQ(Text(form.ToString()), p.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tokens, CPatternTest,
    ::testing::Values(
        SPattern{"volver", "o$", "ue", "volver"},  // does not end in "o"
        SPattern{"volver", "er$", "o", "volvo"}, SPattern{"cat", "$", "s", "cats"},
        SPattern{"city", "y$", "ies", "cities"},
        SPattern{"y", "city$", "ies", "y"},           // pattern longer than the word
        SPattern{"stop", "-$", "--ing", "stopping"},  // '-' is the last letter
        SPattern{"lauf", "%", "ge", "gelauf"}, SPattern{"word", "!", "other", "other"},
        SPattern{"word", "*", "pre", "pre"}, SPattern{"word", "d$", "*", "wor"},  // delete only
        SPattern{"word", "$", "s{ES}", "words"},  // recognition data cut off
        SPattern{"word", "$", "", "word"}, SPattern{"word", "xyz", "a", "word"},  // not in the word
        SPattern{"entender", "e", "ie", "entiender"}, SPattern{"ver", "e", "i", "vir"},
        // Short words: the second vowel is taken only before the
        // last two letters, and the length never wraps.
        SPattern{"aa", "a", "o", "oa"}, SPattern{"a", "a", "e", "e"},
        // A '-' stands for nothing in an empty word; recognition data
        // alone inserts nothing; an empty stem token is found nowhere.
        SPattern{"", "-$", "--ing", ""}, SPattern{"word", "$", "{ES}", "word"},
        SPattern{"word", "", "s", "word"}, SPattern{"stop", "o-$", "i-", "stip"},
        SPattern{"banana", "a", "o", "banona"}, SPattern{"word", "!", "*", ""}));

// --- The lists of CInflectorRef ---------------------------------------------------

std::vector<std::string> Texts(const CRefStringArray& forms) {
  std::vector<std::string> texts;
  for (uint32_t i = 0; i < forms.GetCount(); ++i) texts.push_back(Utf8(forms.GetAt(i)));
  return texts;
}

TEST_F(CMorphologyTest, ListFormsGivesEveryFormInGroupAndFormOrder) {
  Install(kEnglishSource, kLanguageEnglish);
  Install(kSpanishSource, kLanguageSpanish);
  CInflectorRef english = MakeEngine(kLanguageEnglish);
  CRefStringArray forms;
  ASSERT_TRUE(english.ListForms("city", kPosNoun, 3, CFeatureSpecSet(), forms));
  EXPECT_EQ(Texts(forms), (std::vector<std::string>{"city", "cities", "city's", "cities'"}));

  forms.RemoveAll();
  ASSERT_TRUE(english.ListForms("word", kPosNoun, 255, CFeatureSpecSet(), forms));
  EXPECT_EQ(Texts(forms), std::vector<std::string>{"word"});

  // The specification's name gives the reading its attribute: an impersonal
  // verb has group 1 and the third persons.
  CInflectorRef spanish = MakeEngine(kLanguageSpanish);
  forms.RemoveAll();
  ASSERT_TRUE(
      spanish.ListForms("hablar", kPosVerb, 1, CFeatureSpecSet(CRefString("+Impersonal")), forms));
  EXPECT_EQ(Texts(forms), (std::vector<std::string>{"hablando", "hablado", "hablada", "hablados",
                                                    "habladas", "hablar", "habla", "hablan"}));
}

TEST_F(CMorphologyTest, CollectFormsKeepsOnlyFormsThatDifferFromTheWord) {
  Install(kEnglishSource, kLanguageEnglish);
  CInflectorRef english = MakeEngine(kLanguageEnglish);
  CCodedTextArray forms;
  ASSERT_TRUE(english.CollectForms("stop", kPosVerb, 3, CFeatureSpecSet(), forms));
  std::vector<std::string> texts;
  for (uint32_t i = 0; i < forms.GetCount(); ++i) {
    const CCodedText& form = forms.GetAt(i);
    EXPECT_EQ(form.code, 0);
    texts.push_back(std::to_string(form.formGroup) + "." + std::to_string(form.formNumber) + ":" +
                    Text(form.text));
  }
  EXPECT_EQ(texts,
            (std::vector<std::string>{"1.2:stops", "1.3:stopped", "1.4:stopped", "1.5:stopping"}));
}

TEST_F(CMorphologyTest, AnEmptyReferenceListsNothingAndSucceeds) {
  const CInflectorRef none;
  CRefStringArray forms;
  EXPECT_TRUE(none.ListForms("cat", kPosNoun, 1, CFeatureSpecSet(), forms));
  EXPECT_EQ(forms.GetCount(), 0u);
  EXPECT_EQ(Text(none.GetClassName(kPosNoun, 1)), "");
}

// One row read by classes whose groups differ: a reference in it ends at
// the selected class's own group, so the same (group, form) answers
// differently per class, and an answer kept for one class must never
// serve another.
const char* const kSharedReferenceSource = R"(language Spanish
row base   $  a    b     c    d    e     f
row other  $  g    h     i    j    k     l
row ref    $  #1   #1F3  #3   e    #3F2  .
pos Unk.
class 1 none
pos Verb
class 1 one    1=base  2=ref 3=other
class 2 two    1=other 2=ref 3=base
class 3 three  1=base  2=ref
)";

std::string Describe(const SEndingSearch& search) {
  return std::to_string(static_cast<int>(search.outcome)) + " row " + std::to_string(search.row) +
         " form " + std::to_string(search.form) + " ending " + std::to_string(search.ending);
}

TEST_F(CMorphologyTest, EndingSearchesFollowTheSelectedClassAcrossSwitches) {
  Install(kSharedReferenceSource, kLanguageSpanish);
  constexpr int kClasses = 3;
  constexpr uint8_t kGroups = 4;
  // Each class searched once per cell by an engine of its own.
  std::string expected[kClasses + 1][kGroups + 1][7];
  for (int c = 1; c <= kClasses; ++c) {
    CInflectorRef fresh = MakeEngine(kLanguageSpanish);
    ASSERT_EQ(fresh.GetStatus(), 0);
    ASSERT_TRUE(fresh.Get()->SelectClass(kPosVerb, c));
    for (uint8_t g = 1; g <= kGroups; ++g) {
      for (uint8_t f = 1; f <= 6; ++f) {
        expected[c][g][f] = Describe(fresh.Get()->SearchEnding(g, f));
      }
    }
  }
  // The fixture means something only when the classes answer apart.
  EXPECT_NE(expected[1][2][1], expected[2][2][1]);
  EXPECT_NE(expected[1][2][3], expected[2][2][3]);
  EXPECT_NE(expected[1][2][3], expected[3][2][3]);

  // One engine switching class before every search, twice over, so that
  // the second round reads only kept answers.
  CInflectorRef engine = MakeEngine(kLanguageSpanish);
  ASSERT_EQ(engine.GetStatus(), 0);
  for (int round = 0; round < 2; ++round) {
    for (uint8_t g = 1; g <= kGroups; ++g) {
      for (uint8_t f = 1; f <= 6; ++f) {
        for (int c = 1; c <= kClasses; ++c) {
          ASSERT_TRUE(engine.Get()->SelectClass(kPosVerb, c));
          EXPECT_EQ(Describe(engine.Get()->SearchEnding(g, f)), expected[c][g][f])
              << "round " << round << " class " << c << " group " << int(g) << " form " << int(f);
        }
      }
    }
  }
}

}  // namespace form_generation_test
