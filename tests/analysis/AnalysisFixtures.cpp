/*
 * Sets up word analysis tests and turns their results into text that a test can compare.
 * Morphology tables and flat dictionaries are built from text and written to the scratch area;
 * each dictionary joins one chain, and the analyser works over that chain and the fixture's
 * provider. Order matters: morphology goes in before a dictionary whose forms are indexed, and
 * dictionaries before MakeAnalyser, which takes its languages and chain pointer from what exists
 * then. LookUp needs MakeAnalyser first. Test text is UTF-8, while the code under test gets
 * Windows-1252.
 */
#include "AnalysisFixtures.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "base/files/FileRoles.h"
#include "model/elements/Compound.h"
#include "model/grammar/FeatureSpec.h"
#include "model/rules/ObjectPath.h"
#include "morphology/FormPlaceholders.h"
#include "morphology/Inflector.h"
#include "morphology/MorphologyFileFormat.h"
#include "morphology/MorphologyTableBuilder.h"
#include "morphology/MorphologyText.h"
#include "platform/Text.h"
#include "storage/dictionaries/FlatDictTable.h"
#include "storage/dictionaries/SecondaryIndexCodec.h"
#include "storage/flat/FlatDictionarySource.h"
#include "storage/flat/FlatDictionaryWriter.h"
#include "support/VerbClassTables.h"
#include "support/LanguageTables.h"

namespace {

std::filesystem::path MorphologyDataDir() {
  return std::filesystem::path(WB_DATA_DIR) / "morphology";
}

// A file that can't be opened reads as empty, so callers can't tell it from an empty one. Binary
// mode keeps carriage returns, which the line readers strip themselves.
std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::string();
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Keeps empty fields, so positions stay fixed: "a\t\tb" gives "a", "" and "b". Even an empty line
// gives one empty field, so fields[0] exists for every result.
std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::string::size_type start = 0;
  for (;;) {
    const std::string::size_type tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

}  // namespace

// --- Texts ------------------------------------------------------------------------------

CRefString Cp(const std::string& utf8) {
  const std::string text = Utf8ToWin1252(utf8);
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

std::string Utf8(const CRefString& text) { return Win1252ToUtf8(Text(text)); }

CLangString Lang(const std::string& utf8, int32_t language) {
  return CLangString(Cp(utf8), language);
}

// Folds after the conversion, so the folding sees Windows-1252 text and the language's own rules.
CLangString Key(const std::string& utf8, int32_t language) {
  return CLangString(FoldUpper(Cp(utf8), language), language);
}

// Lists only readings whose state is 0, as "entry/category"; ReadingDetails lists them whatever
// their state.
std::vector<std::string> Readings(const CWordHandle& word) {
  std::vector<std::string> readings;
  for (uint8_t i = 0; i < word.GetReadingCount(); ++i) {
    if (word.GetReadingState(i) != 0) continue;
    readings.push_back(Utf8(word.GetReadingEntryText(i)) + "/" +
                       std::to_string(word.GetReadingCategory(i, false)));
  }
  return readings;
}

std::vector<std::string> ReadingDetails(const CWordHandle& word) {
  std::vector<std::string> readings;
  for (uint8_t i = 0; i < word.GetReadingCount(); ++i) {
    readings.push_back(Utf8(word.GetReading(i).GetText()) + "|" +
                       std::to_string(word.GetReadingCategory(i, false)) + "|" +
                       Utf8(word.GetReadingString(i)));
  }
  return readings;
}

// Unpacks the two lowest bytes of each pair's second number, low byte first: 0x0203 becomes "3+2".
// The pair's first number and the higher bits are left out.
std::vector<std::string> ReadingGroups(const CWordHandle& word) {
  std::vector<std::string> groups;
  for (int32_t i = 0; i < word.GetPairCount(); ++i) {
    const SIntPair pair = word.GetPair(static_cast<uint32_t>(i));
    const auto second = static_cast<uint32_t>(pair.second);
    groups.push_back(std::to_string(second & 0xFF) + "+" + std::to_string((second >> 8) & 0xFF));
  }
  return groups;
}

std::vector<std::string> InstallationWordList(int32_t language) {
  std::istringstream text(ReadWholeFile(MorphologyDataDir() / MorphologyFolder(language) /
                                        "words.txt"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) {
    // The carriage return goes first, so that a blank line with a Windows line end still counts as
    // empty below.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    lines.push_back(line);
  }
  return lines;
}

// The file name is the two language letters in argument order, so swapping the languages names
// another file. Lines starting with '@' are dropped because AddDictionary writes its own
// @languages line.
std::vector<std::string> CoreDictionary(int32_t language, int32_t otherLanguage) {
  const std::string letters = {GetLanguageLetter(language), GetLanguageLetter(otherLanguage)};
  std::ifstream in(std::filesystem::path(WB_DATA_DIR) / "dictionaries" / "core" / (letters + ".txt"),
                   std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#' || line[0] == '@') continue;
    lines.push_back(line);
  }
  return lines;
}

// Turns "class pattern headword" into a dictionary line that gives the headword as its own
// translation. The four tabs leave fields 3 to 5 empty and put the pattern in field 6, where
// WriteCompanionIndex reads it: "N 12 Haus" becomes Haus, N, Haus, three empty fields, 12. Lines
// with fewer than three words are skipped.
std::vector<std::string> WordListEntries(int32_t language) {
  std::vector<std::string> lines;
  for (const std::string& line : InstallationWordList(language)) {
    std::istringstream fields(line);
    std::string partOfSpeech, pattern, headword;
    if (!(fields >> partOfSpeech >> pattern >> headword)) continue;
    lines.push_back(headword + "\t" + partOfSpeech + "\t" + headword + "\t\t\t\t" + pattern);
  }
  return lines;
}

// --- The fixture --------------------------------------------------------------------------

void CAnalysisTest::TearDown() {
  // The analyser was given a raw pointer to the chain, so it must go first.
  analyser_.reset();
  chain_.reset();
  CFileLayerTest::TearDown();
}

void CAnalysisTest::InstallMorphology(int32_t language, const std::string& source) {
  InstallTables(language, BuildMorphologyTables(source));
}

// A failed ASSERT leaves only this function; the caller runs on. The tables are copied by iterator
// range, so zero bytes inside them survive.
void CAnalysisTest::InstallTables(int32_t language, const SMorphologyTables& tables) {
  ASSERT_EQ(tables.status, kMorphBuildOk) << "line " << tables.badLine << ": "
                                          << Utf8(tables.message);
  ASSERT_TRUE(scratch_.WriteFile(Text(GetMorphologyFileName(language, "VER")),
                                 std::string(tables.ver.begin(), tables.ver.end())));
  ASSERT_TRUE(scratch_.WriteFile(Text(GetMorphologyFileName(language, "MOD")),
                                 std::string(tables.mod.begin(), tables.mod.end())));
}

void CAnalysisTest::InstallInstallationMorphology(int32_t language) {
  InstallTables(language, InstallationMorphologyTables(language));
}

void CAnalysisTest::AddDictionary(int32_t language, int32_t otherLanguage,
                                  const std::vector<std::string>& lines, bool indexForms,
                                  const std::string& name) {
  // Named dictionaries advance the counter too: after one named dictionary, the next unnamed one
  // is DICT1.
  const std::string base = name.empty() ? "DICT" + std::to_string(members_) : name;
  std::string source = "@languages " + Text(GetLanguageCode(language)) + " " +
                       Text(GetLanguageCode(otherLanguage)) + "\n";
  for (const std::string& line : lines) source += line + "\n";
  CFlatDictionarySource parsed;
  ASSERT_TRUE(parsed.Parse(source)) << Utf8(parsed.GetMessage());
  CFlatDictionaryWriter writer(kFlatEntryRecords);
  ASSERT_TRUE(parsed.WriteTo(writer)) << Utf8(parsed.GetMessage());
  ASSERT_TRUE(writer.Write(kRoleProgram, Name(base + ".IDD"))) << Utf8(writer.GetMessage());
  // The index shares the base name with the dictionary, and both files are written before the
  // table is made from that name.
  if (indexForms) WriteCompanionIndex(language, base, lines);

  // The first dictionary fixes the chain's languages; later calls only add members to it.
  if (chain_ == nullptr) chain_ = std::make_unique<CDictionaryChain>(language, otherLanguage);
  std::unique_ptr<CDictionaryTable> table =
      std::make_unique<CDict700Table>(language, otherLanguage, Name(base));
  ASSERT_EQ(table->TakeStatus(), 0);
  ASSERT_TRUE(chain_->AddMember(table, Name(base), 0));
  ++members_;
}

// Maps each inflected form back to its headword: a form is spelled out, folded to upper case and
// used as the key of an item holding its form group, form number and the unfolded headword. The
// language's morphology must be installed already, since the forms come from the inflector.
void CAnalysisTest::WriteCompanionIndex(int32_t language, const std::string& name,
                                        const std::vector<std::string>& lines) {
  const CInflectorRef inflector(&provider_, nullptr, language);
  ASSERT_NE(inflector.Get(), nullptr);
  std::map<std::string, std::vector<CCodedText>> index;
  std::string headword;
  for (const std::string& line : lines) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> fields = SplitFields(line);
    // An empty first field continues the previous headword. This runs before the field count is
    // checked, so a short line can still set the headword for those after it.
    if (!fields[0].empty()) headword = fields[0];
    if (fields.size() < 7) continue;
    // Field 6 must start with a number, as std::stoi throws otherwise. Lines with pattern 0 or 255
    // add no forms here, though they are still in the dictionary itself.
    const int pattern = std::stoi(fields[6]);
    if (pattern == 0 || pattern == 255) continue;
    CRefString abbreviation(fields[1].c_str());
    // The part of speech may be given as a number or as an abbreviation; the first character
    // decides.
    const uint8_t category = std::isdigit(static_cast<unsigned char>(fields[1][0]))
                                 ? static_cast<uint8_t>(std::stoi(fields[1]))
                                 : FindPartOfSpeechByAbbreviation(abbreviation);
    const CRefString text = Cp(headword);
    CCodedTextArray forms;
    ASSERT_TRUE(inflector.CollectForms(text, category, static_cast<uint8_t>(pattern),
                                       CFeatureSpecSet(Cp(fields.size() > 3 ? fields[3] : "")),
                                       forms));
    for (uint32_t i = 0; i < forms.GetCount(); ++i) {
      const CCodedText& form = forms.GetAt(i);
      const CRefStringArray surfaces = PlaceholderSurfaceWords(form.text);
      for (uint32_t s = 0; s < surfaces.GetCount(); ++s) {
        // Headwords that share a form gather under one key, so each key is written as a single
        // record, in the map's ascending byte order.
        index[Text(FoldUpper(surfaces.GetAt(s), language))].push_back(
            CCodedText{0, form.formGroup, form.formNumber, text});
      }
    }
  }
  CFlatDictionaryWriter writer(kFlatCompanionRecords);
  CSecondaryIndexCodec codec;
  for (const auto& [key, items] : index) {
    CCodedTextArray list;
    for (const CCodedText& item : items) list.Append(item);
    codec.SetRecord(key.c_str(), list);
    ASSERT_TRUE(codec.Encode());
    ASSERT_TRUE(writer.Add(key.c_str(), codec.GetBuffer(), codec.GetRecordLength()))
        << Utf8(writer.GetMessage());
  }
  ASSERT_TRUE(writer.Write(kRoleProgram, Name(name + ".IID"))) << Utf8(writer.GetMessage());
}

// Without a dictionary the analyser gets German, English and a null chain; a chain created later
// doesn't reach it. The returned reference holds until the next call or TearDown.
CSourceWordAnalyser& CAnalysisTest::MakeAnalyser(LanguageModuleMaker moduleMaker) {
  const int32_t language = chain_ != nullptr ? chain_->GetFirstLanguage() : kLanguageGerman;
  const int32_t other = chain_ != nullptr ? chain_->GetSecondLanguage() : kLanguageEnglish;
  analyser_ = std::make_unique<CSourceWordAnalyser>(&provider_, language, other, chain_.get(),
                                                    moduleMaker);
  analyser_->SetStatus(0);
  return *analyser_;
}

bool CAnalysisTest::LookUp(const std::string& word, uint8_t flag, uint8_t requiredCategory) {
  return analyser_->LookUp(Cp(word), flag, requiredCategory);
}

// A simple alternative reads "source=target/category", with " P" added for a marked proper source.
// A compound puts its positions in braces and describes each through DescribeWord, which calls
// back here, so nesting works to any depth: "{a=b/1|a=c/1 + d=e/2}".
std::string DescribeAlternative(const CPairRef& alternative, const SWordDescription& how) {
  if (alternative.IsCompound()) {
    const auto* compound = static_cast<const CCompound*>(alternative.GetElement());
    std::string text = "{";
    const CTransWordArray& positions = compound->GetPositions();
    for (uint32_t i = 0; i < positions.GetCount(); ++i) {
      if (i != 0) text += " + ";
      text += DescribeWord(positions.GetAt(i), how);
    }
    return text + "}";
  }
  CObjectPath targetPath;
  targetPath.side = kPathSideTarget;
  const CTransInfoHandle source = alternative.GetSideHandle(CObjectPath());
  const CTransInfoHandle target = alternative.GetSideHandle(targetPath);
  const auto spell = [&how](const CRefString& text) { return how.utf8 ? Utf8(text) : Text(text); };
  std::string text = spell(source.GetEntryText()) + "=" + spell(target.GetText()) + "/" +
                     std::to_string(source.GetCategory());
  constexpr uint32_t kProper = 0x100000;
  if (how.markProper && source.GetAttributes().Intersects(CAttributeSet(kProper))) text += " P";
  return text;
}

// Excluded alternatives stay in the list, with "~" in front if asked for. A word without
// alternatives gives an empty string.
std::string DescribeWord(const CTransWord& word, const SWordDescription& how) {
  std::string text;
  for (uint32_t i = 0; i < word.GetCount(); ++i) {
    if (i != 0) text += "|";
    if (how.markExcluded && word.IsExcluded(i)) text += "~";
    text += DescribeAlternative(word.GetAlternative(i), how);
  }
  return text;
}

// Returns an empty string on success, otherwise the reason; skip is meaningful only when no tables
// were found. Failures inside InstallTables and AddDictionary show through their own ASSERTs, not
// in the returned text.
std::string CAnalysisTest::InstallCoreWords(int32_t language, int32_t otherLanguage, bool& skip) {
  std::string why;
  skip = false;
  const SMorphologyTables* tables = InstallationTablesWithVerbClasses(language, why, skip);
  if (tables == nullptr) return why.empty() ? "no tables" : why;
  skip = false;
  InstallTables(language, *tables);
  std::vector<std::string> lines = CoreDictionary(language, otherLanguage);
  if (lines.empty()) return "no core dictionary";
  // Word list lines each carry their own headword, so appending them can't attach them to the last
  // core entry.
  for (const std::string& line : WordListEntries(language)) lines.push_back(line);
  AddDictionary(language, otherLanguage, lines);
  return "";
}
