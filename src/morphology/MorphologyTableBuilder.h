// The morphology table builder: collects a language's paradigms (rows of a
// stem pattern list and six ending texts with a fallback row, classes per
// part of speech that name a row for each form group, word-ending rules and
// morphology rule records), checks them against what the file formats can
// hold, and lays out the exact bytes of <Language>.VER and <Language>.MOD
// (MorphologyFileFormat.h). The class feature vectors are computed from the
// rows: bit f-1 of byte g is set when form f of group g exists.
//
// The string pool holds the stem and ending texts, found by offset and
// length, without terminators, so texts share bytes: each distinct text is
// stored once, a text that occurs in the pool laid out so far (inside a
// longer text, or across two) takes those bytes, and one whose head the
// pool ends with adds only its rest. Texts are laid out longest first;
// the bytes depend only on the source.
//
// Refused, with a status and a message that names the class and row (or
// the rule or record) concerned, and nothing laid out: a stem or ending
// text over 15 characters, a string pool past 4,096 addressable bytes, a
// row numbered 255 that a group names (the group table reads 255 as "no
// forms"), a class id of 0 or above 254, more than 125 characters of class
// names of one part of speech, no class 1 of part of speech 0, more than
// 255 distinct stem pattern lists (an ending keeps its stem's number in one
// byte), a name no row has, counts past the format's signed 16-bit fields,
// rule texts over 11 characters and record texts over 21 (conditions 29).
// The first refusal is kept: every later call answers it.
//
// ParseMorphologySource reads the readable source format (UTF-8; see the
// README beside the builder tool) into a builder. Texts are Windows-1252
// inside the builder. A builder owns its collections; not copyable.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/strings/RefString.h"

enum : int32_t {
  kMorphBuildOk = 0,
  kMorphBuildBadLine = 1,       // a source line that is none of the known kinds
  kMorphBuildNotWin1252 = 2,    // a source text with a character Windows-1252 lacks
  kMorphBuildNoLanguage = 3,    // no (or an unknown) language
  kMorphBuildDuplicate = 4,     // the same row name, class or record key twice
  kMorphBuildUnknownRow = 5,    // a class or fallback names no row
  kMorphBuildTextTooLong = 6,   // a text longer than its field
  kMorphBuildPoolFull = 7,      // the string pool passes 4,096 bytes
  kMorphBuildRowNumber255 = 8,  // a group names the row numbered 255
  kMorphBuildBadClassId = 9,    // a class id of 0 or above 254
  kMorphBuildClassNames = 10,   // over 125 characters of class names
  kMorphBuildNoBaseClass = 11,  // no class 1 of part of speech 0
  kMorphBuildTooMany = 12,      // a count past its field
  kMorphBuildBadValue = 13,     // a part of speech, group or number out of range
  kMorphBuildWriteFailed = 14,  // the output file could not be written
};

// One row: the stem pattern list, the ending texts of forms 1 to 6 (empty:
// no entry), the fallback row's name (empty: none) and extra ending flags.
struct SParadigmRow {
  CRefString name;
  CRefString stems;
  CRefString endings[6];
  CRefString fallback;
  uint8_t flags = 0;
};

// What a class gives a form group.
enum class EGroupKind : uint8_t { kNoRow, kRow, kNoForms };

struct SParadigmGroup {
  EGroupKind kind = EGroupKind::kNoRow;
  CRefString row;  // kRow: the row's name
};

struct SParadigmClass {
  uint8_t partOfSpeech = 0;
  uint32_t id = 0;
  CRefString name;
  SParadigmGroup groups[24];  // group g at index g - 1
};

struct SEndingRuleSource {
  uint8_t partOfSpeech = 0;
  CRefString text;
  uint32_t suffixLength = 0;
  uint32_t result = 0;
};

struct SModRecordSource {
  uint8_t partOfSpeech = 0;
  int32_t code = 0;
  CRefString text;
  CRefString condition;
};

class CMorphologyTableBuilder {
 public:
  CMorphologyTableBuilder() = default;
  CMorphologyTableBuilder(const CMorphologyTableBuilder&) = delete;
  CMorphologyTableBuilder& operator=(const CMorphologyTableBuilder&) = delete;

  // The language (1000 to 1005) whose form counts size the feature vectors.
  [[nodiscard]] int32_t SetLanguage(int32_t language);
  int32_t GetLanguage() const { return language_; }

  // Each answers the status: the item's own refusal, or the first one kept.
  [[nodiscard]] int32_t AddRow(const SParadigmRow& row);
  [[nodiscard]] int32_t AddClass(const SParadigmClass& paradigmClass);
  [[nodiscard]] int32_t AddEndingRule(const SEndingRuleSource& rule);
  [[nodiscard]] int32_t AddModRecord(const SModRecordSource& record);

  // The whole file as bytes; left empty on any refusal.
  [[nodiscard]] int32_t BuildVer(std::vector<uint8_t>& bytes);
  [[nodiscard]] int32_t BuildMod(std::vector<uint8_t>& bytes);

  // The first refusal and its message (Windows-1252).
  int32_t GetStatus() const { return status_; }
  const CRefString& GetMessage() const { return message_; }
  // Sets the status and message unless one is kept already; answers the
  // status kept.
  int32_t Fail(int32_t status, const CRefString& message);

  const std::vector<SParadigmRow>& GetRows() const { return rows_; }
  const std::vector<SParadigmClass>& GetClasses() const { return classes_; }

 private:
  struct SLayout;
  int32_t LayOut(SLayout& layout);
  int32_t LayOutRows(SLayout& layout);
  int32_t LayOutClasses(SLayout& layout);
  int32_t CheckClassNames(const SLayout& layout);
  int32_t LayOutPool(SLayout& layout);
  void ComputeVectors(SLayout& layout) const;
  int32_t CheckEndingRules();
  // The class that first names the row, for messages.
  CRefString DescribeRowUse(uint32_t rowIndex) const;
  // The first row whose stem or ending is the pool text, for messages.
  CRefString DescribePoolTextUse(const SLayout& layout, const CRefString& text) const;

  int32_t language_ = 0;
  std::vector<SParadigmRow> rows_;
  std::vector<SParadigmClass> classes_;
  std::vector<SEndingRuleSource> endingRules_;
  std::vector<SModRecordSource> modRecords_;
  int32_t status_ = kMorphBuildOk;
  CRefString message_;
};

// Parses the readable source into the builder. Stops at the first bad
// line or refused item: the answer is its status, badLine its 1-based
// number (0 when all went well), and the builder's message says what.
[[nodiscard]] int32_t ParseMorphologySource(const std::string& utf8Source,
                                            CMorphologyTableBuilder& builder, uint32_t& badLine);

// --- A language's tables from its readable source ---------------------------------
// The one way the build tools, tests and benchmarks make a language's
// tables, so that they all get the bytes the installation gets.

// The bytes of <Language>.VER and <Language>.MOD, or the first refusal: its
// status, the builder's message (Windows-1252) and, for a source line that
// could not be read, its 1-based number (0 otherwise). Both byte vectors
// are empty after a refusal.
struct SMorphologyTables {
  int32_t status = kMorphBuildOk;
  uint32_t badLine = 0;
  CRefString message;
  std::vector<uint8_t> ver;
  std::vector<uint8_t> mod;
};

// Parses the source and lays out both files.
[[nodiscard]] SMorphologyTables BuildMorphologyTables(const std::string& utf8Source);

// Writes both files by role (CreateFileByRole), no .MOD when `modName` is
// empty. Tables that were refused write nothing and answer their status; a
// file that cannot be written answers kMorphBuildWriteFailed, and the
// tables' message names it.
[[nodiscard]] int32_t WriteMorphologyTables(SMorphologyTables& tables, int role,
                                            const CRefString& verName, const CRefString& modName);
