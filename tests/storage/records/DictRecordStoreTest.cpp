/*
 * Checks how an entry word and its readings become a dictionary record and come back, in a keyed
 * form with a fixed key field and a flat form that starts with its own length. A round trip sets
 * readings on a store, lets Encode fill the buffer, copies the bytes out and loads them into a
 * store whose Decode trims and regroups the readings. The bytes of one entry are spelled out by
 * hand, and several damage cases alter or cut them. Failures travel as a status that blocks Encode
 * until taken, and a failed Decode leaves the entry word as it was.
 */
#include "storage/records/DictRecordStore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/RefStringText.h"

#include "base/containers/Arrays.h"
#include "model/grammar/AttributeTable.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "model/reading/EntryReadings.h"
#include "model/reading/ReadingHandles.h"
#include "model/words/WordBody.h"
#include "storage/TableStatus.h"

namespace dict_record_store_test {

using Bytes = std::vector<uint8_t>;

void Append(Bytes& bytes, std::initializer_list<uint8_t> more) {
  bytes.insert(bytes.end(), more.begin(), more.end());
}

// The record the store's last Encode left in its buffer.
Bytes Stored(CRecordCodec& codec) {
  // The result is a copy, so it stays valid when a later Load on the same store reuses the buffer.
  const uint8_t* buffer = codec.GetBuffer();
  if (buffer == nullptr) return {};
  return Bytes(buffer, buffer + codec.GetRecordLength());
}

// What a table does to read a record: clear, reserve the stored length
// plus 2, copy the bytes in and decode the first `length` of them.
bool Load(CRecordCodec& codec, const Bytes& record, uint32_t length) {
  codec.Clear();
  uint8_t* buffer = codec.Reserve(static_cast<uint32_t>(record.size()) + 2);
  if (buffer == nullptr) return false;
  // An empty vector may have a null data pointer, which memcpy must not be given. When length is
  // shorter than the record, the remaining bytes are copied as well, so a decoder that overruns
  // would find believable data.
  if (!record.empty()) std::memcpy(buffer, record.data(), record.size());
  return codec.Decode(length);
}

bool Load(CRecordCodec& codec, const Bytes& record) {
  return Load(codec, record, static_cast<uint32_t>(record.size()));
}

// An entry reading with every member the record carries.
struct ReadingSpec {
  // The text members point at characters they do not own, so a caller's string must live until
  // MakeReading has run.
  const char* text = "";
  uint8_t category = kPosNoun;
  uint8_t mark = 0;
  const char* string1 = "";
  uint8_t entryByte = 0;
  const char* specs = "";
  const char* string2 = "";
  const char* phraseKey = "";
  char flag1 = '*';
  char flag2 = '1';
  const char* recordText = "";
  int32_t extraNumber = 0;
};

CEntryInfoExHandle MakeReading(const ReadingSpec& spec) {
  CEntryInfoExHandle reading =
      MakeEntryInfoExHandle(spec.text, spec.category, spec.mark, GetZeroFeatureVector(),
                            CAttributeSet(), spec.string1, spec.string2, spec.phraseKey);
  // The specs are set as text while the attribute set above stays empty, so attribute bits seen
  // after a round trip must come from Decode.
  reading.FeatureSpecsRef().Assign(CFeatureSpecSet(CRefString(spec.specs)));
  reading.SetExtraFlag(spec.entryByte);
  reading.SetRecordFlag(spec.flag1);
  reading.SetRecordFlag2(spec.flag2);
  reading.SetRecordText(spec.recordText);
  reading.SetRecordValue(spec.extraNumber);
  return reading;
}

// The default "x" passes through Decode unchanged, whereas an empty string 1 would come back as
// one blank and a lone asterisk would make the keyed form drop the reading.
CEntryInfoExHandle Reading(const char* text, const char* string1 = "x") {
  ReadingSpec spec;
  spec.text = text;
  spec.string1 = string1;
  return MakeReading(spec);
}

// Gives the store an entry word of its own pair holding these readings.
void SetReadings(CDictRecordStore& store, std::initializer_list<CEntryInfoExHandle> readings) {
  CEntryWordHandle word;
  // The word starts as a sharer of the store's body and so has its language pair. Changing it
  // gives it a body of its own; the store sees the new readings once SetEntry hands them back.
  store.GetEntry(word);
  word.ClearReadings();
  for (const CEntryInfoExHandle& reading : readings) word.AppendReading(reading);
  store.SetEntry(word);
}

std::vector<std::string> EntryTexts(const CDictRecordStore& store) {
  std::vector<std::string> texts;
  const CEntryWordHandle& word = store.GetEntryWord();
  for (uint8_t i = 0; i < word.GetReadingCount(); ++i) {
    texts.push_back(Text(word.GetReadingEntryText(i)));
  }
  return texts;
}

std::vector<std::string> Strings1(const CDictRecordStore& store) {
  std::vector<std::string> texts;
  const CEntryWordHandle& word = store.GetEntryWord();
  for (uint8_t i = 0; i < word.GetReadingCount(); ++i) {
    texts.push_back(Text(word.GetReading(i).GetExtraText()));
  }
  return texts;
}

ReadingSpec HausSpec() {
  ReadingSpec spec;
  spec.text = "Haus";
  spec.category = kPosNoun;
  spec.string1 = "house";
  spec.specs = "+Neuter";
  return spec;
}

// The keyed record of the German entry Haus, byte for byte.
Bytes HausRecord() {
  // The key field is 41 bytes: a length byte and room for 40 characters, padded with zeros. The
  // reading count then sits at offset 41 and the first reading starts at offset 42.
  Bytes bytes = {0x04, 'H', 'A', 'U', 'S'};
  bytes.resize(41, 0);  // the rest of the key field
  Append(bytes, {0x01});
  // Entry text with a length byte, category, mark, string 1 with its length byte, entry byte: 5 +
  // 1 + 1 + 6 + 1 = 14 bytes.
  Append(bytes, {0x04, 'H', 'a', 'u', 's', 0x01, 0x00, 0x05, 'h', 'o', 'u', 's', 'e', 0x00});
  // The spec text has a two-byte length, low byte first, so 7 characters take 9 bytes.
  Append(bytes, {0x07, 0x00, '+', 'N', 'e', 'u', 't', 'e', 'r'});
  // These ten bytes hold the item count of field 7 (two bytes), the empty string 2, the empty
  // phrase key, a zero byte, the two flags each behind a 1 (0x2A is '*', 0x31 is '1') and the
  // empty record text.
  Append(bytes, {0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x2A, 0x01, 0x31, 0x00});
  Append(bytes, {0x00, 0x00, 0x00, 0x00});
  Append(bytes, {0, 0, 0, 0, 0, 0, 0});  // the tail of the reading
  // Two zero bytes close the record. The total is 41 + 1 + 14 + 9 + 10 + 4 + 7 + 2 = 88.
  Append(bytes, {0x00, 0x00});
  return bytes;
}

// The flat record of the same entry.
Bytes FlatHausRecord() {
  // 0x1F is 31, the whole record with these two length bytes included, low byte first; 0x01 is the
  // reading count. The reading takes 14 + 9 + 4 bytes and one zero byte closes the record: 3 + 27
  // + 1 = 31.
  Bytes bytes = {0x1F, 0x00, 0x01};
  Append(bytes, {0x04, 'H', 'a', 'u', 's', 0x01, 0x00, 0x05, 'h', 'o', 'u', 's', 'e', 0x00});
  Append(bytes, {0x07, 0x00, '+', 'N', 'e', 'u', 't', 'e', 'r'});
  Append(bytes, {0x00, 0x00, 0x00, 0x00, 0x00});
  return bytes;
}

class DictRecordStoreTest : public ::testing::Test {
 protected:
  // Resets the three kinds of failure armed in this fixture, so that a test that stops early
  // leaves none behind for the next.
  void TearDown() override {
    CAllocationFailures::Arm(kRecordBufferAllocations, 0);
    CAllocationFailures::Arm(kReadingBodyAllocations, 0);
    CAllocationFailures::Arm(kWordAllocations, 0);
  }

  // A store whose entry word has readings of several shapes, and its
  // record: for the truncation tests.
  static Bytes RichRecord(CDictRecordStore& store) {
    // The two readings fill different fields, so in the keyed form a cut can land inside a record
    // text, a second string, a phrase key or a long spec text.
    ReadingSpec first = HausSpec();
    first.recordText = "note";
    first.extraNumber = -2;
    ReadingSpec second;
    second.text = "H\xE4user";
    second.string1 = "houses";
    second.specs = "+Gender=n,pl+Animate";
    second.string2 = "two";
    second.phraseKey = "key";
    SetReadings(store, {MakeReading(first), MakeReading(second)});
    EXPECT_TRUE(store.Encode());
    return Stored(store);
  }

  CDictRecordStore store_{kLanguageGerman, kLanguageEnglish};
  CDict700RecordStore flat_{kLanguageGerman, kLanguageEnglish};
};

// --- The keyed record ---

TEST_F(DictRecordStoreTest, HausEncodesToTheEightyEightBytesOfItsRecord) {
  SetReadings(store_, {MakeReading(HausSpec())});
  ASSERT_TRUE(store_.Encode());
  EXPECT_EQ(store_.GetStatus(), 0);
  EXPECT_EQ(store_.GetRecordLength(), 88u);
  EXPECT_EQ(Stored(store_), HausRecord());
}

TEST_F(DictRecordStoreTest, HausRecordDecodesToItsReadingWithTheNeuterBit) {
  ASSERT_TRUE(Load(store_, HausRecord()));
  CEntryWordHandle entry;
  store_.GetEntry(entry);
  ASSERT_EQ(entry.GetReadingCount(), 1);
  EXPECT_EQ(entry.GetLanguage(), kLanguageGerman);
  EXPECT_EQ(entry.GetOtherLanguage(), kLanguageEnglish);
  const CEntryInfoHandle& reading = entry.GetReading(0);
  EXPECT_EQ(Text(reading.GetText()), "Haus");
  EXPECT_EQ(Text(reading.GetEntryText()), "Haus");
  EXPECT_EQ(reading.GetCategory(), kPosNoun);
  EXPECT_EQ(reading.GetMark(), 0);
  EXPECT_EQ(Text(reading.GetExtraText()), "house");
  EXPECT_EQ(reading.GetExtraFlag(), 0);
  EXPECT_EQ(Text(reading.GetFeatureSpecs().Format()), "+Neuter");
  // The record stores the name +Neuter, not a bit; Decode looks the name up for the reading's
  // category. The check below keeps a missing table row from passing as 0 equal to 0.
  EXPECT_EQ(reading.GetAttributes().GetMask(), FindAttributeMask("Neuter", kPosNoun));
  EXPECT_NE(reading.GetAttributes().GetMask(), 0u);
  EXPECT_EQ(Text(reading.GetString2()), "");
  EXPECT_EQ(Text(reading.GetPhraseKey()), "");
  EXPECT_EQ(reading.GetRecordFlag(), '*');
  EXPECT_EQ(reading.GetRecordFlag2(), '1');
  EXPECT_EQ(Text(reading.GetRecordText()), "");
  EXPECT_EQ(reading.GetRecordValue(), 0);
  EXPECT_EQ(reading.GetFeatures().GetByte(0), 0);
}

TEST_F(DictRecordStoreTest, EntryWithoutReadingsEncodesTheKeyItWasGiven) {
  // Without a reading there is no headword to make a key from, so Encode writes the key set here.
  // The record is the 41-byte key field, a reading count of 0 and the two closing bytes, 44 in
  // all.
  store_.SetKey("HAUS");
  ASSERT_TRUE(store_.Encode());
  Bytes expected = {0x04, 'H', 'A', 'U', 'S'};
  expected.resize(41, 0);
  Append(expected, {0x00, 0x00, 0x00});
  EXPECT_EQ(store_.GetRecordLength(), 44u);
  EXPECT_EQ(Stored(store_), expected);
}

TEST_F(DictRecordStoreTest, RecordWithoutReadingsDecodesToOneNonGrammaticalReading) {
  store_.SetKey("HAUS");
  ASSERT_TRUE(store_.Encode());
  const Bytes record = Stored(store_);
  CDictRecordStore reader(kLanguageGerman, kLanguageEnglish);
  // The reader was never given a key, so the "HAUS" in its one reading has to come from the key
  // field of the record.
  ASSERT_TRUE(Load(reader, record));
  const CEntryWordHandle& entry = reader.GetEntryWord();
  ASSERT_EQ(entry.GetReadingCount(), 1);
  const CEntryInfoHandle& reading = entry.GetReading(0);
  EXPECT_EQ(reading.GetCategory(), kPosNonGrammatical);
  EXPECT_EQ(Text(reading.GetText()), "HAUS");
  EXPECT_EQ(Text(reading.GetEntryText()), "HAUS");
  EXPECT_EQ(Text(reading.GetExtraText()), " ");
  EXPECT_EQ(reading.GetMark(), 0);
  EXPECT_EQ(reading.GetAttributes().GetMask(), 0u);
  EXPECT_TRUE(reading.GetString2().IsEmpty());
  EXPECT_TRUE(reading.GetPhraseKey().IsEmpty());
}

TEST_F(DictRecordStoreTest, KeyIsThePlainLetterUpperCaseHeadword) {
  struct Case {
    int32_t language;
    const char* headword;
    const char* key;
  };
  // Folding depends on the language: German spells umlauts out with an E and turns 0xDF into SS,
  // while the French and Spanish letters just lose their accents. The first literal is split
  // because its e would otherwise be read as a further hex digit of the escape.
  const Case cases[] = {
      {kLanguageGerman, "Stra\xDF" "e", "STRASSE"},
      {kLanguageGerman, "\xC4pfel", "AEPFEL"},
      {kLanguageGerman, "M\xFCller", "MUELLER"},
      {kLanguageFrench, "\xE9l\xE8ve", "ELEVE"},
      {kLanguageSpanish, "ni\xF1o", "NINO"},
      {kLanguageEnglish, "house", "HOUSE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.headword);
    CDictRecordStore store(c.language, kLanguageEnglish);
    // The second reading shows that the key comes from the first one alone.
    SetReadings(store, {Reading(c.headword), Reading("zzz")});
    CRefString key;
    store.MakeKey(key);
    EXPECT_EQ(Text(key), c.key);
    EXPECT_EQ(Text(MakeDictionaryKey(c.headword, c.language)), c.key);
    ASSERT_TRUE(store.Encode());
    const Bytes record = Stored(store);
    ASSERT_EQ(record[0], std::strlen(c.key));
    EXPECT_EQ(std::string(record.begin() + 1, record.begin() + 1 + record[0]), c.key);
  }
}

TEST_F(DictRecordStoreTest, KeyLongerThanTheFieldIsCutToFortyCharacters) {
  const std::string headword(45, 'a');
  // Cutting happens when the key field is written, not in MakeKey, which answers all 45
  // characters. The length byte then says 40, the reading count still lies at offset 41, and the
  // full headword survives in the reading's own entry text.
  SetReadings(store_, {Reading(headword.c_str())});
  CRefString key;
  store_.MakeKey(key);
  EXPECT_EQ(key.GetLength(), 45u);
  ASSERT_TRUE(store_.Encode());
  const Bytes record = Stored(store_);
  EXPECT_EQ(record[0], 40);
  EXPECT_EQ(std::string(record.begin() + 1, record.begin() + 41), std::string(40, 'A'));
  EXPECT_EQ(record[41], 1);

  CDictRecordStore reader(kLanguageGerman, kLanguageEnglish);
  ASSERT_TRUE(Load(reader, record));
  EXPECT_EQ(EntryTexts(reader), std::vector<std::string>{headword});
}

TEST_F(DictRecordStoreTest, MakeKeyWithoutReadingsAnswersTheKeySet) {
  CRefString key;
  store_.MakeKey(key);
  EXPECT_TRUE(key.IsEmpty());
  store_.SetKey("BAUM");
  store_.MakeKey(key);
  EXPECT_EQ(Text(key), "BAUM");
  // Readings take over from the key set.
  SetReadings(store_, {Reading("Haus")});
  store_.MakeKey(key);
  EXPECT_EQ(Text(key), "HAUS");
}

// A store that keys its records otherwise, as the journal does.
class CStampedStore : public CDictRecordStore {
 public:
  CStampedStore() : CDictRecordStore(kLanguageGerman, kLanguageEnglish) {}
  // Encode has to reach this override through the virtual call. The 10 characters go into the
  // fixed key field, so the record keeps its 88 bytes and everything from offset 41 on matches the
  // plain record of Haus.
  void MakeKey(CRefString& key) override { key = "HAUS 12345"; }
};

TEST_F(DictRecordStoreTest, EncodeWritesTheKeyAStoreBuiltOnItMakes) {
  CStampedStore store;
  SetReadings(store, {MakeReading(HausSpec())});
  ASSERT_TRUE(store.Encode());
  const Bytes record = Stored(store);
  ASSERT_EQ(record.size(), 88u);
  EXPECT_EQ(record[0], 10);
  EXPECT_EQ(std::string(record.begin() + 1, record.begin() + 11), "HAUS 12345");
  const Bytes haus = HausRecord();
  EXPECT_EQ(Bytes(record.begin() + 41, record.end()), Bytes(haus.begin() + 41, haus.end()));
}

// --- What Decode does to the readings ---

TEST_F(DictRecordStoreTest, DecodePutsLowerCaseReadingsFirst) {
  struct Case {
    const char* name;
    int32_t language;
    std::vector<const char*> stored;
    std::vector<std::string> decoded;
  };
  // In English the first character decides: "1st" contains lower case letters and still stays
  // behind "paris". German nouns begin with a capital, so there "Ab" and "Haus" count with the
  // lower case group and "AB" and "H1" do not. Inside a group the stored order is kept, and an
  // empty text goes to the second group.
  const Case cases[] = {
      {"English abbreviation before word", kLanguageEnglish, {"ABC", "abc"}, {"abc", "ABC"}},
      {"English capitalised word", kLanguageEnglish, {"Paris", "paris", "1st"},
       {"paris", "Paris", "1st"}},
      {"English empty text", kLanguageEnglish, {"", "dog"}, {"dog", ""}},
      {"German abbreviation before noun", kLanguageGerman, {"AB", "Ab"}, {"Ab", "AB"}},
      {"German keeps order inside groups", kLanguageGerman, {"HAUS", "Haus", "haus", "H1"},
       {"Haus", "haus", "HAUS", "H1"}},
      {"German empty text", kLanguageGerman, {"", "Haus"}, {"Haus", ""}},
      {"German accented capitals", kLanguageGerman, {"\xC4RA", "\xC4ra"}, {"\xC4ra", "\xC4RA"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDictRecordStore store(c.language, kLanguageEnglish);
    CEntryWordHandle word;
    store.GetEntry(word);
    for (const char* text : c.stored) word.AppendReading(Reading(text));
    store.SetEntry(word);
    ASSERT_TRUE(store.Encode());
    const Bytes record = Stored(store);
    CDictRecordStore reader(c.language, kLanguageEnglish);
    ASSERT_TRUE(Load(reader, record));
    EXPECT_EQ(EntryTexts(reader), c.decoded);
  }
}

TEST_F(DictRecordStoreTest, KeyedDecodeDropsAsteriskReadingsAndCutsComments) {
  // A reading is dropped when its string 1 begins with an asterisk and has nothing but blanks
  // after it once a bracketed comment is cut: a, b and c go. "*x" has more text and " *" does not
  // begin with the asterisk, so both stay.
  SetReadings(store_, {Reading("a", "*"), Reading("b", "*   "), Reading("c", "* [old sense]"),
                       Reading("d", "word [comment]"), Reading("e", ""), Reading("f", "*x"),
                       Reading("g", "[only a comment]"), Reading("h", " *")});
  ASSERT_TRUE(store_.Encode());
  const Bytes record = Stored(store_);
  ASSERT_TRUE(Load(store_, record));
  EXPECT_EQ(EntryTexts(store_), (std::vector<std::string>{"d", "e", "f", "g", "h"}));
  // Cutting starts at the bracket, so "word [comment]" keeps its blank. A string stored empty
  // becomes one blank, yet "[only a comment]", emptied by the cut, stays empty.
  EXPECT_EQ(Strings1(store_), (std::vector<std::string>{"word ", " ", "*x", "", " *"}));
}

TEST_F(DictRecordStoreTest, KeyedRecordWhoseReadingsAreAllDroppedDecodesEmpty) {
  SetReadings(store_, {Reading("Haus", "*")});
  ASSERT_TRUE(store_.Encode());
  const Bytes record = Stored(store_);
  ASSERT_TRUE(Load(store_, record));
  // Here one reading was stored and dropped, so the word ends up empty. This differs from a stored
  // count of 0, for which Decode supplies a reading of its own.
  EXPECT_EQ(store_.GetEntryWord().GetReadingCount(), 0);
  EXPECT_FALSE(store_.GetEntryWord().IsNull());
}

TEST_F(DictRecordStoreTest, AttributeBitsComeFromFeatureSpecNamesOfTheCategory) {
  struct Case {
    const char* specs;
    uint8_t category;
    uint32_t mask;
  };
  const uint32_t animate = FindAttributeMask("Animate", kPosNoun);
  const uint32_t neuter = FindAttributeMask("Neuter", kPosNoun);
  // These checks keep the cases meaningful: the two noun bits must exist, and Animate must be
  // unknown for verbs, or the verb case could not expect 0.
  ASSERT_NE(animate, 0u);
  ASSERT_NE(neuter, 0u);
  ASSERT_EQ(FindAttributeMask("Animate", kPosVerb), 0u);
  const Case cases[] = {
      {"+Animate", kPosNoun, animate},
      {"+Animate+Neuter", kPosNoun, animate | neuter},
      {"+Gender=n+Neuter", kPosNoun, neuter},
      {"+NoSuchAttribute", kPosNoun, 0},
      {"+Animate", kPosVerb, 0},
      {"", kPosNoun, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.specs);
    ReadingSpec spec = HausSpec();
    spec.specs = c.specs;
    spec.category = c.category;
    SetReadings(store_, {MakeReading(spec)});
    ASSERT_TRUE(store_.Encode());
    const Bytes record = Stored(store_);
    ASSERT_TRUE(Load(store_, record));
    const CEntryInfoHandle& reading = store_.GetEntryWord().GetReading(0);
    EXPECT_EQ(reading.GetAttributes().GetMask(), c.mask);
    // Feature specs stay whether or not they named an attribute.
    EXPECT_EQ(Text(reading.GetFeatureSpecs().Format()), c.specs);
  }
}

// The store remembers what the attribute table gave each name: every
// name of the table, under several parts of speech and over two passes
// through one store (more names than it remembers at once), still gives
// the table's bit, also where a name was met before under another part of
// speech.
TEST_F(DictRecordStoreTest, EveryAttributeNameKeepsItsTableBitOverRepeatedDecodes) {
  int named = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (uint32_t row = 1; row < kAttributeClosingRow; ++row) {
      const std::string specs = "+" + Text(GetAttributeInfo(row).name);
      // The category changes from decode to decode while store_ stays the same, so an answer
      // remembered for a noun and wrongly reused for a verb would show as a mismatch wherever the
      // table's masks differ.
      for (const uint8_t category : {kPosNoun, kPosVerb, kPosAdjective, kPosAdverb}) {
        SCOPED_TRACE(specs + " " + std::to_string(category));
        ReadingSpec spec = HausSpec();
        spec.specs = specs.c_str();
        spec.category = category;
        SetReadings(store_, {MakeReading(spec)});
        ASSERT_TRUE(store_.Encode());
        const Bytes record = Stored(store_);
        ASSERT_TRUE(Load(store_, record));
        const uint32_t mask = FindAttributeMask(GetAttributeInfo(row).name, category);
        EXPECT_EQ(store_.GetEntryWord().GetReading(0).GetAttributes().GetMask(), mask);
        // Counts the masks that are not 0; if none were found, the comparisons above would hold
        // with 0 on both sides and test nothing.
        if (mask != 0) ++named;
      }
    }
  }
  // The table names attributes of these parts of speech.
  EXPECT_GT(named, 0);
}

TEST_F(DictRecordStoreTest, SkippedItemsOfFieldSevenChangeNothing) {
  Bytes record = HausRecord();
  // Field 7 of the only reading sits after the feature specs.
  const size_t itemCount = 42 + 5 + 1 + 1 + 6 + 1 + 9;
  // The sum is 65: the start of the reading, then entry text, category, mark, string 1, entry byte
  // and the spec text with its length. The check guards against a changed layout.
  ASSERT_EQ(record[itemCount], 0);
  // Two items are announced and 8 bytes follow the two-byte count, 4 for each item. Decode must
  // step over exactly those bytes, or string 2, the flags and the number would be read from the
  // wrong place.
  record[itemCount] = 2;
  record.insert(record.begin() + itemCount + 2, {0x34, 0x12, 0x07, 0x08, 0xFF, 0xFF, 0x05, 0x06});
  ASSERT_TRUE(Load(store_, record));
  CDictRecordStore plain(kLanguageGerman, kLanguageEnglish);
  ASSERT_TRUE(Load(plain, HausRecord()));
  const CEntryInfoHandle& withItems = store_.GetEntryWord().GetReading(0);
  const CEntryInfoHandle& without = plain.GetEntryWord().GetReading(0);
  EXPECT_TRUE(withItems.Equals(without));
  EXPECT_EQ(withItems.GetRecordFlag(), without.GetRecordFlag());
  EXPECT_EQ(withItems.GetRecordFlag2(), without.GetRecordFlag2());
  EXPECT_EQ(withItems.GetRecordValue(), without.GetRecordValue());
  EXPECT_EQ(Text(withItems.GetFeatureSpecs().Format()), "+Neuter");
}

TEST_F(DictRecordStoreTest, EncodeThenDecodeKeepsEveryCarriedMember) {
  ReadingSpec capital;
  capital.text = "HAUS";
  capital.category = kPosNonGrammatical;
  capital.mark = 3;
  capital.string1 = "abbr.";
  capital.entryByte = 9;
  capital.specs = "+TPofS=1";
  capital.flag1 = '#';
  capital.flag2 = '2';
  capital.recordText = "record";
  capital.extraNumber = -123456;
  ReadingSpec noun = HausSpec();
  // A mark of 200 does not fit a signed byte, so it would come back changed if the mark were
  // handled as one.
  noun.mark = 200;
  noun.string2 = "Geb\xE4ude";
  noun.phraseKey = "nach Hause";
  noun.extraNumber = 0x7FFFFFFF;
  CEntryInfoExHandle nounReading = MakeReading(noun);
  // Not carried: the decoded reading has the zero vector.
  nounReading.FeaturesRef().SetByte(0, 0x55);
  SetReadings(store_, {MakeReading(capital), nounReading});
  ASSERT_TRUE(store_.Encode());
  const Bytes record = Stored(store_);

  CDictRecordStore reader(kLanguageGerman, kLanguageEnglish);
  ASSERT_TRUE(Load(reader, record));
  const CEntryWordHandle& entry = reader.GetEntryWord();
  ASSERT_EQ(entry.GetReadingCount(), 2);
  const ReadingSpec* expected[] = {&noun, &capital};  // regrouped
  for (uint8_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(expected[i]->text);
    const CEntryInfoHandle& reading = entry.GetReading(i);
    EXPECT_EQ(Text(reading.GetEntryText()), expected[i]->text);
    EXPECT_EQ(reading.GetCategory(), expected[i]->category);
    EXPECT_EQ(reading.GetMark(), expected[i]->mark);
    EXPECT_EQ(Text(reading.GetExtraText()), expected[i]->string1);
    EXPECT_EQ(reading.GetExtraFlag(), expected[i]->entryByte);
    EXPECT_EQ(Text(reading.GetFeatureSpecs().Format()), expected[i]->specs);
    EXPECT_EQ(Text(reading.GetString2()), expected[i]->string2);
    EXPECT_EQ(Text(reading.GetPhraseKey()), expected[i]->phraseKey);
    EXPECT_EQ(reading.GetRecordFlag(), expected[i]->flag1);
    EXPECT_EQ(reading.GetRecordFlag2(), expected[i]->flag2);
    EXPECT_EQ(Text(reading.GetRecordText()), expected[i]->recordText);
    EXPECT_EQ(reading.GetRecordValue(), expected[i]->extraNumber);
    EXPECT_EQ(reading.GetFeatures().GetByte(0), 0);
  }
}

// --- Damaged records ---

TEST_F(DictRecordStoreTest, EveryTruncatedRecordFailsWithoutReadingPastItsEnd) {
  CDictRecordStore writer(kLanguageGerman, kLanguageEnglish);
  const Bytes rich = RichRecord(writer);
  CDictRecordStore emptyWriter(kLanguageGerman, kLanguageEnglish);
  emptyWriter.SetKey("LEER");
  ASSERT_TRUE(emptyWriter.Encode());
  struct Case {
    const char* name;
    Bytes record;
  };
  const Case cases[] = {
      {"Haus", HausRecord()}, {"two readings", rich}, {"no readings", Stored(emptyWriter)}};
  for (const Case& c : cases) {
    for (uint32_t cut = 0; cut < c.record.size(); ++cut) {
      SCOPED_TRACE(std::string(c.name) + " cut at " + std::to_string(cut));
      // The rest of the record still in the buffer, beyond the length given.
      CDictRecordStore store(kLanguageGerman, kLanguageEnglish);
      SetReadings(store, {Reading("before")});
      // Bytes past the cut are still the right ones, so a decoder that ignored the given length
      // would succeed here and be caught.
      EXPECT_FALSE(Load(store, c.record, cut));
      EXPECT_EQ(store.GetStatus(), TBL_CORRUPT_FILE);
      // A buffer of exactly the cut length.
      CDictRecordStore tight(kLanguageGerman, kLanguageEnglish);
      // Here nothing valid lies beyond the cut, and an overrun past the spare byte leaves the
      // allocation, where a memory checker can see it.
      uint8_t* buffer = tight.Reserve(cut);
      ASSERT_NE(buffer, nullptr);
      if (cut != 0) std::memcpy(buffer, c.record.data(), cut);
      EXPECT_FALSE(tight.Decode(cut));
      EXPECT_EQ(tight.TakeStatus(), TBL_CORRUPT_FILE);
    }
    CDictRecordStore whole(kLanguageGerman, kLanguageEnglish);
    EXPECT_TRUE(Load(whole, c.record)) << c.name;
  }
}

TEST_F(DictRecordStoreTest, FailedDecodeLeavesTheEntryWordAsItWas) {
  SetReadings(store_, {Reading("vorher")});
  const CWordBodyBase* before = store_.GetEntryWord().GetBody();
  const Bytes record = HausRecord();
  // Load is not used here because its Clear would empty the entry word before Decode runs. Length
  // 60 ends inside the spec text, which fills offsets 58 to 64, so a complete headword lies before
  // the point of failure.
  uint8_t* buffer = store_.Reserve(static_cast<uint32_t>(record.size()));
  std::memcpy(buffer, record.data(), record.size());
  EXPECT_FALSE(store_.Decode(60));
  EXPECT_EQ(store_.GetEntryWord().GetBody(), before);
  EXPECT_EQ(EntryTexts(store_), std::vector<std::string>{"vorher"});
}

TEST_F(DictRecordStoreTest, CountsAndLengthsPastTheRecordAreRefused) {
  struct Case {
    const char* name;
    size_t offset;
    std::initializer_list<uint8_t> bytes;
  };
  const size_t reading = 42;
  // This is offset 56, the two-byte length of the spec text. The text ends at 64, so the item
  // count is at 65 and the record text length, nine bytes further on, at 74.
  const size_t specLength = reading + 5 + 1 + 1 + 6 + 1;
  // The last case announces 48 characters where 13 bytes are left after offset 74. A key length of
  // 41 is wrong for another reason: the record has that many bytes, but the key field holds only
  // 40 characters.
  const Case cases[] = {
      {"key longer than its field", 0, {41}},
      {"key length 255", 0, {0xFF}},
      {"more readings than stored", 41, {2}},
      {"255 readings", 41, {0xFF}},
      {"entry text past the end", reading, {0xFF}},
      {"spec text past the end", specLength, {0xFF, 0xFF}},
      {"items past the end", specLength + 9, {0x10, 0x00}},
      {"record text past the end", specLength + 9 + 2 + 1 + 1 + 5, {0x30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes record = HausRecord();
    std::copy(c.bytes.begin(), c.bytes.end(), record.begin() + c.offset);
    CDictRecordStore store(kLanguageGerman, kLanguageEnglish);
    EXPECT_FALSE(Load(store, record));
    EXPECT_EQ(store.GetStatus(), TBL_CORRUPT_FILE);
  }
}

TEST_F(DictRecordStoreTest, DecodeOfMoreThanTheBufferHoldsIsRefused) {
  const Bytes record = HausRecord();
  uint8_t* buffer = store_.Reserve(static_cast<uint32_t>(record.size()));
  std::memcpy(buffer, record.data(), record.size());
  EXPECT_FALSE(store_.Decode(static_cast<uint32_t>(record.size()) + 1));
  EXPECT_EQ(store_.GetStatus(), TBL_CORRUPT_FILE);

  CDictRecordStore fresh(kLanguageGerman, kLanguageEnglish);
  EXPECT_FALSE(fresh.Decode(0));
  EXPECT_EQ(fresh.GetStatus(), TBL_CORRUPT_FILE);
}

// --- Encode refusals and the status ---

TEST_F(DictRecordStoreTest, CountedStringOver255BytesIsRefusedNotCut) {
  // One byte holds a string's length, so 255 is the longest that fits; 256 would wrap to 0 and
  // lose the text.
  const std::string longest(255, 'x');
  const std::string tooLong(256, 'x');
  struct Case {
    const char* name;
    void (*set)(ReadingSpec&, const char*);
  };
  const Case cases[] = {
      {"entry text", [](ReadingSpec& s, const char* t) { s.text = t; }},
      {"string 1", [](ReadingSpec& s, const char* t) { s.string1 = t; }},
      {"string 2", [](ReadingSpec& s, const char* t) { s.string2 = t; }},
      {"phrase key", [](ReadingSpec& s, const char* t) { s.phraseKey = t; }},
      {"record text", [](ReadingSpec& s, const char* t) { s.recordText = t; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDictRecordStore store(kLanguageGerman, kLanguageEnglish);
    ReadingSpec spec = HausSpec();
    c.set(spec, longest.c_str());
    SetReadings(store, {MakeReading(spec)});
    ASSERT_TRUE(store.Encode());
    const Bytes record = Stored(store);
    CDictRecordStore reader(kLanguageGerman, kLanguageEnglish);
    ASSERT_TRUE(Load(reader, record));

    // The store has just encoded a good record, so this also shows that the refusal resets the
    // length: an old length would let a caller take the previous record for the new one.
    c.set(spec, tooLong.c_str());
    SetReadings(store, {MakeReading(spec)});
    EXPECT_FALSE(store.Encode());
    EXPECT_EQ(store.GetStatus(), TBL_BAD_WRITE_PARAMETERS);
    EXPECT_EQ(store.GetRecordLength(), 0u);
  }
}

TEST_F(DictRecordStoreTest, PendingStatusStopsEveryEncodeUntilTaken) {
  ReadingSpec spec = HausSpec();
  const std::string tooLong(300, 'x');
  spec.string2 = tooLong.c_str();
  SetReadings(store_, {MakeReading(spec)});
  ASSERT_FALSE(store_.Encode());

  SetReadings(store_, {MakeReading(HausSpec())});
  // The readings are now fine, but the status from the first try still blocks Encode. After
  // TakeStatus the same readings encode without being set again.
  EXPECT_FALSE(store_.Encode());
  EXPECT_TRUE(store_.HasFailed());
  EXPECT_EQ(store_.GetRecordLength(), 0u);
  EXPECT_EQ(store_.TakeStatus(), TBL_BAD_WRITE_PARAMETERS);

  ASSERT_TRUE(store_.Encode());
  EXPECT_EQ(Stored(store_), HausRecord());
}

TEST_F(DictRecordStoreTest, BufferThatCannotGrowLeavesNothingToWrite) {
  SetReadings(store_, {MakeReading(HausSpec())});
  CAllocationFailures::Arm(kRecordBufferAllocations, 1);
  EXPECT_FALSE(store_.Encode());
  EXPECT_EQ(store_.GetStatus(), TBL_MEMORY);
  EXPECT_EQ(store_.GetRecordLength(), 0u);
  EXPECT_EQ(store_.GetBuffer(), nullptr);
}

TEST_F(DictRecordStoreTest, LargeBufferIsReusedForSmallerRecords) {
  // In the longer record the second reading begins at offset 86 with 0x08 and 'H'. The shorter
  // record closes with two zero bytes at that place, so Encode has to write its zeros too; reused
  // memory does not hold them.
  SetReadings(store_, {MakeReading(HausSpec()), Reading("Hausboot", "houseboat")});
  ASSERT_TRUE(store_.Encode());
  const uint8_t* buffer = store_.GetBuffer();
  SetReadings(store_, {MakeReading(HausSpec())});
  ASSERT_TRUE(store_.Encode());
  EXPECT_EQ(store_.GetBuffer(), buffer);
  EXPECT_EQ(Stored(store_), HausRecord());
}

TEST_F(DictRecordStoreTest, DecodeShortOfMemoryFailsWithTheEntryUnchanged) {
  struct Case {
    const char* name;
    void (*inject)();
  };
  const Case cases[] = {
      {"reading", [] { CAllocationFailures::Arm(kReadingBodyAllocations, 1); }},
      {"entry word", [] { CAllocationFailures::Arm(kWordAllocations, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDictRecordStore store(kLanguageGerman, kLanguageEnglish);
    SetReadings(store, {Reading("vorher")});
    const Bytes record = HausRecord();
    uint8_t* buffer = store.Reserve(static_cast<uint32_t>(record.size()));
    std::memcpy(buffer, record.data(), record.size());
    // Armed this late because SetReadings needs allocations of the same kinds and would use up the
    // failure before Decode starts.
    c.inject();
    EXPECT_FALSE(store.Decode(static_cast<uint32_t>(record.size())));
    EXPECT_EQ(store.GetStatus(), TBL_MEMORY);
    EXPECT_EQ(EntryTexts(store), std::vector<std::string>{"vorher"});
  }
}

TEST_F(DictRecordStoreTest, StoreWithoutMemoryForItsEntryWordReportsIt) {
  // The constructor allocates the entry word, so the failure must be armed before the store
  // exists. The word is then null rather than empty.
  CAllocationFailures::Arm(kWordAllocations, 1);
  CDictRecordStore store(kLanguageGerman, kLanguageEnglish);
  EXPECT_EQ(store.GetStatus(), TBL_MEMORY);
  EXPECT_TRUE(store.GetEntryWord().IsNull());
  EXPECT_FALSE(store.Encode());
  // Clear makes an entry word of the pair once memory is back.
  store.Clear();
  EXPECT_EQ(store.GetEntryWord().GetLanguage(), kLanguageGerman);
}

// --- Entry word handling ---

TEST_F(DictRecordStoreTest, SetAndGetEntryShareTheWordBody) {
  CEntryWordHandle word;
  store_.GetEntry(word);
  EXPECT_EQ(word.GetBody(), store_.GetEntryWord().GetBody());
  word.AppendReading(Reading("Haus"));
  // The change unshared the caller's word; the store's is untouched.
  EXPECT_EQ(store_.GetEntryWord().GetReadingCount(), 0);
  store_.SetEntry(word);
  EXPECT_EQ(store_.GetEntryWord().GetBody(), word.GetBody());
  EXPECT_EQ(store_.GetEntryWord().GetBody()->GetRefCount(), 2);
  // GetEntryWord answers the store's own word, so this assigns it to itself. The count must stay
  // 2, one for the caller's word and one for the store.
  store_.SetEntry(store_.GetEntryWord());
  EXPECT_EQ(word.GetBody()->GetRefCount(), 2);
}

TEST_F(DictRecordStoreTest, ValueSlotsCarryTheEntryWordThroughTheCodecBase) {
  CEntryWordHandle word;
  store_.GetEntry(word);
  word.ClearReadings();
  word.AppendReading(MakeReading(HausSpec()));
  CRecordCodec& codec = store_;
  // A caller that knows just the base type passes the address of an entry word. As with SetEntry
  // the body is shared, so out and the store later hold the same one.
  codec.SetValue(&word);
  ASSERT_TRUE(codec.Encode());
  EXPECT_EQ(Stored(codec), HausRecord());
  CRefString key;
  codec.MakeKey(key);
  EXPECT_EQ(Text(key), "HAUS");

  ASSERT_TRUE(Load(codec, HausRecord()));
  CEntryWordHandle out;
  codec.GetValue(&out);
  EXPECT_EQ(out.GetBody(), store_.GetEntryWord().GetBody());
  EXPECT_EQ(EntryTexts(store_), std::vector<std::string>{"Haus"});
}

TEST_F(DictRecordStoreTest, DecodeGivesANewBodyAndLeavesHandedOutWordsAlone) {
  ASSERT_TRUE(Load(store_, HausRecord()));
  CEntryWordHandle first;
  store_.GetEntry(first);
  SetReadings(store_, {Reading("Baum", "tree")});
  ASSERT_TRUE(store_.Encode());
  ASSERT_TRUE(Load(store_, Stored(store_)));
  EXPECT_NE(store_.GetEntryWord().GetBody(), first.GetBody());
  EXPECT_EQ(Text(first.GetReadingEntryText(0)), "Haus");
  EXPECT_EQ(EntryTexts(store_), std::vector<std::string>{"Baum"});
}

TEST_F(DictRecordStoreTest, ClearEmptiesTheEntryWordWithoutTouchingSharers) {
  ASSERT_TRUE(Load(store_, HausRecord()));
  CEntryWordHandle shared;
  store_.GetEntry(shared);
  // The cleared store gets a word without readings; shared still holds the decoded body with its
  // reading, so Clear may not empty that body in place.
  store_.Clear();
  EXPECT_EQ(store_.GetEntryWord().GetReadingCount(), 0);
  EXPECT_EQ(store_.GetEntryWord().GetLanguage(), kLanguageGerman);
  EXPECT_EQ(store_.GetEntryWord().GetOtherLanguage(), kLanguageEnglish);
  EXPECT_EQ(shared.GetReadingCount(), 1);

  // A word of another pair handed in is not kept by Clear.
  CDictRecordStore french(kLanguageFrench, kLanguageEnglish);
  // A German word goes into a French store; Clear has to take the languages of the empty word from
  // the store, not from the word it holds.
  french.SetEntry(shared);
  french.Clear();
  EXPECT_EQ(french.GetEntryWord().GetLanguage(), kLanguageFrench);
  EXPECT_EQ(shared.GetReadingCount(), 1);
}

// --- The flat form ---

TEST_F(DictRecordStoreTest, FlatRecordHoldsItsLengthAndFieldsOneToNine) {
  ReadingSpec spec = HausSpec();
  // Record members are not part of the flat form.
  spec.recordText = "dropped";
  spec.extraNumber = 77;
  spec.flag1 = '#';
  SetReadings(flat_, {MakeReading(spec)});
  ASSERT_TRUE(flat_.Encode());
  EXPECT_EQ(flat_.GetRecordLength(), 31u);
  EXPECT_EQ(Stored(flat_), FlatHausRecord());
}

TEST_F(DictRecordStoreTest, FlatRecordDecodesWithoutRecordMembers) {
  Bytes record = FlatHausRecord();
  record[3 + 5 + 2 + 6] = 9;  // an entry byte that is not read back
  ASSERT_TRUE(Load(flat_, record));
  const CEntryWordHandle& entry = flat_.GetEntryWord();
  ASSERT_EQ(entry.GetReadingCount(), 1);
  const CEntryInfoHandle& reading = entry.GetReading(0);
  EXPECT_EQ(Text(reading.GetEntryText()), "Haus");
  EXPECT_EQ(Text(reading.GetExtraText()), "house");
  EXPECT_EQ(reading.GetAttributes().GetMask(), FindAttributeMask("Neuter", kPosNoun));
  EXPECT_EQ(reading.GetExtraFlag(), 0);
  EXPECT_EQ(reading.GetRecordFlag(), '*');
  EXPECT_EQ(reading.GetRecordFlag2(), '1');
  EXPECT_TRUE(reading.GetRecordText().IsEmpty());
  EXPECT_EQ(reading.GetRecordValue(), 0);
}

TEST_F(DictRecordStoreTest, FlatRecordWithoutReadingsDecodesToQuestionMarks) {
  ASSERT_TRUE(flat_.Encode());
  EXPECT_EQ(Stored(flat_), (Bytes{0x04, 0x00, 0x00, 0x00}));
  flat_.SetKey("HAUS");
  ASSERT_TRUE(Load(flat_, Stored(flat_)));
  ASSERT_EQ(flat_.GetEntryWord().GetReadingCount(), 1);
  const CEntryInfoHandle& reading = flat_.GetEntryWord().GetReading(0);
  EXPECT_EQ(Text(reading.GetEntryText()), "???");
  EXPECT_EQ(reading.GetCategory(), kPosNonGrammatical);
  EXPECT_EQ(Text(reading.GetExtraText()), " ");
}

TEST_F(DictRecordStoreTest, FlatDecodeKeepsAsteriskReadingsAndStillRegroups) {
  SetReadings(flat_, {Reading("HAUS", "* [old]"), Reading("Haus", ""), Reading("haus", "*")});
  ASSERT_TRUE(flat_.Encode());
  ASSERT_TRUE(Load(flat_, Stored(flat_)));
  EXPECT_EQ(EntryTexts(flat_), (std::vector<std::string>{"Haus", "haus", "HAUS"}));
  // Asterisk readings stay, but the other two edits still happen: an empty string 1 becomes a
  // blank and the bracketed comment is cut, leaving "* " with its blank.
  EXPECT_EQ(Strings1(flat_), (std::vector<std::string>{" ", "*", "* "}));
}

TEST_F(DictRecordStoreTest, FlatLengthWordIsNotTrusted) {
  Bytes record = FlatHausRecord();
  // A length word of 2 is smaller than the record, and Decode still reads the reading behind it:
  // the length passed in sets the limit.
  record[0] = 0x02;
  record[1] = 0x00;
  ASSERT_TRUE(Load(flat_, record));
  EXPECT_EQ(EntryTexts(flat_), std::vector<std::string>{"Haus"});
  // A length word claiming more does not let Decode read further.
  record[0] = 0xFF;
  record[1] = 0xFF;
  EXPECT_FALSE(Load(flat_, record, static_cast<uint32_t>(record.size()) - 1));
  EXPECT_EQ(flat_.GetStatus(), TBL_CORRUPT_FILE);
}

TEST_F(DictRecordStoreTest, EveryTruncatedFlatRecordFails) {
  CDict700RecordStore writer(kLanguageGerman, kLanguageEnglish);
  RichRecord(writer);
  const Bytes rich = Stored(writer);
  for (const Bytes& record : {FlatHausRecord(), rich, Bytes{0x04, 0x00, 0x00, 0x00}}) {
    for (uint32_t cut = 0; cut < record.size(); ++cut) {
      SCOPED_TRACE("cut at " + std::to_string(cut));
      CDict700RecordStore store(kLanguageGerman, kLanguageEnglish);
      EXPECT_FALSE(Load(store, record, cut));
      EXPECT_EQ(store.GetStatus(), TBL_CORRUPT_FILE);
      CDict700RecordStore tight(kLanguageGerman, kLanguageEnglish);
      uint8_t* buffer = tight.Reserve(cut);
      if (cut != 0) std::memcpy(buffer, record.data(), cut);
      EXPECT_FALSE(tight.Decode(cut));
    }
    CDict700RecordStore whole(kLanguageGerman, kLanguageEnglish);
    EXPECT_TRUE(Load(whole, record));
  }
}

TEST_F(DictRecordStoreTest, FlatRecordThatItsLengthWordCannotHoldIsRefused) {
  // A spec text the keyed form takes but the flat form's length cannot.
  const std::string specs = "+" + std::string(65530, 'A');
  // The spec has 65531 characters, within the 65535 its two-byte length can hold. With the other
  // 24 bytes the flat record would be 65555 bytes long, too many for its own two-byte length word;
  // the keyed form has no such word and accepts it.
  ReadingSpec spec = HausSpec();
  spec.specs = specs.c_str();
  SetReadings(store_, {MakeReading(spec)});
  ASSERT_TRUE(store_.Encode());
  SetReadings(flat_, {MakeReading(spec)});
  EXPECT_FALSE(flat_.Encode());
  EXPECT_EQ(flat_.GetStatus(), TBL_BAD_WRITE_PARAMETERS);
  EXPECT_EQ(flat_.GetRecordLength(), 0u);
  // Longer than its own length field: refused by both forms.
  const std::string tooLong = "+" + std::string(65535, 'A');
  spec.specs = tooLong.c_str();
  // Now the text has 65536 characters, one more than a two-byte length can express. The first
  // Encode of store_ succeeded, so no pending status explains this refusal.
  SetReadings(store_, {MakeReading(spec)});
  EXPECT_FALSE(store_.Encode());
  EXPECT_EQ(store_.GetStatus(), TBL_BAD_WRITE_PARAMETERS);
}

}  // namespace dict_record_store_test
