/*
 * Keeps object paths and tagged values as two numbered lists, each constant added once, and turns
 * them into an image and back. Adding answers an index counted from 1; 0 stands for no constant.
 * Serialize writes the paths, then the values, each list as a 16-bit count and length-prefixed
 * items, and Deserialize reads them in the same order with one decoder for each kind of item. Both
 * directions share a status that holds the first failure; while it is set, adding, serializing and
 * deserializing are refused.
 */
#include "compiler/image/ConstantPool.h"

#include "base/ByteCoding.h"
#include "base/NeverDestroyed.h"

#include <type_traits>

namespace {

// Each tag fixes how many bytes follow it: three for a step, four for a pair or trans number, one
// for the part, side and part of speech, none for the end. These bytes are stored in images, so
// changing one makes existing images unreadable.
enum : uint8_t {
  kItemStart = 0x10,
  kTagStep = 0x80,
  kTagPart = 0x81,
  kTagSide = 0x82,
  kTagPair = 0x83,
  kTagTrans = 0x84,
  kTagPartOfSpeech = 0x85,
  kTagEnd = 0x86,
};

uint32_t Mix(uint32_t h, uint32_t value) { return (h ^ value) * 0x01000193u; }

void AppendUInt16(CBlockDyn& out, uint16_t value) {
  uint8_t bytes[2];
  PutUInt16Unchecked(bytes, value);
  out.Append(bytes, 2);
}

void AppendInt32(CBlockDyn& out, int32_t value) {
  uint8_t bytes[4];
  PutInt32Unchecked(bytes, value);
  out.Append(bytes, 4);
}

// Decodes one object-path item of exactly `length` bytes; false when it is
// malformed (no start byte, a field cut short, an unknown tag, bytes after
// the end tag, a tree path past 12 steps).
bool DecodeObjectPathItem(const uint8_t* data, uint32_t length, CObjectPath& path) {
  CByteReader reader(data, length);
  uint8_t byte = 0;
  if (!reader.ReadByte(byte) || byte != kItemStart) return false;
  // AppendObjectPathItem leaves out fields that are zero, so decoding has to start from an empty
  // path.
  path = CObjectPath();
  for (;;) {
    uint8_t tag = 0;
    if (!reader.ReadByte(tag)) return false;
    uint8_t b[3] = {};
    int32_t number = 0;
    switch (tag) {
      case kTagEnd:
        return reader.IsAtEnd();
      case kTagStep:
        if (!reader.ReadBytes(b, 3) || path.treePath.GetStepCount() >= CTreePath::kMaxSteps) return false;
        path.treePath.AddStep(b[0], b[1], b[2]);
        if (path.treePath.GetStatus() != 0) return false;
        break;
      case kTagPart:
      case kTagSide:
        // The byte is read back as signed: a part of -1 is written as FF and returns as -1.
        if (!reader.ReadByte(b[0])) return false;
        (tag == kTagPart ? path.part : path.side) = static_cast<int8_t>(b[0]);
        break;
      case kTagPair:
      case kTagTrans:
        if (!reader.ReadInt32(number)) return false;
        (tag == kTagPair ? path.pairIndex : path.transIndex) = number;
        break;
      case kTagPartOfSpeech:
        if (!reader.ReadByte(path.partOfSpeech)) return false;
        break;
      default:
        return false;
    }
  }
}

// Decodes one tagged-value item of exactly `length` bytes.
bool DecodeTaggedValueItem(const uint8_t* data, uint32_t length, CTaggedValue& value) {
  CByteReader reader(data, length);
  uint8_t type = 0;
  if (!reader.ReadByte(type)) return false;
  value = CTaggedValue();
  if (type == CTaggedValue::kTypeInteger || type == CTaggedValue::kTypeFlag) {
    int32_t number = 0;
    if (!reader.ReadInt32(number)) return false;
    value.SetInteger(number);
  } else if (type == CTaggedValue::kTypeText || type == CTaggedValue::kTypeOtherText) {
    CRefString text;
    if (!reader.ReadTerminated(text)) return false;
    value.SetText(text);
  } else {
    return false;
  }
  return reader.IsAtEnd();
}

// Reads a count and that many items into `entries`. Every item takes at
// least four bytes (its length and two), so a count the remaining bytes
// cannot hold is refused before anything is allocated for it.
template <typename Entries, typename Decode>
bool ReadEntries(CByteReader& reader, Entries& entries, Decode decode, int32_t& failure,
                 int32_t itemFailure) {
  // With 10 bytes left, at most 10 / 4 = 2 items pass and a count of 3 is refused. The smallest
  // path is its start byte and end tag, the smallest value a type byte and the zero of an empty
  // text.
  constexpr uint32_t kSmallestItem = 4;
  uint16_t count = 0;
  if (!reader.ReadUInt16(count) || count > reader.GetRemaining() / kSmallestItem) return false;
  if (count == 0) return true;
  // Slot 0 stays unused, so item i of the image gets index i; three items need four slots.
  if (!entries.Resize(count + 1u)) {
    failure = kStatusOutOfMemory;
    return false;
  }
  for (uint32_t i = 1; i <= count; ++i) {
    uint16_t itemLength = 0;
    const uint8_t* item = reader.ReadUInt16(itemLength) ? reader.Take(itemLength) : nullptr;
    // A missing length or an item cut short leaves `failure` alone, so the status the caller
    // preset stands.
    if (item == nullptr) return false;
    typename std::remove_cvref_t<decltype(entries.At(1))> value;
    if (!decode(item, itemLength, value)) {
      failure = itemFailure;
      return false;
    }
    // Equal items are not merged here, since that would shift the indexes of the items after them.
    entries.Set(i, value);
  }
  if (entries.Reindex()) return true;
  failure = kStatusOutOfMemory;
  return false;
}

}  // namespace

namespace constant_pool_detail {

uint32_t SObjectPathTraits::Hash(const CObjectPath& path) {
  uint32_t h = 0x811C9DC5u;
  const CTreePath& tree = path.treePath;
  for (uint32_t i = 0; i < tree.GetStepCount(); ++i) {
    h = Mix(h, static_cast<uint32_t>(tree.GetStepKind(i)));
    // Both arguments go in as one word: 3 and 2 give 0x0203.
    h = Mix(h, tree.GetStepArg(i) | static_cast<uint32_t>(tree.GetStepArg2(i)) << 8);
  }
  h = Mix(h, static_cast<uint32_t>(path.part));
  h = Mix(h, static_cast<uint32_t>(path.side));
  h = Mix(h, static_cast<uint32_t>(path.pairIndex));
  h = Mix(h, static_cast<uint32_t>(path.transIndex));
  return Mix(h, path.partOfSpeech);
}

uint32_t SValueTraits::Hash(const CTaggedValue& value) {
  uint32_t h = Mix(0x811C9DC5u, static_cast<uint32_t>(value.GetType()));
  switch (value.GetType()) {
    case CTaggedValue::kTypeInteger:
      return Mix(h, static_cast<uint32_t>(value.GetStoredNumber()));
    case CTaggedValue::kTypeText: {
      const CRefString& text = value.GetStoredText();
      for (uint32_t i = 0; i < text.GetLength(); ++i) h = Mix(h, static_cast<uint8_t>(text.GetAt(i)));
      return h;
    }
    default:
      // Flags and second-kind texts compare equal across numbers and texts.
      return h;
  }
}

}  // namespace constant_pool_detail

// Writes the steps and the non-zero fields between the start byte and the end tag: a path without
// steps and with only part 2 becomes 10 81 02 86. The decoder takes the tags in any order; the
// fixed order here gives equal paths equal bytes.
void AppendObjectPathItem(const CObjectPath& path, CBlockDyn& out) {
  out.AppendByte(kItemStart);
  const CTreePath& tree = path.treePath;
  for (uint32_t i = 0; i < tree.GetStepCount(); ++i) {
    const uint8_t step[4] = {kTagStep, static_cast<uint8_t>(tree.GetStepKind(i)), tree.GetStepArg(i),
                             tree.GetStepArg2(i)};
    out.Append(step, 4);
  }
  if (path.part != 0) {
    out.AppendByte(kTagPart);
    out.AppendByte(static_cast<uint8_t>(path.part));
  }
  if (path.pairIndex != 0) {
    out.AppendByte(kTagPair);
    AppendInt32(out, path.pairIndex);
  }
  if (path.transIndex != 0) {
    out.AppendByte(kTagTrans);
    AppendInt32(out, path.transIndex);
  }
  if (path.partOfSpeech != 0) {
    out.AppendByte(kTagPartOfSpeech);
    out.AppendByte(path.partOfSpeech);
  }
  if (path.side != 0) {
    out.AppendByte(kTagSide);
    out.AppendByte(static_cast<uint8_t>(path.side));
  }
  out.AppendByte(kTagEnd);
}

// A number takes five bytes with its type, a text its characters and a closing zero. Any other
// type leaves a lone type byte, which DecodeTaggedValueItem refuses; AddValue keeps empty values
// out of the pool.
void AppendTaggedValueItem(const CTaggedValue& value, CBlockDyn& out) {
  const int type = value.GetType();
  out.AppendByte(static_cast<uint8_t>(type));
  if (type == CTaggedValue::kTypeInteger || type == CTaggedValue::kTypeFlag) {
    AppendInt32(out, value.GetStoredNumber());
  } else if (type == CTaggedValue::kTypeText || type == CTaggedValue::kTypeOtherText) {
    const CRefString& text = value.GetStoredText();
    out.Append(text.GetText(), TerminatedTextLength(text) - 1);
    out.AppendByte(0);
  }
}

// The first failure is kept, so a later one cannot hide its cause.
void CConstantPool::Fail(int32_t status) {
  if (status_ == 0) status_ = status;
}

// Answers the index of an equal path if the pool has one. An answer of 0 means an empty path or a
// failed pool, and only the status tells them apart.
uint16_t CConstantPool::AddObjectPath(const CObjectPath& path) {
  if (status_ != 0 || path.IsEmpty()) return 0;
  if (const uint32_t found = paths_.Find(path); found != 0) return static_cast<uint16_t>(found);
  // The limit is tested after the lookup, so a full pool still answers for a path it holds.
  if (paths_.Size() >= decltype(paths_)::kMaxEntries) {
    Fail(kStatusTooMany);
    return 0;
  }
  const uint32_t index = paths_.Add(path);
  if (index == 0) Fail(kStatusOutOfMemory);
  return static_cast<uint16_t>(index);
}

// Works as AddObjectPath does but with its own numbering: path 1 and value 1 are different
// constants.
uint16_t CConstantPool::AddValue(const CTaggedValue& value) {
  if (status_ != 0 || value.GetType() == CTaggedValue::kTypeEmpty) return 0;
  if (const uint32_t found = values_.Find(value); found != 0) return static_cast<uint16_t>(found);
  if (values_.Size() >= decltype(values_)::kMaxEntries) {
    Fail(kStatusTooMany);
    return 0;
  }
  const uint32_t index = values_.Add(value);
  if (index == 0) Fail(kStatusOutOfMemory);
  return static_cast<uint16_t>(index);
}

// Count includes the unused slot 0: with three values it is 4, and indexes 1 to 3 are found. Other
// indexes give null without failing the pool.
const CTaggedValue* CConstantPool::FindValue(uint16_t index) const {
  return index != 0 && index < values_.Count() ? &values_.At(index) : nullptr;
}

const CObjectPath* CConstantPool::FindObjectPath(uint16_t index) const {
  return index != 0 && index < paths_.Count() ? &paths_.At(index) : nullptr;
}

// Unlike FindValue, this records an index out of range as a failure; index 0 just gives an empty
// value.
CTaggedValue CConstantPool::GetValue(uint16_t index) {
  if (const CTaggedValue* value = FindValue(index)) return *value;
  if (index != 0) Fail(kStatusBadIndex);
  return CTaggedValue();
}

const CObjectPath& CConstantPool::GetObjectPath(uint16_t index) {
  static const CNeverDestroyed<CObjectPath> kEmpty;
  if (const CObjectPath* path = FindObjectPath(index)) return *path;
  if (index != 0) Fail(kStatusBadIndex);
  return kEmpty.Get();
}

void CConstantPool::Assign(const CConstantPool& other) {
  if (this == &other) return;
  status_ = other.status_;
  // If either list cannot be copied, both are emptied, so the pool never pairs the paths of one
  // source with the values of another.
  if (!paths_.CopyFrom(other.paths_) || !values_.CopyFrom(other.values_)) {
    paths_.Clear();
    values_.Clear();
    Fail(kStatusOutOfMemory);
  }
}

void CConstantPool::Clear() {
  paths_.Clear();
  values_.Clear();
  status_ = 0;
}

// An empty pool still gives four bytes, its two zero counts; an empty block therefore means
// failure.
CBlockDyn CConstantPool::Serialize() {
  if (status_ != 0) return CBlockDyn();
  CBlockDyn image;
  CBlockDyn item;
  AppendUInt16(image, static_cast<uint16_t>(paths_.Size()));
  for (uint32_t i = 1; i < paths_.Count() && image.GetLength() <= kMaxImageLength; ++i) {
    item.SetLength(0);
    AppendObjectPathItem(paths_.At(i), item);
    AppendUInt16(image, static_cast<uint16_t>(item.GetLength()));
    image.Append(item);
  }
  AppendUInt16(image, static_cast<uint16_t>(values_.Size()));
  for (uint32_t i = 1; i < values_.Count() && image.GetLength() <= kMaxImageLength; ++i) {
    item.SetLength(0);
    AppendTaggedValueItem(values_.At(i), item);
    // An item past 65,535 bytes makes the image pass it too: refused below.
    AppendUInt16(image, static_cast<uint16_t>(item.GetLength()));
    image.Append(item);
  }
  if (image.GetLength() > kMaxImageLength) {
    Fail(kStatusTooMany);
    return CBlockDyn();
  }
  return image;
}

// A failed pool is refused before its lists are touched. Otherwise the old contents go first, even
// when the new image then proves malformed.
bool CConstantPool::Deserialize(const uint8_t* data, uint32_t length) {
  if (status_ != 0) return false;
  paths_.Clear();
  values_.Clear();
  if (length == 0) return true;
  CByteReader reader(data, length);
  int32_t failure = kStatusMalformedImage;
  bool ok = ReadEntries(reader, paths_, DecodeObjectPathItem, failure, kStatusBadObjectPathItem) &&
            ReadEntries(reader, values_, DecodeTaggedValueItem, failure, kStatusMalformedImage);
  ok = ok && reader.IsAtEnd();
  if (ok) return true;
  paths_.Clear();
  values_.Clear();
  Fail(failure);
  return false;
}
