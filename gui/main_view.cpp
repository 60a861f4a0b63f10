/*
 * Holds the pointer to the installed main view, sends message lines to it, and gives tMainView its
 * default placement and margin operations, which work through the derived class's settings
 * functions.
 */
#include "gui/main_view.h"

#include <cstdio>

#include "gui/text/message_lines.h"

namespace {
tMainView* installed = nullptr;

class tMainViewMessageLines : public tMessageLines {
 public:
  void Line(const tStr& text) override {
    // Looked up for every line, so a view installed or removed later takes effect at once.
    if (installed != nullptr)
      installed->AddMessageLine(text);
    else
      std::fprintf(stderr, "%s\n", text.Str());
  }
  void Clear() override {
    if (installed != nullptr) installed->ClearMessages();
  }
};
}  // namespace

void install_main_view_message_lines() {
  // Static because its address is handed over and used after this function returns.
  static tMainViewMessageLines lines;
  set_message_lines(&lines);
}

tMainView* main_view() {
  return installed;
}

tMainView* set_main_view(tMainView* view) {
  tMainView* previous = installed;
  installed = view;
  return previous;
}

tRect tMainView::GetPlacement(const tStr& name) {
  SetIniSection("");
  const tString value = ReadIniString(name, "");
  int32_t numbers[4] = {};
  // All four numbers must convert: "10,20,300" yields three and so an empty area.
  if (std::sscanf(value.Str(), "%d,%d,%d,%d", &numbers[0], &numbers[1], &numbers[2], &numbers[3]) != 4)
    return tRect{};
  return tRect{numbers[0], numbers[1], numbers[2], numbers[3]};
}

void tMainView::SetPlacement(const tStr& name, const tRect& area) {
  SetIniSection("");
  WriteIniString(name, format_string("%d,%d,%d,%d", area.x, area.y, area.width, area.height));
}

void tMainView::GetReportMargins(int16_t (&margins)[4]) {
  for (int16_t& margin : margins) margin = -32768;
}

void tMainView::SetReportMargins(const int16_t (&)[4]) {}
