#pragma once
// The model the column selection, order and join type dialogs are tried on: orders with their
// customers (reached over a stored path) and their items (joined to nothing by a path), a view
// on orders, and the GUI offscreen with a recording main view; message boxes and modal dialogs
// answered by script; grabs of the dialogs to PNG files.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/core/relation_support.h"
#include "dictionary/objects/log_view_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/text/message_box.h"
#include "model/path_manager.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/codegen/template_fixture.h"
#include "tests/codegen/templates/template_dialog_driver.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/test_paths.h"
#include "views/log_view.h"

namespace view_dialog_test {

using template_dialog_test::click;
using template_dialog_test::enabled;
using template_dialog_test::list_lines;
using template_dialog_test::pump;
using template_dialog_test::select_line;
using template_test::tFieldRow;

constexpr int32_t kCustomer = 1001;
constexpr int32_t kOrders = 1002;
constexpr int32_t kItem = 1003;
constexpr int32_t kCustId = 2001;
constexpr int32_t kCname = 2002;
constexpr int32_t kOrdId = 2003;
constexpr int32_t kOrdCust = 2004;
constexpr int32_t kAmount = 2005;
constexpr int32_t kItemId = 2006;
constexpr int32_t kItemOrd = 2007;
constexpr int32_t kQty = 2008;

inline std::string id(int32_t value) {
  return std::to_string(value);
}

// One stored view element as the tests compare it.
struct tElement {
  int32_t field = 0;
  int32_t path = 0;
  int32_t number = 0;
  bool operator==(const tElement&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const tElement& row) {
  return out << "{f" << row.field << " p" << row.path << " n" << row.number << "}";
}

// A multiple-selection list's line chosen with a click: the caret on it, its state flipped,
// the notice the list sends.
inline void click_line(tListBox* list, int32_t line) {
  list->SetCaretIndex(line);
  list->SetItemSelected(line, !list->IsSelected(line));
  SendMessageA(GetParent(list->GetHandle()), WM_COMMAND,
               MAKEWPARAM(GetDlgCtrlID(list->GetHandle()), LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list->GetHandle()));
  pump();
}

inline void double_click(tListBox* list) {
  SendMessageA(GetParent(list->GetHandle()), WM_COMMAND,
               MAKEWPARAM(GetDlgCtrlID(list->GetHandle()), LBN_DBLCLK),
               reinterpret_cast<LPARAM>(list->GetHandle()));
  pump();
}

inline std::string window_text(tWindow* window) {
  char text[512] = {};
  GetWindowTextA(window->GetHandle(), text, sizeof text);
  return text;
}

class tViewDialogTest : public template_test::tTemplateTest {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
    mainView = std::make_unique<tRecordingMainView>(temp.Path() + "/dalvo.ini");
    AddEntity(kCustomer, "CUSTOMER");
    AddField(kCustomer, 1, tFieldRow{kCustId, "CUST_ID", "INTEGER", 0, 0, true, false});
    AddField(kCustomer, 2, tFieldRow{kCname, "CNAME", "VARCHAR(*)", 30});
    AddEntity(kOrders, "ORDERS");
    AddField(kOrders, 1, tFieldRow{kOrdId, "ORD_ID", "INTEGER", 0, 0, true, false});
    AddField(kOrders, 2, tFieldRow{kOrdCust, "CUST_ID", "INTEGER"});
    AddField(kOrders, 3, tFieldRow{kAmount, "AMOUNT", "INTEGER"});
    AddEntity(kItem, "ITEM");
    AddField(kItem, 1, tFieldRow{kItemId, "ITEM_ID", "INTEGER", 0, 0, true, false});
    AddField(kItem, 2, tFieldRow{kItemOrd, "ORD_ID", "INTEGER"});
    AddField(kItem, 3, tFieldRow{kQty, "QTY", "INTEGER"});
    AddRelation(3001, kCustomer, kOrders, '1', {{kOrdCust, kCustId}}, {{"NAME", "PLACES"}});
    AddRelation(3002, kOrders, kItem, '1', {{kItemOrd, kOrdId}}, {{"NAME", "HOLDS"}});
    manager = model->GetPathManager();
    ASSERT_NE(manager, nullptr);
    manager->LoadPaths();
    model->PutSetting("MAX_PATH_L", "5");
    model->PutSetting("MAX_PATH_N", "9");
    tRef<tPathList> found(manager->FindPaths(kOrders, kCustomer));
    found->Release();  // FindPaths hands its reference over
    ASSERT_TRUE(found && found->Count() >= 1);
    toCustomer = found->At(1);
    ASSERT_TRUE(manager->AddPath(toCustomer, 0));
    pathAlias =
        toCustomer->firstEnd == kOrders ? toCustomer->childAlias.Str() : toCustomer->parentAlias.Str();
    viewId = AddView("V_ORDERS");
  }
  void TearDown() override {
    view.Reset(nullptr);
    mainView.reset();
    tTemplateTest::TearDown();
  }

  int32_t AddView(const std::string& name, int32_t base = kOrders) {
    return AddObject(model->GetLogViewsDescr(),
                     {{"V_NAME", name}, {"I_ENTITY", id(base)}, {"AUTO_SQL", "T"}});
  }
  // The logical view of a view as its dialogs get it: every entity, the select list loaded.
  tLogView* Build(int32_t which, int32_t kind = kViewSelectList) {
    view.Reset(new_log_view());
    EXPECT_TRUE(view->Build(which, model.Get(), nullptr, true));
    view->SetListKind(kind);
    view->LoadColumns(tStr(tLogView::GetNumberTag(kind)), kind);
    return view.Get();
  }
  // The view's stored elements, in record order.
  std::vector<tElement> Elements(int32_t which) {
    std::vector<tElement> rows;
    tRef<tVFieldsDescr> set(model->NewViewFieldsDescr(which, nullptr));
    for (int32_t r = set->First(); r > 0; r = set->Skip(r, 1)) {
      tRef<tDescriptor> row(set->GetItem(r));
      rows.push_back({field_long(row.Get(), "I_FIELD"), field_long(row.Get(), "I_PATH"),
                      field_long(row.Get(), "NUMBER")});
    }
    return rows;
  }
  std::string ViewField(int32_t which, const char* field) {
    tRef<tDescriptor> row(model->GetLogViewById(which));
    return field_text(row.Get(), field).Str();
  }

  // The grab of a window, checked for ink in the areas given (dialog units of the dialog).
  std::string Grab(tDialog* dialog, const std::string& name, const std::vector<tRect>& inkAreas) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "dalvo_view_dialog_grabs";
    if (const char* wanted = std::getenv("VIEW_DIALOG_GRABS"); wanted != nullptr && *wanted != 0)
      folder = wanted;
    std::filesystem::create_directories(folder);
    const std::string path = (folder / (name + ".png")).string();
    EXPECT_TRUE(win32_grab_window(dialog->GetHandle(), path.c_str()));
    const QImage image(QString::fromStdString(path));
    EXPECT_FALSE(image.isNull()) << path;
    if (image.isNull()) return path;
    const tRect outer = dialog->GetWindowArea();
    EXPECT_GE(image.width(), outer.width - 2) << path;
    EXPECT_GE(image.height(), outer.height - 2) << path;
    for (const tRect& units : inkAreas) {
      const tRect area = dialog->DialogUnitsToArea(units.x, units.y, units.width, units.height);
      int dark = 0;
      for (int y = area.y; y < area.y + area.height && y < image.height(); ++y)
        for (int x = area.x; x < area.x + area.width && x < image.width(); ++x)
          if (qGray(image.pixel(x, y)) < 100) ++dark;
      EXPECT_GT(dark, 10) << path << " at " << units.x << "," << units.y;
    }
    return path;
  }

  std::unique_ptr<tRecordingMainView> mainView;
  tPathManager* manager = nullptr;
  tPath* toCustomer = nullptr;
  std::string pathAlias;
  int32_t viewId = 0;
  tRef<tLogView> view;
};

}  // namespace view_dialog_test
