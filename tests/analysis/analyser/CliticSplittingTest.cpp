// Clitic splitting: the host verb of French, Italian, Spanish and
// Portuguese object pronouns and the noun of a German diminutive, found
// through small dictionaries and the morphology that recognises their
// forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "AnalysisFixtures.h"
#include "analysis/module/LanguageModule.h"
#include "storage/TableStatus.h"
#include "support/FailingTable.h"

namespace clitic_splitting_test {

using Strings = std::vector<std::string>;

struct SSplit {
  bool split = false;
  std::string word;
  std::string clitic;
};

struct SCliticCase {
  const char* word;  // UTF-8
  bool split;
  const char* host;
  const char* clitic;
};

// French verbs: "donner" with its present and imperative, "avoir" with
// its present only. (Participles are left out: folded, "donné" reads as
// "donne", and the inflector turns a verb reading whose first form is a
// participle into an adjective.)
constexpr const char* kFrenchTables = R"(language French
row v-2      er$     e    es   e    ons   ez   ent
row v-9      er$     e    e    .    ons   ez   .
row avoir-2  avoir!  ai   as   a    avons avez ont
pos Unk.
class 1 none
pos Verb
class 1 aimer  2=v-2 9=v-9
class 5 avoir  2=avoir-2
)";

// Italian verbs: "parlare" with its infinitive (group 1), present (group
// 2) and imperative (group 9); "dire" with its imperative only.
constexpr const char* kItalianTables = R"(language Italian
row v-1      are$    ando  ato   ata  ati     ate   are
row v-2      are$    o     i     a    iamo    ate   ano
row v-9      are$    are   a     i    iamo    ate   ino
row dire-9   dire!   dire  di'   dica diciamo dite  dicano
pos Unk.
class 1 none
pos Verb
class 1 are   1=v-1 2=v-2 9=v-9
class 2 dire  9=dire-9
)";

// German nouns: "Haus" with its umlaut plural, "Blume" and "Tisch".
constexpr const char* kGermanTables = R"(language German
row g-sg     $      .     es    .     .     .     .     flags 16
row g-haus   %,$    ",er  ",er  ",ern ",er  .     .     flags 16
row g-plain  .      .     .     .     .     .     .     flags 16
row g-n      $      n     n     n     n     .     .     flags 16
pos Unk.
class 1 none
pos Noun
class 1 haus   1=g-sg 2=g-haus
class 2 blume  1=g-plain 2=g-n
class 3 tisch  1=g-sg
)";

class CliticSplittingTest : public CAnalysisTest {
 protected:
  void MakeFrench() {
    InstallMorphology(kLanguageFrench, kFrenchTables);
    AddDictionary(kLanguageFrench, kLanguageEnglish,
                  {"donner\tVerb\tgive\t\t\t\t1", "avoir\tVerb\thave\t\t\t\t5"});
    MakeAnalyser();
  }
  void MakeItalian(LanguageModuleMaker moduleMaker = nullptr) {
    InstallMorphology(kLanguageItalian, kItalianTables);
    AddDictionary(kLanguageItalian, kLanguageEnglish,
                  {"parlare\tVerb\tspeak\t\t\t\t1", "dire\tVerb\tsay\t\t\t\t2",
                   "casa\tNoun\thouse\t+Feminine", "parlar\tVerb\tspeak\t\t\t\t255"});
    MakeAnalyser(moduleMaker);
  }
  // The installation's Spanish tables: dar 39, decir 37, comer 2.
  void MakeSpanish() {
    InstallInstallationMorphology(kLanguageSpanish);
    AddDictionary(kLanguageSpanish, kLanguageEnglish,
                  {"dar\tVerb\tgive\t\t\t\t39", "decir\tVerb\tsay\t\t\t\t37",
                   "comer\tVerb\teat\t\t\t\t2", "casa\tNoun\thouse\t+Feminine\t\t\t1"});
    MakeAnalyser();
  }
  // The installation's Spanish tables with verbs whose forms an infinitive
  // with clitics may look like: ver 38, verter 2 (a regular verb here, so
  // that its present is "verte"), esconder 2.
  void MakeSpanishLookAlikes() {
    InstallInstallationMorphology(kLanguageSpanish);
    AddDictionary(kLanguageSpanish, kLanguageEnglish,
                  {"ver\tVerb\tsee\t\t\t\t38", "verter\tVerb\tpour\t\t\t\t2",
                   "esconder\tVerb\thide\t\t\t\t2", "parte\tNoun\tpart\t+Feminine\t\t\t1",
                   "par\tVerb\tpair\t\t\t\t1", "verse\tVerb\tlook\t\t\t\t255"});
    MakeAnalyser();
  }
  // Two regular verbs that differ only by "ñ" against "n".
  void MakeSpanishTilde() {
    InstallInstallationMorphology(kLanguageSpanish);
    AddDictionary(kLanguageSpanish, kLanguageEnglish,
                  {"enseñar\tVerb\tteach\t\t\t\t1", "ensenar\tVerb\tembay\t\t\t\t1"});
    MakeAnalyser();
  }
  // DictionaryAnalysis on a UTF-8 Spanish word: the word it leaves and the
  // clitics it keeps, or "-" when the word is not found.
  SSplit Analyse(const std::string& text) {
    handle_.AssignFromWord(CAnalysisWordHandle(kLanguageSpanish, kLanguageEnglish));
    CLangString word = Lang(text, kLanguageSpanish);
    SSplit result;
    result.split = Analyser().DictionaryAnalysis(word, handle_);
    result.word = result.split ? Utf8(word.GetText()) : "-";
    result.clitic = Utf8(handle_.GetAnalysisText2());
    EXPECT_EQ(Analyser().GetStatus(), 0) << text;
    return result;
  }
  // The installation's Portuguese tables: vender 2, dar 48, ir 65.
  void MakePortuguese() {
    InstallInstallationMorphology(kLanguagePortuguese);
    AddDictionary(kLanguagePortuguese, kLanguageEnglish,
                  {"vender\tVerb\tsell\t\t\t\t2", "dar\tVerb\tgive\t\t\t\t48",
                   "ir\tVerb\tgo\t\t\t\t65"});
    MakeAnalyser();
  }
  void MakeGerman() {
    InstallMorphology(kLanguageGerman, kGermanTables);
    AddDictionary(kLanguageGerman, kLanguageEnglish,
                  {"Haus\tNoun\thouse\t+Neuter\t\t\t1", "Blume\tNoun\tflower\t+Feminine\t\t\t2",
                   "Tisch\tNoun\ttable\t+Masculine\t\t\t3", "Kuchen\tNoun\tcake\t+Masculine"});
    MakeAnalyser();
  }

  CResolvedWordHandle& Handle() { return handle_; }
  Strings LiveReadings() const { return Readings(handle_); }

  // TrySplitClitics on a UTF-8 word of the analyser's language.
  SSplit Split(const std::string& text) {
    handle_.AssignFromWord(
        CAnalysisWordHandle(Analyser().GetLanguage(), Analyser().GetOtherLanguage()));
    CLangString word = Lang(text, Analyser().GetLanguage());
    CLangString clitic = Lang("stale", Analyser().GetLanguage());
    SSplit result;
    result.split = Analyser().TrySplitClitics(word, clitic, handle_);
    result.word = Utf8(word.GetText());
    result.clitic = Utf8(clitic.GetText());
    EXPECT_EQ(Analyser().GetStatus(), 0) << text;
    return result;
  }

  void ExpectSplits(std::span<const SCliticCase> cases) {
    for (const SCliticCase& c : cases) {
      const SSplit split = Split(c.word);
      EXPECT_EQ(split.split, c.split) << c.word;
      // A word that is not split stays as it was, without a clitic.
      EXPECT_EQ(split.word, c.split ? c.host : c.word) << c.word;
      EXPECT_EQ(split.clitic, c.split ? c.clitic : "") << c.word;
    }
  }

  // The analysed forms of the word's live readings as "group/number".
  Strings Forms() const {
    Strings forms;
    for (uint8_t i = 0; i < handle_.GetReadingCount(); ++i) {
      if (handle_.GetReadingState(i) != 0) continue;
      const CCodedTextArray& codes = handle_.GetReading(i).GetFormCodes();
      for (uint32_t f = 0; f < codes.GetCount(); ++f) {
        forms.push_back(std::to_string(codes.GetAt(f).formGroup) + "/" +
                        std::to_string(codes.GetAt(f).formNumber));
      }
    }
    return forms;
  }

 private:
  CResolvedWordHandle handle_;
};

TEST_F(CliticSplittingTest, FrenchPronounsAfterAHyphenLeaveTheVerb) {
  MakeFrench();
  const SCliticCase cases[] = {
      {"donne-moi", true, "DONNE", "moi"},
      // "-IL" leaves "A-T", which is no verb; "-T-IL" leaves "A".
      {"a-t-il", true, "A", "il"},
      {"Donne-les", true, "DONNE", "les"},
      {"moi", false, "", ""},
      {"donne", false, "", ""},
      {"maison-moi", false, "", ""},
  };
  ExpectSplits(cases);
  ASSERT_TRUE(Split("donne-moi").split);
  EXPECT_EQ(Readings(Handle()), (Strings{"donner/3"}));
}

TEST_F(CliticSplittingTest, AWordOfThreeLettersIsNeverSplit) {
  MakeFrench();
  // "a-y" would leave the known form "A" behind "-Y".
  EXPECT_FALSE(Split("a-y").split);
  EXPECT_TRUE(Split("a-il").split);
}

TEST_F(CliticSplittingTest, PhrasesAreNotSplit) {
  MakeFrench();
  EXPECT_FALSE(Split("donne-moi*").split);
  EXPECT_FALSE(Split("donne-moi vite").split);
}

TEST_F(CliticSplittingTest, ItalianEncliticsRebuildTheHostVerb) {
  MakeItalian();
  const SCliticCase cases[] = {
      // DIM and DIM' fail; the doubled M goes: DI fails, DI' is the
      // imperative of "dire".
      {"dimmelo", true, "DI'", "me lo"},
      // PARLARE, the rebuilt infinitive, comes before the cut form
      // PARLAR that the dictionary lists as a headword of its own.
      {"parlarmi", true, "PARLARE", "mi"},
      // The first of the two "LA" rows decides: the pronoun is "la".
      {"parlarla", true, "PARLARE", "la"},
      {"parlatemi", true, "PARLATE", "mi"},
      // A present tense carries no enclitic.
      {"parlolo", false, "", ""},
      // A noun is no host.
      {"casala", false, "", ""},
  };
  ExpectSplits(cases);
}

TEST_F(CliticSplittingTest, ItalianHostKeepsOnlyFormsThatCarryEnclitics) {
  MakeItalian();
  // "parlate" is a present (group 2), an imperative (group 9) and a
  // participle (group 1): the present goes.
  ASSERT_TRUE(Split("parlatemi").split);
  EXPECT_EQ(Readings(Handle()), (Strings{"parlare/3"}));
  const Strings forms = Forms();
  EXPECT_NE(std::find(forms.begin(), forms.end(), "9/5"), forms.end());
  for (const std::string& form : forms) EXPECT_NE(form.substr(0, 2), "2/") << form;
}

// Answers SetFeature for enclitic verbs and records that it was asked.
class CEncliticModule : public CLanguageModule {
 public:
  using CLanguageModule::CLanguageModule;
  bool SetFeature(CWordHandle&, uint8_t partOfSpeech, uint8_t key) override {
    calls.push_back(std::to_string(partOfSpeech) + ":" + std::to_string(key));
    return true;
  }
  static inline Strings calls;
};

CLanguageModule* MakeEncliticModule(CDictionaryTable* host, CLanguageTableProvider* provider,
                                    int32_t language) {
  return new CEncliticModule(host, provider, language);
}

TEST_F(CliticSplittingTest, ItalianHostIsMarkedAsAVerbWithEnclitics) {
  CEncliticModule::calls.clear();
  MakeItalian(MakeEncliticModule);
  ASSERT_TRUE(Split("dimmelo").split);
  EXPECT_EQ(CEncliticModule::calls, (Strings{"3:17"}));
  // A rebuilt infinitive is not marked.
  CEncliticModule::calls.clear();
  ASSERT_TRUE(Split("parlarmi").split);
  EXPECT_TRUE(CEncliticModule::calls.empty());
}

TEST_F(CliticSplittingTest, SpanishEndingsLeadToTheirPronounRows) {
  MakeSpanish();
  const SCliticCase cases[] = {
      // Row 14 "MELO": DA is the imperative of "dar".
      {"dámelo", true, "DA", "me lo"},
      // Row 6 "NOSLO": DECIR is the infinitive.
      {"decírnoslo", true, "DECIR", "nos lo"},
      // Row 10 "OSLO" leaves DEM; its chain goes on to row 26 "LO", DEMOS.
      {"démoslo", true, "DEMOS", "lo"},
      {"cómelo", true, "COME", "lo"},
      {"dame", true, "DA", "me"},
      {"dales", true, "DA", "les"},
      // A gerund carries enclitics, a participle does not.
      {"dándolo", true, "DANDO", "lo"},
      {"dadolo", false, "", ""},
      // The L stands at index 2: too close to the start for a pronoun.
      {"dalo", false, "", ""},
      // A preterite carries no enclitic.
      {"comiólo", false, "", ""},
      {"casalo", false, "", ""},
      {"casa", false, "", ""},
  };
  ExpectSplits(cases);
}

TEST_F(CliticSplittingTest, SpanishHostKeepsImperativesInfinitivesAndGerunds) {
  MakeSpanish();
  // "da" is also the present of "él": that form goes.
  ASSERT_TRUE(Split("dámelo").split);
  EXPECT_EQ(Readings(Handle()), (Strings{"dar/3"}));
  for (const std::string& form : Forms()) EXPECT_EQ(form.substr(0, 2), "9/") << form;
  ASSERT_TRUE(Split("decírnoslo").split);
  EXPECT_EQ(Readings(Handle()), (Strings{"decir/3"}));
}

TEST_F(CliticSplittingTest, SpanishFirstPluralImperativeGetsItsSBackBeforeNos) {
  MakeSpanishLookAlikes();
  const SCliticCase cases[] = {
      // ESCONDAMO fails: the imperative ends in "s" before "nos" drops it.
      {"escondámonos", true, "ESCONDAMOS", "nos"},
      {"escondámoslo", true, "ESCONDAMOS", "lo"},
      // Only "nos" takes the "s" away.
      {"escondámole", false, "", ""},
  };
  ExpectSplits(cases);
}

TEST_F(CliticSplittingTest, SpanishInfinitiveWithCliticsWinsOverAnotherVerbsForm) {
  MakeSpanishLookAlikes();
  struct SCase {
    const char* word;
    const char* left;
    const char* clitic;
  } const cases[] = {
      // A form of verter, and "ver" + "te": the infinitive wins.
      {"verte", "VER", "te"},
      {"vertemos", "vertemos", ""},
      // A noun is left whole, though "par" is an infinitive.
      {"parte", "parte", ""},
      {"verterlo", "VERTER", "lo"},
      // A pronominal verb the dictionary holds as a headword is split as
      // well: the pronoun reaches the target as a reflexive.
      {"verse", "VER", "se"},
  };
  for (const SCase& c : cases) {
    const SSplit result = Analyse(c.word);
    EXPECT_EQ(result.word, c.left) << c.word;
    EXPECT_EQ(result.clitic, c.clitic) << c.word;
  }
  // A word that is not split keeps its own readings.
  Analyse("vertemos");
  EXPECT_EQ(LiveReadings(), (Strings{"verter/3"}));
}

TEST_F(CliticSplittingTest, SpanishHostKeepsItsTildeWhileLosingTheStressAccent) {
  MakeSpanishTilde();
  struct SCase {
    const char* word;
    const char* left;
    const char* clitic;
  } const cases[] = {
      // The host the word is left as is what the readings are then
      // selected by: its "ñ" keeps "enseñar" and drops "ensenar".
      {"enséñale", "ENSEÑA", "le"},
      {"enseñarlo", "ENSEÑAR", "lo"},
      {"enseñándonos", "ENSEÑANDO", "nos"},
      {"ensénale", "ENSENA", "le"},
      {"ensenarlo", "ENSENAR", "lo"},
  };
  for (const SCase& c : cases) {
    const SSplit result = Analyse(c.word);
    EXPECT_EQ(result.word, c.left) << c.word;
    EXPECT_EQ(result.clitic, c.clitic) << c.word;
  }
}

TEST_F(CliticSplittingTest, PortugueseHyphenatedPronounsRestoreTheVerb) {
  MakePortuguese();
  const SCliticCase cases[] = {
      // The accent stood for the lost "r".
      {"vendê-lo", true, "vender", "o"},
      // The pronoun stood inside the future.
      {"dar-te-ei", true, "darei", "te"},
      // The verb lost its "s" before "nos".
      {"vamo-nos", true, "vamos", "nos"},
      {"vendemo-lo", true, "vendemos", "o"},
      {"vende-me", true, "vende", "me"},
      {"vendelo", false, "", ""},
      {"casa-me", false, "", ""},
  };
  ExpectSplits(cases);
}

TEST_F(CliticSplittingTest, PortugueseSplitMarksTheCliticsAsPersonalPronouns) {
  MakePortuguese();
  ASSERT_TRUE(Split("vendê-lo").split);
  EXPECT_EQ(Analyser().GetCliticCategory(), kPosPersonalPronoun);
  EXPECT_EQ(Readings(Handle()), (Strings{"vender/3"}));
  ASSERT_FALSE(Split("vendelo").split);
  EXPECT_EQ(Analyser().GetCliticCategory(), 0);
}

TEST_F(CliticSplittingTest, GermanDiminutivesLeadToTheirNoun) {
  MakeGerman();
  const SCliticCase cases[] = {
      // HAEUS fails; without the umlaut, HAUS is the noun.
      {"Häuschens", true, "Haus", "chen"},
      {"Häuschen", true, "Haus", "chen"},
      // BLUEM, BLUEME and BLUM fail; BLUME is the noun.
      {"Blümchen", true, "Blume", "chen"},
      {"Tischlein", true, "Tisch", "lein"},
      // A noun that ends in "chen" is split only when KU or KUE is a noun.
      {"Kuchen", false, "", ""},
      {"chen", false, "", ""},
  };
  ExpectSplits(cases);
}

TEST_F(CliticSplittingTest, GermanGenitiveDiminutiveMarksItsReadings) {
  MakeGerman();
  ASSERT_TRUE(Split("Häuschens").split);
  ASSERT_EQ(Readings(Handle()), (Strings{"Haus/1"}));
  for (uint8_t b = 1; b <= 3; ++b) EXPECT_EQ(Handle().GetReadingFeatureByte(0, b), 4) << int{b};
  ASSERT_TRUE(Split("Häuschen").split);
  EXPECT_NE(Handle().GetReadingFeatureByte(0, 2), 4);
}

TEST_F(CliticSplittingTest, DictionaryAnalysisTakesTheHostAndKeepsTheClitics) {
  MakeSpanish();
  CResolvedWordHandle& word = Handle();
  word.AssignFromWord(CAnalysisWordHandle(kLanguageSpanish, kLanguageEnglish));
  CLangString text = Lang("dámelo", kLanguageSpanish);
  ASSERT_TRUE(Analyser().DictionaryAnalysis(text, word));
  EXPECT_EQ(Utf8(text.GetText()), "DA");
  EXPECT_EQ(Utf8(word.GetAnalysisText()), "dámelo");
  EXPECT_EQ(Utf8(word.GetAnalysisText2()), "me lo");
}

TEST_F(CliticSplittingTest, AFailedDictionaryEndsTheSearchAtOnce) {
  const int32_t languages[] = {kLanguageItalian, kLanguageSpanish, kLanguageFrench,
                               kLanguagePortuguese, kLanguageGerman};
  const char* const words[] = {"dimmelo", "decírnoslo", "a-t-il", "vendê-lo", "Häuschens"};
  for (size_t i = 0; i < std::size(languages); ++i) {
    chain_ = std::make_unique<CDictionaryChain>(languages[i], kLanguageEnglish);
    std::unique_ptr<CDictionaryTable> owned = std::make_unique<CFailingTable>(languages[i], kLanguageEnglish);
    CFailingTable* failing = static_cast<CFailingTable*>(owned.get());
    ASSERT_TRUE(chain_->AddMember(owned, "FAIL", 0));
    CSourceWordAnalyser& analyser = MakeAnalyser();
    CResolvedWordHandle word;
    word.AssignFromWord(CAnalysisWordHandle(languages[i], kLanguageEnglish));
    CLangString text = Lang(words[i], languages[i]);
    CLangString clitic;
    EXPECT_FALSE(analyser.TrySplitClitics(text, clitic, word)) << words[i];
    EXPECT_EQ(analyser.GetStatus(), TBL_CORRUPT_FILE) << words[i];
    EXPECT_EQ(failing->accesses, 1) << words[i];
    EXPECT_EQ(Utf8(text.GetText()), words[i]);
    analyser_.reset();
  }
}

}  // namespace clitic_splitting_test
