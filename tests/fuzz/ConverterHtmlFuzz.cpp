// The converter's Html reader, from memory into the MDF writer (whose
// output is counted, not kept): it ends with a result, follows nesting on
// its bounded stack, and writes no more than a bounded multiple of what it
// read.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include "converter/ByteInput.h"
#include "converter/Formats.h"
#include "converter/MdfFormat.h"

namespace converter_html_fuzz {

WB_FUZZ_TARGET(ConverterHtml) {
  mdfconv::CByteInput input(data, size);
  mdfconv::CByteOutput output;
  mdfconv::CMdfWriter writer(output);
  const int result = mdfconv::ReadHtml(input, "fuzz.html", writer);
  FuzzCheck(result >= mdfconv::kOk && result <= mdfconv::kPastLimit, "the reader answers one of its results");
  // Every input byte gives at most a paragraph mark and five format
  // changes; the style sheet is written once.
  FuzzCheck(output.GetWritten() <= 64 * static_cast<uint64_t>(size) + 64 * 1024,
            "the MDF written stays in proportion to the input");
  KeepResult(static_cast<uint32_t>(output.GetWritten()));
  return 0;
}

}  // namespace converter_html_fuzz
