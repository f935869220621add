/*
 * Checks what callers of CWordAnalyserAdaptor receive when the analyser is missing, when it works
 * and when it reports a failure. The fixture puts a fake analyser and a fake dictionary chain
 * behind one reference; a test sets the fakes' answers, sends requests through the adaptor, then
 * reads what the fakes recorded. Answers must therefore be set before the request under test. The
 * last tests leave the adaptor and cover the free functions that make an analyser reference, count
 * syllables and find a rule record.
 */
#include "engine/adaptors/WordAnalyserAdaptor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "FakeAnalyser.h"
#include "analysis/module/LanguageModule.h"
#include "model/tree/ObjectRef.h"
#include "storage/TableStatus.h"
#include "support/RefStringText.h"

namespace word_analyser_adaptor_test {

constexpr int32_t kGerman = 1002;

// An analyser of the data model only, without the engine's services.
class CModelOnlyAnalyser : public CWordAnalyser {
 public:
  CModelOnlyAnalyser() : CWordAnalyser(kGerman) {}
  bool SplitCompound(CRefString&, CResolvedWordHandle&, uint8_t) override { return false; }
  uint8_t MatchEndingRules(const CRefString&, uint8_t, int32_t) override { return 3; }
};

class WordAnalyserAdaptorTest : public ::testing::Test {
 protected:
  WordAnalyserAdaptorTest() : fake_(new CFakeServices(kGerman, &chain_)), ref_(fake_) {}

  // Declaration order matters: members are built top down and destroyed bottom up. fake_ must be
  // set before ref_ is made from it, and ref_ must let go of the fake before the chain that the
  // fake points to is destroyed.
  CFakeChain chain_;
  CFakeServices* fake_;  // owned by ref_
  CWordAnalyserRef ref_;
};

// Shared by the cases in which the adaptor has no analyser it can use. The output arrays start
// empty and have to stay so.
void ExpectNeutralAnswers(CWordAnalyserAdaptor& adaptor) {
  CStringBytePairArray patterns;
  CRefStringArray forms;
  EXPECT_FALSE(adaptor.HasAnalyser());
  EXPECT_FALSE(adaptor.LookUp("Haus", 1, 0));
  EXPECT_EQ(adaptor.AnalyseToken("Haus", 1, nullptr).GetCount(), 0u);
  EXPECT_EQ(adaptor.AnalyseWord("Haus", 1, nullptr).GetBody(), nullptr);
  // These two calls have no result to compare; they only have to return when given empty object
  // references and no second analyser.
  adaptor.InflectWord(CObjectRef(), CObjectRef(), nullptr);
  adaptor.InflectVerb(CObjectRef(), CObjectRef(), nullptr);
  EXPECT_EQ(adaptor.GetInflectionPatterns("Haus", 1, 3, patterns), 0);
  EXPECT_EQ(patterns.GetCount(), 0u);
  EXPECT_EQ(adaptor.MatchEndingRules("Haus", 1, 3), kNoEndingRuleClass);
  EXPECT_FALSE(adaptor.ListInflectedForms("Haus", 1, 0, nullptr, forms));
  EXPECT_EQ(forms.GetCount(), 0u);
  EXPECT_EQ(adaptor.GetAbbreviations().GetCount(), 0u);
  EXPECT_EQ(Text(adaptor.GetFirstAbbreviation()), "");
  EXPECT_EQ(Text(adaptor.GetNextAbbreviation("Nr.")), "");
  EXPECT_EQ(adaptor.DeleteHeadword(0, "Haus"), TBL_NO_FILES);
  adaptor.ClearWordCache();
}

TEST_F(WordAnalyserAdaptorTest, EmptyReferenceGivesNeutralAnswers) {
  CWordAnalyserAdaptor adaptor{CWordAnalyserRef()};
  ExpectNeutralAnswers(adaptor);
}

TEST_F(WordAnalyserAdaptorTest, AnalyserWithoutTheEnginesServicesCountsAsMissing) {
  // The reference is not empty here, but its object derives from CWordAnalyser directly and not
  // from CWordAnalyserServices, so HasAnalyser must still answer false.
  CWordAnalyserAdaptor adaptor{CWordAnalyserRef(new CModelOnlyAnalyser())};
  ExpectNeutralAnswers(adaptor);
}

TEST_F(WordAnalyserAdaptorTest, EveryRequestFindsTheStatusCleared) {
  // The 7 is a stale status from before the first request, and the fake then fails after each
  // request. Without a reset ahead of every call, the first request would see 7 and each later one
  // the out-of-memory status.
  fake_->SetStatus(7);
  fake_->statusAfterRequest = kStatusOutOfMemory;
  CWordAnalyserAdaptor adaptor(ref_);
  CStringBytePairArray patterns;
  CAttributeRecordListRef records;
  EXPECT_TRUE(adaptor.LookUp("Haus", 1, 4));
  EXPECT_EQ(adaptor.AnalyseToken("Haus", 1, nullptr).GetCount(), 1u);
  adaptor.AnalyseWord("Haus", 0, &records);
  adaptor.InflectWord(CObjectRef(), CObjectRef(), &ref_);
  adaptor.InflectVerb(CObjectRef(), CObjectRef(), nullptr);
  adaptor.GetInflectionPatterns("Haus", 1, 3, patterns);
  adaptor.MatchEndingRules("Haus", 1, 3);
  adaptor.ClearWordCache();
  // The log holds the names of the analyser's own methods: GetInflectionPatterns arrives as
  // MatchMorphologyRules and MatchEndingRules as MatchEndingRuleTable.
  EXPECT_EQ(fake_->requests,
            (std::vector<std::string>{"LookUp Haus 1 4", "AnalyseToken Haus 1", "AnalyseWord Haus 0 list",
                                      "InflectWord other", "InflectVerb", "MatchMorphologyRules",
                                      "MatchEndingRuleTable Haus 1", "ClearWordCache"}));
  // One zero for each of the eight logged requests.
  EXPECT_EQ(fake_->statusSeen, std::vector<int32_t>(8, 0));
  // A failure stays for the engine's operation to take.
  EXPECT_EQ(fake_->GetStatus(), kStatusOutOfMemory);
}

TEST(GenderRequestTest, EachRequestGivesOneAttributeBit) {
  const struct {
    int32_t request;
    // Requests 1 to 3 give neighbouring bits, but 4 does not continue the row: shifting 0x800 left
    // by three would give 0x4000, not 0x1000000. Numbers outside 1 to 4 give no bit.
    uint32_t mask;
  } cases[] = {{1, 0x800}, {2, 0x1000}, {3, 0x2000}, {4, 0x1000000}, {0, 0}, {5, 0}, {-1, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(GenderRequestMask(c.request), c.mask) << c.request;
    EXPECT_EQ(GenderRequestAttributes(c.request).GetMask(), c.mask) << c.request;
  }
}

TEST_F(WordAnalyserAdaptorTest, InflectionPatternsAreNamedByTheirRuleRecords) {
  fake_->matchingRules = {4, 9};
  fake_->ruleTableAnswer = 2;
  CWordAnalyserAdaptor adaptor(ref_);
  CStringBytePairArray patterns;
  EXPECT_EQ(adaptor.GetInflectionPatterns("Haus", 1, 2, patterns), 2);
  // Gender request 2 reaches the rule matching as the attribute bit 0x1000.
  EXPECT_EQ(fake_->ruleAttributes.GetMask(), 0x1000u);
  ASSERT_EQ(patterns.GetCount(), 2u);
  EXPECT_EQ(Text(patterns.GetAt(0).text), "rule4/1");
  EXPECT_EQ(patterns.GetAt(0).code, 4);
  EXPECT_EQ(Text(patterns.GetAt(1).text), "rule9/1");
  EXPECT_EQ(patterns.GetAt(1).code, 9);
}

TEST_F(WordAnalyserAdaptorTest, UnknownGenderRequestMatchesWithTheEmptySet) {
  fake_->matchingRules = {1};
  CWordAnalyserAdaptor adaptor(ref_);
  CStringBytePairArray patterns;
  // Request 5 has no attribute bit, yet it is not refused: the matching still runs and its one
  // rule comes back.
  adaptor.GetInflectionPatterns("Haus", 1, 5, patterns);
  EXPECT_EQ(fake_->ruleAttributes.GetMask(), 0u);
  EXPECT_EQ(patterns.GetCount(), 1u);
}

TEST_F(WordAnalyserAdaptorTest, EndingRuleClassIsPassedThroughUnchanged) {
  CWordAnalyserAdaptor adaptor(ref_);
  // The list includes 0 and 255, the ends of the uint8_t range, so no value may be turned into
  // another on the way through.
  for (const uint8_t answer : {0, 1, 7, 254, 255}) {
    fake_->endingClass = answer;
    EXPECT_EQ(adaptor.MatchEndingRules("Zeitung", 1, 2), answer);
    EXPECT_EQ(fake_->endingAttributes.GetMask(), 0x1000u);
  }
}

TEST_F(WordAnalyserAdaptorTest, ListsFormsThroughTheModulesInflector) {
  // The fake's module has no inflector: the listing succeeds with no forms.
  CWordAnalyserAdaptor adaptor(ref_);
  CRefStringArray forms;
  const CFeatureSpecSet specs(CRefString("+Plural"));
  // True with an empty list means there was nothing to list; a missing analyser answers false with
  // the same empty list.
  EXPECT_TRUE(adaptor.ListInflectedForms("Haus", 1, 0, &specs, forms));
  EXPECT_TRUE(adaptor.ListInflectedForms("Haus", 1, 0, nullptr, forms));
  EXPECT_EQ(forms.GetCount(), 0u);
}

TEST_F(WordAnalyserAdaptorTest, AbbreviationsAreWalkedInListOrder) {
  for (const char* word : {"Nr.", "usw.", "z.B.", "ca."}) chain_.AddAbbreviation(word);
  chain_.RemoveAbbreviation("usw.");
  CWordAnalyserAdaptor adaptor(ref_);
  const CRefStringArray list = adaptor.GetAbbreviations();
  std::set<std::string> words;
  for (const CRefString& word : list) words.insert(Text(word));
  // Compared as a set, because the list's order is not fixed here; the walk below is checked
  // against the list's own order.
  EXPECT_EQ(words, (std::set<std::string>{"Nr.", "z.B.", "ca."}));
  ASSERT_EQ(list.GetCount(), 3u);

  EXPECT_EQ(Text(adaptor.GetFirstAbbreviation()), Text(list.GetAt(0)));
  EXPECT_EQ(Text(adaptor.GetNextAbbreviation(list.GetAt(0))), Text(list.GetAt(1)));
  EXPECT_EQ(Text(adaptor.GetNextAbbreviation(list.GetAt(1))), Text(list.GetAt(2)));
  // The empty text ends the walk. A word that is not in the list gives the same answer, whether it
  // differs only in case, like "nr.", or was removed, like "usw.".
  EXPECT_EQ(Text(adaptor.GetNextAbbreviation(list.GetAt(2))), "");
  EXPECT_EQ(Text(adaptor.GetNextAbbreviation("nr.")), "");
  EXPECT_EQ(Text(adaptor.GetNextAbbreviation("usw.")), "");
}

TEST_F(WordAnalyserAdaptorTest, DeletesOnlyReadingsOfExactlyTheHeadword) {
  // The lookup key for the headword is MUELLER, which no longer shows case or umlaut, so readings
  // of other spellings can come back with it. Only the first and the last match exactly, and both
  // are handed to the chain, duplicate included.
  fake_->readingTexts = {"M\xFCller", "m\xFCller", "Mueller", "M\xFCller"};
  chain_.deleteAnswer = TBL_DATA_ALREADY_LOCKED;
  CWordAnalyserAdaptor adaptor(ref_);
  EXPECT_EQ(adaptor.DeleteHeadword(2, "M\xFCller"), TBL_DATA_ALREADY_LOCKED);
  EXPECT_EQ(fake_->keySeen, "MUELLER");
  ASSERT_EQ(chain_.deletions.size(), 1u);
  EXPECT_EQ(chain_.deletions[0].member, 2);
  EXPECT_EQ(chain_.deletions[0].headword, "M\xFCller");
  EXPECT_EQ(chain_.deletions[0].forms, (std::vector<std::string>{"M\xFCller", "M\xFCller"}));
}

TEST_F(WordAnalyserAdaptorTest, AnalyserFailureIsAnsweredAndClearedBeforeTheChainIsAsked) {
  fake_->readingTexts = {"Haus"};
  fake_->statusAfterRequest = kStatusOutOfMemory;
  CWordAnalyserAdaptor adaptor(ref_);
  // The reading would match, so only the failed status keeps the chain from being asked. Unlike
  // the requests above, a deletion returns the failure itself and leaves the status at 0.
  EXPECT_EQ(adaptor.DeleteHeadword(0, "Haus"), kStatusOutOfMemory);
  EXPECT_EQ(fake_->GetStatus(), 0);
  EXPECT_TRUE(chain_.deletions.empty());
}

TEST(WordAnalyserAdaptorHostTest, AnalyserWithoutChainDeletesNothing) {
  CWordAnalyserRef ref(new CFakeServices(kGerman, nullptr));
  CWordAnalyserAdaptor adaptor(ref);
  // The analyser is present, but without a chain the deletion gets the same status as with no
  // analyser at all.
  EXPECT_EQ(adaptor.DeleteHeadword(0, "Haus"), TBL_NO_FILES);
  EXPECT_EQ(adaptor.GetAbbreviations().GetCount(), 0u);
}

TEST(WordAnalyserAdaptorLifeTest, AdaptorKeepsTheAnalyserForTheRequest) {
  bool destroyed = false;
  CWordAnalyserRef ref(new CFakeServices(kGerman, nullptr, &destroyed));
  {
    // The adaptor holds a count of its own, hence 2. After ref lets go, the adaptor alone keeps
    // the fake alive, and the end of this block destroys it.
    CWordAnalyserAdaptor adaptor(ref);
    EXPECT_EQ(ref.GetAnalyser()->GetRefCount(), 2);
    ref.Release();
    EXPECT_FALSE(destroyed);
    EXPECT_TRUE(adaptor.LookUp("Haus", 1, 0));
  }
  EXPECT_TRUE(destroyed);
}

// MakeFake is a free function, so it leaves the host and the maker it was given here for the test
// to compare.
CDictionaryTable* g_factoryHost = nullptr;
LanguageModuleMaker g_factoryMaker = nullptr;
CWordAnalyserServices* MakeFake(CLanguageTableProvider*, int32_t language, int32_t,
                                CDictionaryTable* host, LanguageModuleMaker moduleMaker) {
  g_factoryHost = host;
  g_factoryMaker = moduleMaker;
  return new CFakeServices(language, host);
}
CWordAnalyserServices* MakeNothing(CLanguageTableProvider*, int32_t, int32_t, CDictionaryTable*,
                                   LanguageModuleMaker) {
  return nullptr;
}

TEST(WordAnalyserFactoryTest, NewAnalyserHasCountOneOrTheReferenceIsEmpty) {
  CFakeChain chain;
  const CWordAnalyserRef made =
      MakeWordAnalyserRef(MakeFake, nullptr, kGerman, 1000, &chain, &MakeBaseLanguageModule);
  ASSERT_FALSE(made.IsNull());
  // The reference takes over the count of the new object and adds none.
  EXPECT_EQ(made.GetAnalyser()->GetRefCount(), 1);
  EXPECT_EQ(made.GetLanguage(), kGerman);
  EXPECT_EQ(g_factoryHost, &chain);
  EXPECT_EQ(g_factoryMaker, &MakeBaseLanguageModule) << "the factory gets the maker";
  // A factory that returns null and a null factory both end in an empty reference.
  EXPECT_TRUE(MakeWordAnalyserRef(MakeNothing, nullptr, kGerman, 1000, &chain, nullptr).IsNull());
  EXPECT_TRUE(MakeWordAnalyserRef(nullptr, nullptr, kGerman, 1000, &chain, nullptr).IsNull());
}

TEST(OtherReferencesTest, MissingObjectsGiveNeutralAnswers) {
  EXPECT_EQ(CountSyllables(CInflectorRef(), "Haus"), 0);
  EXPECT_EQ(Text(FindRuleRecord(CMorphologyRuleTableRef(), 1, 1)), "");
}

TEST(OtherReferencesTest, RuleRecordIsFoundByRuleNumberAndPartOfSpeech) {
  CMorphologyRuleTableRef table(nullptr, kGerman);
  ASSERT_NE(table.Get(), nullptr);
  CMorphologyRuleArray records;
  // Rule number 4 for part of speech 1. The escape \xE4 stops at the u, which is no hex digit; a
  // letter from a to f there would be read as part of it.
  ASSERT_TRUE(records.Append(SMorphologyRule{1, 0, 4, "Haus-H\xE4user", ""}));
  table.Get()->SetRecords(1, 0, records);
  EXPECT_EQ(Text(FindRuleRecord(table, 4, 1)), "Haus-H\xE4user");
  // The same two numbers swapped find nothing, which fixes the argument order: rule number first,
  // then part of speech.
  EXPECT_EQ(Text(FindRuleRecord(table, 1, 4)), "");
}

}  // namespace word_analyser_adaptor_test
