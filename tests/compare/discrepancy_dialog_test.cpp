// The discrepancy dialog offscreen: the object and attribute it names, the two captions, the two
// values compared with the callers' flags (a view's statement without regard to case or blanks,
// a trigger's body with both significant) and the differing lines marked in both panes; its
// layout widened to the main window, a grab, the display mode and the shared font; its modal run;
// and the synchronisation dialog's "Compare..." opening it over the model's and the database's
// value once it is installed.

#include "compare/dialog/discrepancy_dialog.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "graphics/resource_manager.h"
#include "gui/button.h"
#include "gui/edit.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/rich_edit.h"
#include "gui/text_diff_control.h"
#include "gui/view.h"
#include "model/data_model.h"
#include "platform/win32/test_seam.h"
#include "platform/win32/win32.h"
#include "sync/dialog/odbc_sync_dialog.h"
#include "sync/sync_session.h"
#include "sync/sync_tree.h"
#include "tests/codegen/template_fixture.h"
#include "tests/codegen/templates/template_dialog_driver.h"
#include "tests/support/recording_main_view.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_paths.h"

namespace discrepancy_dialog_test {

namespace {

using template_dialog_test::click;
using template_dialog_test::enabled;
using template_dialog_test::pump;

// A main view whose frame is a window of a known size and whose style table has the slot of the
// difference view's font.
class tStyledMainView : public tRecordingMainView {
 public:
  using tRecordingMainView::tRecordingMainView;
  tResourceManager* GetStyles() const override { return styles.Get(); }
  tRef<tResourceManager> styles;
};

// The GUI started offscreen with the resource library, and the main view over a 1200 x 700 frame.
class tShownMainView {
 public:
  explicit tShownMainView(const std::string& settingsFile) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!tGUI::Get().IsStarted()) tGUI::Get().Start(GetModuleHandleA(nullptr), nullptr, "", SW_SHOWNORMAL);
    tGUI::Get().SetResourceLibrary(test_resource_library());
    view = std::make_unique<tStyledMainView>(settingsFile);
    view->styles.Reset(new tResourceManager(100));
    frame.Reset(new tView(0, tRect{0, 0, 1200, 700}, nullptr));
    view->frame = frame.Get();
  }
  ~tShownMainView() {
    view->frame = nullptr;
    frame->Kill();
    frame.Reset(nullptr);
    view.reset();
  }
  tShownMainView(const tShownMainView&) = delete;
  tShownMainView& operator=(const tShownMainView&) = delete;

  std::unique_ptr<tStyledMainView> view;
  tRef<tView> frame;
};

std::string text_of(tWindow* window) {
  return tString(window->GetText()).Str();
}

// The pane's lines, each with its mark: "=" the normal colour, "~" changed (red), "+" one text
// only (blue); a line is given as "<mark> <text>".
std::vector<std::string> marked_lines(tRichEdit* pane) {
  const std::string text = text_of(pane);
  std::vector<std::string> lines;
  int32_t position = 0;  // in the pane's characters: a line end is one
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    const int32_t length = static_cast<int32_t>(line.size());
    std::string mark = "=";
    if (length > 0) {
      EXPECT_EQ(std::string(pane->GetTextRange(position, position + length).Str()), line);
      pane->SetSelection(position, position + length);
      COLORREF colour = 0;
      tRef<tFont> font(pane->GetCharFormat(colour, true));
      if (colour == tTextDiffControl::kChangedColour) mark = "~";
      if (colour == tTextDiffControl::kOneSidedColour) mark = "+";
    }
    lines.push_back(mark + " " + line);
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    at = end + 1;
    position += length + 1;
  }
  pane->SetSelection(0, 0);
  return lines;
}

// The grabs beside the test executable, to be looked at.
std::string grab_path(const std::string& name) {
  const std::filesystem::path folder =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / "compare_dialog_grabs";
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

int coloured_pixels(const QImage& image, const tRect& area, bool red) {
  int count = 0;
  for (int y = std::max(0, area.y); y < std::min(image.height(), area.y + area.height); ++y)
    for (int x = std::max(0, area.x); x < std::min(image.width(), area.x + area.width); ++x) {
      const QColor colour(image.pixel(x, y));
      const int strong = red ? colour.red() : colour.blue();
      const int weak = std::max(colour.green(), red ? colour.blue() : colour.red());
      count += strong > 150 && weak < 90 ? 1 : 0;
    }
  return count;
}

class DiscrepancyDialogTest : public testing::Test {
 protected:
  void TearDown() override { Close(); }
  tDiscrepancyDialog& Open(const tDiscrepancyTexts& texts) {
    Close();
    dialog.Reset(new tDiscrepancyDialog(nullptr, texts));
    dialog->Show();
    pump();
    return *dialog;
  }
  void Close() {
    if (dialog && !dialog->IsDead()) dialog->Kill();
    dialog.Reset(nullptr);
  }

  tTempFolder temp;
  tShownMainView shown{temp / "dalvo.ini"};
  tRef<tDiscrepancyDialog> dialog;
};

// What the two callers pass and what the dialog makes of it: the object line, the captions and
// the marks of both panes.
TEST_F(DiscrepancyDialogTest, NamesTheObjectAndMarksTheDifferingLines) {
  struct tCase {
    const char* name;
    tDiscrepancyTexts texts;
    const char* object;
    const char* firstCaption;
    const char* secondCaption;
    std::vector<std::string> firstPane;
    std::vector<std::string> secondPane;
  };
  const std::vector<tCase> cases = {
      {"a view's statement from the model compare: case and blanks by commas do not count",
       {"SELECT `ITEM`.`QTY`,\r\n`CUSTOMER`.`CNAME`\r\nFROM `ITEM`",
        "select `ITEM`.`QTY` ,\r\n`CUSTOMER`.`CITY`\r\nFROM `ITEM`", "View", "V_ORDERS", "SQL", "",
        "Value In Current Model", "Value In Compared Model", "", false, true},
       "View : V_ORDERS",
       "Value In Current Model",
       "Value In Compared Model",
       {"= SELECT `ITEM`.`QTY`,", "~ `CUSTOMER`.`CNAME`", "= FROM `ITEM`"},
       {"= select `ITEM`.`QTY` ,", "~ `CUSTOMER`.`CITY`", "= FROM `ITEM`"}},
      {"a trigger's body, a member of its entity: case counts, the added line stands alone",
       {"BEGIN\r\n  SET NEW.QTY = 0;\r\nEND", "begin\r\n  SET NEW.QTY = 0;\r\n  SET NEW.STATE = 'N';\r\nEND",
        "Trigger", "TR_ORDERS_BI", "Code", "  ORDERS ", "Value In Current Model", "Value In Archived Model",
        "Entity", true, false},
       "Trigger : ORDERS.TR_ORDERS_BI",
       "Value In Current Model",
       "Value In Archived Model",
       {"~ BEGIN", "=   SET NEW.QTY = 0;", "= ", "= END"},
       {"~ begin", "=   SET NEW.QTY = 0;", "+   SET NEW.STATE = 'N';", "= END"}},
      {"the synchronisation's values with empty captions: differing only in case is no difference",
       {"ENGINE=InnoDB", "engine=innodb", "Entity", "STOCK", "Engine", "", "", "", "", false, true},
       "Entity : STOCK",
       "Value in Model",
       "Value in DataBase",
       {"= ENGINE=InnoDB"},
       {"= engine=innodb"}},
  };
  for (const tCase& one : cases) {
    tDiscrepancyDialog& opened = Open(one.texts);
    EXPECT_EQ(text_of(&opened), "Discrepancy Description") << one.name;
    EXPECT_EQ(text_of(opened.GetObjectLine()), one.object) << one.name;
    EXPECT_EQ(text_of(opened.GetAttributeLine()), std::string(one.texts.title.Str())) << one.name;
    EXPECT_EQ(std::string(opened.GetFirstCaption().Str()), one.firstCaption) << one.name;
    EXPECT_EQ(std::string(opened.GetSecondCaption().Str()), one.secondCaption) << one.name;
    tTextDiffControl* diff = opened.GetDiffControl();
    EXPECT_TRUE(diff->IsSideBySide()) << one.name << ": without line numbers at first";
    EXPECT_EQ(marked_lines(diff->GetFirstPane()), one.firstPane) << one.name;
    EXPECT_EQ(marked_lines(diff->GetSecondPane()), one.secondPane) << one.name;
  }
}

// Widened to 95 % of the main window with the buttons moved along, the lines stretched, the view
// between the labels and the buttons; the grab shows the changed lines red in both panes and the
// added one blue; "Mode" numbers the lines and returns.
TEST_F(DiscrepancyDialogTest, LayoutGrabAndMode) {
  tDiscrepancyTexts texts;
  texts.firstText = "CREATE TRIGGER TR_ORDERS_BI\r\nBEFORE INSERT ON ORDERS\r\nSET NEW.QTY = 0";
  texts.secondText = "CREATE TRIGGER TR_ORDERS_BI\r\nBEFORE UPDATE ON ORDERS\r\nSET NEW.QTY = 0\r\nEND";
  texts.kind = "Trigger";
  texts.name = "TR_ORDERS_BI";
  texts.parentName = "ORDERS";
  texts.title = "Code";
  tDiscrepancyDialog& opened = Open(texts);
  EXPECT_EQ(opened.ClassId(), 200070070);
  RECT outer{};
  GetWindowRect(opened.GetHandle(), &outer);
  EXPECT_NEAR(outer.right - outer.left, 1200 * 95 / 100, 2);
  RECT client{};
  GetClientRect(opened.GetHandle(), &client);
  const tRect made = opened.DialogUnitsToArea(0, 0, 465, 250);
  const tRect closeUnits = opened.DialogUnitsToArea(408, 229, 50, 14);
  const tRect close = opened.GetCloseButton()->GetAreaInParent();
  EXPECT_NEAR(client.right - (close.x + close.width), made.width - (closeUnits.x + closeUnits.width), 3);
  EXPECT_LT(opened.GetFontButton()->GetAreaInParent().x, opened.GetModeButton()->GetAreaInParent().x);
  EXPECT_LT(opened.GetModeButton()->GetAreaInParent().x, close.x);
  EXPECT_TRUE(opened.GetCloseButton()->IsDefault());
  const int32_t margin = opened.DialogUnitsToPixels(7);
  for (tEditLine* line : {opened.GetObjectLine(), opened.GetAttributeLine()}) {
    const tRect place = line->GetAreaInParent();
    EXPECT_EQ(place.x + place.width, client.right - margin);
  }
  tTextDiffControl* diff = opened.GetDiffControl();
  const tRect view = diff->GetAreaInParent();
  const tRect label = opened.GetAttributeLabel()->GetAreaInParent();
  EXPECT_EQ(view.x, margin);
  EXPECT_EQ(view.x + view.width, client.right - margin);
  EXPECT_EQ(view.y, label.y + label.height + 9);
  EXPECT_EQ(view.y + view.height, close.y - 9);

  const std::string path = grab_path("discrepancy_dialog.png");
  ASSERT_TRUE(win32_grab_window(opened.GetHandle(), path.c_str()));
  const QImage image(QString::fromStdString(path));
  ASSERT_FALSE(image.isNull());
  // The grab is of the whole window: the panes' places shift by the frame and the client's origin.
  POINT origin{0, 0};
  ClientToScreen(opened.GetHandle(), &origin);
  const int32_t dx = origin.x - outer.left;
  const int32_t dy = origin.y - outer.top;
  const tRect firstPane = diff->GetFirstPane()->GetAreaInParent();
  const tRect secondPane = diff->GetSecondPane()->GetAreaInParent();
  const tRect first{view.x + firstPane.x + dx, view.y + firstPane.y + dy, firstPane.width, firstPane.height};
  const tRect second{view.x + secondPane.x + dx, view.y + secondPane.y + dy, secondPane.width,
                     secondPane.height};
  EXPECT_GT(coloured_pixels(image, first, true), 20);
  EXPECT_GT(coloured_pixels(image, second, true), 20);
  EXPECT_GT(coloured_pixels(image, second, false), 10);
  EXPECT_EQ(coloured_pixels(image, first, false), 0);

  click(opened.GetModeButton());
  EXPECT_FALSE(diff->IsSideBySide());
  EXPECT_EQ(marked_lines(diff->GetSecondPane()),
            (std::vector<std::string>{"=     1 :\tCREATE TRIGGER TR_ORDERS_BI",
                                      "~     2 :\tBEFORE UPDATE ON ORDERS", "=     3 :\tSET NEW.QTY = 0",
                                      "+     4 :\tEND"}));
  ASSERT_TRUE(win32_grab_window(opened.GetHandle(), grab_path("discrepancy_dialog_numbered.png").c_str()));
  click(opened.GetModeButton());
  EXPECT_TRUE(diff->IsSideBySide());
  EXPECT_EQ(marked_lines(diff->GetFirstPane()),
            (std::vector<std::string>{"= CREATE TRIGGER TR_ORDERS_BI", "~ BEFORE INSERT ON ORDERS",
                                      "= SET NEW.QTY = 0", "= "}));
}

// The view's font is the style table's; "Font..." cancelled changes nothing, a chosen font goes
// to both panes and into the table, where the next dialog finds it.
TEST_F(DiscrepancyDialogTest, FontIsSharedThroughTheStyleTable) {
  tRef<tFont> kept(new tFont(FIXED_PITCH, "Liberation Mono", 0, 15, true, false, false, false));
  ASSERT_TRUE(shown.view->styles->SetResource(tDiscrepancyDialog::kFontStyleIndex, kept.Get(), false, false));
  tDiscrepancyTexts texts;
  texts.firstText = "SELECT 1";
  texts.secondText = "SELECT 2";
  tDiscrepancyDialog& opened = Open(texts);
  const auto face = [](tRichEdit* pane) {
    COLORREF colour = 0;
    tRef<tFont> used(pane->GetCharFormat(colour, false));
    return used ? std::string(used->GetLogFont()->lfFaceName) : std::string();
  };
  EXPECT_EQ(face(opened.GetDiffControl()->GetFirstPane()), "Liberation Mono");
  EXPECT_EQ(face(opened.GetDiffControl()->GetSecondPane()), "Liberation Mono");

  win32_install_script({{"ChooseFont", 0, ""}});
  click(opened.GetFontButton());
  EXPECT_EQ(shown.view->styles->GetResource(tDiscrepancyDialog::kFontStyleIndex), kept.Get());
  EXPECT_EQ(face(opened.GetDiffControl()->GetSecondPane()), "Liberation Mono");

  win32_install_script({{"ChooseFont", 1, "", {"Liberation Serif"}, {140, 700, 0, 0, 0, 0}}});
  click(opened.GetFontButton());
  ASSERT_EQ(win32_exchanges().size(), 1u);
  win32_remove_script();
  auto* chosen = dynamic_cast<tFont*>(shown.view->styles->GetResource(tDiscrepancyDialog::kFontStyleIndex));
  ASSERT_NE(chosen, nullptr);
  EXPECT_STREQ(chosen->GetLogFont()->lfFaceName, "Liberation Serif");
  EXPECT_EQ(face(opened.GetDiffControl()->GetFirstPane()), "Liberation Serif");
  EXPECT_EQ(face(opened.GetDiffControl()->GetSecondPane()), "Liberation Serif");
  tDiscrepancyDialog& next = Open(texts);
  EXPECT_EQ(face(next.GetDiffControl()->GetFirstPane()), "Liberation Serif");
}

// The modal run ends accepted on "&Close".
TEST_F(DiscrepancyDialogTest, CloseEndsTheModalRun) {
  std::string named;
  tModalScripts scripts({[&named](tDialog& running) {
    auto& discrepancy = static_cast<tDiscrepancyDialog&>(running);
    named = text_of(discrepancy.GetObjectLine());
    click(discrepancy.GetCloseButton());
  }});
  tDiscrepancyTexts texts;
  texts.kind = "Domain";
  texts.name = "D_MONEY";
  run_discrepancy_dialog(nullptr, texts);
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_TRUE(scripts.Runs()[0].scripted);
  EXPECT_EQ(scripts.Runs()[0].caption, "Discrepancy Description");
  EXPECT_EQ(scripts.Runs()[0].result, 1);
  EXPECT_EQ(named, "Domain : D_MONEY");
}

// The synchronisation dialog over a pass in which a view's code and a trigger's code differ:
// once the discrepancy dialog is installed, "Compare..." is offered and opens it over the
// model's and the database's value.
class SyncCompareOpensDiscrepancyTest : public template_test::tTemplateTest {
 protected:
  void SetUp() override {
    tTemplateTest::SetUp();
    if (HasFatalFailure()) return;
    shown = std::make_unique<tShownMainView>(temp / "DALVO.INI");
    const int32_t viewId = AddObject(model->GetLogViewsDescr(), {{"NAME", "V_OLD"}, {"AUTO_SQL", "F"}});
    session = std::make_unique<tSyncSession>(model.Get());
    tOdbcSync& root = *session->NewTree();
    tSyncEntity* orders = root.AddEntityNode("ORDERS", DiffersInDb, 12, "PH_NAME", "ORDERS", "orders", "");
    orders->AddChild("Trigger", "TR_ORDERS_BI", DiffersInDb, 21, "CODE", "BEGIN\r\nSET NEW.QTY = 0;\r\nEND",
                     "begin\r\nset new.qty = 1;\r\nend", "");
    root.FindOrAdd("View", "V_OLD", DiffersInDb, viewId, "CODE", "SELECT 1\r\nFROM DUAL",
                   "select 1\r\nFROM DUAL WHERE 1 = 1", "");
    previous = tOdbcSyncDialog::Windows().compare;
  }
  void TearDown() override {
    tOdbcSyncDialog::Windows().compare = previous;
    if (dialog && !dialog->IsDead()) dialog->Kill();
    dialog.Reset(nullptr);
    session.reset();
    shown.reset();
    tTemplateTest::TearDown();
  }
  void Open() {
    dialog.Reset(new tOdbcSyncDialog(nullptr, *session, nullptr));
    dialog->Show();
    pump();
  }
  // Focuses the object row of the name; its first attribute row is selected with it.
  void Focus(const std::string& name) {
    tSyncObjectListBox* list = dialog->GetObjectList();
    for (int32_t row = 1; row <= list->GetCount(); ++row)
      if (std::string(list->GetItemText(row).Str()).find("\t" + name + "\t") != std::string::npos) {
        list->SelectRange(1, list->GetCount(), false);
        list->SetItemSelected(row, true);
        list->SetCaretIndex(row);
        dialog->OnObjectSelected();
        pump();
        return;
      }
    ADD_FAILURE() << name << " is not listed";
  }
  void ChooseAttribute(const std::string& part) {
    tListBox* list = dialog->GetAttributeList();
    for (int32_t row = 1; row <= list->GetCount(); ++row)
      if (std::string(list->GetItemText(row).Str()).find(part) != std::string::npos) {
        list->SetSelection(row);
        dialog->OnAttributeSelected();
        pump();
        return;
      }
    ADD_FAILURE() << part << " is not an attribute row";
  }

  // What one opened discrepancy dialog showed: object, attribute, captions, the two panes' marks.
  struct tSeen {
    std::string object;
    std::string attribute;
    std::string captions;
    std::vector<std::string> first;
    std::vector<std::string> second;
  };
  tModalScripts::tScript Look(std::vector<tSeen>& seen) {
    return [&seen](tDialog& running) {
      auto& discrepancy = static_cast<tDiscrepancyDialog&>(running);
      seen.push_back(
          {text_of(discrepancy.GetObjectLine()), text_of(discrepancy.GetAttributeLine()),
           std::string(discrepancy.GetFirstCaption().Str()) + " / " + discrepancy.GetSecondCaption().Str(),
           marked_lines(discrepancy.GetDiffControl()->GetFirstPane()),
           marked_lines(discrepancy.GetDiffControl()->GetSecondPane())});
      click(discrepancy.GetCloseButton());
    };
  }

  std::unique_ptr<tShownMainView> shown;
  std::unique_ptr<tSyncSession> session;
  tRef<tOdbcSyncDialog> dialog;
  std::function<void(tOdbcSyncDialog&, const tSyncCompareRequest&)> previous;
};

TEST_F(SyncCompareOpensDiscrepancyTest, CompareOpensTheDialogOverBothValues) {
  tOdbcSyncDialog::Windows().compare = nullptr;
  Open();
  Focus("V_OLD");
  EXPECT_FALSE(enabled(dialog->GetCompareButton())) << "grey while nothing is installed";
  dialog->Kill();

  install_discrepancy_dialog();
  Open();
  std::vector<tSeen> seen;
  tModalScripts scripts({Look(seen), Look(seen)});
  Focus("V_OLD");
  ASSERT_TRUE(enabled(dialog->GetCompareButton()));
  click(dialog->GetCompareButton());
  Focus("ORDERS");
  ChooseAttribute("TR_ORDERS_BI");
  ASSERT_TRUE(enabled(dialog->GetCompareButton()));
  click(dialog->GetCompareButton());

  ASSERT_EQ(scripts.Runs().size(), 2u);
  for (const tModalRun& run : scripts.Runs()) {
    EXPECT_EQ(run.caption, "Discrepancy Description");
    EXPECT_EQ(run.depth, 1);
  }
  ASSERT_EQ(seen.size(), 2u);
  // The view: the database's value differs in case on the first line (no difference here) and by
  // a condition on the second.
  EXPECT_EQ(seen[0].object, "View : V_OLD");
  EXPECT_EQ(seen[0].captions, "Value in Model / Value in DataBase");
  EXPECT_EQ(seen[0].first, (std::vector<std::string>{"= SELECT 1", "~ FROM DUAL"}));
  EXPECT_EQ(seen[0].second, (std::vector<std::string>{"= select 1", "~ FROM DUAL WHERE 1 = 1"}));
  // The trigger, named with its entity: only the changed value counts, not the case.
  EXPECT_EQ(seen[1].object, "Trigger : ORDERS.TR_ORDERS_BI");
  EXPECT_FALSE(seen[1].attribute.empty());
  EXPECT_EQ(seen[1].first, (std::vector<std::string>{"= BEGIN", "~ SET NEW.QTY = 0;", "= END"}));
  EXPECT_EQ(seen[1].second, (std::vector<std::string>{"= begin", "~ set new.qty = 1;", "= end"}));
}

}  // namespace

}  // namespace discrepancy_dialog_test
