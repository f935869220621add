// Recognition through the ending tables tries only the records whose
// ending can stand in the word, and builds a candidate only for a record
// that gives one. What it proposes must stay what trying every record in
// turn proposes: the same candidates in the same order, looked up once
// each, and the same readings and forms (which depend on the numbers of
// the records that gave candidates). The reference here tries every record
// through the engine's public steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "MorphologyFixtures.h"
#include "model/grammar/ByteVector.h"
#include "model/grammar/FeatureSpec.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/ReadingHandles.h"
#include "model/words/WordHandle.h"
#include "morphology/CandidateList.h"
#include "morphology/FormPlaceholders.h"
#include "morphology/GermanInflector.h"
#include "morphology/MorphologyFileFormat.h"
#include "morphology/MorphologyText.h"

namespace recognition_speed_invariants_test {

std::string ReadDataFile(const std::string& relative) {
  std::ifstream in(std::filesystem::path(WB_DATA_DIR) / relative, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  return text.str();
}

// Every word of one to `longest` letters of the alphabet.
std::set<std::string> EveryWordUpTo(const std::string& alphabet, int longest) {
  std::set<std::string> words;
  std::vector<std::string> shorter = {""};
  for (int length = 1; length <= longest; ++length) {
    std::vector<std::string> longer;
    for (const std::string& word : shorter) {
      for (const char c : alphabet) longer.push_back(word + c);
    }
    words.insert(longer.begin(), longer.end());
    shorter = longer;
  }
  return words;
}

// What the ending tables propose for a word: the numbers of the records
// that gave a candidate, and the distinct candidates in order.
struct SProposal {
  std::vector<uint32_t> numbers;
  std::vector<std::string> candidates;
};

// Every record in turn, as recognition is defined.
SProposal ProposeThroughEveryRecord(CInflector& engine, const CLangString& word) {
  SProposal proposal;
  // The German engine reads its records its own way ("ge", umlauts,
  // adjective endings); each record is still tried on its own.
  if (auto* german = dynamic_cast<CGermanInflector*>(&engine)) {
    for (uint32_t m = 1; m <= engine.GetEndingRecords().GetCount(); ++m) {
      CRefString candidate;
      if (!german->ProposeFromRecord(m, word, candidate)) continue;
      proposal.numbers.push_back(m);
      const std::string text = Text(candidate);
      if (std::find(proposal.candidates.begin(), proposal.candidates.end(), text) ==
          proposal.candidates.end()) {
        proposal.candidates.push_back(text);
      }
    }
    return proposal;
  }
  const CEndingRecordArray& records = engine.GetEndingRecords();
  const CStringPairArray& stems = engine.GetStemTable();
  for (uint32_t m = 1; m <= records.GetCount(); ++m) {
    const CEndingRecord& record = records.GetAt(m - 1);
    CLangString base = word;
    if (!engine.MatchEndingEntry(static_cast<int32_t>(m), base, record)) continue;
    CRefString stem =
        record.stemNumber != 0 ? stems.GetAt(record.stemNumber - 1u).GetSecond() : CRefString();
    CRefString candidate;
    if ((record.flags & kEndingTwoPart) != 0) {
      if (!engine.MatchAlternatives(base, CLangString(stem, word.GetLanguage()), record)) continue;
      candidate = base.GetText();
    } else {
      CRefString ending = record.recognitionText;
      const int32_t place = engine.PlaceEnding(record, base.GetText(), stem, ending);
      if (place < 0 || SameText(stem, ending)) continue;
      candidate = base.GetText();
      candidate.Delete(static_cast<uint32_t>(place), ending.GetLength());
      if (!IsText(stem, "%")) candidate.Insert(static_cast<uint32_t>(place), stem);
    }
    proposal.numbers.push_back(m);
    const std::string text = Text(candidate);
    if (std::find(proposal.candidates.begin(), proposal.candidates.end(), text) ==
        proposal.candidates.end()) {
      proposal.candidates.push_back(text);
    }
  }
  return proposal;
}

// The readings the proposal's candidates give, each with its forms.
std::vector<std::string> ReadingsOf(const CWordHandle& word) {
  std::vector<std::string> readings;
  for (uint8_t i = 0; i < word.GetReadingCount(); ++i) {
    if (word.GetReadingState(i) != 0) continue;
    std::string reading = Utf8(word.GetReadingEntryText(i)) + "/" +
                          std::to_string(word.GetReadingCategory(i, false));
    for (const std::string& form : FormsOf(word, i)) reading += " " + form;
    readings.push_back(reading);
  }
  return readings;
}

std::vector<std::string> ReferenceReadings(CInflector& engine, CDictionaryTable& host,
                                           const CLangString& word, const SProposal& proposal) {
  CUIntArray numbers;
  for (const uint32_t number : proposal.numbers) numbers.Add(number);
  // The headwords without a verb reading come first, then the others, each
  // group in the order of the candidates.
  std::vector<CResolvedWordHandle> verbal;
  CResolvedWordHandle result;
  for (const std::string& candidate : proposal.candidates) {
    const CRefString key = CRefString::FromBytes(candidate.data(),
                                                 static_cast<uint32_t>(candidate.size()));
    CAnalysisWordHandle found(host.GetFirstLanguage(), host.GetSecondLanguage());
    if (!host.FindEntry(key, found)) continue;
    CResolvedWordHandle resolved;
    resolved.AssignFromWord(found);
    resolved.SetAnalysisText(key);
    if (!engine.MatchReadingForms(word, numbers, resolved)) continue;
    bool verb = false;
    for (uint8_t r = 0; r < resolved.GetReadingCount(); ++r) {
      verb = verb || (resolved.GetReadingState(r) == 0 &&
                      resolved.GetReadingCategory(r, false) == kPosVerb);
    }
    if (verb) {
      verbal.push_back(resolved);
    } else {
      result.AddWordReadings(resolved);
    }
  }
  for (const CResolvedWordHandle& resolved : verbal) result.AddWordReadings(resolved);
  return ReadingsOf(result);
}

// Words that reach every kind of record: each recognition text as the
// whole word, behind letters, with a letter behind it, with each of its
// alternatives, and the two parts of a two-part record around a letter.
void AddRecordWords(const CInflector& engine, std::set<std::string>& words) {
  for (const CEndingRecord& record : engine.GetEndingRecords()) {
    const std::string ending = Text(record.recognitionText);
    // A word with a lower-case initial may reach records that a capital
    // one does not.
    for (const std::string& word :
         {ending, "K" + ending, "KA" + ending, ending + "E", "k" + ending, "ka" + ending}) {
      words.insert(word);
    }
    for (const CRefString& alternative : record.alternatives) {
      words.insert("KA" + ending + Text(alternative));
    }
    if ((record.flags & kEndingTwoPart) != 0) {
      words.insert(Text(record.firstPart) + "L" + Text(record.secondPart));
      words.insert("M" + Text(record.firstPart) + "N" + Text(record.secondPart));
    }
    // A German "ge" record places the rest of its ending on the word
    // without its first "ge": that "ge" at every place in front of and
    // inside the rest, so that the word as written may end otherwise.
    if (engine.GetLanguage() == kLanguageGerman && ending.size() > 1 && ending[0] == 'G') {
      const std::string rest = ending.substr(1);
      for (size_t at = 0; at <= rest.size(); ++at) {
        words.insert("KA" + rest.substr(0, at) + "GE" + rest.substr(at));
      }
    }
  }
  for (const char* odd : {"A", "*", "SS", "STOPP", "'", "E'S", "AA"}) words.insert(odd);
}

// Runs the engine and the reference over every word and compares the
// look-ups and the readings; answers how many words gave a candidate.
int CompareWithEveryRecord(CInflector& engine, CFakeDictionary& dictionary,
                           const std::set<std::string>& words, int32_t language) {
  int proposing = 0;
  for (const std::string& text : words) {
    if (text.empty()) continue;
    const CLangString word(CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size())),
                           language);
    const SProposal expected = ProposeThroughEveryRecord(engine, word);
    dictionary.lookedUpKeys.clear();
    const std::vector<std::string> readings =
        ReferenceReadings(engine, dictionary, word, expected);
    EXPECT_EQ(dictionary.lookedUpKeys, expected.candidates) << text;

    dictionary.lookedUpKeys.clear();
    CResolvedWordHandle result;
    bool ok = false;
    const bool found = engine.AnalyseInflectedWord(word, result, ok);
    EXPECT_EQ(engine.GetStatus(), 0) << text;
    EXPECT_EQ(dictionary.lookedUpKeys, expected.candidates) << text;
    EXPECT_EQ(found, !readings.empty()) << text;
    EXPECT_EQ(ReadingsOf(result), readings) << text;
    if (!expected.candidates.empty()) ++proposing;
  }
  return proposing;
}

struct SInstalledLanguage {
  const char* folder;
  int32_t language;
};

void PrintTo(const SInstalledLanguage& installed, std::ostream* out) { *out << installed.folder; }

// The six languages' installed tables.
constexpr SInstalledLanguage kInstalledLanguages[] = {
    {"english", kLanguageEnglish}, {"spanish", kLanguageSpanish},
    {"french", kLanguageFrench},   {"italian", kLanguageItalian},
    {"portuguese", kLanguagePortuguese}, {"german", kLanguageGerman}};

// The folder with a capital initial ("spanish" reads "Spanish").
std::string LanguageTestName(const ::testing::TestParamInfo<SInstalledLanguage>& info) {
  std::string name = info.param.folder;
  name[0] = static_cast<char>(name[0] - 'a' + 'A');
  return name;
}

// One headword line of an installed language's word list.
struct SWordListEntry {
  std::string headword;
  uint8_t partOfSpeech;
  uint8_t inflectionClass;
};

// The headword lines of the language's words.txt, comments left out.
std::vector<SWordListEntry> ReadWordList(const char* folder) {
  std::vector<SWordListEntry> entries;
  std::istringstream lines(ReadDataFile(std::string("morphology/") + folder + "/words.txt"));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string category;
    int inflectionClass = 0;
    std::string headword;
    if (line.empty() || line[0] == '#' || !(fields >> category >> inflectionClass >> headword)) {
      continue;
    }
    CRefString abbreviation(category.c_str());
    entries.push_back({headword, FindPartOfSpeechByAbbreviation(abbreviation),
                       static_cast<uint8_t>(inflectionClass)});
  }
  return entries;
}

class CInstalledTablesTest : public CMorphologyTest,
                             public ::testing::WithParamInterface<SInstalledLanguage> {};

// The installation's tables, its headwords in the dictionary, and as words
// the headwords, the forms the tables make of them and the words that
// reach each record.
TEST_P(CInstalledTablesTest, ProposesWhatTryingEveryRecordProposes) {
  const SInstalledLanguage& installed = GetParam();
  const std::string source = ReadDataFile(std::string("morphology/") + installed.folder +
                                          "/tables.txt");
  ASSERT_FALSE(source.empty());
  Install(source, installed.language);
  CFakeDictionary dictionary(installed.language, kLanguageEnglish);
  CInflectorRef engine = MakeEngine(installed.language, &dictionary);
  ASSERT_EQ(engine.GetStatus(), 0);

  std::set<std::string> words;
  int headwords = 0;
  for (const SWordListEntry& entry : ReadWordList(installed.folder)) {
    const std::string& headword = entry.headword;
    const uint8_t partOfSpeech = entry.partOfSpeech;
    const uint8_t mark = entry.inflectionClass;
    dictionary.AddEntry(headword.c_str(), partOfSpeech, mark);
    ++headwords;
    const CRefString text = Cp(headword.c_str());
    words.insert(Text(FoldUpper(text, installed.language)));
    // The forms of every third headword keep the run short under the
    // sanitizers; the record words below reach every record anyway.
    CCodedTextArray forms;
    if (headwords % 3 != 0) continue;
    if (!engine.CollectForms(text, partOfSpeech, mark, CFeatureSpecSet(), forms)) continue;
    for (const CCodedText& form : forms) {
      words.insert(Text(FoldUpper(form.text, installed.language)));
    }
  }
  ASSERT_GT(headwords, 100);
  AddRecordWords(*engine.Get(), words);
  const int proposing =
      CompareWithEveryRecord(*engine.Get(), dictionary, words, installed.language);
  // The comparison means something only when most words propose.
  EXPECT_GT(proposing, static_cast<int>(words.size() / 2));
}

INSTANTIATE_TEST_SUITE_P(Languages, CInstalledTablesTest,
                         ::testing::ValuesIn(kInstalledLanguages),
                         LanguageTestName);

// A reading's cells whose chains end alike share one generated form when
// a surface is matched, and only the cells whose ending gave a candidate
// are asked. Whatever is shared, the forms a reading is given must be
// exactly the cells of those endings that, generated one by one, spell the
// surface: every form of every third headword (and, in German, its
// separable verb) is tried as the surface.
class CCellSharingTest : public CMorphologyTest,
                         public ::testing::WithParamInterface<SInstalledLanguage> {};

TEST_P(CCellSharingTest, MatchedFormsAreTheCellsThatSpellTheSurfaceOneByOne) {
  const SInstalledLanguage& installed = GetParam();
  Install(ReadDataFile(std::string("morphology/") + installed.folder + "/tables.txt"),
          installed.language);
  CFakeDictionary dictionary(installed.language, kLanguageEnglish);
  CInflectorRef engine = MakeEngine(installed.language, &dictionary);
  ASSERT_EQ(engine.GetStatus(), 0);
  CInflector& inflector = *engine.Get();
  int line = 0;
  int compared = 0;
  for (const SWordListEntry& entry : ReadWordList(installed.folder)) {
    if (++line % 3 != 0) continue;
    const std::string& headword = entry.headword;
    const uint8_t partOfSpeech = entry.partOfSpeech;
    const uint8_t mark = entry.inflectionClass;
    std::vector<uint32_t> attributeSets = {0};
    if (installed.language == kLanguageGerman && partOfSpeech == kPosVerb) {
      attributeSets.push_back(0x40);  // separable
    }
    for (const uint32_t attributes : attributeSets) {
      CFakeDictionary one(installed.language, kLanguageEnglish);
      one.AddEntry(headword.c_str(), partOfSpeech, mark, attributes);
      CAnalysisWordHandle found(installed.language, kLanguageEnglish);
      if (!one.FindEntry(FoldUpper(Cp(headword.c_str()), installed.language), found)) continue;
      const CEntryInfoHandle reading = found.GetReading(0);
      if (!inflector.SelectClass(partOfSpeech, mark)) continue;
      // Every cell generated on its own: (cell, surface, form text).
      struct SCell {
        std::string cell;
        std::string surface;
        std::string text;
        uint32_t ending;
      };
      std::vector<SCell> cells;
      const uint8_t groups = inflector.GetFormGroupCount(partOfSpeech);
      for (uint8_t g = 1; g <= groups; ++g) {
        for (uint8_t f = 1; f <= inflector.GetFormCount(partOfSpeech, g) && f <= 6; ++f) {
          ASSERT_TRUE(inflector.SelectClass(partOfSpeech, mark));
          const SEndingSearch search = inflector.SearchEnding(g, f);
          if (search.outcome != EEndingSearch::kFound) continue;
          CRefString form = reading.GetEntryText();
          CRefString prefix;
          bool ok = false;
          inflector.GenerateForm(form, reading, g, f, ok, prefix);
          if (!ok || form.IsEmpty()) continue;
          cells.push_back({std::to_string(g) + "." + std::to_string(f),
                           Text(FoldUpper(prefix + form, installed.language)), Utf8(form),
                           search.ending});
        }
      }
      std::set<std::string> surfaces;
      for (const SCell& cell : cells) surfaces.insert(cell.surface);
      for (const std::string& surface : surfaces) {
        // Any ending, and the endings of every other cell that spells the
        // surface (from the first, then from the second): only the cells
        // of the endings given count.
        std::vector<uint32_t> spelling;
        for (const SCell& cell : cells) {
          if (cell.surface == surface) spelling.push_back(cell.ending);
        }
        for (int subset = 0; subset < 3; ++subset) {
          CUIntArray numbers;
          std::set<uint32_t> given;
          for (size_t i = subset == 2 ? 1 : 0; subset != 0 && i < spelling.size(); i += 2) {
            given.insert(spelling[i]);
          }
          if (subset != 0 && given.empty()) continue;
          for (const uint32_t number : given) numbers.Add(number);
          std::vector<std::string> expected;
          for (const SCell& cell : cells) {
            if (cell.surface == surface && (subset == 0 || given.count(cell.ending) != 0)) {
              expected.push_back(cell.cell + ":" + cell.text);
            }
          }
          CResolvedWordHandle word;
          word.AssignFromWord(found);
          const CLangString surfaceText(
              CRefString::FromBytes(surface.data(), static_cast<uint32_t>(surface.size())),
              installed.language);
          const bool matched = inflector.MatchReadingForms(surfaceText, numbers, word);
          EXPECT_EQ(matched ? FormsOf(word, 0) : std::vector<std::string>{}, expected)
              << headword << " " << attributes << " as " << surface << " endings " << subset;
          ++compared;
        }
      }
    }
  }
  EXPECT_GT(compared, 50);
}

INSTANTIATE_TEST_SUITE_P(Languages, CCellSharingTest,
                         ::testing::Values(SInstalledLanguage{"spanish", kLanguageSpanish},
                                           SInstalledLanguage{"french", kLanguageFrench},
                                           SInstalledLanguage{"italian", kLanguageItalian},
                                           SInstalledLanguage{"portuguese", kLanguagePortuguese},
                                           SInstalledLanguage{"german", kLanguageGerman}),
                         LanguageTestName);

// A headword's readings keep only the forms spelled like the surface, each
// share of a reading's cells made once, and a share whose form the tables
// show cannot spell the surface not made at all. Whatever is shared or
// passed over, a reading must keep exactly the cells that, generated one by
// one, spell the surface (and be left alone when none does).
struct SNarrowingCount {
  int narrowed = 0;
  int leftAlone = 0;
};

// One reading of the headword (with those attributes and written
// specifications), narrowed as the headword itself, as the headword
// without its last letter (seldom a form of it) and as each of its forms.
void CompareNarrowingWithEachCell(CInflector& inflector, int32_t language, const char* utf8,
                                  uint8_t partOfSpeech, uint8_t mark, uint32_t attributes,
                                  const char* specs, SNarrowingCount& count) {
  CFakeDictionary one(language, kLanguageEnglish);
  one.AddEntry(utf8, partOfSpeech, mark, attributes);
  const CRefString headword = FoldUpper(Cp(utf8), language);
  CAnalysisWordHandle found(language, kLanguageEnglish);
  ASSERT_TRUE(one.FindEntry(headword, found));
  CResolvedWordHandle entryWord;
  entryWord.AssignFromWord(found);
  CEntryInfoHandle reading = entryWord.GetReading(0);
  if (*specs != '\0') {
    ASSERT_NE(reading.MakeUnique(), nullptr);
    reading.FeatureSpecsRef() = CFeatureSpecSet(CRefString(specs));
    entryWord.SetReading(0, reading);
  }
  // Every cell generated on its own: its group, form, and the folded
  // texts it spells (a placeholder's words, else prefix and form).
  struct SCell {
    uint8_t group;
    uint8_t form;
    std::set<std::string> spells;
  };
  std::vector<SCell> cells;
  std::set<std::string> surfaces = {Text(headword),
                                    Text(headword).substr(0, headword.GetLength() - 1)};
  const uint8_t groups = inflector.GetFormGroupCount(partOfSpeech);
  for (uint8_t g = 1; g <= groups; ++g) {
    for (uint8_t f = 1; f <= inflector.GetFormCount(partOfSpeech, g) && f <= 6; ++f) {
      CRefString form = reading.GetEntryText();
      CRefString prefix;
      bool ok = false;
      inflector.GenerateForm(form, reading, g, f, ok, prefix);
      if (!ok) continue;
      SCell cell{g, f, {}};
      if (PlaceholderKind(form) != 0) {
        for (const CRefString& word : PlaceholderSurfaceWords(form)) {
          cell.spells.insert(Text(FoldUpper(word, language)));
        }
      } else {
        cell.spells.insert(Text(FoldUpper(prefix + form, language)));
      }
      surfaces.insert(cell.spells.begin(), cell.spells.end());
      cells.push_back(cell);
    }
  }
  if (mark == 0 || mark == 255 || !inflector.SelectClass(partOfSpeech, mark)) return;
  const CFeatureVector classVector = inflector.GetCurrentFeatureVector();
  for (const std::string& surface : surfaces) {
    if (surface.empty()) continue;
    SCOPED_TRACE(std::string(utf8) + " " + std::to_string(attributes) + specs + " as " + surface);
    uint8_t masks[CFeatureVector::kFormBytes + 1] = {};
    bool any = false;
    for (const SCell& cell : cells) {
      if (cell.spells.count(surface) == 0) continue;
      masks[cell.group] |= static_cast<uint8_t>(1u << (cell.form - 1u));
      any = true;
    }
    CResolvedWordHandle word;
    word.AssignFromWord(entryWord);
    CInflector::SReadingSet narrowed;
    inflector.NarrowHeadwordForms(
        CLangString(CRefString::FromBytes(surface.data(), static_cast<uint32_t>(surface.size())),
                    language),
        word, narrowed);
    ASSERT_EQ(narrowed.Contains(0), any);
    if (!any) {
      ++count.leftAlone;
      continue;
    }
    ++count.narrowed;
    const CFeatureVector features = word.GetReadingFeatures(0);
    for (uint32_t b = 1; b <= CFeatureVector::kFormBytes; ++b) {
      const uint8_t expected = b <= groups
                                   ? static_cast<uint8_t>(classVector.GetByte(b) & masks[b])
                                   : classVector.GetByte(b);
      EXPECT_EQ(features.GetByte(b), expected) << "group " << b;
    }
  }
}

// Every headword of the language's word list, in every language; German
// verbs also separable and impersonal, German nouns also with a partial
// umlaut.
class CHeadwordNarrowingTest : public CMorphologyTest,
                               public ::testing::WithParamInterface<SInstalledLanguage> {};

TEST_P(CHeadwordNarrowingTest, KeepsTheCellsThatSpellTheSurfaceOneByOne) {
  const SInstalledLanguage& installed = GetParam();
  const int32_t language = installed.language;
  Install(ReadDataFile(std::string("morphology/") + installed.folder + "/tables.txt"), language);
  CInflectorRef engine = MakeEngine(language);
  ASSERT_EQ(engine.GetStatus(), 0);
  struct SVariant {
    uint32_t attributes;
    const char* specs;
  };
  SNarrowingCount count;
  for (const SWordListEntry& entry : ReadWordList(installed.folder)) {
    std::vector<SVariant> variants = {{0, ""}};
    if (language == kLanguageGerman && entry.partOfSpeech == kPosVerb) {
      variants.push_back({0x40, ""});  // separable
      variants.push_back({0x2, ""});   // impersonal
    }
    if (language == kLanguageGerman && entry.partOfSpeech == kPosNoun) {
      variants.push_back({0, "+GerNounPl=3"});
    }
    for (const SVariant& variant : variants) {
      CompareNarrowingWithEachCell(*engine.Get(), language, entry.headword.c_str(),
                                   entry.partOfSpeech, entry.inflectionClass, variant.attributes,
                                   variant.specs, count);
      if (HasFatalFailure()) return;
    }
  }
  // Both outcomes are met many times.
  EXPECT_GT(count.narrowed, 100);
  EXPECT_GT(count.leftAlone, 10);
}

// Tables made to meet each way the tables can tell a form: a last pattern
// "$" after other tokens, a pattern the word does not end with (the form
// is then the word itself), doubling, "!" and "!!", too few stem tokens,
// a placeholder, a dash, braces; German "ge" marks (one and two), an
// umlaut, "zu " infinitives, separable verbs and words shorter than the
// pattern.
TEST_F(CMorphologyTest, NarrowingKeepsTheCellsThatSpellTheSurfaceOnMadeTables) {
  Install(R"(language English
row n-fits   on$      .        a        ons       &a        .   .
row n-app    $        .        s        &ing      es        .   .
row n-none   $        .        !        !!        s         .   .
row n-two    %,$      @be,s    un,s     re,ed     !,s       .   .
row n-dash   -$       .        --s      e         .         .   .
row n-place  $!       .        @be      @was      s         .   .
row n-out    $        .        a,b      s         .         .   .
row n-brace  $        .        s{x}     *s        {y}s      .   .
pos Unk.
class 1 none
pos Noun
class 1 fits   1=n-fits
class 2 app    1=n-app
class 3 none   1=n-none
class 4 two    1=n-two
class 5 dash   1=n-dash
class 6 place  1=n-place
class 7 out    1=n-out
class 8 brace  1=n-brace
)",
          kLanguageEnglish);
  CInflectorRef english = MakeEngine(kLanguageEnglish);
  ASSERT_EQ(english.GetStatus(), 0);
  SNarrowingCount count;
  for (uint8_t mark = 1; mark <= 8; ++mark) {
    for (const char* headword : {"phenomenon", "on", "n", "bus", "city", "be", "a@b", "@be", "Onon",
                                 "ons", "sa", "s", "a"}) {
      CompareNarrowingWithEachCell(*english.Get(), kLanguageEnglish, headword, kPosNoun, mark,
                                   0, "", count);
      if (HasFatalFailure()) return;
    }
  }
  Install(R"(language German
row v-1    en$   .      Gt     GGend   .      .      .
row v-2    en$   e      &Gst   "       Gen    GGen   en
row v-3    $     Ge     Gst    &t      "      ".e    en
row v-4    %,en$ .      ge,t   zu,en   !,t    .      .
row v-5    u\_en$  .    t      Gt     .      .      .
pos Unk.
class 1 none
pos Verb
class 1 one    1=v-1 2=v-2
class 2 three  1=v-1 2=v-3 3=v-4
class 3 blank  1=v-5 2=v-5
)",
          kLanguageGerman);
  CInflectorRef german = MakeEngine(kLanguageGerman);
  ASSERT_EQ(german.GetStatus(), 0);
  for (uint8_t mark = 1; mark <= 3; ++mark) {
    for (const char* headword : {"machen", "zu machen", "anmachen", "en", "n", "tun", "Gen",
                                 "kaufen", "zu en"}) {
      for (const uint32_t attributes : {0u, 0x40u, 0x100u, 0x200u}) {
        CompareNarrowingWithEachCell(*german.Get(), kLanguageGerman, headword, kPosVerb, mark,
                                     attributes, "", count);
        if (HasFatalFailure()) return;
      }
    }
  }
  EXPECT_GT(count.narrowed, 50);
  EXPECT_GT(count.leftAlone, 50);
}

INSTANTIATE_TEST_SUITE_P(Languages, CHeadwordNarrowingTest,
                         ::testing::ValuesIn(kInstalledLanguages),
                         LanguageTestName);

// Records of every placement: a doubling mark as the ending's last
// character, "*" at the end and as the whole word, whole-word endings,
// endings found anywhere (also braced), the deleting stem "%", two-part
// endings, a blank as the last character, an empty stem; tried on every
// word of up to four characters from an alphabet that spells them.
TEST_F(CMorphologyTest, EveryPlacementProposesWhatTryingEveryRecordProposes) {
  Install(R"(language English
row r-double  $      .  e&       &ing    .      .     .
row r-star    $      .  *        *s      .      .     .
row r-whole   be!    .  is       are     *      .     .
row r-any     ou     .  e        st      .      .     .
row r-delete  %      .  un       .       .      .     .
row r-brace   $      .  en{d|t}  .       .      .     .
row r-anyb    ie     .  a{b|t}   .       .      .     .
row r-two     e,er$  ie,o     ie,*    .      .      .     .
row r-blank   $      .  n\_      .       .      .     .
row r-empty   .      .  s        .       .      .     .
row r-same    es$    .  es       .      .      .     .
pos Unk.
class 1 none
)",
          kLanguageEnglish);
  CFakeDictionary dictionary(kLanguageEnglish, kLanguageSpanish);
  CInflectorRef engine = MakeEngine(kLanguageEnglish, &dictionary);
  ASSERT_EQ(engine.GetStatus(), 0);
  const std::string alphabet = "ABEINOSTU*& ";
  std::set<std::string> words = EveryWordUpTo(alphabet, 4);
  AddRecordWords(*engine.Get(), words);
  EXPECT_GT(CompareWithEveryRecord(*engine.Get(), dictionary, words, kLanguageEnglish), 1000);
}

// The German engine undoes a two-part ending on the word in one go; it
// must give what the engine's own steps give, MatchEndingEntry and then
// MatchAlternatives, for every two-part record of the installed tables
// that works on the word as written.
TEST_F(CMorphologyTest, GermanTwoPartEndingsAreUndoneAsStepByStep) {
  Install(ReadDataFile("morphology/german/tables.txt"), kLanguageGerman);
  CFakeDictionary dictionary(kLanguageGerman, kLanguageEnglish);
  CInflectorRef engine = MakeEngine(kLanguageGerman, &dictionary);
  ASSERT_EQ(engine.GetStatus(), 0);
  auto* german = dynamic_cast<CGermanInflector*>(engine.Get());
  ASSERT_NE(german, nullptr);
  const CEndingRecordArray& records = german->GetEndingRecords();
  const CStringPairArray& stems = german->GetStemTable();
  std::vector<uint32_t> twoPart;
  std::set<std::string> words;
  for (uint32_t m = 1; m <= records.GetCount(); ++m) {
    const CEndingRecord& record = records.GetAt(m - 1);
    const char lead = record.recognitionText.GetAt(0);
    if ((record.flags & kEndingTwoPart) == 0 || record.stemNumber == 0 || lead == 'G' ||
        lead == 'A') {
      continue;
    }
    twoPart.push_back(m);
    const std::string first = Text(record.firstPart);
    const std::string second = Text(record.secondPart);
    for (const std::string& part : {first, std::string("AE"), std::string("\xE4")}) {
      for (const std::string& word : {part + "L" + second, "M" + part + "N" + second,
                                      "KA" + part + second, part + second + "E"}) {
        words.insert(word);
      }
    }
  }
  ASSERT_FALSE(twoPart.empty());
  int undone = 0;
  for (const std::string& text : words) {
    const CLangString word(CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size())),
                           kLanguageGerman);
    for (const uint32_t m : twoPart) {
      const CEndingRecord& record = records.GetAt(m - 1);
      CRefString candidate;
      const bool proposed = german->ProposeFromRecord(m, word, candidate);
      CLangString stepped = word;
      const CLangString stem(stems.GetAt(record.stemNumber - 1u).GetSecond(), kLanguageGerman);
      const bool expected = german->MatchEndingEntry(static_cast<int32_t>(m), word, record) &&
                            german->MatchAlternatives(stepped, stem, record);
      EXPECT_EQ(proposed, expected) << text << " " << m;
      if (proposed && expected) {
        EXPECT_EQ(Text(candidate), Text(stepped.GetText())) << text << " " << m;
        ++undone;
      }
    }
  }
  EXPECT_GT(undone, 100);
}

// The German engine places a one-part ending on the word without copying
// the word or the ending; it must give what the engine's own steps give,
// MatchEndingEntry and then PlaceEnding, for every kind of placement: an
// ending at the end, with a doubling, '*' for nothing, the whole word, one
// found anywhere, a stem that deletes, an ending the stem repeats.
TEST_F(CMorphologyTest, GermanOneEndingPlacementsAreThePlainSteps) {
  Install(R"(language German
row r-double  $      .  e&       &ing    .      .     .  flags capitals
row r-star    en$    .  *        *s      .      .     .  flags capitals
row r-whole   be!    .  is       are     *      .     .  flags capitals
row r-any     ou     .  e        st      .      .     .  flags capitals
row r-delete  %      .  un       .       .      .     .  flags capitals
row r-blank   $      .  n\_      .       .      .     .  flags capitals
row r-empty   .      .  s        .       .      .     .  flags capitals
row r-same    es$    .  es       .      .      .     .  flags capitals
pos Unk.
class 1 none
)",
          kLanguageGerman);
  CFakeDictionary dictionary(kLanguageGerman, kLanguageEnglish);
  CInflectorRef engine = MakeEngine(kLanguageGerman, &dictionary);
  ASSERT_EQ(engine.GetStatus(), 0);
  auto* german = dynamic_cast<CGermanInflector*>(engine.Get());
  ASSERT_NE(german, nullptr);
  const CEndingRecordArray& records = german->GetEndingRecords();
  const CStringPairArray& stems = german->GetStemTable();
  const std::string alphabet = "BEINOSTU*&";
  std::set<std::string> words = EveryWordUpTo(alphabet, 4);
  AddRecordWords(*german, words);
  int placed = 0;
  int stars = 0;
  for (const std::string& text : words) {
    const CLangString word(CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size())),
                           kLanguageGerman);
    for (uint32_t m = 1; m <= records.GetCount(); ++m) {
      const CEndingRecord& record = records.GetAt(m - 1);
      const char lead = record.recognitionText.GetAt(0);
      if ((record.flags & kEndingTwoPart) != 0 || lead == 'G' || lead == 'A' || lead == '"') {
        continue;
      }
      CRefString candidate;
      const bool proposed = german->ProposeFromRecord(m, word, candidate);
      CRefString stem =
          record.stemNumber != 0 ? stems.GetAt(record.stemNumber - 1u).GetSecond() : CRefString();
      CRefString ending = record.recognitionText;
      const bool star = IsText(ending, "*");
      int32_t place = -1;
      if (german->MatchEndingEntry(static_cast<int32_t>(m), word, record)) {
        place = german->PlaceEnding(record, word.GetText(), stem, ending);
      }
      const bool expected = place >= 0 && !SameText(stem, ending);
      EXPECT_EQ(proposed, expected) << text << " " << m;
      if (!proposed || !expected) continue;
      CRefString stepped = word.GetText();
      stepped.Delete(static_cast<uint32_t>(place), ending.GetLength());
      if (!IsText(stem, "%")) stepped.Insert(static_cast<uint32_t>(place), stem);
      EXPECT_EQ(Text(candidate), Text(stepped)) << text << " " << m;
      ++placed;
      if (star) ++stars;
    }
  }
  EXPECT_GT(placed, 1000);
  EXPECT_GT(stars, 100);
}

// FoldsUpperTo compares without making the folded text; it must answer
// what comparing with FoldUpper of the joined text answers.
TEST(FoldedComparisonTest, AnswersWhatComparingTheFoldedTextAnswers) {
  struct SCase {
    const char* first;
    const char* second;
    int32_t language;
  };
  const SCase cases[] = {
      {"", "", kLanguageGerman},           {"an", "gemacht", kLanguageGerman},
      {"", "Häuser", kLanguageGerman},     {"Straße", "", kLanguageGerman},
      {"Œuvre", "æ", kLanguageGerman},     {"ÄÖÜ", "äöüß", kLanguageGerman},
      {"", "Häuser", kLanguageFrench},     {"é", "tait", kLanguageFrench},
      {"ca", "ñón", kLanguageSpanish},     {"", "naïve", kLanguageEnglish},
      {"", "coração", kLanguagePortuguese}, {"per", "ché", kLanguageItalian},
  };
  for (const SCase& c : cases) {
    const CRefString first = Cp(c.first);
    const CRefString second = Cp(c.second);
    const CRefString folded = FoldUpper(first + second, c.language);
    SCOPED_TRACE(std::string(c.first) + "|" + c.second + " " + std::to_string(c.language));
    EXPECT_TRUE(FoldsUpperTo(first, second, c.language, folded));
    EXPECT_TRUE(FoldsUpperTo(first + second, CRefString(), c.language, folded));
    // One letter more, one less or one other is no longer equal.
    EXPECT_FALSE(FoldsUpperTo(first, second + "X", c.language, folded));
    if (!folded.IsEmpty()) {
      EXPECT_FALSE(FoldsUpperTo(first, second, c.language, folded.Left(folded.GetLength() - 1)));
      CRefString changed = folded;
      changed.SetAt(changed.GetLength() - 1, '#');
      EXPECT_FALSE(FoldsUpperTo(first, second, c.language, changed));
    }
  }
  // German spells an umlaut and "ß" with two letters, the others with one.
  EXPECT_EQ(Text(FoldUpper(Cp("Straße"), kLanguageGerman)), "STRASSE");
  EXPECT_EQ(Text(FoldUpper(Cp("Häuser"), kLanguageGerman)), "HAEUSER");
  EXPECT_EQ(Text(FoldUpper(Cp("Häuser"), kLanguageFrench)), "HAUSER");
}

// FoldUpper spells each character from a table of its own, for speed; it
// must fold every character as the language strings do.
TEST(FoldedComparisonTest, FoldUpperFoldsEveryCharacterAsTheLanguageStringDoes) {
  for (const int32_t language : {kLanguageGerman, kLanguageFrench, kLanguageEnglish}) {
    for (uint32_t c = 1; c < 256; ++c) {
      const char letter[2] = {static_cast<char>(c), 0};
      const CRefString text = CRefString("a") + CRefString(letter) + CRefString("b");
      CLangString expected(text, language);
      expected.FoldToPlainLetters();
      CRefString upper = expected.GetText();
      upper.MakeUpper();
      EXPECT_EQ(Text(FoldUpper(text, language)), Text(upper))
          << "character " << c << ", language " << language;
    }
  }
}

// What one reading of a word gives, as text: its state, its recognised
// forms and its form bytes.
std::string ReadingOutcome(const CWordHandle& word, uint8_t reading) {
  std::string outcome = std::to_string(word.GetReadingState(reading)) + " |";
  for (const std::string& form : FormsOf(word, reading)) outcome += " " + form;
  outcome += " |";
  const CFeatureVector features = word.GetReadingFeatures(reading);
  for (uint32_t b = 1; b <= CFeatureVector::kFormBytes; ++b) {
    outcome += " " + std::to_string(features.GetByte(b));
  }
  return outcome;
}

// A word of the dictionary's readings of the key, or of only the one
// reading given.
CResolvedWordHandle EntryWord(CFakeDictionary& dictionary, const char* key, int only = -1) {
  CAnalysisWordHandle found(dictionary.GetFirstLanguage(), dictionary.GetSecondLanguage());
  EXPECT_TRUE(dictionary.FindEntry(CRefString(key), found));
  CResolvedWordHandle word;
  word.AssignFromWord(found);
  if (only >= 0) {
    word.ClearReadings();
    word.AppendReading(found.GetReading(static_cast<uint8_t>(only)));
  }
  return word;
}

// Readings of one headword that differ only in what else generation reads
// (a separable prefix, an impersonal verb, a feature specification) keep
// the forms they generate themselves, however they alternate with readings
// that generate alike: each reading gives what it gives alone.
TEST_F(CMorphologyTest, ReadingsThatGenerateDifferentlyKeepTheirOwnForms) {
  Install(ReadDataFile("morphology/german/tables.txt"), kLanguageGerman);
  CFakeDictionary dictionary(kLanguageGerman, kLanguageEnglish);
  constexpr uint32_t kImpersonal = 0x2;
  constexpr uint32_t kSeparable = 0x40;
  for (const uint32_t attributes : {0u, kSeparable, 0u, kImpersonal, kSeparable, 0u}) {
    dictionary.AddEntry("anmachen", kPosVerb, 1, attributes);
  }
  CInflectorRef engine = MakeEngine(kLanguageGerman, &dictionary);
  ASSERT_EQ(engine.GetStatus(), 0);
  constexpr int kReadings = 6;
  // The last reading names its prefix in a feature specification: "anm".
  auto withSpecs = [](CResolvedWordHandle& word, uint8_t index) {
    if (index >= word.GetReadingCount()) return;
    CEntryInfoHandle reading = word.GetReading(index);
    ASSERT_NE(reading.MakeUnique(), nullptr);
    reading.AttributesRef() = CAttributeSet(kSeparable);
    reading.FeatureSpecsRef() = CFeatureSpecSet(CRefString("+Separable=anm"));
    word.SetReading(index, reading);
  };
  int differing = 0;
  for (const char* surface : {"ANMACHEN", "ANMACHT", "ANGEMACHT", "GEANMACHT", "ANMACHTE",
                              "MACHT", "ANZUMACHEN"}) {
    for (const bool narrow : {false, true}) {
      SCOPED_TRACE(std::string(surface) + (narrow ? " narrowed" : " matched"));
      const CLangString word(CRefString(surface), kLanguageGerman);
      auto run = [&](CResolvedWordHandle& handle) {
        if (narrow) {
          CInflector::SReadingSet narrowed;
          engine.Get()->NarrowHeadwordForms(word, handle, narrowed);
        } else {
          (void)engine.Get()->MatchReadingForms(word, CUIntArray(), handle);
        }
      };
      CResolvedWordHandle all = EntryWord(dictionary, "ANMACHEN");
      ASSERT_EQ(all.GetReadingCount(), kReadings);
      withSpecs(all, kReadings - 1);
      run(all);
      std::set<std::string> outcomes;
      // Matching lets a reading that follows a matched one of the same
      // headword, part of speech and class take that one's forms.
      std::string lastMatched;
      for (int r = 0; r < kReadings; ++r) {
        CResolvedWordHandle alone = EntryWord(dictionary, "ANMACHEN", r);
        if (r == kReadings - 1) withSpecs(alone, 0);
        run(alone);
        const std::string own = ReadingOutcome(alone, 0);
        const std::string expected = !narrow && !lastMatched.empty() ? lastMatched : own;
        EXPECT_EQ(ReadingOutcome(all, static_cast<uint8_t>(r)), expected) << r;
        if (!narrow && expected.rfind("0 | ", 0) == 0 && FormsOf(alone, 0).size() != 0) {
          lastMatched = expected;
        }
        outcomes.insert(own);
      }
      if (outcomes.size() > 1) ++differing;
    }
  }
  // The readings do generate differently on some of the words.
  EXPECT_GT(differing, 2);
}

// Each candidate is looked up once: a candidate already in the list is
// found whatever part of it differs from the others.
TEST(CandidateList, HoldsATextOnlyWhenEveryLetterAndTheLengthAgree) {
  CCandidateList texts;
  for (const char* text : {"KAUFEN", "KAUFTE", "LAUFEN"}) ASSERT_TRUE(texts.Add(CRefString(text)));
  const struct {
    const char* text;
    bool held;
  } cases[] = {
      {"KAUFEN", true}, {"KAUFTE", true},   {"LAUFEN", true},  {"KAUFEM", false},
      {"XAUFEN", false}, {"KAUXEN", false}, {"KAUFE", false},  {"KAUFENN", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(texts.Contains(CRefString(c.text)), c.held) << c.text;
  ASSERT_TRUE(texts.Add(CRefString()));
  EXPECT_TRUE(texts.Contains(CRefString()));
  EXPECT_FALSE(CCandidateList().Contains(CRefString("KAUFEN")));
}

// The list a word's candidates are gathered in tells texts apart by their
// length and last letters first: a text is held only when it is spelled
// alike throughout, whichever part differs, and past the texts whose
// numbers it keeps as well; the texts stay in the order first added.
TEST(CandidateList, AddsATextOnceWhateverPartOfItDiffers) {
  CCandidateList list;
  const char* held[] = {"KAUFEN", "VERKAUFEN", "AUFKAUFEN", "KAUFTE", "", "GEKAUFTEN"};
  for (const char* text : held) EXPECT_TRUE(list.Add(CRefString(text))) << text;
  const struct {
    const char* text;
    bool held;
  } cases[] = {
      {"KAUFEN", true},      {"VERKAUFEN", true},  {"AUFKAUFEN", true}, {"", true},
      {"XERKAUFEN", false},  {"EINKAUFEN", false}, {"AUFKAUFEM", false}, {"ERKAUFEN", false},
      {"VVERKAUFEN", false}, {"KAUFE", false},     {"KAUFEM", false},   {"GEKAUFTES", false},
      {"XGEKAUFTEN", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(list.Contains(CRefString(c.text)), c.held) << c.text;
    EXPECT_EQ(list.Add(CRefString(c.text)), !c.held) << c.text;
  }
  std::vector<std::string> expected(std::begin(held), std::end(held));
  for (const auto& c : cases) {
    if (!c.held) expected.push_back(c.text);
  }
  std::vector<std::string> texts;
  for (const CRefString& text : list.Texts()) texts.push_back(Text(text));
  EXPECT_EQ(texts, expected);
}

TEST(CandidateList, TellsTextsApartPastThoseWhoseNumbersItKeeps) {
  CCandidateList list;
  std::vector<std::string> added;
  // Many texts of one length and one ending, differing in front only.
  for (int i = 0; i < 150; ++i) {
    const std::string text = "K" + std::to_string(1000 + i) + "KAUFEN";
    added.push_back(text);
    ASSERT_TRUE(list.Add(CRefString(text.c_str()))) << text;
  }
  for (const std::string& text : added) {
    EXPECT_TRUE(list.Contains(CRefString(text.c_str()))) << text;
    EXPECT_FALSE(list.Add(CRefString(text.c_str()))) << text;
  }
  EXPECT_FALSE(list.Contains(CRefString("K2000KAUFEN")));
  ASSERT_EQ(list.Texts().GetCount(), added.size());
  for (uint32_t i = 0; i < added.size(); ++i) EXPECT_EQ(Text(list.Texts().GetAt(i)), added[i]);
}

}  // namespace recognition_speed_invariants_test
