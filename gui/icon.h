#pragma once
// tIcon and tMouseCursor: an icon or cursor loaded from the resource module (or a system shape),
// destroyed with the object.

#include <cstdint>

#include "foundation/class_x.h"
#include "gui/text/res_str.h"
#include "platform/win32/window.h"

class tIcon : public tClassX {
 public:
  static constexpr int32_t kClassId = 1030029;
  explicit tIcon(const tResID& id);
  ~tIcon() override;
  int32_t ClassId() const override { return kClassId; }
  HICON GetHandle() const { return handle_; }

 private:
  HICON handle_ = nullptr;
};

class tMouseCursor : public tClassX {
 public:
  static constexpr int32_t kClassId = 1030033;
  explicit tMouseCursor(const tResID& id);           // from the resource module
  tMouseCursor(uint16_t systemCursor, bool system);  // a system shape (IDC_ARROW_ID ...)
  ~tMouseCursor() override;
  int32_t ClassId() const override { return kClassId; }
  HCURSOR GetHandle() const { return handle_; }

 private:
  HCURSOR handle_ = nullptr;
  bool system_ = false;  // shared system shapes are never destroyed
};
