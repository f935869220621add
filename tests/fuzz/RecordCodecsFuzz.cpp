// The records of the keyed files as a data manager hands them to their
// codecs: the first byte picks the codec (dictionary entry, flat entry,
// companion index, the four rule records, a header resource), the rest is
// the stored record. A decoded value is read, then encoded again, as an
// edit that keeps it would.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include <cstring>

#include "model/grammar/LanguageTable.h"
#include "storage/records/DictRecordStore.h"
#include "storage/dictionaries/SecondaryIndexCodec.h"
#include "storage/keyed/FileResource.h"
#include "storage/rules/RuleRecords.h"

namespace record_codecs_fuzz {

namespace {

// Puts the record into the codec's buffer and decodes it.
bool DecodeRecord(CRecordCodec& codec, const std::string& record) {
  // The codec owns the buffer, so the order is fixed: reserve, copy, decode. An empty record skips
  // only the copy, and Decode is still called with length 0.
  uint8_t* buffer = codec.Reserve(static_cast<uint32_t>(record.size()));
  if (buffer == nullptr) return false;
  if (!record.empty()) std::memcpy(buffer, record.data(), record.size());
  return codec.Decode(static_cast<uint32_t>(record.size()));
}

// A decoded value that cannot be encoded adds 1 to the sum and does not count as a failed check.
uint32_t Reencode(CRecordCodec& codec) {
  return codec.Encode() ? codec.GetRecordLength() : 1;
}

// Taking the store by its base reference lets both dictionary codecs share this path. The key is
// built from the decoded entry, so it has to come after the decoding.
uint32_t DictionaryRecord(CDictRecordStore& store, const std::string& record) {
  if (!DecodeRecord(store, record)) return 0;
  CRefString key;
  store.MakeKey(key);
  return TouchWord(store.GetEntryWord()) + TouchText(key) + Reencode(store);
}

uint32_t CompanionRecord(const std::string& key, const std::string& record) {
  CSecondaryIndexCodec codec;
  // The key is set before the record is decoded. Passing it as a C string ends it at the first
  // zero byte, so key bytes of "ab", zero, "c" give "ab".
  codec.SetKey(CRefString(key.c_str()));
  if (!DecodeRecord(codec, record)) return 0;
  uint32_t sum = 0;
  const CCodedTextArray& list = codec.GetList();
  for (uint32_t i = 0; i < list.GetCount(); ++i) {
    sum += TouchText(list.GetAt(i).text) + list.GetAt(i).formGroup + list.GetAt(i).formNumber;
  }
  return sum + Reencode(codec);
}

// The codec type appears in no parameter, so the caller must name it, while the type of the
// reading function is deduced. That function sees only a codec whose record was decoded.
template <typename Codec, typename Read>
uint32_t RuleRecord(const std::string& record, Read read) {
  Codec codec;
  if (!DecodeRecord(codec, record)) return 0;
  return read(codec) + Reencode(codec);
}

}  // namespace

// The first byte modulo 8 picks the codec, so 10 gives kind 2, the companion index. The rest is
// split in two: the second part is the record for every kind, and the first serves only as the
// companion index's key.
WB_FUZZ_TARGET(RecordCodecs) {
  if (size == 0) return 0;
  const uint8_t kind = data[0] % 8;
  const std::vector<std::string> parts = SplitFuzzInput(data + 1, size - 1, 2);
  const std::string& record = parts[1];
  uint32_t sum = 0;
  switch (kind) {
    case 0: {
      CDictRecordStore store(kLanguageGerman, kLanguageEnglish);
      sum = DictionaryRecord(store, record);
      break;
    }
    case 1: {
      CDict700RecordStore store(kLanguageEnglish, kLanguageSpanish);
      sum = DictionaryRecord(store, record);
      break;
    }
    case 2:
      sum = CompanionRecord(parts[0], record);
      break;
    case 3:
      sum = RuleRecord<CRuleGroupCodec>(record, [](const CRuleGroupCodec& codec) {
        return TouchText(codec.GetText());
      });
      break;
    case 4:
      sum = RuleRecord<CRuleSetCodec>(record, [](const CRuleSetCodec& codec) {
        return TouchText(codec.GetText()) + TouchText(codec.GetGroup()) +
               static_cast<uint32_t>(codec.GetKind());
      });
      break;
    case 5:
      sum = RuleRecord<CRuleBodyCodec>(record, [](const CRuleBodyCodec& codec) {
        uint32_t total = TouchText(codec.GetGroup()) + static_cast<uint32_t>(codec.GetKind());
        const CBlockDyn& image = codec.GetImage();
        for (uint32_t i = 0; i < image.GetLength(); ++i) total += image.GetData()[i];
        return total;
      });
      break;
    case 6:
      sum = RuleRecord<CKeyedRuleCodec>(record, [](const CKeyedRuleCodec& codec) {
        uint32_t total = 0;
        for (uint32_t i = 0; i < codec.GetItems().GetCount(); ++i) {
          total += TouchText(codec.GetItems().GetAt(i).name) +
                   static_cast<uint32_t>(codec.GetItems().GetAt(i).number);
        }
        return total;
      });
      break;
    // Only kind 7 arrives here, from first bytes such as 7 or 15. The header resource reads the
    // record's bytes directly, without the reserve and decode steps of the other codecs.
    default: {
      CFileResource resource;
      if (resource.ReadStored(reinterpret_cast<const uint8_t*>(record.data()),
                              static_cast<uint32_t>(record.size()))) {
        // The resource is written back only after a successful read, into a buffer of the class's
        // own maximum stored length, and that size is passed along as the limit.
        uint8_t stored[CFileResource::kMaxStoredLength];
        sum = TouchText(resource.name) + TouchText(resource.value) +
              resource.WriteStored(stored, sizeof stored);
      }
      break;
    }
  }
  KeepResult(sum);
  return 0;
}

}  // namespace record_codecs_fuzz
