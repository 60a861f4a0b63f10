// The index constructor on an SQL system (a MYSQL 5 model): the narrowed window without
// conversions, column lists with directions and prefix lengths stored and read back by the
// index parser, and a foreign index whose migrated columns stay in front and whose link to its
// relationship goes only with the user's consent.

#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <string>
#include <vector>

#include "gui/text/message_box.h"
#include "resources/res_ids.h"
#include "tests/dialogs/index_builder_fixture.h"
#include "tests/support/ddl_script_run.h"
#include "tests/support/mariadb_server.h"

namespace index_builder_test {
namespace index_builder_sql_test {
namespace {

class SqlIndexBuilderTest : public tIndexBuilderTest {
 protected:
  void SetUp() override {
    tIndexBuilderTest::SetUp();
    if (HasFatalFailure()) return;
    AddEntity(customer, "CUSTOMER");
    AddEntity(orders, "ORDERS");
    AddField(customer, 1, {401, "ID", "INT", 11, 0, true, false, false, "", 92208});
    AddField(customer, 2, {402, "NAME", "VARCHAR(*)", 40, 0, false, true, false, "", 92201});
    AddField(customer, 3, {403, "CITY", "VARCHAR(*)", 30, 0, false, true, false, "", 92201});
    AddField(customer, 4, {404, "BORN", "DATE", 0, 0, false, true, false, "", 92213});
    AddField(orders, 1, {405, "ID", "INT", 11, 0, true, false, false, "", 92208});
    AddField(orders, 2, {406, "NOTE", "VARCHAR(*)", 20, 0, false, true, false, "", 92201});
    AddField(orders, 3, {407, "CUSTOMER_ID", "INT", 11, 0, false, true, false, "", 92208});
    AddRelation(301, customer, orders, '1', {{407, 401}},
                {{"NAME", "FK_ORDERS_CUSTOMER"}, {"FRGN_INDEX", "Y"}});
    byName = AddIndex(customer, 501, 0, "IX_NAME", "", false, {{402, false}});
    ASSERT_GT(byName, 0);
    TypeKey(byName, "NAME");
  }
  // The relationship's foreign index, as the relationship made it.
  int32_t ForeignIndex() {
    tRef<tRelationDescr> relation(new_relation_by_id(model.Get(), 301));
    EXPECT_TRUE(relation);
    if (!relation) return 0;
    relation->MatchForeignIndex();
    relation->Flush();
    const int32_t id = field_long(relation->GetComponent(0), "I_F_INDEX");
    if (id > 0) RebuildPending(id);
    return id;
  }

  const int32_t customer = 101;
  const int32_t orders = 102;
  int32_t byName = 0;
};

TEST_F(SqlIndexBuilderTest, TheWindowLosesTheConversionsAndNarrows) {
  tIndexBuilderDialog& shown = Open(byName);
  EXPECT_FALSE(shown.IsXbaseMode());
  for (tGroupBox* group : shown.Conversions().groups) EXPECT_EQ(group, nullptr);
  EXPECT_EQ(lines_of(shown.GetAvailableList()), (std::vector<std::string>{"id", "name", "city", "born"}));
  EXPECT_EQ(lines_of(shown.GetIndexList()), (std::vector<std::string>{"name"}));
  ASSERT_NE(shown.GetDescendingBox(), nullptr);
  EXPECT_TRUE(is_enabled(shown.GetDescendingBox()));
  // The groups took 210 units from the right edge of "Index Columns"; the right margin stays.
  const tRect units = shown.DialogUnitsToArea(0, 0, 251, 246);
  RECT client{};
  GetClientRect(shown.GetHandle(), &client);
  EXPECT_NEAR(client.right, units.width, 3);
  EXPECT_NEAR(client.bottom, units.height, 2);
  Add("CITY");
  click(shown.GetDescendingBox());
  EXPECT_EQ(Expression(), "NAME , CITY [DESC]");
  EXPECT_EQ(model_dialogs_test::layout_problems(shown), std::vector<std::string>{});
  const QImage image = model_dialogs_test::grab_dialog(shown, "index_builder_sql");
  ASSERT_FALSE(image.isNull());
  EXPECT_GT(model_dialogs_test::drawn_share(image), 0.05);
}

struct tListCase {
  const char* label;
  std::string typedKey;  // the key the index starts with, as typed into its row
  std::function<void(tIndexBuilderTest&)> steps;
  std::string key;
  std::vector<std::string> members;
};

TEST_F(SqlIndexBuilderTest, ColumnListsAreStoredAndReadBackUnchanged) {
  const std::vector<tListCase> cases = {
      {"a descending member",
       "NAME",
       [](tIndexBuilderTest& t) {
         t.Add("CITY");
         click(t.dialog->GetDescendingBox());
       },
       "NAME , CITY [DESC]",
       {"NAME", "CITY"}},
      {"a prefix length typed into the key stays with its column",
       "NAME(10) , CITY",
       [](tIndexBuilderTest& t) {
         t.Add("BORN");
         t.Pick("NAME");
         click(t.dialog->GetDescendingBox());
       },
       "NAME(10) [DESC] , CITY , BORN",
       {"NAME", "CITY", "BORN"}},
      {"a prefix as long as the column is one shorter",
       "CITY(30)",
       [](tIndexBuilderTest&) {},
       "CITY(29)",
       {"CITY"}},
      {"a prefix on a type without prefixes goes",
       "ID(3) , NAME",
       [](tIndexBuilderTest&) {},
       "ID , NAME",
       {"ID", "NAME"}},
      {"columns moved and taken out",
       "ID , NAME [DESC] , CITY",
       [](tIndexBuilderTest& t) {
         t.Remove("ID");
         t.dialog->GetIndexList()->MoveItem(2, 1);
         pump();
       },
       "CITY , NAME [DESC]",
       {"CITY", "NAME"}},
  };
  for (const tListCase& test : cases) {
    SCOPED_TRACE(test.label);
    TypeKey(byName, test.typedKey);
    Open(byName);
    test.steps(*this);
    EXPECT_EQ(Expression(), test.key);
    EXPECT_FALSE(OkAndStore());
    EXPECT_EQ(StoredKey(byName), test.key);
    EXPECT_EQ(MemberNames(byName), test.members);
    ExpectRoundTrip(byName);
    Open(byName);
    EXPECT_EQ(Expression(), test.key);
    Close();
  }
}

TEST_F(SqlIndexBuilderTest, AForeignIndexKeepsItsMigratedColumnsInFront) {
  const int32_t foreign = ForeignIndex();
  ASSERT_GT(foreign, 0) << "the relationship made no foreign index";
  Open(foreign);
  EXPECT_TRUE(is_checked(dialog->GetForeignBox()));
  EXPECT_TRUE(is_enabled(dialog->GetForeignBox()));
  EXPECT_FALSE(dialog->GetRelationText()->GetText().IsEmpty());
  EXPECT_EQ(Expression(), "CUSTOMER_ID");
  // The migrated column cannot leave the index ...
  Pick("CUSTOMER_ID");
  EXPECT_FALSE(is_enabled(dialog->GetRemoveButton()));
  Add("NOTE");
  EXPECT_EQ(Expression(), "CUSTOMER_ID , NOTE");
  EXPECT_TRUE(is_enabled(dialog->GetRemoveButton()));  // NOTE is selected
  // ... nor be pushed behind another one.
  dialog->GetIndexList()->MoveItem(2, 1);  // refused
  pump();
  EXPECT_EQ(lines_of(dialog->GetIndexList()), (std::vector<std::string>{"customer_id", "note"}));
  EXPECT_EQ(Expression(), "CUSTOMER_ID , NOTE");

  // Clearing the link asks first; Cancel keeps it.
  {
    tScriptedMessageBoxes answers({IDCANCEL});
    click(dialog->GetForeignBox());
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(
        answers.Shown()[0].text,
        "Clearing the 'Foreign' flag will also clear\nthe Relationship's flag for automatic definition of a "
        "Foreign Index");
  }
  EXPECT_TRUE(is_checked(dialog->GetForeignBox()));
  EXPECT_TRUE(is_enabled(dialog->GetRelationText()));
  {
    tScriptedMessageBoxes answers({IDOK});
    click(dialog->GetForeignBox());
  }
  EXPECT_FALSE(is_checked(dialog->GetForeignBox()));
  EXPECT_FALSE(is_enabled(dialog->GetRelationText()));
  // Without the link the columns move freely.
  dialog->GetIndexList()->MoveItem(2, 1);
  pump();
  EXPECT_EQ(Expression(), "NOTE , CUSTOMER_ID");
  EXPECT_FALSE(OkAndStore());

  tRef<tIndexDescr> index(new_index_by_id(model.Get(), foreign));
  ASSERT_TRUE(index);
  EXPECT_EQ(index->GetRelationId(), 0);
  tRef<tRelationDescr> relation(new_relation_by_id(model.Get(), 301));
  EXPECT_EQ(field_long(relation->GetComponent(0), "I_F_INDEX"), 0);
  EXPECT_EQ(std::string(field_text(relation->GetComponent(0), "FRGN_INDEX").Str()), "N");
  EXPECT_EQ(std::string(field_text(relation->GetComponent(0), "E_K_CHILD").Str()), "");
  EXPECT_EQ(StoredKey(foreign), "NOTE , CUSTOMER_ID");
  ExpectRoundTrip(foreign);
}

TEST_F(SqlIndexBuilderTest, TheModelsOwnPrimaryIndexLeavesItsColumnsFree) {
  const int32_t primary = MakePrimaryIndex(customer);
  ASSERT_GT(primary, 0);
  Open(primary);
  // MYSQL 5 declares its primary keys itself (PI): the flag is not the user's to clear here.
  EXPECT_TRUE(is_checked(dialog->GetPrimaryBox()));
  EXPECT_FALSE(is_enabled(dialog->GetPrimaryBox()));
  EXPECT_TRUE(is_enabled(dialog->GetAddButton()));
  Pick("ID");
  EXPECT_TRUE(is_enabled(dialog->GetRemoveButton()));
  click(dialog->GetDescendingBox());
  EXPECT_EQ(Expression(), "ID [DESC]");
  EXPECT_FALSE(OkAndStore());
  EXPECT_EQ(StoredKey(primary), "ID [DESC]");
  ExpectRoundTrip(primary);
}

// A field made logical (LOGICAL "T") is no candidate where the system does not index logical
// fields (MYSQL 5 has no S_IDX_COMP): its member is not shown and goes when the dialog is stored.
TEST_F(SqlIndexBuilderTest, AMemberOfAFieldMadeLogicalGoesOnStore) {
  TypeKey(byName, "NAME , CITY");
  {
    tRef<tFieldDescr> city(new_field_by_id(model.Get(), 403));
    ASSERT_TRUE(city);
    ASSERT_TRUE(city->PutField("T", city->Column("LOGICAL")));
    city->Flush();
  }
  Open(byName);
  EXPECT_EQ(lines_of(dialog->GetAvailableList()), (std::vector<std::string>{"id", "name", "born"}));
  EXPECT_EQ(Expression(), "NAME");
  OkAndStore();
  EXPECT_EQ(MemberNames(byName), (std::vector<std::string>{"NAME"}));
  EXPECT_EQ(StoredKey(byName), "NAME");
}

// An index of a relationship that is not normalised may become its entity's primary index: the
// entity's own primary index goes, and Store tells its caller to refresh every row.
TEST_F(SqlIndexBuilderTest, AnIndexOfAnUnnormalisedRelationshipBecomesThePrimaryIndex) {
  const int32_t ownPrimary = MakePrimaryIndex(orders);
  ASSERT_GT(ownPrimary, 0);
  AddRelation(302, customer, orders, '1', {},
              {{"NAME", "FK_LOOSE"}, {"TITLE", "Loose link"}, {"NORMAL", "F"}});
  const int32_t loose = AddIndex(orders, 510, 0, "IX_LOOSE", "", false, {{406, false}});
  ASSERT_GT(loose, 0);
  {
    // The index's sheet names the relationship it serves.
    tRef<tIndexDescr> index(new_index_by_id(model.Get(), loose));
    ASSERT_TRUE(put_field_long(index->GetComponent(0), "I_RELATION", 302));
    index->Flush();
  }
  Open(loose);
  EXPECT_FALSE(is_checked(dialog->GetPrimaryBox()));
  EXPECT_TRUE(is_enabled(dialog->GetPrimaryBox()));
  EXPECT_TRUE(is_checked(dialog->GetForeignBox()));
  EXPECT_EQ(dialog->GetRelationText()->GetText().Str(), std::string("Loose link"));
  // Locked while the flag may change, but a relationship that is not normalised takes columns.
  Pick("NOTE");
  EXPECT_FALSE(is_enabled(dialog->GetRemoveButton()));
  select_line(dialog->GetAvailableList(), AvailableRow("ID"));
  EXPECT_TRUE(is_enabled(dialog->GetAddButton()));
  {
    tScriptedMessageBoxes none;
    click(dialog->GetPrimaryBox());
    EXPECT_TRUE(none.Shown().empty());  // ticking asks nothing
  }
  EXPECT_TRUE(OkAndStore());
  tRef<tEntityDescr> entity(new_entity_by_id(model.Get(), orders));
  EXPECT_EQ(entity->GetPrimaryIndexId(), loose);
  EXPECT_EQ(std::string(entity->FieldText("PRIM_INDEX").Str()), "N");
  tRef<tIndexDescr> index(new_index_by_id(model.Get(), loose));
  ASSERT_TRUE(index);
  EXPECT_TRUE(index->IsPrimary());
  EXPECT_FALSE(tRef<tIndexDescr>(new_index_by_id(model.Get(), ownPrimary)))
      << "the former primary index stays";
  ExpectRoundTrip(loose);
}

// While "Foreign Index" is ticked the columns migrated through the relationship stay in front,
// and while "Primary Index" is ticked too the key columns stay there as well.
TEST_F(SqlIndexBuilderTest, MovesKeepTheMigratedAndThenTheKeyColumnsInFront) {
  AddRelation(302, customer, orders, '2', {}, {{"NAME", "FK_OWNER"}, {"NORMAL", "F"}});
  std::string migrated;
  {
    tRef<tEntityFieldsDescr> fields(model->NewEntityFieldsDescr(orders));
    for (int32_t record = fields->First(); record > 0; record = fields->Skip(record, 1)) {
      tRef<tFieldDescr> field(new tFieldDescr(model.Get(), record));
      if (field->GetParentFieldId(302) != 0) migrated = field->GetName().Str();
    }
  }
  ASSERT_FALSE(migrated.empty()) << "the identifying relationship migrated no key";
  const int32_t owner = AddIndex(orders, 510, 0, "IX_OWNER", "", false, {});
  TypeKey(owner, migrated + " , ID , NOTE");
  {
    tRef<tIndexDescr> index(new_index_by_id(model.Get(), owner));
    ASSERT_TRUE(put_field_long(index->GetComponent(0), "I_RELATION", 302));
    index->Flush();
  }
  Open(owner);
  ASSERT_EQ(Expression(), migrated + " , ID , NOTE");
  ASSERT_TRUE(is_checked(dialog->GetForeignBox()));
  struct tMove {
    int32_t from;
    int32_t to;
    std::string key;  // after the move, or as before when it is refused
  };
  auto moves = [this](const std::vector<tMove>& steps) {
    for (const tMove& step : steps) {
      dialog->GetIndexList()->MoveItem(step.from, step.to);
      pump();
      EXPECT_EQ(Expression(), step.key) << step.from << " to " << step.to;
      EXPECT_EQ(static_cast<int32_t>(dialog->GetIndexList()->GetCount()), 3);
    }
  };
  moves({
      {2, 1, migrated + " , ID , NOTE"},  // the migrated column would not lead: refused
      {3, 2, migrated + " , NOTE , ID"},
  });
  click(dialog->GetPrimaryBox());
  ASSERT_TRUE(is_checked(dialog->GetPrimaryBox()));
  moves({
      {3, 2, migrated + " , ID , NOTE"},  // the key columns in front again
      {3, 2, migrated + " , ID , NOTE"},  // and they stay there: refused
      {1, 3, migrated + " , ID , NOTE"},  // refused
  });
}

// The indexes built here go into the model's MYSQL 5 script, which a throwaway MariaDB server
// runs; the server's catalog then shows them column by column with their directions.
TEST_F(SqlIndexBuilderTest, MariaDbMakesTheIndexesBuiltHere) {
  Open(byName);
  Add("CITY");
  Add("BORN");
  Pick("NAME");
  click(dialog->GetDescendingBox());
  Remove("BORN");
  EXPECT_EQ(Expression(), "NAME [DESC] , CITY");
  OkAndStore();
  ExpectRoundTrip(byName);
  const int32_t foreign = ForeignIndex();
  ASSERT_GT(foreign, 0);
  Open(foreign);
  Add("NOTE");
  Pick("NOTE");
  click(dialog->GetDescendingBox());
  OkAndStore();
  EXPECT_EQ(StoredKey(foreign), "CUSTOMER_ID , NOTE [DESC]");
  Close();

  const std::string script = temp / "create.sql";
  const ddl_script_run::tRunResult run =
      ddl_script_run::write_script(Engine(), model.Get(), script, IDS_DDL_CREATE);
  ASSERT_TRUE(run.ok) << run.failedSection << " line " << run.errorLine << ": " << run.message;
  mariadb_test::tMariaDbServer& server = mariadb_test::tMariaDbServer::Shared();
  if (!server.Available()) {
    if (!server.IsMissingPackage()) FAIL() << server.SkipReason();
    GTEST_SKIP() << "MariaDB tests skipped: " << server.SkipReason();
  }
  std::string output;
  ASSERT_TRUE(server.CreateDatabase("index_builder", output)) << output;
  ASSERT_TRUE(server.RunScript("index_builder", script, output)) << output << "\n" << read_file(script);
  ASSERT_TRUE(
      server.Query("index_builder",
                   "SELECT TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX, COLUMN_NAME, IFNULL(SUB_PART, '-'), "
                   "COLLATION FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = 'index_builder' "
                   "AND INDEX_NAME <> 'PRIMARY' ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX",
                   output))
      << output;
  const tString foreignName = tRef<tIndexDescr>(new_index_by_id(model.Get(), foreign))->GetName();
  const std::string expected =
      "CUSTOMER\tIX_NAME\t1\tNAME\t-\tD\n"
      "CUSTOMER\tIX_NAME\t2\tCITY\t-\tA\n"
      "ORDERS\t" +
      std::string(foreignName.Str()) +
      "\t1\tCUSTOMER_ID\t-\tA\n"
      "ORDERS\t" +
      std::string(foreignName.Str()) + "\t2\tNOTE\t-\tD\n";
  EXPECT_EQ(output, expected) << read_file(script);
}

}  // namespace
}  // namespace index_builder_sql_test
}  // namespace index_builder_test
