#include "diagram/document/diagram_settings.h"

#include <cstdint>
#include <cstdlib>

#include "gui/main_view.h"
#include "platform/win32/test_seam.h"

bool diagram_setting(const char* key, bool byDefault) {
  return main_view() != nullptr ? main_view()->ReadIniBool(tString(key), byDefault) : byDefault;
}

int32_t diagram_setting_number(const char* key, int32_t byDefault) {
  if (main_view() == nullptr) return byDefault;
  const tString text = main_view()->ReadIniString(tString(key), tString(""));
  if (text.IsEmpty()) return byDefault;
  char* end = nullptr;
  const long value = std::strtol(text.Str(), &end, 10);
  return end != text.Str() ? static_cast<int32_t>(value) : byDefault;
}

int32_t ask_with_check(const tStr& text, const tStr& /*checkText*/, bool& checked) {
  checked = false;
  if (win32_script_installed()) {
    tScriptedAnswer answer;
    win32_scripted_dialog("TextCheckDialog", "Dalvo", text.Str(), 0, answer);
    checked = !answer.numbers.empty() && answer.numbers[0] != 0;
    return answer.result >= 1 && answer.result <= 3 ? answer.result : 3;
  }
  if (main_view() == nullptr) return 1;
  switch (main_view()->AskYesNoCancel(text, 1)) {
    case 6:
      return 1;
    case 7:
      return 2;
    default:
      return 3;
  }
}
