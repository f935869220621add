// A user dictionary laid over a main one, edited from two processes the way
// two workbenches edit it: a process that started before the user
// dictionary existed sees what another stored in it, cancelling an edit
// removes nothing another process stored, a release always gives its locks
// back, and a first store cut short at any step leaves a dictionary that
// opens and stores. Two processes that make the dictionary at once keep
// every store of both, a store goes to the file under the dictionary's
// name, a reader of a dictionary that does not open changes nothing, and
// a store waits out another process's commit and builds on one whose
// writer died in it. Each child makes a data manager of its own after the
// fork and ends with _exit.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DictionaryFixtures.h"
#include "storage/TableStatus.h"
#include "storage/dictionaries/FlatDictTable.h"
#include "storage/dictionaries/OverlayTable.h"
#include "support/ChildOutcome.h"

namespace user_dictionary_process_test {

using namespace dict_fixtures;

using Strings = std::vector<std::string>;

enum : char { kStored = 'S', kHeld = 'H', kGo = 'G', kEnd = 'E' };
enum : int { kEditFailed = 20, kStillLocked = 21, kCutShort = 22 };

// A main dictionary and a user dictionary over it, as a pair's member.
struct SPair {
  SPair(CDataManager& dm, const CRefString& mainName, const CRefString& userName)
      : main(kLanguageGerman, kLanguageEnglish, mainName),
        user(kLanguageGerman, kLanguageEnglish, userName, kCtreeDictOpenOrLater, "", dm),
        overlay(&main, &user) {}

  CDict700Table main;
  CCtreeDictTable user;
  COverlayTable overlay;
};

// The translations of the records, in order.
Strings TranslationsOf(const CDictionaryEntry& entry) {
  Strings translations;
  for (const std::string& record : RecordsOf(entry)) {
    translations.push_back(record.substr(record.find('=') + 1));
  }
  return translations;
}

class UserDictionaryProcessTest : public CDictionaryTest {
 protected:
  void SetUp() override {
    CDictionaryTest::SetUp();
    WriteFlatDictionary(Name("GEGEN.IDD"), {{"Bank", kPosNoun, "bench"}});
  }

  // What a process started now reads of the key in the user dictionary.
  Strings StoredInUser(const std::string& leaf, const char* key) {
    auto table = Keyed(leaf, kCtreeDictOpen);
    CEntryWordHandle entry = NewEntryWord(kLanguageGerman, kLanguageEnglish);
    table->FindEntry(key, entry);
    return ReadingsOf(entry);
  }

  // A child that stores the headword with the translations through an
  // overlay of its own, the user dictionary not yet there when the test
  // began, and then waits to be told to end.
  static int StoreInChild(const CChildChannel& channel, const CRefString& mainName,
                          const CRefString& userName, const char* headword,
                          const Strings& translations) {
    CDataManager dm;
    if (dm.Initialise(30, kPoolSize, 4) != kDmOk) return kChildSetupFailed;
    SPair pair(dm, mainName, userName);
    CDictionaryEntry fetched;
    pair.overlay.GetEntryForEdit(fetched, 0, headword);
    const CCodedTextArray none;
    if (pair.overlay.TakeStatus() != 0 ||
        pair.overlay.ReplaceReadingsAndRelease(0, headword, EditorEntry(headword, translations),
                                               none, none) != 0) {
      return kEditFailed;
    }
    channel.Send(kStored);
    char signal = 0;
    if (!channel.Receive(signal, kParentWaitMs) || signal != kEnd) return kChildNoGo;
    return kChildDone;
  }

  // Starts a child storing the headword (see StoreInChild) and waits until
  // it has.
  void StartStoringChild(CChildProcess& child, const CRefString& mainName,
                         const CRefString& userName, const char* headword,
                         const Strings& translations) {
    ASSERT_TRUE(child.Start([&](const CChildChannel& channel) {
      return StoreInChild(channel, mainName, userName, headword, translations);
    }));
    char signal = 0;
    ASSERT_TRUE(child.Receive(signal, kChildWaitMs)) << "the child ended with "
                                                     << ChildExitCode(child);
    ASSERT_EQ(signal, kStored);
  }
};

TEST_F(UserDictionaryProcessTest, AnEditorStartedBeforeTheUserDictionaryKeepsAnothersEntry) {
  const CRefString mainName = Name("GEGEN");
  const CRefString userName = Name("GEUSER");
  // This editor starts while nobody has written the user dictionary.
  SPair pair(dm_, mainName, userName);
  ASSERT_EQ(pair.overlay.TakeStatus(), 0);
  ASSERT_FALSE(pair.user.IsSetOpen());

  CChildProcess child;
  ASSERT_NO_FATAL_FAILURE(StartStoringChild(child, mainName, userName, "Haus", {"house"}));

  // The editor fetches the headword, adds a translation and stores what it
  // has: the other process's translation must be among it.
  CDictionaryEntry fetched;
  pair.overlay.GetEntryForEdit(fetched, 0, "Haus");
  EXPECT_EQ(pair.overlay.TakeStatus(), 0);
  EXPECT_EQ(RecordsOf(fetched), (Strings{"Haus=house"}));
  EXPECT_EQ(fetched.GetEntryStatus(), kEntryOriginUserOnly);
  Strings translations = TranslationsOf(fetched);
  translations.push_back("home");
  const CCodedTextArray none;
  EXPECT_EQ(pair.overlay.ReplaceReadingsAndRelease(0, "Haus", EditorEntry("Haus", translations),
                                                   none, none),
            0);
  ASSERT_TRUE(child.Send(kEnd));
  ExpectChildEnds(child);
  EXPECT_EQ(StoredInUser("GEUSER", "HAUS"), (Strings{"Haus=house", "Haus=home"}));
}

TEST_F(UserDictionaryProcessTest, CancellingAnEditLeavesTheOverrideAnotherProcessStored) {
  const CRefString mainName = Name("GEGEN");
  const CRefString userName = Name("GEUSER");
  SPair pair(dm_, mainName, userName);
  ASSERT_EQ(pair.overlay.TakeStatus(), 0);

  // The other process overrides the main dictionary's "Bank".
  CChildProcess child;
  ASSERT_NO_FATAL_FAILURE(StartStoringChild(child, mainName, userName, "Bank", {"bank"}));

  // This editor opens the word and cancels.
  CDictionaryEntry fetched;
  pair.overlay.GetEntryForEdit(fetched, 0, "Bank");
  EXPECT_EQ(pair.overlay.TakeStatus(), 0);
  EXPECT_EQ(RecordsOf(fetched), (Strings{"Bank=bank"}));
  EXPECT_EQ(fetched.GetEntryStatus(), kEntryOriginUserOverMain);
  EXPECT_EQ(pair.overlay.ReleaseEntry(0, "Bank"), 0);
  ASSERT_TRUE(child.Send(kEnd));
  ExpectChildEnds(child);

  EXPECT_EQ(StoredInUser("GEUSER", "BANK"), (Strings{"Bank=bank"}));
  CDictionaryEntry seen;
  pair.overlay.GetEntry(seen, 0, "Bank");
  EXPECT_EQ(RecordsOf(seen), (Strings{"Bank=bank"}));
}

TEST_F(UserDictionaryProcessTest, AReleaseMeetingAHeldFileLockFreesItsLocksAndSaysSo) {
  KeyedWith("GEUSER", {{"Zug", kPosNoun, "train"}});
  const CRefString userName = Name("GEUSER");
  SPair pair(dm_, Name("GEGEN"), userName);
  // A main dictionary's word opened for editing: locked in the user
  // dictionary, where its placeholder stands.
  CDictionaryEntry fetched;
  pair.overlay.GetEntryForEdit(fetched, 0, "Bank");
  ASSERT_EQ(pair.overlay.TakeStatus(), 0);
  ASSERT_EQ(RecordsOf(fetched), (Strings{"Bank=bench"}));

  // Another process holds the user dictionary's file lock through the
  // release, then opens the same word for editing itself.
  CChildProcess child;
  ASSERT_TRUE(child.Start([userName](const CChildChannel& channel) -> int {
    CDataManager dm;
    if (dm.Initialise(30, kPoolSize, 4) != kDmOk) return kChildSetupFailed;
    CCtreeDictTable user(kLanguageGerman, kLanguageEnglish, userName, kCtreeDictOpen, "", dm);
    if (user.TakeStatus() != 0 || !user.GetKeyedFile()->LockFile()) return kChildSetupFailed;
    channel.Send(kHeld);
    char signal = 0;
    if (!channel.Receive(signal, kParentWaitMs) || signal != kGo) return kChildNoGo;
    CDictionaryEntry entry;
    user.GetEntryForEdit(entry, 0, "Bank");
    if (user.TakeStatus() != 0) return kStillLocked;
    if (user.ReleaseEntry(0, "Bank") != 0) return kStillLocked;
    user.GetKeyedFile()->UnlockFile();
    return kChildDone;
  }));
  char signal = 0;
  ASSERT_TRUE(child.Receive(signal, kChildWaitMs)) << "the child ended with "
                                                   << ChildExitCode(child);
  ASSERT_EQ(signal, kHeld);

  EXPECT_EQ(pair.overlay.ReleaseEntry(0, "Bank"), TBL_DATA_ALREADY_LOCKED);
  ASSERT_TRUE(child.Send(kGo));
  EXPECT_EQ(ChildExitCode(child), kChildDone) << "the record or the key stayed locked";

  // Whatever the release could not tidy away hides nothing.
  CDictionaryEntry seen;
  pair.overlay.GetEntry(seen, 0, "Bank");
  EXPECT_EQ(RecordsOf(seen), (Strings{"Bank=bench"}));
  EXPECT_EQ(seen.GetEntryStatus(), kEntryOriginMainOnly);
}

// Set in a child: it dies right after a commit reached the file (below).
bool gDieAfterCommitRecord = false;

// The child counts the steps of its store that reach the disk and stops
// dead at the one it is given, as a process killed there would.
int gStopAtStep = 0;
int gStepsTaken = 0;
void StopAtChosenStep() {
  if (++gStepsTaken == gStopAtStep) std::_Exit(kCutShort);
}

TEST_F(UserDictionaryProcessTest, AFirstStoreCutShortAtAnyStepLeavesADictionaryThatOpensAndStores) {
  const CRefString mainName = Name("GEGEN");
  const CCodedTextArray none;
  int cuts = 0;
  for (int step = 1;; ++step) {
    ASSERT_LT(step, 100) << "the first store never ended";
    const std::string leaf = "GEUSER" + std::to_string(step);
    const CRefString userName = Name(leaf);
    CChildProcess child;
    ASSERT_TRUE(child.Start([&](const CChildChannel&) -> int {
      CDataManager dm;
      if (dm.Initialise(30, kPoolSize, 4) != kDmOk) return kChildSetupFailed;
      SPair pair(dm, mainName, userName);
      gStopAtStep = step;
      CDataManager::SetDiskStepObserverForTests(StopAtChosenStep);
      CDictionaryEntry fetched;
      pair.overlay.GetEntryForEdit(fetched, 0, "Haus");
      if (pair.overlay.TakeStatus() != 0 ||
          pair.overlay.ReplaceReadingsAndRelease(0, "Haus", EditorEntry("Haus", {"house"}), none,
                                                 none) != 0) {
        return kEditFailed;
      }
      return kChildDone;
    }));
    const int outcome = ChildExitCode(child);
    ASSERT_TRUE(outcome == kCutShort || outcome == kChildDone) << "step " << step << ": "
                                                               << outcome;
    SCOPED_TRACE("cut at step " + std::to_string(step));

    // Whatever the cut left, the next process opens the dictionary and
    // stores in it; the first store is there whole or not at all.
    {
      SPair pair(dm_, mainName, userName);
      EXPECT_EQ(pair.overlay.TakeStatus(), 0);
      CDictionaryEntry fetched;
      pair.overlay.GetEntryForEdit(fetched, 0, "Zug");
      EXPECT_EQ(pair.overlay.TakeStatus(), 0);
      EXPECT_EQ(pair.overlay.ReplaceReadingsAndRelease(0, "Zug", EditorEntry("Zug", {"train"}),
                                                       none, none),
                0);
    }
    EXPECT_EQ(StoredInUser(leaf, "ZUG"), (Strings{"Zug=train"}));
    const Strings first = StoredInUser(leaf, "HAUS");
    EXPECT_TRUE(first.empty() || first == (Strings{"Haus=house"}));
    if (outcome == kChildDone) {
      EXPECT_EQ(first, (Strings{"Haus=house"}));
      break;
    }
    ++cuts;
  }
  EXPECT_GT(cuts, 1) << "the first store took a single step";
}

// Headwords of a writer: its letter and a number, so that each writer's
// stores can be told apart.
Strings HeadwordsOf(char writer, int count) {
  Strings headwords;
  for (int i = 0; i < count; ++i) headwords.push_back(std::string("Wort") + writer + std::to_string(i));
  return headwords;
}

// Stores each headword through the table's editor operations; false at
// the first that is not answered 0.
bool StoreAll(CDictionaryTable& table, const Strings& headwords) {
  const CCodedTextArray none;
  for (const std::string& headword : headwords) {
    CDictionaryEntry fetched;
    table.GetEntryForEdit(fetched, 0, headword.c_str());
    if (table.TakeStatus() != 0 ||
        table.ReplaceReadingsAndRelease(0, headword.c_str(),
                                        EditorEntry(headword.c_str(), {"word"}), none,
                                        none) != 0) {
      return false;
    }
  }
  return true;
}

// The child's channel and its signal for a seam that has only a function
// pointer to call.
const CChildChannel* gSeamChannel = nullptr;
char gSeamSignal = 0;
// Tells the parent once, and then waits for its go.
void SignalAndWaitForGo() {
  if (gSeamChannel == nullptr) return;
  const CChildChannel* channel = gSeamChannel;
  gSeamChannel = nullptr;
  channel->Send(gSeamSignal);
  char signal = 0;
  if (!channel->Receive(signal, kParentWaitMs) || signal != kGo) std::_Exit(kChildNoGo);
}
// Tells the parent once, without waiting.
void SignalOnce() {
  if (gSeamChannel == nullptr) return;
  gSeamChannel->Send(gSeamSignal);
  gSeamChannel = nullptr;
}

TEST_F(UserDictionaryProcessTest, TwoProcessesMakingTheUserDictionaryAtOnceKeepEveryStore) {
  const CRefString mainName = Name("GEGEN");
  const CRefString userName = Name("GEUSER");
  enum : char { kMaking = 'M', kWaiting = 'W', kMade = 'R', kDone = 'D' };
  constexpr int kStores = 20;

  // The maker: stopped at its first step on the disk, the making's lock
  // held; once let go it makes the dictionary and holds it open, empty,
  // until it is told to store its words.
  CChildProcess maker;
  ASSERT_TRUE(maker.Start([&](const CChildChannel& channel) -> int {
    CDataManager dm;
    if (dm.Initialise(30, kPoolSize, 4) != kDmOk) return kChildSetupFailed;
    gSeamChannel = &channel;
    gSeamSignal = kMaking;
    CDataManager::SetDiskStepObserverForTests(SignalAndWaitForGo);
    CCtreeDictTable user(kLanguageGerman, kLanguageEnglish, userName, kCtreeDictCreate, "", dm);
    CDataManager::SetDiskStepObserverForTests(nullptr);
    if (user.TakeStatus() != 0 || !user.IsSetOpen()) return kEditFailed;
    channel.Send(kMade);
    char signal = 0;
    if (!channel.Receive(signal, kParentWaitMs) || signal != kGo) return kChildNoGo;
    if (!StoreAll(user, HeadwordsOf('A', kStores))) return kEditFailed;
    channel.Send(kDone);
    return kChildDone;
  }));
  char signal = 0;
  ASSERT_TRUE(maker.Receive(signal, kChildWaitMs)) << "the maker ended with "
                                                   << ChildExitCode(maker);
  ASSERT_EQ(signal, kMaking);

  // The other writer starts before the dictionary is there and stores
  // through the user dictionary over the main one, as the engine does: it
  // finds the maker at work and waits for it.
  CChildProcess writer;
  ASSERT_TRUE(writer.Start([&](const CChildChannel& channel) -> int {
    CDataManager dm;
    if (dm.Initialise(30, kPoolSize, 4) != kDmOk) return kChildSetupFailed;
    SPair pair(dm, mainName, userName);
    if (pair.overlay.TakeStatus() != 0 || pair.user.IsSetOpen()) return kChildSetupFailed;
    gSeamChannel = &channel;
    gSeamSignal = kWaiting;
    CCtreeDictTable::SetMakerWaitObserverForTests(SignalOnce);
    if (!StoreAll(pair.overlay, HeadwordsOf('B', kStores))) return kEditFailed;
    channel.Send(kDone);
    char signal = 0;
    if (!channel.Receive(signal, kParentWaitMs) || signal != kEnd) return kChildNoGo;
    return kChildDone;
  }));
  ASSERT_TRUE(writer.Receive(signal, kChildWaitMs)) << "the writer ended with "
                                                    << ChildExitCode(writer);
  ASSERT_EQ(signal, kWaiting);

  // The maker finishes while the writer waits; the writer stores all its
  // words into what it finds, and only then does the maker store its own.
  ASSERT_TRUE(maker.Send(kGo));
  ASSERT_TRUE(maker.Receive(signal, kChildWaitMs)) << "the maker ended with "
                                                   << ChildExitCode(maker);
  ASSERT_EQ(signal, kMade);
  ASSERT_TRUE(writer.Receive(signal, kChildWaitMs)) << "the writer ended with "
                                                    << ChildExitCode(writer);
  ASSERT_EQ(signal, kDone);
  ASSERT_TRUE(maker.Send(kGo));
  ASSERT_TRUE(maker.Receive(signal, kChildWaitMs)) << "the maker ended with "
                                                   << ChildExitCode(maker);
  ASSERT_EQ(signal, kDone);
  ExpectChildEnds(maker);
  ASSERT_TRUE(writer.Send(kEnd));
  ExpectChildEnds(writer);

  auto user = Keyed("GEUSER", kCtreeDictOpen);
  ASSERT_EQ(user->TakeStatus(), 0);
  Strings missing;
  for (const char who : {'A', 'B'}) {
    for (const std::string& headword : HeadwordsOf(who, kStores)) {
      std::string key = headword;
      for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      CEntryWordHandle entry = NewEntryWord(kLanguageGerman, kLanguageEnglish);
      if (!user->FindEntry(key.c_str(), entry)) missing.push_back(headword);
    }
  }
  EXPECT_EQ(missing, Strings{}) << "stores lost";
}

TEST_F(UserDictionaryProcessTest, AStoreGoesToTheFileUnderTheNameWhenAnotherWasPutThere) {
  const CRefString mainName = Name("GEGEN");
  SPair pair(dm_, mainName, Name("GEUSER"));
  ASSERT_TRUE(StoreAll(pair.overlay, {"Haus"}));
  // Someone puts another user dictionary in its place while this one is
  // open.
  ASSERT_TRUE(scratch_.MakeDirectory("other"));
  KeyedWith("other/GEUSER", {{"Zug", kPosNoun, "train"}}).reset();
  std::error_code error;
  std::filesystem::rename(scratch_.FilePath("other/GEUSER.CDS"), scratch_.FilePath("GEUSER.CDS"),
                          error);
  ASSERT_FALSE(error) << error.message();

  ASSERT_TRUE(StoreAll(pair.overlay, {"Baum"}));
  EXPECT_EQ(StoredInUser("GEUSER", "BAUM"), (Strings{"Baum=word"}));
  EXPECT_EQ(StoredInUser("GEUSER", "ZUG"), (Strings{"Zug=train"}));
}

// The ways a user dictionary may be there and not open for a process that
// only reads: it opens nothing of it, changes nothing, and fails with the
// reason, never as a dictionary that holds nothing; only an empty file,
// which holds no edit, reads as no dictionary yet.
TEST_F(UserDictionaryProcessTest, AReaderOnAUserDictionaryThatDoesNotOpenChangesNothing) {
  namespace fs = std::filesystem;
  KeyedWith("GEUSER", {{"Haus", kPosNoun, "house"}}).reset();
  ASSERT_TRUE(scratch_.WriteFile("GEEMPTY.CDS", ""));
  // Nobody but root may read it; the reader is an ordinary user.
  std::error_code error;
  fs::permissions(scratch_.FilePath("GEUSER.CDS"), fs::perms::none, error);
  fs::permissions(scratch_.Path(), fs::perms::all, error);
  ASSERT_FALSE(error) << error.message();
  const auto listing = [this] {
    std::vector<std::string> files;
    for (const fs::directory_entry& file : fs::directory_iterator(scratch_.Path())) {
      files.push_back(file.path().filename().string() + " " +
                      std::to_string(file.is_regular_file() ? file.file_size() : 0));
    }
    std::sort(files.begin(), files.end());
    return files;
  };
  const std::vector<std::string> before = listing();

  enum : int { kOpened = 23, kWrongStatus = 24 };
  const struct {
    const char* leaf;
    bool asOrdinaryUser;
    int32_t status;
  } cases[] = {
      {"GEEMPTY", false, 0},
      {"GEUSER", true, TBL_CANT_OPEN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.leaf);
    const CRefString userName = Name(c.leaf);
    CChildProcess reader;
    ASSERT_TRUE(reader.Start([&](const CChildChannel&) -> int {
      if (c.asOrdinaryUser && !RunAsOrdinaryUser()) return kChildNoUser;
      CDataManager dm;
      if (dm.Initialise(30, kPoolSize, 4) != kDmOk) return kChildSetupFailed;
      SPair pair(dm, Name("GEGEN"), userName);
      if (pair.user.IsSetOpen()) return kOpened;
      if (pair.user.TakeStatus() != c.status) return kWrongStatus;
      return kChildDone;
    }));
    const int code = ChildExitCode(reader);
    if (code == kChildNoUser) GTEST_SKIP() << "no ordinary user to run as";
    EXPECT_EQ(code, kChildDone);
    EXPECT_EQ(listing(), before);
  }
}

TEST_F(UserDictionaryProcessTest, AStoreMeetingAnotherProcesssCommitGoesOnOnceItEnds) {
  KeyedWith("GEUSER", {{"Zug", kPosNoun, "train"}}).reset();
  const CRefString mainName = Name("GEGEN");
  const CRefString userName = Name("GEUSER");
  enum : char { kMet = 'T' };
  enum : int { kNotHeld = 23 };

  // Another process in the middle of a change: the user dictionary's file
  // lock held over a store not yet committed.
  CChildProcess holder;
  ASSERT_TRUE(holder.Start([userName](const CChildChannel& channel) -> int {
    CDataManager dm;
    if (dm.Initialise(30, kPoolSize, 4) != kDmOk) return kChildSetupFailed;
    CCtreeDictTable user(kLanguageGerman, kLanguageEnglish, userName, kCtreeDictOpen, "", dm);
    if (user.TakeStatus() != 0 || !user.GetKeyedFile()->LockFile()) return kChildSetupFailed;
    const CCodedTextArray none;
    if (user.ReplaceReadings(0, "Zug", EditorEntry("Zug", {"train", "move"}), none, none) != 0) {
      return kEditFailed;
    }
    channel.Send(kHeld);
    char signal = 0;
    if (!channel.Receive(signal, kParentWaitMs) || signal != kEnd) return kChildNoGo;
    user.GetKeyedFile()->UnlockFile();
    if (user.GetKeyedFile()->TakeStatus() != 0) return kEditFailed;
    return kChildDone;
  }));
  char signal = 0;
  ASSERT_TRUE(holder.Receive(signal, kChildWaitMs)) << "the holder ended with "
                                                    << ChildExitCode(holder);
  ASSERT_EQ(signal, kHeld);

  // A writer meets the held lock, says so, and stores; the holder commits
  // meanwhile.
  CChildProcess writer;
  ASSERT_TRUE(writer.Start([&](const CChildChannel& channel) -> int {
    CDataManager dm;
    if (dm.Initialise(30, kPoolSize, 4) != kDmOk) return kChildSetupFailed;
    SPair pair(dm, mainName, userName);
    if (pair.overlay.TakeStatus() != 0 || !pair.user.IsSetOpen()) return kChildSetupFailed;
    if (pair.user.GetKeyedFile()->LockFile()) return kNotHeld;
    pair.user.GetKeyedFile()->TakeStatus();
    channel.Send(kMet);
    if (!StoreAll(pair.overlay, {"Haus"})) return kEditFailed;
    return kChildDone;
  }));
  ASSERT_TRUE(writer.Receive(signal, kChildWaitMs)) << "the writer ended with "
                                                    << ChildExitCode(writer);
  ASSERT_EQ(signal, kMet);
  ASSERT_TRUE(holder.Send(kEnd));
  ExpectChildEnds(holder);
  EXPECT_EQ(ChildExitCode(writer), kChildDone) << "the store was refused";
  EXPECT_EQ(StoredInUser("GEUSER", "HAUS"), (Strings{"Haus=word"}));
  EXPECT_EQ(StoredInUser("GEUSER", "ZUG"), (Strings{"Zug=train", "Zug=move"}));
}

TEST_F(UserDictionaryProcessTest, AStoreRightAfterAWriterDiedInItsCommitGoesThrough) {
  KeyedWith("GEUSER", {{"Zug", kPosNoun, "train"}}).reset();
  // This process keeps the dictionary open throughout, as a running
  // workbench does: the store's record of who read what stays.
  SPair pair(dm_, Name("GEGEN"), Name("GEUSER"));
  ASSERT_EQ(pair.overlay.TakeStatus(), 0);
  ASSERT_TRUE(pair.user.IsSetOpen());

  const CRefString userName = Name("GEUSER");
  CChildProcess writer;
  ASSERT_TRUE(writer.Start([userName](const CChildChannel&) -> int {
    CDataManager dm;
    if (dm.Initialise(30, kPoolSize, 4) != kDmOk) return kChildSetupFailed;
    CCtreeDictTable user(kLanguageGerman, kLanguageEnglish, userName, kCtreeDictOpen, "", dm);
    if (user.TakeStatus() != 0) return kChildSetupFailed;
    gDieAfterCommitRecord = true;
    const CCodedTextArray none;
    static_cast<void>(
        user.ReplaceReadingsAndRelease(0, "Zug", EditorEntry("Zug", {"move"}), none, none));
    return kChildStepFailed;
  }));
  ASSERT_EQ(ChildExitCode(writer), kCutShort) << "the writer did not die in its commit";

  // The dead writer's change is whole in the file; a store of the same
  // headword builds on it.
  EXPECT_TRUE(StoreAll(pair.overlay, {"Zug"}));
  EXPECT_EQ(StoredInUser("GEUSER", "ZUG"), (Strings{"Zug=word"}));
}


TEST_F(UserDictionaryProcessTest, ADictionaryPutInPlaceWhileOthersHaveItOpenKeepsEveryStore) {
  KeyedWith("GEUSER", {{"Haus", kPosNoun, "house"}, {"Zug", kPosNoun, "train"}}).reset();
  // A backup of another state, each entry in a commit of its own: one
  // commit more than the dictionary in place, so that the two files' last
  // commits lie in different ones of the two places a file records them.
  ASSERT_TRUE(scratch_.MakeDirectory("other"));
  KeyedWith("other/GEUSER", {{"Baum", kPosNoun, "tree"},
                             {"Berg", kPosNoun, "mountain"},
                             {"Wald", kPosNoun, "forest"}})
      .reset();
  const CRefString mainName = Name("GEGEN");
  const CRefString userName = Name("GEUSER");

  // A translation run has the dictionary open, and read, throughout.
  CChildProcess reader;
  ASSERT_TRUE(reader.Start([userName](const CChildChannel& channel) -> int {
    CDataManager dm;
    if (dm.Initialise(30, kPoolSize, 4) != kDmOk) return kChildSetupFailed;
    CCtreeDictTable user(kLanguageGerman, kLanguageEnglish, userName, kCtreeDictOpen, "", dm);
    CEntryWordHandle entry = NewEntryWord(kLanguageGerman, kLanguageEnglish);
    if (user.TakeStatus() != 0 || !user.FindEntry("HAUS", entry)) return kChildSetupFailed;
    channel.Send(kHeld);
    char signal = 0;
    if (!channel.Receive(signal, kParentWaitMs) || signal != kEnd) return kChildNoGo;
    return kChildDone;
  }));
  char signal = 0;
  ASSERT_TRUE(reader.Receive(signal, kChildWaitMs)) << "the reader ended with "
                                                    << ChildExitCode(reader);
  ASSERT_EQ(signal, kHeld);

  {
    // This editor has a word open for editing when the backup is put in
    // place, and stores it.
    SPair pair(dm_, mainName, userName);
    CDictionaryEntry fetched;
    pair.overlay.GetEntryForEdit(fetched, 0, "Haus");
    ASSERT_EQ(pair.overlay.TakeStatus(), 0);
    std::error_code error;
    std::filesystem::rename(scratch_.FilePath("other/GEUSER.CDS"),
                            scratch_.FilePath("GEUSER.CDS"), error);
    ASSERT_FALSE(error) << error.message();
    const CCodedTextArray none;
    EXPECT_EQ(pair.overlay.ReplaceReadingsAndRelease(0, "Haus", EditorEntry("Haus", {"home"}),
                                                     none, none),
              0);
    ASSERT_TRUE(StoreAll(pair.overlay, {"Kuh"}));

    // So does a process started after the move, while both still run.
    CChildProcess writer;
    ASSERT_TRUE(writer.Start([&](const CChildChannel&) -> int {
      CDataManager dm;
      if (dm.Initialise(30, kPoolSize, 4) != kDmOk) return kChildSetupFailed;
      SPair other(dm, mainName, userName);
      if (!StoreAll(other.overlay, {"Kind"})) return kEditFailed;
      return kChildDone;
    }));
    EXPECT_EQ(ChildExitCode(writer), kChildDone);
    ASSERT_TRUE(StoreAll(pair.overlay, {"Hund"}));
    ASSERT_TRUE(reader.Send(kEnd));
    ExpectChildEnds(reader);
  }

  // Read once nobody has the dictionary open: by its last commit alone.
  std::vector<Strings> stored;
  for (const char* key : {"BAUM", "BERG", "WALD", "HAUS", "KUH", "KIND", "HUND", "ZUG"}) {
    stored.push_back(StoredInUser("GEUSER", key));
  }
  EXPECT_EQ(stored, (std::vector<Strings>{{"Baum=tree"},
                                  {"Berg=mountain"},
                                  {"Wald=forest"},
                                  {"Haus=home"},
                                  {"Kuh=word"},
                                  {"Kind=word"},
                                  {"Hund=word"},
                                  {}}));
}

// Set in a child: every write to a file and every allocation of room
// answers that the disk is full (below).
bool gDiskFull = false;

TEST_F(UserDictionaryProcessTest, AStoreOnAFullDiskSaysSoAndLosesNothing) {
  const CRefString mainName = Name("GEGEN");
  enum : int { kStoredOnFullDisk = 23, kWrongStatus = 24 };
  // The first store makes the dictionary; the next store adds to it.
  for (const bool first : {true, false}) {
    SCOPED_TRACE(first ? "the first store" : "a later store");
    const std::string leaf = first ? "GEFIRST" : "GELATER";
    if (!first) KeyedWith(leaf, {{"Zug", kPosNoun, "train"}}).reset();
    const CRefString userName = Name(leaf);
    CChildProcess child;
    ASSERT_TRUE(child.Start([&](const CChildChannel&) -> int {
      CDataManager dm;
      if (dm.Initialise(30, kPoolSize, 4) != kDmOk) return kChildSetupFailed;
      SPair pair(dm, mainName, userName);
      CDictionaryEntry fetched;
      pair.overlay.GetEntryForEdit(fetched, 0, "Haus");
      if (pair.overlay.TakeStatus() != 0) return kChildSetupFailed;
      gDiskFull = true;
      const CCodedTextArray none;
      const int32_t status = pair.overlay.ReplaceReadingsAndRelease(
          0, "Haus", EditorEntry("Haus", {"house"}), none, none);
      gDiskFull = false;
      if (status == 0) return kStoredOnFullDisk;
      if (status != kTableStatusDiskFull) return kWrongStatus;
      return kChildDone;
    }));
    EXPECT_EQ(ChildExitCode(child), kChildDone);
    // With room again, the dictionary stores, and holds what it held.
    SPair pair(dm_, mainName, userName);
    EXPECT_TRUE(StoreAll(pair.overlay, {"Baum"}));
    EXPECT_EQ(StoredInUser(leaf, "ZUG"), first ? Strings{} : Strings{"Zug=train"});
    EXPECT_EQ(StoredInUser(leaf, "HAUS"), Strings{});
    EXPECT_EQ(StoredInUser(leaf, "BAUM"), (Strings{"Baum=word"}));
  }
}

TEST_F(UserDictionaryProcessTest, AStoreAfterTheDictionaryWasRemovedMakesItWholeAnew) {
  KeyedWith("GEUSER", {{"Zug", kPosNoun, "train"}}).reset();
  const CRefString mainName = Name("GEGEN");
  const CRefString userName = Name("GEUSER");
  // Another process has the dictionary open when it is removed.
  CChildProcess reader;
  ASSERT_TRUE(reader.Start([userName](const CChildChannel& channel) -> int {
    CDataManager dm;
    if (dm.Initialise(30, kPoolSize, 4) != kDmOk) return kChildSetupFailed;
    CCtreeDictTable user(kLanguageGerman, kLanguageEnglish, userName, kCtreeDictOpen, "", dm);
    CEntryWordHandle entry = NewEntryWord(kLanguageGerman, kLanguageEnglish);
    if (user.TakeStatus() != 0 || !user.FindEntry("ZUG", entry)) return kChildSetupFailed;
    channel.Send(kHeld);
    char signal = 0;
    if (!channel.Receive(signal, kParentWaitMs) || signal != kEnd) return kChildNoGo;
    return kChildDone;
  }));
  char signal = 0;
  ASSERT_TRUE(reader.Receive(signal, kChildWaitMs)) << "the reader ended with "
                                                    << ChildExitCode(reader);
  ASSERT_EQ(signal, kHeld);
  {
    SPair pair(dm_, mainName, userName);
    ASSERT_TRUE(pair.user.IsSetOpen());
    ASSERT_TRUE(std::filesystem::remove(scratch_.FilePath("GEUSER.CDS")));
    EXPECT_TRUE(StoreAll(pair.overlay, {"Haus"}));
    EXPECT_TRUE(StoreAll(pair.overlay, {"Baum"}));
  }
  ASSERT_TRUE(reader.Send(kEnd));
  ExpectChildEnds(reader);
  EXPECT_TRUE(Keyed("GEUSER", kCtreeDictOpen)->HasSecondaryIndex()) << "no index of word forms";
  EXPECT_EQ(StoredInUser("GEUSER", "HAUS"), (Strings{"Haus=word"}));
  EXPECT_EQ(StoredInUser("GEUSER", "BAUM"), (Strings{"Baum=word"}));
  EXPECT_EQ(StoredInUser("GEUSER", "ZUG"), Strings{});
}

TEST_F(UserDictionaryProcessTest, AStoreInADictionaryThatMayNotBeWrittenSaysSo) {
  namespace fs = std::filesystem;
  KeyedWith("GEUSER", {{"Zug", kPosNoun, "train"}}).reset();
  std::error_code error;
  // The user's own folder and lock files; the dictionary read-only.
  fs::permissions(scratch_.Path(), fs::perms::all, error);
  for (const char* leaf : {"GEUSER.CDS-lock", "GEUSER.CDS-dmlock"}) {
    fs::permissions(scratch_.FilePath(leaf), fs::perms::all, error);
  }
  fs::permissions(scratch_.FilePath("GEUSER.CDS"),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, error);
  ASSERT_FALSE(error) << error.message();
  const CRefString mainName = Name("GEGEN");
  const CRefString userName = Name("GEUSER");
  enum : int { kStored = 23, kWrongStatus = 24 };
  CChildProcess child;
  ASSERT_TRUE(child.Start([&](const CChildChannel&) -> int {
    if (!RunAsOrdinaryUser()) return kChildNoUser;
    CDataManager dm;
    if (dm.Initialise(30, kPoolSize, 4) != kDmOk) return kChildSetupFailed;
    SPair pair(dm, mainName, userName);
    if (!pair.user.IsSetOpen()) return kChildSetupFailed;
    CDictionaryEntry fetched;
    pair.overlay.GetEntryForEdit(fetched, 0, "Haus");
    int32_t status = pair.overlay.TakeStatus();
    if (status == 0) {
      const CCodedTextArray none;
      status = pair.overlay.ReplaceReadingsAndRelease(0, "Haus", EditorEntry("Haus", {"house"}),
                                                      none, none);
    }
    if (status == 0) return kStored;
    if (status != kTableStatusNotWritable) return kWrongStatus;
    return kChildDone;
  }));
  const int code = ChildExitCode(child);
  if (code == kChildNoUser) GTEST_SKIP() << "no ordinary user to run as";
  EXPECT_EQ(code, kChildDone);
  EXPECT_EQ(StoredInUser("GEUSER", "ZUG"), (Strings{"Zug=train"}));
}

TEST_F(UserDictionaryProcessTest, AStoreInAnEmptyUserDictionaryFileMakesItAnew) {
  // An empty file holds no edit: a process started on it opens the pair
  // as without a user dictionary, leaving the file, and stores; the store
  // that made the dictionary anew tells so, once.
  ASSERT_TRUE(scratch_.WriteFile("GEUSER.CDS", ""));
  const CRefString mainName = Name("GEGEN");
  const CRefString userName = Name("GEUSER");
  const std::string file = scratch_.FilePathText("GEUSER.CDS");
  enum : int { kOpenRefused = 23, kFileTouched = 24, kNotTold = 25, kToldAgain = 26 };
  CChildProcess child;
  ASSERT_TRUE(child.Start([&](const CChildChannel&) -> int {
    CDataManager dm;
    if (dm.Initialise(30, kPoolSize, 4) != kDmOk) return kChildSetupFailed;
    SPair pair(dm, mainName, userName);
    if (pair.user.TakeStatus() != 0 || pair.user.IsSetOpen()) return kOpenRefused;
    CDictionaryEntry entry;
    pair.overlay.GetEntry(entry, 0, "Haus");
    if (!std::filesystem::is_regular_file(file) || std::filesystem::file_size(file) != 0) {
      return kFileTouched;
    }
    if (pair.overlay.TakeMadeAnew()) return kToldAgain;
    if (!StoreAll(pair.overlay, {"Haus"})) return kEditFailed;
    if (!pair.overlay.TakeMadeAnew()) return kNotTold;
    if (!StoreAll(pair.overlay, {"Baum"}) || pair.overlay.TakeMadeAnew()) return kToldAgain;
    return kChildDone;
  }));
  EXPECT_EQ(ChildExitCode(child), kChildDone);
  EXPECT_EQ(StoredInUser("GEUSER", "BAUM"), (Strings{"Baum=word"}));
  EXPECT_TRUE(Keyed("GEUSER", kCtreeDictOpen)->HasSecondaryIndex()) << "no index of word forms";
  EXPECT_EQ(StoredInUser("GEUSER", "HAUS"), (Strings{"Haus=word"}));
}

}  // namespace user_dictionary_process_test

// The seam of the test above: a child that sets the flag dies right after
// the store wrote the record of a commit (a write into the file's first two
// pages, where the store keeps it) and before the store could tell other
// processes' readers. Unarmed, every write goes through as it is.
extern "C" ssize_t pwrite(int descriptor, const void* bytes, size_t count, off_t offset) {
  using Write = ssize_t (*)(int, const void*, size_t, off_t);
  static const Write write = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "pwrite"));
  static const off_t page = static_cast<off_t>(sysconf(_SC_PAGESIZE));
  if (user_dictionary_process_test::gDiskFull) {
    errno = ENOSPC;
    return -1;
  }
  const ssize_t written = write(descriptor, bytes, count, offset);
  if (user_dictionary_process_test::gDieAfterCommitRecord && offset < 2 * page &&
      static_cast<off_t>(count) < page) {
    std::_Exit(user_dictionary_process_test::kCutShort);
  }
  return written;
}

extern "C" ssize_t pwritev(int descriptor, const struct iovec* vector, int count, off_t offset) {
  using Write = ssize_t (*)(int, const struct iovec*, int, off_t);
  static const Write write = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "pwritev"));
  if (user_dictionary_process_test::gDiskFull) {
    errno = ENOSPC;
    return -1;
  }
  return write(descriptor, vector, count, offset);
}

extern "C" ssize_t writev(int descriptor, const struct iovec* vector, int count) {
  using Write = ssize_t (*)(int, const struct iovec*, int);
  static const Write write = reinterpret_cast<Write>(dlsym(RTLD_NEXT, "writev"));
  if (user_dictionary_process_test::gDiskFull) {
    errno = ENOSPC;
    return -1;
  }
  return write(descriptor, vector, count);
}

extern "C" int posix_fallocate(int descriptor, off_t offset, off_t length) {
  using Allocate = int (*)(int, off_t, off_t);
  static const Allocate allocate = reinterpret_cast<Allocate>(dlsym(RTLD_NEXT, "posix_fallocate"));
  if (user_dictionary_process_test::gDiskFull) return ENOSPC;
  return allocate(descriptor, offset, length);
}
