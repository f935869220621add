// Dictionary look-ups of one word: exact and prefix headwords, inflected
// forms, reference readings, the first attempt of LookUp with its English
// variant spellings, and the content test of compound parts.
#include <gtest/gtest.h>

#include "AnalysisFixtures.h"
#include "model/grammar/LanguageGrammar.h"
#include "model/reading/ReadingHandles.h"
#include "storage/TableStatus.h"
#include "support/FailingTable.h"

namespace dictionary_look_up_test {

using Strings = std::vector<std::string>;

class DictionaryLookUpTest : public CAnalysisTest {
 protected:
  // English with the installation's tables: "saw" is a noun and a form of
  // "see"; "went" refers to "go".
  void MakeEnglish(const std::vector<std::string>& more = {}) {
    InstallInstallationMorphology(kLanguageEnglish);
    std::vector<std::string> lines = {
        "saw\tNoun\tSäge\t\t\t\t1",  "see\tVerb\tsehen\t\t\t\t24", "go\tVerb\tgehen\t\t\t\t41",
        "color\tNoun\tFarbe\t\t\t\t1", "center\tNoun\tMitte\t\t\t\t1", "realize\tVerb\terkennen\t\t\t\t2",
        "pore\tVerb\tbrüten\t\t\t\t2",  "colorize\tVerb\tfärben\t\t\t\t2",
    };
    lines.insert(lines.end(), more.begin(), more.end());
    AddDictionary(kLanguageEnglish, kLanguageGerman, lines);
    MakeAnalyser();
  }
  CResolvedWordHandle Word() {
    CResolvedWordHandle word;
    word.AssignFromWord(CAnalysisWordHandle(Analyser().GetLanguage(), Analyser().GetOtherLanguage()));
    return word;
  }
  // DictionaryAnalysis of a UTF-8 word in the analyser's language.
  bool Analyse(const std::string& text, CResolvedWordHandle& word) {
    CLangString language = Lang(text, Analyser().GetLanguage());
    return Analyser().DictionaryAnalysis(language, word);
  }
};

TEST_F(DictionaryLookUpTest, AnExactHeadwordGivesItsReadingsUnderItsKey) {
  AddDictionary(kLanguageGerman, kLanguageEnglish,
                {"Haus\tNoun\thouse\t+Neuter", "Tür\tNoun\tdoor\t+Feminine"});
  CSourceWordAnalyser& analyser = MakeAnalyser();
  CResolvedWordHandle word = Word();
  ASSERT_TRUE(analyser.MakeWordHandle(Key("Tür", kLanguageGerman), word));
  EXPECT_EQ(Readings(word), (Strings{"Tür/1"}));
  EXPECT_EQ(Utf8(word.GetAnalysisText()), "TUER");
  EXPECT_FALSE(analyser.MakeWordHandle(Key("Tor", kLanguageGerman), word));
  EXPECT_TRUE(analyser.ContainsHeadword(Key("Haus", kLanguageGerman)));
  EXPECT_FALSE(analyser.ContainsHeadword(Key("Hau", kLanguageGerman)));
  EXPECT_EQ(analyser.GetStatus(), 0);
}

TEST_F(DictionaryLookUpTest, NounsWithoutGenderGetOneGuessed) {
  AddDictionary(kLanguageGerman, kLanguageEnglish, {"Zeitung\tNoun\tnewspaper"});
  CSourceWordAnalyser& analyser = MakeAnalyser();
  CResolvedWordHandle word = Word();
  ASSERT_TRUE(analyser.MakeWordHandle(Key("Zeitung", kLanguageGerman), word));
  EXPECT_NE(word.GetReadingAttributes(0).GetMask() & (0x800u | 0x1000u | 0x2000u), 0u);
}

TEST_F(DictionaryLookUpTest, TheLongestPrefixGivesItsLengthAndItsTextAsAnalysisText) {
  AddDictionary(kLanguageGerman, kLanguageEnglish,
                {"Haus\tNoun\thouse", "Hau\tNoun\tblow", "Tür\tNoun\tdoor"});
  CSourceWordAnalyser& analyser = MakeAnalyser();
  CResolvedWordHandle word = Word();
  uint8_t length = 0;
  ASSERT_TRUE(analyser.LookUpLongestPrefix(Key("Haustür", kLanguageGerman), length, word));
  EXPECT_EQ(length, 4);
  EXPECT_EQ(Readings(word), (Strings{"Haus/1"}));
  EXPECT_EQ(Utf8(word.GetAnalysisText()), "HAUS");
  // No headword begins the text: no failure, no readings, length 0.
  EXPECT_TRUE(analyser.LookUpLongestPrefix(Key("Quark", kLanguageGerman), length, word));
  EXPECT_EQ(length, 0);
  EXPECT_EQ(analyser.GetStatus(), 0);
}

TEST_F(DictionaryLookUpTest, AWordListedAndRecognisedAsAFormGetsTheReadingsOfBoth) {
  MakeEnglish();
  CResolvedWordHandle word = Word();
  ASSERT_TRUE(Analyser().LookUpWordForms(Key("saw", kLanguageEnglish), word));
  EXPECT_EQ(Readings(word), (Strings{"saw/1", "see/3"}));
}

TEST_F(DictionaryLookUpTest, WithoutAModuleOnlyNothingIsFound) {
  // A language code without a module: the exact look-up alone is no
  // answer, and no failure either.
  AddDictionary(kLanguageGerman, kLanguageEnglish, {"Haus\tNoun\thouse"});
  CSourceWordAnalyser analyser(&provider_, 999, kLanguageEnglish, chain_.get());
  EXPECT_EQ(analyser.GetModule(), nullptr);
  analyser.SetStatus(0);
  CResolvedWordHandle word;
  EXPECT_FALSE(analyser.LookUpWordForms(Key("Haus", kLanguageGerman), word));
  EXPECT_EQ(analyser.GetStatus(), 0);
}

TEST_F(DictionaryLookUpTest, AReferenceReadingBecomesTheReadingsOfTheFormItNames) {
  MakeEnglish({"went\tVerb\t@GO,WENT", "gone\tVerb\t@GO, GONE", "wint\tVerb\t@GO,WINT"});
  struct SCase {
    const char* word;
    Strings readings;
  };
  const SCase cases[] = {
      {"went", {"go/3"}},
      {"gone", {"go/3"}},
      // "wint" is no form of "go": the reading goes, the word stays found.
      {"wint", {}},
  };
  for (const SCase& c : cases) {
    CResolvedWordHandle word = Word();
    ASSERT_TRUE(Analyse(c.word, word)) << c.word;
    EXPECT_EQ(Readings(word), c.readings) << c.word;
    if (!c.readings.empty()) {
      EXPECT_EQ(ReadingDetails(word), (Strings{"go|3|gehen"})) << c.word;
    }
  }
}

TEST_F(DictionaryLookUpTest, SpanishHayIsTheThirdPersonOfHaberBesideItsNoun) {
  // hay is no cell of haber's table: a reference names the cell it reads
  // as (ha), and a noun of the same spelling keeps its own reading.
  InstallInstallationMorphology(kLanguageSpanish);
  AddDictionary(kLanguageSpanish, kLanguageEnglish,
                {"haber\tVerb\thave\t+Auxiliary\t\t\t53", "hay\tVerb\t@haber, ha",
                 "hay\tNoun\thay\t\t\t\t1"});
  MakeAnalyser();
  CResolvedWordHandle word = Word();
  ASSERT_TRUE(Analyse("hay", word));
  EXPECT_EQ(ReadingDetails(word), (Strings{"haber|3|have", "hay|1|hay"}));
  // The verb's lemma is haber, the noun's hay.
  EXPECT_EQ(Readings(word), (Strings{"haber/3", "hay/1"}));
}

TEST_F(DictionaryLookUpTest, AFormOfANounOrAdjectiveComesBeforeAnotherHeadwordsVerbForm) {
  // Each word is a gender or number form of an adjective or noun and a
  // verb form of another headword; the verbs come first in the dictionary.
  InstallInstallationMorphology(kLanguageSpanish);
  AddDictionary(kLanguageSpanish, kLanguageEnglish,
                {"llenar\tVerb\tfill\t\t\t\t1", "lleno\tAdj.\tfull\t\t\t\t1",
                 "secar\tVerb\tdry\t\t\t\t1", "seco\tAdj.\tdry\t\t\t\t1",
                 "limpiar\tVerb\tclean\t\t\t\t1", "limpio\tAdj.\tclean\t\t\t\t1",
                 "pesar\tVerb\tweigh\t\t\t\t1", "peso\tNoun\tweight\t+Masculine\t\t\t1"});
  MakeAnalyser();
  struct SCase {
    const char* word;
    Strings readings;
  };
  const SCase cases[] = {
      {"llena", {"lleno/4", "llenar/3"}},
      {"secas", {"seco/4", "secar/3"}},
      {"limpia", {"limpio/4", "limpiar/3"}},
      // The verb's own form stays where the dictionary has it.
      {"llenar", {"llenar/3"}},
      {"pesos", {"peso/1"}},
      {"peso", {"peso/1", "pesar/3"}},
  };
  for (const SCase& c : cases) {
    CResolvedWordHandle word = Word();
    ASSERT_TRUE(Analyse(c.word, word)) << c.word;
    EXPECT_EQ(Readings(word), c.readings) << c.word;
  }
}

TEST_F(DictionaryLookUpTest, AFormOfAnAuxiliaryOrModalKeepsItsPlaceBeforeANounOrAdjective) {
  // The same spellings as above, but the verbs are an auxiliary and a
  // modal: their forms ("es", "debes") are the frequent reading.
  InstallInstallationMorphology(kLanguageSpanish);
  AddDictionary(kLanguageSpanish, kLanguageEnglish,
                {"llenar\tVerb\tfill\t+Auxiliary\t\t\t1", "lleno\tAdj.\tfull\t\t\t\t1",
                 "secar\tVerb\tdry\t+Modal\t\t\t1", "seco\tAdj.\tdry\t\t\t\t1"});
  MakeAnalyser();
  CResolvedWordHandle llena = Word();
  ASSERT_TRUE(Analyse("llena", llena));
  EXPECT_EQ(Readings(llena), (Strings{"llenar/3", "lleno/4"}));
  CResolvedWordHandle secas = Word();
  ASSERT_TRUE(Analyse("secas", secas));
  EXPECT_EQ(Readings(secas), (Strings{"secar/3", "seco/4"}));
}

TEST_F(DictionaryLookUpTest, AnEnglishPluralComesBeforeAHeadwordOfTheSameSpelling) {
  // Each plural is also a headword of its own, listed first, with a sense
  // of its own ("minutes" of a meeting).
  MakeEnglish({"books\tNoun\tBucht\t\t\t\t1", "book\tNoun\tBuch\t\t\t\t1",
               "book\tVerb\tbuchen\t\t\t\t1", "minutes\tNoun\tProtokoll\t\t\t\t1",
               "minute\tNoun\tMinute\t\t\t\t1", "stories\tNoun\tEtagen\t\t\t\t1",
               "story\tNoun\tGeschichte\t\t\t\t3", "glasses\tNoun\tBrille\t+Plural\t\t\t1",
               "glass\tNoun\tGlas\t\t\t\t2", "people\tNoun\tVolk\t\t\t\t1",
               "person\tNoun\tPerson\t\t\t\t10"});
  struct SCase {
    const char* word;
    Strings readings;
  };
  const SCase cases[] = {
      // The plural first, the headword's own readings behind it, the verb
      // where it was.
      {"books", {"book/1", "books/1", "book/3"}},
      {"minutes", {"minute/1", "minutes/1"}},
      {"stories", {"story/1", "stories/1"}},
      // An irregular plural as well.
      {"people", {"person/1", "people/1"}},
      // A noun that is plural as a word keeps its place.
      {"glasses", {"glasses/1", "glass/1"}},
      // A singular is no plural of anything: the order is the dictionary's.
      {"book", {"book/1", "book/3"}},
  };
  for (const SCase& c : cases) {
    CResolvedWordHandle word = Word();
    ASSERT_TRUE(Analyse(c.word, word)) << c.word;
    EXPECT_EQ(Readings(word), c.readings) << c.word;
  }
  // The translations move with their readings.
  CResolvedWordHandle books = Word();
  ASSERT_TRUE(Analyse("books", books));
  EXPECT_EQ(ReadingDetails(books), (Strings{"book|1|Buch", "books|1|Bucht", "book|3|buchen"}));
  // The headword's own noun is read as the plural it is spelled as.
  const CLanguageGrammar& grammar = GetLanguageGrammar(kLanguageEnglish);
  CResolvedWordHandle minutes = Word();
  ASSERT_TRUE(Analyse("minutes", minutes));
  ASSERT_EQ(minutes.GetReadingCount(), 2);
  for (uint8_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(grammar.HasForm(kPosNoun, kFormPlural, minutes.GetReadingFeatures(i))) << int(i);
    EXPECT_FALSE(grammar.HasForm(kPosNoun, kFormSingular, minutes.GetReadingFeatures(i))) << int(i);
  }
  // A noun plural as a word keeps the number the dictionary gives it.
  CResolvedWordHandle glasses = Word();
  ASSERT_TRUE(Analyse("glasses", glasses));
  EXPECT_TRUE(grammar.HasForm(kPosNoun, kFormSingular, glasses.GetReadingFeatures(0)));
}

TEST_F(DictionaryLookUpTest, ASpanishNounKeepsItsPlaceBeforeAnotherNounsPlural) {
  // "dos" reads as the plural of "do" too; in Spanish, as in German and
  // Italian, a plural ending is often a singular's ending as well, and the
  // word's own noun stays first.
  InstallInstallationMorphology(kLanguageSpanish);
  AddDictionary(kLanguageSpanish, kLanguageEnglish,
                {"dos\tNoun\ttwo\t+Masculine\t\t\t1", "do\tNoun\tdo\t+Masculine\t\t\t1"});
  MakeAnalyser();
  CResolvedWordHandle word = Word();
  ASSERT_TRUE(Analyse("dos", word));
  EXPECT_EQ(Readings(word), (Strings{"dos/1", "do/1"}));
}

TEST_F(DictionaryLookUpTest, AReferenceWithoutAFormStandsForTheWordItself) {
  MakeEnglish({"went\tVerb\t@GO"});
  CResolvedWordHandle word = Word();
  ASSERT_TRUE(Analyse("went", word));
  EXPECT_EQ(ReadingDetails(word), (Strings{"go|3|gehen"}));
}

TEST_F(DictionaryLookUpTest, ReferencedReadingsTakeTheReferencesPlaceAndLaterRepeatsGo) {
  InstallInstallationMorphology(kLanguageEnglish);
  AddDictionary(kLanguageEnglish, kLanguageGerman,
                {"go\tVerb\tgehen\t\t\t\t41", "\tNoun\tGo-Spiel\t\t\t\t1",
                 "went\tAdj.\tvergangen", "\tVerb\t@GO,WENT", "\tNoun\tWende\t\t\t\t1"});
  MakeAnalyser();
  CResolvedWordHandle word = Word();
  ASSERT_TRUE(Analyse("went", word));
  // The noun "go" has no form "went": only the verb takes the reference's
  // place, between the readings before and after it.
  EXPECT_EQ(ReadingDetails(word),
            (Strings{"went|4|vergangen", "go|3|gehen", "went|1|Wende"}));
}

TEST_F(DictionaryLookUpTest, AWordLeftWithOnlyRemovedReferencesIsEmptyAndResolved) {
  // The only reading refers to a headword that is not there.
  MakeEnglish();
  CResolvedWordHandle word = Word();
  word.AppendReading(MakeEntryInfoHandle("gonner", 3, 0, GetZeroFeatureVector(), CAttributeSet(),
                                         "@GONE", "", ""));
  word.SetAnalysisText("GONNER");
  EXPECT_TRUE(Analyser().ResolveReferenceReadings(word));
  EXPECT_EQ(word.GetReadingCount(), 0);
}

TEST_F(DictionaryLookUpTest, TagsAndMarkedPhrasesAreNeverLookedUp) {
  AddDictionary(kLanguageGerman, kLanguageEnglish,
                {"[abc]\tNoun\ttag", "new york*\tNoun\tphrase", "abc*\tNoun\tstarred"});
  MakeAnalyser();
  struct SCase {
    const char* word;
    bool found;
  };
  for (const SCase& c : {SCase{"[abc]", false}, SCase{"new york*", false}, SCase{"abc*", true}}) {
    CResolvedWordHandle word = Word();
    EXPECT_EQ(Analyse(c.word, word), c.found) << c.word;
  }
}

TEST_F(DictionaryLookUpTest, AnalysisKeepsTheWordAsPassedAsItsAnalysisText) {
  AddDictionary(kLanguageGerman, kLanguageEnglish, {"Tür\tNoun\tdoor"});
  MakeAnalyser();
  CResolvedWordHandle word = Word();
  ASSERT_TRUE(Analyse("Tür", word));
  EXPECT_EQ(Utf8(word.GetAnalysisText()), "Tür");
  EXPECT_FALSE(word.HasAnalysisText2());
}

TEST_F(DictionaryLookUpTest, EnglishVariantEndingsReplaceOnlyTheEndAndOneAtATime) {
  MakeEnglish();
  struct SCase {
    const char* word;
    const char* found;  // the headword found, or "" for none
  };
  const SCase cases[] = {
      {"colour", "color"},
      {"centre", "center"},
      {"realise", "realize"},
      // An inner "OUR" is left alone: "pouring" is no form of "pore",
      // though "poring" is.
      {"poring", "pore"},
      {"pouring", ""},
      // The endings never pile up: "colourise" would need two of them.
      {"colourise", ""},
      // A word that is only the ending gets nothing.
      {"re", ""},
  };
  for (const SCase& c : cases) {
    CResolvedWordHandle word = Word();
    const bool found = Analyse(c.word, word);
    EXPECT_EQ(found, *c.found != '\0') << c.word;
    if (found && *c.found != '\0') {
      EXPECT_EQ(Utf8(word.GetReadingEntryText(0)), c.found) << c.word;
      EXPECT_EQ(Utf8(word.GetAnalysisText()), c.word) << c.word;
    }
  }
  EXPECT_EQ(Analyser().GetStatus(), 0);
}

TEST_F(DictionaryLookUpTest, VariantEndingsAreEnglishOnly) {
  AddDictionary(kLanguageGerman, kLanguageEnglish, {"Tenor\tNoun\ttenor"});
  MakeAnalyser();
  CResolvedWordHandle word = Word();
  EXPECT_FALSE(Analyse("Tenour", word));
}

TEST_F(DictionaryLookUpTest, AFailedDictionaryStopsTheLookUpWithItsStatus) {
  chain_ = std::make_unique<CDictionaryChain>(kLanguageGerman, kLanguageEnglish);
  std::unique_ptr<CDictionaryTable> failing = std::make_unique<CFailingTable>(kLanguageGerman, kLanguageEnglish);
  ASSERT_TRUE(chain_->AddMember(failing, "FAIL", 0));
  CSourceWordAnalyser& analyser = MakeAnalyser();
  CResolvedWordHandle word = Word();
  EXPECT_FALSE(analyser.MakeWordHandle(Key("Haus", kLanguageGerman), word));
  EXPECT_EQ(analyser.GetStatus(), TBL_CORRUPT_FILE);
  // The first failure stays; later ones do not overwrite it.
  analyser.SetStatus(0);
  EXPECT_FALSE(analyser.ContainsHeadword(Key("Haus", kLanguageGerman)));
  EXPECT_EQ(analyser.GetStatus(), TBL_CORRUPT_FILE);
  analyser.SetStatus(0);
  EXPECT_FALSE(Analyse("Haus", word));
  EXPECT_EQ(analyser.GetStatus(), TBL_CORRUPT_FILE);
}

TEST_F(DictionaryLookUpTest, WithoutAChainNothingIsFoundAndNothingFails) {
  CSourceWordAnalyser analyser(&provider_, kLanguageGerman, kLanguageEnglish, nullptr);
  analyser.SetStatus(0);
  CResolvedWordHandle word;
  uint8_t length = 7;
  EXPECT_FALSE(analyser.MakeWordHandle(Key("Haus", kLanguageGerman), word));
  EXPECT_FALSE(analyser.MakeWordHandleFromPrefix(Key("Haus", kLanguageGerman), length, word));
  EXPECT_EQ(length, 0);
  EXPECT_FALSE(analyser.ContainsHeadword(Key("Haus", kLanguageGerman)));
  EXPECT_EQ(analyser.GetStatus(), 0);
}

TEST_F(DictionaryLookUpTest, ContentReadingsDependOnThePartsPlace) {
  CSourceWordAnalyser analyser(&provider_, kLanguageGerman, kLanguageEnglish, nullptr);
  struct SCase {
    uint8_t category;
    const char* specs;
    bool whole;
    bool prefix;
    bool expected;
  };
  const SCase cases[] = {
      {kPosNoun, "", false, true, true},        {kPosAdjective, "", true, false, true},
      {kPosVerb, "", false, false, true},       {kPosAdverb, "", true, true, true},
      {kPosQuantifier, "", false, true, true},  {kPosPreposition, "", false, false, false},
      // A suffix ends a word or stands inside one, never in front.
      {kPosSuffix, "", true, false, true},      {kPosSuffix, "", false, false, true},
      {kPosSuffix, "", false, true, false},     // a prefix stands only in front of more
      {kPosPrefix, "", false, true, true},      {kPosPrefix, "", false, false, true},
      {kPosPrefix, "", true, false, false},
      // A German noun marked "Suffix" is a suffix only.
      {kPosNoun, "+Suffix", false, true, false}, {kPosNoun, "+Suffix", true, false, true},
  };
  for (const SCase& c : cases) {
    CResolvedWordHandle word;
    word.AssignFromWord(CAnalysisWordHandle(kLanguageGerman, kLanguageEnglish));
    CEntryInfoHandle reading = MakeEntryInfoHandle("teil", c.category, 0, GetZeroFeatureVector(),
                                                   CAttributeSet(), "part", "", "");
    reading.FeatureSpecsRef().Assign(CFeatureSpecSet(c.specs));
    word.AppendReading(reading);
    EXPECT_EQ(analyser.HasContentReading(word, c.whole, c.prefix), c.expected)
        << int(c.category) << c.specs << " whole " << c.whole << " prefix " << c.prefix;
  }
}

TEST_F(DictionaryLookUpTest, AnExcludedReadingIsNoContent) {
  CSourceWordAnalyser analyser(&provider_, kLanguageGerman, kLanguageEnglish, nullptr);
  CResolvedWordHandle word;
  word.AssignFromWord(CAnalysisWordHandle(kLanguageGerman, kLanguageEnglish));
  word.AppendReading(MakeEntryInfoHandle("Haus", kPosNoun, 0, GetZeroFeatureVector(),
                                         CAttributeSet(), "house", "", ""));
  word.SetReadingState(0, 1);
  EXPECT_FALSE(analyser.HasContentReading(word, true, false));
}

}  // namespace dictionary_look_up_test
