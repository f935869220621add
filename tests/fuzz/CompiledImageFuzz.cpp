// The compiled procedure image a rule base stores, and the constant pool
// inside it: the first byte picks whether the rest is read as a whole
// procedure image (even) or as a pool image alone (odd). An image the
// reader accepts is listed as the rule tools list it, and built again. The
// rebuilt bytes need not equal the input (the pool image writes text and
// flag types back as their plain types and leaves out the object-path
// fields that are 0; an empty pool image, which the reader takes for an
// empty pool, is written as its two zero counts), but they must read back
// to the same procedure and build to themselves.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include <cstring>

#include "model/rules/image/ConstantPool.h"
#include "compiler/image/Disassembler.h"
#include "model/rules/image/ObjectCode.h"

namespace compiled_image_fuzz {

namespace {

// The pool image of the empty pool: its two zero counts.
constexpr uint32_t kEmptyPoolImageLength = 4;

bool SameBlock(const CBlockDyn& a, const CBlockDyn& b) {
  return a.GetLength() == b.GetLength() &&
         (a.GetLength() == 0 || std::memcmp(a.GetData(), b.GetData(), a.GetLength()) == 0);
}

// Reads every constant the way the interpreter's operands name them, and
// one index past each kind, which finds nothing.
uint32_t TouchPool(const CConstantPool& pool) {
  uint32_t sum = 0;
  for (uint32_t i = 0; i <= pool.GetObjectPathCount() + 1 && i <= 0xFFFF; ++i) {
    if (const CObjectPath* path = pool.FindObjectPath(static_cast<uint16_t>(i))) sum += TouchText(path->Format());
  }
  for (uint32_t i = 0; i <= pool.GetValueCount() + 1 && i <= 0xFFFF; ++i) {
    if (const CTaggedValue* value = pool.FindValue(static_cast<uint16_t>(i))) {
      sum += TouchText(value->GetText()) + TouchText(value->Format());
    }
  }
  return sum;
}

void SamePools(const CConstantPool& a, const CConstantPool& b) {
  FuzzCheck(a.GetObjectPathCount() == b.GetObjectPathCount() && a.GetValueCount() == b.GetValueCount(),
            "a pool read back holds as many constants as were written");
  for (uint32_t i = 1; i <= a.GetObjectPathCount(); ++i) {
    const auto index = static_cast<uint16_t>(i);
    FuzzCheck(a.FindObjectPath(index)->Equals(*b.FindObjectPath(index)),
              "an object path reads back at its own index");
  }
  for (uint32_t i = 1; i <= a.GetValueCount(); ++i) {
    const auto index = static_cast<uint16_t>(i);
    FuzzCheck(a.FindValue(index)->Equals(*b.FindValue(index)), "a value reads back at its own index");
  }
}

void FuzzPool(const uint8_t* data, uint32_t size) {
  CConstantPool pool;
  if (!pool.Deserialize(data, size)) {
    FuzzCheck(pool.GetStatus() != 0 && pool.GetObjectPathCount() == 0 && pool.GetValueCount() == 0,
              "a refused pool image leaves an empty pool with a status");
    return;
  }
  KeepResult(TouchPool(pool));
  const CBlockDyn first = pool.Serialize();
  if (pool.GetStatus() != 0) return;  // out of memory only
  FuzzCheck(first.GetLength() <= size + kEmptyPoolImageLength,
            "a pool image read back is no longer than what was read");
  CConstantPool again;
  FuzzCheck(again.Deserialize(first), "a written pool image reads back");
  SamePools(pool, again);
  FuzzCheck(SameBlock(first, again.Serialize()), "a pool read back writes the same image");
}

void FuzzImage(const uint8_t* data, uint32_t size) {
  CObjectCode code;
  if (!code.ReadImage(data, size)) {
    FuzzCheck(code.GetStatus() != 0 && code.GetCodeLength() == 0, "a refused image leaves no code");
    KeepResult(TouchText(Disassemble(code).text));
    return;
  }
  FuzzCheck(code.GetEntryOffset() < code.GetCodeLength(), "execution starts inside the code");
  const SDisassembly listing = Disassemble(code);
  KeepResult(TouchText(listing.text) + listing.instructions);
  // The debugger formats whatever offset a frame stopped at.
  for (uint32_t position = 0; position <= code.GetCodeLength() && position < 512; ++position) {
    KeepResult(TouchText(code.FormatInstruction(position)));
  }
  KeepResult(TouchPool(code.GetPool()));

  const CBlockDyn rebuilt = code.BuildImage();
  if (code.GetStatus() != 0) return;  // out of memory only
  FuzzCheck(!rebuilt.IsEmpty() && rebuilt.GetLength() <= size + kEmptyPoolImageLength,
            "an image read back builds again, no longer than what was read");
  CObjectCode back;
  FuzzCheck(back.ReadImage(rebuilt), "a rebuilt image reads back");
  FuzzCheck(back.GetKind() == code.GetKind() && back.GetName() == code.GetName() &&
                back.GetEntryOffset() == code.GetEntryOffset() &&
                back.GetCodeLength() == code.GetCodeLength() &&
                std::memcmp(back.GetCode(), code.GetCode(), code.GetCodeLength()) == 0,
            "a rebuilt image keeps kind, name, entry offset and code");
  SamePools(code.GetPool(), back.GetPool());
  FuzzCheck(SameBlock(rebuilt, back.BuildImage()), "a rebuilt image builds to itself");
}

}  // namespace

WB_FUZZ_TARGET(CompiledImage) {
  if (size == 0 || size > 0x20000) return 0;
  const auto length = static_cast<uint32_t>(size - 1);
  const uint8_t* image = length == 0 ? nullptr : data + 1;
  if (data[0] % 2 == 0) {
    FuzzImage(image, length);
  } else {
    FuzzPool(image, length);
  }
  return 0;
}

}  // namespace compiled_image_fuzz
