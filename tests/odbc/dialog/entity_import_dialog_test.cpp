// The import pick list offscreen: its two modes (a table is in the model by its entity's name, or
// by the entity attached to the same source text and table), its caption and help topic, the
// buttons, the filter with the choice of hidden lines kept and counted, type-ahead and Space, the
// names handed back, an empty list, the grabs, every text fitting its control; and the installed
// answerer of the reverse
// engineering's selection step filling the selection from the real dialog.

#include "odbc/dialog/entity_import_dialog.h"

#include <string>
#include <vector>

#include "agents/reverse_dialogs_install.h"
#include "agents/reverse_selection_seam.h"
#include "foundation/collect.h"
#include "gui/clock.h"
#include "gui/edit.h"
#include "tests/odbc/dialog/reverse_dialog_fixture.h"

namespace entity_import_dialog_test {

namespace {

using namespace reverse_dialog_test;
using Lines = std::vector<std::string>;

constexpr const char* kLink = "ODBC;DSN=sales";

class EntityImportDialogTest : public tReverseDialogTest {
 protected:
  void SetUp() override { SetUpDialogs("ORACLE"); }
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    tReverseDialogTest::TearDown();
  }
  tEntityimportdialog& Open(const Lines& names, const std::string& connect) {
    tStringList list;
    for (const std::string& name : names) list.Add(tStr(name.c_str()));
    if (dialog) dialog->Kill();
    dialog.Reset(new tEntityimportdialog(nullptr, model.Get(), list, tStr(connect.c_str())));
    dialog->Show();
    pump();
    return *dialog.Get();
  }
  std::string Chosen() {
    tStringList names;
    tNumList marks(false);
    dialog->GetChosen(names, marks);
    std::string text;
    for (int32_t position = 1; position <= names.Count(); ++position)
      text += (position > 1 ? " " : "") + std::string(names.At(position)->Str()) + "/" +
              std::to_string(marks.Get(position - 1));
    return text;
  }

  tRef<tEntityimportdialog> dialog;
};

TEST_F(EntityImportDialogTest, TheTwoModesStarTheTablesTheModelHas) {
  Entity("CUSTOMER");                            // by name only
  AttachedEntity(kLink, "orders");               // attached to this source
  AttachedEntity("ODBC;DSN=other", "items");     // attached elsewhere
  AttachedEntity(" odbc;dsn=SALES ", "PARTS ");  // the same source, another case, blanks
  const Lines names = {"customer", "items", "orders", "parts"};
  struct tCase {
    const char* connect;
    const char* caption;
    uint16_t help;
    Lines lines;
  };
  const std::vector<tCase> cases = {
      {"", "Import Entities", 360, {"customer\t*", "items\t*", "orders\t*", "parts\t*"}},
      // Attached by source text and table, trimmed and upper-cased; a plain entity of the same
      // name, or one attached to another source, is not this table.
      {kLink, "Attach Entities", 1260, {"customer\t", "items\t", "orders\t*", "parts\t*"}},
  };
  for (const tCase& one : cases) {
    SCOPED_TRACE(one.caption);
    tEntityimportdialog& shown = Open(names, one.connect);
    EXPECT_EQ(std::string(shown.GetText().Str()), one.caption);
    EXPECT_EQ(shown.GetHelpContext(), one.help);
    EXPECT_EQ(lines_of(shown.GetChoiceList()->GetList()), one.lines);
    // The star of each line is the mark its table is handed back with.
    const tTableChoiceRows& rows = shown.GetChoiceList()->Rows();
    std::vector<int32_t> marks;
    for (int32_t index = 0; index < rows.Count(); ++index) marks.push_back(rows.Row(index).mark);
    std::vector<int32_t> expected;
    for (const std::string& line : one.lines)
      expected.push_back(line.back() == '*' ? tTableChoiceRows::kMarkInModel : 0);
    EXPECT_EQ(marks, expected);
    // "Select 'In Model'" selects exactly the starred lines; the names come back bare.
    click(shown.GetChoiceList()->GetSelectInModelButton());
    Lines starred;
    for (const std::string& line : one.lines)
      if (line.back() == '*') starred.push_back(line);
    EXPECT_EQ(selected_lines(shown.GetChoiceList()->GetList()), starred);
    std::string names2;
    for (const std::string& line : starred)
      names2 += (names2.empty() ? "" : " ") + line.substr(0, line.find('\t')) + "/2";
    EXPECT_EQ(Chosen(), names2);
  }
}

TEST_F(EntityImportDialogTest, ButtonsAndClicksChooseAndTheChoiceComesBackInListOrder) {
  Entity("B");
  tEntityimportdialog& shown = Open({"c", "a", "b"}, "");
  tTableChoiceList* choice = shown.GetChoiceList();
  EXPECT_EQ(lines_of(choice->GetList()), (Lines{"c\t", "a\t", "b\t*"})) << "in the caller's order";
  EXPECT_EQ(Chosen(), "");
  click(choice->GetSelectAllButton());
  EXPECT_EQ(Chosen(), "c/0 a/0 b/2");
  EXPECT_EQ(std::string(choice->GetStatus()->GetText().Str()), "3 chosen");
  click(choice->GetUnselectAllButton());
  EXPECT_EQ(Chosen(), "");
  choose_line(choice->GetList(), 2, true);
  choose_line(choice->GetList(), 1, true);
  EXPECT_EQ(Chosen(), "c/0 a/0");
  choose_line(choice->GetList(), 1, false);
  EXPECT_EQ(Chosen(), "a/0");
  // "Select 'In Model'" drops what was chosen first.
  click(choice->GetSelectInModelButton());
  EXPECT_EQ(Chosen(), "b/2");
  grab(&shown, "import_entities");
}

TEST_F(EntityImportDialogTest, AFilterKeepsAndCountsTheChoiceItHides) {
  tEntityimportdialog& shown = Open({"CUSTOMER", "ORDERS", "ORDER_LINES", "PRODUCTS"}, "");
  tTableChoiceList* choice = shown.GetChoiceList();
  tListBox* list = choice->GetList();
  choose_line(list, 1, true);  // CUSTOMER
  // Typed into the filter line as the user types it.
  choice->GetFilter()->SetText(tStr("ord"));
  pump();
  EXPECT_EQ(lines_of(list), (Lines{"ORDERS\t", "ORDER_LINES\t"}));
  EXPECT_EQ(std::string(choice->GetStatus()->GetText().Str()), "1 chosen\n(1 hidden)");
  click(choice->GetSelectAllButton());
  EXPECT_EQ(Chosen(), "CUSTOMER/0 ORDERS/0 ORDER_LINES/0") << "the hidden choice is kept";
  click(choice->GetUnselectAllButton());
  EXPECT_EQ(Chosen(), "CUSTOMER/0") << "the buttons change the lines shown only";
  choice->GetFilter()->SetText(tStr("*S"));
  pump();
  EXPECT_EQ(lines_of(list), (Lines{"ORDERS\t", "ORDER_LINES\t", "PRODUCTS\t"}));
  choose_line(list, 3, true);
  choice->GetFilter()->SetText(tStr(""));
  pump();
  EXPECT_EQ(lines_of(list).size(), 4u);
  EXPECT_EQ(selected_lines(list), (Lines{"CUSTOMER\t", "PRODUCTS\t"})) << "shown again with their choice";
  EXPECT_EQ(std::string(choice->GetStatus()->GetText().Str()), "2 chosen");
  choice->GetFilter()->SetText(tStr("ord"));
  grab(&shown, "import_entities_filtered");
}

TEST_F(EntityImportDialogTest, TypeAheadMovesTheCaretAndSpaceChooses) {
  Lines names;
  for (int index = 1; index <= 60; ++index) names.push_back("A_" + std::to_string(100 + index));
  names.insert(names.end(), {"CUSTOMER", "ORDERS", "ORDER_LINES", "PRODUCTS"});
  tEntityimportdialog& shown = Open(names, "");
  tListBox* list = shown.GetChoiceList()->GetList();
  list->SetFocus();
  struct tKey {
    uint32_t character;
    uint32_t pauseBefore;
    int32_t caret;
  };
  const std::vector<tKey> keys = {
      {'o', 0, 62},   {'r', 100, 62}, {'d', 100, 62},  {'e', 100, 62},
      {'r', 100, 62}, {'_', 100, 63}, {'p', 2500, 64},  // after a pause a new search
      {'a', 2500, 1}, {'a', 100, 2},                    // the same letter again steps on
      {'z', 2500, 2},                                   // nothing begins with it: the caret stays
  };
  for (const tKey& key : keys) {
    gui_clock_advance(key.pauseBefore);
    SendMessageA(list->GetHandle(), WM_CHAR, key.character, 1);
    pump();
    EXPECT_EQ(list->GetCaretIndex(), key.caret) << char(key.character);
  }
  EXPECT_EQ(Chosen(), "") << "type-ahead chooses nothing";
  gui_clock_advance(2500);
  SendMessageA(list->GetHandle(), WM_CHAR, 'o', 1);
  SendMessageA(list->GetHandle(), WM_CHAR, ' ', 1);
  pump();
  EXPECT_EQ(Chosen(), "ORDERS/0");
  EXPECT_GT(list->GetTopIndex(), 0) << "the found line was scrolled into view";
  SendMessageA(list->GetHandle(), WM_CHAR, ' ', 1);
  pump();
  EXPECT_EQ(Chosen(), "");
  gui_clock_advance(5000);
}

TEST_F(EntityImportDialogTest, AnEmptyListGivesNothingBack) {
  tEntityimportdialog& shown = Open({}, kLink);
  EXPECT_EQ(shown.GetChoiceList()->GetList()->GetCount(), 0);
  click(shown.GetChoiceList()->GetSelectAllButton());
  click(shown.GetChoiceList()->GetSelectInModelButton());
  EXPECT_EQ(Chosen(), "");
}

// In both modes, as opened and with thousands of lines chosen and most of them hidden, where the
// status takes its two lines.
TEST_F(EntityImportDialogTest, EveryTextFitsItsControlAndNoControlLiesOnAnother) {
  Lines names;
  for (int index = 0; index < 2000; ++index) names.push_back("T_" + std::to_string(1000 + index));
  for (const char* connect : {"", kLink}) {
    SCOPED_TRACE(connect);
    tEntityimportdialog& shown = Open(names, connect);
    EXPECT_EQ(layout_problems(shown), Lines{}) << "as opened";
    click(shown.GetChoiceList()->GetSelectAllButton());
    shown.GetChoiceList()->SetPattern(tStr("T_10*"));
    pump();
    EXPECT_EQ(std::string(shown.GetChoiceList()->GetStatus()->GetText().Str()), "2000 chosen\n(1900 hidden)");
    EXPECT_EQ(layout_problems(shown), Lines{}) << "with the choice partly hidden";
  }
}

TEST_F(EntityImportDialogTest, TheInstalledAnswererFillsTheSelectionFromThePickList) {
  Entity("ORDERS");
  install_reverse_dialogs();
  struct tCase {
    bool accept;
    int32_t result;
  };
  for (const tCase& one : {tCase{true, 1}, tCase{false, 0}}) {
    SCOPED_TRACE(one.accept);
    tReverseSelection selection;
    selection.model = model.Get();
    selection.source = "sales";
    selection.tables = {"customer", "orders", "products"};
    selection.linkConnect = "";
    std::string caption;
    tModalScripts scripts({[&](tDialog& running) {
      caption = running.GetText().Str();
      auto& pick = dynamic_cast<tEntityimportdialog&>(running);
      click(pick.GetChoiceList()->GetSelectInModelButton());
      choose_line(pick.GetChoiceList()->GetList(), 3, true);
      if (one.accept)
        running.Accept();
      else
        running.SendClose();
    }});
    EXPECT_EQ(run_reverse_selection(selection), one.result);
    EXPECT_EQ(caption, "Import Entities");
    // Handed back whatever the result, as the dialog leaves them.
    EXPECT_EQ(selection.chosen, (Lines{"orders", "products"}));
    EXPECT_EQ(selection.kinds, (std::vector<int32_t>{2, 0}));
    EXPECT_TRUE(selection.owner.empty());
  }
  set_reverse_selection_answerer(nullptr);
}

}  // namespace

}  // namespace entity_import_dialog_test
