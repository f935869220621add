// Option files: the translation options of one direction (audience, the
// author's gender, the form of address, the mark of unfound words ...),
// their values and default values, named in several languages. The file of
// a direction is named by the source letter, the target letter and ".bop".
//
// Format: a text file of lines ended by CR LF, read line by line, every
// line trimmed of spaces at both ends (tabs kept), keywords compared
// exactly:
//   OptionFile
//   <number>                 two header numbers (unsigned decimal), kept
//   <number>                 with the set and used by nothing
//   optionDescription:       zero or more options, each:
//   optionName:                the option's name block (MultiLanguageName.h)
//   { ... }
//   optionValues:              zero or more values, each "group" and a name
//   group                      block; values are numbered 0, 1, 2 ...
//   { ... }
//   end                        (closes the values)
//   defaultIndex:
//   <n>  or  <n>,<f>           the default value's index; the flag is 1
//                              unless f is given and reads 0
//   end
// Any keyword out of place, a refused name block, or a default index that is
// not the index of one of the option's values is refused with status 1: an
// option's default always names a value it has.
//
// COptionSet is one file, read once and shared, never changed, by counted
// references (COptionSetRef; the count lives in the set). Queries with an
// index out of range read a shared empty option (empty name, no values,
// flag 1) or a shared empty name. Statuses: 0 read, 1 a bad file, 3000 the
// file is in neither directory or memory ran out, else the stream's error.
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/containers/CountedHandle.h"
#include "base/strings/RefString.h"
#include "engine/options/MultiLanguageName.h"

class CTextStream;

// One option of a file.
class COptionDescription {
 public:
  // Empty name and values, default index -1, flag 1.
  COptionDescription() = default;
  // A value: copies share the name and the values.
  COptionDescription(const COptionDescription&) = default;
  COptionDescription& operator=(const COptionDescription&) = default;

  // Reads the option after its "optionDescription:" line. A description
  // whose status is not 0 is not read again. False on failure.
  [[nodiscard]] bool Parse(CTextStream& stream);

  int32_t GetStatus() const { return status_; }
  CRefString GetName(int32_t language) const { return name_.GetName(language); }
  int32_t GetValueCount() const { return static_cast<int32_t>(values_.GetCount()); }
  // The value's name; empty for an index out of range.
  CRefString GetValueName(int32_t value, int32_t language) const;
  int32_t GetDefaultIndex() const { return defaultIndex_; }
  uint8_t GetFlag() const { return flag_; }

 private:
  // Reads "<n>" or "<n>,<f>" into the default index and the flag.
  void ReadDefaultLine(const CRefString& line);
  bool Fail(int32_t status) {
    status_ = status;
    return false;
  }

  int32_t status_ = 0;
  CMultiLanguageName name_;
  COptionValueList values_;
  int32_t defaultIndex_ = -1;
  uint8_t flag_ = 1;
};

class COptionDescriptionArray : public CGrowableArray<COptionDescription> {
 public:
  bool Append(const COptionDescription& description) { return Add(description); }
  void Clear() { RemoveAll(); }
};

class COptionSet : public CCountedBody {
 public:
  // Opens the file by role 0, else by role 7, and reads it (see the file
  // comment for the statuses).
  explicit COptionSet(const CRefString& fileName);
  COptionSet(const COptionSet&) = delete;
  COptionSet& operator=(const COptionSet&) = delete;
  ~COptionSet() = default;

  // Reads the file from an open stream; a null stream is status 1. False
  // on failure.
  [[nodiscard]] bool Parse(CTextStream* stream);

  int32_t GetStatus() const { return status_; }
  void SetStatus(int32_t status) { status_ = status; }
  uint32_t GetFirstHeaderNumber() const { return firstHeader_; }
  uint32_t GetSecondHeaderNumber() const { return secondHeader_; }

  // Queries by index (see the file comment for out-of-range answers).
  int32_t GetOptionCount() const { return static_cast<int32_t>(descriptions_.GetCount()); }
  const COptionDescription& GetOption(int32_t option) const;
  CRefString GetOptionName(int32_t option, int32_t language) const {
    return GetOption(option).GetName(language);
  }
  int32_t GetValueCount(int32_t option) const { return GetOption(option).GetValueCount(); }
  CRefString GetValueName(int32_t option, int32_t value, int32_t language) const {
    return GetOption(option).GetValueName(value, language);
  }
  uint8_t GetOptionFlag(int32_t option) const { return GetOption(option).GetFlag(); }
  // The default value index of every option, in option order.
  const CUIntArray& GetDefaultValues() const { return defaults_; }

  // Queries by name (exact comparison in the given language).
  // The first option so named; -1 when none.
  int32_t FindOption(const CRefString& name, int32_t language) const;
  // The value count of that option; 0 when none.
  int32_t GetValueCountByName(const CRefString& optionName, int32_t language) const;
  // The first value of that option so named; -1 when the option or the
  // value is not found.
  int32_t FindValue(const CRefString& optionName, const CRefString& valueName,
                    int32_t language) const;

 private:
  bool Fail(int32_t status) {
    status_ = status;
    return false;
  }

  int32_t status_ = 0;
  COptionDescriptionArray descriptions_;
  uint32_t firstHeader_ = 0;
  uint32_t secondHeader_ = 0;
  CUIntArray defaults_;
};

// The counted reference through which everybody holds an option set. A
// value: copies share the set; the last one released deletes it. Without a
// set the queries answer counts 0, names empty, flag 0, finds -1 and an
// empty default list.
class COptionSetRef {
 public:
  COptionSetRef() = default;
  // Reads a new set from the file. Status 3000 when no set can be made; a
  // set that failed passes its status to the reference (the set's own is
  // cleared) and is kept.
  explicit COptionSetRef(const CRefString& fileName);
  // Shares the other's set (the status is not copied).
  COptionSetRef(const COptionSetRef& other) : set_(other.set_) {}
  COptionSetRef& operator=(const COptionSetRef& other) {
    CopyFrom(other);
    return *this;
  }

  // Status 0, no set.
  void Clear() {
    Release();
    status_ = 0;
  }
  // Shares the other's set (the status is not copied).
  void CopyFrom(const COptionSetRef& other) { set_ = other.set_; }
  void Assign(const COptionSetRef& other) { CopyFrom(other); }
  // Drops this share; the set dies with its last one.
  void Release() { set_.Release(); }

  const COptionSet* Get() const { return set_.Get(); }
  int32_t GetStatus() const { return status_; }
  int32_t GetRefCount() const { return set_.GetRefCount(); }

  int32_t GetOptionCount() const { return set_ != nullptr ? set_->GetOptionCount() : 0; }
  CRefString GetOptionName(int32_t option, int32_t language) const;
  int32_t GetValueCount(int32_t option) const;
  CRefString GetValueName(int32_t option, int32_t value, int32_t language) const;
  uint8_t GetOptionFlag(int32_t option) const;
  const CUIntArray& GetDefaultValues() const;
  int32_t FindOption(const CRefString& name, int32_t language) const;
  int32_t GetValueCountByName(const CRefString& optionName, int32_t language) const;
  int32_t FindValue(const CRefString& optionName, const CRefString& valueName,
                    int32_t language) const;

 private:
  int32_t status_ = 0;
  TCountedHandle<COptionSet> set_;
};
