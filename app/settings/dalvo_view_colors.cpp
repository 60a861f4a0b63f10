// The colour choosers of the main frame and the editor token styles, both kept in the settings
// file. A colour value is red, green and blue in decimal, each followed by ","; a token style
// adds its font style (1 normal, 2 bold, 3 italic) the same way.

#include <string>
#include <vector>

#include "app/startup/dalvo_view.h"
#include "graphics/vert_colors.h"
#include "gui/choosers.h"
#include "gui/text/res_str.h"

namespace {

constexpr int32_t kCustomColors = 16;
constexpr uint32_t kColorsTitle = 30430;  // "Colors"

tPaletteColorPicker palettePicker = nullptr;

std::string trimmed(const std::string& text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && (text[first] == ' ' || text[first] == '\t')) ++first;
  while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
  return text.substr(first, last - first);
}

}  // namespace

tPaletteColorPicker set_palette_color_picker(tPaletteColorPicker picker) {
  const tPaletteColorPicker previous = palettePicker;
  palettePicker = picker;
  return previous;
}

bool parse_color_value(const std::string& text, int32_t fieldCount, COLORREF& colour, int32_t& style) {
  const std::string value = trimmed(text);
  if (value.empty()) return false;
  // The last character separates the fields; each field ends with it.
  const char separator = value.back();
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t at = 0; at < value.size(); ++at) {
    if (value[at] != separator) continue;
    fields.push_back(value.substr(start, at - start));
    start = at + 1;
  }
  if (static_cast<int32_t>(fields.size()) != fieldCount) return false;
  const auto component = [&fields](size_t index) {
    return static_cast<BYTE>(std::atoi(fields[index].c_str()) & 0xFF);
  };
  colour = RGB(component(0), component(1), component(2));
  if (fieldCount == 4) style = std::atoi(fields[3].c_str());
  return true;
}

std::string format_color_value(COLORREF colour, int32_t style) {
  std::string value = std::to_string(GetRValue(colour)) + "," + std::to_string(GetGValue(colour)) + "," +
                      std::to_string(GetBValue(colour)) + ",";
  if (style >= 0) value += std::to_string(style) + ",";
  return value;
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
