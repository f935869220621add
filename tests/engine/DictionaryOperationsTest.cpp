// The engine's dictionary operations against a small English-German
// installation started in the test: the dictionary list and its mapping to
// chain members, neighbours over the chain in each session's own order,
// entries read, stored and deleted in the user dictionary (created by the
// first write) and re-read by a second engine in another process, new user
// dictionaries with good and hostile names, the abbreviations, and the
// answers to bad sessions.
#include <gtest/gtest.h>
#include <strings.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analyser/AnalysisServices.h"
#include "base/files/FileRoles.h"
#include "engine/configuration/EngineCommandLine.h"
#include "engine/TranslationEngine.h"
#include "engine/TranslationEngine/EngineInternals.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/EntryReadings.h"
#include "model/reading/ReadingHandles.h"
#include "platform/Path.h"
#include "storage/TableStatus.h"
#include "storage/dictionaries/DictionaryChain.h"
#include "support/ChildOutcome.h"
#include "support/EditorEntries.h"
#include "support/EngineInstallation.h"
#include "support/RefStringText.h"
#include "support/ScratchDir.h"

namespace dictionary_operations_test {

using Strings = std::vector<std::string>;

constexpr int32_t kEnglish = 9;
constexpr int32_t kGerman = 7;
// The chain's members: GEN under USER, then the dictionary the start-up
// finds in the dictionary directory.
constexpr int32_t kMemberMain = 0;
constexpr int32_t kMemberFound = 1;

std::string W(const CWideString& text) { return Text(CRefString::FromWide(text)); }
CWideString Wide(const char* text) { return CWideString::FromText(text); }

// The editor's entry of an English headword.
CDictionaryEntry EditorEntry(const char* headword, const Strings& translations,
                             uint8_t category = kPosNoun) {
  return MakeEditorEntry(kEnglish, kGerman, headword, translations, category);
}

// The names in a directory that begin with the prefix (any case).
Strings NamesStartingWith(const std::filesystem::path& directory, const std::string& prefix) {
  Strings names;
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(directory, error)) {
    const std::string name = item.path().filename().string();
    if (name.size() >= prefix.size() &&
        strncasecmp(name.c_str(), prefix.c_str(), prefix.size()) == 0) {
      names.push_back(name);
    }
  }
  return names;
}

// A member that holds nothing: it only takes a place in a chain.
class CEmptyTable : public CDictionaryTable {
 public:
  CEmptyTable() : CDictionaryTable(kLanguageEnglish, kLanguageGerman) {}
  bool FindNearest(const CRefString&, CWordHandle&) override { return false; }
  bool FindLongestPrefix(const CRefString&, uint8_t& length, CWordHandle&) override {
    length = 0;
    return false;
  }
  bool ContainsKey(const CRefString&) override { return false; }
  bool StepEntry(int32_t, uint8_t, CWordHandle&) override { return false; }
};

class DictionaryOperationsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    engine_.reset();
    installation_.reset();
    SetEngineProgramPath(CRefString());
    ReleaseFileLayer();
  }

  // English-German with the default words and two of ours, and a further
  // dictionary EGTECH in the dictionary directory, which start-up adds to
  // the chain. Our words all begin with "qu", where the neighbours are
  // ours alone.
  void Install() {
    installation_ = std::make_unique<CEngineInstallation>(
        SEngineInstallationOptions().Pairs({"EG"}).Entries(
            "EG", {"quark\tNoun\tQuark\t", "quiet\tAdj.\truhig\t"}));
    ASSERT_TRUE(installation_->IsValid()) << installation_->GetError();
    ASSERT_TRUE(installation_->WriteFlatDictionary(
        "EGTECH", "EG", {"quail\tNoun\tWachtel\t", "quota\tNoun\tQuote\t"}));
    ASSERT_TRUE(installation_->MakeCurrent());
    SetEngineProgramPath(installation_->FileName("engine"));
  }

  void StartEngine() {
    engine_ = std::make_unique<CTranslationEngine>();
    engine_->Initialize(CWideString());
    ASSERT_EQ(Chain().GetMemberCount(), 2);
  }

  void Start() {
    ASSERT_NO_FATAL_FAILURE(Install());
    ASSERT_NO_FATAL_FAILURE(StartEngine());
  }

  // A session in the direction English to German.
  int32_t Open() {
    const int32_t session = engine_->OpenSession();
    EXPECT_GE(session, 0);
    engine_->SetSessionDirection(session, engine_->FindDirection(kEnglish, kGerman));
    EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
    return session;
  }

  // The chain of the direction English to German.
  CDictionaryChain& Chain() {
    const auto direction = static_cast<uint32_t>(engine_->FindDirection(kEnglish, kGerman));
    const CWordAnalyserRef* const ref =
        CEngineInternals::GetDirections(*engine_).GetAt(direction).settings.GetSourceAnalyser();
    auto* const analyser = dynamic_cast<CWordAnalyserServices*>(ref->GetAnalyser());
    return *dynamic_cast<CDictionaryChain*>(analyser->GetHost());
  }

  // The dictionary list as "name:writable:shared", in item order.
  Strings DictionaryList(int32_t session) {
    Strings items;
    for (int32_t i = 0; i < engine_->GetDictionaryCount(session); ++i) {
      const CDictionaryInfo info = engine_->GetDictionaryInfo(session, i);
      items.push_back(Text(info.GetName()) + ":" + std::to_string(info.IsWritable()) + ":" +
                      std::to_string(info.IsShared()));
    }
    return items;
  }

  // The workbench's mapping of the list to chain members: every item
  // starts a member, except the user table's item, which shares the member
  // of the item before it.
  std::vector<int32_t> MembersOfItems(int32_t session) {
    std::vector<int32_t> members;
    int32_t member = -1;
    for (int32_t i = 0; i < engine_->GetDictionaryCount(session); ++i) {
      const CRefString name = engine_->GetDictionaryInfo(session, i).GetName();
      if (!(i > 0 && Text(name.GetUpper()) == "USER")) ++member;
      members.push_back(member);
    }
    return members;
  }

  Strings Following(int32_t session, const char* text, int count) {
    Strings words;
    std::string word = text;
    for (int i = 0; i < count; ++i) {
      word = W(engine_->GetNextHeadword(session, Wide(word.c_str())));
      if (word.empty()) break;
      words.push_back(word);
    }
    return words;
  }

  std::unique_ptr<CEngineInstallation> installation_;
  std::unique_ptr<CTranslationEngine> engine_;
};

// ---- The dictionary list ---------------------------------------------------------

TEST_F(DictionaryOperationsTest, UserOverMainGivesTwoItemsForOneMember) {
  Start();
  const int32_t session = Open();
  EXPECT_EQ(DictionaryList(session), (Strings{"GEN:0:0", "USER:1:0", "TECH:0:0"}));
  EXPECT_EQ(engine_->GetDictionaryInfo(session, 1).GetDescription(), "Customization");
  ASSERT_EQ(engine_->CreateUserDictionary(session, Wide("Mine"), false, Wide("my words")), 0);
  EXPECT_EQ(DictionaryList(session), (Strings{"GEN:0:0", "USER:1:0", "TECH:0:0", "Mine:1:0"}));
  // Past the end: the empty item.
  EXPECT_EQ(Text(engine_->GetDictionaryInfo(session, 4).GetName()), "");
  EXPECT_EQ(Text(engine_->GetDictionaryInfo(session, -1).GetName()), "");

  // Each item reaches its member: GEN and USER member 0, TECH member 1,
  // Mine member 2; a main table is never a store target.
  const std::vector<int32_t> members = MembersOfItems(session);
  ASSERT_EQ(members, (std::vector<int32_t>{0, 0, 1, 2}));
  for (int32_t i = 0; i < 4; ++i) {
    const CDictionaryInfo info = engine_->GetDictionaryInfo(session, i);
    EXPECT_EQ(Text(Chain().GetMemberName(members[static_cast<size_t>(i)])).substr(2),
              i == 1 ? "GEN" : Text(info.GetName()))
        << i;
  }
  ASSERT_EQ(engine_->StoreEntry(session, members[1], Wide("yak"), EditorEntry("yak", {"Yak"})), 0);
  ASSERT_EQ(engine_->StoreEntry(session, members[3], Wide("gnu"), EditorEntry("gnu", {"Gnu"})), 0);
  EXPECT_TRUE(engine_->HasHeadword(session, 0, Wide("yak")));
  EXPECT_FALSE(engine_->HasHeadword(session, 2, Wide("yak")));
  EXPECT_TRUE(engine_->HasHeadword(session, 2, Wide("gnu")));
  EXPECT_FALSE(engine_->HasHeadword(session, 0, Wide("gnu")));
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
}

// ---- Neighbours over the chain ---------------------------------------------------

TEST_F(DictionaryOperationsTest, NeighboursComeFromEveryActiveMemberInTheSessionsOrder) {
  Start();
  const int32_t all = Open();
  const int32_t mainOnly = Open();
  EXPECT_EQ(Following(all, "qu", 4), (Strings{"quail", "quark", "quiet", "quota"}));
  EXPECT_EQ(W(engine_->GetPreviousHeadword(all, Wide("quiet"))), "quark");
  EXPECT_EQ(W(engine_->GetPreviousHeadword(all, Wide("quark"))), "quail");
  // Member requests ask that member alone.
  EXPECT_EQ(W(engine_->FindNextHeadword(all, kMemberMain, Wide("qu"))), "quark");
  EXPECT_EQ(W(engine_->FindNextHeadword(all, kMemberFound, Wide("quail"))), "quota");
  EXPECT_EQ(W(engine_->FindPreviousHeadword(all, kMemberFound, Wide("quota"))), "quail");
  EXPECT_EQ(W(engine_->FindPreviousHeadword(all, kMemberMain, Wide("quiet"))), "quark");
  EXPECT_EQ(W(engine_->FindNextHeadword(all, 7, Wide("qu"))), "");

  CDictionaryOrder order;
  ASSERT_TRUE(order.Append(kMemberMain, 1));
  ASSERT_TRUE(order.Append(kMemberFound, 0));
  EXPECT_EQ(engine_->SetDictionaryOrder(mainOnly, order), 0);
  EXPECT_EQ(engine_->GetDictionaryOrder(mainOnly).GetAt(1).active, 0);
  EXPECT_EQ(Following(mainOnly, "qu", 2), (Strings{"quark", "quiet"}));
  // The chain is shared: each request applies its own session's order.
  EXPECT_EQ(Following(all, "qu", 1), (Strings{"quail"}));
  EXPECT_EQ(Following(mainOnly, "qu", 1), (Strings{"quark"}));
  EXPECT_NE(W(engine_->GetPreviousHeadword(mainOnly, Wide("quark"))), "quail");
  EXPECT_NE(W(engine_->GetNextHeadword(mainOnly, Wide("quiet"))), "quota");
  EXPECT_EQ(W(engine_->GetNextHeadword(all, Wide("quiet"))), "quota");
  EXPECT_EQ(W(engine_->GetPreviousHeadword(all, Wide("quark"))), "quail");
  EXPECT_EQ(engine_->TakeSessionStatus(all), 0);
  EXPECT_EQ(engine_->TakeSessionStatus(mainOnly), 0);
}

// ---- Entries in the user dictionary ----------------------------------------------

TEST_F(DictionaryOperationsTest, StoreCreatesTheUserDictionaryAndDeleteRemovesTheHeadword) {
  Start();
  const int32_t session = Open();
  const std::filesystem::path directory = installation_->Scratch().Path();
  ASSERT_EQ(NamesStartingWith(directory, "EGUSER"), Strings{});
  EXPECT_FALSE(engine_->HasHeadword(session, kMemberMain, Wide("yak")));

  const CDictionaryEntry edited = engine_->GetEntryForEdit(session, kMemberMain, Wide("yak"));
  EXPECT_EQ(RecordTexts(edited), Strings{});
  ASSERT_EQ(engine_->StoreEntry(session, kMemberMain, Wide("yak"),
                                EditorEntry("yak", {"Yak", "Grunzochse"})),
            0);
  EXPECT_EQ(engine_->ReleaseEntry(session, kMemberMain, Wide("yak")), 0);
  EXPECT_NE(NamesStartingWith(directory, "EGUSER"), Strings{});

  const CDictionaryEntry stored = engine_->GetEntry(session, kMemberMain, Wide("yak"));
  EXPECT_EQ(RecordTexts(stored), (Strings{"yak=Yak", "yak=Grunzochse"}));
  EXPECT_EQ(stored.GetEntryStatus(), kEntryOriginUserOnly);
  EXPECT_TRUE(engine_->HasHeadword(session, kMemberMain, Wide("yak")));
  EXPECT_EQ(W(engine_->GetNextHeadword(session, Wide("yaj"))), "yak");
  // A main entry changed by the user: the user's readings, marked so.
  EXPECT_EQ(RecordTexts(engine_->GetEntry(session, kMemberMain, Wide("quark"))),
            (Strings{"quark=Quark"}));
  ASSERT_EQ(engine_->StoreEntry(session, kMemberMain, Wide("quark"),
                                EditorEntry("quark", {"Topfen"})),
            0);
  const CDictionaryEntry changed = engine_->GetEntry(session, kMemberMain, Wide("quark"));
  EXPECT_EQ(RecordTexts(changed), (Strings{"quark=Topfen"}));
  EXPECT_EQ(changed.GetEntryStatus(), kEntryOriginUserOverMain);

  EXPECT_EQ(engine_->DeleteHeadword(session, kMemberMain, Wide("yak")), 0);
  EXPECT_FALSE(engine_->HasHeadword(session, kMemberMain, Wide("yak")));
  EXPECT_EQ(RecordTexts(engine_->GetEntry(session, kMemberMain, Wide("yak"))), Strings{});
  EXPECT_NE(W(engine_->GetNextHeadword(session, Wide("yaj"))), "yak");
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
}

TEST_F(DictionaryOperationsTest, AStoreIntoAMemberThatCannotTakeItFailsWithItsStatus) {
  Start();
  const int32_t session = Open();
  // The flat dictionary found at start-up is read-only; 50 is no member,
  // which the chain would pass over as if it had stored.
  const int32_t readOnly =
      engine_->StoreEntry(session, kMemberFound, Wide("yak"), EditorEntry("yak", {"Yak"}));
  EXPECT_NE(readOnly, 0);
  EXPECT_EQ(engine_->TakeSessionStatus(session), readOnly);
  EXPECT_EQ(engine_->StoreEntry(session, 50, Wide("yak"), EditorEntry("yak", {"Yak"})),
            TBL_NO_FILES);
  EXPECT_EQ(engine_->DeleteHeadword(session, -1, Wide("quark")), TBL_NO_FILES);
  EXPECT_EQ(engine_->TakeSessionStatus(session), TBL_NO_FILES);
  EXPECT_FALSE(engine_->HasHeadword(session, kMemberMain, Wide("yak")));
}

// A second engine in a child process reads what the first stored and finds
// the entry the first holds for editing locked; the first reads what the
// second stored. The child is forked before this process opens the user
// dictionary: a process's data manager keeps the views of the files it has
// open, record locks included, and a forked child would share them.
TEST_F(DictionaryOperationsTest, EntriesStoredByOneEngineAreReadByAnotherProcesssEngine) {
  ASSERT_NO_FATAL_FAILURE(Install());
  enum : char { kGo = 'G', kStored = 'S', kEnd = 'E' };
  enum : int { kNotLocked = 20, kNotRead = 21, kNotStored = 22 };
  CChildProcess child;
  ASSERT_TRUE(child.Start([](const CChildChannel& channel) -> int {
    char signal = 0;
    if (!channel.Receive(signal, kParentWaitMs) || signal != kGo) return kChildNoGo;
    CTranslationEngine second;
    second.Initialize(CWideString());
    const int32_t s = second.OpenSession();
    second.SetSessionDirection(s, second.FindDirection(kEnglish, kGerman));
    // The parent holds "yak" for editing.
    const CDictionaryEntry locked = second.GetEntryForEdit(s, kMemberMain, Wide("yak"));
    if (second.TakeSessionStatus(s) != TBL_DATA_ALREADY_LOCKED ||
        locked.GetReadings().GetCount() != 0) {
      return kNotLocked;
    }
    if (RecordTexts(second.GetEntry(s, kMemberMain, Wide("yak"))) != Strings{"yak=Yak"}) {
      return kNotRead;
    }
    if (second.StoreEntry(s, kMemberMain, Wide("gnu"), EditorEntry("gnu", {"Gnu"})) != 0) {
      return kNotStored;
    }
    channel.Send(kStored);
    if (!channel.Receive(signal, kParentWaitMs) || signal != kEnd) return kChildNoGo;
    return kChildDone;
  }));

  ASSERT_NO_FATAL_FAILURE(StartEngine());
  const int32_t session = Open();
  ASSERT_EQ(engine_->StoreEntry(session, kMemberMain, Wide("yak"), EditorEntry("yak", {"Yak"})),
            0);
  EXPECT_EQ(RecordTexts(engine_->GetEntryForEdit(session, kMemberMain, Wide("yak"))),
            (Strings{"yak=Yak"}));
  ASSERT_TRUE(child.Send(kGo));
  char signal = 0;
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs))
      << "the child ended with " << ChildExitCode(child);
  ASSERT_EQ(signal, kStored);
  EXPECT_EQ(engine_->ReleaseEntry(session, kMemberMain, Wide("yak")), 0);
  EXPECT_EQ(RecordTexts(engine_->GetEntry(session, kMemberMain, Wide("gnu"))),
            (Strings{"gnu=Gnu"}));
  EXPECT_EQ(W(engine_->GetNextHeadword(session, Wide("gnt"))), "gnu");
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
  ASSERT_TRUE(child.Send(kEnd));
  ExpectChildEnds(child);
}

// ---- New user dictionaries -------------------------------------------------------

TEST_F(DictionaryOperationsTest, CreatedDictionaryJoinsTheChainAndTakesEntries) {
  Start();
  const int32_t session = Open();
  ASSERT_EQ(engine_->CreateUserDictionary(session, Wide("Mine"), false, Wide("my words")), 0);
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
  ASSERT_EQ(Chain().GetMemberCount(), 3);
  EXPECT_EQ(Text(Chain().GetMemberName(2)), "EGMine");
  EXPECT_EQ(Chain().FindMember("EGMine"), 2);
  const CDictionaryInfo info = engine_->GetDictionaryInfo(session, 3);
  EXPECT_EQ(Text(info.GetName()), "Mine");
  EXPECT_EQ(Text(info.GetDescription()), "my words");
  EXPECT_EQ(info.GetFirstLanguageId(), kEnglish);
  EXPECT_EQ(info.GetSecondLanguageId(), kGerman);
  EXPECT_NE(NamesStartingWith(installation_->Scratch().Path(), "EGMine"), Strings{});

  ASSERT_EQ(engine_->StoreEntry(session, 2, Wide("gnu"), EditorEntry("gnu", {"Gnu"})), 0);
  EXPECT_EQ(RecordTexts(engine_->GetEntry(session, 2, Wide("gnu"))), (Strings{"gnu=Gnu"}));
  EXPECT_EQ(W(engine_->FindPreviousHeadword(session, 2, Wide("gnuz"))), "gnu");
  // The session's order, set with its direction, names the members it
  // had then; the new one takes part once the order names it.
  EXPECT_NE(W(engine_->GetPreviousHeadword(session, Wide("gnuz"))), "gnu");
  CDictionaryOrder order = engine_->GetDictionaryOrder(session);
  ASSERT_TRUE(order.Append(2, 1));
  EXPECT_EQ(engine_->SetDictionaryOrder(session, order), 0);
  EXPECT_EQ(W(engine_->GetPreviousHeadword(session, Wide("gnuz"))), "gnu");

  // The same name again: the files are there, the chain is unchanged.
  EXPECT_EQ(engine_->CreateUserDictionary(session, Wide("Mine"), false, Wide("")),
            TBL_FILE_ALREADY_EXISTS);
  EXPECT_EQ(engine_->TakeSessionStatus(session), TBL_FILE_ALREADY_EXISTS);
  EXPECT_EQ(Chain().GetMemberCount(), 3);
}

TEST_F(DictionaryOperationsTest, ReservedAndHostileNamesAreRefusedWithoutAFile) {
  Start();
  const int32_t session = Open();
  const std::filesystem::path directory = installation_->Scratch().Path();
  const std::filesystem::path parent = directory.parent_path();
  const size_t filesBefore = NamesStartingWith(directory, "").size();
  const char* const hostile[] = {
      // The pair's own dictionaries.
      "USER", "user", "Gen", "gEN",
      // Empty, or out of the directory.
      "", "..", "../evil", "/../../evil", "\\..\\..\\evil",
      // Separators and drives.
      "sub/evil", "sub\\evil", "C:evil",
      // Extensions, trailing dots and blanks, wildcards, control characters.
      "evil.CDS", "evil.", "evil ", "ev*il", "ev?il", "ev\til",
  };
  for (const char* name : hostile) {
    EXPECT_EQ(engine_->CreateUserDictionary(session, Wide(name), false, Wide("x")),
              kTableStatusReservedName)
        << "'" << name << "'";
    EXPECT_EQ(engine_->TakeSessionStatus(session), kTableStatusReservedName) << name;
  }
  EXPECT_EQ(engine_->CreateUserDictionary(session, Wide("evil"), true, Wide("x")),
            TBL_CANT_CREATE);  // no shared directory to put it in
  EXPECT_EQ(NamesStartingWith(directory, "").size(), filesBefore);
  EXPECT_EQ(NamesStartingWith(parent, "evil"), Strings{});
  EXPECT_EQ(Chain().GetMemberCount(), 2);
  // Only the whole name is reserved.
  EXPECT_EQ(engine_->CreateUserDictionary(session, Wide("Users"), false, Wide("")), 0);
  EXPECT_EQ(engine_->CreateUserDictionary(session, Wide("GENERAL"), false, Wide("")), 0);
  EXPECT_EQ(Chain().GetMemberCount(), 4);
}

TEST_F(DictionaryOperationsTest, SharedDictionaryIsMadeInTheSharedDirectory) {
  Start();
  const int32_t session = Open();
  CScratchDir shared;
  ASSERT_TRUE(shared.IsValid());
  SetSharedDirectory(CRefString(FromNativePath(shared.PathText()).c_str()));
  ASSERT_EQ(engine_->CreateUserDictionary(session, Wide("Team"), true, Wide("ours")), 0);
  EXPECT_NE(NamesStartingWith(shared.Path(), "EGTeam"), Strings{});
  EXPECT_EQ(NamesStartingWith(installation_->Scratch().Path(), "EGTeam"), Strings{});
  EXPECT_EQ(DictionaryList(session).back(), "Team:1:1");
}

TEST_F(DictionaryOperationsTest, AFullChainTakesNoNewDictionaryAndKeepsNoFiles) {
  Start();
  const int32_t session = Open();
  while (Chain().GetMemberCount() < CDictionaryChain::kMaxMembers) {
    std::unique_ptr<CDictionaryTable> filler = std::make_unique<CEmptyTable>();
    ASSERT_TRUE(Chain().AddMember(filler, "EGFILL", 0));
  }
  EXPECT_EQ(engine_->CreateUserDictionary(session, Wide("Late"), false, Wide("")), TBL_CANT_ADD);
  EXPECT_EQ(engine_->TakeSessionStatus(session), TBL_CANT_ADD);
  EXPECT_EQ(Chain().GetMemberCount(), CDictionaryChain::kMaxMembers);
  EXPECT_EQ(NamesStartingWith(installation_->Scratch().Path(), "EGLate"), Strings{});
}

// ---- Abbreviations -----------------------------------------------------------------

TEST_F(DictionaryOperationsTest, AbbreviationsAreListedAndFollowedExactly) {
  Start();
  const int32_t session = Open();
  const CRefStringArray words = engine_->GetAbbreviations(session);
  ASSERT_GE(words.GetCount(), 2u);  // the main dictionary's e.g. and etc.
  const CRefString first = words.GetAt(0);
  const CRefString last = words.GetAt(words.GetCount() - 1);
  EXPECT_EQ(Text(first.GetUpper()), "E.G.");
  EXPECT_EQ(W(engine_->GetFirstAbbreviation(session)), Text(first));
  EXPECT_EQ(W(engine_->GetNextAbbreviation(session, first.ToWide())), Text(words.GetAt(1)));
  EXPECT_EQ(W(engine_->GetNextAbbreviation(session, last.ToWide())), "");
  EXPECT_EQ(W(engine_->GetNextAbbreviation(session, Wide("quark"))), "");
  // Compared exactly: the same word in other capitals is another text.
  const CRefString otherCase =
      Text(first) == Text(first.GetLower()) ? first.GetUpper() : first.GetLower();
  EXPECT_EQ(W(engine_->GetNextAbbreviation(session, otherCase.ToWide())), "");
  EXPECT_EQ(engine_->TakeSessionStatus(session), 0);
}

// ---- Bad sessions ------------------------------------------------------------------

TEST_F(DictionaryOperationsTest, EditingRequestsOfABadSessionAnswerAFailureNotSuccess) {
  Start();
  const int32_t session = Open();
  engine_->SetSessionDirection(session, -1);  // status 12, to see it kept
  const CDictionaryEntry entry = EditorEntry("yak", {"Yak"});
  for (const int32_t bad : {-1, 1}) {
    EXPECT_EQ(engine_->PutEntry(bad, 0, Wide("yak"), entry), -1);
    EXPECT_EQ(engine_->StoreEntry(bad, 0, Wide("yak"), entry), -1);
    EXPECT_EQ(engine_->StoreEntryOfReading(bad, 0, Wide("yak"), entry), -1);
    EXPECT_EQ(engine_->DeleteHeadword(bad, 0, Wide("yak")), -1);
    EXPECT_EQ(engine_->ReleaseEntry(bad, 0, Wide("yak")), -1);
    EXPECT_EQ(engine_->CreateUserDictionary(bad, Wide("Mine"), false, Wide("")), -1);
    EXPECT_EQ(engine_->GetDictionaryCount(bad), 0);
    EXPECT_EQ(engine_->SetDictionaryOrder(bad, CDictionaryOrder()), 0);
    EXPECT_FALSE(engine_->HasHeadword(bad, 0, Wide("quark")));
    EXPECT_EQ(RecordTexts(engine_->GetEntry(bad, 0, Wide("quark"))), Strings{});
    EXPECT_EQ(W(engine_->FindNextHeadword(bad, 0, Wide("qu"))), "");
    EXPECT_EQ(W(engine_->GetPreviousHeadword(bad, Wide("quark"))), "");
    EXPECT_EQ(engine_->GetAbbreviations(bad).GetCount(), 0u);
    EXPECT_EQ(W(engine_->GetFirstAbbreviation(bad)), "");
  }
  EXPECT_EQ(engine_->TakeSessionStatus(session), 12);
  EXPECT_EQ(engine_->GetSessionCount(), 1);
}

}  // namespace dictionary_operations_test
