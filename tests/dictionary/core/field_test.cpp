// The entity fields table and the field record: creation with number and default type, unique
// names, migrated fields, key column lists, the value cache, and the type taken from domains.

#include <gtest/gtest.h>

#include "dictionary/core/entity_fields_descr.h"
#include "dictionary/core/field_descr.h"
#include "foundation/name_template.h"
#include "foundation/num_list.h"
#include "tests/dictionary/core/entity_test_support.h"

namespace entity_test {
namespace {

class FieldTable : public tEntityModelTest {
 protected:
  void SetUp() override {
    tEntityModelTest::SetUp();
    if (HasFatalFailure()) return;
    CreateNoticeModel("ORACLE");
    entity = AddEntity("CUSTOMER");
  }
  tEntityFieldsDescr* Fields(int32_t entityId) { return model->NewEntityFieldsDescr(entityId); }
  int32_t entity = 0;
};

TEST_F(FieldTable, AppendGivesNumberIdentifierAndTheSystemsDefaultType) {
  const int32_t other = AddEntity("OTHER");
  for (int number = 1; number <= 7; ++number) AddField(other, "F" + std::to_string(number));
  tRef<tEntityFieldsDescr> fields(Fields(entity));
  const int32_t firstId = model->PeekId(ID_FLD);
  const int32_t first = fields->Append();
  ASSERT_GT(first, 0);
  EXPECT_EQ(RowText(kFld, first, "NUMBER"), "1");
  EXPECT_EQ(RowText(kFld, first, "IDENTIFIER"), std::to_string(firstId));
  EXPECT_EQ(RowText(kFld, first, "I_DOMAIN"), "90101");  // ORACLE's default type VARCHAR2
  EXPECT_EQ(RowText(kFld, first, "I_TYPE"), "90101");
  EXPECT_EQ(RowText(kFld, first, "TYPE"), "C");
  EXPECT_EQ(RowText(kFld, first, "LEN"), "30");
  for (int more = 0; more < 3; ++more) fields->Append();
  const int32_t fifth = fields->Append();
  EXPECT_EQ(RowText(kFld, fifth, "NUMBER"), "5");
  EXPECT_TRUE(notices->Saw("EntityChanged " + std::to_string(entity)));
}

TEST_F(FieldTable, DeleteRenumbersAndTellsTheTreePanes) {
  const int32_t a = AddField(entity, "A");
  AddField(entity, "B");
  AddField(entity, "C");
  tRef<tEntityFieldsDescr> fields(Fields(entity));
  EXPECT_TRUE(fields->DeleteAt(RecordOf(kFld, "IDENTIFIER", std::to_string(a))));
  EXPECT_TRUE(notices->Saw("FieldDeleted " + std::to_string(a) + " " + std::to_string(entity)));
  std::vector<std::string> numbers;
  for (int32_t row = fields->First(); row > 0; row = fields->Skip(row, 1))
    numbers.push_back(RowText(kFld, row, "NUMBER"));
  EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2"}));
}

TEST_F(FieldTable, FindNameIsExactWithinTheEntity) {
  const int32_t other = AddEntity("ORDERS");
  const int32_t own = AddField(entity, "CUSTOMER_ID");
  AddField(other, "CUSTOMER_NO");
  AddField(entity, "CUSTOMER_IDENT");
  tRef<tEntityFieldsDescr> fields(Fields(entity));
  EXPECT_EQ(fields->FindName("  customer_id "), RecordOf(kFld, "IDENTIFIER", std::to_string(own)));
  EXPECT_EQ(fields->FindName("customer_no"), -1);
  EXPECT_EQ(fields->FindName("CUSTOMER"), -1);
  EXPECT_EQ(fields->FindId(own), RecordOf(kFld, "IDENTIFIER", std::to_string(own)));
  EXPECT_EQ(fields->FindId(999), -1);
}

TEST_F(FieldTable, UniqueDbmsNameCutsToTheSystemsFieldLength) {
  AddField(entity, "CUSTOMER_ID");
  tRef<tEntityFieldsDescr> fields(Fields(entity));
  EXPECT_EQ(std::string(fields->UniqueDbmsName("CUSTOMER_ID", "CLIPPER").Str()), "CUSTOMER_0");
  AddField(entity, "CUSTOMER_0");
  EXPECT_EQ(std::string(fields->UniqueDbmsName("CUSTOMER_ID", "CLIPPER").Str()), "CUSTOMER_1");
  EXPECT_EQ(std::string(fields->UniqueDbmsName(" FREE ", "CLIPPER").Str()), " FREE ");
}

TEST_F(FieldTable, MigratedKeyOfANumberBasedParentTakesTheTemplateName) {
  settings.values["Numerators|ORACLE"] = "ID,INTEGER,10,0,%p_%s";
  tDbmsesDescr::ReleaseProgramData();
  CreateNoticeModel("ORACLE");
  const int32_t orders = AddEntity("ORDERS", {{"NUMBASED", "T"}});
  const int32_t lines = AddEntity("ORDER_LINES");
  const int32_t plain = AddEntity("PLAIN");
  const int32_t key =
      AddField(orders, "ID", {{"P_KEY", "T"}, {"I_DOMAIN", "90107"}, {"I_TYPE", "90107"}, {"TYPE", "N"}});
  const int32_t plainKey =
      AddField(plain, "ID", {{"P_KEY", "T"}, {"I_DOMAIN", "90107"}, {"I_TYPE", "90107"}});
  AddField(lines, "ID_ORDERS");
  tRef<tEntityFieldsDescr> fields(Fields(lines));
  tRef<tFieldDescr> migrated(fields->AddMigratedField(Field(key)));
  ASSERT_TRUE(migrated);
  EXPECT_EQ(std::string(migrated->GetName().Str()), "ID_ORDERS0");
  EXPECT_EQ(Text(migrated.Get(), "TITLE"), "ID_ORDERS0");
  EXPECT_EQ(migrated->GetTypeId(), 90107);
  EXPECT_FALSE(migrated->IsKey());
  EXPECT_EQ(migrated->GetEntityId(), lines);
  tRef<tFieldDescr> fromPlain(fields->AddMigratedField(Field(plainKey)));
  ASSERT_TRUE(fromPlain);
  EXPECT_EQ(std::string(fromPlain->GetName().Str()), "ID");
}

TEST_F(FieldTable, MigrationToAnotherSystemMapsTheType) {
  const int32_t parent = AddEntity("ITEMS", {{"DBMS", "JET"}});
  // JET TEXT(*) of length 12 into ORACLE: VARCHAR2(*), whose length is editable.
  const int32_t key =
      AddField(parent, "CODE",
               {{"P_KEY", "T"}, {"I_DOMAIN", "90001"}, {"I_TYPE", "90001"}, {"TYPE", "C"}, {"LEN", "12"}});
  tRef<tEntityFieldsDescr> fields(Fields(entity));
  tRef<tFieldDescr> migrated(fields->AddMigratedField(Field(key)));
  ASSERT_TRUE(migrated);
  EXPECT_EQ(migrated->GetDomainId(), 90101);
  EXPECT_EQ(migrated->GetTypeId(), 90101);
  EXPECT_EQ(migrated->GetLen(), 12);
}

TEST_F(FieldTable, KeyColumnListExpandsObjectKeysToTheirAttributePaths) {
  AddRow(kOtl, {{"IDENTIFIER", "2401"}, {"NAME", "E1"}});
  AddRow(kOtl, {{"IDENTIFIER", "2402"}, {"NAME", "E2"}});
  AddRow(kOtl, {{"IDENTIFIER", "2403"}, {"NAME", "E3"}});
  AddField(entity, "K1", {{"P_KEY", "T"}});
  AddField(entity, "NOKEY");
  AddField(entity, "K2", {{"P_KEY", "T"}});
  AddField(entity, "K3", {{"P_KEY", "T"}, {"IS_OBJECT", "T"}, {"PK_O_ATTR", " 2401|/ 2402| 2403|/"}});
  tRef<tEntityFieldsDescr> fields(Fields(entity));
  EXPECT_EQ(std::string(fields->GetKeyColumnList().Str()), "K1,K2,K3.E1,K3.E2.E3");
  const int32_t empty = AddEntity("EMPTY");
  tRef<tEntityFieldsDescr> none(Fields(empty));
  EXPECT_EQ(std::string(none->GetKeyColumnList().Str()), "");
}

TEST_F(FieldTable, EnumValuesKeepTheTextsOfValuesThatStay) {
  const int32_t id = AddField(entity, "STATE", {{"ENUMTYPE", "1|One|2|Two|"}});
  tRef<tEntityFieldsDescr> fields(Fields(entity));
  tRef<tFieldDescr> field(Field(id));
  fields->MergeEnumValues(field.Get(), "2|3|");
  EXPECT_EQ(Text(field.Get(), "ENUMTYPE"), "2|Two|3|3|");
}

TEST_F(FieldTable, NamesToIdListSkipsUnknownNames) {
  const int32_t a = AddField(entity, "A");
  const int32_t b = AddField(entity, "B");
  tRef<tEntityFieldsDescr> fields(Fields(entity));
  char expected[64];
  std::snprintf(expected, sizeof expected, "%5d|%5d|", a, b);
  EXPECT_EQ(std::string(fields->NamesToIdList("A,NONE,B").Str()), expected);
  EXPECT_EQ(std::string(fields->NamesToIdList("A,NONE,B,").Str()), expected);
  EXPECT_FALSE(fields->HasSequence());
  AddField(entity, "S", {{"I_SEQUENCE", "2601"}});
  EXPECT_TRUE(fields->HasSequence());
}

class FieldRecord : public FieldTable {};

TEST_F(FieldRecord, CacheKeepsTheValueBeforeTheFirstChange) {
  const int32_t id = AddField(entity, "CODE");
  tRef<tFieldDescr> field(Field(id));
  const int32_t title = field->FindText("TITLE");
  const int32_t name = field->FindText("NAME");
  tString value;
  // TITLE was cached at construction: an empty one reads as one blank.
  ASSERT_TRUE(field->GetField(value, title));
  EXPECT_EQ(std::string(value.Str()), " ");
  // NAME was not: the first read gives the stored, padded text, the second the trimmed copy.
  ASSERT_TRUE(field->GetField(value, name));
  EXPECT_GT(value.Length(), 4);
  ASSERT_TRUE(field->GetField(value, name));
  EXPECT_EQ(std::string(value.Str()), "CODE");
  EXPECT_TRUE(field->PutField("CODE", name));
  EXPECT_FALSE(field->IsChanged(name));
  EXPECT_TRUE(field->PutField("KEY", name));
  EXPECT_TRUE(field->PutField("CODE", name));
  EXPECT_TRUE(field->IsChanged(name));  // once marked, it stays
  ASSERT_TRUE(field->GetPreviousField(value, name));
  EXPECT_EQ(std::string(value.Str()), "CODE");
  EXPECT_TRUE(field->AnyChanged());
  field->ClearChanges();
  EXPECT_FALSE(field->AnyChanged());
  EXPECT_TRUE(field->GetField(value, 10000));  // outside the columns: accepted, nothing done
}

TEST_F(FieldRecord, LengthIsCappedByTheBaseTypesMaximum) {
  const int32_t capped = AddField(entity, "NAME", {{"I_TYPE", "90013"}});  // JET BINARY, MAX_LEN 255
  const int32_t open = AddField(entity, "MEMO", {{"I_TYPE", "90002"}});    // MAX_LEN 0
  tRef<tFieldDescr> first(Field(capped));
  EXPECT_TRUE(first->PutFieldLong(300, first->FindText("LEN")));
  EXPECT_EQ(first->GetLen(), 255);
  tRef<tFieldDescr> second(Field(open));
  EXPECT_TRUE(second->PutFieldLong(300, second->FindText("LEN")));
  EXPECT_EQ(second->GetLen(), 300);
}

TEST_F(FieldRecord, MakingAKeyFieldClearsNullAndRenamesAreTold) {
  const int32_t id = AddField(entity, "CODE", {{"NULL", "T"}});
  tRef<tFieldDescr> field(Field(id));
  EXPECT_TRUE(field->PutField("T", field->FindText("P_KEY")));
  EXPECT_FALSE(field->IsNull());
  EXPECT_TRUE(field->PutField("CUST_CODE", field->FindText("NAME")));
  EXPECT_TRUE(
      notices->Saw("FieldChanged " + std::to_string(id) + " " + std::to_string(entity) + " CUST_CODE"));
}

TEST_F(FieldRecord, KeyRenameInANumberBasedEntityRenamesGeneratedForeignKeys) {
  settings.values["Numerators|ORACLE"] = "ID,INTEGER,10,0,%p_%s";
  tDbmsesDescr::ReleaseProgramData();
  CreateNoticeModel("ORACLE");
  const int32_t orders = AddEntity("ORDERS", {{"NUMBASED", "T"}});
  const int32_t lines = AddEntity("LINES");
  const int32_t key = AddField(orders, "ID", {{"P_KEY", "T"}});
  const int32_t generated = AddField(lines, "ID_ORDERS");
  const int32_t renamed = AddField(lines, "ORDER_REF", {{"TITLE", "Order"}});
  AddRow(kFk,
         {{"I_FIELD", std::to_string(generated)}, {"I_PARENT", std::to_string(key)}, {"I_RELATION", "200"}});
  AddRow(kFk,
         {{"I_FIELD", std::to_string(renamed)}, {"I_PARENT", std::to_string(key)}, {"I_RELATION", "201"}});
  {
    tRef<tFieldDescr> field(Field(key));
    field->SetPropagation(false);
    EXPECT_TRUE(field->PutField("NO", field->FindText("NAME")));
  }
  tRef<tFieldDescr> first(Field(generated));
  EXPECT_EQ(std::string(first->GetName().Str()), "NO_ORDERS");
  EXPECT_EQ(std::string(first->GetTitle().Str()), "NO_ORDERS");
  tRef<tFieldDescr> second(Field(renamed));
  EXPECT_EQ(std::string(second->GetName().Str()), "ORDER_REF");
}

TEST_F(FieldRecord, UserDomainOfTheSameSystemGivesItsTypeAndLength) {
  AddRow(kDom, {{"IDENTIFIER", "850"},
                {"D_NAME", "CODE10"},
                {"DBMS", "ORACLE"},
                {"CATEGORY", "1"},
                {"I_TYPE", "90102"},
                {"TYPE", "C"},
                {"LEN", "10"},
                {"DEC", "0"}});
  const int32_t id = AddField(entity, "CODE", {{"LEN", "4"}});
  tRef<tFieldDescr> field(Field(id));
  field->ApplyDomain(850);
  EXPECT_EQ(field->GetTypeId(), 90102);
  EXPECT_EQ(std::string(field->GetType().Str()), "C");
  EXPECT_EQ(field->GetLen(), 10);
  // A base type with an editable length leaves a length the field has.
  field->ApplyDomain(90101);
  EXPECT_EQ(field->GetTypeId(), 90101);
  EXPECT_EQ(field->GetLen(), 10);
  field->PutFieldLong(0, field->FindText("LEN"));
  field->ApplyDomain(90101);
  EXPECT_EQ(field->GetLen(), 30);
  // The length it keeps is cut to the new base type's maximum (NUMBER takes 38 digits).
  field->PutFieldLong(200, field->FindText("LEN"));
  field->ApplyDomain(90105);
  EXPECT_EQ(field->GetTypeId(), 90105);
  EXPECT_EQ(field->GetLen(), 38);
}

TEST_F(FieldRecord, NameTemplateAndDescriptions) {
  const int32_t id =
      AddField(entity, "CODE", {{"I_TYPE", "90105"}, {"I_DOMAIN", "90105"}, {"LEN", "8"}, {"DEC", "2"}});
  tRef<tFieldDescr> field(Field(id));
  EXPECT_EQ(std::string(field->GetTypeText().Str()), "CODE:NUMBER(8,2)");
  EXPECT_EQ(std::string(field->GetDescription(true).Str()), "CODE:NUMBER(8,2)");
  tDataModel::SetApplicationFieldNameTemplate("");
  model->PutSetting("FLD_N_TMPL", "");
  field->ApplyNameTemplate();
  EXPECT_EQ(std::string(field->GetName().Str()), "CODE");
  model->PutSetting("FLD_N_TMPL", "%t_%n_%x%");
  field->ApplyNameTemplate();
  EXPECT_EQ(std::string(field->GetName().Str()), "CUSTOMER_1_%x%");
  EXPECT_EQ(Text(field.Get(), "TITLE"), "CUSTOMER_1_%x%");
  AddRow(25, {{"IDENTIFIER", "2301"}, {"NAME", "ADDRESS"}});
  const int32_t object = AddField(entity, "HOME", {{"IS_OBJECT", "T"}, {"I_DOMAIN", "2301"}});
  tRef<tFieldDescr> typed(Field(object));
  EXPECT_EQ(std::string(typed->GetDescription(true).Str()), "HOME:ADDRESS");
}

}  // namespace
}  // namespace entity_test

namespace entity_test {
namespace {

class FieldTypes : public FieldTable {};

TEST_F(FieldTypes, ElementFieldTakesTheElementsTypeAndAUniqueName) {
  AddRow(kOtl, {{"IDENTIFIER", "2401"}, {"NAME", "STREET"}, {"I_TYPE", "90101"}, {"LEN", "40"}});
  AddRow(kOtl, {{"IDENTIFIER", "2402"}, {"NAME", "LOST"}, {"I_TYPE", "4711"}});
  AddField(entity, "STREET");
  tRef<tEntityFieldsDescr> fields(Fields(entity));
  const size_t before = Column(kFld, "IDENTIFIER").size();
  EXPECT_EQ(fields->AddElementField(2402), nullptr);  // its type is unknown: nothing appended
  EXPECT_EQ(fields->AddElementField(9999), nullptr);
  EXPECT_EQ(Column(kFld, "IDENTIFIER").size(), before);
  tRef<tFieldDescr> field(fields->AddElementField(2401));
  ASSERT_TRUE(field);
  EXPECT_EQ(std::string(field->GetName().Str()), "STREET0");
  EXPECT_EQ(field->GetDomainId(), 90101);
  EXPECT_EQ(field->GetLen(), 40);
  EXPECT_EQ(std::string(field->GetType().Str()), "C");
}

TEST_F(FieldTypes, MappingToASystemWithoutTheTypeChangesNothing) {
  const int32_t id = AddField(entity, "CODE", {{"I_DOMAIN", "90101"}, {"I_TYPE", "90101"}, {"LEN", "9"}});
  tRef<tFieldDescr> field(Field(id));
  EXPECT_TRUE(field->MapDomainToDbms("ORACLE", " oracle", -1));
  EXPECT_FALSE(field->MapDomainToDbms("ORACLE", "NO SUCH SYSTEM", -1));
  EXPECT_FALSE(field->MapDomainToDbms("ORACLE", "JET", 4711));
  EXPECT_EQ(field->GetTypeId(), 90101);
  EXPECT_TRUE(field->MapDomainToDbms("ORACLE", "JET", -1));
  EXPECT_EQ(field->GetDomainId(), 90001);
  EXPECT_EQ(field->GetLen(), 9);
}

TEST_F(FieldTypes, ObjectTypedFieldsHaveNoEditableSize) {
  const int32_t id = AddField(entity, "HOME", {{"I_DOMAIN", "90101"}, {"I_TYPE", "90101"}, {"LEN", "20"}});
  tRef<tFieldDescr> field(Field(id));
  EXPECT_TRUE(field->IsLenEditable());  // VARCHAR2 takes a length
  field->ResetToUdt();
  EXPECT_TRUE(field->IsObject());
  EXPECT_EQ(std::string(field->GetType().Str()), "UDT");
  EXPECT_EQ(field->GetTypeId(), 0);
  EXPECT_EQ(field->GetLen(), 0);
  EXPECT_FALSE(field->IsLenEditable());
  EXPECT_FALSE(field->IsDecEditable());
}

// Unknown elements are left out; the index-member form keeps the dot after an unknown first one.
TEST_F(FieldTypes, AttributePathNamesSkipUnknownElements) {
  AddRow(kOtl, {{"IDENTIFIER", "2401"}, {"NAME", "E1"}});
  AddRow(kOtl, {{"IDENTIFIER", "2402"}, {"NAME", " E2 "}});
  struct tCase {
    const char* path;
    const char* plain;
    const char* dotted;
  };
  const tCase cases[] = {
      {" 2401| 2402|", "E1.E2", "E1.E2"},
      {" 9999| 2402|", "E2", ".E2"},
      {" 2401| 9999| 2402|", "E1.E2", "E1.E2"},
      {" 2401| 2402", "E1", "E1"},  // a last element without its bar does not count
      {"", "", ""},
  };
  for (const tCase& example : cases) {
    EXPECT_EQ(std::string(attribute_path_name(model.Get(), example.path).Str()), example.plain)
        << example.path;
    EXPECT_EQ(std::string(attribute_path_name(model.Get(), example.path, true).Str()), example.dotted)
        << example.path;
  }
  EXPECT_EQ(std::string(attribute_path_name(nullptr, " 2401|").Str()), "");
}

TEST_F(FieldTypes, AttributeNamesAndLinksOfObjectKeys) {
  AddRow(kOtl, {{"IDENTIFIER", "2401"}, {"NAME", "E1"}});
  AddRow(kOtl, {{"IDENTIFIER", "2402"}, {"NAME", "E2"}});
  const int32_t key = AddField(
      entity, "K", {{"P_KEY", "T"}, {"IS_OBJECT", "T"}, {"PK_O_ATTR", " 2401|/ 2402| 9999| 2401|/"}});
  const int32_t child = AddEntity("ORDERS");
  const int32_t migrated = AddField(child, "K");
  AddRow(kFk, {{"I_FIELD", std::to_string(migrated)},
               {"I_PARENT", std::to_string(key)},
               {"I_RELATION", "201"},
               {"OBJ_ATTR", " 2401|/"}});
  AddRow(kFk,
         {{"I_FIELD", std::to_string(migrated)}, {"I_PARENT", std::to_string(key)}, {"I_RELATION", "202"}});
  tRef<tFieldDescr> field(Field(key));
  EXPECT_EQ(std::string(field->GetObjAttrNames(false).Str()), "E1,E2.E1");  // the unknown element is left out
  EXPECT_EQ(std::string(field->GetObjAttrNames(true).Str()), "K.E1,K.E2.E1");
  EXPECT_FALSE(field->IsMigrated());
  tRef<tFieldDescr> copy(Field(migrated));
  EXPECT_TRUE(copy->IsMigrated());
  tNumList relations(false);
  copy->GetRelationIds(relations);
  ASSERT_EQ(relations.Count(), 2);
  EXPECT_EQ(relations.Get(0) + relations.Get(1), 201 + 202);
  EXPECT_EQ(copy->GetParentFieldId(202), key);
  EXPECT_EQ(copy->GetParentFieldId(203), 0);
}

TEST_F(FieldTypes, LogicalForeignKeyFieldsTurnTheirRelationshipIntoADescribedJoin) {
  const int32_t parent = AddEntity("ORDERS");
  const int32_t keyA = AddField(parent, "A", {{"P_KEY", "T"}});
  const int32_t keyB = AddField(parent, "B", {{"P_KEY", "T"}});
  const int32_t relation = AddRelation(parent, entity);
  const int32_t relationRecord = RecordOf(kRel, "IDENTIFIER", std::to_string(relation));
  PutRow(kRel, relationRecord, "NORMAL", "T");
  const int32_t a = AddField(entity, "A");
  const int32_t b = AddField(entity, "B", {{"LOGICAL", "T"}});
  for (const auto& [child, key] : {std::pair{a, keyA}, std::pair{b, keyB}}) {
    AddRow(kFk, {{"I_FIELD", std::to_string(child)},
                 {"I_PARENT", std::to_string(key)},
                 {"I_RELATION", std::to_string(relation)}});
  }
  tRef<tFieldDescr> first(Field(a));
  first->UpdateRelationsForLogical(true);
  EXPECT_EQ(RowText(kRel, relationRecord, "NORMAL"), "F");
  first->UpdateRelationsForLogical(false);  // B is still logical: the join stays described
  EXPECT_EQ(RowText(kRel, relationRecord, "NORMAL"), "F");
  PutRow(kFld, RecordOf(kFld, "IDENTIFIER", std::to_string(b)), "LOGICAL", "F");
  first->UpdateRelationsForLogical(false);
  EXPECT_EQ(RowText(kRel, relationRecord, "NORMAL"), "T");
}

TEST_F(FieldTypes, AncestorIsTheFirstLinksAncestorUnlessItIsTheFieldItself) {
  const int32_t root = AddField(entity, "ROOT", {{"P_KEY", "T"}});
  const int32_t child = AddEntity("ORDERS");
  const int32_t migrated = AddField(child, "ROOT");
  const int32_t self = AddField(child, "SELF");
  AddRow(kFk, {{"I_FIELD", std::to_string(migrated)},
               {"I_PARENT", std::to_string(root)},
               {"I_RELATION", "201"},
               {"I_ANCESTOR", std::to_string(root)}});
  AddRow(kFk, {{"I_FIELD", std::to_string(self)},
               {"I_PARENT", std::to_string(root)},
               {"I_RELATION", "202"},
               {"I_ANCESTOR", std::to_string(self)}});
  tRef<tFieldDescr> field(Field(migrated));
  EXPECT_EQ(field->GetAncestorId(), root);
  tRef<tFieldDescr> own(Field(self));
  EXPECT_EQ(own->GetAncestorId(), 0);
  tRef<tFieldDescr> top(Field(root));
  EXPECT_EQ(top->GetAncestorId(), 0);
}

TEST_F(FieldTypes, ForeignKeyNameTemplatesAreNeverFormats) {
  EXPECT_EQ(std::string(format_fk_name("%p_%s_%c", "ORDERS", "LINES", "ID").Str()), "ID_ORDERS_LINES");
  // Unknown placeholders stay, and replaced texts are not read again.
  EXPECT_EQ(std::string(format_fk_name("%n%x%%d%", "%c", "LINES", "%s").Str()), "%n%x%%d%");
  EXPECT_EQ(std::string(format_fk_name("%s-%p", "%c", "LINES", "%s").Str()), "%c-%s");
}

}  // namespace
}  // namespace entity_test

namespace entity_test {
namespace {

TEST(NameCuts, CountedNamesNeverSplitACharacter) {
  auto taken = [](const tStr& candidate) { return std::string(candidate.Str()) == "ÄÖÜ"; };
  // "ÄÖÜ" is 6 bytes; a maximum of 4 leaves room for 3 bytes before the digit: one character.
  EXPECT_EQ(std::string(unique_counted_name("ÄÖÜ", "ÄÖÜ", 4, taken).Str()), "Ä0");
  EXPECT_EQ(std::string(unique_counted_name("ÄÖÜ", "ÄÖÜ", 1, taken).Str()), "Ä0");
  EXPECT_EQ(std::string(unique_counted_name("ÄÖÜ", "ÄÖÜ", 0, taken).Str()), "ÄÖÜ0");
  EXPECT_EQ(std::string(cut_to_bytes("ÄÖÜ", 3).Str()), "Ä");
  EXPECT_EQ(std::string(cut_to_bytes("AB", 5).Str()), "AB");
  auto always = [](const tStr&) { return true; };
  EXPECT_EQ(std::string(unique_counted_name("NAME", "NAME", 0, always).Str()), "NAME999");
}

}  // namespace
}  // namespace entity_test
