#pragma once
// Bitmaps of the GUI library: a bitmap resource loaded by id (from the resource library, else
// from the program), drawn onto other surfaces by a painter or used as a brush pattern.

#include <cstdint>

#include "foundation/class_x.h"
#include "foundation/string.h"
#include "gui/geometry.h"
#include "gui/window.h"
#include "platform/win32/gdi.h"

class tResID;

// Owner: its holders (a pattern brush holds its bitmap). Invariant: bitmap_ is null (the id was
// found nowhere) or a bitmap this object loaded and deletes at its end. Nothing draws on a
// bitmap: it has no device context of its own.
class tBitMap : public tCanvas {
 public:
  static constexpr int32_t kClassId = 1030020;

  explicit tBitMap(const tResID& id);
  tBitMap(const tBitMap&) = delete;
  tBitMap& operator=(const tBitMap&) = delete;
  ~tBitMap() override;
  int32_t ClassId() const override { return kClassId; }

  HBITMAP GetHandle() const { return bitmap_; }
  // The text form of the id it was loaded by ("#n" or the name).
  const tString& GetName() const { return name_; }
  // (0, 0, width, height) of the bitmap; all zero without one.
  tRect GetArea() override;
  tRect GetArea() const;
  tArea GetPhysicalSize() override { return {}; }  // a bitmap has no physical size
  // No painter draws on a bitmap: bitmaps are drawn onto other canvases or fill as patterns.
  HDC AcquireDC() override { return nullptr; }
  void ReleaseDC() override {}

 private:
  HBITMAP bitmap_ = nullptr;
  tString name_;
};
