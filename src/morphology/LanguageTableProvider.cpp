/*
 * Turns a language's table files into tables in memory. Free reader functions decode an already
 * open .VER, .MOD or name list file, checking counts before they size a buffer or a loop by them.
 * CTableFileProvider finds the file, first in the program directory and then in the shared one,
 * hands it to the matching reader, deletes it and turns a failure into a message, a status or just
 * false. Name lists are kept per language after the first request, while the other tables are read
 * again on each call.
 */
#include "morphology/LanguageTableProvider.h"

#include <cstring>
#include <memory>
#include <new>

#include "base/strings/ByteCoding.h"
#include "base/files/FileRoles.h"
#include "base/core/MessageHook.h"
#include "base/files/OpenByRole.h"
#include "model/grammar/LanguageTable.h"
#include "morphology/Inflector.h"
#include "morphology/MorphologyFileFormat.h"
#include "morphology/MorphologyRuleTable.h"

namespace {

// A short read is no error of the file layer, so the count is checked here.
bool ReadExactly(CFileBase& file, void* buffer, uint32_t count) {
  // Nothing to read counts as success, as for an empty block or name list, unless the file already
  // carries an error.
  if (count == 0) return !file.HasError();
  uint32_t countRead = 0;
  return file.ReadSome(buffer, count, countRead) && countRead == count && !file.HasError();
}

// The length byte must match as well as the characters, so a banner that merely begins with the
// expected one is refused.
bool HasExpectedVersion(const uint8_t* header) {
  const char* expected = GetMorphologyTablesVersion();
  const size_t length = std::strlen(expected);
  return header[0] == length && std::memcmp(header + 1, expected, length) == 0;
}

// Gives every block a buffer big enough for its data. A buffer already
// there is kept when it holds the block; one that is too small would be
// written past its end, so the file is refused.
bool PrepareBlocks(CInflectionTableImage& image) {
  for (uint32_t b = 0; b < kBlockCount; ++b) {
    const auto block = static_cast<ETableBlock>(b);
    CTableBlock& buffer = image.Block(block);
    const uint32_t size = GetBlockByteSize(image.Counts(), block);
    if (!buffer.IsAllocated()) {
      if (!buffer.Allocate(size + GetBlockSlack(block))) return false;
    } else if (buffer.GetCapacity() < size) {
      return false;
    }
    // The size set here, not the capacity, is what ReadInflectionTableFile later reads into the
    // block.
    buffer.SetSize(size);
  }
  return true;
}

bool ReadClassVectors(CFileBase& file, CFeatureVectorArray& vectors) {
  uint8_t countBytes[2];
  if (!ReadExactly(file, countBytes, sizeof countBytes)) return false;
  const uint32_t count = GetUInt16Unchecked(countBytes);
  if (count == 0) return true;
  // The count is unsigned 16-bit, so the product is at most 65535 * 27 = 1769445 and cannot
  // overflow.
  const uint32_t bytes = count * kFeatureVectorEntrySize;
  std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[bytes]);
  if (buffer == nullptr || !ReadExactly(file, buffer.get(), bytes)) return false;
  CByteReader reader(buffer.get(), bytes);
  for (uint32_t i = 0; i < count; ++i) {
    // The 16-bit field in front of each vector is not used.
    const uint8_t* entry = reader.Take(kFeatureVectorEntrySize);
    if (entry == nullptr) return false;
    CFeatureVector vector;
    vector.SetBytes(entry + 2, kFeatureVectorSize);
    if (!vectors.Append(vector)) return false;
  }
  return true;
}

// A length byte read no further than its field holds characters.
uint8_t ClampedLength(uint8_t length, uint32_t fieldCharacters) {
  // A length byte of 200 in a 21-character field gives 21; one of 5 stays 5.
  return length > fieldCharacters ? static_cast<uint8_t>(fieldCharacters) : length;
}

// Decodes the record area. A text's length byte that passes its field is
// cut to the field: the record keeps the characters the field holds.
bool DecodeMorphologyRecords(const uint8_t* area, uint32_t recordCount,
                             CMorphologyRuleArray& records) {
  CByteReader reader(area, recordCount * kModRecordSize);
  for (uint32_t i = 0; i < recordCount; ++i) {
    const uint8_t* record = reader.Take(kModRecordSize);
    if (record == nullptr) return false;
    // With the clamp the text ends at byte 4 + 1 + 21 = 26 at the latest, where the condition's
    // length byte stands, and the condition ends at 26 + 1 + 29 = 56, the record's end.
    const uint8_t textLength = ClampedLength(record[kModTextOffset], kModTextMaxLength);
    const uint8_t conditionLength =
        ClampedLength(record[kModConditionOffset], kModConditionMaxLength);
    SMorphologyRule rule;
    rule.partOfSpeech = record[0];
    rule.ruleByte = record[1];
    rule.code = static_cast<int16_t>(GetUInt16Unchecked(record + 2));
    rule.text = CRefString::FromBytes(reinterpret_cast<const char*>(record + kModTextOffset + 1),
                                      textLength);
    rule.condition = CRefString::FromBytes(
        reinterpret_cast<const char*>(record + kModConditionOffset + 1), conditionLength);
    if (!records.Append(rule)) return false;
  }
  return true;
}

}  // namespace

// --- The readers -------------------------------------------------------------

bool ReadInflectionTableFile(CFileBase& file, CInflectionTableImage& image) {
  if (!file.Seek(0) || !ReadExactly(file, image.GetHeader(), kVerHeaderSize)) return false;
  if (!HasExpectedVersion(image.GetHeader())) {
    CallMessageHook("Table Version mismatch!");
    return false;
  }
  image.Counts() = ReadInflectionCounts(image.GetHeader(), kVerHeaderSize);
  // The counts come straight from the file, so they must pass before PrepareBlocks derives buffer
  // sizes from them.
  if (!AreCountsValid(image.Counts()) || !PrepareBlocks(image)) return false;
  if (!file.Seek(static_cast<int32_t>(kVerHeaderSize))) return false;
  // The blocks have no gaps or markers between them, so they must be read in the order of
  // ETableBlock, each at exactly its computed size, or every later block would be shifted.
  for (uint32_t b = 0; b < kBlockCount; ++b) {
    CTableBlock& buffer = image.Block(static_cast<ETableBlock>(b));
    if (!ReadExactly(file, buffer.GetData(), buffer.GetSize())) return false;
  }
  if (file.HasError() || !ReadClassVectors(file, image.ClassVectors())) return false;
  // The tables are checked last, once all blocks and vectors are in, so a refusal here leaves a
  // filled image behind.
  return CheckInflectionTables(image);
}

bool ReadMorphologyRecordFile(CFileBase& file, CMorphologyRuleTable& table) {
  table.ClearRecords();
  uint8_t head[kModHeadSize];
  if (!ReadExactly(file, head, sizeof head)) {
    file.TakeError();
    return false;
  }
  // Both numbers are signed: a stored value of 0x8000 or more turns negative and is refused. The
  // sign tests come first because the later ones work in unsigned arithmetic. With 112 bytes there
  // is room for two records, so a count of 2 passes and 3 is refused; 100 bytes are refused as no
  // multiple of 56.
  const auto count = static_cast<int16_t>(GetUInt16Unchecked(head));
  const auto bytes = static_cast<int16_t>(GetUInt16Unchecked(head + 2));
  // Only whole records have room, and look-ups must stay within them.
  if (count < 0 || bytes < 0 || bytes % kModRecordSize != 0 ||
      static_cast<uint32_t>(count) > bytes / kModRecordSize) {
    return false;
  }
  const uint32_t recordCount = static_cast<uint32_t>(bytes) / kModRecordSize;
  // Records are decoded into a local array, and the table receives them only when the whole area
  // has been read. The area may hold more records than the count says; all of them are decoded and
  // passed on with the count.
  CMorphologyRuleArray records;
  if (recordCount != 0) {
    std::unique_ptr<uint8_t[]> area(new (std::nothrow) uint8_t[static_cast<uint32_t>(bytes)]);
    if (area == nullptr || !ReadExactly(file, area.get(), static_cast<uint32_t>(bytes)) ||
        !DecodeMorphologyRecords(area.get(), recordCount, records)) {
      return false;
    }
  }
  table.SetRecords(count, bytes, records);
  return table.GetRecordCount() == count;
}

// --- CLanguageTableProvider ----------------------------------------------------

CLanguageTableProvider::~CLanguageTableProvider() = default;

// --- CTableFileProvider ----------------------------------------------------------

CTableFileProvider::~CTableFileProvider() = default;

// The caller owns the returned file and must delete it.
CFileBase* CTableFileProvider::OpenTableFile(const CRefString& name) {
  if (name.IsEmpty()) return nullptr;
  if (CFileBase* file = OpenFileByRole(kRoleProgram, name)) return file;
  // Without a shared directory role 7 would name the current directory.
  if (GetSharedDirectory().IsEmpty()) return nullptr;
  return OpenFileByRole(kRoleShared, name);
}

// On success the open file passes to the caller, who deletes it; on failure the pointer is null.
bool CTableFileProvider::OpenTableVersionFile(const CInflector& inflector, CFileBase*& file) {
  const CRefString name = GetMorphologyFileName(inflector.GetLanguage(), "VER");
  file = OpenTableFile(name);
  if (file != nullptr) return true;
  CallMessageHook(("Couldn't open " + GetProgramDirectory() + name).GetText());
  return false;
}

bool CTableFileProvider::ReadInflectionTables(CInflector& inflector) {
  CFileBase* file = nullptr;
  if (!OpenTableVersionFile(inflector, file)) return false;
  const bool ok = ReadInflectionTableFile(*file, inflector.TableImageForLoading());
  delete file;
  return ok;
}

const CWordSet* CTableFileProvider::FindNames(int32_t language) {
  // Language 1000 takes slot 0 and 1005 slot 5; a number outside that range, such as 999, gets
  // null without touching the arrays.
  const int32_t slot = language - kLanguageEnglish;
  if (slot < 0 || slot >= kNameListCount) return nullptr;
  if (!namesRead_[slot]) {
    // Marked before the attempt, so a missing or unreadable list is not looked for again: later
    // requests return the null left in the slot.
    namesRead_[slot] = true;
    std::unique_ptr<CFileBase> file(OpenTableFile(GetMorphologyFileName(language, "NAM")));
    if (file == nullptr) return nullptr;
    std::unique_ptr<CWordSet> names(new (std::nothrow) CWordSet(language));
    // A list whose reading failed is dropped whole, and the slot stays null.
    if (names != nullptr && ReadNameListFile(*file, *names)) names_[slot] = std::move(names);
  }
  return names_[slot].get();
}

bool CTableFileProvider::ReadMorphologyRecords(CMorphologyRuleTable& table, int32_t language) {
  CFileBase* file = OpenTableFile(GetMorphologyFileName(language, "MOD"));
  // A missing file sets the status without a message; a file that opens but is refused gets both.
  if (file == nullptr) {
    SetStatus(kProviderTablesFailed);
    return false;
  }
  const bool ok = ReadMorphologyRecordFile(*file, table);
  delete file;
  if (!ok) {
    table.ClearRecords();
    CallMessageHook("File I/O error");
    // A later successful read does not reset the status.
    SetStatus(kProviderTablesFailed);
  }
  return ok;
}

// The order of the pair matters: German to Italian is found, Italian to German is not.
bool IsDirectionEnabledByDefault(int32_t source, int32_t target) {
  struct SDirection {
    int32_t source;
    int32_t target;
  };
  static constexpr SDirection kEnabled[] = {
      {kLanguageEnglish, kLanguageFrench}, {kLanguageFrench, kLanguageEnglish},
      {kLanguageGerman, kLanguageFrench},  {kLanguageFrench, kLanguageGerman},
      {kLanguageGerman, kLanguageItalian},
  };
  for (const SDirection& direction : kEnabled) {
    if (direction.source == source && direction.target == target) return true;
  }
  return false;
}

bool ReadNameListFile(CFileBase& file, CWordSet& names) {
  const int32_t size = file.GetSize();
  if (size < 0 || !file.Seek(0)) return false;
  const auto length = static_cast<uint32_t>(size);
  std::unique_ptr<char[]> text(new (std::nothrow) char[length + 1]);
  if (text == nullptr || !ReadExactly(file, text.get(), length)) return false;
  uint32_t start = 0;
  // The loop runs one step past the text so that a last line without a line end is still added.
  // For "Anna", CR, LF, "Bonn" (length 10), i = 5 ends the first name, dropping the carriage
  // return at 4, and i = 10 adds bytes 6 to 9.
  for (uint32_t i = 0; i <= length; ++i) {
    if (i < length && text[i] != '\n') continue;
    uint32_t end = i;
    // The test against start keeps an empty first line from reading before the buffer.
    if (end > start && text[end - 1] == '\r') --end;
    if (end > start) names.Add(CRefString::FromBytes(text.get() + start, end - start));
    start = i + 1;
  }
  return true;
}
