// CMdfStyleSheet: the styles of an MDF document. A style is a numbered,
// named element list (its own attributes), based on another style's number
// (its own number for none), with a class by which FindOrAddStyle groups
// styles and a flag marking styles that may serve as parents.
//
// ResolveStyle completes a style's attributes along its based-on chain,
// stopping at a style already visited (so a cycle ends), and caches the
// result; caches are not renewed when styles are added later. The sheet
// holds at most kMdfMaxStyles styles: a style past that bound is refused
// with status kMdfStatusOutOfRoom, and while the status is set
// AddRootStyle and FindOrAddStyle do nothing and GetStyle gives empty
// styles.
#pragma once

#include <cstdint>
#include <vector>

#include "base/strings/RefString.h"
#include "documents/mdf/MdfElementList.h"

inline constexpr uint32_t kMdfMaxStyles = 8192;
inline constexpr uint16_t kMdfFirstStyleNumber = 1024;

struct CMdfStyle {
  uint16_t number = 0;
  CMdfElementList attributes;
  CRefString name;
  uint16_t basedOn = 0;
  uint16_t styleClass = 0;
  bool flag = false;
  bool empty = true;

  // The definition: "de0" (number, based on, class, name, flag), the
  // attributes, "df0"; empty for an empty style or one that cannot be
  // written.
  CRefString ToText() const;
};

class CMdfStyleSheet {
 public:
  CMdfStyleSheet() = default;

  int32_t GetStatus() const { return status_; }
  int32_t TakeStatus() {
    const int32_t status = status_;
    status_ = 0;
    return status;
  }
  uint32_t GetCount() const { return static_cast<uint32_t>(styles_.size()); }
  uint16_t GetNextNumber() const { return nextNumber_; }

  bool AddStyle(const CRefString& name, uint16_t styleClass, uint16_t number, uint16_t basedOn,
                const CMdfElementList& attributes, bool flag);
  // A definition token's elements: "de" first, then attributes, then "df".
  // A list that does not start with a "de" element is ignored.
  bool AddStyleFromList(CMdfElementList list);
  void AddRootStyle(const CRefString& name, uint16_t styleClass, const CMdfElementList& attributes);
  uint16_t FindOrAddStyle(const CRefString& name, uint16_t styleClass,
                          const CMdfElementList& attributes);
  // With override the child's differing elements replace the parent's and
  // go to the end; without, the parent's missing codes are appended.
  CMdfElementList ResolveStyle(uint16_t number, bool override);
  uint16_t GetStyleClass(uint16_t number) const;
  int32_t IndexOfNumber(uint16_t number) const;
  CMdfStyle GetStyle(uint32_t position) const;
  void Clear();

 private:
  std::vector<CMdfStyle> styles_;
  std::vector<CMdfElementList> resolved_;
  std::vector<bool> isResolved_;
  uint16_t nextNumber_ = kMdfFirstStyleNumber;
  int32_t status_ = 0;
};
