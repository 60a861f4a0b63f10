// The references of pasted objects to domains, rules, defaults, sequences, storages and table
// spaces, carried from a MYSQL 5 model into models of other systems by name.

#include "odbc/paste/paste_objects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/core/entity_descr.h"
#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/relation_support.h"
#include "dictionary/objects/base_domain_descr.h"
#include "dictionary/objects/check_descr.h"
#include "dictionary/objects/domain_descr.h"
#include "dictionary/objects/sequence_descr.h"
#include "odbc/paste/paste_attributes.h"
#include "tests/model/model_test_support.h"
#include "tests/odbc/paste/two_models_fixture.h"

namespace paste_objects_test {

namespace {

using paste_test::tTwoModelsTest;

constexpr int32_t kSourceEntity = 101;
constexpr int32_t kMysqlVarchar = 92201;
constexpr int32_t kMysqlInt = 92208;
constexpr int32_t kFirebirdVarchar = 91601;
constexpr int32_t kFirebirdInteger = 91604;

int32_t count_rows(tTableDescr* set) {
  int32_t count = 0;
  for (int32_t record = set->First(); record > 0; record = set->Skip(record, 1)) ++count;
  return count;
}

class PasteObjectsTest : public tTwoModelsTest {
 protected:
  void SetUp() override {
    tTwoModelsTest::SetUp();
    if (HasFatalFailure()) return;
    AddEntity(kSourceEntity, "ORDERS");
  }

  // A source field of the entity with the given identifier.
  tDescriptor* SourceField(int32_t id, const char* name) {
    AddField(kSourceEntity, 1, {id, name, "VARCHAR(*)", 20, 0, false, true, false, "", kMysqlVarchar});
    return model->GetFieldById(id);
  }

  // A new field of a target entity, its attributes copied from the source field as the field
  // paste copies them before it carries the references.
  tDescriptor* NewField(int32_t entityId, tDescriptor* sourceField, const char* name) {
    tRef<tEntityFieldsDescr> fields(target->NewEntityFieldsDescr(entityId));
    const int32_t record = fields->Append();
    EXPECT_GT(record, 0) << name;
    if (record <= 0) return nullptr;
    tDescriptor* field = fields->GetItem(record);
    copy_attributes(target.Get(), sourceField, field, same_dbms(target.Get(), model.Get()), true, false);
    put_field_long(field, "I_ENTITY", entityId);
    put_field_text(field, "NAME", name);
    field->Flush();
    return field;
  }

  int32_t TargetEntity(const char* name) {
    tRef<tEntityDescr> entity(NewEntity(target.Get(), name));
    return entity->GetId();
  }
};

// Two fields of one domain pasted into another system: the domain is made once, named for the
// target system, with the target's type of the same generic type; the second field finds it.
TEST_F(PasteObjectsTest, DomainIsMadeOnceAndConverted) {
  MakeTarget("FIREBIRD (DIALECT 3)");
  const int32_t sourceDomain = AddDomain(model.Get(), "Customer Code", kMysqlVarchar, 12);
  const int32_t before = count_rows(target->GetDomainsDescr());
  tRef<tDescriptor> domain(model->GetDomainById(sourceDomain));
  ASSERT_TRUE(domain);
  const int32_t entity = TargetEntity("CUSTOMERS");
  std::vector<int32_t> domainsOfFields;
  for (const char* name : {"CODE", "PARENT_CODE"}) {
    tRef<tDescriptor> source(SourceField(name[0] == 'C' ? 1001 : 1002, name));
    tRef<tDescriptor> field(NewField(entity, source.Get(), name));
    paste_domain(target.Get(), domain.Get(), field.Get(), false, model.Get(), false);
    field->Flush();
    domainsOfFields.push_back(field_long(field.Get(), "I_DOMAIN"));
    EXPECT_EQ(field_long(field.Get(), "I_TYPE"), kFirebirdVarchar) << name;
    EXPECT_EQ(std::string(field_text(field.Get(), "TYPE").Str()), "C") << name;
  }
  EXPECT_EQ(count_rows(target->GetDomainsDescr()), before + 1);
  ASSERT_EQ(domainsOfFields.size(), 2U);
  EXPECT_EQ(domainsOfFields[0], domainsOfFields[1]);
  tRef<tDomainDescr> made(static_cast<tDomainDescr*>(target->GetDomainById(domainsOfFields[0])));
  ASSERT_TRUE(made);
  EXPECT_EQ(std::string(made->GetName().Str()), "Customer_Code");
  EXPECT_EQ(std::string(made->GetDbms().Str()), "FIREBIRD (DIALECT 3)");
  EXPECT_EQ(made->GetTypeId(), kFirebirdVarchar);
  EXPECT_EQ(made->GetLen(), 12);
}

// The field takes the domain's length and decimals only where the domain fixes them.
TEST_F(PasteObjectsTest, FieldLengthFollowsTheDomainWhereFixed) {
  struct tCase {
    const char* domainName;
    int32_t baseType;
    bool fieldsSetLength;  // the domain lets its fields set their own length
    int32_t expectedType;
    bool lengthFromDomain;
  };
  const std::vector<tCase> cases = {
      {"Quantity", kMysqlInt, false, kFirebirdInteger, true},
      {"Free Text", kMysqlVarchar, true, kFirebirdVarchar, false},
  };
  MakeTarget("FIREBIRD (DIALECT 3)");
  const int32_t entity = TargetEntity("ITEMS");
  int32_t fieldId = 1001;
  for (const tCase& item : cases) {
    const int32_t sourceDomain = AddDomain(model.Get(), item.domainName, item.baseType, 50);
    tRef<tDomainDescr> domain(static_cast<tDomainDescr*>(model->GetDomainById(sourceDomain)));
    ASSERT_TRUE(domain);
    put_field_text(domain.Get(), "EDIT_LEN", item.fieldsSetLength ? "T" : "F");
    domain->Flush();
    tRef<tDescriptor> source(SourceField(fieldId, (std::string("F") + std::to_string(fieldId)).c_str()));
    ++fieldId;
    tRef<tDescriptor> field(NewField(entity, source.Get(), item.domainName));
    put_field_long(field.Get(), "LEN", 33);
    paste_domain(target.Get(), domain.Get(), field.Get(), false, model.Get(), false);
    field->Flush();
    tRef<tDomainDescr> made(
        static_cast<tDomainDescr*>(target->GetDomainById(field_long(field.Get(), "I_DOMAIN"))));
    ASSERT_TRUE(made) << item.domainName;
    EXPECT_EQ(made->GetTypeId(), item.expectedType) << item.domainName;
    EXPECT_EQ(field_long(field.Get(), "LEN"), item.lengthFromDomain ? made->GetLen() : 33) << item.domainName;
  }
}

// Whatever the source domain's base type, the domain made in the target holds a base type of the
// target's system (its default type where the system has none of that generic type), so that
// the target's script never names a type of another system.
TEST_F(PasteObjectsTest, MadeDomainsHoldTargetTypes) {
  const std::vector<int32_t> sourceTypes = {kMysqlVarchar, kMysqlInt, 92210, 92215, 92216, 92217, 92219};
  tRef<tDescriptor> source(SourceField(1001, "F"));
  for (const char* dbms : {"FIREBIRD (DIALECT 3)", "VFP"}) {
    MakeTarget(dbms);
    const int32_t entity = TargetEntity("ITEMS");
    for (const int32_t baseType : sourceTypes) {
      const std::string name = std::string("D") + std::to_string(baseType) + dbms;
      const int32_t sourceDomain = AddDomain(model.Get(), name, baseType, 8);
      tRef<tDescriptor> domain(model->GetDomainById(sourceDomain));
      tRef<tDescriptor> field(NewField(entity, source.Get(), "F"));
      paste_domain(target.Get(), domain.Get(), field.Get(), false, model.Get(), false);
      tRef<tDomainDescr> made(
          static_cast<tDomainDescr*>(target->GetDomainById(field_long(field.Get(), "I_DOMAIN"))));
      ASSERT_TRUE(made) << dbms << " " << baseType;
      EXPECT_EQ(std::string(made->GetDbms().Str()), dbms) << baseType;
      tRef<tDomainDescr> base(static_cast<tDomainDescr*>(target->GetDomainById(made->GetTypeId())));
      ASSERT_TRUE(base) << dbms << " " << baseType;
      EXPECT_EQ(std::string(base->GetDbms().Str()), dbms) << baseType;
      EXPECT_EQ(field_long(field.Get(), "I_TYPE"), made->GetTypeId()) << dbms << " " << baseType;
    }
  }
}

// A source system's type of a generic type that the target system lacks.
class UnmappedTypeTest : public PasteObjectsTest {
 protected:
  static constexpr int32_t kMysqlGeometry = 92290;
  void PrepareData() override {
    model_test::append_row(dataFolder + "/dddefdom", {{"IDENTIFIER", std::to_string(kMysqlGeometry)},
                                                      {"CATEGORY", "0"},
                                                      {"DBMS", "MYSQL 5"},
                                                      {"D_NAME", "GEOMETRY"},
                                                      {"TYPE", "M"},
                                                      {"GEN_TYPE", "SPATIAL"},
                                                      {"S_NAME", "GEOMETRY"},
                                                      {"DISP_TYPE", "GEOMETRY"}});
  }
};

// A domain whose generic type has no type in the target system takes the target's default type
// rather than keep the source system's type.
TEST_F(UnmappedTypeTest, DomainTakesTheTargetsDefaultType) {
  MakeTarget("FIREBIRD (DIALECT 3)");
  const int32_t entity = TargetEntity("SHAPES");
  tRef<tDescriptor> source(SourceField(1001, "OUTLINE"));
  const int32_t sourceDomain = AddDomain(model.Get(), "Outline", kMysqlGeometry);
  tRef<tDescriptor> domain(model->GetDomainById(sourceDomain));
  ASSERT_TRUE(domain);
  tRef<tDescriptor> field(NewField(entity, source.Get(), "OUTLINE"));
  paste_domain(target.Get(), domain.Get(), field.Get(), false, model.Get(), false);
  tRef<tDomainDescr> made(
      static_cast<tDomainDescr*>(target->GetDomainById(field_long(field.Get(), "I_DOMAIN"))));
  ASSERT_TRUE(made);
  EXPECT_EQ(std::string(made->GetDbms().Str()), "FIREBIRD (DIALECT 3)");
  EXPECT_EQ(made->GetTypeId(), tBaseDomainsDescr::GetDefaultTypeId("FIREBIRD (DIALECT 3)"));
  EXPECT_EQ(field_long(field.Get(), "I_TYPE"), made->GetTypeId());
}

// A domain of the source's name in the target is used as it is, however it is defined; one made
// under a cleaned name is found again by that name when it holds the source's type, and a
// different source domain whose name cleans to the same name gets a domain of its own.
TEST_F(PasteObjectsTest, DomainsAreMatchedByTheSourceName) {
  MakeTarget("FIREBIRD (DIALECT 3)");
  const int32_t existing = AddDomain(target.Get(), "Amount", kFirebirdInteger);
  const int32_t sourceAmount = AddDomain(model.Get(), "Amount", kMysqlVarchar, 9);
  const int32_t sourceCode = AddDomain(model.Get(), "Customer Code", kMysqlVarchar, 12);
  const int32_t otherCode = AddDomain(model.Get(), "Customer-Code", kMysqlInt);
  const int32_t longerCode = AddDomain(model.Get(), "Customer Code", kMysqlVarchar, 20);
  const int32_t entity = TargetEntity("CUSTOMERS");
  tRef<tDescriptor> source(SourceField(1001, "CODE"));

  struct tCase {
    int32_t sourceDomain;
    std::string expectedName;
  };
  const int32_t plainName = AddDomain(model.Get(), "Phone", kMysqlVarchar, 20);
  const std::vector<tCase> cases = {{plainName, "Phone"},          {sourceAmount, "Amount"},
                                    {sourceCode, "Customer_Code"}, {sourceCode, "Customer_Code"},
                                    {otherCode, "Customer_Code0"}, {longerCode, "Customer_Code1"},
                                    {sourceAmount, "Amount"}};
  for (const tCase& item : cases) {
    tRef<tDescriptor> domain(model->GetDomainById(item.sourceDomain));
    tRef<tDescriptor> field(NewField(entity, source.Get(), "CODE"));
    paste_domain(target.Get(), domain.Get(), field.Get(), false, model.Get(), false);
    tRef<tDomainDescr> used(
        static_cast<tDomainDescr*>(target->GetDomainById(field_long(field.Get(), "I_DOMAIN"))));
    ASSERT_TRUE(used) << item.expectedName;
    EXPECT_EQ(std::string(used->GetName().Str()), item.expectedName);
    if (item.expectedName == "Amount") {
      EXPECT_EQ(used->GetIdentifier(), existing);
      EXPECT_EQ(used->GetTypeId(), kFirebirdInteger) << "the target's domain is not changed";
    }
  }
}

// Rules, defaults and sequences of fields carried by name: made in the target, found there,
// disabled, absent from the source, or not referred to at all.
TEST_F(PasteObjectsTest, CheckAndSequenceReferences) {
  MakeTarget("FIREBIRD (DIALECT 3)");
  const int32_t sourceDefault = AddObject(model->GetDefaultsDescr(), {{"NAME", "DF ZERO"}, {"CODE", "0"}});
  const int32_t otherDefault = AddObject(model->GetDefaultsDescr(), {{"NAME", "DF-ZERO"}, {"CODE", "''"}});
  const int32_t sourceRule = AddObject(model->GetRulesDescr(), {{"NAME", "POSITIVE"}, {"CODE", "VALUE > 0"}});
  const int32_t sourceSequence = AddObject(model->GetSequencesDescr(), {{"NAME", "SEQ_ORDERS"}});
  const int32_t targetRule =
      AddObject(target->GetRulesDescr(), {{"NAME", "POSITIVE"}, {"CODE", "VALUE >= 1"}});
  ASSERT_GT(sourceDefault, 0);
  ASSERT_GT(sourceRule, 0);
  ASSERT_GT(sourceSequence, 0);
  const int32_t entity = TargetEntity("ORDERS");

  enum class tKind { kDefault, kRule, kSequence };
  struct tCase {
    const char* what;
    tKind kind;
    int32_t sourceReference;  // written into the source field
    bool enabled;
    int32_t before;      // the new field's reference before the carry
    std::string expect;  // name of the object referred to afterwards; "0" none; "=" untouched
  };
  const std::vector<tCase> cases = {
      {"default made", tKind::kDefault, sourceDefault, true, 0, "DF_ZERO"},
      {"default found again under its cleaned name", tKind::kDefault, sourceDefault, true, 0, "DF_ZERO"},
      {"other default of that cleaned name", tKind::kDefault, otherDefault, true, 0, "DF_ZERO0"},
      {"rule of the same name used", tKind::kRule, sourceRule, true, 0, "POSITIVE"},
      {"rule disabled", tKind::kRule, sourceRule, false, 0, "0"},
      {"sequence made", tKind::kSequence, sourceSequence, true, 0, "SEQ_ORDERS"},
      {"sequence found", tKind::kSequence, sourceSequence, true, 0, "SEQ_ORDERS"},
      {"sequence disabled", tKind::kSequence, sourceSequence, false, 0, "0"},
      {"default the source lacks", tKind::kDefault, 999, true, 0, "0"},
      {"no reference", tKind::kDefault, 0, true, 7, "="},
  };
  int32_t fieldId = 1001;
  for (const tCase& item : cases) {
    const char* column = item.kind == tKind::kDefault ? "I_DEFAULT"
                         : item.kind == tKind::kRule  ? "I_RULE"
                                                      : "I_SEQUENCE";
    tRef<tDescriptor> source(SourceField(fieldId, (std::string("F") + std::to_string(fieldId)).c_str()));
    ++fieldId;
    ASSERT_TRUE(put_field_long(source.Get(), column, item.sourceReference)) << item.what;
    source->Flush();
    tRef<tDescriptor> field(NewField(entity, source.Get(), "F"));
    put_field_long(field.Get(), column, item.before);
    switch (item.kind) {
      case tKind::kDefault:
        paste_check_ref(target.Get(), source.Get(), field.Get(), column, target->GetDefaultsDescr(),
                        model.Get(), false, item.enabled);
        break;
      case tKind::kRule:
        paste_check_ref(target.Get(), source.Get(), field.Get(), column, target->GetRulesDescr(), model.Get(),
                        false, item.enabled);
        break;
      case tKind::kSequence:
        paste_sequence_ref(target.Get(), source.Get(), field.Get(), model.Get(), false, item.enabled);
        break;
    }
    const int32_t reference = field_long(field.Get(), column);
    if (item.expect == "=") {
      EXPECT_EQ(reference, item.before) << item.what;
      continue;
    }
    if (item.expect == "0") {
      EXPECT_EQ(reference, 0) << item.what;
      continue;
    }
    tRef<tDescriptor> object(item.kind == tKind::kSequence ? target->GetSequenceById(reference)
                                                           : target->GetCheckById(reference));
    ASSERT_TRUE(object) << item.what;
    EXPECT_EQ(std::string(field_text(object.Get(), "NAME").Str()), item.expect) << item.what;
    if (item.kind == tKind::kRule) {
      EXPECT_EQ(reference, targetRule) << item.what;
      EXPECT_EQ(std::string(field_text(object.Get(), "CODE").Str()), "VALUE >= 1") << "used unchanged";
    }
    if (item.kind == tKind::kDefault) {
      EXPECT_EQ(std::string(field_text(object.Get(), "CODE").Str()), item.expect == "DF_ZERO" ? "0" : "''")
          << item.what;
    }
  }
  EXPECT_EQ(count_rows(target->GetSequencesDescr()), 1);
  EXPECT_EQ(count_rows(target->GetDefaultsDescr()), 2);
}

// Storages and table spaces of an entity; without a set to make the object in, the reference
// becomes 0 rather than keep the source model's number.
TEST_F(PasteObjectsTest, StorageAndTableSpaceReferences) {
  MakeTarget("ORACLE");
  const int32_t space = AddObject(model->GetTableSpacesDescr(), {{"NAME", "TS DATA"}});
  const int32_t storage = AddObject(model->GetStoragesDescr(), {{"NAME", "ST_SMALL"}});
  tRef<tEntityDescr> source(new_entity_by_id(model.Get(), kSourceEntity));
  ASSERT_TRUE(put_field_long(source.Get(), "I_TSPACE", space));
  ASSERT_TRUE(put_field_long(source.Get(), "I_STORAGE", storage));
  source->Flush();

  struct tCase {
    const char* field;
    bool tableSpaces;  // the target set: table spaces, else storages
    bool enabled;
    bool withSet;
    std::string expect;  // "0": none
  };
  const std::vector<tCase> cases = {
      {"I_TSPACE", true, true, true, "TS_DATA"},
      {"I_STORAGE", false, true, true, "ST_SMALL"},
      {"I_STORAGE", false, false, true, "0"},
      {"I_TSPACE", true, true, false, "0"},
  };
  for (const tCase& item : cases) {
    tRef<tEntityDescr> copy(NewEntity(target.Get(), "ORDERS_COPY"));
    copy_attributes(target.Get(), source.Get(), copy.Get(), false, false, false);
    tTableDescr* set = !item.withSet      ? nullptr
                       : item.tableSpaces ? target->GetTableSpacesDescr()
                                          : target->GetStoragesDescr();
    paste_tsp_ref(target.Get(), source.Get(), copy.Get(), item.field, set, model.Get(), false, item.enabled);
    const int32_t reference = field_long(copy.Get(), item.field);
    if (item.expect == "0") {
      EXPECT_EQ(reference, 0) << item.field;
      continue;
    }
    tRef<tDescriptor> entry(target->GetTspById(reference));
    ASSERT_TRUE(entry) << item.field;
    EXPECT_EQ(std::string(field_text(entry.Get(), "NAME").Str()), item.expect);
    EXPECT_EQ(std::string(field_text(entry.Get(), "TYPE").Str()), item.tableSpaces ? "P" : "G");
  }
}

}  // namespace

}  // namespace paste_objects_test
