// translate and the user's dictionary, end to end: the program itself on
// a copy of the installation the build writes (English-Spanish), whose
// engine.cfg names a folder of user dictionaries of the test's own. An
// entry the user stored through the engine, as the workbench stores it,
// is translated while another process holds the dictionary's file lock
// over a change it never commits; a user dictionary that cannot be read
// (damaged, or one the user may not read) stops the run with the reason,
// never a translation without it, and is left as it was. An empty file
// holds no edit: translate reads it as no user dictionary and leaves it,
// and the engine's first store makes the dictionary anew and says so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/strings/RefString.h"
#include "base/strings/WideString.h"
#include "engine/TranslationEngine.h"
#include "engine/configuration/EngineCommandLine.h"
#include "model/grammar/LanguageTable.h"
#include "platform/Path.h"
#include "storage/TableStatus.h"
#include "storage/dictionaries/CtreeDictTable.h"
#include "support/ChildOutcome.h"
#include "support/EditorEntries.h"
#include "support/ScratchDir.h"

namespace translate_user_dictionary_test {

constexpr int32_t kEnglish = 9;
constexpr int32_t kSpanish = 10;
// The member edits go to: the main dictionary under the user's.
constexpr int32_t kMemberMain = 0;

enum : char { kHeld = 'H', kEnd = 'E' };
enum : int { kStoreFailed = 20, kChangeFailed = 21, kWrongStoreStatus = 22 };

// A word no dictionary holds, so that its coming out shows the user's
// entry was read.
constexpr const char* kOverride = "zorblato";

CWideString Wide(const std::string& text) { return CWideString::FromText(text.c_str()); }

struct SRun {
  int exitCode = -1;
  std::string out;
  std::string errors;
};

class TranslateUserDictionaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.IsValid());
    ASSERT_TRUE(scratch_.MakeDirectory("installation"));
    ASSERT_TRUE(scratch_.MakeDirectory("user dictionaries"));
    // Every file of the installation but the other directions' main
    // dictionaries and rule bases, and the locks the build's runs left.
    for (const auto& entry : std::filesystem::directory_iterator(WB_INSTALLATION)) {
      if (!entry.is_regular_file()) continue;
      const std::string name = entry.path().filename().string();
      const bool ownPair = name.starts_with("ESGEN") || name.starts_with("SEGEN");
      const bool otherPair = name.size() > 5 && name.compare(2, 3, "GEN") == 0 && !ownPair;
      if (otherPair || name.ends_with("-lock") || name.ends_with("-dmlock")) continue;
      std::error_code error;
      std::filesystem::copy_file(entry.path(), scratch_.FilePath("installation/" + name), error);
      ASSERT_FALSE(error) << name << ": " << error.message();
    }
    ASSERT_TRUE(scratch_.WriteFile("installation/engine.cfg",
                                   "-Q \"" + scratch_.FilePathText("user dictionaries") + "/\"\n"));
  }

  std::string Installation() const { return scratch_.FilePathText("installation"); }
  // The user dictionary's name as the engine writes it.
  CRefString UserName() const {
    return CRefString(FromNativePath(scratch_.FilePathText("user dictionaries/ESUSER")).c_str());
  }
  std::string UserFile() const { return scratch_.FilePathText("user dictionaries/ESUSER.CDS"); }

  // translate English to Spanish on the copy, the text on standard input;
  // the build's program unless another is named.
  SRun Translate(const std::string& text, const std::string& program = WB_TRANSLATE_PROGRAM) {
    SRun run;
    if (!records_.WriteFile("in", text)) return run;
    const std::string command = "'" + program + "' --from eng --to spa --installation '" +
                                Installation() + "' < '" + records_.FilePathText("in") + "' > '" +
                                records_.FilePathText("out") + "' 2> '" +
                                records_.FilePathText("errors") + "'; echo $? > '" +
                                records_.FilePathText("code") + "'";
    if (std::system(command.c_str()) != 0) return run;
    const std::string code = records_.ReadFile("code");
    run.exitCode = code.empty() ? -1 : std::atoi(code.c_str());
    run.out = records_.ReadFile("out");
    run.errors = records_.ReadFile("errors");
    return run;
  }

  // Stores the user's translation of the headword through an engine on the
  // copy, fetched, stored and released as the workbench's editor does, in
  // a process of its own. The store leaves `storeStatus` as the session's.
  void StoreOverride(const char* headword, const char* translation, int32_t storeStatus = 0) {
    const std::string program = Installation() + "/translate";
    CChildProcess child;
    ASSERT_TRUE(child.Start([&](const CChildChannel&) -> int {
      SetEngineProgramPath(CRefString(FromNativePath(program).c_str()));
      auto engine = std::make_unique<CTranslationEngine>();
      engine->LimitToDirection(kEnglish, kSpanish);
      engine->Initialize(CWideString());
      const int32_t direction = engine->FindDirection(kEnglish, kSpanish);
      if (direction < 0) return kChildSetupFailed;
      const int32_t session = engine->OpenSession();
      engine->SetSessionDirection(session, direction);
      if (engine->TakeSessionStatus(session) != 0) return kChildSetupFailed;
      static_cast<void>(engine->GetEntryForEdit(session, kMemberMain, Wide(headword)));
      if (engine->TakeSessionStatus(session) != 0) return kStoreFailed;
      const CDictionaryEntry entry =
          MakeEditorEntry(kEnglish, kSpanish, headword, {translation}, kPosNoun);
      if (engine->StoreEntry(session, kMemberMain, Wide(headword), entry) != 0) return kStoreFailed;
      if (engine->TakeSessionStatus(session) != storeStatus) return kWrongStoreStatus;
      if (engine->ReleaseEntry(session, kMemberMain, Wide(headword)) != 0) return kStoreFailed;
      engine->CloseSession(session);
      return kChildDone;
    }));
    ExpectChildEnds(child);
  }

  CScratchDir scratch_;
  // The runs' input, output and codes, apart from the installation.
  CScratchDir records_;
};

TEST_F(TranslateUserDictionaryTest, TheCommittedEntryIsTranslatedWhileAnotherProcessHoldsTheFile) {
  const std::string text = "house\nThe house is big.\n";
  const SRun before = Translate(text);
  ASSERT_EQ(before.exitCode, 0) << before.errors;
  ASSERT_EQ(before.out.find(kOverride), std::string::npos) << before.out;

  ASSERT_NO_FATAL_FAILURE(StoreOverride("house", kOverride));
  const SRun committed = Translate(text);
  ASSERT_EQ(committed.exitCode, 0) << committed.errors;
  ASSERT_NE(committed.out.find(kOverride), std::string::npos)
      << "the user's entry is translated: " << committed.out;

  // Another process holds the user dictionary's file lock over a change of
  // its own, which it never commits.
  const CRefString userName = UserName();
  CChildProcess holder;
  ASSERT_TRUE(holder.Start([userName](const CChildChannel& channel) -> int {
    CDataManager dm;
    if (dm.Initialise(30, 1000, 4) != kDmOk) return kChildSetupFailed;
    CCtreeDictTable user(kLanguageEnglish, kLanguageSpanish, userName, kCtreeDictOpen, "", dm);
    if (user.TakeStatus() != 0 || !user.GetKeyedFile()->LockFile()) return kChildSetupFailed;
    const CCodedTextArray none;
    const CDictionaryEntry change =
        MakeEditorEntry(kEnglish, kSpanish, "house", {"choza"}, kPosNoun);
    if (user.ReplaceReadings(0, "house", change, none, none) != 0) return kChangeFailed;
    channel.Send(kHeld);
    char signal = 0;
    if (!channel.Receive(signal, kParentWaitMs) || signal != kEnd) return kChildNoGo;
    return kChildDone;
  }));
  char signal = 0;
  ASSERT_TRUE(holder.Receive(signal, kChildWaitMs)) << "the holder ended with "
                                                    << ChildExitCode(holder);
  ASSERT_EQ(signal, kHeld);

  const SRun held = Translate(text);
  EXPECT_EQ(held.exitCode, 0) << held.errors;
  EXPECT_EQ(held.out, committed.out);
  EXPECT_EQ(held.errors, "");
  ASSERT_TRUE(holder.Send(kEnd));
  ExpectChildEnds(holder);
}

// Ways a user dictionary cannot be read: each makes the damage in place
// of the file, from the bytes of a whole one. translate names the file
// (with the reason where there is one the user can act on) and stops, with
// nothing on standard output, and leaves the file as it found it.
struct SDamage {
  const char* what;
  std::function<bool(const std::filesystem::path& file, const std::string& whole)> make;
  const char* reason;
};

// What is under the name: its kind and its bytes.
std::string Contents(const std::filesystem::path& file) {
  std::error_code error;
  if (std::filesystem::is_directory(file, error)) return "a directory";
  if (!std::filesystem::exists(file, error)) return "nothing";
  std::ifstream stream(file, std::ios::binary);
  return "a file of " + std::string(std::istreambuf_iterator<char>(stream),
                                    std::istreambuf_iterator<char>());
}

bool WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(stream.flush());
}

TEST_F(TranslateUserDictionaryTest, AUserDictionaryThatCannotBeReadStopsTheRunWithTheReason) {
  ASSERT_NO_FATAL_FAILURE(StoreOverride("house", kOverride));
  const std::filesystem::path file = UserFile();
  std::string whole;
  {
    std::ifstream stream(file, std::ios::binary);
    whole.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  }
  ASSERT_GT(whole.size(), 8192u);
  const std::vector<SDamage> damages = {
      {"bytes of no keyed file",
       [](const std::filesystem::path& at, const std::string& bytes) {
         return WriteBytes(at, std::string(bytes.size(), 'x'));
       },
       ""},
      {"cut short",
       [](const std::filesystem::path& at, const std::string& bytes) {
         return WriteBytes(at, bytes.substr(0, bytes.size() / 2));
       },
       ""},
      {"a directory in its place",
       [](const std::filesystem::path& at, const std::string&) {
         return std::filesystem::create_directory(at);
       },
       ""},
  };
  for (const SDamage& damage : damages) {
    std::error_code error;
    std::filesystem::remove_all(file, error);
    ASSERT_TRUE(damage.make(file, whole)) << damage.what;
    const std::string before = Contents(file);
    const SRun run = Translate("The house is big.\n");
    EXPECT_EQ(run.exitCode, 3) << damage.what;
    EXPECT_NE(run.errors.find(file.string() + " does not open" + damage.reason), std::string::npos)
        << damage.what << ": " << run.errors;
    EXPECT_EQ(run.out, "") << damage.what;
    EXPECT_EQ(Contents(file), before) << damage.what << ": the run changed the user's file";
  }
}

TEST_F(TranslateUserDictionaryTest, AUserDictionaryTheUserMayNotReadStopsTheRunWithTheReason) {
  namespace fs = std::filesystem;
  ASSERT_NO_FATAL_FAILURE(StoreOverride("house", kOverride));
  const fs::path file = UserFile();
  // Nobody but root may read the dictionary; the run is an ordinary
  // user's, who may read the installation and write the records.
  std::error_code error;
  fs::permissions(file, fs::perms::none, error);
  for (const fs::path& folder : {scratch_.Path(), records_.Path()}) {
    fs::permissions(folder, fs::perms::all, error);
  }
  ASSERT_FALSE(error) << error.message();
  const std::string before = Contents(file);

  SRun run;
  CChildProcess child;
  ASSERT_TRUE(child.Start([&](const CChildChannel&) -> int {
    if (!RunAsOrdinaryUser()) return kChildNoUser;
    run = Translate("The house is big.\n", Installation() + "/translate");
    return run.exitCode == -1 ? kChildStepFailed : kChildDone;
  }));
  const int code = ChildExitCode(child);
  if (code == kChildNoUser) GTEST_SKIP() << "no ordinary user to run as";
  ASSERT_EQ(code, kChildDone);
  // The child's records, read back here.
  run.exitCode = std::atoi(records_.ReadFile("code").c_str());
  run.out = records_.ReadFile("out");
  run.errors = records_.ReadFile("errors");
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.errors.find(file.string() + " does not open: no permission to read it"),
            std::string::npos)
      << run.errors;
  EXPECT_EQ(run.out, "");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, error);
  EXPECT_EQ(Contents(file), before);
}

TEST_F(TranslateUserDictionaryTest, AnEmptyUserDictionaryIsReadAsNoneAndTheFirstStoreMakesItAnew) {
  const std::string text = "house\nThe house is big.\n";
  const SRun none = Translate(text);
  ASSERT_EQ(none.exitCode, 0) << none.errors;
  const std::filesystem::path file = UserFile();
  ASSERT_TRUE(WriteBytes(file, ""));

  // A reader translates as without the dictionary and leaves the file.
  const SRun empty = Translate(text);
  EXPECT_EQ(empty.exitCode, 0) << empty.errors;
  EXPECT_EQ(empty.out, none.out);
  EXPECT_EQ(empty.errors, "");
  EXPECT_EQ(Contents(file), "a file of ");

  // The first store makes the dictionary anew and tells the caller so.
  ASSERT_NO_FATAL_FAILURE(StoreOverride("house", kOverride, kTableStatusMadeAnew));
  const SRun stored = Translate(text);
  EXPECT_EQ(stored.exitCode, 0) << stored.errors;
  EXPECT_NE(stored.out.find(kOverride), std::string::npos) << stored.out;
  // Once made, a store says nothing more.
  ASSERT_NO_FATAL_FAILURE(StoreOverride("garden", kOverride));
}

}  // namespace translate_user_dictionary_test
