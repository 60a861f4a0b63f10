/*
 * Reads program settings through the main view, falling back to the caller's default, and asks a
 * three-button question with a check box.
 */
#include "diagram/document/diagram_settings.h"

#include <cstdint>
#include <cstdlib>

#include "gui/main_view.h"
#include "gui/text_check_dialog.h"

namespace {

constexpr int32_t kQuestionWidth = 50;  // characters of a question's line

}  // namespace

bool diagram_setting(const char* key, bool byDefault) {
  return main_view() != nullptr ? main_view()->ReadIniBool(tString(key), byDefault) : byDefault;
}

int32_t diagram_setting_number(const char* key, int32_t byDefault) {
  if (main_view() == nullptr) return byDefault;
  const tString text = main_view()->ReadIniString(tString(key), tString(""));
  if (text.IsEmpty()) return byDefault;
  char* end = nullptr;
  const long value = std::strtol(text.Str(), &end, 10);
  // Without any leading number strtol leaves end at the start: "abc" gives the default, while
  // "12px" gives 12.
  return end != text.Str() ? static_cast<int32_t>(value) : byDefault;
}

int32_t ask_with_check(const tStr& text, const tStr& checkText, bool& checked) {
  tRef<tTextCheckDialog> dialog(new tTextCheckDialog(
      nullptr, tString("Dalvo"), text, checkText, tString("&Yes|&No|Cancel|"), 1, checked, kQuestionWidth));
  const int32_t answer = dialog->Execute(false);
  // The box is read before Kill and handed back for every answer, Cancel included.
  checked = dialog->IsChecked();
  dialog->Kill();
  // Closed without a button: as Cancel.
  return answer >= 1 && answer <= 3 ? answer : 3;
}
