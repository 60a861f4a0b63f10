#include "gui/bitmap.h"

#include "gui/gui.h"
#include "gui/text/res_str.h"
#include "platform/win32/resource.h"

tBitMap::tBitMap(const tResID& id) : name_(id.ToString()) {
  bitmap_ = LoadBitmapA(tGUI::Get().GetResourceModule(), id.GetResourceName());
  if (bitmap_ == nullptr) bitmap_ = LoadBitmapA(tGUI::Get().GetInstance(), id.GetResourceName());
}

tBitMap::~tBitMap() {
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
}

tRect tBitMap::GetArea() {
  return static_cast<const tBitMap*>(this)->GetArea();
}

tRect tBitMap::GetArea() const {
  BITMAP info{};
  if (bitmap_ == nullptr || GetObjectA(bitmap_, sizeof info, &info) == 0) return {};
  return {0, 0, info.bmWidth, info.bmHeight};
}
