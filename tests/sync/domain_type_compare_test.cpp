// The domain and user-defined type comparisons on catalogs made in memory: a domain's type text
// and which of TYPE, LEN, DEC shows, nullability, bound rules, the default decision table (named
// default objects or expressions, with and without a system that alters expressions, the
// system's COMPARE template of the default), renames into the pass's rename list (mixed case
// included) or turned into a new domain, the owner rule; a user type's element type texts,
// methods paired by name and signature, attributes, members, kinds, collection texts, codes,
// categories, and that an unchanged type leaves no node. MariaDB has neither domains nor object
// types, so no server takes part here.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/core/relation_support.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/data_object_type_el_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "model/data_model.h"
#include "model/ddl_template.h"
#include "odbc/odbc_items.h"
#include "sync/compare/domain_compare.h"
#include "sync/compare/rename_data.h"
#include "sync/compare/type_compare.h"
#include "sync/sync_session.h"
#include "sync/sync_tree.h"
#include "tests/support/firebird_server.h"
#include "tests/sync/sync_compare_fixture.h"

namespace domain_type_compare_test {

namespace {

const char* status_text(int32_t status) {
  switch (status) {
    case NotInDb:
      return "NotInDb";
    case NotInModel:
      return "NotInModel";
    case DiffersInDb:
      return "Differs";
    default:
      return "Same";
  }
}

// name|status|property|model|database|database name, one line per property; a node without any
// gives "name|status|-".
std::vector<std::string> lines_of(tSyncCollect& list, const std::string& onlyName = "") {
  std::vector<std::string> lines;
  for (int32_t position = 1; position <= list.ChildCount(); ++position) {
    tSyncObject* node = list.Child(position);
    if (!onlyName.empty() && onlyName != node->name.Str()) continue;
    const std::string head = std::string(node->name.Str()) + "|" + status_text(node->status);
    if (node->properties.empty()) lines.push_back(head + "|-");
    for (size_t at = 0; at < node->properties.size(); ++at)
      lines.push_back(head + "|" + node->properties[at].Str() + "|" + node->modelValues[at].Str() + "|" +
                      node->databaseValues[at].Str() + "|" + node->databaseName.Str());
  }
  return lines;
}

// A database domain as the catalog reader gives it.
struct tDbDomain {
  std::string name;
  std::string type;
  long length = 0;
  long decimals = 0;
  bool allowNull = true;
  std::string rule{};
  std::string defaultText{};
  std::string owner{};
};

tOdbcColList* domain_list(const std::vector<tDbDomain>& domains) {
  auto* list = new tOdbcColList;
  for (const tDbDomain& domain : domains) {
    tRef<tOdbcColumn> item(new tOdbcColumn);
    item->Name = domain.name.c_str();
    item->TypeName = domain.type.c_str();
    item->Length = domain.length;
    item->Decimals = domain.decimals;
    item->AllowNull = domain.allowNull;
    item->RuleName = domain.rule.c_str();
    item->Default = domain.defaultText.c_str();
    item->Owner = domain.owner.c_str();
    list->Add(item.Get());
  }
  return list;
}

// A MYSQL 5 model whose domains, rules and defaults the tests make as the browsers make them. The
// system's COMPARE template of a domain default takes the parentheses off the database's text.
class DomainCompareTest : public sync_test::tSyncCompareTest {
 protected:
  std::vector<sync_test::tDdlRow> DdlRows() const override {
    return {{"DOMAIN", "COMPARE", "E_DEFAULT", 0,
             "_echo [get_current_text]\nset _database_value [string trim $_database_value {()}]"}};
  }

  int32_t Base(const char* sqlName) {
    return tBaseDomainsDescr::FindTypeBySqlName(model->GetSetting("DBMS"), sqlName);
  }

  // A domain on the base type of that native name, typed as the domain sheet types it.
  int32_t AddDomain(const std::string& name, const char* type, int len, int dec,
                    const model_rows::tValues& more = {}) {
    model_rows::tValues values = {{"D_NAME", name}, {"NULL", "T"}};
    values.insert(values.end(), more.begin(), more.end());
    const int32_t id = AddObject(model->GetDomainsDescr(), values);
    tRef<tDomainDescr> domain(static_cast<tDomainDescr*>(model->GetDomainById(id)));
    EXPECT_TRUE(domain) << name;
    if (!domain) return id;
    EXPECT_TRUE(domain->CopyTypeFrom(Base(type))) << type;
    put_field_long(domain.Get(), "LEN", len);
    put_field_long(domain.Get(), "DEC", dec);
    domain->Flush();
    return id;
  }
  int32_t AddCheck(bool isDefault, const std::string& name, const std::string& code) {
    return AddObject(isDefault ? model->GetDefaultsDescr() : model->GetRulesDescr(),
                     {{"NAME", name}, {"CODE", code}});
  }

  // One comparison over the list; the lines of the root.
  std::vector<std::string> Compare(const std::vector<tDbDomain>& domains, const tDomainCompareFacts& facts,
                                   const std::string& owner = "%", const std::string& onlyName = "") {
    NewRoot();
    renames.Reset(new tRenameDataList);
    tRef<tOdbcColList> list(domain_list(domains));
    count = 0;
    compare_domain_list(model.Get(), list.Get(), owner.c_str(), root.Get(), facts, count, 100, renames.Get());
    EXPECT_EQ(model->CurrentObject, 0);
    return lines_of(*root, onlyName);
  }

  tRef<tRenameDataList> renames;
  double count = 0;
};

TEST_F(DomainCompareTest, TypeLengthDecimalsAndNullsAsOneTextEach) {
  struct tCase {
    const char* type;
    int len, dec;
    tDbDomain database;
    std::vector<std::string> expected;
  };
  const std::vector<tCase> cases = {
      // Editable length, no decimals: the length shows with the type name.
      {"VARCHAR", 10, 0, {"", "VARCHAR", 20}, {"|Differs|LEN|VARCHAR(10)|VARCHAR(20)|"}},
      // A type name difference hides the length difference.
      {"VARCHAR", 10, 0, {"", "CHAR", 20}, {"|Differs|TYPE|VARCHAR(10)|CHAR(20)|"}},
      // A date has no length: neither LEN nor DEC, whatever the catalog says.
      {"DATE", 0, 0, {"", "DATE", 10, 3}, {}},
      {"DECIMAL", 10, 2, {"", "DECIMAL", 10, 3}, {"|Differs|DEC|DECIMAL(10,2)|DECIMAL(10,3)|"}},
      {"DECIMAL", 10, 2, {"", "decimal", 10, 2}, {}},
      {"DECIMAL", 10, 2, {"", "DECIMAL", 12, 2}, {"|Differs|LEN|DECIMAL(10,2)|DECIMAL(12,2)|"}},
      // A native name the system does not know takes length and decimals.
      {"VARCHAR", 10, 0, {"", "WEIRD", 5, 1}, {"|Differs|TYPE|VARCHAR(10)|WEIRD(5,1)|"}},
      {"DATE", 0, 0, {"", "VARCHAR", 8}, {"|Differs|TYPE|DATE|VARCHAR(8)|"}},
      // Nulls.
      {"DATE", 0, 0, {"", "DATE", 0, 0, false}, {"|Differs|NULL|T|F|"}},
  };
  std::vector<tDbDomain> database;
  std::vector<std::string> names;
  for (size_t at = 0; at < cases.size(); ++at) {
    names.push_back("D" + std::to_string(at));
    AddDomain(names.back(), cases[at].type, cases[at].len, cases[at].dec);
    database.push_back(cases[at].database);
    database.back().name = names.back();
  }
  const tDomainCompareFacts facts;
  for (size_t at = 0; at < cases.size(); ++at) {
    std::vector<std::string> expected;
    for (const std::string& line : cases[at].expected) expected.push_back(names[at] + line);
    EXPECT_EQ(Compare(database, facts, "%", names[at]), expected) << names[at];
  }
  EXPECT_EQ(count, static_cast<double>(cases.size()));
  // The walk leaves no item for a second domain: the database's domains are not reported.
  EXPECT_EQ(renames->Count(), 0);
}

TEST_F(DomainCompareTest, BoundRuleByNameWhenTheSystemHasRules) {
  const int32_t positive = AddCheck(false, "R_Positive", "value > 0");
  AddCheck(false, "R_Small", "value < 10");
  AddDomain("Bound", "DATE", 0, 0, {{"I_RULE", std::to_string(positive)}});
  AddDomain("Free", "DATE", 0, 0);
  struct tCase {
    const char* domain;
    const char* databaseRule;
    bool rules;
    std::vector<std::string> expected;
  };
  const std::vector<tCase> cases = {
      {"Bound", "R_POSITIVE", true, {}},  // names compared upper-cased
      {"Bound", "R_Small", true, {"Bound|Differs|I_RULE|R_Positive|R_Small|"}},
      {"Bound", "", true, {"Bound|Differs|I_RULE|R_Positive||"}},
      {"Bound", "R_Gone", true, {"Bound|Differs|I_RULE|R_Positive|R_Gone|"}},
      {"Free", "R_Small", true, {"Free|Differs|I_RULE||R_Small|"}},
      {"Free", "R_Gone", true, {}},  // a rule the model lacks is identifier 0, as unbound
      {"Bound", "R_Small", false, {}},
  };
  for (const tCase& test : cases) {
    tDomainCompareFacts facts;
    facts.rulesSupported = test.rules;
    EXPECT_EQ(Compare({{test.domain, "DATE", 0, 0, true, test.databaseRule}}, facts, "%", test.domain),
              test.expected)
        << test.domain << " " << test.databaseRule;
  }
}

// The default decision table: each row a domain (bound default, expression) against the
// database's default text, under the system's facts.
TEST_F(DomainCompareTest, DefaultDecisionTable) {
  const int32_t zero = AddCheck(true, "DF_Zero", "0");
  AddCheck(true, "DF_One", "1");
  struct tCase {
    bool named;     // named default objects supported
    bool canAlter;  // a DOMAIN MODIFY E_DEFAULT template
    bool bound;     // bound to DF_Zero
    const char* expression;
    const char* database;
    std::string expected;  // property|model|database, "" for no difference
  };
  const std::vector<tCase> cases = {
      // Named defaults, the domain bound to an object: identity of the object the database names.
      {true, true, true, "", "^DF_ZERO", ""},
      {true, false, true, "", "^ DF_Zero ", ""},
      {true, true, true, "", "^DF_One", "I_DEFAULT|DF_Zero|DF_One"},
      {true, true, true, "", "^DF_Gone", "I_DEFAULT|DF_Zero|DF_Gone"},
      {true, true, true, "", "0", "I_DEFAULT|DF_Zero|0"},
      {true, true, true, "", "", "I_DEFAULT|DF_Zero|"},
      // Named defaults, an expression the system can alter: after the COMPARE template, normalised.
      {true, true, false, "'a'", "'a'", ""},
      {true, true, false, "'a'", "('a')", ""},
      {true, true, false, "1  +  2", "1 + 2", ""},
      {true, true, false, "'a'", "'b'", "E_DEFAULT|'a'|'b'"},
      {true, true, false, "'a'", "^DF_One", "E_DEFAULT|'a'|"},
      {true, true, false, "'a'", "", "E_DEFAULT|'a'|"},
      // Named defaults, an expression the system cannot alter: only a bound object the model lacks.
      {true, false, false, "'a'", "'b'", ""},
      {true, false, false, "'a'", "^DF_One", "I_DEFAULT||DF_One"},
      // Named defaults, no default in the model.
      {true, true, false, "", "^DF_One", "I_DEFAULT||DF_One"},
      {true, false, false, "", "'b'", "E_DEFAULT||'b'"},
      {true, true, false, "", "", ""},
      // No named defaults: the model's text (a bound object's code, else the expression).
      {false, true, true, "", "0", ""},
      {false, true, true, "", "(0)", ""},
      {false, true, true, "", "1", "E_DEFAULT|0|1"},
      {false, true, false, "'a'", "^DF_One", "E_DEFAULT|'a'|^DF_One"},
      {false, true, false, "", "'b'", "E_DEFAULT||'b'"},
      {false, true, false, "'a'", "'a'", ""},
      {false, false, false, "'a'", "'b'", ""},
      {false, false, true, "", "1", ""},
  };
  std::vector<tDbDomain> database;
  for (size_t at = 0; at < cases.size(); ++at) {
    const std::string name = "DF" + std::to_string(at);
    AddDomain(
        name, "DATE", 0, 0,
        {{"I_DEFAULT", cases[at].bound ? std::to_string(zero) : "0"}, {"E_DEFAULT", cases[at].expression}});
    database.push_back({name, "DATE", 0, 0, true, "", cases[at].database});
  }
  for (size_t at = 0; at < cases.size(); ++at) {
    const tCase& test = cases[at];
    tDomainCompareFacts facts;
    facts.defaultsSupported = test.named;
    facts.canAlterDefault = test.canAlter;
    const std::string name = "DF" + std::to_string(at);
    const std::vector<std::string> expected =
        test.expected.empty() ? std::vector<std::string>{}
                              : std::vector<std::string>{name + "|Differs|" + test.expected + "|"};
    EXPECT_EQ(Compare(database, facts, "%", name), expected)
        << "row " << at << ": named " << test.named << ", alter " << test.canAlter << ", db "
        << test.database;
  }
  EXPECT_TRUE(lines.received.empty());
}

TEST_F(DomainCompareTest, RenamesGoToTheListUpperCased) {
  AddDomain("Money", "DECIMAL", 10, 2, {{"PH_NAME", "Old_Money"}});
  AddDomain("amount", "DECIMAL", 10, 2);
  const std::vector<std::string> found =
      Compare({{"OLD_MONEY", "DECIMAL", 10, 2}, {"AMOUNT", "DECIMAL", 10, 2}}, tDomainCompareFacts());
  EXPECT_EQ(found, std::vector<std::string>({"Money|Differs|D_NAME|Money|OLD_MONEY|OLD_MONEY"}));
  ASSERT_EQ(renames->Count(), 1);
  EXPECT_STREQ(renames->At(1)->DatabaseName.Str(), "OLD_MONEY");
  EXPECT_STREQ(renames->At(1)->ModelName.Str(), "MONEY");
  // The field comparison looks the pair up with the names as it has them.
  EXPECT_TRUE(renames->Holds("old_money", "Money"));
}

TEST_F(DomainCompareTest, EveryDomainNotInDbWithoutListAndTheOwnerRule) {
  AddDomain("Mine", "DATE", 0, 0, {{"OWNER", "sales"}});
  AddDomain("Theirs", "DATE", 0, 0, {{"OWNER", "HR"}});
  AddDomain("Nobodys", "DATE", 0, 0);
  tDomainCompareFacts facts;
  // Without owners in the system every domain is compared, whatever the run's owner.
  EXPECT_EQ(Compare({}, facts, "SALES"),
            std::vector<std::string>({"Mine|NotInDb|-", "Nobodys|NotInDb|-", "Theirs|NotInDb|-"}));
  EXPECT_EQ(count, 3);
  facts.domainsHaveOwners = true;
  EXPECT_EQ(Compare({}, facts, "SALES"), std::vector<std::string>({"Mine|NotInDb|-", "Nobodys|NotInDb|-"}));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(Compare({}, facts, "%"),
            std::vector<std::string>({"Mine|NotInDb|-", "Nobodys|NotInDb|-", "Theirs|NotInDb|-"}));

  // The real entry reads no list without a connection: every domain NotInDb.
  NewRoot();
  tRef<tRenameDataList> list(new tRenameDataList);
  double counter = 0;
  model->CompareDomains(nullptr, "", "", root.Get(), true, true, counter, 10, list.Get());
  EXPECT_EQ(lines_of(*root).size(), 3u);
  EXPECT_EQ(counter, 3);
}

TEST_F(DomainCompareTest, NoAlteringTemplateInTheShippedSet) {
  const tDomainCompareFacts facts = domain_compare_facts(model.Get(), true, false);
  EXPECT_FALSE(facts.canAlterDefault);
  EXPECT_FALSE(facts.domainsHaveOwners);
  EXPECT_TRUE(facts.rulesSupported);
  EXPECT_FALSE(facts.defaultsSupported);
}

// A system that renames domains by dropping and creating them, and alters expression defaults.
class DomainDropCreateTest : public DomainCompareTest {
 protected:
  std::vector<sync_test::tDdlRow> DdlRows() const override {
    return {{"DOMAIN", "MODIFY", "D_NAME", 1, ""}, {"DOMAIN", "MODIFY", "E_DEFAULT", 0, "ALTER DOMAIN x"}};
  }
};

TEST_F(DomainDropCreateTest, RenameRebuiltIsANewDomainAndNoPair) {
  EXPECT_TRUE(domain_compare_facts(model.Get(), false, false).canAlterDefault);
  AddDomain("Money", "DECIMAL", 10, 2, {{"PH_NAME", "OLD_MONEY"}});
  const std::vector<std::string> found = Compare({{"OLD_MONEY", "DECIMAL", 10, 2}}, tDomainCompareFacts());
  EXPECT_EQ(found, std::vector<std::string>({"Money|NotInDb|D_NAME|Money|OLD_MONEY|OLD_MONEY"}));
  EXPECT_EQ(root->Child(1)->implementation, 0);
  EXPECT_EQ(renames->Count(), 0);
}

// A FIREBIRD (DIALECT 3) model. There is no Firebird ODBC driver here: the catalog is the list the
// domain reader would give, filled from what isql-fb reads from the server's RDB$FIELDS.
class FirebirdDomainCompareTest : public DomainCompareTest {
 protected:
  const char* Dbms() const override { return "FIREBIRD (DIALECT 3)"; }
  std::vector<sync_test::tDdlRow> DdlRows() const override { return {}; }

  // The user domains of the database as the domain reader takes them from the rows of the
  // system's DOMAIN GET template (every owner, every name), the statement run by isql-fb.
  bool ReadDomains(firebird_test::tFirebirdServer& server, const std::string& database,
                   std::vector<tDbDomain>& domains) {
    auto* ddl = static_cast<tDdlsDescr*>(model->GetDdlsDescr());
    EXPECT_NE(ddl, nullptr);
    if (ddl == nullptr) return false;
    std::string statement = tString(ddl->GetCode("DOMAIN", "GET", "", "")).Str();
    EXPECT_FALSE(statement.empty()) << "no DOMAIN GET template";
    for (std::size_t at = statement.find("%s"); at != std::string::npos; at = statement.find("%s", at))
      statement.replace(at, 2, "%");
    std::string output;
    const bool ok =
        server.Query(database,
                     "SELECT c2 || '|' || c3 || '|' || COALESCE(c4, -1) || '|' || c5 || '|' || c6 || "
                     "'|' || c7 || '|' || COALESCE(c11, '') FROM (" +
                         statement + ") t (c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11) ORDER BY 1;",
                     output);
    EXPECT_TRUE(ok) << output;
    std::istringstream rows(output);
    for (std::string line; std::getline(rows, line);) {
      std::vector<std::string> parts;
      std::istringstream fields(line);
      for (std::string part; std::getline(fields, part, '|');) parts.push_back(part);
      if (parts.size() < 6) continue;
      parts.resize(7);
      tDbDomain domain;
      domain.name = parts[0];
      domain.type = parts[1];
      // The precision of an exact number, else the length.
      domain.length = std::stol(parts[2]) >= 0 ? std::stol(parts[2]) : std::stol(parts[3]);
      domain.decimals = std::stol(parts[4]);
      domain.allowNull = parts[5] == "1";
      domain.defaultText = parts[6];
      domains.push_back(domain);
    }
    return ok;
  }
};

TEST_F(FirebirdDomainCompareTest, DomainsAsTheServerKeepsThem) {
  firebird_test::tFirebirdServer* server = firebird_test::tFirebirdServer::SharedOrFail();
  if (server == nullptr) {
    if (HasFailure()) return;
    GTEST_SKIP() << "Firebird tests skipped: " << firebird_test::tFirebirdServer::Shared().SkipReason();
  }
  std::string output;
  ASSERT_TRUE(server->CreateDatabase("sync_domains", output)) << output;
  ASSERT_TRUE(server->Query("sync_domains",
                            "CREATE DOMAIN D_MONEY AS NUMERIC(12,2) NOT NULL;\n"
                            "CREATE DOMAIN D_LABEL AS VARCHAR(60) DEFAULT 'x';\n"
                            "CREATE DOMAIN D_DAY AS DATE;\n"
                            "CREATE DOMAIN D_COUNT AS INTEGER;\nCOMMIT;",
                            output))
      << output;
  std::vector<tDbDomain> database;
  ASSERT_TRUE(ReadDomains(*server, "sync_domains", database));
  ASSERT_EQ(database.size(), 4u) << output;

  AddDomain("D_MONEY", "NUMERIC", 10, 2, {{"NULL", "F"}});
  AddDomain("D_LABEL", "VARCHAR", 60, 0, {{"E_DEFAULT", "'x'"}});
  // The default expression arrives without its keyword.
  for (const tDbDomain& domain : database)
    EXPECT_EQ(domain.defaultText, domain.name == "D_LABEL" ? "'x'" : "") << domain.name;
  AddDomain("D_DAY", "DATE", 0, 0, {{"NULL", "F"}});
  AddDomain("d_count", "SMALLINT", 0, 0);
  AddDomain("D_GONE", "DATE", 0, 0);
  // The system's own facts: no rule or default objects, no owners.
  const tDomainCompareFacts facts = domain_compare_facts(model.Get(), false, false);
  EXPECT_FALSE(facts.domainsHaveOwners);
  EXPECT_EQ(
      Compare(database, facts),
      std::vector<std::string>({"d_count|Differs|TYPE|SMALLINT|INTEGER|", "D_DAY|Differs|NULL|F|T|",
                                "D_GONE|NotInDb|-", "D_MONEY|Differs|LEN|NUMERIC(10,2)|NUMERIC(12,2)|"}));
  EXPECT_EQ(renames->Count(), 0);
}

// ---------------------------------------------------------------------------------------------
// User-defined types

struct tDbElement {
  std::string name;
  char kind;
  std::string type;
  long size = 0, precision = 0, scale = 0;
  bool ref = false, member = false;
  std::string spec{};
};

struct tDbType {
  std::string name;
  char kind = 'O';
  std::string elementType{};
  long size = 0, precision = 0, scale = 0, limit = 0;
  std::string body{};
  std::vector<tDbElement> elements{};
};

class TypeCompareTest : public sync_test::tSyncCompareTest {
 protected:
  std::vector<sync_test::tDdlRow> DdlRows() const override { return {}; }

  int32_t Base(const char* sqlName) { return tBaseDomainsDescr::FindTypeBySqlName("MYSQL 5", sqlName); }

  int32_t AddType(const std::string& name, const model_rows::tValues& more = {}) {
    model_rows::tValues values = {{"NAME", name}};
    values.insert(values.end(), more.begin(), more.end());
    return AddObject(model->GetDataObjectsTypeDescr(), values);
  }
  int32_t AddElement(int32_t typeId, const model_rows::tValues& values) {
    tRef<tDataObjectsTypeElDescr> elements(model->NewObjectTypeElsDescr(typeId));
    model_rows::tValues all = {{"I_OBJECT", std::to_string(typeId)}};
    all.insert(all.end(), values.begin(), values.end());
    return AddObject(elements.Get(), all);
  }
  int32_t AddAttribute(int32_t typeId, const std::string& name, const char* type, int len, int dec,
                       const char* ref = "F") {
    return AddElement(typeId, {{"NAME", name},
                               {"ELEM_TYPE", "A"},
                               {"I_TYPE", std::to_string(Base(type))},
                               {"LEN", std::to_string(len)},
                               {"DEC", std::to_string(dec)},
                               {"REF", ref}});
  }
  int32_t AddMethod(int32_t typeId, const std::string& name, const char* kind, const std::string& spec,
                    const char* member = "T") {
    return AddElement(typeId, {{"NAME", name}, {"ELEM_TYPE", kind}, {"SPEC", spec}, {"MEMBER", member}});
  }

  // One comparison over the types; the reader answers each type's elements from the same table
  // and counts its calls.
  void Compare(const std::vector<tDbType>& types) {
    NewRoot();
    tRef<tOdbcObjectTypeList> list(new tOdbcObjectTypeList);
    for (const tDbType& type : types) {
      tRef<tOdbcObjectType> item(new tOdbcObjectType);
      item->Name = type.name.c_str();
      item->Owner = "SHOP";
      item->Kind = type.kind;
      item->ElementType = type.elementType.c_str();
      item->Length = type.size;
      item->Precision = type.precision;
      item->Decimals = type.scale;
      item->ArraySize = type.limit;
      item->Body = type.body.c_str();
      list->Add(item.Get());
    }
    reads.clear();
    const tTypeElementReader reader = [&](const tStr& typeName, bool methods) -> tOdbcObjectTypeElementList* {
      reads.push_back(std::string(typeName.Str()) + (methods ? ":methods" : ":attributes"));
      auto* elements = new tOdbcObjectTypeElementList;
      for (const tDbType& type : types) {
        if (type.name != typeName.Str()) continue;
        for (const tDbElement& element : type.elements) {
          if ((element.kind == 'A') == methods) continue;
          tRef<tOdbcObjectTypeElement> item(new tOdbcObjectTypeElement);
          item->Name = element.name.c_str();
          item->Owner = "SHOP";
          item->Kind = element.kind;
          item->TypeName = element.type.c_str();
          item->Length = element.size;
          item->Precision = element.precision;
          item->Decimals = element.scale;
          item->IsRef = element.ref;
          item->IsMember = element.member;
          item->Spec = element.spec.c_str();
          elements->Add(item.Get());
        }
      }
      return elements;
    };
    count = 0;
    compare_object_type_list(model.Get(), list.Get(), reader, "%", root.Get(), count, 100);
    EXPECT_EQ(model->CurrentObject, 0);
  }
  tSyncParent* Node(const std::string& name) {
    for (int32_t position = 1; position <= root->ChildCount(); ++position)
      if (name == root->Child(position)->name.Str()) return static_cast<tSyncParent*>(root->Child(position));
    return nullptr;
  }

  std::vector<std::string> reads;
  double count = 0;
};

TEST_F(TypeCompareTest, ElementTypeTexts) {
  const int32_t point = AddType("Point");
  struct tCase {
    int32_t typeId;
    bool isObject;
    int len, dec;
    const char* expected;
  };
  const std::vector<tCase> modelCases = {
      {Base("VARCHAR"), false, 10, 0, "VARCHAR(10)"},
      {Base("DECIMAL"), false, 10, 2, "DECIMAL(10,2)"},
      {Base("DATE"), false, 10, 2, "DATE"},
      {point, true, 0, 0, "Point"},
      {999999, false, 1, 1, ""},
      {999999, true, 0, 0, ""},
  };
  for (const tCase& test : modelCases)
    EXPECT_STREQ(tString(model->GetElementTypeText(test.typeId, test.isObject, test.len, test.dec)).Str(),
                 test.expected)
        << test.typeId;
  struct tDbCase {
    const char* name;
    int size, precision, scale;
    const char* expected;
  };
  const std::vector<tDbCase> databaseCases = {
      {"DECIMAL", 10, 10, 2, "DECIMAL(10,2)"},
      {"VARCHAR", 20, 0, 0, "VARCHAR(20)"},
      {"DATE", 10, 0, 0, "DATE"},
      {"Unknown_Type", 5, 5, 1, "Unknown_Type"},
  };
  for (const tDbCase& test : databaseCases)
    EXPECT_STREQ(tString(model->GetDbElementTypeText(test.name, test.size, test.precision, test.scale)).Str(),
                 test.expected)
        << test.name;
}

TEST_F(TypeCompareTest, AttributesAndMethodsPairedByNameAndSignature) {
  const int32_t shape = AddType("Shape", {{"OBJ_TYPE", "O"}});
  AddAttribute(shape, "Width", "DECIMAL", 10, 2);
  AddAttribute(shape, "Height", "DECIMAL", 10, 2);
  AddAttribute(shape, "Parent", "VARCHAR", 20, 0, "T");
  AddMethod(shape, "Area", "F", "FUNCTION Area(x INT) RETURN INT");
  AddMethod(shape, "Area", "F", "FUNCTION Area(x INT, y INT) RETURN INT", "F");
  AddMethod(shape, "Draw", "P", "PROCEDURE Draw");
  AddAttribute(shape, "Gone", "DATE", 0, 0);
  AddAttribute(shape, "Size", "DATE", 0, 0);
  Compare({{"SHAPE",
            'O',
            "",
            0,
            0,
            0,
            0,
            "",
            {{"WIDTH", 'A', "DECIMAL", 10, 10, 2},
             {"Height", 'A', "DECIMAL", 10, 10, 3},
             {"Parent", 'A', "VARCHAR", 20, 0, 0, false},
             // Overloads pair one to one; blanks and case in a signature do not count.
             {"AREA", 'F', "", 0, 0, 0, false, true, "function area(x int,y int)  return int"},
             {"Area", 'F', "", 0, 0, 0, false, true, "FUNCTION Area(x INT) RETURN INT"},
             {"Draw", 'P', "", 0, 0, 0, false, false, "PROCEDURE Draw"},
             {"Size", 'F', "", 0, 0, 0, false, true, "FUNCTION Size RETURN INT"},
             {"Extra", 'P', "", 0, 0, 0, false, false, "PROCEDURE Extra(a INT)"}}}});
  EXPECT_EQ(reads, std::vector<std::string>({"SHAPE:attributes", "SHAPE:methods"}));
  tSyncParent* node = Node("Shape");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->status, DiffersInDb);
  EXPECT_STREQ(node->owner.Str(), "SHOP");
  EXPECT_EQ(lines_of(*node), std::vector<std::string>({
                                 "Height|Differs|TYPE|DECIMAL(10,2)|DECIMAL(10,3)|",
                                 "Parent|Differs|REF|T|F|",
                                 "Area|Differs|MEMBER|F|T|",
                                 "Draw|Differs|MEMBER|T|F|",
                                 "Gone|NotInDb|-",
                                 "Size|Differs|ELEM_TYPE|Attribute|Function|",
                                 "Extra|NotInModel|-",
                             }));
  std::map<std::string, tSyncObject*> children;
  for (int32_t position = 1; position <= node->ChildCount(); ++position)
    children[node->Child(position)->name.Str()] = node->Child(position);
  EXPECT_STREQ(children["Area"]->kind.Str(), "Udt Function");
  EXPECT_STREQ(children["Area"]->dropData.Str(), "STATIC|FUNCTION Area(x INT, y INT) RETURN INT");
  EXPECT_STREQ(children["Draw"]->kind.Str(), "Udt Procedure");
  EXPECT_STREQ(children["Draw"]->dropData.Str(), "MEMBER|PROCEDURE Draw");
  EXPECT_STREQ(children["Height"]->kind.Str(), "Udt Attribute");
  EXPECT_STREQ(children["Height"]->owner.Str(), "SHOP");
  EXPECT_STREQ(children["Extra"]->kind.Str(), "Udt Procedure");
  EXPECT_STREQ(children["Extra"]->dropData.Str(), "STATIC|PROCEDURE Extra(a INT)");
  EXPECT_STREQ(children["Extra"]->owner.Str(), "SHOP");
  EXPECT_EQ(children["Extra"]->objectId, 0);
}

TEST_F(TypeCompareTest, TypeLevelDifferences) {
  const int32_t varchar = Base("VARCHAR");
  AddType("Names", {{"OBJ_TYPE", "T"}, {"I_TYPE", std::to_string(varchar)}, {"LEN", "30"}});
  AddType("Scores",
          {{"OBJ_TYPE", "A"}, {"I_TYPE", std::to_string(varchar)}, {"LEN", "5"}, {"ARRAY_SIZE", "10"}});
  AddType("Blank", {{"OBJ_TYPE", "O"}});
  AddType("Coded", {{"OBJ_TYPE", "O"}, {"CODE", "CREATE TYPE Coded AS OBJECT (a INT)"}});
  AddType("Same", {{"OBJ_TYPE", "O"}, {"CODE", "CREATE TYPE Same AS OBJECT (a INT)"}});
  AddType("Turned",
          {{"OBJ_TYPE", "A"}, {"I_TYPE", std::to_string(varchar)}, {"LEN", "5"}, {"ARRAY_SIZE", "3"}});
  AddType("Missing", {{"OBJ_TYPE", "O"}});
  const int32_t refOnly = AddType("RefOnly", {{"OBJ_TYPE", "O"}});
  AddAttribute(refOnly, "Link", "VARCHAR", 10, 0, "T");
  Compare({
      {"names", 'T', "VARCHAR", 30},  // case only: no SPEC, no NAME without CASE_SENS
      {"Scores", 'A', "VARCHAR", 5, 0, 0, 12},
      {"Blank", 'O', "", 0, 0, 0, 0, "CREATE TYPE Blank AS OBJECT (z DATE)"},
      {"Coded", 'O', "", 0, 0, 0, 0, "create   type Coded as object (b INT)"},
      {"Same", 'O', "", 0, 0, 0, 0, "CREATE  TYPE Same\r\nAS OBJECT (a INT)"},
      {"Turned", 'T', "VARCHAR", 5},
      {"RefOnly", 'O', "", 0, 0, 0, 0, "", {{"Link", 'A', "VARCHAR", 10, 0, 0, false}}},
      {"DbOnly", 'O'},
  });
  EXPECT_EQ(lines_of(*root), std::vector<std::string>({
                                 "Scores|Differs|SPEC|TYPE Scores AS VARRAY(10) OF VARCHAR(5)|TYPE Scores AS "
                                 "VARRAY(12) OF VARCHAR(5)|",
                                 "Coded|Differs|CODE|CREATE TYPE Coded AS OBJECT (a INT)|create   type Coded "
                                 "as object (b INT)|",
                                 "Turned|Differs|OBJ_TYPE|Array|Table of|",
                                 "Missing|NotInDb|-",
                                 "RefOnly|Differs|-",
                             }));
  tSyncParent* refNode = Node("RefOnly");
  ASSERT_NE(refNode, nullptr);
  EXPECT_EQ(lines_of(*refNode), std::vector<std::string>({"Link|Differs|REF|T|F|"}));
  ASSERT_NE(Node("Missing"), nullptr);
  EXPECT_EQ(Node("Missing")->ChildCount(), 0);
  // Only object types of the same category have their elements read; a missing type none.
  EXPECT_EQ(reads, std::vector<std::string>({"Blank:attributes", "Blank:methods", "Coded:attributes",
                                             "Coded:methods", "Same:attributes", "Same:methods",
                                             "RefOnly:attributes", "RefOnly:methods"}));
  EXPECT_EQ(count, 8);

  model->PutSetting("CASE_SENS", "T");
  Compare({{"names", 'T', "VARCHAR", 30}});
  EXPECT_EQ(lines_of(*root, "Names"), std::vector<std::string>({"Names|Differs|NAME|Names|names|names"}));
}

// Differences no script can carry out start ignored: a type of another category, an element of
// another kind; a type with a convertible difference beside them starts as usual.
TEST_F(TypeCompareTest, UnconvertibleDifferencesStartIgnored) {
  const int32_t varchar = Base("VARCHAR");
  AddType("Turned",
          {{"OBJ_TYPE", "A"}, {"I_TYPE", std::to_string(varchar)}, {"LEN", "5"}, {"ARRAY_SIZE", "3"}});
  const int32_t kindOnly = AddType("KindOnly", {{"OBJ_TYPE", "O"}});
  AddAttribute(kindOnly, "Size", "DATE", 0, 0);
  const int32_t mixed = AddType("Mixed", {{"OBJ_TYPE", "O"}});
  AddAttribute(mixed, "Size", "DATE", 0, 0);
  AddAttribute(mixed, "Width", "VARCHAR", 10, 0);
  AddType("Renamed",
          {{"OBJ_TYPE", "T"}, {"I_TYPE", std::to_string(varchar)}, {"LEN", "5"}, {"PH_NAME", "OLD"}});
  tSyncSession session(model.Get());
  tOdbcSync* tree = session.NewTree();
  tRef<tOdbcObjectTypeList> list(new tOdbcObjectTypeList);
  const auto add = [&](const char* name, char kind, const char* elementType, long size) {
    tRef<tOdbcObjectType> item(new tOdbcObjectType);
    item->Name = name;
    item->Kind = kind;
    item->ElementType = elementType;
    item->Length = size;
    list->Add(item.Get());
  };
  add("Turned", 'T', "VARCHAR", 5);
  add("KindOnly", 'O', "", 0);
  add("Mixed", 'O', "", 0);
  add("OLD", 'T', "VARCHAR", 5);
  const tTypeElementReader reader = [](const tStr& typeName, bool methods) -> tOdbcObjectTypeElementList* {
    auto* elements = new tOdbcObjectTypeElementList;
    const std::string type = typeName.Str();
    if (methods && (type == "KindOnly" || type == "Mixed")) {
      tRef<tOdbcObjectTypeElement> size(new tOdbcObjectTypeElement);
      size->Name = "Size";
      size->Kind = 'F';
      size->Spec = "FUNCTION Size RETURN INT";
      elements->Add(size.Get());
    }
    if (!methods && type == "Mixed") {
      tRef<tOdbcObjectTypeElement> width(new tOdbcObjectTypeElement);
      width->Name = "Width";
      width->Kind = 'A';
      width->TypeName = "VARCHAR";
      width->Length = 20;
      elements->Add(width.Get());
    }
    return elements;
  };
  double counter = 0;
  compare_object_type_list(model.Get(), list.Get(), reader, "%", tree, counter, 10);
  session.ResetActions();
  std::vector<std::string> actions;
  for (int32_t position = 1; position <= tree->ChildCount(); ++position)
    actions.push_back(std::string(tree->Child(position)->name.Str()) + ":" +
                      sync_action_text(session.Action(position)).Str());
  const std::string ignore = sync_action_text(Ignore).Str();
  const std::string alter = sync_action_text(Alter).Str();
  EXPECT_EQ(actions, std::vector<std::string>(
                         {"Turned:" + ignore, "KindOnly:" + ignore, "Mixed:" + alter, "Renamed:" + alter}));
  auto* mixedNode = static_cast<tSyncParent*>(tree->Child(3));
  EXPECT_EQ(lines_of(*mixedNode), std::vector<std::string>({"Size|Differs|ELEM_TYPE|Attribute|Function|",
                                                            "Width|Differs|TYPE|VARCHAR(10)|VARCHAR(20)|"}));
  EXPECT_EQ(mixedNode->Child(1)->DefaultAction(), Ignore);
  EXPECT_EQ(mixedNode->Child(2)->DefaultAction(), Alter);
}

}  // namespace

}  // namespace domain_type_compare_test
