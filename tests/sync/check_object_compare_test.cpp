// The comparison of the model's named rules and defaults with the database's, over object lists
// made in memory (the throwaway MariaDB has no rule or default objects): pairing by name and
// physical name, code compared in normalised form, the owner rule, renames recorded for the field
// comparison or turned into a creation where the system drops and creates, and the whole rename
// flow from the rule and default comparison to the fields bound to them.

#include "sync/compare/check_object_compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/core/field_descr.h"
#include "model/data_model.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "sync/compare/field_compare.h"
#include "sync/compare/rename_data.h"
#include "sync/sync_tree.h"
#include "tests/support/odbc_servers.h"
#include "tests/sync/sync_compare_fixture.h"

namespace check_object_compare_test {

namespace {

constexpr int32_t kInt = 92208;  // MYSQL 5's INT

// A rule or default of the model as its browser makes it.
struct tCheck {
  const char* name;
  const char* code = "";
  const char* physicalName = "";
  const char* owner = "";
};

// A rule or default object as the catalog reader gives it.
struct tItem {
  const char* name;
  const char* code = "";
  const char* owner = "";
  std::string options = "";
};

std::string status_name(int32_t status) {
  switch (status) {
    case NotInDb:
      return "NotInDb";
    case NotInModel:
      return "NotInModel";
    case DiffersInDb:
      return "DiffersInDb";
    default:
      return "SameInDb";
  }
}

// kind|name|status|implementation|owner|property|model|database|database name; one line per
// property, "-" for the property of a node without any.
std::vector<std::string> root_lines(tSyncCollect& root) {
  std::vector<std::string> lines;
  for (int32_t position = 1; position <= root.ChildCount(); ++position) {
    tSyncObject* node = root.Child(position);
    const std::string head = std::string(node->kind.Str()) + "|" + node->name.Str() + "|" +
                             status_name(node->status) + "|" + std::to_string(node->implementation) + "|" +
                             node->owner.Str();
    if (node->properties.empty()) lines.push_back(head + "|-|||" + node->databaseName.Str());
    for (size_t at = 0; at < node->properties.size(); ++at)
      lines.push_back(head + "|" + node->properties[at].Str() + "|" + node->modelValues[at].Str() + "|" +
                      node->databaseValues[at].Str() + "|" + node->databaseName.Str());
  }
  return lines;
}

std::vector<std::string> pair_lines(tRenameDataList& renames) {
  std::vector<std::string> lines;
  for (int32_t position = 1; position <= renames.Count(); ++position)
    lines.push_back(std::string(renames.At(position)->DatabaseName.Str()) + ">" +
                    renames.At(position)->ModelName.Str());
  return lines;
}

tRef<tOdbcCodeObjectList> items_of(const std::vector<tItem>& items) {
  tRef<tOdbcCodeObjectList> list(new tOdbcCodeObjectList);
  for (const tItem& wanted : items) {
    tRef<tOdbcCodeObject> item(new tOdbcCodeObject);
    item->Name = wanted.name;
    item->Text = wanted.code;
    item->Owner = wanted.owner;
    item->Options = wanted.options.c_str();
    list->Add(item.Get());
  }
  return list;
}

// A MYSQL 5 model whose system, as far as the tests tell it, changes a rule's code only by
// dropping and creating the rule, renames defaults in place and changes owners and messages.
class CheckObjectCompareTest : public sync_test::tSyncCompareTest {
 protected:
  std::vector<sync_test::tDdlRow> DdlRows() const override {
    return {
        {"RULE", "MODIFY", "CODE", 1, ""},
        {"RULE", "MODIFY", "OWNER", 0, "_echo {ALTER OWNER}"},
        {"DEFAULT", "MODIFY", "NAME", 0, "_echo {RENAME}"},
        {"DEFAULT", "MODIFY", "TITLE", 0, "_echo {TITLE}"},
    };
  }

  // The rules (defaults) of the case, appended as the browser appends them; their identifiers.
  std::vector<int32_t> MakeChecks(bool defaults, const std::vector<tCheck>& checks) {
    std::vector<int32_t> ids;
    for (const tCheck& check : checks) {
      model_rows::tValues values = {{"NAME", check.name}, {"CODE", check.code}};
      if (*check.physicalName != '\0') values.emplace_back("PH_NAME", check.physicalName);
      if (*check.owner != '\0') values.emplace_back("OWNER", check.owner);
      ids.push_back(AddObject(defaults ? model->GetDefaultsDescr() : model->GetRulesDescr(), values));
    }
    return ids;
  }

  // Empties the model's rules and defaults, so that every case starts from its own.
  void DropChecks() {
    for (tChecksDescr* set : {model->GetRulesDescr(), model->GetDefaultsDescr()}) {
      ASSERT_NE(set, nullptr);
      while (set->First() > 0) ASSERT_TRUE(set->DeleteAt(set->First()));
    }
  }
};

struct tCase {
  const char* title;
  bool defaults;
  std::vector<tCheck> checks;
  std::vector<tItem> items;
  std::vector<std::string> nodes;
  std::vector<std::string> pairs = {};
  const char* runOwner = "";
  double steps = -1;  // the progress steps taken; -1: one per record
};

TEST_F(CheckObjectCompareTest, RecordsAgainstTheDatabasesObjects) {
  const std::vector<tCase> cases = {
      {"same name and code: no node", false, {{"Positive", "x > 0"}}, {{"POSITIVE", "x > 0"}}, {}},
      {"code that differs only in tabs, line breaks, back-quotes and blanks outside quotes",
       false,
       {{"Positive", "x > 0 and y <> 'a b'"}},
       {{"Positive", "`x`>0\tand\r\n y<>'a b'"}},
       {}},
      {"blanks inside quotes count",
       true,
       {{"Blank", "'a b'"}},
       {{"Blank", "'ab'"}},
       {"Default|Blank|DiffersInDb|0||CODE|'a b'|'ab'|"}},
      {"a rule whose code differs: dropped and created",
       false,
       {{"Positive", "  x > 0  "}},
       {{"Positive", " x >= 0 ", "shop"}},
       {"Rule|Positive|DiffersInDb|1|shop|CODE|x > 0|x >= 0|"}},
      {"a record with code the database lacks; one without code is no difference",
       false,
       {{"Missing", "x > 0"}, {"Empty", ""}},
       {},
       {"Rule|Missing|NotInDb|0||-|||"}},
      {"a default without code: its code is never compared", true, {{"Zero", ""}}, {{"Zero", "1"}}, {}},
      {"objects only the database has: no node", true, {}, {{"Extra", "0"}, {"Other", "1"}}, {}},
      {"found through the physical name under another name: a rename pair, upper-cased",
       true,
       {{"Zero", "0", "df_zero"}},
       {{"Df_Zero", "0", "shop"}},
       {"Default|Zero|DiffersInDb|0|shop|NAME|Zero|Df_Zero|Df_Zero"},
       {"DF_ZERO>ZERO"}},
      {"a rename the system carries out by drop and create: created under the new name, no pair",
       false,
       {{"Positive", "x > 0", "rl_pos"}},
       {{"RL_POS", "x > 1", "shop"}},
       {"Rule|Positive|NotInDb|0||NAME|Positive|RL_POS|RL_POS",
        "Rule|Positive|NotInDb|0||CODE|x > 0|x > 1|RL_POS"}},
      {"a rename without other difference is recorded; the next record with its own name is not",
       false,
       {{"Positive", "x > 0", "RL_POS"}, {"Negative", "x < 0"}},
       {{"rl_pos", "x > 0"}, {"Negative", "x < 0"}},
       {"Rule|Positive|DiffersInDb|0||NAME|Positive|rl_pos|rl_pos"},
       {"RL_POS>POSITIVE"}},
      {"each item pairs once: the second record of the name is not in the database",
       true,
       {{"Zero", "0"}, {"Zero", "0"}},
       {{"ZERO", "0"}},
       {"Default|Zero|NotInDb|0||-|||"}},
      {"the owner rule: a record of another owner is skipped, without a progress step",
       false,
       {{"Mine", "x > 0", "", "SHOP"}, {"Theirs", "x > 0", "", "sales"}, {"Anyone", "x > 0"}},
       {},
       {"Rule|Anyone|NotInDb|0||-|||", "Rule|Mine|NotInDb|0||-|||"},
       {},
       "shop",
       2},
      {"every owner with %",
       false,
       {{"Theirs", "x > 0", "", "sales"}},
       {},
       {"Rule|Theirs|NotInDb|0||-|||"},
       {},
       "%"},
      {"the owners differ",
       false,
       {{"Positive", "x > 0", "", "shop"}},
       {{"Positive", "x > 0", "sales"}},
       {"Rule|Positive|DiffersInDb|0|sales|OWNER|shop|sales|"}},
      {"an attribute the system can change",
       true,
       {{"Zero", "0"}},
       {{"Zero", "0", "", sync_test::attribute_list({{"TITLE", "Nought"}})}},
       {"Default|Zero|DiffersInDb|0||TITLE||Nought|"}},
  };
  for (const tCase& one : cases) {
    DropChecks();
    const std::vector<int32_t> ids = MakeChecks(one.defaults, one.checks);
    NewRoot();
    tRef<tOdbcCodeObjectList> items(items_of(one.items));
    tRef<tRenameDataList> renames(new tRenameDataList);
    double count = 0;
    compare_check_objects(model.Get(), items.Get(), one.defaults, one.runOwner, root.Get(), count, 10,
                          renames.Get());
    EXPECT_EQ(root_lines(*root), one.nodes) << one.title;
    EXPECT_EQ(pair_lines(*renames), one.pairs) << one.title;
    EXPECT_EQ(count, one.steps < 0 ? static_cast<double>(one.checks.size()) : one.steps) << one.title;
    EXPECT_EQ(items->Count(), static_cast<int32_t>(one.items.size()))
        << one.title << ": the list is left as it is";
    EXPECT_EQ(model->CurrentObject, 0) << one.title;
    for (int32_t position = 1; position <= root->ChildCount(); ++position)
      EXPECT_NE(std::find(ids.begin(), ids.end(), root->Child(position)->objectId), ids.end()) << one.title;
  }
}

// A rename whose node the NAME addition reused (a record of the same name came first, and a node
// of another record came after it) is judged by that node, not by the root's last one.
TEST_F(CheckObjectCompareTest, TheRenameIsJudgedByItsOwnNode) {
  DropChecks();
  // Records are walked by upper-cased name, so the three come in the order they were made.
  MakeChecks(false, {{"Dup", "x > 0"}, {"DUP", "y > 0"}, {"Dup", "x > 0", "RL_DUP"}});
  tRef<tOdbcCodeObjectList> items(items_of({{"Dup", "x > 1"}, {"RL_DUP", "x > 0"}}));
  tRef<tRenameDataList> renames(new tRenameDataList);
  double count = 0;
  compare_check_objects(model.Get(), items.Get(), false, "", root.Get(), count, 3, renames.Get());
  // The first Dup's code difference (drop and create) is on the node the rename reused: the
  // rename is a creation, and no pair is recorded; DUP's node, the last one, stays as it was.
  EXPECT_EQ(root_lines(*root), (std::vector<std::string>{"Rule|Dup|NotInDb|0||CODE|x > 0|x > 1|RL_DUP",
                                                         "Rule|Dup|NotInDb|0||NAME|Dup|RL_DUP|RL_DUP",
                                                         "Rule|DUP|NotInDb|0||-|||"}));
  EXPECT_EQ(pair_lines(*renames), std::vector<std::string>{});
}

// Without a list (the reader failed, or the system has no statement for the kind) every record
// with code is only in the model.
TEST_F(CheckObjectCompareTest, NoListIsAnEmptyOne) {
  DropChecks();
  MakeChecks(true, {{"Zero", "0"}, {"Empty", ""}});
  const std::vector<std::string> expected = {"Default|Zero|NotInDb|0||-|||"};
  double count = 0;
  compare_check_objects(model.Get(), nullptr, true, "", root.Get(), count, 2, nullptr);
  EXPECT_EQ(root_lines(*root), expected);

  odbc_servers::tOdbcServers::Get();  // the driver manager keeps the ini paths it first sees
  tRef<tOdbcObj> odbc(new tOdbcObj);
  NewRoot();
  count = 0;
  tRef<tRenameDataList> renames(new tRenameDataList);
  model->CompareChecks(odbc.Get(), true, "not_connected", "", root.Get(), count, 2, renames.Get());
  EXPECT_EQ(root_lines(*root), expected);
  EXPECT_EQ(count, 2);
}

// A rule and a default renamed in the database, paired through their physical names: the rule and
// default comparison reports each rename once, and the field bound to them, compared afterwards on
// the same catalog, reports no second difference. Names are written in mixed case on both sides.
TEST_F(CheckObjectCompareTest, RenamesReachTheFieldComparison) {
  DropChecks();
  const int32_t ruleId = MakeChecks(false, {{"Positive", "Qty > 0", "rl_pos"}}).front();
  const int32_t defaultId = MakeChecks(true, {{"Zero", "0", "df_zero"}}).front();
  const int32_t entityId = 2010;
  AddEntity(entityId, "Stock");
  AddField(entityId, 1, {6001, "Qty", "INT", 0, 0, false, true, false, "", kInt});
  {
    tRef<tFieldDescr> field(static_cast<tFieldDescr*>(model->GetFieldById(6001)));
    ASSERT_TRUE(field);
    field->PutFieldLong(ruleId, field->Column("I_RULE"));
    field->PutFieldLong(defaultId, field->Column("I_DEFAULT"));
    field->Flush();
  }
  // The one catalog: the renamed objects and the column bound to them by their database names.
  tRef<tOdbcCodeObjectList> rules(items_of({{"Rl_Pos", "Qty>0"}}));
  tRef<tOdbcCodeObjectList> defaults(items_of({{"Df_Zero", "0"}}));
  tRef<tOdbcColList> columns(new tOdbcColList);
  {
    tRef<tOdbcColumn> column(new tOdbcColumn);
    column->Name = "Qty";
    column->TypeName = "INT";
    column->Length = 11;
    column->AllowNull = true;
    column->Counter = tKnownFlag::No;
    column->RuleName = "Rl_Pos";
    column->Default = "^Df_Zero";
    columns->Add(column.Get());
  }
  const tFieldCompareFlags objects = {.rules = true, .defaults = true};

  struct tFlow {
    const char* title;
    bool compareObjectsFirst;
    std::vector<std::string> fieldNode;
  };
  const tFlow flows[] = {
      {"the pass's order: rules and defaults, then the fields", true, {}},
      {"without the pairs the field reports both",
       false,
       {"Field|Qty|DiffersInDb|0||I_RULE|Positive|Rl_Pos|",
        "Field|Qty|DiffersInDb|0||I_DEFAULT|Zero|Df_Zero|"}},
  };
  for (const tFlow& flow : flows) {
    NewRoot();
    tRef<tRenameDataList> ruleRenames(new tRenameDataList);
    tRef<tRenameDataList> defaultRenames(new tRenameDataList);
    double count = 0;
    if (flow.compareObjectsFirst) {
      compare_check_objects(model.Get(), defaults.Get(), true, "", root.Get(), count, 3,
                            defaultRenames.Get());
      compare_check_objects(model.Get(), rules.Get(), false, "", root.Get(), count, 3, ruleRenames.Get());
      EXPECT_EQ(root_lines(*root),
                (std::vector<std::string>{"Default|Zero|DiffersInDb|0||NAME|Zero|Df_Zero|Df_Zero",
                                          "Rule|Positive|DiffersInDb|0||NAME|Positive|Rl_Pos|Rl_Pos"}))
          << flow.title;
      EXPECT_EQ(pair_lines(*defaultRenames), std::vector<std::string>{"DF_ZERO>ZERO"});
      EXPECT_EQ(pair_lines(*ruleRenames), std::vector<std::string>{"RL_POS>POSITIVE"});
      EXPECT_EQ(count, 2);
    }
    tSyncEntity* table = root->AddEntityNode("Stock", SameInDb, entityId, "", "", "", "");
    compare_entity_fields(model.Get(), entityId, columns.Get(), objects, table, "", nullptr,
                          defaultRenames.Get(), ruleRenames.Get());
    EXPECT_EQ(root_lines(*table), flow.fieldNode) << flow.title;
  }
}

}  // namespace

}  // namespace check_object_compare_test
