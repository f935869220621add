// AnalyseToken from a typed token to its words: contractions cut into
// parts, clitic words behind their host, compounds, unknown words and the
// marks of capitals, written as one table per language over a small
// dictionary; and the failures that stop an analysis part-way.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "AnalysisFixtures.h"
#include "analysis/analyser/WordAnalyser.h"
#include "base/core/Status.h"
#include "model/elements/AttributeRecords.h"
#include "model/elements/Compound.h"
#include "model/elements/TransWord.h"
#include "model/rules/ObjectPath.h"
#include "storage/TableStatus.h"

namespace token_analysis_test {

constexpr int32_t kTrue = 1008;

// Pairings and compounds as AnalysisFixtures spells them, with the Proper
// mark and the excluded alternatives.
const SWordDescription kDescription{true, true, true};

// The marks of the source side: "0=" and "61=" with their texts (slot 0
// only for a compound, where it is the analyser's mark and not the
// reading's own text), the True slots by number.
std::string DescribeMarks(const CTransWord& word) {
  std::vector<std::string> marks;
  auto text = [&](int32_t slot) { return Utf8(word.GetSlotValue(CObjectPath(), slot).GetText()); };
  auto isTrue = [&](int32_t slot) {
    const CTaggedValue value = word.GetSlotValue(CObjectPath(), slot);
    return value.GetType() == CTaggedValue::kTypeInteger && value.GetNumber() == kTrue;
  };
  if (word.GetAlternative(0).IsCompound()) marks.push_back("0=" + text(0));
  for (const int32_t slot : {10, 11, 60}) {
    if (isTrue(slot)) marks.push_back(std::to_string(slot));
  }
  if (!text(61).empty()) marks.push_back("61=" + text(61));
  if (isTrue(64)) marks.push_back("64");
  std::string joined;
  for (const std::string& mark : marks) joined += (joined.empty() ? "" : " ") + mark;
  return "[" + joined + "]";
}

std::vector<std::string> Describe(const CTransWordArray& words) {
  std::vector<std::string> lines;
  for (uint32_t i = 0; i < words.GetCount(); ++i) {
    lines.push_back(DescribeWord(words.GetAt(i), kDescription) + " " + DescribeMarks(words.GetAt(i)));
  }
  return lines;
}

struct STokenCase {
  const char* token;  // UTF-8
  std::vector<std::string> words;
};

struct SLanguageTable {
  const char* name;
  int32_t language;
  int32_t otherLanguage;
  std::vector<std::string> dictionary;
  std::vector<STokenCase> cases;
};

void PrintTo(const SLanguageTable& table, std::ostream* out) { *out << table.name; }

// The dictionaries give each word one translation per reading, so a word's
// description shows which readings survived.
const SLanguageTable kTables[] = {
    {"English",
     kLanguageEnglish,
     kLanguageFrench,
     {"can\tVerb\tpouvoir", "can\tNoun\tboîte", "not\tAdv.\tne pas", "will\tVerb\tvouloir",
      "I\tPron\tje", "am\tVerb\tsuis", "a\tArt.\tun", "house\tNoun\tmaison"},
     {
         // A contraction: the verb hint keeps the verb reading of "can".
         {"can't", {"can=pouvoir/3 [61=can]", "not=ne pas/5 [61=not]"}},
         {"won't", {"will=vouloir/3 [61=will]", "not=ne pas/5 [61=not]"}},
         // A capital that the lower-case headword contradicts is dropped.
         {"Can't", {"can=pouvoir/3 [61=Can]", "not=ne pas/5 [61=not]"}},
         {"CAN'T", {"can=pouvoir/3 [11 61=CAN]", "not=ne pas/5 [11 61=not]"}},
         // A capital headword keeps the mark.
         {"I'm", {"I=je/2 [10 61=I]", "am=suis/3 [61=am]"}},
         {"an", {"a=un/9 [61=a]"}},
         // Unknown parts: only the first one may be a name.
         {"John's", {"John=John/1 P [10 60]", "'s='s/1 [60]"}},
         {"house", {"house=maison/1 [61=house]"}},
         {"HOUSE", {"house=maison/1 [11 61=HOUSE]"}},
         {"Xyzzy", {"Xyzzy=Xyzzy/1 P [10 60]"}},
         // One character, or a dot, makes a name; a digit is no capital.
         {"x", {"x=x/1 P [60]"}},
         {"e.g.", {"e.g.=e.g./1 P [60]"}},
         {"3d", {"3d=3d/1 [60]"}},
         {"3D", {"3D=3D/1 [11 60]"}},
     }},
    {"Spanish",
     kLanguageSpanish,
     kLanguageEnglish,
     {"de\tPrep\tof", "el\tArt.\tthe", "a\tPrep\tto", "con\tPrep\twith", "mí\tPron\tme",
      "casa\tNoun\thouse", "da\tVerb\tgive", "me\tPPro\tme", "lo\tPPro\tit"},
     {
         {"del", {"de=of/6 [61=de]", "el=the/9 [61=el]"}},
         {"Del", {"de=of/6 [61=De]", "el=the/9 [61=el]"}},
         {"al", {"a=to/6 [61=a]", "el=the/9 [61=el]"}},
         {"conmigo", {"con=with/6 [61=con]", "mí=me/2 [61=mí]"}},
         {"Vd", {"Ud.=Ud./1 P [10 60]"}},
         {"CASA", {"casa=house/1 [11 61=CASA]"}},
         {"dámelo", {"da=give/3 [61=dámelo]", "me=me/14 []", "lo=it/14 []"}},
     }},
    {"German",
     kLanguageGerman,
     kLanguageFrench,
     {"zu\tPrep\tà", "dem\tArt.\tle", "dem\tPron\tlui", "der\tArt.\tle", "der\tPron\tqui",
      "Haus\tNoun\tmaison\t+Neuter", "Tür\tNoun\tporte\t+Feminine", "an\tPrfx\tà",
      "hören\tVerb\técouter", "hören\tAdj.\tauditif"},
     {
         // The article hint of the second part drops "dem" the pronoun.
         {"zum", {"zu=à/6 [61=zu]", "dem=le/9 [61=dem]"}},
         {"Zum", {"zu=à/6 [61=Zu]", "dem=le/9 [61=dem]"}},
         {"derselbe", {"der=le/9 [61=der]", "selbe=selbe/1 [60]"}},
         // The verb hint of a cut second part works on its last part only:
         // "hören" the adjective goes, the prefix stays. Slot 0 of a part
         // is its head reading's own text, not the token.
         {"anzuhören", {"zu=à/6 [61=zu]", "{an=à/15 + hören=écouter/3} [0=hören 61=anhören]"}},
         {"anhören", {"{an=à/15 + hören=écouter/3|hören=auditif/4} [0=anhören 61=anhören]"}},
         // A compound with a noun head: one word per part.
         {"Haustür", {"Haus=maison/1 [10 61=Haustür 64]", "Tür=porte/1 [10 61=Haustür 64]"}},
         // Unknown lower-case words are taken for adjectives, capitalised
         // ones for names.
         {"xyzig", {"xyzig=xyzig/4 [60]"}},
         {"Xyzig", {"Xyzig=Xyzig/1 P [10 60]"}},
         // A diminutive: the suffix, which the dictionary does not list,
         // gives no word.
         {"Häuschen", {"Haus=maison/1 [10 61=Häuschen]"}},
     }},
    {"German without part words",
     kLanguageGerman,
     kLanguageEnglish,
     {"Haus\tNoun\thouse\t+Neuter", "Tür\tNoun\tdoor\t+Feminine"},
     {
         // The one-word builder keeps the compound whole and marks it.
         {"Haustür", {"{Haus=house/1 + Tür=door/1} [0=Haustür 10 61=Haustür]"}},
         {"xyzig", {"xyzig=xyzig/1 [60]"}},
     }},
    {"French",
     kLanguageFrench,
     kLanguageEnglish,
     {"le\tArt.\tthe", "homme\tNoun\tman", "de\tPrep\tof", "à\tPrep\tto", "les\tArt.\tthe",
      "va\tVerb\tgoes", "il\tPPro\the", "porte\tNoun\tdoor", "monnaie\tNoun\tchange",
      "donne\tVerb\tgive", "moi\tPPro\tme", "moi\tNoun\tself", "ce\tPron\tit",
      "est\tVerb\tis", "dire\tVerb\tsay", "c'est-à-dire\tAdv.\tthat is"},
     {
         // The elided article is read as its full form.
         {"l'homme", {"le=the/9 [61=le]", "homme=man/1 [61=homme]"}},
         // Only the first part comes back in capitals.
         {"L'HOMME", {"le=the/9 [11 61=LE]", "homme=man/1 [11 61=homme]"}},
         {"d'aux", {"de=of/6 [61=de]", "à=to/6 [61=à]", "les=the/9 [61=les]"}},
         {"va-t-il", {"va=goes/3 [61=va]", "il=he/14 [61=il]"}},
         // A hyphenated word: every part a word of its own.
         {"porte-monnaie",
          {"porte=door/1 [61=porte-monnaie 64]", "monnaie=change/1 [61=porte-monnaie 64]"}},
         // A clitic follows its verb as a word of its own, kept to its
         // personal-pronoun reading and without the token's text.
         {"donne-moi", {"donne=give/3 [61=donne-moi]", "moi=me/14|~moi=self/1 []"}},
         {"DONNE-MOI", {"donne=give/3 [11 61=DONNE-MOI]", "moi=me/14|~moi=self/1 [11]"}},
         // A hyphen-joined expression the dictionary lists stays one word,
         // whatever its capitals; where none is listed the elision and the
         // hyphens still cut it.
         {"c'est-à-dire", {"c'est-à-dire=that is/5 [61=c'est-à-dire]"}},
         {"C'est-à-dire", {"c'est-à-dire=that is/5 [61=C'est-à-dire]"}},
         {"C'EST-À-DIRE", {"c'est-à-dire=that is/5 [11 61=C'EST-À-DIRE]"}},
         {"c'est", {"ce=it/2 [61=ce]", "est=is/3 [61=est]"}},
         {"c'est-à-vous",
          {"ce=it/2 [61=ce]", "est=is/3 [61=est-à-vous 64]", "à=to/6 [61=est-à-vous 64]",
           "vous=vous/1 [60 61=est-à-vous 64]"}},
     }},
    {"Italian",
     kLanguageItalian,
     kLanguageEnglish,
     {"di\tPrep\tof", "lo\tArt.\tthe", "anno\tNoun\tyear", "a\tPrep\tto", "amico\tNoun\tfriend",
      "cento\tAdj.\thundred", "anni\tNoun\tyears", "parlare\tVerb\tspeak", "mi\tPPro\tme"},
     {
         {"dell'anno", {"di=of/6 [61=di]", "lo=the/9 [61=lo]", "anno=year/1 [61=anno]"}},
         {"all'amico", {"a=to/6 [61=a]", "lo=the/9 [61=lo]", "amico=friend/1 [61=amico]"}},
         {"cent'anni", {"cento=hundred/4 [61=cento]", "anni=years/1 [61=anni]"}},
         {"Amico", {"amico=friend/1 [61=Amico]"}},
         {"parlarmi", {"parlare=speak/3 [61=parlarmi]", "mi=me/14 []"}},
     }},
    {"Portuguese",
     kLanguagePortuguese,
     kLanguageEnglish,
     {"em\tPrep\tin", "aquele\tDem.\tthat", "de\tPrep\tof", "ele\tPPro\the", "ele\tPron\tit",
      "o\tArt.\tthe", "o\tPPro\thim", "água\tNoun\twater", "vender\tVerb\tsell"},
     {
         {"naquele", {"em=in/6 [61=em]", "aquele=that/8 [61=aquele]"}},
         // Hints (6, 14): the personal pronoun stays.
         {"dele", {"de=of/6 [61=de]", "ele=he/14 [61=ele]"}},
         // Hints (6, 9): a preposition fused with "o" holds the article,
         // never the object pronoun.
         {"do", {"de=of/6 [61=de]", "o=the/9 [61=o]"}},
         {"D'água", {"de=of/6 [61=De]", "água=water/1 [61=água]"}},
         // The clitic category keeps only the pronoun reading of "o".
         {"vendê-lo", {"vender=sell/3 [61=vendê-lo]", "o=him/14 []"}},
     }},
};

class TokenAnalysisTableTest : public CAnalysisTest,
                               public ::testing::WithParamInterface<SLanguageTable> {};

// The second round answers from the token cache, and must answer alike.
TEST_P(TokenAnalysisTableTest, TypedTokenGivesItsWordsAndMarks) {
  const SLanguageTable& table = GetParam();
  AddDictionary(table.language, table.otherLanguage, table.dictionary);
  CSourceWordAnalyser& analyser = MakeAnalyser();
  for (const char* round : {"first", "again"}) {
    for (const STokenCase& c : table.cases) {
      const CTransWordArray words = analyser.AnalyseToken(Cp(c.token), 1, nullptr);
      EXPECT_EQ(Describe(words), c.words) << c.token << " " << round;
      EXPECT_EQ(analyser.GetStatus(), 0) << c.token << " " << round;
    }
  }
  EXPECT_EQ(analyser.GetTokenCache().GetCount(), table.cases.size());
}

INSTANTIATE_TEST_SUITE_P(SixLanguages, TokenAnalysisTableTest, ::testing::ValuesIn(kTables),
                         [](const ::testing::TestParamInfo<SLanguageTable>& info) {
                           std::string name = info.param.name;
                           for (char& c : name) {
                             if (c == ' ') c = '_';
                           }
                           return name;
                         });

class TokenAnalysisTest : public CAnalysisTest {};

TEST_F(TokenAnalysisTest, LookUpFlagZeroLetsTheTokensOwnCapitalDecide) {
  AddDictionary(kLanguageEnglish, kLanguageFrench, {"house\tNoun\tmaison"});
  const CTransWordArray words = MakeAnalyser().AnalyseToken(Cp("House"), 0, nullptr);
  EXPECT_EQ(Describe(words), std::vector<std::string>{"house=maison/1 [10 61=House]"});
}

TEST_F(TokenAnalysisTest, OneCharacterLowerCaseHeadwordClearsAllCapitals) {
  AddDictionary(kLanguageEnglish, kLanguageFrench, {"a\tArt.\tun"});
  const CTransWordArray words = MakeAnalyser().AnalyseToken(Cp("A"), 1, nullptr);
  EXPECT_EQ(Describe(words), std::vector<std::string>{"a=un/9 [61=A]"});
}

TEST_F(TokenAnalysisTest, PhraseReadingsGoToTheRecordList) {
  AddDictionary(kLanguageEnglish, kLanguageFrench,
                {"hand\tNoun\tmain", "hand\tNoun\td'occasion\t\t\tsecond hand"});
  CAttributeRecordListRef records;
  const CTransWordArray words = MakeAnalyser().AnalyseToken(Cp("hand"), 1, &records);
  EXPECT_EQ(Describe(words), std::vector<std::string>{"hand=main/1 [61=hand]"});
  ASSERT_NE(records.GetArray(), nullptr);
  ASSERT_EQ(records.GetArray()->GetCount(), 1u);
  EXPECT_EQ(DescribeWord(GetAttributeRecord(records, 0).GetAlternatives(), kDescription),
            "second hand=d'occasion/1");
}

TEST_F(TokenAnalysisTest, ChangingHandedOutWordsLeavesTheCachedOnesAlone) {
  AddDictionary(kLanguageEnglish, kLanguageFrench, {"can\tVerb\tpouvoir", "can\tNoun\tboîte"});
  CSourceWordAnalyser& analyser = MakeAnalyser();
  CTransWordArray words = analyser.AnalyseToken(Cp("can"), 1, nullptr);
  const std::vector<std::string> fresh = Describe(words);
  ASSERT_EQ(words.GetCount(), 1u);
  CTransWord word = words.GetAt(0);
  word.KeepPassing(CObjectPath(), CReadingOp(ReadingOpCategory, 1, CTaggedValue()));
  word.SetSlotValue(CObjectPath(), 61, CTaggedValue(CRefString("changed")));
  ASSERT_NE(DescribeWord(word, kDescription) + " " + DescribeMarks(word), fresh.at(0));

  EXPECT_EQ(Describe(analyser.AnalyseToken(Cp("can"), 1, nullptr)), fresh);
}

TEST_F(TokenAnalysisTest, TheFlagIsPartOfTheCachedToken) {
  AddDictionary(kLanguageEnglish, kLanguageFrench, {"house\tNoun\tmaison"});
  CSourceWordAnalyser& analyser = MakeAnalyser();
  EXPECT_EQ(Describe(analyser.AnalyseToken(Cp("House"), 0, nullptr)),
            std::vector<std::string>{"house=maison/1 [10 61=House]"});
  EXPECT_EQ(Describe(analyser.AnalyseToken(Cp("House"), 1, nullptr)),
            std::vector<std::string>{"house=maison/1 [61=House]"});
  EXPECT_EQ(Describe(analyser.AnalyseToken(Cp("House"), 0, nullptr)),
            std::vector<std::string>{"house=maison/1 [10 61=House]"});
}

// The parts of contractions are kept marked as their token's capitals
// mark them; a part met again in another token, in any capitals, gives
// the words a fresh analysis of that token gives.
void ExpectPartsAsAnalysedAfresh(CSourceWordAnalyser& analyser,
                                 const std::vector<const char*>& tokens) {
  std::map<std::string, std::vector<std::string>> fresh;
  for (const char* token : tokens) {
    analyser.ClearWordCache();
    fresh[token] = Describe(analyser.AnalyseToken(Cp(token), 1, nullptr));
  }
  analyser.ClearWordCache();
  uint32_t parts = 0;
  for (const char* token : tokens) {
    const std::vector<std::string> words = Describe(analyser.AnalyseToken(Cp(token), 1, nullptr));
    EXPECT_EQ(words, fresh[token]) << token;
    parts += static_cast<uint32_t>(words.size());
  }
  EXPECT_EQ(analyser.GetStatus(), 0);
  // Parts were served again: fewer kept than analysed.
  EXPECT_GT(analyser.GetPartCache().GetCount(), 0u);
  EXPECT_LT(analyser.GetPartCache().GetCount(), parts);
}

TEST_F(TokenAnalysisTest, AFrenchPartMetAgainGivesTheWordsOfAFreshAnalysis) {
  AddDictionary(kLanguageFrench, kLanguageEnglish,
                {"l'\tArt.\tthe", "L'\tNoun\tL", "homme\tNoun\tman", "ami\tNoun\tfriend",
                 "de\tPrep\tof", "à\tPrep\tto", "le\tArt.\tthe", "les\tArt.\tthe"});
  // "À", the first part of "AU" and "AUX", has a one-letter headword in
  // lower case: the later part loses the capitals' mark.
  ExpectPartsAsAnalysedAfresh(MakeAnalyser(),
                              {"l'homme", "l'ami", "L'ami", "L'AMI", "l'AMI", "L'homme",
                               "d'ami", "D'ami", "D'AMI", "d'au", "D'AUX", "au", "Au", "AU",
                               "AUX", "Aux", "du", "Du"});
}

TEST_F(TokenAnalysisTest, AnEnglishPartMetAgainGivesTheWordsOfAFreshAnalysis) {
  AddDictionary(kLanguageEnglish, kLanguageFrench,
                {"I\tPron\tje", "am\tVerb\tsuis", "can\tVerb\tpouvoir", "not\tAdv.\tne pas"});
  // "i'm" and "I'm" both begin with "I": only the token's capital tells
  // them apart.
  ExpectPartsAsAnalysedAfresh(MakeAnalyser(), {"i'm", "I'm", "I'M", "can't", "Can't", "CAN'T",
                                               "cannot", "Cannot"});
}

// A token met again appends its phrase records again; one analysed first
// without a list still gives them to a caller with one.
TEST_F(TokenAnalysisTest, PhraseRecordsComeAgainFromTheCache) {
  AddDictionary(kLanguageEnglish, kLanguageFrench,
                {"hand\tNoun\tmain", "hand\tNoun\td'occasion\t\t\tsecond hand"});
  CSourceWordAnalyser& analyser = MakeAnalyser();
  (void)analyser.AnalyseToken(Cp("hand"), 1, nullptr);
  for (int round = 0; round < 2; ++round) {
    CAttributeRecordListRef records;
    const CTransWordArray words = analyser.AnalyseToken(Cp("hand"), 1, &records);
    EXPECT_EQ(Describe(words), std::vector<std::string>{"hand=main/1 [61=hand]"});
    ASSERT_NE(records.GetArray(), nullptr) << round;
    ASSERT_EQ(records.GetArray()->GetCount(), 1u) << round;
    EXPECT_EQ(DescribeWord(GetAttributeRecord(records, 0).GetAlternatives(), kDescription),
              "second hand=d'occasion/1");
  }
  // A list another holder shares gets a copy of its own: the other holder
  // keeps what it had.
  CAttributeRecordListRef records;
  (void)analyser.AnalyseToken(Cp("hand"), 1, &records);
  const CAttributeRecordListRef shared = records;
  (void)analyser.AnalyseToken(Cp("hand"), 1, &records);
  EXPECT_EQ(records.GetArray()->GetCount(), 2u);
  EXPECT_EQ(shared.GetArray()->GetCount(), 1u);
}

TEST_F(TokenAnalysisTest, PendingFailureGivesAnEmptyList) {
  AddDictionary(kLanguageEnglish, kLanguageFrench, {"house\tNoun\tmaison"});
  CSourceWordAnalyser& analyser = MakeAnalyser();
  analyser.SetStatus(TBL_READ_ERROR);
  EXPECT_EQ(analyser.AnalyseToken(Cp("house"), 1, nullptr).GetCount(), 0u);
  EXPECT_EQ(analyser.GetStatus(), TBL_READ_ERROR);
}

// A dictionary in memory whose look-ups of one key fail as a damaged file
// would: the status is set and nothing is found.
class CFailingDictionary : public CDictionaryTable {
 public:
  CFailingDictionary(int32_t language, int32_t otherLanguage)
      : CDictionaryTable(language, otherLanguage) {}

  // headword and failing key are Windows-1252; the key is the folded,
  // upper-cased form the analyser asks for.
  void Add(const CRefString& headword, uint8_t category, const CRefString& translation) {
    CRefString key = headword;
    key.MakeUpper();
    entries_[Text(key)].push_back({headword, category, translation});
  }
  void FailOn(const char* key) { failingKey_ = key; }

  bool FindEntry(const CRefString& key, CWordHandle& entry) override {
    ++lookUps;
    entry.ClearReadings();
    if (Text(key) == failingKey_) {
      SetStatus(TBL_READ_ERROR);
      return false;
    }
    const auto it = entries_.find(Text(key));
    if (it == entries_.end()) return false;
    for (const SReading& reading : it->second) {
      entry.AppendReading(MakeEntryInfoHandle(reading.headword, reading.category, 0,
                                              GetZeroFeatureVector(), CAttributeSet(),
                                              reading.translation, "", ""));
    }
    return true;
  }
  bool FindNearest(const CRefString&, CWordHandle&) override { return false; }
  bool FindLongestPrefix(const CRefString&, uint8_t& length, CWordHandle&) override {
    length = 0;
    return false;
  }
  bool ContainsKey(const CRefString& key) override { return entries_.count(Text(key)) != 0; }
  bool StepEntry(int32_t, uint8_t, CWordHandle&) override { return false; }

  int lookUps = 0;

 private:
  struct SReading {
    CRefString headword;
    uint8_t category;
    CRefString translation;
  };
  std::map<std::string, std::vector<SReading>> entries_;
  std::string failingKey_;
};

class TokenAnalysisFailureTest : public CAnalysisTest {
 protected:
  CSourceWordAnalyser& Make(int32_t language, int32_t otherLanguage) {
    dictionary_ = std::make_unique<CFailingDictionary>(language, otherLanguage);
    failing_ = std::make_unique<CSourceWordAnalyser>(&provider_, language, otherLanguage,
                                                     dictionary_.get());
    // No tables are installed: the module's complaint is not the failure
    // under test.
    failing_->SetStatus(0);
    return *failing_;
  }

  std::unique_ptr<CFailingDictionary> dictionary_;
  std::unique_ptr<CSourceWordAnalyser> failing_;
};

TEST_F(TokenAnalysisFailureTest, FailureOnTheSecondPartDropsTheFirstPartsWords) {
  CSourceWordAnalyser& analyser = Make(kLanguageGerman, kLanguageFrench);
  dictionary_->Add("zu", 6, Cp("à"));
  dictionary_->Add("dem", 9, "le");
  dictionary_->FailOn("DEM");

  const CTransWordArray words = analyser.AnalyseToken(Cp("zum"), 1, nullptr);
  // Without the check the failed look-up of "dem" would pass for an
  // unknown word behind a found "zu".
  EXPECT_EQ(words.GetCount(), 0u);
  EXPECT_EQ(analyser.GetStatus(), TBL_READ_ERROR);
  EXPECT_GE(dictionary_->lookUps, 2);
}

TEST_F(TokenAnalysisFailureTest, FailureOfAWholeTokenIsNoUnknownWord) {
  CSourceWordAnalyser& analyser = Make(kLanguageEnglish, kLanguageFrench);
  dictionary_->FailOn("HOUSE");
  EXPECT_EQ(analyser.AnalyseToken(Cp("house"), 1, nullptr).GetCount(), 0u);
  EXPECT_EQ(analyser.GetStatus(), TBL_READ_ERROR);
}

TEST_F(TokenAnalysisFailureTest, AFailedLookUpIsNotRememberedAsAnUnknownWord) {
  CSourceWordAnalyser& analyser = Make(kLanguageSpanish, kLanguageEnglish);
  dictionary_->Add("de", 6, "of");
  dictionary_->FailOn("EL");
  EXPECT_EQ(analyser.AnalyseToken(Cp("del"), 1, nullptr).GetCount(), 0u);
  EXPECT_EQ(analyser.GetStatus(), TBL_READ_ERROR);

  // Once the engine clears the status, the same token analyses in full.
  dictionary_->FailOn("");
  dictionary_->Add("el", 9, "the");
  analyser.SetStatus(0);
  const CTransWordArray words = analyser.AnalyseToken(Cp("del"), 1, nullptr);
  EXPECT_EQ(Describe(words), (std::vector<std::string>{"de=of/6 [61=de]", "el=the/9 [61=el]"}));
  EXPECT_EQ(analyser.GetStatus(), 0);
}

TEST_F(TokenAnalysisFailureTest, ClearingTheWordCacheDropsTheCachedTokens) {
  CSourceWordAnalyser& analyser = Make(kLanguageEnglish, kLanguageFrench);
  EXPECT_EQ(Describe(analyser.AnalyseToken(Cp("house"), 1, nullptr)),
            std::vector<std::string>{"house=house/1 [60]"});
  // A dictionary change clears the cache; the token is then analysed anew.
  dictionary_->Add("house", 1, "maison");
  analyser.ClearWordCache();
  EXPECT_EQ(Describe(analyser.AnalyseToken(Cp("house"), 1, nullptr)),
            std::vector<std::string>{"house=maison/1 [61=house]"});
}

TEST_F(TokenAnalysisFailureTest, FailureOnACliticDropsTheWordsOfItsHost) {
  CSourceWordAnalyser& analyser = Make(kLanguageFrench, kLanguageEnglish);
  dictionary_->Add("donne", 3, "give");
  dictionary_->FailOn("MOI");
  EXPECT_EQ(analyser.AnalyseToken(Cp("donne-moi"), 1, nullptr).GetCount(), 0u);
  EXPECT_EQ(analyser.GetStatus(), TBL_READ_ERROR);
}

TEST_F(TokenAnalysisFailureTest, MemoryRunningOutWhileBuildingGivesAnEmptyList) {
  CSourceWordAnalyser& analyser = Make(kLanguageSpanish, kLanguageEnglish);
  dictionary_->Add("de", 6, "of");
  dictionary_->Add("el", 9, "the");
  // The first word body of the analysis cannot be had.
  CAllocationFailures::Arm(kTransWordBodyAllocations, 1);
  const CTransWordArray words = analyser.AnalyseToken(Cp("del"), 1, nullptr);
  CAllocationFailures::Arm(kTransWordBodyAllocations, 0);
  EXPECT_EQ(words.GetCount(), 0u);
  EXPECT_EQ(analyser.GetStatus(), kStatusOutOfMemory);
}

}  // namespace token_analysis_test
