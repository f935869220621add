// A user rule base read while another process holds its files over a change
// of its own, as an editor of the rules holds them: every look-up answers
// what was last committed, with status 0 and without waiting for the
// other process, in a rule base opened before the other process took its
// locks and in one opened while it holds them, and a direction's chain
// keeps the user's rules; once the change is committed, the look-ups
// answer it. A write still waits for its turn. The child opens the rule base's
// files through a data manager of its own after the fork, writes with the
// rule base's own codecs and ends with _exit.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/grammar/LanguageTable.h"
#include "storage/TableStatus.h"
#include "storage/keyed/CtreeKeyedFile.h"
#include "storage/rules/CtreeRuleBase.h"
#include "storage/rules/RuleBaseChain.h"
#include "support/ChildOutcome.h"
#include "support/FileLayerTest.h"
#include "support/RefStringText.h"

namespace ctree_rule_base_process_test {

constexpr int32_t kProcedure = 10;
constexpr int32_t kTraversal = 12;

enum : char { kHeld = 'H', kCommit = 'C', kCommitted = 'D', kEnd = 'E' };
enum : int { kChangeFailed = 20, kCommitFailed = 21 };

// Images that spell the kind and the text they were compiled from.
class CSpellingCompiler : public CRuleTextCompiler {
 public:
  CBlockDyn Compile(const CRefString& text, int32_t kind, bool, CRefString& errorText,
                    int32_t& errorLine) override {
    errorText.SetNull();
    errorLine = 0;
    return Block(std::to_string(kind) + ":" + Text(text));
  }
  static CBlockDyn Block(const std::string& bytes) {
    return CBlockDyn::FromBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
};

std::string Image(const CBlockDyn& block) {
  return std::string(reinterpret_cast<const char*>(block.GetData()), block.GetLength());
}

std::string Listed(const CNumberedNameList& list) {
  std::string text;
  for (uint32_t i = 0; i < list.GetCount(); ++i) {
    if (!text.empty()) text += ' ';
    text += Text(list[i].name) + "/" + std::to_string(list[i].number);
  }
  return text;
}

// The names a walk answers, blank-separated.
std::string Walked(const std::function<CRefString()>& first,
                   const std::function<CRefString(const CRefString&)>& next) {
  std::string text;
  for (CRefString name = first(); !name.IsEmpty(); name = next(name)) {
    if (!text.empty()) text += ' ';
    text += Text(name);
  }
  return text;
}

// The four sets of the user rule base at `path` (the rule base's own path,
// without extension), opened in another process as the rule base opens
// them.
struct SRuleFilesInChild {
  SRuleFilesInChild(CDataManager& dm, const std::string& path)
      : groups(dm, Name(path, ".RUL"), Name(path, ".RGD"), Name(path, ".RGI"), &groupCodec) {
    const int superfile = groups.GetSuperfileNumber();
    const auto host = CCtreeKeyedFile::EHost::kLeavesOpen;
    const CFileResourceList& none = CFileResourceList::Empty();
    ruleSets = CCtreeKeyedFile::OpenMember(superfile, Member(path, ".RSD"), Member(path, ".RSI"),
                                           &ruleSetCodec, none, dm, host);
    bodies = CCtreeKeyedFile::OpenMember(superfile, Member(path, ".RBD"), Member(path, ".RBI"),
                                         &bodyCodec, none, dm, host);
    keys = CCtreeKeyedFile::OpenMember(superfile, Member(path, ".RKD"), Member(path, ".RKI"),
                                       &keyCodec, none, dm, host);
  }
  static CRefString Name(const std::string& path, const char* extension) {
    return CRefString((path + extension).c_str());
  }
  static CRefString Member(const std::string& path, const char* extension) {
    const std::string leaf = path.substr(path.find_last_of('/') + 1);
    return CRefString((path + ".RUL!" + leaf + extension).c_str());
  }
  std::vector<CCtreeKeyedFile*> All() { return {&groups, ruleSets.get(), bodies.get(), keys.get()}; }

  bool Write(CCtreeKeyedFile& file) {
    file.WriteRecord();
    return file.TakeStatus() == 0;
  }
  bool Delete(CCtreeKeyedFile& file, CRecordCodec& codec, const char* key) {
    file.FindExact(key);
    if (file.TakeStatus() != 0) return false;
    codec.SetKey(key);
    file.DeleteRecord();
    return file.TakeStatus() == 0;
  }

  // Under the file locks, never committed until Commit: the groups' text
  // and a new group, "plural" rewritten with its body, "gender" gone with
  // its body and its place in the key "house".
  bool Change() {
    groupCodec.SetKey("nouns");
    groupCodec.SetText("noun rules, revised");
    if (!Write(groups)) return false;
    groupCodec.SetKey("verbs");
    groupCodec.SetText("verb rules");
    if (!Write(groups)) return false;
    ruleSets->FindExact("plural");
    if (ruleSets->TakeStatus() != 0) return false;
    ruleSets->ReadCurrent();
    if (ruleSets->TakeStatus() != 0) return false;
    ruleSetCodec.SetText("plural rules, revised");
    ruleSetCodec.SetKind(kTraversal);
    if (!Write(*ruleSets) || !Delete(*ruleSets, ruleSetCodec, "gender")) return false;
    bodyCodec.SetKey("plural");
    bodyCodec.SetImage(CSpellingCompiler::Block("revised image"));
    bodyCodec.SetGroup("nouns");
    bodyCodec.SetKind(kTraversal);
    bodyCodec.SetCompileState(CRuleBodyCodec::kCompiledPlain);
    if (!Write(*bodies) || !Delete(*bodies, bodyCodec, "gender")) return false;
    keyCodec.Clear();
    keyCodec.SetKey("house");
    return keyCodec.Items().Append("plural", 2) && Write(*keys);
  }

  CRuleGroupCodec groupCodec;
  CRuleSetCodec ruleSetCodec;
  CRuleBodyCodec bodyCodec;
  CKeyedRuleCodec keyCodec;
  // The members close before the set that holds their superfile.
  CCtreeKeyedFile groups;
  std::unique_ptr<CCtreeKeyedFile> ruleSets;
  std::unique_ptr<CCtreeKeyedFile> bodies;
  std::unique_ptr<CCtreeKeyedFile> keys;
};

// Takes every file lock, changes the rule base under them and says so;
// commits when told to and says so; ends when told to.
int HoldAChange(const CChildChannel& channel, const std::string& path) {
  CDataManager dm;
  if (dm.Initialise(30, 1000, 4) != kDmOk) return kChildSetupFailed;
  SRuleFilesInChild files(dm, path);
  for (CCtreeKeyedFile* file : files.All()) {
    if (file == nullptr || !file->IsOpen() || !file->LockFile()) return kChildSetupFailed;
  }
  if (!files.Change()) return kChangeFailed;
  channel.Send(kHeld);
  char signal = 0;
  if (!channel.Receive(signal, kParentWaitMs)) return kChildNoGo;
  if (signal == kCommit) {
    for (CCtreeKeyedFile* file : files.All()) {
      file->UnlockFile();
      if (file->TakeStatus() != 0) return kCommitFailed;
    }
    channel.Send(kCommitted);
    if (!channel.Receive(signal, kParentWaitMs)) return kChildNoGo;
  }
  return signal == kEnd ? kChildDone : kChildNoGo;
}

// A look-up and what it answers before and after the other process's
// change is committed.
struct SLookUp {
  const char* what;
  std::function<std::string(CRuleBase&)> ask;
  std::string committed;
  std::string changed;
};

const std::vector<SLookUp>& LookUps() {
  static const std::vector<SLookUp> lookUps = {
      {"group text", [](CRuleBase& b) { return Text(b.GetRuleGroupText("nouns")); },
       "noun rules", "noun rules, revised"},
      {"groups",
       [](CRuleBase& b) {
         return Walked([&] { return b.GetFirstRuleGroup(); },
                       [&](const CRefString& after) { return b.GetNextRuleGroup(after); });
       },
       "nouns", "nouns verbs"},
      {"has group", [](CRuleBase& b) { return std::to_string(b.HasRuleGroup("verbs")); }, "0",
       "1"},
      {"has rule set", [](CRuleBase& b) { return std::to_string(b.HasRuleSet("gender")); }, "1",
       "0"},
      {"rule set text", [](CRuleBase& b) { return Text(b.GetRuleSetText("plural")); },
       "plural rules", "plural rules, revised"},
      {"rule set kind", [](CRuleBase& b) { return std::to_string(b.GetRuleSetKind("plural")); },
       std::to_string(kProcedure), std::to_string(kTraversal)},
      {"rule set group", [](CRuleBase& b) { return Text(b.GetRuleSetGroup("plural")); },
       "nouns", "nouns"},
      {"rule sets of a group",
       [](CRuleBase& b) {
         return Walked([&] { return b.GetFirstRuleSetOfGroup("nouns"); },
                       [&](const CRefString& after) {
                         return b.GetNextRuleSetOfGroup("nouns", after);
                       });
       },
       "gender plural", "plural"},
      {"compiled body", [](CRuleBase& b) { return Image(b.GetCompiledBody("plural")); },
       "10:plural rules", "revised image"},
      {"compile state", [](CRuleBase& b) { return std::to_string(b.GetCompileState("gender")); },
       std::to_string(CRuleBodyCodec::kCompiledPlain),
       std::to_string(CRuleBase::kNoCompiledBody)},
      {"all compiled", [](CRuleBase& b) { return std::to_string(b.IsCompiled()); }, "1", "1"},
      {"keyed rules", [](CRuleBase& b) { return Listed(b.GetKeyedRules("house")); },
       "plural/2 gender/3", "plural/2"},
      {"rule sets of a key",
       [](CRuleBase& b) {
         return Walked([&] { return b.GetFirstRuleSetOfKey("house"); },
                       [&](const CRefString& after) {
                         return b.GetNextRuleSetOfKey("house", after);
                       });
       },
       "plural gender", "plural"},
      {"keys of a rule set", [](CRuleBase& b) { return Text(b.GetFirstKeyOfRuleSet("gender")); },
       "house", ""},
      {"keys of a group", [](CRuleBase& b) { return Text(b.GetFirstKeyOfGroup("nouns")); },
       "house", "house"},
      {"keys", [](CRuleBase& b) { return Text(b.GetFirstRuleKey()); }, "house", "house"},
  };
  return lookUps;
}

class CtreeRuleBaseProcessTest : public CFileLayerTest {
 protected:
  void SetUp() override {
    CFileLayerTest::SetUp();
    // The general rule base, marked not to be changed, and the user's.
    {
      CCtreeRuleBase general("ESGEN", kLanguageEnglish, kLanguageSpanish, &compiler_);
      ASSERT_EQ(general.AddRuleGroup("sentence", ""), 0);
      ASSERT_EQ(general.WriteRuleSet("sentence", "main", "main rules", kProcedure), 0);
      ASSERT_EQ(general.CompileRuleSet("main", false), 0);
      ASSERT_EQ(general.AddRuleSetToKey("main", "house", 1), 0);
      ASSERT_EQ(general.SetModifiable(false), 0);
    }
    user_ = OpenUser();
    ASSERT_EQ(user_->AddRuleGroup("nouns", "noun rules"), 0);
    for (const char* name : {"gender", "plural"}) {
      ASSERT_EQ(user_->WriteRuleSet("nouns", name, (std::string(name) + " rules").c_str(),
                                    kProcedure),
                0);
      ASSERT_EQ(user_->CompileRuleSet(name, false), 0);
    }
    ASSERT_EQ(user_->AddRuleSetToKey("plural", "house", 2), 0);
    ASSERT_EQ(user_->AddRuleSetToKey("gender", "house", 3), 0);
  }
  void TearDown() override {
    user_.reset();
    CFileLayerTest::TearDown();
  }

  std::unique_ptr<CCtreeRuleBase> OpenUser() {
    return std::make_unique<CCtreeRuleBase>("ESUSER", kLanguageEnglish, kLanguageSpanish,
                                            &compiler_);
  }

  // Every look-up of the table on the rule base answers as the change
  // stands, with status 0.
  static void ExpectLookUps(CRuleBase& base, bool changed, const char* which) {
    for (const SLookUp& lookUp : LookUps()) {
      base.TakeStatus();
      EXPECT_EQ(lookUp.ask(base), changed ? lookUp.changed : lookUp.committed)
          << lookUp.what << ", " << which;
      EXPECT_EQ(base.TakeStatus(), 0) << lookUp.what << ", " << which;
    }
  }

  // What the direction's chain answers of the user's rules.
  static std::string ChainAnswers(CRuleBase& chain) {
    return Listed(chain.GetKeyedRules("house")) + " | " +
           Image(chain.GetCompiledBody("plural")) + " | " + Text(chain.GetRuleSetText("plural"));
  }

  CSpellingCompiler compiler_;
  std::unique_ptr<CCtreeRuleBase> user_;
};

TEST_F(CtreeRuleBaseProcessTest, LookUpsReadTheLastCommitWhileAnotherProcessHoldsTheFiles) {
  const std::string path = Text(user_->GetPath());
  CChildProcess child;
  ASSERT_TRUE(child.Start([path](const CChildChannel& channel) {
    return HoldAChange(channel, path);
  }));
  char signal = 0;
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs)) << "the child ended with "
                                                   << ChildExitCode(child);
  ASSERT_EQ(signal, kHeld);

  // The rule base opened before the change, one opened now, and the chain
  // a translation starting now reads.
  ExpectLookUps(*user_, false, "open before");
  auto openedNow = OpenUser();
  ASSERT_EQ(openedNow->TakeStatus(), 0);
  ExpectLookUps(*openedNow, false, "opened while held");
  std::unique_ptr<CRuleBase> chain(OpenRuleBase("", kLanguageEnglish, kLanguageSpanish,
                                                &compiler_));
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(ChainAnswers(*chain), "main/1 plural/2 gender/3 | 10:plural rules | plural rules");

  // A write waits its turn: refused while the other process holds the file.
  EXPECT_EQ(user_->SetRuleSetText("plural", "mine"), TBL_DATA_ALREADY_LOCKED);
  EXPECT_EQ(Text(user_->GetRuleSetText("plural")), "plural rules");

  ASSERT_TRUE(child.Send(kCommit));
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs)) << "the child ended with "
                                                   << ChildExitCode(child);
  ASSERT_EQ(signal, kCommitted);
  ExpectLookUps(*user_, true, "open before");
  ExpectLookUps(*openedNow, true, "opened while held");
  EXPECT_EQ(ChainAnswers(*chain), "main/1 plural/2 | revised image | plural rules, revised");
  ASSERT_TRUE(child.Send(kEnd));
  ExpectChildEnds(child);
}

}  // namespace ctree_rule_base_process_test
