// The default-style editors and the style-file section of the shared style table.

#include "diagram/document/erd_cad.h"
#include "foundation/file.h"
#include "graphics/resource_manager.h"
#include "graphics/style_entries.h"
#include "gui/brush.h"
#include "gui/choosers.h"
#include "gui/font.h"
#include "gui/main_view.h"
#include "gui/pen.h"

namespace {

constexpr int32_t kSlotCount = 84;
constexpr COLORREF kNoColour = static_cast<COLORREF>(-1);

COLORREF colour_of(tClassX* style) {
  if (auto* pen = dynamic_cast<tPen*>(style)) return pen->GetColor();
  if (auto* brush = dynamic_cast<tBrush*>(style)) return brush->GetColor();
  return kNoColour;
}

}  // namespace

void tErdCad::EditFontAndColor(tWindow* owner, int32_t argument) {
  const int32_t fontSlot = argument / kSlotCount;
  const int32_t penSlot = argument % kSlotCount;
  auto* oldPen = dynamic_cast<tPen*>(GetResource(penSlot));
  const int32_t current = oldPen != nullptr ? static_cast<int32_t>(oldPen->GetColor()) : -1;
  int32_t colour = current;
  tFont* chosen = choose_font(owner, colour, dynamic_cast<tFont*>(GetResource(fontSlot)), kFontScalableOnly);
  if (chosen == nullptr) return;
  tRef<tFont> font(chosen);
  SetResource(fontSlot, font.Get(), true, false);
  Update(true, false);
  if (colour == current) return;
  tRef<tPen> pen(new tPen(static_cast<COLORREF>(colour), oldPen != nullptr ? oldPen->GetStyle() : PS_SOLID,
                          oldPen != nullptr ? oldPen->GetWidth() : 0));
  SetResource(penSlot, pen.Get(), true, true);
  Update(true, false);
}

void tErdCad::EditFont(tWindow* owner, int32_t slot) {
  tFont* chosen = pick_font(owner, dynamic_cast<tFont*>(GetResource(slot)), kFontScalableOnly);
  if (chosen == nullptr) return;
  tRef<tFont> font(chosen);
  SetResource(slot, font.Get(), true, false);
  Update(true, false);
}

void tErdCad::EditPenColor(tWindow* owner, int32_t slot) {
  if (main_view() == nullptr) return;
  auto* oldPen = dynamic_cast<tPen*>(GetResource(slot));
  const COLORREF current = colour_of(oldPen);
  const COLORREF colour = main_view()->ChooseCustomColor(owner, current);
  if (colour == kNoColour || colour == current) return;
  tRef<tPen> pen(new tPen(colour, oldPen != nullptr ? oldPen->GetStyle() : PS_SOLID,
                          oldPen != nullptr ? oldPen->GetWidth() : 0));
  SetResource(slot, pen.Get(), true, true);
  Update(true, false);
}

void tErdCad::EditBrushColor(tWindow* owner, int32_t slot) {
  if (main_view() == nullptr) return;
  const COLORREF current = colour_of(GetResource(slot));
  const COLORREF colour = main_view()->ChooseCustomColor(owner, current);
  if (colour == kNoColour || colour == current) return;
  tRef<tBrush> brush(new tBrush(colour, tBrush::kSolid));
  SetResource(slot, brush.Get(), true, true);
  Update(true, false);
}

void tErdCad::PickBrushColor(tWindow*, int32_t slot) {
  if (main_view() == nullptr) return;
  const COLORREF current = colour_of(GetResource(slot));
  // The colour table at its default place, without the "Other..." entry.
  const COLORREF colour = main_view()->PopupColorMenu(current, -1, -1, false);
  if (colour == kNoColour || colour == current) return;
  tRef<tBrush> brush(new tBrush(colour, tBrush::kSolid));
  SetResource(slot, brush.Get(), true, true);
  Update(true, false);
}

bool tErdCad::WriteStyles(tFile& file, bool allEntries) {
  return GetStyleTable() != nullptr && write_style_entries(file, *GetStyleTable(), allEntries);
}

bool tErdCad::ReadStyles(tFile& file, bool allEntries, bool oldFonts) {
  return GetStyleTable() != nullptr && read_style_entries(file, *GetStyleTable(), allEntries, oldFonts);
}
