// The FreeDict importer: the dictd reader over dictzip and plain gzip data,
// the entry parser, and a direction's main dictionary made from a small
// dictd dictionary written by the test (accented and multi-word headwords,
// entries without a part of speech, text outside Windows-1252) and read
// back through the flat dictionary table. The German tables of the demo
// installation give the ending rules and the gender guessing.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "ApertiumBidix.h"
#include "DictdReader.h"
#include "DirectionImport.h"
#include "DictionaryParts.h"
#include "FreeDictEntry.h"
#include "HeadwordVariants.h"
#include "ImportText.h"
#include "OptionFiles.h"
#include "PivotPairs.h"
#include "PivotTranslations.h"
#include "SpellerWords.h"
#include "SpellingMends.h"
#include "TranslationCleaning.h"
#include "TranslationRanking.h"
#include "UsageLabels.h"
#include "WordClasses.h"
#include "base/files/FileRoles.h"
#include "base/strings/RefString.h"
#include "model/grammar/AttributeTable.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "morphology/EndingRules.h"
#include "morphology/LanguageTableProvider.h"
#include "platform/Path.h"
#include "platform/Text.h"
#include "storage/records/DictRecordStore.h"
#include "storage/dictionaries/DictionaryChain.h"
#include "storage/dictionaries/FlatDictTable.h"
#include "support/RefStringText.h"
#include "support/ScratchDir.h"

namespace {

// ---- Writing dictd files ----------------------------------------------------

std::string DictdNumber(uint64_t value) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string digits;
  do {
    digits.insert(digits.begin(), kAlphabet[value % 64]);
    value /= 64;
  } while (value != 0);
  return digits;
}

void PutLittleEndian(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Deflates the text in chunks of `chunkLength` bytes, each ended by a full
// flush so that it inflates on its own, behind a gzip header that lists
// them in dictzip's "RA" field.
std::string Dictzip(const std::string& text, uint32_t chunkLength) {
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::vector<std::string> chunks;
  for (size_t start = 0; start < text.size(); start += chunkLength) {
    const std::string chunk = text.substr(start, chunkLength);
    const bool last = start + chunkLength >= text.size();
    std::string out(chunk.size() + 1024, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.data()));
    stream.avail_in = static_cast<uInt>(chunk.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_NE(deflate(&stream, last ? Z_FINISH : Z_FULL_FLUSH), Z_STREAM_ERROR);
    out.resize(out.size() - stream.avail_out);
    chunks.push_back(out);
  }
  deflateEnd(&stream);
  std::string file = "\x1F\x8B\x08\x04";
  PutLittleEndian(file, 0, 4);  // time
  file += '\0';
  file += '\x03';
  const auto count = static_cast<uint32_t>(chunks.size());
  PutLittleEndian(file, 10 + 2 * count, 2);
  file += "RA";
  PutLittleEndian(file, 6 + 2 * count, 2);
  PutLittleEndian(file, 1, 2);
  PutLittleEndian(file, chunkLength, 2);
  PutLittleEndian(file, count, 2);
  for (const std::string& chunk : chunks)
    PutLittleEndian(file, static_cast<uint32_t>(chunk.size()), 2);
  for (const std::string& chunk : chunks) file += chunk;
  PutLittleEndian(file,
                  static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(text.data()),
                                              static_cast<uInt>(text.size()))),
                  4);
  PutLittleEndian(file, static_cast<uint32_t>(text.size()), 4);
  return file;
}

// A plain gzip file, without the extension.
std::string Gzip(const std::string& text) {
  z_stream stream{};
  EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  std::string out(text.size() + 1024, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  out.resize(out.size() - stream.avail_out);
  deflateEnd(&stream);
  return out;
}

// A dictd dictionary: its entries one after another, each indexed under
// its headwords (an entry may have several), and the database's own entry
// in front, as FreeDict's files have it.
struct SDictdFixture {
  std::string index;
  std::string text;

  void Add(const std::vector<std::string>& headwords, const std::string& entry) {
    for (const std::string& headword : headwords) {
      index += headword + "\t" + DictdNumber(text.size()) + "\t" + DictdNumber(entry.size()) + "\n";
    }
    text += entry;
  }
};

SDictdFixture WithDatabaseEntry() {
  SDictdFixture fixture;
  fixture.Add({"00databaseinfo"}, "This is the database's description.\n");
  return fixture;
}

// ---- Reading the result -----------------------------------------------------

struct SReadingText {
  std::string headword;
  uint8_t partOfSpeech;
  std::string translation;
  bool operator==(const SReadingText& other) const {
    return headword == other.headword && partOfSpeech == other.partOfSpeech &&
           translation == other.translation;
  }
};

void PrintTo(const SReadingText& reading, std::ostream* out) {
  *out << reading.headword << "/" << int(reading.partOfSpeech) << "=" << reading.translation;
}

std::string Utf8(const CRefString& text) { return Win1252ToUtf8(Text(text)); }

// The readings under the key in an imported table of a direction into
// English, in their order.
std::vector<SReadingText> ReadingsUnder(CDict700Table& table, int32_t source, const char* key) {
  CEntryWordHandle entry = NewEntryWord(source, kLanguageEnglish);
  std::vector<SReadingText> readings;
  if (!table.FindEntry(key, entry)) return readings;
  for (uint8_t i = 0; i < entry.GetReadingCount(); ++i) {
    readings.push_back({Utf8(entry.GetReadingEntryText(i)), entry.GetReadingCategory(i, false),
                        Utf8(entry.GetReadingString(i))});
  }
  return readings;
}

// The dictionary key of a word of plain letters.
std::string AsciiUpper(const char* word) {
  std::string key = word;
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

// ---- The dictd reader -------------------------------------------------------

TEST(DictdReaderTest, DecodesTheBase64DigitsOfTheIndex) {
  struct SCase {
    const char* digits;
    uint64_t value;
  };
  for (const SCase& c :
       {SCase{"A", 0}, SCase{"B", 1}, SCase{"a", 26}, SCase{"0", 52}, SCase{"+", 62},
        SCase{"/", 63}, SCase{"BA", 64}, SCase{"CdR", 2 * 4096 + 29 * 64 + 17}}) {
    uint64_t value = 99;
    EXPECT_TRUE(CDictdReader::DecodeNumber(c.digits, value)) << c.digits;
    EXPECT_EQ(value, c.value) << c.digits;
  }
  uint64_t value = 0;
  EXPECT_FALSE(CDictdReader::DecodeNumber("A-B", value));
  EXPECT_FALSE(CDictdReader::DecodeNumber("", value));
}

TEST(DictdReaderTest, ReadsEveryEntryOnceAcrossChunkBoundaries) {
  SDictdFixture fixture = WithDatabaseEntry();
  std::vector<std::string> entries;
  for (int i = 0; i < 20; ++i) {
    entries.push_back("word" + std::to_string(i) + "\n" + std::string(15 + i, 'a' + i % 26) + "\n");
    // Two headwords for one entry: it is read once.
    fixture.Add({"word" + std::to_string(i), "Word" + std::to_string(i)}, entries.back());
  }
  // Chunks of 32 bytes: most entries span two or three of them.
  CDictdReader reader;
  ASSERT_TRUE(reader.OpenBytes(fixture.index, Dictzip(fixture.text, 32))) << reader.GetMessage();
  EXPECT_TRUE(reader.IsRandomAccess());
  ASSERT_EQ(reader.GetEntryCount(), entries.size());
  for (uint32_t i = 0; i < reader.GetEntryCount(); ++i) {
    std::string text;
    ASSERT_TRUE(reader.ReadEntry(i, text)) << reader.GetMessage();
    EXPECT_EQ(text, entries[i]);
  }
}

TEST(DictdReaderTest, ReadsPlainGzipWithoutTheExtension) {
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"Haus"}, "Haus <n, neut>\nhouse\n");
  CDictdReader reader;
  ASSERT_TRUE(reader.OpenBytes(fixture.index, Gzip(fixture.text))) << reader.GetMessage();
  EXPECT_FALSE(reader.IsRandomAccess());
  std::string text;
  ASSERT_TRUE(reader.ReadEntry(0, text));
  EXPECT_EQ(text, "Haus <n, neut>\nhouse\n");
}

TEST(DictdReaderTest, RefusesBrokenIndexesAndRangesPastTheData) {
  CDictdReader reader;
  EXPECT_FALSE(reader.OpenBytes("Haus\tA\n", Dictzip("Haus\n", 64)));
  EXPECT_NE(reader.GetMessage().find("index line 1"), std::string::npos) << reader.GetMessage();
  EXPECT_FALSE(reader.OpenBytes("Haus\tA\tF\n", "not gzip at all"));

  ASSERT_TRUE(reader.OpenBytes("Haus\tA\tBA\n", Dictzip("Haus\nhouse\n", 64)));
  std::string text;
  EXPECT_FALSE(reader.ReadEntry(0, text));
  EXPECT_NE(reader.GetMessage().find("past the end"), std::string::npos) << reader.GetMessage();
}

// ---- The entry parser -------------------------------------------------------

TEST(FreeDictEntryTest, TakesHeadwordVariantsGrammarAndNumberedSenses) {
  const SFreeDictEntry entry = ParseFreeDictEntry(
      "abridor /\xCB\x8C"
      "a\xCE\xB2\xC9\xBEi\xC3\xB0\xCB\x88or/ <n, m>, abridora /x/ <n, f>\n"
      "1. \xC3\x96"
      "ffner <n, m> [tech.], Dosen\xC3\xB6"
      "ffner\n"
      "Outil pour ouvrir\n"
      "2. Flaschen\xC3\xB6"
      "ffner (f\xC3\xBCr Bier); Korkenzieher\n"
      "   Synonym: {Opener}\n");
  ASSERT_EQ(entry.headwords.size(), 2u);
  EXPECT_EQ(entry.headwords[0].text, "abridor");
  EXPECT_EQ(entry.headwords[0].grammar, (std::vector<std::string>{"n", "m"}));
  EXPECT_EQ(entry.headwords[1].text, "abridora");
  EXPECT_EQ(entry.headwords[1].grammar, (std::vector<std::string>{"n", "f"}));
  ASSERT_EQ(entry.senses.size(), 2u);
  ASSERT_EQ(entry.senses[0].translations.size(), 2u);
  EXPECT_EQ(entry.senses[0].translations[0].text,
            "\xC3\x96"
            "ffner");
  EXPECT_EQ(entry.senses[0].translations[0].labels, (std::vector<std::string>{"tech."}));
  EXPECT_EQ(entry.senses[0].definition, "Outil pour ouvrir");
  ASSERT_EQ(entry.senses[1].translations.size(), 2u);
  // Parentheses stay with the translation, and their comma separates nothing.
  EXPECT_EQ(entry.senses[1].translations[0].text,
            "Flaschen\xC3\xB6"
            "ffner (f\xC3\xBCr Bier)");
  EXPECT_EQ(entry.senses[1].translations[1].text, "Korkenzieher");
  EXPECT_TRUE(entry.references.empty());
}

TEST(FreeDictEntryTest, KeepsTheEntriesItsSeeLinesNameAndNoSenseOfThem) {
  const SFreeDictEntry entry = ParseFreeDictEntry(
      "Gesetz /g/ <neut, n, sg>\n"
      " [jur.] law <n>, statute <n>\n"
      "      \"ein Gesetz brechen\"  - break a law\n"
      "   Synonym: {Recht}\n"
      " see: {Gesetze}, { das Gesetz  brechen }, {}\n");
  ASSERT_EQ(entry.senses.size(), 1u);
  EXPECT_EQ(entry.senses[0].translations.size(), 2u);
  EXPECT_EQ(entry.references, (std::vector<std::string>{"Gesetze", "das Gesetz brechen"}));
}

TEST(FreeDictEntryTest, ReadsTheShapesOfTheOtherConverters) {
  struct SCase {
    const char* entry;
    const char* headword;
    const char* firstTranslation;
  };
  const SCase cases[] = {
      // A label in front of the headword, inflected forms in parentheses.
      {" [Am.] chancho /t/ <n, m>\nSchwein\n", "chancho", "Schwein"},
      {"abide /a/ (abided /b/ <>, abode /c/ <>) <v>\naushalten <v, trans>\n", "abide", "aushalten"},
      // A sense's line may open with a label after one blank.
      {"Paragraph /p/ <masc, n, sg>\n [jur.] section <n>\n   Synonym: {Paragraf}\n", "Paragraph",
       "section"},
      // Doubled slashes around the pronunciation.
      {"arancio //a'ranto// <n>\nlaranjeira\nalbero\n", "arancio", "laranjeira"},
      // A variant wholly in parentheses.
      {" (mir\xC3\xB3n /m/ <n, m>),  (mirona /m/ <n, f>)\n1. Gaffer <n, m>\n", "mir\xC3\xB3n",
       "Gaffer"},
      // A slash inside a word is no pronunciation.
      {"and/or\nund/oder\n", "and/or", "und/oder"},
  };
  for (const SCase& c : cases) {
    const SFreeDictEntry entry = ParseFreeDictEntry(c.entry);
    ASSERT_FALSE(entry.headwords.empty()) << c.entry;
    EXPECT_EQ(entry.headwords[0].text, c.headword) << c.entry;
    ASSERT_FALSE(entry.senses.empty()) << c.entry;
    ASSERT_FALSE(entry.senses[0].translations.empty()) << c.entry;
    EXPECT_EQ(entry.senses[0].translations[0].text, c.firstTranslation) << c.entry;
  }
}

// The headword and translation texts as the importer takes them: variants
// split, sense numbers and glosses out of the translations.
TEST(FreeDictEntryTest, VariantsSplitAndTranslationsLoseNumbersAndGlosses) {
  struct SCase {
    const char* entry;
    std::vector<std::string> headwords;
    std::vector<std::string> translations;  // of every sense, in order
    std::vector<std::string> firstLabels;   // of the first translation
  };
  const SCase cases[] = {
      // Gender forms on one line become headwords of their own.
      {"nuevo, nueva /nw/ /nw/ <adj>\nneu\n", {"nuevo", "nueva"}, {"neu"}, {}},
      {"beau, belle <adj>\nsch\xC3\xB6n\n", {"beau", "belle"}, {"sch\xC3\xB6n"}, {}},
      // A phrase with a comma stays one headword.
      {"well, I never <interj>\nna so was\n", {"well, I never"}, {"na so was"}, {}},
      // The number of the next sense at the end of a line, the next
      // sense's definition and bare number below it.
      {"maison /m/ <n, fem>\ncasa 2.\nB\xC3\xA2timent\n 3.\nLign\xC3\xA9"
       "e\n",
       {"maison"},
       {"casa"},
       {}},
      {"chat <n>\n1. 2. gatto\n", {"chat"}, {"gatto"}, {}},
      // On every translation of a numbered sense, not only the first.
      {"Abfahrt <n, fem>\n1. d\xC3\xA9part\nBeginn\n2. descente, pente 2.\nSchr\xC3\xA4ge\n"
       "3. d\xC3\xA9valer 2.\nFahrt\n",
       {"Abfahrt"},
       {"d\xC3\xA9part", "descente", "pente", "d\xC3\xA9valer"},
       {}},
      // A numeral larger than any sense number, and one ending a
      // sentence, belong to the translation.
      {"vendredi treize <n, masc>\nFreitag, der 13.\n", {"vendredi treize"}, {"Freitag", "der 13."},
       {}},
      {"um zwei <phrase>\nThe train leaves at 2.\n", {"um zwei"}, {"The train leaves at 2."}, {}},
      {"Maria vom Siege <pn>\nNuestra Se\xC3\xB1ora de las Victorias 2.\n",
       {"Maria vom Siege"},
       {"Nuestra Se\xC3\xB1ora de las Victorias"},
       {}},
      {"Gruppe 1 <n>\ngroupe 1\n", {"Gruppe 1"}, {"groupe 1"}, {}},
      // A gloss in brackets is a label of the sense's translations.
      {"Bonito <n, masc>\nbonito, (eine Thunfischart)\n",
       {"Bonito"},
       {"bonito"},
       {"eine Thunfischart"}},
      {"Bank <n, fem>\nbank (Geldinstitut) [fin.]\n", {"Bank"}, {"bank"}, {"fin.", "Geldinstitut"}},
      // Brackets in front stay with the translation.
      {"recordar <v>\n(sich) erinnern\n", {"recordar"}, {"(sich) erinnern"}, {}},
      // Abbreviations glued to a translation's grammar, each with its
      // pronunciation, or a symbol, are no translations; what follows
      // them is.
      {"deutsch <adj>\n [ling.] German <adj>Ger.,  /g\xC9\x9B/\n", {"deutsch"}, {"German"}, {"ling."}},
      {"Bahnhof <n>\nstation <n>Sta.,  /st/ Stn,  /sn/\n", {"Bahnhof"}, {"station"}, {}},
      {"departure <n>\nAbfahrt <fem>Abf.,  /ab/ , Abflug <masc> [transp.]\n",
       {"departure"},
       {"Abfahrt", "Abflug"},
       {}},
      {"Dollarzeichen <n>\ndollar sign <n>$\n", {"Dollarzeichen"}, {"dollar sign"}, {}},
      // Grammar in front of a word is the word's.
      {"mensile <adj>\n1.  <adj>monatlich, Monat-\n", {"mensile"}, {"monatlich", "Monat-"}, {}},
      // Slashed alternatives print as their first; a word with digits or
      // in capitals is a word of its own.
      {"in which <pron>\nin dem/der, worin <pron>\n", {"in which"}, {"in dem", "worin"}, {}},
      {"another <adj>\nandere/r/s <adj>\n", {"another"}, {"andere"}, {}},
      {"Ein-/Ausgabe <n>\nI/O, 24/7 service\n", {"Ein-/Ausgabe"}, {"I/O", "24/7 service"}, {}},
      // The placeholders of a phrase go off its ends, slashed ones too, and
      // a placeholder alone is no translation; a phrase with one inside is
      // a frame, which goes beside a plain translation and otherwise
      // loses its placeholders.
      {"essen <v>\nhave/eat sth.\n", {"essen"}, {"have"}, {}},
      {"kuemmern <v>\njdn. um etw. bitten, sb.\n", {"kuemmern"}, {"um bitten"}, {}},
      {"bringen <v>\nbring sth. to sb./sth., bring\n", {"bringen"}, {"bring"}, {}},
      {"zuhoeren <v>\nlisten to sb./sth.\n", {"zuhoeren"}, {"listen to"}, {}},
      // A frame with a gap to fill is no translation to print.
      {"never <adv>\nne \xE2\x80\xA6 jamais, jamais\n", {"never"}, {"jamais"}, {}},
      {"manche <pron>\nsome ..., others\n", {"manche"}, {"others"}, {}},
  };
  for (const SCase& c : cases) {
    SFreeDictEntry entry = ParseFreeDictEntry(c.entry);
    SplitHeadwordVariants(entry.headwords);
    CleanSenses(entry);
    std::vector<std::string> headwords;
    for (const SFreeDictTerm& term : entry.headwords) headwords.push_back(term.text);
    EXPECT_EQ(headwords, c.headwords) << c.entry;
    for (size_t i = 0; i < entry.headwords.size(); ++i) {
      EXPECT_EQ(entry.headwords[i].variant, i > 0) << c.entry;
    }
    std::vector<std::string> translations;
    for (const SFreeDictSense& sense : entry.senses) {
      for (const SFreeDictTerm& term : sense.translations) translations.push_back(term.text);
    }
    EXPECT_EQ(translations, c.translations) << c.entry;
    ASSERT_FALSE(entry.senses.empty()) << c.entry;
    ASSERT_FALSE(entry.senses[0].translations.empty()) << c.entry;
    EXPECT_EQ(entry.senses[0].translations[0].labels, c.firstLabels) << c.entry;
  }
}

TEST(FreeDictEntryTest, ASentenceKeepsItsCommasAndASayingPairsWithNoPieceOfIt) {
  struct SCase {
    const char* entry;
    std::vector<std::string> translations;  // of every sense, in order
  };
  const SCase cases[] = {
      // A sentence's commas are its own; a comma after a sentence's mark
      // still separates two.
      {"I'm beginning to believe there is a bug in the software.\n"
       "Ich glaube langsam, die Software hat einen Fehler.\n",
       {"Ich glaube langsam, die Software hat einen Fehler."}},
      {"How do you intend to accomplish this?\n"
       "Wie willst du das schaffen?, Wie willst du das fertigbringen?\n",
       {"Wie willst du das schaffen?", "Wie willst du das fertigbringen?"}},
      {"Es ist alles in Butter.\nEverything is OK., Everything is fine.\n",
       {"Everything is OK.", "Everything is fine."}},
      // An abbreviation's or a sense number's dot ends no sentence.
      {"Kreditbetrag <masc>\nLoan, credit amount usw.\n", {"Loan", "credit amount usw."}},
      {"Haus <n>\nHouse, home 2.\n", {"House", "home"}},
      // A saying's translation cut at its comma loses the short piece
      // ("Ich weiß" stood for the whole saying); a longer one stays.
      {"je ne sais qu\xE2\x80\x99une chose c\xE2\x80\x99" "est que je ne sais rien\n"
       "Ich wei\xC3\x9F, dass ich nichts wei\xC3\x9F\n",
       {"dass ich nichts wei\xC3\x9F"}},
      // A long phrase's one-word translations are compounds and stay, as
      // do alternatives of a saying's length.
      {"society for the prevention of cruelty to animals\nTierschutzverein, Tierschutzbund\n",
       {"Tierschutzverein", "Tierschutzbund"}},
      {"be nothing to get excited about\n"
       "nichts Weltbewegendes sein, nichts Aufregendes sein\n",
       {"nichts Weltbewegendes sein", "nichts Aufregendes sein"}},
      // A whole sentence is no translation of a word.
      {"prima <adj>\n1. fine\n2. Everything is fine and dandy today, my friend.\n", {"fine"}},
  };
  for (const SCase& c : cases) {
    SFreeDictEntry entry = ParseFreeDictEntry(c.entry);
    CleanSenses(entry);
    std::vector<std::string> translations;
    for (const SFreeDictSense& sense : entry.senses) {
      for (const SFreeDictTerm& term : sense.translations) translations.push_back(term.text);
    }
    EXPECT_EQ(translations, c.translations) << c.entry;
  }
}

TEST(FreeDictEntryTest, APhraseCutIntoItsWordsLosesThemAndKeepsItsPhrases) {
  // The cores of the translations' language: three pronouns and an article.
  CCoreFeatures closed;
  closed.Note("je", kPosPersonalPronoun, "+First+Singular", 0);
  closed.Note("te", kPosPersonalPronoun, "+Second+Singular", 0);
  closed.Note("moi", kPosPersonalPronoun, "+First+Singular", 0);
  closed.Note("la", kPosArticle, "+Feminine", 0);
  struct SCase {
    const char* entry;
    std::vector<std::string> translations;  // of every sense, in order
    uint32_t cut;
  };
  const SCase cases[] = {
      // "je te dis ..." listed word by word beside the sense's phrases.
      {"toi, toi, toi <interjection>\n1. bon courage, bonne chance, dis, je, te\n"
       "2. toucher du bois\n",
       {"bon courage", "bonne chance", "toucher du bois"},
       1},
      // A sense of single words alone goes whole.
      {"kl\xC3\xA4ren <v>\n1. clarifier, la, situation\n2. \xC3\xA9" "claircir\n",
       {"\xC3\xA9" "claircir"},
       1},
      // Closed-class words alone, open ones alone, or two translations:
      // no phrase was cut.
      {"du <pron>\ntu, te, toi\n", {"tu", "te", "toi"}, 0},
      {"ich\nje, te, moi\n", {"je", "te", "moi"}, 0},
      {"Haus <n>\nmaison, demeure, foyer\n", {"maison", "demeure", "foyer"}, 0},
      {"sie <pron>\nla, elle\n", {"la", "elle"}, 0},
      {"die\nla, chose\n", {"la", "chose"}, 0},
      // An entry noted in a closed class lists such words as its own.
      {"dich <pron>\nte, toi, vous autres, soi\n", {"te", "toi", "vous autres", "soi"}, 0},
  };
  for (const SCase& c : cases) {
    SFreeDictEntry entry = ParseFreeDictEntry(c.entry);
    CleanSenses(entry);
    EXPECT_EQ(DropCutPhraseWords(entry, closed), c.cut) << c.entry;
    std::vector<std::string> translations;
    for (const SFreeDictSense& sense : entry.senses) {
      for (const SFreeDictTerm& term : sense.translations) translations.push_back(term.text);
    }
    EXPECT_EQ(translations, c.translations) << c.entry;
  }
}

TEST(DictionaryPartsTest, CoreKeysGoFirstAndTheRestFillPartsInKeyOrder) {
  const std::vector<SPartKey> keys = {
      {"ZEBRA", 40, true}, {"BAUM", 50, false}, {"ABEND", 50, false}, {"MOND", 50, false},
      {"RIESE", 500, false},  // larger than a part: a part of its own
  };
  uint32_t count = 0;
  const std::vector<uint32_t> parts = AssignDictionaryParts(keys, 100, count);
  EXPECT_EQ(parts, (std::vector<uint32_t>{0, 1, 0, 1, 2}));
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(DictionaryPartPath("dir.x/GEGEN.IDD", 0), "dir.x/GEGEN.IDD");
  EXPECT_EQ(DictionaryPartPath("dir.x/GEGEN.IDD", 1), "dir.x/GEGEN2.IDD");
  EXPECT_EQ(DictionaryPartPath("dir.x/GEGEN", 2), "dir.x/GEGEN3");
}

TEST(WordClassTest, GrammarNotesGiveClassGenderAndPluralForms) {
  const uint32_t masculine = FindAttributeMask("Masculine", kPosNoun);
  const uint32_t feminine = FindAttributeMask("Feminine", kPosNoun);
  const uint32_t neuter = FindAttributeMask("Neuter", kPosNoun);
  const uint32_t proper = FindAttributeMask("Proper", kPosNoun);
  struct SCase {
    std::vector<std::string> grammar;
    uint8_t partOfSpeech;
    uint32_t attributes;
    bool pluralForm;
  };
  const SCase cases[] = {
      {{"fem", "n", "sg"}, kPosNoun, feminine, false},
      {{"n", "m"}, kPosNoun, masculine, false},
      {{"n", "n"}, kPosNoun, neuter, false},   // the second "n" is neuter
      {{"masc"}, kPosNoun, masculine, false},  // a gender alone names a noun
      {{"pn", "fem"}, kPosNoun, feminine | proper, false},
      {{"v", "trans"}, kPosVerb, 0, false},
      {{"pron", "pers"}, kPosPersonalPronoun, 0, false},
      {{"adj", "adv"}, kPosAdjective, 0, false},  // the first class wins
      {{"pl"}, kPosUnknown, 0, true},
      {{}, kPosUnknown, 0, false},
  };
  for (const SCase& c : cases) {
    const SWordClass result = ClassFromGrammar(c.grammar);
    EXPECT_EQ(result.partOfSpeech, c.partOfSpeech) << testing::PrintToString(c.grammar);
    EXPECT_EQ(result.attributes, c.attributes) << testing::PrintToString(c.grammar);
    EXPECT_EQ(result.pluralForm, c.pluralForm) << testing::PrintToString(c.grammar);
  }
  EXPECT_EQ(FormatNounAttributes(kPosNoun, feminine | proper), "+Feminine+Proper");
  EXPECT_EQ(FormatNounAttributes(kPosVerb, feminine), "");
}

TEST(WordClassTest, LexiconsAgreeOnTheSharedClassBeforeTheMostFrequent) {
  CClassLexicon lexicon;
  for (int i = 0; i < 3; ++i) lexicon.Count("close", kPosAdjective);
  lexicon.Count("Close", kPosVerb);
  lexicon.Count("fermer", kPosVerb);
  lexicon.Finish();
  const CClassLexicon::SItem* close = lexicon.Find("CLOSE");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->mostFrequent, kPosAdjective);
  // "close" translated as "fermer" is the verb both know.
  EXPECT_EQ(ChooseClassFromLexicons(close, lexicon.Find("fermer")), kPosVerb);
  EXPECT_EQ(ChooseClassFromLexicons(close, nullptr), kPosAdjective);
  EXPECT_EQ(ChooseClassFromLexicons(nullptr, nullptr), kPosUnknown);

  CScratchDir scratch;
  ASSERT_TRUE(lexicon.Write(scratch.FilePathText("English.classes")));
  CClassLexicon read;
  ASSERT_TRUE(read.Read(scratch.FilePathText("English.classes")));
  ASSERT_NE(read.Find("close"), nullptr);
  EXPECT_EQ(read.Find("close")->partsOfSpeech, close->partsOfSpeech);
}

TEST(WordClassTest, LexiconsCountTranslationsWithoutSenseNumbersOrGlosses) {
  CClassLexicon french;
  CClassLexicon italian;
  CountEntryClasses(ParseFreeDictEntry("abandonner <v>\nabbandonare 2.\nNe plus vouloir\n 3.\n"
                                       "Laisser\n"),
                    french, italian);
  CountEntryClasses(ParseFreeDictEntry("thon <n, masc>\ntonno, (eine Thunfischart)\n"), french,
                    italian);
  french.Finish();
  italian.Finish();
  const CClassLexicon::SItem* verb = italian.Find("abbandonare");
  ASSERT_NE(verb, nullptr);
  EXPECT_EQ(verb->mostFrequent, kPosVerb);
  EXPECT_EQ(italian.Find("abbandonare 2."), nullptr);
  EXPECT_NE(italian.Find("tonno"), nullptr);
  EXPECT_EQ(italian.Find("(eine thunfischart)"), nullptr);
  EXPECT_EQ(italian.GetWordCount(), 2u);
}

// A curated dictionary notes a gender on every noun of both its sides,
// where FreeDict's leave many unnoted: "problema" would be guessed
// feminine by its ending.
TEST(WordClassTest, ACuratedPairsFileGivesTheGendersOfItsNounsOnBothSides) {
  const uint32_t masculine = FindAttributeMask("Masculine", kPosNoun);
  const uint32_t feminine = FindAttributeMask("Feminine", kPosNoun);
  std::string bytes(kPivotPairsMagic);
  for (const SPivotEntry& entry : ParseApertiumLookups(
           "^problema<n><m>/problema<n><m>$\n"
           "^mesa<n><f>/tavola<n><f>/tavolo<n><m>$\n"
           "^pa\xC3\xADs<n><m>/paese<n><m>$\n"
           "^comer<vblex>/mangiare<vblex>$\n")) {
    AppendPivotEntry(entry, bytes);
  }
  CClassLexicon spanish;
  CClassLexicon italian;
  ASSERT_TRUE(CountPairGenders(bytes, &spanish, &italian));
  // A side of a language the lexicons do not hold (Catalan) counts nowhere.
  ASSERT_TRUE(CountPairGenders(bytes, nullptr, &italian));
  spanish.Finish();
  italian.Finish();
  const struct {
    const CClassLexicon* lexicon;
    const char* word;  // Windows-1252
    uint32_t gender;
  } cases[] = {{&spanish, "problema", masculine}, {&spanish, "mesa", feminine},
               {&spanish, "pa\xEDs", masculine},   {&italian, "problema", masculine},
               {&italian, "tavola", feminine},     {&italian, "tavolo", masculine},
               {&italian, "paese", masculine},     {&italian, "mangiare", 0},
               {&spanish, "comer", 0}};
  for (const auto& c : cases) EXPECT_EQ(c.lexicon->FindGender(c.word), c.gender) << c.word;
  // Bytes cut short are refused.
  CClassLexicon cut;
  EXPECT_FALSE(CountPairGenders(bytes.substr(0, bytes.size() - 3), &cut, nullptr));
}

TEST(WordClassTest, NounNotesOfBothSidesGiveTheGenderNamedMostOften) {
  const uint32_t masculine = FindAttributeMask("Masculine", kPosNoun);
  const uint32_t feminine = FindAttributeMask("Feminine", kPosNoun);
  CClassLexicon spanish;
  CClassLexicon english;
  // Spanish to English: the headword's note.
  CountEntryClasses(ParseFreeDictEntry("casa <n, f>\nhouse\n"), spanish, english);
  // English to Spanish: the translation's own note, never the headword's.
  CountEntryClasses(ParseFreeDictEntry("hand <n, masc>\nmano <n, f>, palma\n"), english, spanish);
  // Noted once each way: no gender.
  CountEntryClasses(ParseFreeDictEntry("capital <n, m>\ncapital\n"), spanish, english);
  CountEntryClasses(ParseFreeDictEntry("capital <n, f>\ncapital city\n"), spanish, english);
  // Twice one way, once the other.
  for (const char* note : {"m", "m", "f"}) {
    CountEntryClasses(ParseFreeDictEntry(std::string("radio <n, ") + note + ">\nradio\n"), spanish,
                      english);
  }
  // A further gender form takes no gender from the first form's note.
  CountEntryClasses(ParseFreeDictEntry("abogado, abogada <n, m>\nlawyer\n"), spanish, english);
  spanish.Finish();
  english.Finish();
  struct SCase {
    const char* word;
    uint32_t gender;
  };
  const SCase cases[] = {{"casa", feminine}, {"mano", feminine},     {"palma", 0},
                         {"capital", 0},     {"radio", masculine},   {"abogado", masculine},
                         {"abogada", 0},     {"house", 0}};
  for (const SCase& c : cases) EXPECT_EQ(spanish.FindGender(c.word), c.gender) << c.word;
  EXPECT_EQ(english.FindGender("hand"), masculine);
  // The split form is a word of its own, in the entry's class.
  ASSERT_NE(spanish.Find("abogada"), nullptr);
  EXPECT_EQ(spanish.Find("abogada")->mostFrequent, kPosNoun);

  // A gender without a class (from a word list of genders alone) is no
  // class the import could take.
  CClassLexicon genders;
  genders.CountGenders("Tisch", masculine);
  genders.Count("haus", kPosNoun);
  genders.Finish();
  EXPECT_EQ(genders.Find("tisch"), nullptr);
  EXPECT_EQ(genders.FindGender("TISCH"), masculine);

  CScratchDir scratch;
  ASSERT_TRUE(spanish.Write(scratch.FilePathText("Spanish.classes")));
  ASSERT_TRUE(genders.Write(scratch.FilePathText("German.classes")));
  CClassLexicon read;
  ASSERT_TRUE(read.Read(scratch.FilePathText("Spanish.classes")));
  EXPECT_EQ(read.FindGender("casa"), feminine);
  EXPECT_EQ(read.FindGender("capital"), 0u);
  ASSERT_TRUE(read.Read(scratch.FilePathText("German.classes")));
  EXPECT_EQ(read.FindGender("tisch"), masculine);
  EXPECT_EQ(read.Find("tisch"), nullptr);
  ASSERT_NE(read.Find("haus"), nullptr);
  // A letter that names no gender, or text after it, is refused.
  for (const char* broken : {"casa\t1\t2\tX\n", "casa\t1\t2\tFF\n", "casa\t1\t2\t\n"}) {
    ASSERT_TRUE(scratch.WriteFile("Broken.classes", broken));
    EXPECT_FALSE(read.Read(scratch.FilePathText("Broken.classes"))) << broken;
  }
}

TEST(ImportTextTest, ConvertsTypographicCharactersAndRefusesTheRest) {
  std::string text;
  ASSERT_TRUE(ConvertToWindows1252("grown\xE2\x80\x90up aujourd\xE2\x80\x99hui", text));
  EXPECT_EQ(text, "grown-up aujourd'hui");
  ASSERT_TRUE(
      ConvertToWindows1252("Stra\xC3\x9F"
                           "e",
                           text));
  EXPECT_EQ(text,
            "Stra\xDF"
            "e");
  EXPECT_FALSE(ConvertToWindows1252("\xCE\xA9mega", text));
  EXPECT_EQ(StripPlaceholders("etw. jdm. verschmutzen"), "verschmutzen");
  EXPECT_EQ(StripPlaceholders("quarantine sb."), "quarantine");
  EXPECT_EQ(StripPlaceholders("sb."), "sb.");
  EXPECT_EQ(CheckTranslation("a*b"), ETranslationCheck::kReservedCharacter);
  EXPECT_EQ(CheckTranslation("@Haus"), ETranslationCheck::kReservedCharacter);
  EXPECT_EQ(CheckTranslation(std::string(256, 'a')), ETranslationCheck::kTooLong);
}

// ---- A direction's main dictionary ------------------------------------------

// The German tables of the demo installation give the ending rules.
class DirectionImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.IsValid());
    ASSERT_TRUE(InitDirectories(CRefString(WB_DEMO_DIR)));
    engine_ = CInflectorRef(&provider_, nullptr, kLanguageGerman);
    ASSERT_EQ(engine_.GetStatus(), 0) << "German.VER of the demo installation does not load";
    binding_.Assign(engine_);
  }
  void TearDown() override {
    table_.reset();
    binding_ = CInflectorBinding();
    engine_.Release();
    ReleaseFileLayer();
  }

  // Imports the fixture into <scratch>/GEGEN.IDD and opens it; the words
  // of `pooled`, then `names` as proper names, are added last.
  void Import(CDirectionImport& import, const SDictdFixture& fixture, bool inverted,
              const std::vector<std::string>& names = {},
              const CClassLexicon* pooled = nullptr) {
    ASSERT_NO_FATAL_FAILURE(AddFixture(import, fixture, inverted));
    if (pooled != nullptr) import.AddLexiconWords(*pooled);
    if (!names.empty()) import.AddNames(names);
    ASSERT_NO_FATAL_FAILURE(WriteAndOpen(import));
  }
  // The fixture's entries, read into the import.
  void AddFixture(CDirectionImport& import, const SDictdFixture& fixture, bool inverted) {
    CDictdReader reader;
    ASSERT_TRUE(reader.OpenBytes(fixture.index, Dictzip(fixture.text, 48))) << reader.GetMessage();
    import.SetBinding(&binding_);
    import.SetSourceName("freedict-test", inverted);
    ASSERT_TRUE(import.AddDictionary(reader, inverted)) << import.GetMessage();
  }
  // Writes <scratch>/GEGEN.IDD and opens it as the table the tests read.
  void WriteAndOpen(CDirectionImport& import) {
    ASSERT_TRUE(import.Write(scratch_.FilePathText("GEGEN.IDD"), &source_)) << import.GetMessage();
    const std::string base = FromNativePath(scratch_.FilePathText("GEGEN"));
    table_ = std::make_unique<CDict700Table>(kLanguageGerman, kLanguageEnglish,
                                             CRefString(base.c_str()));
    ASSERT_EQ(table_->TakeStatus(), 0);
  }

  // The readings under the key, in their order.
  std::vector<SReadingText> Readings(const char* key) {
    return ReadingsUnder(*table_, kLanguageGerman, key);
  }
  CEntryWordHandle Entry(const char* key) {
    CEntryWordHandle entry = NewEntryWord(kLanguageGerman, kLanguageEnglish);
    EXPECT_TRUE(table_->FindEntry(key, entry)) << key;
    return entry;
  }

  CScratchDir scratch_;
  CTableFileProvider provider_;
  CInflectorRef engine_;
  CInflectorBinding binding_;
  std::unique_ptr<CDict700Table> table_;
  std::string source_;
};

SDictdFixture GermanEnglishFixture() {
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"haus", "Haus"}, "Haus /ha\xCA\x8As/ <n, neut>\nhouse, home [fig.]\n");
  fixture.Add({"strasse",
               "Stra\xC3\x9F"
               "e"},
              "Stra\xC3\x9F"
              "e /\xCB\x88\xCA\x83tra\xCB\x90s\xC9\x99/ <n, fem>\nstreet\n");
  fixture.Add({"zu hause"}, "zu Hause /tsu\xCB\x90 \xCB\x88ha\xCA\x8Az\xC9\x99/ <adv>\nat home\n");
  // No part of speech: the lexicon of the target knows "quick".
  fixture.Add({"schnell"}, "schnell\n1. quick\n2. fast\n");
  // No part of speech and nothing known: a single word is taken as a noun.
  fixture.Add({"blume"}, "Blume\nflower\n");
  // A headword Windows-1252 cannot spell, and a translation it cannot.
  fixture.Add({"omega"}, "\xCE\xA9mega <n, neut>\nomega\n");
  fixture.Add({"pfeil"}, "Pfeil <n, masc>\n\xE2\x86\x92, arrow\n");
  // A plural form: the morphology finds it from its singular.
  fixture.Add({"haeuser"}, "H\xC3\xA4user <pl>\nhouses\n");
  // A word the core dictionary holds too.
  fixture.Add({"zu"}, "zu <prep>\nto, too\n");
  // A typographic hyphen in a translation.
  fixture.Add({"erwachsene"}, "Erwachsene <n, masc>\ngrown\xE2\x80\x90up\n");
  return fixture;
}

// A German entry that notes no class for a verb form of a verb of the
// dictionary (a participle left from a phrase cut down to it: "zurecht
// gemacht") is that verb's form, which the morphology reads; an entry that
// notes the form a verb keeps the sense it gives.
TEST_F(DirectionImportTest, AnUnnotedVerbFormOfAVerbIsItsForm) {
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"machen"}, "machen <v>\nmake\n");
  fixture.Add({"gemacht"}, "gemacht\nmade up\n");
  fixture.Add({"sagen"}, "sagen <v>\nsay\n");
  fixture.Add({"gesagt"}, "gesagt <v>\nstated\n");
  CClassLexicon german;
  german.Count("gemacht", kPosVerb);
  german.Finish();
  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  import.SetLexicons(&german, nullptr);
  Import(import, fixture, false);

  EXPECT_TRUE(Readings("GEMACHT").empty());
  EXPECT_EQ(Readings("MACHEN"), (std::vector<SReadingText>{{"machen", kPosVerb, "make"}}));
  EXPECT_EQ(Readings("GESAGT"), (std::vector<SReadingText>{{"gesagt", kPosVerb, "stated"}}));
}

// An entry of a personal pronoun and a form of a verb whose translation
// opens with a personal pronoun too ("ich mache" -> "I make") is the
// verb's form with its subject, which the analysis reads word by word (so
// that the verb's negation and "do" reach it); a pronoun with a word that
// is no verb, or a translation that opens with no pronoun, stays a phrase.
TEST_F(DirectionImportTest, APronounWithAFormOfAVerbIsNoPhrase) {
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"machen"}, "machen <v>\nmake\n");
  fixture.Add({"ich mache"}, "ich mache\nI make\n");
  fixture.Add({"du machst"}, "du machst\nyou make\n");
  fixture.Add({"ich auch"}, "ich auch\nme too\n");
  fixture.Add({"es macht"}, "es macht\nthat makes\n");
  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  ASSERT_TRUE(import.SetCore("@languages G E\n"
                             "ich\tPPro\tI\t+First\t\t\t1\n"
                             "du\tPPro\tyou\t+Second\t\t\t2\n"
                             "es\tPPro\tit\t+Third\t\t\t4\n"))
      << import.GetMessage();
  ASSERT_TRUE(import.AddTargetCore("@languages E G\n"
                                   "I\tPPro\tich\t+First\t\t\t1\n"
                                   "me\tPPro\tmich\t+First\t\t\t1\n"
                                   "you\tPPro\tdu\t+Second\t\t\t2\n"))
      << import.GetMessage();
  Import(import, fixture, false);

  EXPECT_TRUE(Readings("ICH MACHE").empty());
  EXPECT_TRUE(Readings("DU MACHST").empty());
  EXPECT_EQ(Readings("MACHEN"), (std::vector<SReadingText>{{"machen", kPosVerb, "make"}}));
  EXPECT_FALSE(Readings("ICH AUCH").empty());
  EXPECT_FALSE(Readings("ES MACHT").empty());
}

TEST_F(DirectionImportTest, ImportsEntriesWithTheirClassesGendersAndPatterns) {
  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  ASSERT_TRUE(import.SetCore("@languages G E\nzu\tPrep\tto\t\t\t\t0\n")) << import.GetMessage();
  CClassLexicon german;
  CClassLexicon english;
  english.Count("quick", kPosAdjective);
  english.Finish();
  german.Finish();
  import.SetLexicons(&german, &english);
  Import(import, GermanEnglishFixture(), false);

  EXPECT_EQ(Readings("HAUS"),
            (std::vector<SReadingText>{{"Haus", kPosNoun, "house"}, {"Haus", kPosNoun, "home"}}));
  // The accented headword keeps its spelling under its folded key.
  EXPECT_EQ(Readings("STRASSE"), (std::vector<SReadingText>{{"Stra\xC3\x9F"
                                                             "e",
                                                             kPosNoun, "street"}}));
  EXPECT_EQ(Readings("ZU HAUSE"), (std::vector<SReadingText>{{"zu Hause", kPosAdverb, "at home"}}));
  EXPECT_EQ(Readings("SCHNELL"), (std::vector<SReadingText>{{"schnell", kPosAdjective, "quick"},
                                                            {"schnell", kPosAdjective, "fast"}}));
  EXPECT_EQ(Readings("BLUME"), (std::vector<SReadingText>{{"Blume", kPosNoun, "flower"}}));
  EXPECT_EQ(Readings("PFEIL"), (std::vector<SReadingText>{{"Pfeil", kPosNoun, "arrow"}}));
  EXPECT_EQ(Readings("ERWACHSENE"),
            (std::vector<SReadingText>{{"Erwachsene", kPosNoun, "grown-up"}}));
  EXPECT_TRUE(Readings("HAEUSER").empty());
  // The core's reading comes first; FreeDict's repeat of it is dropped.
  EXPECT_EQ(Readings("ZU"), (std::vector<SReadingText>{{"zu", kPosPreposition, "to"},
                                                       {"zu", kPosPreposition, "too"}}));

  // Genders as the entry gives them, else guessed; patterns from the
  // ending rules, as the word analyser would find them.
  const uint32_t genders = GenderAttributeMask();
  const CEntryWordHandle haus = Entry("HAUS");
  EXPECT_EQ(haus.GetReadingAttributes(0).GetMask() & genders,
            FindAttributeMask("Neuter", kPosNoun));
  EXPECT_EQ(haus.GetReadingMark(0),
            binding_.MatchEndingRules("Haus", kPosNoun, haus.GetReadingAttributes(0)));
  const CEntryWordHandle blume = Entry("BLUME");
  EXPECT_NE(blume.GetReadingAttributes(0).GetMask() & genders, 0u);
  EXPECT_EQ(blume.GetReadingMark(0),
            binding_.MatchEndingRules("Blume", kPosNoun, blume.GetReadingAttributes(0)));
  const CEntryWordHandle haus2 = Entry("HAUS");
  EXPECT_EQ(Text(haus2.GetReadingString(1)), "home");

  const SImportCounts& counts = import.GetCounts();
  EXPECT_EQ(counts.entriesRead, 10u);
  EXPECT_EQ(counts.entriesImported, 8u);
  EXPECT_EQ(counts.skippedNotWindows1252, 1u);
  EXPECT_EQ(counts.skippedPluralForm, 1u);
  EXPECT_EQ(counts.translationsNotWindows1252, 1u);
  EXPECT_EQ(counts.readingsRepeated, 1u);
  EXPECT_EQ(counts.coreReadings, 1u);
  EXPECT_EQ(counts.classesFromLexicon, 2u);
  EXPECT_EQ(counts.classesGuessed, 1u);
  const std::string summary = import.FormatSummary(0.5);
  EXPECT_NE(summary.find("10 entries read from freedict-test, 8 imported, 2 skipped "
                         "(1 outside Windows-1252, 1 plural forms)"),
            std::string::npos)
      << summary;
  // The label went to the comment, spelled as the source language spells
  // it, and the description names the source.
  EXPECT_NE(source_.find("Haus\tNoun\thome\t+Neuter\t\xC3\xBC" "btr.\t"), std::string::npos)
      << source_;
  EXPECT_NE(source_.find("@description FreeDict test\n"), std::string::npos);
}

TEST_F(DirectionImportTest, AnUnnotedHeadwordTakesEveryClassTheWordListGivesIt) {
  // The pooled counts make each headword mostly a noun.
  CClassLexicon german;
  for (const char* word : {"treffen", "laufen", "gehen"}) german.Count(word, kPosNoun);
  german.Finish();
  CClassLexicon english;
  english.Count("meet", kPosVerb);
  english.Count("meeting", kPosNoun);
  english.Count("credit", kPosNoun);
  english.Finish();
  SDictdFixture fixture = WithDatabaseEntry();
  // Each translation in the listed class its own lexicon item names, else
  // in the lexicons' choice where the list has it.
  fixture.Add({"treffen"}, "treffen\nmeeting, meet, encounter\n");
  // The list names only the verb: the pooled noun gives way.
  fixture.Add({"laufen"}, "laufen\nrun\n");
  // A translation the target lexicon knows only in another class keeps it.
  fixture.Add({"haben"}, "haben\nhave, credit\n");
  // Nothing decides between the listed classes: the translations go to both.
  fixture.Add({"gehen"}, "gehen\ngo\n");
  // Not listed: the pooled class as before.
  fixture.Add({"blume"}, "Blume\nflower\n");
  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  ASSERT_TRUE(import.AddWordList("Verb 1 treffen\nNoun 1 treffen\nVerb 1 laufen\n"
                                 "Verb 1 gehen\nNoun 1 gehen\nVerb 1 haben\n"))
      << import.GetMessage();
  import.SetLexicons(&german, &english);
  Import(import, fixture, false);
  EXPECT_EQ(Readings("TREFFEN"), (std::vector<SReadingText>{{"treffen", kPosNoun, "meeting"},
                                                            {"treffen", kPosVerb, "meet"},
                                                            {"treffen", kPosNoun, "encounter"}}));
  EXPECT_EQ(Readings("LAUFEN"), (std::vector<SReadingText>{{"laufen", kPosVerb, "run"}}));
  EXPECT_EQ(Readings("HABEN"), (std::vector<SReadingText>{{"haben", kPosVerb, "have"},
                                                          {"haben", kPosNoun, "credit"}}));
  EXPECT_EQ(Readings("GEHEN"), (std::vector<SReadingText>{{"gehen", kPosNoun, "go"},
                                                          {"gehen", kPosVerb, "go"}}));
  EXPECT_EQ(Readings("BLUME"), (std::vector<SReadingText>{{"Blume", kPosNoun, "flower"}}));
}

TEST_F(DirectionImportTest, NamesTheDirectionLacksPassThroughAsProperNouns) {
  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  // "Haus" is a headword already, "Blume" too under another spelling of
  // its key; only the names nothing knows are added, each once.
  Import(import, GermanEnglishFixture(), false, {"Tom", "Haus", "BLUME", "Maria", "Tom"});
  EXPECT_EQ(Readings("TOM"), (std::vector<SReadingText>{{"Tom", kPosNoun, "Tom"}}));
  EXPECT_EQ(Readings("MARIA"), (std::vector<SReadingText>{{"Maria", kPosNoun, "Maria"}}));
  EXPECT_EQ(Readings("HAUS"),
            (std::vector<SReadingText>{{"Haus", kPosNoun, "house"}, {"Haus", kPosNoun, "home"}}));
  EXPECT_EQ(Readings("BLUME"), (std::vector<SReadingText>{{"Blume", kPosNoun, "flower"}}));
  const uint32_t proper = FindAttributeMask("Proper", kPosNoun);
  ASSERT_NE(proper, 0u);
  EXPECT_EQ(Entry("TOM").GetReadingAttributes(0).GetMask() & proper, proper);
  // A name passed through is not inflected: no word is read as its form.
  EXPECT_EQ(Entry("TOM").GetReadingMark(0), kNoRuleClass);
  EXPECT_EQ(Entry("MARIA").GetReadingMark(0), kNoRuleClass);
  EXPECT_EQ(import.GetCounts().nameReadings, 2u);
  const std::string summary = import.FormatSummary(0.5);
  EXPECT_NE(summary.find("proper names passed through: 2"), std::string::npos) << summary;
}

TEST_F(DirectionImportTest, TheLanguagesOtherWordsJoinUntranslatedInTheirCommonestClass) {
  CClassLexicon pooled;
  pooled.Count("tisch", kPosNoun);
  pooled.Count("kaufen", kPosVerb);
  pooled.Count("kaufen", kPosVerb);
  pooled.Count("kaufen", kPosNoun);
  pooled.Count("blume", kPosVerb);  // a headword of the direction already
  pooled.Count("der", kPosArticle);  // closed classes come from the core
  pooled.Count("im freien", kPosAdverb);
  pooled.Count("x", kPosNoun);
  pooled.Count("3d-drucker", kPosNoun);
  pooled.Finish();
  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  ASSERT_TRUE(import.AddWordList("Verb 1 kaufen\n")) << import.GetMessage();
  // A name the pooled words took already is not added again.
  Import(import, GermanEnglishFixture(), false, {"Tisch", "Tom"}, &pooled);
  EXPECT_EQ(Readings("TISCH"), (std::vector<SReadingText>{{"Tisch", kPosNoun, "Tisch"}}));
  EXPECT_EQ(Readings("KAUFEN"), (std::vector<SReadingText>{{"kaufen", kPosVerb, "kaufen"}}));
  EXPECT_EQ(Readings("BLUME"), (std::vector<SReadingText>{{"Blume", kPosNoun, "flower"}}));
  EXPECT_TRUE(Readings("DER").empty());
  EXPECT_TRUE(Readings("IM FREIEN").empty());
  EXPECT_TRUE(Readings("X").empty());
  EXPECT_TRUE(Readings("3D-DRUCKER").empty());
  // The word list's class, as for any imported verb.
  EXPECT_EQ(Entry("KAUFEN").GetReadingMark(0), 1);
  const uint32_t proper = FindAttributeMask("Proper", kPosNoun);
  EXPECT_EQ(Entry("TISCH").GetReadingAttributes(0).GetMask() & proper, 0u);
  EXPECT_EQ(import.GetCounts().lexiconReadings, 2u);
  EXPECT_EQ(import.GetCounts().nameReadings, 1u);
  const std::string summary = import.FormatSummary(0.5);
  EXPECT_NE(summary.find("common words of the language's other dictionaries passed through: 2"),
            std::string::npos)
      << summary;
}

TEST_F(DirectionImportTest, APivotedOrPooledVerbTheSpellerDoesNotKnowIsLeftOut) {
  CClassLexicon pooled;
  for (const char* word : {"kaufen", "tisch", "gesetze", "sagte", "frosch", "gehre", "zeugs"}) {
    pooled.Count(word, kPosNoun);
  }
  pooled.Count("kaufen", kPosVerb);
  pooled.Count("kaufen", kPosVerb);
  pooled.Count("gehre", kPosVerb);
  pooled.Count("gehre", kPosVerb);
  pooled.Finish();
  // The speller's answers as the build writes them: a word with its stems,
  // one without (unknown), a word asked twice that the second answer
  // knows, a line without a tab; "Frosch" was never asked.
  CSpellerWords speller;
  speller.Add(
      "kaufen\tkaufen\nTisch\tTisch\nGesetze\tgesetz Gesetz\r\ngehre\t\nSagte\t \n"
      "Sagte\tsagen\nTisch\t\nwirr\nZeugs\t\nfahren\tfahren\ngehren\t\n");
  EXPECT_FALSE(speller.IsUnknown("kaufen"));
  EXPECT_FALSE(speller.IsUnknown("Tisch"));
  EXPECT_FALSE(speller.IsUnknown("Sagte"));
  EXPECT_TRUE(speller.IsUnknown("gehre"));
  EXPECT_FALSE(speller.IsUnknown("Frosch"));
  EXPECT_FALSE(speller.IsUnknown("wirr"));
  EXPECT_TRUE(speller.IsUnknown("Zeugs"));
  EXPECT_EQ(speller.GetAskedCount(), 8u);
  // Two verbs through French, each by a pivot word of one sense.
  CPivotTranslations pivots;
  pivots.AddRouteEntries({"fahren <v>\nrouler\n", "gehren <v>\nmarcher\n"}, false,
                         {"rouler\ndrive\n", "marcher\nwalk\n"}, false);
  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  import.SetSpellerWords(&speller);
  ASSERT_NO_FATAL_FAILURE(AddFixture(import, GermanEnglishFixture(), false));
  import.AddPivoted(pivots);
  import.AddLexiconWords(pooled);
  ASSERT_NO_FATAL_FAILURE(WriteAndOpen(import));
  // A verb the speller does not know goes; a noun it does not know
  // ("Zeugs") stays, as does every word it knows or was not asked about.
  struct SCase {
    const char* key;
    std::vector<SReadingText> readings;
  };
  const SCase cases[] = {
      {"FAHREN", {{"fahren", kPosVerb, "drive"}}},
      {"GEHREN", {}},
      {"KAUFEN", {{"kaufen", kPosVerb, "kaufen"}}},
      {"TISCH", {{"Tisch", kPosNoun, "Tisch"}}},
      {"GESETZE", {{"Gesetze", kPosNoun, "Gesetze"}}},
      {"SAGTE", {{"Sagte", kPosNoun, "Sagte"}}},
      {"FROSCH", {{"Frosch", kPosNoun, "Frosch"}}},
      {"GEHRE", {}},
      {"ZEUGS", {{"Zeugs", kPosNoun, "Zeugs"}}},
  };
  for (const SCase& c : cases) EXPECT_EQ(Readings(c.key), c.readings) << c.key;
  EXPECT_EQ(import.GetCounts().lexiconReadings, 6u);
  EXPECT_EQ(import.GetCounts().unspelledVerbs, 2u);
  const std::string summary = import.FormatSummary(0.5);
  EXPECT_NE(summary.find("pivoted and pooled verbs the language's speller does not know left "
                         "out: 2"),
            std::string::npos)
      << summary;
}

TEST_F(DirectionImportTest, InvertingMakesTranslationsHeadwordsWithTheirOwnGenders) {
  // An English-German dictionary read for German to English.
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"house"}, "house /h/ <n>\n1. Haus <n, neut>\n2. Geb\xC3\xA4ude\n");
  fixture.Add({"hello"}, "hello\nhallo\n");
  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  Import(import, fixture, true);
  EXPECT_EQ(Readings("HAUS"), (std::vector<SReadingText>{{"Haus", kPosNoun, "house"}}));
  EXPECT_EQ(Readings("GEBAEUDE"),
            (std::vector<SReadingText>{{"Geb\xC3\xA4ude", kPosNoun, "house"}}));
  // Neither says what "hallo" is: a single word becomes a noun.
  EXPECT_EQ(Readings("HALLO"), (std::vector<SReadingText>{{"hallo", kPosNoun, "hello"}}));
  const uint32_t genders = GenderAttributeMask();
  EXPECT_EQ(Entry("HAUS").GetReadingAttributes(0).GetMask() & genders,
            FindAttributeMask("Neuter", kPosNoun));
  EXPECT_NE(import.FormatSummary(0).find("(inverted)"), std::string::npos);
}

TEST_F(DirectionImportTest, NounsTakeTheNoteThenTheCoresThenTheLanguagesDictionariesThenAGuess) {
  const uint32_t masculine = FindAttributeMask("Masculine", kPosNoun);
  const uint32_t feminine = FindAttributeMask("Feminine", kPosNoun);
  const uint32_t neuter = FindAttributeMask("Neuter", kPosNoun);
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"haus"}, "Haus <n, neut>\nhouse\n");
  // No note: another core of the language knows "Tisch", the language's
  // other dictionaries know "Mädchen" (a gender the ending never gives)
  // and "Tisch" otherwise; nothing knows "Blume".
  fixture.Add({"tisch"}, "Tisch\ntable\n");
  fixture.Add({"maedchen"}, "M\xC3\xA4" "dchen <n>\ngirl\n");
  fixture.Add({"blume"}, "Blume <n>\nflower\n");
  // The note wins over what the other dictionaries say.
  fixture.Add({"see"}, "See <n, fem>\nsea\n");
  CClassLexicon german;
  german.CountGenders("m\xE4" "dchen", neuter);
  german.CountGenders("tisch", feminine);
  german.CountGenders("see", masculine);
  german.Finish();
  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  ASSERT_TRUE(import.AddLanguageCore("@languages G F\nTisch\tNoun\ttable\t+Masculine\t\t\t1\n"))
      << import.GetMessage();
  import.SetLexicons(&german, nullptr);
  Import(import, fixture, false);

  const uint32_t genders = GenderAttributeMask();
  struct SCase {
    const char* key;
    uint32_t gender;
  };
  for (const SCase& c : {SCase{"HAUS", neuter}, SCase{"TISCH", masculine},
                         SCase{"MAEDCHEN", neuter}, SCase{"SEE", feminine}}) {
    EXPECT_EQ(Entry(c.key).GetReadingAttributes(0).GetMask() & genders, c.gender) << c.key;
  }
  const CEntryWordHandle blume = Entry("BLUME");
  EXPECT_NE(blume.GetReadingAttributes(0).GetMask() & genders, 0u);
  // The pattern follows the gender, as the ending rules see it.
  const CEntryWordHandle maedchen = Entry("MAEDCHEN");
  EXPECT_EQ(maedchen.GetReadingMark(0),
            binding_.MatchEndingRules("M\xE4" "dchen", kPosNoun, maedchen.GetReadingAttributes(0)));
  const SImportCounts& counts = import.GetCounts();
  EXPECT_EQ(counts.nounGenders[static_cast<int>(EGenderSource::kNote)], 2u);
  EXPECT_EQ(counts.nounGenders[static_cast<int>(EGenderSource::kCore)], 1u);
  EXPECT_EQ(counts.nounGenders[static_cast<int>(EGenderSource::kLexicon)], 1u);
  EXPECT_EQ(counts.nounGenders[static_cast<int>(EGenderSource::kGuessed)], 1u);
  const std::string summary = import.FormatSummary(0.5);
  EXPECT_NE(summary.find("noun genders: 2 from the entries' notes, 1 from the core, 1 from the "
                         "language's other dictionaries, 1 guessed by ending"),
            std::string::npos)
      << summary;
}

TEST_F(DirectionImportTest, ClosedClassWordsTakeTheCoresClassAndTheFeaturesItsReadingsShare) {
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"ich"}, "ich <pron>\n1. I\n2. me\n");
  fixture.Add({"sie"}, "sie <pron>\nher, them\n");
  fixture.Add({"du"}, "du <pron, pers>\nthou\n");
  fixture.Add({"der"}, "der <art>\nthe\n");
  // Not a word the cores fix: FreeDict's class and no features.
  fixture.Add({"jemand"}, "jemand <pron>\nsomebody\n");
  // A headword that lost its noun ("Der" of "Der Haag"): the lexicon
  // takes it for the article, which the cores say it never translates so.
  fixture.Add({"der"}, "Der\nThe Hague\n");
  CClassLexicon german;
  german.Count("der", kPosArticle);
  german.Finish();
  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  import.SetLexicons(&german, nullptr);
  ASSERT_TRUE(import.SetCore("@languages G E\n"
                             "ich\tPPro\tI\t+First\t\t\t1\n"
                             "sie\tPPro\tshe\t+Third+Feminine\t\t\t4\n"
                             "sie\tPPro\tthey\t+Third+Plural\t\t\t8\n"
                             "der\tArt.\tthe\t+Definite\t\t\t1\n"))
      << import.GetMessage();
  // The core of another direction from German.
  ASSERT_TRUE(import.AddLanguageCore(
      "@languages G S\ndu\tPPro\tt\xC3\xBA\t+Second+Familiar\t\t\t2\n"))
      << import.GetMessage();
  Import(import, fixture, false);

  // The core's own reading first; FreeDict's "I" repeats it.
  EXPECT_EQ(Readings("ICH"), (std::vector<SReadingText>{{"ich", kPosPersonalPronoun, "I"},
                                                        {"ich", kPosPersonalPronoun, "me"}}));
  EXPECT_NE(source_.find("ich\tPPro\tme\t+First\t\t\t1\n"), std::string::npos) << source_;
  // "sie" is third person in both core readings, feminine or plural in one.
  EXPECT_NE(source_.find("sie\tPPro\ther\t+Third\t"), std::string::npos) << source_;
  EXPECT_NE(source_.find("sie\tPPro\tthem\t+Third\t"), std::string::npos) << source_;
  EXPECT_NE(source_.find("du\tPPro\tthou\t+Second+Familiar\t\t\t2\n"), std::string::npos)
      << source_;
  EXPECT_EQ(Readings("DER"), (std::vector<SReadingText>{{"der", kPosArticle, "the"}}));
  EXPECT_NE(source_.find("jemand\tPron\tsomebody\t\t"), std::string::npos) << source_;
  // Read back, the personal pronoun has its person.
  const CEntryWordHandle ich = Entry("ICH");
  const uint32_t first = FindAttributeMask("First", kPosPersonalPronoun);
  ASSERT_NE(first, 0u);
  EXPECT_EQ(ich.GetReadingAttributes(1).GetMask() & first, first);
  EXPECT_EQ(import.GetCounts().closedFromCore, 4u);
  EXPECT_EQ(import.GetCounts().closedWithoutNote, 1u);
  EXPECT_NE(import.FormatSummary(0).find("closed-class readings with the core's class and "
                                         "features: 4"),
            std::string::npos);
  // A core of another source language is refused.
  CDirectionImport other(kLanguageGerman, kLanguageEnglish);
  EXPECT_FALSE(other.AddLanguageCore("@languages S G\nyo\tPPro\tich\n"));
  EXPECT_NE(other.GetMessage().find("core line 1"), std::string::npos) << other.GetMessage();
}

// A function word of the core takes no reading in a class that only the
// lexicons' votes gave it where its translation is a function word of its
// own class ("nach" -> "after" as an adjective) or no word of that class;
// a translation of that class stays.
TEST_F(DirectionImportTest, ACoreFunctionWordKeepsNoUnnotedReadingOfAnotherClass) {
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"nach"}, "nach\n1. after\n2. late\n3. thereupon\n");
  fixture.Add({"schnell"}, "schnell\nquick\n");
  // "was" is a verb in one note of the language and "like" in one of the
  // other's: the class the two share, which neither word mostly is.
  fixture.Add({"was"}, "was\nlike\n");
  CClassLexicon german;
  german.Count("nach", kPosAdjective);
  german.Count("schnell", kPosAdjective);
  german.Count("was", kPosPronoun);
  german.Count("was", kPosPronoun);
  german.Count("was", kPosVerb);
  german.Finish();
  CClassLexicon english;
  english.Count("late", kPosAdjective);
  english.Count("quick", kPosAdjective);
  english.Count("like", kPosPreposition);
  english.Count("like", kPosPreposition);
  english.Count("like", kPosVerb);
  english.Finish();
  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  import.SetLexicons(&german, &english);
  ASSERT_TRUE(import.SetCore("@languages G E\nnach\tPrep\tafter\t\t\t\t0\n"
                             "was\tIntr\twhat\n"))
      << import.GetMessage();
  Import(import, fixture, false);

  EXPECT_EQ(Readings("WAS"), (std::vector<SReadingText>{{"was", kPosInterrogative, "what"}}));

  EXPECT_EQ(Readings("NACH"), (std::vector<SReadingText>{{"nach", kPosPreposition, "after"},
                                                         {"nach", kPosAdjective, "late"}}));
  EXPECT_EQ(Readings("SCHNELL"),
            (std::vector<SReadingText>{{"schnell", kPosAdjective, "quick"}}));
  EXPECT_EQ(import.GetCounts().functionWordsMisclassed, 3u);
  EXPECT_NE(import.FormatSummary(0).find("function-word readings in a class no note names "
                                         "dropped: 3"),
            std::string::npos);
}

// The numeral tables of both languages, paired by value, give each source
// word of a value the target's word as a cardinal, first in its entry and
// with the imported readings behind it for the rules to choose; a word the
// core holds (the article "ein") keeps the core's readings, a value the
// target's table lacks gives none, and a table that does not parse fails.
TEST_F(DirectionImportTest, NumeralTablesGiveEachWordOfAValueTheTargetsCardinalFirst) {
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"sieben"}, "sieben <v>\nsieve\n");
  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  ASSERT_TRUE(import.SetCore("@languages G E\nein\tArt.\ta\t+Indefinite\t\t\t255\n"))
      << import.GetMessage();
  ASSERT_TRUE(import.AddNumerals("# German\n1\tein\teine\teins\n2\tzwei\n7\tsieben\n"
                                 "12\tzw\xC3\xB6lf\n",
                                 "1\tone\n2\ttwo\n7\tseven\n"))
      << import.GetMessage();
  Import(import, fixture, false);

  EXPECT_EQ(Readings("SIEBEN"), (std::vector<SReadingText>{{"sieben", kPosQuantifier, "seven"},
                                                           {"sieben", kPosVerb, "sieve"}}));
  EXPECT_EQ(Readings("ZWEI"), (std::vector<SReadingText>{{"zwei", kPosQuantifier, "two"}}));
  EXPECT_EQ(Readings("EINS"), (std::vector<SReadingText>{{"eins", kPosQuantifier, "one"}}));
  EXPECT_EQ(Readings("EINE"), (std::vector<SReadingText>{{"eine", kPosQuantifier, "one"}}));
  EXPECT_EQ(Readings("EIN"), (std::vector<SReadingText>{{"ein", kPosArticle, "a"}}));
  EXPECT_TRUE(Readings("ZWOELF").empty());
  const CEntryWordHandle sieben = Entry("SIEBEN");
  EXPECT_EQ(sieben.GetReadingAttributes(0).GetMask() & FindAttributeMask("Cardinal", kPosQuantifier),
            FindAttributeMask("Cardinal", kPosQuantifier));

  CDirectionImport broken(kLanguageGerman, kLanguageEnglish);
  EXPECT_FALSE(broken.AddNumerals("zwei\t2\n", "2\ttwo\n"));
  EXPECT_NE(broken.GetMessage().find("numeral line 1"), std::string::npos) << broken.GetMessage();
  CDirectionImport twice(kLanguageGerman, kLanguageEnglish);
  EXPECT_FALSE(twice.AddNumerals("2\tzwei\n2\tzwo\n", "2\ttwo\n"));
}

TEST_F(DirectionImportTest, AnUnnotedContentWordTakesNoTranslationOfFunctionWordsOnly) {
  // "beim" is bei + dem: its translation says the contraction's sense,
  // which a class guessed for the spelling would give a noun.
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"beim"}, "beim\n1. at the\n2. by\n3. bakery\n");
  // A noted class is the dictionary's word, and stays.
  fixture.Add({"vorbei"}, "vorbei <adj>\nby\n");
  // Inverted: "at the" names "am" as its translation.
  SDictdFixture reverse = WithDatabaseEntry();
  reverse.Add({"at the"}, "at the\nam\n");
  reverse.Add({"at home"}, "at home\nheim\n");
  CClassLexicon german;
  german.Count("beim", kPosNoun);
  german.Count("am", kPosNoun);
  german.Count("heim", kPosNoun);
  german.Finish();
  CClassLexicon english;
  english.Count("by", kPosPreposition);
  english.Count("by", kPosPreposition);
  english.Count("by", kPosAdverb);
  english.Count("at", kPosPreposition);
  english.Count("bakery", kPosNoun);
  english.Count("home", kPosNoun);
  english.Finish();
  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  import.SetLexicons(&german, &english);
  ASSERT_TRUE(import.AddTargetCore("@languages E G\nthe\tArt.\tder\t+Definite\t\t\t1\n"))
      << import.GetMessage();
  ASSERT_NO_FATAL_FAILURE(AddFixture(import, fixture, false));
  CDictdReader reader;
  ASSERT_TRUE(reader.OpenBytes(reverse.index, Dictzip(reverse.text, 48))) << reader.GetMessage();
  ASSERT_TRUE(import.AddInvertedFill(reader)) << import.GetMessage();
  ASSERT_NO_FATAL_FAILURE(WriteAndOpen(import));

  const struct {
    const char* key;
    std::vector<SReadingText> readings;
  } cases[] = {
      {"BEIM", {{"beim", kPosNoun, "bakery"}}},
      {"VORBEI", {{"vorbei", kPosAdjective, "by"}}},
      {"AM", {}},
      {"HEIM", {{"heim", kPosNoun, "at home"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Readings(c.key), c.readings) << c.key;
  EXPECT_EQ(import.GetCounts().functionWordsMisclassed, 3u);
}

TEST_F(DirectionImportTest, ANounSpelledAsAVerbIsTheVerbMadeANounNotACaseForm) {
  SDictdFixture fixture = WithDatabaseEntry();
  // The dative plural of "Tisch", nothing else.
  fixture.Add({"tisch"}, "Tisch <n, masc>\ntable\n");
  fixture.Add({"tischen"}, "Tischen <n>\ntable\n");
  // The dative plural of "Opfer" too, but also the verb "opfern" made a noun.
  fixture.Add({"opfer"}, "Opfer <n, neut>\nsacrifice\n");
  fixture.Add({"opfern"}, "Opfern <n, neut>\nsacrifice\n");
  fixture.Add({"opfern"}, "opfern <v>\nsacrifice\n");
  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  Import(import, fixture, false);
  EXPECT_TRUE(Readings("TISCHEN").empty());
  EXPECT_EQ(Readings("OPFERN"), (std::vector<SReadingText>{{"Opfern", kPosNoun, "sacrifice"},
                                                           {"opfern", kPosVerb, "sacrifice"}}));
  EXPECT_EQ(import.GetCounts().formHeadwordsFolded, 1u);
}

TEST_F(DirectionImportTest, AnEntryKeepsAtMostItsLimitOfReadings) {
  SDictdFixture fixture = WithDatabaseEntry();
  std::string translations;
  for (uint32_t i = 0; i < CDirectionImport::kMaxReadingsPerKey + 12; ++i) {
    translations += (i == 0 ? "" : ", ") + std::string("word") + std::to_string(i);
  }
  fixture.Add({"viel"}, "viel <adj>\n" + translations + "\n");
  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  Import(import, fixture, false);
  EXPECT_EQ(Readings("VIEL").size(), CDirectionImport::kMaxReadingsPerKey);
  EXPECT_EQ(import.GetCounts().readingsOverEntryLimit, 12u);
  EXPECT_EQ(import.GetCounts().entriesImported, 1u);
}

TEST_F(DirectionImportTest, TranslationsComeInTheOrderTheReverseDictionaryConfirms) {
  // German to English, as FreeDict has it: a labelled sense first, main
  // senses later, a rare sense before the usual one.
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"kommen"}, "kommen <v>\n [ugs.] have an orgasm <v>, cum <v> [slang]\n");
  fixture.Add({"kommen"}, "kommen <v, intr>\nbe forthcoming <v>\n");
  fixture.Add({"kommen"}, "kommen <v, intr>\narrive <v>, come <v>\n");
  fixture.Add({"haus"}, "Haus <n, neut>\nestablishment, house\n");
  fixture.Add({"alt"}, "alt <adj>\nalto, old\n");
  // Both confirmed first: the dictionary's order stays.
  fixture.Add({"bank"}, "Bank <n, fem>\nbench, bank\n");
  // English to German, the reverse direction.
  CTranslationConfirmations confirmations;
  confirmations.AddReverseEntry("come <v>\nkommen <v>\n");
  confirmations.AddReverseEntry("arrive <v>\nankommen <v>, kommen <v>\n");
  confirmations.AddReverseEntry("house\nHaus <neut>\n");
  confirmations.AddReverseEntry("establishment\nEinrichtung, Gesch\xC3\xA4" "ft, Haus\n");
  confirmations.AddReverseEntry("old <adj>\nalt\n");
  confirmations.AddReverseEntry("bench <n>\nBank\n");
  confirmations.AddReverseEntry("bank <n>\nBank, Ufer\n");
  confirmations.AddReverseEntry("bank <n>\nGeldinstitut\n");
  EXPECT_EQ(confirmations.Place("kommen", "arrive"), 1u);
  EXPECT_EQ(confirmations.Place("KOMMEN", "Come"), 0u);
  EXPECT_EQ(confirmations.Place("kommen", "cum"), CTranslationConfirmations::kNotConfirmed);

  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  import.SetConfirmations(&confirmations);
  Import(import, fixture, false);
  EXPECT_EQ(Readings("KOMMEN"), (std::vector<SReadingText>{{"kommen", kPosVerb, "come"},
                                                           {"kommen", kPosVerb, "arrive"},
                                                           {"kommen", kPosVerb, "be forthcoming"},
                                                           {"kommen", kPosVerb, "have an orgasm"},
                                                           {"kommen", kPosVerb, "cum"}}));
  EXPECT_EQ(Readings("HAUS").front().translation, "house");
  EXPECT_EQ(Readings("ALT").front().translation, "old");
  EXPECT_EQ(Readings("BANK").front().translation, "bench");
  // The labels went to the comments.
  EXPECT_NE(source_.find("kommen\tVerb\tcum\t\tSlang\t"), std::string::npos) << source_;
}

TEST_F(DirectionImportTest, TheCuratedDictionaryGoesFirstAndItsFurtherSensesCountAsAgreement) {
  // FreeDict names a rare sense first, and its reverse dictionary confirms
  // it; the curated dictionary names the main sense first.
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"haus"}, "Haus <n, neut>\nbuilding, establishment, home, house\n");
  fixture.Add({"rot"}, "rot <adj>\nred\n");
  CTranslationConfirmations confirmations;
  confirmations.AddReverseEntry("building\nGeb\xC3\xA4ude, Haus\n");
  std::string curated = kPivotPairsMagic;
  for (const char* answer : {"^Haus<n><nt>/house<n>/home<n>$", "^Hausboot<n><nt>/houseboat<n>$"}) {
    SPivotEntry entry;
    ASSERT_TRUE(ParseApertiumLookup(answer, entry)) << answer;
    AppendPivotEntry(entry, curated);
  }
  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  import.SetConfirmations(&confirmations);
  ASSERT_TRUE(import.AddCurated(curated)) << import.GetMessage();
  ASSERT_NO_FATAL_FAILURE(Import(import, fixture, false));
  // The curated first sense, then its second, which FreeDict names too
  // (before "building", which the reverse dictionary names after another
  // word), then FreeDict's order; FreeDict's "house" repeats the curated
  // one.
  EXPECT_EQ(Readings("HAUS"), (std::vector<SReadingText>{{"Haus", kPosNoun, "house"},
                                                         {"Haus", kPosNoun, "home"},
                                                         {"Haus", kPosNoun, "building"},
                                                         {"Haus", kPosNoun, "establishment"}}));
  EXPECT_EQ(Readings("HAUSBOOT"),
            (std::vector<SReadingText>{{"Hausboot", kPosNoun, "houseboat"}}));
  EXPECT_EQ(Readings("ROT"), (std::vector<SReadingText>{{"rot", kPosAdjective, "red"}}));
  EXPECT_EQ(import.GetCounts().curatedReadings, 3u);
  EXPECT_EQ(import.GetCounts().curatedHeadwords, 2u);
  EXPECT_NE(import.FormatSummary(0).find("from the curated dictionary, ranked first: 3 readings "
                                         "for 2 headwords"),
            std::string::npos)
      << import.FormatSummary(0);
  // Bytes that are no pairs file are refused.
  CDirectionImport other(kLanguageGerman, kLanguageEnglish);
  EXPECT_FALSE(other.AddCurated("WBPAIRS0"));
}

TEST(TranslationRankingTest, AnAlphabeticalReverseListConfirmsItsWordsOnlyAtItsMiddle) {
  CTranslationConfirmations confirmations;
  // Five words in alphabetical order say nothing of the main sense.
  confirmations.AddReverseEntry("ouvrier <n>\nhand, laborer, labourer, operative, worker\n");
  confirmations.AddReverseEntry("main <n>\nhand\n");
  // Three fall into that order by chance: the first is still the first.
  confirmations.AddReverseEntry("Haus\ncasa, habita\xC3\xA7\xC3\xA3o, vivenda\n");
  EXPECT_EQ(confirmations.Place("hand", "ouvrier"), 2u);
  EXPECT_EQ(confirmations.Place("worker", "ouvrier"), 2u);
  EXPECT_EQ(confirmations.Place("hand", "main"), 0u);
  EXPECT_EQ(confirmations.Place("casa", "Haus"), 0u);
  EXPECT_LT(RankTranslation(&confirmations, "hand", "main", "", 7, false),
            RankTranslation(&confirmations, "hand", "ouvrier", "", 7, false));
}

TEST(TranslationRankingTest, AtEqualConfirmationsTheTranslationMoreRoutesLeadToComesFirst) {
  // The reverse dictionary gives every sense an entry of its own, and
  // names "nehmen" for "take" nowhere.
  CTranslationConfirmations confirmations;
  confirmations.AddReverseEntry("einnehmen <v>\ntake\n");
  confirmations.AddReverseEntry("ergreifen <v>\nseize, take\n");
  struct SCase {
    const char* translation;
    uint32_t routes;
  };
  // In the order they rank: twelve confirmations each but the last, the
  // unnamed one first, then the earlier place; fewer confirmations after.
  const SCase cases[] = {
      {"nehmen", 12}, {"einnehmen", 10}, {"ergreifen", 11}, {"fassen", 11},
  };
  for (size_t i = 1; i < std::size(cases); ++i) {
    EXPECT_LT(RankTranslation(&confirmations, "take", cases[i - 1].translation, "",
                              cases[i - 1].routes, false),
              RankTranslation(&confirmations, "take", cases[i].translation, "", cases[i].routes,
                              false))
        << cases[i - 1].translation << " before " << cases[i].translation;
  }
}

TEST(TranslationRankingTest, TheReverseDictionarysFirstTranslationCountsMoreThanALaterOne) {
  CTranslationConfirmations confirmations;
  confirmations.AddReverseEntry("essen <v>\nmanger\n");
  confirmations.AddReverseEntry("verspeisen <v>\nconsommer, manger\n");
  ASSERT_EQ(confirmations.Place("manger", "verspeisen"), 1u);
  // One route more does not outweigh being named first.
  EXPECT_LT(RankTranslation(&confirmations, "manger", "essen", "", 2, false),
            RankTranslation(&confirmations, "manger", "verspeisen", "", 3, false));
  // Two more do.
  EXPECT_GT(RankTranslation(&confirmations, "manger", "essen", "", 2, false),
            RankTranslation(&confirmations, "manger", "verspeisen", "", 4, false));
}

TEST_F(DirectionImportTest, TheReverseFillGivesAHeadwordItHasTheOnlyTranslationOfAnEntry) {
  // The direction's own entry gives "essen" a rare sense only.
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"essen"}, "essen <v>\nrelish <v>\n");
  // The reverse direction: "eat" has "essen" alone; "dine" names it among
  // others, which is no main sense to add to a headword the direction has.
  SDictdFixture reverse = WithDatabaseEntry();
  reverse.Add({"eat"}, "eat <v>\nessen <v>\n");
  reverse.Add({"dine"}, "dine <v>\nspeisen <v>, essen <v>\n");
  reverse.Add({"window"}, "window <n>\nFenster <n, neut>\n");
  CTranslationConfirmations confirmations;
  confirmations.AddReverseEntry("eat <v>\nessen <v>\n");
  confirmations.AddReverseEntry("dine <v>\nspeisen <v>, essen <v>\n");
  confirmations.AddReverseEntry("window <n>\nFenster <n, neut>\n");
  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  import.SetConfirmations(&confirmations);
  ASSERT_NO_FATAL_FAILURE(AddFixture(import, fixture, false));
  CDictdReader reader;
  ASSERT_TRUE(reader.OpenBytes(reverse.index, Dictzip(reverse.text, 48))) << reader.GetMessage();
  ASSERT_TRUE(import.AddInvertedFill(reader)) << import.GetMessage();
  ASSERT_NO_FATAL_FAILURE(WriteAndOpen(import));
  EXPECT_EQ(Readings("ESSEN"), (std::vector<SReadingText>{{"essen", kPosVerb, "eat"},
                                                          {"essen", kPosVerb, "relish"}}));
  // Headwords the direction lacks take every pair, as before.
  EXPECT_EQ(Readings("SPEISEN"),
            (std::vector<SReadingText>{{"speisen", kPosVerb, "dine"}}));
  EXPECT_EQ(Readings("FENSTER").front().translation, "window");
}

TEST_F(DirectionImportTest, VariantsNumbersAndGlossesBecomeHeadwordsAndComments) {
  SDictdFixture fixture = WithDatabaseEntry();
  // Two words: a variant that is a form of the first ("neu, neue") becomes
  // its form instead (FormHeadwordImportTest).
  fixture.Add({"neu"}, "neu, neuartig <adj>\nnew 2.\nnicht alt\n");
  fixture.Add({"bonito"}, "Bonito <n, masc>\nbonito, (a kind of tuna)\n");
  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  Import(import, fixture, false);
  EXPECT_EQ(Readings("NEU"), (std::vector<SReadingText>{{"neu", kPosAdjective, "new"}}));
  EXPECT_EQ(Readings("NEUARTIG"),
            (std::vector<SReadingText>{{"neuartig", kPosAdjective, "new"}}));
  EXPECT_TRUE(Readings("NEU, NEUARTIG").empty());
  EXPECT_EQ(Readings("BONITO"), (std::vector<SReadingText>{{"Bonito", kPosNoun, "bonito"}}));
  EXPECT_NE(source_.find("Bonito\tNoun\tbonito\t+Masculine\ta kind of tuna\t"),
            std::string::npos)
      << source_;
}

TEST_F(DirectionImportTest, TranslationsAndHeadwordsTakeTheSpellersMends) {
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"spanisch"}, "Spanisch <n>\n1. Spanishlanguage\n2. Castilian, Spanishlanguage\n");
  fixture.Add({"muhle"}, "Muhle <n, fem>\nmill\n");
  CSpellingMends mends;
  mends.Add("Spanishlanguage\tSpanish language\n");
  CSpellingMends sourceMends;
  sourceMends.Add("Muhle\tM\xC3\xBChle\n");
  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  import.SetSpellingMends(&mends);
  import.SetSourceSpellingMends(&sourceMends);
  Import(import, fixture, false);
  // The repeat of a mended translation is a repeat as any other; the
  // ranking orders the rest: the first of the entry's senses first.
  EXPECT_EQ(Readings("SPANISCH"),
            (std::vector<SReadingText>{{"Spanisch", kPosNoun, "Spanish language"},
                                       {"Spanisch", kPosNoun, "Castilian"}}));
  EXPECT_NE(source_.find("\nM\xC3\xBChle\tNoun\tmill\t"), std::string::npos) << source_;
  EXPECT_EQ(source_.find("\nMuhle\t"), std::string::npos) << source_;
  EXPECT_EQ(import.GetCounts().translationsMended, 2u);
  EXPECT_EQ(import.GetCounts().headwordsMended, 1u);
  const std::string summary = import.FormatSummary(0.5);
  EXPECT_NE(summary.find("words the speller's mends split or respelled: in 2 translations, 1 "
                         "headwords"),
            std::string::npos)
      << summary;
}

TEST_F(DirectionImportTest, LabelsOfEitherLanguageReadAsTheSourceLanguagesOwn) {
  // German to English, as FreeDict writes its labels: the register in the
  // words of whichever side it described, a converter's language name.
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"kumpel"}, "Kumpel <n, masc>\nmate (ugs.)\n");
  fixture.Add({"bulle"}, "Bulle <n, masc>\ncop (coll.)\n");
  fixture.Add({"knete"}, "Knete <n, fem>\ndough [ugs.] [coll.]\n");
  fixture.Add({"istanbul"}, "Istanbul <n, neut>\nIstanbul (Englisch)\n");
  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  Import(import, fixture, false);
  EXPECT_NE(source_.find("Kumpel\tNoun\tmate\t+Masculine\tugs.\t"), std::string::npos)
      << source_;
  EXPECT_NE(source_.find("Bulle\tNoun\tcop\t+Masculine\tugs.\t"), std::string::npos)
      << source_;
  EXPECT_NE(source_.find("Knete\tNoun\tdough\t+Feminine\tugs.\t"), std::string::npos)
      << source_;
  EXPECT_NE(source_.find("Istanbul\tNoun\tIstanbul\t+Neuter\t\t"), std::string::npos)
      << source_;
  EXPECT_EQ(source_.find("coll."), std::string::npos) << source_;
}

TEST_F(DirectionImportTest, ADirectionTooLargeForOneFileIsSplitAndReadThroughOneChain) {
  SDictdFixture fixture = WithDatabaseEntry();
  const char* const words[] = {"Apfel", "Birne", "Kirsche", "Pflaume", "Traube", "Zitrone"};
  for (const char* word : words) {
    const std::string key = AsciiUpper(word);
    fixture.Add({key}, std::string(word) + " <n, fem>\nfruit " + word + "\n");
  }
  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  ASSERT_TRUE(import.SetCore("@languages G E\nZitrone\tNoun\tlemon\t+Feminine\t\t\t0\n"));
  // Room for about two entries a part.
  import.SetPartBudget(60);
  Import(import, fixture, false);
  const uint32_t parts = import.GetCounts().parts;
  ASSERT_GE(parts, 2u);
  EXPECT_EQ(import.GetCounts().skippedEntryLimit, 0u);
  EXPECT_EQ(import.GetCounts().entriesImported, 6u);
  EXPECT_NE(import.FormatSummary(0).find(" in " + std::to_string(parts) + " files"),
            std::string::npos)
      << import.FormatSummary(0);

  // The chain of the direction reads the parts in order.
  CDictionaryChain chain(kLanguageGerman, kLanguageEnglish);
  std::vector<CDict700Table*> tables;
  for (uint32_t part = 0; part < parts; ++part) {
    const std::string path = DictionaryPartPath(scratch_.FilePathText("GEGEN"), part);
    std::unique_ptr<CDictionaryTable> table =
        std::make_unique<CDict700Table>(kLanguageGerman, kLanguageEnglish,
                                        CRefString(FromNativePath(path).c_str()));
    ASSERT_EQ(table->TakeStatus(), 0) << path;
    tables.push_back(static_cast<CDict700Table*>(table.get()));
    ASSERT_TRUE(chain.AddMember(table, CRefString(path.c_str()), 0));
  }
  std::string previousKey;
  uint32_t previousPart = 0;
  for (const char* word : words) {
    const std::string key = AsciiUpper(word);
    CEntryWordHandle entry = NewEntryWord(kLanguageGerman, kLanguageEnglish);
    ASSERT_TRUE(chain.FindEntry(key.c_str(), entry)) << word;
    ASSERT_GE(entry.GetReadingCount(), 1u) << word;
    // Every key is in exactly one part.
    uint32_t holder = parts;
    for (uint32_t part = 0; part < parts; ++part) {
      CEntryWordHandle single = NewEntryWord(kLanguageGerman, kLanguageEnglish);
      if (tables[part]->FindEntry(key.c_str(), single)) {
        EXPECT_EQ(holder, parts) << word << " is in two parts";
        holder = part;
      }
    }
    // The core's key lives with the core in the first part; the others
    // follow in key order.
    if (std::string(word) == "Zitrone") {
      EXPECT_EQ(holder, 0u);
      EXPECT_EQ(Utf8(entry.GetReadingString(0)), "lemon");
      continue;
    }
    EXPECT_EQ(Utf8(entry.GetReadingString(0)), std::string("fruit ") + word);
    EXPECT_GE(holder, previousPart) << word << " after " << previousKey;
    previousPart = holder;
    previousKey = key;
  }
}

TEST_F(DirectionImportTest, PivotedTranslationsNeedTwoRoutesOrASingleSense) {
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"katze"}, "Katze <n, fem>\ncat\n");
  CPivotTranslations pivots;
  // Through French, both dictionaries in the route's direction.
  pivots.AddRouteEntries({"Hund <n, masc>\nchien\n", "Schloss <n, neut>\nserrure, ch\xC3\xA2teau\n",
                          "Katze <n, fem>\nchat\n"},
                         false,
                         {"chien\ndog\n", "serrure\nlock\n", "ch\xC3\xA2teau\n1. castle\n2. mansion\n",
                          "chat\ncat, tom\n"},
                         false);
  // Through Spanish, both read inverted: a Spanish-German dictionary and an
  // English-Spanish one.
  pivots.AddRouteEntries({"perro\nHund\n", "cerradura\nSchloss\n"}, true,
                         {"dog\nperro\n", "lock\ncerradura\n", "keyhole\ncerradura\n"}, true);
  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  ASSERT_NO_FATAL_FAILURE(AddFixture(import, fixture, false));
  import.AddPivoted(pivots);
  ASSERT_NO_FATAL_FAILURE(WriteAndOpen(import));

  // Two routes agree on "dog" (chien has one sense as well).
  EXPECT_EQ(Readings("HUND"), (std::vector<SReadingText>{{"Hund", kPosNoun, "dog"}}));
  // "lock": two routes agree. "castle" and "mansion": one route, through a
  // pivot word of two senses; "keyhole": one route, cerradura named by
  // two entries. None of them is taken.
  EXPECT_EQ(Readings("SCHLOSS"), (std::vector<SReadingText>{{"Schloss", kPosNoun, "lock"}}));
  // A headword the direction's own dictionary has takes nothing pivoted.
  EXPECT_EQ(Readings("KATZE"), (std::vector<SReadingText>{{"Katze", kPosNoun, "cat"}}));
  EXPECT_EQ(import.GetCounts().pivotedReadings, 2u);
  EXPECT_EQ(import.GetCounts().pivotedHeadwords, 2u);
  EXPECT_NE(import.FormatSummary(0).find("pivoted through a third language: 2 readings for 2 "
                                         "headwords"),
            std::string::npos)
      << import.FormatSummary(0);
}

TEST_F(DirectionImportTest, APivotedVerbsTranslationTheTargetKnowsInOtherClassesOnlyTakesTheSharedClassOrGoes) {
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"katze"}, "Katze <n, fem>\ncat\n");
  CPivotTranslations pivots;
  // The verb "stibitzen" reaches the noun "cabbage" through the English
  // verb "cabbage" (to pilfer); "nick" is known as a verb.
  pivots.AddRouteEntries({"stibitzen <v>\ncabbage <v>, nick <v>\n"}, false,
                         {"cabbage\ncabbage\n", "nick\nnick\n"}, false);
  pivots.AddRouteEntries({"stibitzen <v>\nchiper\n"}, false,
                         {"chiper\ncabbage, nick\n"}, false);
  // A route noted a verb that reaches a noun of a word both languages know
  // as a noun passes to the noun's sense.
  pivots.AddRouteEntries({"Makel <v>\nd\xC3\xA9" "faut\n"}, false, {"d\xC3\xA9" "faut\nflaw\n"},
                         false);
  pivots.AddRouteEntries({"Makel <v>\ndefecto\n"}, false, {"defecto\nflaw\n"}, false);
  CClassLexicon german;
  CClassLexicon english;
  german.Count("Makel", kPosNoun);
  english.Count("cabbage", kPosNoun);
  english.Count("nick", kPosVerb);
  english.Count("flaw", kPosNoun);
  german.Finish();
  english.Finish();
  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  import.SetLexicons(&german, &english);
  ASSERT_NO_FATAL_FAILURE(AddFixture(import, fixture, false));
  import.AddPivoted(pivots);
  ASSERT_NO_FATAL_FAILURE(WriteAndOpen(import));
  EXPECT_EQ(Readings("STIBITZEN"),
            (std::vector<SReadingText>{{"stibitzen", kPosVerb, "nick"}}));
  EXPECT_EQ(Readings("MAKEL"), (std::vector<SReadingText>{{"Makel", kPosNoun, "flaw"}}));
}

TEST_F(DirectionImportTest, AHeadwordTheDirectionHasGainsWhatTwoPivotLanguagesAgreeOn) {
  // The direction's own dictionary gives a rare sense alone.
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"essen"}, "essen <v>\nlunch\n");
  fixture.Add({"von"}, "von <prep>\nfrom\n");
  CPivotTranslations pivots;
  // Through French, and through Spanish with both dictionaries read
  // inverted: both lead to "eat" and to the meal "dinner".
  pivots.AddRouteEntries({"essen <v>\nmanger\n"}, false, {"manger\neat, dinner\n"}, false);
  pivots.AddRouteEntries({"comer\nessen\n"}, true, {"eat\ncomer\n", "dinner\ncomer\n"}, true);
  // The routes agree on a use of the preposition, not on the word.
  pivots.AddRouteEntries({"von <prep>\nde\n"}, false, {"de <prep>\nof\n"}, false);
  pivots.AddRouteEntries({"de <prep>\nvon\n"}, true, {"of <prep>\nde\n"}, true);
  CClassLexicon english;
  english.Count("of", kPosPreposition);
  english.Count("from", kPosPreposition);
  english.Count("eat", kPosVerb);
  english.Count("dinner", kPosNoun);
  english.Count("lunch", kPosNoun);
  english.Count("lunch", kPosVerb);
  english.Finish();
  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  import.SetLexicons(nullptr, &english);
  ASSERT_NO_FATAL_FAILURE(AddFixture(import, fixture, false));
  import.AddPivoted(pivots);
  import.SetRoutes(&pivots);
  ASSERT_NO_FATAL_FAILURE(WriteAndOpen(import));

  // "eat" joins and, confirmed by two languages, comes first; "dinner" is
  // a noun wherever English knows it, no translation of the verb.
  EXPECT_EQ(Readings("ESSEN"), (std::vector<SReadingText>{{"essen", kPosVerb, "eat"},
                                                          {"essen", kPosVerb, "lunch"}}));
  // A closed-class word keeps its own translations.
  EXPECT_EQ(Readings("VON"), (std::vector<SReadingText>{{"von", kPosPreposition, "from"}}));
  EXPECT_EQ(import.GetCounts().pivotedReadings, 1u);
}

TEST(TranslationRankingTest, AnAlphabeticalListOfTranslationsIsTakenShortestFirst) {
  struct SCase {
    const char* entry;
    std::vector<std::string> translations;
  };
  const SCase cases[] = {
      {"peque\xC3\xB1o <adj>\ndiminutive, little, small\n", {"small", "little", "diminutive"}},
      // Letters compare without regard to case; one length keeps its order.
      {"grand\nBig, large, tall\n", {"Big", "tall", "large"}},
      {"animal\ncat, dog, emu\n", {"cat", "dog", "emu"}},
      // Characters count, not bytes.
      {"x\nabcd, abe, ab\xC3\xA9\n", {"abe", "ab\xC3\xA9", "abcd"}},
      // Bytes compare unsigned: a letter beyond ASCII comes after "z".
      {"x\nzebra, zz, \xC3\xA9t\xC3\xA9\n", {"zz", "\xC3\xA9t\xC3\xA9", "zebra"}},
      // A word before the longer words it begins.
      {"x\nab, abc, abcd\n", {"ab", "abc", "abcd"}},
      {"x\nabcd, abc, ab\n", {"abcd", "abc", "ab"}},
      // Not in order, or too few to tell: the dictionary's order stays.
      {"x\nsmall, little, diminutive\n", {"small", "little", "diminutive"}},
      {"x\nlittle, small\n", {"little", "small"}},
      // Each sense on its own.
      {"x\n1. ant, bee, cicada\n2. house, home\n", {"ant", "bee", "cicada", "house", "home"}},
  };
  for (const SCase& c : cases) {
    SFreeDictEntry entry = ParseFreeDictEntry(c.entry);
    OrderAlphabeticalSenses(entry);
    std::vector<std::string> translations;
    for (const SFreeDictSense& sense : entry.senses) {
      for (const SFreeDictTerm& term : sense.translations) translations.push_back(term.text);
    }
    EXPECT_EQ(translations, c.translations) << c.entry;
  }
}

TEST_F(DirectionImportTest, TranslationsThatThirdLanguagesAgreeOnComeFirst) {
  // German to English with one sense an entry, as FreeDict has it: the
  // main sense is neither first nor unlabelled.
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"hund"}, "Hund <n, masc>\ncanine\n");
  fixture.Add({"hund"}, "Hund <n, masc>\n [zool.] dog\n");
  // The object placeholder goes with the translation: "see", not "see sth.".
  fixture.Add({"sehen"}, "sehen <v>\nview, see sth.\n");
  // One route gives both; the English lexicon knows "irrigate" as a verb
  // only, so the noun takes "water" first.
  fixture.Add({"wasser"}, "Wasser <n, neut>\nirrigate, water\n");
  CPivotTranslations routes;
  // Through French. "sehen" -> "voir" and "voir" -> "see" are named by both
  // dictionaries of their legs, "voir" -> "view" by one.
  routes.BeginRoute();
  routes.AddLegEntries({"Hund <n, masc>\nchien\n", "sehen <v>\nvoir\n", "Wasser\neau\n"}, true,
                       false);
  routes.AddLegEntries({"voir <v>\nsehen\n"}, true, true);
  routes.AddLegEntries({"chien\ndog\n", "voir <v>\nsee, view\n", "eau\nirrigate, water\n"},
                       false, false);
  routes.AddLegEntries({"see <v>\nvoir\n"}, false, true);
  // Through Spanish, both read inverted.
  routes.AddRouteEntries({"perro\nHund\n"}, true, {"dog\nperro\n"}, true);
  EXPECT_EQ(routes.CountRoutes("Hund").at("dog"), 2u);
  EXPECT_EQ(routes.CountRoutes("sehen").at("see"), 3u);
  EXPECT_EQ(routes.CountRoutes("sehen").at("view"), 2u);
  EXPECT_EQ(routes.CountRoutes("Hund").count("canine"), 0u);
  EXPECT_TRUE(routes.CountRoutes("hund").empty());

  CClassLexicon german;
  german.Count("Wasser", kPosNoun);
  german.Finish();
  CClassLexicon english;
  english.Count("irrigate", kPosVerb);
  english.Count("water", kPosVerb);
  english.Count("water", kPosNoun);
  english.Finish();

  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  import.SetRoutes(&routes);
  import.SetLexicons(&german, &english);
  Import(import, fixture, false);
  EXPECT_EQ(Readings("HUND"), (std::vector<SReadingText>{{"Hund", kPosNoun, "dog"},
                                                         {"Hund", kPosNoun, "canine"}}));
  EXPECT_EQ(Readings("SEHEN"), (std::vector<SReadingText>{{"sehen", kPosVerb, "see"},
                                                          {"sehen", kPosVerb, "view"}}));
  EXPECT_EQ(Readings("WASSER"), (std::vector<SReadingText>{{"Wasser", kPosNoun, "water"},
                                                           {"Wasser", kPosNoun, "irrigate"}}));
}

// The first of several senses an entry numbers is its authors' main one:
// it counts as one dictionary more (as the reverse dictionary naming the
// headword later does), so that routes through a sense of many words ("preserve" through Spanish
// and French) do not put the second sense before it; routes far stronger
// than that still do. A first sense that lists its words in alphabetical
// order with no definition says nothing by its place.
TEST_F(DirectionImportTest, TheFirstOfAnEntrysNumberedSensesCountsAsOneDictionaryMore) {
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"erhalten"},
              "erhalten <v>\n1. receive\netwas bekommen\n2. preserve\netwas bewahren\n");
  fixture.Add({"bewahren"}, "bewahren <v>\n1. keep\nvor Schaden sch\xC3\xBCtzen\n2. guard\n");
  // A first sense that only lists words in alphabetical order, with no
  // definition, says no more by its place than by its order: the routes
  // alone decide.
  fixture.Add({"wahren"}, "wahren <v>\n1. get, receive\n2. preserve\n");
  CPivotTranslations routes;
  routes.BeginRoute();
  routes.AddRouteEntries({"conservar <v>\nerhalten, bewahren, wahren\n",
                          "recibir <v>\nerhalten, wahren\n"},
                         true,
                         {"preserve <v>\nconservar\n", "receive <v>\nrecibir\n",
                          "guard <v>\nconservar\n"},
                         true);
  routes.BeginRoute();
  routes.AddRouteEntries({"conserver <v>\nerhalten, bewahren, wahren\n"}, true,
                         {"preserve <v>\nconserver\n", "guard <v>\nconserver\n"}, true);
  routes.BeginRoute();
  routes.AddRouteEntries({"conservare <v>\nbewahren\n"}, true, {"guard <v>\nconservare\n"}, true);
  routes.BeginRoute();
  routes.AddRouteEntries({"preservar <v>\nbewahren\n"}, true, {"guard <v>\npreservar\n"}, true);
  const auto erhalten = routes.CountRoutes("erhalten");
  ASSERT_EQ(erhalten.count("preserve"), 1u);
  ASSERT_EQ(erhalten.count("receive"), 1u);
  ASSERT_GT(erhalten.at("preserve"), erhalten.at("receive"));
  const auto bewahren = routes.CountRoutes("bewahren");
  ASSERT_EQ(bewahren.count("guard"), 1u);
  ASSERT_EQ(bewahren.count("keep"), 0u);
  ASSERT_GT(bewahren.at("guard"), 2u);

  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  import.SetRoutes(&routes);
  Import(import, fixture, false);
  EXPECT_EQ(Readings("ERHALTEN"), (std::vector<SReadingText>{{"erhalten", kPosVerb, "receive"},
                                                             {"erhalten", kPosVerb, "preserve"}}));
  EXPECT_EQ(Readings("BEWAHREN"), (std::vector<SReadingText>{{"bewahren", kPosVerb, "guard"},
                                                             {"bewahren", kPosVerb, "keep"}}));
  EXPECT_EQ(Readings("WAHREN"), (std::vector<SReadingText>{{"wahren", kPosVerb, "preserve"},
                                                           {"wahren", kPosVerb, "receive"},
                                                           {"wahren", kPosVerb, "get"}}));
}

// One dictionary's label is enough: the others give the vulgar word
// unlabelled beside the neutral one, and their routes confirm it as often.
TEST_F(DirectionImportTest, AWordSomeDictionaryLabelsVulgarOrOffensiveComesAfterTheNeutralOnes) {
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"busen"}, "Busen <n, masc>\ntits, bosom\n");
  fixture.Add({"weib"}, "Weib <n, neut>\nbroad, woman\n");
  // The direction's own dictionary labels "broad" in another entry.
  fixture.Add({"schlampe"}, "Schlampe <n, fem>\nbroad [pej.]\n");
  CPivotTranslations routes;
  routes.BeginRoute();
  routes.AddLegEntries({"Busen <n, masc>\nseins, nichons\n", "Kopf <n, masc>\nt\xC3\xAAte\n"},
                       true, false);
  // A last leg read as it stands labels the translation; one read inverted
  // labels its headword ("noddle" is only humorous: no offensive label).
  routes.AddLegEntries({"nichons\ntits\n", "seins\nbosom, tits [vulg.]\n",
                        "t\xC3\xAAte\nnoddle [humor.], head\n"},
                       false, false);
  routes.AddLegEntries({"tits [vulg.]\nnichons\n"}, false, true);
  // Unlabelled, the routes confirm the vulgar word more than the neutral one.
  EXPECT_GT(routes.CountRoutes("Busen").at("tits"), routes.CountRoutes("Busen").at("bosom"));
  EXPECT_TRUE(routes.IsOffensiveTarget("Tits"));
  EXPECT_FALSE(routes.IsOffensiveTarget("bosom"));
  EXPECT_FALSE(routes.IsOffensiveTarget("noddle"));

  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  import.SetRoutes(&routes);
  Import(import, fixture, false);
  EXPECT_EQ(Readings("BUSEN"), (std::vector<SReadingText>{{"Busen", kPosNoun, "bosom"},
                                                          {"Busen", kPosNoun, "tits"}}));
  EXPECT_EQ(Readings("WEIB"), (std::vector<SReadingText>{{"Weib", kPosNoun, "woman"},
                                                         {"Weib", kPosNoun, "broad"}}));
}

TEST_F(DirectionImportTest, AWordTheDictionariesMostlyLabelWithARegisterComesAfterTheEverydayOnes) {
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"bestens"}, "bestens <adj>\nhunky-dory, excellent\n");
  fixture.Add({"arbeit"}, "Arbeit <n, fem>\njob, work\n");
  CPivotTranslations routes;
  routes.BeginRoute();
  routes.AddLegEntries({"bestens <adj>\notimo\n", "Arbeit <n, fem>\nlavoro\n"}, true, false);
  // The last leg confirms the register word twice, and labels it in most
  // places; "job" it labels once among more places without.
  routes.AddLegEntries({"otimo\nhunky-dory, excellent\n", "lavoro\njob, work\n",
                        "impiego\njob\n", "mestiere\njob\n", "sgobbo\njob [coll.]\n",
                        "benone\nhunky-dory [coll.]\n", "ottimamente\nhunky-dory [slang]\n",
                        "magnifico\nhunky-dory [coll.]\n", "eccellente\nhunky-dory [coll.]\n"},
                       false, false);
  routes.AddLegEntries({"hunky-dory <adj>\n [coll.] benone\n"}, false, true);
  EXPECT_TRUE(IsMostlyMarked(routes.CountRegisterLabels("Hunky-dory")));
  EXPECT_FALSE(IsMostlyMarked(routes.CountRegisterLabels("job")));

  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  import.SetRoutes(&routes);
  Import(import, fixture, false);
  EXPECT_EQ(Readings("BESTENS"),
            (std::vector<SReadingText>{{"bestens", kPosAdjective, "excellent"},
                                       {"bestens", kPosAdjective, "hunky-dory"}}));
  EXPECT_EQ(Readings("ARBEIT"), (std::vector<SReadingText>{{"Arbeit", kPosNoun, "job"},
                                                           {"Arbeit", kPosNoun, "work"}}));
}

TEST_F(DirectionImportTest, APhraseTakesNoRegisterWordFromTheRoutesAlone) {
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"katze"}, "Katze <n, fem>\ncat\n");
  CPivotTranslations pivots;
  // Two routes give each phrase its translation; the last legs mostly
  // label "hunky-dory" colloquial.
  pivots.AddRouteEntries({"sehr gut <adv>\nmoi ben\n", "ganz gut <adv>\nmoi ben\n",
                          "sehr schlecht <adv>\nmoi mal\n"},
                         false,
                         {"moi ben\nhunky-dory\n", "moi mal\nvery badly\n",
                          "benone\nhunky-dory [coll.]\n", "ottimo\nhunky-dory [coll.]\n",
                          "magnifico\nhunky-dory [slang]\n"},
                         false);
  pivots.AddRouteEntries({"sehr schlecht <adv>\nmolto male\n", "sehr gut <adv>\nmolto bene\n"},
                         false, {"molto male\nvery badly\n", "molto bene\nhunky-dory\n"}, false);
  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  ASSERT_NO_FATAL_FAILURE(AddFixture(import, fixture, false));
  import.AddPivoted(pivots);
  ASSERT_NO_FATAL_FAILURE(WriteAndOpen(import));
  EXPECT_TRUE(Readings("SEHR GUT").empty());
  EXPECT_EQ(Readings("SEHR SCHLECHT"),
            (std::vector<SReadingText>{{"sehr schlecht", kPosAdverb, "very badly"}}));
}

TEST(UsageLabelsTest, RegisterLabelsInEveryLanguagesSpelling) {
  const struct {
    const char* label;  // UTF-8
    bool marked;
  } cases[] = {
      {"coll.", true},    {"ugs.", true},      {"fam.", true},          {"colloq.", true},
      {"slang", true},    {"Slang", true},     {"arg.", true},          {"dated", true},
      {"veraltet", true}, {"becoming dated", true}, {"archaic", true}, {"obs.", true},
      {"vulg.", false},   {"humor.", false},   {"med.", false},         {"Am.", false},
      {"English", false}, {"poet.", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsRegisterLabel(c.label), c.marked) << c.label;
}

TEST(UsageLabelsTest, VulgarAndOffensiveLabelsInEveryLanguagesSpelling) {
  const struct {
    const char* label;  // UTF-8
    bool offensive;
  } cases[] = {
      {"vulg.", true},       {"volg.", true},     {"vulg\xC3\xA4r", true}, {"pej.", true},
      {"p\xC3\xA9j.", true}, {"despect.", true},  {"spreg.", true},      {"abwertend", true},
      {"oft pej.", true},    {"sometimes pej.", true}, {"coll.", false}, {"ugs.", false},
      {"humor.", false},     {"slang", false},    {"med.", false},       {"English", false},
      {"pejorative sense", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsOffensiveLabel(c.label), c.offensive) << c.label;
}

TEST_F(DirectionImportTest, PivotsTakeTwoChainsOfOtherDictionariesAndThePivotWordsOwnSenses) {
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"essen"}, "Essen <n, neut>\nfood\n");
  fixture.Add({"frau"}, "Frau <n, fem>\nwoman\n");
  fixture.Add({"blubb"}, "blubb <adj>\nbloopy\n");
  CPivotTranslations pivots;
  pivots.BeginRoute();
  // German to French and French to German.
  pivots.AddLegEntries({"Wasser <n, neut>\neau\n", "Haus <n, neut>\nmaison\n",
                        "essen <v>\nmanger\n", "frau <n>\nfemme\n", "blubb <v>\nblober\n"},
                       true, false);
  pivots.AddLegEntries({"eau\nWasser\n"}, true, true);
  // French to English and English to French. "eau" has two senses, but
  // both dictionaries of both legs lead to "water": two chains that share
  // no dictionary. "maison" has one sense in its own entry; the two
  // English entries that name it are synonyms, and "home" is theirs alone.
  pivots.AddLegEntries({"eau\n1. water\n2. spa\n", "maison\nhouse\n", "manger\neat\n",
                        "femme\nwoman\n", "blober\nbloop\n"},
                       false, false);
  pivots.AddLegEntries({"water\neau\n", "house\nmaison\n", "home\nmaison\n"}, false, true);

  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  ASSERT_NO_FATAL_FAILURE(AddFixture(import, fixture, false));
  import.AddPivoted(pivots);
  ASSERT_NO_FATAL_FAILURE(WriteAndOpen(import));

  EXPECT_EQ(Readings("WASSER"), (std::vector<SReadingText>{{"Wasser", kPosNoun, "water"}}));
  EXPECT_EQ(Readings("HAUS"), (std::vector<SReadingText>{{"Haus", kPosNoun, "house"}}));
  // The verb "essen" is another word than the noun "Essen" the direction
  // has; "frau" is only "Frau" written small.
  std::vector<SReadingText> essen = Readings("ESSEN");
  std::sort(essen.begin(), essen.end(), [](const SReadingText& a, const SReadingText& b) {
    return a.headword < b.headword;
  });
  EXPECT_EQ(essen, (std::vector<SReadingText>{{"Essen", kPosNoun, "food"},
                                              {"essen", kPosVerb, "eat"}}));
  EXPECT_EQ(Readings("FRAU"), (std::vector<SReadingText>{{"Frau", kPosNoun, "woman"}}));
  // The verb "blubb" is missing beside the adjective.
  std::vector<SReadingText> blubb = Readings("BLUBB");
  std::sort(blubb.begin(), blubb.end(), [](const SReadingText& a, const SReadingText& b) {
    return a.partOfSpeech < b.partOfSpeech;
  });
  EXPECT_EQ(blubb, (std::vector<SReadingText>{{"blubb", kPosVerb, "bloop"},
                                              {"blubb", kPosAdjective, "bloopy"}}));
}

TEST_F(DirectionImportTest, APivotsNotedClassGivesACoreFunctionWordNoReadingItIsNot) {
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"haus"}, "Haus <n, neut>\nhouse\n");
  CPivotTranslations pivots;
  pivots.BeginRoute();
  // The German to French dictionary notes "was" a verb, by mistake.
  pivots.AddLegEntries({"was <v>\nquoi\n", "laufen <v>\ncourir\n"}, true, false);
  pivots.AddLegEntries({"quoi\nwas\n"}, true, true);
  pivots.AddLegEntries({"quoi\nwhat\n", "courir\nrun\n"}, false, false);
  pivots.AddLegEntries({"what\nquoi\n"}, false, true);

  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  ASSERT_TRUE(import.SetCore("@languages G E\nwas\tIntr\twhat\n")) << import.GetMessage();
  ASSERT_NO_FATAL_FAILURE(AddFixture(import, fixture, false));
  import.AddPivoted(pivots);
  ASSERT_NO_FATAL_FAILURE(WriteAndOpen(import));

  EXPECT_EQ(Readings("WAS"), (std::vector<SReadingText>{{"was", kPosInterrogative, "what"}}));
  // A verb no core holds keeps the class the pivot notes.
  EXPECT_EQ(Readings("LAUFEN"), (std::vector<SReadingText>{{"laufen", kPosVerb, "run"}}));
}

// The translations AcceptLong gives every headword of the routes.
std::vector<std::string> AcceptedLong(const CPivotTranslations& pivots) {
  std::vector<std::string> texts;
  for (const CPivotTranslations::SPivoted& pivoted :
       pivots.AcceptLong([](const std::string&) { return true; })) {
    texts.push_back(pivoted.headword + " -> " + pivoted.translation);
  }
  return texts;
}

// German to English through two pivot languages. Each pivot word below
// has two senses unless a case says otherwise, so that only agreement
// decides.
TEST(PivotTranslationsTest, RoutesThroughTwoPivotsAgreeOnlyThroughDifferentPivotWords) {
  using SLeg = CPivotTranslations::SLegEntries;
  const SLeg toMaison{{"Haus <n, neut>\nmaison\n"}, false};
  const SLeg maisonToCasa{{"maison\n1. casa\n2. empresa\n"}, false};
  const SLeg spanishCasaToHouse{{"casa\n1. house\n2. home\n"}, false};
  // Read inverted: an English-Portuguese dictionary.
  const SLeg portugueseCasaToHouse{{"house\ncasa\n", "household\ncasa\n"}, true};
  const SLeg toItalianCasa{{"Haus <n, neut>\ncasa\n"}, false};
  const SLeg italianToPortuguese{{"casa\n1. casa\n2. lar\n"}, false};
  const SLeg maisonToPortuguese{{"maison\n1. casa\n2. lar\n"}, false};
  const SLeg portugueseCasaToBuilding{{"casa\n1. building\n2. household\n"}, false};
  constexpr int32_t kF = kLanguageFrench;
  constexpr int32_t kS = kLanguageSpanish;
  constexpr int32_t kI = kLanguageItalian;
  constexpr int32_t kP = kLanguagePortuguese;
  struct SCase {
    const char* what;
    std::function<void(CPivotTranslations&)> routes;
    std::vector<std::string> accepted;
  };
  const SCase cases[] = {
      {"two routes through four different pivot words agree",
       [&](CPivotTranslations& p) {
         p.AddLongRouteEntries(kF, toMaison, kS, maisonToCasa, spanishCasaToHouse);
         p.AddLongRouteEntries(kI, toItalianCasa, kP, italianToPortuguese, portugueseCasaToHouse);
       },
       {"Haus -> house"}},
      {"two routes that share their first pivot word only repeat what it means",
       [&](CPivotTranslations& p) {
         p.AddLongRouteEntries(kF, toMaison, kS, maisonToCasa, spanishCasaToHouse);
         p.AddLongRouteEntries(kF, toMaison, kP, maisonToPortuguese, portugueseCasaToHouse);
       },
       {}},
      {"two routes that lead to different words",
       [&](CPivotTranslations& p) {
         p.AddLongRouteEntries(kF, toMaison, kS, maisonToCasa, spanishCasaToHouse);
         p.AddLongRouteEntries(kI, toItalianCasa, kP, italianToPortuguese,
                               portugueseCasaToBuilding);
       },
       {}},
      {"one chain whose every pivot word has a single sense",
       [&](CPivotTranslations& p) {
         p.AddLongRouteEntries(kF, toMaison, kS, {{"maison\ncasa\n"}, false},
                               {{"casa\nhouse, home\n"}, false});
       },
       {"Haus -> home", "Haus -> house"}},
      {"one chain through a pivot word of two senses, and no other",
       [&](CPivotTranslations& p) {
         p.AddLongRouteEntries(kF, toMaison, kS, maisonToCasa, {{"casa\nhouse\n"}, false});
       },
       {}},
      {"a route through one pivot agrees with one through two",
       [&](CPivotTranslations& p) {
         p.AddRouteEntries(toItalianCasa.entries, false, {"casa\n1. house\n2. household\n"},
                           false);
         p.AddLongRouteEntries(kF, toMaison, kS, maisonToCasa, spanishCasaToHouse);
       },
       {"Haus -> house"}},
      {"a route through one pivot that passes through the same Spanish word",
       [&](CPivotTranslations& p) {
         p.BeginRoute(kS);
         p.AddLegEntries({"Haus <n, neut>\ncasa\n"}, true, false);
         p.AddLegEntries(spanishCasaToHouse.entries, false, false);
         p.AddLongRouteEntries(kF, toMaison, kS, maisonToCasa, spanishCasaToHouse);
       },
       {}},
  };
  for (const SCase& c : cases) {
    CPivotTranslations pivots;
    c.routes(pivots);
    std::vector<std::string> accepted = AcceptedLong(pivots);
    std::sort(accepted.begin(), accepted.end());
    EXPECT_EQ(accepted, c.accepted) << c.what;
  }
  // Only the headwords asked for are looked at.
  CPivotTranslations pivots;
  pivots.AddLongRouteEntries(kF, toMaison, kS, {{"maison\ncasa\n"}, false},
                             {{"casa\nhouse\n"}, false});
  EXPECT_TRUE(pivots.AcceptLong([](const std::string& headword) { return headword != "Haus"; })
                  .empty());
}

// Spanish to German through Portuguese: a name keeps its spelling on the
// way, and a common word never turns into a name.
TEST(PivotTranslationsTest, ANamePivotsOnlyToAWordSpelledAsItIs) {
  struct SCase {
    const char* what;
    std::vector<std::string> first;
    std::vector<std::string> second;
    std::vector<std::string> accepted;
  };
  const SCase cases[] = {
      {"a name does not meet the common noun of another case",
       {"Tom <pn>\nTom\n", "tono <n>\ntom\n"},
       {"tom <n>\nTon\n"},
       {"tono -> Ton"}},
      {"a name meets a name noted so",
       {"Tom <pn>\nTom\n"},
       {"Tom <pn>\nTom\n", "tom <n>\nTon\n"},
       {"Tom -> Tom"}},
      {"a name meets a word that no note marks but its capital",
       {"Mar\xC3\xAD" "a <pn>\nMaria\n"},
       {"Maria\nMaria\n"},
       {"Mar\xED" "a -> Maria"}},
      {"a name does not meet a word the leg also writes in small letters",
       {"Mar\xC3\xAD" "a <pn>\nMaria\n"},
       {"Maria\nMaria\n", "maria\nMarienk\xC3\xA4" "fer\n"},
       {}},
      {"a word noted as nothing meets a name of its spelling and a word of its letters",
       {"Mar\xC3\xAD" "a\nMaria\n", "mar <n>\nMar\n"},
       {"Maria <pn>\nMaria\n", "mar <n>\nMeer\n"},
       {"Mar\xED" "a -> Maria", "mar -> Meer"}},
      {"a common noun does not meet a name",
       {"rosa <n>\nrosa\n"},
       {"Rosa <pn>\nRosa\n", "rosa <n>\nRose\n"},
       {"rosa -> Rose"}},
      {"a leg read inverted keeps the name's spelling too",
       {"Tom <pn>\nTom\n"},
       {"Ton <n>\ntom\n", "Tom\nTom <pn>\n"},
       {"Tom -> Tom"}},
  };
  for (const SCase& c : cases) {
    CPivotTranslations pivots;
    const bool inverted = std::string(c.what).find("inverted") != std::string::npos;
    pivots.AddRouteEntries(c.first, false, c.second, inverted);
    std::vector<std::string> accepted;
    for (const CPivotTranslations::SPivoted& pivoted : pivots.Accept()) {
      accepted.push_back(pivoted.headword + " -> " + pivoted.translation);
    }
    std::sort(accepted.begin(), accepted.end());
    EXPECT_EQ(accepted, c.accepted) << c.what;
  }
  // On a route through two pivot languages, a name of the middle leg
  // meets only the last leg's word of its spelling.
  using SLeg = CPivotTranslations::SLegEntries;
  CPivotTranslations pivots;
  pivots.AddLongRouteEntries(kLanguagePortuguese, {{"Tom <pn>\nTom\n"}, false},
                             kLanguageFrench, {{"Tom <pn>\nTom\n"}, false},
                             {{"tom <n>\nTon\n", "Tom <pn>\nTom\n"}, false});
  EXPECT_EQ(AcceptedLong(pivots), (std::vector<std::string>{"Tom -> Tom"}));
  CPivotTranslations common;
  common.AddLongRouteEntries(kLanguagePortuguese, {{"Tom <pn>\nTom\n"}, false},
                             kLanguageFrench, {{"Tom <pn>\nTom\n"}, false},
                             SLeg{{"tom <n>\nTon\n"}, false});
  EXPECT_TRUE(AcceptedLong(common).empty());
}

TEST(PivotTranslationsTest, ARouteCountsOnlyForTheClassItsPairsAreNotedIn) {
  struct SCase {
    const char* what;
    const char* headword;
    std::vector<std::string> first;
    bool firstInverted;
    std::vector<std::string> second;
    bool secondInverted;
    uint8_t partOfSpeech;
    std::map<std::string, uint32_t> counts;
  };
  const std::vector<std::string> water = {"water <n>\nagua\n", "water <v>\nregar\n"};
  const std::vector<std::string> aguaAndRegar = {"agua <n>\neau\n",
                                                 "regar <v>\narroser, abreuver\n"};
  const SCase cases[] = {
      {"a noun route supports the noun reading", "water", water, false, aguaAndRegar, false, kPosNoun,
       {{"eau", 1}}},
      {"a verb route supports the verb reading", "water", water, false, aguaAndRegar, false, kPosVerb,
       {{"arroser", 1}, {"abreuver", 1}}},
      {"without a class every route counts", "water", water, false, aguaAndRegar, false, kPosUnknown,
       {{"eau", 1}, {"arroser", 1}, {"abreuver", 1}}},
      {"a reading of another class takes every route: its notes differ among dictionaries",
       "water", water, false, aguaAndRegar, false, kPosAdverb,
       {{"eau", 1}, {"arroser", 1}, {"abreuver", 1}}},
      {"a pair noted in no class counts for every class", "water", {"water\nagua\n"}, false,
       {"agua\neau\n"}, false, kPosVerb, {{"eau", 1}}},
      {"the second leg's note decides where the first has none", "drink", {"drink\nbebida\n"}, false,
       {"bebida <n>\nboisson\n", "bebida\nbreuvage\n"}, false, kPosVerb, {{"breuvage", 1}}},
      {"a pivot word that pairs in both classes counts for both", "drink",
       {"drink <n>\nbeber\n", "drink <v>\nbeber\n"}, false, {"beber <v>\nboire\n"}, false,
       kPosVerb, {{"boire", 1}}},
      {"a leg read inverted takes the note of the pair's other word", "water",
       {"agua <n>\nwater\n", "regar <v>\nwater\n"}, true, {"eau\nagua\n", "abreuver\nregar\n"},
       true, kPosNoun, {{"eau", 1}}},
  };
  for (const SCase& c : cases) {
    CPivotTranslations pivots;
    pivots.AddRouteEntries(c.first, c.firstInverted, c.second, c.secondInverted);
    const auto counted = pivots.CountRoutes(c.headword, c.partOfSpeech);
    const std::map<std::string, uint32_t> counts(counted.begin(), counted.end());
    EXPECT_EQ(counts, c.counts) << c.what;
  }
}

TEST_F(DirectionImportTest, ANounReadingRanksByTheNounRoutesAlone) {
  // "infant" is a translation of the noun "Kind" in the dictionary's order
  // first, and as many routes reach it as "child"; but those through
  // Italian pass the adjective "bambino" (childish, infant), a sense the
  // noun does not have.
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"kind"}, "Kind <n, neut>\ninfant, child\n");
  CPivotTranslations routes;
  routes.AddRouteEntries({"Kind <n, neut>\nenfant\n"}, false, {"enfant <n>\nchild\n"}, false);
  routes.AddRouteEntries({"Kind <n, neut>\nni\xC3\xB1o\n"}, false, {"ni\xC3\xB1o <n>\nchild\n"},
                         false);
  routes.AddRouteEntries({"Kind <n, neut>\nbambino\n"}, false,
                         {"bambino <adj>\ninfant, childish\n"}, false);
  routes.AddRouteEntries({"Kind <n, neut>\ncrian\xC3\xA7" "a\n"}, false,
                         {"crian\xC3\xA7" "a <adj>\ninfant\n"}, false);
  EXPECT_EQ(routes.CountRoutes("Kind").at("infant"), 2u);
  EXPECT_EQ(routes.CountRoutes("Kind").at("child"), 2u);
  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  import.SetRoutes(&routes);
  Import(import, fixture, false);
  EXPECT_EQ(Readings("KIND"), (std::vector<SReadingText>{{"Kind", kPosNoun, "child"},
                                                         {"Kind", kPosNoun, "infant"}}));
}

TEST_F(DirectionImportTest, OnlyANotedClassSortsTheRoutes) {
  // The routes through Italian and Portuguese pass the adjective "bambino"
  // (childish, infant), a sense the noun "Kind" does not have. A class the
  // dictionary does not note (here a guess) may put that sense under the
  // wrong class, so such a reading takes every route.
  struct SCase {
    const char* what;
    const char* entry;
    std::vector<SReadingText> readings;
  };
  const SCase cases[] = {
      {"a noted noun ranks by the noun routes alone", "Kind <n, neut>\ninfant, child\n",
       {{"Kind", kPosNoun, "child"}, {"Kind", kPosNoun, "infant"}}},
      {"a guessed noun takes every route", "Kind\ninfant, child\n",
       {{"Kind", kPosNoun, "infant"}, {"Kind", kPosNoun, "child"}}},
  };
  for (const SCase& c : cases) {
    table_.reset();
    SDictdFixture fixture = WithDatabaseEntry();
    fixture.Add({"kind"}, c.entry);
    CPivotTranslations routes;
    routes.AddRouteEntries({"Kind <n, neut>\nenfant\n"}, false, {"enfant <n>\nchild\n"}, false);
    routes.AddRouteEntries({"Kind <n, neut>\nbambino\n"}, false,
                           {"bambino <adj>\ninfant, childish\n"}, false);
    routes.AddRouteEntries({"Kind <n, neut>\ncrian\xC3\xA7" "a\n"}, false,
                           {"crian\xC3\xA7" "a <adj>\ninfant\n"}, false);
    CDirectionImport import(kLanguageGerman, kLanguageEnglish);
    import.SetRoutes(&routes);
    Import(import, fixture, false);
    EXPECT_EQ(Readings("KIND"), c.readings) << c.what;
  }
}

TEST_F(DirectionImportTest, TheClassesTheWordListGivesAHeadwordComeBeforeItsOthers) {
  // The noun "laufen" (running) gathers routes; the verb, the class the
  // word is used in most, has none. Only the word list tells which class
  // comes first; without it the routes do.
  for (const bool listed : {false, true}) {
    table_.reset();
    SDictdFixture fixture = WithDatabaseEntry();
    fixture.Add({"laufen"}, "laufen <v>\nrun\n");
    fixture.Add({"laufen"}, "laufen <n>\nrunning\n");
    fixture.Add({"gehen"}, "gehen <n>\nwalking\n");
    fixture.Add({"gehen"}, "gehen <v>\ngo\n");
    CPivotTranslations routes;
    routes.AddRouteEntries({"laufen <n>\ncourse\n"}, false, {"course <n>\nrunning\n"}, false);
    routes.AddRouteEntries({"laufen <n>\ncarrera\n"}, false, {"carrera <n>\nrunning\n"}, false);
    CDirectionImport import(kLanguageGerman, kLanguageEnglish);
    // "gehen" is listed in a class its key has no reading in: the key's
    // order stays.
    ASSERT_TRUE(import.AddWordList(listed ? "Verb 1 laufen\nAdj. 1 gehen\n" : "Adj. 1 gehen\n"))
        << import.GetMessage();
    import.SetRoutes(&routes);
    Import(import, fixture, false);
    EXPECT_EQ(Readings("LAUFEN"),
              listed ? (std::vector<SReadingText>{{"laufen", kPosVerb, "run"},
                                                  {"laufen", kPosNoun, "running"}})
                     : (std::vector<SReadingText>{{"laufen", kPosNoun, "running"},
                                                  {"laufen", kPosVerb, "run"}}))
        << listed;
    EXPECT_EQ(Readings("GEHEN"), (std::vector<SReadingText>{{"gehen", kPosNoun, "walking"},
                                                            {"gehen", kPosVerb, "go"}}))
        << listed;
  }
}

TEST_F(DirectionImportTest, ATranslationOfTwoPivotsGoesOnlyToAKeyThatHasNone) {
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"katze"}, "Katze <n, fem>\ncat\n");
  CPivotTranslations pivots;
  // Every pivot word has one sense: each chain alone is accepted.
  pivots.AddLongRouteEntries(kLanguageFrench,
                             {{"Haus <n, neut>\nmaison\n", "Katze <n, fem>\nchat\n",
                               "schwimmen <v>\nnager\n"},
                              false},
                             kLanguageSpanish,
                             {{"maison\ncasa\n", "chat\ngato\n", "nager\nnadar\n"}, false},
                             {{"casa\nhouse\n", "gato\nfeline\n", "nadar\nswim\n"}, false});
  // English knows "swim" as a noun alone here: the chain drifted.
  CClassLexicon english;
  english.Count("swim", kPosNoun);
  english.Count("house", kPosNoun);
  english.Finish();
  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  import.SetLexicons(nullptr, &english);
  ASSERT_NO_FATAL_FAILURE(AddFixture(import, fixture, false));
  const size_t before = import.CountTranslatedKeys();
  import.AddPivoted(pivots);
  EXPECT_EQ(import.CountTranslatedKeys(), before);
  import.AddLongPivoted(pivots);
  EXPECT_EQ(import.CountTranslatedKeys(), before + 1);
  ASSERT_NO_FATAL_FAILURE(WriteAndOpen(import));

  EXPECT_EQ(Readings("HAUS"), (std::vector<SReadingText>{{"Haus", kPosNoun, "house"}}));
  EXPECT_EQ(Readings("KATZE"), (std::vector<SReadingText>{{"Katze", kPosNoun, "cat"}}));
  EXPECT_TRUE(Readings("SCHWIMMEN").empty());
  EXPECT_EQ(import.GetCounts().pivotedReadings, 1u);
  EXPECT_EQ(import.GetCounts().longPivotedReadings, 1u);
  EXPECT_EQ(import.GetCounts().longPivotedHeadwords, 1u);
  EXPECT_NE(import.FormatSummary(0).find("pivoted through a third language: 1 readings for 1 "
                                         "headwords (through two pivot languages: 1 readings "
                                         "for 1 headwords)"),
            std::string::npos)
      << import.FormatSummary(0);
}

// The pairs of a dictionary, taken out once into a file, give the routes
// exactly what its entries give them.
TEST(PivotPairsTest, ThePairsFileGivesTheRoutesWhatTheEntriesGive) {
  const std::vector<std::string> first = {
      "Hund <n, masc>\nchien\n", "sehen <v>\n1. voir\n2. saisir [fig.]\n",
      "Wasser <n, neut>\neau (Getr\xC3\xA4nk)\n", "H\xC3\xA4user <pl>\nmaisons\n",
      "neu, neue\nnouveau\n", "\xCE\xA9mega\nom\xC3\xA9ga\n"};
  const std::vector<std::string> second = {"chien\n1. dog\n2. hound\n", "voir <v>\nsee, view\n",
                                           "eau <n, fem>\nwater\n", "nouveau\nnew\n"};
  SDictdFixture firstFixture = WithDatabaseEntry();
  for (const std::string& entry : first) firstFixture.Add({"x"}, entry);
  SDictdFixture secondFixture = WithDatabaseEntry();
  for (const std::string& entry : second) secondFixture.Add({"y"}, entry);
  std::string firstPairs;
  std::string secondPairs;
  for (auto [fixture, bytes] : {std::pair{&firstFixture, &firstPairs},
                                std::pair{&secondFixture, &secondPairs}}) {
    CDictdReader reader;
    ASSERT_TRUE(reader.OpenBytes(fixture->index, Dictzip(fixture->text, 32)));
    std::string message;
    ASSERT_TRUE(EncodePivotPairs(reader, *bytes, message)) << message;
  }
  for (const bool inverted : {false, true}) {
    CPivotTranslations fromEntries;
    fromEntries.BeginRoute();
    fromEntries.AddLegEntries(first, true, false);
    fromEntries.AddLegEntries(second, false, inverted);
    CPivotTranslations fromPairs;
    fromPairs.BeginRoute();
    ASSERT_TRUE(fromPairs.AddLegPairs(firstPairs, true, false));
    ASSERT_TRUE(fromPairs.AddLegPairs(secondPairs, false, inverted));
    for (const char* headword : {"Hund", "sehen", "Wasser", "neu", "neue"}) {
      EXPECT_EQ(fromPairs.CountRoutes(headword), fromEntries.CountRoutes(headword)) << headword;
    }
    const auto accepted = fromPairs.Accept();
    const auto expected = fromEntries.Accept();
    ASSERT_EQ(accepted.size(), expected.size());
    for (size_t i = 0; i < accepted.size(); ++i) {
      EXPECT_EQ(accepted[i].headword, expected[i].headword);
      EXPECT_EQ(accepted[i].translation, expected[i].translation);
      EXPECT_EQ(accepted[i].headClass.partOfSpeech, expected[i].headClass.partOfSpeech);
      EXPECT_EQ(accepted[i].headClass.attributes, expected[i].headClass.attributes);
      EXPECT_EQ(accepted[i].routes, expected[i].routes);
    }
  }
  // What a route may not use stays out of the file: the gender form, the
  // plural, the labelled sense, the word Windows-1252 cannot spell.
  SPivotEntry entry;
  ASSERT_TRUE(ExtractPivotEntry(first[1], entry));
  ASSERT_EQ(entry.translations.size(), 1u);
  EXPECT_EQ(entry.translations[0].text, "voir");
  EXPECT_TRUE(entry.translations[0].firstOfSense);
  ASSERT_TRUE(ExtractPivotEntry(first[4], entry));
  EXPECT_EQ(entry.headwords.size(), 1u);
  EXPECT_FALSE(ExtractPivotEntry(first[3], entry));
  EXPECT_FALSE(ExtractPivotEntry(first[5], entry));
  // A translation labelled vulgar or offensive pairs with nothing, but it
  // goes into the file flagged, as a labelled headword is.
  ASSERT_TRUE(ExtractPivotEntry("seins <n> [vulg.]\nbosom, tits [vulg.], knockers [slang]\n",
                                entry));
  ASSERT_EQ(entry.translations.size(), 1u);
  EXPECT_EQ(entry.translations[0].text, "bosom");
  ASSERT_EQ(entry.offensiveTranslations.size(), 1u);
  EXPECT_EQ(entry.offensiveTranslations[0].text, "tits");
  ASSERT_EQ(entry.registerTranslations.size(), 1u);
  EXPECT_EQ(entry.registerTranslations[0].text, "knockers");
  EXPECT_TRUE(entry.headwords[0].offensive);
  {
    std::string bytes(kPivotPairsMagic);
    AppendPivotEntry(entry, bytes);
    CPivotPairReader reader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    SPivotEntry read;
    ASSERT_TRUE(reader.Next(read));
    EXPECT_TRUE(read.headwords[0].offensive);
    ASSERT_EQ(read.translations.size(), 1u);
    EXPECT_FALSE(read.translations[0].offensive);
    ASSERT_EQ(read.offensiveTranslations.size(), 1u);
    EXPECT_EQ(read.offensiveTranslations[0].text, "tits");
    // One labelled with a register comes back flagged so, pairing with
    // nothing either.
    ASSERT_EQ(read.registerTranslations.size(), 1u);
    EXPECT_EQ(read.registerTranslations[0].text, "knockers");
    EXPECT_TRUE(read.registerTranslations[0].registerMarked);
    EXPECT_FALSE(reader.Next(read));
  }
  // An entry whose every translation is labelled so is kept for them.
  ASSERT_TRUE(ExtractPivotEntry("Busen <n, masc>\ntits [vulg.]\n", entry));
  EXPECT_TRUE(entry.translations.empty());
  EXPECT_EQ(entry.offensiveTranslations.size(), 1u);
  // A headword is a translation at the other end of a route: it is made
  // printable as the translations are.
  ASSERT_TRUE(ExtractPivotEntry("ich/er/sie sagte auf\nI/he/she recited\n", entry));
  ASSERT_EQ(entry.headwords.size(), 1u);
  EXPECT_EQ(entry.headwords[0].text, "ich sagte auf");
  ASSERT_EQ(entry.translations.size(), 1u);
  EXPECT_EQ(entry.translations[0].text, "I recited");
}

TEST(PivotPairsTest, BytesThatDoNotFitAreRefusedAtTheFirstThatFails) {
  SPivotEntry entry;
  ASSERT_TRUE(ExtractPivotEntry("Hund <n, masc>\nchien, toutou\n", entry));
  std::string bytes(kPivotPairsMagic);
  AppendPivotEntry(entry, bytes);
  AppendPivotEntry(entry, bytes);
  // Whole: two entries.
  {
    CPivotPairReader reader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    SPivotEntry read;
    ASSERT_TRUE(reader.Next(read));
    EXPECT_EQ(read.headwords[0].text, "Hund");
    EXPECT_EQ(read.headwords[0].wordClass.partOfSpeech, kPosNoun);
    EXPECT_EQ(read.translations[1].text, "toutou");
    EXPECT_FALSE(read.translations[1].firstOfSense);
    ASSERT_TRUE(reader.Next(read));
    EXPECT_FALSE(reader.Next(read));
    EXPECT_FALSE(reader.IsFailed());
  }
  // Cut anywhere inside the second entry, or without the magic: refused.
  const size_t one = (bytes.size() - 8) / 2 + 8;
  for (size_t size = one + 1; size < bytes.size(); ++size) {
    CPivotPairReader reader(reinterpret_cast<const uint8_t*>(bytes.data()), size);
    SPivotEntry read;
    EXPECT_TRUE(reader.Next(read)) << size;
    EXPECT_FALSE(reader.Next(read)) << size;
    EXPECT_TRUE(reader.IsFailed()) << size;
  }
  CPivotPairReader wrong(reinterpret_cast<const uint8_t*>(bytes.data()) + 1, bytes.size() - 1);
  SPivotEntry read;
  EXPECT_FALSE(wrong.Next(read));
  EXPECT_TRUE(wrong.IsFailed());
  // A count larger than the bytes can hold is refused before anything is
  // made for it.
  std::string huge(kPivotPairsMagic);
  huge += std::string("\xFF\xFF\xFF\xFF", 4);
  CPivotPairReader counted(reinterpret_cast<const uint8_t*>(huge.data()), huge.size());
  EXPECT_FALSE(counted.Next(read));
  EXPECT_TRUE(counted.IsFailed());
}

TEST(PivotPairsTest, APartOfSpeechPastTheKnownCodesIsRefused) {
  SPivotEntry entry;
  ASSERT_TRUE(ExtractPivotEntry("Hund <n, masc>\nchien\n", entry));
  std::string bytes(kPivotPairsMagic);
  AppendPivotEntry(entry, bytes);
  // The headword's part-of-speech byte follows the magic, the two counts,
  // the text's length and the text.
  const size_t at = 8 + 4 + 2 + entry.headwords[0].text.size();
  ASSERT_EQ(static_cast<uint8_t>(bytes[at]), kPosNoun);
  const struct {
    uint8_t code;
    bool read;
  } cases[] = {{kPosNote, true}, {kPartOfSpeechCodeCount, false}, {32, false}, {80, false}, {255, false}};
  for (const auto& c : cases) {
    std::string changed = bytes;
    changed[at] = static_cast<char>(c.code);
    CPivotPairReader reader(reinterpret_cast<const uint8_t*>(changed.data()), changed.size());
    SPivotEntry read;
    EXPECT_EQ(reader.Next(read), c.read) << int{c.code};
    EXPECT_EQ(reader.IsFailed(), !c.read) << int{c.code};
    if (c.read) {
      EXPECT_EQ(read.headwords[0].wordClass.partOfSpeech, c.code);
    }
  }
}

TEST_F(DirectionImportTest, ACoreOfAnotherDirectionIsRefused) {
  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  EXPECT_FALSE(import.SetCore("@languages E G\nHaus\tNoun\thouse\n"));
  EXPECT_NE(import.GetMessage().find("core line 1"), std::string::npos) << import.GetMessage();
  CDirectionImport other(kLanguageGerman, kLanguageEnglish);
  EXPECT_FALSE(other.SetCore("@languages G E\nHaus\tNix\thouse\n"));
  EXPECT_NE(other.GetMessage().find("core line 2"), std::string::npos) << other.GetMessage();
}

TEST_F(DirectionImportTest, ACoreNounNeedsAGenderOfItsLanguage) {
  struct SCase {
    int32_t source;
    const char* core;  // after the languages line
    bool accepted;
    int refusedLine;  // the line the message names
  };
  const SCase cases[] = {
      {kLanguageSpanish, "casa\tNoun\thouse\t+Feminine\t\t\t1\n", true, 0},
      {kLanguageSpanish, "Juan\tNoun\tJohn\t+Proper+Masculine\n", true, 0},
      {kLanguageSpanish, "estudiante\tNoun\tstudent\t+BothGenders\n", true, 0},
      {kLanguageGerman, "Haus\tNoun\thouse\t+Neuter\n", true, 0},
      // English nouns have no gender to give.
      {kLanguageEnglish, "house\tNoun\tcasa\n", true, 0},
      // Other classes need none.
      {kLanguageFrench, "dans\tPrep\tin\n", true, 0},
      {kLanguageSpanish, "casa\tNoun\thouse\t\t\t\t1\n", false, 2},
      {kLanguageSpanish, "casa\tNoun\thouse\t+Proper\n", false, 2},
      // A gender the language does not have.
      {kLanguageSpanish, "casa\tNoun\thouse\t+Neuter\n", false, 2},
      {kLanguagePortuguese, "casa\tNoun\thouse\t+Feminine+Neuter\n", false, 2},
      // A further reading of the same headword is checked too.
      {kLanguageItalian, "cosa\tNoun\tthing\t+Feminine\n\tNoun\tmatter\n", false, 3},
  };
  for (const SCase& c : cases) {
    const int32_t target = c.source == kLanguageEnglish ? kLanguageSpanish : kLanguageEnglish;
    const std::string languages = std::string("@languages ") + GetLanguageLetter(c.source) +
                                  " " + GetLanguageLetter(target) + "\n";
    CDirectionImport import(c.source, target);
    EXPECT_EQ(import.SetCore(languages + c.core), c.accepted) << c.core;
    CDirectionImport other(c.source, target);
    EXPECT_EQ(other.AddLanguageCore(languages + c.core), c.accepted) << c.core;
    if (!c.accepted) {
      const std::string line = "core line " + std::to_string(c.refusedLine) + ": the noun";
      EXPECT_NE(import.GetMessage().find(line), std::string::npos) << import.GetMessage();
      EXPECT_NE(import.GetMessage().find("needs a gender"), std::string::npos)
          << import.GetMessage();
    }
  }
}

// ---- Headwords that are forms of another headword ---------------------------

// A Spanish to English import with both languages' tables of the demo
// installation: the Spanish ones classify the headwords and generate their
// forms, the English ones the forms of the translations.
class FormHeadwordImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.IsValid());
    ASSERT_TRUE(InitDirectories(CRefString(WB_DEMO_DIR)));
    spanish_ = CInflectorRef(&provider_, nullptr, kLanguageSpanish);
    english_ = CInflectorRef(&provider_, nullptr, kLanguageEnglish);
    ASSERT_EQ(spanish_.GetStatus(), 0) << "Spanish.VER of the demo installation does not load";
    ASSERT_EQ(english_.GetStatus(), 0) << "English.VER of the demo installation does not load";
    spanishRules_.Assign(spanish_);
    englishRules_.Assign(english_);
  }
  void TearDown() override {
    table_.reset();
    spanishRules_ = CInflectorBinding();
    englishRules_ = CInflectorBinding();
    spanish_.Release();
    english_.Release();
    ReleaseFileLayer();
  }

  // Imports the fixture, then `pooled` as the language's other words, into
  // <scratch>/SEGEN.IDD and opens it.
  // With `reverse`, that dictionary (English to Spanish) read inverted
  // gives the headwords the fixture lacks.
  void Import(CDirectionImport& import, const SDictdFixture& fixture,
              const CClassLexicon* pooled = nullptr, const SDictdFixture* reverse = nullptr) {
    CDictdReader reader;
    ASSERT_TRUE(reader.OpenBytes(fixture.index, Dictzip(fixture.text, 48))) << reader.GetMessage();
    import.SetBinding(&spanishRules_);
    import.SetTargetBinding(&englishRules_);
    import.SetSourceName("freedict-test", false);
    ASSERT_TRUE(import.AddDictionary(reader, false)) << import.GetMessage();
    if (reverse != nullptr) {
      CDictdReader inverted;
      ASSERT_TRUE(inverted.OpenBytes(reverse->index, Dictzip(reverse->text, 48)))
          << inverted.GetMessage();
      ASSERT_TRUE(import.AddInvertedFill(inverted)) << import.GetMessage();
    }
    if (pooled != nullptr) import.AddLexiconWords(*pooled);
    ASSERT_TRUE(import.Write(scratch_.FilePathText("SEGEN.IDD"))) << import.GetMessage();
    const std::string base = FromNativePath(scratch_.FilePathText("SEGEN"));
    table_ = std::make_unique<CDict700Table>(kLanguageSpanish, kLanguageEnglish,
                                             CRefString(base.c_str()));
    ASSERT_EQ(table_->TakeStatus(), 0);
  }

  std::vector<SReadingText> Readings(const char* key) {
    return ReadingsUnder(*table_, kLanguageSpanish, key);
  }

  CScratchDir scratch_;
  CTableFileProvider provider_;
  CInflectorRef spanish_;
  CInflectorRef english_;
  CInflectorBinding spanishRules_;
  CInflectorBinding englishRules_;
  std::unique_ptr<CDict700Table> table_;
};

TEST_F(FormHeadwordImportTest, APluralBesideItsSingularBecomesItsFormAndKeepsWhatIsItsOwn) {
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"libro"}, "libro <n, masc>\nbook\n");
  // "books" is the plural of the singular's "book"; "volumes" is no form of
  // anything the singular says, so it stays the plural's own.
  fixture.Add({"libros"}, "libros <n, masc>\nbooks, volumes\n");
  fixture.Add({"gafa"}, "gafa <n, fem>\nhook\n");
  fixture.Add({"gafas"}, "gafas <n, fem>\nglasses\n");
  // A translation spelled as its headword is a translation all the same.
  fixture.Add({"pasta"}, "pasta <n, fem>\ndough\n");
  fixture.Add({"pastas"}, "pastas <n, fem>\npastas\n");
  // The feminine that a person noun's class spells is a word of its own.
  fixture.Add({"nino"}, "ni\xC3\xB1o <n, masc>\nchild\n");
  fixture.Add({"nina"}, "ni\xC3\xB1" "a <n, fem>\nchild\n");
  // No singular in the dictionary: the plural is the only entry there is.
  fixture.Add({"mesas"}, "mesas <n, fem>\ntables\n");
  // The verb "casar" spells "casas" too, but the headword is a noun.
  fixture.Add({"casar"}, "casar <v>\nmarry\n");
  fixture.Add({"casas"}, "casas <n, fem>\nhouses\n");
  // The adjective's feminine plural, passed through by the pooled words.
  fixture.Add({"blanco"}, "blanco <adj>\nwhite\n");
  CClassLexicon pooled;
  pooled.Count("blancas", kPosAdjective);
  pooled.Count("tablas", kPosNoun);
  pooled.Finish();
  CDirectionImport import(kLanguageSpanish, kLanguageEnglish);
  // The class of the word list, whose cells spell the feminine too.
  ASSERT_TRUE(import.AddWordList("Noun 10 ni\xC3\xB1o\n")) << import.GetMessage();
  Import(import, fixture, &pooled);

  EXPECT_EQ(Readings("LIBRO"), (std::vector<SReadingText>{{"libro", kPosNoun, "book"}}));
  EXPECT_EQ(Readings("LIBROS"), (std::vector<SReadingText>{{"libros", kPosNoun, "volumes"}}));
  EXPECT_EQ(Readings("GAFAS"), (std::vector<SReadingText>{{"gafas", kPosNoun, "glasses"}}));
  EXPECT_EQ(Readings("PASTAS"), (std::vector<SReadingText>{{"pastas", kPosNoun, "pastas"}}));
  EXPECT_EQ(Readings("NINA"), (std::vector<SReadingText>{{"ni\xC3\xB1" "a", kPosNoun, "child"}}));
  EXPECT_EQ(Readings("MESAS"), (std::vector<SReadingText>{{"mesas", kPosNoun, "tables"}}));
  EXPECT_EQ(Readings("CASAS"), (std::vector<SReadingText>{{"casas", kPosNoun, "houses"}}));
  EXPECT_TRUE(Readings("BLANCAS").empty());
  EXPECT_EQ(Readings("TABLAS"), (std::vector<SReadingText>{{"tablas", kPosNoun, "tablas"}}));

  // Forms: "libros", "gafas", "pastas" and "blancas"; only the last is
  // left without a translation of its own.
  const SImportCounts& counts = import.GetCounts();
  EXPECT_EQ(counts.formHeadwords, 4u);
  EXPECT_EQ(counts.formHeadwordsFolded, 1u);
  EXPECT_EQ(counts.formReadings, 2u);
  const std::string summary = import.FormatSummary(0.5);
  EXPECT_NE(summary.find("headwords that are regular forms of another headword of their class: "
                         "4, 1 of them now its forms alone (2 readings their lemmas cover "
                         "dropped)"),
            std::string::npos)
      << summary;
}

TEST_F(FormHeadwordImportTest, AFormTakesNoSenseOfItsOwnFromTheReverseDictionary) {
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"persona"}, "persona <n, fem>\nperson\n");
  SDictdFixture reverse = WithDatabaseEntry();
  // Inverted, these give "personas" a translation the lemma's readings do
  // not cover, and "ventana" one where it is no form of anything.
  reverse.Add({"folks"}, "folks <n>\npersonas <n, fem>\n");
  reverse.Add({"window"}, "window <n>\nventana <n, fem>\n");
  CDirectionImport import(kLanguageSpanish, kLanguageEnglish);
  Import(import, fixture, nullptr, &reverse);

  EXPECT_TRUE(Readings("PERSONAS").empty());
  EXPECT_EQ(Readings("PERSONA"), (std::vector<SReadingText>{{"persona", kPosNoun, "person"}}));
  EXPECT_EQ(Readings("VENTANA"), (std::vector<SReadingText>{{"ventana", kPosNoun, "window"}}));
  EXPECT_EQ(import.GetCounts().formHeadwordsFolded, 1u);
}

// A lemma only passed through as the language's word has no sense to give
// its form: the form keeps the one the reverse dictionary gives it.
TEST_F(FormHeadwordImportTest, AFormKeepsItsSenseWhereItsLemmaIsOnlyPassedThrough) {
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"ventana"}, "ventana <n, fem>\nwindow\n");
  SDictdFixture reverse = WithDatabaseEntry();
  reverse.Add({"folks"}, "folks <n>\npersonas <n, fem>\n");
  CClassLexicon pooled;
  pooled.Count("persona", kPosNoun);
  pooled.Finish();
  CDirectionImport import(kLanguageSpanish, kLanguageEnglish);
  Import(import, fixture, &pooled, &reverse);

  EXPECT_EQ(Readings("PERSONAS"), (std::vector<SReadingText>{{"personas", kPosNoun, "folks"}}));
}

TEST_F(FormHeadwordImportTest, AGenderGuessedFromTheFormsEndingMakesNoWordOfItsOwn) {
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"cosa"}, "cosa <n, fem>\nthing\n");
  fixture.Add({"amigo"}, "amigo <n, masc>\nfriend\n");
  fixture.Add({"amiga"}, "amiga <n, fem>\nfriend\n");
  // A form that changes the ending may be of the gender guessed from it.
  fixture.Add({"gato"}, "gato <n, masc>\ncat\n");
  fixture.Add({"gata"}, "gata <n>\ncat\n");
  // The pooled plural names no gender: the one guessed from "-s" is no
  // reason to keep it apart from its feminine singular.
  CClassLexicon pooled;
  pooled.Count("cosas", kPosNoun);
  pooled.Finish();
  CDirectionImport import(kLanguageSpanish, kLanguageEnglish);
  ASSERT_TRUE(import.AddWordList("Noun 10 amigo\nNoun 10 gato\n")) << import.GetMessage();
  Import(import, fixture, &pooled);
  EXPECT_TRUE(Readings("COSAS").empty());
  // A gender the dictionary names, or one guessed for a form that changes
  // the ending, still makes a word of its own, though its translation is
  // the masculine's.
  EXPECT_EQ(Readings("AMIGA"), (std::vector<SReadingText>{{"amiga", kPosNoun, "friend"}}));
  EXPECT_EQ(Readings("GATA"), (std::vector<SReadingText>{{"gata", kPosNoun, "cat"}}));
}

TEST_F(FormHeadwordImportTest, ARomanceNounTakesOnlyAGenderOfItsLanguage) {
  // A second "n" in a note, a "neut" in the notes, or the language's
  // other dictionaries noting one: none of them names a gender Spanish has,
  // so the noun takes the next source's, down to its ending's.
  const uint32_t masculine = FindAttributeMask("Masculine", kPosNoun);
  const uint32_t feminine = FindAttributeMask("Feminine", kPosNoun);
  const uint32_t neuter = FindAttributeMask("Neuter", kPosNoun);
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"abaceria"}, "abacer\xC3\xAD" "a <n, n>\ngrocery\n");
  fixture.Add({"libro"}, "libro <n, neut>\nbook\n");
  fixture.Add({"gente"}, "gente <n>\npeople\n");
  fixture.Add({"mesa"}, "mesa <n, n, fem>\ntable\n");
  CClassLexicon spanish;
  spanish.CountGenders("gente", neuter);
  spanish.CountGenders("gente", neuter);
  spanish.Finish();
  CDirectionImport import(kLanguageSpanish, kLanguageEnglish);
  import.SetLexicons(&spanish, nullptr);
  Import(import, fixture);
  struct SCase {
    const char* key;
    uint32_t gender;  // 0: whichever the ending gives, but one
  };
  const SCase cases[] = {
      {"ABACERIA", feminine}, {"LIBRO", masculine}, {"GENTE", 0}, {"MESA", feminine}};
  for (const SCase& c : cases) {
    CEntryWordHandle entry = NewEntryWord(kLanguageSpanish, kLanguageEnglish);
    ASSERT_TRUE(table_->FindEntry(c.key, entry)) << c.key;
    const uint32_t gender = entry.GetReadingAttributes(0).GetMask() & GenderAttributeMask();
    EXPECT_EQ(gender & neuter, 0u) << c.key;
    if (c.gender != 0) {
      EXPECT_EQ(gender, c.gender) << c.key;
    } else {
      EXPECT_NE(gender, 0u) << c.key;
    }
  }
}

TEST_F(FormHeadwordImportTest, NamesAndWordsPluralAsAWholeAreNoForms) {
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"hondura"}, "hondura <n, fem>\ndepth\n");
  // A capitalised headword is a name in a language that writes its nouns
  // small, whatever class the dictionary gives it: it is no form of a
  // small word, nor of another name.
  fixture.Add({"honduras"}, "Honduras <n>\nHonduras\n");
  fixture.Add({"carlo"}, "Carlo <n, masc>\nCarlo\n");
  fixture.Add({"carlos"}, "Carlos <n, masc>\nCarlos\n");
  fixture.Add({"marco"}, "marco <n, masc>\nframe\n");
  fixture.Add({"marcos"}, "Marcos <pn>\nMark\n");
  fixture.Add({"gemelo"}, "gemelo <n, masc>\ntwin\n");
  // A plural as a word with a sense of its own, no form of the singular's.
  fixture.Add({"gemelos"}, "gemelos <n, masc, pl>\ncufflinks\n");
  // An article's forms are the cores' and the analysis's to tell.
  fixture.Add({"los"}, "los <art>\nthe\n");
  CDirectionImport import(kLanguageSpanish, kLanguageEnglish);
  ASSERT_TRUE(import.SetCore("@languages S E\nel\tArt.\tthe\t+Definite\t\t\t1\n"))
      << import.GetMessage();
  Import(import, fixture);
  EXPECT_EQ(Readings("LOS"), (std::vector<SReadingText>{{"los", kPosArticle, "the"}}));
  EXPECT_EQ(Readings("HONDURAS"),
            (std::vector<SReadingText>{{"Honduras", kPosNoun, "Honduras"}}));
  EXPECT_EQ(Readings("CARLOS"), (std::vector<SReadingText>{{"Carlos", kPosNoun, "Carlos"}}));
  EXPECT_EQ(Readings("MARCOS"), (std::vector<SReadingText>{{"Marcos", kPosNoun, "Mark"}}));
  EXPECT_EQ(Readings("GEMELOS"),
            (std::vector<SReadingText>{{"gemelos", kPosNoun, "cufflinks"}}));
  EXPECT_EQ(import.GetCounts().formHeadwords, 0u);
}

TEST_F(FormHeadwordImportTest, FormsOfTheCoresFunctionWordsStayAsTheDictionaryGivesThem) {
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"todo"}, "todo <adj>\nwhole\n");
  fixture.Add({"todos"}, "todos <adj>\nwhole\n");
  fixture.Add({"nuevo"}, "nuevo <adj>\nnew\n");
  fixture.Add({"nuevos"}, "nuevos <adj>\nnew\n");
  // Only passed through as the language's words: the quantifier's form
  // says nothing its core reading does not, the other word is no form.
  CClassLexicon pooled;
  pooled.Count("todas", kPosAdjective);
  pooled.Count("tonta", kPosAdjective);
  pooled.Finish();
  CDirectionImport import(kLanguageSpanish, kLanguageEnglish);
  ASSERT_TRUE(import.SetCore("@languages S E\ntodo\tQnt.\tall\t\t\t\t1\n"))
      << import.GetMessage();
  Import(import, fixture, &pooled);
  EXPECT_EQ(Readings("TODOS"), (std::vector<SReadingText>{{"todos", kPosAdjective, "whole"}}));
  EXPECT_TRUE(Readings("NUEVOS").empty());
  EXPECT_TRUE(Readings("TODAS").empty());
  EXPECT_EQ(Readings("TONTA"), (std::vector<SReadingText>{{"tonta", kPosAdjective, "tonta"}}));
}

TEST_F(FormHeadwordImportTest, AReadingOfNoNamedClassThatIsAFormOfAWordOfAnotherClassGoes) {
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"mirar"}, "mirar <v>\nlook\n");
  fixture.Add({"afiliar"}, "afiliar <v>\naffiliate\n");
  fixture.Add({"curar"}, "curar <v>\ncure\n");
  fixture.Add({"pasar"}, "pasar <v>\npass\n");
  fixture.Add({"paso"}, "paso <n, masc>\npass\n");
  // No note names these entries' classes: each headword is guessed a noun.
  fixture.Add({"miraba"}, "miraba\nlooked\n");
  fixture.Add({"miras"}, "miras\nlook\n");
  fixture.Add({"afiliado"}, "afiliado\nmember\n");
  fixture.Add({"cura"}, "cura\ncure\n");
  fixture.Add({"pasas"}, "pasas\nraisins\n");
  // The language's dictionaries note "cura" as a noun.
  CClassLexicon spanish;
  spanish.Count("cura", kPosNoun);
  spanish.Finish();
  CDirectionImport import(kLanguageSpanish, kLanguageEnglish);
  import.SetLexicons(&spanish, nullptr);
  Import(import, fixture);
  const struct {
    const char* key;
    std::vector<SReadingText> expected;
  } cases[] = {
      // The verb's sense spelled for its form, as written or inflected.
      {"MIRABA", {}},
      {"MIRAS", {}},
      // A sense no lemma gives, a class the language's dictionaries note,
      // and a class the entry notes stay.
      {"AFILIADO", {{"afiliado", kPosNoun, "member"}}},
      {"CURA", {{"cura", kPosNoun, "cure"}}},
      {"PASAS", {{"pasas", kPosNoun, "raisins"}}},
      {"PASO", {{"paso", kPosNoun, "pass"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Readings(c.key), c.expected) << c.key;
  EXPECT_EQ(import.GetCounts().otherClassFormReadings, 2u);
  const std::string summary = import.FormatSummary(0.5);
  EXPECT_NE(summary.find("readings of no named class that are forms of a word of another class "
                         "dropped: 2"),
            std::string::npos)
      << summary;
}

TEST_F(FormHeadwordImportTest, APluralTheReverseDictionaryNotesIsTheFormOfItsSingular) {
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"cosa"}, "cosa <n, fem>\nthing\n");
  fixture.Add({"gemelo"}, "gemelo <n, masc>\ntwin\n");
  fixture.Add({"gemelos"}, "gemelos <n, masc, pl>\ncufflinks\n");
  SDictdFixture reverse = WithDatabaseEntry();
  // Read inverted, the note marks "cosas" as one plural among the
  // translations, not as a word plural as a whole; "pertenencias" is the
  // form of no headword and stays.
  reverse.Add({"belongings"}, "belongings\npertenencias <noun, pl>, cosas <noun, pl>\n");
  CDirectionImport import(kLanguageSpanish, kLanguageEnglish);
  Import(import, fixture, nullptr, &reverse);
  EXPECT_TRUE(Readings("COSAS").empty());
  EXPECT_EQ(Readings("PERTENENCIAS"),
            (std::vector<SReadingText>{{"pertenencias", kPosNoun, "belongings"}}));
  // The direction's own entry still makes a word plural as a whole, where
  // its sense is its own.
  EXPECT_EQ(Readings("GEMELOS"),
            (std::vector<SReadingText>{{"gemelos", kPosNoun, "cufflinks"}}));
}

TEST_F(FormHeadwordImportTest, AVerbsFormIsNoFunctionWordsWhereTheCoreHoldsItsLemmaInBoth) {
  // German "sein" is the verb and the possessive; "seien" is the verb's.
  CInflectorRef german(&provider_, nullptr, kLanguageGerman);
  ASSERT_EQ(german.GetStatus(), 0) << "German.VER of the demo installation does not load";
  CInflectorBinding germanRules;
  germanRules.Assign(german);
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"seien"}, "seien <v>\nbe\n");
  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  ASSERT_TRUE(import.SetCore("@languages G E\nsein\tVerb\tbe\t+Auxiliary\t\t\t139\n"
                             "sein\tPAdj\this\t\t\t\t1\n"))
      << import.GetMessage();
  CDictdReader reader;
  ASSERT_TRUE(reader.OpenBytes(fixture.index, Dictzip(fixture.text, 48))) << reader.GetMessage();
  import.SetBinding(&germanRules);
  import.SetTargetBinding(&englishRules_);
  import.SetSourceName("freedict-test", false);
  ASSERT_TRUE(import.AddDictionary(reader, false)) << import.GetMessage();
  ASSERT_TRUE(import.Write(scratch_.FilePathText("GEGEN.IDD"))) << import.GetMessage();
  const std::string base = FromNativePath(scratch_.FilePathText("GEGEN"));
  CDict700Table table(kLanguageGerman, kLanguageEnglish, CRefString(base.c_str()));
  ASSERT_EQ(table.TakeStatus(), 0);
  EXPECT_TRUE(ReadingsUnder(table, kLanguageGerman, "SEIEN").empty());
  EXPECT_EQ(import.GetCounts().formReadings, 1u);
}

// Some dictionaries note every plural they file as plural as a word; a
// German one of them with the language's tables.
TEST_F(FormHeadwordImportTest, ANotedPluralIsItsSingularsFormWhereTheSingularNamesOrCoversIt) {
  CInflectorRef german(&provider_, nullptr, kLanguageGerman);
  ASSERT_EQ(german.GetStatus(), 0) << "German.VER of the demo installation does not load";
  CInflectorBinding germanRules;
  germanRules.Assign(german);
  SDictdFixture fixture = WithDatabaseEntry();
  // The singular's entry names its plural, whose sense is the singular's
  // in the plural ("legislation" of "laws").
  fixture.Add({"gesetz"}, "Gesetz /g/ <neut, n, sg>\nlaw <n>, statute <n>\n see: {Gesetze}\n");
  fixture.Add({"gesetze"}, "Gesetze /g/ <pl, n>\nlegislation <n>\n");
  // The singular's readings cover the plural's.
  fixture.Add({"tisch"}, "Tisch /t/ <masc, n, sg>\ntable <n>\n");
  fixture.Add({"tische"}, "Tische /t/ <pl, n>\ntables <n>\n");
  // A singular of another sense that says nothing of the plural, and a
  // plural with no singular, leave the plural a word of its own; so does
  // an entry that names a word that is no form of it.
  fixture.Add({"kost"}, "Kost /k/ <fem, n, sg>\ndiet <n>\n see: {Kostbarkeit}\n");
  fixture.Add({"kosten"}, "Kosten /k/ <pl, n>\ncost <n>\n");
  fixture.Add({"ferien"}, "Ferien /f/ <pl, n>\nholidays <n>\n");
  fixture.Add({"leute"}, "Leute /l/ <pl, n>\npeople <n>\n");
  fixture.Add({"leiter"}, "Leiter /l/ <fem, n, sg>\nladder <n>\n see: {Leute}\n");
  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  CDictdReader reader;
  ASSERT_TRUE(reader.OpenBytes(fixture.index, Dictzip(fixture.text, 48))) << reader.GetMessage();
  import.SetBinding(&germanRules);
  import.SetTargetBinding(&englishRules_);
  import.SetSourceName("freedict-test", false);
  ASSERT_TRUE(import.AddDictionary(reader, false)) << import.GetMessage();
  ASSERT_TRUE(import.Write(scratch_.FilePathText("GEGEN.IDD"))) << import.GetMessage();
  const std::string base = FromNativePath(scratch_.FilePathText("GEGEN"));
  CDict700Table table(kLanguageGerman, kLanguageEnglish, CRefString(base.c_str()));
  ASSERT_EQ(table.TakeStatus(), 0);
  const struct {
    const char* key;
    std::vector<SReadingText> expected;
  } cases[] = {
      {"GESETZE", {}},
      {"TISCHE", {}},
      {"GESETZ", {{"Gesetz", kPosNoun, "law"}, {"Gesetz", kPosNoun, "statute"}}},
      {"KOSTEN", {{"Kosten", kPosNoun, "cost"}}},
      {"FERIEN", {{"Ferien", kPosNoun, "holidays"}}},
      {"LEUTE", {{"Leute", kPosNoun, "people"}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadingsUnder(table, kLanguageGerman, c.key), c.expected) << c.key;
  }
  const SImportCounts& counts = import.GetCounts();
  // "Kosten" stays a word of its own, no form headword.
  EXPECT_EQ(counts.formHeadwords, 2u);
  EXPECT_EQ(counts.formHeadwordsFolded, 2u);
  EXPECT_EQ(counts.pluralsNamedBySingular, 1u);
  EXPECT_EQ(counts.pluralsCoveredBySingular, 1u);
  const std::string summary = import.FormatSummary(0.5);
  EXPECT_NE(summary.find("nouns noted plural that are their singular's forms: 1 named by its "
                         "entry, 1 covered by its readings"),
            std::string::npos)
      << summary;
}

TEST_F(FormHeadwordImportTest, AnEnglishVerbsFormIsNoWordOfItsOwnUnlessADictionaryNotesIt) {
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"tell"}, "tell <v>\ndecir\n");
  fixture.Add({"talk"}, "talk <v>\nhablar\n");
  fixture.Add({"find"}, "find <v>\nencontrar\n");
  fixture.Add({"swim"}, "swim <v>\nnadar\n");
  // Entries for forms, with no note: a sense of another headword ("be able
  // to tell") spelled for the past, guessed a verb of its own; the past
  // guessed a noun; the gerund, a noun English does make of its verbs.
  fixture.Add({"told"}, "told\ndistinguido\n");
  fixture.Add({"talked"}, "talked\nconversado\n");
  fixture.Add({"swimming"}, "swimming\nnataci\xC3\xB3n\n");
  // "found" is a verb of its own, as the language's dictionaries note.
  fixture.Add({"found"}, "found\nfundar\n");
  CClassLexicon english;
  english.Count("tell", kPosVerb);
  english.Count("talk", kPosVerb);
  english.Count("find", kPosVerb);
  english.Count("swim", kPosVerb);
  english.Count("found", kPosVerb);
  english.Finish();
  CDirectionImport import(kLanguageEnglish, kLanguageSpanish);
  import.SetLexicons(&english, nullptr);
  // The word list's class of "tell", whose past is "told".
  ASSERT_TRUE(import.AddWordList("Verb 28 tell\n")) << import.GetMessage();
  CDictdReader reader;
  ASSERT_TRUE(reader.OpenBytes(fixture.index, Dictzip(fixture.text, 48))) << reader.GetMessage();
  import.SetBinding(&englishRules_);
  import.SetTargetBinding(&spanishRules_);
  import.SetSourceName("freedict-test", false);
  ASSERT_TRUE(import.AddDictionary(reader, false)) << import.GetMessage();
  ASSERT_TRUE(import.Write(scratch_.FilePathText("ESGEN.IDD"))) << import.GetMessage();
  const std::string base = FromNativePath(scratch_.FilePathText("ESGEN"));
  CDict700Table table(kLanguageEnglish, kLanguageSpanish, CRefString(base.c_str()));
  ASSERT_EQ(table.TakeStatus(), 0);
  const auto readings = [&](const char* key) { return ReadingsUnder(table, kLanguageEnglish, key); };
  EXPECT_TRUE(readings("TALKED").empty());
  EXPECT_EQ(readings("FOUND"), (std::vector<SReadingText>{{"found", kPosVerb, "fundar"}}));
  EXPECT_FALSE(readings("SWIMMING").empty());
  EXPECT_TRUE(readings("TOLD").empty());
}

TEST_F(FormHeadwordImportTest, AClassNotedForTheOtherLanguagesWordIsNoneOfACoreWordsOwn) {
  SDictdFixture fixture = WithDatabaseEntry();
  SDictdFixture reverse = WithDatabaseEntry();
  // Read inverted, the adjective's note names the class of "prohibido";
  // "no" is a fragment of the list, which the core holds as an adverb.
  reverse.Add({"forbidden"}, "forbidden <adj>\nprohibido, no\n");
  // "este" is a demonstrative of the core and a noun the language's
  // dictionaries note most often: east.
  reverse.Add({"east"}, "east <n>\neste\n");
  CClassLexicon spanish;
  spanish.Count("no", kPosAdverb);
  spanish.Count("no", kPosAdverb);
  spanish.Count("no", kPosAdjective);
  spanish.Count("este", kPosNoun);
  spanish.Finish();
  CDirectionImport import(kLanguageSpanish, kLanguageEnglish);
  ASSERT_TRUE(import.SetCore("@languages S E\nno\tAdv.\tnot\neste\tDem.\tthis\t\t\t\t1\n"))
      << import.GetMessage();
  import.SetLexicons(&spanish, nullptr);
  Import(import, fixture, nullptr, &reverse);
  EXPECT_EQ(Readings("NO"), (std::vector<SReadingText>{{"no", kPosAdverb, "not"}}));
  EXPECT_EQ(Readings("PROHIBIDO"),
            (std::vector<SReadingText>{{"prohibido", kPosAdjective, "forbidden"}}));
  EXPECT_EQ(Readings("ESTE"), (std::vector<SReadingText>{{"este", kPosDemonstrative, "this"},
                                                         {"este", kPosNoun, "east"}}));
}

// ---- Option files -----------------------------------------------------------

TEST(OptionFilesTest, EveryOptionAndValueNeedsAllSixNamesAndADefault) {
  const std::string names = "name\tS\ts\nname\tG\tg\nname\tF\tf\nname\tI\ti\nname\tP\tp\n";
  const std::string option = "option\tAddress\n" + names + "value\t*\tFormal\n" + names;
  {
    COptionFileSource source;
    ASSERT_TRUE(source.Parse(option + "default\t*\tFormal\n")) << source.GetMessage();
    std::string bytes;
    ASSERT_TRUE(source.MakeFile(kLanguageGerman, bytes));
    EXPECT_EQ(bytes.substr(0, 30), "OptionFile\r\n1\r\n0\r\noptionDescri");
    EXPECT_NE(bytes.find("}\r\nend\r\ndefaultIndex:\r\n0\r\nend\r\n"), std::string::npos);
  }
  {
    COptionFileSource source;
    EXPECT_FALSE(source.Parse("option\tAddress\nname\tS\ts\n"));
    EXPECT_NE(source.GetMessage().find("no name in language G"), std::string::npos)
        << source.GetMessage();
  }
  {
    COptionFileSource source;
    ASSERT_TRUE(source.Parse(option + "default\t*\tInformal\n"));
    std::string bytes;
    EXPECT_FALSE(source.MakeFile(kLanguageGerman, bytes));
    EXPECT_NE(source.GetMessage().find("no default"), std::string::npos) << source.GetMessage();
  }
}

TEST(PivotTranslationsTest, ATargetWordCountsOnceForEachLastLegDictionaryThatKnowsIt) {
  struct SCase {
    const char* what;
    std::vector<CPivotTranslations::SLegEntries> lastLegs;  // one dictionary each
    const char* word;
    uint32_t dictionaries;
  };
  const SCase cases[] = {
      {"each dictionary that names the word counts one",
       {{{"enfant\nchild, infant\n"}, false}, {{"ni\xC3\xB1o\nchild\n"}, false}}, "child", 2},
      {"a word one dictionary names in many entries counts one",
       {{{"enfant\nchild\n", "gamin\nchild\n", "gosse\nkid, child\n"}, false}}, "child", 1},
      {"a dictionary from the target language names it as a headword",
       {{{"child\nenfant\n"}, true}, {{"infant\nenfant\n"}, true}}, "child", 1},
      {"the case of the word does not matter", {{{"Kind\nChild\n"}, false}}, "CHILD", 1},
      {"a word no dictionary knows counts none", {{{"enfant\nchild\n"}, false}}, "bairn", 0},
  };
  for (const SCase& c : cases) {
    CPivotTranslations pivots;
    pivots.BeginRoute();
    // The first leg's words are the source language's: they never count.
    pivots.AddLegEntries({"child\nenfant\n"}, true, false);
    for (const CPivotTranslations::SLegEntries& leg : c.lastLegs) {
      pivots.AddLegEntries(leg.entries, false, leg.inverted);
    }
    EXPECT_EQ(pivots.CountTargetDictionaries(c.word), c.dictionaries) << c.what;
  }
  // The first leg's words do not count.
  CPivotTranslations pivots;
  pivots.AddRouteEntries({"Kind\nenfant\n"}, false, {"enfant\nchild\n"}, false);
  EXPECT_EQ(pivots.CountTargetDictionaries("enfant"), 0u);
  EXPECT_EQ(pivots.CountTargetDictionaries("child"), 1u);
}

TEST(TranslationRankingTest, TheWordMoreDictionariesKnowWinsOnlyACloseCall) {
  struct SCase {
    const char* what;
    uint32_t routes[2];        // of reading 0 and reading 1
    uint32_t dictionaries[2];  // that know their translations
    uint8_t classes[2];
    const char* comments[2];
    bool firstComesFirst;  // reading 0 stays before reading 1
  };
  const SCase cases[] = {
      {"a route behind, the word more dictionaries know first", {12, 13}, {14, 13},
       {kPosNoun, kPosNoun}, {"", ""}, true},
      {"as many dictionaries: the routes decide", {12, 13}, {13, 13}, {kPosNoun, kPosNoun},
       {"", ""}, false},
      {"further apart than an eighth: the routes decide", {9, 11}, {14, 10}, {kPosNoun, kPosNoun},
       {"", ""}, false},
      {"few routes: one more is no chance", {1, 2}, {14, 3}, {kPosNoun, kPosNoun}, {"", ""},
       false},
      {"readings of two classes are no close call", {12, 13}, {14, 13}, {kPosNoun, kPosVerb},
       {"", ""}, false},
      {"on equal routes the better known noun comes first", {7, 7}, {5, 6}, {kPosNoun, kPosNoun},
       {"", ""}, false},
      {"on equal routes and dictionaries a label still goes after", {7, 7}, {6, 6},
       {kPosNoun, kPosNoun}, {"", "Slang"}, true},
      {"verbs: the routes decide", {12, 13}, {14, 13}, {kPosVerb, kPosVerb}, {"", ""}, false},
      {"verbs on equal routes: the order stays", {7, 7}, {5, 6}, {kPosVerb, kPosVerb}, {"", ""},
       true},
  };
  for (const SCase& c : cases) {
    std::vector<SRankedReading> readings;
    for (int i = 0; i < 2; ++i) {
      readings.push_back({RankTranslation(nullptr, "Kind", i == 0 ? "child" : "infant",
                                          c.comments[i], c.routes[i], false),
                          c.classes[i], c.dictionaries[i]});
    }
    RankCloseCallsByFrequency(readings);
    // A stable sort keeps reading 0 first unless reading 1 ranks lower.
    EXPECT_EQ(readings[1].rank < readings[0].rank, !c.firstComesFirst) << c.what;
    // The two share out the confirmations they had: a reading of another
    // class between them keeps its place.
    EXPECT_EQ(std::min(RankConfirmations(readings[0].rank), RankConfirmations(readings[1].rank)),
              std::min(c.routes[0], c.routes[1]))
        << c.what;
    EXPECT_EQ(std::max(RankConfirmations(readings[0].rank), RankConfirmations(readings[1].rank)),
              std::max(c.routes[0], c.routes[1]))
        << c.what;
  }
}

TEST_F(DirectionImportTest, OfTwoTranslationsCloseInRoutesTheOneMoreDictionariesKnowComesFirst) {
  // "infant" comes first in the entry and a route ahead of "child"; with
  // further dictionaries that know "child" (of routes that never reach the
  // headword) "child" comes first, without them the routes decide.
  struct SCase {
    const char* what;
    bool furtherDictionaries;
    std::vector<SReadingText> readings;
  };
  const SCase cases[] = {
      {"more dictionaries know child", true,
       {{"Kind", kPosNoun, "child"}, {"Kind", kPosNoun, "infant"}}},
      {"as many know both: a route ahead", false,
       {{"Kind", kPosNoun, "infant"}, {"Kind", kPosNoun, "child"}}},
  };
  for (const SCase& c : cases) {
    SDictdFixture fixture = WithDatabaseEntry();
    fixture.Add({"kind"}, "Kind <n, neut>\ninfant, child\n");
    CPivotTranslations routes;
    // Three pivot languages, each leg named by the dictionaries of both
    // directions; the third's reverse dictionary does not name "child".
    for (const char* pivot : {"enfant", "bambino", "crian\xC3\xA7\x61"}) {
      const std::string word = pivot;
      routes.BeginRoute();
      routes.AddLegEntries({"Kind <n, neut>\n" + word + "\n"}, true, false);
      routes.AddLegEntries({word + " <n>\nKind\n"}, true, true);
      routes.AddLegEntries({word + " <n>\ninfant, child\n"}, false, false);
      const bool third = word != "enfant" && word != "bambino";
      routes.AddLegEntries(third ? std::vector<std::string>{"infant <n>\n" + word + "\n"}
                                 : std::vector<std::string>{"infant <n>\n" + word + "\n",
                                                            "child <n>\n" + word + "\n"},
                           false, true);
    }
    if (c.furtherDictionaries) {
      // Five dictionaries know "child" so far, six "infant".
      for (const char* other : {"ni\xC3\xB1o <n>\nchild\n", "Kind <n>\nchild\n"}) {
        routes.AddRouteEntries({"Haus <n, neut>\ncasa\n"}, false, {other}, false);
      }
    }
    ASSERT_EQ(routes.CountRoutes("Kind", kPosNoun).at("infant"), 9u) << c.what;
    ASSERT_EQ(routes.CountRoutes("Kind", kPosNoun).at("child"), 8u) << c.what;
    CDirectionImport import(kLanguageGerman, kLanguageEnglish);
    import.SetRoutes(&routes);
    ASSERT_NO_FATAL_FAILURE(Import(import, fixture, false));
    EXPECT_EQ(Readings("KIND"), c.readings) << c.what;
  }
}

TEST_F(DirectionImportTest, OnlyADictionaryOfTheDirectionOutweighsTheCuratedFirstTranslation) {
  // The curated dictionary gives "tend", which no route spells; three
  // pivot languages lead to "nurse".
  struct SCase {
    const char* what;
    const char* ownEntry;  // the direction's own dictionary's, if any
    std::vector<SReadingText> readings;
  };
  const SCase cases[] = {
      {"the routes alone bring the other: the curated word first", nullptr,
       {{"pflegen", kPosVerb, "tend"}, {"pflegen", kPosVerb, "nurse"}}},
      {"the direction's own dictionary names the other too: it comes first",
       "pflegen <v>\nnurse\n",
       {{"pflegen", kPosVerb, "nurse"}, {"pflegen", kPosVerb, "tend"}}},
  };
  for (const SCase& c : cases) {
    SDictdFixture fixture = WithDatabaseEntry();
    if (c.ownEntry != nullptr) fixture.Add({"pflegen"}, c.ownEntry);
    CPivotTranslations pivots;
    for (const char* pivot : {"soigner", "cuidar", "curare"}) {
      const std::string word = pivot;
      pivots.AddRouteEntries({"pflegen <v>\n" + word + "\n"}, false,
                             {word + " <v>\nnurse\n"}, false);
    }
    ASSERT_EQ(pivots.CountRoutes("pflegen", kPosVerb).at("nurse"), 3u) << c.what;
    std::string curated = kPivotPairsMagic;
    SPivotEntry entry;
    ASSERT_TRUE(ParseApertiumLookup("^pflegen<vblex>/tend<vblex>$", entry));
    AppendPivotEntry(entry, curated);
    CDirectionImport import(kLanguageGerman, kLanguageEnglish);
    ASSERT_TRUE(import.AddCurated(curated)) << import.GetMessage();
    ASSERT_NO_FATAL_FAILURE(AddFixture(import, fixture, false));
    import.AddPivoted(pivots);
    import.SetRoutes(&pivots);
    ASSERT_NO_FATAL_FAILURE(WriteAndOpen(import));
    EXPECT_EQ(Readings("PFLEGEN"), c.readings) << c.what;
  }
}

TEST_F(DirectionImportTest, ACuratedFirstTranslationTheOthersBarelyConfirmKeepsItsOwnRank) {
  // Four pivot languages lead to "child", which the curated dictionary
  // gives second (two more: six); some of them to "boy" too, its first
  // (the curated dictionary's two counted for it as well).
  struct SCase {
    const char* what;
    uint32_t boyRoutes;
    std::vector<SReadingText> readings;
  };
  const SCase cases[] = {
      {"confirmed over two thirds as strongly as the best: the curated sense first", 3,
       {{"Kind", kPosNoun, "boy"}, {"Kind", kPosNoun, "child"}}},
      {"confirmed two thirds as strongly: the sense the other dictionaries agree on first", 2,
       {{"Kind", kPosNoun, "child"}, {"Kind", kPosNoun, "boy"}}},
  };
  for (const SCase& c : cases) {
    SDictdFixture fixture = WithDatabaseEntry();
    fixture.Add({"kind"}, "Kind <n, neut>\nchild\n");
    CPivotTranslations routes;
    const char* pivots[] = {"enfant", "bambino", "crian\xC3\xA7\x61", "ni\xC3\xB1o"};
    for (uint32_t p = 0; p < 4; ++p) {
      const std::string word = pivots[p];
      routes.AddRouteEntries({"Kind <n, neut>\n" + word + "\n"}, false,
                             {word + (p < c.boyRoutes ? " <n>\nchild, boy\n" : " <n>\nchild\n")},
                             false);
    }
    std::string curated = kPivotPairsMagic;
    SPivotEntry entry;
    ASSERT_TRUE(ParseApertiumLookup("^Kind<n><nt>/boy<n>/child<n>$", entry));
    AppendPivotEntry(entry, curated);
    CDirectionImport import(kLanguageGerman, kLanguageEnglish);
    import.SetRoutes(&routes);
    ASSERT_TRUE(import.AddCurated(curated)) << import.GetMessage();
    ASSERT_NO_FATAL_FAILURE(Import(import, fixture, false));
    EXPECT_EQ(Readings("KIND"), c.readings) << c.what;
  }
}

// The phrase tables of both languages, paired by meaning, give each source
// spelling of a meaning the target's first phrase as a formula
// (NonGrammatical), first in its entry with the imported readings behind
// it; a spelling after '~' is never read as the phrase, an expression the
// core holds keeps the core's reading, a meaning the target's table lacks
// gives none, a key too long for the dictionary is left to the words, and
// a table that does not parse fails.
TEST_F(DirectionImportTest, PhraseTablesGiveEachSpellingOfAMeaningTheTargetsPhraseFirst) {
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"danke"}, "danke\nthanks\n");
  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  ASSERT_TRUE(import.SetCore("@languages G E\nzu Hause\tAdv.\tat home\n")) << import.GetMessage();
  ASSERT_TRUE(import.AddPhrases("# German\nthanks\tdanke\tdanke sch\xC3\xB6n\nplease\t~bitte\n"
                                "home\tzu Hause\ndear-sirs\tSehr geehrte Damen und Herren\n"
                                "luck\tviel Gl\xC3\xBC" "ck\n"
                                "long\tmit den allerfreundlichsten und herzlichsten Gr\xC3\xBC\xC3\x9F" "en\n",
                                "thanks\tthank you\tthanks\nplease\tplease\nhome\tat home\n"
                                "dear-sirs\t~Dear Sir or Madam\tDear Sirs\n"
                                "long\tall the best\n"))
      << import.GetMessage();
  Import(import, fixture, false);

  EXPECT_EQ(Readings("DANKE"), (std::vector<SReadingText>{{"danke", kPosNonGrammatical, "thank you"},
                                                          {"danke", kPosNoun, "thanks"}}));
  EXPECT_EQ(Readings("DANKE SCHOEN"),
            (std::vector<SReadingText>{{"danke sch\xC3\xB6n", kPosNonGrammatical, "thank you"}}));
  EXPECT_EQ(Readings("SEHR GEEHRTE DAMEN UND HERREN"),
            (std::vector<SReadingText>{
                {"Sehr geehrte Damen und Herren", kPosNonGrammatical, "Dear Sir or Madam"}}));
  EXPECT_EQ(Readings("ZU HAUSE"), (std::vector<SReadingText>{{"zu Hause", kPosAdverb, "at home"}}));
  EXPECT_TRUE(Readings("BITTE").empty());
  EXPECT_TRUE(Readings("VIEL GLUECK").empty());
  EXPECT_TRUE(Readings("MIT DEN ALLERFREUNDLICHSTEN UND HERZLICHSTEN GRUESSEN").empty());

  CDirectionImport broken(kLanguageGerman, kLanguageEnglish);
  EXPECT_FALSE(broken.AddPhrases("thanks\n", "thanks\tthank you\n"));
  EXPECT_NE(broken.GetMessage().find("phrase line 1"), std::string::npos) << broken.GetMessage();
  CDirectionImport twice(kLanguageGerman, kLanguageEnglish);
  EXPECT_FALSE(twice.AddPhrases("thanks\tdanke\nthanks\tdanke sehr\n", "thanks\tthank you\n"));
}

// A spelling two meanings of a table share is read as the meaning the
// table gives first, whatever the meanings' names: "guten Tag" greets
// (hello) before it names the afternoon, in either order of the tables.
TEST_F(DirectionImportTest, APhraseTwoMeaningsShareIsTheMeaningItsTableGivesFirst) {
  struct SCase {
    const char* source;
    const char* expected;
  } const cases[] = {
      {"hello\thallo\tguten Tag\ngood-afternoon\tguten Tag\n", "hello"},
      {"good-afternoon\tguten Tag\nhello\thallo\tguten Tag\n", "good afternoon"},
  };
  for (const SCase& c : cases) {
    CDirectionImport import(kLanguageGerman, kLanguageEnglish);
    ASSERT_TRUE(import.SetCore("@languages G E\n")) << import.GetMessage();
    ASSERT_TRUE(import.AddPhrases(c.source, "good-afternoon\tgood afternoon\nhello\thello\thi\n"))
        << import.GetMessage();
    ASSERT_NO_FATAL_FAILURE(Import(import, WithDatabaseEntry(), false));
    EXPECT_EQ(Readings("GUTEN TAG"),
              (std::vector<SReadingText>{{"guten Tag", kPosNonGrammatical, c.expected}}))
        << c.source;
    EXPECT_EQ(Readings("HALLO"),
              (std::vector<SReadingText>{{"hallo", kPosNonGrammatical, "hello"}}))
        << c.source;
  }
}

// ---- Computing senses -------------------------------------------------------

TEST(ComputingSenseTest, ASensesComputingLabelFlagsItsWordsAndTheLabelledOnesPairApart) {
  // The label stands on one word of the sense and names the sense of all.
  SPivotEntry entry;
  ASSERT_TRUE(ExtractPivotEntry(
      "file <n>\n1. Computerdatei <fem>, Datei <fem> [comp.]\n2. Feile <fem> [mach.]\n"
      "3. Akte <fem>\n",
      entry));
  ASSERT_EQ(entry.translations.size(), 2u);
  EXPECT_EQ(entry.translations[0].text, "Computerdatei");
  EXPECT_TRUE(entry.translations[0].computing);
  EXPECT_EQ(entry.translations[1].text, "Akte");
  EXPECT_FALSE(entry.translations[1].computing);
  ASSERT_EQ(entry.computingTranslations.size(), 1u);
  EXPECT_EQ(entry.computingTranslations[0].text, "Datei");
  // Both flags come back from the pairs file, the labelled word apart.
  std::string bytes(kPivotPairsMagic);
  AppendPivotEntry(entry, bytes);
  CPivotPairReader reader(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  SPivotEntry read;
  ASSERT_TRUE(reader.Next(read));
  ASSERT_EQ(read.translations.size(), 2u);
  EXPECT_TRUE(read.translations[0].computing);
  EXPECT_FALSE(read.translations[1].computing);
  ASSERT_EQ(read.computingTranslations.size(), 1u);
  EXPECT_EQ(read.computingTranslations[0].text, "Datei");
  EXPECT_TRUE(read.computingTranslations[0].computing);
  // Every spelling of the label counts; a word labelled with a register
  // besides is a register word.
  for (const char* label : {"comp.", "Computer", "Informatik"}) {
    EXPECT_TRUE(IsComputingLabel(label)) << label;
  }
  EXPECT_FALSE(IsComputingLabel("techn."));
  ASSERT_TRUE(ExtractPivotEntry("command\nKommando [ugs.] [comp.]\n", entry));
  EXPECT_TRUE(entry.computingTranslations.empty());
  EXPECT_EQ(entry.registerTranslations.size(), 1u);
}

TEST(ComputingSenseTest, OnlyAPivotOfTheComputingSenseAloneLeadsToAComputingTarget) {
  CPivotTranslations routes;
  // English to Spanish through German; the German-English dictionary,
  // read inverted, gives the pivots' own senses, and labels.
  routes.AddRouteEntries({"Datei <n, fem>\n[comp.] computer file <n>, file <n>\n",
                          "Feile <n, fem>\nfile <n>\n", "Tag <n, masc>\nday <n>\n",
                          "Tag <n, neut>\n[comp.] tag <n>\n"},
                         true,
                         {"Datei <n, fem>\narchivo, fichero\n", "Feile <n, fem>\nlima\n",
                          "Tag <n, masc>\nd\u00eda, etiqueta\n"},
                         false);
  EXPECT_EQ(routes.FindComputingTargets("file", kPosNoun),
            (std::unordered_set<std::string>{"archivo", "fichero"}));
  // A class the headword's dictionary did not note asks every class.
  EXPECT_EQ(routes.FindComputingTargets("file", kPosUnknown),
            (std::unordered_set<std::string>{"archivo", "fichero"}));
  EXPECT_TRUE(routes.FindComputingTargets("file", kPosVerb).empty());
  // "Tag" has an everyday sense beside the labelled one: whatever the
  // label says, it leads to "día" as readily.
  EXPECT_TRUE(routes.FindComputingTargets("tag", kPosNoun).empty());
  EXPECT_TRUE(routes.FindComputingTargets("day", kPosNoun).empty());

  // The other way, from Spanish: the German-English dictionary is the
  // second leg, as it stands.
  CPivotTranslations back;
  back.AddRouteEntries({"archivo <n, m>\n1. Archiv <n, n>\n2. Datei <n, f> [Computer]\n"}, false,
                       {"Archiv <n, neut>\narchive <n>\n",
                        "Datei <n, fem>\n[comp.] computer file <n>, file <n>\n"},
                       false);
  EXPECT_EQ(back.FindComputingTargets("archivo", kPosNoun),
            (std::unordered_set<std::string>{"computer file", "file"}));
}

TEST(ComputingSenseTest, AComputingSenseComesFirstWhereTheEvidenceConfirmsItHalfAsWell) {
  struct SCase {
    const char* what;
    uint32_t everyday;   // the routes of reading 0, an everyday sense
    uint32_t computing;  // of reading 1, a computing sense
    uint8_t classes[2];
    bool registerMarked;  // reading 1's
    bool first;  // reading 1 comes first
  };
  const SCase cases[] = {
      {"half as well confirmed: first", 14, 7, {kPosNoun, kPosNoun}, false, true},
      {"better confirmed: first", 5, 9, {kPosNoun, kPosNoun}, false, true},
      {"a verb likewise", 16, 15, {kPosVerb, kPosVerb}, false, true},
      {"less than half: the evidence decides", 15, 7, {kPosNoun, kPosNoun}, false, false},
      {"unconfirmed: never", 0, 0, {kPosNoun, kPosNoun}, false, false},
      {"a register word stays behind", 4, 4, {kPosNoun, kPosNoun}, true, false},
      {"another class's reading says nothing", 30, 2, {kPosVerb, kPosNoun}, false, true},
  };
  for (const SCase& c : cases) {
    std::vector<SComputingReading> readings = {
        {RankTranslation(nullptr, "file", "lima", "", c.everyday, false), c.classes[0], false},
        {RankTranslation(nullptr, "file", "archivo", "", c.computing, false, false, false,
                         c.registerMarked),
         c.classes[1], true}};
    const uint32_t confirmed = RankConfirmations(readings[1].rank);
    RankComputingSenses(readings);
    EXPECT_EQ(IsComputingRank(readings[1].rank), c.first) << c.what;
    EXPECT_FALSE(IsComputingRank(readings[0].rank)) << c.what;
    if (c.classes[0] == c.classes[1]) {
      EXPECT_EQ(readings[1].rank < readings[0].rank, c.first || c.computing > c.everyday)
          << c.what;
    }
    // The confirmations stay, for the steps after.
    EXPECT_EQ(RankConfirmations(readings[1].rank), confirmed) << c.what;
  }
}

TEST_F(DirectionImportTest, AComputingSenseARouteReachesComesBeforeTheDictionarysFirst) {
  // German to English; the dictionary names the everyday sense first.
  SDictdFixture fixture = WithDatabaseEntry();
  fixture.Add({"ordner"}, "Ordner <n, masc>\nsteward <n>, folder <n>\n");
  fixture.Add({"tag"}, "Tag <n, masc>\nday <n>, tag <n>\n");
  CPivotTranslations routes;
  routes.BeginRoute(kLanguageFrench);
  // The German-French dictionary labels the computing sense of "Ordner".
  routes.AddLegEntries({"Ordner <n, masc>\nplacier <n, masc>\n",
                        "Ordner <n, masc>\n[comp.] dossier <n, masc>, "
                        "r\xC3\xA9pertoire <n, masc>\n",
                        "Tag <n, masc>\njour <n, masc>, balise <n, fem>\n"},
                       true, false);
  // The French-English dictionary gives "répertoire" its computing sense
  // alone, "balise" an everyday one besides.
  routes.AddLegEntries({"placier <n, masc>\nsteward <n>\n",
                        "r\xC3\xA9pertoire <n, masc>\n[comp.] directory <n>, folder <n>\n",
                        "jour <n, masc>\nday <n>\n", "balise <n, fem>\nbeacon <n>\n",
                        "balise <n, fem>\n[comp.] tag <n>\n"},
                       false, false);
  CDirectionImport import(kLanguageGerman, kLanguageEnglish);
  import.SetRoutes(&routes);
  Import(import, fixture, false);
  EXPECT_EQ(Readings("ORDNER"), (std::vector<SReadingText>{{"Ordner", kPosNoun, "folder"},
                                                           {"Ordner", kPosNoun, "steward"}}));
  EXPECT_EQ(Readings("TAG"), (std::vector<SReadingText>{{"Tag", kPosNoun, "day"},
                                                        {"Tag", kPosNoun, "tag"}}));
}

TEST(ComputingSenseTest, OnlyAFirstLegGivingTheHeadwordItsComputingSenseLeadsToOne) {
  // Spanish to English through German. "Abfrage" and "Datei" have their
  // computing sense alone in the German-English dictionary; the
  // German-Spanish one, read inverted, gives "consulta" for "Abfrage"
  // unlabelled, and Spanish-German labels "archivo": "Datei".
  CPivotTranslations routes;
  routes.AddRouteEntries({"Abfrage <n, fem>\n1. interrogaci\u00f3n, consulta\n",
                          "Sprechstunde <n, fem>\nconsulta\n"},
                         true,
                         {"Abfrage <n, fem>\n[comp.] query <n>, interrogation <n>\n",
                          "Sprechstunde <n, fem>\nconsultation <n>, surgery <n>\n"},
                         false);
  routes.AddRouteEntries({"archivo <n, m>\nDatei <n, f> [Computer]\n"}, false,
                         {"Datei <n, fem>\n[comp.] computer file <n>, file <n>\n"}, false);
  // An unlabelled pair reaches the pivot's narrow sense of an everyday
  // word: a text means the consultation.
  EXPECT_TRUE(routes.FindComputingTargets("consulta", kPosNoun).empty());
  EXPECT_EQ(routes.FindComputingTargets("archivo", kPosNoun),
            (std::unordered_set<std::string>{"computer file", "file"}));
}

}  // namespace
