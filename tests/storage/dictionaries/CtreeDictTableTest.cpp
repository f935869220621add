/*
 * Checks a keyed-file dictionary table from making or opening its set, through look-ups and walks,
 * to its cache of frequent words. Typically a test puts a set on disk through the table's create
 * mode or through a keyed file with header records of its choice, writes entries with the
 * dictionary codec, then opens a table and compares its answers. Unless a test brings a second
 * data manager, its tables and files share the fixture's, and they must be destroyed before a
 * check that nothing is open. TakeStatus also resets the status, so each check speaks for the
 * calls since the one before.
 */
#include "storage/dictionaries/CtreeDictTable.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "base/files/FileRoles.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "model/words/DerivedWordBodies.h"
#include "storage/TableStatus.h"
#include "storage/keyed/CtreeKeyedFile.h"
#include "support/EditorEntries.h"
#include "support/FileLayerTest.h"
#include "support/RefStringText.h"

namespace ctree_dict_table_test {

// Given to the data manager as its size and asked for again as one free run by NothingOpen, so
// both places must use the same value.
constexpr int kPoolSize = 1000;

// Windows-1252 headwords.
const char* const kStrasse = "Stra\xDF" "e";  // Straße, key STRASSE
// The literals are split because a hex escape swallows each hex digit that follows: unsplit, the e
// of the word above would become part of the escape. The r here is no hex digit, so this split
// changes nothing.
const char* const kTuer = "T\xFC" "r";         // Tür, key TUER

// One reading of a dictionary entry. Headwords whose texts fold to the same key end up as readings
// of one entry.
struct SHeadword {
  std::string text;
  uint8_t category;
  std::string translation;
};

// A German-English dictionary: keys APFEL BAUM GEHEN HAUS STRASSE TUER ZUG.
const std::vector<SHeadword> kGerman = {
    {"Haus", kPosNoun, "house"},     {"Apfel", kPosNoun, "apple"},
    {"gehen", kPosVerb, "go"},       {"strasse", kPosVerb, "stroll"},
    {kStrasse, kPosNoun, "street"},  {kTuer, kPosNoun, "door"},
    {"Baum", kPosNoun, "tree"},      {"Zug", kPosNoun, "train"},
};

// Header records for a set. A null version leaves that record out altogether, which is a different
// case from a version record with the wrong or an empty value.
CFileResourceList Headers(const char* version, const char* journal, const char* abbreviations,
                          const char* description) {
  CFileResourceList list;
  if (version != nullptr) {
    list.Append(CFileResource(kResourceTypeVersion, "version", version, true));
  }
  list.Append(CFileResource(kResourceTypeJournal, "journal", journal, false));
  list.Append(CFileResource(kResourceTypeAbbreviations, "abbr", abbreviations, false));
  list.Append(CFileResource(kResourceTypeDescription, "desc", description, false));
  return list;
}

// Headers with the banner the table accepts, so that a test can vary the journal or the
// abbreviations and still have the set open.
CFileResourceList StandardHeaders(const char* journal = "", const char* abbreviations = "") {
  return Headers(CCtreeDictTable::kVersionBanner, journal, abbreviations, "a dictionary");
}

// The entry words of the headwords, one per key, readings in the given
// order.
std::vector<CEntryWordHandle> EntriesOf(const std::vector<SHeadword>& headwords,
                                        int32_t language, int32_t otherLanguage) {
  // Groups the headwords by folded key. The map puts the entries in key order, while the readings
  // of one key keep the order they were given in: the eight headwords of kGerman make seven
  // entries, STRASSE holding strasse and then its capitalised twin.
  std::map<std::string, std::vector<SHeadword>> byKey;
  for (const SHeadword& headword : headwords) {
    byKey[Text(MakeDictionaryKey(headword.text.c_str(), language))].push_back(headword);
  }
  std::vector<CEntryWordHandle> entries;
  for (const auto& [key, readings] : byKey) {
    CDictRecordStore maker(language, otherLanguage);
    CEntryWordHandle word;
    maker.GetEntry(word);
    word.ClearReadings();
    for (const SHeadword& reading : readings) {
      word.AppendReading(MakeEntryInfoExHandle(reading.text.c_str(), reading.category, 0,
                                               GetZeroFeatureVector(), CAttributeSet(),
                                               reading.translation.c_str(), "", ""));
    }
    entries.push_back(word);
  }
  return entries;
}

std::vector<std::string> EntryTexts(const CWordHandle& entry) {
  std::vector<std::string> texts;
  for (uint8_t i = 0; i < entry.GetReadingCount(); ++i) {
    texts.push_back(Text(entry.GetReadingEntryText(i)));
  }
  return texts;
}

// The editor's German entry of the headword, one record per translation.
CDictionaryEntry EditorEntry(const char* headword, const std::vector<std::string>& translations) {
  return MakeEditorEntry(LanguageIdToLangId(kLanguageGerman), LanguageIdToLangId(kLanguageEnglish),
                         headword, translations, kPosNoun);
}

// Gives the translation of the first reading alone. An entry without readings answers a marker
// text, so a miss can be compared like any other result and reading 0 is not asked for when there
// is none.
std::string Translation(const CWordHandle& entry) {
  return entry.GetReadingCount() == 0 ? "<none>" : Text(entry.GetReading(0).GetExtraText());
}

// A word of the source analysis, which keeps the text a step starts from.
CResolvedWordHandle GermanWord(const char* analysisText) {
  // A local handle class, there to give the word a German-English body. The resolved word is
  // assigned from it, and the analysis text is set last, on the word the caller receives, because
  // StepEntry starts from that text.
  class CPlainGermanWord : public CAnalysisWordHandle {
   public:
    CPlainGermanWord() {
      AdoptBody(new (std::nothrow) CWordBody(kLanguageGerman, kLanguageEnglish));
    }
  };
  CResolvedWordHandle word;
  word.AssignFromWord(CPlainGermanWord());
  word.SetAnalysisText(analysisText);
  return word;
}

class CtreeDictTableTest : public CFileLayerTest {
 protected:
  void SetUp() override {
    CFileLayerTest::SetUp();
    ASSERT_EQ(dm_.Initialise(30, kPoolSize, 4), kDmOk);
  }

  // The constructor already opens or makes the set, and its result waits in TakeStatus. For a
  // missing set kCtreeDictOpen reports an error, while kCtreeDictOpenOrLater reports none and
  // leaves the making to the first write.
  std::unique_ptr<CCtreeDictTable> Table(const std::string& leaf, int32_t mode,
                                         int32_t language = kLanguageGerman,
                                         const char* description = "a dictionary") {
    return std::make_unique<CCtreeDictTable>(language, kLanguageEnglish, Name(leaf), mode,
                                             description, dm_);
  }

  // Writes the headwords' records into the set through its keyed file and
  // the dictionary codec, all under one file lock.
  void WriteEntries(const std::string& leaf, const std::vector<SHeadword>& headwords,
                    int32_t language = kLanguageGerman, CDataManager* dm = nullptr) {
    // The records go in past any table, so an open table is not told of them. A test that needs a
    // second writer passes a data manager of its own.
    CDictRecordStore store(language, kLanguageEnglish);
    CCtreeKeyedFile file(dm != nullptr ? *dm : dm_, Name(leaf + ".CDS"), Name(leaf + ".CDD"),
                         Name(leaf + ".CDI"), &store);
    ASSERT_TRUE(file.IsOpen());
    ASSERT_TRUE(file.LockFile());
    for (const CEntryWordHandle& entry : EntriesOf(headwords, language, kLanguageEnglish)) {
      store.SetEntry(entry);
      file.WriteRecord();
      ASSERT_EQ(file.TakeStatus(), 0);
    }
    // Unlocking is the step that commits the records, so the status is taken once more after it.
    file.UnlockFile();
    ASSERT_EQ(file.TakeStatus(), 0);
  }

  // A new dictionary made by the table itself, then filled.
  void MakeDictionary(const std::string& leaf, const std::vector<SHeadword>& headwords,
                      int32_t language = kLanguageGerman) {
    // The temporary table is destroyed at the end of this statement, so the set is closed again
    // before WriteEntries opens it.
    ASSERT_EQ(Table(leaf, kCtreeDictCreate, language)->TakeStatus(), 0);
    WriteEntries(leaf, headwords, language);
  }

  // A set in the superfile with the header records given.
  void MakeSetWithHeaders(const std::string& leaf, const CFileResourceList& headers) {
    CDictRecordStore store(kLanguageGerman, kLanguageEnglish);
    CCtreeKeyedFile file(dm_, Name(leaf + ".CDS"), Name(leaf + ".CDD"), Name(leaf + ".CDI"),
                         &store, headers);
    // The constructor has already tried to open a set that is not there yet. The code this leaves
    // is taken here, so that it does not stand in the way of Create.
    file.TakeStatus();
    ASSERT_TRUE(file.Create(Name(leaf + ".CDS"), Name(leaf + ".CDD"), Name(leaf + ".CDI"), false));
  }

  // A free run as long as the whole pool can start at 0 only while no file number is in use, so a
  // single file left open makes this false.
  bool NothingOpen() { return dm_.FreeFileNumber(kPoolSize) == 0; }

  CDataManager dm_;
};

// --- Construction modes ---

TEST_F(CtreeDictTableTest, CreatingWritesTheFourHeaderRecordsAndTheCompanionIntoOneSuperfile) {
  {
    auto table = Table("GEUSER", kCtreeDictCreate, kLanguageGerman, "my words");
    EXPECT_EQ(table->TakeStatus(), 0);
    EXPECT_TRUE(table->IsSetOpen());
    EXPECT_EQ(table->GetEntryCount(), 0);
    ASSERT_NE(table->GetSecondaryIndexStore(), nullptr);
    EXPECT_TRUE(table->GetSecondaryIndexStore()->IsOpen());
    EXPECT_EQ(table->GetCache().GetCount(), 0u);
  }
  EXPECT_TRUE(NothingOpen());
  EXPECT_TRUE(scratch_.Exists("GEUSER.CDS"));
  // These names would appear if the main files or the companion were made beside the superfile
  // instead of inside it.
  for (const char* loose : {"GEUSER.CDD", "GEUSER.CDI", "GEUSER.CID", "GEUSER.CII", "CID", "CII"}) {
    EXPECT_FALSE(scratch_.Exists(loose)) << loose;
  }
  // Read back with expectations that take any value.
  CDictRecordStore store(kLanguageGerman, kLanguageEnglish);
  CCtreeKeyedFile file(dm_, Name("GEUSER.CDS"), Name("GEUSER.CDD"), Name("GEUSER.CDI"), &store,
                       Headers("", "", "", ""));
  ASSERT_TRUE(file.IsOpen());
  // The banner is written out here instead of using kVersionBanner, so a change of the constant,
  // which would shut out dictionaries already on disk, fails the test.
  EXPECT_EQ(Text(file.FindResourceValue(kResourceTypeVersion)), "Veltranis Dictionary Ver. CT1.01");
  EXPECT_EQ(Text(file.FindResourceValue(kResourceTypeJournal)), "");
  EXPECT_EQ(Text(file.FindResourceValue(kResourceTypeAbbreviations)), "");
  EXPECT_EQ(Text(file.FindResourceValue(kResourceTypeDescription)), "my words");
}

TEST_F(CtreeDictTableTest, CreatingOverAnExistingSetGivesAlreadyExistsAndKeepsIt) {
  MakeDictionary("GEGEN", kGerman);
  auto table = Table("GEGEN", kCtreeDictCreate);
  // The status reports the clash, yet the table has opened the set that was there and can be used:
  // the seven entries are still counted and found.
  EXPECT_EQ(table->TakeStatus(), TBL_FILE_ALREADY_EXISTS);
  EXPECT_TRUE(table->IsSetOpen());
  EXPECT_EQ(table->GetEntryCount(), 7);
  CEntryWordHandle entry;
  EXPECT_TRUE(table->FindEntry("HAUS", entry));
}

TEST_F(CtreeDictTableTest, OpeningAMissingMainDictionaryGivesFileNotFound) {
  // A main dictionary is also looked for in the program directory. GEGEN is in neither place here,
  // so the error stands.
  auto table = Table("sub/GEGEN", kCtreeDictOpen);
  EXPECT_EQ(table->TakeStatus(), TBL_FILE_NOT_FOUND);
  EXPECT_FALSE(table->IsSetOpen());
  CEntryWordHandle entry;
  EXPECT_FALSE(table->FindEntry("HAUS", entry));
  EXPECT_EQ(table->TakeStatus(), 0) << "a table without a set finds nothing, without error";
}

TEST_F(CtreeDictTableTest, AMissingUserDictionaryOpensEmptyWithoutErrorAndMakesNoFiles) {
  auto table = Table("GEUSER", kCtreeDictOpenOrLater);
  EXPECT_EQ(table->TakeStatus(), 0);
  EXPECT_FALSE(table->IsSetOpen());
  EXPECT_EQ(table->GetEntryCount(), 0);
  // There is no file to be writable yet; the answer is yes because the first write will create the
  // set.
  EXPECT_TRUE(table->IsWritable());
  CEntryWordHandle entry;
  EXPECT_FALSE(table->FindEntry("HAUS", entry));
  EXPECT_FALSE(table->FindNearest("HAUS", entry));
  EXPECT_FALSE(table->ContainsKey("HAUS"));
  EXPECT_FALSE(table->NextEntry(entry));
  EXPECT_EQ(Text(table->GetKeyAtPosition(50)), "");
  EXPECT_EQ(table->TakeStatus(), 0);
  EXPECT_FALSE(scratch_.Exists("GEUSER.CDS"));
}

TEST_F(CtreeDictTableTest, AUserSetLeftUnfinishedIsMadeAnewByTheNextWrite) {
  // What a maker killed between its steps left, by the data manager's own
  // steps of making a set. Opening it changes nothing: a file that does
  // not open as a set is the table's failure (a superfile that holds no
  // member is no set at all), but for an empty file, which holds no edit
  // and stands for no set yet; only the write, about to make the set,
  // clears it.
  const struct {
    const char* name;
    std::function<void()> leave;
    // The status expected when the table first opens what was left behind.
    int32_t opened;
  } cases[] = {
      {"an empty file", [&] { ASSERT_TRUE(scratch_.WriteFile("GEUSER.CDS", "")); }, 0},
      {"a superfile without members",
       [&] {
         const int number = dm_.FreeFileNumber(1);
         // Makes the superfile and closes it at once, as if its maker had stopped before adding
         // the first member.
         ASSERT_EQ(dm_.CreateDataFile(number, Name("GEUSER.CDS"), 0, 0, kDmCreateSuperfileMode),
                   kDmOk);
         static_cast<void>(dm_.CloseFile(number, 0));
       },
       0},
      {"members without their header records",
       [&] { MakeSetWithHeaders("GEUSER", CFileResourceList()); }, TBL_BAD_VERSION},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.leave();
    // A failed assertion inside leave returns from the lambda alone, so the file is checked here
    // before the case goes on.
    ASSERT_TRUE(scratch_.Exists("GEUSER.CDS"));
    {
      auto table = Table("GEUSER", kCtreeDictOpenOrLater);
      EXPECT_EQ(table->TakeStatus(), c.opened);
      EXPECT_FALSE(table->IsSetOpen());
      EXPECT_TRUE(scratch_.Exists("GEUSER.CDS"));
      // The write succeeds in all three cases, even after the open reported TBL_BAD_VERSION,
      // because none of the leftovers holds an entry. The table opened next uses the strict mode
      // to prove that a complete set is now on disk.
      EXPECT_EQ(table->AddReadings(0, "Haus", EditorEntry("Haus", {"house"}), CCodedTextArray()),
                0);
    }
    auto table = Table("GEUSER", kCtreeDictOpen);
    EXPECT_EQ(table->TakeStatus(), 0);
    CEntryWordHandle entry;
    EXPECT_TRUE(table->FindEntry("HAUS", entry));
    EXPECT_EQ(Translation(entry), "house");
    // Closes the set before its file is removed, so that the next case starts with nothing there.
    table.reset();
    std::error_code error;
    std::filesystem::remove(scratch_.FilePath("GEUSER.CDS"), error);
  }
}

TEST_F(CtreeDictTableTest, AUserSetThatHoldsEntriesIsNeverDiscarded) {
  // The same bad version as an unfinished set, but with one entry stored. That entry is what makes
  // the difference: the write is refused with the open's own error instead of making the set anew.
  MakeSetWithHeaders("GEUSER", Headers("Another Dictionary Ver. 2", "", "", ""));
  WriteEntries("GEUSER", {{"Haus", kPosNoun, "house"}});
  auto table = Table("GEUSER", kCtreeDictOpenOrLater);
  EXPECT_EQ(table->TakeStatus(), TBL_BAD_VERSION);
  EXPECT_EQ(table->AddReadings(0, "Zug", EditorEntry("Zug", {"train"}), CCodedTextArray()),
            TBL_BAD_VERSION);
  table.reset();
  CDictRecordStore store(kLanguageGerman, kLanguageEnglish);
  // Opened without expected header records, so the foreign banner does not keep the keyed file
  // from opening and the entries can be counted.
  CCtreeKeyedFile file(dm_, Name("GEUSER.CDS"), Name("GEUSER.CDD"), Name("GEUSER.CDI"), &store);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.GetRecordCount(), 1) << "the entries stay where they were";
}

TEST_F(CtreeDictTableTest, OnlyTheExactVersionBannerOpens) {
  // The banner is compared as a whole: one trailing blank is enough to refuse a set, and a missing
  // record is refused like a wrong one.
  const struct {
    const char* name;
    const char* version;
  } cases[] = {
      {"older banner", "Veltranis Dictionary Ver. CT1.00"},
      {"trailing blank", "Veltranis Dictionary Ver. CT1.01 "},
      {"flat banner", "7.00 Dictionary"},
      {"no version record", nullptr},
  };
  int n = 0;
  for (const auto& c : cases) {
    // A new name for each case, so that no case opens the set of the one before.
    const std::string leaf = "V" + std::to_string(n++);
    MakeSetWithHeaders(leaf, Headers(c.version, "", "", ""));
    auto table = Table(leaf, kCtreeDictOpen);
    EXPECT_EQ(table->TakeStatus(), TBL_BAD_VERSION) << c.name;
    EXPECT_FALSE(table->IsSetOpen()) << c.name;
  }
  // The counterpart: the same way of making a set, with the right banner, opens without error.
  MakeSetWithHeaders("good", StandardHeaders());
  EXPECT_EQ(Table("good", kCtreeDictOpen)->TakeStatus(), 0);
}

TEST_F(CtreeDictTableTest, AReopenedDictionaryFindsItsEntriesAgain) {
  MakeDictionary("GEGEN", kGerman);
  auto table = Table("GEGEN", kCtreeDictOpen);
  ASSERT_EQ(table->TakeStatus(), 0);
  EXPECT_EQ(table->GetEntryCount(), 7);
  // Opening again on a table that is already open has to let go of the first set. A file left
  // behind would show in the NothingOpen check at the end.
  EXPECT_TRUE(table->Open(Name("GEGEN")));
  EXPECT_EQ(table->TakeStatus(), 0);
  EXPECT_EQ(table->GetEntryCount(), 7);
  CEntryWordHandle entry;
  ASSERT_TRUE(table->FindEntry("TUER", entry));
  EXPECT_EQ(EntryTexts(entry), std::vector<std::string>{kTuer});
  EXPECT_TRUE(table->GetSecondaryIndexStore()->IsOpen());
  table.reset();
  EXPECT_TRUE(NothingOpen()) << "reopening left nothing of the first set open";
}

TEST_F(CtreeDictTableTest, AMainDictionaryAbsentFromItsDirectoryOpensFromTheProgramDirectory) {
  MakeDictionary("GEGEN", kGerman);
  ASSERT_TRUE(scratch_.MakeDirectory("elsewhere"));
  // The directory elsewhere exists but is empty, so the table falls back to the set in root_ and
  // its base name changes to where the set was found.
  auto table = Table("elsewhere/GEGEN", kCtreeDictOpen);
  EXPECT_EQ(table->TakeStatus(), 0);
  ASSERT_TRUE(table->IsSetOpen());
  EXPECT_EQ(Text(table->GetBaseName()), root_ + "GEGEN");
  CEntryWordHandle entry;
  EXPECT_TRUE(table->FindEntry("HAUS", entry));
  // Only a main dictionary looks there.
  auto user = Table("elsewhere/GEGEN", kCtreeDictOpenOrLater);
  // For a user dictionary the same missing path means not created yet, so the table stays without
  // a set instead of taking the one in the program directory.
  EXPECT_EQ(user->TakeStatus(), 0);
  EXPECT_FALSE(user->IsSetOpen());
}

TEST_F(CtreeDictTableTest, TheJournalIsOnOnlyForExactlyOne) {
  // The value is compared without trimming: a 1 with a blank after it leaves the journal off, like
  // any other text.
  const struct {
    const char* value;
    bool on;
  } cases[] = {{"1", true}, {"1 ", false}, {"yes", false}, {"", false}, {"0", false}};
  int n = 0;
  for (const auto& c : cases) {
    const std::string leaf = "J" + std::to_string(n++);
    MakeSetWithHeaders(leaf, StandardHeaders(c.value));
    auto table = Table(leaf, kCtreeDictOpen);
    ASSERT_EQ(table->TakeStatus(), 0) << "'" << c.value << "'";
    EXPECT_EQ(table->HasJournal(), c.on) << "'" << c.value << "'";
    CDictionaryInfo info;
    table->GetInfo(info);
    EXPECT_EQ(info.IsJournalOn(), c.on ? 1 : 0) << "'" << c.value << "'";
  }
}

TEST_F(CtreeDictTableTest, TheAbbreviationsComeFromTheirHeaderRecord) {
  // The list is cut at each bar, blanks around a piece are dropped and empty pieces are skipped,
  // so this text yields DR., USW. and Z.B. and no empty word.
  MakeSetWithHeaders("GEGEN", StandardHeaders("", "DR.| USW. ||Z.B."));
  auto table = Table("GEGEN", kCtreeDictOpen);
  ASSERT_EQ(table->TakeStatus(), 0);
  for (const char* word : {"DR.", "USW.", "Z.B."}) {
    EXPECT_TRUE(table->GetAbbreviations().Contains(word)) << word;
  }
  EXPECT_FALSE(table->GetAbbreviations().Contains(""));
}

// --- Information and flags ---

TEST_F(CtreeDictTableTest, InfoNamesTheDictionaryAfterItsPairLetters) {
  MakeDictionary("GEUSER", kGerman);
  // The description given here must lose to the one stored in the set's header. The name comes
  // from the file name: GEUSER without its two pair letters GE is USER.
  auto table = Table("GEUSER", kCtreeDictOpen, kLanguageGerman, "ignored: the set's own counts");
  ASSERT_EQ(table->TakeStatus(), 0);
  CDictionaryInfo info;
  table->GetInfo(info);
  EXPECT_EQ(Text(info.GetName()), "USER");
  EXPECT_EQ(Text(info.GetDescription()), "a dictionary");
  EXPECT_EQ(info.GetFirstLanguageId(), 7);
  EXPECT_EQ(info.GetSecondLanguageId(), 9);
  EXPECT_EQ(info.IsWritable(), 1);
  EXPECT_EQ(info.IsJournalOn(), 0);
  EXPECT_EQ(info.IsShared(), 0);
  EXPECT_EQ(info.IsActive(), 1);
  CDictionaryInfoArray list;
  EXPECT_TRUE(table->CollectInfo(list));
  EXPECT_EQ(list.GetCount(), 1u);
  EXPECT_EQ(Text(list.GetAt(0).GetName()), "USER");
  EXPECT_EQ(table->GetCurrentOrdinal(), 0);
}

TEST_F(CtreeDictTableTest, ATableIsSharedOnlyInTheSharedDirectoryWhenThatIsNotTheDictionaryOne) {
  SetSharedDirectory(Name("shared"));  // kept upper-cased
  SetDirectoryQ(Name("q"));
  // Read back instead of built from the name, because the setter changes the letters and the
  // comparison with a table's directory is exact.
  const std::string sharedDirectory = Text(GetSharedDirectory());
  std::string lowerCase = sharedDirectory;
  // tolower is undefined for negative values other than EOF, which a plain char above 127 can be,
  // hence the cast.
  for (char& c : lowerCase) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const struct {
    std::string base;
    bool shared;
  } cases[] = {
      {sharedDirectory + "GEUSER", true},
      // The same directory in other letters is not the shared directory.
      {lowerCase + "GEUSER", false},
      {root_ + "GEUSER", false},
      {sharedDirectory + "sub/GEUSER", false},
  };
  for (const auto& c : cases) {
    // No set exists under these names. The mode opens without one, and the answer depends on the
    // path alone: the directory must match letter for letter, and a directory below it does not
    // count.
    CCtreeDictTable table(kLanguageGerman, kLanguageEnglish, c.base.c_str(), kCtreeDictOpenOrLater,
                          "", dm_);
    EXPECT_EQ(table.IsShared(), c.shared) << c.base;
  }
  // With both directories set to the same place, a dictionary there counts as an ordinary one, so
  // the path that was shared above is no longer shared.
  SetDirectoryQ(Name("shared"));
  CCtreeDictTable table(kLanguageGerman, kLanguageEnglish, (sharedDirectory + "GEUSER").c_str(),
                        kCtreeDictOpenOrLater, "", dm_);
  EXPECT_FALSE(table.IsShared()) << "the shared directory is the dictionary directory";
}

TEST_F(CtreeDictTableTest, ACompanionBesideASetOfTwoFilesIsOpenedWithTheSetsDirectory) {
  {
    CDictRecordStore store(kLanguageGerman, kLanguageEnglish);
    CCtreeKeyedFile file(dm_, Name("GEGEN.CDS"), Name("GEGEN.CDD"), Name("GEGEN.CDI"), &store,
                         StandardHeaders());
    file.TakeStatus();
    // An empty superfile name makes the set as two loose files. Its superfile number is then -1,
    // the same value the companion below is made with to stand in files of its own.
    ASSERT_TRUE(file.Create(CRefString(), Name("GEGEN.CDD"), Name("GEGEN.CDI"), false));
    CSecondaryIndexStore companion(-1, Name("GEGEN"), kLanguageGerman, true, dm_);
    ASSERT_TRUE(companion.IsOpen());
  }
  auto table = Table("GEGEN", kCtreeDictOpen);
  ASSERT_EQ(table->TakeStatus(), 0);
  EXPECT_EQ(table->GetKeyedFile()->GetSuperfileNumber(), -1);
  ASSERT_NE(table->GetSecondaryIndexStore(), nullptr);
  EXPECT_TRUE(table->GetSecondaryIndexStore()->IsOpen());
}

// --- Lookups ---

TEST_F(CtreeDictTableTest, FindEntryAnswersEveryHeadwordOfTheKeyAndNothingForOthers) {
  MakeDictionary("GEGEN", kGerman);
  auto table = Table("GEGEN", kCtreeDictOpen);
  CEntryWordHandle entry;
  ASSERT_TRUE(table->FindEntry("STRASSE", entry));
  EXPECT_EQ(EntryTexts(entry), (std::vector<std::string>{"strasse", kStrasse}));
  EXPECT_TRUE(table->ContainsKey("STRASSE"));
  // One key that is the start of a stored key, one that continues a stored key, one before the
  // first and one after the last, so that a search landing on a neighbour is not taken for a hit.
  const char* absent[] = {"HAU", "HAUSE", "AAA", "ZZZ"};
  for (const char* key : absent) {
    EXPECT_FALSE(table->FindEntry(key, entry)) << key;
    // The word still held STRASSE's readings before the first of these misses, so a miss has to
    // empty it.
    EXPECT_EQ(entry.GetReadingCount(), 0) << key;
    EXPECT_FALSE(table->ContainsKey(key)) << key;
    EXPECT_EQ(table->TakeStatus(), 0) << key;
  }
}

TEST_F(CtreeDictTableTest, FindNearestReadsTheKeyOrTheOneBeforeItOrTheFirst) {
  MakeDictionary("GEGEN", kGerman);
  auto table = Table("GEGEN", kCtreeDictOpen);
  // HAUT is not stored, so the key before it, HAUS, answers; TU falls back to STRASSE, whose first
  // reading is stroll. Nothing comes before A, so the first entry, APFEL, answers instead.
  const struct {
    const char* key;
    const char* translation;
  } cases[] = {{"HAUS", "house"}, {"HAUT", "house"}, {"A", "apple"}, {"ZZZ", "train"},
               {"TUER", "door"},  {"TU", "stroll"}};
  for (const auto& c : cases) {
    CEntryWordHandle entry;
    EXPECT_TRUE(table->FindNearest(c.key, entry)) << c.key;
    EXPECT_EQ(Translation(entry), c.translation) << c.key;
  }
  // With no entry at all there is nothing near, and that is a plain no rather than an error.
  auto empty = Table("EMPTY", kCtreeDictCreate);
  CEntryWordHandle entry;
  EXPECT_FALSE(empty->FindNearest("HAUS", entry));
  EXPECT_EQ(empty->TakeStatus(), 0);
}

TEST_F(CtreeDictTableTest, HeadwordsMatchExactlyWithinTheirKey) {
  MakeDictionary("GEGEN", kGerman);
  auto table = Table("GEGEN", kCtreeDictOpen);
  // The key finds the record, then the text is compared as written: Haus and haus both fold to
  // HAUS, but only the stored spelling counts as a headword.
  EXPECT_TRUE(table->HasHeadword(0, "Haus"));
  EXPECT_FALSE(table->HasHeadword(0, "haus")) << "only the capitalised form is stored";
  EXPECT_TRUE(table->HasHeadword(0, kStrasse));
  EXPECT_FALSE(table->HasHeadword(0, "Hausboot"));

  CDictionaryEntry entry;
  // A miss still fills in the language pair, so the caller gets an empty entry it can go on to
  // edit.
  table->GetEntry(entry, 0, "haus");
  EXPECT_EQ(entry.GetReadings().GetCount(), 0u);
  EXPECT_EQ(entry.GetFirstLanguageId(), 7);
  EXPECT_EQ(entry.GetSecondLanguageId(), 9);

  table->GetEntry(entry, 0, kStrasse);
  // The record under STRASSE holds two readings; the one spelled strasse must not come along.
  ASSERT_EQ(entry.GetReadings().GetCount(), 1u);
  const CEntryRecord& record = entry.GetReadings().GetAt(0);
  EXPECT_EQ(Text(record.GetText()), kStrasse);
  EXPECT_EQ(record.GetCategory(), kPosNoun);
  EXPECT_EQ(Text(record.GetString1()), "street");
  EXPECT_EQ(table->TakeStatus(), 0);
}

TEST_F(CtreeDictTableTest, LookupsReadTheLastCommitWhileAnotherProcessHoldsTheFileLock) {
  MakeDictionary("GEGEN", kGerman);
  auto table = Table("GEGEN", kCtreeDictOpen);
  // A second data manager in the same process plays the part of the other process, with its own
  // open files and its own lock.
  CDataManager other;
  ASSERT_EQ(other.Initialise(30, kPoolSize, 4), kDmOk);
  CDictRecordStore store(kLanguageGerman, kLanguageEnglish);
  CCtreeKeyedFile holder(other, Name("GEGEN.CDS"), Name("GEGEN.CDD"), Name("GEGEN.CDI"), &store);
  // The other process changes an entry under its file lock and has not
  // committed the change yet.
  ASSERT_TRUE(holder.LockFile());
  store.SetEntry(EntriesOf({{"Haus", kPosNoun, "building"}}, kLanguageGerman, kLanguageEnglish)[0]);
  // The new text is written but not committed, since the file lock is still held. The look-ups
  // below must neither wait for the lock nor see the word building.
  holder.WriteRecord();
  ASSERT_EQ(holder.TakeStatus(), 0);

  // Each lookup's translation of what it found.
  const auto found = [](bool answered, const CWordHandle& entry) {
    return answered ? Translation(entry) : std::string("<not found>");
  };
  const std::vector<std::pair<const char*, std::function<std::string()>>> lookups = {
      {"FindEntry",
       [&] {
         CEntryWordHandle entry;
         return found(table->FindEntry("HAUS", entry), entry);
       }},
      {"FindNearest",
       [&] {
         CEntryWordHandle entry;
         return found(table->FindNearest("HAUS", entry), entry);
       }},
      {"StepEntry from the word before",
       [&] {
         // The entry after GEHEN is HAUS, so this step arrives at the changed record by a
         // different route from a search for its key.
         CResolvedWordHandle word = GermanWord("gehen");
         return found(table->StepEntry(1, 0, word), word);
       }},
  };
  for (const auto& [name, lookup] : lookups) {
    EXPECT_EQ(lookup(), "house") << name;
    EXPECT_EQ(table->TakeStatus(), 0) << name;
  }
  EXPECT_TRUE(table->ContainsKey("HAUS"));
  // Giving up the lock commits the change, and the same open table must see it at its next
  // look-up.
  holder.UnlockFile();
  CEntryWordHandle entry;
  EXPECT_TRUE(table->FindEntry("HAUS", entry));
  EXPECT_EQ(Translation(entry), "building") << "the change is read once committed";
}

// --- Walking ---

TEST_F(CtreeDictTableTest, TheCursorWalksEveryEntryInKeyOrderBothWays) {
  MakeDictionary("GEGEN", kGerman);
  auto table = Table("GEGEN", kCtreeDictOpen);
  std::unique_ptr<CDictionaryCursor> cursor = table->CreateCursor();
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->GetKind(), 2);
  // First translations in key order: APFEL, BAUM, GEHEN, HAUS, STRASSE, TUER, ZUG. STRASSE shows
  // as stroll because the verb was written first.
  const std::vector<std::string> order{"apple", "tree", "go", "house", "stroll", "door", "train"};

  CEntryWordHandle entry;
  ASSERT_TRUE(cursor->SeekEntry(entry, ""));
  std::vector<std::string> forward{Translation(entry)};
  while (cursor->NextEntry(entry)) forward.push_back(Translation(entry));
  EXPECT_EQ(forward, order);
  EXPECT_EQ(table->TakeStatus(), 0) << "the end of the table is no failure";

  // No key is as high as ZZZ, so the seek lands on the last entry and the walk can go back from
  // there.
  ASSERT_TRUE(cursor->SeekEntry(entry, "ZZZ"));
  std::vector<std::string> backward{Translation(entry)};
  while (cursor->PreviousEntry(entry)) backward.push_back(Translation(entry));
  EXPECT_EQ(backward, std::vector<std::string>(order.rbegin(), order.rend()));
  EXPECT_EQ(table->TakeStatus(), 0) << "the start of the table is no failure";

  // The cursor has no position of its own: a lookup moves it.
  EXPECT_TRUE(table->FindEntry("HAUS", entry));
  // The look-up above left the table at HAUS, so the next entry is STRASSE. A walk that makes
  // look-ups of its own on the same table has to seek again before it goes on.
  EXPECT_TRUE(cursor->NextEntry(entry));
  EXPECT_EQ(Translation(entry), "stroll");
  EXPECT_TRUE(cursor->ReadCurrentEntry(entry));
  EXPECT_EQ(Translation(entry), "stroll");
  EXPECT_TRUE(cursor->FindEntry(entry, "GEHEN"));
  EXPECT_FALSE(cursor->FindEntry(entry, "GEHT"));
  // The word held a found entry before, and the failed search must empty it.
  EXPECT_EQ(entry.GetReadingCount(), 0);
}

TEST_F(CtreeDictTableTest, StepEntryMovesFromTheEntrysOwnHeadword) {
  MakeDictionary("GEGEN", kGerman);
  auto table = Table("GEGEN", kCtreeDictOpen);
  CEntryWordHandle entry;
  ASSERT_TRUE(table->FindEntry("HAUS", entry));
  // The step starts from the headword in the word itself: HAUS leads to STRASSE, that to TUER, and
  // the step back returns to STRASSE.
  ASSERT_TRUE(table->StepEntry(1, 0, entry));
  EXPECT_EQ(Translation(entry), "stroll");
  ASSERT_TRUE(table->StepEntry(1, 0, entry));
  EXPECT_EQ(Translation(entry), "door");
  ASSERT_TRUE(table->StepEntry(-1, 0, entry));
  EXPECT_EQ(Translation(entry), "stroll");

  // An analysed word steps from its analysis text, present or not, and
  // keeps the new headword as its next starting point.
  const struct {
    const char* text;
    int32_t direction;
    const char* translation;
  } cases[] = {{"Hb", 1, "stroll"}, {"Hb", -1, "house"}, {"Haus", 1, "stroll"},
               {"Haus", -1, "go"},  {"Aaa", 1, "apple"}, {"Zzz", -1, "train"}};
  for (const auto& c : cases) {
    CResolvedWordHandle word = GermanWord(c.text);
    ASSERT_TRUE(table->StepEntry(c.direction, 0, word)) << c.text << " " << c.direction;
    EXPECT_EQ(Translation(word), c.translation) << c.text << " " << c.direction;
    // The analysis text has to follow the step; if it kept the old text, the next step would start
    // from the same place and find the same entry again.
    EXPECT_EQ(Text(word.GetAnalysisText()), Text(word.GetReadingEntryText(0))) << c.text;
  }
  // Stepping past either end answers false, and the status checked below must stay 0.
  CResolvedWordHandle last = GermanWord("Zug");
  EXPECT_FALSE(table->StepEntry(1, 0, last));
  CResolvedWordHandle first = GermanWord("Apfel");
  EXPECT_FALSE(table->StepEntry(-1, 0, first));
  EXPECT_EQ(table->TakeStatus(), 0);
}

TEST_F(CtreeDictTableTest, StepEntryWithACategorySkipsOtherEntriesToTheEnd) {
  MakeDictionary("GEGEN", kGerman);
  auto table = Table("GEGEN", kCtreeDictOpen);
  // From APFEL the step passes BAUM, a noun, and stops at GEHEN. The next passes HAUS and stops at
  // STRASSE, and the last passes TUER and ZUG and runs out of entries.
  CResolvedWordHandle word = GermanWord("Apfel");
  ASSERT_TRUE(table->StepEntry(1, kPosVerb, word));
  EXPECT_EQ(Translation(word), "go");
  ASSERT_TRUE(table->StepEntry(1, kPosVerb, word));
  EXPECT_EQ(Translation(word), "stroll") << "the first reading of STRASSE is the verb";
  EXPECT_FALSE(table->StepEntry(1, kPosVerb, word));
  EXPECT_EQ(table->TakeStatus(), 0);
}

TEST_F(CtreeDictTableTest, KeysAtPositionsSpanTheIndex) {
  MakeDictionary("GEGEN", kGerman);
  auto table = Table("GEGEN", kCtreeDictOpen);
  EXPECT_EQ(Text(TrimBlanks(table->GetKeyAtPosition(0))), "APFEL");
  // Keys come back at their full fixed width, padded with blanks, so a caller has to trim them
  // before comparing.
  EXPECT_EQ(table->GetKeyAtPosition(0).GetLength(), CKeyField::kWidth);
  EXPECT_EQ(Text(TrimBlanks(table->GetKeyAtPosition(7))), "ZUG");
  // Seven entries make 7 the last valid position. One further gives an empty key and, on an open
  // set, the status TBL_RECNOTFOUND.
  EXPECT_EQ(Text(table->GetKeyAtPosition(8)), "");
  EXPECT_EQ(table->TakeStatus(), TBL_RECNOTFOUND);
}

// --- The longest prefix ---

TEST_F(CtreeDictTableTest, TheLongestPrefixIsFoundAtEveryLengthElisionsIncluded) {
  const std::vector<SHeadword> french = {
      {"a", kPosPreposition, "to"},     {"l'", kPosArticle, "the"},
      {"l'ab", kPosNoun, "ab"},         {"l'ac", kPosNoun, "ac"},
      {"la", kPosArticle, "the (f)"},   {"lampe", kPosNoun, "lamp"},
      {"maison", kPosNoun, "house"},
  };
  MakeDictionary("FREN", french, kLanguageFrench);
  auto table = Table("FREN", kCtreeDictOpen, kLanguageFrench);
  ASSERT_EQ(table->TakeStatus(), 0);
  // The answer is the longest stored key that starts the text, with its length. LAMPES gives LAMPE
  // with 5; LAC has no key of its own and falls back to LA with 2; MAIS finds nothing because
  // MAISON is longer than the text.
  const struct {
    const char* text;
    bool found;
    uint8_t length;
    const char* translation;
  } cases[] = {
      // Keys between "L'" and the text stop the walk; the elided article
      // is still found.
      {"L'AMOUR", true, 2, "the"},
      {"L'ABRI", true, 4, "ab"},
      {"LAMPES", true, 5, "lamp"},
      {"LAC", true, 2, "the (f)"},
      {"AB", true, 1, "to"},
      {"MAISON", true, 6, "house"},
      // The walk ends at keys below the first four characters, without
      // reaching the start of the table.
      {"MAIS", false, 0, "<none>"},
      {"ZOO", false, 0, "<none>"},
  };
  for (const auto& c : cases) {
    CEntryWordHandle entry;
    // Starts at 99, so the cases that find nothing also show that the length is set to 0 and not
    // left as it was.
    uint8_t length = 99;
    EXPECT_EQ(table->FindLongestPrefix(c.text, length, entry), c.found) << c.text;
    EXPECT_EQ(length, c.length) << c.text;
    EXPECT_EQ(Translation(entry), c.translation) << c.text;
    EXPECT_EQ(table->TakeStatus(), 0) << c.text;
  }
}

// --- The frequent-entry cache ---

TEST_F(CtreeDictTableTest, FrequentWordsAreCachedByTheirKeys) {
  MakeDictionary("GEGEN", kGerman);
  // The list is read when the table opens. Blanks around a word and one trailing tab are dropped,
  // an empty line adds nothing, and the last word counts without a line end.
  ASSERT_TRUE(scratch_.WriteFile("GEGEN.frq",
                                 "Haus\t\r\n  Zug  \r\nBa\tum\r\nfehlt\r\nApfel\t\t\r\n" +
                                     std::string(kTuer) + "\r\n\r\ngehen"));
  auto table = Table("GEGEN", kCtreeDictOpen);
  ASSERT_EQ(table->TakeStatus(), 0);
  const CFrequentEntryCache& cache = table->GetCache();
  // Haus, Zug, the word for door and gehen. The word fehlt is in the list but not in the
  // dictionary, so no entry is kept for it.
  EXPECT_EQ(cache.GetCount(), 4u);
  for (const char* key : {"HAUS", "ZUG", "TUER", "GEHEN"}) EXPECT_TRUE(cache.Contains(key)) << key;
  // A tab inside a line stays, and of two trailing tabs one.
  EXPECT_FALSE(cache.Contains("APFEL"));
  EXPECT_FALSE(cache.Contains("BAUM"));
}

TEST_F(CtreeDictTableTest, ACachedEntryIsAnsweredFromMemoryUntilItsKeyIsWritten) {
  MakeDictionary("GEGEN", kGerman);
  ASSERT_TRUE(scratch_.WriteFile("GEGEN.frq", "Haus\r\n"));
  auto table = Table("GEGEN", kCtreeDictOpen);
  // Makes sure the entry was loaded at opening, before the other writer changes it; otherwise the
  // old answer expected below would prove nothing.
  ASSERT_TRUE(table->GetCache().Contains("HAUS"));

  // Another writer changes both records.
  CDataManager other;
  ASSERT_EQ(other.Initialise(30, kPoolSize, 4), kDmOk);
  // Zug is changed along with Haus but is not in the frequency list, so it shows that the table
  // does read the new records from the file.
  WriteEntries("GEGEN", {{"Haus", kPosNoun, "home"}, {"Zug", kPosNoun, "procession"}},
               kLanguageGerman, &other);

  CEntryWordHandle entry;
  ASSERT_TRUE(table->FindEntry("ZUG", entry));
  EXPECT_EQ(Translation(entry), "procession") << "an entry not cached is read";
  ASSERT_TRUE(table->FindEntry("HAUS", entry));
  EXPECT_EQ(Translation(entry), "house") << "the cache does not see other writers";

  // A write of this process drops the key; the next lookup reads it.
  table->ForgetCachedEntry("HAUS");
  // Dropping the key does not load it again by itself; the look-up that follows goes to the file
  // and so finds the other writer's text.
  EXPECT_FALSE(table->GetCache().Contains("HAUS"));
  ASSERT_TRUE(table->FindEntry("HAUS", entry));
  EXPECT_EQ(Translation(entry), "home");
}

TEST_F(CtreeDictTableTest, ACachedAnswerComesWithoutTheFormsAnEarlierCallerCollected) {
  MakeDictionary("GEGEN", kGerman);
  ASSERT_TRUE(scratch_.WriteFile("GEGEN.frq", "Haus\r\n"));
  auto table = Table("GEGEN", kCtreeDictOpen);
  CEntryWordHandle first;
  ASSERT_TRUE(table->FindEntry("HAUS", first));
  CEntryInfoHandle reading = first.GetReading(0);
  // Adds a form to the reading of the word just answered, as a caller that collects inflected
  // forms would.
  reading.CodedTextsRef().Append(MakeFormEntry(0, 1, 2, "Hauses"));
  CEntryWordHandle second;
  ASSERT_TRUE(table->FindEntry("HAUS", second));
  // The cache hands out one body and does not copy it, so what a caller adds to a reading stays
  // there. The next look-up therefore has to clear the forms before it answers, which the last
  // check confirms.
  EXPECT_EQ(second.GetBody(), first.GetBody()) << "the cached body is shared";
  CEntryInfoHandle again = second.GetReading(0);
  EXPECT_TRUE(again.CodedTextsRef().IsEmpty());
}

}  // namespace ctree_dict_table_test
