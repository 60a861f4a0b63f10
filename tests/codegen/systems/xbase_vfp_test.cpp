// VFP database containers: a model whose tables sit in a container (with a free table beside
// them), made with primary and foreign indexes. Its script makes the container's tables with
// their primary keys, persistent relations and RI triggers; its referential-integrity code goes
// into the container's stored-procedures file between the markers, and the user's procedures
// before and after them stay as they are. Both are golden files beside the tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "codegen/engine/tcl_obj.h"
#include "codegen/engine/template_host.h"
#include "foundation/collect.h"
#include "foundation/num_list.h"
#include "tests/codegen/odbc/server_model_fixture.h"
#include "tests/codegen/systems/golden.h"

namespace xbase_vfp_test {

namespace {

using namespace server_model;

const std::filesystem::path kGoldenFolder = std::filesystem::absolute(golden::folder());

std::string golden_file(const std::string& name) {
  return (kGoldenFolder / "vfp" / name).string();
}

class XbaseVfpTest : public tServerModelTest {
 protected:
  void SetUp() override {
    tServerModelTest::SetUp();
    if (HasFatalFailure()) return;
    NewModel("Shop", "VFP");
    if (HasFatalFailure()) return;
    model->PutSetting("FRGN_CODE", "T");
    model->PutSetting("MIGRATION", "M");
    model->PutSetting("RELATION_Q", "F");
    model->askForeignIndex = false;
    // Every table with its primary index, every relationship with its foreign index.
    SetDefault("DDENT", "PRIM_INDEX", "Y");
    SetRelationDefault("FRGN_INDEX", "Y");
    container = std::atoi(model->GetSetting("I_DBCDEF").Str());
    ASSERT_GT(container, 0);
    freeTables = AddObject(model->GetDbcsDescr(), {{"NAME", "FREE TABLES"}});

    const tBaseTypes& types = Types();
    customer = Entity("CUSTOMER");
    Key(customer, Field(customer, "CUST_NO", types.decimal, 6));
    Put(Field(customer, "NAME", types.varchar, 40), "RULE_EXP", "!EMPTY(name)");
    orders = Entity("ORDERS");
    Key(orders, Field(orders, "ORDER_NO", types.decimal, 8));
    Put(Field(orders, "ORDERED", types.date), "RULE_EXP", "ORDERED BETWEEN {^2000-01-01} AND DATE()");
    // One VFP rule of the table from the constraints VFP takes; the SQL one is said and left out.
    Constraint(orders, "CK_ORDNO", "ORDER_NO > 0");
    Constraint(orders, "CK_SQL", "ORDER_NO BETWEEN 1 AND 99999999");
    Constraint(orders, "CK_DATE", "!EMPTY(ORDERED)");
    lines = Entity("LINES");
    note = Entity("NOTE");
    Key(note, Field(note, "NOTE_NO", types.integer));
    PutEntity(note, "I_DBC", std::to_string(freeTables));
    // Rules: delete, update, insert, update child.
    Relationship(customer, orders, '1', "FK_ORDCUST", "RCRR");
    Relationship(orders, lines, '2', "FK_LINEORD", "CRRR");
    Key(lines, Field(lines, "LINE_NO", types.decimal, 3));
    Relationship(customer, note, '1', "FK_NOTCUST", "NIII");
    // The indexes the changes queued are rebuilt, as the model agent rebuilds them.
    const std::vector<int32_t> pending = agent->pendingIndexes;
    for (const int32_t id : pending) {
      tRef<tIndexDescr> index(new_index_by_id(model.Get(), id));
      if (index) index->RebuildMembers();
    }
  }
  // A relationship with its rules, which the relationship sheet sets once it is made (a new one
  // takes only the rules the system declares).
  void Relationship(int32_t parent, int32_t child, char type, const std::string& name,
                    const std::string& rules) {
    const int32_t id = Relate(parent, child, type, name);
    tRef<tDescriptor> relation(model->GetRelationById(id));
    ASSERT_TRUE(relation) << name;
    const char* ruleFields[] = {"E_DEL_RULE", "E_UPD_RULE", "E_INS_RULE", "E_UPDC_RUL"};
    for (std::size_t at = 0; at < 4; ++at)
      ASSERT_TRUE(put_field_text(relation.Get(), ruleFields[at], rules.substr(at, 1).c_str())) << name;
    relation->Flush();
  }
  void TearDown() override {
    release_program_tcl_obj();
    tServerModelTest::TearDown();
  }

  void SetDefault(const char* table, const char* attribute, const std::string& value) {
    tRef<tMetaDefaultDescr> row(model->GetMetaDefaultsDescr()->FindDefault(table, attribute));
    ASSERT_TRUE(row) << attribute;
    ASSERT_TRUE(put_field_text(row.Get(), "DEF_VALUE", value.c_str())) << attribute;
    row->Flush();
  }
  void PutEntity(int32_t id, const char* column, const std::string& value) {
    tRef<tEntityDescr> entity(new_entity_by_id(model.Get(), id));
    ASSERT_TRUE(entity);
    ASSERT_TRUE(entity->PutField(value.c_str(), entity->FindText(column))) << column;
    entity->Flush();
  }
  // The RI code of the default container into the stored-procedures file.
  void GenerateRi(const std::string& file) {
    tNumList ids(false);
    ids.Push(container);
    tStringList names;
    names.Add(file.c_str());
    model->GenerateVfpRiCode(ids, names);
  }
  // The messages-window lines of the run.
  std::string Messages(std::size_t from) {
    std::string said;
    for (std::size_t at = from; at < host.calls.size(); ++at)
      if (host.calls[at].rfind("message:", 0) == 0) said += host.calls[at].substr(8) + "\n";
    return said;
  }

  int32_t container = 0, freeTables = 0;
  int32_t customer = 0, orders = 0, lines = 0, note = 0;
};

// The container's tables get their primary keys in CREATE TABLE, the rules and constraints that
// are VFP expressions as field and table rules, the relations between them are persistent (their foreign tags
// made by ALTER TABLE ADD FOREIGN KEY, not by INDEX ON), the tables whose relationships need RI code get the
// triggers that call it; the free table gets a candidate tag and no relation, which the messages window says.
TEST_F(XbaseVfpTest, ContainerTablesGetKeysRelationsAndTriggers) {
  const std::size_t from = host.calls.size();
  std::string error;
  const std::string script = CreateScript("create.prg", error);
  ASSERT_EQ(error, "");
  EXPECT_TRUE(golden::matches(golden_file("container.prg"), script));
  EXPECT_TRUE(golden::matches(golden_file("container.prg.messages"), Messages(from)));
}

// The RI code goes between the markers of the stored-procedures file: the user's procedures
// before and after the block stay byte for byte, a second run replaces the block (never a second
// one), a file without markers gets the block appended after its text, a missing file is made,
// and a begin marker without its end leaves the file as it was.
TEST_F(XbaseVfpTest, TheRiBlockReplacesOnlyItself) {
  const std::string file = temp / "shop.prg";
  ASSERT_FALSE(std::filesystem::exists(file));
  GenerateRi(file);
  ASSERT_TRUE(std::filesystem::exists(file));
  const std::string block = read_file(file);
  EXPECT_TRUE(golden::matches(golden_file("ri_code.prg"), block));
  ASSERT_EQ(block.rfind("*-- DALVO RI BEGIN\r\n", 0), 0u) << block;
  ASSERT_NE(block.find("*-- DALVO RI END\r\n"), std::string::npos);

  const std::string before = "PROCEDURE MyFirst\r\n   RETURN .T.\r\nENDPROC\r\n";
  const std::string after = "PROCEDURE MyLast\r\n   * kept\r\nENDPROC\r\n";
  struct tCase {
    const char* name;
    std::string file;      // the file before the run
    std::string expected;  // after it
    int runs;
  };
  const tCase cases[] = {
      {"an old block between user procedures",
       before + "*-- DALVO RI BEGIN\r\nold code\r\n*-- DALVO RI END\r\n" + after, before + block + after, 1},
      {"a second run replaces the block again", before + block + after, before + block + after, 2},
      {"no markers: the block is appended", before + after, before + after + block, 1},
      {"no line break at the end: one is added", "PROCEDURE Mine\r\nENDPROC",
       "PROCEDURE Mine\r\nENDPROC\r\n" + block, 1},
      {"a begin marker without its end changes nothing",
       before + "*-- DALVO RI BEGIN\r\nold code\r\n" + after,
       before + "*-- DALVO RI BEGIN\r\nold code\r\n" + after, 1},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    temp.Write("shop.prg", c.file);
    for (int run = 0; run < c.runs; ++run) GenerateRi(file);
    EXPECT_EQ(read_file(file), c.expected);
  }

  // A container of version 3 takes the sections of that version: the same procedures.
  tRef<tDescriptor> row(model->GetDbcById(container));
  ASSERT_TRUE(row);
  ASSERT_TRUE(put_field_text(row.Get(), "VFP_VER", "3"));
  row->Flush();
  std::filesystem::remove(file);
  GenerateRi(file);
  EXPECT_EQ(read_file(file), block);
}

// The rules the container's RI code keeps count as declared: a relationship may take them, and
// no RI trigger of the model writes them again; update set null and set default are kept by no
// code of VFP.
TEST_F(XbaseVfpTest, TheRulesTheRiCodeKeepsCountAsDeclared) {
  struct tCase {
    int32_t event;  // 0 delete parent, 1 insert child, 2 update parent
    char rule;
    bool declared;
  };
  const tCase cases[] = {
      {0, 'C', true}, {0, 'R', true}, {0, 'N', true},  {0, 'D', true},  {1, 'R', true},
      {2, 'C', true}, {2, 'R', true}, {2, 'N', false}, {2, 'D', false},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.event) + c.rule);
    EXPECT_EQ(model->IsDeclarativeRule(c.event, c.rule, true), c.declared);
  }
}

// The model's triggers of container tables become the tables' triggers, the RI procedure of the
// event first where the relationships need one; a free table keeps no trigger (said in the
// messages window), and code that would end the command early is refused.
TEST_F(XbaseVfpTest, TriggersOfContainerTables) {
  auto trigger = [&](int32_t entity, const char* name, const char* event, const std::string& code) {
    AddObject(tRef<tTableDescr>(model->NewEntityTriggersDescr(entity)).Get(),
              {{"NAME", name}, {"EVENT", event}, {"ACTION", "C"}, {"CODE", code}});
  };
  trigger(customer, "TR_CUSTDEL", "D", "!EMPTY(NAME)");
  trigger(orders, "TR_ORDINS", "BI", "ORDER_NO > 0");
  trigger(note, "TR_NOTE", "U", "NOTE_NO > 0");
  auto run = [&](std::string& error) {
    WantAll(kCrDBNothing);
    Want(kCrDBTriggers, kCrDBCreate);
    const std::size_t shown = boxes.Shown().size();
    const std::string file = Run("triggers.prg");
    error = boxes.Shown().size() > shown ? boxes.Shown().back().text : "";
    return read_file(file);
  };
  const std::size_t from = host.calls.size();
  std::string error;
  const std::string script = run(error);
  ASSERT_EQ(error, "");
  const std::string lf = golden::with_lf(script);
  EXPECT_NE(lf.find("\nCREATE TRIGGER ON CUSTOMER FOR DELETE AS dv_rid_CUSTOMER() AND (!EMPTY(NAME))\n"),
            std::string::npos)
      << lf;
  EXPECT_NE(lf.find("\nCREATE TRIGGER ON ORDERS FOR INSERT AS dv_rii_ORDERS() AND (ORDER_NO > 0)\n"),
            std::string::npos)
      << lf;
  EXPECT_EQ(lf.find("ON NOTE"), std::string::npos) << lf;
  EXPECT_EQ(Messages(from), "TR_NOTE: a free table has no triggers; the trigger is not written\n");

  struct tRefused {
    const char* code;
    const char* error;
  };
  const tRefused refused[] = {
      {"NAME = 'A'\r\nDELETE ALL", "holds a line break or a control character"},
      {"NAME = 'A' ;", "ends with \";\""},
  };
  for (const tRefused& c : refused) {
    SCOPED_TRACE(c.code);
    tRef<tTableDescr> triggers(model->NewEntityTriggersDescr(customer));
    for (int32_t record = triggers->First(); record > 0; record = triggers->Skip(record, 1)) {
      tRef<tDescriptor> row(triggers->GetItem(record));
      ASSERT_TRUE(put_field_text(row.Get(), "CODE", c.code));
      row->Flush();
    }
    run(error);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace

}  // namespace xbase_vfp_test
