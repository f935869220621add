/*
 * AddStyle stores every style, whether it comes from a parsed definition, as a root or through
 * FindOrAddStyle. FindOrAddStyle compares the wanted attributes with the resolved ones of the
 * styles in the class and, when none match, stores a new style, reduced by its parent's attributes
 * if there is a parent. ResolveStyle brings those back by following the based-on numbers. ToText
 * turns a style into its written definition.
 */
#include "documents/styles/StyleSheet.h"

#include <string>

#include "documents/mdf/MdfStatus.h"

CRefString CMdfStyle::ToText() const {
  if (empty) return CRefString();
  std::string text;
  const CMdfElement head("de0", CMdfValueRef(kMdfNumber, number), CMdfValueRef(kMdfNumber, basedOn),
                         CMdfValueRef(kMdfNumber, styleClass), CMdfValueRef(name),
                         CMdfValueRef(kMdfLogical, flag ? 1 : 0));
  if (head.WriteText(text) != 0 || attributes.WriteText(text) != 0) return CRefString();
  text += "<df0>";
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

// The number is taken as given: nextNumber_ is left to the callers, and of two styles with one
// number the lookups find the first.
bool CMdfStyleSheet::AddStyle(const CRefString& name, uint16_t styleClass, uint16_t number,
                              uint16_t basedOn, const CMdfElementList& attributes, bool flag) {
  if (styles_.size() >= kMdfMaxStyles) {
    if (status_ == 0) status_ = kMdfStatusOutOfRoom;
    return false;
  }
  CMdfStyle style;
  style.number = number;
  style.attributes = attributes;
  style.name = name;
  style.basedOn = basedOn;
  style.styleClass = styleClass;
  style.flag = flag;
  style.empty = false;
  styles_.push_back(style);
  // The three vectors share positions, so they grow and are cleared together.
  resolved_.emplace_back();
  isResolved_.push_back(false);
  return true;
}

bool CMdfStyleSheet::AddStyleFromList(CMdfElementList list) {
  const CMdfElement head = list.GetAt(0);
  if (head.GetCategory() != 'd' || head.GetCode() != 'e') return false;
  const int32_t number = head.GetValue(0).GetInt();
  if (number < 0 || number > 0xFFFF) return false;
  if (nextNumber_ <= number) nextNumber_ = static_cast<uint16_t>(number + 1);
  // The enclosing elements are dropped so that only the attributes are stored; ToText writes its
  // own around them.
  list.RemoveAt(0);
  list.RemoveCode('d', 'f');
  return AddStyle(head.GetValue(3).GetText(), static_cast<uint16_t>(head.GetValue(2).GetInt()),
                  static_cast<uint16_t>(number), static_cast<uint16_t>(head.GetValue(1).GetInt()),
                  list, head.GetValue(4).GetInt() != 0);
}

void CMdfStyleSheet::AddRootStyle(const CRefString& name, uint16_t styleClass,
                                  const CMdfElementList& attributes) {
  if (status_ != 0) return;
  // Being based on its own number ends the based-on chain here, and the flag lets FindOrAddStyle
  // use the style as a parent.
  if (AddStyle(name, styleClass, nextNumber_, nextNumber_, attributes, true)) ++nextNumber_;
}

uint16_t CMdfStyleSheet::FindOrAddStyle(const CRefString& name, uint16_t styleClass,
                                        const CMdfElementList& attributes) {
  if (status_ != 0) return 0;
  int32_t parent = -1;
  for (size_t i = 0; i < styles_.size(); ++i) {
    if (styles_[i].styleClass != styleClass) continue;
    // Only class and attributes count, so the style answered may have another name.
    if (ResolveStyle(styles_[i].number, false).Equals(attributes)) return styles_[i].number;
    // The last flagged style of the class becomes the parent.
    if (styles_[i].flag) parent = static_cast<int32_t>(i);
  }
  const uint16_t number = nextNumber_;
  bool added;
  if (parent < 0) {
    added = AddStyle(name, styleClass, number, number, attributes, false);
  } else {
    CMdfElementList reduced = attributes;
    reduced.Subtract(styles_[parent].attributes);
    added = AddStyle(name, styleClass, number, styles_[parent].number, reduced, false);
  }
  if (!added) return 0;
  ++nextNumber_;
  return number;
}

CMdfElementList CMdfStyleSheet::ResolveStyle(uint16_t number, bool override) {
  const int32_t position = IndexOfNumber(number);
  if (position < 0) return CMdfElementList();
  if (isResolved_[position]) return resolved_[position];
  CMdfElementList result = styles_[position].attributes;
  std::vector<bool> visited(styles_.size(), false);
  visited[position] = true;
  int32_t current = position;
  while (styles_[current].basedOn != styles_[current].number) {
    const int32_t parent = IndexOfNumber(styles_[current].basedOn);
    // A missing parent or one already visited ends the walk: with 1024 based on 1025 and 1025 on
    // 1024, resolving 1024 takes in 1025 and stops.
    if (parent < 0 || visited[parent]) break;
    visited[parent] = true;
    if (override) {
      CMdfElementList merged = styles_[parent].attributes;
      (void)merged.Override(result);
      result = merged;
    } else {
      (void)result.AddMissing(styles_[parent].attributes);
    }
    current = parent;
  }
  resolved_[position] = result;
  isResolved_[position] = true;
  return result;
}

uint16_t CMdfStyleSheet::GetStyleClass(uint16_t number) const {
  const int32_t position = IndexOfNumber(number);
  // An unknown number gives 0, which a style's class may also be.
  return position < 0 ? 0 : styles_[position].styleClass;
}

int32_t CMdfStyleSheet::IndexOfNumber(uint16_t number) const {
  for (size_t i = 0; i < styles_.size(); ++i) {
    if (styles_[i].number == number) return static_cast<int32_t>(i);
  }
  return -1;
}

CMdfStyle CMdfStyleSheet::GetStyle(uint32_t position) const {
  if (status_ != 0 || position >= styles_.size()) return CMdfStyle();
  return styles_[position];
}

void CMdfStyleSheet::Clear() {
  styles_.clear();
  resolved_.clear();
  isResolved_.clear();
  nextNumber_ = kMdfFirstStyleNumber;
}
