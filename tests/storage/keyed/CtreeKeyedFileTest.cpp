/*
 * Checks, within one process, how a keyed set maps data manager errors to table codes, opens and
 * creates itself as one superfile or two files, stores and compares resources, and writes, finds,
 * walks, deletes and locks records. Apart from the two mapping tests, each test runs on a fixture
 * with a scratch directory, a data manager and a codec. The codec carries key and value both ways:
 * it is filled before a write and overwritten by a read. A file keeps its status until it is
 * taken, so expected failures are taken before the next step. Destroying a file object closes its
 * set.
 */
#include "storage/keyed/CtreeKeyedFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Path.h"
#include "storage/TableStatus.h"
#include "support/RefStringText.h"
#include "support/ScratchDir.h"
#include "support/TextRecordCodec.h"

namespace ctree_keyed_file_test {

// Used both to size the pool and to ask for that many free numbers at once, so the two must stay
// equal; a smaller request could be met even with files open.
constexpr int kPoolSize = 1000;

CFileResourceList Resources(const std::vector<CFileResource>& items) {
  CFileResourceList list;
  for (const CFileResource& item : items) list.Append(item);
  return list;
}

// The header of a dictionary: a required version, an optional journal
// switch, and a description.
CFileResourceList DictionaryResources(const char* version, const char* journal,
                                      const char* description) {
  // The last argument marks a resource as required: a version that is missing or different fails
  // the open, while the other two may be missing or differ.
  return Resources({CFileResource(kResourceTypeVersion, "version", version, true),
                    CFileResource(kResourceTypeJournal, "journal", journal, false),
                    CFileResource(kResourceTypeDescription, "desc", description, false)});
}

class CtreeKeyedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.IsValid());
    ASSERT_EQ(dm_.Initialise(30, kPoolSize, 4), kDmOk);
    root_ = FromNativePath(scratch_.PathText());
  }

  // Adds no separator, so root_ has to end in one.
  CRefString Name(const std::string& leaf) const { return CRefString((root_ + leaf).c_str()); }

  // The dictionary-shaped set base.CDS / base.CDD / base.CDI.
  std::unique_ptr<CCtreeKeyedFile> OpenSet(
      const CFileResourceList& resources = CFileResourceList::Empty()) {
    // The constructor already opens the set and leaves the outcome in the status. The pointer lets
    // a test close the set at a chosen moment, with reset or at the end of a block.
    return std::make_unique<CCtreeKeyedFile>(dm_, Name("base.CDS"), Name("base.CDD"),
                                             Name("base.CDI"), &codec_, resources);
  }

  // A new set in the superfile (or as two files), then closed.
  void MakeSet(bool inSuperfile, const CFileResourceList& resources = CFileResourceList::Empty()) {
    // Expects a directory without the set: the open in the constructor must fail before Create may
    // run. Create writes the resources given to the constructor, so these become the stored ones a
    // later open reads.
    auto file = OpenSet(resources);
    ASSERT_EQ(file->TakeStatus(), TBL_FILE_NOT_FOUND);
    ASSERT_TRUE(file->Create(inSuperfile ? Name("base.CDS") : CRefString(), Name("base.CDD"),
                             Name("base.CDI"), false));
    ASSERT_TRUE(file->IsOpen());
  }

  int32_t Put(CCtreeKeyedFile& file, const char* key, const char* value) {
    codec_.SetKey(key);
    codec_.value = value;
    file.WriteRecord();
    return file.TakeStatus();
  }

  // The record under the key, or "<status>" when it cannot be had.
  std::string Get(CCtreeKeyedFile& file, const char* key) {
    file.FindExact(key);
    if (file.GetStatus() != 0) return "<" + std::to_string(file.TakeStatus()) + ">";
    file.ReadCurrent();
    if (file.GetStatus() != 0) return "<" + std::to_string(file.TakeStatus()) + ">";
    return Text(codec_.value);
  }

  // Every number of the pool is free: nothing of any set is open.
  bool NothingOpen() { return dm_.FreeFileNumber(kPoolSize) == 0; }

  CScratchDir scratch_;
  CDataManager dm_;
  CTextRecordCodec codec_;
  std::string root_;
};

// --- Mapping the data manager's answers ---

TEST(CtreeErrorMappingTest, OpenAnswersMapToTheirCodesAndOthersToErrorPlus100) {
  // An error without a code of its own is moved up by 100, so 47 gives 147 and 414 gives 514.
  const struct {
    int error;
    int32_t code;
  } cases[] = {{0, 0},   {12, TBL_FILE_NOT_FOUND}, {13, TBL_NOT_CTREE_FILE},
               {14, TBL_CORRUPT_FILE}, {20, TBL_BAD_OPEN_PARAMETERS}, {22, TBL_BAD_OPEN_PARAMETERS},
               {40, TBL_BAD_OPEN_PARAMETERS}, {43, TBL_BAD_OPEN_PARAMETERS},
               {45, TBL_BAD_OPEN_PARAMETERS}, {46, TBL_BAD_OPEN_PARAMETERS}, {47, 147}, {414, 514}};
  for (const auto& c : cases) EXPECT_EQ(MapOpenError(c.error), c.code) << c.error;
}

TEST(CtreeErrorMappingTest, CreateAnswersMapToTheirCodesAndOthersToErrorPlus100) {
  // The same error can give another code than on open: 414 has its own code here, while 12, a
  // missing file on open, has none and gives 112.
  const struct {
    int error;
    int32_t code;
  } cases[] = {{0, 0},
               {16, TBL_NOT_CREATED},
               {17, TBL_NOT_CREATED},
               {18, TBL_FILE_ALREADY_EXISTS},
               {19, TBL_FILE_ALREADY_EXISTS},
               {20, TBL_BAD_CREATE_PARAMETERS},
               {23, TBL_BAD_CREATE_PARAMETERS},
               {45, TBL_BAD_CREATE_PARAMETERS},
               {46, TBL_BAD_CREATE_PARAMETERS},
               {413, TBL_BAD_SUPERFILE},
               {414, TBL_BAD_SUPERFILE},
               {12, 112},
               {48, 148}};
  for (const auto& c : cases) EXPECT_EQ(MapCreateError(c.error), c.code) << c.error;
}

// --- Opening ---

TEST_F(CtreeKeyedFileTest, ASetWithNoneOfItsFilesEndsWithFileNotFound) {
  auto file = OpenSet();
  EXPECT_FALSE(file->IsOpen());
  EXPECT_EQ(file->GetStatus(), TBL_FILE_NOT_FOUND);
  EXPECT_EQ(Text(file->GetFileName()), "base.CDD");
  EXPECT_TRUE(NothingOpen());
}

TEST_F(CtreeKeyedFileTest, ASuperfileOnlySetOpensThroughItsMembers) {
  MakeSet(true);
  EXPECT_TRUE(scratch_.Exists("base.CDS"));
  EXPECT_FALSE(scratch_.Exists("base.CDD"));
  EXPECT_FALSE(scratch_.Exists("base.CDI"));
  {
    auto file = OpenSet();
    ASSERT_EQ(Put(*file, "HAUS", "house"), 0);
  }
  ASSERT_TRUE(NothingOpen());
  auto file = OpenSet();
  ASSERT_TRUE(file->IsOpen()) << file->GetStatus();
  EXPECT_EQ(file->GetStatus(), 0);
  EXPECT_FALSE(file->IsReadOnly());
  // A superfile takes a file number of its own; a two-file set has none and gives -1.
  EXPECT_GE(file->GetSuperfileNumber(), 0);
  EXPECT_EQ(Text(file->GetFileName()), "base.CDD");
  EXPECT_EQ(Get(*file, "HAUS"), "house");
  file.reset();
  EXPECT_TRUE(NothingOpen());
}

TEST_F(CtreeKeyedFileTest, ATwoFileSetOpensWithoutASuperfile) {
  MakeSet(false);
  EXPECT_TRUE(scratch_.Exists("base.CDD"));
  EXPECT_TRUE(scratch_.Exists("base.CDI"));
  EXPECT_FALSE(scratch_.Exists("base.CDS"));
  auto file = OpenSet();
  ASSERT_TRUE(file->IsOpen());
  EXPECT_EQ(file->GetSuperfileNumber(), -1);
  EXPECT_EQ(Put(*file, "A", "a"), 0);
  EXPECT_EQ(Get(*file, "A"), "a");
}

TEST_F(CtreeKeyedFileTest, AStoredVersionThatDiffersGivesBadVersionAndLeavesNothingOpen) {
  MakeSet(true, DictionaryResources("7.00", "1", "German"));
  ASSERT_TRUE(NothingOpen());
  // 7.00 is stored and 8.00 expected. The stored version can be read only from an open file, so
  // the failure has to close what was opened before it.
  auto file = OpenSet(DictionaryResources("8.00", "", ""));
  EXPECT_FALSE(file->IsOpen());
  EXPECT_EQ(file->GetStatus(), TBL_BAD_VERSION);
  EXPECT_TRUE(NothingOpen());
}

TEST_F(CtreeKeyedFileTest, StoredResourcesReplaceTheExpectedOnesAndDescIsNeverChecked) {
  MakeSet(true, DictionaryResources("7.00", "1", "German"));
  // The versions agree, so the open goes on: the journal's empty expected value gives way to the
  // stored 1, and the description to German. A type in neither list gives an empty text.
  auto file = OpenSet(DictionaryResources("7.00", "", "expected something else"));
  ASSERT_TRUE(file->IsOpen()) << file->GetStatus();
  EXPECT_EQ(Text(file->FindResourceValue(kResourceTypeVersion)), "7.00");
  EXPECT_EQ(Text(file->FindResourceValue(kResourceTypeJournal)), "1");
  EXPECT_EQ(Text(file->FindResourceValue(kResourceTypeDescription)), "German");
  EXPECT_TRUE(file->FindResourceValue(kResourceTypeAbbreviations).IsEmpty());
}

TEST_F(CtreeKeyedFileTest, AMissingOptionalResourceKeepsItsExpectedValue) {
  MakeSet(true, Resources({CFileResource(kResourceTypeVersion, "version", "7.00", true)}));
  // Nothing is stored under abbr, and as it is optional the open keeps GE, the caller's value,
  // which then acts as a default.
  auto file = OpenSet(Resources({CFileResource(kResourceTypeVersion, "version", "7.00", true),
                                 CFileResource(kResourceTypeAbbreviations, "abbr", "GE", false)}));
  ASSERT_TRUE(file->IsOpen()) << file->GetStatus();
  EXPECT_EQ(Text(file->FindResourceValue(kResourceTypeAbbreviations)), "GE");
}

TEST_F(CtreeKeyedFileTest, AMissingRequiredResourceFailsTheOpen) {
  MakeSet(true);
  // Both cases use the same resource type, so the name alone decides the code: a missing resource
  // named version is a bad version, the other one bad resources.
  const struct {
    const char* name;
    int32_t code;
  } cases[] = {{"version", TBL_BAD_VERSION}, {"modifiable", TBL_BAD_RESOURCES}};
  for (const auto& c : cases) {
    auto file = OpenSet(Resources({CFileResource(kResourceTypeModifiable, c.name, "", true)}));
    EXPECT_FALSE(file->IsOpen()) << c.name;
    EXPECT_EQ(file->GetStatus(), c.code) << c.name;
    file.reset();
    EXPECT_TRUE(NothingOpen()) << c.name;
  }
}

TEST_F(CtreeKeyedFileTest, AResourceWithNeitherNameNorValueIsStillWritten) {
  MakeSet(false, Resources({CFileResource()}));
  // MakeSet(false) made base.CDD a file of its own, so the data manager can open it directly under
  // number 0, which is free because the set is closed. That shows the stored resource without
  // going through a keyed file.
  ASSERT_EQ(dm_.OpenFile(0, Name("base.CDD"), kDmOpenReadOnly), kDmOk);
  const char request[9] = {};
  uint8_t stored[64] = {};
  EXPECT_EQ(dm_.ReadResource(0, request, sizeof request, stored, sizeof stored,
                             kDmReadResourceByName),
            11u);
  dm_.CloseFile(0, 0);
}

TEST_F(CtreeKeyedFileTest, UpdatedResourcesAreWhatTheNextOpenFinds) {
  MakeSet(true, DictionaryResources("7.00", "0", "old"));
  {
    auto file = OpenSet(DictionaryResources("7.00", "", ""));
    ASSERT_TRUE(file->IsOpen());
    EXPECT_TRUE(file->UpdateResource(CFileResource(kResourceTypeJournal, "journal", "1", false)));
    // An update without a name counts as done but changes nothing; the next open finds 1 and not
    // this value.
    EXPECT_TRUE(file->UpdateResource(CFileResource(kResourceTypeJournal, "", "ignored", false)));
    EXPECT_EQ(file->GetStatus(), 0);
    EXPECT_FALSE(file->UpdateResource(CFileResource(kResourceTypeAbbreviations, "abbr", "x", false)));
    EXPECT_EQ(file->TakeStatus(), TBL_BAD_RESOURCES);
    // The file's own list is the caller's to update.
    EXPECT_EQ(Text(file->FindResourceValue(kResourceTypeJournal)), "0");
  }
  auto file = OpenSet(DictionaryResources("7.00", "", ""));
  EXPECT_EQ(Text(file->FindResourceValue(kResourceTypeJournal)), "1");
}

TEST_F(CtreeKeyedFileTest, AFileThatIsNotOursGivesNotCtreeFile) {
  ASSERT_TRUE(scratch_.WriteFile("base.CDS", std::string(4096, 'x')));
  auto file = OpenSet();
  EXPECT_FALSE(file->IsOpen());
  EXPECT_EQ(file->GetStatus(), TBL_NOT_CTREE_FILE);
  EXPECT_TRUE(NothingOpen());
}

TEST_F(CtreeKeyedFileTest, AnUninitialisedDataManagerGivesNoCtree) {
  // Left without Initialise, unlike dm_. The set's files are missing too, so the status shows that
  // the state of the data manager is reported first.
  CDataManager idle;
  CCtreeKeyedFile file(idle, Name("base.CDS"), Name("base.CDD"), Name("base.CDI"), &codec_);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.GetStatus(), TBL_NO_CTREE);
}

TEST_F(CtreeKeyedFileTest, APoolWithoutRoomForTheIndexGivesNoFilesAndClosesTheData) {
  MakeSet(false);
  CDataManager small;
  // A pool of one number: the data file takes it and the index finds none. The two-file set
  // matters here, as a superfile would need a number too. Afterwards the one number has to be free
  // again.
  ASSERT_EQ(small.Initialise(30, 1, 4), kDmOk);
  CCtreeKeyedFile file(small, Name("base.CDS"), Name("base.CDD"), Name("base.CDI"), &codec_);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.GetStatus(), TBL_NO_FILES);
  EXPECT_EQ(small.FreeFileNumber(1), 0);
}

TEST_F(CtreeKeyedFileTest, TheProgramsDataManagerIsStartedBeforeAnyOpen) {
  const std::string leaf = root_ + "program.CDS";
  // Without a data manager argument the file uses the program's own one and not dm_, so
  // NothingOpen, which asks only dm_, would say nothing about this set.
  CCtreeKeyedFile file(CRefString(leaf.c_str()), Name("program.CDD"), Name("program.CDI"),
                       &codec_);
  EXPECT_EQ(file.TakeStatus(), TBL_FILE_NOT_FOUND) << "not TBL_NO_CTREE";
  ASSERT_TRUE(file.Create(CRefString(leaf.c_str()), Name("program.CDD"), Name("program.CDI"),
                          false));
  EXPECT_EQ(Put(file, "K", "v"), 0);
  EXPECT_EQ(Get(file, "K"), "v");
}

// --- Creating ---

TEST_F(CtreeKeyedFileTest, CreatingASetWithoutResourcesLeavesItOpenForAWriteAndAFind) {
  auto file = OpenSet();
  // The failed open in OpenSet left a file-not-found status, which is not taken here; Create has
  // to clear it for the next line to see 0.
  ASSERT_TRUE(file->Create(Name("base.CDS"), Name("base.CDD"), Name("base.CDI"), false));
  EXPECT_EQ(file->GetStatus(), 0);
  EXPECT_EQ(Put(*file, "ONE", "1"), 0);
  EXPECT_EQ(file->GetRecordCount(), 1);
  EXPECT_EQ(Get(*file, "ONE"), "1");
}

TEST_F(CtreeKeyedFileTest, CreatingOverAnExistingSetGivesFileAlreadyExists) {
  MakeSet(true);
  auto file = OpenSet();
  ASSERT_TRUE(file->IsOpen());
  CCtreeKeyedFile second(dm_, Name("other.CDS"), Name("other.CDD"), Name("other.CDI"), &codec_);
  EXPECT_FALSE(second.Create(Name("base.CDS"), Name("base.CDD"), Name("base.CDI"), false));
  EXPECT_EQ(second.GetStatus(), TBL_FILE_ALREADY_EXISTS);
  EXPECT_FALSE(second.IsOpen());
}

TEST_F(CtreeKeyedFileTest, AResourceThatCannotBeAddedLeavesTheSetNotOpen) {
  // Two resources of different types share the name version, so the second cannot be added. The
  // failed Create has to close whatever it opened up to then.
  auto file = OpenSet(Resources({CFileResource(kResourceTypeVersion, "version", "1", true),
                                 CFileResource(kResourceTypeJournal, "version", "2", false)}));
  EXPECT_FALSE(file->Create(Name("base.CDS"), Name("base.CDD"), Name("base.CDI"), false));
  EXPECT_EQ(file->GetStatus(), TBL_RESOURCE_ALREADY_EXISTS);
  EXPECT_FALSE(file->IsOpen());
  file.reset();
  EXPECT_TRUE(NothingOpen());
}

TEST_F(CtreeKeyedFileTest, MemberSetsLiveInTheGroupSetsSuperfile) {
  MakeSet(true);
  auto group = OpenSet();
  ASSERT_TRUE(group->IsOpen());
  CTextRecordCodec memberCodec;
  {
    // The maker's constructor opens nothing, and its status is taken away. CreateNew then puts the
    // set into the superfile already open under the group's number; the name gives the host, an
    // exclamation mark and the member.
    CCtreeKeyedFile maker(dm_, CRefString(), Name("unused.D"), Name("unused.I"), &memberCodec);
    maker.TakeStatus();
    ASSERT_TRUE(maker.CreateNew(group->GetSuperfileNumber(), Name("base.CDS!rules.RSD"),
                                Name("base.CDS!rules.RSI"), false));
    memberCodec.SetKey("SET");
    memberCodec.value = "body";
    maker.WriteRecord();
    EXPECT_EQ(maker.TakeStatus(), 0);
  }
  auto member = CCtreeKeyedFile::OpenMember(group->GetSuperfileNumber(), Name("base.CDS!rules.RSD"),
                                            Name("base.CDS!rules.RSI"), &memberCodec,
                                            CFileResourceList::Empty(), dm_);
  ASSERT_NE(member, nullptr);
  ASSERT_TRUE(member->IsOpen()) << member->GetStatus();
  EXPECT_EQ(member->GetSuperfileNumber(), group->GetSuperfileNumber());
  EXPECT_EQ(Text(member->GetFileName()), root_ + "base.CDS!rules.RSD");
  member->FindExact("SET");
  member->ReadCurrent();
  EXPECT_EQ(member->GetStatus(), 0);
  EXPECT_EQ(Text(memberCodec.value), "body");
  EXPECT_FALSE(scratch_.Exists("rules.RSD"));
}

TEST_F(CtreeKeyedFileTest, AMemberToldToLeaveItsHostOpenGoesWithoutClosingIt) {
  MakeSet(true);
  auto group = OpenSet();
  ASSERT_TRUE(group->IsOpen());
  ASSERT_EQ(Put(*group, "KEY", "before"), 0);
  CTextRecordCodec memberCodec;
  // The order matters: kCloses takes the superfile away from the group, so it has to be the last
  // pass.
  for (const CCtreeKeyedFile::EHost host :
       {CCtreeKeyedFile::EHost::kLeavesOpen, CCtreeKeyedFile::EHost::kCloses}) {
    auto member = CCtreeKeyedFile::OpenMember(group->GetSuperfileNumber(),
                                              Name("base.CDS!forms.CID"),
                                              Name("base.CDS!forms.CII"), &memberCodec,
                                              CFileResourceList::Empty(), dm_, host);
    ASSERT_NE(member, nullptr);
    member->TakeStatus();
    // The first pass finds no member and creates it; the second finds the one from the first and
    // opens it, so CreateNew is not called again.
    ASSERT_TRUE(member->IsOpen() ||
                member->CreateNew(group->GetSuperfileNumber(), Name("base.CDS!forms.CID"),
                                  Name("base.CDS!forms.CII"), true));
    member.reset();
    // Left open, the group's set goes on; closed, it went with the host.
    const bool hostOpen = host == CCtreeKeyedFile::EHost::kLeavesOpen;
    EXPECT_EQ(Put(*group, "KEY", "after") == 0, hostOpen);
    EXPECT_EQ(Get(*group, "KEY") == "after", hostOpen);
  }
}

TEST_F(CtreeKeyedFileTest, CreatingAMemberWithoutItsSuperfileGivesBadSuperfile) {
  CCtreeKeyedFile file(dm_, CRefString(), Name("x.D"), Name("x.I"), &codec_);
  file.TakeStatus();
  EXPECT_FALSE(file.CreateNew(-1, Name("none.RUL!x.D"), Name("none.RUL!x.I"), false));
  EXPECT_EQ(file.GetStatus(), TBL_BAD_SUPERFILE);
  EXPECT_TRUE(NothingOpen());
}

// --- Keys, writing, reading ---

TEST_F(CtreeKeyedFileTest, KeysCompareByTheirFirstFortyBytesAndComeBackWithoutBlanks) {
  MakeSet(true);
  auto file = OpenSet();
  // Both keys are forty K's plus a tail, so the second write hits the first record: the count
  // stays 1 and the value is 2.
  const std::string forty(40, 'K');
  EXPECT_EQ(Put(*file, (forty + "first").c_str(), "1"), 0);
  EXPECT_EQ(Put(*file, (forty + "second").c_str(), "2"), 0);
  EXPECT_EQ(file->GetRecordCount(), 1);
  EXPECT_EQ(Get(*file, forty.c_str()), "2");
  // Written with ten bytes and found with eight: blanks at the end do not count, and the key comes
  // back without those in front either.
  EXPECT_EQ(Put(*file, "  PADDED  ", "p"), 0);
  file->FindExact("  PADDED");
  EXPECT_EQ(file->TakeStatus(), 0);
  EXPECT_EQ(Text(file->GetCurrentKey()), "PADDED");
}

TEST_F(CtreeKeyedFileTest, WritingUnderAnExistingKeyLeavesOneRecordWithTheNewContents) {
  MakeSet(true);
  auto file = OpenSet();
  ASSERT_EQ(Put(*file, "HAUS", "house"), 0);
  const uint32_t first = file->GetCurrentPosition();
  // The new contents get a new record and the old one is removed, so the address has to change
  // while the count stays 1.
  ASSERT_EQ(Put(*file, "HAUS", "home"), 0);
  EXPECT_NE(file->GetCurrentPosition(), first) << "addresses are never used twice";
  EXPECT_EQ(Text(file->GetCurrentKey()), "HAUS");
  EXPECT_EQ(file->GetRecordCount(), 1);
  EXPECT_EQ(Get(*file, "HAUS"), "home");
  EXPECT_EQ(dm_.RecordLength(file->GetDataFileNumber(), first), 0u);
  EXPECT_EQ(dm_.LastError(), kDmRecordGone) << "the replaced record is gone";
}

TEST_F(CtreeKeyedFileTest, WalksAndPlacesRunOverTheStoredKeysInByteOrder) {
  MakeSet(true);
  auto file = OpenSet();
  // The escape ends after C4, since P is no hexadecimal digit. Bytes compare as unsigned, so C4
  // (196) sorts behind Z (90) and that key comes last in the walk.
  const char* keys[] = {"\xC4PFEL", "BAUM", "ZEBRA", "APFEL", "HAUS"};
  for (const char* key : keys) ASSERT_EQ(Put(*file, key, key), 0);
  std::vector<std::string> walked;
  for (file->FindFirst(); file->TakeStatus() == 0; file->FindNext()) {
    walked.push_back(Text(file->GetCurrentKey()));
  }
  EXPECT_EQ(walked, (std::vector<std::string>{"APFEL", "BAUM", "HAUS", "ZEBRA", "\xC4PFEL"}));
  // C lies between BAUM and HAUS and gives the one before. A lies before all keys and gives the
  // first key instead, so a step back from there reports the start of the table.
  file->FindAtOrBefore("C");
  EXPECT_EQ(Text(file->GetCurrentKey()), "BAUM");
  file->FindAtOrBefore("A");
  EXPECT_EQ(Text(file->GetCurrentKey()), "APFEL");
  file->FindPrevious();
  EXPECT_EQ(file->TakeStatus(), TBL_STARTOFTABLE);
  // Places count from 0, so 2 is the third key. 5, the number of keys, still gives the last key,
  // and 6 gives nothing. These keys come back filled with blanks to 40 bytes: 5 + 35 for APFEL, 4
  // + 36 for HAUS.
  EXPECT_EQ(Text(file->GetKeyAtPosition(0)), "APFEL" + std::string(35, ' '));
  EXPECT_EQ(Text(file->GetKeyAtPosition(2)), "HAUS" + std::string(36, ' '));
  EXPECT_EQ(Text(file->GetKeyAtPosition(5)), "\xC4PFEL" + std::string(35, ' '));
  EXPECT_TRUE(file->GetKeyAtPosition(6).IsEmpty());
  EXPECT_EQ(file->TakeStatus(), TBL_RECNOTFOUND);
}

TEST_F(CtreeKeyedFileTest, ACodecThatFailsToEncodeGetsNothingWritten) {
  MakeSet(true);
  auto file = OpenSet();
  ASSERT_EQ(Put(*file, "HAUS", "house"), 0);
  codec_.SetKey("HAUS");
  codec_.value = "home";
  codec_.Fail(TBL_BAD_WRITE_PARAMETERS);
  file->WriteRecord();
  EXPECT_EQ(file->TakeStatus(), TBL_BAD_WRITE_PARAMETERS);
  EXPECT_EQ(codec_.GetStatus(), 0) << "the failure moved into the file's status";
  EXPECT_EQ(file->GetLockDepth(), 0);
  EXPECT_EQ(file->GetRecordCount(), 1);
  EXPECT_EQ(Get(*file, "HAUS"), "house");
}

TEST_F(CtreeKeyedFileTest, AWriteWhoseKeyCannotBeAddedKeepsTheOldRecordAndLeaksNoSpace) {
  MakeSet(true);
  auto file = OpenSet();
  ASSERT_EQ(Put(*file, "TAKEN", "other"), 0);
  ASSERT_EQ(Put(*file, "HAUS", "house"), 0);
  const uint32_t last = file->GetCurrentPosition();
  // The key changes between the search and the add, onto a key in use.
  codec_.queuedKeys = {CRefString("HAUS"), CRefString("TAKEN")};
  codec_.value = "home";
  // The first key handed out is HAUS, so the search finds the old record; the second is TAKEN, so
  // the add is refused and the write has to be undone.
  file->WriteRecord();
  EXPECT_EQ(file->TakeStatus(), TBL_KEY_ALREADY_EXISTS);
  EXPECT_EQ(file->GetLockDepth(), 0);
  EXPECT_EQ(file->GetRecordCount(), 2);
  EXPECT_EQ(Get(*file, "HAUS"), "house");
  EXPECT_EQ(Get(*file, "TAKEN"), "other");
  // HAUS was the last record written and addresses are not used twice, so a record left over from
  // the failed write would lie behind it.
  for (uint32_t address = last + 1; address <= last + 3; ++address) {
    EXPECT_EQ(dm_.RecordLength(file->GetDataFileNumber(), address), 0u) << address;
    EXPECT_EQ(dm_.LastError(), kDmRecordGone) << address;
  }
}

TEST_F(CtreeKeyedFileTest, ReadFailuresGiveTheirCodesAndFreeTheCodec) {
  MakeSet(true);
  auto file = OpenSet();
  ASSERT_EQ(Put(*file, "GONE", "x"), 0);
  ASSERT_EQ(Put(*file, "BAD", "!damaged"), 0);

  file->FindExact("NONE");
  file->TakeStatus();
  file->ReadCurrent();
  EXPECT_EQ(file->TakeStatus(), TBL_BAD_READ_PARAMETERS) << "no current record";

  file->FindExact("GONE");
  codec_.SetKey("GONE");
  file->DeleteRecord();
  ASSERT_EQ(file->TakeStatus(), 0);
  // The delete leaves the position where it was, so this differs from the case above: there is an
  // address, but no record at it.
  file->ReadCurrent();
  EXPECT_EQ(file->TakeStatus(), TBL_RECORD_NOT_FOUND) << "a deleted record is never read";

  file->FindExact("BAD");
  file->ReadCurrent();
  EXPECT_EQ(file->TakeStatus(), TBL_CORRUPT_FILE);
  EXPECT_EQ(codec_.GetStatus(), 0) << "the codec's failure moved into the file's status";
  file->FindExact("BAD");
  EXPECT_EQ(file->TakeStatus(), 0);
}

TEST_F(CtreeKeyedFileTest, ADeleteChecksKeyAndAddressFirstAndGivesTheLockBack) {
  MakeSet(true);
  auto file = OpenSet();
  ASSERT_EQ(Put(*file, "ONE", "1"), 0);
  ASSERT_EQ(Put(*file, "TWO", "2"), 0);
  // The cases are a position on another record than the codec's key, a key that does not exist,
  // and an existing key without a position. Each is refused, since a delete wants both to name the
  // same record.
  const struct {
    const char* positionAt;
    const char* codecKey;
  } cases[] = {{"ONE", "TWO"}, {"NONE", "NONE"}, {"NONE", "ONE"}};
  for (const auto& c : cases) {
    file->FindExact(c.positionAt);
    file->TakeStatus();
    codec_.SetKey(c.codecKey);
    file->DeleteRecord();
    EXPECT_EQ(file->TakeStatus(), TBL_KEY_TO_DELETE_NOT_FOUND) << c.positionAt << c.codecKey;
    EXPECT_EQ(file->GetLockDepth(), 0);
  }
  EXPECT_EQ(file->GetRecordCount(), 2);
  EXPECT_EQ(Get(*file, "ONE"), "1");
  EXPECT_EQ(Get(*file, "TWO"), "2");

  file->FindExact("ONE");
  codec_.SetKey("ONE");
  file->DeleteRecord();
  EXPECT_EQ(file->TakeStatus(), 0);
  EXPECT_EQ(file->GetRecordCount(), 1);
  EXPECT_EQ(Get(*file, "ONE"), "<3>");
}

TEST_F(CtreeKeyedFileTest, NestedFileLocksUnwindAndAThirdUnlockReportsNotLocked) {
  MakeSet(true);
  auto file = OpenSet();
  EXPECT_TRUE(file->LockFile());
  EXPECT_TRUE(file->LockFile());
  EXPECT_EQ(file->GetLockDepth(), 2);
  file->UnlockFile();
  file->UnlockFile();
  EXPECT_EQ(file->GetStatus(), 0);
  EXPECT_EQ(file->GetLockDepth(), 0);
  file->UnlockFile();
  EXPECT_EQ(file->TakeStatus(), TBL_DATA_WASNT_LOCKED);
  // Given back for real: another data manager may take it now.
  CDataManager other;
  ASSERT_EQ(other.Initialise(30, 10, 4), kDmOk);
  // A second data manager opens the same set while the first file still has it open, so a lock
  // left behind by that file would show up as a refusal.
  CCtreeKeyedFile second(other, Name("base.CDS"), Name("base.CDD"), Name("base.CDI"), &codec_);
  ASSERT_TRUE(second.IsOpen());
  EXPECT_TRUE(second.LockFile());
  second.UnlockFile();
}

TEST_F(CtreeKeyedFileTest, ARecordLockIsRememberedAndFreedAgain) {
  MakeSet(true);
  auto file = OpenSet();
  ASSERT_EQ(Put(*file, "HAUS", "house"), 0);
  file->FindExact("HAUS");
  // Spoils the codec's value so that house can only come from the read that LockRecord makes.
  codec_.value = "stale";
  file->LockRecord();
  EXPECT_EQ(file->TakeStatus(), 0);
  EXPECT_EQ(Text(codec_.value), "house") << "the record is read again";
  EXPECT_EQ(file->GetLockedPosition(), file->GetCurrentPosition());
  // Its own lock does not stop this process's write, which frees it.
  codec_.SetKey("HAUS");
  codec_.value = "home";
  file->WriteRecord();
  EXPECT_EQ(file->TakeStatus(), 0);
  // 0 stands for no record locked. The locked record was replaced, so its lock has to go with it.
  EXPECT_EQ(file->GetLockedPosition(), 0u);
  file->LockRecord();
  EXPECT_EQ(file->TakeStatus(), 0);
  file->UnlockRecord();
  EXPECT_EQ(file->TakeStatus(), 0);
  EXPECT_EQ(file->GetLockedPosition(), 0u);
  file->FindExact("NONE");
  file->UnlockRecord();
  EXPECT_EQ(file->TakeStatus(), TBL_DATA_WASNT_LOCKED) << "no current record to free";
}

TEST_F(CtreeKeyedFileTest, WritingToASetThatIsNotOpenFailsWithAStatus) {
  auto file = OpenSet();
  file->TakeStatus();
  // The set was not created, so the check accepts any status but 0; the file lock depth must be
  // back at 0 after the failure as well.
  EXPECT_NE(Put(*file, "HAUS", "house"), 0);
  EXPECT_EQ(file->GetLockDepth(), 0);
  file->FindExact("HAUS");
  EXPECT_EQ(file->TakeStatus(), TBL_RECNOTFOUND);
}

}  // namespace ctree_keyed_file_test
