// The import's texts (std::string, Windows-1252) as the engine's strings:
// for the bodies of CDirectionImport alone. Nothing here fails.
#pragma once

#include <cstdint>
#include <string>

#include "base/strings/RefString.h"
#include "storage/records/DictRecordStore.h"

// The bytes of the text, unchanged.
inline CRefString ToRefString(const std::string& text) {
  return CRefString::FromBytes(text.data(), static_cast<uint32_t>(text.size()));
}

// The dictionary key the language gives a Windows-1252 headword.
inline std::string KeyOf(const std::string& headword, int32_t language) {
  const CRefString key = MakeDictionaryKey(ToRefString(headword), language);
  return std::string(key.GetText(), key.GetLength());
}
