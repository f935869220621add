/*
 * Collects the rows, classes, ending rules and .MOD records of one language, checks them, and
 * turns them into the bytes of a .VER and a .MOD file. The Add methods test what can be judged
 * from one item and those before it; references between items wait for LayOut, so a row may be
 * named before it is defined. LayOut replaces names by numbers that count from 1, packs the texts
 * into one pool and then works out which forms exist; BuildVer writes the result in a fixed order
 * of sections. The first failure stays in the builder's status and message, and later calls return
 * it without doing more. BuildMorphologyTables runs the whole path from source text to bytes, and
 * WriteMorphologyTables puts those bytes into files.
 */
#include "morphology/MorphologyTableBuilder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "base/strings/ByteCoding.h"
#include "base/files/OpenByRole.h"
#include "model/grammar/LanguageTable.h"
#include "model/grammar/PartOfSpeech.h"
#include "morphology/FormCounts.h"
#include "morphology/MorphologyFileFormat.h"
#include "morphology/MorphologyText.h"

namespace {

// The ceiling for rows, distinct endings, ending rules, group entries and .MOD record bytes. The
// limits in the messages follow from it: 32,767 / 24 groups gives 1,365 classes, and 32,767 / 56
// bytes gives 585 records.
constexpr uint32_t kMaxSigned16 = 32767;
constexpr uint32_t kMaxStemLists = 255;  // an ending source keeps its stem's number in a byte
constexpr uint32_t kMaxClassId = 254;
constexpr uint32_t kMaxSuffixLength = 13;

// The text as a map key, taken with its length, so two texts share a number only when their bytes
// are identical.
std::string Key(const CRefString& text) {
  return std::string(text.GetText(), text.GetLength());
}

CRefString Quoted(const CRefString& text) {
  return "'" + text + "'";
}

CRefString Number(uint32_t value) {
  return CRefString::FromUnsigned(value, 0, 0, ' ');
}

CRefString PartOfSpeechName(uint8_t partOfSpeech) {
  const CRefString abbreviation = GetPartOfSpeechAbbreviation(partOfSpeech);
  return abbreviation.IsEmpty() ? Number(partOfSpeech) : abbreviation;
}

CRefString DescribeClass(const SParadigmClass& paradigmClass) {
  return "class " + Number(paradigmClass.id) + " " + Quoted(paradigmClass.name) + " of " +
         PartOfSpeechName(paradigmClass.partOfSpeech);
}

// Whether the ending tokens, paired with the stem tokens, give a form: the
// generation rules without a word ("!" none, "!!" the empty form, a stem
// list shorter than the endings none).
bool TokensGiveForm(const CRefString& stems, const CRefString& ending) {
  CFieldCursor endingTokens(ending);
  CFieldCursor stemTokens(stems);
  CRefString endingToken;
  CRefString stemToken;
  // A stem token is taken before the ending token is looked at, so even "!!" gives no form once
  // the stems have run out. The first "!" or "!!" decides, and tokens behind it are not read.
  while (endingTokens.Next(endingToken)) {
    if (!stemTokens.Next(stemToken)) return false;
    if (IsText(endingToken, "!")) return false;
    if (IsText(endingToken, "!!")) return true;
  }
  return true;
}

// The groups run from 1; the language's tables never use more than six forms.
uint8_t FormsOf(int32_t language, uint8_t partOfSpeech, uint8_t group) {
  const uint8_t forms = GetLanguageFormCount(language, partOfSpeech, group);
  return forms < kMaxFormNumber ? forms : kMaxFormNumber;
}

}  // namespace

// The tables as numbers, ready to be written.
struct CMorphologyTableBuilder::SLayout {
  struct SEnding {
    uint8_t flags;
    uint8_t stemNumber;
    CRefString text;
  };
  // Value 0 is the stem number, values 1 to 6 are the ending numbers of the forms, and the value
  // at kRowFallbackValue is the number of the fallback row.
  std::vector<std::array<uint16_t, kRowValueCount>> rows;
  std::vector<CRefString> stemTexts;  // stem number - 1
  std::vector<SEnding> endings;       // ending number - 1
  // References run parallel to stemTexts and endings. One holds the pool offset in its low 12 bits
  // and the text length in the 4 bits above.
  std::vector<uint16_t> stemReferences;
  std::vector<uint16_t> endingReferences;
  std::vector<uint8_t> pool;
  // How many classes the parts of speech before this one take up; adding a class id gives the
  // global class number.
  uint16_t classBase[kVerPartOfSpeechCount] = {};
  // The highest id in use, not the number of classes defined: ids 1 and 4 alone make it 4.
  uint16_t classCount[kVerPartOfSpeechCount] = {};
  CRefString classNames[kVerPartOfSpeechCount];
  // Where in groups the class's 24 entries start: 0 for the first class, 24 for the second.
  std::vector<uint16_t> classBases;        // by global class number - 1
  std::vector<uint8_t> classPartOfSpeech;  // by global class number - 1
  std::vector<uint16_t> groups;
  // One vector a class: byte g stands for group g, and bit f - 1 in it for form f.
  std::vector<std::array<uint8_t, kFeatureVectorSize>> vectors;
};

// Only the first failure is recorded, and its status is returned even when a later one is
// reported, so the message and the status belong together.
int32_t CMorphologyTableBuilder::Fail(int32_t status, const CRefString& message) {
  if (status_ == kMorphBuildOk) {
    status_ = status;
    message_ = message;
  }
  return status_;
}

int32_t CMorphologyTableBuilder::SetLanguage(int32_t language) {
  if (status_ != kMorphBuildOk) return status_;
  // A second language line that passes this test replaces the first.
  if (language < kLanguageEnglish || language > kLanguagePortuguese) {
    return Fail(kMorphBuildNoLanguage,
                "language " + Number(static_cast<uint32_t>(language)) + " is none of 1000 to 1005");
  }
  language_ = language;
  return kMorphBuildOk;
}

int32_t CMorphologyTableBuilder::AddRow(const SParadigmRow& row) {
  if (status_ != kMorphBuildOk) return status_;
  if (row.name.IsEmpty()) return Fail(kMorphBuildBadValue, "a row needs a name");
  // Classes and fallbacks refer to rows by name, so a name must be unique. Text lengths and the
  // fallback are left to LayOutRows, where a row defined further down is also known.
  for (const SParadigmRow& other : rows_) {
    if (SameText(other.name, row.name)) {
      return Fail(kMorphBuildDuplicate, "row " + Quoted(row.name) + " is defined twice");
    }
  }
  rows_.push_back(row);
  return kMorphBuildOk;
}

int32_t CMorphologyTableBuilder::AddClass(const SParadigmClass& paradigmClass) {
  if (status_ != kMorphBuildOk) return status_;
  if (paradigmClass.partOfSpeech >= kVerPartOfSpeechCount) {
    return Fail(kMorphBuildBadValue,
                DescribeClass(paradigmClass) + ": parts of speech run from 0 to 21");
  }
  if (paradigmClass.id == 0 || paradigmClass.id > kMaxClassId) {
    return Fail(kMorphBuildBadClassId,
                DescribeClass(paradigmClass) +
                    ": class ids run from 1 to 254 (0 and 255 mean \"not inflected\")");
  }
  // LayOutClasses joins the names with '|' and finds a class by its position in that list, so a
  // '|' inside a name would shift the names behind it.
  if (paradigmClass.name.ContainsChar('|', 0, 0)) {
    return Fail(kMorphBuildBadValue,
                DescribeClass(paradigmClass) + ": a class name cannot hold '|'");
  }
  for (const SParadigmClass& other : classes_) {
    // Ids are counted separately for each part of speech; the same id under two of them is no
    // duplicate.
    if (other.partOfSpeech == paradigmClass.partOfSpeech && other.id == paradigmClass.id) {
      return Fail(kMorphBuildDuplicate, DescribeClass(paradigmClass) + " is defined twice");
    }
  }
  classes_.push_back(paradigmClass);
  return kMorphBuildOk;
}

int32_t CMorphologyTableBuilder::AddEndingRule(const SEndingRuleSource& rule) {
  if (status_ != kMorphBuildOk) return status_;
  const CRefString what =
      "ending rule " + Quoted(rule.text) + " of " + PartOfSpeechName(rule.partOfSpeech);
  if (rule.text.GetLength() > kEndingRuleTextMaxLength) {
    return Fail(kMorphBuildTextTooLong, what + ": the text has " + Number(rule.text.GetLength()) +
                                            " characters, at most 11 fit");
  }
  if (rule.partOfSpeech >= kVerPartOfSpeechCount || rule.suffixLength > kMaxSuffixLength ||
      rule.result == 0 || rule.result > 255) {
    return Fail(
        kMorphBuildBadValue,
        what + ": the part of speech runs to 21, the suffix length to 13, the class from 1 to 255");
  }
  endingRules_.push_back(rule);
  return kMorphBuildOk;
}

int32_t CMorphologyTableBuilder::AddModRecord(const SModRecordSource& record) {
  if (status_ != kMorphBuildOk) return status_;
  const CRefString what = "record " + Number(static_cast<uint32_t>(record.code)) + " of " +
                          PartOfSpeechName(record.partOfSpeech);
  if (record.text.GetLength() > kModTextMaxLength) {
    return Fail(kMorphBuildTextTooLong, what + ": the pattern text has " +
                                            Number(record.text.GetLength()) +
                                            " characters, at most 21 fit");
  }
  if (record.condition.GetLength() > kModConditionMaxLength) {
    return Fail(kMorphBuildTextTooLong, what + ": the condition has " +
                                            Number(record.condition.GetLength()) +
                                            " characters, at most 29 fit");
  }
  if (record.partOfSpeech >= kVerPartOfSpeechCount || record.code < -32768 || record.code > 32767) {
    return Fail(kMorphBuildBadValue, what + ": the part of speech runs to 21, the code is 16-bit");
  }
  // Tested before the record is added: 585 records of 56 bytes take 32,760 bytes, and one more
  // would make 32,816, past the 32,767 limit.
  if (modRecords_.size() + 1 > kMaxSigned16 / kModRecordSize) {
    return Fail(kMorphBuildTooMany, what + ": a .MOD file holds at most 585 records");
  }
  modRecords_.push_back(record);
  return kMorphBuildOk;
}

// --- Layout ---------------------------------------------------------------------

CRefString CMorphologyTableBuilder::DescribeRowUse(uint32_t rowIndex) const {
  const CRefString what = "row " + Quoted(rows_[rowIndex].name);
  for (const SParadigmClass& paradigmClass : classes_) {
    for (const SParadigmGroup& group : paradigmClass.groups) {
      if (group.kind == EGroupKind::kRow && SameText(group.row, rows_[rowIndex].name)) {
        return DescribeClass(paradigmClass) + ", " + what;
      }
    }
  }
  return what + " (no class names it)";
}

int32_t CMorphologyTableBuilder::LayOutRows(SLayout& layout) {
  if (rows_.size() > kMaxSigned16) {
    // Index 32,767 is the first row beyond the limit, and it exists because the size was just
    // found to be larger.
    return Fail(kMorphBuildTooMany, "more than 32,767 rows: " + DescribeRowUse(kMaxSigned16));
  }
  std::map<std::string, uint32_t> rowNumbers;
  // Numbered in a pass of its own, before any row is laid out, so that a fallback may name a row
  // that comes later. The number is the position plus 1.
  for (uint32_t i = 0; i < rows_.size(); ++i) rowNumbers[Key(rows_[i].name)] = i + 1;
  std::map<std::string, uint32_t> stemNumbers;
  std::map<std::tuple<uint8_t, uint8_t, std::string>, uint32_t> endingNumbers;
  for (uint32_t i = 0; i < rows_.size(); ++i) {
    const SParadigmRow& row = rows_[i];
    std::array<uint16_t, kRowValueCount> values{};
    if (row.stems.GetLength() > kPoolTextMaxLength) {
      return Fail(kMorphBuildTextTooLong,
                  DescribeRowUse(i) + ": the stem patterns " + Quoted(row.stems) + " have " +
                      Number(row.stems.GetLength()) + " characters, at most 15 fit");
    }
    if (!row.stems.IsEmpty()) {
      // An equal stem list met again keeps its first number, because emplace leaves an existing
      // entry alone.
      auto [at, added] = stemNumbers.emplace(Key(row.stems), layout.stemTexts.size() + 1);
      if (added) layout.stemTexts.push_back(row.stems);
      // Tested after the insertion, so the 256th distinct list fails before its number is cut to
      // the one byte an ending source has for it.
      if (layout.stemTexts.size() > kMaxStemLists) {
        return Fail(kMorphBuildTooMany,
                    DescribeRowUse(i) + ": more than 255 distinct stem pattern lists");
      }
      values[0] = static_cast<uint16_t>(at->second);
    }
    for (uint32_t f = 0; f < 6; ++f) {
      const CRefString& ending = row.endings[f];
      // The value stays 0, and ComputeVectors then looks for the form in the fallback row.
      if (ending.IsEmpty()) continue;
      if (ending.GetLength() > kPoolTextMaxLength) {
        return Fail(kMorphBuildTextTooLong, DescribeRowUse(i) + ": the ending of form " +
                                                Number(f + 1) + " " + Quoted(ending) + " has " +
                                                Number(ending.GetLength()) +
                                                " characters, at most 15 fit");
      }
      // Tokens separated by ',' are applied together: recognition undoes
      // them as a two-part ending.
      const auto flags =
          static_cast<uint8_t>(row.flags | (ending.ContainsChar(',', 0, 0) ? kEndingTwoPart : 0));
      const auto stem = static_cast<uint8_t>(values[0]);
      // Flags and stem number belong to the key because they are stored with the ending. Two rows
      // with the ending "s" share one entry when both also agree; with different stems they get
      // two entries, whose texts still share bytes in the pool.
      auto [at, added] = endingNumbers.emplace(std::make_tuple(flags, stem, Key(ending)),
                                               layout.endings.size() + 1);
      if (added) layout.endings.push_back({flags, stem, ending});
      if (layout.endings.size() > kMaxSigned16) {
        return Fail(kMorphBuildTooMany, DescribeRowUse(i) + ": more than 32,767 distinct endings");
      }
      values[f + 1] = static_cast<uint16_t>(at->second);
    }
    values[kRowFallbackValue] = kNoEntry;
    if (!row.fallback.IsEmpty()) {
      const auto found = rowNumbers.find(Key(row.fallback));
      if (found == rowNumbers.end()) {
        return Fail(kMorphBuildUnknownRow, DescribeRowUse(i) + ": the fallback row " +
                                               Quoted(row.fallback) + " is not defined");
      }
      values[kRowFallbackValue] = static_cast<uint16_t>(found->second);
    }
    layout.rows.push_back(values);
  }
  return kMorphBuildOk;
}

int32_t CMorphologyTableBuilder::LayOutClasses(SLayout& layout) {
  // Built from the same order as in LayOutRows, so both give a row the same number.
  std::map<std::string, uint32_t> rowNumbers;
  for (uint32_t i = 0; i < rows_.size(); ++i) rowNumbers[Key(rows_[i].name)] = i + 1;
  // The class of each (part of speech, id), to lay the classes out in order.
  std::map<std::pair<uint8_t, uint32_t>, const SParadigmClass*> byId;
  // AddClass has refused duplicates, so no entry is overwritten here. The pointers hold because
  // classes_ does not change during the layout.
  for (const SParadigmClass& paradigmClass : classes_) {
    byId[{paradigmClass.partOfSpeech, paradigmClass.id}] = &paradigmClass;
    uint16_t& count = layout.classCount[paradigmClass.partOfSpeech];
    if (paradigmClass.id > count) count = static_cast<uint16_t>(paradigmClass.id);
  }
  if (byId.count({0, 1}) == 0) {
    return Fail(kMorphBuildNoBaseClass, "part of speech 0 (" + PartOfSpeechName(0) +
                                            ") needs a class 1: loading checks the tables by it");
  }
  uint32_t globalClasses = 0;
  for (uint8_t pos = 0; pos < kVerPartOfSpeechCount; ++pos) {
    layout.classBase[pos] = static_cast<uint16_t>(globalClasses);
    // Runs over the ids up to the highest, gaps included, because a class is found by base plus
    // id. With ids 1 and 4 defined, 2 and 3 get 24 entries without a row and an empty name.
    for (uint32_t id = 1; id <= layout.classCount[pos]; ++id) {
      const auto found = byId.find({pos, id});
      const SParadigmClass* paradigmClass = found == byId.end() ? nullptr : found->second;
      ++globalClasses;
      // Tested before the class is added: 1,365 classes make 32,760 group entries, and one more
      // would make 32,784.
      if (globalClasses * kGroupsPerClass > kMaxSigned16) {
        return Fail(kMorphBuildTooMany, "more than 1,365 classes in all, at class " + Number(id) +
                                            " of " + PartOfSpeechName(pos));
      }
      // Taken before this class's entries are appended, so it points at the first of them.
      layout.classBases.push_back(static_cast<uint16_t>(layout.groups.size()));
      layout.classPartOfSpeech.push_back(pos);
      // Names stand in id order; a missing class leaves an empty name.
      if (id > 1) layout.classNames[pos].AppendChar('|');
      if (paradigmClass != nullptr) layout.classNames[pos].Append(paradigmClass->name);
      for (uint32_t g = 0; g < kGroupsPerClass; ++g) {
        uint16_t entry = kGroupHasNoRow;
        const SParadigmGroup* group =
            paradigmClass != nullptr ? &paradigmClass->groups[g] : nullptr;
        if (group != nullptr && group->kind == EGroupKind::kNoForms) entry = kGroupHasNoForms;
        if (group != nullptr && group->kind == EGroupKind::kRow) {
          const auto row = rowNumbers.find(Key(group->row));
          const CRefString where = DescribeClass(*paradigmClass) + ", group " + Number(g + 1);
          if (row == rowNumbers.end()) {
            return Fail(kMorphBuildUnknownRow,
                        where + ": row " + Quoted(group->row) + " is not defined");
          }
          // A row number and the "no forms" mark share the same 16 bits. Only a class that names
          // the row directly is refused; as a fallback, number 255 is stored in another field and
          // keeps its meaning.
          if (row->second == kGroupHasNoForms) {
            return Fail(kMorphBuildRowNumber255,
                        where + ", row " + Quoted(group->row) +
                            ": the row is number 255, which the group table reads as \"no forms\"; "
                            "define another row before it");
          }
          entry = static_cast<uint16_t>(row->second);
        }
        layout.groups.push_back(entry);
      }
    }
    // Classes past the last name read an empty name anyway.
    layout.classNames[pos].TrimRight('|');
  }
  return kMorphBuildOk;
}

// Must run before BuildVer copies the names into the header's fixed records, since the copy there
// relies on this limit.
int32_t CMorphologyTableBuilder::CheckClassNames(const SLayout& layout) {
  for (uint8_t pos = 0; pos < kVerPartOfSpeechCount; ++pos) {
    const uint32_t length = layout.classNames[pos].GetLength();
    if (length <= kVerClassNamesMaxLength) continue;
    // A list longer than the limit has come from at least one class, so the search finds one. The
    // message names the class with the highest id.
    const SParadigmClass* last = nullptr;
    for (const SParadigmClass& paradigmClass : classes_) {
      if (paradigmClass.partOfSpeech == pos && (last == nullptr || paradigmClass.id > last->id)) {
        last = &paradigmClass;
      }
    }
    return Fail(kMorphBuildClassNames, DescribeClass(*last) + ": the class names of " +
                                           PartOfSpeechName(pos) + " take " + Number(length) +
                                           " characters with their separators, at most 125 fit");
  }
  return kMorphBuildOk;
}

namespace {

// One distinct text of the pool and where it was placed.
struct SPoolText {
  CRefString text;
  uint16_t reference = 0;
};

// Where the text can start so that its bytes are bytes the pool already
// holds: inside it, or running on from its end (the rest appended). The
// answer is the offset; `appended` is how many bytes the text adds.
uint32_t FindPoolPlace(const std::string& pool, const CRefString& text, uint32_t& appended) {
  const std::string_view wanted(text.GetText(), text.GetLength());
  const size_t inside = pool.find(wanted);
  if (inside != std::string::npos) {
    appended = 0;
    return static_cast<uint32_t>(inside);
  }
  // The longest head of the text that the pool ends with.
  size_t overlap = wanted.size() - 1;
  while (overlap > 0 && !std::string_view(pool).ends_with(wanted.substr(0, overlap))) --overlap;
  appended = static_cast<uint32_t>(wanted.size() - overlap);
  return static_cast<uint32_t>(pool.size() - overlap);
}

// Lays the texts out in the pool, longest first: a shorter text (an ending
// is mostly the tail of a longer one) then usually finds its bytes already
// there and adds none. Texts of equal length keep their order, so the
// bytes do not depend on the sort. Answers the index of the first text
// that would reach past the addressable bytes, or the count when all fit.
size_t PackPool(std::vector<SPoolText>& texts, std::vector<uint8_t>& bytes) {
  // Indexes are sorted instead of the texts, because stems and endings refer to the texts by their
  // index.
  std::vector<size_t> order(texts.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&texts](size_t a, size_t b) {
    return texts[a].text.GetLength() > texts[b].text.GetLength();
  });
  std::string pool;
  for (const size_t i : order) {
    const CRefString& text = texts[i].text;
    uint32_t appended = 0;
    const uint32_t offset = FindPoolPlace(pool, text, appended);
    // A text may end exactly at byte 4,096. As it has at least one byte, its offset is then at
    // most 4,095 and fits 12 bits.
    if (offset + text.GetLength() > kPoolAddressableBytes) return i;
    // Only the tail that the pool lacks is added; nothing when the text was found inside.
    pool.append(text.GetText() + (text.GetLength() - appended), appended);
    // Offset 0x123 with length 5 gives 0x5123. The 4 bits left for the length are why stems and
    // endings may have at most 15 characters.
    texts[i].reference = static_cast<uint16_t>(offset | (text.GetLength() << 12));
  }
  bytes.assign(pool.begin(), pool.end());
  return texts.size();
}

}  // namespace

// Finds the first row whose stems or endings hold the text, for the message about a full pool. It
// reads layout.rows, so LayOutRows must have finished.
CRefString CMorphologyTableBuilder::DescribePoolTextUse(const SLayout& layout,
                                                        const CRefString& text) const {
  for (uint32_t i = 0; i < rows_.size(); ++i) {
    const auto uses = [&](uint32_t value) {
      const uint16_t number = layout.rows[i][value];
      if (number == 0 || number == kNoEntry) return false;
      // Value 0 counts in the stem list and the others in the ending list, so the same number
      // means different texts.
      return SameText(value == 0 ? layout.stemTexts[number - 1u] : layout.endings[number - 1u].text,
                      text);
    };
    for (uint32_t value = 0; value < kRowFallbackValue; ++value) {
      if (uses(value)) return DescribeRowUse(i);
    }
  }
  return CRefString("no row");
}

int32_t CMorphologyTableBuilder::LayOutPool(SLayout& layout) {
  // Each distinct text once; stems and endings refer to it by index.
  std::vector<SPoolText> texts;
  std::map<std::string, uint32_t> indexes;
  // Answers the index of the text and adds it when it is new. A stem and an ending with the same
  // text get the same index and so the same reference.
  const auto indexOf = [&](const CRefString& text) {
    const auto [at, added] = indexes.emplace(Key(text), static_cast<uint32_t>(texts.size()));
    if (added) texts.push_back({text, 0});
    return at->second;
  };
  std::vector<uint32_t> stemTexts;
  std::vector<uint32_t> endingTexts;
  for (const CRefString& stem : layout.stemTexts) stemTexts.push_back(indexOf(stem));
  for (const SLayout::SEnding& ending : layout.endings) endingTexts.push_back(indexOf(ending.text));
  const size_t failed = PackPool(texts, layout.pool);
  if (failed != texts.size()) {
    layout.pool.clear();
    return Fail(kMorphBuildPoolFull, DescribePoolTextUse(layout, texts[failed].text) +
                                         ": the string pool passes 4,096 bytes at " +
                                         Quoted(texts[failed].text));
  }
  // Pushed in the order of stemTexts and endings, so a number given out by LayOutRows finds its
  // reference at the same place.
  for (const uint32_t index : stemTexts) layout.stemReferences.push_back(texts[index].reference);
  for (const uint32_t index : endingTexts) {
    layout.endingReferences.push_back(texts[index].reference);
  }
  return kMorphBuildOk;
}

int32_t CMorphologyTableBuilder::LayOut(SLayout& layout) {
  if (status_ != kMorphBuildOk) return status_;
  if (language_ == 0) return Fail(kMorphBuildNoLanguage, "the source names no language");
  // The order matters: CheckClassNames reads the names LayOutClasses joined, LayOutPool the texts
  // LayOutRows collected, and ComputeVectors needs rows, groups and endings. The || stops at the
  // first step that fails.
  if (LayOutRows(layout) != kMorphBuildOk || LayOutClasses(layout) != kMorphBuildOk ||
      CheckClassNames(layout) != kMorphBuildOk || LayOutPool(layout) != kMorphBuildOk) {
    return status_;
  }
  ComputeVectors(layout);
  return kMorphBuildOk;
}

void CMorphologyTableBuilder::ComputeVectors(SLayout& layout) const {
  // A group outside 1 to 24 answers "no row", so a redirect cannot read the entries of a
  // neighbouring class.
  auto groupEntry = [&layout](uint32_t base, uint32_t group) -> uint16_t {
    return group >= 1 && group <= kGroupsPerClass ? layout.groups[base + group - 1]
                                                  : kGroupHasNoRow;
  };
  // The row chain of GenerateForm, on the numbers.
  auto formExists = [&](uint32_t base, uint8_t group, uint8_t form) {
    uint16_t row = groupEntry(base, group);
    if (row == kGroupHasNoRow || row == kGroupHasNoForms) return false;
    // Six rounds at most, so rows that lead back to each other still come to an end; the form then
    // counts as existing.
    for (int round = 0; round < 6; ++round) {
      const uint16_t ending = layout.rows[row - 1u][form];
      const bool has = ending != 0 && ending != kNoEntry;
      const CRefString text = has ? layout.endings[ending - 1u].text : CRefString();
      if (text.GetAt(0) == '#') {
        // "#3F2" means form 2 of group 3 in the same class, and "#3" the same form in group 3. A
        // single digit is read for the group, so only groups 1 to 9 can be named.
        const char g = text.GetAt(1);
        const bool hasForm = text.GetAt(2) == 'F';
        const char f = text.GetAt(3);
        if (g < '1' || g > '9' || (hasForm && (f < '1' || f > '6'))) return false;
        row = groupEntry(base, static_cast<uint32_t>(g - '0'));
        if (row == kGroupHasNoRow || row == kGroupHasNoForms) return false;
        // The new form stays in force for the rounds that follow, fallback rows included.
        if (hasForm) form = static_cast<uint8_t>(f - '0');
        continue;
      }
      if (text.IsEmpty()) {
        const uint16_t fallback = layout.rows[row - 1u][kRowFallbackValue];
        // An empty ending with no row left to ask counts as a form; "!" is how an ending says that
        // there is none.
        if (fallback == kNoEntry || fallback == 0) return true;
        row = fallback;
        continue;
      }
      const uint16_t stem = layout.rows[row - 1u][0];
      return TokensGiveForm(stem != 0 ? layout.stemTexts[stem - 1u] : CRefString(), text);
    }
    return true;
  };
  for (uint32_t k = 0; k < layout.classBases.size(); ++k) {
    // A class with forms 1 and 3 in group 2 gets 0x05 in byte 2. Byte 0 stays 0 because groups
    // count from 1.
    std::array<uint8_t, kFeatureVectorSize> vector{};
    const uint8_t pos = layout.classPartOfSpeech[k];
    const uint8_t groups = GetLanguageFormGroupCount(language_, pos);
    for (uint8_t g = 1; g <= groups && g < kFeatureVectorSize; ++g) {
      for (uint8_t f = 1; f <= FormsOf(language_, pos, g); ++f) {
        if (formExists(layout.classBases[k], g, f))
          vector[g] |= static_cast<uint8_t>(1u << (f - 1));
      }
    }
    layout.vectors.push_back(vector);
  }
}

// The limit is tested here and not in AddEndingRule, so it stops BuildVer but not BuildMod.
int32_t CMorphologyTableBuilder::CheckEndingRules() {
  if (endingRules_.size() > kMaxSigned16)
    return Fail(kMorphBuildTooMany, "more than 32,767 ending rules");
  return kMorphBuildOk;
}

// --- The bytes -------------------------------------------------------------------

int32_t CMorphologyTableBuilder::BuildVer(std::vector<uint8_t>& bytes) {
  bytes.clear();
  SLayout layout;
  // The bytes were cleared before this, so a failure leaves the caller with an empty vector and
  // not with an older result.
  if (LayOut(layout) != kMorphBuildOk || CheckEndingRules() != kMorphBuildOk) return status_;

  uint8_t header[kVerHeaderSize] = {};
  const char* version = GetMorphologyTablesVersion();
  const auto versionLength = static_cast<uint8_t>(std::strlen(version));
  // A length byte and then the characters; the rest of the field keeps the zeros the header
  // started with.
  header[0] = versionLength;
  std::memcpy(header + 1, version, versionLength);
  const auto count = [](size_t n) { return static_cast<uint16_t>(n); };
  PutUInt16Unchecked(header + kVerClassEntriesOffset, count(layout.classBases.size()));
  PutUInt16Unchecked(header + kVerGroupEntriesOffset, count(layout.groups.size()));
  PutUInt16Unchecked(header + kVerRowCountOffset, count(layout.rows.size()));
  PutUInt16Unchecked(header + kVerStemEntriesOffset, count(layout.stemReferences.size()));
  PutUInt16Unchecked(header + kVerEndingEntriesOffset, count(layout.endingReferences.size()));
  PutUInt16Unchecked(header + kVerPoolBytesOffset, count(layout.pool.size()));
  PutUInt16Unchecked(header + kVerEndingRulesOffset, count(endingRules_.size()));
  for (uint8_t pos = 0; pos < kVerPartOfSpeechCount; ++pos) {
    uint8_t* record = header + kVerPartOfSpeechOffset + kVerPartOfSpeechRecordSize * pos;
    // A part of speech without classes gets a base no class number reaches.
    PutUInt16Unchecked(record, layout.classCount[pos] != 0 ? layout.classBase[pos] : 0xFFFF);
    PutUInt16Unchecked(record + kVerClassCountOffset, layout.classCount[pos]);
    const CRefString& names = layout.classNames[pos];
    // CheckClassNames has limited the length, so it fits this byte and the copy stays inside the
    // record.
    record[kVerClassNamesOffset] = static_cast<uint8_t>(names.GetLength());
    std::memcpy(record + kVerClassNamesOffset + 1, names.GetText(), names.GetLength());
  }

  // Must list the same sections as the writes below, since the check at the end demands that they
  // fill it exactly. The lone 2 is the count in front of the vectors.
  const size_t total = kVerHeaderSize + kClassBaseEntrySize * layout.classBases.size() +
                       kGroupEntrySize * layout.groups.size() + kRowEntrySize * layout.rows.size() +
                       kStemEntrySize * layout.stemReferences.size() +
                       kEndingSourceSize * layout.endingReferences.size() + layout.pool.size() +
                       kEndingRuleSize * endingRules_.size() + 2 +
                       kFeatureVectorEntrySize * layout.vectors.size();
  bytes.assign(total, 0);
  CByteWriter out(bytes.data(), static_cast<uint32_t>(total));
  out.WriteBytes(header, kVerHeaderSize);
  for (uint16_t base : layout.classBases) out.WriteUInt16(base);
  for (uint16_t entry : layout.groups) out.WriteUInt16(entry);
  for (const auto& row : layout.rows) {
    for (uint16_t value : row) out.WriteUInt16(value);
  }
  for (uint16_t reference : layout.stemReferences) out.WriteUInt16(reference);
  for (uint32_t m = 0; m < layout.endings.size(); ++m) {
    out.WriteByte(layout.endings[m].flags);
    out.WriteByte(layout.endings[m].stemNumber);
    out.WriteUInt16(layout.endingReferences[m]);
  }
  out.WriteBytes(layout.pool.data(), static_cast<uint32_t>(layout.pool.size()));
  for (const SEndingRuleSource& rule : endingRules_) {
    // The count byte, the text and the zeros together fill kEndingRuleTextField bytes, so the
    // fields behind them start at the same place in each rule. The class comes before the suffix
    // length here, the reverse of their order in a source line.
    out.WriteCounted(rule.text);
    out.WriteZeros(kEndingRuleTextField - 1 - rule.text.GetLength());
    out.WriteByte(rule.partOfSpeech);
    out.WriteByte(static_cast<uint8_t>(rule.result));
    out.WriteByte(static_cast<uint8_t>(rule.suffixLength));
    out.WriteByte(0);
  }
  out.WriteUInt16(count(layout.vectors.size()));
  for (uint32_t k = 0; k < layout.vectors.size(); ++k) {
    // The field in front of a vector is not read; it holds the class number.
    out.WriteUInt16(static_cast<uint16_t>(k + 1));
    out.WriteBytes(layout.vectors[k].data(), kFeatureVectorSize);
  }
  // Catches a section that was changed in the sum or in the writes but not in both.
  if (out.IsFailed() || out.GetRemaining() != 0) {
    bytes.clear();
    return Fail(kMorphBuildTooMany, "the tables do not fit their layout");
  }
  return kMorphBuildOk;
}

int32_t CMorphologyTableBuilder::BuildMod(std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (status_ != kMorphBuildOk) return status_;
  // Two records give 4 + 2 * 56 = 116 bytes, and the head then holds 2 and 112. The limit in
  // AddModRecord keeps both values within 16 bits.
  const uint32_t total = kModHeadSize + kModRecordSize * static_cast<uint32_t>(modRecords_.size());
  bytes.assign(total, 0);
  CByteWriter out(bytes.data(), total);
  out.WriteUInt16(static_cast<uint16_t>(modRecords_.size()));
  out.WriteUInt16(static_cast<uint16_t>(kModRecordSize * modRecords_.size()));
  for (const SModRecordSource& record : modRecords_) {
    out.WriteByte(record.partOfSpeech);
    out.WriteByte(0);
    // A negative code is stored in two's complement: -1 becomes 0xFFFF.
    out.WriteUInt16(static_cast<uint16_t>(record.code));
    out.WriteCounted(record.text);
    // A text of 5 characters is followed by 22 - 1 - 5 = 16 zeros, which puts the condition at its
    // fixed offset.
    out.WriteZeros(kModConditionOffset - kModTextOffset - 1 - record.text.GetLength());
    out.WriteCounted(record.condition);
    out.WriteZeros(kModRecordSize - kModConditionOffset - 1 - record.condition.GetLength());
  }
  if (out.IsFailed() || out.GetRemaining() != 0) {
    bytes.clear();
    return Fail(kMorphBuildTooMany, "the records do not fit their layout");
  }
  return kMorphBuildOk;
}

// --- Writing the files -----------------------------------------------------------

namespace {

bool WriteFile(int role, const CRefString& name, const std::vector<uint8_t>& bytes) {
  CWin32File* file = CreateFileByRole(role, name, 0);
  if (file == nullptr) return false;
  // HasError is asked only after a successful write, and before the file object is deleted.
  const bool ok =
      file->Write(bytes.data(), static_cast<uint32_t>(bytes.size())) && !file->HasError();
  delete file;
  return ok;
}

}  // namespace

// Each step runs only if those before it succeeded. badLine is set when a source line failed; a
// failure while building leaves it 0 and only the message tells where. After a failure both byte
// vectors are empty, even if the .VER bytes had been finished.
SMorphologyTables BuildMorphologyTables(const std::string& utf8Source) {
  SMorphologyTables tables;
  CMorphologyTableBuilder builder;
  tables.status = ParseMorphologySource(utf8Source, builder, tables.badLine);
  if (tables.status == kMorphBuildOk) tables.status = builder.BuildVer(tables.ver);
  if (tables.status == kMorphBuildOk) tables.status = builder.BuildMod(tables.mod);
  if (tables.status != kMorphBuildOk) {
    tables.message = builder.GetMessage();
    tables.ver.clear();
    tables.mod.clear();
  }
  return tables;
}

int32_t WriteMorphologyTables(SMorphologyTables& tables, int role, const CRefString& verName,
                              const CRefString& modName) {
  // The status is also where a write failure is stored, so calling again with the same tables
  // returns that failure without trying to write.
  if (tables.status != kMorphBuildOk) return tables.status;
  if (!WriteFile(role, verName, tables.ver)) {
    tables.message = "cannot write " + verName;
    return tables.status = kMorphBuildWriteFailed;
  }
  // An empty name means that no .MOD file is wanted. The .VER file is already written at this
  // point and stays when this write fails.
  if (!modName.IsEmpty() && !WriteFile(role, modName, tables.mod)) {
    tables.message = "cannot write " + modName;
    return tables.status = kMorphBuildWriteFailed;
  }
  return kMorphBuildOk;
}
