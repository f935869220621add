// MDF element texts, as styles, paragraph attributes and header elements
// are read back from a document or a stored style: the input is parsed as
// one element and as a list of elements, every value's bytes are decoded,
// and the text is unescaped as a text run is. What parsed and can be
// written is written with ToText and must parse again to an equal element
// or list.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include <string>

#include "documents/file/MdfDocumentFile.h"
#include "documents/mdf/MdfElement.h"
#include "documents/mdf/MdfElementList.h"
#include "documents/mdf/MdfStatus.h"

namespace mdf_element_fuzz {

namespace {

uint32_t TouchElement(const CMdfElement& element) {
  uint32_t sum = static_cast<uint8_t>(element.GetCategory()) + static_cast<uint8_t>(element.GetCode());
  for (uint32_t i = 0; i < element.GetValueCount(); ++i) {
    const CMdfValueRef value = element.GetValue(i);
    sum += static_cast<uint32_t>(value.Type()) + static_cast<uint32_t>(value.GetInt());
    sum += TouchText(value.GetText());
    for (const uint8_t byte : value.GetBytes()) sum += byte;
  }
  return sum;
}

void FuzzElement(const char* text, uint32_t length) {
  CMdfElement element;
  const int32_t status = element.Parse(text, length);
  KeepResult(TouchElement(element));
  if (status != 0) return;
  std::string written;
  if (element.WriteText(written) != 0) return;
  FuzzCheck(written == std::string(element.ToText().GetText(), element.ToText().GetLength()),
            "ToText and WriteText agree");
  CMdfElement again;
  FuzzCheck(again.Parse(written.data(), static_cast<uint32_t>(written.size())) == 0,
            "a written element parses");
  FuzzCheck(again.Equals(element), "a written element parses to an equal element");
}

void FuzzList(const char* text, uint32_t length) {
  CMdfElementList list;
  const int32_t status = list.FromText(text, length);
  for (uint32_t i = 0; i < list.GetCount(); ++i) KeepResult(TouchElement(list.GetAt(i)));
  if (status != 0 || list.GetStatus() != 0) return;
  std::string written;
  if (list.WriteText(written) != 0) return;
  CMdfElementList again;
  FuzzCheck(again.FromText(written.data(), static_cast<uint32_t>(written.size())) == 0,
            "a written list parses");
  FuzzCheck(again.GetCount() == list.GetCount() && again.Equals(list),
            "a written list parses to an equal list");
  for (uint32_t i = 0; i < list.GetCount(); ++i) {
    FuzzCheck(again.GetAt(i).Equals(list.GetAt(i)), "a written list keeps its elements in order");
  }
}

}  // namespace

WB_FUZZ_TARGET(MdfElement) {
  (void)FuzzEnvironment();  // its hook drops the invalid-code messages
  if (size > 0x100000) return 0;
  const auto length = static_cast<uint32_t>(size);
  const char* text = length == 0 ? "" : reinterpret_cast<const char*>(data);
  FuzzElement(text, length);
  FuzzList(text, length);
  CRefString run = CRefString::FromBytes(text, length);
  const uint32_t before = run.GetLength();
  const bool decoded = UnescapeText(run);
  KeepResult(TouchText(run));
  FuzzCheck(run.GetLength() <= before, "unescaping never lengthens a text");
  FuzzCheck(decoded || run.GetLength() == before, "a text nothing was decoded in keeps its length");
  return 0;
}

}  // namespace mdf_element_fuzz
