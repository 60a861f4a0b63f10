// The comparisons of domains, user types, connections, procedures and views: a current model
// "Shop" and a compared model "Branch", each made the program's way, that differ in one thing per
// case. Results are read in the compare dump with identifiers shown as presence marks.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "compare/compare_dump.h"
#include "compare/compare_select_host.h"
#include "compare/model_compare.h"
#include "dictionary/core/field_descr.h"
#include "dictionary/objects/data_object_type_el_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "dictionary/objects/vfield_descr.h"
#include "model/proc_template.h"
#include "model/script_services.h"
#include "tests/codegen/template_fixture.h"
#include "tests/compare/compare_fixture.h"

namespace object_compare_test {

namespace {

constexpr const char* kMysql = "MYSQL 5";
constexpr const char* kFirebird = "FIREBIRD (DIALECT 3)";

// Base types of the program-wide table.
constexpr int32_t kMysqlInt = 92208;
constexpr int32_t kMysqlVarchar = 92201;
constexpr int32_t kMysqlBigint = 92209;
constexpr int32_t kMysqlDecimal = 92210;
constexpr int32_t kFirebirdInteger = 91604;
constexpr int32_t kFirebirdBigint = 91614;

// Which kinds a comparison chooses.
struct tKinds {
  bool domains = false;
  bool userTypes = false;
  bool connections = false;
  bool procedures = false;
  bool views = false;
};

class tObjectCompareTest : public compare_test::tTwoModelFixture {
 protected:
  // A domain as the domains' browser makes one: a new row named by the user, its base type
  // copied in, then the length and decimals the user gives.
  int32_t AddDomain(const std::string& name, int32_t baseType, int32_t length = 0, int32_t decimals = 0) {
    const int32_t id =
        AddObject(model->GetDomainsDescr(), {{"D_NAME", name}, {"CATEGORY", "1"}, {"NULL", "T"}});
    tRef<tDomainDescr> domain(static_cast<tDomainDescr*>(model->GetDomainById(id)));
    EXPECT_TRUE(domain) << name;
    if (!domain) return id;
    EXPECT_TRUE(domain->CopyTypeFrom(baseType)) << name;
    if (length != 0) {
      EXPECT_TRUE(put_field_text(domain.Get(), "LEN", std::to_string(length).c_str()));
    }
    if (decimals != 0) {
      EXPECT_TRUE(put_field_text(domain.Get(), "DEC", std::to_string(decimals).c_str()));
    }
    domain->Flush();
    return id;
  }

  std::string Compare(const tKinds& kinds, bool archive = false, const std::vector<int32_t>& entities = {}) {
    tRef<tModelCompare> compare(new tModelCompare(model.Get(), other.Get(), nullptr, archive, nullptr));
    tCompareSelection selection;
    selection.entityIds = entities;
    selection.checkObjectsNotFound = true;
    selection.domains = kinds.domains;
    selection.rulesOrUserTypes = kinds.userTypes;
    selection.connections = kinds.connections;
    selection.procedures = kinds.procedures;
    selection.views = kinds.views;
    compare->TakeSelection(selection);
    EXPECT_TRUE(compare->Build(false));
    tCompareDumpOptions options;
    options.identifierPresence = true;
    return compare_dump(compare->Results(), options).Str();
  }
};

// ---- Domains.

// What one side's domain AMOUNT is.
struct tDomainSide {
  std::string name = "AMOUNT";
  int32_t baseType = kMysqlDecimal;
  int32_t length = 10;
  int32_t decimals = 2;
};

struct tDomainCase {
  const char* what;
  tDomainSide current;
  tDomainSide compared;
  bool archive;
  const char* dump;
};

class DomainCompareTest : public tObjectCompareTest, public ::testing::WithParamInterface<tDomainCase> {};

TEST_P(DomainCompareTest, ListsTheDifference) {
  const tDomainCase& c = GetParam();
  AddDomain(c.current.name, c.current.baseType, c.current.length, c.current.decimals);
  OnCompared(
      [&] { AddDomain(c.compared.name, c.compared.baseType, c.compared.length, c.compared.decimals); });
  EXPECT_EQ(Compare({.domains = true}, c.archive), c.dump) << c.what;
}

const tDomainCase kDomainCases[] = {
    {"the same domain", {}, {}, false, ""},
    {"the same domain, paired by identifier", {}, {}, true, ""},
    {"another length and decimals",
     {},
     {.length = 12, .decimals = 3},
     false,
     "Domain \"AMOUNT\": Modified, Modify Compared, ids +/+\n"
     "  . LEN \"10\" | \"12\", apply\n"
     "  . DEC \"2\" | \"3\", apply\n"},
    {"another base type: the type only, its own length is no difference",
     {},
     {.baseType = kMysqlBigint, .length = 0, .decimals = 0},
     false,
     "Domain \"AMOUNT\": Modified, Modify Compared, ids +/+\n"
     "  . TYPE \"DECIMAL(,)\" | \"BIGINT\", apply\n"},
    {"a domain renamed, paired by name",
     {},
     {.name = "MONEY"},
     false,
     "Domain \"AMOUNT\": Added, Add to Compared, ids +/0\n"
     "Domain \"MONEY\": Deleted, Ignore, ids 0/+\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DomainCompareTest, ::testing::ValuesIn(kDomainCases));

using ObjectCompareTest = tObjectCompareTest;

// A domain whose length changed, carried into the fields that use it: the domain and each
// field list the same length.
TEST_F(ObjectCompareTest, DomainChangeCarriedIntoItsFields) {
  const auto make = [this](int32_t length) {
    const int32_t amount = AddDomain("AMOUNT", kMysqlDecimal, 10, 2);
    AddEntity(100, "ORDERS");
    AddField(100, 1, {1001, "ORDER_NO", "INT", 0, 0, true, false, false, "", kMysqlInt});
    AddField(100, 2, {1002, "TOTAL", "AMOUNT", 0, 0, false, true, false, "", amount});
    if (length == 10) return;
    // The designer lengthens the domain; the change is carried into its field.
    tRef<tDomainDescr> domain(static_cast<tDomainDescr*>(model->GetDomainById(amount)));
    ASSERT_TRUE(put_field_text(domain.Get(), "LEN", std::to_string(length).c_str()));
    domain->Flush();
    tRef<tFieldDescr> field(static_cast<tFieldDescr*>(model->GetFieldById(1002)));
    ASSERT_TRUE(field);
    field->ApplyDomain(amount);
    field->Flush();
  };
  make(10);
  OnCompared([&] { make(14); });
  EXPECT_EQ(Compare({.domains = true}, false, {100}),
            "Domain \"AMOUNT\": Modified, Modify Compared, ids +/+\n"
            "  . LEN \"10\" | \"14\", apply\n"
            "Entity \"ORDERS\": Modified, Modify Compared, ids +/+\n"
            "  Field \"TOTAL\": Modified, Modify Compared, ids +/+\n"
            "    . LEN \"10\" | \"14\", apply\n");
}

// Domains of two systems: base types that map to each other are the same type.
class CrossSystemDomainTest : public tObjectCompareTest {
 protected:
  const char* ComparedDbms() const override { return kFirebird; }
};

TEST_F(CrossSystemDomainTest, MappedBaseTypesAreNoDifference) {
  AddDomain("COUNTER_T", kMysqlInt);
  AddDomain("BIG_T", kMysqlBigint);
  AddDomain("WIDE_T", kMysqlInt);
  OnCompared([&] {
    AddDomain("COUNTER_T", kFirebirdInteger);
    AddDomain("BIG_T", kFirebirdBigint);
    AddDomain("WIDE_T", kFirebirdBigint);
  });
  const std::string dump = Compare({.domains = true});
  EXPECT_EQ(dump,
            "Domain \"WIDE_T\": Modified, Modify Compared, ids +/+\n"
            "  . TYPE \"INT\" | \"BIGINT\", apply\n")
      << "only the domain whose types do not map to each other differs";
}

// ---- Views.

struct tTypedViewCase {
  const char* what;
  const char* currentSql;
  const char* comparedSql;
  const char* dump;
};

class TypedViewCompareTest : public tObjectCompareTest,
                             public ::testing::WithParamInterface<tTypedViewCase> {};

TEST_P(TypedViewCompareTest, ComparesTheStoredStatement) {
  const tTypedViewCase& c = GetParam();
  AddObject(model->GetLogViewsDescr(), {{"V_NAME", "V_CUSTOMERS"}, {"AUTO_SQL", "F"}, {"SQL", c.currentSql}});
  OnCompared([&] {
    AddObject(model->GetLogViewsDescr(),
              {{"V_NAME", "V_CUSTOMERS"}, {"AUTO_SQL", "F"}, {"SQL", c.comparedSql}});
  });
  EXPECT_EQ(Compare({.views = true}), c.dump) << c.what;
}

const tTypedViewCase kTypedViewCases[] = {
    {"the same statement", "SELECT ID, NAME FROM CUSTOMER", "SELECT ID, NAME FROM CUSTOMER", ""},
    {"line breaks, blanks and case only", "SELECT ID, NAME FROM CUSTOMER",
     "select id,\r\n       name\r\n  from customer", ""},
    {"another statement", "SELECT ID, NAME FROM CUSTOMER", "SELECT ID FROM CUSTOMER",
     "View \"V_CUSTOMERS\": Modified, Modify Compared, ids +/+\n"
     "  . SQL \"SELECT ID, NAME FROM CUSTOMER\" | \"SELECT ID FROM CUSTOMER\", apply\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, TypedViewCompareTest, ::testing::ValuesIn(kTypedViewCases));

TEST_F(ObjectCompareTest, ViewsOnOneSideOnly) {
  AddObject(model->GetLogViewsDescr(), {{"V_NAME", "V_NEW"}, {"AUTO_SQL", "F"}, {"SQL", "SELECT 1"}});
  OnCompared([&] {
    AddObject(model->GetLogViewsDescr(), {{"V_NAME", "V_OLD"}, {"AUTO_SQL", "F"}, {"SQL", "SELECT 2"}});
  });
  EXPECT_EQ(Compare({.views = true}),
            "View \"V_NEW\": Added, Add to Compared, ids +/0\n"
            "View \"V_OLD\": Deleted, Ignore, ids 0/+\n");
}

// A view built automatically is compared by the statement its definition generates: the stored
// texts (a leftover of an earlier definition) are equal, the generated ones are not.
TEST_F(ObjectCompareTest, AutomaticViewComparedByItsGeneratedStatement) {
  tTemplateEngine* previous = set_template_engine(&Engine());
  const auto make = [this](bool withName) {
    ASSERT_TRUE(Engine().RunInitScript(model.Get()));
    AddEntity(100, "CUSTOMER");
    AddField(100, 1, {1001, "ID", "INT", 0, 0, true, false, false, "", kMysqlInt});
    AddField(100, 2, {1002, "NAME", "VARCHAR(*)", 40, 0, false, true, false, "", kMysqlVarchar});
    const int32_t view = AddObject(model->GetLogViewsDescr(), {{"V_NAME", "V_CUSTOMERS"},
                                                               {"I_ENTITY", "100"},
                                                               {"AUTO_SQL", "T"},
                                                               {"SQL", "SELECT * FROM CUSTOMER"}});
    const auto column = [&](int32_t field, const char* name, int32_t number) {
      tRef<tVFieldsDescr> set(new tVFieldsDescr(model.Get(), nullptr, view));
      const int32_t record = set->Append();
      ASSERT_GT(record, 0);
      tRef<tDescriptor> row(set->GetItem(record));
      for (const auto& [label, value] : model_rows::tValues{{"I_FIELD", std::to_string(field)},
                                                            {"I_ENTITY", "100"},
                                                            {"NAME", name},
                                                            {"NUMBER", std::to_string(number)}})
        EXPECT_TRUE(put_field_text(row.Get(), label, value.c_str())) << label;
      row->Flush();
    };
    column(1001, "ID", 1);
    if (withName) column(1002, "NAME", 2);
  };
  make(true);
  OnCompared([&] { make(false); });
  const std::string dump = Compare({.views = true});
  set_template_engine(previous);
  // Equal stored texts, no view fields between two SQL models: only the generated statements.
  EXPECT_EQ(dump,
            "View \"V_CUSTOMERS\": Modified, Modify Compared, ids +/+\n"
            "  . SQL \"SELECT `CUSTOMER`.`ID`, `CUSTOMER`.`NAME` FROM `CUSTOMER`\" | "
            "\"SELECT `CUSTOMER`.`ID` FROM `CUSTOMER`\", apply\n");
}

// ---- Connections and procedures.

TEST_F(ObjectCompareTest, ConnectionsAndProceduresPairByName) {
  AddObject(model->GetConnectionsDescr(), {{"CON_NAME", "NORTH"}, {"DATA_SOURC", "north_dsn"}});
  AddObject(model->GetConnectionsDescr(), {{"CON_NAME", "SOUTH"}, {"DATA_SOURC", "south_dsn"}});
  AddObject(model->GetProceduresDescr(), {{"NAME", "P_TOTAL"}, {"CODE", "BEGIN SELECT 1; END"}});
  AddObject(model->GetProceduresDescr(), {{"NAME", "P_SAME"}, {"CODE", "BEGIN SELECT 2; END"}});
  OnCompared([&] {
    AddObject(model->GetConnectionsDescr(), {{"CON_NAME", "north"}, {"DATA_SOURC", "north_test"}});
    AddObject(model->GetProceduresDescr(), {{"NAME", "P_SAME"}, {"CODE", "BEGIN\n  SELECT 2;\nEND"}});
    AddObject(model->GetProceduresDescr(), {{"NAME", "P_TOTAL"}, {"CODE", "BEGIN SELECT 3; END"}});
  });
  EXPECT_EQ(Compare({.connections = true, .procedures = true}),
            "Connection \"NORTH\": Modified, Modify Compared, ids +/+\n"
            "  . CON_NAME \"NORTH\" | \"north\", apply\n"
            "  . DATA_SOURC \"north_dsn\" | \"north_test\", apply\n"
            "Connection \"SOUTH\": Added, Add to Compared, ids +/0\n"
            "Procedure \"P_TOTAL\": Modified, Modify Compared, ids +/+\n"
            "  . CODE \"BEGIN SELECT 1; END\" | \"BEGIN SELECT 3; END\", apply\n");
}

// References are compared by the names of the objects they point to: the two models number
// their defaults apart, and the procedures share the program-wide templates.
TEST_F(ObjectCompareTest, ReferencesComparedByTheNamesTheyPointTo) {
  tRef<tProcTemplatesDescr> templates(new tProcTemplatesDescr(model.Get(), ""));
  const int32_t loop = AddObject(templates.Get(), {{"NAME", "T_LOOP"}, {"DBMS", kMysql}});
  const int32_t cursor = AddObject(templates.Get(), {{"NAME", "T_CURSOR"}, {"DBMS", kMysql}});
  const auto make = [&](bool comparedSide) {
    if (comparedSide) AddObject(model->GetDefaultsDescr(), {{"NAME", "D_EMPTY"}});
    const int32_t zero = AddObject(model->GetDefaultsDescr(), {{"NAME", "D_ZERO"}});
    const int32_t one = AddObject(model->GetDefaultsDescr(), {{"NAME", "D_ONE"}});
    const int32_t same = AddDomain("SAME_DEFAULT", kMysqlInt);
    const int32_t changed = AddDomain("OTHER_DEFAULT", kMysqlInt);
    for (const auto& [domain, value] :
         {std::pair{same, zero}, std::pair{changed, comparedSide ? one : zero}}) {
      tRef<tDescriptor> row(model->GetDomainById(domain));
      ASSERT_TRUE(put_field_text(row.Get(), "I_DEFAULT", std::to_string(value).c_str()));
      row->Flush();
    }
    AddObject(model->GetProceduresDescr(), {{"NAME", "P_SAME"}, {"I_TEMPLATE", std::to_string(loop)}});
    AddObject(model->GetProceduresDescr(),
              {{"NAME", "P_OTHER"}, {"I_TEMPLATE", std::to_string(comparedSide ? cursor : loop)}});
  };
  make(false);
  OnCompared([&] { make(true); });
  EXPECT_EQ(Compare({.domains = true, .procedures = true}),
            "Domain \"OTHER_DEFAULT\": Modified, Modify Compared, ids +/+\n"
            "  . I_DEFAULT \"D_ZERO\" | \"D_ONE\", apply\n"
            "Procedure \"P_OTHER\": Modified, Modify Compared, ids +/+\n"
            "  . I_TEMPLATE \"T_LOOP\" | \"T_CURSOR\", apply\n");
}

// ---- User types and their elements (a system with object types).

constexpr int32_t kOracleVarchar = 90101;
constexpr int32_t kOracleChar = 90102;

// One side's types: ADDRESS_T, an object type (CITY, and ZIP when asked), and PHONES_T, a
// collection of VARCHAR2(20) or of ADDRESS_T.
struct tTypeSchema {
  int32_t cityLength = 30;
  const char* cityKind = "A";  // "A" attribute, "F" function
  bool cityRef = false;
  bool withZip = false;
  const char* phonesCategory = "A";  // "A" varray, "T" nested table
  int32_t phonesSize = 5;
  bool phonesOfAddress = false;
};

class tUserTypeCompareTest : public tObjectCompareTest {
 protected:
  const char* Dbms() const override { return "ORACLE"; }

  // The types as the types' dialog stores them: a new row of the types (identifier, number),
  // then the values of the type's and each element's editor.
  void MakeTypes(const tTypeSchema& schema) {
    const int32_t address = AddObject(model->GetDataObjectsTypeDescr(),
                                      {{"NAME", "ADDRESS_T"}, {"OBJ_TYPE", "O"}, {"ARRAY_SIZE", "0"}});
    tRef<tDataObjectsTypeElDescr> elements(model->NewObjectTypeElsDescr(address));
    ASSERT_TRUE(elements);
    if (std::string(schema.cityKind) == "A")
      AddObject(elements.Get(), {{"NAME", "CITY"},
                                 {"ELEM_TYPE", "A"},
                                 {"IS_OBJECT", "F"},
                                 {"I_TYPE", std::to_string(kOracleVarchar)},
                                 {"LEN", std::to_string(schema.cityLength)},
                                 {"REF", schema.cityRef ? "T" : "F"}});
    else
      AddObject(elements.Get(),
                {{"NAME", "CITY"}, {"ELEM_TYPE", schema.cityKind}, {"SPEC", "RETURN VARCHAR2"}});
    if (schema.withZip)
      AddObject(elements.Get(), {{"NAME", "ZIP"},
                                 {"ELEM_TYPE", "A"},
                                 {"IS_OBJECT", "F"},
                                 {"I_TYPE", std::to_string(kOracleChar)},
                                 {"LEN", "5"}});
    const std::string element = std::to_string(schema.phonesOfAddress ? address : kOracleVarchar);
    AddObject(model->GetDataObjectsTypeDescr(), {{"NAME", "PHONES_T"},
                                                 {"OBJ_TYPE", schema.phonesCategory},
                                                 {"I_TYPE", element},
                                                 {"IS_OBJECT", schema.phonesOfAddress ? "T" : "F"},
                                                 {"LEN", schema.phonesOfAddress ? "0" : "20"},
                                                 {"ARRAY_SIZE", std::to_string(schema.phonesSize)}});
  }
};

struct tUserTypeCase {
  const char* what;
  std::function<void(tTypeSchema& current, tTypeSchema& compared)> change;
  const char* dump;
};

class UserTypeCompareTest : public tUserTypeCompareTest,
                            public ::testing::WithParamInterface<tUserTypeCase> {};

TEST_P(UserTypeCompareTest, ListsTheDifference) {
  const tUserTypeCase& c = GetParam();
  tTypeSchema current;
  tTypeSchema compared;
  c.change(current, compared);
  MakeTypes(current);
  OnCompared([&] { MakeTypes(compared); });
  EXPECT_EQ(Compare({.userTypes = true}), c.dump) << c.what;
}

const tUserTypeCase kUserTypeCases[] = {
    {"the same types", [](tTypeSchema&, tTypeSchema&) {}, ""},
    {"a varray against a nested table: listed, ignored by default",
     [](tTypeSchema&, tTypeSchema& compared) { compared.phonesCategory = "T"; },
     "User Type \"PHONES_T\": Modified, Ignore, ids +/+\n"
     "  . OBJ_TYPE \"A\" | \"T\", ignore\n"},
    {"another varray size", [](tTypeSchema&, tTypeSchema& compared) { compared.phonesSize = 10; },
     "User Type \"PHONES_T\": Modified, Modify Compared, ids +/+\n"
     "  . ARRAY_SIZE \"5\" | \"10\", apply\n"},
    {"a varray of an object type against one of a domain: the type name, no length",
     [](tTypeSchema& current, tTypeSchema&) { current.phonesOfAddress = true; },
     "User Type \"PHONES_T\": Modified, Modify Compared, ids +/+\n"
     "  . I_TYPE \"ADDRESS_T\" | \"VARCHAR2(*)\", apply\n"},
    {"an element only in the compared model",
     [](tTypeSchema&, tTypeSchema& compared) { compared.withZip = true; },
     "User Type \"ADDRESS_T\": Modified, Ignore, ids +/+\n"
     "  Element \"ZIP\": Deleted, Delete from Compared, ids 0/+\n"},
    {"an element's length and reference flag",
     [](tTypeSchema&, tTypeSchema& compared) {
       compared.cityLength = 40;
       compared.cityRef = true;
     },
     "User Type \"ADDRESS_T\": Modified, Modify Compared, ids +/+\n"
     "  Element \"CITY\": Modified, Modify Compared, ids +/+\n"
     "    . LEN \"30\" | \"40\", apply\n"
     "    . REF \"F\" | \"T\", apply\n"},
    {"an attribute against a function: listed, ignored by default",
     [](tTypeSchema&, tTypeSchema& compared) { compared.cityKind = "F"; },
     "User Type \"ADDRESS_T\": Modified, Ignore, ids +/+\n"
     "  Element \"CITY\": Modified, Ignore, ids +/+\n"
     "    . ELEM_TYPE \"A\" | \"F\", ignore\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, UserTypeCompareTest, ::testing::ValuesIn(kUserTypeCases));

// ---- Visual FoxPro models: containers and view fields.

class tVfpCompareTest : public tObjectCompareTest {
 protected:
  const char* Dbms() const override { return "VFP"; }

  int32_t AddContainer(const char* name) { return AddObject(model->GetDbcsDescr(), {{"NAME", name}}); }
  void AddViewField(int32_t view, const char* name, int32_t number, const char* title) {
    tRef<tVFieldsDescr> set(new tVFieldsDescr(model.Get(), nullptr, view));
    const int32_t record = set->Append();
    ASSERT_GT(record, 0);
    tRef<tDescriptor> row(set->GetItem(record));
    for (const auto& [label, value] :
         model_rows::tValues{{"NAME", name}, {"NUMBER", std::to_string(number)}, {"TITLE", title}})
      EXPECT_TRUE(put_field_text(row.Get(), label, value.c_str())) << label;
    row->Flush();
  }
};

using VfpCompareTest = tVfpCompareTest;

// Containers are compared by name, the identifiers of two models say nothing; a connection
// without a container of its own belongs to the model's views container.
TEST_F(VfpCompareTest, ContainersComparedByName) {
  // Each side: the containers SALES, ARCHIVE and STOCK, made in another order on the compared
  // side so that their identifiers differ.
  const auto make = [this](bool comparedSide) {
    const int32_t stockFirst = comparedSide ? AddContainer("STOCK") : 0;
    const int32_t sales = AddContainer("SALES");
    const int32_t archive = AddContainer("ARCHIVE");
    const int32_t stock = comparedSide ? stockFirst : AddContainer("STOCK");
    model->PutSetting("I_VIEWSDBC", std::to_string(sales).c_str());
    // NORTH: in the views container (SALES) here, in STOCK there.
    AddObject(model->GetConnectionsDescr(),
              {{"CON_NAME", "NORTH"}, {"I_DBC", comparedSide ? std::to_string(stock) : "0"}});
    // SOUTH: in ARCHIVE on both sides, under other identifiers.
    AddObject(model->GetConnectionsDescr(), {{"CON_NAME", "SOUTH"}, {"I_DBC", std::to_string(archive)}});
    AddObject(
        model->GetLogViewsDescr(),
        {{"V_NAME", "V_ONE"}, {"AUTO_SQL", "F"}, {"SQL", "SELECT 1"}, {"I_DBC", std::to_string(archive)}});
    AddObject(model->GetLogViewsDescr(), {{"V_NAME", "V_TWO"},
                                          {"AUTO_SQL", "F"},
                                          {"SQL", "SELECT 2"},
                                          {"I_DBC", std::to_string(comparedSide ? stock : sales)}});
  };
  make(false);
  OnCompared([&] { make(true); });
  EXPECT_EQ(Compare({.connections = true, .views = true}),
            "Connection \"NORTH\": Modified, Modify Compared, ids +/+\n"
            "  . I_DBC \"SALES\" | \"STOCK\", apply\n"
            "View \"V_TWO\": Modified, Modify Compared, ids +/+\n"
            "  . I_DBC \"SALES\" | \"STOCK\", apply\n");
}

// The view fields of two Visual FoxPro views: only the select list's columns are compared, and a
// column on one side only is never listed.
TEST_F(VfpCompareTest, ViewFieldsOfTheSelectList) {
  const auto make = [this](const char* nameTitle, bool extra) {
    const int32_t view = AddObject(model->GetLogViewsDescr(),
                                   {{"V_NAME", "V_CUSTOMERS"}, {"AUTO_SQL", "F"}, {"SQL", "SELECT 1"}});
    AddViewField(view, "ID", 1, "Id");
    AddViewField(view, "NAME", 2, nameTitle);
    AddViewField(view, "HIDDEN", 0, nameTitle);
    if (extra) AddViewField(view, "EXTRA", 3, "Extra");
  };
  make("Name", false);
  OnCompared([&] { make("Customer name", true); });
  EXPECT_EQ(Compare({.views = true}),
            "View \"V_CUSTOMERS\": Modified, Modify Compared, ids +/+\n"
            "  View Field \"NAME\": Modified, Modify Compared, ids +/+\n"
            "    . TITLE \"Name\" | \"Customer name\", apply\n");
}

}  // namespace

}  // namespace object_compare_test
