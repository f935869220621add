/*
 * Pins down the status codes of the table layer: their numbers, names and message ids, which of
 * them are reported, and which title an error gets. Errors of the data manager without a table
 * code share the same number space by being moved up by 100, and the tests walk the edges of that
 * range. The last part covers the process-wide hook that receives error reports, which the fixture
 * saves and restores around each test.
 */
#include "storage/TableStatus.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct SCodeCase {
  int32_t constant;  // the named constant, checked against the literal code
  int32_t code;
  // Empty for the codes from 48 on, which have a message but no name.
  const char* name;
  // Several codes share one message. It is 0 for TBL_DATA_WASNT_LOCKED, which has a name but
  // nothing to show.
  int32_t messageId;
};

// Every code of the table layer with its name and its message resource.
const SCodeCase kCodeCases[] = {
    {TBL_ENDOFTABLE, 2, "TBL_ENDOFTABLE", 19124},
    {TBL_RECNOTFOUND, 3, "TBL_RECNOTFOUND", 19118},
    {TBL_STARTOFTABLE, 4, "TBL_STARTOFTABLE", 19124},
    {TBL_RECDELETED, 5, "TBL_RECDELETED", 19121},
    {TBL_RECLOCKED, 6, "TBL_RECLOCKED", 19116},
    {TBL_CANT_OPEN, 7, "TBL_CANT_OPEN", 19115},
    {TBL_CANT_CREATE, 8, "TBL_CANT_CREATE", 19115},
    {TBL_CANT_INIT, 9, "TBL_CANT_INIT", 19115},
    {TBL_CANT_LOCK, 10, "TBL_CANT_LOCK", 19116},
    {TBL_CANT_UNLOCK, 11, "TBL_CANT_UNLOCK", 19116},
    {TBL_INDEX_FAILED, 12, "TBL_INDEX_FAILED", 19124},
    {TBL_CANT_ADD, 13, "TBL_CANT_ADD", 19120},
    {TBL_CANT_DELETE, 14, "TBL_CANT_DELETE", 19121},
    {TBL_MEMORY, 15, "TBL_MEMORY", 19122},
    {TBL_BAD_VERSION, 16, "TBL_BAD_VERSION", 19114},
    {TBL_NO_CTREE, 17, "TBL_NO_CTREE", 19113},
    {TBL_NO_FILES, 18, "TBL_NO_FILES", 19113},
    {TBL_CANT_LOCK_RESOURCES, 19, "TBL_CANT_LOCK_RESOURCES", 19116},
    {TBL_RESOURCES_DISABLED, 20, "TBL_RESOURCES_DISABLED", 19117},
    {TBL_RESOURCE_ALREADY_EXISTS, 21, "TBL_RESOURCE_ALREADY_EXISTS", 19117},
    {TBL_BAD_RESOURCE_PARAMETERS, 22, "TBL_BAD_RESOURCE_PARAMETERS", 19119},
    {TBL_BAD_RESOURCES, 23, "TBL_BAD_RESOURCES", 19117},
    {TBL_BAD_OPEN_PARAMETERS, 24, "TBL_BAD_OPEN_PARAMETERS", 19119},
    {TBL_FILE_NOT_FOUND, 25, "TBL_FILE_NOT_FOUND", 19113},
    {TBL_NOT_CTREE_FILE, 26, "TBL_NOT_CTREE_FILE", 19114},
    {TBL_CORRUPT_FILE, 27, "TBL_CORRUPT_FILE", 19114},
    {TBL_BAD_READ_PARAMETERS, 28, "TBL_BAD_READ_PARAMETERS", 19119},
    {TBL_WRITE_ERROR, 29, "TBL_WRITE_ERROR", 19124},
    {TBL_READ_ERROR, 30, "TBL_READ_ERROR", 19124},
    {TBL_DATA_NOT_FOUND, 31, "TBL_DATA_NOT_FOUND", 19118},
    {TBL_BAD_READ_FILE, 32, "TBL_BAD_READ_FILE", 19114},
    {TBL_INTERNAL_LOCK_ERROR, 33, "TBL_INTERNAL_LOCK_ERROR", 19116},
    {TBL_DATA_WASNT_LOCKED, 34, "TBL_DATA_WASNT_LOCKED", 0},
    {TBL_DATA_ALREADY_LOCKED, 35, "TBL_DATA_ALREADY_LOCKED", 19116},
    {TBL_NOT_CREATED, 36, "TBL_NOT_CREATED", 19115},
    {TBL_FILE_ALREADY_EXISTS, 37, "TBL_FILE_ALREADY_EXISTS", 19115},
    {TBL_BAD_CREATE_PARAMETERS, 38, "TBL_BAD_CREATE_PARAMETERS", 19119},
    {TBL_BAD_SUPERFILE, 39, "TBL_BAD_SUPERFILE", 19114},
    {TBL_RECORD_NOT_FOUND, 40, "TBL_RECORD_NOT_FOUND", 19118},
    {TBL_KEY_TO_DELETE_NOT_FOUND, 41, "TBL_KEY_TO_DELETE_NOT_FOUND", 19118},
    {TBL_RECORD_ALREADY_DELETED, 42, "TBL_RECORD_ALREADY_DELETED", 19121},
    {TBL_BAD_WRITE_PARAMETERS, 43, "TBL_BAD_WRITE_PARAMETERS", 19119},
    {TBL_KEY_ALREADY_EXISTS, 44, "TBL_KEY_ALREADY_EXISTS", 19120},
    {TBL_BAD_ADDKEY_PARAMETERS, 45, "TBL_BAD_ADDKEY_PARAMETERS", 19119},
    {TBL_INDEX_FULL, 46, "TBL_INDEX_FULL", 19123},
    {TBL_BAD_DELETE_PARAMETERS, 47, "TBL_BAD_DELETE_PARAMETERS", 19119},
    {kTableStatusReservedName, 48, "", 19125},
    {kTableStatusDiskFull, 49, "", 19126},
    {kTableStatusNotWritable, 50, "", 19127},
    {kTableStatusMadeAnew, 51, "", 19128},
};

// Each row ties the constant to a literal number, so renumbering a constant fails here even if the
// name and message tables move along with it.
TEST(TableStatusTest, EveryCodeHasItsNameAndMessage) {
  for (const SCodeCase& c : kCodeCases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(c.constant, c.code);
    EXPECT_STREQ(GetTableStatusName(c.code), c.name);
    EXPECT_EQ(GetTableStatusMessageId(c.code), c.messageId);
  }
}

TEST(TableStatusTest, CodesOutsideTheTableHaveNoNameAndNoMessage) {
  // 0 and 1 lie just below the first code and 52 just above the last; a new code 52 needs a row in
  // the table above and has to leave this list. 101 and 148 stand for data manager errors, which
  // have no name here either.
  for (const int32_t code : {INT32_MIN, -2, -1, 0, 1, 52, 99, 100, 101, 148, INT32_MAX}) {
    SCOPED_TRACE(code);
    EXPECT_STREQ(GetTableStatusName(code), "");
    EXPECT_EQ(GetTableStatusMessageId(code), kTableMessageNone);
  }
}

TEST(TableStatusTest, OnlyNoErrorAndAnUnlockedReleaseGoUnreported) {
  EXPECT_FALSE(IsReportedTableStatus(0));
  EXPECT_FALSE(IsReportedTableStatus(TBL_DATA_WASNT_LOCKED));
  // This code has a message of its own and still goes unreported.
  EXPECT_FALSE(IsReportedTableStatus(kTableStatusMadeAnew));
  // 33 and 35 enclose the silent 34, and 50 comes just before the silent 51. Negative codes and
  // data manager errors such as 512 are reported as well.
  for (const int32_t code : {-2, -1, 1, 2, 33, 35, 47, 48, 49, 50, 101, 512}) {
    EXPECT_TRUE(IsReportedTableStatus(code)) << code;
  }
}

TEST(TableStatusTest, UnmappedDataManagerErrorsTravelAboveOneHundred) {
  struct SCase {
    int32_t error;
    int32_t code;
  };
  // The code is the error plus 100, and the way back subtracts it: 158 becomes 258 and then 158
  // again. Error 47 becomes 147, so it cannot be mistaken for table code 47.
  const SCase cases[] = {{1, 101}, {2, 102}, {47, 147}, {158, 258}, {405, 505}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.error);
    const int32_t code = TableStatusFromDataManagerError(c.error);
    EXPECT_EQ(code, c.code);
    EXPECT_TRUE(IsDataManagerErrorStatus(code));
    EXPECT_EQ(DataManagerErrorFromTableStatus(code), c.error);
  }
}

TEST(TableStatusTest, TableCodesCarryNoDataManagerError) {
  // 100 is the upper edge: it would stand for error 0, which is no error, so the range starts at
  // 101. Codes outside it answer 0 and not a negative difference.
  for (const int32_t code : {-5, 0, 2, 47, 48, 100}) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(IsDataManagerErrorStatus(code));
    EXPECT_EQ(DataManagerErrorFromTableStatus(code), 0);
  }
}

TEST(TableStatusTest, AHugeDataManagerErrorSaturatesInsteadOfWrapping) {
  EXPECT_EQ(TableStatusFromDataManagerError(INT32_MAX), INT32_MAX);
  // The largest error that still fits: adding 100 gives exactly INT32_MAX. Anything above is held
  // at that value, as a signed overflow would be undefined.
  EXPECT_EQ(TableStatusFromDataManagerError(INT32_MAX - 100), INT32_MAX);
  EXPECT_TRUE(IsDataManagerErrorStatus(TableStatusFromDataManagerError(INT32_MAX)));
}

TEST(TableStatusTest, TitleDependsOnTheCodeRangeAndTheDeveloperSwitch) {
  struct SCase {
    int32_t code;
    bool developer;
    int32_t titleId;
  };
  // Codes of -2 and below and those from 101 up get 19111 whatever the switch says. For -1 and the
  // table codes up to 100 the switch decides: 19110 for developers, 19112 otherwise.
  const SCase cases[] = {
      {-2, false, 19111},  {-2, true, 19111},   {-1, false, 19112}, {-1, true, 19110},
      {2, false, 19112},   {2, true, 19110},    {48, false, 19112}, {48, true, 19110},
      {100, false, 19112}, {100, true, 19110},  {101, false, 19111}, {101, true, 19111},
      {INT32_MIN, true, 19111}, {INT32_MAX, false, 19111},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << (c.developer ? " developer" : ""));
    EXPECT_EQ(GetTableErrorTitleId(c.code, c.developer), c.titleId);
  }
}

// --- The error report hook ---

struct SReport {
  int32_t fileKind;
  int32_t code;
};
// Global because the hook is a plain function pointer and has no way to carry an object along.
std::vector<SReport> gReports;

void RecordReport(int32_t fileKind, int32_t code) { gReports.push_back({fileKind, code}); }

class TableErrorReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gReports.clear();
    // Installing a hook returns the one before it. Each test therefore starts without a hook, and
    // the earlier one is kept for TearDown.
    previous_ = SetTableErrorReportHook(nullptr);
  }
  void TearDown() override { SetTableErrorReportHook(previous_); }

 private:
  TableErrorReportFn previous_ = nullptr;
};

TEST_F(TableErrorReportTest, ReportsReachTheInstalledHookUnchanged) {
  // The null answer confirms that SetUp left no hook in place.
  EXPECT_EQ(SetTableErrorReportHook(&RecordReport), nullptr);
  ReportTableError(kTableFileDictionary, TBL_CANT_OPEN);
  // 258 is data manager error 158 moved up by 100; it arrives as it is and is not turned back.
  ReportTableError(kTableFileRuleSet, 258);
  // Leaving codes out is the hook's decision, not the caller's.
  ReportTableError(kTableFileDictionary, TBL_DATA_WASNT_LOCKED);
  ASSERT_EQ(gReports.size(), 3u);
  EXPECT_EQ(gReports[0].fileKind, kTableFileDictionary);
  EXPECT_EQ(gReports[0].code, TBL_CANT_OPEN);
  EXPECT_EQ(gReports[1].fileKind, kTableFileRuleSet);
  EXPECT_EQ(gReports[1].code, 258);
  EXPECT_EQ(gReports[2].code, TBL_DATA_WASNT_LOCKED);
}

TEST_F(TableErrorReportTest, WithoutAHookReportsAreDropped) {
  SetTableErrorReportHook(&RecordReport);
  // Taking the hook out answers the one that was installed, which shows that it had been active
  // until then.
  EXPECT_EQ(SetTableErrorReportHook(nullptr), &RecordReport);
  ReportTableError(kTableFileDictionary, TBL_MEMORY);
  // The list was cleared in SetUp, so an entry here could come only from the report made after the
  // hook was removed.
  EXPECT_TRUE(gReports.empty());
}

}  // namespace
