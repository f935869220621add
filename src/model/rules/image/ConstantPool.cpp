/*
 * Stores the constants of a compiled procedure without duplicates and converts them to and from a
 * compact byte image. Additions search for an equal entry by hash before they append, and the
 * 1-based index they answer is what instructions carry. Writing first measures the whole image,
 * then emits each entry behind its length; reading checks those lengths and rebuilds the hash
 * index once an array is filled. One sticky status is shared by all of this: after the first
 * failure, additions and image operations refuse to work until the pool is cleared.
 */
#include "model/rules/image/ConstantPool.h"

#include "base/strings/ByteCoding.h"
#include "base/core/NeverDestroyed.h"

#include <type_traits>

namespace {

// The tag fixes how many bytes follow it: three for a step, one for part, side and part of speech,
// four for the two indexes, none for the end. An unknown tag therefore cannot be skipped, and the
// decoder has to refuse it.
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

// The xor-and-multiply step of the FNV-1a hash, but taking a whole 32-bit word at a time instead
// of a byte. The arithmetic is unsigned, so overflow simply wraps.
uint32_t Mix(uint32_t h, uint32_t value) { return (h ^ value) * 0x01000193u; }

// Decodes one object-path item of exactly `length` bytes; false when it is
// malformed (no start byte, a field cut short, an unknown tag, bytes after
// the end tag, a tree path past 12 steps).
bool DecodeObjectPathItem(const uint8_t* data, uint32_t length, CObjectPath& path) {
  // The reader is confined to this item, so a field cut short fails here instead of taking bytes
  // from the next item.
  CByteReader reader(data, length);
  uint8_t byte = 0;
  if (!reader.ReadByte(byte) || byte != kItemStart) return false;
  // The writer leaves out fields that are 0, so a field whose tag does not occur must keep its
  // default value.
  path = CObjectPath();
  for (;;) {
    uint8_t tag = 0;
    if (!reader.ReadByte(tag)) return false;
    uint8_t b[3] = {};
    int32_t number = 0;
    switch (tag) {
      case kTagEnd:
        // The end tag must also be the item's last byte. The shortest item that passes is the two
        // bytes 0x10 0x86, a path with nothing set.
        return reader.IsAtEnd();
      case kTagStep:
        // The step count is tested before adding, so a path that already holds kMaxSteps steps is
        // refused rather than extended.
        if (!reader.ReadBytes(b, 3) || path.treePath.GetStepCount() >= CTreePath::kMaxSteps) return false;
        path.treePath.AddStep(b[0], b[1], b[2]);
        // AddStep reports trouble through the tree path's status, so a step it rejects makes the
        // whole item malformed.
        if (path.treePath.GetStatus() != 0) return false;
        break;
      case kTagPart:
      case kTagSide:
        // Part and side are signed values kept in one byte: -1 is written as 0xFF, and the cast to
        // int8_t brings it back.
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
  // Both number types share one layout. The bytes 01 F0 03 00 00 are type 1 and the little-endian
  // number 0x3F0, which is 1008. SetInteger is used for flags as well, so the flag type is not
  // kept.
  if (type == CTaggedValue::kTypeInteger || type == CTaggedValue::kTypeFlag) {
    int32_t number = 0;
    if (!reader.ReadInt32(number)) return false;
    value.SetInteger(number);
  } else if (type == CTaggedValue::kTypeText || type == CTaggedValue::kTypeOtherText) {
    CRefString text;
    if (!reader.ReadTerminated(text)) return false;
    value.SetText(text);
  } else {
    // Type 0 is refused too; AddValue does not store empty values, so a pool filled through it
    // writes no such item.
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
  constexpr uint32_t kSmallestItem = 4;
  uint16_t count = 0;
  // With 11 bytes left, 11 / 4 allows at most two items, so a count of 3 fails at once. The
  // failure code stays as the caller set it.
  if (!reader.ReadUInt16(count) || count > reader.GetRemaining() / kSmallestItem) return false;
  if (count == 0) return true;
  // Slot 0 stands for "no constant" and is never filled from the image, so three items need four
  // slots.
  if (!entries.Resize(count + 1u)) {
    failure = kStatusOutOfMemory;
    return false;
  }
  for (uint32_t i = 1; i <= count; ++i) {
    uint16_t itemLength = 0;
    // The length is read before the item is taken; if either runs past the image, the pointer is
    // null and reading stops.
    const uint8_t* item = reader.ReadUInt16(itemLength) ? reader.Take(itemLength) : nullptr;
    if (item == nullptr) return false;
    typename std::remove_cvref_t<decltype(entries.At(1))> value;
    if (!decode(item, itemLength, value)) {
      failure = itemFailure;
      return false;
    }
    // Items go straight into their slots without a search for equal ones. Indexes in the
    // instructions refer to positions in the image, so merging duplicates here would shift the
    // later ones.
    entries.Set(i, value);
  }
  // Set does not go through the search that additions use, so the index is rebuilt once at the
  // end; later additions then find the entries read here.
  if (entries.Reindex()) return true;
  failure = kStatusOutOfMemory;
  return false;
}

}  // namespace

namespace constant_pool_detail {

// Paths that compare equal must hash alike, or Find would miss them and store duplicates. The hash
// takes in the tree steps in order and then the five single fields.
uint32_t SObjectPathTraits::Hash(const CObjectPath& path) {
  uint32_t h = 0x811C9DC5u;
  const CTreePath& tree = path.treePath;
  for (uint32_t i = 0; i < tree.GetStepCount(); ++i) {
    h = Mix(h, static_cast<uint32_t>(tree.GetStepKind(i)));
    // Two byte-sized arguments are packed into one word, so their order counts: 5 and 2 give
    // 0x0205, while 2 and 5 give 0x0502.
    h = Mix(h, tree.GetStepArg(i) | static_cast<uint32_t>(tree.GetStepArg2(i)) << 8);
  }
  h = Mix(h, static_cast<uint32_t>(path.part));
  h = Mix(h, static_cast<uint32_t>(path.side));
  h = Mix(h, static_cast<uint32_t>(path.pairIndex));
  h = Mix(h, static_cast<uint32_t>(path.transIndex));
  return Mix(h, path.partOfSpeech);
}

uint32_t SValueTraits::Hash(const CTaggedValue& value) {
  // The type is mixed in first, so the integer 1 and the text "1" start from different hashes.
  uint32_t h = Mix(0x811C9DC5u, static_cast<uint32_t>(value.GetType()));
  switch (value.GetType()) {
    case CTaggedValue::kTypeInteger:
      return Mix(h, static_cast<uint32_t>(value.GetStoredNumber()));
    case CTaggedValue::kTypeText: {
      const CRefString& text = value.GetStoredText();
      // The cast to uint8_t stops a byte above 0x7F from being sign-extended where char is signed.
      for (uint32_t i = 0; i < text.GetLength(); ++i) h = Mix(h, static_cast<uint8_t>(text.GetAt(i)));
      return h;
    }
    default:
      // Flags and second-kind texts compare equal across numbers and texts.
      return h;
  }
}

}  // namespace constant_pool_detail

// Must agree byte for byte with WriteObjectPathItem, because the image states this length before
// the item. The 2 covers the start and end bytes: two steps and a part give 2 + 8 + 2 = 12.
uint32_t ObjectPathItemLength(const CObjectPath& path) {
  return 2 + 4 * path.treePath.GetStepCount() + (path.part != 0 ? 2 : 0) + (path.pairIndex != 0 ? 5 : 0) +
         (path.transIndex != 0 ? 5 : 0) + (path.partOfSpeech != 0 ? 2 : 0) + (path.side != 0 ? 2 : 0);
}

void WriteObjectPathItem(const CObjectPath& path, CByteWriter& out) {
  out.WriteByte(kItemStart);
  const CTreePath& tree = path.treePath;
  for (uint32_t i = 0; i < tree.GetStepCount(); ++i) {
    out.WriteByte(kTagStep);
    out.WriteByte(static_cast<uint8_t>(tree.GetStepKind(i)));
    out.WriteByte(tree.GetStepArg(i));
    out.WriteByte(tree.GetStepArg2(i));
  }
  if (path.part != 0) {
    out.WriteByte(kTagPart);
    out.WriteByte(static_cast<uint8_t>(path.part));
  }
  if (path.pairIndex != 0) {
    out.WriteByte(kTagPair);
    out.WriteInt32(path.pairIndex);
  }
  if (path.transIndex != 0) {
    out.WriteByte(kTagTrans);
    out.WriteInt32(path.transIndex);
  }
  if (path.partOfSpeech != 0) {
    out.WriteByte(kTagPartOfSpeech);
    out.WriteByte(path.partOfSpeech);
  }
  // The side comes last although its tag is lower than those before it. The decoder takes tags in
  // any order, but a fixed order gives the same path the same bytes.
  if (path.side != 0) {
    out.WriteByte(kTagSide);
    out.WriteByte(static_cast<uint8_t>(path.side));
  }
  out.WriteByte(kTagEnd);
}

namespace {

// These two tests decide both the length and the layout of a value item, which keeps the measuring
// and writing functions in step.
bool HasNumber(int type) { return type == CTaggedValue::kTypeInteger || type == CTaggedValue::kTypeFlag; }
bool HasText(int type) { return type == CTaggedValue::kTypeText || type == CTaggedValue::kTypeOtherText; }

}  // namespace

uint32_t TaggedValueItemLength(const CTaggedValue& value) {
  const int type = value.GetType();
  if (HasNumber(type)) return 5;
  // One byte for the type, then the text with its closing zero byte.
  if (HasText(type)) return 1 + TerminatedTextLength(value.GetStoredText());
  return 1;
}

void WriteTaggedValueItem(const CTaggedValue& value, CByteWriter& out) {
  const int type = value.GetType();
  out.WriteByte(static_cast<uint8_t>(type));
  if (HasNumber(type)) out.WriteInt32(value.GetStoredNumber());
  if (HasText(type)) out.WriteTerminated(value.GetStoredText());
}

void CConstantPool::Fail(int32_t status) {
  // The first failure is kept, so the status tells what went wrong first and not what followed
  // from it.
  if (status_ == 0) status_ = status;
}

uint16_t CConstantPool::AddObjectPath(const CObjectPath& path) {
  if (status_ != 0 || path.IsEmpty()) return 0;
  // The search comes before the capacity test, so a full pool still answers the index of a
  // constant it already holds.
  if (const uint32_t found = paths_.Find(path); found != 0) return static_cast<uint16_t>(found);
  if (paths_.Size() >= decltype(paths_)::kMaxEntries) {
    Fail(kStatusTooMany);
    return 0;
  }
  const uint32_t index = paths_.Add(path);
  if (index == 0) Fail(kStatusOutOfMemory);
  return static_cast<uint16_t>(index);
}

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

const CTaggedValue* CConstantPool::FindValue(uint16_t index) const {
  // Count includes the unused slot 0: with three constants it is 4, so index 3 is found and 4
  // gives null.
  return index != 0 && index < values_.Count() ? &values_.At(index) : nullptr;
}

const CObjectPath* CConstantPool::FindObjectPath(uint16_t index) const {
  return index != 0 && index < paths_.Count() ? &paths_.At(index) : nullptr;
}

CTaggedValue CConstantPool::GetValue(uint16_t index) {
  if (const CTaggedValue* value = FindValue(index)) return *value;
  if (index != 0) Fail(kStatusBadIndex);
  return CTaggedValue();
}

const CObjectPath& CConstantPool::GetObjectPath(uint16_t index) {
  // The function answers a reference, so the empty path must outlive the call; one shared object
  // serves index 0 and bad indexes alike.
  static const CNeverDestroyed<CObjectPath> kEmpty;
  if (const CObjectPath* path = FindObjectPath(index)) return *path;
  if (index != 0) Fail(kStatusBadIndex);
  return kEmpty.Get();
}

void CConstantPool::Assign(const CConstantPool& other) {
  if (this == &other) return;
  status_ = other.status_;
  if (!paths_.CopyFrom(other.paths_) || !values_.CopyFrom(other.values_)) {
    // Both arrays go together, since instruction indexes would be meaningless against a
    // half-copied pool.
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

uint32_t CConstantPool::GetImageLength() const {
  // 4 bytes for the two counts and 2 for each item's length. A one-step path (6) and an integer
  // (5) make 4 + 4 + 6 + 5 = 19. The sum is 64 bits wide so that long texts cannot wrap it.
  uint64_t length = 4 + 2ull * (paths_.Size() + values_.Size());
  for (uint32_t i = 1; i < paths_.Count(); ++i) length += ObjectPathItemLength(paths_.At(i));
  for (uint32_t i = 1; i < values_.Count() && length <= kMaxImageLength; ++i) {
    length += TaggedValueItemLength(values_.At(i));
  }
  return length > kMaxImageLength ? kMaxImageLength + 1 : static_cast<uint32_t>(length);
}

bool CConstantPool::WriteImage(CByteWriter& out) {
  if (status_ != 0) return false;
  // An item past 65,535 bytes makes the image pass that length too.
  if (GetImageLength() > kMaxImageLength) {
    Fail(kStatusTooMany);
    return false;
  }
  out.WriteUInt16(static_cast<uint16_t>(paths_.Size()));
  for (uint32_t i = 1; i < paths_.Count(); ++i) {
    out.WriteUInt16(static_cast<uint16_t>(ObjectPathItemLength(paths_.At(i))));
    WriteObjectPathItem(paths_.At(i), out);
  }
  out.WriteUInt16(static_cast<uint16_t>(values_.Size()));
  for (uint32_t i = 1; i < values_.Count(); ++i) {
    out.WriteUInt16(static_cast<uint16_t>(TaggedValueItemLength(values_.At(i))));
    WriteTaggedValueItem(values_.At(i), out);
  }
  // The caller supplies the writer, so its room may be smaller than the measured length; the
  // writer's own failure flag tells.
  return !out.IsFailed();
}

CBlockDyn CConstantPool::Serialize() {
  if (status_ != 0) return CBlockDyn();
  const uint32_t length = GetImageLength();
  if (length > kMaxImageLength) {
    Fail(kStatusTooMany);
    return CBlockDyn();
  }
  // The block is made exactly as long as the image, because Deserialize rejects bytes left over.
  CBlockDyn image = CBlockDyn::FromFill(0, length);
  CByteWriter writer(image.GetWritableData(), length);
  return WriteImage(writer) ? image : CBlockDyn();
}

bool CConstantPool::Deserialize(const uint8_t* data, uint32_t length) {
  if (status_ != 0) return false;
  // The old entries go before the new image is looked at, so a failed read does not bring them
  // back.
  paths_.Clear();
  values_.Clear();
  if (length == 0) return true;
  CByteReader reader(data, length);
  int32_t failure = kStatusMalformedImage;
  // The order follows the image: the values start where the paths end, so they are not tried when
  // the paths fail.
  bool ok = ReadEntries(reader, paths_, DecodeObjectPathItem, failure, kStatusBadObjectPathItem) &&
            ReadEntries(reader, values_, DecodeTaggedValueItem, failure, kStatusMalformedImage);
  ok = ok && reader.IsAtEnd();
  if (ok) return true;
  paths_.Clear();
  values_.Clear();
  Fail(failure);
  return false;
}
