// A resource file of the window layer, read at the workbench's start; then
// the look-ups the windows make: every resource and child by type and id,
// the strings, the accelerators and the pictures' drawing steps. The same
// bytes are then read as a translation of a small set of texts, as the
// interface language's file is read over the shipped resources.
#include "FuzzTarget.h"
#include "FuzzUse.h"

#include "workbench/ui/Resources.h"

namespace resources_fuzz {

namespace {

uint32_t TouchResource(const sv::SResource& resource, int depth) {
  uint32_t sum = TouchText(resource.text) + resource.style + resource.type + resource.id;
  for (const CRefString& entry : resource.entries) sum += TouchText(entry);
  for (const sv::SAcceleratorKey& key : resource.keys) sum += key.id;
  for (const sv::SPaintCommand& command : resource.paint) {
    sum += command.op + command.color + TouchText(command.text);
    for (const int32_t number : command.numbers) sum += static_cast<uint32_t>(number);
    for (const sv::RgbColor pixel : command.pixels) sum += pixel;
  }
  for (const sv::SResource& child : resource.children) {
    const sv::SResource* found = sv::CResourceSet::FindChild(resource, child.type, child.id);
    FuzzCheck(found != nullptr, "a child is found by its own type and id");
    if (depth < 64) sum += TouchResource(child, depth + 1);
  }
  return sum;
}

// Shipped-like texts for a translation to replace: strings, a window with
// children nested two deep, a dialog.
constexpr std::string_view kTranslated = R"(String 1293 "Wörterbuch %"
String 65001 "OK"
WorkWindow 1293 "Wörterbuch" {
  size 640 480
  PushButton 1 "Suchen"
  FixedText 17 "Suchen:"
  Control 201 {
    PushButton 207 "Eintrag löschen"
  }
}
ModalDialog 290 "Übersetzer auswählen" {
  PushButton 1 "~OK"
  FixedText 5 "Wählen Sie ein Quelle/Ziel-Sprachpaar:"
}
)";

uint32_t TouchTranslation(std::string_view text) {
  sv::CResourceSet set;
  if (!set.LoadText(kTranslated, "shipped")) return 0;
  const size_t before = set.GetAll().size();
  uint32_t sum = static_cast<uint32_t>(set.LoadTranslation(text, "fuzz.res"));
  FuzzCheck(set.GetAll().size() == before, "a translation adds no resource");
  for (const sv::SResource& resource : set.GetAll()) sum += TouchResource(resource, 0);
  return sum + static_cast<uint32_t>(set.GetError().size());
}

}  // namespace

WB_FUZZ_TARGET(Resources) {
  sv::CResourceSet resources;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  uint32_t sum = static_cast<uint32_t>(resources.LoadText(text, "fuzz.res"));
  for (const sv::SResource& resource : resources.GetAll()) {
    FuzzCheck(resources.Find(resource.type, resource.id) != nullptr,
              "a resource is found by its own type and id");
    sum += TouchResource(resource, 0);
    CRefString string;
    if (resources.GetString(resource.id, string)) sum += TouchText(string);
  }
  sum += static_cast<uint32_t>(resources.GetError().size());
  sum += TouchTranslation(text);
  KeepResult(sum);
  return 0;
}

}  // namespace resources_fuzz
