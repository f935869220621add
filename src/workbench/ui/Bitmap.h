// Pictures of the window layer: Bitmap and Icon, drawn from their picture
// resources (Resources.h) when they are made.
//
// Values: copies share one unchangeable picture. A picture whose resource
// is missing is empty (size 0 x 0) and draws nothing; IsEmpty tells.
#pragma once

#include <cstdint>
#include <memory>

#include "workbench/ui/Geometry.h"
#include "workbench/ui/Graphics.h"
#include "workbench/ui/Resources.h"

namespace sv {

struct SPictureData;  // the toolkit's image, inside the layer

class Bitmap {
 public:
  Bitmap() = default;
  explicit Bitmap(const ResId& resId);

  bool IsEmpty() const { return data_ == nullptr; }
  Size GetSizePixel() const;
  // The file name the resource gives the picture ("square.bmp").
  const String& GetFileName() const;
  // 0xAARRGGBB of a pixel; 0 outside the picture.
  uint32_t GetPixel(const Point& point) const;

  const SPictureData* GetData() const { return data_.get(); }

 protected:
  Bitmap(ERscType type, const ResId& resId);

 private:
  std::shared_ptr<const SPictureData> data_;
};

class Icon : public Bitmap {
 public:
  Icon() = default;
  explicit Icon(const ResId& resId) : Bitmap(RSC_ICON, resId) {}
};

}  // namespace sv
