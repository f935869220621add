/*
 * Keeps one chosen value index per option beside a shared option set. A single choice changes
 * through Select, whose range checks also cover requests by name once the names are resolved to
 * indexes. Reading goes from the stored index back to a name, in the selection's language or in
 * English.
 */
#include "engine/options/OptionSelection.h"

#include "base/core/Status.h"

COptionSelection::COptionSelection(const COptionSetRef& options, int32_t language)
    : options_(options), selected_(options.GetDefaultValues()), language_(language) {
  // A differing count is how a copy of the default values that ran out of memory shows itself.
  if (selected_.GetCount() != options.GetDefaultValues().GetCount()) status_ = kStatusOutOfMemory;
}

void COptionSelection::Assign(const COptionSelection& other) {
  if (this == &other) return;
  options_.CopyFrom(other.options_);
  selected_.Assign(other.selected_);
  if (selected_.GetCount() != other.selected_.GetCount()) status_ = kStatusOutOfMemory;
  language_ = other.language_;
}

void COptionSelection::Select(int32_t option, int32_t value) {
  if (!IsOption(option) || value < 0 || value >= options_.GetValueCount(option)) return;
  if (!selected_.SetAtGrow(static_cast<uint32_t>(option), static_cast<uint32_t>(value))) {
    status_ = kStatusOutOfMemory;
  }
}

void COptionSelection::SelectByName(const CRefString& optionName, const CRefString& valueName) {
  const int32_t option = options_.FindOption(optionName, language_);
  const int32_t value = options_.FindValue(optionName, valueName, language_);
  // Both lookups must succeed: a known option with an unknown value name keeps its earlier choice.
  if (option >= 0 && value >= 0) Select(option, value);
}

int32_t COptionSelection::GetSelectedValue(int32_t option) const {
  if (!IsOption(option)) return -1;
  return static_cast<int32_t>(selected_.GetAt(static_cast<uint32_t>(option)));
}

CRefString COptionSelection::GetSelectedValueName(int32_t option) const {
  if (!IsOption(option)) return CRefString();
  return options_.GetValueName(option, GetSelectedValue(option), language_);
}

CRefString COptionSelection::GetSelectedValueNameOf(const CRefString& englishOptionName) const {
  // The selection's own language plays no part here, so SetLanguage does not alter the answer.
  const int32_t option = options_.FindOption(englishOptionName, kLanguageEnglish);
  if (option < 0) return CRefString();
  return options_.GetValueName(option, GetSelectedValue(option), kLanguageEnglish);
}
