// Start-up of engines of their own (not the process's single engine) from
// small installations made in the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/files/FileRoles.h"
#include "base/files/LexArchive.h"
#include "base/files/TextTableFile.h"
#include "engine/configuration/EngineCommandLine.h"
#include "engine/configuration/EngineConfiguration.h"
#include "engine/TranslationEngine.h"
#include "engine/TranslationEngine/EngineInternals.h"
#include "model/grammar/LanguageTable.h"
#include "morphology/MorphologyFileFormat.h"
#include "support/EngineInstallation.h"
#include "support/LexArchiveWriter.h"
#include "support/RecordingMessageHook.h"
#include "support/RefStringText.h"

namespace engine_startup_test {

using DirectionList = std::vector<std::pair<int32_t, int32_t>>;

// Gathers the installation settings in one call. Pairs are named by letters such as "ES", omit
// lists files to leave out, and engineCfg is the text for engine.cfg.
SEngineInstallationOptions Options(std::vector<std::string> pairs,
                                   std::set<std::string> omit = {},
                                   std::string engineCfg = std::string()) {
  SEngineInstallationOptions options;
  options.pairs = std::move(pairs);
  options.omit = std::move(omit);
  options.engineCfg = std::move(engineCfg);
  return options;
}

// Each test builds an installation, starts an engine in it and asks which directions came up. The
// program path, the text table and the mounted archives belong to the process, not to the engine,
// so TearDown has to put them back between tests.
class EngineStartupTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The engine goes first, so none is alive while the process-wide tables and archives below are
    // released.
    engine_.reset();
    SetEngineProgramPath(CRefString());
    // The text table may hold a member of an archive about to be unmounted.
    TheTextTable().Close();
    ReleaseFileLayer();
  }

  // Starts a new engine with the installation as its program directory.
  void Start(const CEngineInstallation& installation) {
    ASSERT_TRUE(installation.IsValid()) << installation.GetError();
    // Clears the dictionary and shared directories an earlier test left.
    ASSERT_TRUE(installation.MakeCurrent());
    // The path names a file inside the installation; the engine takes its directory part as the
    // program and dictionary directory.
    SetEngineProgramPath(installation.FileName("engine"));
    engine_ = std::make_unique<CTranslationEngine>();
    // Initialize gets an empty string. Tests that want switches write them to engine.cfg before
    // calling Start.
    engine_->Initialize(CWideString());
  }

  // Lists the directions as source and target numbers in the engine's own order. Comparisons with
  // the result are therefore sensitive to order as well as content.
  DirectionList Directions() const {
    DirectionList directions;
    for (int32_t d = 0; d < engine_->GetDirectionCount(); ++d) {
      directions.emplace_back(engine_->GetDirectionSource(d), engine_->GetDirectionTarget(d));
    }
    return directions;
  }

  // True when a message names the file.
  bool Reported(const std::string& fileName) const {
    // A plain substring search over the messages gathered so far, so the name may stand anywhere
    // in a message but its case must match.
    for (const std::string& message : messages_.Messages()) {
      if (message.find(fileName) != std::string::npos) return true;
    }
    return false;
  }

  // Collects messages across all engines of one test. A loop that starts several engines has to
  // clear it before each start when it checks for reports.
  CRecordingMessageHook messages_;
  std::unique_ptr<CTranslationEngine> engine_;
};

// Language numbers: 9 is English, 10 Spanish and 7 German. A loaded pair contributes its forward
// direction and then the reverse one.
const DirectionList kEnglishSpanish = {{9, 10}, {10, 9}};
const DirectionList kEnglishGerman = {{9, 7}, {7, 9}};

// Appends the second list to a copy of the first, so the argument order is the expected direction
// order: Spanish pair first gives 9-10, 10-9, 9-7, 7-9.
DirectionList Joined(const DirectionList& first, const DirectionList& second) {
  DirectionList joined = first;
  joined.insert(joined.end(), second.begin(), second.end());
  return joined;
}

TEST_F(EngineStartupTest, TwoPairsGiveTwoDirectionsEachInTableOrder) {
  // The pairs are asked for with EG first, so a result in request order would fail the check
  // below.
  const CEngineInstallation installation(Options({"EG", "ES"}));
  Start(installation);
  // English-Spanish comes before English-German in the table of pairs.
  EXPECT_EQ(Directions(), Joined(kEnglishSpanish, kEnglishGerman));
  // The index is evaluated only when the check fails, and then there is at least one message to
  // show.
  EXPECT_TRUE(messages_.Messages().empty()) << messages_.Messages()[0];
  ASSERT_NE(CEngineInternals::GetCommandLine(*engine_), nullptr);
  ASSERT_NE(CEngineInternals::GetConfiguration(*engine_), nullptr);
  // Pairs are counted, not directions: two pairs stand behind the four directions above.
  EXPECT_EQ(CEngineInternals::GetConfiguration(*engine_)->GetPairCount(), 2u);
  // New sessions start in the first direction.
  const int32_t session = engine_->OpenSession();
  ASSERT_EQ(session, 0);
  EXPECT_EQ(engine_->GetSessionSourceLanguage(session), 9);
  EXPECT_EQ(engine_->GetSessionTargetLanguage(session), 10);
  EXPECT_EQ(engine_->GetOptionCount(session), 3);
}

TEST_F(EngineStartupTest, DirectoryRolesComeFromTheProgramPath) {
  const CEngineInstallation installation(Options({"ES"}));
  Start(installation);
  const std::string directory = Text(installation.DirectoryName());
  const CEngineCommandLine& commandLine = *CEngineInternals::GetCommandLine(*engine_);
  EXPECT_EQ(Text(commandLine.GetValue(kEngineProgramDirectory)), directory);
  EXPECT_EQ(Text(commandLine.GetValue(kEngineDictionaryDirectory)), directory);
  EXPECT_EQ(Text(GetRoleDirectory(kRoleProgram)), directory);
  EXPECT_EQ(Text(GetRoleDirectory(kRoleData)), directory);
  // The dictionary directory is kept in upper case, so the expected name is raised before
  // comparing.
  EXPECT_EQ(Text(GetDirectoryQ()), Text(installation.DirectoryName().GetUpper()));
}

TEST_F(EngineStartupTest, InitializeRunsOncePerEngine) {
  const CEngineInstallation installation(Options({"ES"}));
  Start(installation);
  // The pointer is remembered because its identity is the proof: a second Initialize must leave
  // the existing configuration object in place.
  const CEngineConfiguration* configuration = CEngineInternals::GetConfiguration(*engine_);
  engine_->Initialize(CWideString());
  EXPECT_EQ(CEngineInternals::GetConfiguration(*engine_), configuration);
  EXPECT_EQ(Directions(), kEnglishSpanish);
}

TEST_F(EngineStartupTest, MissingOptionFileDropsBothDirectionsOfItsPair) {
  // One option file of each direction in turn. Losing either GE.bop or EG.bop takes out 9-7 and
  // 7-9 together, while the Spanish pair stays.
  for (const char* omitted : {"GE.bop", "EG.bop"}) {
    const CEngineInstallation installation(Options({"EG", "ES"}, {omitted}));
    Start(installation);
    EXPECT_EQ(Directions(), kEnglishSpanish) << omitted;
    // The engine goes before the installation, which is destroyed at the end of this iteration.
    engine_.reset();
  }
}

TEST_F(EngineStartupTest, MissingMorphologyFileDropsOnlyThePairsOfItsLanguage) {
  const struct {
    int32_t language;
    const char* extension;
    // The directions that must survive: those of the pair that does not use the language.
    DirectionList left;
  } cases[] = {
      {kLanguageGerman, "MOD", kEnglishSpanish},
      {kLanguageSpanish, "MOD", kEnglishGerman},
      {kLanguageGerman, "VER", kEnglishSpanish},
  };
  for (const auto& c : cases) {
    // The name comes from the same function the morphology code offers, so the omitted file and
    // the name looked for in the messages agree.
    const std::string file = Text(GetMorphologyFileName(c.language, c.extension));
    const CEngineInstallation installation(Options({"EG", "ES"}, {file}));
    // Without this, a report left by an earlier case could satisfy the check for this one.
    messages_.Clear();
    Start(installation);
    EXPECT_EQ(Directions(), c.left) << file;
    EXPECT_TRUE(Reported(file)) << file;
    engine_.reset();
  }
}

// An engine limited to one direction loads that pair alone: the other
// pair's directions are absent, and a file only the other pair needs is
// never asked for, so its absence goes unreported. The limited pair's own
// problem is still described.
TEST_F(EngineStartupTest, AnEngineLimitedToADirectionLoadsOnlyItsPair) {
  // Serves both as the file to leave out and as the name that must or must not turn up in the
  // messages.
  const std::string germanTables = Text(GetMorphologyFileName(kLanguageGerman, "MOD"));
  const struct {
    int32_t source;
    int32_t target;
    DirectionList left;
    std::string missing;  // a file the limited pair lacks, "" for none
  } cases[] = {
      {9, 10, kEnglishSpanish, ""},
      {10, 9, kEnglishSpanish, ""},
      {7, 9, {}, germanTables},
      {9, 10, {}, "ESGEN.IDD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.source) + "-" + std::to_string(c.target) + " " + c.missing);
    // German's tables are missing in every case but the one that misses something else.
    const std::string omitted = c.missing.empty() || c.missing == germanTables ? germanTables
                                                                                : c.missing;
    // Both pairs are installed in each case, so the absence of the other pair's directions comes
    // from the limit and not from missing files.
    const CEngineInstallation installation(Options({"EG", "ES"}, {omitted}));
    ASSERT_TRUE(installation.IsValid()) << installation.GetError();
    ASSERT_TRUE(installation.MakeCurrent());
    SetEngineProgramPath(installation.FileName("engine"));
    messages_.Clear();
    engine_ = std::make_unique<CTranslationEngine>();
    // The limit has to be set between construction and Initialize, which loads the pairs. That is
    // why this test repeats the steps of Start instead of calling it.
    engine_->LimitToDirection(c.source, c.target);
    engine_->Initialize(CWideString());
    EXPECT_EQ(Directions(), c.left);
    // The unlimited pair must not be counted either: 9-10 with nothing missing gives 1, and a
    // limited pair that fails to load gives 0.
    EXPECT_EQ(CEngineInternals::GetConfiguration(*engine_)->GetPairCount(), c.left.empty() ? 0u : 1u);
    // For 9-10 the German tables are absent but must go unmentioned; for 7-9 the same absence must
    // be reported. In the ESGEN.IDD case they are present, so no report is due.
    EXPECT_EQ(Reported(germanTables), c.missing == germanTables);
    const std::string described = Text(engine_->DescribeMissingDirection(c.source, c.target));
    // The empty case needs its own exact comparison, because searching for an empty string
    // succeeds in any text and would accept a description that should not be there.
    if (c.missing.empty()) {
      EXPECT_EQ(described, "");
    } else {
      EXPECT_NE(described.find(c.missing), std::string::npos) << described;
    }
    engine_.reset();
  }
}

TEST_F(EngineStartupTest, MissingMenuFileLeavesNoDirectionAndSaysSo) {
  const CEngineInstallation installation(Options({"EG", "ES"}, {"VXWIN.MNU"}));
  Start(installation);
  EXPECT_EQ(engine_->GetDirectionCount(), 0);
  EXPECT_TRUE(Reported("VXWIN.MNU"));
  // The engine still answers: a session has no direction and no analyser.
  ASSERT_NE(CEngineInternals::GetConfiguration(*engine_), nullptr);
  const int32_t session = engine_->OpenSession();
  ASSERT_EQ(session, 0);
  // Without a direction the session's source language reads 0, whereas asking for a direction
  // index past the end answers -1.
  EXPECT_EQ(engine_->GetSessionSourceLanguage(session), 0);
  EXPECT_EQ(engine_->GetDirectionSource(0), -1);
}

TEST_F(EngineStartupTest, SwitchQNamesTheDictionaryDirectory) {
  // Both main dictionaries of the Spanish pair are left out, so only a second directory can supply
  // them.
  const SEngineInstallationOptions options = Options({"EG", "ES"}, {"ESGEN.IDD", "SEGEN.IDD"});
  // Without the switch the English-Spanish dictionaries are not found.
  {
    const CEngineInstallation installation(options);
    Start(installation);
    EXPECT_EQ(Directions(), kEnglishGerman);
    engine_.reset();
  }
  const CEngineInstallation installation(options);
  ASSERT_TRUE(installation.Scratch().MakeDirectory("dict"));
  const std::string dictionaries = installation.Directory() + "dict/";
  // Each round writes one direction's dictionary: "ES" gives ESGEN and "SE" gives SEGEN, the two
  // names omitted above.
  for (const std::string letters : {"ES", "SE"}) {
    ASSERT_TRUE(installation.WriteFlatDictionary(
        letters + "GEN", letters, CEngineInstallation::DefaultEntries(letters), dictionaries));
  }
  // Must be written before Start, since the switches take effect during Initialize. This line uses
  // a slash, a lower-case letter and a CRLF ending; the next test uses a dash, an upper-case
  // letter and a bare LF.
  ASSERT_TRUE(installation.WriteFile("engine.cfg", "/q " + dictionaries + "\r\n"));
  Start(installation);
  EXPECT_EQ(Text(GetDirectoryQ()), Text(CRefString(dictionaries.c_str()).GetUpper()));
  // English-German's main dictionaries in the program directory, which is
  // now no dictionary directory, are the installation's own and still
  // serve.
  EXPECT_EQ(Directions(), Joined(kEnglishSpanish, kEnglishGerman));
}

TEST_F(EngineStartupTest, DictionaryDirectoryWithABlankFromAnLfLine) {
  const SEngineInstallationOptions options = Options({"EG", "ES"}, {"ESGEN.IDD", "SEGEN.IDD"});
  const CEngineInstallation installation(options);
  ASSERT_TRUE(installation.Scratch().MakeDirectory("my dicts"));
  // No slash at the end here, unlike the directory given to the writer below. The engine has to
  // complete the name itself to find the files.
  const std::string dictionaries = installation.Directory() + "my dicts";
  for (const std::string letters : {"ES", "SE"}) {
    ASSERT_TRUE(installation.WriteFlatDictionary(letters + "GEN", letters,
                                                 CEngineInstallation::DefaultEntries(letters),
                                                 dictionaries + "/"));
  }
  // The blank in the directory name is why the path stands in quotes.
  ASSERT_TRUE(installation.WriteFile("engine.cfg", "-Q \"" + dictionaries + "\"\n"));
  Start(installation);
  EXPECT_EQ(Directions(), Joined(kEnglishSpanish, kEnglishGerman));
}

// Each row sets up one fault and expects the whole description, not just a file name. A direction
// needs the dictionaries of both ways, so a missing SEGEN.IDD is the reason given for 9-10. A
// dictionary directory that does not exist is named in preference to the dictionary that is
// missing too, and a directory given without a final slash is described with one.
TEST_F(EngineStartupTest, MissingDirectionIsDescribedWithWhatIsWrongAndWhere) {
  const struct {
    const char* what;
    std::set<std::string> omit;
    std::string engineCfg;  // "<dir>" stands for the installation directory
    int32_t source;
    int32_t target;
    std::string expected;  // the same stand-in
  } cases[] = {
      {"installed", {}, "", 9, 10, ""},
      {"same language", {}, "", 9, 9, "the same language stands on both sides"},
      {"main dictionary", {"ESGEN.IDD"}, "", 9, 10, "<dir>ESGEN.IDD is missing"},
      {"reverse dictionary", {"SEGEN.IDD"}, "", 9, 10, "<dir>SEGEN.IDD is missing"},
      {"option file", {"SE.bop"}, "", 10, 9, "<dir>SE.bop is missing"},
      {"morphology", {"Spanish.MOD"}, "", 9, 10, "<dir>Spanish.MOD is missing"},
      {"no text table", {"VXWIN.MNU"}, "", 9, 7,
       "the installation directory <dir> holds no installation: <dir>VXWIN.MNU is missing"},
      {"no such dictionary directory", {"ESGEN.IDD"}, "-Q \"<dir>no such/\"", 9, 10,
       "the dictionary directory <dir>no such/ does not exist"},
      // The installation's own main dictionaries serve beside a dictionary
      // directory that holds none.
      {"main dictionaries of the installation", {}, "-Q <dir>texts", 9, 10, ""},
      {"main dictionary of neither", {"ESGEN.IDD"}, "-Q <dir>texts", 9, 10,
       "<dir>ESGEN.IDD is missing"},
      {"no main dictionary anywhere", {"ESGEN.IDD", "SEGEN.IDD", "EGGEN.IDD", "GEGEN.IDD"},
       "-Q <dir>texts", 9, 10, "the dictionary directory <dir>texts/ holds no dictionary"},
  };
  const auto placed = [](std::string text, const std::string& directory) {
    for (size_t at = text.find("<dir>"); at != std::string::npos; at = text.find("<dir>")) {
      text.replace(at, 5, directory);
    }
    return text;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SEngineInstallationOptions options = Options({"EG", "ES"}, c.omit);
    const CEngineInstallation installation(options);
    const std::string directory = Text(installation.DirectoryName());
    // Made in every case and left without dictionaries; it matters only to rows whose switch names
    // it.
    ASSERT_TRUE(installation.Scratch().MakeDirectory("texts"));
    // A row without switches still writes the file, holding just a line end, which must act like
    // no switches at all.
    ASSERT_TRUE(installation.WriteFile("engine.cfg", placed(c.engineCfg, directory) + "\n"));
    Start(installation);
    // Comparing for equality also covers the installed row, where an available direction has to
    // give an empty description.
    EXPECT_EQ(Text(engine_->DescribeMissingDirection(c.source, c.target)),
              placed(c.expected, directory));
    engine_.reset();
  }
}

// A user dictionary that does not open keeps its direction out, which is
// described by the user's file as it lies on disk: never a direction that
// translates without the user's entries.
TEST_F(EngineStartupTest, AUserDictionaryThatDoesNotOpenKeepsItsDirectionOutAndIsNamed) {
  const struct {
    const char* what;
    bool directory;  // else a file of bytes that are no keyed file
  } cases[] = {{"bytes of no keyed file", false}, {"a directory in its place", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CEngineInstallation installation(Options({"EG", "ES"}));
    // Both variants occupy the name of the user dictionary, so the file is present but unusable.
    // That is a different case from a missing one, and the wording expected below differs
    // accordingly.
    ASSERT_TRUE(c.directory ? installation.Scratch().MakeDirectory("ESUSER.CDS")
                            : installation.WriteFile("ESUSER.CDS", std::string(20000, 'x')));
    Start(installation);
    const DirectionList directions = Directions();
    // Only 9-10 is checked for absence; what becomes of the reverse direction is left open here.
    EXPECT_EQ(std::count(directions.begin(), directions.end(), std::make_pair(9, 10)), 0);
    EXPECT_EQ(Text(engine_->DescribeMissingDirection(9, 10)),
              Text(installation.DirectoryName()) + "ESUSER.CDS does not open");
    engine_.reset();
  }
}

TEST_F(EngineStartupTest, MissingInstallationDirectoryIsNamed) {
  std::string directory;
  {
    const CEngineInstallation installation(Options({"ES"}));
    // The subdirectory is never created, so the name is certain not to exist, while the path above
    // it is a real one of this test run.
    directory = Text(installation.DirectoryName()) + "gone/";
  }
  // Start cannot be used, as it wants a valid installation to make current. The program path alone
  // points the engine at the absent directory.
  SetEngineProgramPath((directory + "engine").c_str());
  engine_ = std::make_unique<CTranslationEngine>();
  engine_->Initialize(CWideString());
  EXPECT_EQ(engine_->GetDirectionCount(), 0);
  EXPECT_EQ(Text(engine_->DescribeMissingDirection(9, 10)),
            "the installation directory " + directory + " does not exist");
}

TEST_F(EngineStartupTest, SharedPathOfTheRegistryIsSearchedForDictionaries) {
  CEngineInstallation installation(Options({"EG", "ES"}, {"ESGEN.IDD", "SEGEN.IDD"}));
  ASSERT_TRUE(installation.Scratch().MakeDirectory("shared"));
  const std::string shared = installation.Directory() + "shared/";
  for (const std::string letters : {"ES", "SE"}) {
    ASSERT_TRUE(installation.WriteFlatDictionary(
        letters + "GEN", letters, CEngineInstallation::DefaultEntries(letters), shared));
  }
  // The shared path is the only pointer to the moved dictionaries, as no switch names them. It is
  // written before Start because the pairs are loaded there.
  ASSERT_TRUE(installation.WriteRegistry(shared, ""));
  Start(installation);
  EXPECT_EQ(Directions(), Joined(kEnglishSpanish, kEnglishGerman));
  // Like the dictionary directory, the shared one is kept in upper case.
  EXPECT_EQ(Text(GetSharedDirectory()), Text(CRefString(shared.c_str()).GetUpper()));
}

TEST_F(EngineStartupTest, ArchivesAreMountedBeforeTheConfigurationReadsItsFiles) {
  // The text table and the option files of English-Spanish live only in an
  // archive of the program directory.
  const CEngineInstallation installation(Options({"EG", "ES"}));
  CLexArchiveWriter archive;
  for (const std::string name : {"VXWIN.MNU", "ES.bop", "SE.bop"}) {
    std::string bytes;
    ASSERT_TRUE(installation.Scratch().ReadFile(name, bytes)) << name;
    // The loose copy goes once its bytes are read. If it stayed, the engine could start from it
    // and the test would prove nothing about the archive.
    ASSERT_TRUE(installation.RemoveFile(name)) << name;
    // Members are stored under upper-case names, so ES.bop is added as ES.BOP and must still be
    // found when the option file is asked for.
    archive.AddMember(Text(CRefString(name.c_str()).GetUpper()), bytes);
  }
  ASSERT_TRUE(archive.WriteTo(installation.Scratch(), "setup.lex"));
  Start(installation);
  EXPECT_EQ(Directions(), Joined(kEnglishSpanish, kEnglishGerman));
  // Files served from the archive must not be reported as missing along the way.
  EXPECT_TRUE(messages_.Messages().empty()) << messages_.Messages()[0];
}

TEST_F(EngineStartupTest, SwitchesOfEngineCfgReachTheConfiguration) {
  // With BTREE the main dictionaries are keyed-file sets, which this
  // installation does not have: no pair loads.
  const CEngineInstallation installation(Options({"EG", "ES"}, {}, "/btree /localized develop"));
  Start(installation);
  EXPECT_EQ(engine_->GetDirectionCount(), 0);
  const CEngineCommandLine& commandLine = *CEngineInternals::GetCommandLine(*engine_);
  // A switch given without a value reads back as "T". The configuration text mixes "/btree" with a
  // bare "develop", both in lower case, and either form has to arrive.
  EXPECT_EQ(Text(commandLine.GetValue(kEngineBtree)), "T");
  EXPECT_EQ(Text(commandLine.GetValue(kEngineDevelop)), "T");
  // LOCALIZED is cleared before the configuration is built.
  EXPECT_EQ(Text(commandLine.GetValue(kEngineLocalized)), "");
}

}  // namespace engine_startup_test
