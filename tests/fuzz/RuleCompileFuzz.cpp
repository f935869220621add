// A rule text compiled as a rule base compiles it: the first byte's low
// three bits pick the rule kind (10 to 17), bit 3 asks for a listing. Every
// text ends either with an image that reads back and disassembles to its
// exact length, with the kind the header gives, or with an error text on a
// line of the text (or of the wrapper's end) and no image.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include <algorithm>
#include <memory>

#include "base/files/FileRoles.h"
#include "base/files/TextStream.h"
#include "compiler/context/CompileState.h"
#include "compiler/driver/RuleCompiler.h"
#include "compiler/image/Disassembler.h"
#include "model/rules/image/ObjectCode.h"

namespace rule_compile_fuzz {

namespace {

constexpr char kListingLeaf[] = "RuleCompileListing.txt";

int32_t CountLines(const uint8_t* data, size_t size) {
  return static_cast<int32_t>(std::count(data, data + size, static_cast<uint8_t>('\n')));
}

// The kind a compiled image of the requested kind carries.
uint8_t StoredKind(int32_t kind) {
  return kind >= 12 && kind <= 17 ? static_cast<uint8_t>(kind) : 10;
}

void CheckImage(int32_t kind, const CBlockDyn& image) {
  CObjectCode code;
  FuzzCheck(code.ReadImage(image), "a compiled image reads back");
  FuzzCheck(code.GetKind() == StoredKind(kind), "the image has the kind its header gives");
  const SDisassembly disassembly = Disassemble(code);
  FuzzCheck(disassembly.complete, "a compiled image disassembles to its exact length");
  KeepResult(TouchText(disassembly.text));
}

}  // namespace

WB_FUZZ_TARGET(RuleCompile) {
  const CFuzzEnvironment& environment = FuzzEnvironment();
  if (size == 0) return 0;
  const int32_t kind = 10 + (data[0] & 7);
  const bool listing = (data[0] & 8) != 0;
  const uint8_t* text = data + 1;
  const size_t length = size - 1;
  std::unique_ptr<CTextStream> stream;
  if (listing) stream.reset(CreateTextStreamByRole(1, environment.Name(kListingLeaf), 't', 0));
  CRefString error;
  int32_t line = -1;
  CCompileState state(listing ? 1 : 0, stream.get());
  const CBlockDyn image =
      CompileRuleText(state, CRefString::FromBytes(reinterpret_cast<const char*>(text), static_cast<uint32_t>(length)),
                      kind, error, line);
  stream.reset();
  environment.RemoveFile(kListingLeaf);
  KeepResult(TouchText(error));
  if (image.GetLength() != 0) {
    FuzzCheck(error.IsEmpty() && line == 0, "a compiled text has no error");
    CheckImage(kind, image);
  } else {
    FuzzCheck(!error.IsEmpty(), "a refused text says why");
    FuzzCheck(line >= 0 && line <= CountLines(text, length) + 2,
              "an error stands on a line of the text or of the wrapper's end");
    FuzzCheck(state.GetCode() == nullptr, "a refused text keeps no code");
  }
  FuzzCheck(state.GetContext() == nullptr, "a compile leaves no context behind");
  return 0;
}

}  // namespace rule_compile_fuzz
