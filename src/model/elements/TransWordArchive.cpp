#include "model/elements/TransWordArchive.h"

#include <cassert>
#include <type_traits>

namespace {

// An array whose failure can be set, to carry a stored status back into
// the array that is read (the arrays themselves only fail through memory).
template <typename Array>
class CRestoredArray : public Array {
 public:
  void MarkFailed() { this->Fail(); }
};

// The count and the status in front of every array.
bool WriteArrayHead(CParseArchive& archive, uint32_t count, int32_t status) {
  return archive.WriteUInt32(count) && archive.WriteInt32(status);
}

// Empties the array, sizes it to the stored count and reads the items one
// by one with readItem(archive, item). The count is announced to the
// archive before anything is sized (CArchiveItems), and the block is
// claimed. An array that breaks off keeps the items read before the damage.
template <typename Array, typename ReadItem>
bool ReadArray(CParseArchive& archive, Array& array, uint32_t minItemBytes, ReadItem readItem) {
  using Item = std::remove_cvref_t<decltype(array.GetAt(0))>;
  array.RemoveAll();
  uint32_t count = 0;
  int32_t status = 0;
  CArchiveItems items(archive, minItemBytes);
  if (!archive.ReadUInt32(count) || !archive.ReadInt32(status) || !items.Announce(count)) {
    return false;
  }
  // The stored failure is taken over first, through the one way an array
  // takes a failure from another: assigning from a failed (empty) array,
  // which leaves a small block behind.
  constexpr uint64_t kFailedBlockItems = 5;
  if (status != 0) {
    if (!archive.Claim(kFailedBlockItems * sizeof(Item))) return false;
    CRestoredArray<Array> failed;
    failed.MarkFailed();
    array.Assign(failed);
  }
  if (!archive.Claim(static_cast<uint64_t>(count) * sizeof(Item))) return false;
  if (!array.SetSize(count)) {
    archive.SetFailure(kStatusOutOfMemory);
    return false;
  }
  uint32_t done = 0;
  while (done < count) {
    items.BeginItem();
    if (!readItem(archive, array.ItemAt(done))) break;
    ++done;
  }
  if (done < count) array.SetSize(done);
  return archive.IsOk();
}

// A body's three arrays describe the same alternatives, and its selection
// names one of them or none.
bool IsConsistent(const CTransWordBody& body) {
  const uint32_t count = body.GetCount();
  if (body.Excluded().GetCount() != count || body.Scores().GetCount() != count) return false;
  const int32_t selected = body.GetSelected();
  return selected == kTransWordNoSelection ||
         (selected >= 0 && static_cast<uint32_t>(selected) < count);
}

}  // namespace

// --- Word arrays and words ---

bool ReadTransWordArray(CParseArchive& archive, CTransWordArray& words) {
  return ReadArray(archive, words, kArchiveMinTransWordBytes, ReadTransWord);
}

bool WriteTransWordArray(CParseArchive& archive, const CTransWordArray& words) {
  if (!WriteArrayHead(archive, words.GetCount(), words.GetStatus())) return false;
  for (const CTransWord& word : words) {
    if (!WriteTransWord(archive, word)) return false;
  }
  return archive.IsOk();
}

bool ReadTransWord(CParseArchive& archive, CTransWord& word) {
  word.Release();
  uint8_t hasBody = 0;
  int32_t status = 0;
  if (!archive.ReadByte(hasBody) || !archive.ReadInt32(status)) return false;
  word.status_ = status;
  if (hasBody == 0) return archive.IsOk();
  if (hasBody != 1) {
    archive.SetFailure(kArchiveStatusDamaged);
    return false;
  }
  if (!archive.Claim(sizeof(CTransWordBody))) return false;
  CTransWordBody* body = CTransWordBody::Create();
  if (body == nullptr) {
    archive.SetFailure(kStatusOutOfMemory);
    return false;
  }
  if (!ReadTransWordBody(archive, *body)) {
    delete body;
    return false;
  }
  word.body_ = body;
  return true;
}

bool WriteTransWord(CParseArchive& archive, const CTransWord& word) {
  const CTransWordBody* body = word.GetBody();
  if (!archive.WriteByte(body != nullptr ? 1 : 0) || !archive.WriteInt32(word.GetStatus())) {
    return false;
  }
  return body == nullptr || WriteTransWordBody(archive, *body);
}

// --- Bodies ---

bool ReadTransWordBody(CParseArchive& archive, CTransWordBody& body) {
  assert(body.GetRefCount() == 1);
  int32_t status = 0;
  if (!archive.ReadInt32(status)) return false;
  body.SetStatus(status);
  if (!ReadPairRefArray(archive, body.AlternativesRef()) ||
      !ReadFlagArray(archive, body.ExcludedRef()) || !ReadScoreArray(archive, body.ScoresRef())) {
    return false;
  }
  int32_t selected = 0;
  int32_t resolved = 0;
  if (!archive.ReadInt32(selected) || !archive.ReadInt32(resolved)) return false;
  body.SetSelected(selected);
  body.SetResolved(resolved);
  if (!IsConsistent(body)) {
    archive.SetFailure(kArchiveStatusDamaged);
    return false;
  }
  return archive.IsOk();
}

bool WriteTransWordBody(CParseArchive& archive, const CTransWordBody& body) {
  return archive.WriteInt32(body.GetStatus()) && WritePairRefArray(archive, body.Alternatives()) &&
         WriteFlagArray(archive, body.Excluded()) && WriteScoreArray(archive, body.Scores()) &&
         archive.WriteInt32(body.GetSelected()) && archive.WriteInt32(body.GetResolved());
}

// --- The arrays of a body ---

bool ReadPairRefArray(CParseArchive& archive, CPairRefArray& alternatives) {
  return ReadArray(archive, alternatives, kArchiveMinPairRefBytes, ReadPairRef);
}

bool WritePairRefArray(CParseArchive& archive, const CPairRefArray& alternatives) {
  if (!WriteArrayHead(archive, alternatives.GetCount(), alternatives.GetStatus())) return false;
  for (const CPairRef& alternative : alternatives) {
    if (!WritePairRef(archive, alternative)) return false;
  }
  return archive.IsOk();
}

bool ReadFlagArray(CParseArchive& archive, CFlagArray& flags) {
  auto readFlag = [](CParseArchive& from, uint8_t& flag) { return from.ReadByte(flag); };
  return ReadArray(archive, flags, kArchiveMinFlagBytes, readFlag);
}

bool WriteFlagArray(CParseArchive& archive, const CFlagArray& flags) {
  if (!WriteArrayHead(archive, flags.GetCount(), flags.GetStatus())) return false;
  for (const uint8_t flag : flags) {
    if (!archive.WriteByte(flag)) return false;
  }
  return archive.IsOk();
}

bool ReadScoreArray(CParseArchive& archive, CIntArray& scores) {
  auto readScore = [](CParseArchive& from, int32_t& score) { return from.ReadInt32(score); };
  return ReadArray(archive, scores, kArchiveMinScoreBytes, readScore);
}

bool WriteScoreArray(CParseArchive& archive, const CIntArray& scores) {
  if (!WriteArrayHead(archive, scores.GetCount(), scores.GetStatus())) return false;
  for (const int32_t score : scores) {
    if (!archive.WriteInt32(score)) return false;
  }
  return archive.IsOk();
}
