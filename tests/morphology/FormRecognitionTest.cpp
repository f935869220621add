#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "MorphologyFixtures.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "morphology/EndingRules.h"

namespace form_recognition_test {

// The English dictionary of the recognition tests.
void AddEnglishEntries(CFakeDictionary& dictionary) {
  dictionary.AddEntry("cat", kPosNoun, 1);
  dictionary.AddEntry("box", kPosNoun, 2);
  dictionary.AddEntry("city", kPosNoun, 3);
  dictionary.AddEntry("walk", kPosVerb, 1);
  dictionary.AddEntry("love", kPosVerb, 2);
  dictionary.AddEntry("stop", kPosVerb, 3);
  dictionary.AddEntry("go", kPosVerb, 4);
  dictionary.AddEntry("be", kPosVerb, 5);
}

struct SRecognition {
  const char* surface;
  std::vector<std::string> readings;
  std::vector<std::string> forms;  // of the first live reading
};

void PrintTo(const SRecognition& r, std::ostream* out) {
  *out << r.surface;
}

// Each case runs through the ending tables and through the companion index.
class CRecognitionTest : public CMorphologyTest,
                         public ::testing::WithParamInterface<std::tuple<SRecognition, bool>> {
 protected:
  void SetUp() override {
    CMorphologyTest::SetUp();
    Install(kEnglishSource, kLanguageEnglish);
    AddEnglishEntries(dictionary_);
    engine_ = MakeEngine(kLanguageEnglish, &dictionary_);
    ASSERT_EQ(engine_.GetStatus(), 0);
    if (std::get<1>(GetParam())) {
      dictionary_.IndexFormsOf(engine_);
      // The placeholders stand for words the index lists by themselves.
      for (const char* surface : {"IS", "AM", "ARE"}) dictionary_.AddIndexItem(surface, "be", 1, 2);
      for (const char* surface : {"WAS", "WERE"}) dictionary_.AddIndexItem(surface, "be", 1, 3);
    }
  }

  CFakeDictionary dictionary_{kLanguageEnglish, kLanguageSpanish};
  CInflectorRef engine_;
};

TEST_P(CRecognitionTest, FindsTheEntriesAndTheFormsTheWordIs) {
  const SRecognition& r = std::get<0>(GetParam());
  CLangString surface = Surface(r.surface, kLanguageEnglish);
  CResolvedWordHandle result;
  const bool found = engine_.Get()->RecogniseWord(surface, result);
  EXPECT_EQ(found, !r.readings.empty());
  EXPECT_EQ(LiveReadings(result), r.readings);
  if (!r.readings.empty()) {
    EXPECT_EQ(FormsOf(result, FirstLive(result)), r.forms);
  }
}

INSTANTIATE_TEST_SUITE_P(
    English, CRecognitionTest,
    ::testing::Combine(
        ::testing::Values(SRecognition{"stopping", {"stop/3"}, {"1.5:stopping"}},
                          SRecognition{"stopped", {"stop/3"}, {"1.3:stopped", "1.4:stopped"}},
                          SRecognition{"cities", {"city/1"}, {"1.2:cities"}},
                          SRecognition{"city's", {"city/1"}, {"1.3:city's"}},
                          SRecognition{"boxes", {"box/1"}, {"1.2:boxes"}},
                          SRecognition{"cats", {"cat/1"}, {"1.2:cats"}},
                          SRecognition{"loving", {"love/3"}, {"1.5:loving"}},
                          SRecognition{"went", {"go/3"}, {"1.3:went"}},
                          SRecognition{"goes", {"go/3"}, {"1.2:goes"}},
                          SRecognition{"is", {"be/3"}, {"1.2:is"}},
                          SRecognition{"were", {"be/3"}, {"1.3:were"}},
                          // Candidates the dictionary does not hold give nothing.
                          SRecognition{"dogs", {}, {}}, SRecognition{"xyzzy", {}, {}}),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<SRecognition, bool>>& info) {
      std::string name = std::get<0>(info.param).surface;
      for (char& c : name) {
        if (c == '\'') c = 'Q';
      }
      return name + (std::get<1>(info.param) ? "WithIndex" : "ThroughTheTables");
    });

TEST_F(CMorphologyTest, AnEndingThatDoesNotOccurProposesNoCandidate) {
  Install(kSpanishSource, kLanguageSpanish);
  CFakeDictionary dictionary(kLanguageSpanish, kLanguageEnglish);
  dictionary.AddEntry("hablar", kPosVerb, 1);
  CInflectorRef engine = MakeEngine(kLanguageSpanish, &dictionary);
  CLangString surface = Surface("hablo", kLanguageSpanish);
  CResolvedWordHandle result;
  EXPECT_TRUE(engine.Get()->RecogniseWord(surface, result));
  EXPECT_EQ(FormsOf(result, FirstLive(result)), std::vector<std::string>{"2.1:hablo"});
  // Only the "-o" of the present looks; "ie,o" would have proposed a
  // made-up stem at the start of the word had its "ie" been taken as found.
  EXPECT_EQ(dictionary.lookedUpKeys, std::vector<std::string>{"HABLAR"});
}

TEST_F(CMorphologyTest, AnEndingLongerThanTheWordNeverMatches) {
  Install(R"(language English
row long  $ . ees . . . .
row short $ . s   . . . .
pos Unk.
class 1 none
pos Noun
class 1 long  1=long
class 2 short 1=short
)",
          kLanguageEnglish);
  CFakeDictionary dictionary(kLanguageEnglish, kLanguageSpanish);
  CInflectorRef engine = MakeEngine(kLanguageEnglish, &dictionary);
  CLangString surface = Surface("es", kLanguageEnglish);
  CResolvedWordHandle result;
  EXPECT_FALSE(engine.Get()->RecogniseWord(surface, result));
  // "-s" proposes "E"; "-ees" is longer than "ES" and proposes nothing.
  EXPECT_EQ(dictionary.lookedUpKeys, std::vector<std::string>{"E"});
}

// A found word none of whose readings' classes has a cell of the endings
// that proposed it is dropped before its genders and classes are guessed;
// a reading without a class is not judged before it is given one.
TEST_F(CMorphologyTest, AReadingWithoutAClassIsMatchedWithTheClassItIsGiven) {
  Install(R"(language English
row long  $ . ees . . . .
row short $ . s   . . . .
pos Unk.
class 1 none
pos Noun
class 1 long  1=long
class 2 short 1=short
rule Noun  -t  1  2
)",
          kLanguageEnglish);
  CFakeDictionary dictionary(kLanguageEnglish, kLanguageSpanish);
  dictionary.AddEntry("cat", kPosNoun, 0);
  dictionary.AddEntry("dog", kPosNoun, 1);
  CInflectorRef engine = MakeEngine(kLanguageEnglish, &dictionary);
  CInflectorBinding binding;
  binding.Assign(engine);
  engine.Get()->SetBinding(&binding);
  const struct {
    const char* word;
    std::vector<std::string> readings;
  } cases[] = {
      // Class 2 from the rule for -t makes "cats".
      {"cats", {"cat/1"}},
      // Class 1 makes "dogees": its cells are not of the ending -s.
      {"dogs", {}},
      {"dogees", {"dog/1"}},
  };
  for (const auto& c : cases) {
    CLangString surface = Surface(c.word, kLanguageEnglish);
    CResolvedWordHandle result;
    EXPECT_EQ(engine.Get()->RecogniseWord(surface, result), !c.readings.empty()) << c.word;
    EXPECT_EQ(LiveReadings(result), c.readings) << c.word;
  }
  EXPECT_EQ(engine.GetStatus(), 0);
}

TEST_F(CMorphologyTest, TwoPartEndingsUndoTheStemChange) {
  Install(kSpanishSource, kLanguageSpanish);
  CFakeDictionary dictionary(kLanguageSpanish, kLanguageEnglish);
  dictionary.AddEntry("entender", kPosVerb, 2);
  CInflectorRef engine = MakeEngine(kLanguageSpanish, &dictionary);
  for (const auto& [word, form] :
       std::vector<std::pair<const char*, const char*>>{{"entiendo", "2.1:entiendo"},
                                                        {"entendemos", "2.4:entendemos"},
                                                        {"entendéis", "2.5:entendéis"}}) {
    CLangString surface = Surface(word, kLanguageSpanish);
    CResolvedWordHandle result;
    EXPECT_TRUE(engine.Get()->RecogniseWord(surface, result)) << word;
    EXPECT_EQ(FormsOf(result, FirstLive(result)), std::vector<std::string>{form}) << word;
  }
}

TEST_F(CMorphologyTest, GermanSpellingsAreRecognisedFolded) {
  Install(kGermanSource, kLanguageGerman);
  CFakeDictionary dictionary(kLanguageGerman, kLanguageEnglish);
  dictionary.AddEntry("Apfel", kPosNoun, 2);
  dictionary.AddEntry("Fuß", kPosNoun, 3);
  CInflectorRef engine = MakeEngine(kLanguageGerman, &dictionary);
  for (const auto& [word, entry, form] :
       std::vector<std::tuple<const char*, const char*, const char*>>{
           {"Äpfel", "Apfel/1", "1.4:Äpfel"}, {"Füße", "Fuß/1", "1.4:Füße"}}) {
    CLangString surface = Surface(word, kLanguageGerman);
    CResolvedWordHandle result;
    EXPECT_TRUE(engine.Get()->RecogniseWord(surface, result)) << word;
    EXPECT_EQ(LiveReadings(result), std::vector<std::string>{entry});
    EXPECT_EQ(FormsOf(result, FirstLive(result)), std::vector<std::string>{form});
  }
}

TEST_F(CMorphologyTest, AnApostropheWordTriesTheFirstFoundEntryOnAllItsForms) {
  Install(kEnglishSource, kLanguageEnglish);
  CFakeDictionary dictionary(kLanguageEnglish, kLanguageSpanish);
  AddEnglishEntries(dictionary);
  dictionary.SetHasIndex(true);
  // The index names form 1 of "cat" and "box"; "cats'" is form 4 of "cat".
  dictionary.AddIndexItem("CATS'", "dog", 1, 4);
  dictionary.AddIndexItem("CATS'", "cat", 1, 1);
  dictionary.AddIndexItem("CATS'", "box", 1, 4);
  CInflectorRef engine = MakeEngine(kLanguageEnglish, &dictionary);
  CLangString surface = Surface("cats'", kLanguageEnglish);
  CResolvedWordHandle result;
  EXPECT_TRUE(engine.Get()->RecogniseWord(surface, result));
  EXPECT_EQ(LiveReadings(result), std::vector<std::string>{"cat/1"});
  EXPECT_EQ(FormsOf(result, FirstLive(result)), std::vector<std::string>{"1.4:cats'"});
  EXPECT_EQ(dictionary.lookedUpKeys, (std::vector<std::string>{"DOG", "CAT"}));
}

TEST_F(CMorphologyTest, EqualConsecutiveIndexItemsAreLookedUpOnce) {
  Install(kEnglishSource, kLanguageEnglish);
  CFakeDictionary dictionary(kLanguageEnglish, kLanguageSpanish);
  AddEnglishEntries(dictionary);
  dictionary.SetHasIndex(true);
  dictionary.AddIndexItem("STOPPED", "stop", 1, 3);
  dictionary.AddIndexItem("STOPPED", "stop", 1, 4);
  CInflectorRef engine = MakeEngine(kLanguageEnglish, &dictionary);
  CLangString surface = Surface("stopped", kLanguageEnglish);
  CResolvedWordHandle result;
  EXPECT_TRUE(engine.Get()->RecogniseWord(surface, result));
  EXPECT_EQ(dictionary.lookups, 1);
  EXPECT_EQ(FormsOf(result, FirstLive(result)),
            (std::vector<std::string>{"1.3:stopped", "1.4:stopped"}));
}

// --- Matching given readings -----------------------------------------------------

CAnalysisWordHandle WordOf(std::initializer_list<CEntryInfoHandle> readings) {
  CAnalysisWordHandle word(kLanguageEnglish, kLanguageSpanish);
  for (const CEntryInfoHandle& reading : readings) word.AppendReading(reading);
  return word;
}

CEntryInfoHandle Reading(const char* text, uint8_t partOfSpeech, uint8_t inflectionClass) {
  return MakeEntryInfoHandle(text, partOfSpeech, inflectionClass, GetZeroFeatureVector(),
                             CAttributeSet(), "", "", "");
}

class CReadingMatchTest : public CMorphologyTest {
 protected:
  void SetUp() override {
    CMorphologyTest::SetUp();
    Install(kEnglishSource, kLanguageEnglish);
    engine_ = MakeEngine(kLanguageEnglish);
    ASSERT_EQ(engine_.GetStatus(), 0);
  }
  CInflector& Engine() { return *engine_.Get(); }

  CInflectorRef engine_;
};

TEST_F(CReadingMatchTest, AReadingWhoseClassCannotBeSelectedIsExcluded) {
  // The second reading's class does not exist: it must not be matched with
  // the rows of the class selected before it, whose "@be" placeholder would
  // otherwise stand for "is" without any generation.
  CAnalysisWordHandle word = WordOf({Reading("be", kPosVerb, 5), Reading("be", kPosVerb, 9)});
  EXPECT_TRUE(Engine().RecogniseForm(Surface("is", kLanguageEnglish), word,
                                     Surface("be", kLanguageEnglish)));
  EXPECT_EQ(FormsOf(word, 0), std::vector<std::string>{"1.2:is"});
  EXPECT_EQ(word.GetReadingState(1), 1);
  EXPECT_TRUE(FormsOf(word, 1).empty());
}

TEST_F(CReadingMatchTest, AnEqualReadingCopiesTheFormsOfTheOneBefore) {
  CAnalysisWordHandle word = WordOf(
      {Reading("stop", kPosVerb, 3), Reading("stop", kPosVerb, 3), Reading("stop", kPosNoun, 1)});
  EXPECT_TRUE(Engine().RecogniseForm(Surface("stopped", kLanguageEnglish), word,
                                     Surface("stop", kLanguageEnglish)));
  EXPECT_EQ(FormsOf(word, 1), (std::vector<std::string>{"1.3:stopped", "1.4:stopped"}));
  EXPECT_EQ(word.GetReadingState(2), 1);
}

TEST_F(CReadingMatchTest, TheSurfaceEqualToTheStemOnlyAssignsClassFeatures) {
  CAnalysisWordHandle word = WordOf(
      {Reading("cat", kPosNoun, 1), Reading("cat", kPosNoun, 9), Reading("cat", kPosNoun, 255)});
  EXPECT_TRUE(Engine().RecogniseForm(Surface("cat", kLanguageEnglish), word,
                                     Surface("cat", kLanguageEnglish)));
  EXPECT_EQ(word.GetReadingFeatureByte(0, 1), 0x0F);
  EXPECT_EQ(word.GetReadingState(1), 1);  // no such class
  EXPECT_EQ(word.GetReadingState(2), 0);  // not inflected: left alone
  EXPECT_FALSE(Engine().RecogniseForm(CLangString("", kLanguageEnglish), word,
                                      Surface("cat", kLanguageEnglish)));
}

TEST_F(CReadingMatchTest, EachClassMakesOneFormOnlyForItsOwnCellsThatEndAlike) {
  // The regular class ends the past and the participle alike and makes
  // one form for both; go, matched after it, ends them differently: went
  // is its past only.
  CAnalysisWordHandle word = WordOf({Reading("go", kPosVerb, 1), Reading("go", kPosVerb, 4),
                                     Reading("go", kPosVerb, 1)});
  EXPECT_TRUE(Engine().RecogniseForm(Surface("went", kLanguageEnglish), word,
                                     Surface("go", kLanguageEnglish)));
  EXPECT_EQ(word.GetReadingState(0), 1);
  EXPECT_EQ(FormsOf(word, 1), std::vector<std::string>{"1.3:went"});
  CAnalysisWordHandle regular =
      WordOf({Reading("walk", kPosVerb, 4), Reading("walk", kPosVerb, 1)});
  EXPECT_TRUE(Engine().RecogniseForm(Surface("walked", kLanguageEnglish), regular,
                                     Surface("walk", kLanguageEnglish)));
  EXPECT_EQ(regular.GetReadingState(0), 1);
  EXPECT_EQ(FormsOf(regular, 1), (std::vector<std::string>{"1.3:walked", "1.4:walked"}));
}

TEST_F(CMorphologyTest, EachMatchedReadingKeepsTheFeaturesOfItsOwnForms) {
  // "aimes" is a present of the verb and a plural of the adjective: each
  // reading's features hold its own forms, and a repeated reading the
  // same as the first.
  Install(kFrenchSource, kLanguageFrench);
  CInflectorRef engine = MakeEngine(kLanguageFrench);
  ASSERT_EQ(engine.GetStatus(), 0);
  CAnalysisWordHandle word = WordOf({Reading("aimer", kPosVerb, 1),
                                     Reading("aim", kPosAdjective, 1),
                                     Reading("aimer", kPosVerb, 1)});
  const CUIntArray anyEnding;
  ASSERT_TRUE(
      engine.Get()->MatchReadingForms(Surface("aimes", kLanguageFrench), anyEnding, word));
  EXPECT_EQ(FormsOf(word, 0), (std::vector<std::string>{"1.4:aim\xC3\xA9s", "2.2:aimes"}));
  EXPECT_EQ(FormsOf(word, 1), std::vector<std::string>{"1.4:aimes"});
  EXPECT_EQ(word.GetReadingFeatureByte(0, 1), 0x08);
  EXPECT_EQ(word.GetReadingFeatureByte(0, 2), 0x02);
  EXPECT_EQ(word.GetReadingFeatureByte(1, 1), 0x08);
  EXPECT_EQ(word.GetReadingFeatureByte(1, 2), 0);
  EXPECT_TRUE(word.GetReadingFeatures(2).IsEqual(word.GetReadingFeatures(0)));
}

TEST_F(CReadingMatchTest, ARecognisedFormKeepsOnlyItsOwnFormsInTheFeatures) {
  // Later steps test the forms in the feature vector (the rules' form
  // tests): "stopped" is the past and the participle, not any form of stop.
  CAnalysisWordHandle word = WordOf({Reading("stop", kPosVerb, 3), Reading("stop", kPosVerb, 3)});
  EXPECT_TRUE(Engine().RecogniseForm(Surface("stopped", kLanguageEnglish), word,
                                     Surface("stop", kLanguageEnglish)));
  EXPECT_EQ(word.GetReadingFeatureByte(0, 1), 0x0C);
  EXPECT_EQ(word.GetReadingFeatureByte(1, 1), 0x0C);  // the copied forms too
}

TEST_F(CReadingMatchTest, AHeadwordSurfaceKeepsTheFormsSpelledLikeIt) {
  CFakeDictionary dictionary(kLanguageEnglish, kLanguageSpanish);
  CInflectorRef engine = MakeEngine(kLanguageEnglish, &dictionary);
  CResolvedWordHandle result;
  result.AssignFromWord(WordOf({Reading("stop", kPosVerb, 3), Reading("cat", kPosNoun, 1)}));
  CLangString surface = Surface("stop", kLanguageEnglish);
  EXPECT_TRUE(engine.Get()->RecogniseWord(surface, result));
  EXPECT_EQ(result.GetReadingFeatureByte(0, 1), 0x01);  // the base form only
  // A reading no form of which is spelled like the surface keeps its
  // class's forms.
  EXPECT_EQ(result.GetReadingFeatureByte(1, 1), 0x0F);
}

TEST_F(CReadingMatchTest, HeadwordReadingsThatGenerateAlikeGetTheSameFeatures) {
  // The forms and features narrowed for a reading are taken again by a
  // later reading that generates alike, and only by such a reading.
  CFakeDictionary dictionary(kLanguageEnglish, kLanguageSpanish);
  CInflectorRef engine = MakeEngine(kLanguageEnglish, &dictionary);
  CResolvedWordHandle result;
  result.AssignFromWord(WordOf({Reading("stop", kPosNoun, 1), Reading("stop", kPosNoun, 4),
                               Reading("stop", kPosNoun, 1), Reading("stop", kPosNoun, 4)}));
  CLangString surface = Surface("stop", kLanguageEnglish);
  EXPECT_TRUE(engine.Get()->RecogniseWord(surface, result));
  // The regular noun is only its singular; the invariable one every form.
  EXPECT_EQ(result.GetReadingFeatureByte(0, 1), 0x01);
  EXPECT_EQ(result.GetReadingFeatureByte(1, 1), 0x0F);
  EXPECT_TRUE(result.GetReadingFeatures(2).IsEqual(result.GetReadingFeatures(0)));
  EXPECT_TRUE(result.GetReadingFeatures(3).IsEqual(result.GetReadingFeatures(1)));
}

TEST_F(CReadingMatchTest, MarkMatchingGroupsRecordsWhichFormsATextIs) {
  CAnalysisWordHandle word = WordOf({Reading("stop", kPosVerb, 3), Reading("be", kPosVerb, 5),
                               Reading("and", kPosConjunction, 255)});
  EXPECT_TRUE(Engine().MarkMatchingGroups(CLangString("stopped", kLanguageEnglish), word, 0));
  EXPECT_EQ(word.GetReadingFeatureByte(0, 1), 0x0C);  // forms 3 and 4
  EXPECT_TRUE(Engine().MarkMatchingGroups(CLangString("are", kLanguageEnglish), word, 1));
  EXPECT_EQ(word.GetReadingFeatureByte(1, 1), 0x02);  // "@be": form 2
  EXPECT_FALSE(Engine().MarkMatchingGroups(CLangString("Are", kLanguageEnglish), word, 1));
  // A part of speech without groups compares the text, accents aside.
  EXPECT_TRUE(Engine().MarkMatchingGroups(CLangString("\xE0nd", kLanguageEnglish), word, 2));
}

TEST_F(CReadingMatchTest, IsFormOfEntryListsTheFormsTheItemsName) {
  CAnalysisWordHandle word = WordOf({Reading("stop", kPosVerb, 3), Reading("walk", kPosVerb, 1)});
  CCodedTextArray items;
  items.Append(CCodedText{0, 1, 3, "stop"});
  items.Append(CCodedText{0, 1, 4, "stop"});
  items.Append(CCodedText{0, 1, 3, "walk"});
  CRefStringArray forms;
  EXPECT_TRUE(Engine().IsFormOfEntry(Surface("stopped", kLanguageEnglish), items, word, forms));
  ASSERT_EQ(forms.GetCount(), 2u);
  EXPECT_EQ(Text(forms.GetAt(0)), "stopped");
  EXPECT_EQ(word.GetReadingState(1), 1);

  CRefStringArray none;
  CAnalysisWordHandle again = WordOf({Reading("stop", kPosVerb, 3)});
  EXPECT_FALSE(
      Engine().IsFormOfEntry(Surface("stopped", kLanguageEnglish), CCodedTextArray(), again, none));
}

}  // namespace form_recognition_test
