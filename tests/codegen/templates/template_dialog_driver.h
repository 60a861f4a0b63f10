#pragma once
// Driving the template dialogs as a user does: the queued messages delivered, a button clicked,
// whether a control takes input, a line of a list selected with the notice the list sends, the
// lines of a list; the name prompt answered; and a file's bytes, to see that a dialog left a
// shared table as it was.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/edit.h"
#include "gui/edit_dialog.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "platform/win32/win32.h"

namespace template_dialog_test {

inline void pump() {
  MSG message{};
  for (int count = 0; count < 2000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count)
    tGUI::Get().DispatchMessage(message);
}

inline void click(tWindow* control) {
  SendMessageA(control->GetHandle(), BM_CLICK, 0, 0);
  pump();
}

inline bool enabled(tWindow* control) {
  return IsWindowEnabled(control->GetHandle()) != 0;
}

inline void select_line(tListBox* list, int32_t line) {
  list->SetSelection(line);
  SendMessageA(GetParent(list->GetHandle()), WM_COMMAND,
               MAKEWPARAM(GetDlgCtrlID(list->GetHandle()), LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list->GetHandle()));
  pump();
}

// The texts of a list's lines, in order.
inline std::vector<std::string> list_lines(tListBox* list) {
  std::vector<std::string> lines;
  for (int32_t position = 1; position <= list->GetCount(); ++position)
    lines.emplace_back(list->GetItemText(position).Str());
  return lines;
}

// The whole file ("" when it cannot be read).
inline std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The name prompt's answer: the text typed, then OK (else Cancel); the text it showed is kept.
inline tModalScripts::tScript answer_name_prompt(const std::string& text, bool ok = true,
                                                 std::string* shown = nullptr) {
  return [text, ok, shown](tDialog& opened) {
    auto& prompt = dynamic_cast<tEditDialog&>(opened);
    if (shown != nullptr) *shown = prompt.GetEdit()->GetText().Str();
    prompt.GetEdit()->SetText(text.c_str());
    if (ok)
      prompt.GetOkButton()->Click();
    else
      opened.SendClose();
  };
}

}  // namespace template_dialog_test
