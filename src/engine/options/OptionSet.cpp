/*
 * Reads an option file line by line into a list of options and answers queries on it by index or
 * by name. COptionSet::Parse checks the header, then passes the same stream to one
 * COptionDescription after another; each stops just past its default line, so the set reads the
 * next keyword itself. The first failure ends the reading, and its code travels up through the
 * statuses. COptionSetRef forwards queries to the set it shares and has its own answers for when
 * it holds none.
 */
#include "engine/options/OptionSet.h"

#include <cstdint>
#include <memory>
#include <new>

#include "base/files/FileRoles.h"
#include "base/core/NeverDestroyed.h"
#include "base/core/Status.h"
#include "base/files/TextStream.h"
#include "base/strings/ExactText.h"

namespace {
// Where option sets are allocated, for the allocation seam.
constexpr CAllocationSite kOptionSetAllocations{"option sets"};
}  // namespace

// COptionDescription

bool COptionDescription::Parse(CTextStream& stream) {
  // Status 0 is the precondition for reading: a failed description returns at once, takes no line
  // from the stream and keeps its first error.
  if (status_ != 0) return false;
  if (!SameText(ReadOptionLine(stream), "optionName:")) return Fail(kOptionFileBadFormat);
  // The name block reads its own lines from the stream, so its status is passed on unchanged
  // instead of being folded into a bad format.
  if (!name_.Parse(stream)) return Fail(name_.GetStatus());
  if (!SameText(ReadOptionLine(stream), "optionValues:")) return Fail(kOptionFileBadFormat);
  if (!values_.Parse(stream)) return Fail(values_.GetStatus());
  if (!SameText(ReadOptionLine(stream), "defaultIndex:")) return Fail(kOptionFileBadFormat);
  ReadDefaultLine(ReadOptionLine(stream));
  // A default that names no value of the option would leave sessions with
  // a selection no value answers to.
  if (defaultIndex_ < 0 || defaultIndex_ >= GetValueCount()) return Fail(kOptionFileBadFormat);
  return true;
}

// Splits at the first comma: "2,0" gives index 2 and flag 0, "2,5" gives index 2 and flag 1, and a
// plain "2" gives index 2 and flag 1. The index is not checked against the values here; Parse does
// that next.
void COptionDescription::ReadDefaultLine(const CRefString& line) {
  uint16_t comma = 0;
  // The index reads as an unsigned number: one too large for an int is as
  // far out of range as a negative one.
  const auto readIndex = [](const CRefString& text) {
    const uint32_t index = static_cast<uint32_t>(ParseDecimal(text.GetText()));
    // A reading of 3000000000 is above 2147483647 and becomes -1, which the range check in Parse
    // then refuses.
    return index > static_cast<uint32_t>(INT32_MAX) ? -1 : static_cast<int32_t>(index);
  };
  if (line.FindChar(',', comma, 0, 0)) {
    defaultIndex_ = readIndex(line.Left(comma));
    flag_ = ParseDecimal(line.Mid(comma + 1u, 0xFFFF).GetText()) != 0 ? 1 : 0;
  } else {
    defaultIndex_ = readIndex(line);
    flag_ = 1;
  }
}

CRefString COptionDescription::GetValueName(int32_t value, int32_t language) const {
  // Tested before the cast, which would turn -1 into 4294967295.
  if (value < 0) return CRefString();
  return values_.GetAt(static_cast<uint32_t>(value)).GetName(language);
}

// COptionSet

COptionSet::COptionSet(const CRefString& fileName) {
  std::unique_ptr<CTextStream> stream(OpenTextStreamByRole(kRoleProgram, fileName, 't'));
  // The second role is tried only when the first gives no stream at all. A stream that opened with
  // an error is kept, and its error becomes the status.
  if (stream == nullptr) stream.reset(OpenTextStreamByRole(kRoleShared, fileName, 't'));
  if (stream == nullptr) {
    status_ = kStatusOutOfMemory;
  } else if (stream->HasError()) {
    status_ = stream->GetError();
  } else {
    (void)Parse(stream.get());  // the outcome is the status
  }
}

// Fills the option list and the default list in step, so entry i of both belongs to option i.
// Options read before a failure stay in the set.
bool COptionSet::Parse(CTextStream* stream) {
  if (stream == nullptr) return Fail(kOptionFileBadFormat);
  if (stream->HasError()) return Fail(stream->GetError());
  bool ok = SameText(ReadOptionLine(*stream), "OptionFile");
  if (ok) {
    firstHeader_ = static_cast<uint32_t>(ParseDecimal(ReadOptionLine(*stream).GetText()));
    secondHeader_ = static_cast<uint32_t>(ParseDecimal(ReadOptionLine(*stream).GetText()));
    // Emptied only once the first keyword has matched, so a stream that is no option file leaves
    // the earlier lists alone.
    descriptions_.Clear();
    defaults_.RemoveAll();
  }
  // Stands for every failure that sets no status of its own, such as a line that is neither
  // another option nor "end".
  int32_t status = kOptionFileBadFormat;
  CRefString line = ok ? ReadOptionLine(*stream) : CRefString();
  while (ok && SameText(line, "optionDescription:")) {
    COptionDescription description;
    if (!description.Parse(*stream)) {
      status = description.GetStatus();
      ok = false;
    } else if (!descriptions_.Append(description) ||
               !defaults_.Add(static_cast<uint32_t>(description.GetDefaultIndex()))) {
      status = kStatusOutOfMemory;
      ok = false;
    } else {
      // Fetches the keyword that decides whether the loop goes round again; after the last option
      // it is the line tested against "end".
      line = ReadOptionLine(*stream);
    }
  }
  ok = ok && SameText(line, "end");
  // A stream that failed mid-file explains the lines it could not give.
  if (stream->HasError()) return Fail(stream->GetError());
  return ok ? true : Fail(status);
}

const COptionDescription& COptionSet::GetOption(int32_t option) const {
  // The answer is a reference, so a negative index needs a lasting object to refer to: the array's
  // shared empty item.
  if (option < 0) return COptionDescriptionArray::EmptyItem();
  return descriptions_.GetAt(static_cast<uint32_t>(option));
}

// Linear search over names in the given language; with duplicates the lowest index wins.
int32_t COptionSet::FindOption(const CRefString& name, int32_t language) const {
  for (int32_t i = 0; i < GetOptionCount(); ++i) {
    if (SameText(GetOptionName(i, language), name)) return i;
  }
  return -1;
}

int32_t COptionSet::GetValueCountByName(const CRefString& optionName, int32_t language) const {
  const int32_t option = FindOption(optionName, language);
  return option >= 0 ? GetValueCount(option) : 0;
}

// Index 0 is a valid answer, so callers must test for a negative result and not for zero.
int32_t COptionSet::FindValue(const CRefString& optionName, const CRefString& valueName,
                              int32_t language) const {
  const int32_t option = FindOption(optionName, language);
  if (option < 0) return -1;
  for (int32_t value = 0; value < GetValueCount(option); ++value) {
    if (SameText(GetValueName(option, value, language), valueName)) return value;
  }
  return -1;
}

// COptionSetRef

COptionSetRef::COptionSetRef(const CRefString& fileName) {
  if (!set_.MakeNew(kOptionSetAllocations, fileName)) {
    status_ = kStatusOutOfMemory;
    return;
  }
  // A set that was made but failed to read is still held. With a wrong keyword in the third
  // option, the reference has status 1 while GetOptionCount answers 2.
  if (set_->GetStatus() != 0) {
    status_ = set_->GetStatus();
    set_->SetStatus(0);
  }
}

CRefString COptionSetRef::GetOptionName(int32_t option, int32_t language) const {
  return set_ != nullptr ? set_->GetOptionName(option, language) : CRefString();
}

int32_t COptionSetRef::GetValueCount(int32_t option) const {
  return set_ != nullptr ? set_->GetValueCount(option) : 0;
}

CRefString COptionSetRef::GetValueName(int32_t option, int32_t value, int32_t language) const {
  return set_ != nullptr ? set_->GetValueName(option, value, language) : CRefString();
}

uint8_t COptionSetRef::GetOptionFlag(int32_t option) const {
  // Without a set the flag is 0, whereas an index out of range in an existing set reads the empty
  // option's flag, 1.
  return set_ != nullptr ? set_->GetOptionFlag(option) : 0;
}

const CUIntArray& COptionSetRef::GetDefaultValues() const {
  // Static because the method returns a reference, which must stay valid after the call.
  static CNeverDestroyed<CUIntArray> noDefaults;
  return set_ != nullptr ? set_->GetDefaultValues() : noDefaults.Get();
}

int32_t COptionSetRef::FindOption(const CRefString& name, int32_t language) const {
  return set_ != nullptr ? set_->FindOption(name, language) : -1;
}

int32_t COptionSetRef::GetValueCountByName(const CRefString& optionName, int32_t language) const {
  return set_ != nullptr ? set_->GetValueCountByName(optionName, language) : 0;
}

int32_t COptionSetRef::FindValue(const CRefString& optionName, const CRefString& valueName,
                                 int32_t language) const {
  return set_ != nullptr ? set_->FindValue(optionName, valueName, language) : -1;
}
