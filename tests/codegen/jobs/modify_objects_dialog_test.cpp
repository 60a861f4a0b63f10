// The object-list dialogs offscreen over a MYSQL 5 model of the installed tables: the "Lists"
// dialog's kinds, its ALL lists and the job's choice; the object-lists dialog of one kind: its
// lists and elements, lists made, renamed and deleted in DDOBJ, names refused, the elements saved
// at each save point. Both grabbed to PNG.

#include "codegen/jobs/modify_objects_dialog.h"

#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/core/relation_support.h"
#include "dictionary/objects/object_type_descr.h"
#include "foundation/num_list.h"
#include "foundation/table_descr.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/edit_dialog.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "model/data_model.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/codegen/template_fixture.h"
#include "tests/codegen/templates/template_dialog_driver.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/test_paths.h"

namespace modify_objects_dialog_test {

namespace {

using template_dialog_test::click;
using template_dialog_test::enabled;
using template_dialog_test::list_lines;
using template_dialog_test::pump;
using template_dialog_test::select_line;
using tLines = std::vector<std::string>;

// A list of DDOBJ as the tests read it back.
struct tListRow {
  std::string name;
  int32_t kind;
  std::string elements;
  bool operator==(const tListRow&) const = default;
};
std::ostream& operator<<(std::ostream& out, const tListRow& row) {
  return out << "{" << row.name << ", " << row.kind << ", '" << row.elements << "'}";
}

class ObjectListDialogsTest : public template_test::tTemplateTest {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
    view = std::make_unique<tRecordingMainView>(std::string(temp / "dalvo.ini"));
    AddEntity(101, "ORDERS");
    AddEntity(102, "customer");
    AddEntity(103, "ARTICLE");
  }
  void TearDown() override {
    for (tDialog* shown : {static_cast<tDialog*>(lists.Get()), static_cast<tDialog*>(modify.Get())})
      if (shown != nullptr) shown->Kill();
    lists.Reset(nullptr);
    modify.Reset(nullptr);
    pump();
    view.reset();
    tTemplateTest::TearDown();
  }

  // An object list appended the way the dialogs append one; its IDENTIFIER.
  int32_t AddList(const char* name, int32_t kind, const char* elements) {
    tTableDescr* all = model->GetObjectsTypeDescr();
    const int32_t record = all->Append();
    EXPECT_GT(record, 0) << name;
    tRef<tDescriptor> row(all->GetItem(record));
    EXPECT_TRUE(put_field_text(row.Get(), "NAME", name));
    EXPECT_TRUE(put_field_long(row.Get(), "TYPE", kind));
    EXPECT_TRUE(put_field_text(row.Get(), "LIST", elements));
    row->Flush();
    return field_long(row.Get(), "IDENTIFIER");
  }
  // The lists of a kind in DDOBJ, in the kind's order (by name).
  std::vector<tListRow> Rows(int32_t kind) {
    std::vector<tListRow> rows;
    tRef<tObjectsTypeDescr> all(model->NewObjectsTypeDescr(kind));
    for (int32_t record = all->First(); record > 0; record = all->Skip(record, 1)) {
      tRef<tDescriptor> row(all->GetItem(record));
      rows.push_back({tString(field_text(row.Get(), "NAME").Trim()).Str(), field_long(row.Get(), "TYPE"),
                      tString(field_text(row.Get(), "LIST").Trim()).Str()});
    }
    return rows;
  }

  tObjectlistdialog& OpenLists(int32_t current) {
    lists.Reset(new tObjectlistdialog(nullptr, model.Get(), current));
    lists->Show();
    pump();
    return *lists;
  }
  tModifyobjectsdialog& OpenModify(int32_t kind = kObjKindEntities, const char* label = "Entities") {
    modify.Reset(new tModifyobjectsdialog(nullptr, model.Get(), kind, label));
    modify->Show();
    pump();
    return *modify;
  }
  // The names of the selected elements, in box order.
  tLines Selected() {
    tLines names;
    tMultiListBox* box = modify->GetElementsBox();
    for (int32_t line = 1; line <= box->GetCount(); ++line)
      if (box->IsSelected(line)) names.emplace_back(box->GetItemText(line).Str());
    return names;
  }
  // Clicks on the elements' lines toggle them, as in the box without extended selection.
  void Toggle(std::initializer_list<int32_t> lines) {
    for (int32_t line : lines) modify->GetElementsBox()->ToggleItem(line);
    pump();
  }
  static tModalScripts::tScript Type(const std::string& text, bool ok = true, std::string* shown = nullptr) {
    return template_dialog_test::answer_name_prompt(text, ok, shown);
  }
  static std::string Caption(tWindow* window) {
    char caption[128] = {};
    GetWindowTextA(window->GetHandle(), caption, sizeof caption);
    return caption;
  }
  // Grabs the dialog; the count of dark pixels in an area of it (text drawn there).
  static int DarkPixels(tDialog& shown, const std::string& file, const tRect& units) {
    const std::string path = std::string(JOB_DIALOG_GRAB_FOLDER) + "/" + file;
    EXPECT_TRUE(win32_grab_window(shown.GetHandle(), path.c_str()));
    const QImage image(QString::fromStdString(path));
    EXPECT_FALSE(image.isNull());
    const tRect area = shown.DialogUnitsRectToArea(units);
    int dark = 0;
    for (int y = area.y; y < area.y + area.height && y < image.height(); ++y)
      for (int x = area.x; x < area.x + area.width && x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 100) ++dark;
    return dark;
  }

  std::unique_ptr<tRecordingMainView> view;
  tRef<tObjectlistdialog> lists;
  tRef<tModifyobjectsdialog> modify;
};

const tLines kMysqlKinds = {"Entities", "Fields",  "Indexes",    "Relationships", "Views",   "Alternate Keys",
                            "Triggers", "Domains", "Procedures", "Check Rules",   "Defaults"};

TEST_F(ObjectListDialogsTest, ListsOffersTheSystemsKindsAndMakesTheirAllLists) {
  const int32_t views = AddList("Reports", kObjKindViews, "");
  tObjectlistdialog& shown = OpenLists(0);
  EXPECT_EQ(Caption(&shown), "Lists");
  EXPECT_EQ(list_lines(shown.GetTypeBox()), kMysqlKinds);
  // The first kind shown; its ALL list made, as the only list of entities.
  EXPECT_EQ(shown.GetTypeBox()->GetSelection(), 1);
  EXPECT_EQ(list_lines(shown.GetListBox()), tLines{"ALL"});
  EXPECT_EQ(shown.GetListBox()->GetSelection(), 1);
  EXPECT_EQ(Rows(kObjKindEntities), (std::vector<tListRow>{{"ALL", 1, ""}}));
  EXPECT_TRUE(enabled(shown.GetModifyButton()));
  EXPECT_GT(DarkPixels(shown, "object_lists_dialog.png", tRect{6, 16, 216, 91}), 100);

  // Another kind: its ALL list beside the lists it has; shown again, no second ALL list.
  select_line(shown.GetTypeBox(), 5);
  EXPECT_EQ(list_lines(shown.GetListBox()), (tLines{"ALL", "Reports"}));
  select_line(shown.GetTypeBox(), 1);
  select_line(shown.GetTypeBox(), 5);
  EXPECT_EQ(Rows(kObjKindViews).size(), 2u);
  select_line(shown.GetListBox(), 2);
  EXPECT_EQ(shown.GetChosenList(), views);
}

TEST_F(ObjectListDialogsTest, TheJobsListIsShownAndChosen) {
  AddList("Reports", kObjKindViews, "");
  const int32_t current = AddList("Main", kObjKindDomains, "");
  const int32_t other = AddList("Zebra", kObjKindDomains, "");
  int32_t choice = current;
  {
    // The job's list shown: its kind and its line; OK hands back the line chosen.
    tModalScripts runs({[&](tDialog& opened) {
      auto& dialog = dynamic_cast<tObjectlistdialog&>(opened);
      EXPECT_EQ(dialog.GetTypeBox()->GetItemText(dialog.GetTypeBox()->GetSelection()), tStr("Domains"));
      EXPECT_EQ(list_lines(dialog.GetListBox()), (tLines{"ALL", "Main", "Zebra"}));
      EXPECT_EQ(dialog.GetListBox()->GetSelection(), 2);
      select_line(dialog.GetListBox(), 3);
      click(dialog.GetOkButton());
    }});
    EXPECT_TRUE(run_object_list_dialog(nullptr, model.Get(), choice));
  }
  EXPECT_EQ(choice, other);
  {
    // OK without a click takes the line selected.
    tModalScripts runs(
        {[&](tDialog& opened) { click(dynamic_cast<tObjectlistdialog&>(opened).GetOkButton()); }});
    EXPECT_TRUE(run_object_list_dialog(nullptr, model.Get(), choice));
  }
  EXPECT_EQ(choice, other);
  {
    // Cancel leaves the job's list alone.
    tModalScripts runs({[&](tDialog& opened) {
      auto& dialog = dynamic_cast<tObjectlistdialog&>(opened);
      select_line(dialog.GetListBox(), 1);
      click(dialog.GetCancelButton());
    }});
    EXPECT_FALSE(run_object_list_dialog(nullptr, model.Get(), choice));
  }
  EXPECT_EQ(choice, other);
  // A list that is gone: the first kind, its first line.
  tObjectlistdialog& shown = OpenLists(9999);
  EXPECT_EQ(shown.GetTypeBox()->GetSelection(), 1);
  EXPECT_EQ(shown.GetChosenList(), 0);  // nothing chosen yet
}

TEST_F(ObjectListDialogsTest, AListOfNoObjectsGivesTheJobNoList) {
  const int32_t none = AddList("Nothing", kObjKindNone, "");
  tObjectlistdialog& shown = OpenLists(none);
  // The kind is not among the meta dictionary's kinds: it is never shown, and no ALL list of
  // it is made.
  EXPECT_EQ(list_lines(shown.GetTypeBox()), kMysqlKinds);
  EXPECT_EQ(Rows(kObjKindNone).size(), 1u);
  // Such a list cannot be reached through the kinds shown; its line is put there directly.
  shown.GetListIds()->Clear();
  shown.GetListIds()->Push(none);
  shown.OnListSelect();
  EXPECT_EQ(shown.GetChosenList(), 0);
}

TEST_F(ObjectListDialogsTest, ModifyShowsTheKindsListsAndTheirElements) {
  AddList("ALL", kObjKindEntities, "101|");
  AddList("Sales", kObjKindEntities, "101|102|999|");  // 999 is gone
  AddList("Stock", kObjKindEntities, "");
  AddList("Other kind", kObjKindViews, "");
  tModifyobjectsdialog& shown = OpenModify();
  EXPECT_EQ(Caption(&shown), "Entities Lists");
  // The ALL list is not chosen here.
  EXPECT_EQ(list_lines(shown.GetListsBox()), (tLines{"Sales", "Stock"}));
  EXPECT_EQ(shown.GetListsBox()->GetSelection(), 1);
  // Sorted by name without regard to case; the first list's elements selected.
  EXPECT_EQ(list_lines(shown.GetElementsBox()), (tLines{"ARTICLE", "customer", "ORDERS"}));
  EXPECT_EQ(Selected(), (tLines{"customer", "ORDERS"}));
  EXPECT_TRUE(enabled(shown.GetDeleteButton()));
  EXPECT_TRUE(enabled(shown.GetRenameButton()));
  EXPECT_GT(DarkPixels(shown, "modify_objects_dialog.png", tRect{7, 7, 351, 113}), 150);

  select_line(shown.GetListsBox(), 2);
  EXPECT_TRUE(Selected().empty());
  // Switching saved the first list in box order: the gone element dropped.
  EXPECT_EQ(Rows(kObjKindEntities)[1], (tListRow{"Sales", 1, "102|101|"}));

  // Select All, Invert and UnSelect All act on the box alone.
  click(shown.GetSelectAllButton());
  EXPECT_EQ(Selected().size(), 3u);
  Toggle({2});
  click(shown.GetInvertButton());
  EXPECT_EQ(Selected(), tLines{"customer"});
  click(shown.GetUnselectAllButton());
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(Rows(kObjKindEntities)[2].elements, "");
}

TEST_F(ObjectListDialogsTest, ElementsAreSavedAtEachSavePoint) {
  AddList("First", kObjKindEntities, "");
  AddList("Second", kObjKindEntities, "");
  tModifyobjectsdialog& shown = OpenModify();
  // Three chosen, another list shown and the first again: the three are there, saved in the
  // box's name order.
  Toggle({3, 1, 2});
  select_line(shown.GetListsBox(), 2);
  select_line(shown.GetListsBox(), 1);
  EXPECT_EQ(Selected(), (tLines{"ARTICLE", "customer", "ORDERS"}));
  EXPECT_EQ(Rows(kObjKindEntities)[0], (tListRow{"First", 1, "103|102|101|"}));

  // Close saves the list shown.
  Toggle({1});
  click(shown.GetCloseButton());
  EXPECT_EQ(shown.GetResult(), 1);
  EXPECT_EQ(Rows(kObjKindEntities)[0].elements, "102|101|");

  // Closing the window another way saves too.
  tModifyobjectsdialog& again = OpenModify();
  EXPECT_EQ(Selected(), (tLines{"customer", "ORDERS"}));
  Toggle({2});
  again.SendClose();
  pump();
  EXPECT_EQ(Rows(kObjKindEntities)[0].elements, "101|");
}

TEST_F(ObjectListDialogsTest, NewListsAreNamedAndWrittenAtOnce) {
  AddList("ALL", kObjKindEntities, "");
  AddList("Sales", kObjKindEntities, "101|");
  tModifyobjectsdialog& shown = OpenModify();
  Toggle({1});  // ARTICLE added to Sales: saved before the new list is shown
  std::string first = "-";
  {
    // Refused names are shown again as typed; the question is asked until a name is good.
    tModalScripts prompts({Type("   ", true, &first), Type("all"), Type(" sALes"), Type("Stock ")});
    click(shown.GetNewButton());
    EXPECT_EQ(prompts.ScriptsLeft(), 0u);
    ASSERT_GE(prompts.Runs().size(), 1u);
    EXPECT_EQ(prompts.Runs()[0].caption, "Object List Name");
  }
  EXPECT_EQ(first, "");
  EXPECT_EQ(view->boxes, (tLines{"Object List Name cannot be empty", "Object List Name cannot be named ALL",
                                 "Object List  sALes already exist"}));
  EXPECT_EQ(list_lines(shown.GetListsBox()), (tLines{"Sales", "Stock "}));
  EXPECT_EQ(shown.GetListsBox()->GetSelection(), 2);
  EXPECT_TRUE(Selected().empty());
  const std::vector<tListRow> rows = Rows(kObjKindEntities);
  EXPECT_EQ(rows, (std::vector<tListRow>{{"ALL", 1, ""}, {"Sales", 1, "103|101|"}, {"Stock", 1, ""}}));
  // The new list has an identifier of its own.
  tRef<tObjectsTypeDescr> all(model->NewObjectsTypeDescr(kObjKindEntities));
  tRef<tDescriptor> made(all->GetItem(all->FindName("Stock")));
  EXPECT_GT(field_long(made.Get(), "IDENTIFIER"), 0);

  // Cancel makes nothing.
  view->boxes.clear();
  {
    tModalScripts prompts({Type("Never", false)});
    click(shown.GetNewButton());
  }
  EXPECT_TRUE(view->boxes.empty());
  EXPECT_EQ(Rows(kObjKindEntities).size(), 3u);
}

TEST_F(ObjectListDialogsTest, ListsAreRenamedAndDeleted) {
  AddList("Alpha", kObjKindEntities, "101|");
  AddList("Beta", kObjKindEntities, "102|");
  AddList("Gamma", kObjKindEntities, "103|");
  tModifyobjectsdialog& shown = OpenModify();
  select_line(shown.GetListsBox(), 2);
  std::string offered;
  {
    // The unchanged name is an existing name too.
    tModalScripts prompts({Type("Beta", true, &offered), Type("x", false)});
    click(shown.GetRenameButton());
  }
  EXPECT_EQ(offered, "Beta");
  EXPECT_EQ(view->boxes, tLines{"Object List Beta already exist"});
  {
    tModalScripts prompts({Type("Delta")});
    click(shown.GetRenameButton());
  }
  EXPECT_EQ(list_lines(shown.GetListsBox()), (tLines{"Alpha", "Delta", "Gamma"}));
  EXPECT_EQ(shown.GetListsBox()->GetSelection(), 2);
  EXPECT_EQ(Rows(kObjKindEntities),
            (std::vector<tListRow>{{"Alpha", 1, "101|"}, {"Delta", 1, "102|"}, {"Gamma", 1, "103|"}}));

  // Deleting the last line selects the new last line and shows its elements.
  select_line(shown.GetListsBox(), 3);
  click(shown.GetDeleteButton());
  EXPECT_EQ(list_lines(shown.GetListsBox()), (tLines{"Alpha", "Delta"}));
  EXPECT_EQ(shown.GetListsBox()->GetSelection(), 2);
  EXPECT_EQ(Selected(), tLines{"customer"});
  // A line in the middle: the line at its place.
  select_line(shown.GetListsBox(), 1);
  click(shown.GetDeleteButton());
  EXPECT_EQ(list_lines(shown.GetListsBox()), tLines{"Delta"});
  EXPECT_EQ(Selected(), tLines{"customer"});
  click(shown.GetDeleteButton());
  EXPECT_TRUE(list_lines(shown.GetListsBox()).empty());
  EXPECT_TRUE(list_lines(shown.GetElementsBox()).empty());
  EXPECT_FALSE(enabled(shown.GetDeleteButton()));
  EXPECT_FALSE(enabled(shown.GetRenameButton()));
  EXPECT_TRUE(Rows(kObjKindEntities).empty());
}

TEST_F(ObjectListDialogsTest, ModifyFromListsShowsTheChangedLists) {
  AddList("Sales", kObjKindEntities, "");
  tObjectlistdialog& shown = OpenLists(0);
  EXPECT_EQ(list_lines(shown.GetListBox()), (tLines{"ALL", "Sales"}));
  select_line(shown.GetListBox(), 2);
  {
    tModalScripts runs({[&](tDialog& opened) {
                          auto& dialog = dynamic_cast<tModifyobjectsdialog&>(opened);
                          EXPECT_EQ(Caption(&dialog), "Entities Lists");
                          click(dialog.GetNewButton());
                          click(dialog.GetCloseButton());
                        },
                        Type("Archive")});
    click(shown.GetModifyButton());
  }
  EXPECT_EQ(list_lines(shown.GetListBox()), (tLines{"ALL", "Archive", "Sales"}));
  EXPECT_EQ(shown.GetListBox()->GetSelection(), 2);
}

}  // namespace

}  // namespace modify_objects_dialog_test
