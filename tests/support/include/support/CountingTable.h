// A dictionary member that passes every request on to another table and
// counts the look-ups, for tests and benchmarks that check how often the
// analysis asks its dictionaries. With recordPrefixes set it also keeps the
// texts of the longest-prefix look-ups.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/strings/RefString.h"
#include "storage/dictionaries/DictionaryTable.h"

class CCountingTable : public CDictionaryTable {
 public:
  explicit CCountingTable(std::unique_ptr<CDictionaryTable> inner)
      : CDictionaryTable(inner->GetFirstLanguage(), inner->GetSecondLanguage()),
        inner_(std::move(inner)) {}

  void SetStatus(int32_t code) override { inner_->SetStatus(code); }
  bool HasFailed() const override { return inner_->HasFailed(); }
  int32_t TakeStatus() override { return inner_->TakeStatus(); }
  int32_t GetStatus() const override { return inner_->GetStatus(); }
  bool FindEntry(const CRefString& key, CWordHandle& entry) override {
    ++lookUps;
    return inner_->FindEntry(key, entry);
  }
  bool FindNearest(const CRefString& key, CWordHandle& entry) override {
    ++lookUps;
    return inner_->FindNearest(key, entry);
  }
  bool FindLongestPrefix(const CRefString& text, uint8_t& length, CWordHandle& entry) override {
    ++lookUps;
    if (recordPrefixes) prefixTexts.emplace_back(text.GetText(), text.GetLength());
    return inner_->FindLongestPrefix(text, length, entry);
  }
  bool ContainsKey(const CRefString& key) override {
    ++lookUps;
    return inner_->ContainsKey(key);
  }
  bool StepEntry(int32_t direction, uint8_t filter, CWordHandle& entry) override {
    return inner_->StepEntry(direction, filter, entry);
  }
  bool LookUpSecondaryIndex(const CRefString& word, CCodedTextArray& forms) override {
    ++lookUps;
    return inner_->LookUpSecondaryIndex(word, forms);
  }
  bool HasSecondaryIndex() const override { return inner_->HasSecondaryIndex(); }

  int64_t lookUps = 0;
  bool recordPrefixes = false;
  std::vector<std::string> prefixTexts;

 private:
  std::unique_ptr<CDictionaryTable> inner_;
};
