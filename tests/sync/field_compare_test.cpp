// The field comparison: an entity's fields against the columns a table reports, over column lists
// made in memory for the rules (matching, names, types with their sizes, domains, object types,
// nullability, the counter flag, virtual fields, columns only in the database), and against a
// throwaway MariaDB for the counter flag as the real reader tells it.

#include "sync/compare/field_compare.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/domain_descr.h"
#include "model/data_model.h"
#include "odbc/odbc_host.h"
#include "odbc/odbc_items.h"
#include "odbc/odbc_obj.h"
#include "sync/compare/rename_data.h"
#include "sync/sync_tree.h"
#include "tests/odbc/odbc_test_support.h"
#include "tests/support/odbc_servers.h"
#include "tests/sync/sync_compare_fixture.h"

namespace field_compare_test {

namespace {

// Base types of MYSQL 5, and one of the test's own whose native name is written in lower case.
constexpr int32_t kVarchar = 92201;
constexpr int32_t kInt = 92208;
constexpr int32_t kDecimal = 92210;
constexpr int32_t kDate = 92213;
constexpr int32_t kLowerNumeric = 92291;

const std::map<int32_t, const char*> kBaseTypeNames = {{kVarchar, "VARCHAR(*)"},
                                                       {kInt, "INT"},
                                                       {kDecimal, "DECIMAL(,)"},
                                                       {kDate, "DATE"},
                                                       {kLowerNumeric, "numeric(,)"}};

// A field of a case: a base type, or one of the fixture's domains or object types.
struct tField {
  const char* name;
  int32_t baseType = 0;
  int32_t len = 0;
  int32_t dec = 0;
  bool nullable = true;
  bool counter = false;
  const char* domain = nullptr;      // a domain of the fixture, applied as the field sheet applies it
  const char* objectType = nullptr;  // an object type of the fixture
  const char* physicalName = "";
  bool isVirtual = false;
  const char* rule = nullptr;           // a rule of the fixture bound to the field
  const char* defaultObject = nullptr;  // a default of the fixture bound to the field
  const char* expression = "";          // E_DEFAULT
};

// A column as the catalog reader gives it.
struct tColumn {
  const char* name;
  const char* type;
  long length = 0;
  long decimals = 0;
  bool nullable = true;
  tKnownFlag counter = tKnownFlag::No;
  std::string options = "";
  const char* ruleName = "";
  const char* defaultText = "";  // "^" and a name for a bound default object
};

// name|status|@field of the objectId|property|model|database|database name|owner|implementation;
// one line per property; a node without any has "-" for property, model and database value.
std::vector<std::string> child_lines(tDataModel* model, tSyncParent& table) {
  const auto status = [](int32_t value) -> std::string {
    switch (value) {
      case NotInDb:
        return "NotInDb";
      case NotInModel:
        return "NotInModel";
      case DiffersInDb:
        return "Differs";
      default:
        return "Same";
    }
  };
  std::vector<std::string> lines;
  for (int32_t position = 1; position <= table.ChildCount(); ++position) {
    tSyncObject* node = table.Child(position);
    std::string field = "@0";
    if (node->objectId != 0) {
      tRef<tDescriptor> record(model->GetFieldById(node->objectId));
      field = "@" + std::string(record ? field_text(record.Get(), "NAME").Str() : "?");
    }
    EXPECT_EQ(std::string(node->kind.Str()), "Field");
    const std::string head = std::string(node->name.Str()) + "|" + status(node->status) + "|" + field;
    const std::string tail = std::string("|") + node->databaseName.Str() + "|" + node->owner.Str() + "|" +
                             std::to_string(node->implementation);
    if (node->properties.empty()) lines.push_back(head + "|-" + tail);
    for (size_t at = 0; at < node->properties.size(); ++at)
      lines.push_back(head + "|" + node->properties[at].Str() + "|" + node->modelValues[at].Str() + "|" +
                      node->databaseValues[at].Str() + tail);
  }
  return lines;
}

// A MYSQL 5 model with the domains and object types the cases use; each case gets an entity of
// its own, so every case starts from a table node without children.
class FieldCompareTest : public sync_test::tSyncCompareTest {
 protected:
  std::vector<sync_test::tDdlRow> DdlRows() const override {
    return {
        // NULL and COUNTER come from the domain in the database whenever the field keeps its
        // domain's value.
        {"FIELD", "DOMAIN_ATTR", "NULL", 0, "set domain_attr 1"},
        {"FIELD", "DOMAIN_ATTR", "COUNTER", 0, "set domain_attr 1"},
        {"FIELD", "MODIFY", "E_MESSAGE", 0, "_echo {ALTER}"},
    };
  }
  void PrepareData() override {
    sync_test::tSyncCompareTest::PrepareData();
    model_test::append_row(dataFolder + "/dddefdom", {{"IDENTIFIER", std::to_string(kLowerNumeric)},
                                                      {"CATEGORY", "0"},
                                                      {"DBMS", "MYSQL 5"},
                                                      {"D_NAME", "numeric(,)"},
                                                      {"TYPE", "N"},
                                                      {"GEN_TYPE", "NUMERIC"},
                                                      {"LEN", "10"},
                                                      {"DEC", "2"},
                                                      {"EDIT_LEN", "T"},
                                                      {"EDIT_DEC", "T"},
                                                      {"MAX_LEN", "38"},
                                                      {"S_NAME", "numeric"},
                                                      {"DISP_TYPE", "numeric"}});
  }
  void SetUp() override {
    sync_test::tSyncCompareTest::SetUp();
    if (HasFatalFailure()) return;
    // Domains as the domain browser makes them: appended, named, their base type chosen.
    const struct {
      const char* name;
      int32_t baseType;
      int32_t len;
      int32_t dec;
    } domains[] = {{"Money", kDecimal, 10, 2}, {"D_New", kVarchar, 20, 0}, {"Code", kVarchar, 8, 0}};
    for (const auto& one : domains) {
      const int32_t id =
          AddObject(model->GetDomainsDescr(), {{"D_NAME", one.name}, {"NULL", "T"}, {"COUNTER", "F"}});
      tRef<tDomainDescr> domain(static_cast<tDomainDescr*>(model->GetDomainById(id)));
      ASSERT_TRUE(domain) << one.name;
      ASSERT_TRUE(domain->CopyTypeFrom(one.baseType)) << one.name;
      put_field_long(domain.Get(), "LEN", one.len);
      put_field_long(domain.Get(), "DEC", one.dec);
      domain->Flush();
      domainIds[one.name] = id;
    }
    // Rules and defaults as their browsers append them.
    for (const auto& [name, code] : {std::pair{"R1", "x > 0"}, std::pair{"R2", "x < 9"}})
      checkIds[name] = AddObject(model->GetRulesDescr(), {{"NAME", name}, {"CODE", code}});
    for (const auto& [name, code] : {std::pair{"D1", "0"}, std::pair{"D2", "'none'"}})
      checkIds[name] = AddObject(model->GetDefaultsDescr(), {{"NAME", name}, {"CODE", code}});
    objectTypeIds["Address"] = AddObject(model->GetDataObjectsTypeDescr(), {{"NAME", "Address"}});
    ASSERT_GT(objectTypeIds["Address"], 0);
    // Object types and domains are counted apart, so a domain may carry the object type's
    // identifier, as this one does.
    NextIdentifier(ID_DOM, objectTypeIds["Address"]);
    const int32_t clash = AddObject(model->GetDomainsDescr(), {{"D_NAME", "Clash"}});
    ASSERT_EQ(clash, objectTypeIds["Address"]);
    {
      tRef<tDomainDescr> domain(static_cast<tDomainDescr*>(model->GetDomainById(clash)));
      ASSERT_TRUE(domain);
      ASSERT_TRUE(domain->CopyTypeFrom(kVarchar));
      domain->Flush();
    }
  }

  // Identifiers for the next entity and field, rising as the model's counters want them.
  int32_t TakeEntityId() { return nextEntity_ += 10; }
  int32_t TakeFieldId() { return ++nextField_; }

  // A new entity with the fields, made the program's way; its identifier.
  int32_t MakeEntity(const std::vector<tField>& fields) {
    const int32_t entityId = TakeEntityId();
    AddEntity(entityId, "T" + std::to_string(entityId));
    int32_t number = 0;
    for (const tField& field : fields) {
      const int32_t id = TakeFieldId();
      const auto base = kBaseTypeNames.find(field.baseType);
      AddField(entityId, ++number,
               {id, field.name, base != kBaseTypeNames.end() ? base->second : "", field.len, field.dec, false,
                field.nullable, field.counter, "", field.baseType});
      tRef<tFieldDescr> row(static_cast<tFieldDescr*>(model->GetFieldById(id)));
      EXPECT_TRUE(row) << field.name;
      if (!row) continue;
      if (field.domain != nullptr) {
        row->PutFieldLong(domainIds.at(field.domain), row->Column("I_DOMAIN"));
        row->ApplyDomain(domainIds.at(field.domain));
      }
      if (field.objectType != nullptr) {
        row->ResetToUdt();
        row->PutFieldLong(objectTypeIds.at(field.objectType), row->Column("I_DOMAIN"));
      }
      if (*field.physicalName != '\0') row->PutField(field.physicalName, row->Column("PH_NAME"));
      if (field.rule != nullptr) row->PutFieldLong(checkIds.at(field.rule), row->Column("I_RULE"));
      if (field.defaultObject != nullptr)
        row->PutFieldLong(checkIds.at(field.defaultObject), row->Column("I_DEFAULT"));
      if (*field.expression != '\0') row->PutField(field.expression, row->Column("E_DEFAULT"));
      if (field.isVirtual) {
        row->PutField("T", row->Column("LOGICAL"));
        row->UpdateRelationsForLogical(true);
      }
      row->Flush();
    }
    return entityId;
  }

  static tRef<tOdbcColList> Columns(const std::vector<tColumn>& columns) {
    tRef<tOdbcColList> list(new tOdbcColList);
    for (const tColumn& wanted : columns) {
      tRef<tOdbcColumn> column(new tOdbcColumn);
      column->Name = wanted.name;
      column->TypeName = wanted.type;
      column->Length = wanted.length;
      column->Decimals = wanted.decimals;
      column->AllowNull = wanted.nullable;
      column->Counter = wanted.counter;
      column->Options = wanted.options.c_str();
      column->RuleName = wanted.ruleName;
      column->Default = wanted.defaultText;
      list->Add(column.Get());
    }
    return list;
  }

  // The table node of the entity under a fresh root, owned by "shop".
  tSyncEntity* TableNode(int32_t entityId) {
    NewRoot();
    tSyncEntity* table = root->AddEntityNode(tString("T").Concat(tString(static_cast<long>(entityId))),
                                             SameInDb, entityId, "", "", "", "");
    table->owner = "shop";
    return table;
  }

  std::map<std::string, int32_t> domainIds;
  std::map<std::string, int32_t> objectTypeIds;
  std::map<std::string, int32_t> checkIds;  // rules and defaults by NAME

 private:
  int32_t nextEntity_ = 1000;
  int32_t nextField_ = 5000;
};

struct tCase {
  const char* title;
  std::vector<tField> fields;
  std::vector<tColumn> columns;
  std::vector<std::string> nodes;
  tFieldCompareFlags flags = {};
  const char* caseSens = "F";
};

TEST_F(FieldCompareTest, FieldsAgainstColumns) {
  const tFieldCompareFlags domains = {.domains = true};
  const tFieldCompareFlags virtualFields = {.virtualFields = true};
  const tFieldCompareFlags objectTypes = {.objectTypes = true};
  const std::vector<tCase> cases = {
      {"same type, length and decimals: no node",
       {{"Amount", kDecimal, 10, 2}},
       {{"Amount", "DECIMAL", 10, 2}},
       {}},
      {"the length differs: the decimals are not looked at",
       {{"Amount", kDecimal, 10, 2}},
       {{"Amount", "DECIMAL", 12, 3}},
       {"Amount|Differs|@Amount|LEN|DECIMAL(10,2)|DECIMAL(12,3)||shop|0"}},
      {"the decimals differ",
       {{"Amount", kDecimal, 10, 2}},
       {{"Amount", "DECIMAL", 10, 3}},
       {"Amount|Differs|@Amount|DEC|DECIMAL(10,2)|DECIMAL(10,3)||shop|0"}},
      {"a type without length: no size parts, sizes never compared",
       {{"Due", kDate}},
       {{"Due", "DATE", 7, 3}},
       {}},
      {"another base type: both texts with the parts their types take",
       {{"Due", kDate}},
       {{"Due", "VARCHAR", 10}},
       {"Due|Differs|@Due|TYPE|DATE|VARCHAR(10)||shop|0"}},
      {"a type name in lower case compares exactly",
       {{"Rate", kLowerNumeric, 10, 2}},
       {{"Rate", "NUMERIC", 10, 2}},
       {"Rate|Differs|@Rate|TYPE|numeric(10,2)|NUMERIC(10,2)||shop|0"}},
      {"a domain-typed field whose column has the base type",
       {{"Price", 0, 0, 0, true, false, "Money"}},
       {{"Price", "DECIMAL", 10, 2}},
       {"Price|Differs|@Price|I_DOMAIN|Money|DECIMAL(10,2)||shop|0"},
       domains},
      {"without domains the field's base type is compared",
       {{"Price", 0, 0, 0, true, false, "Money"}},
       {{"Price", "DECIMAL", 10, 2}},
       {}},
      {"a name that differs only in case: matched, no difference",
       {{"Amount", kInt}},
       {{"AMOUNT", "INT", 11}},
       {}},
      {"a name that differs only in case, case-sensitive model",
       {{"Amount", kInt}},
       {{"AMOUNT", "INT", 11}},
       {"Amount|Differs|@Amount|NAME|Amount|AMOUNT|AMOUNT|shop|0"},
       {},
       "T"},
      {"matched through the physical name",
       {{"Total", kInt, 0, 0, true, false, nullptr, nullptr, "sum_total"}},
       {{"sum_total", "INT", 11}},
       {"Total|Differs|@Total|NAME|Total|sum_total|sum_total|shop|0"}},
      {"nullability of a physical field",
       {{"Note", kVarchar, 30, 0, true}},
       {{"Note", "VARCHAR", 30, 0, false}},
       {"Note|Differs|@Note|NULL|T|F||shop|0"}},
      {"nullability the field takes from its domain in the database",
       {{"Price", 0, 0, 0, true, false, "Money"}},
       {{"Price", "DECIMAL", 10, 2, false}},
       {}},
      {"a virtual field where the system keeps them: compared, but never for NULL",
       {{"Label", kVarchar, 30, 0, true, false, nullptr, nullptr, "", true}},
       {{"Label", "VARCHAR", 40, 0, false}},
       {"Label|Differs|@Label|LEN|VARCHAR(30)|VARCHAR(40)||shop|0"},
       virtualFields},
      {"a virtual field elsewhere is passed over; its column is only in the database",
       {{"Label", kVarchar, 30, 0, true, false, nullptr, nullptr, "", true}},
       {{"Label", "VARCHAR", 40, 0, false}},
       {"Label|NotInModel|@0|-||shop|0"}},
      {"an entity without fields: each column only in the database, in the reader's order",
       {},
       {{"b", "INT", 11}, {"a", "INT", 11}, {"c", "DATE"}},
       {"b|NotInModel|@0|-||shop|0", "a|NotInModel|@0|-||shop|0", "c|NotInModel|@0|-||shop|0"}},
      {"a field without column is only in the model; a column takes one field only",
       {{"code", kInt}, {"Code2", kInt, 0, 0, true, false, nullptr, nullptr, "code"}},
       {{"code", "INT", 11}},
       {"Code2|NotInDb|@Code2|-|||0"}},
      {"the counter flag the catalog cannot tell is no difference",
       {{"Id", kInt, 0, 0, false, true}},
       {{"Id", "INT", 11, 0, false, tKnownFlag::Unknown}},
       {}},
      {"the counter flag known false",
       {{"Id", kInt, 0, 0, false, true}},
       {{"Id", "INT", 11, 0, false, tKnownFlag::No}},
       {"Id|Differs|@Id|COUNTER|T|F||shop|0"}},
      {"the counter flag known true",
       {{"Id", kInt, 0, 0, false, false}, {"Seq", kInt, 0, 0, false, true}},
       {{"Id", "INT", 11, 0, false, tKnownFlag::Yes}, {"Seq", "INT", 11, 0, false, tKnownFlag::Yes}},
       {"Id|Differs|@Id|COUNTER|F|T||shop|0"}},
      {"the counter flag the field takes from its domain in the database",
       {{"Price", 0, 0, 0, true, false, "Money"}},
       {{"Price", "DECIMAL", 10, 2, true, tKnownFlag::Yes}},
       {}},
      {"the differences of one field on one node, in their order, the attributes last",
       {{"Total", kDecimal, 10, 2, true, true, nullptr, nullptr, "tot"}},
       {{"tot", "DECIMAL", 9, 2, false, tKnownFlag::No,
         "E_MESSAGE\x16"
         "too big\x16"}},
       {"Total|Differs|@Total|NAME|Total|tot|tot|shop|0",
        "Total|Differs|@Total|LEN|DECIMAL(10,2)|DECIMAL(9,2)|tot|shop|0",
        "Total|Differs|@Total|NULL|T|F|tot|shop|0", "Total|Differs|@Total|COUNTER|T|F|tot|shop|0",
        "Total|Differs|@Total|E_MESSAGE||too big|tot|shop|0"}},
      {"an object-typed field whose column has a base type: copied with its table",
       {{"Home", 0, 0, 0, true, false, nullptr, "Address"}},
       {{"Home", "VARCHAR", 40}},
       {"Home|Differs|@Home|TYPE|Address|VARCHAR(40)||shop|2"}},
      {"an object-typed field on a system with domains: its type is no domain",
       {{"Home", 0, 0, 0, true, false, nullptr, "Address"}},
       {{"Home", "VARCHAR", 40}},
       {"Home|Differs|@Home|TYPE|Address|VARCHAR(40)||shop|2"},
       domains},
      {"an object type of the database, names compared without regard to case",
       {{"Home", 0, 0, 0, true, false, nullptr, "Address"}},
       {{"Home", "ADDRESS", 0}},
       {},
       objectTypes},
      {"another object type: copied with its table",
       {{"Home", 0, 0, 0, true, false, nullptr, "Address"}},
       {{"Home", "POINT", 0}},
       {"Home|Differs|@Home|TYPE|Address|POINT||shop|2"},
       objectTypes},
      {"a domain field against another object type",
       {{"Price", 0, 0, 0, true, false, "Money"}},
       {{"Price", "POINT", 0}},
       {"Price|Differs|@Price|TYPE|Money|POINT||shop|2"},
       objectTypes},
      {"the database's domain is the field's",
       {{"Sku", 0, 0, 0, true, false, "Code"}},
       {{"Sku", "CODE", 0}},
       {}},
      {"the database's domain is another one",
       {{"Sku", 0, 0, 0, true, false, "D_New"}},
       {{"Sku", "CODE", 0}},
       {"Sku|Differs|@Sku|TYPE|D_New|CODE||shop|0"}},
  };
  for (const tCase& one : cases) {
    model->PutSetting("CASE_SENS", one.caseSens);
    const int32_t entityId = MakeEntity(one.fields);
    tSyncEntity* table = TableNode(entityId);
    tRef<tOdbcColList> columns(Columns(one.columns));
    compare_entity_fields(model.Get(), entityId, columns.Get(), one.flags, table, "shop", nullptr, nullptr,
                          nullptr);
    EXPECT_EQ(child_lines(model.Get(), *table), one.nodes) << one.title;
    EXPECT_EQ(model->CurrentObject, 0) << one.title;
    // A field's node copies the table only for itself: the table's implementation stays.
    EXPECT_EQ(table->implementation, 0) << one.title;
  }
  EXPECT_TRUE(lines.received.empty());
}

// A domain the domain comparison reports as renamed leaves the field alone, whatever the case
// of the model's domain name; a pair of other names does not.
TEST_F(FieldCompareTest, ADomainRenameSuppressesTheTypeDifference) {
  const int32_t entityId = MakeEntity({{"Sku", 0, 0, 0, true, false, "D_New"}});
  struct tRenameCase {
    const char* title;
    std::vector<std::pair<const char*, const char*>> pairs;
    std::vector<std::string> nodes;
  };
  const std::string reported = "Sku|Differs|@Sku|TYPE|D_New|D_OLD||shop|0";
  const tRenameCase cases[] = {
      {"no pair", {}, {reported}},
      {"the pair of the rename", {{"D_OLD", "D_NEW"}}, {}},
      {"names as the catalog and the model write them", {{"d_old", "D_New"}}, {}},
      {"a pair of another domain", {{"D_OLD", "MONEY"}}, {reported}},
      {"the names the other way round", {{"D_NEW", "D_OLD"}}, {reported}},
  };
  for (const tRenameCase& one : cases) {
    tRef<tRenameDataList> renames(new tRenameDataList);
    for (const auto& [database, modelName] : one.pairs) renames->AddPair(database, modelName);
    tSyncEntity* table = TableNode(entityId);
    tRef<tOdbcColList> columns(Columns({{"Sku", "D_OLD", 0}}));
    compare_entity_fields(model.Get(), entityId, columns.Get(), {}, table, "shop", renames.Get(), nullptr,
                          nullptr);
    EXPECT_EQ(child_lines(model.Get(), *table), one.nodes) << one.title;
  }
}

// The object-typed field's node is the one its difference went to, also when that node is not the
// table's last child (a field of the same name came first).
TEST_F(FieldCompareTest, TheObjectFieldsOwnNodeIsCopiedNotTheLastChild) {
  const int32_t entityId = MakeEntity({{"Home", kVarchar, 30},
                                       {"Other", kVarchar, 30},
                                       {"Home", 0, 0, 0, true, false, nullptr, "Address", "addr"}});
  tSyncEntity* table = TableNode(entityId);
  tRef<tOdbcColList> columns(Columns({{"addr", "VARCHAR", 40}}));
  compare_entity_fields(model.Get(), entityId, columns.Get(), {}, table, "shop", nullptr, nullptr, nullptr);
  ASSERT_EQ(table->ChildCount(), 2);
  EXPECT_EQ(std::string(table->Child(1)->name.Str()), "Home");
  EXPECT_EQ(table->Child(1)->implementation, 2);
  EXPECT_EQ(std::string(table->Child(2)->name.Str()), "Other");
  EXPECT_EQ(table->Child(2)->implementation, 0);
}

// The bound rule and default, and the default text, of a matched field.
TEST_F(FieldCompareTest, RulesAndDefaults) {
  const tFieldCompareFlags objects = {.rules = true, .defaults = true};
  struct tRuleCase {
    const char* title;
    tField field;
    tColumn column;
    std::vector<std::string> nodes;
    tFieldCompareFlags flags;
    std::vector<std::pair<const char*, const char*>> ruleRenames = {};
    std::vector<std::pair<const char*, const char*>> defaultRenames = {};
  };
  const auto field = [](const char* rule, const char* defaultObject, const char* expression) {
    return tField{.name = "Qty",
                  .baseType = kInt,
                  .rule = rule,
                  .defaultObject = defaultObject,
                  .expression = expression};
  };
  const auto column = [](const char* ruleName, const char* defaultText) {
    return tColumn{
        .name = "Qty", .type = "INT", .length = 11, .ruleName = ruleName, .defaultText = defaultText};
  };
  const std::string node = "Qty|Differs|@Qty|";
  const tRuleCase cases[] = {
      {"a rule the model does not know, on a field without rule",
       field(nullptr, nullptr, ""),
       column("RX", ""),
       {},
       objects},
      {"another rule", field("R1", nullptr, ""), column("R2", ""), {node + "I_RULE|R1|R2||shop|0"}, objects},
      {"the rule named in lower case", field("R1", nullptr, ""), column("r1", ""), {}, objects},
      {"a rule the rule comparison reports as renamed",
       field("R1", nullptr, ""),
       column("R2", ""),
       {},
       objects,
       {{"R2", "r1"}}},
      {"rules are not compared without rule objects", field("R1", nullptr, ""), column("R2", ""), {}, {}},
      {"the field's default object", field(nullptr, "D1", ""), column("", "^D1"), {}, objects},
      {"another default object",
       field(nullptr, "D1", ""),
       column("", "^D2"),
       {node + "I_DEFAULT|D1|D2||shop|0"},
       objects},
      {"a default the default comparison reports as renamed",
       field(nullptr, "D1", ""),
       column("", "^D2"),
       {},
       objects,
       {},
       {{"D2", "D1"}}},
      {"an expression against a bound default object",
       field(nullptr, nullptr, "7"),
       column("", "^D1"),
       {node + "E_DEFAULT|7|||shop|0"},
       objects},
      {"no default against an expression",
       field(nullptr, nullptr, ""),
       column("", "5"),
       {node + "E_DEFAULT||5||shop|0"},
       objects},
      {"no default against a bound default object",
       field(nullptr, nullptr, ""),
       column("", "^D9"),
       {node + "I_DEFAULT||D9||shop|0"},
       objects},
      {"texts equal once normalised", field(nullptr, nullptr, "a + 1"), column("", "a+1"), {}, objects},
      {"texts that differ",
       field(nullptr, nullptr, "a + 1"),
       column("", "a+2"),
       {node + "E_DEFAULT|a + 1|a+2||shop|0"},
       objects},
      {"defaults as texts: the default object by its code",
       field(nullptr, "D2", ""),
       column("", "'none'"),
       {},
       {}},
      {"defaults as texts: the code differs",
       field(nullptr, "D2", ""),
       column("", "'other'"),
       {node + "E_DEFAULT|'none'|'other'||shop|0"},
       {}},
      {"defaults as texts: none on either side", field(nullptr, nullptr, ""), column("", ""), {}, {}},
  };
  for (const tRuleCase& one : cases) {
    const int32_t entityId = MakeEntity({one.field});
    tRef<tRenameDataList> rules(new tRenameDataList);
    for (const auto& [database, modelName] : one.ruleRenames) rules->AddPair(database, modelName);
    tRef<tRenameDataList> defaults(new tRenameDataList);
    for (const auto& [database, modelName] : one.defaultRenames) defaults->AddPair(database, modelName);
    tSyncEntity* table = TableNode(entityId);
    tRef<tOdbcColList> columns(Columns({one.column}));
    compare_entity_fields(model.Get(), entityId, columns.Get(), one.flags, table, "shop", nullptr,
                          defaults.Get(), rules.Get());
    EXPECT_EQ(child_lines(model.Get(), *table), one.nodes) << one.title;
  }
}

// No column list (the catalog could not be read): every compared field is only in the model.
TEST_F(FieldCompareTest, NoColumnListIsAnEmptyOne) {
  const int32_t entityId =
      MakeEntity({{"Id", kInt}, {"Label", kVarchar, 30, 0, true, false, nullptr, nullptr, "", true}});
  tSyncEntity* table = TableNode(entityId);
  compare_entity_fields(model.Get(), entityId, nullptr, {}, table, "shop", nullptr, nullptr, nullptr);
  EXPECT_EQ(child_lines(model.Get(), *table), (std::vector<std::string>{"Id|NotInDb|@Id|-|||0"}));

  // The same through the reader of a connection that is not open.
  odbc_servers::tOdbcServers::Get();  // the driver manager keeps the ini paths it first sees
  tRef<tOdbcObj> odbc(new tOdbcObj);
  table = TableNode(entityId);
  model->CompareFields("T1", entityId, odbc.Get(), "not_connected", false, false, false, false, false, table,
                       "shop", nullptr, nullptr, nullptr);
  EXPECT_EQ(child_lines(model.Get(), *table), (std::vector<std::string>{"Id|NotInDb|@Id|-|||0"}));
}

// A foreign-key field kept virtual is passed over even where the system keeps virtual columns.
TEST_F(FieldCompareTest, AVirtualForeignKeyFieldIsPassedOver) {
  const int32_t parent = TakeEntityId();
  AddEntity(parent, "P");
  const int32_t parentKey = TakeFieldId();
  AddField(parent, 1, {parentKey, "ID", "INT", 11, 0, true, false, false, "", kInt});
  const int32_t child = TakeEntityId();
  AddEntity(child, "C");
  const int32_t line = TakeFieldId();
  AddField(child, 1, {line, "LINE", "INT", 11, 0, false, false, false, "", kInt});
  const int32_t parentId = TakeFieldId();
  AddField(child, 2, {parentId, "P_ID", "INT", 11, 0, false, false, false, "", kInt});
  AddRelation(model->PeekId(ID_REL), parent, child, '1', {{parentId, parentKey}}, {{"NAME", "FK_C_P"}});
  // The foreign-key field made virtual as its sheet makes it.
  {
    tRef<tFieldDescr> field(static_cast<tFieldDescr*>(model->GetFieldById(parentId)));
    ASSERT_TRUE(field);
    ASSERT_TRUE(field->IsMigrated());
    field->PutField("T", field->Column("LOGICAL"));
    field->UpdateRelationsForLogical(true);
    field->Flush();
  }
  const std::vector<tColumn> columns = {{"LINE", "INT", 11, 0, false}, {"P_ID", "INT", 11, 0, false}};
  const struct {
    tFieldCompareFlags flags;
    std::vector<std::string> nodes;
  } cases[] = {
      {{.virtualFields = true}, {"P_ID|NotInModel|@0|-||shop|0"}},
      {{}, {"P_ID|NotInModel|@0|-||shop|0"}},
  };
  for (const auto& one : cases) {
    tSyncEntity* table = TableNode(child);
    tRef<tOdbcColList> list(Columns(columns));
    compare_entity_fields(model.Get(), child, list.Get(), one.flags, table, "shop", nullptr, nullptr,
                          nullptr);
    EXPECT_EQ(child_lines(model.Get(), *table), one.nodes) << one.flags.virtualFields;
  }
}

// ---------------------------------------------------------------------------------------------
// The real reader on a throwaway MariaDB

class FieldCompareMariaTest : public FieldCompareTest {
 protected:
  void SetUp() override {
    odbc_servers::tOdbcServers::Get();  // the driver manager keeps the ini paths it first sees
    FieldCompareTest::SetUp();
    if (HasFatalFailure()) return;
    odbcHost.model = model.Get();
    previousOdbcHost = set_odbc_host(&odbcHost);
    odbc.Reset(new tOdbcObj);
  }
  void TearDown() override {
    if (odbc) odbc->Disconnect("maria", "");
    odbc.Reset(nullptr);
    set_odbc_host(previousOdbcHost);
    FieldCompareTest::TearDown();
  }
  // The table made on the server, and the connection "maria" to its database; false when the
  // server cannot run here.
  bool OpenTable() {
    const odbc_servers::tServer& maria = odbc_servers::tOdbcServers::Get().Maria();
    if (!maria.Ready()) return false;
    EXPECT_TRUE(odbc->Connect("setup", false, false, maria.user.c_str(), maria.password.c_str(),
                              maria.ConnectString().c_str(), "", model.Get()))
        << odbc->LastError.Str();
    const char* script =
        "DROP DATABASE IF EXISTS dalvo_fields\n;\n"
        "CREATE DATABASE dalvo_fields\n;\n"
        "CREATE TABLE dalvo_fields.counted (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, code VARCHAR(10) NOT "
        "NULL, note VARCHAR(40))\n;\n";
    EXPECT_TRUE(odbc_succeeded(odbc->Execute(script, nullptr, "setup", ";", true, false)))
        << odbc->LastError.Str();
    odbc->Disconnect("setup", "");
    const bool connected = odbc->Connect("maria", false, false, maria.user.c_str(), maria.password.c_str(),
                                         maria.ConnectString("dalvo_fields").c_str(), "MYSQL 5", model.Get());
    EXPECT_TRUE(connected) << odbc->LastError.Str();
    return connected;
  }

  odbc_test::tRecordingHost odbcHost;
  tOdbcHost* previousOdbcHost = nullptr;
  tRef<tOdbcObj> odbc;
};

TEST_F(FieldCompareMariaTest, TheReaderTellsTheCounterFlagAndOnlyARealDifferenceIsReported) {
  if (!OpenTable()) ODBC_REQUIRE_SERVER(odbc_servers::tOdbcServers::Get().Maria());
  tRef<tOdbcColList> columns(odbc->GetColumns("counted", "maria", "MYSQL 5", ""));
  ASSERT_TRUE(columns) << odbc->LastError.Str();
  std::map<std::string, tKnownFlag> flags;
  for (int32_t position = 1; position <= columns->Count(); ++position) {
    auto* column = static_cast<tOdbcColumn*>(columns->Item(position));
    flags[column->Name.Str()] = column->Counter;
  }
  EXPECT_EQ(flags, (std::map<std::string, tKnownFlag>{
                       {"id", tKnownFlag::Yes}, {"code", tKnownFlag::No}, {"note", tKnownFlag::No}}));

  // The model's id is the counter; code is marked a counter in the model only.
  const int32_t entityId = MakeEntity({{"id", kInt, 0, 0, false, true},
                                       {"code", kVarchar, 10, 0, false, true},
                                       {"note", kVarchar, 40, 0, true}});
  tSyncEntity* table = TableNode(entityId);
  model->CompareFields("counted", entityId, odbc.Get(), "maria", false, false, false, false, false, table,
                       "shop", nullptr, nullptr, nullptr);
  EXPECT_EQ(child_lines(model.Get(), *table),
            (std::vector<std::string>{"code|Differs|@code|COUNTER|T|F||shop|0"}));
  EXPECT_EQ(model->CurrentObject, 0);
}

}  // namespace

}  // namespace field_compare_test
