// The language-table provider: the one place through which an inflector
// and a morphology rule table get their tables, so that neither opens a
// file itself. The pair configuration implements it; CTableFileProvider
// is the implementation over the installation's files, which the pair
// configuration builds on and tools and tests use directly.
//
// The readers take the .VER and .MOD layouts of MorphologyFileFormat.h and
// check every count, index, offset and length byte before they trust it: a
// file that does not check out is refused (false), and nothing is read
// outside a table. The one exception is a .MOD text's length byte, which is
// cut to its field: the record keeps what its field holds.
//
// Messages go through the message hook: "Couldn't open " with the program
// directory and the file name when a .VER file is in neither directory,
// "Table Version mismatch!" for a .VER file of another version, "File I/O
// error" for a .MOD file that cannot be read or does not check out. A
// short, unreadable or damaged .VER file is refused without a message (the
// inflector then reports status 3). A .MOD file that is missing or refused
// sets the provider's status to 3.
#pragma once

#include <cstdint>
#include <memory>

#include "base/containers/WordSet.h"
#include "base/files/Stream.h"
#include "morphology/InflectionTables.h"

class CInflector;
class CMorphologyRuleTable;
class CInflectionTableImage;

enum : int32_t {
  kProviderTablesFailed = 3,
};

// The direction flags of an installation that sets none of its own: on for
// English-French, French-English, German-French, French-German and
// German-Italian, off for every other direction.
bool IsDirectionEnabledByDefault(int32_t source, int32_t target);

class CLanguageTableProvider {
 public:
  virtual ~CLanguageTableProvider();

  // The provider's operations, in their fixed order.
  // Opens the .VER file of the inflector's language; false (after the
  // "Couldn't open" message) when it cannot be found.
  [[nodiscard]] virtual bool OpenTableVersionFile(const CInflector& inflector,
                                                  CFileBase*& file) = 0;
  // Reads the whole .VER file into the inflector's table image.
  [[nodiscard]] virtual bool ReadInflectionTables(CInflector& inflector) = 0;
  // Reads the language's .MOD file into the rule table.
  [[nodiscard]] virtual bool ReadMorphologyRecords(CMorphologyRuleTable& table,
                                                   int32_t language) = 0;

  // Converted tables of the language that an earlier inflector loaded
  // through this provider, for a later one to share; empty when there are
  // none. The base keeps none, so each inflector reads its own.
  virtual CInflectionTablesHandle FindInflectionTables(int32_t /*language*/) {
    return CInflectionTablesHandle();
  }
  // Offered by each inflector that has read and converted its tables.
  virtual void KeepInflectionTables(int32_t /*language*/,
                                    const CInflectionTablesHandle& /*tables*/) {}

  // The language's name list: the given names and places that a
  // capitalised word of running text is read as first; null when the
  // installation holds none. The base keeps none.
  virtual const CWordSet* FindNames(int32_t /*language*/) { return nullptr; }

  // Whether the direction (source, target) takes the word-list analysis
  // path of the source analysis. The base answers the flags of an
  // installation that sets none of its own; the pair configuration answers
  // its pairs' flags.
  virtual bool IsDirectionEnabled(int32_t source, int32_t target) const {
    return IsDirectionEnabledByDefault(source, target);
  }

  // The provider's status: 0, or 3 once a .MOD file failed.
  int32_t GetStatus() const { return status_; }
  void SetStatus(int32_t status) { status_ = status; }

 protected:
  CLanguageTableProvider() = default;

 private:
  int32_t status_ = 0;
};

// The provider over the installation's files: <Language>.VER and
// <Language>.MOD in the program directory (role 0), else in the shared
// directory (role 7); archive members count as files.
class CTableFileProvider : public CLanguageTableProvider {
 public:
  CTableFileProvider() = default;
  CTableFileProvider(const CTableFileProvider&) = delete;
  CTableFileProvider& operator=(const CTableFileProvider&) = delete;
  ~CTableFileProvider() override;

  bool OpenTableVersionFile(const CInflector& inflector, CFileBase*& file) override;
  bool ReadInflectionTables(CInflector& inflector) override;
  bool ReadMorphologyRecords(CMorphologyRuleTable& table, int32_t language) override;
  // <Language>.NAM (Windows-1252, one name a line), read at the first
  // request for the language and kept; null when there is no such file or
  // it cannot be read. The lists of all directions from a language share
  // it.
  const CWordSet* FindNames(int32_t language) override;

 protected:
  // The file by role 0, then role 7; null when neither holds it.
  virtual CFileBase* OpenTableFile(const CRefString& name);

 private:
  static constexpr int32_t kNameListCount = 6;
  std::unique_ptr<CWordSet> names_[kNameListCount];
  bool namesRead_[kNameListCount] = {};
};

// Reads a name list file into the set: every non-empty line (a carriage
// return before its line end dropped) is a name. False when the file
// cannot be read; the set then holds what was read before.
[[nodiscard]] bool ReadNameListFile(CFileBase& file, CWordSet& names);

// The readers, for any provider: they read from an open file positioned
// anywhere and leave it open.
// Reads a .VER file into the image; blocks the image already holds are
// reused when large enough and the file is refused when one is too small.
// Sends "Table Version mismatch!" on another version; refuses a short,
// unreadable or damaged file without a message. On false the image may be
// half filled: the caller clears it.
[[nodiscard]] bool ReadInflectionTableFile(CFileBase& file, CInflectionTableImage& image);
// Reads a .MOD file into the table. On false the table holds no records
// and nothing has been reported: the caller reports.
[[nodiscard]] bool ReadMorphologyRecordFile(CFileBase& file, CMorphologyRuleTable& table);
