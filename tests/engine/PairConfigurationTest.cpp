/*
 * Checks which language pairs a configuration loads from an installation directory and what it
 * hands out for them: dictionary chains, analysers, option sets, drivers and direction flags. A
 * test builds the installation, makes it current and then constructs the configuration, which does
 * its loading in the constructor. So files, switches and the message hook have to be in place
 * before that point. The current installation and the open files are state of the process, which
 * TearDown releases; tests that go through several installations call it between rounds, after the
 * configuration is gone.
 */
#include "engine/configuration/PairConfiguration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "FakeAnalyser.h"
#include "analysis/analyser/WordAnalyser.h"
#include "analysis/module/LanguageModule.h"
#include "base/files/FileRoles.h"
#include "base/files/TextTableFile.h"
#include "engine/caches/TableFileCache.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "morphology/Inflector.h"
#include "storage/dictionaries/CtreeDictTable.h"
#include "support/EditorEntries.h"
#include "support/EngineInstallation.h"
#include "support/LexArchiveWriter.h"
#include "support/RecordingMessageHook.h"
#include "support/RefStringText.h"

namespace pair_configuration_test {

constexpr int32_t kE = kLanguageEnglish;
constexpr int32_t kS = kLanguageSpanish;
constexpr int32_t kG = kLanguageGerman;
constexpr int32_t kF = kLanguageFrench;
constexpr int32_t kI = kLanguageItalian;

// Looking for a part of the text, usually a file name, keeps the tests independent of the wording
// of the messages.
bool AnyMessageContains(const CRecordingMessageHook& hook, const std::string& part) {
  const auto& messages = hook.Messages();
  return std::any_of(messages.begin(), messages.end(),
                     [&](const std::string& m) { return m.find(part) != std::string::npos; });
}

// The names keep the order of the chain, which the tests compare as well as the names. They are
// put in upper case so that the case of the file names does not matter.
std::vector<std::string> MemberNames(const CDictionaryChain& chain) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < chain.GetMemberCount(); ++i) {
    names.push_back(Text(chain.GetMemberName(i).GetFileName().GetUpper()));
  }
  return names;
}

// Each pair appears once, as source and target of its forward direction and in the order of
// loading; the reverse direction is not listed.
std::vector<std::pair<int32_t, int32_t>> LoadedPairs(const CPairConfiguration& configuration) {
  std::vector<std::pair<int32_t, int32_t>> pairs;
  for (uint32_t i = 0; i < configuration.GetPairCount(); ++i) {
    pairs.emplace_back(configuration.GetPair(i).GetSource(), configuration.GetPair(i).GetTarget());
  }
  return pairs;
}

// Starting point for the chained calls such as Pairs and Omit. Used unchanged, it gives an
// installation with the two pairs English-Spanish and English-German.
SEngineInstallationOptions Options() { return SEngineInstallationOptions(); }

class CPairConfigurationTest : public ::testing::Test {
 protected:
  // Some tests call this in mid-test and GoogleTest calls it again at the end, so it has to stand
  // being run twice. A configuration still alive should be reset before such a call.
  void TearDown() override {
    // The text table and the archives read from the scratch directory.
    TheTextTable().Close();
    ReleaseFileLayer();
  }

  // Builds the installation, makes it current and loads a configuration.
  std::unique_ptr<CPairConfiguration> Load(
      const SEngineInstallationOptions& installation,
      const SPairConfigurationOptions& options = SPairConfigurationOptions()) {
    // The assignment destroys the installation of an earlier round, so whatever still reads from
    // it has to be closed by then.
    installation_ = std::make_unique<CEngineInstallation>(installation);
    EXPECT_TRUE(installation_->IsValid()) << installation_->GetError();
    EXPECT_TRUE(installation_->MakeCurrent());
    return std::make_unique<CPairConfiguration>(options);
  }
  // Another configuration over the current installation.
  static std::unique_ptr<CPairConfiguration> Reload(
      const SPairConfigurationOptions& options = SPairConfigurationOptions()) {
    return std::make_unique<CPairConfiguration>(options);
  }

  // As a member it outlives TearDown, so the files are closed before the installation object goes.
  std::unique_ptr<CEngineInstallation> installation_;
};

// --- Loading ---------------------------------------------------------------------

TEST_F(CPairConfigurationTest, TwoPairsLoadInBuiltInOrderWithTwoDirectionsEach) {
  // The hook is made before Load, as it could not record messages of a load that was already over.
  CRecordingMessageHook hook;
  auto configuration = Load(Options());
  EXPECT_EQ(configuration->GetStatus(), 0);
  // GoogleTest evaluates the streamed part only when the check fails, that is, when there is a
  // message, so front() is not called on an empty list.
  EXPECT_TRUE(hook.Messages().empty()) << hook.Messages().front();
  // English-Spanish comes first in the built-in table, English-German fourth.
  EXPECT_EQ(LoadedPairs(*configuration),
            (std::vector<std::pair<int32_t, int32_t>>{{kE, kS}, {kE, kG}}));

  CDirectionList list;
  ASSERT_TRUE(configuration->BuildDirections(list));
  ASSERT_EQ(list.GetDirectionCount(), 4);
  // Direction items carry Windows primary language numbers and not the constants of the pairs: 9
  // is English, 10 Spanish and 7 German. Each pair gives its forward direction and then its
  // reverse, so two pairs make the four rows.
  const int32_t expected[4][2] = {{9, 10}, {10, 9}, {9, 7}, {7, 9}};
  for (uint32_t d = 0; d < 4; ++d) {
    const SDirectionItem& item = list.GetAt(d);
    EXPECT_EQ(item.sourceLangId, expected[d][0]) << d;
    EXPECT_EQ(item.targetLangId, expected[d][1]) << d;
    ASSERT_TRUE(item.settings.HasAnalysers()) << d;
    EXPECT_EQ(item.settings.GetSourceAnalyser()->GetLanguage(),
              LangIdToLanguageId(expected[d][0]));
    EXPECT_EQ(item.settings.GetTargetAnalyser()->GetLanguage(),
              LangIdToLanguageId(expected[d][1]));
    EXPECT_EQ(item.settings.GetOptionSet().GetOptionCount(), 3) << d;
    EXPECT_EQ(item.settings.GetDriver(), nullptr) << "no interpreter, no driver";
  }
  // Each side's abbreviations come from that side's chain.
  EXPECT_TRUE(list.GetAt(0).settings.GetSourceAbbreviations().Contains("e.g."));
  EXPECT_TRUE(list.GetAt(0).settings.GetTargetAbbreviations().Contains("p.ej."));
  // Direction 3 is German to English, so its source side is German, the target side of the pair as
  // it was loaded.
  EXPECT_TRUE(list.GetAt(3).settings.GetSourceAbbreviations().Contains("z.B."));
}

TEST_F(CPairConfigurationTest, APairShowsItsChainsAnalysersAndOptionFiles) {
  auto configuration = Load(Options().Pairs({"ES"}));
  ASSERT_EQ(configuration->GetPairCount(), 1u);
  const CPairRecord& pair = configuration->GetPair(0);
  ASSERT_NE(pair.GetForwardChain(), nullptr);
  // The dictionary names begin with the letters of the direction: ES for English to Spanish and SE
  // for the way back, each followed by GEN for the main dictionary.
  EXPECT_EQ(MemberNames(*pair.GetForwardChain()), std::vector<std::string>{"ESGEN"});
  EXPECT_EQ(MemberNames(*pair.GetReverseChain()), std::vector<std::string>{"SEGEN"});
  EXPECT_EQ(pair.GetSourceAnalyser().GetLanguage(), kE);
  EXPECT_EQ(pair.GetTargetAnalyser().GetLanguage(), kS);
  // static_cast checks nothing at run time. It holds as long as the configuration's analysers
  // derive from CWordAnalyserServices, so a change of the default analyser class has to keep that
  // base.
  const auto* source =
      static_cast<const CWordAnalyserServices*>(pair.GetSourceAnalyser().GetAnalyser());
  // The source analyser looks words up in the forward chain, and it holds the pair's own chain
  // object, not a copy.
  EXPECT_EQ(source->GetHost(), pair.GetForwardChain());
  EXPECT_EQ(source->GetOtherLanguage(), kS);
  EXPECT_EQ(Text(pair.GetForwardOptions().GetOptionName(0, kE)), "Audience");
  // GEN and USER of both directions.
  std::vector<std::string> names;
  // The USER names are registered although the chains above have only their GEN member. A
  // registered name is therefore no proof that such a dictionary is open.
  for (uint32_t i = 0; i < configuration->GetRegisteredNameCount(); ++i) {
    names.push_back(Text(configuration->GetRegisteredName(i)));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"ESGEN", "ESUSER", "SEGEN", "SEUSER"}));

  CDirectionList list;
  ASSERT_TRUE(configuration->BuildDirections(list));
  ASSERT_EQ(list.GetDirectionCount(), 2);
  EXPECT_EQ(list.GetAt(0).sourceLangId, 9);
  EXPECT_EQ(list.GetAt(1).sourceLangId, 10);
  EXPECT_EQ(list.GetAt(2).sourceLangId, 0) << "past the end reads the empty item";
}

TEST_F(CPairConfigurationTest, DirectionSettingsOfAnAbsentDirectionAreEmpty) {
  auto configuration = Load(Options().Pairs({"ES"}));
  // English to German is not installed here. The answer is an empty settings object and not an
  // error, and its parts can still be asked.
  const CDirectionSettings settings = configuration->MakeDirectionSettings(kE, kG);
  EXPECT_TRUE(settings.IsEmpty());
  EXPECT_FALSE(settings.HasAnalysers());
  EXPECT_EQ(settings.GetDriver(), nullptr);
  EXPECT_EQ(settings.GetOptionSet().GetOptionCount(), 0);
  // The addresses are compared: settings without a direction refer to the one shared empty list,
  // so a caller gets a valid reference and needs no null check.
  EXPECT_EQ(&settings.GetSourceAbbreviations(), &CDirectionSettings::EmptyAbbreviations());
  // The reverse direction swaps the analysers.
  const CDirectionSettings reverse = configuration->MakeDirectionSettings(kS, kE);
  ASSERT_TRUE(reverse.HasAnalysers());
  // The analyser is the very object that serves as target in the forward direction; no second one
  // is made for the way back.
  EXPECT_EQ(reverse.GetSourceAnalyser(), &configuration->GetPair(0).GetTargetAnalyser());
}

// Whatever the missing file, only the pairs that need it go.
struct SMissingFileCase {
  const char* file;
  std::vector<std::pair<int32_t, int32_t>> loaded;
  const char* message;  // a part of the message that must name the file; null: none
};

TEST_F(CPairConfigurationTest, AMissingFileDropsOnlyThePairsThatNeedIt) {
  // A pair needs the files of both directions: without GE.bop or GEGEN.IDD English-German is
  // dropped, though its EG files are there. The .MOD and .VER files belong to a language, so
  // English.VER takes both pairs away and leaves the list empty. A message is demanded for these
  // table files only.
  const SMissingFileCase cases[] = {
      {"GE.bop", {{kE, kS}}, nullptr},
      {"ES.bop", {{kE, kG}}, nullptr},
      {"GEGEN.IDD", {{kE, kS}}, nullptr},
      {"German.MOD", {{kE, kS}}, "German.MOD"},
      {"German.VER", {{kE, kS}}, "German.VER"},
      {"Spanish.MOD", {{kE, kG}}, "Spanish.MOD"},
      {"English.VER", {}, "English.VER"},
  };
  for (const SMissingFileCase& c : cases) {
    SCOPED_TRACE(c.file);
    CRecordingMessageHook hook;
    auto configuration = Load(Options().Omit(c.file));
    EXPECT_EQ(configuration->GetStatus(), 0) << "a missing table file is no fatal error";
    EXPECT_EQ(LoadedPairs(*configuration), c.loaded);
    if (c.message != nullptr) {
      EXPECT_TRUE(AnyMessageContains(hook, c.message));
      // Reported once, however many analysers wanted the file.
      EXPECT_EQ(std::count_if(hook.Messages().begin(), hook.Messages().end(),
                              [&](const std::string& m) { return m.find(c.message) != m.npos; }),
                1);
    }
    // The configuration goes before the file layer it reads through, and both go before the next
    // round replaces the installation.
    configuration.reset();
    TearDown();
  }
}

TEST_F(CPairConfigurationTest, DamagedTableFilesAreReportedByNameAndDropTheirPairs) {
  const char* const files[] = {"German.MOD", "German.VER"};
  for (const char* file : files) {
    SCOPED_TRACE(file);
    // Load is not used here, because the file has to be spoiled after the installation is built
    // and before a configuration reads it.
    installation_ = std::make_unique<CEngineInstallation>(Options());
    ASSERT_TRUE(installation_->IsValid()) << installation_->GetError();
    // Long enough to have a head, but nothing in it adds up.
    ASSERT_TRUE(installation_->WriteFile(file, std::string(5000, '\x7f')));
    ASSERT_TRUE(installation_->MakeCurrent());
    CRecordingMessageHook hook;
    auto configuration = Reload();
    EXPECT_EQ(configuration->GetStatus(), 0);
    EXPECT_EQ(LoadedPairs(*configuration), (std::vector<std::pair<int32_t, int32_t>>{{kE, kS}}));
    EXPECT_TRUE(AnyMessageContains(hook, file));
    configuration.reset();
    TearDown();
  }
}

TEST_F(CPairConfigurationTest, AMissingMenuFileIsFatalWithItsMessageButLoadingGoesOn) {
  CRecordingMessageHook hook;
  auto configuration = Load(Options().Omit("VXWIN.MNU"));
  // The status reports the missing menu while both pairs are loaded, so a status other than 0 does
  // not mean that there are no pairs.
  EXPECT_EQ(configuration->GetStatus(), kPairConfigurationMenuMissing);
  EXPECT_TRUE(AnyMessageContains(hook, "VXWIN.MNU"));
  EXPECT_EQ(configuration->GetPairCount(), 2u);
}

TEST_F(CPairConfigurationTest, AnInstallationWithoutPairsLoadsNone) {
  auto configuration = Load(Options().Pairs({}));
  EXPECT_EQ(configuration->GetStatus(), 0);
  EXPECT_EQ(configuration->GetPairCount(), 0u);
  CDirectionList list;
  // True says that the list was built, not that it holds something: without pairs the call
  // succeeds with 0 directions.
  EXPECT_TRUE(configuration->BuildDirections(list));
  EXPECT_EQ(list.GetDirectionCount(), 0);
  EXPECT_TRUE(configuration->GetDictionaryOrder(9, 10).IsEmpty());
  EXPECT_FALSE(configuration->IsDirectionEnabled(kE, kF));
}

// --- Direction flags --------------------------------------------------------------

struct SFlagCase {
  // No value means that there is no file, an empty string that the file is there and empty. The
  // two differ: without a file the defaults hold, with an empty one every direction is off.
  std::optional<std::string> zuna;
  std::vector<std::pair<int32_t, int32_t>> on;  // every other direction is off
};

TEST_F(CPairConfigurationTest, ZunaFlagsFollowTheFileOrTheDefaults) {
  const std::vector<std::pair<int32_t, int32_t>> defaults = {
      {kE, kF}, {kF, kE}, {kG, kF}, {kF, kG}, {kG, kI}};
  // A line is two language letters, a colon and a flag, where Y, y and 1 switch on. Blanks around
  // it and the case of the letters do not matter. A file replaces the defaults as a whole: "GI:Y"
  // alone leaves English-French off. Of two lines for one direction the later wins, so "GI:y"
  // followed by "GI:N" ends with it off.
  const SFlagCase cases[] = {
      {std::nullopt, defaults},
      {"  GI:Y  ", {{kG, kI}}},
      {"GI:y\nGI:N", {}},
      {"gi:1", {{kG, kI}}},
      {"GIxY\nEF:", {}},  // no colon in third place; fewer than four characters
      {"EF:Y\nFE:1\nIG:Y\nES:Y", {{kE, kF}, {kF, kE}, {kI, kG}}},
      {"", {}},
  };
  // The pairs of every direction the cases name: EF, IG, GF; ES is not
  // installed, so its line changes nothing.
  installation_ = std::make_unique<CEngineInstallation>(Options().Pairs({"EF", "IG", "GF"}).Tiny());
  ASSERT_TRUE(installation_->IsValid()) << installation_->GetError();
  ASSERT_TRUE(installation_->MakeCurrent());
  const int32_t languages[] = {kE, kS, kG, kF, kI};
  for (const SFlagCase& c : cases) {
    SCOPED_TRACE(c.zuna.value_or("<no file>"));
    // The file of the round before is taken away first, so that the case without a file really
    // runs without one.
    installation_->RemoveFile("zuna.txt");
    if (c.zuna.has_value()) {
      std::string text;
      // The cases are written with plain line feeds and stored with CR LF, so "GI:y\nGI:N" reaches
      // the disk as two lines separated by CR LF.
      for (char ch : *c.zuna) text += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
      ASSERT_TRUE(installation_->WriteFile("zuna.txt", text));
    }
    // The installation stays the same for all cases, but the flags are read while a configuration
    // is built, so each case needs a new one.
    auto configuration = Reload();
    ASSERT_EQ(configuration->GetPairCount(), 3u);
    // All 25 combinations are asked, also a language with itself and pairs that are not installed,
    // so a line that switched on a wrong direction would be noticed.
    for (int32_t source : languages) {
      for (int32_t target : languages) {
        const bool on = std::find(c.on.begin(), c.on.end(), std::make_pair(source, target)) !=
                        c.on.end();
        EXPECT_EQ(configuration->IsDirectionEnabled(source, target), on)
            << source << "->" << target;
      }
    }
  }
}

TEST_F(CPairConfigurationTest, AnUnreadableZunaFileIsReportedAndKeepsTheDefaults) {
  CRecordingMessageHook hook;
  auto configuration = Load(Options().Pairs({"EF", "ES"}).DamagedZuna().Tiny());
  EXPECT_EQ(configuration->GetStatus(), 0);
  EXPECT_EQ(configuration->GetPairCount(), 2u);
  EXPECT_TRUE(AnyMessageContains(hook, "zuna.txt"));
  EXPECT_TRUE(configuration->IsDirectionEnabled(kE, kF));
  EXPECT_TRUE(configuration->IsDirectionEnabled(kF, kE));
  // English-Spanish is loaded but not among the directions that are on by default. Being installed
  // and being enabled are separate things.
  EXPECT_FALSE(configuration->IsDirectionEnabled(kE, kS));
}

// --- Further dictionaries and the dictionary order -------------------------------

TEST_F(CPairConfigurationTest, FoundDictionariesJoinTheirDirectionsChainAfterTheMainOne) {
  auto installation = std::make_unique<CEngineInstallation>(Options().Pairs({"ES"}));
  // The letters at the start of the name decide which chain a found dictionary joins. Each entry
  // line holds the headword, the part of speech and the translation, separated by tabs.
  ASSERT_TRUE(installation->WriteFlatDictionary("ESMYDICT", "ES", {"cat\tNoun\tgato\t"}));
  ASSERT_TRUE(installation->WriteFlatDictionary("SEOTHER", "SE", {"gato\tNoun\tcat\t"}));
  installation_ = std::move(installation);
  ASSERT_TRUE(installation_->MakeCurrent());
  CRecordingMessageHook hook;
  auto configuration = Reload();
  ASSERT_EQ(configuration->GetPairCount(), 1u);
  const CPairRecord& pair = configuration->GetPair(0);
  EXPECT_EQ(MemberNames(*pair.GetForwardChain()), (std::vector<std::string>{"ESGEN", "ESMYDICT"}));
  EXPECT_EQ(MemberNames(*pair.GetReverseChain()), (std::vector<std::string>{"SEGEN", "SEOTHER"}));
  // The name is asked in lower case and with an extension, and must still match the registered
  // ESMYDICT.
  EXPECT_TRUE(configuration->IsKnownDictionaryName("esmydict.iid"));
  EXPECT_TRUE(hook.Messages().empty());
}

TEST_F(CPairConfigurationTest, PartsOfTheMainDictionaryFollowItInOrderBeforeFoundOnes) {
  auto installation = std::make_unique<CEngineInstallation>(Options().Pairs({"ES"}));
  // Written out of order, and a found dictionary whose name sorts first.
  ASSERT_TRUE(installation->WriteFlatDictionary("ESGEN3", "ES", {"zebra\tNoun\tcebra\t"}));
  ASSERT_TRUE(installation->WriteFlatDictionary("ESAAA", "ES", {"cat\tNoun\tgato\t"}));
  ASSERT_TRUE(installation->WriteFlatDictionary("ESGEN2", "ES", {"moon\tNoun\tluna\t"}));
  // A part after a missing one is no part of the main dictionary.
  ASSERT_TRUE(installation->WriteFlatDictionary("SEGEN3", "SE", {"luna\tNoun\tmoon\t"}));
  installation_ = std::move(installation);
  ASSERT_TRUE(installation_->MakeCurrent());
  CRecordingMessageHook hook;
  auto configuration = Reload();
  ASSERT_EQ(configuration->GetPairCount(), 1u);
  const CPairRecord& pair = configuration->GetPair(0);
  // By name alone ESAAA would come before ESGEN2. It stands last because the numbered parts are
  // joined to the main dictionary before further dictionaries are added.
  EXPECT_EQ(MemberNames(*pair.GetForwardChain()),
            (std::vector<std::string>{"ESGEN", "ESGEN2", "ESGEN3", "ESAAA"}));
  // There is no SEGEN2, so the count of parts ends at once. SEGEN3 is still in the chain, but as a
  // found dictionary like any other.
  EXPECT_EQ(MemberNames(*pair.GetReverseChain()), (std::vector<std::string>{"SEGEN", "SEGEN3"}));
  EXPECT_TRUE(configuration->IsKnownDictionaryName("esgen2.idd"));
  // The chain finds a word of a part.
  CEntryWordHandle entry = NewEntryWord(kE, kS);
  // The entry was written as "moon" and is looked up in capitals. It lies in ESGEN2 alone, so
  // finding it shows that the part is really searched and not just listed.
  ASSERT_TRUE(pair.GetForwardChain()->FindEntry("MOON", entry));
  ASSERT_EQ(entry.GetReadingCount(), 1);
  EXPECT_EQ(Text(entry.GetReadingString(0)), "luna");
  EXPECT_TRUE(hook.Messages().empty());
}

TEST_F(CPairConfigurationTest, AUserDictionaryIsCreatedInTheDictionaryDirectoryNotTheProgramOne) {
  // The main dictionaries lie in a dictionary directory of their own
  // (switch Q), as the demo installation links them into the user's data
  // directory; everything else stays in the program directory.
  auto installation = std::make_unique<CEngineInstallation>(
      Options().Pairs({"ES"}).Omit("ESGEN.IDD").Omit("SEGEN.IDD"));
  const std::string user = installation->Directory() + "user/";
  // create_directory returns true only when it has made the directory, so a leftover one would
  // stop the test here.
  ASSERT_TRUE(std::filesystem::create_directory(user));
  ASSERT_TRUE(installation->WriteFlatDictionary("ESGEN", "ES", {"cat\tNoun\tgato\t"}, user));
  ASSERT_TRUE(installation->WriteFlatDictionary("SEGEN", "SE", {"gato\tNoun\tcat\t"}, user));
  installation_ = std::move(installation);
  ASSERT_TRUE(installation_->MakeCurrent());
  // The switch has to be set before Reload, since the dictionaries are looked for while the
  // configuration is constructed.
  SetDirectoryQ(CRefString(user.c_str()));
  auto configuration = Reload();
  ASSERT_EQ(configuration->GetPairCount(), 1u);
  CDictionaryChain& chain = *configuration->GetPair(0).GetForwardChain();
  // The readings are added to member 0, the main dictionary ESGEN, but they end up in the files of
  // ESUSER, which did not exist before. A result of 0 means that the entry was stored.
  EXPECT_EQ(chain.AddReadings(0, "dog", MakeEditorEntry(9, 10, "dog", {"perro"}), CCodedTextArray()),
            0);
  const auto userFiles = [](const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(directory)) {
      std::string name = file.path().filename().string();
      // The cast to unsigned char is needed because toupper is undefined for negative values,
      // which a plain char may have for letters outside ASCII.
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // rfind with start position 0 can match only at the beginning, so names that merely contain
      // ESUSER are left out.
      if (name.rfind("ESUSER", 0) == 0) names.push_back(name);
    }
    return names;
  };
  // Both directories are checked: the first check alone would also pass if the files were made in
  // the two places at once.
  EXPECT_FALSE(userFiles(user).empty());
  EXPECT_TRUE(userFiles(installation_->Directory()).empty());
  // The chain reads the new entry back from there.
  CEntryWordHandle entry = NewEntryWord(kE, kS);
  ASSERT_TRUE(chain.FindEntry("DOG", entry));
  EXPECT_EQ(Text(entry.GetReadingString(0)), "perro");
}

TEST_F(CPairConfigurationTest, TheMainDictionaryIsTheInstallationsOwnWhereItHasOne) {
  // The dictionary directory may be shared by several installations and
  // hold what an earlier one left there: a copy, or a link into an
  // installation that is gone. The installation's own main dictionary is
  // read first; the dictionary directory's serves where it has none.
  enum class EHeld { kNothing, kFile, kLinkToNothing };
  struct SCase {
    const char* name;
    bool programHolds;
    EHeld userHolds;
    const char* expected;  // the translation of "cat"; null: no pair
  };
  // The program directory's dictionary translates "cat" as "gato" and the other one as "minino",
  // so the translation tells which of the two files was opened, although both are called ESGEN.
  const SCase cases[] = {
      {"the program directory's alone", true, EHeld::kNothing, "gato"},
      {"the program directory's before the other", true, EHeld::kFile, "gato"},
      {"the dictionary directory's where the program has none", false, EHeld::kFile, "minino"},
      {"a link to nothing is passed over", true, EHeld::kLinkToNothing, "gato"},
      {"nowhere", false, EHeld::kNothing, nullptr},
  };
  // The body is a lambda without a result so that a failing ASSERT leaves just this case. The loop
  // below then still cleans up and goes on with the next one.
  const auto check = [this](const SCase& c) {
    // The installation is built without its main dictionaries, so that each case can put them
    // where it wants them, or nowhere.
    auto installation = std::make_unique<CEngineInstallation>(
        Options().Pairs({"ES"}).Omit("ESGEN.IDD").Omit("SEGEN.IDD"));
    ASSERT_TRUE(installation->IsValid()) << installation->GetError();
    const std::string user = installation->Directory() + "user/";
    ASSERT_TRUE(std::filesystem::create_directory(user));
    if (c.programHolds) {
      ASSERT_TRUE(installation->WriteFlatDictionary("ESGEN", "ES", {"cat\tNoun\tgato\t"}));
      ASSERT_TRUE(installation->WriteFlatDictionary("SEGEN", "SE", {"gato\tNoun\tcat\t"}));
    }
    if (c.userHolds == EHeld::kFile) {
      ASSERT_TRUE(installation->WriteFlatDictionary("ESGEN", "ES", {"cat\tNoun\tminino\t"}, user));
      ASSERT_TRUE(installation->WriteFlatDictionary("SEGEN", "SE", {"minino\tNoun\tcat\t"}, user));
    } else if (c.userHolds == EHeld::kLinkToNothing) {
      // This directory is not created, so the links point to nothing. A listing of the user
      // directory shows them all the same, while opening them fails.
      const std::string gone = installation->Directory() + "gone/";
      for (const char* name : {"ESGEN.IDD", "SEGEN.IDD"}) {
        std::filesystem::create_symlink(gone + name, user + name);
      }
    }
    installation_ = std::move(installation);
    ASSERT_TRUE(installation_->MakeCurrent());
    SetDirectoryQ(CRefString(user.c_str()));
    CRecordingMessageHook hook;
    auto configuration = Reload();
    if (c.expected == nullptr) {
      EXPECT_EQ(configuration->GetPairCount(), 0u);
      // The installation's own file is the one named missing.
      EXPECT_EQ(Text(configuration->GetPairProblem(kE, kS)),
                installation_->Directory() + "ESGEN.IDD is missing");
      return;
    }
    ASSERT_EQ(configuration->GetPairCount(), 1u);
    CDictionaryChain& chain = *configuration->GetPair(0).GetForwardChain();
    // Even where both directories hold an ESGEN, the chain has it once: the second file must not
    // join as a further dictionary.
    EXPECT_EQ(MemberNames(chain), (std::vector<std::string>{"ESGEN"}));
    CEntryWordHandle entry = NewEntryWord(kE, kS);
    ASSERT_TRUE(chain.FindEntry("CAT", entry));
    EXPECT_EQ(Text(entry.GetReadingString(0)), c.expected);
    EXPECT_TRUE(hook.Messages().empty()) << hook.Messages().front();
    // The user dictionary is made in the dictionary directory all the same.
    EXPECT_EQ(chain.AddReadings(0, "dog", MakeEditorEntry(9, 10, "dog", {"perro"}),
                                CCodedTextArray()),
              0);
    // Set as soon as one file of the user dictionary is seen, since a user dictionary may consist
    // of several.
    bool userMade = false;
    for (const auto& file : std::filesystem::directory_iterator(user)) {
      userMade = userMade || file.path().filename().string().rfind("ESUSER", 0) == 0;
    }
    EXPECT_TRUE(userMade);
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The configuration and the hook are locals of the lambda and are gone when it returns, so
    // TearDown can close the files without pulling them away from a live object.
    check(c);
    // The next case's installation starts from a clean file layer.
    TearDown();
  }
}

TEST_F(CPairConfigurationTest, AFoundFileThatIsNoGoodDictionaryIsSkippedWithAMessage) {
  // All the names written here begin with ES, so each of them comes up in the search for further
  // dictionaries: a folder, two files of garbage, a text, a language definition and one good
  // dictionary.
  installation_ = std::make_unique<CEngineInstallation>(Options().Pairs({"ES"}));
  ASSERT_TRUE(installation_->IsValid());
  ASSERT_TRUE(installation_->Scratch().MakeDirectory("ESFOLDER.IDD"));
  ASSERT_TRUE(installation_->WriteFile("ESBROKEN.IDD", std::string(300, 'x')));
  ASSERT_TRUE(installation_->WriteFile("ESBROKEN2.CDS", std::string(300, 'x')));
  ASSERT_TRUE(installation_->WriteFile("ESNOTES.TXT", "not a dictionary"));
  // A language definition whose name begins with the letters.
  ASSERT_TRUE(installation_->WriteFile("Espanol.idf", "[Noun]\r\n"));
  ASSERT_TRUE(installation_->WriteFlatDictionary("ESGOOD", "ES", {"cat\tNoun\tgato\t"}));
  ASSERT_TRUE(installation_->MakeCurrent());
  CRecordingMessageHook hook;
  auto configuration = Reload();
  ASSERT_EQ(configuration->GetPairCount(), 1u);
  // The bad files do not end the search: ESGOOD is still found, and the pair itself is loaded.
  EXPECT_EQ(MemberNames(*configuration->GetPair(0).GetForwardChain()),
            (std::vector<std::string>{"ESGEN", "ESGOOD"}));
  EXPECT_TRUE(AnyMessageContains(hook, "ESFOLDER.IDD"));
  EXPECT_TRUE(AnyMessageContains(hook, "ESBROKEN.IDD"));
  EXPECT_TRUE(AnyMessageContains(hook, "ESBROKEN2.CDS"));
  EXPECT_FALSE(AnyMessageContains(hook, "ESNOTES")) << "other kinds are no dictionaries";
  EXPECT_FALSE(AnyMessageContains(hook, "Espanol")) << "language definitions are no dictionaries";
  // The garbage keyed file was left as it was.
  EXPECT_EQ(installation_->Scratch().ReadFile("ESBROKEN2.CDS"), std::string(300, 'x'));
}

TEST_F(CPairConfigurationTest, PastAHundredNamesNoSetIsOpenedTwice) {
  // ES and SE fill the name list (4 main names and 48 found dictionaries
  // each, 100 in all), so nothing of EG and GE is registered.
  installation_ = std::make_unique<CEngineInstallation>(Options().Tiny());
  ASSERT_TRUE(installation_->IsValid()) << installation_->GetError();
  for (int i = 0; i < 48; ++i) {
    // The leading zero gives all names two digits, from 00 to 47, so they have the same length and
    // sort in the order of their numbers.
    const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
    ASSERT_TRUE(installation_->WriteFlatDictionary(std::string("ESX") + number, "ES",
                                                   {"cat\tNoun\tgato\t"}));
    ASSERT_TRUE(installation_->WriteFlatDictionary(std::string("SEX") + number, "SE",
                                                   {"gato\tNoun\tcat\t"}));
  }
  // A keyed set of English to German: its files (set, locks) all match EG*.*.
  ASSERT_TRUE(installation_->MakeCurrent());
  {
    // The inner block closes the set again before the configuration opens it.
    CCtreeDictTable created(kE, kG, installation_->FileName("EGKEYED"), kCtreeDictCreate, "");
    ASSERT_EQ(created.TakeStatus(), 0);
  }
  // A flat dictionary and a second file of the same base whose extension
  // also names a flat dictionary.
  ASSERT_TRUE(installation_->WriteFlatDictionary("GEFLAT", "GE", {"Hund\tNoun\tdog\t"}));
  // The flat dictionary now shows as two files with one base name. Taking each file for a
  // dictionary would put GEFLAT into the chain twice.
  ASSERT_TRUE(installation_->WriteFile("GEFLAT.IXX", "more of GEFLAT"));
  int keyedFiles = 0;
  for (const auto& entry : std::filesystem::directory_iterator(installation_->Scratch().Path())) {
    keyedFiles += entry.path().filename().string().rfind("EGKEYED", 0) == 0 ? 1 : 0;
  }
  ASSERT_GE(keyedFiles, 2) << "the set must show as several files for the test to mean anything";

  auto configuration = Reload();
  ASSERT_EQ(configuration->GetPairCount(), 2u);
  // The list is exactly full after the first pair. The second pair is loaded nevertheless, so the
  // limit holds for the registered names and not for the chains.
  EXPECT_EQ(configuration->GetRegisteredNameCount(), CPairConfiguration::kMaxDictionaryNames);
  const CPairRecord& eg = configuration->GetPair(1);
  // EGKEYED could not be registered, so the name list cannot tell that it is open already when its
  // next file turns up. One entry here shows that repeats are kept out without that list.
  EXPECT_EQ(MemberNames(*eg.GetForwardChain()), (std::vector<std::string>{"EGGEN", "EGKEYED"}));
  EXPECT_EQ(MemberNames(*eg.GetReverseChain()), (std::vector<std::string>{"GEGEN", "GEFLAT"}));
  // The main dictionary and the 48 found ones.
  EXPECT_EQ(configuration->GetPair(0).GetForwardChain()->GetMemberCount(), 49);
}

TEST_F(CPairConfigurationTest, DictionaryOrderListsTheNamedMembersOfEachDirection) {
  struct SOrderCase {
    const char* value;
    std::vector<int32_t> forward;  // members of ES, all active
    std::vector<int32_t> reverse;  // members of SE
  };
  // The ES chain holds ESGEN as member 0 and ESMYDICT as member 1, so naming ESMYDICT first gives
  // {1, 0}. Names that fit no member, such as ESNONE or GEGEN, are passed over. The third value
  // names nothing of SE, so that direction gets an empty order and not the full one that an empty
  // value gives.
  const SOrderCase cases[] = {
      {"", {0, 1}, {0}},  // empty: every member in member order
      {"ESMYDICT,ESGEN,SEGEN", {1, 0}, {0}},
      {"es,esgen", {0}, {}},  // two letters select the chain but name no member
      {"ESNONE,GEGEN,SEGEN", {}, {0}},
  };
  installation_ = std::make_unique<CEngineInstallation>(Options().Pairs({"ES"}).Tiny());
  ASSERT_TRUE(installation_->WriteFlatDictionary("ESMYDICT", "ES", {"cat\tNoun\tgato\t"}));
  ASSERT_TRUE(installation_->MakeCurrent());
  for (const SOrderCase& c : cases) {
    SCOPED_TRACE(c.value);
    ASSERT_TRUE(installation_->WriteRegistry("", c.value));
    // The order is taken from the registry while loading, so a changed value needs a new
    // configuration.
    auto configuration = Reload();
    const auto members = [](const CDictionaryOrder& order) {
      std::vector<int32_t> list;
      for (const CDictionaryOrderPair& pair : order) {
        EXPECT_EQ(pair.active, 1);
        list.push_back(pair.memberIndex);
      }
      return list;
    };
    // 0x0409 is the full Windows identifier of US English. Its low ten bits are the primary
    // language 9, so it must select the same direction as a plain 9.
    EXPECT_EQ(members(configuration->GetDictionaryOrder(0x0409, 10)), c.forward);
    EXPECT_EQ(members(configuration->GetDictionaryOrder(10, 9)), c.reverse);
    // German is not installed here; the order of an absent direction is empty, whatever the
    // registry says.
    EXPECT_TRUE(configuration->GetDictionaryOrder(9, 7).IsEmpty());
  }
}

TEST_F(CPairConfigurationTest, TheSharedDirectoryOfTheRegistryGivesMainAndFurtherDictionaries) {
  // Declared before the configuration and so destroyed after it: the dictionaries in it are not
  // removed while the chain still uses them.
  CScratchDir shared;
  ASSERT_TRUE(shared.IsValid());
  // SEGEN is left out of the program directory, so the reverse chain can get its main dictionary
  // only from the shared one. ESGEN stays where it was, so the two directions of the pair come
  // from different places.
  installation_ =
      std::make_unique<CEngineInstallation>(Options().Pairs({"ES"}).Omit("SEGEN.IDD").Tiny());
  ASSERT_TRUE(installation_->WriteFlatDictionary("SEGEN", "SE", {"gato\tNoun\tcat\t"},
                                                 shared.PathText()));
  ASSERT_TRUE(installation_->WriteFlatDictionary("SESHARED", "SE", {"perro\tNoun\tdog\t"},
                                                 shared.PathText()));
  ASSERT_TRUE(installation_->WriteRegistry(shared.PathText(), ""));
  ASSERT_TRUE(installation_->MakeCurrent());
  auto configuration = Reload();
  ASSERT_EQ(configuration->GetPairCount(), 1u);
  EXPECT_EQ(MemberNames(*configuration->GetPair(0).GetReverseChain()),
            (std::vector<std::string>{"SEGEN", "SESHARED"}));
  // Nothing in the test sets this directory itself; it was taken over from the registry on the way
  // to the loaded pair.
  EXPECT_FALSE(GetSharedDirectory().IsEmpty());
}

TEST_F(CPairConfigurationTest, KeyedMainDictionariesServeTheLiveAndBtreeSwitches) {
  installation_ = std::make_unique<CEngineInstallation>(
      Options().Pairs({"ES"}).Omit("ESGEN.IDD").Omit("SEGEN.IDD").Tiny());
  ASSERT_TRUE(installation_->IsValid()) << installation_->GetError();
  ASSERT_TRUE(installation_->MakeCurrent());
  // There is a user set for English-Spanish and none for the reverse, so the two chains are
  // expected to differ under the LIVE switch.
  const std::pair<const char*, std::pair<int32_t, int32_t>> sets[] = {
      {"ESGEN", {kE, kS}}, {"SEGEN", {kS, kE}}, {"ESUSER", {kE, kS}}};
  for (const auto& [name, languages] : sets) {
    // The object lives for one round of the loop, so each set is closed before the next is created
    // and before a configuration opens it.
    CCtreeDictTable created(languages.first, languages.second, installation_->FileName(name),
                            kCtreeDictCreate, "");
    ASSERT_EQ(created.TakeStatus(), 0) << name;
  }
  // LIVE: the main dictionary alone; the user set is found as a further one.
  SPairConfigurationOptions live;
  live.live = true;
  auto configuration = Reload(live);
  ASSERT_EQ(configuration->GetPairCount(), 1u);
  EXPECT_EQ(MemberNames(*configuration->GetPair(0).GetForwardChain()),
            (std::vector<std::string>{"ESGEN", "ESUSER"}));
  EXPECT_EQ(MemberNames(*configuration->GetPair(0).GetReverseChain()),
            std::vector<std::string>{"SEGEN"});
  // The sets are given back before a configuration with other switches opens the same files.
  configuration.reset();

  // BTREE: keyed main dictionaries under their user dictionaries.
  SPairConfigurationOptions btree;
  btree.keyedMainDictionaries = true;
  configuration = Reload(btree);
  ASSERT_EQ(configuration->GetPairCount(), 1u);
  // ESUSER is still on disk but is no longer a member of its own as under LIVE, because it now
  // belongs to the main dictionary.
  EXPECT_EQ(MemberNames(*configuration->GetPair(0).GetForwardChain()),
            std::vector<std::string>{"ESGEN"});
  configuration.reset();

  // Neither: a flat main dictionary is looked for, and there is none.
  EXPECT_EQ(Reload()->GetPairCount(), 0u);
}

TEST_F(CPairConfigurationTest, ArchivesOfTheSharedDirectoryServeTheTableFiles) {
  installation_ = std::make_unique<CEngineInstallation>(Options().Pairs({"ES"}).Tiny());
  ASSERT_TRUE(installation_->IsValid()) << installation_->GetError();
  CScratchDir shared;
  CLexArchiveWriter archive;
  // The two files are copied into the archive and then removed, so the pair can load only if its
  // tables are read from the archive.
  for (const char* file : {"Spanish.VER", "Spanish.MOD"}) {
    archive.AddMember(file, installation_->Scratch().ReadFile(file));
    ASSERT_TRUE(installation_->RemoveFile(file));
  }
  ASSERT_TRUE(archive.WriteTo(shared, "TABLES.lex"));
  ASSERT_TRUE(installation_->WriteRegistry(shared.PathText(), ""));
  ASSERT_TRUE(installation_->MakeCurrent());
  CRecordingMessageHook hook;
  auto configuration = Reload();
  EXPECT_EQ(configuration->GetPairCount(), 1u);
  EXPECT_TRUE(hook.Messages().empty()) << hook.Messages().front();
  // The local directory is removed when the test body ends, which is before GoogleTest calls
  // TearDown. So the clean-up is done by hand, the configuration first.
  configuration.reset();
  TearDown();  // the archive goes before its directory
}

// --- Tables read once, and tear-down -----------------------------------------------

TEST_F(CPairConfigurationTest, EachLanguagesTablesAreReadFromDiskOncePerProcess) {
  installation_ = std::make_unique<CEngineInstallation>(Options().Pairs({"ES", "EG", "GS"}).Tiny());
  ASSERT_TRUE(installation_->MakeCurrent());
  // The counter runs for the whole process and other tests add to it, so only differences from
  // this value mean anything.
  const uint32_t before = GetTableFileDiskReads();
  auto first = Reload();
  ASSERT_EQ(first->GetPairCount(), 3u);
  // Three languages, two files each, though six analysers read them.
  EXPECT_EQ(GetTableFileDiskReads() - before, 6u);
  // The first configuration is still alive. The second must take all of its tables from the cache,
  // and the count stays at 6.
  auto second = Reload();
  EXPECT_EQ(second->GetPairCount(), 3u);
  EXPECT_EQ(GetTableFileDiskReads() - before, 6u);

  // The cache never hides a change: a file gone is gone, a file of another
  // size is read again.
  second.reset();
  ASSERT_TRUE(installation_->RemoveFile("German.MOD"));
  std::string ver = installation_->Scratch().ReadFile("Spanish.VER");
  ASSERT_TRUE(installation_->WriteFile("Spanish.VER", ver + "trailing bytes"));
  CRecordingMessageHook hook;
  auto third = Reload();
  // Both other pairs contain German and go with its missing file. English-Spanish stays: the bytes
  // added to Spanish.VER change its size but do not spoil its tables.
  EXPECT_EQ(LoadedPairs(*third), (std::vector<std::pair<int32_t, int32_t>>{{kE, kS}}));
  EXPECT_TRUE(AnyMessageContains(hook, "German.MOD"));
  // One read more than before, for the Spanish.VER of another size. The missing German.MOD adds
  // none, and the files left unchanged come from the cache.
  EXPECT_EQ(GetTableFileDiskReads() - before, 7u);
}

TEST_F(CPairConfigurationTest, InflectorsOfALanguageShareOneCopyOfItsConvertedTables) {
  auto configuration = Load(Options().Pairs({"ES", "EG"}));
  ASSERT_EQ(configuration->GetPairCount(), 2u);
  // Engines of the same language, as two directions' analysers make them,
  // each with a dictionary of its own.
  CInflectorRef first(configuration.get(), nullptr, kE);
  CInflectorRef second(configuration.get(), nullptr, kE);
  CInflectorRef german(configuration.get(), nullptr, kG);
  ASSERT_EQ(first.GetStatus(), 0);
  ASSERT_EQ(second.GetStatus(), 0);
  ASSERT_EQ(german.GetStatus(), 0);
  // The addresses are compared and not the contents: equal tables in two copies would not pass.
  EXPECT_EQ(&first.Get()->GetTableImage(), &second.Get()->GetTableImage());
  EXPECT_EQ(&first.Get()->GetEndingRecords(), &second.Get()->GetEndingRecords());
  // The copy is shared by language, so German must not be given the English tables.
  EXPECT_NE(&first.Get()->GetTableImage(), &german.Get()->GetTableImage());

  // The tables outlive the configuration that first read them.
  configuration.reset();
  CRefStringArray forms;
  // The inflector was made with a pointer to the configuration that is now gone, so listing forms
  // must not go back to it.
  EXPECT_TRUE(second.ListForms(CRefString("walk"), kPosNoun, 1, CFeatureSpecSet(), forms));
  EXPECT_GT(forms.GetCount(), 1u);
}

// An analyser that looks at its chain when it goes.
class CChainWatchingAnalyser : public CFakeServices {
 public:
  CChainWatchingAnalyser(int32_t language, CDictionaryTable* host)
      : CFakeServices(language, host) {}
  // The count is read in the destructor, the last moment at which the analyser can look at its
  // host. It goes into a static list because the object itself cannot be asked afterwards.
  ~CChainWatchingAnalyser() override { membersSeenAtEnd.push_back(GetHost()->GetMemberCount()); }
  static CWordAnalyserServices* Make(CLanguageTableProvider*, int32_t language, int32_t,
                                     CDictionaryTable* host, LanguageModuleMaker) {
    return new CChainWatchingAnalyser(language, host);
  }
  // Shared by all objects of the class and kept for the whole process, so a test has to clear it
  // before it counts.
  static inline std::vector<int32_t> membersSeenAtEnd;
};

TEST_F(CPairConfigurationTest, AnalysersGoBeforeTheChainsTheyLookInto) {
  CChainWatchingAnalyser::membersSeenAtEnd.clear();
  SPairConfigurationOptions options;
  options.analyserFactory = &CChainWatchingAnalyser::Make;
  auto configuration = Load(Options().Tiny(), options);
  ASSERT_EQ(configuration->GetPairCount(), 2u);
  // Two pairs with two analysers each leave four entries, and each chain still has its one main
  // dictionary at that time.
  configuration.reset();
  // Under the address sanitizer a chain freed first would stop the test here.
  EXPECT_EQ(CChainWatchingAnalyser::membersSeenAtEnd, (std::vector<int32_t>{1, 1, 1, 1}));
}

// --- Language modules ----------------------------------------------------------------

// A module of the test's own, so that its maker's work can be told apart.
class CTestModule : public CLanguageModule {
 public:
  using CLanguageModule::CLanguageModule;
};

// It has the signature that the configuration's option expects, and the arguments go on to the
// base constructor unchanged, so the module differs from a base module in its class alone.
CLanguageModule* MakeTestModule(CDictionaryTable* host, CLanguageTableProvider* provider,
                                int32_t language) {
  return new CTestModule(host, provider, language);
}

// The language module of the analyser behind the reference; null when
// there is none.
const CLanguageModule* ModuleOf(const CWordAnalyserRef& reference) {
  // The cast gives null for a missing analyser and for one of another class, such as the fakes of
  // this test, so both end in a null module.
  const auto* analyser = dynamic_cast<const CSourceWordAnalyser*>(reference.GetAnalyser());
  return analyser != nullptr ? analyser->GetModule() : nullptr;
}

// The maker travels with the configuration that was given it: a second
// configuration in the same process, given none, makes the base modules.
TEST_F(CPairConfigurationTest, EachAnalysersModuleComesFromItsConfigurationsMaker) {
  SPairConfigurationOptions options;
  options.moduleMaker = &MakeTestModule;
  auto configuration = Load(Options().Pairs({"ES"}).Tiny(), options);
  ASSERT_EQ(configuration->GetPairCount(), 1u);
  // Built while the first configuration is alive and after it was given its maker. A maker kept
  // for the whole process would turn up here as well.
  const auto plain = Reload();
  ASSERT_EQ(plain->GetPairCount(), 1u);
  for (const CPairRecord* pair : {&configuration->GetPair(0), &plain->GetPair(0)}) {
    const bool given = pair == &configuration->GetPair(0);
    for (const CWordAnalyserRef* analyser :
         {&pair->GetSourceAnalyser(), &pair->GetTargetAnalyser()}) {
      SCOPED_TRACE(analyser->GetLanguage());
      const CLanguageModule* const module = ModuleOf(*analyser);
      ASSERT_NE(module, nullptr);
      EXPECT_EQ(module->GetLanguage(), analyser->GetLanguage());
      // The cast tells whether the module came from the test's maker. The typeid check is
      // stricter: for the plain configuration the class must be exactly CLanguageModule and not
      // something derived from it.
      EXPECT_EQ(dynamic_cast<const CTestModule*>(module) != nullptr, given);
      EXPECT_EQ(typeid(*module) == typeid(CLanguageModule), !given);
    }
  }
}

// --- Rule-run drivers ----------------------------------------------------------------

class CRecordingDriver : public CRuleRunDriver {
 public:
  // The driver is only looked at and does not run sentences here, so it gets no rule base and its
  // run methods are empty.
  CRecordingDriver(const CRefString& name, int32_t source, int32_t target,
                   CCompiledProcedureCache& compiled, CSecondProcedureCache& second)
      : CRuleRunDriver(name, source, target, compiled, second, std::unique_ptr<CRuleBase>()) {}
  void RunSentence(CEngineSession*, CSharedWordList&, CSharedWordList&, CSentenceContextRef&,
                   const CObjectRef&, const COptionValueSource&, ProgressCallback, void*) override {}
  void RunSentenceStepwise(CEngineSession*, CSharedWordList&, CSharedWordList&,
                           CSentenceContextRef&, const CObjectRef&, CRuleInterpreterHandle&,
                           const COptionValueSource&) override {}
  static CRuleRunDriver* Make(const CRefString& name, int32_t source, int32_t target,
                              CCompiledProcedureCache& compiled, CSecondProcedureCache& second) {
    return new CRecordingDriver(name, source, target, compiled, second);
  }
  // Stands for a factory that cannot supply a driver for a direction.
  static CRuleRunDriver* MakeNone(const CRefString&, int32_t, int32_t, CCompiledProcedureCache&,
                                  CSecondProcedureCache&) {
    return nullptr;
  }
};

TEST_F(CPairConfigurationTest, DriversAreNamedPerDirectionAndGetBothAnalysers) {
  SPairConfigurationOptions options;
  options.driverFactory = &CRecordingDriver::Make;
  auto configuration = Load(Options().Pairs({"ES"}).Tiny(), options);
  ASSERT_EQ(configuration->GetPairCount(), 1u);
  const CPairRecord& pair = configuration->GetPair(0);
  ASSERT_NE(pair.GetForwardDriver(), nullptr);
  // The name is made of four letters of the source language and four of the target, so the two
  // directions differ in the order of the halves.
  EXPECT_EQ(Text(pair.GetForwardDriver()->GetName()), "englspan.VPR");
  EXPECT_EQ(Text(pair.GetReverseDriver()->GetName()), "spanengl.VPR");
  EXPECT_EQ(pair.GetForwardDriver()->GetSourceLanguageData().GetAnalyser(),
            pair.GetSourceAnalyser().GetAnalyser());
  // For the way back the pair's target analyser is the source, and the driver refers to the same
  // analyser as the pair.
  EXPECT_EQ(pair.GetReverseDriver()->GetSourceLanguageData().GetAnalyser(),
            pair.GetTargetAnalyser().GetAnalyser());
  // Both drivers work on one cache object, so what one direction stores there is also there for
  // the other.
  EXPECT_EQ(&pair.GetForwardDriver()->GetCompiledProcedureCache(),
            &pair.GetReverseDriver()->GetCompiledProcedureCache());
  EXPECT_EQ(configuration->MakeDirectionSettings(kS, kE).GetDriver(), pair.GetReverseDriver());

  // A factory that makes no driver leaves the pair out.
  options.driverFactory = &CRecordingDriver::MakeNone;
  // The new configuration is complete before the old one is destroyed. The reference pair points
  // into the old one and must not be used from here on.
  configuration = Reload(options);
  EXPECT_EQ(configuration->GetPairCount(), 0u);
}

}  // namespace pair_configuration_test
