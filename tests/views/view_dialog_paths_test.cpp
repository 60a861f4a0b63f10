// The Paths dialog and "Rename Added Path" offscreen over the orders model: the offered lines
// and their descriptions, accepting paths through the rename dialog (stored at once, the dialog
// ending by itself after the last), the names the rename dialog refuses, Cancel, a path the
// store already knows, a path from an entity to itself, and the grabs of both windows.

#include <algorithm>
#include <string>
#include <vector>

#include "gui/edit.h"
#include "gui/group_box.h"
#include "platform/win32/controls.h"
#include "tests/views/view_model_fixture.h"
#include "views/dialogs/paths_dialog.h"
#include "views/dialogs/view_dialog_flags.h"

namespace view_dialog_paths_test {

namespace {

using namespace view_dialog_test;

constexpr int32_t kEmployee = 1004;

void click_default(tDialog& dialog) {
  SendMessageA(find_default_push_button(dialog.GetHandle()), BM_CLICK, 0, 0);
  pump();
}

std::string trimmed_copy(const tStr& text) {
  return tString(tString(text).Trim()).Str();
}

class PathsDialogTest : public tViewDialogTest {
 protected:
  void TearDown() override {
    if (dialog) dialog->Kill();
    dialog.Reset(nullptr);
    offered.Reset(nullptr);
    view_describe_by_relationships_flag() = false;
    tViewDialogTest::TearDown();
  }
  // Offers the paths the search finds from the entity to each target, in that order.
  void Offer(int32_t from, const std::vector<int32_t>& targets) {
    offered.Reset(new tPathList);
    for (const int32_t target : targets) {
      tRef<tPathList> found(manager->FindPaths(from, target));
      found->Release();  // FindPaths hands its reference over
      for (int32_t n = 1; found && n <= found->Count(); ++n) offered->Add(found->At(n));
    }
  }
  tPathsDialog& Open(int32_t base, const char* caption = "Paths from ITEM to CUSTOMER") {
    dialog.Reset(new tPathsDialog(nullptr, offered.Get(), model.Get(), base, tStr(caption)));
    dialog->Show();
    pump();
    return *dialog;
  }
  std::string Title(int32_t entity) { return manager->GetEntityNode(entity)->title.Str(); }
  // A script for the rename dialog: its group texts recorded, the names typed, OK pressed.
  tModalScripts::tScript Rename(const std::string& first, const std::string& second) {
    return [this, first, second](tDialog& shown) {
      auto& rename = static_cast<tRenamePathDialog&>(shown);
      groups.push_back(window_text(rename.GetFirstGroup()) + " | " + window_text(rename.GetSecondGroup()));
      names.push_back(trimmed_copy(rename.GetFirstName()->GetText()) + " | " +
                      trimmed_copy(rename.GetSecondName()->GetText()));
      rename.GetFirstName()->SetText(tStr(first.c_str()));
      rename.GetSecondName()->SetText(tStr(second.c_str()));
      SendMessageA(find_default_push_button(rename.GetHandle()), BM_CLICK, 0, 0);
      pump();
    };
  }

  tRef<tPathList> offered;
  tRef<tPathsDialog> dialog;
  std::vector<std::string> groups;  // the rename dialogs' group texts, per run
  std::vector<std::string> names;   // the names they started with, per run
};

TEST_F(PathsDialogTest, LinesNameTheFarEndsAndThePaneDescribesTheSelection) {
  Offer(kItem, {kCustomer, kOrders});
  ASSERT_EQ(offered->Count(), 2);
  tPathsDialog& shown = Open(kItem);
  EXPECT_EQ(window_text(&shown), "Paths from ITEM to CUSTOMER");
  std::vector<std::string> expected;
  for (int32_t n = 1; n <= offered->Count(); ++n) {
    tPath* path = offered->At(n);
    expected.push_back(path->firstEnd == kItem ? path->childAlias.Str() : path->parentAlias.Str());
  }
  EXPECT_EQ(list_lines(shown.GetList()), expected);
  EXPECT_EQ(shown.GetList()->GetSelection(), 1);
  EXPECT_TRUE(enabled(shown.GetAddButton()));
  EXPECT_EQ(find_default_push_button(shown.GetHandle()), shown.GetCloseButton()->GetHandle());
  // The sentence, then one line per relationship; the choice is the session's.
  tString sentence;
  offered->At(1)->Describe(manager, sentence, kItem);
  EXPECT_EQ(shown.GetDescription()->GetText().Str(), std::string(sentence.Str()));
  EXPECT_FALSE(shown.GetShowRelationships()->GetCheck());
  click(shown.GetShowRelationships());
  tString relations;
  offered->At(1)->DescribeRelations(manager, relations, kItem);
  EXPECT_EQ(shown.GetDescription()->GetText().Str(), std::string(relations.Str()));
  // One line per relationship: ITEM to ORDERS, ORDERS to CUSTOMER.
  const std::string lines = relations.Str();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '('), 2) << lines;
  for (const char* title : {"ITEM", "ORDERS", "CUSTOMER"})
    EXPECT_NE(lines.find(title), std::string::npos) << lines;
  EXPECT_TRUE(view_describe_by_relationships_flag());
  select_line(shown.GetList(), 2);
  relations = tString();
  offered->At(2)->DescribeRelations(manager, relations, kItem);
  EXPECT_EQ(shown.GetDescription()->GetText().Str(), std::string(relations.Str()));
  const std::string png =
      Grab(&shown, "paths_dialog", {{7, 16, 86, 20}, {100, 16, 159, 20}, {100, 98, 50, 14}});
  ASSERT_FALSE(QImage(QString::fromStdString(png)).isNull());
  click(shown.GetShowRelationships());
  EXPECT_FALSE(view_describe_by_relationships_flag());
  // A later dialog starts from the session's choice.
  view_describe_by_relationships_flag() = true;
  shown.Kill();
  tPathsDialog& again = Open(kItem);
  EXPECT_TRUE(again.GetShowRelationships()->GetCheck());
}

TEST_F(PathsDialogTest, AddStoresTheNamedPathAtOnceAndTheLastOneEndsTheDialog) {
  Offer(kItem, {kCustomer, kOrders});
  tPath* second = offered->At(2);
  tPath* first = offered->At(1);
  const int32_t known = manager->KnownPaths().Count();
  tPathsDialog& shown = Open(kItem);
  tModalScripts scripts({Rename("CUST_OF_ITEM", "ITEM_OF_CUST")});
  click(shown.GetAddButton());
  ASSERT_EQ(scripts.Runs().size(), 1u);
  EXPECT_EQ(scripts.Runs()[0].caption, "Rename Added Path");
  const std::string item = Title(kItem);
  const std::string far = Title(first->firstEnd == kItem ? first->secondEnd : first->firstEnd);
  EXPECT_EQ(groups,
            (std::vector<std::string>{"From " + item + " To " + far + " | From " + far + " To " + item}));
  EXPECT_GT(first->identifier, 0);
  EXPECT_EQ(manager->KnownPaths().Count(), known + 1);
  EXPECT_EQ(manager->FindPath(first->identifier), first);
  EXPECT_EQ(std::string((first->firstEnd == kItem ? first->childAlias : first->parentAlias).Str()),
            "CUST_OF_ITEM");
  EXPECT_EQ(std::string((first->firstEnd == kItem ? first->parentAlias : first->childAlias).Str()),
            "ITEM_OF_CUST");
  // The line went; the remaining one is selected and offered.
  EXPECT_EQ(shown.GetList()->GetCount(), 1);
  EXPECT_EQ(shown.GetOfferedPaths().Count(), 1);
  EXPECT_EQ(shown.GetOfferedPaths().At(1), second);
  EXPECT_EQ(shown.GetList()->GetSelection(), 1);
  EXPECT_FALSE(shown.IsDead());
  // The last one: the dialog ends with acceptance by itself.
  scripts.Add(Rename("ORD_OF_ITEM", "ITEM_OF_ORD"));
  click(shown.GetAddButton());
  EXPECT_EQ(shown.GetResult(), 1);
  tPathList accepted;
  shown.GetAcceptedPaths(accepted);
  ASSERT_EQ(accepted.Count(), 2);
  EXPECT_EQ(accepted.At(1), first);
  EXPECT_EQ(accepted.At(2), second);
  EXPECT_GT(second->identifier, first->identifier);
  accepted.RemoveAll();
}

// The names the rename dialog refuses, each with its warning; the dialog stays open, nothing
// reaches the path and the path stays offered.
struct tRefusalCase {
  const char* label;
  std::string first;
  std::string second;
  std::string warning;  // "" : computed in the test (the used name)
};

TEST_F(PathsDialogTest, RefusedNamesWarnAndKeepThePathOffered) {
  // Reached from CUSTOMER, the stored path names the orders end so.
  const bool customerIsChild = toCustomer->secondEnd == kCustomer;
  const std::string usedFromCustomer =
      customerIsChild ? toCustomer->parentAlias.Str() : toCustomer->childAlias.Str();
  std::string lowered = usedFromCustomer;
  for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::vector<tRefusalCase> cases = {
      {"a blank inside", "BAD NAME", "FINE", "Path Name ' BAD NAME ' is not valid"},
      {"the second invalid", "FINE", "9-X", "Path Name ' 9-X ' is not valid"},
      {"the base entity's title, another case", "item", "FINE",
       "The Path name ' item ' cannot be the same as the Entity"},
      {"the other entity's title", "FINE", " CUSTOMER ",
       "The Path name ' CUSTOMER ' cannot be the same as the Entity"},
      {"used by another path, another case", "FINE", lowered,
       "Path named '" + lowered + "' has already been defined from Entity: " + Title(toCustomer->firstEnd) +
           "  to Entity: " + Title(toCustomer->secondEnd)},
  };
  Offer(kItem, {kCustomer});
  ASSERT_EQ(offered->Count(), 1);
  tPath* path = offered->At(1);
  const std::string parentAlias = path->parentAlias.Str();
  const std::string childAlias = path->childAlias.Str();
  const int32_t known = manager->KnownPaths().Count();
  tPathsDialog& shown = Open(kItem);
  for (const tRefusalCase& one : cases) {
    tScriptedMessageBoxes warnings;
    tModalScripts scripts({Rename(one.first, one.second)});
    click(shown.GetAddButton());
    ASSERT_EQ(scripts.Runs().size(), 1u) << one.label;
    EXPECT_EQ(scripts.Runs()[0].result, 0) << one.label;  // still open, then closed unaccepted
    ASSERT_EQ(warnings.Shown().size(), 1u) << one.label;
    EXPECT_EQ(warnings.Shown()[0].text, one.warning) << one.label;
    EXPECT_EQ(path->parentAlias.Str(), parentAlias) << one.label;
    EXPECT_EQ(path->childAlias.Str(), childAlias) << one.label;
    EXPECT_EQ(path->identifier, 0) << one.label;
    EXPECT_EQ(manager->KnownPaths().Count(), known) << one.label;
    EXPECT_EQ(shown.GetList()->GetCount(), 1) << one.label;
  }
  // Cancel: the same, without a word.
  tScriptedMessageBoxes warnings;
  tModalScripts scripts({[](tDialog& rename) { rename.SendClose(); }});
  click(shown.GetAddButton());
  EXPECT_TRUE(warnings.Shown().empty());
  EXPECT_EQ(shown.GetList()->GetCount(), 1);
  EXPECT_EQ(path->identifier, 0);
  EXPECT_FALSE(shown.IsDead());
}

TEST_F(PathsDialogTest, APathTheStoreKnowsIsAcceptedAsTheKnownOne) {
  offered.Reset(new tPathList);
  tRef<tPath> same(new tPath(toCustomer->relations, toCustomer->firstEnd, toCustomer->secondEnd));
  offered->Add(same.Get());
  const int32_t known = manager->KnownPaths().Count();
  tPathsDialog& shown = Open(kOrders);
  tModalScripts scripts({Rename("CUST2", "ORD2")});
  click(shown.GetAddButton());
  EXPECT_EQ(shown.GetResult(), 1);
  tPathList accepted;
  shown.GetAcceptedPaths(accepted);
  ASSERT_EQ(accepted.Count(), 1);
  EXPECT_EQ(accepted.At(1), toCustomer);  // with its IDENTIFIER, not the offered copy of none
  EXPECT_GT(accepted.At(1)->identifier, 0);
  EXPECT_EQ(manager->KnownPaths().Count(), known);
  accepted.RemoveAll();
}

TEST_F(PathsDialogTest, APathFromAnEntityToItselfTestsBothNamesOneByOne) {
  AddEntity(kEmployee, "EMPLOYEE");
  AddField(kEmployee, 1, tFieldRow{2009, "EMP_ID", "INTEGER", 0, 0, true, false});
  AddField(kEmployee, 2, tFieldRow{2010, "BOSS_ID", "INTEGER"});
  AddRelation(3003, kEmployee, kEmployee, '1', {{2010, 2009}}, {{"NAME", "LEADS"}});
  tNumList leads(true);
  leads.Push(3003);
  tRef<tPath> self(new tPath(leads, kEmployee, kEmployee));
  self->SetChildAlias(tStr("BOSS"));
  self->SetParentAlias(tStr("STAFF"));
  offered.Reset(new tPathList);
  offered->Add(self.Get());
  tPathsDialog& shown = Open(kEmployee, "Paths from EMPLOYEE to EMPLOYEE");
  EXPECT_EQ(list_lines(shown.GetList()), (std::vector<std::string>{"BOSS"}));
  tRef<tRenamePathDialog> held(new tRenamePathDialog(nullptr, model.Get(), self.Get(), kEmployee));
  tRenamePathDialog& rename = *held;
  rename.Show();
  pump();
  EXPECT_EQ(window_text(rename.GetFirstGroup()), "From EMPLOYEE To EMPLOYEE");
  EXPECT_EQ(window_text(rename.GetSecondGroup()), "From EMPLOYEE To EMPLOYEE");
  EXPECT_EQ(trimmed_copy(rename.GetFirstName()->GetText()), "BOSS");
  EXPECT_EQ(trimmed_copy(rename.GetSecondName()->GetText()), "STAFF");
  EXPECT_EQ(window_text(&rename), "Rename Added Path");
  const std::string png = Grab(&rename, "rename_path_dialog",
                               {{7, 7, 197, 10}, {14, 18, 60, 13}, {14, 57, 60, 13}, {46, 85, 50, 14}});
  ASSERT_FALSE(QImage(QString::fromStdString(png)).isNull());
  {
    tScriptedMessageBoxes warnings;
    rename.GetSecondName()->SetText(tStr("Employee"));
    click_default(rename);
    ASSERT_EQ(warnings.Shown().size(), 1u);
    EXPECT_EQ(warnings.Shown()[0].text, "The Path name ' Employee ' cannot be the same as the Entity");
    EXPECT_EQ(std::string(self->parentAlias.Str()), "STAFF");
  }
  rename.GetFirstName()->SetText(tStr("CHIEF"));
  rename.GetSecondName()->SetText(tStr("TEAM"));
  click_default(rename);
  EXPECT_EQ(rename.GetResult(), 1);
  // Read from the parent end: the first name is the child's.
  EXPECT_EQ(std::string(self->childAlias.Str()), "CHIEF");
  EXPECT_EQ(std::string(self->parentAlias.Str()), "TEAM");
  rename.Kill();
}

}  // namespace

}  // namespace view_dialog_paths_test
