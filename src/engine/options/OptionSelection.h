// COptionSelection: the translation options of one session, that is the
// option set of its direction (shared, never changed) and the index of the
// chosen value of every option, with the language in which the session
// names options and values. A selection made from a set starts with the
// set's default values.
//
// The session's requests name options in its user-interface language; the
// translation pass reads its options ("Author Gender", "Audience",
// "Address", "Unfound Word Marker") by their English names, whatever that
// language is. A selection changes only through Select and SelectByName, and
// a request with an index or a name that does not fit changes nothing.
//
// A value: copies share the set and copy the selected values. The status
// is 3000 when the selected values could not be copied.
#pragma once

#include <cstdint>

#include "base/containers/Arrays.h"
#include "base/strings/RefString.h"
#include "engine/options/MultiLanguageName.h"
#include "engine/options/OptionSet.h"
#include "model/OptionValueSource.h"

class COptionSelection final : public COptionValueSource {
 public:
  // No set, no values, names in English.
  COptionSelection() = default;
  // Shares the set, starts from its default values, names in the language.
  COptionSelection(const COptionSetRef& options, int32_t language);
  COptionSelection(const COptionSelection& other) : COptionValueSource() { Assign(other); }
  COptionSelection& operator=(const COptionSelection& other) {
    Assign(other);
    return *this;
  }

  // Shares the other's set and copies its selected values and language
  // (not its status).
  void Assign(const COptionSelection& other);
  void SetLanguage(int32_t language) { language_ = language; }
  int32_t GetLanguage() const { return language_; }
  int32_t GetStatus() const { return status_; }
  const COptionSetRef& GetOptionSetRef() const { return options_; }

  // Selects the value when 0 <= option < the option count and 0 <= value <
  // that option's value count; otherwise nothing changes.
  void Select(int32_t option, int32_t value);
  // Finds the option and the value by their names in the selection's
  // language and selects the value when both are found.
  void SelectByName(const CRefString& optionName, const CRefString& valueName);
  // The selected index; -1 when the option is out of range.
  int32_t GetSelectedValue(int32_t option) const;
  // The selected value's name in the selection's language; empty when the
  // option is out of range.
  CRefString GetSelectedValueName(int32_t option) const;
  // The option found by its English name gives the English name of its
  // selected value; empty when no option has that name.
  CRefString GetSelectedValueNameOf(const CRefString& englishOptionName) const override;

 private:
  bool IsOption(int32_t option) const {
    return option >= 0 && option < options_.GetOptionCount();
  }

  int32_t status_ = 0;
  COptionSetRef options_;
  CUIntArray selected_;
  int32_t language_ = kLanguageEnglish;
};
