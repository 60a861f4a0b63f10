#pragma once
// The dictionary's dialogs over a MYSQL 5 model made the way the program makes one (the template
// tests' model maker), with the GUI started offscreen, a recording main view for the messages
// window, and the model dialogs' helpers to click, select, grab and check the layout.

#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "platform/win32/win32.h"
#include "tests/app/dialogs/model_dialog_fixture.h"
#include "tests/codegen/template_fixture.h"
#include "tests/dialogs/key_dialogs_fixture.h"
#include "tests/support/recording_main_view.h"

namespace dictionary_dialogs_test {

using model_dialogs_test::click;
using model_dialogs_test::drawn_share;
using model_dialogs_test::grab_dialog;
using model_dialogs_test::is_checked;
using model_dialogs_test::is_enabled;
using model_dialogs_test::layout_problems;
using model_dialogs_test::lines_of;
using model_dialogs_test::pump;
using template_test::tFieldRow;

// MYSQL 5 base types of the installed tables.
using key_dialogs_test::kInt;
using key_dialogs_test::kVarchar;
inline constexpr int32_t kDecimal = 92210;  // DECIMAL(,)

// The texts of the list's selected items, in list order.
inline std::vector<std::string> selected_lines(tListBox* list) {
  std::vector<std::string> lines;
  for (int32_t position = 1; position <= list->GetCount(); ++position)
    if (list->IsSelected(position)) lines.emplace_back(list->GetItemText(position).Str());
  return lines;
}

// Selects the items with these texts (and only them), telling the list's owner as clicks would.
inline void select_lines(tListBox* list, const std::vector<std::string>& texts) {
  for (int32_t position = 1; position <= list->GetCount(); ++position) {
    bool wanted = false;
    for (const std::string& text : texts) wanted = wanted || text == list->GetItemText(position).Str();
    list->SetItemSelected(position, wanted);
  }
  HWND owner = GetParent(list->GetHandle());
  SendMessageA(owner, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list->GetHandle()), LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list->GetHandle()));
  pump();
}

class DictionaryDialogTest : public template_test::tTemplateTest {
 protected:
  void SetUp() override {
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    key_dialogs_test::start_offscreen_gui();
    tGUI::Get().SetResourceLibrary(test_resource_library());
    view = std::make_unique<tRecordingMainView>(temp / "dalvo.INI");
  }
  void TearDown() override {
    pump();
    view.reset();
    tTemplateTest::TearDown();
  }

  // The names of the entity's fields in NUMBER order.
  std::vector<std::string> FieldNames(int32_t entityId) {
    return key_dialogs_test::entity_fields(model.Get(), entityId, false);
  }
  // A column of the entity's field of that name, trimmed ("?" when there is no such field).
  std::string FieldValue(int32_t entityId, const std::string& name, const char* column) {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(entityId));
    const int32_t record = fields->FindName(name.c_str());
    if (record <= 0) return "?";
    tRef<tFieldDescr> field(static_cast<tFieldDescr*>(fields->GetItem(record)));
    return tString(field_text(field.Get(), column)).Str();
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const tMessageBoxRequest& box : boxes.Shown()) texts.push_back(box.text);
    return texts;
  }

  std::unique_ptr<tRecordingMainView> view;
};

}  // namespace dictionary_dialogs_test
