/*
 * Tests of the codec that packs the word forms listed under a key into a zero-ended byte record
 * and reads them back. Each item stores how much of its text it shares with the key, the remaining
 * suffix, a code and its group and form numbers. Most values go into a compact layout checked here
 * byte for byte; those it would lose go into a wide layout, and those neither holds are refused.
 * Encode, Decode and RoundTrip carry the lists through the codec, with SForm as the plain value
 * that tests compare. Decoding needs the same key as encoding, because the shared prefix is not
 * stored.
 */
#include "storage/dictionaries/SecondaryIndexCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "storage/TableStatus.h"
#include "support/RefStringText.h"

namespace secondary_index_codec_test {

// Windows-1252 texts.
const char* const kCafe = "CAF\xC9";         // CAFÉ
const char* const kCafeLower = "caf\xE9";    // café
// The literal is split because a hex escape takes in every hex digit after it, and the d and c of
// "dchen" are such digits.
const char* const kMaedchen = "M\xE4" "dchen";  // Mädchen
const char* const kIrmao = "irm\xE3" "o";    // irmão

// Plain counterpart of CFormEntry. Its std::string can hold a zero byte, and the defaulted
// comparison lets whole lists be compared at once.
struct SForm {
  int32_t code;
  uint8_t group;
  uint8_t form;
  std::string text;

  bool operator==(const SForm&) const = default;
};

// GoogleTest finds this by its name and argument type and uses it in failure messages. The casts
// print group and form as numbers, not as characters.
void PrintTo(const SForm& form, std::ostream* out) {
  *out << "{" << form.code << ", " << int(form.group) << ", " << int(form.form) << ", \""
       << form.text << "\"}";
}

CCodedTextArray ListOf(const std::vector<SForm>& forms) {
  CCodedTextArray list;
  for (const SForm& form : forms) {
    // The length is passed explicitly, so a text with a zero byte inside reaches the codec whole.
    const CRefString text =
        CRefString::FromBytes(form.text.data(), static_cast<uint32_t>(form.text.size()));
    list.Append(MakeFormEntry(form.code, form.group, form.form, text));
  }
  return list;
}

std::vector<SForm> FormsOf(const CCodedTextArray& list) {
  std::vector<SForm> forms;
  for (const CFormEntry& item : list) {
    forms.push_back({item.code, item.formGroup, item.formNumber, Text(item.text)});
  }
  return forms;
}

// The record the codec makes of the list under the key, without its zero
// byte; empty when the codec refused it.
std::string Encode(CSecondaryIndexCodec& codec, const char* key, const std::vector<SForm>& forms) {
  codec.SetRecord(key, ListOf(forms));
  if (!codec.Encode()) return std::string();
  const uint32_t length = codec.GetRecordLength();
  // The reported length counts the closing zero byte, which the returned string leaves off.
  EXPECT_EQ(codec.GetBuffer()[length - 1], 0) << "a record ends in its zero byte";
  return std::string(reinterpret_cast<const char*>(codec.GetBuffer()), length - 1);
}

// The list the codec reads from the record bytes (a zero byte appended)
// stored under the key, as a keyed file would hand them over.
bool Decode(CSecondaryIndexCodec& codec, const char* key, const std::string& bytes,
            std::vector<SForm>& forms) {
  uint8_t* buffer = codec.Reserve(static_cast<uint32_t>(bytes.size() + 1));
  if (buffer == nullptr) return false;
  std::memcpy(buffer, bytes.data(), bytes.size());
  buffer[bytes.size()] = 0;
  // Clear empties the key as well as the list, so SetKey must come after it. The bytes already
  // placed in the buffer are still there for Decode.
  codec.Clear();
  codec.SetKey(key);
  if (!codec.Decode(static_cast<uint32_t>(bytes.size() + 1))) return false;
  forms = FormsOf(codec.GetList());
  return true;
}

// One codec does both directions; the Clear inside Decode makes sure the list compared is the one
// read from the bytes, not the one set for writing.
std::vector<SForm> RoundTrip(const char* key, const std::vector<SForm>& forms) {
  CSecondaryIndexCodec codec;
  const std::string bytes = Encode(codec, key, forms);
  // Encode returns an empty string both for a refusal and for an empty list, so the status tells
  // them apart.
  EXPECT_EQ(codec.GetStatus(), 0) << key;
  EXPECT_EQ(bytes.find('\0'), std::string::npos) << "no zero byte inside a record";
  std::vector<SForm> decoded;
  EXPECT_TRUE(Decode(codec, key, bytes, decoded)) << key;
  return decoded;
}

// Takes ints because values such as 'E' | 0x80 do not fit a signed char without narrowing.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string text;
  for (int byte : bytes) text += static_cast<char>(byte);
  return text;
}

// --- The compact layout, byte for byte ---

TEST(SecondaryIndexCodecTest, CompactItemsAreWrittenByteForByte) {
  // How the first case comes about: HOUSE shares 5 characters with HOUSES, stored as 5 + 1 = 6,
  // plus 0x80 as no suffix follows, giving 0x86. Code 2 is 0x02, 0xFF. Then come the form count 2
  // and one byte per form, group * 8 + form: 1 * 8 + 3 = 0x0B and 1 * 8 + 4 = 0x0C. GONE under GO
  // has a suffix, so its prefix byte is just 2 + 1 = 0x03.
  const struct {
    const char* name;
    const char* key;
    std::vector<SForm> forms;
    std::string bytes;
  } cases[] = {
      // No suffix: the prefix byte carries bit 7; a high byte 0 is 0xFF.
      {"prefix only", "HOUSES", {{2, 1, 3, "HOUSE"}, {2, 1, 4, "HOUSE"}},
       Bytes({0x86, 0x02, 0xFF, 0x02, 0x0B, 0x0C})},
      // A low byte 0 is 0xFF with 0x80 added to the high byte.
      {"code 256", "HOUSES", {{256, 1, 3, "HOUSE"}}, Bytes({0x86, 0xFF, 0x81, 0x01, 0x0B})},
      {"code 0", "HOUSES", {{0, 1, 3, "HOUSE"}}, Bytes({0x86, 0xFF, 0x80, 0x01, 0x0B})},
      {"code 0x1234", "HOUSES", {{0x1234, 1, 3, "HOUSE"}}, Bytes({0x86, 0x34, 0x12, 0x01, 0x0B})},
      // The suffix's last character carries bit 7.
      {"suffix", "GO", {{0, 2, 1, "GONE"}}, Bytes({0x03, 'N', 'E' | 0x80, 0xFF, 0x80, 0x01, 0x11})},
      {"nothing shared", "WENT", {{0, 2, 1, "GO"}},
       Bytes({0x01, 'G', 'O' | 0x80, 0xFF, 0x80, 0x01, 0x11})},
      // Items are separated by one comma.
      {"two items", "WENT", {{0, 2, 1, "GO"}, {0, 3, 5, "WEND"}},
       Bytes({0x01, 'G', 'O' | 0x80, 0xFF, 0x80, 0x01, 0x11, ',', 0x04, 'D' | 0x80, 0xFF, 0x80,
              0x01, 0x1D})},
  };
  for (const auto& c : cases) {
    CSecondaryIndexCodec codec;
    EXPECT_EQ(Encode(codec, c.key, c.forms), c.bytes) << c.name;
    std::vector<SForm> decoded;
    // Decoding the expected bytes, not the encoder's own, catches an error that both directions
    // share.
    ASSERT_TRUE(Decode(codec, c.key, c.bytes, decoded)) << c.name;
    EXPECT_EQ(decoded, c.forms) << c.name;
  }
}

// An item has a single code, so the second HOUSE comes back with 2 in place of its 9. HOUSING
// differs in text, starts a new item and keeps its 5.
TEST(SecondaryIndexCodecTest, NeighboursWithEqualTextsShareOneItemAndTheFirstCode) {
  const std::vector<SForm> decoded =
      RoundTrip("HOUSES", {{2, 1, 3, "HOUSE"}, {9, 1, 4, "HOUSE"}, {5, 2, 1, "HOUSING"}});
  EXPECT_EQ(decoded, (std::vector<SForm>{{2, 1, 3, "HOUSE"}, {2, 1, 4, "HOUSE"},
                                          {5, 2, 1, "HOUSING"}}));
}

TEST(SecondaryIndexCodecTest, ItemsWithoutTextAreLeftOut) {
  EXPECT_EQ(RoundTrip("GO", {{0, 1, 1, ""}, {0, 2, 1, "GONE"}}),
            (std::vector<SForm>{{0, 2, 1, "GONE"}}));
  // An empty list makes a record of the zero byte alone, which reads back as an empty list.
  EXPECT_EQ(RoundTrip("GO", {}), std::vector<SForm>{});
}

TEST(SecondaryIndexCodecTest, MoreThan255FormsOfOneTextTakeSeveralItems) {
  std::vector<SForm> forms;
  // The form count is one byte, so 300 forms cannot fit one item. Groups 1 to 31 and forms 0 to 7
  // keep each form byte between 0x08 and 0xFF, within the compact layout. The pairs repeat after
  // 248 forms, and the repeats must be kept.
  for (int i = 0; i < 300; ++i) forms.push_back({7, uint8_t(1 + i % 31), uint8_t(i % 8), "GONE"});
  EXPECT_EQ(RoundTrip("GO", forms), forms);
}

// --- Values the compact layout cannot hold ---

TEST(SecondaryIndexCodecTest, AccentedSuffixesReadBackAsWritten) {
  // In a compact suffix bit 7 marks the last character, so accented letters cannot be told from
  // that mark. The é of "café", 0xE9, would lose the bit and read back as 0x69, an "i"; the ä in
  // "Mädchen" would end the suffix early.
  const struct {
    const char* language;
    const char* key;
    const char* text;
  } cases[] = {
      // The headword as written shares nothing with the folded key.
      {"French", "CAFES", kCafeLower},
      {"French, upper case", "CAFES", kCafe},
      {"German", "MADCHEN", kMaedchen},
      {"Portuguese", "IRMAOS", kIrmao},
      {"only accents", "X", "\xE9\xE4\xE3"},
      // 0x80, the euro sign, is the byte that marks a wide item.
      {"euro sign", "X", "\x80"},
  };
  for (const auto& c : cases) {
    const std::vector<SForm> forms{{0, 1, 2, c.text}, {0, 1, 3, c.text}};
    EXPECT_EQ(RoundTrip(c.key, forms), forms) << c.language;
  }
}

TEST(SecondaryIndexCodecTest, AnAccentedItemKeepsItsNeighboursInTheCompactLayout) {
  CSecondaryIndexCodec codec;
  const std::string first = Encode(codec, "CAFES", {{0, 1, 1, "CAFE"}});
  const std::string last = Encode(codec, "CAFES", {{0, 1, 3, "CAFES"}});
  const std::string bytes =
      Encode(codec, "CAFES", {{0, 1, 1, "CAFE"}, {0, 1, 2, kCafe}, {0, 1, 3, "CAFES"}});
  // CAFE and CAFES are written as they would be alone; only CAFÉ between
  // them takes the wide layout.
  ASSERT_GT(bytes.size(), first.size() + last.size() + 2);
  EXPECT_EQ(bytes.substr(0, first.size() + 2),
            first + "," + char(CSecondaryIndexCodec::kWideItemMark));
  EXPECT_EQ(bytes.substr(bytes.size() - last.size() - 1), "," + last);
  std::vector<SForm> decoded;
  ASSERT_TRUE(Decode(codec, "CAFES", bytes, decoded));
  EXPECT_EQ(decoded,
            (std::vector<SForm>{{0, 1, 1, "CAFE"}, {0, 1, 2, kCafe}, {0, 1, 3, "CAFES"}}));
}

// Each value would break or collide in the compact layout. Group 0 with form 0 gives a zero byte,
// which ends the record. Code 0x7F00 becomes 0xFF, 0xFF, the same as 0x00FF, and 0x80FF becomes
// 0xFF, 0x80, the same as code 0. Group 32 needs 32 * 8 = 256, more than a byte, and group 1 with
// form 8 gives 16, the byte of group 2 with form 0.
TEST(SecondaryIndexCodecTest, ValuesTheCompactLayoutLosesReadBackAsWritten) {
  const struct {
    const char* name;
    SForm form;
  } cases[] = {
      {"form byte 0", {0, 0, 0, "GONE"}},
      {"code 0x7F00", {0x7F00, 1, 1, "GONE"}},
      {"code 0x8000", {0x8000, 1, 1, "GONE"}},
      {"code 0x80FF", {0x80FF, 1, 1, "GONE"}},
      {"code 0xFFFF", {0xFFFF, 1, 1, "GONE"}},
      {"code beyond 16 bits", {0x12345678, 1, 1, "GONE"}},
      {"negative code", {-1, 1, 1, "GONE"}},
      {"group above 31", {0, 32, 1, "GONE"}},
      {"form above 7", {0, 1, 8, "GONE"}},
      {"largest group and form", {0, 254, 254, "GONE"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundTrip("GO", {c.form}), std::vector<SForm>{c.form}) << c.name;
  }
}

TEST(SecondaryIndexCodecTest, CompactRecordsKeepTheirBytesWhenOtherItemsNeedTheWideLayout) {
  // Every value the compact layout holds is still written compactly: the
  // first item's bytes are those the compact layout alone gives.
  CSecondaryIndexCodec codec;
  const std::string alone = Encode(codec, "HOUSES", {{2, 1, 3, "HOUSE"}});
  // The second item cannot be compact: its code 0x8000 overflows the high byte and its form byte
  // would be zero.
  const std::string mixed = Encode(codec, "HOUSES", {{2, 1, 3, "HOUSE"}, {0x8000, 0, 0, "HOUS"}});
  EXPECT_EQ(mixed.substr(0, alone.size() + 1), alone + ",");
}

TEST(SecondaryIndexCodecTest, TheKeyIsMeasuredAsTheFileGivesItBack) {
  // Keys are cut to 40 characters and trimmed: a prefix shared with the
  // part cut off would be lost on reading.
  const std::string longKey(45, 'A');
  const std::string storedKey(40, 'A');
  // The text shares 44 characters with the long key but only 40 with the stored one. The prefix
  // must therefore count 40 and leave "AAAA" as suffix, or the reader would lack four characters.
  const std::string text(44, 'A');
  CSecondaryIndexCodec codec;
  const std::string bytes = Encode(codec, longKey.c_str(), {{0, 1, 1, text}});
  std::vector<SForm> decoded;
  ASSERT_TRUE(Decode(codec, storedKey.c_str(), bytes, decoded));
  EXPECT_EQ(decoded, (std::vector<SForm>{{0, 1, 1, text}}));
}

// Groups and forms up to 254 are held by the wide layout, so 255 is the first value refused. The
// 300 accented characters share nothing with GO and all fall into the suffix.
TEST(SecondaryIndexCodecTest, ItemsNeitherLayoutHoldsAreRefusedWithBadWriteParameters) {
  const struct {
    const char* name;
    SForm form;
  } cases[] = {
      {"group 255", {0, 255, 1, "GONE"}},
      {"form 255", {0, 1, 255, "GONE"}},
      {"a zero byte in the text", {0, 1, 1, std::string("GO\0NE", 5)}},
      {"a suffix over 254 characters", {0, 1, 1, std::string(300, '\xE9')}},
  };
  for (const auto& c : cases) {
    CSecondaryIndexCodec codec;
    codec.SetRecord("GO", ListOf({c.form}));
    EXPECT_FALSE(codec.Encode()) << c.name;
    EXPECT_EQ(codec.TakeStatus(), TBL_BAD_WRITE_PARAMETERS) << c.name;
  }
}

// --- Reading damaged records ---

TEST(SecondaryIndexCodecTest, DamagedRecordsAreRefusedAndLeaveTheListAlone) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"suffix runs out", Bytes({0x03, 'N'})},
      {"code cut", Bytes({0x86, 0x02})},
      {"forms cut", Bytes({0x86, 0x02, 0xFF, 0x03, 0x0B})},
      {"zero form count", Bytes({0x86, 0x02, 0xFF, 0x00})},
      {"zero inside the suffix", Bytes({0x03, 'N', 0x00, 'E' | 0x80, 0xFF, 0x80, 0x01, 0x11})},
      {"empty last character", Bytes({0x03, 0x80, 0xFF, 0x80, 0x01, 0x11})},
      {"wide item cut", Bytes({0x80, 0x01, 0x03, 'A'})},
      {"wide code without its high bit", Bytes({0x80, 0x01, 0x01, 0x81, 0x01, 0x80, 0x80, 0x80,
                                                0x01, 0x02, 0x02})},
      {"wide form zero", Bytes({0x80, 0x01, 0x01, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01, 0x00,
                                0x02})},
  };
  for (const auto& c : cases) {
    CSecondaryIndexCodec codec;
    std::vector<SForm> decoded;
    ASSERT_TRUE(Decode(codec, "GO", Bytes({0x03, 'N', 'E' | 0x80, 0xFF, 0x80, 0x01, 0x11}),
                       decoded));
    // The codec is cleared before each read, as a keyed file does; the
    // list it kept must not be half-filled by the damaged record.
    uint8_t* buffer = codec.Reserve(static_cast<uint32_t>(c.bytes.size() + 1));
    ASSERT_NE(buffer, nullptr);
    std::memcpy(buffer, c.bytes.data(), c.bytes.size());
    buffer[c.bytes.size()] = 0;
    EXPECT_FALSE(codec.Decode(static_cast<uint32_t>(c.bytes.size() + 1))) << c.name;
    EXPECT_EQ(codec.TakeStatus(), TBL_CORRUPT_FILE) << c.name;
    EXPECT_EQ(FormsOf(codec.GetList()), (std::vector<SForm>{{0, 2, 1, "GONE"}})) << c.name;
  }
}

// The buffer is 13 bytes long, but the zero byte is the eighth. Reading stops there, the bytes
// behind it add no form, and the record length becomes 8, the zero byte included.
TEST(SecondaryIndexCodecTest, ARecordEndsAtItsZeroByte) {
  CSecondaryIndexCodec codec;
  const std::string bytes = Bytes({0x03, 'N', 'E' | 0x80, 0xFF, 0x80, 0x01, 0x11, 0x00, 0x86,
                                   0x02, 0xFF, 0x01, 0x0B});
  uint8_t* buffer = codec.Reserve(static_cast<uint32_t>(bytes.size()));
  ASSERT_NE(buffer, nullptr);
  std::memcpy(buffer, bytes.data(), bytes.size());
  codec.SetKey("GO");
  ASSERT_TRUE(codec.Decode(static_cast<uint32_t>(bytes.size())));
  EXPECT_EQ(FormsOf(codec.GetList()), (std::vector<SForm>{{0, 2, 1, "GONE"}}));
  EXPECT_EQ(codec.GetRecordLength(), 8u);
}

TEST(SecondaryIndexCodecTest, GetRecordTrimsTheKeyAndCopiesTheList) {
  CSecondaryIndexCodec codec;
  codec.SetRecord("  GONE ", ListOf({{0, 1, 1, "GO"}}));
  CRefString key;
  CCodedTextArray list;
  codec.GetRecord(key, list);
  EXPECT_EQ(Text(key), "GONE");
  EXPECT_EQ(FormsOf(list), (std::vector<SForm>{{0, 1, 1, "GO"}}));
  codec.Clear();
  EXPECT_EQ(FormsOf(list).size(), 1u) << "a copy, not the codec's own list";
  EXPECT_TRUE(codec.GetList().IsEmpty());
  // Filled beforehand, so that the check fails if MakeKey leaves its argument untouched when the
  // codec's key is empty.
  CRefString cleared("x");
  codec.MakeKey(cleared);
  EXPECT_TRUE(cleared.IsEmpty());
}

}  // namespace secondary_index_codec_test
