#pragma once
// The tests of the pickers, New Entity and the parent and child choice: the GUI offscreen with
// the test catalog over a model of the installed tables (MYSQL 5 unless a test makes another),
// whose entities, fields, views and view columns are made as the program makes them; the items
// of a list and the layout check of the diagram dialogs' tests, whose grabs go to this folder.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/text/res_module.h"
#include "tests/codegen/template_fixture.h"
#include "tests/diagram/dialogs/dialog_window_support.h"
#include "tests/graphics/graphics_test_support.h"

namespace picker_test {

using namespace dialog_test;

inline std::vector<std::string> items_of(tListBox* list) {
  std::vector<std::string> items;
  for (int32_t position = 1; position <= list->GetCount(); ++position)
    items.emplace_back(list->GetItemText(position).Str());
  return items;
}

inline std::string selected_text(tListBox* list) {
  const int32_t position = list->GetSelection();
  return position > 0 ? std::string(list->GetItemText(position).Str()) : std::string();
}

// Double clicks a list item as the user does: selected, then the dialog hears of the click.
inline void double_click_item(tWindow* dialog, tListBox* list, int32_t position) {
  list->SetSelection(position);
  SendMessageA(dialog->GetHandle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list->GetHandle()), LBN_DBLCLK),
               reinterpret_cast<LPARAM>(list->GetHandle()));
  pump();
}

// The GUI object started offscreen, once for the run.
inline void start_offscreen_gui() {
  use_offscreen_platform();
  static const bool started = [] {
    tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    return true;
  }();
  (void)started;
}

// Every label of the dialog shows its text on one line: none is narrower than its text.
inline void check_labels_fit(tDialog& dialog) {
  for (HWND child = GetWindow(dialog.GetHandle(), GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    char kind[32] = {};
    GetClassNameA(child, kind, sizeof kind);
    if (std::string(kind) != "Static") continue;
    RECT area{};
    GetClientRect(child, &area);
    const std::string text = text_of(child);
    // Measured in the label's own font, as it draws.
    HDC dc = GetDC(child);
    auto* font = reinterpret_cast<HFONT>(SendMessageA(child, WM_GETFONT, 0, 0));
    HGDIOBJ before = font != nullptr ? SelectObject(dc, font) : nullptr;
    SIZE size{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    if (before != nullptr) SelectObject(dc, before);
    ReleaseDC(child, dc);
    EXPECT_GT(size.cx, 0) << text;
    // A text exactly as wide as its label already wraps its last word away.
    EXPECT_LT(size.cx, area.right - area.left) << "\"" << text << "\" is cut";
  }
}

// Clicks the dialog's push button of that text.
inline void click_button(tDialog& dialog, const char* text) {
  for (HWND child = GetWindow(dialog.GetHandle(), GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT))
    if (text_of(child) == text) {
      SendMessageA(child, BM_CLICK, 0, 0);
      pump();
      return;
    }
  ADD_FAILURE() << "no button " << text;
}

class tPickerDialogsTest : public template_test::tTemplateTest {
 protected:
  static void SetUpTestSuite() { start_offscreen_gui(); }
  void SetUp() override {
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    tGUI::Get().SetResourceLibrary(test_resource_library());
  }

  // A fresh model of the system, the open one from now on.
  void MakeModel(const char* name, const char* dbms) {
    CreateModel(name, dbms);
    fieldCounts.clear();
  }
  // An entity made as the entity tool makes it, its title set as the user sets it; its identifier.
  int32_t Entity(const std::string& name, const std::string& title = "") {
    const int32_t id = model->PeekId(ID_ENT);
    AddEntity(id, name);
    if (!title.empty()) {
      tRef<tDescriptor> entity(model->GetEntityById(id));
      EXPECT_TRUE(put_field_text(entity.Get(), "TITLE", title.c_str())) << name;
      entity->Flush();
    }
    return id;
  }
  // A character field appended to the entity's fields.
  void Field(int32_t entity, const char* name) {
    const int32_t id = model->PeekId(ID_FLD);
    AddField(entity, ++fieldCounts[entity], template_test::tFieldRow{id, name, ""});
  }
  // A view of the entity appended as the view command appends one, with its columns.
  int32_t View(int32_t entity, const char* name, const std::vector<const char*>& columns) {
    tRef<tEntityLogViewsDescr> views(model->NewEntityLogViewsDescr(entity));
    const int32_t view = AddObject(views.Get(), {{"V_NAME", name}, {"I_ENTITY", std::to_string(entity)}});
    for (const char* column : columns) {
      tRef<tVFieldsDescr> set(model->NewViewFieldsDescr(view, nullptr));
      AddObject(set.Get(), {{"NAME", column}});
    }
    return view;
  }

  std::map<int32_t, int32_t> fieldCounts;  // entity: its fields
};

}  // namespace picker_test
