#include "gui/help_bar.h"

#include <algorithm>

#include "gui/bitmap.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/painter.h"
#include "gui/pen.h"
#include "gui/text/res_str.h"
#include "platform/win32/gdi.h"

namespace {

constexpr COLORREF kGripperKey = 0xFF00FF;

}  // namespace

tHelpBar::tHelpBar(const tRect& area, tWindow* parent) : tWindow(area, parent) {
  // 8 points at 96 pixels per inch.
  barFont_ = new tFont(0, "Arial", 0, -MulDiv(8, 96, 72), false, false, false, false);
  barFont_->AddRef();
  const int32_t height = barFont_->GetTextExtent("Zg").height + margin_;
  SetArea(tRect{area.x, area.y, area.width, height});
}

tHelpBar::~tHelpBar() {
  if (barFont_) barFont_->Release();
}

void tHelpBar::SetText(const tStr& text) {
  if (text_ == tString(text)) return;
  text_ = text;
  ++repaints_;
  Invalidate(true);
}

bool tHelpBar::OnSize(tEvent*) {
  Invalidate(true);
  return false;
}

bool tHelpBar::OnPaint(tEvent*) {
  const tRect local = GetLocalArea();
  tPainter* painter = GetPainter();
  int32_t right = local.width;
  if (gripper_) {
    tRef<tBitMap> grip(new tBitMap(tResID("GRIPPER")));
    const tRect size = grip->GetArea();
    painter->DrawTransparentBitmap({local.width - 1 - size.width, local.height - 1 - size.height}, grip.Get(),
                                   kGripperKey);
    right -= std::max(local.height, size.width);
  }
  tRef<tPen> dark(new tPen(kDarkEdge, PS_SOLID, 1));
  tRef<tPen> light(new tPen(kLightEdge, PS_SOLID, 1));
  tRef<tPen> inner(new tPen(kInnerEdge, PS_SOLID, 1));
  const int32_t bottom = local.height - 1;
  painter->SetPen(dark.Get());
  painter->DrawLine({0, bottom}, {0, 0});
  painter->DrawLine({0, 0}, {right - 1, 0});
  painter->SetPen(light.Get());
  painter->DrawLine({right - 1, 0}, {right - 1, bottom});
  painter->DrawLine({right - 1, bottom}, {0, bottom});
  painter->SetPen(inner.Get());
  painter->DrawLine({1, bottom - 1}, {1, 1});
  painter->DrawLine({1, 1}, {right - 2, 1});
  textArea_ = tRect{7, 2, std::max(right - 1 - 7, 0), std::max(bottom - 2, 0)};
  painter->SetClip(textArea_);
  painter->SetFont(barFont_);
  tRef<tPen> textPen(new tPen(textColour_, PS_SOLID, 1));
  painter->SetPen(textPen.Get());
  painter->DrawText(text_, {textArea_.x, textArea_.y}, false);
  painter->ResetClip();
  painter->SetPen(nullptr);
  painter->SetFont(nullptr);
  ReleasePainter();
  return true;
}
