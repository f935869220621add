#include "workbench/ui/Graphics.h"

namespace sv {

namespace {

// The named colours: the classic sixteen, then a light desktop look.
constexpr uint32_t kNamedColors[COL_NAME_COUNT] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080,
    0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF,
    0xD4D0C8,  // dialog face
    0x000000,  // window text
    0x0A246A,  // highlight
    0xFFFFFF,  // highlight text
    0xD4D0C8,  // button face
    0x000000,  // button text
    0x808080,  // button shadow
    0xFFFFFF,  // button light
    0x808080,  // disabled text
    0xFFFFFF,  // window
};

}  // namespace

Color::Color(ColorName name)
    : rgb_(name < COL_NAME_COUNT ? kNamedColors[name] : 0) {}

bool Font::operator==(const Font& o) const {
  return family_ == o.family_ && name_.Compare(o.name_, 0) == kCompareEqual && size_ == o.size_ &&
         weight_ == o.weight_ && italic_ == o.italic_ && underline_ == o.underline_ &&
         align_ == o.align_ && transparent_ == o.transparent_ && color_ == o.color_ &&
         fillColor_ == o.fillColor_ && charSet_ == o.charSet_;
}

}  // namespace sv
