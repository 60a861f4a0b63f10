// The colour choosers of the main frame and the editor token styles, both kept in the settings
// file. A colour value is red, green and blue in decimal, each followed by ","; a token style
// adds its font style (1 normal, 2 bold, 3 italic) the same way.

#include <string>
#include <vector>

#include "app/settings/setting_values.h"
#include "app/startup/dalvo_view.h"
#include "graphics/vert_colors.h"
#include "gui/choosers.h"
#include "gui/text/res_str.h"

namespace {

constexpr int32_t kCustomColors = 16;
constexpr uint32_t kColorsTitle = 30430;  // "Colors"

tPaletteColorPicker palettePicker = nullptr;

}  // namespace

tPaletteColorPicker set_palette_color_picker(tPaletteColorPicker picker) {
  const tPaletteColorPicker previous = palettePicker;
  palettePicker = picker;
  return previous;
}

void tDalvoView::LoadCustomColors(COLORREF colours[16]) {
  SetIniSection("Custom Colors");
  for (int32_t number = 1; number <= kCustomColors; ++number) {
    COLORREF colour = 0;
    int32_t style = 0;
    const std::string key = "Color_" + std::to_string(number);
    if (parse_color_value(ReadIniString(key.c_str(), "").Str(), 3, colour, style))
      colours[number - 1] = colour;
  }
  SetIniSection("");
}

void tDalvoView::SaveCustomColors(const COLORREF colours[16]) {
  SetIniSection("Custom Colors");
  for (int32_t number = 1; number <= kCustomColors; ++number) {
    const std::string key = "Color_" + std::to_string(number);
    WriteIniString(key.c_str(), format_color_value(colours[number - 1], -1).c_str());
  }
  SetIniSection("");
  // Confirmed in the colour dialog: the file is written now, once for the sixteen colours.
  FlushSettingsFile();
}

COLORREF tDalvoView::ChooseCustomColor(tWindow* owner, COLORREF initial) {
  COLORREF colours[kCustomColors];
  for (COLORREF& colour : colours) colour = RGB(255, 255, 255);
  LoadCustomColors(colours);
  const int32_t chosen = pick_color(owner, static_cast<int32_t>(initial), colours);
  if (chosen == -1) return static_cast<COLORREF>(-1);
  SaveCustomColors(colours);
  return static_cast<COLORREF>(chosen);
}

COLORREF tDalvoView::PopupColorMenu(COLORREF current, int32_t x, int32_t y, bool withOther) {
  if (palettePicker == nullptr) return static_cast<COLORREF>(-1);
  std::vector<COLORREF> colours;
  for (int32_t position = 1; position <= vertColors_->Count(); ++position) {
    colours.push_back(vertColors_->GetVertColors(position)->GetBaseColor());
  }
  const tResStr title{tResID(kColorsTitle)};
  return static_cast<COLORREF>(
      palettePicker(this, x, y, colours, static_cast<int32_t>(current), title, withOther));
}

void tDalvoView::LoadTokenStyles() {
  SetIniSection("Editor_Tokens_Style");
  for (size_t position = 1; position <= tokenStyles_.size(); ++position) {
    COLORREF colour = 0;
    int32_t style = 0;
    const std::string key = "TKStyle_" + std::to_string(position);
    if (parse_color_value(ReadIniString(key.c_str(), "").Str(), 4, colour, style)) {
      tokenStyles_[position - 1] = {colour, style};
    }
  }
  SetIniSection("");
}

void tDalvoView::SaveTokenStyles() {
  SetIniSection("Editor_Tokens_Style");
  for (size_t position = 1; position <= tokenStyles_.size(); ++position) {
    const std::string key = "TKStyle_" + std::to_string(position);
    const tTokenStyle& token = tokenStyles_[position - 1];
    WriteIniString(key.c_str(), format_color_value(token.colour, token.style).c_str());
  }
  SetIniSection("");
}
