/*
 * Renders a picture resource into an image once, at construction, and answers size, file name and
 * pixels from that image; a failed lookup or rendering leaves data_ null.
 */
#include "workbench/ui/Bitmap.h"

#include "base/core/NeverDestroyed.h"
#include "workbench/ui/QtBridge.h"

namespace sv {

Bitmap::Bitmap(const ResId& resId) : Bitmap(RSC_BITMAP, resId) {}

Bitmap::Bitmap(ERscType type, const ResId& resId) {
  const SResource* resource = GetResources().Find(type, resId.id);
  if (resource == nullptr) return;
  QImage image = RenderPicture(*resource);
  if (image.isNull()) return;
  auto data = std::make_shared<SPictureData>();
  data->image = std::move(image);
  data->fileName = resource->text;
  data_ = std::move(data);
}

Size Bitmap::GetSizePixel() const {
  return data_ ? Size(data_->image.width(), data_->image.height()) : Size();
}

const String& Bitmap::GetFileName() const {
  // The answer is a reference, so an empty picture needs a string that outlives the call.
  static const CNeverDestroyed<String> empty;
  return data_ ? data_->fileName : empty.Get();
}

uint32_t Bitmap::GetPixel(const Point& point) const {
  if (!data_ || !data_->image.rect().contains(point.x, point.y)) return 0;
  return data_->image.pixel(point.x, point.y);
}

}  // namespace sv
