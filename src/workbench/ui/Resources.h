// Resources of the window layer: windows, dialogs and their controls by
// (type, id), the string table, accelerators and pictures, read from our
// own readable resource files (`*.res`, UTF-8) at start-up.
//
// A resource is found by its type and id; ids repeat across types, also
// among the children of one window, so a lookup always names both. Texts
// arrive as Windows-1252 (a character 1252 lacks reads '?'). A file with an
// error is refused as a whole and leaves the set as it was; the set keeps
// the text of the first error. Every resource lives as long as its set; the
// process-wide set is never destroyed.
//
// File format, one item per line ('#' as the first non-blank character
// starts a comment):
//   Type id ["text"] {      a resource with properties and children
//   Type id ["text"]        a resource without a body (strings, plain controls)
//   }                       ends the body
// Properties: text "...", pos x y, size w h, style Name..., entry "..."
// (list entries), key Ctrl+X 1302 (accelerators); pictures: size w h, then
// fill, rect, frame, line, ellipse, polygon, glyph, palette and row (see
// SPaintCommand). Colours are #RRGGBB, or none for transparent.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/strings/RefString.h"
#include "workbench/ui/Geometry.h"
#include "workbench/ui/KeyCodes.h"

namespace sv {

enum ERscType : uint16_t {
  RSC_NONE = 0,
  RSC_WORKWINDOW,
  RSC_MODALDIALOG,
  RSC_WINDOW,
  RSC_CONTROL,
  RSC_PUSHBUTTON,
  RSC_OKBUTTON,
  RSC_CANCELBUTTON,
  RSC_HELPBUTTON,
  RSC_SYMBOLBUTTON,
  RSC_RADIOBUTTON,
  RSC_CHECKBOX,
  RSC_TRISTATEBOX,
  RSC_FIXEDTEXT,
  RSC_FIXEDBITMAP,
  RSC_GROUPBOX,
  RSC_EDIT,
  RSC_MULTILINEEDIT,
  RSC_LISTBOX,
  RSC_COMBOBOX,
  RSC_SCROLLBAR,
  RSC_SPINBUTTON,
  RSC_STRING,
  RSC_BITMAP,
  RSC_ICON,
  RSC_ACCELERATOR,
};

// Window style bits, named in the files as written after each constant.
enum : uint32_t {
  WB_HIDE = 0x0001,        // Hide: created hidden
  WB_BORDER = 0x0002,      // Border
  WB_DEFBUTTON = 0x0004,   // Default: the dialog's default button
  WB_HORZ = 0x0008,        // Horz: a horizontal scroll bar
  WB_VERT = 0x0010,        // Vert: a vertical scroll bar
  WB_DROPDOWN = 0x0020,    // DropDown: a combo or list box whose list drops down
  WB_SORT = 0x0040,        // Sort: list entries kept sorted
  WB_VSCROLL = 0x0080,     // VScroll
  WB_HSCROLL = 0x0100,     // HScroll
  WB_SIZEABLE = 0x0200,    // Sizeable
  WB_CLOSEABLE = 0x0400,   // Closeable
  WB_CENTER = 0x0800,      // Center: centred text
  WB_RIGHT = 0x1000,       // Right: right-aligned text
  WB_TABSTOP = 0x2000,     // TabStop
  WB_READONLY = 0x4000,    // ReadOnly
  WB_MOVEABLE = 0x8000,    // Moveable
  WB_WORDBREAK = 0x10000,  // WordBreak: a fixed text wraps its lines at words
};

struct SResource;

// A resource's id; the class that reads it supplies the type.
struct ResId {
  uint16_t id = 0;
  // Where a child window's resource is looked up instead of its parent's
  // resource: a control placed inside another control but described in
  // their owner's resource. Null: the parent's.
  const SResource* holder = nullptr;
  constexpr ResId() = default;
  constexpr ResId(uint16_t resourceId) : id(resourceId) {}  // implicit, as ids are written as numbers
  constexpr ResId(uint16_t resourceId, const SResource* holderResource)
      : id(resourceId), holder(holderResource) {}
};

// A window's style bits, apart from resource ids so that a number is
// never taken for the other: Window(parent, 1) reads resource 1, and
// Window(parent, WinBits(WB_HIDE)) makes a hidden window without one.
struct WinBits {
  uint32_t bits = 0;
  constexpr WinBits() = default;
  constexpr explicit WinBits(uint32_t value) : bits(value) {}
};

// ARGB, with alpha 0 meaning transparent.
using RgbColor = uint32_t;
inline constexpr RgbColor kTransparent = 0;

// One drawing step of a picture resource; coordinates in pixels.
struct SPaintCommand {
  enum EOp : uint8_t {
    kFill,     // fill colour: the whole picture
    kRect,     // rect x y w h colour: filled
    kFrame,    // frame x y w h colour: one-pixel outline
    kLine,     // line x1 y1 x2 y2 colour
    kEllipse,  // ellipse x y w h colour: filled
    kPolygon,  // polygon colour x1 y1 x2 y2 ...: filled
    kGlyph,    // glyph x y height colour "text": bold text, top-left at (x, y)
    kRow,      // row "....": the next row of pixels, through the palette
  };
  EOp op = kFill;
  RgbColor color = kTransparent;
  std::vector<int32_t> numbers;
  CRefString text;
  std::vector<RgbColor> pixels;  // kRow: resolved through the palette
};

struct SAcceleratorKey {
  KeyCode key;
  uint16_t id = 0;
};

struct SResource {
  ERscType type = RSC_NONE;
  uint16_t id = 0;
  CRefString text;  // the quoted text after the id, or the text property
  bool hasPos = false;
  bool hasSize = false;
  Point pos;
  Size size;
  uint32_t style = 0;
  std::vector<CRefString> entries;
  std::vector<SAcceleratorKey> keys;
  std::vector<SPaintCommand> paint;
  std::vector<SResource> children;
};

class CResourceSet {
 public:
  CResourceSet() = default;
  CResourceSet(const CResourceSet&) = delete;
  CResourceSet& operator=(const CResourceSet&) = delete;

  // Reads every `*.res` file of the directory (UTF-8 path), in name order.
  // False when the directory holds none or one of them is refused.
  [[nodiscard]] bool LoadDirectory(const std::string& directory);
  // Adds the resources of one file's text; sourceName names it in errors.
  [[nodiscard]] bool LoadText(std::string_view text, std::string_view sourceName);
  // Replaces texts of resources already in the set with those of a
  // translation: each resource names one the set holds (by type and id, its
  // children by type and id within it) and gives its new text and list
  // entries; positions, sizes, styles and everything unnamed stay. A
  // translation that names a resource the set lacks is refused as a whole.
  [[nodiscard]] bool LoadTranslation(std::string_view text, std::string_view sourceName);
  // Loads the translation file `<name>.res` from the folder `texts` of the
  // directory last read by LoadDirectory. False without such a file (no
  // error is recorded: the set keeps its texts) or when it is refused.
  [[nodiscard]] bool LoadTranslationNamed(std::string_view name);
  void Clear();

  const SResource* Find(ERscType type, uint16_t id) const;
  static const SResource* FindChild(const SResource& parent, ERscType type, uint16_t id);
  // False (text emptied) when the table has no string of that id.
  [[nodiscard]] bool GetString(uint16_t id, CRefString& text) const;
  bool HasString(uint16_t id) const;
  const std::vector<SResource>& GetAll() const { return resources_; }

  // The first error, as "file:line: what"; empty while there is none.
  const std::string& GetError() const { return error_; }

 private:
  std::vector<SResource> resources_;
  std::string directory_;
  std::string error_;
};

// The process-wide set the windows are built from.
CResourceSet& GetResources();

// The type's name as the files write it; empty for RSC_NONE.
std::string_view GetResourceTypeName(ERscType type);

// The bytes of a whole file; false when it cannot be read.
[[nodiscard]] bool ReadWholeFile(const std::string& path, std::string& content);

}  // namespace sv
