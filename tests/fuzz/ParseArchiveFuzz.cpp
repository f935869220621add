// The parse-tree archive: the first byte picks the record the stream is
// read as (a word array, an alternative with its element tree, a feature
// spec set, a tagged-value array, a slot table, a bit set). What was read
// is written again, and the written bytes must read back and write again to
// the same bytes: a tree the reader hands out is one the writer can store.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include <cstring>
#include <type_traits>

#include "base/containers/BitSet.h"
#include "model/elements/PairRef.h"
#include "model/elements/ParseArchive.h"
#include "model/elements/TransWord.h"
#include "model/elements/TransWordArchive.h"
#include "model/grammar/FeatureSpec.h"
#include "model/grammar/SlotTable.h"
#include "model/grammar/TaggedValue.h"

namespace parse_archive_fuzz {

namespace {

bool SameBytes(const CParseArchive& a, const CParseArchive& b) {
  return a.GetSize() == b.GetSize() &&
         (a.GetSize() == 0 || std::memcmp(a.GetBytes(), b.GetBytes(), a.GetSize()) == 0);
}

// Reads a value of the type from the input; when that works, checks that
// writing it gives bytes that read and write again to themselves.
// Values made empty for reading; a bit set has no default size.
template <typename Value>
Value EmptyValue() {
  if constexpr (std::is_same_v<Value, CBitSet>) {
    return CBitSet(0);
  } else {
    return Value();
  }
}

template <typename Value, typename Read, typename Write>
void RoundTrip(const uint8_t* data, size_t size, Read read, Write write) {
  CParseArchive input(data, static_cast<uint32_t>(size));
  Value value = EmptyValue<Value>();
  if (!read(input, value)) return;
  CParseArchive first;
  if (!write(first, value) || !first.IsOk()) return;  // out of memory only
  CParseArchive again(first.GetBytes(), first.GetSize());
  Value copy = EmptyValue<Value>();
  FuzzCheck(read(again, copy), "what the writer wrote reads back");
  FuzzCheck(again.GetBytesLeft() == 0, "the record read back is the whole of what was written");
  CParseArchive second;
  FuzzCheck(write(second, copy) && SameBytes(first, second), "a record read back writes the same");
}

}  // namespace

WB_FUZZ_TARGET(ParseArchive) {
  if (size == 0) return 0;
  const uint8_t* record = data + 1;
  const size_t length = size - 1;
  switch (data[0] % 6) {
    case 0:
      RoundTrip<CTransWordArray>(record, length, ReadTransWordArray, WriteTransWordArray);
      break;
    case 1:
      RoundTrip<CPairRef>(record, length, ReadPairRef, WritePairRef);
      break;
    case 2:
      RoundTrip<CFeatureSpecSet>(record, length, ReadFeatureSpecSet, WriteFeatureSpecSet);
      break;
    case 3:
      RoundTrip<CTaggedValueArray>(record, length, ReadTaggedValueArray, WriteTaggedValueArray);
      break;
    case 4:
      RoundTrip<CSlotTable>(record, length, ReadSlotTable, WriteSlotTable);
      break;
    default:
      RoundTrip<CBitSet>(record, length, ReadBitSet, WriteBitSet);
      break;
  }
  return 0;
}

}  // namespace parse_archive_fuzz
