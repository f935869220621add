/*
 * Checks how table errors become messages for users and for developers, and how the reporter hooks
 * into the table layer. FormatTableError builds the text from a kind, a code and a mode flag; the
 * first tests compare it with tables of expected German texts. The later tests install the
 * reporter, raise errors through ReportTableError and look at the recorded boxes. The hook is
 * process-wide, so tests that change it hold a CReportHookScope. The last test checks the
 * full-disk message, which names a folder.
 */
#include "workbench/common/TableErrorReporter.h"

#include <gtest/gtest.h>

#include <string>

#include "base/files/FileRoles.h"
#include "fixtures/WorkbenchTestSupport.h"
#include "platform/Path.h"
#include "support/ScratchDir.h"
#include "workbench/common/CommandLine.h"
#include "workbench/common/Messages.h"

namespace {

struct SReportCase {
  int32_t kind;
  int32_t code;
  const char* expected;  // UTF-8; "" = nothing shown
};

// Codes fall into three groups. 0 and 34 show nothing. Codes such as 1, -1 and 100 give the bare
// heading, and known ones add an explanation. The others count as unknown and are printed less
// 100: 101 gives 1, 150 gives 50, and -5 gives -105.
TEST(TableErrorReporterTest, UsersReadAHeadingAndAShortExplanation) {
  const SReportCase cases[] = {
      {kTableKindDictionary, 0, ""},
      {kTableKindDictionary, 34, ""},
      {kTableKindDictionary, 1, "Wörterbuch Datenbankfehler.\n"},
      {kTableKindDictionary, -1, "Wörterbuch Datenbankfehler.\n"},
      {kTableKindDictionary, 3, "Wörterbuch Datenbankfehler.\nDatensatz nicht gefunden."},
      {kTableKindRuleSet, 6, "Regelsatz Datenbankfehler.\nFehler beim Sperren/Aufheben der Datensätze."},
      {kTableKindDictionary, 35, "Wörterbuch Datenbankfehler.\nFehler beim Sperren/Aufheben der Datensätze."},
      {kTableKindDictionary, 20, "Wörterbuch Datenbankfehler.\nFehlerhafte  Datenbankressourcen."},
      {kTableKindDictionary, 46, "Wörterbuch Datenbankfehler.\nDatenbank ist voll."},
      {kTableKindDictionary, 48, "Wörterbuch Datenbankfehler.\nReservierter Wörterbuchname."},
      {kTableKindDictionary, 100, "Wörterbuch Datenbankfehler.\n"},
      {kTableKindDictionary, 101, "Unbekannter Wörterbuch Datenbankfehler: 1"},
      {kTableKindDictionary, 150, "Unbekannter Wörterbuch Datenbankfehler: 50"},
      {kTableKindDictionary, -5, "Unbekannter Wörterbuch Datenbankfehler: -105"},
      // Another kind names nothing: the heading starts with its blank.
      {7, 3, " Datenbankfehler.\nDatensatz nicht gefunden."},
  };
  for (const SReportCase& c : cases) {
    EXPECT_EQ(ToUtf8(FormatTableError(c.kind, c.code, false)), c.expected)
        << "kind " << c.kind << ", code " << c.code;
  }
}

// The same subtraction applies to codes without an internal name, and here it reaches codes that
// have a text in the users' mode: 48 gives 48 - 100 = -52, and 1 gives -99.
TEST(TableErrorReporterTest, DevelopersReadTheInternalName) {
  const SReportCase cases[] = {
      {kTableKindDictionary, 0, ""},
      {kTableKindDictionary, 34, ""},
      {kTableKindDictionary, 6, "Wörterbuch Datenbankfehler: TBL_RECLOCKED"},
      {kTableKindRuleSet, 2, "Regelsatz Datenbankfehler: TBL_ENDOFTABLE"},
      {kTableKindDictionary, 47, "Wörterbuch Datenbankfehler: TBL_BAD_DELETE_PARAMETERS"},
      // Outside the named codes the unknown heading follows, its own
      // placeholder left in place.
      {kTableKindDictionary, 48, "Wörterbuch Datenbankfehler: Unbekannter % Datenbankfehler: -52"},
      {kTableKindDictionary, 1, "Wörterbuch Datenbankfehler: Unbekannter % Datenbankfehler: -99"},
      {kTableKindDictionary, 150, "Wörterbuch Datenbankfehler: Unbekannter % Datenbankfehler: 50"},
  };
  for (const SReportCase& c : cases) {
    EXPECT_EQ(ToUtf8(FormatTableError(c.kind, c.code, true)), c.expected)
        << "kind " << c.kind << ", code " << c.code;
  }
}

TEST(TableErrorReporterTest, EveryTableCodeHasAnExplanationAndTheTablesRuleSetKindIsNamed) {
  // Code 1 yields the heading alone, so any longer text must contain an explanation.
  const size_t heading = FormatTableError(kTableKindDictionary, 1, false).GetLength();
  for (int32_t code = 2; code <= 48; ++code) {
    // Code 34 gives an empty text, which would fail the length comparison.
    if (code == 34) continue;
    EXPECT_GT(FormatTableError(kTableKindDictionary, code, false).GetLength(), heading) << code;
  }
  EXPECT_EQ(FormatTableError(kTableFileRuleSet, 3, false), FormatTableError(kTableKindRuleSet, 3, false));
}

// Puts the tables' report hook back after a test.
class CReportHookScope {
 public:
  // The setter returns the hook it replaces. Passing nullptr therefore saves the old one and
  // starts the test with none installed.
  CReportHookScope() : previous_(SetTableErrorReportHook(nullptr)) {}
  ~CReportHookScope() { (void)SetTableErrorReportHook(previous_); }
  // A copy would put the previous hook back a second time, possibly over one installed since.
  CReportHookScope(const CReportHookScope&) = delete;
  CReportHookScope& operator=(const CReportHookScope&) = delete;

 private:
  TableErrorReportFn previous_;
};

TEST(TableErrorReporterTest, TableReportsShowAnErrorBoxInTheModeOfTheCommandLine) {
  const CReportHookScope hookScope;
  // Installing returns the hook that was there before, which is null because the scope has just
  // cleared it.
  EXPECT_EQ(InstallTableErrorReporter(), nullptr);
  CMessBoxRecorder boxes;
  ReportTableError(kTableKindDictionary, 0);
  ReportTableError(kTableKindDictionary, 34);
  EXPECT_TRUE(boxes.Boxes().empty());

  ReportTableError(kTableKindDictionary, 3);
  {
    // The mode is looked up when an error is reported, not when the reporter is installed: the
    // same error gives another text inside this block.
    const CDeveloperModeScope developer(true);
    ReportTableError(kTableKindDictionary, 3);
    ReportTableError(kTableKindDictionary, 34);
  }
  // Five reports have led to two boxes; codes 0 and 34 stay silent, and 34 does so in developer
  // mode too.
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Boxes()[0].kind, sv::EMessBoxKind::kError);
  EXPECT_EQ(boxes.Boxes()[0].style, kStyleErrorOk);
  EXPECT_EQ(ToUtf8(boxes.Boxes()[0].text), "Wörterbuch Datenbankfehler.\nDatensatz nicht gefunden.");
  EXPECT_EQ(ToUtf8(boxes.Boxes()[1].text), "Wörterbuch Datenbankfehler: TBL_RECNOTFOUND");

  UninstallTableErrorReporter();
  ReportTableError(kTableKindDictionary, 3);
  // The box count stands still, which shows that the report after uninstalling went nowhere.
  EXPECT_EQ(boxes.Boxes().size(), 2u);
}

TEST(TableErrorReporterTest, UninstallLeavesAnotherHookInPlace) {
  const CReportHookScope hookScope;
  struct SOther {
    static void Report(int32_t, int32_t) {}
  };
  (void)SetTableErrorReportHook(&SOther::Report);
  // Uninstalling clears the hook only if it is the reporter's own; the next line gets the foreign
  // one back from the setter.
  UninstallTableErrorReporter();
  EXPECT_EQ(SetTableErrorReportHook(nullptr), &SOther::Report);
}

TEST(TableErrorReporterTest, AFullDiskNamesTheUserDictionariesFolderAsItIsSpelled) {
  // The engine keeps the folder upper-cased; the user reads it as it is.
  const CScratchDir scratch;
  ASSERT_TRUE(scratch.MakeDirectory("Eigene Wörter"));
  // Mixed case and an umlaut make sure that upper-casing really changes the name, so the right
  // spelling cannot appear by accident.
  const std::string folder = scratch.FilePathText("Eigene Wörter");
  const CRefString saved = GetDirectoryQ();
  // The trailing slash belongs to the stored directory but not to the message, which names the
  // folder without it.
  SetDirectoryQ(CRefString(FromNativePath(folder + "/").c_str()).GetUpper());
  const std::string shown = ToUtf8(FormatTableError(kTableKindDictionary, 49, false));
  // The directory is restored before the comparison, so a failed check leaves no changed state
  // behind.
  SetDirectoryQ(saved);
  EXPECT_EQ(shown, "Wörterbuch Datenbankfehler.\nDer Datenträger mit dem Ordner " + folder +
                       " ist voll: die Änderung wurde nicht gespeichert.");
  EXPECT_EQ(ToUtf8(FormatTableError(kTableKindDictionary, 51, false)), "") << "a notice, no error";
}

}  // namespace
