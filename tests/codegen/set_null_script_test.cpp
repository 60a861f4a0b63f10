// Set-null rules of MYSQL 5 relationships made through the model: the fields a relationship
// migrates take nulls when one of its parent rules sets null, the script declares the rule and a
// throwaway MariaDB server takes it; a rule changed later onto NOT NULL fields is named in the
// messages window and the run ends with warnings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/core/fk_link.h"
#include "dictionary/core/relation_descr.h"
#include "dictionary/objects/meta_default_descr.h"
#include "gui/text/message_lines.h"
#include "tests/codegen/ddl_generator_fixture.h"
#include "tests/support/mariadb_server.h"

namespace set_null_script_test {

namespace {

using mariadb_test::tMariaDbServer;

class SetNullScriptTest : public ddl_test::tGeneratorTest {
 protected:
  void SetUp() override {
    tGeneratorTest::SetUp();
    if (HasFatalFailure()) return;
    model->PutSetting("FRGN_CODE", "T");  // "Declare Foreign Keys" of the model's settings
    model->PutSetting("MIGRATION", "M");
    model->PutSetting("RELATION_Q", "F");
    model->askForeignIndex = false;
    previousLines = set_message_lines(&received);
    AddEntity(101, "CUSTOMER");
    AddField(101, 1, {401, "ID", "INT", 11, 0, true, false, false, "", 92208});
  }
  void TearDown() override {
    set_message_lines(previousLines);
    tGeneratorTest::TearDown();
  }

  // The model's default of a relationship attribute, as the attribute defaults sheet sets it.
  void SetRuleDefault(const char* attribute, const char* value) {
    tRef<tMetaDefaultDescr> row(model->GetMetaDefaultsDescr()->FindDefault("DDREL", attribute));
    ASSERT_TRUE(row) << attribute;
    ASSERT_TRUE(put_field_text(row.Get(), "DEF_VALUE", value)) << attribute;
    row->Flush();
  }
  // A non-identifying relationship from CUSTOMER, made as the diagram's relationship tool makes
  // it; its identifier.
  int32_t Relate(int32_t childId) {
    tRef<tRelationDescr> relation(new tRelationDescr(model.Get(), 101, childId, '1'));
    EXPECT_TRUE(model->InsertObject(relation.Get()));
    const int32_t id = relation->GetId();
    relation->Flush();
    return id;
  }
  // The field the relationship migrated into its child.
  tFieldDescr* MigratedField(int32_t relationId) {
    tRef<tUniFieldsDescr> links(new tUniFieldsDescr(relationId, model.Get()));
    const int32_t record = links->First();
    if (record <= 0) return nullptr;
    tRef<tUniFieldDescr> link(static_cast<tUniFieldDescr*>(links->GetItem(record)));
    return new_field_by_id(model.Get(), link->GetFieldId());
  }

  struct tLines : tMessageLines {
    void Line(const tStr& text) override { lines.emplace_back(text.Str()); }
    std::vector<std::string> lines;
  } received;
  tMessageLines* previousLines = nullptr;
};

TEST_F(SetNullScriptTest, ASetNullRuleMakesTheMigratedFieldNullableAndTheServerTakesIt) {
  const struct {
    const char* child;
    const char* deleteRule;
    const char* updateRule;
    bool nullable;
  } cases[] = {
      {"ON_DELETE", "N", "R", true},
      {"ON_UPDATE", "R", "N", true},
      {"RESTRICTED", "R", "R", false},
      {"CASCADED", "C", "C", false},
  };
  std::vector<int32_t> relations;
  int32_t entity = 101;
  int32_t field = 410;
  for (const auto& test : cases) {
    SetRuleDefault("E_DEL_RULE", test.deleteRule);
    SetRuleDefault("E_UPD_RULE", test.updateRule);
    AddEntity(++entity, test.child);
    field += 10;  // past the identifiers of the fields the relationships migrated
    AddField(entity, 1, {field, "ID", "INT", 11, 0, true, false, false, "", 92208});
    relations.push_back(Relate(entity));
    ASSERT_GT(relations.back(), 0) << test.child;
    tRef<tFieldDescr> migrated(MigratedField(relations.back()));
    ASSERT_TRUE(migrated) << test.child;
    EXPECT_FALSE(migrated->IsKey()) << test.child;
    EXPECT_EQ(migrated->IsNull(), test.nullable) << test.child;
  }

  WantAll(kCrDBCreate);
  const std::string script = read_file(Run("create.sql"));
  EXPECT_EQ(scriptHost.asked,
            (std::vector<std::string>{"Script Successfully Generated ! &View|&Submit|Cancel|"}));
  EXPECT_TRUE(received.lines.empty()) << received.lines[0];
  EXPECT_NE(script.find("ON DELETE SET NULL"), std::string::npos) << script;
  EXPECT_NE(script.find("ON UPDATE SET NULL"), std::string::npos) << script;

  tMariaDbServer& server = tMariaDbServer::Shared();
  if (!server.Available()) {
    if (!server.IsMissingPackage()) FAIL() << server.SkipReason();
    GTEST_SKIP() << "MariaDB tests skipped: " << server.SkipReason();
  }
  const std::string database = "set_null_rules";
  std::string output;
  ASSERT_TRUE(server.CreateDatabase(database, output)) << output;
  ASSERT_TRUE(server.RunScript(database, temp / "create.sql", output)) << output << "\n" << script;
  ASSERT_TRUE(server.Query(database,
                           "SELECT TABLE_NAME, DELETE_RULE, UPDATE_RULE FROM "
                           "information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = '" +
                               database + "' ORDER BY TABLE_NAME",
                           output))
      << output;
  EXPECT_EQ(output,
            "CASCADED\tCASCADE\tCASCADE\nON_DELETE\tSET NULL\tRESTRICT\nON_UPDATE\tRESTRICT\tSET NULL\n"
            "RESTRICTED\tRESTRICT\tRESTRICT\n");
  // Rows of the children lose their parent when it goes.
  ASSERT_TRUE(server.Query(database,
                           "INSERT INTO CUSTOMER (ID) VALUES (1); INSERT INTO ON_DELETE VALUES (1, 1); "
                           "DELETE FROM CUSTOMER; SELECT COUNT(*) FROM ON_DELETE WHERE " +
                               std::string(tRef<tFieldDescr>(MigratedField(relations[0]))->GetName().Str()) +
                               " IS NULL",
                           output))
      << output;
  EXPECT_EQ(output, "1\n");
}

TEST_F(SetNullScriptTest, ARuleChangedOntoANotNullFieldIsNamedInTheMessages) {
  AddEntity(102, "ORDERS");
  AddField(102, 1, {402, "ID", "INT", 11, 0, true, false, false, "", 92208});
  const int32_t relationId = Relate(102);
  ASSERT_GT(relationId, 0);
  tRef<tFieldDescr> migrated(MigratedField(relationId));
  ASSERT_TRUE(migrated);
  ASSERT_FALSE(migrated->IsNull());
  const std::string fieldName = migrated->GetName().Str();
  tRef<tDescriptor> relation(model->GetRelationById(relationId));
  ASSERT_TRUE(relation);
  const std::string relationName = field_text(relation.Get(), "NAME").Str();
  // The rule as the referential-integrity sheet writes it.
  ASSERT_TRUE(put_field_text(relation.Get(), "E_DEL_RULE", "N"));
  relation->Flush();

  WantAll(kCrDBCreate);
  Run();
  EXPECT_EQ(received.lines, (std::vector<std::string>{relationName + ": sets null on the NOT NULL field " +
                                                      fieldName + "; the server refuses its foreign key"}));
  EXPECT_EQ(scriptHost.asked,
            (std::vector<std::string>{"Script Generated with Warnings ! &View|&Submit|Cancel|"}));
}

}  // namespace

}  // namespace set_null_script_test
