/*
 * Exercises a rule base kept in keyed files on disk: groups, rule sets, compiled bodies and the
 * lists of rule sets filed under keys. Tests open CCtreeRuleBase in the fixture's scratch
 * directory, often through Populated, change it through its public calls and read the result back.
 * Many calls return their outcome directly, while look-ups that answer a text or a list leave it
 * to GetStatus or TakeStatus, so a test that provokes such a failure takes the status before it
 * goes on. Some tests reach the same files through a second CDataManager, to act as another
 * process or to plant records of their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/files/FileRoles.h"
#include "storage/TableStatus.h"
#include "storage/keyed/CtreeKeyedFile.h"
#include "storage/rules/CtreeRuleBase.h"
#include "support/FileLayerTest.h"
#include "support/RefStringText.h"
#include "support/TextRecordCodec.h"

namespace ctree_rule_base_test {

constexpr int32_t kEnglish = 0;
constexpr int32_t kSpanish = 1;
// The kind number shows in stored bodies: a kProcedure rule set compiles to an image that starts
// with "10:", a kTraversal one to "12:", or "12L:" with a listing.
constexpr int32_t kProcedure = 10;
constexpr int32_t kTraversal = 12;
// Has to equal kProcedureKeyedRule, the value Compile tests for: a rule set of this kind is
// expected to yield the image "EMPTY".
constexpr int32_t kKeyed = 17;

// A small compiler with real answers: the image spells kind, listing flag
// and text; a text holding "oops" fails on the line that holds it; a keyed
// rule gets one fixed image whatever its text.
class CSpellingCompiler : public CRuleTextCompiler {
 public:
  // Failure is an empty block together with errorText and errorLine. Success resets both, so an
  // error from an earlier compile does not linger.
  CBlockDyn Compile(const CRefString& text, int32_t kind, bool listing, CRefString& errorText,
                    int32_t& errorLine) override {
    ++calls;
    const std::string source = Text(text);
    const size_t oops = source.find("oops");
    if (oops != std::string::npos) {
      errorText = "unknown word oops";
      errorLine = static_cast<int32_t>(std::count(source.begin(), source.begin() + oops, '\n'));
      return CBlockDyn();
    }
    errorText.SetNull();
    errorLine = 0;
    // Kind 10 with "x = 1" gives "10:x = 1"; kind 12 with a listing and "y = 2" gives "12L:y = 2".
    // The image therefore tells which kind, flag and text reached the compiler.
    const std::string image = kind == kProcedureKeyedRule
                                  ? std::string("EMPTY")
                                  : std::to_string(kind) + (listing ? "L:" : ":") + source;
    return CBlockDyn::FromBytes(image.data(), static_cast<uint32_t>(image.size()));
  }
  int calls = 0;
};

std::string Image(const CBlockDyn& block) {
  return std::string(reinterpret_cast<const char*>(block.GetData()), block.GetLength());
}

// Folds an entry to name/number, such as "plural/3", so that one comparison checks the order, the
// duplicates and the numbers of a list.
std::vector<std::string> Names(const CNumberedNameList& list) {
  std::vector<std::string> names;
  for (uint32_t i = 0; i < list.GetCount(); ++i) {
    names.push_back(Text(list[i].name) + "/" + std::to_string(list[i].number));
  }
  return names;
}

// Fixture that lends its compiler to the rule bases it opens. They hold its address, so they must
// not outlive the fixture; the tests keep them in local variables, which are gone before compiler_
// is.
class CtreeRuleBaseTest : public CFileLayerTest {
 protected:
  void TearDown() override {
    // Undoes the shared directory that one test sets. Doing it here covers a test that stops at a
    // failed ASSERT as well, since TearDown still runs then.
    SetSharedDirectory(CRefString());
    CFileLayerTest::TearDown();
  }

  // A second call with the same name reads the files an earlier rule base wrote, which is how
  // tests tell stored data from data held in memory.
  std::unique_ptr<CCtreeRuleBase> Open(const char* name = "ESGEN") {
    return std::make_unique<CCtreeRuleBase>(CRefString(name), kEnglish, kSpanish, &compiler_);
  }

  // A rule base with the groups and rule sets most tests use.
  std::unique_ptr<CCtreeRuleBase> Populated() {
    // The checks here are EXPECT because a failing ASSERT returns without a value, which does not
    // compile in a function that returns one.
    auto base = Open();
    EXPECT_EQ(base->AddRuleGroup("nouns", "noun rules"), 0);
    EXPECT_EQ(base->AddRuleGroup("verbs", "verb rules"), 0);
    EXPECT_EQ(base->WriteRuleSet("nouns", "plural", "x = 1", kProcedure), 0);
    EXPECT_EQ(base->WriteRuleSet("verbs", "tense", "y = 2", kTraversal), 0);
    // Written last although it sorts before "plural", so a walk that answers "gender" first
    // follows the key order and not the order of writing.
    EXPECT_EQ(base->WriteRuleSet("nouns", "gender", "z = 3", kProcedure), 0);
    // Takes the status as well as checking it, so a failure seen later belongs to the test and not
    // to this set-up.
    EXPECT_EQ(base->TakeStatus(), 0);
    return base;
  }

  CSpellingCompiler compiler_;
};

// --- Files and opening ---

TEST_F(CtreeRuleBaseTest, ARuleBaseWithoutFilesIsEmptyUntilItsFirstGroupCreatesThem) {
  {
    // The block destroys this rule base before the same files are opened again below.
    auto base = Open();
    EXPECT_EQ(base->GetStatus(), 0);
    EXPECT_FALSE(base->IsComplete());
    EXPECT_TRUE(base->GetFirstRuleGroup().IsEmpty());
    EXPECT_EQ(base->HasRuleSet("plural"), 0);
    EXPECT_TRUE(base->IsCompiled());
    EXPECT_EQ(base->GetStatus(), 0) << "look-ups in missing files are empty, not failures";
    // Writing a rule set does not create the files. That is left to AddRuleGroup, so the first
    // group has to come before the first rule set.
    EXPECT_EQ(base->WriteRuleSet("nouns", "plural", "x", kProcedure), TBL_FILE_NOT_FOUND);
    EXPECT_EQ(base->AddRuleGroup("nouns", "noun rules"), 0);
    EXPECT_TRUE(base->IsComplete());
    EXPECT_TRUE(base->IsModifiable());
    EXPECT_EQ(base->WriteRuleSet("nouns", "plural", "x", kProcedure), 0);
  }
  EXPECT_TRUE(scratch_.Exists("ESGEN.RUL"));
  EXPECT_FALSE(scratch_.Exists("ESGEN.RSD")) << "every set lives in the one superfile";
  auto reopened = Open();
  EXPECT_TRUE(reopened->IsComplete());
  EXPECT_EQ(Text(reopened->GetRuleGroupText("nouns")), "noun rules");
  EXPECT_EQ(Text(reopened->GetRuleSetText("plural")), "x");
}

TEST_F(CtreeRuleBaseTest, ARuleBaseOnlyInTheSharedDirectoryOpensFromThere) {
  ASSERT_TRUE(scratch_.MakeDirectory("shared"));
  // The slash belongs to the value because Concat puts the file name straight behind it.
  const CRefString shared = Name("shared/");
  {
    CCtreeRuleBase maker(CRefString::Concat(shared, "ESGEN"), kEnglish, kSpanish, &compiler_);
    ASSERT_EQ(maker.AddRuleGroup("nouns", "shared rules"), 0);
    ASSERT_EQ(maker.WriteRuleSet("nouns", "plural", "x", kProcedure), 0);
  }
  // Nothing named ESGEN lies in the scratch directory itself, so the open below can succeed by way
  // of this path alone.
  SetSharedDirectory(shared);
  auto base = Open();
  EXPECT_EQ(base->GetStatus(), 0);
  EXPECT_TRUE(base->IsComplete()) << "the member sets are found under the shared path";
  // With a start position of 0, rfind can match at the very beginning and nowhere else; the answer
  // 0 means that the path starts with the shared directory.
  EXPECT_EQ(Text(base->GetPath()).rfind(Text(GetSharedDirectory()), 0), 0u);
  EXPECT_EQ(Text(base->GetRuleSetText("plural")), "x");
}

TEST_F(CtreeRuleBaseTest, AnotherVersionTextFailsTheOpen) {
  // Builds the group files by hand, complete but with a foreign version resource, so the version
  // text is what the open trips over.
  CRuleGroupCodec codec;
  CFileResourceList headers;
  headers.Append(CFileResource(kResourceTypeVersion, "version", "Some other rules 2.0", false));
  {
    CCtreeKeyedFile file(Name("ESGEN.RUL"), Name("ESGEN.RGD"), Name("ESGEN.RGI"), &codec, headers);
    // Drops whatever status the constructor left behind, so that Create starts from zero.
    file.TakeStatus();
    ASSERT_TRUE(file.Create(Name("ESGEN.RUL"), Name("ESGEN.RGD"), Name("ESGEN.RGI"), false));
  }
  auto base = Open();
  EXPECT_EQ(base->GetStatus(), TBL_BAD_VERSION);
  EXPECT_FALSE(base->IsComplete());
}

TEST_F(CtreeRuleBaseTest, TheModifiableMarkZeroAloneForbidsChanges) {
  {
    auto base = Populated();
    EXPECT_TRUE(base->IsModifiable());
    EXPECT_EQ(base->SetModifiable(false), 0);
    EXPECT_FALSE(base->IsModifiable());
  }
  EXPECT_FALSE(Open()->IsModifiable()) << "the mark is stored";
  // The mark does not block its own change: SetModifiable still succeeds on a rule base that
  // forbids changes, otherwise the mark could not be taken back. These lines open a new rule base
  // per call, so the answers come from the file.
  EXPECT_EQ(Open()->SetModifiable(true), 0);
  EXPECT_TRUE(Open()->IsModifiable());
}

// --- Groups ---

TEST_F(CtreeRuleBaseTest, GroupWalksLandOnTheFirstGreaterKey) {
  auto base = Open();
  // Added out of order, so that the first answer "A" can come from the key order alone.
  for (const char* group : {"C", "A", "E"}) ASSERT_EQ(base->AddRuleGroup(group, "t"), 0);
  EXPECT_EQ(Text(base->GetFirstRuleGroup()), "A");
  const struct {
    const char* after;
    const char* next;
  } cases[] = {{"A", "C"}, {"B", "C"}, {"", "A"}, {"C", "E"}, {"D", "E"}, {"E", ""}, {"Z", ""}};
  // The starting text need not be a stored key: after "B", which does not exist, comes "C", and
  // after the empty text comes the first key. Running past the last key answers an empty text with
  // status 0, so the end of a walk is not a failure.
  for (const auto& c : cases) {
    EXPECT_EQ(Text(base->GetNextRuleGroup(c.after)), c.next) << "after " << c.after;
    EXPECT_EQ(base->TakeStatus(), 0) << "after " << c.after;
  }
  EXPECT_EQ(base->HasRuleGroup("C"), 1);
  EXPECT_EQ(base->HasRuleGroup("B"), 0);
  EXPECT_EQ(base->GetStatus(), 0);
  // Asking whether a group exists leaves the status at 0, but reading the text of a missing one
  // sets it.
  EXPECT_TRUE(base->GetRuleGroupText("B").IsEmpty());
  EXPECT_EQ(base->TakeStatus(), TBL_RECNOTFOUND);
}

TEST_F(CtreeRuleBaseTest, DeletingAGroupDeletesItsRuleSetsTheirBodiesAndKeysThenTheGroup) {
  auto base = Populated();
  // Brings the group to three rule sets, so a deletion that stopped after the first or second
  // would show.
  ASSERT_EQ(base->WriteRuleSet("nouns", "article", "w", kProcedure), 0);
  ASSERT_EQ(base->CompileRuleSet("plural", false), 0);
  // The key "house" now lists gender/1 and tense/2, one from the doomed group and one from
  // another. Deleting "nouns" must thin the list to tense/2 and not drop the record.
  ASSERT_EQ(base->AddRuleSetToKey("gender", "house", 1), 0);
  ASSERT_EQ(base->AddRuleSetToKey("tense", "house", 2), 0);
  const int32_t before = base->GetChangeCount();
  EXPECT_EQ(base->DeleteRuleGroup("nouns"), 0);
  // Just a rise is required, since the deletion touches several records and the test does not fix
  // how many changes that makes.
  EXPECT_GT(base->GetChangeCount(), before);
  for (const char* name : {"plural", "gender", "article"}) EXPECT_EQ(base->HasRuleSet(name), 0);
  EXPECT_EQ(base->HasRuleSet("tense"), 1);
  EXPECT_EQ(base->HasRuleGroup("nouns"), 0);
  EXPECT_EQ(base->GetCompileState("plural"), CRuleBase::kNoCompiledBody);
  EXPECT_EQ(Names(base->GetKeyedRules("house")), std::vector<std::string>{"tense/2"});
}

// --- Rule sets ---

TEST_F(CtreeRuleBaseTest, RuleSetWalksFilterByGroupAndStopAtTheEnd) {
  auto base = Populated();
  EXPECT_EQ(Text(base->GetFirstRuleSetOfGroup("")), "gender") << "an empty group: any rule set";
  EXPECT_EQ(Text(base->GetFirstRuleSetOfGroup("verbs")), "tense");
  EXPECT_EQ(Text(base->GetNextRuleSetOfGroup("nouns", "gender")), "plural");
  EXPECT_TRUE(base->GetNextRuleSetOfGroup("nouns", "plural").IsEmpty());
  EXPECT_EQ(base->TakeStatus(), 0);
  // "missing" would sort between "gender" and "plural", yet the answer is not "plural". Unlike the
  // group walk, this one ends when the starting name is not stored, so a caller that deletes while
  // walking has to fetch the next name first.
  EXPECT_TRUE(base->GetNextRuleSetOfGroup("nouns", "missing").IsEmpty());
  EXPECT_EQ(base->TakeStatus(), 0);
  // An unknown group is treated like one without rule sets: an empty answer and status 0.
  EXPECT_TRUE(base->GetFirstRuleSetOfGroup("adverbs").IsEmpty());
  EXPECT_EQ(base->TakeStatus(), 0);
}

TEST_F(CtreeRuleBaseTest, RuleSetRecordsAnswerTextGroupAndKind) {
  auto base = Populated();
  // Stored under "nouns" with an empty text, to show below that the group is then not answered.
  ASSERT_EQ(base->WriteRuleSet("nouns", "blank", "", kProcedure), 0);
  EXPECT_EQ(Text(base->GetRuleSetGroup("tense")), "verbs");
  EXPECT_EQ(base->GetRuleSetKind("tense"), kTraversal);
  EXPECT_TRUE(base->GetRuleSetGroup("blank").IsEmpty()) << "a rule set with no text has no group";
  // -1 stands for no kind. The getter cannot return its error, so it leaves it in the status,
  // while DeleteRuleSet hands the same error back as its result.
  EXPECT_EQ(base->GetRuleSetKind("missing"), -1);
  EXPECT_EQ(base->TakeStatus(), TBL_RECNOTFOUND);
  EXPECT_EQ(base->DeleteRuleSet("missing"), TBL_RECNOTFOUND);
}

TEST_F(CtreeRuleBaseTest, ANameLongerThanTheKeyDoesNotReadAnotherRuleSet) {
  auto base = Populated();
  // Forty characters still fit the key, one more does not. The names stem + "1" and stem + "2"
  // differ from the stored name in the 41st character alone, so a key cut to length would make the
  // look-ups below answer "first".
  const std::string stem(40, 'r');
  EXPECT_EQ(base->WriteRuleSet("nouns", (stem + "1").c_str(), "lost", kProcedure),
            TBL_BAD_WRITE_PARAMETERS)
      << "a name the key cannot hold is refused";
  ASSERT_EQ(base->WriteRuleSet("nouns", stem.c_str(), "first", kProcedure), 0);
  EXPECT_EQ(base->HasRuleSet((stem + "2").c_str()), 0);
  EXPECT_TRUE(base->GetRuleSetText((stem + "2").c_str()).IsEmpty());
  EXPECT_EQ(base->TakeStatus(), TBL_RECNOTFOUND);
  EXPECT_TRUE(base->GetCompiledBody((stem + "2").c_str()).IsEmpty());
  EXPECT_EQ(Text(base->GetRuleSetText(stem.c_str())), "first");
}

// The names of a walk, cut short after `limit` answers: a walk that comes
// round again shows as a list that long.
std::vector<std::string> Walk(const std::function<CRefString()>& first,
                              const std::function<CRefString(const CRefString&)>& next,
                              size_t limit = 10) {
  // An empty name ends the walk. The limit makes a walk caught in a loop fail its comparison
  // instead of hanging the test.
  std::vector<std::string> names;
  for (CRefString name = first(); !name.IsEmpty() && names.size() < limit; name = next(name)) {
    names.push_back(Text(name));
  }
  return names;
}

std::vector<std::string> GroupWalk(CCtreeRuleBase& base, const char* group) {
  // Capturing by reference is enough because Walk has finished with both functions before it
  // returns.
  return Walk([&] { return base.GetFirstRuleSetOfGroup(group); },
              [&](const CRefString& after) { return base.GetNextRuleSetOfGroup(group, after); });
}

// The index pads a key with blanks and a walk answers it without them: a
// name with a blank at either end would be stored under a key that no
// look-up by that name finds and that the group's walk cannot step past.
TEST_F(CtreeRuleBaseTest, ANameWithABlankAtAnEndIsRefusedAndFoundNowhere) {
  auto base = Populated();
  for (const char* name : {" a", "a ", " a "}) {
    // The quotes make the blanks visible in a failure message.
    SCOPED_TRACE(std::string("\"") + name + "\"");
    EXPECT_EQ(base->WriteRuleSet("nouns", name, "x", kProcedure), TBL_BAD_WRITE_PARAMETERS);
    EXPECT_EQ(base->WriteRuleSetAndLock("nouns", name, "x", kProcedure), TBL_BAD_WRITE_PARAMETERS);
    // Refusal must come before anything is stored: the checks that follow expect no rule key at
    // all and an unchanged walk of "nouns".
    EXPECT_EQ(base->AddRuleSetToKey(name, "house", 1), TBL_BAD_WRITE_PARAMETERS);
    EXPECT_EQ(base->HasRuleSet(name), 0);
    EXPECT_EQ(base->HasRuleSet("a"), 0) << "nothing was stored under the bare name";
    EXPECT_TRUE(base->GetRuleSetText(name).IsEmpty());
    EXPECT_TRUE(base->GetRuleSetGroup(name).IsEmpty());
    EXPECT_EQ(base->GetRuleSetKind(name), -1);
    EXPECT_EQ(base->GetCompileState(name), CRuleBase::kNoCompiledBody);
    // Writers answer TBL_BAD_WRITE_PARAMETERS for such a name, but deleting treats it as one that
    // does not exist.
    EXPECT_EQ(base->DeleteRuleSet(name), TBL_RECNOTFOUND);
    EXPECT_TRUE(base->GetFirstRuleKey().IsEmpty());
    EXPECT_EQ(GroupWalk(*base, "nouns"), (std::vector<std::string>{"gender", "plural"}));
    EXPECT_EQ(base->TakeStatus(), 0);
  }
}

// No writer of ours stores a key with a leading blank, but a file may hold
// one: it answers a text that sorts below it (" \x01" answers "\x01"), and
// a walk that went on from that text would meet it again and again.
TEST_F(CtreeRuleBaseTest, EveryWalkEndsWhateverKeysTheFilesHold) {
  auto base = Populated();
  // Gives the keyed file an ordinary record, so that its walks have something to reach behind the
  // planted keys.
  ASSERT_EQ(base->AddRuleSetToKey("plural", "b", 1), 0);
  CDataManager other;
  ASSERT_EQ(other.Initialise(30, 1000, 4), kDmOk);
  // The three codecs hold complete records and just the key changes between writes. The rule set
  // names "nouns" and the list names "plural", so the filtered walks meet the planted records too.
  CRuleGroupCodec group;
  group.SetText("t");
  CRuleSetCodec set;
  set.SetText("x");
  set.SetGroup("nouns");
  CKeyedRuleCodec keyed;
  ASSERT_TRUE(keyed.Items().Append("plural", 1));
  const struct {
    const char* data;
    const char* index;
    CRecordCodec* codec;
  } files[] = {{"ESGEN.RGD", "ESGEN.RGI", &group},
               {"ESGEN.RSD", "ESGEN.RSI", &set},
               {"ESGEN.RKD", "ESGEN.RKI", &keyed}};
  for (const auto& f : files) {
    CCtreeKeyedFile file(other, Name("ESGEN.RUL"), Name(f.data), Name(f.index), f.codec);
    ASSERT_TRUE(file.IsOpen());
    // The character \x01 sorts below a blank, so the plain key comes first in the file and the
    // blank one second. The second answers "\x01" again, and the first key greater than that is
    // the second once more: the loop this test rules out.
    for (const char* key : {"\x01", " \x01"}) {
      f.codec->SetKey(key);
      file.WriteRecord();
      ASSERT_EQ(file.TakeStatus(), 0);
    }
  }
  CCtreeRuleBase& b = *base;
  // The expected lists hold "\x01" once although two records answer it: the walk steps over the
  // second and goes on to the ordinary names.
  const struct {
    const char* name;
    std::function<CRefString()> first;
    std::function<CRefString(const CRefString&)> next;
    std::vector<std::string> expected;
  } walks[] = {
      {"groups", [&] { return b.GetFirstRuleGroup(); },
       [&](const CRefString& a) { return b.GetNextRuleGroup(a); }, {"\x01", "nouns", "verbs"}},
      {"rule sets of a group", [&] { return b.GetFirstRuleSetOfGroup("nouns"); },
       [&](const CRefString& a) { return b.GetNextRuleSetOfGroup("nouns", a); },
       {"\x01", "gender", "plural"}},
      {"keys", [&] { return b.GetFirstRuleKey(); },
       [&](const CRefString& a) { return b.GetNextRuleKey(a); }, {"\x01", "b"}},
      {"keys of a rule set", [&] { return b.GetFirstKeyOfRuleSet("plural"); },
       [&](const CRefString& a) { return b.GetNextKeyOfRuleSet("plural", a); }, {"\x01", "b"}},
  };
  for (const auto& w : walks) {
    EXPECT_EQ(Walk(w.first, w.next), w.expected) << w.name;
    EXPECT_EQ(b.TakeStatus(), 0) << w.name;
  }
}

TEST_F(CtreeRuleBaseTest, RewritingATextDropsTheBodyButChangingTheKindKeepsIt) {
  auto base = Populated();
  ASSERT_EQ(base->CompileRuleSet("plural", false), 0);
  EXPECT_EQ(base->SetRuleSetKind("plural", kTraversal), 0);
  EXPECT_EQ(Image(base->GetCompiledBody("plural")), "10:x = 1") << "compiled with the old kind";
  EXPECT_EQ(base->GetRuleSetKind("plural"), kTraversal);

  // The body was made from the old text, so it goes with it; the record keeps its group.
  EXPECT_EQ(base->SetRuleSetText("plural", "x = 4"), 0);
  EXPECT_EQ(base->GetCompileState("plural"), CRuleBase::kNoCompiledBody);
  EXPECT_TRUE(base->GetCompiledBody("plural").IsEmpty());
  EXPECT_EQ(Text(base->GetRuleSetGroup("plural")), "nouns");
  // SetRuleSetText is followed by an unlock here, and so is UpdateRuleSet below, whereas
  // WriteRuleSet and SetRuleSetKind are not.
  EXPECT_EQ(base->UnlockRuleSet("plural"), 0);
  EXPECT_EQ(base->SetRuleSetText("missing", "q"), TBL_RECNOTFOUND);

  ASSERT_EQ(base->CompileRuleSet("gender", false), 0);
  // Writing a name that already exists replaces the rule set, and drops its body just as
  // SetRuleSetText does.
  EXPECT_EQ(base->WriteRuleSet("nouns", "gender", "z = 5", kProcedure), 0);
  EXPECT_EQ(base->GetCompileState("gender"), CRuleBase::kNoCompiledBody);
  EXPECT_EQ(Text(base->GetRuleSetText("gender")), "z = 5");

  ASSERT_EQ(base->CompileRuleSet("tense", false), 0);
  EXPECT_EQ(base->UpdateRuleSet("ignored", "tense", "y = 6", kProcedure), 0);
  EXPECT_EQ(base->GetCompileState("tense"), CRuleBase::kNoCompiledBody);
  EXPECT_EQ(base->GetRuleSetKind("tense"), kProcedure);
  EXPECT_EQ(Text(base->GetRuleSetGroup("tense")), "verbs") << "the stored group stays";
  EXPECT_EQ(base->UnlockRuleSet("tense"), 0);
}

TEST_F(CtreeRuleBaseTest, ALockedRuleSetRefusesAnotherProcessesWrite) {
  auto base = Populated();
  ASSERT_EQ(base->WriteRuleSetAndLock("nouns", "plural", "x = 7", kProcedure), 0);
  // Locks are held against another data manager, so a second one in the same process is enough to
  // play the other process.
  CDataManager other;
  ASSERT_EQ(other.Initialise(30, 1000, 4), kDmOk);
  CRuleSetCodec codec;
  CCtreeKeyedFile intruder(other, Name("ESGEN.RUL"), Name("ESGEN.RSD"), Name("ESGEN.RSI"), &codec);
  ASSERT_TRUE(intruder.IsOpen());
  // Finding and reading succeed while the rule set is locked; it is the write that the lock turns
  // away.
  intruder.FindExact("plural");
  intruder.ReadCurrent();
  ASSERT_EQ(intruder.TakeStatus(), 0);
  codec.SetText("stolen");
  intruder.WriteRecord();
  EXPECT_NE(intruder.TakeStatus(), 0);
  EXPECT_EQ(base->UnlockRuleSet("plural"), 0);
  // Finds and reads the record anew, so the second write starts from what is stored and not from
  // the refused text.
  intruder.FindExact("plural");
  intruder.ReadCurrent();
  codec.SetText("after unlock");
  intruder.WriteRecord();
  EXPECT_EQ(intruder.TakeStatus(), 0);
  EXPECT_EQ(Text(base->GetRuleSetText("plural")), "after unlock");
}

// --- Compiled bodies ---

TEST_F(CtreeRuleBaseTest, CompilingStoresTheImageWithItsStateAndKind) {
  auto base = Populated();
  ASSERT_EQ(base->WriteRuleSet("nouns", "keyed", "anything at all", kKeyed), 0);
  EXPECT_FALSE(base->IsCompiled());
  const int32_t before = base->GetChangeCount();
  EXPECT_EQ(base->CompileRuleSet("keyed", false), 0);
  // A successful compile counts as exactly one change, and a failed one as none, as a later test
  // shows.
  EXPECT_EQ(base->GetChangeCount(), before + 1);
  EXPECT_EQ(Image(base->GetCompiledBody("keyed")), "EMPTY");
  // A compile without a listing leaves state 101 here, and the one with a listing below leaves
  // 102. IsCompiled accepts both.
  EXPECT_EQ(base->GetCompileState("keyed"), 101);
  EXPECT_EQ(base->CompileRuleSet("tense", true), 0);
  EXPECT_EQ(base->GetCompileState("tense"), 102);
  EXPECT_EQ(Image(base->GetCompiledBody("tense")), "12L:y = 2");
  EXPECT_TRUE(base->GetCompileErrorText().IsEmpty());
  // Two of the four rule sets, "gender" and "plural", still lack a body. One missing body is
  // enough for the answer false, as the deletion further down shows again.
  EXPECT_FALSE(base->IsCompiled());
  EXPECT_EQ(base->CompileRuleSet("plural", false), 0);
  EXPECT_EQ(base->CompileRuleSet("gender", false), 0);
  EXPECT_TRUE(base->IsCompiled());
  EXPECT_EQ(base->DeleteCompiledBody("gender"), 0);
  EXPECT_EQ(base->DeleteCompiledBody("gender"), TBL_RECNOTFOUND);
  EXPECT_FALSE(base->IsCompiled());
  EXPECT_TRUE(base->GetCompiledBody("gender").IsEmpty());
  EXPECT_EQ(base->TakeStatus(), TBL_RECNOTFOUND);
  // The failure comes back as the result and leaves the status at 0, unlike that of
  // GetCompiledBody just above.
  EXPECT_EQ(base->CompileRuleSet("missing", false), TBL_RECNOTFOUND);
  EXPECT_EQ(base->GetStatus(), 0);
}

TEST_F(CtreeRuleBaseTest, AnEmptyRuleBaseIsCompiled) {
  auto base = Open();
  // Now the files exist but hold no rule set, so there is none that could lack a body.
  ASSERT_EQ(base->AddRuleGroup("nouns", ""), 0);
  EXPECT_TRUE(base->IsCompiled());
  EXPECT_EQ(base->GetStatus(), 0);
}

TEST_F(CtreeRuleBaseTest, AFailedCompileKeepsTheEarlierBodyAndReportsItsLine) {
  auto base = Populated();
  ASSERT_EQ(base->CompileRuleSet("plural", false), 0);
  const int32_t count = base->GetChangeCount();
  // Compiles the text handed in and not the stored one. One newline stands before "oops", so the
  // line is 1, and since the compiler gave no image, neither the old body nor the change count
  // moves.
  EXPECT_EQ(base->CompileRuleSetText("plural", "x = 1\ny = oops", false), CRuleBase::kNotDone);
  EXPECT_EQ(Text(base->GetCompileErrorText()), "unknown word oops");
  EXPECT_EQ(base->GetCompileErrorLine(), 1);
  EXPECT_EQ(Image(base->GetCompiledBody("plural")), "10:x = 1");
  EXPECT_EQ(base->GetChangeCount(), count);
  // The stored text is still "x = 1", which compiles and resets the error.
  EXPECT_EQ(base->CompileRuleSet("plural", false), 0);
  EXPECT_TRUE(base->GetCompileErrorText().IsEmpty());
  EXPECT_EQ(base->GetCompileErrorLine(), 0);
}

TEST_F(CtreeRuleBaseTest, CompilingATextUsesTheNamedRuleSetsOwnKindAndGroup) {
  auto base = Populated();
  ASSERT_EQ(base->WriteRuleSet("nouns", "keyed", "k", kKeyed), 0);
  // Leaves a record of kind 17 as the last one read. Had the compile below borrowed its kind, the
  // image would be "EMPTY" and not "12:y = 9".
  ASSERT_EQ(Text(base->GetRuleSetText("keyed")), "k") << "the last record read is another one";
  EXPECT_EQ(base->CompileRuleSetText("tense", "y = 9", false), 0);
  EXPECT_EQ(Image(base->GetCompiledBody("tense")), "12:y = 9");
  EXPECT_EQ(base->DeleteRuleGroup("verbs"), 0);
  EXPECT_EQ(base->GetCompileState("tense"), CRuleBase::kNoCompiledBody)
      << "the body was filed under the rule set's own group";
}

TEST_F(CtreeRuleBaseTest, CheckingATextOfNoRuleSetStoresNothing) {
  auto base = Populated();
  ASSERT_EQ(Text(base->GetRuleSetText("tense")), "y = 2");
  const int32_t count = base->GetChangeCount();
  // The 0 says that the text compiles. As "draft" is not a stored rule set, there is nowhere to
  // file the image, so the change count stays put.
  EXPECT_EQ(base->CompileRuleSetText("draft", "a = 1", false), 0);
  EXPECT_EQ(base->GetChangeCount(), count);
  EXPECT_EQ(base->GetCompileState("draft"), CRuleBase::kNoCompiledBody);
  EXPECT_EQ(base->CompileRuleSetText("draft", "oops", false), CRuleBase::kNotDone);
  EXPECT_EQ(Text(base->GetCompileErrorText()), "unknown word oops");
  EXPECT_EQ(base->GetStatus(), 0);
}

TEST_F(CtreeRuleBaseTest, ARuleBaseWithoutACompilerReportsAnErrorAndStoresNothing) {
  // The compiler argument is left out. Storing groups and rule sets works without one; compiling
  // answers kNotDone along with an error text.
  CCtreeRuleBase base("ESGEN", kEnglish, kSpanish);
  ASSERT_EQ(base.AddRuleGroup("nouns", ""), 0);
  ASSERT_EQ(base.WriteRuleSet("nouns", "plural", "x", kProcedure), 0);
  EXPECT_EQ(base.CompileRuleSet("plural", false), CRuleBase::kNotDone);
  EXPECT_FALSE(base.GetCompileErrorText().IsEmpty());
  EXPECT_EQ(base.GetCompileState("plural"), CRuleBase::kNoCompiledBody);
}

TEST_F(CtreeRuleBaseTest, ADamagedBodyRecordIsAFailureNotAnImage) {
  auto base = Populated();
  ASSERT_EQ(base->CompileRuleSet("plural", false), 0);
  // A record cut short behind the kind and state: the body's fields are gone.
  CDataManager other;
  ASSERT_EQ(other.Initialise(30, 1000, 4), kDmOk);
  // This codec lets the test set the bytes of the record itself instead of going through the
  // fields of a body.
  CTextRecordCodec raw;
  CCtreeKeyedFile file(other, Name("ESGEN.RUL"), Name("ESGEN.RBD"), Name("ESGEN.RBI"), &raw);
  ASSERT_TRUE(file.IsOpen());
  raw.SetKey("plural");
  raw.value = "\x0A\x01\x65";
  file.WriteRecord();
  ASSERT_EQ(file.TakeStatus(), 0);
  EXPECT_TRUE(base->GetCompiledBody("plural").IsEmpty());
  EXPECT_EQ(base->TakeStatus(), TBL_CORRUPT_FILE);
  // Damage has a state of its own, so it cannot be mistaken for kNoCompiledBody, a rule set that
  // was not compiled.
  EXPECT_EQ(base->GetCompileState("plural"), CRuleBase::kCompileStateFailed);
}

// --- Keyed rules ---

TEST_F(CtreeRuleBaseTest, KeyedListsKeepDuplicatesAndLoseEveryCopyOnRemoval) {
  auto base = Populated();
  ASSERT_EQ(base->AddRuleSetToKey("plural", "house", 3), 0);
  ASSERT_EQ(base->AddRuleSetToKey("tense", "house", 4), 0);
  ASSERT_EQ(base->AddRuleSetToKey("plural", "house", 5), 0);
  ASSERT_EQ(base->AddRuleSetToKey("gender", "house", 6), 0);
  EXPECT_EQ(Names(base->GetKeyedRules("house")),
            (std::vector<std::string>{"plural/3", "tense/4", "plural/5", "gender/6"}));
  // With two copies, plural/3 and plural/5, the number of the first is answered.
  EXPECT_EQ(base->GetRuleSetNumberInKey("plural", "house"), 3);
  EXPECT_EQ(Text(base->GetFirstRuleSetOfKey("house")), "plural");
  // The list reads plural, tense, plural, gender. After the first "plural" comes "tense", after
  // that the second "plural"; "gender" is last, and a name not in the list has no successor.
  EXPECT_EQ(Text(base->GetNextRuleSetOfKey("house", "plural")), "tense");
  EXPECT_EQ(Text(base->GetNextRuleSetOfKey("house", "tense")), "plural");
  EXPECT_TRUE(base->GetNextRuleSetOfKey("house", "gender").IsEmpty());
  EXPECT_TRUE(base->GetNextRuleSetOfKey("house", "stranger").IsEmpty());
  EXPECT_EQ(base->GetRuleSetNumberInKey("stranger", "house"), CRuleBase::kNoNumber);

  // One call takes out plural/3 and plural/5 and leaves the others in their order.
  EXPECT_EQ(base->RemoveRuleSetFromKey("plural", "house"), 0);
  EXPECT_EQ(Names(base->GetKeyedRules("house")), (std::vector<std::string>{"tense/4", "gender/6"}));
  EXPECT_EQ(base->RemoveRuleSetFromKey("tense", "house"), 0);
  EXPECT_EQ(base->RemoveRuleSetFromKey("gender", "house"), 0);
  EXPECT_TRUE(base->GetFirstRuleKey().IsEmpty()) << "an emptied list deletes its record";
  // A missing key and a missing entry both answer kNoNumber; the status tells them apart, being
  // TBL_RECNOTFOUND when the key has no record.
  EXPECT_EQ(base->GetRuleSetNumberInKey("gender", "house"), CRuleBase::kNoNumber);
  EXPECT_EQ(base->TakeStatus(), TBL_RECNOTFOUND);
  EXPECT_EQ(base->RemoveRuleSetFromKey("gender", "house"), TBL_RECNOTFOUND);
  EXPECT_EQ(base->GetKeyedRules("house").GetCount(), 0u);
}

// A key may list a rule set more than once; the walk over its rule sets
// goes by place, so it gives the list as it stands and ends, also while
// the walk of another key goes on beside it.
TEST_F(CtreeRuleBaseTest, AKeysRuleSetsAreWalkedByPlaceToTheEnd) {
  auto base = Populated();
  // Going by name alone would not end here: in {"plural", "plural"} the successor of the first
  // "plural" is "plural" again, and the third list would swing between "tense" and "plural"
  // without reaching "gender". The rule base therefore has to remember a place in the list.
  const std::vector<std::vector<std::string>> lists = {
      {"plural", "tense", "plural"},
      {"plural", "plural"},
      {"tense", "plural", "tense", "plural", "gender"},
      {"gender"},
  };
  for (size_t i = 0; i < lists.size(); ++i) {
    const std::string key = "key" + std::to_string(i);
    for (const std::string& name : lists[i]) {
      ASSERT_EQ(base->AddRuleSetToKey(name.c_str(), key.c_str(), 1), 0);
    }
    EXPECT_EQ(Walk([&] { return base->GetFirstRuleSetOfKey(key.c_str()); },
                   [&](const CRefString& after) {
                     return base->GetNextRuleSetOfKey(key.c_str(), after);
                   }),
              lists[i])
        << key;
  }
  // Two walks step by step side by side.
  std::vector<std::string> first;
  std::vector<std::string> second;
  CRefString a = base->GetFirstRuleSetOfKey("key0");
  CRefString b = base->GetFirstRuleSetOfKey("key2");
  // Both names are noted before either walk moves, so steps on "key0" and "key2" alternate and a
  // single remembered place for both would mix them up. The bound of 10 is twice the longest list.
  for (int step = 0; step < 10 && (!a.IsEmpty() || !b.IsEmpty()); ++step) {
    if (!a.IsEmpty()) first.push_back(Text(a));
    if (!b.IsEmpty()) second.push_back(Text(b));
    if (!a.IsEmpty()) a = base->GetNextRuleSetOfKey("key0", a);
    if (!b.IsEmpty()) b = base->GetNextRuleSetOfKey("key2", b);
  }
  EXPECT_EQ(first, lists[0]);
  EXPECT_EQ(second, lists[2]);
  EXPECT_EQ(base->GetStatus(), 0);
}

TEST_F(CtreeRuleBaseTest, KeyWalksFindKeysByRuleSetAndByGroup) {
  auto base = Populated();
  ASSERT_EQ(base->WriteRuleSet("nouns", "blank", "", kProcedure), 0);
  ASSERT_EQ(base->AddRuleSetToKey("blank", "apple", 1), 0);
  ASSERT_EQ(base->AddRuleSetToKey("tense", "bread", 1), 0);
  ASSERT_EQ(base->AddRuleSetToKey("plural", "cheese", 1), 0);
  ASSERT_EQ(base->AddRuleSetToKey("tense", "dough", 1), 0);
  ASSERT_EQ(base->AddRuleSetToKey("plural", "dough", 2), 0);
  EXPECT_EQ(Text(base->GetFirstRuleKey()), "apple");
  // "b" is not a key; the walk takes the first greater one, as the group walk does.
  EXPECT_EQ(Text(base->GetNextRuleKey("b")), "bread");
  EXPECT_TRUE(base->GetNextRuleKey("dough").IsEmpty());
  EXPECT_EQ(base->GetStatus(), 0);

  EXPECT_EQ(Text(base->GetFirstKeyOfGroup("nouns")), "cheese")
      << "a rule set with no text is skipped";
  // "dough" lists tense/1 before plural/2, so the search has to look beyond the first entry of a
  // list to find one of "nouns".
  EXPECT_EQ(Text(base->GetNextKeyOfGroup("nouns", "cheese")), "dough");
  EXPECT_TRUE(base->GetNextKeyOfGroup("nouns", "dough").IsEmpty());
  EXPECT_EQ(Text(base->GetFirstKeyOfRuleSet("tense")), "bread");
  EXPECT_EQ(Text(base->GetNextKeyOfRuleSet("tense", "bread")), "dough");
  EXPECT_TRUE(base->GetNextKeyOfRuleSet("tense", "dough").IsEmpty());
  EXPECT_EQ(base->GetStatus(), 0);

  // "bread" held nothing but "tense", while "dough" keeps its other entry.
  EXPECT_EQ(base->RemoveRuleSetFromKeys("tense"), 0);
  EXPECT_TRUE(base->GetFirstKeyOfRuleSet("tense").IsEmpty());
  EXPECT_EQ(Names(base->GetKeyedRules("dough")), std::vector<std::string>{"plural/2"});
  EXPECT_EQ(base->HasRuleSet("tense"), 1) << "the rule set itself stays";
}

TEST_F(CtreeRuleBaseTest, RemovingFromTheKeysOfAnEmptyFileChangesNothing) {
  auto base = Populated();
  const int32_t count = base->GetChangeCount();
  // Finding nothing to remove is a success here, whereas RemoveRuleSetFromKey for one named key
  // answers TBL_RECNOTFOUND.
  EXPECT_EQ(base->RemoveRuleSetFromKeys("plural"), 0);
  EXPECT_EQ(base->GetChangeCount(), count);
}

TEST_F(CtreeRuleBaseTest, UniqueKeysStartAtTheClockAndSkipKeysInUse) {
  auto base = Populated();
  // The clock is read on both sides of the call because a second may pass in between; the number
  // has to lie within the two readings.
  const uint32_t before = static_cast<uint32_t>(std::time(nullptr));
  const std::string first = Text(base->CreateUniqueKey());
  const uint32_t after = static_cast<uint32_t>(std::time(nullptr));
  ASSERT_EQ(first.rfind("_key#", 0), 0u);
  const uint32_t number = static_cast<uint32_t>(std::stoul(first.substr(5)));
  EXPECT_GE(number, before);
  EXPECT_LE(number, after);
  EXPECT_EQ(base->GetStatus(), 0);

  const uint32_t held = static_cast<uint32_t>(std::time(nullptr));
  // Occupies three numbers in a row from the present second on. With held at 1000, the keys 1000
  // to 1002 are taken and the next free one is 1003.
  for (uint32_t n = held; n < held + 3; ++n) {
    ASSERT_EQ(base->AddRuleSetToKey("plural", ("_key#" + std::to_string(n)).c_str(), 1), 0);
  }
  const std::string next = Text(base->CreateUniqueKey());
  const uint32_t nextNumber = static_cast<uint32_t>(std::stoul(next.substr(5)));
  const uint32_t now = static_cast<uint32_t>(std::time(nullptr));
  // Usually the clock is still within the occupied numbers and the answer is held + 3. On a slow
  // run it may have passed them, and then a later number up to the present second is right too.
  EXPECT_TRUE(nextNumber == held + 3 || (nextNumber >= held + 3 && nextNumber <= now)) << next;
  EXPECT_TRUE(base->GetKeyedRules(next.c_str()).GetCount() == 0) << "nothing is reserved";
}

// A write that fails must not leave its list in the cache: the one-key
// questions would answer from a list the file never held.
TEST_F(CtreeRuleBaseTest, AFailedKeyWriteLeavesNoListTheFileDoesNotHold) {
  auto base = Populated();
  ASSERT_EQ(base->AddRuleSetToKey("plural", "house", 1), 0);
  CDataManager other;
  ASSERT_EQ(other.Initialise(30, 1000, 4), kDmOk);
  CKeyedRuleCodec codec;
  CCtreeKeyedFile holder(other, Name("ESGEN.RUL"), Name("ESGEN.RKD"), Name("ESGEN.RKI"), &codec);
  ASSERT_TRUE(holder.IsOpen());
  // The lock applies to the record just found, so "house" has to be looked up first.
  holder.FindExact("house");
  holder.LockRecord();
  ASSERT_EQ(holder.TakeStatus(), 0);

  // Reads the list before the write fails, so there is a cached copy that a careless append could
  // spoil.
  EXPECT_EQ(base->GetRuleSetNumberInKey("plural", "house"), 1);
  EXPECT_NE(base->AddRuleSetToKey("tense", "house", 7), 0);
  EXPECT_EQ(base->GetRuleSetNumberInKey("tense", "house"), CRuleBase::kNoNumber);
  // Had the failed append stayed in memory, "tense" would be answered here as the successor of
  // "plural".
  EXPECT_TRUE(base->GetNextRuleSetOfKey("house", "plural").IsEmpty());
  EXPECT_NE(base->RemoveRuleSetFromKey("plural", "house"), 0);
  // The same for removal: the entry must still be answered, because the file still holds it.
  EXPECT_EQ(base->GetRuleSetNumberInKey("plural", "house"), 1);
  holder.UnlockRecord();
  EXPECT_EQ(base->AddRuleSetToKey("tense", "house", 7), 0);
  EXPECT_EQ(base->GetRuleSetNumberInKey("tense", "house"), 7);
}

}  // namespace ctree_rule_base_test
