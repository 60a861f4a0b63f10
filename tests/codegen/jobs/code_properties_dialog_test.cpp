// The job options dialog offscreen over a MYSQL 5 model of the installed tables: the job's values
// shown (the write mode only for its three letters), what "&OK" writes to the job's row (renames,
// a name another job has, parameters, the write mode), the object list chosen with "Select..."
// written at once; grabbed to PNG.

#include "codegen/jobs/code_properties_dialog.h"

#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>
#include <vector>

#include "codegen/jobs/modify_objects_dialog.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/object_type_descr.h"
#include "dictionary/objects/script_descr.h"
#include "foundation/num_list.h"
#include "foundation/table_descr.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "model/data_model.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "tests/codegen/template_fixture.h"
#include "tests/codegen/templates/template_dialog_driver.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/test_paths.h"

namespace code_properties_dialog_test {

namespace {

using template_dialog_test::click;
using template_dialog_test::pump;

constexpr int32_t kYes = 6;
constexpr int32_t kNo = 7;

// A job's row as the tests read it back.
struct tJobRow {
  std::string title;
  std::string parameters;
  std::string mode;
  int32_t objectList;
  bool operator==(const tJobRow&) const = default;
};
std::ostream& operator<<(std::ostream& out, const tJobRow& row) {
  return out << "{" << row.title << ", '" << row.parameters << "', '" << row.mode << "', " << row.objectList
             << "}";
}

class CodePropertiesDialogTest : public template_test::tTemplateTest {
 protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
    view = std::make_unique<tRecordingMainView>(std::string(temp / "dalvo.ini"));
  }
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    pump();
    view.reset();
    tTemplateTest::TearDown();
  }

  // A job appended the way the jobs dialog appends one, then given its values; its record.
  int32_t AddJob(const char* title, const char* mode, const char* parameters = "", int32_t objectList = 0) {
    tTableDescr* jobs = model->GetScriptsDescr();
    const int32_t record = jobs->Append();
    EXPECT_GT(record, 0) << title;
    tRef<tDescriptor> row(jobs->GetItem(record));
    EXPECT_TRUE(put_field_text(row.Get(), "TITLE", title));
    EXPECT_TRUE(put_field_text(row.Get(), "MODE", mode));
    EXPECT_TRUE(put_field_text(row.Get(), "PARAMETERS", parameters));
    EXPECT_TRUE(put_field_long(row.Get(), "OBJECTLIST", objectList));
    row->Flush();
    return record;
  }
  // An object list appended the way the object-list dialogs append one; its IDENTIFIER.
  int32_t AddList(const char* name, int32_t kind) {
    tTableDescr* all = model->GetObjectsTypeDescr();
    const int32_t record = all->Append();
    EXPECT_GT(record, 0) << name;
    tRef<tDescriptor> row(all->GetItem(record));
    EXPECT_TRUE(put_field_text(row.Get(), "NAME", name));
    EXPECT_TRUE(put_field_long(row.Get(), "TYPE", kind));
    row->Flush();
    return field_long(row.Get(), "IDENTIFIER");
  }
  tJobRow Job(int32_t record) {
    tRef<tScriptDescr> row(static_cast<tScriptDescr*>(model->GetScriptsDescr()->GetItem(record)));
    const char mode = row->GetMode();
    return {row->GetTitle().Str(), row->GetParameters().Str(), mode == ' ' ? "" : std::string(1, mode),
            row->GetObjectListId()};
  }
  tCodePropertiesDialog& Open(int32_t record) {
    dialog.Reset(new tCodePropertiesDialog(nullptr, record, model.Get()));
    dialog->Show();
    pump();
    return *dialog;
  }
  static std::string Text(tWindow* control) { return control->GetText().Str(); }
  // The script of the "Lists" dialog: the list of that kind and name chosen with OK.
  static tModalScripts::tScript Choose(int32_t kind, const std::string& name) {
    return [kind, name](tDialog& opened) {
      auto& lists = dynamic_cast<tObjectlistdialog&>(opened);
      const int32_t typeLine = lists.GetKindCodes()->IndexOf(kind) + 1;
      ASSERT_GT(typeLine, 0) << kind;
      template_dialog_test::select_line(lists.GetTypeBox(), typeLine);
      const int32_t listLine = lists.GetListBox()->FindString(name.c_str(), 0);
      ASSERT_GT(listLine, 0) << name;
      template_dialog_test::select_line(lists.GetListBox(), listLine);
      click(lists.GetOkButton());
    };
  }

  std::unique_ptr<tRecordingMainView> view;
  tRef<tCodePropertiesDialog> dialog;
};

TEST_F(CodePropertiesDialogTest, ShowsTheJobsValues) {
  const int32_t customers = AddList("Customers", kObjKindEntities);
  struct tCase {
    const char* mode;
    int32_t objectList;
    const char* append;  // checked radio buttons: "A", "O", "R" or none
    std::string listText;
  };
  const std::vector<tCase> cases = {
      {"A", customers, "A", "Entities - Customers"},
      {"O", 0, "O", ""},
      {"R", 9999, "R", ""},  // a list that is gone shows nothing
      {"X", customers, "", "Entities - Customers"},
      {"", 0, "", ""},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(std::string("mode '") + c.mode + "'");
    const int32_t record = AddJob("  Export Views ", c.mode, " -owner dbo  ", c.objectList);
    tCodePropertiesDialog& shown = Open(record);
    EXPECT_EQ(Text(&shown), "Options");
    EXPECT_EQ(Text(shown.GetNameLine()), "Export Views");
    EXPECT_EQ(Text(shown.GetParametersLine()), "-owner dbo");
    EXPECT_EQ(Text(shown.GetObjectListLine()), c.listText);
    EXPECT_TRUE(shown.GetObjectListLine()->IsReadOnly());
    const std::string checked = std::string(shown.GetAppendButton()->GetCheck() ? "A" : "") +
                                (shown.GetOverwriteButton()->GetCheck() ? "O" : "") +
                                (shown.GetReplaceButton()->GetCheck() ? "R" : "");
    EXPECT_EQ(checked, c.append);
    EXPECT_TRUE(shown.GetOkButton()->IsDefault());
    dialog->Kill();
    dialog.Reset(nullptr);
  }
}

TEST_F(CodePropertiesDialogTest, OkWritesTheJob) {
  AddJob("Reports", "A", "", 0);
  struct tCase {
    const char* name;
    const char* storedMode;
    std::string typedName;
    std::string typedParameters;
    char click;                    // radio button clicked: 'A', 'O', 'R' or none
    std::vector<int32_t> answers;  // to the question of a name another job has
    bool accepted;                 // the dialog ended with OK
    tJobRow after;
    std::string newName;
  };
  const std::vector<tCase> cases = {
      {"a free name is stored",
       "A",
       "Customer List",
       "-all",
       'O',
       {},
       true,
       {"Customer List", "-all", "O", 0},
       "Customer List"},
      {"a change of case only stores no name", "A", "EXPORT", "", 0, {}, true, {"Export", "", "A", 0}, ""},
      {"blanks around the name are not a new name",
       "A",
       "  Export  ",
       "",
       0,
       {},
       true,
       {"Export", "", "A", 0},
       ""},
      {"a blank name keeps the name", "A", "   ", "", 0, {}, true, {"Export", "", "A", 0}, ""},
      {"another job's name answered No stores nothing",
       "A",
       "REPORTS ",
       "-x",
       'R',
       {kNo},
       false,
       {"Export", "", "A", 0},
       ""},
      {"another job's name answered Yes stores the rest",
       "A",
       "reports",
       "-x",
       'R',
       {kYes},
       true,
       {"Export", "-x", "R", 0},
       ""},
      {"no write mode checked stores R", "X", "Export", "", 0, {}, true, {"Export", "", "R", 0}, ""},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t record = AddJob("Export", c.storedMode);
    view->boxes.clear();
    view->answers.assign(c.answers.begin(), c.answers.end());
    bool stayedOpen = false;
    tModalScripts runs({[&](tDialog& opened) {
      auto& shown = dynamic_cast<tCodePropertiesDialog&>(opened);
      shown.GetNameLine()->SetText(c.typedName.c_str());
      shown.GetParametersLine()->SetText(c.typedParameters.c_str());
      if (c.click == 'A') click(shown.GetAppendButton());
      if (c.click == 'O') click(shown.GetOverwriteButton());
      if (c.click == 'R') click(shown.GetReplaceButton());
      click(shown.GetOkButton());
      if (!c.accepted) {
        // No keeps the dialog open with nothing stored.
        stayedOpen = IsWindowVisible(shown.GetHandle()) != 0;
        EXPECT_EQ(Job(record), c.after);
        click(shown.GetCancelButton());
      }
    }});
    tString newName("stale");
    EXPECT_EQ(run_job_options_dialog(nullptr, model.Get(), record, newName), c.accepted);
    EXPECT_EQ(Job(record), c.after);
    EXPECT_EQ(std::string(newName.Str()), c.newName);
    EXPECT_EQ(stayedOpen, !c.accepted);
    if (!c.answers.empty()) {
      ASSERT_EQ(view->boxes.size(), 1u);
      EXPECT_EQ(view->boxes[0], "Script cannot be renamed, a script named '" +
                                    std::string(tString(tString(c.typedName.c_str()).Trim()).Str()) +
                                    "' already exists. Close anyway ?");
    } else {
      EXPECT_TRUE(view->boxes.empty());
    }
  }
  // The other job kept its name throughout.
  EXPECT_EQ(Job(1).title, "Reports");
}

TEST_F(CodePropertiesDialogTest, SelectWritesTheListAtOnce) {
  const int32_t customers = AddList("Customers", kObjKindEntities);
  const int32_t reports = AddList("Reports", kObjKindViews);
  const int32_t nothing = AddList("Nothing", kObjKindNone);
  const int32_t record = AddJob("Export", "R", "", customers);
  {
    // A list chosen, then Cancel: the choice stays.
    std::string shownText;
    tModalScripts runs({[&](tDialog& opened) {
                          auto& shown = dynamic_cast<tCodePropertiesDialog&>(opened);
                          click(shown.GetSelectButton());
                          shownText = Text(shown.GetObjectListLine());
                          click(shown.GetCancelButton());
                        },
                        Choose(kObjKindViews, "Reports")});
    tString newName;
    EXPECT_FALSE(run_job_options_dialog(nullptr, model.Get(), record, newName));
    EXPECT_EQ(shownText, "Views - Reports");
    EXPECT_EQ(Job(record).objectList, reports);
  }
  {
    // The "Lists" dialog cancelled: the job's list is left alone.
    tModalScripts runs(
        {[&](tDialog& opened) {
           auto& shown = dynamic_cast<tCodePropertiesDialog&>(opened);
           click(shown.GetSelectButton());
           EXPECT_EQ(Text(shown.GetObjectListLine()), "Views - Reports");
           click(shown.GetOkButton());
         },
         [](tDialog& opened) { click(dynamic_cast<tObjectlistdialog&>(opened).GetCancelButton()); }});
    tString newName;
    EXPECT_TRUE(run_job_options_dialog(nullptr, model.Get(), record, newName));
    EXPECT_EQ(Job(record).objectList, reports);
  }
  {
    // A list of no objects gives the job none and empties the line. No kind line leads to such a
    // list: its line is put into the "Lists" dialog directly.
    std::string shownText = "unchanged";
    tModalScripts runs({[&](tDialog& opened) {
                          auto& shown = dynamic_cast<tCodePropertiesDialog&>(opened);
                          click(shown.GetSelectButton());
                          shownText = Text(shown.GetObjectListLine());
                          click(shown.GetOkButton());
                        },
                        [nothing](tDialog& opened) {
                          auto& lists = dynamic_cast<tObjectlistdialog&>(opened);
                          lists.GetListIds()->Clear();
                          lists.GetListIds()->Push(nothing);
                          lists.GetListBox()->SetSelection(1);
                          lists.OnListSelect();
                          lists.Accept();
                        }});
    tString newName;
    EXPECT_TRUE(run_job_options_dialog(nullptr, model.Get(), record, newName));
    EXPECT_EQ(shownText, "");
    EXPECT_EQ(Job(record).objectList, 0);
  }
}

TEST_F(CodePropertiesDialogTest, NoJobAtTheRecord) {
  tString newName("stale");
  tModalScripts runs;
  EXPECT_FALSE(run_job_options_dialog(nullptr, model.Get(), 0, newName));
  EXPECT_FALSE(run_job_options_dialog(nullptr, model.Get(), 4711, newName));
  EXPECT_FALSE(run_job_options_dialog(nullptr, nullptr, 1, newName));
  EXPECT_TRUE(runs.Runs().empty());  // no dialog was shown
  EXPECT_EQ(std::string(newName.Str()), "");
}

TEST_F(CodePropertiesDialogTest, LayoutAndGrab) {
  const int32_t customers = AddList("Customers", kObjKindEntities);
  tCodePropertiesDialog& shown = Open(AddJob("Export Views", "O", "-owner dbo", customers));
  const tRect client = shown.GetLocalArea();
  const tRect units = shown.DialogUnitsToArea(0, 0, 305, 100);
  EXPECT_NEAR(client.width, units.width, 2);
  EXPECT_NEAR(client.height, units.height, 2);
  // Controls inside their group boxes: placed relative to the box (each of the two conversions
  // rounds on its own).
  auto near = [&](tWindow* control, const tRect& expected) {
    const tRect area = control->GetAreaInParent();
    EXPECT_NEAR(area.x, expected.x, 1);
    EXPECT_NEAR(area.y, expected.y, 1);
    EXPECT_NEAR(area.width, expected.width, 1);
    EXPECT_NEAR(area.height, expected.height, 1);
  };
  near(shown.GetNameLine(), shown.DialogUnitsToArea(7 + 7, 7 + 11, 124, 13));
  near(shown.GetSelectButton(), shown.DialogUnitsToArea(152 + 101, 7 + 10, 37, 14));
  near(shown.GetParametersLine(), shown.DialogUnitsToArea(6 + 8, 40 + 12, 124, 13));
  near(shown.GetOverwriteButton(), shown.DialogUnitsToArea(152 + 50, 40 + 13, 47, 10));
  near(shown.GetCancelButton(), shown.DialogUnitsToArea(193, 79, 50, 14));
  shown.GetOkButton()->SetFocus();  // the name line's text unselected, drawn as typed
  pump();

  const std::string path = std::string(JOB_DIALOG_GRAB_FOLDER) + "/code_properties_dialog.png";
  ASSERT_TRUE(win32_grab_window(shown.GetHandle(), path.c_str()));
  const QImage image(QString::fromStdString(path));
  ASSERT_FALSE(image.isNull());
  // Text in each edit line: dark pixels inside their areas.
  POINT origin{0, 0};
  ClientToScreen(shown.GetHandle(), &origin);
  const tRect window = shown.GetWindowArea();
  auto ink = [&](tWindow* control) {
    const tRect area = control->GetAreaInParent();
    int dark = 0;
    for (int y = area.y + 2; y < area.y + area.height - 2; ++y)
      for (int x = area.x + 2; x < area.x + area.width - 2; ++x)
        dark += qGray(image.pixel(x + origin.x - window.x, y + origin.y - window.y)) < 100 ? 1 : 0;
    return dark;
  };
  EXPECT_GT(ink(shown.GetNameLine()), 30);
  EXPECT_GT(ink(shown.GetObjectListLine()), 30);
  EXPECT_GT(ink(shown.GetParametersLine()), 30);
  EXPECT_GT(ink(shown.GetOkButton()), 10);
  // The write modes' labels are whole: text in each, none running into its right edge.
  for (tWindow* mode :
       {static_cast<tWindow*>(shown.GetAppendButton()), static_cast<tWindow*>(shown.GetOverwriteButton()),
        static_cast<tWindow*>(shown.GetReplaceButton())}) {
    const tRect area = mode->GetAreaInParent();
    EXPECT_GT(ink(mode), 10);
    int edge = 0;
    for (int y = area.y; y < area.y + area.height; ++y)
      for (int x = area.x + area.width - 3; x < area.x + area.width; ++x)
        edge += qGray(image.pixel(x + origin.x - window.x, y + origin.y - window.y)) < 100 ? 1 : 0;
    EXPECT_EQ(edge, 0) << Text(mode);
  }
}

}  // namespace

}  // namespace code_properties_dialog_test
