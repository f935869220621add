// Names in several languages, as option files give them: CMultiLanguageName
// holds one name as (text, language code) entries, COptionValueList the
// names of an option's values. Both are read from an option file's text
// stream (the format is in OptionSet.h) and never change afterwards.
//
// Name block, every line trimmed of spaces at both ends (tabs kept):
//   {
//   <text>          zero to 499 entries of two lines: a text
//   <language>      and its language code (1000 English ... 1005 Portuguese)
//   }
// A block is refused (status 1) when its first line is not "{", when the
// stream ends right after "{" or right after a language-code line, or when
// it holds 500 entries or more: a block is never cut short silently.
// Language codes read as ParseDecimal reads numbers; a line without a
// number is code 0, which is no error.
//
// Both are copy-on-write handles {status; body}: copies share the body,
// Parse gives the handle a body of its own first. A handle without a body
// has no names. Status 1 for a refused block, 3000 when memory ran out.
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/containers/CountedHandle.h"
#include "base/strings/RefString.h"
#include "model/rules/RuleLanguageNumbers.h"

class CTextStream;

// Entries a name block may hold; the 500th is refused.
inline constexpr uint32_t kMaxNameBlockEntries = 499;

// Option-file status for anything out of place.
inline constexpr int32_t kOptionFileBadFormat = 1;

// One line of an option file with spaces (not tabs) trimmed at both ends.
CRefString ReadOptionLine(CTextStream& stream);

class CMultiLanguageName {
 public:
  CMultiLanguageName();
  CMultiLanguageName(const CMultiLanguageName& other);
  CMultiLanguageName& operator=(const CMultiLanguageName& other);
  ~CMultiLanguageName();

  // Reads a name block (see the file comment) into a body of its own. False
  // on failure, the handle's status then saying why.
  [[nodiscard]] bool Parse(CTextStream& stream);
  // The text of the first entry with the code; else of the first English
  // entry; else empty.
  CRefString GetName(int32_t language) const;
  // Drops the body; the handle has no names afterwards.
  void Release();

  int32_t GetStatus() const { return status_; }
  uint32_t GetCount() const;
  // Entry i; empty text and code 0 past the end.
  CRefString GetText(uint32_t index) const;
  uint32_t GetLanguage(uint32_t index) const;

 private:
  struct SBody;
  // A new empty body for this handle alone; false (status 3000) when it
  // cannot be allocated.
  bool MakeFreshBody();
  bool ParseBlock(CTextStream& stream);

  int32_t status_ = 0;
  TCountedHandle<SBody> body_;
};

// The names of an option's values, numbered 0, 1, 2 ... in file order.
class COptionValueList {
 public:
  COptionValueList();
  COptionValueList(const COptionValueList& other);
  COptionValueList& operator=(const COptionValueList& other);
  ~COptionValueList();

  // Reads value entries, each the line "group" and a name block, up to the
  // closing "end". False on failure (status 1 for a line out of place, the
  // failing block's status, or 3000).
  [[nodiscard]] bool Parse(CTextStream& stream);
  void Release();

  int32_t GetStatus() const { return status_; }
  uint32_t GetCount() const;
  // A shared handle on value i; a name without body past the end.
  CMultiLanguageName GetAt(uint32_t index) const;

 private:
  struct SBody;
  bool MakeFreshBody();

  int32_t status_ = 0;
  TCountedHandle<SBody> body_;
};
