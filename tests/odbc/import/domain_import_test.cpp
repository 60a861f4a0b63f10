// Domains and object types taken over from a catalog: a domain keeps the catalog's type name on
// the system's base type; a type change takes the domain's fields along unless a key field would
// end on a type that cannot be indexed. Object types exist by name before any is imported.

#include <string>
#include <vector>

#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/data_object_type_descr.h"
#include "dictionary/objects/data_object_type_el_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "odbc/import/import_code_objects.h"
#include "odbc/import/import_domains.h"
#include "tests/odbc/import/object_import_fixture.h"

namespace object_import_test {
namespace domain_import_test {
namespace {

using Lines = std::vector<std::string>;

// AS400 base types: a character type, and a long text type that cannot be indexed.
constexpr int32_t kAs400Varchar = 92301;
constexpr int32_t kAs400Clob = 92313;

class DomainImportTest : public tObjectImportTest {
 protected:
  const char* Dbms() const override { return "AS400"; }
  tOdbcColumn* Domain(const std::string& name, const std::string& type, long length) {
    tOdbcColumn* item = add_item<tOdbcColumn>(list.Get(), name);
    item->TypeName = type.c_str();
    item->Length = length;
    item->Precision = length;
    item->AllowNull = true;
    return item;
  }
  int32_t DomainId(const std::string& name) {
    tDomainsDescr* domains = model->GetDomainsDescr();
    const int32_t record = domains->FindName(name.c_str());
    if (record <= 0) return 0;
    tRef<tDomainDescr> row(static_cast<tDomainDescr*>(domains->GetItem(record)));
    return row ? row->GetIdentifier() : 0;
  }
  Lines DomainRow(const std::string& name) {
    tDomainsDescr* domains = model->GetDomainsDescr();
    Lines rows;
    for (const std::string& row :
         Rows(domains, "D_NAME", {"TYPE", "I_TYPE", "LEN", "NULL", "E_DEFAULT", "INDEXABLE", "EDIT_LEN"}))
      if (row.rfind(name + "|", 0) == 0) rows.push_back(row);
    return rows;
  }
  tRef<tOdbcColList> list{new tOdbcColList};
};

TEST_F(DomainImportTest, ADomainIsMadeOnTheBaseTypeAndUnknownTypesAreLeftOut) {
  tOdbcColumn* code = Domain("D_CODE", "VARCHAR", 12);
  code->Default = "'X'";
  import_domain(model.Get(), code);
  EXPECT_EQ(DomainRow("D_CODE"), (Lines{"D_CODE|TYPE=VARCHAR|I_TYPE=" + std::to_string(kAs400Varchar) +
                                        "|LEN=12|NULL=T|E_DEFAULT='X'|INDEXABLE=T|EDIT_LEN=T"}));
  const int32_t before = model->GetDomainsDescr()->Count();
  import_domain(model.Get(), Domain("D_ODD", "NO_SUCH_TYPE", 4));
  EXPECT_EQ(model->GetDomainsDescr()->Count(), before);
  EXPECT_TRUE(agent->reports.empty());
}

TEST_F(DomainImportTest, ATypeChangeTakesTheFieldsAlongUnlessAKeyFieldWouldLoseItsIndex) {
  import_domain(model.Get(), Domain("D_NOTE", "VARCHAR", 40));
  const int32_t domain = DomainId("D_NOTE");
  ASSERT_GT(domain, 0);
  const int32_t entity = Entity("DOC");
  const int32_t note = Field(entity, "NOTE", domain);
  EXPECT_EQ(FieldText(note, "TYPE"), "VARCHAR");

  // The same type again leaves the fields alone.
  import_domain(model.Get(), Domain("D_NOTE", "VARCHAR", 60));
  EXPECT_EQ(DomainRow("D_NOTE").at(0).find("|LEN=60|") != std::string::npos, true);

  // Without key fields the change goes through and the field follows.
  import_domain(model.Get(), Domain("D_NOTE", "CLOB", 1000));
  EXPECT_EQ(FieldText(note, "TYPE"), "CLOB");
  EXPECT_EQ(FieldText(note, "I_TYPE"), std::to_string(kAs400Clob));
  EXPECT_TRUE(agent->reports.empty());

  // Back to VARCHAR, then a key field: the change to CLOB is refused with a message.
  import_domain(model.Get(), Domain("D_NOTE", "VARCHAR", 40));
  Key(entity, note);
  import_domain(model.Get(), Domain("D_NOTE", "CLOB", 1000));
  EXPECT_EQ(agent->reports, (Lines{std::to_string(kDomainKeyTypeMessage) + ":D_NOTE:"}));
  EXPECT_EQ(FieldText(note, "TYPE"), "VARCHAR");
  EXPECT_EQ(DomainRow("D_NOTE").at(0).find("|TYPE=VARCHAR|") != std::string::npos, true);
}

TEST_F(DomainImportTest, RulesAndDefaultsAreReferencedOrKeptAsExpressions) {
  tRef<tOdbcCodeObjectList> objects(new tOdbcCodeObjectList);
  import_rule_default(model.Get(), code_object(objects.Get(), "R_POS", "@value > 0"), false);
  import_rule_default(model.Get(), code_object(objects.Get(), "D_ZERO", "0"), true);
  const auto id_of = [&](tChecksDescr* set, const char* name) {
    tRef<tDescriptor> row(set->GetItem(set->FindName(name)));
    return std::string(field_text(row.Get(), "IDENTIFIER").Str());
  };
  const std::string rule = id_of(model->GetRulesDescr(), "R_POS");
  const std::string zero = id_of(model->GetDefaultsDescr(), "D_ZERO");
  struct tCase {
    const char* rule;
    const char* defaultText;
    std::string expected;  // I_RULE|I_DEFAULT|E_DEFAULT
  };
  // In this order on one domain: each import starts from what the one before left.
  const std::vector<tCase> cases = {
      {"R_POS", "^D_ZERO", rule + "|" + zero + "|"},
      {"NO_SUCH_RULE", "CURRENT_DATE", rule + "|0|CURRENT_DATE"},  // an unknown rule keeps the former
      {"r_pos", "^NO_SUCH_DEFAULT", rule + "|0|"},
      {"", "'it''s'", "0|0|'it''s'"},  // a literal stays in its SQL form
      {"", "", "0|0|"},
  };
  for (const tCase& one : cases) {
    tOdbcColumn* domain = Domain("D_QTY", "INTEGER", 0);
    domain->RuleName = one.rule;
    domain->Default = one.defaultText;
    import_domain(model.Get(), domain);
    tDomainsDescr* domains = model->GetDomainsDescr();
    tRef<tDescriptor> row(domains->GetItem(domains->FindName("D_QTY")));
    ASSERT_TRUE(row);
    EXPECT_EQ(std::string(field_text(row.Get(), "I_RULE").Str()) + "|" +
                  field_text(row.Get(), "I_DEFAULT").Str() + "|" + field_text(row.Get(), "E_DEFAULT").Str(),
              one.expected)
        << one.rule << " " << one.defaultText;
  }
}

// ---------------------------------------------------------------------------------------------

class ObjectTypeImportTest : public tObjectImportTest {
 protected:
  const char* Dbms() const override { return "ORACLE"; }
  tOdbcObjectType* Type(const std::string& name) {
    tOdbcObjectType* item = add_item<tOdbcObjectType>(types.Get(), name);
    item->Kind = 'O';
    return item;
  }
  tOdbcObjectTypeElement* Element(tOdbcObjectTypeElementList* list, const std::string& name, char kind,
                                  const std::string& type) {
    tOdbcObjectTypeElement* item = add_item<tOdbcObjectTypeElement>(list, name);
    item->Kind = kind;
    item->TypeName = type.c_str();
    item->Length = 20;
    item->Precision = 20;
    return item;
  }
  int32_t TypeId(const std::string& name) {
    tDataObjectsTypeDescr* all = model->GetDataObjectsTypeDescr();
    const int32_t record = all->FindName(name.c_str());
    if (record <= 0) return 0;
    tRef<tDescriptor> row(all->GetItem(record));
    return field_long(row.Get(), "IDENTIFIER");
  }
  Lines Elements(const std::string& type) {
    tRef<tDataObjectsTypeElDescr> set(model->NewObjectTypeElsDescr(TypeId(type)));
    Lines rows;
    for (int32_t record = set->First(); record > 0; record = set->NextElement(record)) {
      tRef<tDescriptor> row(set->GetItem(record));
      rows.push_back(std::string(field_text(row.Get(), "NAME").Str()) + "|" +
                     field_text(row.Get(), "ELEM_TYPE").Str() + "|" +
                     field_text(row.Get(), "IS_OBJECT").Str() + "|" + field_text(row.Get(), "I_TYPE").Str());
    }
    return rows;
  }
  tRef<tOdbcObjectTypeList> types{new tOdbcObjectTypeList};
};

TEST_F(ObjectTypeImportTest, TypesReferringToEachOtherImportInEitherOrder) {
  tOdbcObjectType* person = Type("PERSON_T");
  tOdbcObjectType* address = Type("ADDRESS_T");
  tRef<tOdbcObjectTypeElementList> personElements(new tOdbcObjectTypeElementList);
  Element(personElements.Get(), "NAME", 'A', "VARCHAR2");
  Element(personElements.Get(), "HOME", 'A', "ADDRESS_T");
  tRef<tOdbcObjectTypeElementList> addressElements(new tOdbcObjectTypeElementList);
  Element(addressElements.Get(), "OWNER", 'A', "PERSON_T");
  for (tOdbcObjectType* type : {person, address}) declare_object_type(model.Get(), type->Name);
  EXPECT_FALSE(import_object_type(model.Get(), person, personElements.Get()));
  EXPECT_FALSE(import_object_type(model.Get(), address, addressElements.Get()));
  const std::string addressId = std::to_string(TypeId("ADDRESS_T"));
  const Lines elements = Elements("PERSON_T");
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(elements[0].substr(0, 9), "NAME|A|F|");
  EXPECT_EQ(elements[1], "HOME|A|T|" + addressId);
  EXPECT_EQ(Elements("ADDRESS_T"), (Lines{"OWNER|A|T|" + std::to_string(TypeId("PERSON_T"))}));

  // An attribute that turned into a method changes the keys' attributes; so does a dropped
  // object-typed attribute.
  tRef<tOdbcObjectTypeElementList> method(new tOdbcObjectTypeElementList);
  Element(method.Get(), "NAME", 'F', "");
  Element(method.Get(), "HOME", 'A', "ADDRESS_T");
  EXPECT_TRUE(import_object_type(model.Get(), person, method.Get()));
  tRef<tOdbcObjectTypeElementList> dropped(new tOdbcObjectTypeElementList);
  Element(dropped.Get(), "NAME", 'F', "");
  EXPECT_TRUE(import_object_type(model.Get(), person, dropped.Get()));
  EXPECT_EQ(Elements("PERSON_T").size(), 1u);
  EXPECT_FALSE(import_object_type(model.Get(), person, dropped.Get()));
}

TEST_F(ObjectTypeImportTest, AnAttributeOfAnUnknownTypeKeepsItsType) {
  tOdbcObjectType* money = Type("MONEY_T");
  tRef<tOdbcObjectTypeElementList> elements(new tOdbcObjectTypeElementList);
  Element(elements.Get(), "AMOUNT", 'A', "NUMBER");
  declare_object_type(model.Get(), "MONEY_T");
  declare_object_type(model.Get(), "money_t");  // declared once
  EXPECT_EQ(Rows(model->GetDataObjectsTypeDescr(), "NAME", {}), (Lines{"MONEY_T"}));
  import_object_type(model.Get(), money, elements.Get());
  const Lines before = Elements("MONEY_T");
  ASSERT_EQ(before.size(), 1u);
  EXPECT_EQ(before[0].rfind("AMOUNT|A|F|9", 0), 0u) << before[0];  // a base type of the system
  static_cast<tOdbcObjectTypeElement*>(elements->Item(1))->TypeName = "NO_SUCH_TYPE";
  EXPECT_FALSE(import_object_type(model.Get(), money, elements.Get()));
  EXPECT_EQ(Elements("MONEY_T"), before);
}

}  // namespace
}  // namespace domain_import_test
}  // namespace object_import_test
