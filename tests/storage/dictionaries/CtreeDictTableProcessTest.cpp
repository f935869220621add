// A keyed-file dictionary seen from another process: the child makes a
// data manager of its own after the fork and ends with _exit.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "storage/TableStatus.h"
#include "storage/dictionaries/CtreeDictTable.h"
#include "storage/keyed/CtreeKeyedFile.h"
#include "support/ChildOutcome.h"
#include "support/FileLayerTest.h"
#include "support/RefStringText.h"

namespace ctree_dict_table_process_test {

// Makes a word with one noun reading. The store fills the empty handle first, then its readings
// are cleared so that the appended one stands alone.
CEntryWordHandle Entry(const char* text, const char* translation) {
  CDictRecordStore maker(kLanguageGerman, kLanguageEnglish);
  CEntryWordHandle word;
  maker.GetEntry(word);
  word.ClearReadings();
  word.AppendReading(MakeEntryInfoExHandle(text, kPosNoun, 0, GetZeroFeatureVector(),
                                           CAttributeSet(), translation, "", ""));
  return word;
}

// Leaves a set GEGEN on disk with the entries Baum, Haus and Zug. The data manager is local to
// SetUp, so the set is closed and its manager gone before a test starts a child.
class CtreeDictTableProcessTest : public CFileLayerTest {
 protected:
  void SetUp() override {
    CFileLayerTest::SetUp();
    CDataManager dm;
    ASSERT_EQ(dm.Initialise(30, 1000, 4), kDmOk);
    {
      // The scope closes the new set before the keyed file below opens it to write the records.
      CCtreeDictTable table(kLanguageGerman, kLanguageEnglish, Name("GEGEN"), kCtreeDictCreate,
                            "main", dm);
      ASSERT_EQ(table.TakeStatus(), 0);
    }
    CDictRecordStore store(kLanguageGerman, kLanguageEnglish);
    CCtreeKeyedFile file(dm, Name("GEGEN.CDS"), Name("GEGEN.CDD"), Name("GEGEN.CDI"), &store);
    ASSERT_TRUE(file.IsOpen());
    for (const auto& [text, translation] :
         {std::pair{"Baum", "tree"}, std::pair{"Haus", "house"}, std::pair{"Zug", "train"}}) {
      store.SetEntry(Entry(text, translation));
      file.WriteRecord();
      ASSERT_EQ(file.TakeStatus(), 0);
    }
  }
};

TEST_F(CtreeDictTableProcessTest, AWriteProtectedSetOpensReadOnlyAndAnswersLookups) {
  namespace fs = std::filesystem;
  // Nobody may write the set; anyone may make files in the directory, so
  // the lock files are made anew by whoever opens the set.
  std::error_code error;
  for (const fs::directory_entry& file : fs::directory_iterator(scratch_.Path(), error)) {
    const std::string leaf = file.path().filename().string();
    // The length is tested first because size() - 5 would wrap round for a shorter name.
    if (leaf.size() > 5 && leaf.compare(leaf.size() - 5, 5, "-lock") == 0) {
      fs::remove(file.path(), error);
    } else {
      fs::permissions(file.path(),
                      fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                      error);
    }
  }
  fs::permissions(scratch_.Path(), fs::perms::all, error);
  ASSERT_FALSE(error) << error.message();

  // Exit codes of the child, which tell the parent at which step it stopped.
  enum : int { kNotOpen = 20, kWritable = 21, kLookupFailed = 22, kWalkFailed = 23 };
  CChildProcess child;
  ASSERT_TRUE(child.Start([this](const CChildChannel&) -> int {
    // Root is not bound by file permissions, so the child has to become an ordinary user before it
    // opens the set; otherwise the write protection would not be put to the test.
    if (!RunAsOrdinaryUser()) return kChildNoUser;
    CDataManager dm;
    if (dm.Initialise(30, 1000, 4) != kDmOk) return kChildSetupFailed;
    CCtreeDictTable table(kLanguageGerman, kLanguageEnglish, Name("GEGEN"), kCtreeDictOpen, "",
                          dm);
    if (table.TakeStatus() != 0 || !table.IsSetOpen()) return kNotOpen;
    CDictionaryInfo info;
    table.GetInfo(info);
    if (table.IsWritable() || info.IsWritable() != 0) return kWritable;
    CEntryWordHandle entry;
    // HAUT is not stored and would sort just after HAUS; missing it must leave the status at 0.
    if (!table.FindEntry("HAUS", entry) || Text(entry.GetReadingEntryText(0)) != "Haus" ||
        table.FindEntry("HAUT", entry) || table.TakeStatus() != 0) {
      return kLookupFailed;
    }
    std::unique_ptr<CDictionaryCursor> cursor = table.CreateCursor();
    std::string walked;
    // The empty key seeks the first entry, and the steps go on until the end of the table, which
    // must not count as a failure.
    for (bool more = cursor->SeekEntry(entry, ""); more; more = cursor->NextEntry(entry)) {
      walked += Text(entry.GetReadingEntryText(0)) + " ";
    }
    if (walked != "Baum Haus Zug " || table.TakeStatus() != 0) return kWalkFailed;
    return kChildDone;
  }));
  const int code = ChildExitCode(child);
  if (code == kChildNoUser) GTEST_SKIP() << "no ordinary user to run as";
  EXPECT_EQ(code, kChildDone);
}

}  // namespace ctree_dict_table_process_test
