#pragma once
// What the tests of the reverse-engineering dialogs share: the GUI offscreen with the test
// catalog over a model of the installed tables, a main view that hands out the test's ODBC
// object, entities made the way the program makes them (attached ones as the attach import
// marks them), the user's clicks and list choices sent as messages, the lines of a list, a grab
// to PNG that must show drawn texts on the light face, and the dialog's layout as drawn (texts
// that do not fit, controls that overlap).

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/core/entity_descr.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/text/res_module.h"
#include "odbc/dialog/table_choice_list.h"
#include "odbc/import/import_entity.h"
#include "odbc/odbc_items.h"
#include "platform/win32/common_controls.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/odbc/odbc_test_support.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/test_paths.h"

namespace reverse_dialog_test {

inline void pump() {
  MSG message{};
  for (int count = 0; count < 20000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count)
    tGUI::Get().DispatchMessage(message);
}

inline void click(tWindow* control) {
  SendMessageA(control->GetHandle(), BM_CLICK, 0, 0);
  pump();
}

// A line chosen or dropped as the user's click does it: the list tells its parent of the change.
inline void choose_line(tListBox* list, int32_t line, bool on) {
  list->SetItemSelected(line, on);
  SendMessageA(GetParent(list->GetHandle()), WM_COMMAND,
               MAKEWPARAM(GetDlgCtrlID(list->GetHandle()), LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list->GetHandle()));
  pump();
}

// Clicks the dialog's push button of that text, as the user does.
inline void click_button(tDialog& dialog, const std::string& text) {
  for (HWND child = GetWindow(dialog.GetHandle(), GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    char caption[128] = {};
    GetWindowTextA(child, caption, sizeof caption);
    if (text == caption) {
      SendMessageA(child, BM_CLICK, 0, 0);
      pump();
      return;
    }
  }
  ADD_FAILURE() << "no button " << text;
}

inline std::vector<std::string> lines_of(tListBox* list) {
  std::vector<std::string> lines;
  for (int32_t line = 1; line <= list->GetCount(); ++line) lines.emplace_back(list->GetItemText(line).Str());
  return lines;
}

// The lines the window shows selected, by their text.
inline std::vector<std::string> selected_lines(tListBox* list) {
  std::vector<std::string> lines;
  for (int32_t line = 1; line <= list->GetCount(); ++line)
    if (list->IsSelected(line)) lines.emplace_back(list->GetItemText(line).Str());
  return lines;
}

inline bool enabled(tWindow* control) {
  return control != nullptr && IsWindowEnabled(control->GetHandle()) != 0;
}

inline std::string chosen_text(const tTableChoiceList& list) {
  std::vector<std::string> names;
  std::vector<int32_t> marks;
  list.GetChosen(names, marks);
  std::string text;
  for (size_t index = 0; index < names.size(); ++index)
    text += (index > 0 ? " " : "") + names[index] + "/" + std::to_string(marks[index]);
  return text;
}

// Grabs the window to GRAB_FOLDER/<name>.png; the picture must show texts drawn on a light face.
inline void grab(tWindow* window, const std::string& name) {
  pump();
  const std::string path = std::string(GRAB_FOLDER) + "/" + name + ".png";
  ASSERT_TRUE(win32_grab_window(window->GetHandle(), path.c_str())) << path;
  const QImage image(QString::fromStdString(path));
  ASSERT_FALSE(image.isNull()) << path;
  int dark = 0;
  int light = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) (qGray(image.pixel(x, y)) < 90 ? dark : light) += 1;
  EXPECT_GT(dark, 300) << path << ": no texts drawn";
  EXPECT_GT(light, dark * 4) << path << ": no light face";
}

namespace layout_detail {

inline std::string text_of(HWND window) {
  char text[512] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

inline std::string class_of(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// The text as drawn: a mnemonic's "&" is not shown, "&&" shows one.
inline std::string without_mnemonic(const std::string& text) {
  std::string shown;
  for (size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '&' && at + 1 < text.size()) ++at;
    shown += text[at];
  }
  return shown;
}

// The width of each line of the text, and the line height, in the control's own font.
struct tTextSize {
  std::vector<int> widths;
  int lineHeight = 0;
};
inline tTextSize measure(HWND control, const std::string& text) {
  tTextSize size;
  HDC dc = GetDC(control);
  auto* font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
  HGDIOBJ before = font != nullptr ? SelectObject(dc, font) : nullptr;
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  size.lineHeight = metrics.tmHeight;
  size_t from = 0;
  while (from <= text.size()) {
    const size_t end = std::min(text.find('\n', from), text.size());
    const std::string line = text.substr(from, end - from);
    SIZE extent{};
    GetTextExtentPoint32A(dc, line.c_str(), static_cast<int>(line.size()), &extent);
    size.widths.push_back(extent.cx);
    from = end + 1;
  }
  if (before != nullptr) SelectObject(dc, before);
  ReleaseDC(control, dc);
  return size;
}

inline RECT area_in(HWND dialog, HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  POINT topLeft{rect.left, rect.top};
  POINT bottomRight{rect.right, rect.bottom};
  ScreenToClient(dialog, &topLeft);
  ScreenToClient(dialog, &bottomRight);
  return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

inline bool inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

inline bool overlap(const RECT& one, const RECT& other) {
  return one.left < other.right && other.left < one.right && one.top < other.bottom && other.top < one.bottom;
}

}  // namespace layout_detail

// What is wrong with the dialog's layout as drawn, one text per fault (none: empty): a text
// wider than the room its control draws it in (labels line by line and no more lines than their
// height holds; a check or radio button's box and gap, a push button's frame, a group's caption
// indent and a header column's margins left out of the room), a control outside the dialog or
// across a group's edge, two controls on each other.
inline std::vector<std::string> layout_problems(tDialog& dialog) {
  using namespace layout_detail;
  struct tControl {
    HWND window;
    std::string kind;
    std::string text;
    RECT area;
  };
  const HWND window = dialog.GetHandle();
  RECT client{};
  GetClientRect(window, &client);
  std::vector<tControl> controls;
  std::vector<std::string> problems;
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    const std::string name = class_of(child);
    tControl control{child, name, without_mnemonic(text_of(child)), area_in(window, child)};
    const auto style = static_cast<DWORD>(GetWindowLongPtrA(child, GWL_STYLE));
    if (name == "Button") {
      const DWORD kind = style & 0xF;
      control.kind = kind == BS_GROUPBOX                                    ? "group"
                     : kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX       ? "check"
                     : kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON ? "radio"
                                                                            : "button";
    } else if (name == "Static") {
      control.kind = "label";
    }
    controls.push_back(control);
  }
  for (const tControl& control : controls) {
    const std::string who = control.kind + " '" + control.text + "'";
    RECT own{};
    GetClientRect(control.window, &own);
    const int width = own.right - own.left;
    const bool drawsText = control.kind == "label" || control.kind == "button" || control.kind == "check" ||
                           control.kind == "radio" || control.kind == "group";
    if (!control.text.empty() && drawsText) {
      // The room the toolkit draws the text in: the box and gap of a check or radio button, a
      // group's caption indent, a push button's frame; a label wraps a little before its edge.
      const int room = width - (control.kind == "check" || control.kind == "radio" ? 21
                                : control.kind == "group"                          ? 16
                                                                                   : 4);
      const tTextSize size = measure(control.window, control.text);
      for (const int line : size.widths)
        if (line >= room)
          problems.push_back(who + " is cut (" + std::to_string(line) + " pixels in " + std::to_string(room) +
                             ")");
      if (control.kind == "label" && static_cast<int>(size.widths.size()) * size.lineHeight > own.bottom)
        problems.push_back(who + " has more lines than its height holds");
    }
    // The column titles of a header inside the control (a header list).
    for (HWND inner = GetWindow(control.window, GW_CHILD); inner != nullptr;
         inner = GetWindow(inner, GW_HWNDNEXT)) {
      if (class_of(inner) != "SysHeader32") continue;
      const auto columns = static_cast<int>(SendMessageA(inner, HDM_GETITEMCOUNT, 0, 0));
      for (int column = 0; column < columns; ++column) {
        char title[128] = {};
        HDITEMA item{};
        item.mask = HDI_TEXT | HDI_WIDTH;
        item.pszText = title;
        item.cchTextMax = sizeof title;
        SendMessageA(inner, HDM_GETITEMA, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
        const int titleWidth = measure(inner, title).widths.front();
        if (titleWidth > item.cxy - 12)
          problems.push_back(std::string("column '") + title + "' is cut (" + std::to_string(titleWidth) +
                             " pixels in " + std::to_string(item.cxy - 12) + ")");
      }
    }
    if (!inside(control.area, client)) problems.push_back(who + " lies outside the dialog");
  }
  for (size_t one = 0; one < controls.size(); ++one)
    for (size_t other = one + 1; other < controls.size(); ++other) {
      const tControl* group = controls[one].kind == "group" ? &controls[one] : &controls[other];
      const tControl* inner = group == &controls[one] ? &controls[other] : &controls[one];
      if (!overlap(group->area, inner->area)) continue;
      if (group->kind != "group")
        problems.push_back(controls[one].kind + " '" + controls[one].text + "' lies on " +
                           controls[other].kind + " '" + controls[other].text + "'");
      else if (inner->kind != "group" && !inside(inner->area, group->area))
        problems.push_back(inner->kind + " '" + inner->text + "' crosses the edge of group '" + group->text +
                           "'");
    }
  return problems;
}

class tOdbcMainView : public tRecordingMainView {
 public:
  using tRecordingMainView::tRecordingMainView;
  tOdbcObj* GetOdbcObj() override { return odbc; }
  tOdbcObj* odbc = nullptr;
};

// A model of the system on the installed tables, the GUI started, the main view handing out the
// fixture's ODBC object.
class tReverseDialogTest : public odbc_test::tOdbcModelTest {
 protected:
  void SetUpDialogs(const std::string& dbms) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    SetUpModel(dbms, {});
    if (HasFatalFailure()) return;
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
    view = std::make_unique<tOdbcMainView>(temp / "DALVO.INI");
    view->odbc = odbc.Get();
  }
  void TearDown() override {
    view.reset();
    tOdbcModelTest::TearDown();
  }
  // An entity inserted the way the diagram's entity tool inserts one.
  int32_t Entity(const std::string& name) {
    tRef<tEntityDescr> entity(new tEntityDescr(model.Get(), name.c_str(), name.c_str(),
                                               tString(model->GetSetting("DBMS")).Str(), false, false));
    EXPECT_TRUE(entity->Insert()) << name;
    entity->Flush();
    return entity->GetId();
  }
  // An entity the attach import makes for a table of the source: named after the table, linked
  // to the source by its connect text and source table.
  int32_t AttachedEntity(const std::string& connect, const std::string& sourceTable) {
    tRef<tOdbcTable> table(new tOdbcTable);
    tRef<tOdbcColList> columns(new tOdbcColList);
    tEntityImportArgs args;
    args.importDbms = model->GetSetting("DBMS");
    args.connection = connect.c_str();
    args.attach = true;
    const int32_t id = import_entity(model.Get(), sourceTable.c_str(), table.Get(), columns.Get(), args);
    EXPECT_GT(id, 0) << sourceTable;
    return id;
  }

  std::unique_ptr<tOdbcMainView> view;
};

}  // namespace reverse_dialog_test
