// Header resources of a keyed-file set: the few named records ("version",
// "journal" or "modifiable", "abbr", "desc") kept with the data file that
// describe the set, and the list a keyed file holds them in.
//
// CFileResource is a value (its texts are copy-on-write strings). Its
// stored form is little-endian and byte for byte:
//   type int32 | resource number int32 (always 0) | name NUL | value NUL | 0
// so a resource with a name of n bytes and a value of v bytes takes
// 11 + n + v bytes. Sets read their resources back into a buffer of 4000
// bytes, so no stored form may be longer than that: writing refuses one.
// Reading is bounded by the record handed in and never reads past it.
//
// CFileResourceList is one of the system's growable arrays (status 3000 in
// the list and its sink when memory runs out). Reads past the count answer
// one shared empty resource; one shared empty list serves every keyed file
// without header resources.
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"

// The resource types the owners of keyed files define. Type 66001 is the
// journal switch of a dictionary and the "modifiable" flag of a rule base.
enum : int32_t {
  kResourceTypeVersion = 66000,
  kResourceTypeJournal = 66001,
  kResourceTypeModifiable = 66001,
  kResourceTypeAbbreviations = 66002,
  kResourceTypeDescription = 66003,
};

class CFileResource {
 public:
  // Fixed part of the stored form: type, number, and the three NUL bytes.
  static constexpr uint32_t kStoredOverhead = 11;
  // The receiving buffer of a set's resources; no stored form is longer.
  static constexpr uint32_t kMaxStoredLength = 4000;

  CFileResource() = default;
  CFileResource(int32_t resourceType, const CRefString& resourceName,
                const CRefString& resourceValue, bool isRequired)
      : type(resourceType), name(resourceName), value(resourceValue), required(isRequired) {}

  // Length of the stored form: 11 + name length + value length.
  uint32_t GetStoredLength() const { return kStoredOverhead + name.GetLength() + value.GetLength(); }
  // Writes the stored form into out and answers its length; 0, with
  // nothing written, when it does not fit `capacity` bytes or is longer
  // than kMaxStoredLength.
  uint32_t WriteStored(uint8_t* out, uint32_t capacity) const;

  // The record a set is asked for this resource with: the stored form with
  // the value left out (11 + name length bytes). 0 when it does not fit.
  uint32_t GetRequestLength() const { return kStoredOverhead + name.GetLength(); }
  uint32_t WriteRequest(uint8_t* out, uint32_t capacity) const;

  // Reads type, name and value from the first `length` bytes of a stored
  // form; `required` is kept. False, with the resource unchanged, when the
  // record is shorter than its fixed part or a text's NUL is not inside it.
  // The pad byte may be missing.
  bool ReadStored(const uint8_t* record, uint32_t length);

  int32_t type = 0;
  CRefString name;
  // Before an open: the expected value (empty accepts any). After an open:
  // the stored value. On creation: the value written.
  CRefString value;
  // A set without a required resource does not open.
  bool required = false;
};

class CFileResourceList : public CGrowableArray<CFileResource> {
 public:
  // The one empty list, given to keyed files that have no header resources.
  static const CFileResourceList& Empty();

  // Destroys the items and frees the block; the status is kept.
  void Clear() { RemoveAll(); }
  // Stores a copy at the end; false (status 3000) when no room is made.
  bool Append(const CFileResource& resource) { return Add(resource); }
  // Stores a copy at index, the count growing to index + 1 when smaller;
  // skipped items are empty. False (status 3000) when no room is made.
  bool SetAt(uint32_t index, const CFileResource& resource) { return SetAtGrow(index, resource); }
  // Makes room for `count` items without storing any.
  bool Grow(uint32_t count) { return Reserve(count); }

  // Index of the first resource of that type; false when there is none.
  bool FindType(int32_t type, uint32_t& index) const;
};
